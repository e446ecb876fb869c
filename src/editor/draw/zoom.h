// The window's pixels of a picture shown at a scale. Each window pixel is the average of the
// picture pixels under it (zoomed out) or the picture pixel under its top left corner (at
// actual size and zoomed in), found from that window pixel's own place alone: any part of the
// window repainted shows exactly what a repaint of the whole window shows there.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "editor/draw/surface.h"

namespace editor::draw {

// A view: window pixel (x, y) starts at picture point (x / zoom + originX, y / zoom + originY).
struct Zoomed {
  double zoom = 1;
  double originX = 0, originY = 0;
  SIZE picture{};  // the picture's pixels; window pixels beyond its edges show none of it

  // The picture pixels that the window pixels `area` show; empty when none.
  RECT Under(const RECT& area) const;
};

// The window columns [left, right) of a view, worked out once for every band of rows that a
// repaint of them writes.
class ZoomedColumns {
 public:
  ZoomedColumns(const Zoomed& view, LONG left, LONG right);

  // Writes window rows [top, bottom) of these columns into `out`, whose pixel (0, 0) is
  // (left, top), from `source`, whose pixel (0, 0) is picture pixel `at` and which holds at
  // least the pixels that `Under` names for them. Window pixels that show none of the picture
  // get `background` (0xRRGGBB): the area needs no filling beforehand.
  void Show(const Surface& source, POINT at, LONG top, LONG bottom, const Surface& out,
            std::uint32_t background) const;

  // Along one axis, the picture pixels [from, to) under one window pixel.
  struct Span {
    int from, to;
  };
  // Window columns next to each other that show one picture pixel each, the next ones along,
  // which a row copies as they are; or one column (`from` -1).
  struct Piece {
    size_t x, count;  // the window columns [x, x + count), counted from `left`
    int from;         // the picture column under the first; -1 for a single column
  };

 private:
  Zoomed view_;
  std::vector<Span> columns_;
  std::vector<Piece> pieces_;
  std::vector<std::uint32_t> reciprocal_;  // 65536 / n for every count of pixels a window pixel can cover
  int first_ = 0, last_ = 0;               // the picture columns these show
};

// The same for one area at once: `area` into `out`, whose pixel (0, 0) is its top left.
void ShowZoomed(const Zoomed& view, const Surface& source, POINT at, const RECT& area, const Surface& out,
                std::uint32_t background);

}  // namespace editor::draw
