// A mark on the picture: an object until the picture is flattened. Each tool's marks are a
// class in a file of its own (tools/); they share this small interface and know nothing of
// one another, of the document or of any window.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/geometry.h"
#include "editor/painter.h"
#include "editor/style.h"

namespace editor {

// What a mark learns of the others when it is drawn.
struct DrawContext {
  int ordinal = 1;  // 1 for the oldest mark of its tool, 2 for the next, ...
  std::vector<RECT> hidden;  // every mark's Hides(): what no mark's look may be made from
};

class Mark {
 public:
  explicit Mark(const Style& style) : style_(style) {}
  virtual ~Mark() = default;

  // The tool's key ('R' for a rectangle, ...), as the tool table lists it.
  virtual char Key() const = 0;

  // Drawn by the pointer: pressed at `at`, dragged to `to`, released. Move answers boxes of
  // the pixels whose drawing it may have changed; End whether the mark is worth keeping (a
  // click without a drag makes no rectangle).
  virtual void Start(PointF at);
  virtual std::vector<RECT> Move(PointF to);
  virtual bool End();

  virtual void Draw(Painter& painter, const DrawContext& context) const = 0;
  // Every pixel that Draw may change, from the mark's own data alone.
  virtual RECT Bounds() const = 0;
  // The same pixels in boxes within Bounds: for a thin mark (an outline, a line) strips along
  // it, so that a large one being drawn shows again little of the picture.
  virtual std::vector<RECT> Covers() const { return {Bounds()}; }
  // The pixels it covers whole, with nothing of what was under them kept (redact, pixelate,
  // blur); empty for a mark that lets something through.
  virtual RECT Hides() const { return RECT{}; }
  // The pixels besides its own whose drawing its look is made from (empty for none): when
  // those change, it is drawn again.
  virtual RECT Reads() const { return RECT{}; }
  // Whether a click at `at` picks the mark, `tolerance` pixels around what it draws.
  virtual bool Hit(PointF at, float tolerance) const = 0;
  virtual std::unique_ptr<Mark> Copy() const = 0;

  // The rectangle that the resize handles frame; Reframe maps the mark from `from` onto `to`.
  virtual RectF Frame() const;
  virtual void Reframe(const RectF& from, const RectF& to);
  void Offset(float dx, float dy);
  // The whole picture turned: the mark goes with what it marks. Its shape turns with it,
  // unless its words must stay upright (TurnUpright).
  virtual void Turn(const QuarterTurn& turn);
  // The whole picture resized by `sx` x `sy`: every point scaled, the line and the letters by
  // the mean scale (a line never thinner than a pixel unless it was).
  void Scale(float sx, float sy);

  const Style& GetStyle() const { return style_; }
  void SetStyle(const Style& style) { style_ = style; }
  // The words of a mark that shows words (text, speech bubble); false for the others.
  virtual bool SetWords(const std::wstring& words);
  virtual const std::wstring* Words() const { return nullptr; }
  // Where those words are laid out: the box they wrap in and how each line sits in it.
  struct WordsPlace {
    RECT box{};
    TextAlign align = TextAlign::Left;
  };
  virtual WordsPlace PlaceOfWords() const { return WordsPlace{}; }

  const Contour& Points() const { return points_; }

 protected:
  Mark(const Mark&) = default;
  Mark& operator=(const Mark&) = default;
  // A turn for a mark whose words cannot lie on their side: the frame of its first two points
  // keeps its size about its turned middle, on whole pixels and on the picture where it fits;
  // any further point turns.
  void TurnUpright(const QuarterTurn& turn);

  Style style_;
  Contour points_;  // the mark's defining points: two corners of a frame, a line's ends, a path
};

// Copy() for a mark class, once for all of them.
template <typename Derived>
class MarkOf : public Mark {
 public:
  using Mark::Mark;
  std::unique_ptr<Mark> Copy() const override { return std::make_unique<Derived>(static_cast<const Derived&>(*this)); }
};

// A mark framed by two corners (rectangle, ellipse, redact, text): the frame it covers.
RectF CornersFrame(const Contour& points);
// Whether two corners make a shape at all: at least a pixel each way.
bool HasArea(const Contour& points);

}  // namespace editor
