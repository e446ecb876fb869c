// The capture module against the real display: pixels, sizes, palettes, handle lifetimes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "capture/modKestrand.h"
#include "handles/handle.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

// The pattern's pixels as the area grabbed at (ox, oy) inside the pattern must show them.
void ExpectPattern(const Pixels& got, int ox, int oy, int width, int height) {
  ASSERT_EQ(got.width, width);
  ASSERT_EQ(got.height, height);
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (got.at(x, y) != PatternColor(ox + x, oy + y) && wrong++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got.at(x, y);
  EXPECT_EQ(wrong, 0);
}

// The pattern shows exactly only where the display has 8 bits a channel.
bool TrueColourDisplay() {
  HDC screen = ::GetDC(nullptr);
  bool full = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES) >= 24;
  ::ReleaseDC(nullptr, screen);
  return full;
}

bool PaletteDisplay() {
  HDC screen = ::GetDC(nullptr);
  bool palette = (::GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) &&
                 ::GetDeviceCaps(screen, SIZEPALETTE) == 256;
  ::ReleaseDC(nullptr, screen);
  return palette;
}

}  // namespace

TEST(Capture, AreaOfTheDesktopIsExactlyThePixelsOnScreen) {
  if (!TrueColourDisplay()) GTEST_SKIP() << "the pattern needs a true-colour display";
  PatternWindow pattern(100, 80, 300, 200);
  ExpectPattern(ReadPicture(modKestrand::GrabWindowArea(::GetDesktopWindow(), false, 100, 80, 300, 200)),
                0, 0, 300, 200);
  // A part inside the window, from its own client area.
  ExpectPattern(ReadPicture(modKestrand::GrabWindowArea(pattern.hwnd(), true, 10, 20, 50, 40)),
                10, 20, 50, 40);
}

TEST(Capture, EntireScreenHasTheScreenSizeAndItsPixels) {
  if (!TrueColourDisplay()) GTEST_SKIP() << "the pattern needs a true-colour display";
  PatternWindow pattern(40, 30, 257, 260);  // crosses the 256 boundary of the pattern's low bytes
  picture::Picture screen = modKestrand::GrabEntireScreen();
  SIZE size = screen.PixelSize();
  ASSERT_EQ(size.cx, ::GetSystemMetrics(SM_CXSCREEN));
  ASSERT_EQ(size.cy, ::GetSystemMetrics(SM_CYSCREEN));
  Pixels all = ReadPicture(screen);
  Pixels part;
  part.width = 257;
  part.height = 260;
  for (int y = 0; y < 260; ++y)
    for (int x = 0; x < 257; ++x) part.data.push_back(all.at(40 + x, 30 + y));
  ExpectPattern(part, 0, 0, 257, 260);
  // Everything else equals the screen as read independently.
  Pixels independent = ReadScreen(RECT{0, 0, size.cx, size.cy});
  EXPECT_TRUE(all.data == independent.data);
}

TEST(Capture, ForegroundWindowIncludesItsFrame) {
  if (!TrueColourDisplay()) GTEST_SKIP() << "the pattern needs a true-colour display";
  PatternWindow window(150, 120, 320, 240, /*framed=*/true);
  ::SetForegroundWindow(window.hwnd());
  Pump(150);
  ASSERT_EQ(::GetForegroundWindow(), window.hwnd());
  RECT rect;
  ::GetWindowRect(window.hwnd(), &rect);
  picture::Picture picture = modKestrand::GrabForegroundWindow();
  Pixels got = ReadPicture(picture);
  ASSERT_EQ(got.width, rect.right - rect.left);
  ASSERT_EQ(got.height, rect.bottom - rect.top);
  POINT client = ScreenOrigin(window.hwnd());
  int ox = client.x - rect.left, oy = client.y - rect.top;
  ASSERT_GT(oy, 0) << "the caption is part of the grab";
  RECT inner;
  ::GetClientRect(window.hwnd(), &inner);
  Pixels clientPart;
  clientPart.width = inner.right;
  clientPart.height = inner.bottom;
  for (int y = 0; y < inner.bottom; ++y)
    for (int x = 0; x < inner.right; ++x) clientPart.data.push_back(got.at(ox + x, oy + y));
  ExpectPattern(clientPart, 0, 0, inner.right, inner.bottom);
}

TEST(Capture, DesktopOrAMinimisedWindowInFrontIsNoWindowToCapture) {
  PatternWindow window(150, 120, 320, 240, /*framed=*/true);
  ::SetForegroundWindow(window.hwnd());
  Pump(150);
  ASSERT_EQ(modKestrand::WindowInFront(), window.hwnd());

  // Wine makes its desktop the foreground while the keyboard is with a window not its own.
  ::SetForegroundWindow(::GetDesktopWindow());
  Pump(150);
  ASSERT_EQ(::GetForegroundWindow(), ::GetDesktopWindow());
  EXPECT_EQ(modKestrand::WindowInFront(), nullptr);
  EXPECT_FALSE(modKestrand::GrabForegroundWindow()) << "the desktop taken as the window in front";

  ::ShowWindow(window.hwnd(), SW_SHOWMINIMIZED);
  ::SetForegroundWindow(window.hwnd());
  Pump(150);
  ASSERT_EQ(::GetForegroundWindow(), window.hwnd());
  ASSERT_TRUE(::IsIconic(window.hwnd()));
  EXPECT_FALSE(modKestrand::GrabForegroundWindow()) << "a minimised window taken as the window in front";
}

TEST(Capture, OddSizesAndPlacesGiveAPictureOnlyOfSomething) {
  // What the system answers for a bitmap of no size: its shared 1x1 stock bitmap.
  HDC screen = ::GetDC(nullptr);
  HBITMAP stock = ::CreateCompatibleBitmap(screen, 0, 0);
  ::ReleaseDC(nullptr, screen);
  int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
  struct Case { int left, top, width, height; } cases[] = {
      {0, 0, 0, 0}, {10, 10, 0, 10}, {10, 10, 10, 0}, {10, 10, -5, 10}, {10, 10, 10, -5},
      {10, 10, INT_MIN, INT_MIN}, {cx - 10, cy - 10, 50, 40}, {-30, -30, 40, 40},
      {INT_MAX - 5, INT_MAX - 5, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    picture::Picture picture =
        modKestrand::GrabWindowArea(::GetDesktopWindow(), false, c.left, c.top, c.width, c.height);
    EXPECT_NE(picture.Bitmap(), stock);
    if (c.width > 0 && c.height > 0) {
      SIZE size = picture.PixelSize();
      EXPECT_EQ(size.cx, c.width);
      EXPECT_EQ(size.cy, c.height);
    } else {
      EXPECT_FALSE(picture);
      EXPECT_EQ(picture.Bitmap(), nullptr);
    }
  }
  // Nothing in the foreground: no window, no size, no picture.
  EXPECT_FALSE(modKestrand::GrabWindowArea(nullptr, false, 0, 0, 0, 0));
}

TEST(Capture, PaletteOnlyOnAPaletteDisplay) {
  const char* expect = std::getenv("PICTOREL_EXPECT_PALETTE");
  if (expect && *expect == '1') {
    ASSERT_TRUE(PaletteDisplay()) << "this run is meant for an 8-bit display";
  }
  picture::Picture picture = modKestrand::GrabWindowArea(::GetDesktopWindow(), false, 0, 0, 64, 64);
  if (!PaletteDisplay()) {
    EXPECT_EQ(picture.Palette(), nullptr);
    return;
  }
  HPALETTE palette = picture.Palette();
  ASSERT_NE(palette, nullptr);
  PALETTEENTRY kept[256] = {}, system[256] = {};
  ASSERT_EQ(::GetPaletteEntries(palette, 0, 256, kept), 256u);
  HDC screen = ::GetDC(nullptr);
  ::GetSystemPaletteEntries(screen, 0, 256, system);
  ::ReleaseDC(nullptr, screen);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(kept[i].peRed, system[i].peRed) << i;
    EXPECT_EQ(kept[i].peGreen, system[i].peGreen) << i;
    EXPECT_EQ(kept[i].peBlue, system[i].peBlue) << i;
  }
  BITMAP bm{};
  ::GetObjectA(picture.Bitmap(), sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 8);
}

TEST(Capture, BitmapAndPaletteLiveExactlyAsLongAsThePicture) {
  HBITMAP bitmap;
  HPALETTE palette;
  {
    picture::Picture first = modKestrand::GrabWindowArea(::GetDesktopWindow(), false, 0, 0, 32, 32);
    bitmap = first.Bitmap();
    palette = first.Palette();
    ASSERT_EQ(::GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    if (palette) {
      ASSERT_EQ(::GetObjectType(palette), static_cast<DWORD>(OBJ_PAL));
    }
    picture::Picture shared = first;
    first = picture::Picture{};
    EXPECT_EQ(::GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP)) << "a reference is left";
    EXPECT_TRUE(shared.Bitmap() == bitmap);
  }
  EXPECT_EQ(::GetObjectType(bitmap), 0u);
  if (palette) {
    EXPECT_EQ(::GetObjectType(palette), 0u);
  }
}

TEST(Capture, ThousandScreenGrabsDoNotGrowMemory) {
  for (int i = 0; i < 20; ++i) modKestrand::GrabEntireScreen();
  size_t before = PrivateBytes();
  ASSERT_GT(before, 0u) << "memory must be measurable for this test to mean anything";
  HBITMAP last = nullptr;
  for (int i = 0; i < 1000; ++i) {
    picture::Picture picture = modKestrand::GrabEntireScreen();
    ASSERT_TRUE(picture);
    last = picture.Bitmap();
  }
  size_t after = PrivateBytes();
  EXPECT_EQ(::GetObjectType(last), 0u);
  // One screen is 3 MiB here: a leak of even one bitmap in a hundred grabs would show.
  EXPECT_LT(after, before + 8u * 1024 * 1024) << "before " << before << " after " << after;
}

TEST(Capture, ABitmapThatCannotBeMadeIsNoPictureAndSaysWhy) {
  // 10 GB at 32 bits (2.5 GB at 8): more than a 32-bit program's address space, and more
  // than drawing can address; then the least square picture over 2 GB at the display's depth,
  // which a 64-bit program could hold but not draw into (a grab would write outside it).
  const int bits = ::GetDeviceCaps(handles::WindowDC(nullptr, handles::WindowDC::Area::Client).get(), BITSPIXEL);
  const unsigned long long depth = bits <= 8 ? 8 : bits == 16 ? 16 : 32;
  unsigned long long overTwoGb = 1;
  while ((overTwoGb * depth + 31) / 32 * 4 * overTwoGb <= INT_MAX) ++overTwoGb;
  for (int side : {50000, static_cast<int>(overTwoGb)}) {
    EXPECT_FALSE(modKestrand::GrabWindowArea(::GetDesktopWindow(), false, 0, 0, side, side)) << side;
    const std::string size = std::to_string(side);
    EXPECT_EQ(modKestrand::LastGrabProblem(), "There is not enough memory for a picture of " + size + " x " + size + " pixels.");
  }
  EXPECT_TRUE(modKestrand::GrabWindowArea(::GetDesktopWindow(), false, 0, 0, 16, 16));
  EXPECT_EQ(modKestrand::LastGrabProblem(), "") << "a grab that succeeded still tells of a failure";
}
