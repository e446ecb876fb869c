// Line (L): a straight line between where the drag began and ended.
#include "editor/tools/path.h"
#include "editor/tools/tools.h"

namespace editor::tools {

std::unique_ptr<Mark> MakeLine(const Style& style) {
  return std::make_unique<PathMark>(style, 'L', Blend::Normal, PathMark::Drag::MovesEnd);
}

Style LineStyle() { return Style{}; }

}  // namespace editor::tools
