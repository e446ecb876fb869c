#include "editor/mark.h"

#include <cmath>

namespace editor {

void Mark::Start(PointF at) { points_ = {at, at}; }

// The second point follows the pointer (the only one, for a mark of one point).
RECT Mark::Move(PointF to) {
  const RECT before = Bounds();
  if (!points_.empty()) points_[points_.size() == 1 ? 0 : 1] = to;
  return Union(before, Bounds());
}

bool Mark::End() { return HasArea(points_); }

RectF Mark::Frame() const { return BoundingBox(points_); }

void Mark::Reframe(const RectF& from, const RectF& to) {
  // A frame of no width or height (a point, a level line) scales by 1 that way: it moves.
  float sx = from.Width() != 0 ? to.Width() / from.Width() : 1;
  float sy = from.Height() != 0 ? to.Height() / from.Height() : 1;
  for (PointF& p : points_) p = PointF{to.left + (p.x - from.left) * sx, to.top + (p.y - from.top) * sy};
}

void Mark::Offset(float dx, float dy) {
  RectF from = Frame();
  Reframe(from, RectF{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy});
}

bool Mark::SetWords(const std::wstring&) { return false; }

RectF CornersFrame(const Contour& points) { return points.size() >= 2 ? Normalised(points[0], points[1]) : RectF{}; }

bool HasArea(const Contour& points) {
  RectF frame = CornersFrame(points);
  return frame.Width() >= 1 && frame.Height() >= 1;
}

}  // namespace editor
