// Marks that hide what is under them (pixelate, blur): an area framed by two corners, drawn
// over whole pixels from the pixels just outside it alone (Painter::Conceal), told apart by
// their key and look. The style's width is the blocks' side or the blur's reach.
#pragma once

#include <algorithm>
#include <cmath>

#include "editor/mark.h"

namespace editor::tools {

// How far outside its frame a veil takes its look from.
constexpr int kVeilRing = 2;

class VeilMark : public MarkOf<VeilMark> {
 public:
  VeilMark(const Style& style, char key, Veil veil) : MarkOf(style), key_(key), veil_(veil) {}
  char Key() const override { return key_; }

  void Draw(Painter& painter, const DrawContext& context) const override {
    painter.Conceal(Bounds(), veil_, std::max(1, static_cast<int>(std::lround(style_.width))), context.hidden);
  }
  RECT Bounds() const override { return PixelBounds(CornersFrame(points_), 0); }
  RECT Hides() const override { return Bounds(); }
  RECT Reads() const override { return PixelBounds(CornersFrame(points_), kVeilRing); }
  bool Hit(PointF at, float tolerance) const override { return Inset(CornersFrame(points_), -tolerance).Contains(at); }

 private:
  char key_;
  Veil veil_;
};

}  // namespace editor::tools
