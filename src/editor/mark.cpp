#include "editor/mark.h"

#include <algorithm>
#include <cmath>

namespace editor {

void Mark::Start(PointF at) { points_ = {at, at}; }

// The second point follows the pointer (the only one, for a mark of one point).
std::vector<RECT> Mark::Move(PointF to) {
  std::vector<RECT> changed = Covers();
  if (!points_.empty()) points_[points_.size() == 1 ? 0 : 1] = to;
  const std::vector<RECT> after = Covers();
  changed.insert(changed.end(), after.begin(), after.end());
  return changed;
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

void Mark::Turn(const QuarterTurn& turn) {
  for (PointF& p : points_) p = turn(p);
}

void Mark::Scale(float sx, float sy) {
  for (PointF& p : points_) p = PointF{p.x * sx, p.y * sy};
  const float mean = std::sqrt(sx * sy);
  style_.width = std::max(style_.width * mean, std::min(style_.width, 1.0f));
  style_.font.size = std::max(style_.font.size * mean, std::min(style_.font.size, 1.0f));
}

void Mark::TurnUpright(const QuarterTurn& turn) {
  if (points_.size() < 2) return Turn(turn);
  const RectF frame = CornersFrame(points_);
  const PointF middle = turn(PointF{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2});
  // On the turned picture (as wide as the picture was high) where it fits there.
  auto onPicture = [](float from, float size, float picture) {
    from = std::round(from);
    return size <= picture ? std::clamp(from, 0.0f, picture - size) : from;
  };
  const PointF corner{onPicture(middle.x - frame.Width() / 2, frame.Width(), turn.height),
                      onPicture(middle.y - frame.Height() / 2, frame.Height(), turn.width)};
  points_[0] = corner;
  points_[1] = PointF{corner.x + frame.Width(), corner.y + frame.Height()};
  for (size_t i = 2; i < points_.size(); ++i) points_[i] = turn(points_[i]);
}

bool Mark::SetWords(const std::wstring&) { return false; }

RectF CornersFrame(const Contour& points) { return points.size() >= 2 ? Normalised(points[0], points[1]) : RectF{}; }

bool HasArea(const Contour& points) {
  RectF frame = CornersFrame(points);
  return frame.Width() >= 1 && frame.Height() >= 1;
}

}  // namespace editor
