// Highlighter (H): a broad marker that darkens what is below it to its colour, as a marker
// pen does: black text under it stays black, white paper turns yellow.
#include "editor/tools/path.h"
#include "editor/tools/tools.h"

namespace editor::tools {

std::unique_ptr<Mark> MakeHighlighter(const Style& style) {
  return std::make_unique<PathMark>(style, 'H', Blend::Darken, PathMark::Drag::AddsPoints);
}

Style HighlighterStyle() {
  Style style;
  style.line = RGB(255, 255, 0);
  style.width = 16;
  return style;
}

}  // namespace editor::tools
