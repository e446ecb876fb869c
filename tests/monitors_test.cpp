// A desktop of two monitors (tests/with_monitors.sh): the entire screen, areas dragged on the
// overlay over every monitor, the active window at negative coordinates, the main window's
// place, and a display change while the overlay is up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "capture/modKestrand.h"
#include "mainwindow/frmMain.h"
#include "monitors/modMonitors.h"
#include "save/modBrowse.h"
#include "selection/frmCaptureRectangle.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

// The layouts of with_monitors.sh, as Windows places them.
struct Layout {
  RECT desktop;  // the bounds of both monitors
  RECT second;   // the monitor that is not the primary
  RECT pattern;  // a pattern that lies on both monitors and where none is
  struct Drag { int x1, y1, x2, y2; const char* what; };
  std::vector<Drag> drags;  // inside the pattern
  std::vector<RECT> windows;  // framed windows for an active-window capture
};

const Layout* TheLayout() {
  static const Layout left{
      {-1024, 0, 1280, 1024}, {-1024, 256, 0, 1024}, {-400, 100, 400, 500},
      {{-350, 300, -50, 450, "on the left monitor"},
       {-150, 280, 200, 480, "across the edge"},
       {200, 480, -150, 280, "across the edge, from the bottom right"},
       {100, 350, -300, 120, "into the corner no monitor shows, from the bottom right"},
       {-390, 470, -10, 110, "on the left monitor up into the corner, from the bottom left"}},
      {{-900, 300, -500, 600}, {-200, 500, 200, 800}}};
  static const Layout above{
      {0, -768, 1280, 1024}, {128, -768, 1152, 0}, {900, -300, 1260, 200},
      {{920, -280, 1100, -50, "on the monitor above"},
       {950, -100, 1100, 150, "across the edge"},
       {1100, 150, 950, -100, "across the edge, from the bottom right"},
       {1250, 100, 1000, -250, "beside the monitor above where none is, from the bottom right"}},
      {{300, -600, 700, -300}, {500, -150, 900, 150}}};
  const char* name = std::getenv("PICTOREL_MONITORS");
  if (!name) return nullptr;
  if (std::string(name) == "left") return &left;
  if (std::string(name) == "above") return &above;
  return nullptr;
}

// By the monitors' rectangles as the system lists them (asked once: each question is a
// round trip to Wine's server).
bool OnAMonitor(int x, int y) {
  static const std::vector<RECT> monitors = modMonitors::MonitorRects();
  POINT p{x, y};
  for (const RECT& m : monitors)
    if (::PtInRect(&m, p)) return true;
  return false;
}

// What a capture of `area` must hold: the pattern at `pattern` where a monitor shows it,
// black where none does.
void ExpectPatternOrBlack(const Pixels& got, const RECT& area, const RECT& pattern) {
  ASSERT_EQ(got.width, area.right - area.left);
  ASSERT_EQ(got.height, area.bottom - area.top);
  int wrong = 0, black = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      bool shown = OnAMonitor(x, y);
      black += !shown;
      uint32_t want = shown ? PatternColor(x - pattern.left, y - pattern.top) : 0;
      uint32_t have = got.at(x - area.left, y - area.top);
      if (have != want && wrong++ < 5)
        ADD_FAILURE() << "screen point " << x << "," << y << " is " << std::hex << have << ", not " << want;
    }
  EXPECT_EQ(wrong, 0);
}

class Monitors : public ::testing::Test {
 protected:
  void SetUp() override {
    layout = TheLayout();
    ASSERT_NE(layout, nullptr) << "run by with_monitors.sh left|above";
    ASSERT_EQ(::GetSystemMetrics(SM_CMONITORS), 2);
    RECT desktop = modMonitors::Desktop();
    ASSERT_TRUE(::EqualRect(&desktop, &layout->desktop));
  }
  void TearDown() override {
    frmCaptureRectangle::Instance().Unload();
    if (form.Loaded()) form.Option2.SetValue(true);
    UnloadMainWindow();
  }
  // The main window saving automatically into `folder`.
  void ShowMain() {
    form.Show();
    form.Option1.SetValue(true);
    form.lblSaveTo.SetCaption(folder.Path());
    modBrowse::SequenceNumber = 0;
    ::SetForegroundWindow(form.hwnd());
    Pump(100);
  }
  void OpenOverlay() {
    ::SendMessageA(form.hwnd(), WM_COMMAND, form.mCaptureSelectedArea.Id(), 0);
    Pump(150);
    ASSERT_TRUE(frmCaptureRectangle::Instance().Visible());
  }
  const Layout* layout = nullptr;
  frmMain& form = frmMain::Instance();
  TempFolder folder;
};

}  // namespace

TEST_F(Monitors, EntireScreenIsEveryMonitorWhereItIsAndBlackWhereNoneIs) {
  const RECT& p = layout->pattern;
  PatternWindow pattern(p.left, p.top, p.right - p.left, p.bottom - p.top);
  Pump(100);
  picture::Picture screen = modKestrand::GrabEntireScreen();
  const RECT& d = layout->desktop;
  Pixels all = ReadPicture(screen);
  ASSERT_EQ(all.width, d.right - d.left);
  ASSERT_EQ(all.height, d.bottom - d.top);
  Pixels part;
  part.width = p.right - p.left;
  part.height = p.bottom - p.top;
  for (int y = p.top; y < p.bottom; ++y)
    for (int x = p.left; x < p.right; ++x) part.data.push_back(all.at(x - d.left, y - d.top));
  ExpectPatternOrBlack(part, p, p);
  // Every pixel that no monitor shows is black; the pattern window lies over some of them.
  int notBlack = 0, uncovered = 0;
  for (int y = d.top; y < d.bottom; ++y)
    for (int x = d.left; x < d.right; ++x)
      if (!OnAMonitor(x, y)) {
        ++uncovered;
        notBlack += all.at(x - d.left, y - d.top) != 0;
      }
  EXPECT_GT(uncovered, 0);
  EXPECT_EQ(notBlack, 0);
}

TEST_F(Monitors, AreasOnEachMonitorAndAcrossItsEdgesAreExactlyWhatWasFrozen) {
  ShowMain();
  const RECT& p = layout->pattern;
  for (const Layout::Drag& drag : layout->drags) {
    SCOPED_TRACE(drag.what);
    auto pattern = std::make_unique<PatternWindow>(p.left, p.top, p.right - p.left, p.bottom - p.top);
    Pump(100);
    OpenOverlay();
    RECT overlay;
    ::GetWindowRect(frmCaptureRectangle::Instance().hwnd(), &overlay);
    EXPECT_TRUE(::EqualRect(&overlay, &layout->desktop)) << "the overlay covers every monitor";
    pattern.reset();  // the live screen changes after the freeze
    Pump(100);
    DragMouse(drag.x1, drag.y1, drag.x2, drag.y2);
    ASSERT_FALSE(frmCaptureRectangle::Instance().Loaded());
    RECT area{std::min(drag.x1, drag.x2), std::min(drag.y1, drag.y2), std::max(drag.x1, drag.x2),
              std::max(drag.y1, drag.y2)};
    Pixels shot = ReadPicture(form.picScreen.GetPicture());
    ExpectPatternOrBlack(shot, area, p);
  }
  EXPECT_EQ(folder.Files().size(), layout->drags.size());
}

TEST_F(Monitors, ActiveWindowOnTheOtherMonitorOrAcrossTheEdgeIsTakenWhole) {
  for (const RECT& r : layout->windows) {
    SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top));
    PatternWindow window(r.left, r.top, r.right - r.left, r.bottom - r.top, /*framed=*/true);
    ::SetForegroundWindow(window.hwnd());
    Pump(150);
    ASSERT_EQ(::GetForegroundWindow(), window.hwnd());
    RECT rect;
    ::GetWindowRect(window.hwnd(), &rect);
    ASSERT_EQ(rect.left, r.left);
    ASSERT_EQ(rect.top, r.top);
    Pixels got = ReadPicture(modKestrand::GrabForegroundWindow());
    ASSERT_EQ(got.width, rect.right - rect.left);
    ASSERT_EQ(got.height, rect.bottom - rect.top);
    POINT client = ScreenOrigin(window.hwnd());
    RECT inner;
    ::GetClientRect(window.hwnd(), &inner);
    int wrong = 0;
    for (int y = 0; y < inner.bottom; ++y)
      for (int x = 0; x < inner.right; ++x)
        wrong += got.at(client.x - rect.left + x, client.y - rect.top + y) != PatternColor(x, y);
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Monitors, MainWindowStaysOnThePrimaryAndComesBackOntoAMonitor) {
  ShowMain();
  RECT rect;
  ::GetWindowRect(form.hwnd(), &rect);
  RECT primary{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  RECT inside;
  ::IntersectRect(&inside, &rect, &primary);
  EXPECT_TRUE(::EqualRect(&inside, &rect)) << "the main window starts on the primary monitor";

  // Left where no monitor shows it (as where a monitor was that is gone), shown or hidden.
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "in the notification area" : "shown");
    if (hidden) form.MinimizeToTray();
    const RECT& d = layout->desktop;
    ::SetWindowPos(form.hwnd(), nullptr, d.right + 200, d.top + 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageA(form.hwnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
    if (hidden) form.RestoreFromTray();
    Pump(150);
    ASSERT_TRUE(form.Visible());
    ::GetWindowRect(form.hwnd(), &rect);
    EXPECT_NE(::MonitorFromRect(&rect, MONITOR_DEFAULTTONULL), nullptr)
        << "at " << rect.left << "," << rect.top << ", where no monitor shows it";
  }
}

// The overlay's aids keep to the monitor they are on, and a click on a monitor's bare
// desktop takes that monitor, as it was frozen.
TEST_F(Monitors, SizeLabelStaysOnItsMonitorAndAClickOnItsDesktopTakesIt) {
  ShowMain();
  const RECT& second = layout->second;
  frmCaptureRectangle& overlay = frmCaptureRectangle::Instance();
  OpenOverlay();
  POINT origin{0, 0};
  ::ClientToScreen(overlay.hwnd(), &origin);
  auto onScreen = [&origin](RECT r) {
    ::OffsetRect(&r, origin.x, origin.y);
    return r;
  };
  // Up to the monitor's top edge: the label below the rectangle, on that monitor (above it
  // lies the corner no monitor shows, or nothing).
  MoveMouse(second.left + 200, second.top + 40);
  PressButton(MOUSEEVENTF_LEFTDOWN);
  MoveMouse(second.left + 300, second.top + 4);
  EXPECT_EQ(overlay.LabelText(), "100 x 36");
  ASSERT_TRUE(overlay.LabelPlace() && overlay.MagnifierPlace());
  for (RECT aid : {onScreen(*overlay.LabelPlace()), onScreen(*overlay.MagnifierPlace())})
    EXPECT_TRUE(aid.left >= second.left && aid.top >= second.top && aid.right <= second.right &&
                aid.bottom <= second.bottom)
        << aid.left << "," << aid.top << "," << aid.right << "," << aid.bottom;
  PressButton(MOUSEEVENTF_RIGHTDOWN);
  PressButton(MOUSEEVENTF_RIGHTUP);
  PressButton(MOUSEEVENTF_LEFTUP);
  Pump(200);
  ASSERT_FALSE(overlay.Loaded());
  EXPECT_TRUE(folder.Files().empty());

  OpenOverlay();
  Pixels frozen = ReadPicture(overlay.GetPicture());
  MoveMouse(second.right - 30, second.bottom - 30);
  ASSERT_TRUE(overlay.Outline());
  RECT outlined = onScreen(*overlay.Outline());
  EXPECT_TRUE(::EqualRect(&outlined, &second)) << "the monitor outlined";
  PressButton(MOUSEEVENTF_LEFTDOWN);
  PressButton(MOUSEEVENTF_LEFTUP);
  Pump(200);
  ASSERT_FALSE(overlay.Loaded());
  Pixels shot = ReadPicture(form.picScreen.GetPicture());
  ASSERT_EQ(shot.width, second.right - second.left);
  ASSERT_EQ(shot.height, second.bottom - second.top);
  int wrong = 0;
  const RECT& d = layout->desktop;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      wrong += shot.at(x, y) != frozen.at(second.left - d.left + x, second.top - d.top + y);
  EXPECT_EQ(wrong, 0) << "the monitor as it was frozen";
  EXPECT_EQ(folder.Files().size(), 1u);
}

TEST_F(Monitors, DisplayChangeWhileTheOverlayIsUpEndsItAsEscDoes) {
  ShowMain();
  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mCaptureEntireScreen.Id(), 0);
  Pump(150);
  ASSERT_EQ(folder.Files().size(), 1u);
  picture::Picture kept = form.picScreen.GetPicture();
  OpenOverlay();
  ::SendMessageA(frmCaptureRectangle::Instance().hwnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
  Pump(150);
  EXPECT_FALSE(frmCaptureRectangle::Instance().Loaded());
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(form.picScreen.GetPicture().SameObject(kept));
  EXPECT_EQ(folder.Files().size(), 1u);
  EXPECT_EQ(modBrowse::SequenceNumber, 1);
}

// The frozen desktop is held once while the overlay shows it: not per monitor, not again for
// the overlay.
TEST_F(Monitors, FrozenDesktopIsHeldOnce) {
  ShowMain();
  const RECT& d = layout->desktop;
  const double bitmap = 4.0 * (d.right - d.left) * (d.bottom - d.top);
  OpenOverlay();  // once untimed: what the first showing sets up for good
  frmCaptureRectangle::Instance().Unload();
  Pump(200);
  size_t before = PrivateBytes();
  OpenOverlay();
  Pump(200);
  double held = static_cast<double>(PrivateBytes()) - static_cast<double>(before);
  EXPECT_LT(held, 1.5 * bitmap) << held / bitmap << " times the desktop's bitmap";
  EXPECT_GT(held, 0.9 * bitmap) << "the frozen desktop is not in this process";
  std::printf("held while the overlay shows: %.2f times the desktop's bitmap\n", held / bitmap);
}
