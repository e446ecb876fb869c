/*
 * Converts between window and picture coordinates with client = (picture − origin) × zoom. ZoomAt
 * rebuilds the origin so that a chosen window point stays on the same picture point. StepIn and
 * StepOut walk kSteps. Keep clamps or centres the origin after the window or the picture changes.
 */
#include "editor/view.h"

#include <algorithm>
#include <cmath>

namespace editor {

double View::Fit(SIZE picture, SIZE area) {
  if (picture.cx <= 0 || picture.cy <= 0) return 1;
  double fit = std::min(static_cast<double>(area.cx) / picture.cx, static_cast<double>(area.cy) / picture.cy);
  // A 4000×3000 picture in 800×600 gives 0.2 and stays 0.2; a 100×100 one gives 8 and is held to
  // 1, so small pictures show at actual size.
  return std::clamp(fit, kSteps[0], 1.0);
}

PointF View::ToPicture(POINT client) const {
  return PointF{static_cast<float>(client.x / zoom_ + origin_.x), static_cast<float>(client.y / zoom_ + origin_.y)};
}

PointF View::ToClient(PointF picture) const {
  return PointF{static_cast<float>((picture.x - origin_.x) * zoom_), static_cast<float>((picture.y - origin_.y) * zoom_)};
}

RECT View::ToClient(const RECT& pixels) const {
  PointF a = ToClient(PointF{static_cast<float>(pixels.left), static_cast<float>(pixels.top)});
  PointF b = ToClient(PointF{static_cast<float>(pixels.right), static_cast<float>(pixels.bottom)});
  return PixelBounds(RectF{a.x, a.y, b.x, b.y}, 0);
}

void View::ZoomAt(double zoom, POINT anchor) {
  PointF held = ToPicture(anchor);
  zoom_ = std::clamp(zoom, kSteps[0], kSteps[std::size(kSteps) - 1]);
  origin_ = PointF{static_cast<float>(held.x - anchor.x / zoom_), static_cast<float>(held.y - anchor.y / zoom_)};
}

double View::StepIn(double zoom) {
  // The margin makes a zoom already on a step, such as 1/3 after rounding, move to the next step
  // rather than to itself.
  for (double step : kSteps)
    if (step > zoom * 1.0001) return step;
  return kSteps[std::size(kSteps) - 1];
}

double View::StepOut(double zoom) {
  for (size_t i = std::size(kSteps); i-- > 0;)
    if (kSteps[i] < zoom / 1.0001) return kSteps[i];
  return kSteps[0];
}

void View::Keep(SIZE picture, SIZE client) {
  auto keep = [this](float origin, LONG size, LONG window) {
    const double shown = window / zoom_;  // picture pixels the window has room for
    // A picture narrower than the window gets a negative origin that centres it: size 400 and
    // shown 1000 give −300.
    if (shown >= size) return static_cast<float>((size - shown) / 2);
    return static_cast<float>(std::clamp(static_cast<double>(origin), 0.0, size - shown));
  };
  origin_ = PointF{keep(origin_.x, picture.cx, client.cx), keep(origin_.y, picture.cy, client.cy)};
}

}  // namespace editor
