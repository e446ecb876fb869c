// The painter that draws marks onto 32-bit pixels with the editor's rasteriser and the
// system's text: the flattening's, and the editor window's over its view of the picture.
// The pixels may be a part of the picture: `origin` is the picture's point at their top left,
// and nothing outside them is touched.
#pragma once

#include <windows.h>

#include "editor/draw/surface.h"
#include "editor/painter.h"

namespace editor::draw {

class SurfacePainter : public Painter {
 public:
  explicit SurfacePainter(const Surface& surface, POINT origin = POINT{0, 0}) : surface_(surface), origin_(origin) {}
  void FillPixels(const RECT& pixels, const Paint& paint) override;
  void FillRectangle(const RectF& rect, const Paint& paint) override;
  void FillPolygon(const std::vector<Contour>& contours, const Paint& paint) override;
  void Stroke(const Contour& points, bool closed, float width, const Paint& paint) override;
  void Text(const std::wstring& words, const Font& font, const RECT& box, TextAlign align, const Paint& paint) override;
  void Conceal(const RECT& pixels, Veil veil, int size, const std::vector<RECT>& hidden) override;

 private:
  RECT Here(const RECT& r) const;
  Contour Here(const Contour& points) const;

  Surface surface_;
  POINT origin_;
};

}  // namespace editor::draw
