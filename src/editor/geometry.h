// Points and shapes in picture pixels, as the marks keep them: pure arithmetic, no drawing.
// A pixel (x, y) is the square from (x, y) to (x + 1, y + 1); its centre is at (x + 0.5, y + 0.5).
#pragma once

#include <windows.h>

#include <vector>

namespace editor {

struct PointF {
  float x = 0;
  float y = 0;
};

inline bool operator==(PointF a, PointF b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(PointF a, PointF b) { return !(a == b); }

// A rectangle by its edges; left <= right and top <= bottom once Normalised.
struct RectF {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  bool Contains(PointF p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

using Contour = std::vector<PointF>;

// A quarter turn of a whole picture `width` x `height` pixels (its size before the turn):
// where each of its points goes, so that what was at the top left is at the top right
// (clockwise) or the bottom left. Pixel corners go to pixel corners.
struct QuarterTurn {
  bool clockwise = true;
  float width = 0;
  float height = 0;

  PointF operator()(PointF p) const { return clockwise ? PointF{height - p.y, p.x} : PointF{p.y, width - p.x}; }
};

// The rectangle with corners a and b, whichever way round they are.
RectF Normalised(PointF a, PointF b);
// The smallest rectangle holding every point; all zero for none.
RectF BoundingBox(const Contour& points);
RectF Inset(const RectF& rect, float by);
// The whole pixels that `rect` touches, grown by `margin` pixels on every side.
RECT PixelBounds(const RectF& rect, float margin);
// The union of two pixel rectangles, where an empty one adds nothing.
RECT Union(const RECT& a, const RECT& b);
RECT Union(const std::vector<RECT>& rects);
// Boxes that together hold every pixel of a line `width` wide along `points` (round ends, a
// pixel for the smooth edge): a few boxes along each piece rather than one box around all
// of it, so that a long slanted or curved line is a thin band of boxes.
std::vector<RECT> StrokeCovers(const Contour& points, bool closed, float width);

float Distance(PointF a, PointF b);
float DistanceToSegment(PointF p, PointF a, PointF b);
// Distance to the nearest segment of an open polyline (closed: last to first as well).
float DistanceToPolyline(PointF p, const Contour& points, bool closed);
// Inside by the nonzero rule.
bool Inside(PointF p, const Contour& polygon);

// The contour's area, positive when it turns clockwise on the screen (y down); and the
// contour turned that way, so that contours filled together add up rather than cancel.
float SignedArea(const Contour& polygon);
Contour Clockwise(Contour polygon);

// The eight grips that resize a frame, clockwise from its top left corner.
constexpr int kGrips = 8;
PointF GripPoint(const RectF& frame, int grip);
// The grip within `tolerance` of `at` (the nearest where several are); -1 for none.
int GripAt(const RectF& frame, PointF at, float tolerance);
// The frame as a drag of `grip` to `to` leaves it, turned the right way round.
RectF DragGrip(const RectF& frame, int grip, PointF to);

// Polygons of curves, in steps short enough that no edge is off the curve by a tenth of a pixel.
Contour Ellipse(const RectF& frame);
Contour RoundedRectangle(const RectF& frame, float radius);

}  // namespace editor
