/*
 * Carries out each painter call on a surface that may hold only a part of the picture. Every call
 * moves its rectangles or points from the picture's coordinates into the surface's own by taking
 * away `origin_`, then hands them to the matching drawing routine. The painter keeps no state but
 * the surface and that origin, so calls may come in any order.
 */
#include "editor/draw/surfacepainter.h"

#include "editor/draw/conceal.h"
#include "editor/draw/raster.h"
#include "editor/draw/text.h"

namespace editor::draw {

// Each side moves by the origin: with origin (100, 50), the rectangle (120, 60, 130, 70) becomes
// (20, 10, 30, 20).
RECT SurfacePainter::Here(const RECT& r) const {
  return RECT{r.left - origin_.x, r.top - origin_.y, r.right - origin_.x, r.bottom - origin_.y};
}

Contour SurfacePainter::Here(const Contour& points) const {
  // At a zero origin the points go through unchanged, without the loop over every point.
  if (origin_.x == 0 && origin_.y == 0) return points;
  const float dx = static_cast<float>(origin_.x), dy = static_cast<float>(origin_.y);
  Contour moved(points);
  for (PointF& p : moved) p = PointF{p.x - dx, p.y - dy};
  return moved;
}

void SurfacePainter::FillPixels(const RECT& pixels, const Paint& paint) { draw::FillPixels(surface_, Here(pixels), paint); }

void SurfacePainter::FillRectangle(const RectF& rect, const Paint& paint) {
  // The edges are moved as floats, so edges that fall inside a pixel still give that pixel the
  // part of it that is covered.
  const float dx = static_cast<float>(origin_.x), dy = static_cast<float>(origin_.y);
  draw::FillRectangle(surface_, RectF{rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy}, paint);
}

void SurfacePainter::FillPolygon(const std::vector<Contour>& contours, const Paint& paint) {
  std::vector<Contour> moved;
  moved.reserve(contours.size());
  for (const Contour& contour : contours) moved.push_back(Here(contour));
  draw::FillPolygon(surface_, moved, paint);
}

void SurfacePainter::Stroke(const Contour& points, bool closed, float width, const Paint& paint) {
  draw::Stroke(surface_, Here(points), closed, width, paint);
}

void SurfacePainter::Text(const std::wstring& words, const Font& font, const RECT& box, TextAlign align,
                          const Paint& paint) {
  draw::Text(surface_, words, font, Here(box), align, paint);
}

void SurfacePainter::Conceal(const RECT& pixels, Veil veil, int size, const std::vector<RECT>& hidden) {
  // The hidden rectangles are moved as well, so the area and the pixels that count as missing stay
  // in the same coordinates.
  std::vector<RECT> here;
  here.reserve(hidden.size());
  for (const RECT& r : hidden) here.push_back(Here(r));
  draw::Conceal(surface_, Here(pixels), veil, size, here);
}

}  // namespace editor::draw
