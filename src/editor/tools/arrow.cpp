// Arrow (A): a line from where the drag began to a head where it ended. The head grows with
// the line's width, so a thick arrow still reads as one.
#include <algorithm>
#include <cmath>

#include "editor/tools/path.h"
#include "editor/tools/tools.h"

namespace editor::tools {

namespace {

class ArrowMark : public MarkOf<ArrowMark> {
 public:
  using MarkOf::MarkOf;
  char Key() const override { return 'A'; }
  bool End() override { return Distance(points_[0], points_[1]) >= 1; }

  void Draw(Painter& painter, const DrawContext&) const override {
    Contour head = Head();
    const Paint line{style_.line};
    painter.Stroke(Contour{points_[0], Middle(head)}, false, style_.width, line);
    painter.FillPolygon({head}, line);
  }

  RECT Bounds() const override {
    return Union(StrokeBounds(points_, style_.width), PixelBounds(BoundingBox(Head()), 1));
  }

  std::vector<RECT> Covers() const override {
    std::vector<RECT> covers = StrokeCovers(points_, false, style_.width);
    covers.push_back(PixelBounds(BoundingBox(Head()), 1));
    return covers;
  }

  bool Hit(PointF at, float tolerance) const override {
    return StrokeHit(at, points_, style_.width, tolerance) || Inside(at, Head());
  }

 private:
  // The head: its tip at the end, its base across the line, a third longer than wide.
  Contour Head() const {
    PointF from = points_[0], tip = points_[1];
    float length = std::max(Distance(from, tip), 1e-3f);
    float ux = (tip.x - from.x) / length, uy = (tip.y - from.y) / length;
    float headLength = std::min(3 * style_.width + 9, length);
    float half = headLength * 0.4f;
    PointF base{tip.x - ux * headLength, tip.y - uy * headLength};
    return Contour{tip, PointF{base.x - uy * half, base.y + ux * half}, PointF{base.x + uy * half, base.y - ux * half}};
  }
  static PointF Middle(const Contour& head) {
    return PointF{(head[1].x + head[2].x) / 2, (head[1].y + head[2].y) / 2};
  }
};

}  // namespace

std::unique_ptr<Mark> MakeArrow(const Style& style) { return std::make_unique<ArrowMark>(style); }

Style ArrowStyle() { return Style{}; }

}  // namespace editor::tools
