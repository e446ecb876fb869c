// Pixelate (P): an area of blocks that hides what is under it. The blocks' colours come from
// the pixels just outside the area, never from those inside: no tool can read back what it hid.
#include "editor/tools/tools.h"
#include "editor/tools/veil.h"

namespace editor::tools {

std::unique_ptr<Mark> MakePixelate(const Style& style) { return std::make_unique<VeilMark>(style, 'P', Veil::Pixelate); }

Style PixelateStyle() {
  Style style;
  style.width = 12;  // the blocks' side
  return style;
}

}  // namespace editor::tools
