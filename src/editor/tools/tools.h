// Each tool's file answers for its marks through these two functions, which the tool table
// lists; nothing else of a tool is seen outside its file.
#pragma once

#include <memory>

#include "editor/mark.h"
#include "editor/style.h"

#define EDITOR_TOOL(Name)                             \
  std::unique_ptr<Mark> Make##Name(const Style& style); \
  Style Name##Style();

namespace editor::tools {

EDITOR_TOOL(Rectangle)
EDITOR_TOOL(Ellipse)
EDITOR_TOOL(Line)
EDITOR_TOOL(Arrow)
EDITOR_TOOL(Freehand)
EDITOR_TOOL(Highlighter)
EDITOR_TOOL(Text)
EDITOR_TOOL(Bubble)
EDITOR_TOOL(Step)
EDITOR_TOOL(Redact)
EDITOR_TOOL(Pixelate)
EDITOR_TOOL(Blur)

}  // namespace editor::tools

#undef EDITOR_TOOL
