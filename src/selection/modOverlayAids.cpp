/*
 * Sizes, places and paints the overlay's aids (the magnifier and the text label) in the overlay's
 * pixels. Metrics::ForDpi scales lengths given for 96 dpi to the monitor's dpi. MagnifierSize and
 * LabelSize give the sizes that PlaceMagnifier and PlaceLabel fit onto a monitor rectangle, each
 * trying fixed candidate places in order. DrawLabel and DrawMagnifier then paint at the places
 * chosen. The label is kept clear of the pointer's arrow and of the rectangle passed as keepClear,
 * which the overlay gives as the magnifier's place.
 */
#include "selection/modOverlayAids.h"

#include <algorithm>
#include <initializer_list>

#include "handles/handle.h"

namespace modOverlayAids {

namespace {

RECT At(LONG left, LONG top, SIZE size) { return RECT{left, top, left + size.cx, top + size.cy}; }

// True only when `r` lies wholly within `monitor`; touching edges count as inside.
bool Whole(const RECT& r, const RECT& monitor) {
  return r.left >= monitor.left && r.top >= monitor.top && r.right <= monitor.right && r.bottom <= monitor.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT both{};
  return ::IntersectRect(&both, &a, &b) != FALSE;
}

// Moved the least way onto `monitor` (only sideways, unless `upOrDown`), where it fits there.
RECT OntoMonitor(RECT r, const RECT& monitor, bool upOrDown = true) {
  // Example: monitor 0..1920, r from -30 to 170 gives dx = max(30, min(0, 1750)) = 30, a shift of
  // 30 to the right. When r is wider than the monitor, the max keeps its left (or top) edge on the
  // monitor's.
  LONG dx = std::max(monitor.left - r.left, std::min(0L, monitor.right - r.right));
  LONG dy = std::max(monitor.top - r.top, std::min(0L, monitor.bottom - r.bottom));
  ::OffsetRect(&r, dx, upOrDown ? dy : 0);
  return r;
}

// The arrow's area, starting one pixel up and left of the hot spot.
RECT PointerArrow(POINT pointer, const Metrics& m) {
  return RECT{pointer.x - 1, pointer.y - 1, pointer.x + m.pointer.cx, pointer.y + m.pointer.cy};
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  ::SetBkColor(dc, colour);
  ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);  // the cheapest solid fill
}

}  // namespace

Metrics Metrics::ForDpi(int dpi, int textHeight) {
  auto scaled = [dpi](int at96) { return ::MulDiv(at96, dpi, 96); };
  Metrics m;
  // Never under 8 screen pixels per magnified pixel, even below 96 dpi; at 144 dpi it is MulDiv(8,
  // 144, 96) = 12.
  m.zoom = std::max(8, scaled(8));
  m.textBand = textHeight + scaled(4);
  m.offset = scaled(24);
  m.gap = scaled(6);
  m.pointer = SIZE{scaled(16), scaled(24)};
  return m;
}

SIZE MagnifierSize(const Metrics& m) {
  // The cells at `zoom` pixels each, plus a one-pixel frame on both sides; the colour band adds to
  // the height only.
  int side = m.cells * m.zoom + 2;
  return SIZE{side, side + m.textBand};
}

RECT PlaceMagnifier(POINT pointer, SIZE size, const RECT& monitor, const Metrics& m) {
  LONG right = pointer.x + m.offset, left = pointer.x - m.offset - size.cx;
  LONG below = pointer.y + m.offset, above = pointer.y - m.offset - size.cy;
  // Right and below the pointer first, then left, then above; the first place wholly on the
  // monitor wins.
  for (POINT corner : {POINT{right, below}, POINT{left, below}, POINT{right, above}, POINT{left, above}}) {
    RECT r = At(corner.x, corner.y, size);
    if (Whole(r, monitor)) return r;
  }
  return OntoMonitor(At(right, below, size), monitor);  // a monitor smaller than the magnifier
}

RECT PlaceLabel(const RECT& anchor, SIZE size, const RECT& monitor, POINT pointer, const RECT& keepClear,
                const Metrics& m) {
  const RECT arrow = PointerArrow(pointer, m);
  LONG below = anchor.bottom + m.gap, above = anchor.top - m.gap - size.cy;
  LONG leftAligned = anchor.left, rightAligned = anchor.right - size.cx;
  // Beside the anchor (below, then above, left-aligned before right-aligned), then inside its
  // corners, then in the monitor's corners.
  const RECT candidates[] = {
      At(leftAligned, below, size),
      At(leftAligned, above, size),
      At(rightAligned, below, size),
      At(rightAligned, above, size),
      At(anchor.left + m.gap, anchor.top + m.gap, size),
      At(anchor.right - m.gap - size.cx, anchor.bottom - m.gap - size.cy, size),
      At(monitor.left + m.gap, monitor.top + m.gap, size),
      At(monitor.right - m.gap - size.cx, monitor.top + m.gap, size),
      At(monitor.left + m.gap, monitor.bottom - m.gap - size.cy, size),
      At(monitor.right - m.gap - size.cx, monitor.bottom - m.gap - size.cy, size),
  };
  for (const RECT& candidate : candidates) {
    // Sideways only, so a place above the anchor is not slid down onto it.
    RECT r = OntoMonitor(candidate, monitor, /*upOrDown=*/false);  // above stays above
    if (Whole(r, monitor) && !Overlap(r, arrow) && !Overlap(r, keepClear)) return r;
  }
  // No place is clear: the first one, moved both ways, even if it covers the arrow or the
  // magnifier.
  return OntoMonitor(candidates[0], monitor);
}

std::string SizeText(const RECT& selection) {
  return std::to_string(selection.right - selection.left) + " x " + std::to_string(selection.bottom - selection.top);
}

std::string PlaceText(POINT screen) { return std::to_string(screen.x) + ", " + std::to_string(screen.y); }

// Not std::snprintf: MinGW's printf, which it calls, is 26 KB the program has no other use for.
std::string ColourText(COLORREF colour) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (BYTE part : {GetRValue(colour), GetGValue(colour), GetBValue(colour)}) {
    // High four bits, then low: a part of 200 gives "C8".
    text += digits[part >> 4];
    text += digits[part & 15];
  }
  return text;
}

SIZE LabelSize(HDC dc, HFONT font, const std::string& text) {
  handles::Selection selected(dc, font);
  SIZE extent{};
  ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  // Room for the one-pixel frame DrawLabel paints and a margin around the text.
  return SIZE{extent.cx + 10, extent.cy + 4};
}

void DrawLabel(HDC dc, const RECT& place, HFONT font, const std::string& text) {
  Fill(dc, place, ::GetSysColor(COLOR_INFOTEXT));
  RECT inner = place;
  ::InflateRect(&inner, -1, -1);
  Fill(dc, inner, ::GetSysColor(COLOR_INFOBK));
  handles::Selection selected(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void DrawMagnifier(HDC dc, const RECT& place, HDC frozen, SIZE frozenSize, POINT at, HFONT font,
                   const Metrics& m) {
  const int z = m.zoom, half = m.cells / 2, side = m.cells * z;
  Fill(dc, place, RGB(0, 0, 0));  // the frame, the band, and what lies beyond the picture
  const RECT zoomed{place.left + 1, place.top + 1, place.left + 1 + side, place.top + 1 + side};

  // The frozen pixels around the pointer, as far as the picture reaches.
  RECT source{at.x - half, at.y - half, at.x + half + 1, at.y + half + 1};
  RECT picture{0, 0, frozenSize.cx, frozenSize.cy};
  RECT shown{};
  // Only the part of the source on the picture is stretched, shifted so each pixel keeps its cell:
  // with the pointer at x = 2 and half = 4, shown.left is 0 and the copy starts 2 cells in. The
  // rest stays black.
  if (frozen && ::IntersectRect(&shown, &source, &picture)) {
    int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, zoomed.left + (shown.left - source.left) * z, zoomed.top + (shown.top - source.top) * z,
                 (shown.right - shown.left) * z, (shown.bottom - shown.top) * z, frozen, shown.left, shown.top,
                 shown.right - shown.left, shown.bottom - shown.top, SRCCOPY);
    ::SetStretchBltMode(dc, oldMode);
  }

  // The grid: each magnified pixel's last column and row; the crosshair on those beside the
  // pointer's pixel, across the whole magnifier.
  for (int i = 1; i < m.cells; ++i) {
    // The pointer's pixel is cell `half`; lines `half` and `half + 1` are the columns just before
    // it and its own last column, so the crosshair frames that cell.
    COLORREF colour = i == half || i == half + 1 ? kCrosshair : kGrid;
    int x = zoomed.left + i * z - 1, y = zoomed.top + i * z - 1;
    Fill(dc, RECT{x, zoomed.top, x + 1, zoomed.bottom}, colour);
    Fill(dc, RECT{zoomed.left, y, zoomed.right, y + 1}, colour);
  }

  // The pointer's colour, in the band below.
  COLORREF colour = frozen && ::PtInRect(&picture, at) ? ::GetPixel(frozen, at.x, at.y) : RGB(0, 0, 0);
  std::string text = ColourText(colour);
  // From below the zoomed square down to the bottom frame.
  RECT band{zoomed.left, zoomed.bottom, zoomed.right, place.bottom - 1};
  handles::Selection selected(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(255, 255, 255));
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace modOverlayAids
