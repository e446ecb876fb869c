// The windowless line: the pixels it covers, that hiding it repaints them, and that the
// mouse goes through it.
#include <gtest/gtest.h>

#include <vector>

#include "forms/form.h"
#include "forms/label.h"
#include "forms/line.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

constexpr int T = 15;  // twips per pixel at 96 DPI: the design below reads in pixels there

forms::FormDesign LinesDesign() {
  forms::FormDesign design;
  design.caption = "Lines";
  design.width = 200 * T;
  design.height = 160 * T;
  return design;
}

// Two wide lines in the open, and a thin diagonal one over a label that counts its clicks.
class LinesForm : public forms::Form {
 public:
  LinesForm() : Form(LinesDesign()) { under.Click = [this] { ++clicks; }; }
  ~LinesForm() override { Unload(); }  // while the controls are still there

  forms::Label under{*this, {{10 * T, 50 * T, 150 * T, 100 * T}, ""}};
  forms::Line across{*this, {10 * T, 20 * T, 60 * T, 20 * T, RGB(255, 0, 0), 3}};
  forms::Line down{*this, {100 * T, 40 * T, 100 * T, 10 * T, RGB(0, 0, 255), 2}};
  forms::Line diagonal{*this, {20 * T, 60 * T, 100 * T, 140 * T, RGB(0, 128, 0)}};
  int clicks = 0;
};

class Lines : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Show();
    ::SetForegroundWindow(form.hwnd());
    Pump(150);
  }
  int Px(int twips) const { return ::MulDiv(twips, form.Dpi(), 1440); }

  struct Covered { forms::Line& line; uint32_t color; RECT pixels; };
  // Where each wide line must be: both end points included, the width added downward to
  // the line across and to the right of the line down.
  std::vector<Covered> WideLines() {
    return {{form.across, 0xFF0000, {Px(10 * T), Px(20 * T), Px(60 * T) + 1, Px(20 * T) + 3}},
            {form.down, 0x0000FF, {Px(100 * T), Px(10 * T), Px(100 * T) + 2, Px(40 * T) + 1}}};
  }

  // Counts the pixels of `area` and one pixel around it that differ from `inside` within
  // it and from the button face outside it.
  int Wrong(const RECT& area, uint32_t inside) {
    RECT around = area;
    ::InflateRect(&around, 1, 1);
    Pixels screen = ReadClient(form.hwnd(), around);
    uint32_t face = PixelOf(::GetSysColor(COLOR_BTNFACE));
    int wrong = 0;
    for (int y = around.top; y < around.bottom; ++y)
      for (int x = around.left; x < around.right; ++x) {
        POINT p{x, y};
        uint32_t expected = ::PtInRect(&area, p) ? inside : face;
        if (screen.at(x - around.left, y - around.top) != expected && wrong++ < 3)
          ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex
                        << screen.at(x - around.left, y - around.top) << " instead of " << expected;
      }
    return wrong;
  }

  LinesForm form;
};

}  // namespace

TEST_F(Lines, WideLinesCoverBothEndPointsAndGrowDownOrRight) {
  for (const Covered& c : WideLines()) EXPECT_EQ(Wrong(c.pixels, c.color), 0) << std::hex << c.color;
}

TEST_F(Lines, HidingALineRepaintsWhereItWas) {
  uint32_t face = PixelOf(::GetSysColor(COLOR_BTNFACE));
  for (const Covered& c : WideLines()) {
    c.line.SetVisible(false);
    Pump(100);
    EXPECT_EQ(Wrong(c.pixels, face), 0) << std::hex << c.color << " still shows";
    c.line.SetVisible(true);
    Pump(100);
    EXPECT_EQ(Wrong(c.pixels, c.color), 0) << std::hex << c.color << " did not come back";
  }
}

TEST_F(Lines, ClicksGoThroughALineToWhatLiesUnderIt) {
  POINT on{Px(60 * T), Px(100 * T)};  // halfway along the diagonal, over the label
  Pixels pixel = ReadClient(form.hwnd(), RECT{on.x, on.y, on.x + 1, on.y + 1});
  ASSERT_EQ(pixel.at(0, 0), 0x008000u) << "the point is not on the line";
  POINT origin = ScreenOrigin(form.hwnd());
  ClickMouse(origin.x + on.x, origin.y + on.y);
  EXPECT_EQ(form.clicks, 1);
}
