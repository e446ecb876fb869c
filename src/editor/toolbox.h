// The tools that make marks, as a table: the key that picks each, its name, its start style,
// the mark it makes and the parts of the style its marks show. Adding a tool is a file under
// tools/ and a row here.
#pragma once

#include <memory>
#include <vector>

#include "editor/mark.h"
#include "editor/style.h"

namespace editor {

// The parts of a style that a mark may show: the toolbar offers those of the tool or the
// selected marks, and greys the rest.
enum StylePart : unsigned {
  kLineColour = 1,
  kFillColour = 2,
  kFillOnOff = 4,  // a fill the user may leave out (a redact box or a step marker always has one)
  kWidth = 8,
  kFont = 16,
};

struct Tool {
  char key;           // the letter that picks it, as the best-known editors share them
  const char* name;   // for the toolbar's tooltip
  Style (*start)();   // the style it has before the user changes any
  std::unique_ptr<Mark> (*make)(const Style& style);
  unsigned parts;     // the StyleParts its marks show
};

const std::vector<Tool>& Tools();
// The tool of a key; nullptr for a key that picks none.
const Tool* ToolFor(char key);
// The StyleParts that the marks of the tool of `key` show; none for a key that picks no tool.
unsigned PartsOf(char key);
// A new mark of the tool of `key` in `style`; nullptr for a key that picks no tool.
std::unique_ptr<Mark> MakeMark(char key, const Style& style);

}  // namespace editor
