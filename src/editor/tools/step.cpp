// Step marker (I): a numbered disc. The numbers count the markers in the order they were
// made, so deleting one renumbers those after it; the document tells each its number.
#include <string>

#include "editor/tools/tools.h"

namespace editor::tools {

namespace {

class StepMark : public MarkOf<StepMark> {
 public:
  using MarkOf::MarkOf;
  char Key() const override { return 'I'; }

  void Start(PointF at) override { points_ = {at}; }
  bool End() override { return true; }  // a click places one

  void Draw(Painter& painter, const DrawContext& context) const override {
    painter.FillPolygon({Ellipse(Frame())}, Paint{style_.fill});
    // Not std::to_wstring: it formats through the C library's printf, 12 KB the program has no
    // other use for.
    const std::string digits = std::to_string(context.ordinal);
    painter.Text(std::wstring(digits.begin(), digits.end()), style_.font, PixelBounds(Frame(), 0), TextAlign::Centre,
                 Paint{style_.line});
  }

  // The disc: its size comes from the font, so that two digits fit.
  RectF Frame() const override {
    float r = Radius();
    return RectF{points_[0].x - r, points_[0].y - r, points_[0].x + r, points_[0].y + r};
  }
  RECT Bounds() const override { return PixelBounds(Frame(), 1); }
  bool Hit(PointF at, float tolerance) const override { return Distance(at, points_[0]) <= Radius() + tolerance; }

  // Resizing a disc moves it: its size is the font's.
  void Reframe(const RectF& from, const RectF& to) override {
    points_[0].x += (to.left + to.right - from.left - from.right) / 2;
    points_[0].y += (to.top + to.bottom - from.top - from.bottom) / 2;
  }

 private:
  float Radius() const { return style_.font.size * 0.8f; }
};

}  // namespace

std::unique_ptr<Mark> MakeStep(const Style& style) { return std::make_unique<StepMark>(style); }

Style StepStyle() {
  Style style;
  style.line = RGB(255, 255, 255);
  style.filled = true;
  style.fill = RGB(220, 0, 0);
  style.font.bold = true;
  return style;
}

}  // namespace editor::tools
