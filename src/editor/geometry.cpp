/*
 * Float geometry for marks: rectangles from two points, bounding boxes, and pixel bounds that
 * cover them. It also gives boxes that cover a stroke, distances from a point to a segment or
 * polyline, a nonzero-winding inside test, and signed area and orientation. A frame has grips that
 * can be found and dragged, and ellipses and rounded rectangles are built as polygons. The
 * functions share no state; the curve builders take their point counts from ArcSteps, and the
 * bounds functions go through PixelBounds.
 */
#include "editor/geometry.h"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

constexpr float kPi = 3.14159265358979f;

// Steps for an arc of `radius` pixels over `angle` radians: the chord's sagitta stays
// under 0.1 pixel.
int ArcSteps(float radius, float angle) {
  if (radius <= 0.5f) return 4;
  // The sagitta is r(1 − cos(step/2)); setting it to 0.1 gives this step. For r = 10, acos(0.99) ≈
  // 0.1415 gives a step of about 0.283, and a full circle needs ceil(6.283 / 0.283) = 23 steps.
  float step = 2 * std::acos(std::max(-1.0f, 1 - 0.1f / radius));
  // The test also catches a NaN step.
  if (!(step > 0)) return 4096;  // a radius so large that the sagitta cannot be told apart
  return static_cast<int>(std::clamp(std::ceil(angle / step), 4.0f, 4096.0f));
}

}  // namespace

RectF Normalised(PointF a, PointF b) {
  return RectF{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RectF BoundingBox(const Contour& points) {
  if (points.empty()) return RectF{};
  RectF box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (PointF p : points) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

RectF Inset(const RectF& rect, float by) {
  return RectF{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

RECT PixelBounds(const RectF& rect, float margin) {
  // Clamping keeps the value within LONG's range before conversion; floor and ceil widen the box
  // to every pixel it partly touches.
  auto down = [](float v) { return static_cast<LONG>(std::floor(std::clamp(v, -1e9f, 1e9f))); };
  auto up = [](float v) { return static_cast<LONG>(std::ceil(std::clamp(v, -1e9f, 1e9f))); };
  return RECT{down(rect.left - margin), down(rect.top - margin), up(rect.right + margin), up(rect.bottom + margin)};
}

RECT Union(const std::vector<RECT>& rects) {
  RECT all{};
  // Empty rectangles are skipped by the two-rectangle Union, so the empty start adds nothing.
  for (const RECT& r : rects) all = Union(all, r);
  return all;
}

std::vector<RECT> StrokeCovers(const Contour& points, bool closed, float width) {
  std::vector<RECT> covers;
  // Half the stroke's width on each side, plus a pixel for the smoothed edge.
  const float margin = width / 2 + 1;
  if (points.size() < 2) {
    if (!points.empty()) covers.push_back(PixelBounds(BoundingBox(points), margin));
    return covers;
  }
  // A closed contour has one more piece, from its last point back to its first.
  const size_t pieces = closed ? points.size() : points.size() - 1;
  // Many short pieces (a curve) go in runs of a few; a long straight one in steps along it.
  constexpr size_t kMostBoxes = 32;
  constexpr float kStep = 48;
  // For example, 100 open points make 99 pieces; a run is (99 + 31) / 32 = 4 pieces, giving 25
  // boxes.
  const size_t run = (pieces + kMostBoxes - 1) / kMostBoxes;
  for (size_t first = 0; first < pieces; first += run) {
    const size_t last = std::min(pieces, first + run);
    if (last - first > 1) {
      Contour along(points.begin() + static_cast<std::ptrdiff_t>(first),
                    points.begin() + static_cast<std::ptrdiff_t>(std::min(points.size(), last + 1)));
      // last can equal the point count only when the contour is closed and this run holds the
      // piece that wraps back to the first point.
      if (last == points.size()) along.push_back(points[0]);  // the closing piece
      covers.push_back(PixelBounds(BoundingBox(along), margin));
      continue;
    }
    // A slanted piece in steps, each box little more than the line in it; one along an axis
    // is a strip already.
    const PointF a = points[first], b = points[(first + 1) % points.size()];
    const float across = std::min(std::abs(b.x - a.x), std::abs(b.y - a.y));
    // The shorter side sets the count: a piece from (0,0) to (200,100) gives ceil(100 / 48) = 3
    // boxes, while a horizontal or vertical one gives 1.
    const int steps = static_cast<int>(std::clamp(std::ceil(across / kStep), 1.0f, 64.0f));
    for (int i = 0; i < steps; ++i) {
      const float from = static_cast<float>(i) / static_cast<float>(steps);
      const float to = static_cast<float>(i + 1) / static_cast<float>(steps);
      const Contour piece{PointF{a.x + (b.x - a.x) * from, a.y + (b.y - a.y) * from},
                          PointF{a.x + (b.x - a.x) * to, a.y + (b.y - a.y) * to}};
      covers.push_back(PixelBounds(BoundingBox(piece), margin));
    }
  }
  return covers;
}

RECT Union(const RECT& a, const RECT& b) {
  // An empty a gives b unchanged, even when b is empty too.
  if (a.left >= a.right || a.top >= a.bottom) return b;
  if (b.left >= b.right || b.top >= b.bottom) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

float Distance(PointF a, PointF b) { return std::hypot(a.x - b.x, a.y - b.y); }

float DistanceToSegment(PointF p, PointF a, PointF b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float length2 = dx * dx + dy * dy;
  // The projection onto the segment is clamped to its ends; a segment of zero length measures to
  // a.
  float t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0f, 1.0f) : 0.0f;
  return Distance(p, PointF{a.x + t * dx, a.y + t * dy});
}

float DistanceToPolyline(PointF p, const Contour& points, bool closed) {
  if (points.empty()) return INFINITY;
  // Starting from the first point lets a contour of one point give its distance.
  float nearest = Distance(p, points[0]);
  for (size_t i = 1; i < points.size(); ++i) nearest = std::min(nearest, DistanceToSegment(p, points[i - 1], points[i]));
  // Two points give only one segment, so there is no closing piece to add.
  if (closed && points.size() > 2) nearest = std::min(nearest, DistanceToSegment(p, points.back(), points[0]));
  return nearest;
}

// An upward edge with p on its left counts +1 and a downward edge with p on its right counts −1;
// the half-open y test stops a shared vertex from being counted twice. An empty polygon is never
// inside.
bool Inside(PointF p, const Contour& polygon) {
  int winding = 0;
  for (size_t i = 0, n = polygon.size(); i < n; ++i) {
    PointF a = polygon[i], b = polygon[(i + 1) % n];
    float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
    if (a.y > p.y && b.y <= p.y && side < 0) --winding;
  }
  return winding != 0;
}

float SignedArea(const Contour& polygon) {
  float twice = 0;
  for (size_t i = 0, n = polygon.size(); i < n; ++i) {
    PointF a = polygon[i], b = polygon[(i + 1) % n];
    // Shoelace sum; with y pointing down, a positive area means the points run clockwise on
    // screen: (0,0), (1,0), (1,1) gives +1/2.
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

Contour Clockwise(Contour polygon) {
  if (SignedArea(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
  return polygon;
}

PointF GripPoint(const RectF& frame, int grip) {
  const float midX = (frame.left + frame.right) / 2, midY = (frame.top + frame.bottom) / 2;
  const PointF points[kGrips] = {{frame.left, frame.top},     {midX, frame.top},        {frame.right, frame.top},
                                 {frame.right, midY},         {frame.right, frame.bottom}, {midX, frame.bottom},
                                 {frame.left, frame.bottom},  {frame.left, midY}};
  // Grips run clockwise from the top left corner; `grip` must be a valid index into this table.
  return points[grip];
}

int GripAt(const RectF& frame, PointF at, float tolerance) {
  int nearest = -1;
  float best = tolerance;
  for (int grip = 0; grip < kGrips; ++grip) {
    PointF p = GripPoint(frame, grip);
    // The distance used is the larger of the two axis offsets, so the tolerance is a square; with
    // <=, a tie goes to the later grip, and −1 means no grip was near.
    float off = std::max(std::abs(p.x - at.x), std::abs(p.y - at.y));
    if (off <= best) {
      best = off;
      nearest = grip;
    }
  }
  return nearest;
}

RectF DragGrip(const RectF& frame, int grip, PointF to) {
  PointF a{frame.left, frame.top}, b{frame.right, frame.bottom};
  // Which edges each grip holds: corners two, sides one.
  const bool left = grip == 0 || grip == 6 || grip == 7, right = grip >= 2 && grip <= 4;
  const bool top = grip <= 2, bottom = grip >= 4 && grip <= 6;
  if (left) a.x = to.x;
  if (right) b.x = to.x;
  if (top) a.y = to.y;
  if (bottom) b.y = to.y;
  // Normalising means that dragging past the opposite edge flips the frame: dragging grip 3 of a
  // frame from x 0 to 10 over to x −5 gives left −5 and right 0.
  return Normalised(a, b);
}

Contour Ellipse(const RectF& frame) {
  float rx = frame.Width() / 2, ry = frame.Height() / 2;
  float cx = frame.left + rx, cy = frame.top + ry;
  // The larger radius sets the count, so the flatter side is divided at least as finely as it
  // needs.
  int steps = ArcSteps(std::max(rx, ry), 2 * kPi);
  Contour points(static_cast<size_t>(steps));
  for (int i = 0; i < steps; ++i) {
    // Angles start at the rightmost point and increase, which runs clockwise on screen; the first
    // point is not repeated at the end.
    float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(steps);
    points[static_cast<size_t>(i)] = PointF{cx + rx * std::cos(angle), cy + ry * std::sin(angle)};
  }
  return points;
}

Contour RoundedRectangle(const RectF& frame, float radius) {
  // The radius is held between 0 and half the shorter side, so the corners never overlap.
  radius = std::max(0.0f, std::min(radius, std::min(frame.Width(), frame.Height()) / 2));
  const PointF centres[4] = {{frame.right - radius, frame.bottom - radius},
                             {frame.left + radius, frame.bottom - radius},
                             {frame.left + radius, frame.top + radius},
                             {frame.right - radius, frame.top + radius}};
  int steps = ArcSteps(radius, kPi / 2);
  Contour points;
  points.reserve(static_cast<size_t>(4 * (steps + 1)));
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= steps; ++i) {
      // Corner k covers angles kπ/2 to (k+1)π/2, from the bottom right round to the top right;
      // each arc adds steps + 1 points, both ends included. With a radius of 0, each corner is 5
      // copies of the same point.
      float angle = kPi / 2 * (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(steps));
      points.push_back(PointF{centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
    }
  return points;
}

}  // namespace editor
