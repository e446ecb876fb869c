// Something around the whole picture (a border, a drop shadow) as a step of the undo history:
// the picture grows by margins painted around it and keeps its pixels; undone exactly by
// cutting the margins away again, so no copy of the picture is kept.
#pragma once

#include <cstdint>

#include "editor/reshape.h"

namespace editor {

class Surround : public Reshape {
 public:
  struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  bool Do(Canvas& picture, std::string& problem) const override;
  bool Undo(Canvas& picture, std::string& problem) const override;
  // A mark moves by the left and top margins: it stays over the same pixels.
  bool Carry(Mark& mark, SIZE size) const override;
  const Margins& Around() const { return margins_; }

 protected:
  explicit Surround(Margins margins) : margins_(margins) {}
  // Paints the margins of `whole`, which is as large as the picture with them; the picture goes
  // at (left, top) after.
  virtual void Paint(const draw::Surface& whole) const = 0;
  // Calls `span(row, y, from, to)` for each run of the margins' pixels [from, to) of row y.
  template <typename Span>
  void EachSpan(const draw::Surface& whole, Span span) const {
    for (int y = 0; y < whole.height; ++y) {
      std::uint32_t* row = whole.Row(y);
      if (y < margins_.top || y >= whole.height - margins_.bottom) {
        span(row, y, 0, whole.width);
        continue;
      }
      span(row, y, 0, margins_.left);
      span(row, y, whole.width - margins_.right, whole.width);
    }
  }

  Margins margins_;
};

// A border `width` pixels wide of `colour` all round.
class Border : public Surround {
 public:
  Border(int width, COLORREF colour) : Surround({width, width, width, width}), colour_(colour) {}

 private:
  void Paint(const draw::Surface& whole) const override;
  COLORREF colour_;
};

// The picture over a soft shadow reaching `size` pixels, offset half of that to the lower
// right, on `background`.
class Shadow : public Surround {
 public:
  Shadow(int size, COLORREF background);

 private:
  void Paint(const draw::Surface& whole) const override;
  int offset_, softness_;
  COLORREF background_;
};

}  // namespace editor
