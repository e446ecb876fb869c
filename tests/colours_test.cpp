// Captures keep the screen's colours at every display depth: the saved file, read through
// its colour table or masks, shows what the screen shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "capture/modKestrand.h"
#include "mainwindow/frmMain.h"
#include "picture/savepicture.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

int DisplayDepth() {
  HDC screen = ::GetDC(nullptr);
  int depth = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
  ::ReleaseDC(nullptr, screen);
  return depth;
}

// The screen's colours as GetPixel reports them, row by row from the top.
Pixels ScreenByGetPixel(const RECT& area) {
  Pixels out;
  out.width = area.right - area.left;
  out.height = area.bottom - area.top;
  HDC screen = ::GetDC(nullptr);
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) out.data.push_back(PixelOf(::GetPixel(screen, x, y)));
  ::ReleaseDC(nullptr, screen);
  return out;
}

// The pixels where `got` and `want` differ by more than `tolerance` in a channel.
int Differing(const Pixels& got, const Pixels& want, int tolerance) {
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  if (got.data.size() != want.data.size()) return -1;
  int wrong = 0;
  for (size_t i = 0; i < got.data.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      int a = (got.data[i] >> shift) & 0xFF, b = (want.data[i] >> shift) & 0xFF;
      if (std::abs(a - b) > tolerance) {
        if (wrong++ < 5)
          ADD_FAILURE() << "pixel " << i % got.width << "," << i / got.width << " is " << std::hex
                        << got.data[i] << ", the screen shows " << want.data[i];
        break;
      }
    }
  }
  return wrong;
}

// What a run on a display of another depth expects to find.
void ExpectDepthOfThisRun() {
  if (const char* depth = std::getenv("PICTOREL_EXPECT_DEPTH")) {
    ASSERT_EQ(DisplayDepth(), std::atoi(depth)) << "this run is meant for another display";
  }
}

// A palette display shows the nearest colour it holds; elsewhere every bit is kept.
int Tolerance() { return DisplayDepth() <= 8 ? 8 : 0; }

}  // namespace

// A picture that another program shows, at the place PICTOREL_FOREIGN_PICTURE gives as
// "left,top,width,height" (the display scripts put one there): on a palette display its
// colours are in the system palette but in no table of our own.
TEST(Colours, AnotherProgramsPictureIsSavedWithItsColours) {
  ExpectDepthOfThisRun();
  const char* where = std::getenv("PICTOREL_FOREIGN_PICTURE");
  if (!where) GTEST_SKIP() << "no picture of another program on this display";
  int left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(where, "%d,%d,%d,%d", &left, &top, &width, &height), 4);
  // Wine takes a moment to learn the colours that another program put on a palette display.
  RECT area{left, top, left + width, top + height};
  Pixels screen = ScreenByGetPixel(area);
  for (int look = 0; look < 20; ++look) {
    Pump(250);
    Pixels again = ScreenByGetPixel(area);
    if (again.data == screen.data) break;
    screen = again;
  }
  TempFolder folder;
  picture::Picture picture = modKestrand::GrabWindowArea(::GetDesktopWindow(), false, left, top, width, height);
  EXPECT_EQ(Differing(ScreenByGetPixel(area), screen, 0), 0) << "the grab changed the screen's colours";
  std::string path = folder.Path() + "\\foreign.bmp";
  picture::SaveResult saved = picture::SavePicture(picture, path);
  ASSERT_TRUE(saved.ok) << saved.reason;
  EXPECT_EQ(Differing(ReadBitmapFile(path), screen, Tolerance()), 0);
  EXPECT_EQ(Differing(ReadPicture(picture), screen, Tolerance()), 0);
}

TEST(Colours, SavedCaptureShowsTheScreenPixelForPixel) {
  ExpectDepthOfThisRun();
  TempFolder folder;
  PatternWindow pattern(100, 80, 256, 160);
  RECT area{100, 80, 356, 240};
  picture::Picture picture = modKestrand::GrabWindowArea(::GetDesktopWindow(), false, 100, 80, 256, 160);
  Pixels screen = ScreenByGetPixel(area);
  std::string path = folder.Path() + "\\pattern.bmp";
  picture::SaveResult saved = picture::SavePicture(picture, path);
  ASSERT_TRUE(saved.ok) << saved.reason;
  EXPECT_EQ(Differing(ReadBitmapFile(path), screen, Tolerance()), 0);
  // The picture as the program reads it agrees with its file.
  EXPECT_EQ(Differing(ReadPicture(picture), screen, Tolerance()), 0);
}

TEST(Colours, CaptureShownInThePreviewIsSavedWithTheScreensColours) {
  ExpectDepthOfThisRun();
  TempFolder folder;
  frmMain& form = frmMain::Instance();
  PatternWindow pattern(100, 80, 256, 160);
  picture::Picture picture = modKestrand::GrabWindowArea(::GetDesktopWindow(), false, 100, 80, 256, 160);
  Pixels screen = ScreenByGetPixel(RECT{100, 80, 356, 240});
  form.Show();
  form.picScreen.SetPicture(picture);
  form.Refresh();
  Pump(100);
  std::string path = folder.Path() + "\\pattern.bmp";
  picture::SaveResult saved = picture::SavePicture(form.picScreen.GetPicture(), path);
  form.picScreen.SetPicture(picture::Picture{});
  form.Hide();
  ASSERT_TRUE(saved.ok) << saved.reason;
  EXPECT_EQ(Differing(ReadBitmapFile(path), screen, Tolerance()), 0);
}
