// Ellipse (E): an outline inside the dragged frame and an optional fill.
#include <algorithm>

#include "editor/tools/tools.h"

namespace editor::tools {

namespace {

class EllipseMark : public MarkOf<EllipseMark> {
 public:
  using MarkOf::MarkOf;
  char Key() const override { return 'E'; }

  void Draw(Painter& painter, const DrawContext&) const override {
    RectF middle = Inset(CornersFrame(points_), Half());  // the line's middle runs here
    Contour outline = Ellipse(middle);
    if (style_.filled) painter.FillPolygon({outline}, Paint{style_.fill});
    painter.Stroke(outline, true, style_.width, Paint{style_.line});
  }

  // A pixel of margin for the smooth edge.
  RECT Bounds() const override { return PixelBounds(CornersFrame(points_), 1); }

  std::vector<RECT> Covers() const override {
    if (style_.filled) return {Bounds()};
    return StrokeCovers(Ellipse(Inset(CornersFrame(points_), Half())), true, style_.width);
  }

  bool Hit(PointF at, float tolerance) const override {
    RectF middle = Inset(CornersFrame(points_), Half());
    Contour outline = Ellipse(middle);
    return DistanceToPolyline(at, outline, true) <= Half() + tolerance || (style_.filled && Inside(at, outline));
  }

 private:
  float Half() const {
    RectF frame = CornersFrame(points_);
    return std::min({style_.width, frame.Width(), frame.Height()}) / 2;
  }
};

}  // namespace

std::unique_ptr<Mark> MakeEllipse(const Style& style) { return std::make_unique<EllipseMark>(style); }

Style EllipseStyle() { return Style{}; }

}  // namespace editor::tools
