#include "capture/modKestrand.h"

#include <climits>
#include <cmath>
#include <optional>

#include "forms/app.h"
#include "forms/handle.h"

namespace modKestrand {

using forms::PaletteSelection;
using forms::Selection;
using forms::UniqueBitmap;
using forms::UniqueDC;
using forms::UniquePalette;
using forms::WindowDC;

namespace {

// LOGPALETTE with room for the whole 256-entry system palette.
struct SystemPalette {
  WORD palVersion = 0x300;
  WORD palNumEntries = 256;
  PALETTEENTRY palPalEntry[256] = {};
};

}  // namespace

forms::Picture GrabWindowArea(HWND hWndSource, bool UseClientArea, int Left, int Top, int Width,
                              int Height) {
  UniqueBitmap bitmap;
  UniquePalette palette;
  {
    WindowDC source(hWndSource, UseClientArea ? WindowDC::Area::Client : WindowDC::Area::Window);
    UniqueDC memory(::CreateCompatibleDC(source.get()));
    // Compatible with the source, not the memory context: the screen's own format.
    bitmap.reset(::CreateCompatibleBitmap(source.get(), Width, Height));
    Selection bitmapSelected(memory.get(), bitmap.get());

    std::optional<PaletteSelection> paletteSelected;
    bool hasPalette = (::GetDeviceCaps(source.get(), RASTERCAPS) & RC_PALETTE) != 0;
    if (hasPalette && ::GetDeviceCaps(source.get(), SIZEPALETTE) == 256) {
      SystemPalette entries;
      ::GetSystemPaletteEntries(source.get(), 0, 256, entries.palPalEntry);
      palette.reset(::CreatePalette(reinterpret_cast<LOGPALETTE*>(&entries)));
      paletteSelected.emplace(memory.get(), palette.get());
      ::RealizePalette(memory.get());
    }

    ::BitBlt(memory.get(), 0, 0, Width, Height, source.get(), Left, Top, SRCCOPY);

    // Undo the selections before the handles change hands.
    bitmapSelected.reset();
    paletteSelected.reset();
  }
  return BitmapToPicture(bitmap.release(), palette.release());
}

int PixelsFromTwips(float twips, float twipsPerPixel) {
  // lrintf rounds halves to even in the default rounding mode.
  long divisor = std::lrintf(twipsPerPixel);
  return divisor == 0 ? 0 : static_cast<int>(std::lrintf(twips) / divisor);
}

forms::Picture GrabEntireScreen() {
  HWND desktop = ::GetDesktopWindow();
  int width = PixelsFromTwips(forms::Screen::Width(), forms::Screen::TwipsPerPixelX());
  int height = PixelsFromTwips(forms::Screen::Height(), forms::Screen::TwipsPerPixelY());
  return GrabWindowArea(desktop, false, 0, 0, width, height);
}

bool RectangleSize(const RECT& rect, int& width, int& height) {
  long long w = static_cast<long long>(rect.right) - rect.left;
  long long h = static_cast<long long>(rect.bottom) - rect.top;
  if (w < INT_MIN || w > INT_MAX || h < INT_MIN || h > INT_MAX) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

forms::Picture GrabForegroundWindow() {
  HWND foreground = ::GetForegroundWindow();
  forms::DoEvents();
  RECT rect{0, 0, 0, 0};
  ::GetWindowRect(foreground, &rect);
  int width = 0, height = 0;
  if (!RectangleSize(rect, width, height)) return forms::Picture{};
  return GrabWindowArea(foreground, false, 0, 0, width, height);
}

forms::Picture BitmapToPicture(HBITMAP hBmp, HPALETTE hPal) {
  return forms::Picture::FromHandles(hBmp, hPal);
}

}  // namespace modKestrand
