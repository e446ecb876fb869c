#include "editor/toolbox.h"

#include "editor/tools/tools.h"

namespace editor {

const std::vector<Tool>& Tools() {
  using namespace tools;
  static const std::vector<Tool> table = {
      {'R', "Rectangle", RectangleStyle, MakeRectangle},
      {'E', "Ellipse", EllipseStyle, MakeEllipse},
      {'L', "Line", LineStyle, MakeLine},
      {'A', "Arrow", ArrowStyle, MakeArrow},
      {'F', "Freehand", FreehandStyle, MakeFreehand},
      {'H', "Highlighter", HighlighterStyle, MakeHighlighter},
      {'T', "Text", TextStyle, MakeText},
      {'S', "Speech bubble", BubbleStyle, MakeBubble},
      {'I', "Step marker", StepStyle, MakeStep},
      {'D', "Redact", RedactStyle, MakeRedact},
      {'P', "Pixelate", PixelateStyle, MakePixelate},
      {'B', "Blur", BlurStyle, MakeBlur},
  };
  return table;
}

const Tool* ToolFor(char key) {
  for (const Tool& tool : Tools())
    if (tool.key == key) return &tool;
  return nullptr;
}

std::unique_ptr<Mark> MakeMark(char key, const Style& style) {
  const Tool* tool = ToolFor(key);
  return tool ? tool->make(style) : nullptr;
}

}  // namespace editor
