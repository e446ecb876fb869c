// What the overlay shows beside its outline so that a rectangle can be placed to the pixel:
// a label with the selection's size (or, before the button goes down, the pointer's place),
// and a magnifier of the frozen pixels around the pointer with the colour of the pointer's
// own. Where each goes, and how each is drawn. All places are in the overlay's pixels.
#pragma once

#include <windows.h>

#include <string>

namespace modOverlayAids {

// Sizes at a monitor's DPI.
struct Metrics {
  int zoom = 8;       // screen pixels across one magnified pixel, its grid line included
  int cells = 15;     // magnified pixels across; odd, so that the pointer's is the middle one
  int textBand = 18;  // the band under the magnified pixels that holds the colour
  int offset = 24;    // from the pointer to the magnifier
  int gap = 6;        // between the label and what it labels
  SIZE pointer{16, 24};  // what the pointer's arrow covers, right of and below its hot spot

  static Metrics ForDpi(int dpi, int textHeight);
};

// The magnifier's size: the magnified pixels and the colour's band, in a frame.
SIZE MagnifierSize(const Metrics& m);

// Where the magnifier goes: below and right of the pointer, or on the other side of it across
// either axis where it would not be whole on `monitor`; never over the pointer's arrow.
RECT PlaceMagnifier(POINT pointer, SIZE size, const RECT& monitor, const Metrics& m);

// Where a label of `size` goes beside `anchor`: below its left corner, else above it, else at
// its right corners, else inside it, else in a corner of `monitor`: the first place that is
// whole on the monitor (slid sideways onto it where need be) and covers neither the
// pointer's arrow nor `keepClear`.
RECT PlaceLabel(const RECT& anchor, SIZE size, const RECT& monitor, POINT pointer, const RECT& keepClear,
                const Metrics& m);

std::string SizeText(const RECT& selection);  // "640 x 480"
std::string PlaceText(POINT screen);          // "-1024, 300"
std::string ColourText(COLORREF colour);      // "#RRGGBB"

// The label's size for `text` in `font`, measured on `dc`.
SIZE LabelSize(HDC dc, HFONT font, const std::string& text);
void DrawLabel(HDC dc, const RECT& place, HFONT font, const std::string& text);

// The grid between magnified pixels, and the crosshair: the grid lines either side of the
// pointer's row and column, so that no magnified pixel is covered.
constexpr COLORREF kGrid = RGB(96, 96, 96), kCrosshair = RGB(255, 32, 32);

// The magnifier at `place`: the frozen pixels around `at` (pixels of `frozen`, a context
// holding a picture of `frozenSize`; black beyond it), each `zoom` across with its grid
// line on its right and bottom, the crosshair, and the colour of the pixel at `at`.
void DrawMagnifier(HDC dc, const RECT& place, HDC frozen, SIZE frozenSize, POINT at, HFONT font,
                   const Metrics& m);

}  // namespace modOverlayAids
