// The three capture commands end to end, driven with the real pointer: the entire screen,
// the active window, and a rectangle dragged on the frozen screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "capture/modKestrand.h"
#include "mainwindow/frmMain.h"
#include "save/modBrowse.h"
#include "selection/frmCaptureRectangle.h"
#include "support/commands.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

using Commands = CaptureCommands;

}  // namespace

TEST_F(Commands, EntireScreenIsTheScreenWithoutTheMainWindowAndIsSaved) {
  PatternWindow pattern(10, 10, 150, 120);
  RECT main;
  ::GetWindowRect(form.hwnd(), &main);
  Pixels before = ReadScreen(main);
  ClickCapture(form.imgEntireLight);
  EXPECT_TRUE(form.Visible());
  ASSERT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  Pixels shot = ReadBitmapFile(folder.Path() + "\\capture0.bmp");
  ASSERT_EQ(shot.width, ::GetSystemMetrics(SM_CXSCREEN));
  ASSERT_EQ(shot.height, ::GetSystemMetrics(SM_CYSCREEN));
  int wrong = 0, same = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 150; ++x) wrong += shot.at(10 + x, 10 + y) != PatternColor(x, y);
  EXPECT_EQ(wrong, 0);
  for (int y = main.top; y < main.bottom; ++y)
    for (int x = main.left; x < main.right; ++x) same += shot.at(x, y) == before.at(x - main.left, y - main.top);
  EXPECT_LT(same, (main.right - main.left) * (main.bottom - main.top) / 2) << "the main window is in the capture";
  EXPECT_TRUE(form.imgStretch.GetPicture().SameObject(form.picScreen.GetPicture()));
}

TEST_F(Commands, ActiveWindowIsTheForegroundWindowWithItsFrame) {
  PatternWindow other(60, 40, 300, 200, /*framed=*/true);
  ::SetForegroundWindow(form.hwnd());
  Pump(100);
  ClickCapture(form.imgActiveLight);
  ASSERT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  RECT rect;
  ::GetWindowRect(other.hwnd(), &rect);
  Pixels shot = ReadBitmapFile(folder.Path() + "\\capture0.bmp");
  ASSERT_EQ(shot.width, rect.right - rect.left);
  ASSERT_EQ(shot.height, rect.bottom - rect.top);
  POINT client = ScreenOrigin(other.hwnd());
  EXPECT_EQ(shot.at(client.x - rect.left + 7, client.y - rect.top + 5), PatternColor(7, 5));
  EXPECT_EQ(shot.at(client.x - rect.left + 250, client.y - rect.top + 100), PatternColor(250, 100));
  EXPECT_TRUE(form.Visible());
}

TEST_F(Commands, DraggedRectangleIsTheFrozenScreenWithoutTheOutline) {
  // Clear of the main window: a window that the main window uncovers repaints in its own
  // time, and nothing waits for that.
  ::SetWindowPos(form.hwnd(), nullptr, 470, 340, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  auto pattern = std::make_unique<PatternWindow>(50, 30, 400, 300);
  OpenOverlay();
  pattern.reset();  // the live screen changes after the freeze
  DragMouse(100, 50, 300, 250);
  EXPECT_FALSE(frmCaptureRectangle::Instance().Loaded());
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.WindowState(), forms::vbNormal);
  ASSERT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  Pixels shot = ReadPicture(form.picScreen.GetPicture());
  ASSERT_EQ(shot.width, 200);
  ASSERT_EQ(shot.height, 200);
  int wrong = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      bool bad = shot.at(x, y) != PatternColor(50 + x, 20 + y);
      wrong += bad;
    }
  EXPECT_EQ(wrong, 0) << "the frozen pattern, with no outline in it";
  EXPECT_TRUE(ReadBitmapFile(folder.Path() + "\\capture0.bmp").data == shot.data);

  // The reverse drag over the same points gives the same picture.
  pattern = std::make_unique<PatternWindow>(50, 30, 400, 300);
  OpenOverlay();
  DragMouse(300, 250, 100, 50);
  EXPECT_TRUE(ReadPicture(form.picScreen.GetPicture()).data == shot.data);
  EXPECT_EQ(folder.Files().size(), 2u);
}

TEST_F(Commands, RightClicksLinesAndEscapeOnTheOverlayCaptureNothing) {
  frmCaptureRectangle& overlay = frmCaptureRectangle::Instance();
  // A middle-button release before any left press runs from the start point kept from before.
  overlay.StartX = 300;
  overlay.StartY = 250;
  OpenOverlay();
  MoveMouse(150, 120);
  PressButton(MOUSEEVENTF_MIDDLEDOWN);
  PressButton(MOUSEEVENTF_MIDDLEUP);
  Pump(200);
  SIZE size = form.picScreen.GetPicture().PixelSize();
  EXPECT_EQ(size.cx, 150);
  EXPECT_EQ(size.cy, 130);
  ASSERT_EQ(modBrowse::SequenceNumber, 1);
  picture::Picture kept = form.picScreen.GetPicture();
  // A right click, before a drag or during one, and a drag along one line either way: no
  // capture, the main window back as it was.
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"a right click",
       [] {
         MoveMouse(150, 120);
         PressButton(MOUSEEVENTF_RIGHTDOWN);
         PressButton(MOUSEEVENTF_RIGHTUP);
       }},
      {"a right click during a drag",
       [] {
         MoveMouse(60, 60);
         PressButton(MOUSEEVENTF_LEFTDOWN);
         MoveMouse(200, 150);
         PressButton(MOUSEEVENTF_RIGHTDOWN);
         PressButton(MOUSEEVENTF_RIGHTUP);
         PressButton(MOUSEEVENTF_LEFTUP);
       }},
      {"across", [] { DragMouse(60, 60, 200, 60); }},
      {"back across", [] { DragMouse(200, 60, 60, 60); }},
      {"down", [] { DragMouse(60, 60, 60, 200); }},
      {"up", [] { DragMouse(60, 200, 60, 60); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenOverlay();
    c.act();
    Pump(200);
    EXPECT_FALSE(overlay.Loaded());
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.WindowState(), forms::vbNormal);
    EXPECT_TRUE(form.picScreen.GetPicture().SameObject(kept)) << "the preview changed";
    EXPECT_TRUE(form.imgStretch.GetPicture().SameObject(kept));
    EXPECT_EQ(modBrowse::SequenceNumber, 1);
    EXPECT_EQ(folder.Files().size(), 1u);
  }
  EXPECT_EQ(overlay.StartX, 60);

  // Esc leaves without a capture: nothing written, the main window back as it was.
  OpenOverlay();
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, keys, sizeof keys[0]);
  Pump(200);
  EXPECT_FALSE(overlay.Loaded());
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.WindowState(), forms::vbNormal);
  EXPECT_EQ(modBrowse::SequenceNumber, 1);
  EXPECT_EQ(folder.Files().size(), 1u);
}

TEST_F(Commands, PopupCaptureFromTheNotificationAreaEndsWithTheWindowShown) {
  form.MinimizeToTray();
  Pump(100);
  ASSERT_FALSE(form.Visible());
  // What the popup menu sends when "Capture Entire Screen" is chosen.
  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mCaptureEntireScreen.Id(), 0);
  Pump(100);
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.WindowState(), forms::vbNormal);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  PatternWindow other(60, 40, 300, 200, /*framed=*/true);
  form.MinimizeToTray();
  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mCaptureActiveWindow.Id(), 0);
  Pump(100);
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.WindowState(), forms::vbNormal);
  EXPECT_EQ(folder.Files().size(), 2u);
}

TEST_F(Commands, ActiveWindowWithNothingInFrontSaysSoAndKeepsTheLastCapture) {
  ClickCapture(form.imgEntireLight);
  ASSERT_EQ(folder.Files().size(), 1u);
  picture::Picture kept = form.picScreen.GetPicture();
  ASSERT_TRUE(kept);
  // From the button, then from the icon's popup menu item. (With the window in the
  // notification area, the tray's own window is in front, and that is what is captured.)
  for (bool fromPopup : {false, true}) {
    SCOPED_TRACE(fromPopup ? "popup" : "button");
    std::string title;
    bool mainShown = false;
    int dialogs = 0;
    DialogDriver told([&](HWND box) {
      char text[64] = {};
      ::GetWindowTextA(box, text, sizeof text);
      title = text;
      mainShown = form.Visible();
      ++dialogs;
      DialogDriver::Press(IDOK)(box);
    });
    if (fromPopup) {
      ::SendMessageA(form.hwnd(), WM_COMMAND, form.mCaptureActiveWindow.Id(), 0);
    } else {
      ClickCapture(form.imgActiveLight);
    }
    Pump(300);
    ASSERT_TRUE(told.Seen()) << "the user is not told why nothing was captured";
    EXPECT_NE(told.Texts().find("There is no window in front to capture."), std::string::npos) << told.Texts();
    EXPECT_EQ(title, "Vellamoor Pictorel");
    EXPECT_TRUE(mainShown) << "told before the main window was back";
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.picScreen.GetPicture().SameObject(kept)) << "the preview changed";
    EXPECT_TRUE(form.imgStretch.GetPicture().SameObject(kept));
    EXPECT_EQ(modBrowse::SequenceNumber, 1);
    EXPECT_EQ(folder.Files().size(), 1u);
  }
}

namespace {

// The pattern over the whole screen, behind the main window: every pixel of a capture tells
// whether it came from the pattern or from the main window over it.
class Backdrop {
 public:
  explicit Backdrop(frmMain& form)
      : pattern_(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)) {
    ::SetWindowPos(pattern_.hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetForegroundWindow(form.hwnd());
    Pump(150);
    ::GetWindowRect(form.hwnd(), &main_);
  }
  HWND hwnd() const { return pattern_.hwnd(); }
  // Pixels of `shot`, whose top left lies at `origin` on the screen, that show anything but
  // the pattern where the main window was.
  int MainWindowPixels(const Pixels& shot, POINT origin = {0, 0}) const {
    int wrong = 0;
    for (int y = main_.top; y < main_.bottom; ++y)
      for (int x = main_.left; x < main_.right; ++x) {
        int sx = x - origin.x, sy = y - origin.y;
        if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) continue;
        if (shot.at(sx, sy) != PatternColor(x, y) && wrong++ < 3)
          ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << shot.at(sx, sy) << " instead of "
                        << PatternColor(x, y);
      }
    return wrong;
  }

 private:
  PatternWindow pattern_;
  RECT main_{};
};

}  // namespace

// Whichever way a capture starts, the main window has left the screen before the grab.
TEST_F(Commands, NoPixelOfTheMainWindowIsInAnyCapture) {
  Backdrop backdrop(form);
  frmCaptureRectangle& overlay = frmCaptureRectangle::Instance();
  const int screenPixels = ::GetSystemMetrics(SM_CXSCREEN) * ::GetSystemMetrics(SM_CYSCREEN);
  auto lastFile = [&] { return ReadBitmapFile(folder.Path() + "\\" + folder.Files().back()); };

  ClickCapture(form.imgEntireLight);
  ASSERT_EQ(folder.Files().size(), 1u);
  Pixels entire = lastFile();
  ASSERT_EQ(entire.width * entire.height, screenPixels);
  EXPECT_EQ(backdrop.MainWindowPixels(entire), 0) << "entire screen, from its button";

  ::SetForegroundWindow(form.hwnd());
  Pump(100);
  ClickCapture(form.imgActiveLight);
  ASSERT_EQ(folder.Files().size(), 2u);
  Pixels active = lastFile();
  ASSERT_EQ(active.width * active.height, screenPixels) << "not the window behind";
  EXPECT_EQ(backdrop.MainWindowPixels(active), 0) << "active window, from its button";

  ::SetForegroundWindow(form.hwnd());
  Pump(100);
  OpenOverlay();
  EXPECT_EQ(backdrop.MainWindowPixels(ReadPicture(overlay.GetPicture())), 0) << "frozen screen, from its button";
  PressKey(VK_ESCAPE);
  Pump(100);
  ASSERT_FALSE(overlay.Loaded());

  // The same three from the icon's popup menu.
  struct Item { const char* name; const forms::MenuItem& item; };
  const Item items[] = {{"entire screen", form.mCaptureEntireScreen},
                        {"active window", form.mCaptureActiveWindow},
                        {"selected area", form.mCaptureSelectedArea}};
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    size_t files = folder.Files().size();
    form.MinimizeToTray();
    ASSERT_TRUE(BringToFront(backdrop.hwnd())) << "the window used last is not in front";
    // A box that nobody expects (there was once "There is no window in front to capture.")
    // fails the test with its words instead of holding it.
    DialogDriver unexpected(DialogDriver::Press(IDOK));
    ::SendMessageA(form.hwnd(), WM_COMMAND, item.item.Id(), 0);
    Pump(100);
    ASSERT_FALSE(unexpected.Seen()) << "a message box came: " << unexpected.Texts();
    if (&item.item == &form.mCaptureSelectedArea) {
      ASSERT_TRUE(overlay.Visible());
      EXPECT_EQ(backdrop.MainWindowPixels(ReadPicture(overlay.GetPicture())), 0);
      PressKey(VK_ESCAPE);
      Pump(100);
      continue;
    }
    ASSERT_EQ(folder.Files().size(), files + 1);
    Pixels shot = lastFile();
    ASSERT_EQ(shot.width * shot.height, screenPixels) << "neither the screen nor the window behind";
    EXPECT_EQ(backdrop.MainWindowPixels(shot), 0);
  }
}

// A picture that cannot be made (memory or address space exhausted, made to happen here by
// a limit on the grab's bitmap): every command says so, and the preview, the numbering and
// the files stay as they were.
TEST_F(Commands, NoRoomForAPictureSaysSoAndLosesNothing) {
  ClickCapture(form.imgEntireLight);
  ASSERT_EQ(folder.Files().size(), 1u);
  picture::Picture kept = form.picScreen.GetPicture();
  PatternWindow other(60, 40, 300, 200, /*framed=*/true);  // a window in front to capture
  std::string screen = std::to_string(::GetSystemMetrics(SM_CXSCREEN)) + " x " +
                       std::to_string(::GetSystemMetrics(SM_CYSCREEN));
  struct Case {
    const char* what;
    std::function<void()> run;
    std::string size;  // as the message gives it; "" for any
  } cases[] = {
      {"entire screen", [&] { ClickCapture(form.imgEntireLight); }, screen},
      {"active window", [&] { ClickCapture(form.imgActiveLight); }, ""},
      {"the screen frozen for an area", [&] { ClickCapture(form.imgCustomLight); }, screen},
      {"the area selected",
       [&] {
         modKestrand::BitmapPixelLimit = 0;
         OpenOverlay();
         modKestrand::BitmapPixelLimit = 1;
         DragMouse(100, 50, 300, 250);
       },
       "200 x 200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogDriver told(DialogDriver::Press(IDOK));
    modKestrand::BitmapPixelLimit = 1;
    c.run();
    Pump(300);
    modKestrand::BitmapPixelLimit = 0;
    ASSERT_TRUE(told.Seen()) << "the user is not told why nothing was captured";
    EXPECT_NE(told.Texts().find("There is not enough memory for a picture of " + c.size), std::string::npos)
        << told.Texts();
    EXPECT_FALSE(frmCaptureRectangle::Instance().Loaded());
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.picScreen.GetPicture().SameObject(kept)) << "the preview changed";
    EXPECT_TRUE(form.imgStretch.GetPicture().SameObject(kept));
    EXPECT_EQ(modBrowse::SequenceNumber, 1);
    EXPECT_EQ(folder.Files().size(), 1u);
  }
}
