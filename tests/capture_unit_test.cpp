// The capture arithmetic: window sizes, the screen size from twips, the dragged rectangle.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "capture/modKestrand.h"
#include "selection/frmCaptureRectangle.h"

TEST(CaptureArithmetic, WindowSizeOrNothingWhenItOverflows) {
  struct Case { RECT rect; bool fits; int width, height; } cases[] = {
      {{10, 20, 110, 70}, true, 100, 50},
      {{-8, -8, 1032, 776}, true, 1040, 784},
      {{100, 100, 50, 40}, true, -50, -60},
      {{INT_MIN, 0, INT_MAX, 10}, false, 0, 0},
      {{0, INT_MIN, 10, 1}, false, 0, 0},
      {{1, 0, INT_MIN, 10}, false, 0, 0},
      {{INT_MIN, INT_MIN, -1, -1}, true, INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    int width = 0, height = 0;
    EXPECT_EQ(modKestrand::RectangleSize(c.rect, width, height), c.fits);
    if (c.fits) {
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
    }
  }
}

TEST(CaptureArithmetic, ScreenPixelsFromTwipsRoundHalvesToEven) {
  struct Case { float twips, perPixel; int pixels; } cases[] = {
      {1024 * 15.0f, 15.0f, 1024},   // 96 DPI
      {1920 * 10.0f, 10.0f, 1920},   // 144 DPI
      {3840 * 15.0f, 15.0f, 3840},
      {3840 * 7.0f, 7.0f, 3840},     // 192 DPI: the screen reports whole twips per pixel
      {22.5f, 15.0f, 1},             // 22 / 15
      {29.5f, 15.0f, 2},             // 30 / 15
      {16000.5f, 12.5f, 1333},       // 16000 / 12
      {100.0f, 0.4f, 0},             // a factor that rounds to 0 gives no size, no crash
  };
  for (const auto& c : cases) EXPECT_EQ(modKestrand::PixelsFromTwips(c.twips, c.perPixel), c.pixels) << c.twips;
}

TEST(CaptureArithmetic, ActiveWindowPartIsTheFrameBoundsOnlyWhenTheyMakeSense) {
  const RECT window{93, 50, 907, 662};  // with an invisible 7-pixel resize border
  struct Case { const char* name; std::optional<RECT> bounds; RECT taken; } cases[] = {
      {"reported", RECT{100, 50, 900, 655}, {100, 50, 900, 655}},
      {"not reported", std::nullopt, window},
      {"the same as the window", window, window},
      {"left of the window", RECT{80, 50, 900, 655}, window},
      {"below the window", RECT{100, 50, 900, 700}, window},
      {"elsewhere on the screen", RECT{1000, 800, 1200, 900}, window},
      {"empty", RECT{0, 0, 0, 0}, window},
      {"no height", RECT{100, 300, 900, 300}, window},
      {"turned over", RECT{900, 655, 100, 50}, window},
  };
  for (const auto& c : cases) {
    RECT got = modKestrand::CaptureRectangle(window, c.bounds);
    EXPECT_TRUE(::EqualRect(&got, &c.taken)) << c.name << ": " << got.left << "," << got.top << ","
                                             << got.right << "," << got.bottom;
  }
}

// The dragged rectangle, from the press and the release point in the overlay's pixels: either
// direction, halves rounded to even, at negative coordinates (a pointer let go beyond the
// overlay's top left, which the capture of the pointer reports) too; then only what lies on
// the overlay, the desktop's bounds.
TEST(Selection, RectangleFromTwoPointsAndOnlyInsideTheDesktop) {
  const RECT desktop{0, 0, 2304, 1024};
  struct Case {
    float x1, y1, x2, y2;
    RECT selected, inside;
  } cases[] = {
      {10, 20, 110, 70, {10, 20, 110, 70}, {10, 20, 110, 70}},
      {110, 70, 10, 20, {10, 20, 110, 70}, {10, 20, 110, 70}},
      {0.5f, 1.5f, 3.5f, 2.5f, {0, 2, 3, 3}, {0, 2, 3, 3}},
      {-3.5f, -2.5f, 4.5f, 1.5f, {-4, -2, 4, 2}, {0, 0, 4, 2}},
      {4.5f, 1.5f, -3.5f, -2.5f, {-4, -2, 4, 2}, {0, 0, 4, 2}},
      {2300, 1000, 2400, 1100, {2300, 1000, 2400, 1100}, {2300, 1000, 2304, 1024}},
      {-50, -50, -10, -10, {-50, -50, -10, -10}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2) + "," +
                 std::to_string(c.y2));
    RECT got = frmCaptureRectangle::Selection(c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(::EqualRect(&got, &c.selected))
        << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    RECT inside = frmCaptureRectangle::Inside(got, desktop);
    EXPECT_TRUE(::EqualRect(&inside, &c.inside))
        << inside.left << "," << inside.top << "," << inside.right << "," << inside.bottom;
  }
}
