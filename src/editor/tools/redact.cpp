// Redact (D): a solid box over whole pixels. Nothing of what was under it is kept in the
// flattened picture: no pixel at its edge is blended with what it hides.
#include "editor/tools/tools.h"

namespace editor::tools {

namespace {

class RedactMark : public MarkOf<RedactMark> {
 public:
  using MarkOf::MarkOf;
  char Key() const override { return 'D'; }

  void Draw(Painter& painter, const DrawContext&) const override { painter.FillPixels(Bounds(), Paint{style_.fill}); }

  RECT Bounds() const override { return PixelBounds(CornersFrame(points_), 0); }
  RECT Hides() const override { return Bounds(); }

  bool Hit(PointF at, float tolerance) const override { return Inset(CornersFrame(points_), -tolerance).Contains(at); }
};

}  // namespace

std::unique_ptr<Mark> MakeRedact(const Style& style) { return std::make_unique<RedactMark>(style); }

Style RedactStyle() {
  Style style;
  style.filled = true;
  style.fill = RGB(0, 0, 0);
  return style;
}

}  // namespace editor::tools
