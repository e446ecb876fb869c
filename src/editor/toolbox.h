// The tools that make marks, as a table: the key that picks each, its name, its start style
// and the mark it makes. Adding a tool is a file under tools/ and a row here.
#pragma once

#include <memory>
#include <vector>

#include "editor/mark.h"
#include "editor/style.h"

namespace editor {

struct Tool {
  char key;           // the letter that picks it, as the best-known editors share them
  const char* name;   // for the toolbar's tooltip
  Style (*start)();   // the style it has before the user changes any
  std::unique_ptr<Mark> (*make)(const Style& style);
};

const std::vector<Tool>& Tools();
// The tool of a key; nullptr for a key that picks none.
const Tool* ToolFor(char key);
// A new mark of the tool of `key` in `style`; nullptr for a key that picks no tool.
std::unique_ptr<Mark> MakeMark(char key, const Style& style);

}  // namespace editor
