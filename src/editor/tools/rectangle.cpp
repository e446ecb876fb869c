// Rectangle (R): an outline inside the dragged frame, so that its outer edge is where the
// pointer went, and an optional fill.
#include <algorithm>

#include "editor/tools/tools.h"

namespace editor::tools {

namespace {

// A frame from the two dragged corners. Draw, Bounds, Covers and Hit all start from CornersFrame
// of the points, so the drawn outline's outer edge is exactly that frame.
class RectangleMark : public MarkOf<RectangleMark> {
 public:
  using MarkOf::MarkOf;
  char Key() const override { return 'R'; }

  void Draw(Painter& painter, const DrawContext&) const override {
    RectF outer = CornersFrame(points_);
    // The outline never passes the middle: in a 10×40 frame with width 8, w becomes 5, the inner
    // rectangle shrinks to a vertical line, and the four strips fill the frame without crossing.
    float w = std::min({style_.width, outer.Width() / 2, outer.Height() / 2});
    RectF inner = Inset(outer, w);
    // The fill takes only the inner rectangle, so fill and outline pixels never overlap.
    if (style_.filled) painter.FillRectangle(inner, Paint{style_.fill});
    // Four strips that meet without overlapping: each pixel painted once.
    const Paint line{style_.line};
    painter.FillRectangle(RectF{outer.left, outer.top, outer.right, inner.top}, line);
    painter.FillRectangle(RectF{outer.left, inner.bottom, outer.right, outer.bottom}, line);
    painter.FillRectangle(RectF{outer.left, inner.top, inner.left, inner.bottom}, line);
    painter.FillRectangle(RectF{inner.right, inner.top, outer.right, inner.bottom}, line);
  }

  RECT Bounds() const override { return PixelBounds(CornersFrame(points_), 0); }

  std::vector<RECT> Covers() const override {
    if (style_.filled) return {Bounds()};
    const RectF outer = CornersFrame(points_), inner = Inset(outer, style_.width);
    // Covers uses the unclamped width, so a thick outline can empty or invert the inner rectangle;
    // the whole box is then given instead of strips that would overlap.
    if (inner.Width() <= 0 || inner.Height() <= 0) return {Bounds()};
    return {PixelBounds(RectF{outer.left, outer.top, outer.right, inner.top}, 0),
            PixelBounds(RectF{outer.left, inner.bottom, outer.right, outer.bottom}, 0),
            PixelBounds(RectF{outer.left, inner.top, inner.left, inner.bottom}, 0),
            PixelBounds(RectF{inner.right, inner.top, outer.right, inner.bottom}, 0)};
  }

  bool Hit(PointF at, float tolerance) const override {
    RectF outer = CornersFrame(points_);
    if (!Inset(outer, -tolerance).Contains(at)) return false;
    // Unfilled, only a band of width plus tolerance inside the edge hits: with width 4 and
    // tolerance 2, a point 5 pixels in hits and one 7 pixels in does not.
    return style_.filled || !Inset(outer, style_.width + tolerance).Contains(at);
  }
};

}  // namespace

std::unique_ptr<Mark> MakeRectangle(const Style& style) { return std::make_unique<RectangleMark>(style); }

Style RectangleStyle() { return Style{}; }

}  // namespace editor::tools
