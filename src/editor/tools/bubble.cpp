// Speech bubble (S): words in a rounded box with a tail that points at what speaks. The tail
// starts below the box and moves with it; the box's outline runs around box and tail as one.
#include <algorithm>
#include <cmath>

#include "editor/tools/tools.h"

namespace editor::tools {

namespace {

class BubbleMark : public MarkOf<BubbleMark> {
 public:
  using MarkOf::MarkOf;
  char Key() const override { return 'S'; }

  void Start(PointF at) override { points_ = {at, at, at}; }

  bool End() override {
    if (!HasArea(points_)) return false;
    RectF body = CornersFrame(points_);
    points_[2] = PointF{body.left + body.Width() / 4, body.bottom + std::max(body.Height() / 2, 12.0f)};
    return true;
  }

  void Draw(Painter& painter, const DrawContext&) const override {
    // The line's colour under the whole shape, the fill over all but a line's width of it.
    const float w = LineWidth();
    painter.FillPolygon(Shape(0), Paint{style_.line});
    if (style_.filled) painter.FillPolygon(Shape(w), Paint{style_.fill});
    const WordsPlace place = PlaceOfWords();
    painter.Text(words_, style_.font, place.box, place.align, Paint{style_.line});
  }

  void Turn(const QuarterTurn& turn) override { TurnUpright(turn); }
  RECT Bounds() const override { return PixelBounds(BoundingBox(points_), 1); }

  bool Hit(PointF at, float tolerance) const override {
    std::vector<Contour> shape = Shape(-tolerance);
    return Inside(at, shape[0]) || Inside(at, shape[1]);
  }

  bool SetWords(const std::wstring& words) override {
    words_ = words;
    return true;
  }
  const std::wstring* Words() const override { return &words_; }
  WordsPlace PlaceOfWords() const override {
    return WordsPlace{PixelBounds(Inset(Body(), LineWidth() + style_.font.size / 4), 0), TextAlign::Centre};
  }

 private:
  RectF Body() const { return CornersFrame(points_); }
  // No wider than a quarter of the box's narrower side.
  float LineWidth() const { return std::min(style_.width, std::min(Body().Width(), Body().Height()) / 4); }

  // Box and tail, `inset` pixels inside their outline.
  std::vector<Contour> Shape(float inset) const {
    RectF body = Inset(Body(), inset);
    float radius = std::min(Body().Width(), Body().Height()) / 4 - inset;
    // The tail's base crosses the box's middle, so that box and tail fill as one shape.
    PointF centre{(body.left + body.right) / 2, (body.top + body.bottom) / 2};
    PointF tip = points_[2];
    float length = std::max(Distance(centre, tip), 1e-3f);
    float ux = (tip.x - centre.x) / length, uy = (tip.y - centre.y) / length;
    float half = std::max(std::min(body.Width(), body.Height()) / 6 - inset, 0.5f);
    PointF inner{tip.x - ux * inset * 2, tip.y - uy * inset * 2};
    Contour tail{inner, PointF{centre.x - uy * half, centre.y + ux * half}, PointF{centre.x + uy * half, centre.y - ux * half}};
    return {Clockwise(RoundedRectangle(body, radius)), Clockwise(tail)};
  }

  std::wstring words_;
};

}  // namespace

std::unique_ptr<Mark> MakeBubble(const Style& style) { return std::make_unique<BubbleMark>(style); }

Style BubbleStyle() {
  Style style;
  style.line = RGB(0, 0, 0);
  style.filled = true;
  style.fill = RGB(255, 255, 255);
  style.width = 2;
  return style;
}

}  // namespace editor::tools
