// The overlay's aids under real pointer and key input, over a frozen pattern: the pointer's
// place and then the selection's size beside it, the magnifier's pixels, crosshair and colour,
// the arrow keys with and without Shift, Enter and Space as the button, the window under the
// pointer outlined and taken with a click (another program's: ours are never among them),
// the monitor where no window is; and nothing of the aids in any file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handles/handle.h"
#include "selection/frmCaptureRectangle.h"
#include "selection/modOverlayAids.h"
#include "support/commands.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

// The overlay opened from the icon's menu: the pattern over the whole screen covers the
// buttons.
class Overlay : public CaptureCommands {
 protected:
  void OpenOverlay() {
    ::SendMessageA(form.hwnd(), WM_COMMAND, form.mCaptureSelectedArea.Id(), 0);
    Pump(150);
    ASSERT_TRUE(frmCaptureRectangle::Instance().Visible());
  }
};

frmCaptureRectangle& TheOverlay() { return frmCaptureRectangle::Instance(); }

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

bool Whole(const RECT& r, const RECT& monitor) {
  return r.left >= monitor.left && r.top >= monitor.top && r.right <= monitor.right && r.bottom <= monitor.bottom;
}

POINT Cursor() {
  POINT p{};
  ::GetCursorPos(&p);
  return p;
}

const RECT kScreen{0, 0, 1024, 768};

// The label and the magnifier as the overlay has placed them: whole on the screen, the
// pointer on neither.
void ExpectAidsBeside(POINT pointer) {
  frmCaptureRectangle& overlay = TheOverlay();
  ASSERT_TRUE(overlay.LabelPlace() && overlay.MagnifierPlace());
  RECT label = *overlay.LabelPlace(), magnifier = *overlay.MagnifierPlace();
  EXPECT_TRUE(Whole(label, kScreen)) << Text(label);
  EXPECT_TRUE(Whole(magnifier, kScreen)) << Text(magnifier);
  EXPECT_FALSE(::PtInRect(&label, pointer)) << Text(label);
  EXPECT_FALSE(::PtInRect(&magnifier, pointer)) << Text(magnifier);
  RECT both{};
  EXPECT_FALSE(::IntersectRect(&both, &label, &magnifier)) << Text(label) << " and " << Text(magnifier);
}

// The file of the last capture against the pattern (at the screen's top left) over `area`.
void ExpectPatternFile(const std::string& path, const RECT& area) {
  Pixels shot = ReadBitmapFile(path);
  ASSERT_EQ(shot.width, area.right - area.left);
  ASSERT_EQ(shot.height, area.bottom - area.top);
  int wrong = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) wrong += shot.at(x, y) != PatternColor(area.left + x, area.top + y);
  EXPECT_EQ(wrong, 0) << "pixels unlike the frozen pattern (an outline, a label, a magnifier?)";
}

// The magnifier on the screen against the frozen pattern around `at`: each magnified pixel,
// the grid, the crosshair on the lines beside the pointer's pixel, the colour's text.
void ExpectMagnifier(POINT at, HFONT font) {
  frmCaptureRectangle& overlay = TheOverlay();
  ASSERT_TRUE(overlay.MagnifierPlace());
  const RECT place = *overlay.MagnifierPlace();
  const modOverlayAids::Metrics& m = overlay.AidMetrics();
  const int z = m.zoom, half = m.cells / 2;
  Pixels shown = ReadScreen(place);
  int wrongPixels = 0, wrongLines = 0;
  for (int j = 0; j < m.cells; ++j)
    for (int i = 0; i < m.cells; ++i) {
      int x = at.x - half + i, y = at.y - half + j;
      bool beyond = x < 0 || y < 0 || x >= kScreen.right || y >= kScreen.bottom;
      uint32_t want = beyond ? 0 : PatternColor(x, y);  // black beyond the picture
      // Every pixel of the magnified one but its grid lines.
      for (int dy = 0; dy < z - 1; ++dy)
        for (int dx = 0; dx < z - 1; ++dx) wrongPixels += shown.at(1 + i * z + dx, 1 + j * z + dy) != want;
      if (i > 0) {
        bool cross = i == half || i == half + 1;
        uint32_t line = PixelOf(cross ? modOverlayAids::kCrosshair : modOverlayAids::kGrid);
        wrongLines += shown.at(i * z, 1 + j * z + z / 2) != line;  // the line left of magnified pixel i
        wrongLines += shown.at(1 + j * z + z / 2, i * z) != line;  // the line above row i
      }
    }
  EXPECT_EQ(wrongPixels, 0) << "magnified pixels unlike the frozen ones around " << at.x << "," << at.y;
  EXPECT_EQ(wrongLines, 0) << "grid or crosshair lines misplaced";

  // The band: the pointer's colour as text, white on black, as the same font draws it.
  const int side = m.cells * z;
  RECT band{1, 1 + side, 1 + side, place.bottom - place.top - 1};
  uint32_t colour = at.x < 0 || at.y < 0 ? 0 : PatternColor(at.x, at.y);
  std::string text = modOverlayAids::ColourText(RGB(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF));
  Pixels want = DrawnOnFace(place.right - place.left, place.bottom - place.top, [&](HDC dc) {
    handles::Selection selected(dc, font);
    handles::UniqueBrush black(::CreateSolidBrush(RGB(0, 0, 0)));
    ::FillRect(dc, &band, black.get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  });
  int wrongText = 0, white = 0;
  for (int y = band.top; y < band.bottom; ++y)
    for (int x = band.left; x < band.right; ++x) {
      wrongText += shown.at(x, y) != want.at(x, y);
      white += want.at(x, y) == 0xFFFFFF;
    }
  EXPECT_GT(white, 20) << "no text drawn for " << text;
  EXPECT_EQ(wrongText, 0) << "the band does not read " << text;
}

// Another program's window at `place`: the overlay takes other programs' windows.
class OtherProgram {
 public:
  explicit OtherProgram(const RECT& place) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    char command[] = "notepad.exe";
    if (!::CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
      ADD_FAILURE() << "Notepad did not start";
      return;
    }
    process_.reset(started.hProcess);
    thread_.reset(started.hThread);
    ::WaitForInputIdle(process_.get(), 10000);
    for (int i = 0; i < 200 && !window_; ++i) {
      ::EnumWindows(Find, reinterpret_cast<LPARAM>(this));
      if (!window_) Pump(25);
    }
    EXPECT_NE(window_, nullptr) << "Notepad shows no window";
    ::SetWindowPos(window_, HWND_TOP, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   SWP_SHOWWINDOW);
    Pump(300);
  }
  ~OtherProgram() {
    if (process_) {
      ::TerminateProcess(process_.get(), 0);
      ::WaitForSingleObject(process_.get(), 5000);
    }
    Pump(100);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  RECT Rect() const {
    RECT r{};
    ::GetWindowRect(window_, &r);
    return r;
  }

 private:
  static BOOL CALLBACK Find(HWND window, LPARAM self) {
    auto* me = reinterpret_cast<OtherProgram*>(self);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != ::GetProcessId(me->process_.get()) || !::IsWindowVisible(window)) return TRUE;
    me->window_ = window;
    return FALSE;
  }
  handles::UniqueFile process_, thread_;
  HWND window_ = nullptr;
};

}  // namespace

TEST_F(Overlay, PointerPlaceThenSizeBesideTheSelectionAndNoneOfItInTheFile) {
  auto pattern = std::make_unique<PatternWindow>(0, 0, 1024, 768);
  OpenOverlay();
  pattern.reset();  // the live screen changes after the freeze
  frmCaptureRectangle& overlay = TheOverlay();

  // Before the button: the pointer's place, and the magnifier, at the top left corner too,
  // where the magnifier shows black beyond the picture.
  for (POINT p : {POINT{300, 200}, POINT{2, 3}, POINT{1020, 765}}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    MoveMouse(p.x, p.y);
    EXPECT_EQ(overlay.LabelText(), std::to_string(p.x) + ", " + std::to_string(p.y));
    ExpectAidsBeside(p);
    ExpectMagnifier(p, overlay.Font());
  }
  ASSERT_TRUE(overlay.MagnifierPlace());
  EXPECT_LT(overlay.MagnifierPlace()->right, 1020) << "left of the pointer at the right edge";
  EXPECT_LT(overlay.MagnifierPlace()->bottom, 765) << "above the pointer at the bottom edge";

  // A drag: the size, beside the selection, to the screen's corner.
  MoveMouse(300, 200);
  PressButton(MOUSEEVENTF_LEFTDOWN);
  struct Step {
    POINT to;
    const char* size;
  } steps[] = {{{420, 290}, "120 x 90"}, {{5, 4}, "295 x 196"}, {{1023, 767}, "723 x 567"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.size);
    MoveMouse(s.to.x, s.to.y);
    EXPECT_EQ(overlay.LabelText(), s.size);
    ExpectAidsBeside(s.to);
  }
  Pixels frame = ReadScreen(RECT{298, 198, 302, 202});
  EXPECT_EQ(frame.at(1, 1), PixelOf(RGB(0, 0, 128))) << "the outline at the selection's corner";
  PressButton(MOUSEEVENTF_LEFTUP);
  Pump(200);
  ASSERT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  ExpectPatternFile(folder.Path() + "\\capture0.bmp", RECT{300, 200, 1023, 767});
}

TEST_F(Overlay, ArrowKeysMoveThePointerShiftByTenEnterAndSpaceActAsTheButton) {
  auto pattern = std::make_unique<PatternWindow>(0, 0, 1024, 768);
  struct Key {
    WORD key;
    bool shift;
  };
  struct Case {
    const char* what;
    POINT from;
    bool withButton;           // a drag of the left button, keys while it is held
    std::vector<Key> before;   // before the rectangle starts
    std::vector<Key> during;
    RECT area;
  } cases[] = {
      {"Enter, then Space", {200, 150}, false,
       {{VK_RIGHT, false}, {VK_RIGHT, false}, {VK_RIGHT, false}, {VK_DOWN, true}, {VK_DOWN, true}, {VK_RETURN, false}},
       {{VK_RIGHT, true}, {VK_RIGHT, true}, {VK_RIGHT, true}, {VK_RIGHT, true}, {VK_RIGHT, true},
        {VK_DOWN, false}, {VK_DOWN, false}, {VK_LEFT, false}, {VK_SPACE, false}},
       {203, 170, 252, 172}},
      {"Space, then Enter, up and left", {200, 150}, false,
       {{VK_SPACE, false}},
       {{VK_LEFT, true}, {VK_LEFT, true}, {VK_UP, true}, {VK_UP, false}, {VK_RETURN, false}},
       {180, 139, 200, 150}},
      {"with the button held", {100, 100}, true, {}, {{VK_RIGHT, false}, {VK_DOWN, true}}, {100, 100, 151, 140}},
      {"Enter twice without a move: what is outlined, the monitor", {400, 300}, false, {{VK_RETURN, false}},
       {{VK_RETURN, false}}, kScreen},
  };
  int files = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenOverlay();
    MoveMouse(c.from.x, c.from.y);
    for (const Key& k : c.before) PressKey(k.key, k.shift);
    if (c.withButton) {
      PressButton(MOUSEEVENTF_LEFTDOWN);
      MoveMouse(c.from.x + 50, c.from.y + 30);
    }
    for (const Key& k : c.during) PressKey(k.key, k.shift);
    if (c.withButton) {
      POINT at = Cursor();
      EXPECT_EQ(at.x, c.area.right);
      EXPECT_EQ(at.y, c.area.bottom);
      PressButton(MOUSEEVENTF_LEFTUP);
    }
    Pump(200);
    EXPECT_FALSE(TheOverlay().Loaded());
    std::string file = "capture" + std::to_string(files++) + ".bmp";
    ASSERT_EQ(folder.Files().size(), static_cast<size_t>(files));
    ExpectPatternFile(folder.Path() + "\\" + file, c.area);
  }
}

TEST_F(Overlay, ClickTakesTheWindowUnderThePointerAsFrozenOrTheMonitor) {
  auto pattern = std::make_unique<PatternWindow>(0, 0, 1024, 768);
  OtherProgram back(RECT{200, 150, 600, 450});
  OtherProgram front(RECT{500, 350, 800, 600});
  OtherProgram corner(RECT{850, 600, 1150, 900});  // partly beyond the screen
  struct Case {
    const char* what;
    POINT at;
    RECT area;
  } cases[] = {
      {"the window behind", {300, 200}, back.Rect()},
      {"the window in front, where both are", {550, 400}, front.Rect()},
      {"the part of a window on the screen", {900, 700}, RECT{850, 600, 1024, 768}},
      {"the desktop: the monitor", {100, 700}, kScreen},
  };
  int files = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenOverlay();
    Pixels frozen = ReadPicture(TheOverlay().GetPicture());
    MoveMouse(c.at.x - 20, c.at.y - 10);
    MoveMouse(c.at.x, c.at.y);
    ASSERT_TRUE(TheOverlay().Outline());
    EXPECT_EQ(Text(*TheOverlay().Outline()), Text(c.area)) << "the outline";
    PressButton(MOUSEEVENTF_LEFTDOWN);
    PressButton(MOUSEEVENTF_LEFTUP);
    Pump(200);
    EXPECT_FALSE(TheOverlay().Loaded());
    std::string file = folder.Path() + "\\capture" + std::to_string(files++) + ".bmp";
    ASSERT_EQ(folder.Files().size(), static_cast<size_t>(files));
    Pixels shot = ReadBitmapFile(file);
    ASSERT_EQ(shot.width, c.area.right - c.area.left);
    ASSERT_EQ(shot.height, c.area.bottom - c.area.top);
    int wrong = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) wrong += shot.at(x, y) != frozen.at(c.area.left + x, c.area.top + y);
    EXPECT_EQ(wrong, 0) << "pixels unlike the frozen screen";
  }
}
