// Text (T): words in a box on the picture, in the style's font and line colour, on the fill
// where there is one. A click without a drag opens a box of a line's height.
#include <cmath>

#include "editor/tools/tools.h"

namespace editor::tools {

namespace {

class TextMark : public MarkOf<TextMark> {
 public:
  using MarkOf::MarkOf;
  char Key() const override { return 'T'; }

  bool End() override {
    if (!HasArea(points_)) {
      // Room for a few words of one line where the click was.
      float size = style_.font.size;
      points_[1] = PointF{points_[0].x + size * 10, points_[0].y + std::ceil(size * 1.5f)};
    }
    return true;
  }

  void Draw(Painter& painter, const DrawContext&) const override {
    if (style_.filled) painter.FillPixels(Bounds(), Paint{style_.fill});
    const WordsPlace place = PlaceOfWords();
    painter.Text(words_, style_.font, place.box, place.align, Paint{style_.line});
  }

  void Turn(const QuarterTurn& turn) override { TurnUpright(turn); }
  RECT Bounds() const override { return PixelBounds(CornersFrame(points_), 0); }
  bool Hit(PointF at, float tolerance) const override { return Inset(CornersFrame(points_), -tolerance).Contains(at); }

  bool SetWords(const std::wstring& words) override {
    words_ = words;
    return true;
  }
  const std::wstring* Words() const override { return &words_; }
  WordsPlace PlaceOfWords() const override { return WordsPlace{Bounds(), TextAlign::Left}; }

 private:
  std::wstring words_;
};

}  // namespace

std::unique_ptr<Mark> MakeText(const Style& style) { return std::make_unique<TextMark>(style); }

Style TextStyle() { return Style{}; }

}  // namespace editor::tools
