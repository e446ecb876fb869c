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

// An 8-bit bitmap whose colour table holds `colours`, rows bottom-up.
HBITMAP PaletteBitmap(HDC dc, int width, int height, const PALETTEENTRY (&colours)[256]) {
  struct {
    BITMAPINFOHEADER header{};
    RGBQUAD table[256];
  } info;
  info.header.biSize = sizeof info.header;
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biCompression = BI_RGB;
  info.header.biClrUsed = 256;
  for (int i = 0; i < 256; ++i)
    info.table[i] = RGBQUAD{colours[i].peBlue, colours[i].peGreen, colours[i].peRed, 0};
  void* bits = nullptr;
  return ::CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace

forms::Picture GrabWindowArea(HWND hWndSource, bool UseClientArea, int Left, int Top, int Width,
                              int Height) {
  // A bitmap of no size would be the system's shared 1x1 stock bitmap, not a capture.
  if (Width <= 0 || Height <= 0) return forms::Picture{};
  UniqueBitmap bitmap;
  UniquePalette palette;
  {
    WindowDC source(hWndSource, UseClientArea ? WindowDC::Area::Client : WindowDC::Area::Window);
    UniqueDC memory(::CreateCompatibleDC(source.get()));
    std::optional<PaletteSelection> paletteSelected;
    bool hasPalette = (::GetDeviceCaps(source.get(), RASTERCAPS) & RC_PALETTE) != 0;
    if (hasPalette && ::GetDeviceCaps(source.get(), SIZEPALETTE) == 256) {
      SystemPalette entries;
      ::GetSystemPaletteEntries(source.get(), 0, 256, entries.palPalEntry);
      palette.reset(::CreatePalette(reinterpret_cast<LOGPALETTE*>(&entries)));
      // 8 bits whose colour table is the system palette of this moment. A device bitmap would
      // hold bare device indices, whose colours depend on the palette realised when they are
      // read (and Wine reads them through a fixed table of its own): the capture's colours
      // would change or be lost between the grab and the save.
      bitmap.reset(PaletteBitmap(source.get(), Width, Height, entries.palPalEntry));
      paletteSelected.emplace(memory.get(), palette.get());
      ::RealizePalette(memory.get());
    } else {
      // Compatible with the source, not the memory context: the screen's own format.
      bitmap.reset(::CreateCompatibleBitmap(source.get(), Width, Height));
    }
    Selection bitmapSelected(memory.get(), bitmap.get());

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

RECT CaptureRectangle(const RECT& window, const std::optional<RECT>& frameBounds) {
  if (!frameBounds) return window;
  const RECT& b = *frameBounds;
  bool empty = b.right <= b.left || b.bottom <= b.top;
  bool inside = b.left >= window.left && b.top >= window.top && b.right <= window.right &&
                b.bottom <= window.bottom;
  return !empty && inside ? b : window;
}

std::optional<RECT> FrameBounds(HWND window) {
  // Loaded when asked: systems without a compositor have no dwmapi.dll.
  using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
  static const GetAttribute get = [] {
    HMODULE dwm = ::LoadLibraryA("dwmapi.dll");
    return dwm ? reinterpret_cast<GetAttribute>(
                     reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmGetWindowAttribute")))
               : nullptr;
  }();
  constexpr DWORD kExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS
  RECT bounds{};
  if (!get || !window || FAILED(get(window, kExtendedFrameBounds, &bounds, sizeof bounds)))
    return std::nullopt;
  return bounds;
}

forms::Picture GrabForegroundWindow() {
  HWND foreground = ::GetForegroundWindow();
  forms::DoEvents();
  if (!foreground || !::IsWindowVisible(foreground)) return forms::Picture{};
  RECT rect{0, 0, 0, 0};
  ::GetWindowRect(foreground, &rect);
  int width = 0, height = 0;
  if (!RectangleSize(rect, width, height)) return forms::Picture{};
  // The chosen part lies inside the window rectangle, so its offset and size fit too; it is
  // taken from the window's own device context, whose origin is the window's top left.
  RECT part = CaptureRectangle(rect, FrameBounds(foreground));
  return GrabWindowArea(foreground, false, part.left - rect.left, part.top - rect.top,
                        part.right - part.left, part.bottom - part.top);
}

forms::Picture BitmapToPicture(HBITMAP hBmp, HPALETTE hPal) {
  return forms::Picture::FromHandles(hBmp, hPal);
}

}  // namespace modKestrand
