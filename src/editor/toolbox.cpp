/*
 * Holds the single table of tools and the lookups into it by key. The table is a function-local
 * static, built on the first call, so the pointers ToolFor returns stay valid for the rest of the
 * run. A key that is not in the table gives nullptr from the lookups and no parts from PartsOf.
 */
#include "editor/toolbox.h"

#include "editor/tools/tools.h"

namespace editor {

const std::vector<Tool>& Tools() {
  using namespace tools;
  // Shapes show line and fill colours, the fill switch and width; strokes show only line colour
  // and width.
  constexpr unsigned kShape = kLineColour | kFillColour | kFillOnOff | kWidth, kStroke = kLineColour | kWidth;
  static const std::vector<Tool> table = {
      {'R', "Rectangle", RectangleStyle, MakeRectangle, kShape},
      {'E', "Ellipse", EllipseStyle, MakeEllipse, kShape},
      {'L', "Line", LineStyle, MakeLine, kStroke},
      {'A', "Arrow", ArrowStyle, MakeArrow, kStroke},
      {'F', "Freehand", FreehandStyle, MakeFreehand, kStroke},
      {'H', "Highlighter", HighlighterStyle, MakeHighlighter, kStroke},
      {'T', "Text", TextStyle, MakeText, kLineColour | kFillColour | kFillOnOff | kFont},
      {'S', "Speech bubble", BubbleStyle, MakeBubble, kShape | kFont},
      {'I', "Step marker", StepStyle, MakeStep, kLineColour | kFillColour | kFont},
      {'D', "Redact", RedactStyle, MakeRedact, kFillColour},
      {'P', "Pixelate", PixelateStyle, MakePixelate, kWidth},  // the width is the blocks' side
      {'B', "Blur", BlurStyle, MakeBlur, kWidth},              // and how far the blur reaches
  };
  return table;
}

const Tool* ToolFor(char key) {
  // A linear search over the twelve rows; the first row with the key wins.
  for (const Tool& tool : Tools())
    if (tool.key == key) return &tool;
  return nullptr;
}

unsigned PartsOf(char key) {
  const Tool* tool = ToolFor(key);
  return tool ? tool->parts : 0;
}

std::unique_ptr<Mark> MakeMark(char key, const Style& style) {
  const Tool* tool = ToolFor(key);
  return tool ? tool->make(style) : nullptr;
}

}  // namespace editor
