#include "editor/tools/path.h"

namespace editor::tools {

RECT StrokeBounds(const Contour& points, float width) {
  // Half the width each side, and a pixel for the smooth edge.
  return PixelBounds(BoundingBox(points), width / 2 + 1);
}

bool StrokeHit(PointF at, const Contour& points, float width, float tolerance) {
  return DistanceToPolyline(at, points, false) <= width / 2 + tolerance;
}

void PathMark::Start(PointF at) { points_ = drag_ == Drag::AddsPoints ? Contour{at} : Contour{at, at}; }

// A freehand line grows only where its new piece is: the rest is drawn as it was.
std::vector<RECT> PathMark::Move(PointF to) {
  if (drag_ == Drag::MovesEnd) return Mark::Move(to);
  if (points_.empty()) points_.push_back(to);
  if (points_.back() == to) return {};
  points_.push_back(to);
  return {StrokeBounds(Contour{points_[points_.size() - 2], to}, style_.width)};
}

// A freehand click leaves a dot; a line must have a length.
bool PathMark::End() { return drag_ == Drag::AddsPoints ? !points_.empty() : Distance(points_[0], points_[1]) >= 1; }

void PathMark::Draw(Painter& painter, const DrawContext&) const {
  painter.Stroke(points_, false, style_.width, Paint{style_.line, blend_});
}

}  // namespace editor::tools
