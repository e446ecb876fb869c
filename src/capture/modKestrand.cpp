#include "capture/modKestrand.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include "forms/app.h"
#include "forms/compositor.h"
#include "handles/handle.h"
#include "monitors/modMonitors.h"

namespace modKestrand {

using handles::Selection;
using handles::UniqueBitmap;
using handles::UniqueDC;
using handles::UniquePalette;
using handles::WindowDC;

long long BitmapPixelLimit = 0;

namespace {

std::string lastProblem;

// LOGPALETTE with room for the whole 256-entry system palette.
struct SystemPalette {
  WORD palVersion = 0x300;
  WORD palNumEntries = 256;
  PALETTEENTRY palPalEntry[256] = {};
};

// Drawing addresses a bitmap's bytes with 32-bit signed offsets (Wine's GDI even in a 64-bit
// program makes a larger section, and the first drawing into it writes outside it): no
// picture is made larger than that.
bool Addressable(int width, int height, int depth) {
  const unsigned long long stride = (static_cast<unsigned long long>(width) * static_cast<unsigned>(depth) + 31) / 32 * 4;
  return stride * static_cast<unsigned long long>(height) <= INT_MAX;
}

// A bitmap of `depth` bits, rows bottom-up, described by `table`: at 8 bits its colour
// table (256 entries), at 16 bits its red, green and blue masks, at 32 bits nothing. Its
// rows are those of a bitmap file, so that a save writes them as they are.
HBITMAP DibSection(HDC dc, int width, int height, WORD depth, const void* table, size_t tableBytes) {
  struct {
    BITMAPINFOHEADER header{};
    RGBQUAD table[256] = {};
  } info;
  info.header.biSize = sizeof info.header;
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = depth;
  info.header.biCompression = depth == 16 ? BI_BITFIELDS : BI_RGB;
  info.header.biClrUsed = depth == 8 ? 256 : 0;
  if (BitmapPixelLimit > 0 && static_cast<long long>(width) * height > BitmapPixelLimit) return nullptr;
  if (!Addressable(width, height, depth)) return nullptr;
  if (tableBytes) std::memcpy(info.table, table, tableBytes);
  void* bits = nullptr;
  return ::CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
}

// The channel masks of a 16-bit display: what the system reports for its bitmaps where that
// is more than 5-5-5, else 5-6-5. (Wine's own 16-bit bitmaps are 5-5-5 on a 5-6-5 display:
// one green bit of every pixel would be lost. A 5-6-5 bitmap holds a 5-5-5 display's pixels
// without a loss too.)
void DisplayMasks16(HDC dc, DWORD (&masks)[3]) {
  const DWORD k565[3] = {0xF800, 0x07E0, 0x001F}, k555[3] = {0x7C00, 0x03E0, 0x001F};
  std::memcpy(masks, k565, sizeof masks);
  UniqueBitmap probe(::CreateCompatibleBitmap(dc, 1, 1));
  struct {
    BITMAPINFOHEADER header{};
    DWORD masks[256] = {};
  } info;
  info.header.biSize = sizeof info.header;
  // Twice, as the system asks: first the format, then with it the masks.
  for (int pass = 0; pass < 2; ++pass)
    if (!::GetDIBits(dc, probe.get(), 0, 1, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS)) return;
  bool stated = info.header.biBitCount == 16 && info.header.biCompression == BI_BITFIELDS &&
                (info.masks[0] | info.masks[1] | info.masks[2]) != 0;
  if (stated && std::memcmp(info.masks, k555, sizeof k555) != 0) std::memcpy(masks, info.masks, sizeof masks);
}

std::string NoRoomFor(int width, int height) {
  return "There is not enough memory for a picture of " + std::to_string(width) + " x " +
         std::to_string(height) + " pixels.";
}

// The area of `source` at (left, top) into `grab`: what the monitors show read from the screen,
// and black where no monitor is, as the system gives it. One copy when the monitors show all
// of it (one monitor, the whole screen); else only the shown parts are read, which on a
// desktop of monitors of unlike sizes is much less to move than the desktop's bounds.
void CopyShown(HDC source, HDC grab, int left, int top, int width, int height) {
  POINT origin{0, 0};
  ::GetDCOrgEx(source, &origin);
  // Far beyond every monitor the sums could leave 32 bits: what lies there is uncovered anyway.
  auto at = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
  long long x = static_cast<long long>(origin.x) + left, y = static_cast<long long>(origin.y) + top;
  modMonitors::Coverage coverage = modMonitors::Cover(RECT{at(x), at(y), at(x + width), at(y + height)});
  if (!coverage.uncovered) {
    ::BitBlt(grab, 0, 0, width, height, source, left, top, SRCCOPY);
    return;
  }
  for (const RECT& part : coverage.shown)
    ::BitBlt(grab, part.left, part.top, part.right - part.left, part.bottom - part.top, source, left + part.left,
             top + part.top, SRCCOPY);
  ::FillRgn(grab, coverage.uncovered.get(), static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

}  // namespace

std::string LastGrabProblem(const std::string& otherwise) { return lastProblem.empty() ? otherwise : lastProblem; }

picture::Picture GrabWindowArea(HWND hWndSource, bool UseClientArea, int Left, int Top, int Width,
                              int Height) {
  lastProblem.clear();
  // A bitmap of no size would be the system's shared 1x1 stock bitmap, not a capture.
  if (Width <= 0 || Height <= 0) return picture::Picture{};
  UniqueBitmap bitmap;
  UniquePalette palette;
  {
    WindowDC source(hWndSource, UseClientArea ? WindowDC::Area::Client : WindowDC::Area::Window);
    UniqueDC memory(::CreateCompatibleDC(source.get()));
    bool hasPalette = (::GetDeviceCaps(source.get(), RASTERCAPS) & RC_PALETTE) != 0;
    if (hasPalette && ::GetDeviceCaps(source.get(), SIZEPALETTE) == 256) {
      SystemPalette entries;
      ::GetSystemPaletteEntries(source.get(), 0, 256, entries.palPalEntry);
      palette.reset(::CreatePalette(reinterpret_cast<LOGPALETTE*>(&entries)));
      // 8 bits whose colour table is the system palette of this moment. A device bitmap would
      // hold bare device indices, whose colours depend on the palette realised when they are
      // read (and Wine reads them through a fixed table of its own): the capture's colours
      // would change or be lost between the grab and the save. The bitmap carries its colours,
      // so no palette is realised for the copy: realising one would remap the system palette
      // and change the very screen being captured.
      RGBQUAD table[256];
      for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = entries.palPalEntry[i];
        table[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
      }
      bitmap.reset(DibSection(source.get(), Width, Height, 8, table, sizeof table));
    } else if (::GetDeviceCaps(source.get(), BITSPIXEL) * ::GetDeviceCaps(source.get(), PLANES) == 16) {
      // Every bit of a 16-bit display, in the display's own layout.
      DWORD masks[3];
      DisplayMasks16(source.get(), masks);
      bitmap.reset(DibSection(source.get(), Width, Height, 16, masks, sizeof masks));
    } else if (::GetDeviceCaps(source.get(), BITSPIXEL) * ::GetDeviceCaps(source.get(), PLANES) >= 24) {
      // True colour: 8 bits a channel, each pixel in four bytes as the display keeps it.
      bitmap.reset(DibSection(source.get(), Width, Height, 32, nullptr, 0));
    } else {
      // Compatible with the source, not the memory context: the screen's own format.
      int depth = ::GetDeviceCaps(source.get(), BITSPIXEL) * ::GetDeviceCaps(source.get(), PLANES);
      if (Addressable(Width, Height, depth)) bitmap.reset(::CreateCompatibleBitmap(source.get(), Width, Height));
    }
    if (!bitmap || !memory) {
      lastProblem = NoRoomFor(Width, Height);
      return picture::Picture{};
    }
    Selection bitmapSelected(memory.get(), bitmap.get());

    CopyShown(source.get(), memory.get(), Left, Top, Width, Height);

    // Undo the selection before the handles change hands.
    bitmapSelected.reset();
  }
  picture::Picture picture = BitmapToPicture(bitmap.release(), palette.release());
  if (!picture) lastProblem = NoRoomFor(Width, Height);
  return picture;
}

int PixelsFromTwips(float twips, float twipsPerPixel) {
  // lrintf rounds halves to even in the default rounding mode.
  long divisor = std::lrintf(twipsPerPixel);
  return divisor == 0 ? 0 : static_cast<int>(std::lrintf(twips) / divisor);
}

picture::Picture GrabEntireScreen() {
  // From the screen's own context, whose origin is the primary monitor's top left and which
  // reaches every monitor, at negative coordinates too.
  RECT desktop = modMonitors::Desktop();
  return GrabWindowArea(nullptr, true, desktop.left, desktop.top, desktop.right - desktop.left,
                        desktop.bottom - desktop.top);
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

HWND WindowInFront() {
  HWND front = ::GetForegroundWindow();
  return front == ::GetDesktopWindow() || front == ::GetShellWindow() ? nullptr : front;
}

picture::Picture GrabForegroundWindow() {
  lastProblem.clear();
  HWND foreground = WindowInFront();
  forms::DoEvents();
  if (!foreground || !::IsWindowVisible(foreground) || ::IsIconic(foreground)) return picture::Picture{};
  RECT rect{0, 0, 0, 0};
  ::GetWindowRect(foreground, &rect);
  int width = 0, height = 0;
  if (!RectangleSize(rect, width, height)) return picture::Picture{};
  // The chosen part lies inside the window rectangle, so its offset and size fit too; it is
  // taken from the window's own device context, whose origin is the window's top left.
  RECT part = CaptureRectangle(rect, forms::ExtendedFrameBounds(foreground));
  return GrabWindowArea(foreground, false, part.left - rect.left, part.top - rect.top,
                        part.right - part.left, part.bottom - part.top);
}

picture::Picture BitmapToPicture(HBITMAP hBmp, HPALETTE hPal) {
  return picture::Picture::FromHandles(hBmp, hPal);
}

}  // namespace modKestrand
