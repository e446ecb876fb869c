// Blur (B): an area washed smooth that hides what is under it, made from the pixels just
// outside the area, never from those inside: no tool can read back what it hid.
#include "editor/tools/tools.h"
#include "editor/tools/veil.h"

namespace editor::tools {

std::unique_ptr<Mark> MakeBlur(const Style& style) { return std::make_unique<VeilMark>(style, 'B', Veil::Blur); }

Style BlurStyle() {
  Style style;
  style.width = 16;  // how far the blur reaches
  return style;
}

}  // namespace editor::tools
