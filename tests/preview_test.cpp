// The preview pane on screen: the mirror onto the stretched view and the "Stretch Image" toggle.
#include <gtest/gtest.h>

#include "mainwindow/frmMain.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

constexpr uint32_t kDarkGrey = 0x404040, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Show();
    if (form.Dpi() != 96) GTEST_SKIP() << "the pane's pixels are checked at 96 DPI";
    Pump(100);
  }
  void TearDown() override {
    form.picScreen.SetPicture(picture::Picture{});
    if (!form.chkStretch.Value()) ClickStretch();
    form.Hide();
    Pump(30);
  }
  Pixels Shown() {
    form.Refresh();
    Pump(80);
    POINT origin = ScreenOrigin(form.picScreen.hwnd());
    return ReadScreen(RECT{origin.x, origin.y, origin.x + 345, origin.y + 313});
  }
  void ClickStretch() {
    RECT r;
    ::GetWindowRect(form.chkStretch.hwnd(), &r);
    ClickMouse(r.left + 6, (r.top + r.bottom) / 2);
  }
  // Counts the pixels in [x0, x1) x [0, 313) that differ from `color`.
  static int Differ(const Pixels& p, int x0, int x1, uint32_t color) {
    int n = 0;
    for (int y = 0; y < 313; ++y)
      for (int x = x0; x < x1; ++x) n += p.at(x, y) != color;
    return n;
  }
  frmMain& form = frmMain::Instance();
};

}  // namespace

TEST_F(Preview, StretchedViewFillsThePaneWithTheSamePicture) {
  picture::Picture halves = MakePicture(20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
  form.picScreen.SetPicture(halves);
  EXPECT_TRUE(form.imgStretch.GetPicture().SameObject(halves)) << "shared, not copied";
  Pixels shown = Shown();
  EXPECT_EQ(Differ(shown, 0, 140, kRed), 0);
  EXPECT_EQ(Differ(shown, 205, 344, kBlue), 0);
  // A smoothing stretch blends where the halves meet; dropping pixels would not.
  EXPECT_NE(shown.at(171, 100), kRed);
  EXPECT_NE(shown.at(171, 100), kBlue);
  EXPECT_EQ(Differ(shown, 344, 345, kDarkGrey), 0) << "the stretched view is one pixel narrower";
}

TEST_F(Preview, ToggleSwitchesToActualSizeAndBackInStepWithTheBox) {
  picture::Picture big = MakePicture(400, 400, PatternColor);
  form.picScreen.SetPicture(big);
  ClickStretch();
  EXPECT_FALSE(form.chkStretch.Value());
  EXPECT_FALSE(form.imgStretch.Visible());
  // Larger than the pane: its top left, unscaled, cut off at the pane's edges.
  Pixels shown = Shown();
  int wrong = 0;
  for (int y = 0; y < 313; ++y)
    for (int x = 0; x < 345; ++x) wrong += shown.at(x, y) != PatternColor(x, y);
  EXPECT_EQ(wrong, 0);

  // Smaller than the pane: at the top left over dark grey.
  form.picScreen.SetPicture(MakePicture(20, 10, [](int, int) { return kGreen; }));
  shown = Shown();
  EXPECT_EQ(shown.at(0, 0), kGreen);
  EXPECT_EQ(shown.at(19, 9), kGreen);
  EXPECT_EQ(shown.at(20, 5), kDarkGrey);
  EXPECT_EQ(shown.at(5, 10), kDarkGrey);
  EXPECT_EQ(Differ(shown, 21, 345, kDarkGrey), 0);

  // The mirror kept the hidden stretched view current: checking shows the newest picture.
  ClickStretch();
  EXPECT_TRUE(form.chkStretch.Value());
  EXPECT_TRUE(form.imgStretch.Visible());
  EXPECT_TRUE(form.imgStretch.GetPicture().SameObject(form.picScreen.GetPicture()));
  EXPECT_EQ(Differ(Shown(), 0, 344, kGreen), 0);
}

TEST_F(Preview, NoPictureLeavesBothViewsEmptyOnDarkGrey) {
  form.picScreen.SetPicture(MakePicture(8, 8, [](int, int) { return kRed; }));
  form.picScreen.SetPicture(picture::Picture{});
  EXPECT_FALSE(form.imgStretch.GetPicture());
  EXPECT_EQ(Differ(Shown(), 0, 345, kDarkGrey), 0);
}
