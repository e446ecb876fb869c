/*
 * Keeps a run-time picture apart from the design's, which ResetToDesign restores, and paints it
 * clipped to the pixel rectangle or stretched over it.
 */
#include "forms/image.h"

#include "forms/container.h"

namespace forms {

Image::Image(Container& parent, ImageDesign design)
    : Windowless(parent, design.rect, design.visible), design_(design), picture_(design.picture) {}

void Image::SetPicture(const picture::Picture& picture) {
  picture_ = picture;
  if (Visible()) parent_.Invalidate(PixelRect());
}

void Image::Paint(HDC dc) const {
  // A picture that tests false draws nothing.
  if (!picture_) return;
  RECT r = PixelRect();
  if (design_.stretch) {
    picture_.DrawStretched(dc, r);
  } else {
    picture_.Draw(dc, r.left, r.top, r);
  }
}

void Image::ResetToDesign() {
  Windowless::ResetToDesign();
  picture_ = design_.picture;
}

}  // namespace forms
