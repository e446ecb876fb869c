#include "editor/draw/surfacepainter.h"

#include "editor/draw/raster.h"
#include "editor/draw/text.h"

namespace editor::draw {

void SurfacePainter::FillPixels(const RECT& pixels, const Paint& paint) { draw::FillPixels(surface_, pixels, paint); }

void SurfacePainter::FillRectangle(const RectF& rect, const Paint& paint) { draw::FillRectangle(surface_, rect, paint); }

void SurfacePainter::FillPolygon(const std::vector<Contour>& contours, const Paint& paint) {
  draw::FillPolygon(surface_, contours, paint);
}

void SurfacePainter::Stroke(const Contour& points, bool closed, float width, const Paint& paint) {
  draw::Stroke(surface_, points, closed, width, paint);
}

void SurfacePainter::Text(const std::wstring& words, const Font& font, const RECT& box, TextAlign align,
                          const Paint& paint) {
  draw::Text(surface_, words, font, box, align, paint);
}

}  // namespace editor::draw
