// The window's pixels of a picture shown at a scale. Each window pixel is the average of the
// picture pixels under it (zoomed out) or the picture pixel under its top left corner (at
// actual size and zoomed in), found from that window pixel's own place alone: any part of the
// window repainted shows exactly what a repaint of the whole window shows there.
#pragma once

#include <windows.h>

#include <cstdint>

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

// Writes the window pixels `area` into `out`, whose pixel (0, 0) is the area's top left, from
// `source`, whose pixel (0, 0) is picture pixel `at` and which holds at least the pixels that
// `Under(area)` names. Window pixels that show none of the picture get `background` (0xRRGGBB):
// the area needs no filling beforehand.
void ShowZoomed(const Zoomed& view, const Surface& source, POINT at, const RECT& area, const Surface& out,
                std::uint32_t background);

}  // namespace editor::draw
