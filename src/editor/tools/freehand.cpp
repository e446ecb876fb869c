// Freehand (F): a line along every point the pointer went through.
#include "editor/tools/path.h"
#include "editor/tools/tools.h"

namespace editor::tools {

std::unique_ptr<Mark> MakeFreehand(const Style& style) {
  return std::make_unique<PathMark>(style, 'F', Blend::Normal, PathMark::Drag::AddsPoints);
}

Style FreehandStyle() { return Style{}; }

}  // namespace editor::tools
