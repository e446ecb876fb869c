// The main window's lifecycle: close to the notification area, the icon and its clicks,
// the exit confirmation, the session end, and the hover highlights.
#include <gtest/gtest.h>

#include <cstring>

#include "about/frmAbout.h"
#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/modTrayIcon.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

// Runs `action` while a timer watches for the popup menu and closes it; answers whether
// the menu opened.
bool g_popupSeen = false;

// Timer callback that runs every 80 ms while messages are pumped. On the first tick that finds a
// visible window of that class, it records the sighting, stops its own timer by id and closes the
// menu, so the menu's modal loop returns and the test goes on.
void CALLBACK WatchForPopup(HWND, UINT, UINT_PTR id, DWORD) {
  HWND menu = ::FindWindowA("#32768", nullptr);
  if (menu && ::IsWindowVisible(menu)) {
    g_popupSeen = true;
    ::KillTimer(nullptr, id);
    ::EndMenu();
  }
}

template <typename Action>
bool PopupOpened(Action action) {
  // The callback is a plain function with no context, so the result travels through this global,
  // and only one PopupOpened can watch at a time.
  bool& seen = g_popupSeen;
  seen = false;
  // A thread timer with no window ticks only inside message loops: the pumping in action and
  // below, or the menu's own loop.
  UINT_PTR timer = ::SetTimer(nullptr, 0, 80, WatchForPopup);
  action();
  // About three more ticks after the action catch a menu that opens late. The kill below stops the
  // timer when no menu ever showed.
  Pump(300);
  ::KillTimer(nullptr, timer);
  return seen;
}

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    UnloadMainWindow();  // as at program start
    // Installed only after the unload, so only unloads during the test itself can set ended.
    forms::OnLastFormUnloaded = [this] { ended = true; };
    form.Show();
    Pump(100);
  }
  void TearDown() override {
    // Cleared before the unload because the lambda holds this fixture's pointer, which dies with
    // the test object.
    forms::OnLastFormUnloaded = nullptr;
    UnloadMainWindow();
  }
  // Posts what the shell sends for the icon: wParam 1, the record's uID, and the mouse message in
  // lParam. The pump lets the window handle it before the test looks.
  void Notify(UINT mouseMessage) {
    ::PostMessageA(form.hwnd(), modTrayIcon::WM_TRAYICON, 1, mouseMessage);
    Pump(150);
  }
  // All three must hold: a window that is only hidden, or only minimized, is not in the tray.
  bool InTray() { return form.Loaded() && !form.Visible() && form.WindowState() == forms::vbMinimized; }

  // Every test shares this one instance, hence the unload in both SetUp and TearDown.
  frmMain& form = frmMain::Instance();
  bool ended = false;
};

}  // namespace

TEST_F(Lifecycle, StartsShownWithoutAnIconAndTheProgramFolder) {
  EXPECT_TRUE(form.Visible());
  EXPECT_FALSE(IconPresent());
  EXPECT_EQ(form.lblSaveTo.Caption(), forms::App::Path());
  EXPECT_FALSE(form.imgEntire.Visible() || form.ImgActive.Visible() || form.imgCustom.Visible());
}

TEST_F(Lifecycle, EveryCloseOfTheShownWindowGoesToTheNotificationArea) {
  struct Way { const char* name; void (*close)(frmMain&); } ways[] = {
      {"close box", [](frmMain& f) { ::PostMessageA(f.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"File > Exit", [](frmMain& f) { ::PostMessageA(f.hwnd(), WM_COMMAND, f.mmuExit.Id(), 0); }},
      {"Tools > Minimize", [](frmMain& f) { ::PostMessageA(f.hwnd(), WM_COMMAND, f.mmuSystemTray.Id(), 0); }},
      {"popup Exit Pictorel", [](frmMain& f) { ::PostMessageA(f.hwnd(), WM_COMMAND, f.mExit.Id(), 0); }},
  };
  // Each way starts from a restored, shown window. The ASSERT ends the loop if restoring fails,
  // since the later checks would then mean nothing.
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    form.RestoreFromTray();
    Pump(100);
    ASSERT_TRUE(form.Visible());
    way.close(form);
    Pump(200);
    EXPECT_TRUE(InTray());
    EXPECT_TRUE(IconPresent());
    // None of the four ends the program, not even the two named Exit.
    EXPECT_FALSE(ended);
  }
  // However often it was added, there is one icon: one removal leaves none.
  ::Shell_NotifyIconA(NIM_DELETE, &modTrayIcon::TrayIconData);
  EXPECT_FALSE(IconPresent());
}

TEST_F(Lifecycle, TheRecordCarriesTheTipAndItsOwnMessage) {
  form.MinimizeToTray();
  const NOTIFYICONDATAA& record = modTrayIcon::TrayIconData;
#if !defined(_WIN64)
  // Checked only in 32-bit builds, because the record holds a window handle and an icon handle
  // whose sizes differ in 64-bit builds.
  EXPECT_EQ(record.cbSize, 88u);
#endif
  EXPECT_EQ(record.hWnd, form.hwnd());
  EXPECT_EQ(record.uID, 1u);
  EXPECT_EQ(record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
  // If it were WM_MOUSEMOVE, plain pointer movement over the window would read as reports from the
  // icon.
  EXPECT_NE(record.uCallbackMessage, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(record.hIcon, form.Icon());
  EXPECT_STREQ(record.szTip, "Vellamoor Pictorel");
  // After the terminator, the tip is padded with spaces to 64 characters. The text is 18 long, so
  // indexes 19 to 63 must each be a space, and a failure names its index.
  for (size_t i = std::strlen("Vellamoor Pictorel") + 1; i < 64; ++i) EXPECT_EQ(record.szTip[i], ' ') << i;
}

TEST_F(Lifecycle, IconClicksRestoreAndOpenThePopup) {
  form.MinimizeToTray();
  Notify(WM_LBUTTONUP);
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.WindowState(), forms::vbNormal);
  EXPECT_TRUE(IconPresent()) << "the icon stays after a restore";
  form.MinimizeToTray();
  Notify(WM_LBUTTONDBLCLK);
  EXPECT_TRUE(form.Visible());
  form.MinimizeToTray();
  Notify(WM_MOUSEMOVE);
  Notify(WM_LBUTTONDOWN);
  // Movement and a press alone are ignored; only the releases and the double click above act.
  EXPECT_TRUE(InTray()) << "only the listed reports act";
  EXPECT_TRUE(PopupOpened([&] { Notify(WM_RBUTTONUP); }));
  ::PostMessageA(form.hwnd(), WM_COMMAND, form.mOpen.Id(), 0);
  Pump(100);
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(PopupOpened([&] { Notify(WM_RBUTTONUP); })) << "also while shown";
}

TEST_F(Lifecycle, PointerMovementOverTheWindowNeverActsOnTheIcon) {
  POINT origin = ScreenOrigin(form.hwnd());
  // At each x offset the pointer crosses the shown window. No position may open the popup or
  // change the window's state.
  for (int x : {514, 515, 517}) {
    EXPECT_FALSE(PopupOpened([&] { MoveMouse(origin.x + x, origin.y + 5); }));
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.WindowState(), forms::vbNormal);
  }
}

TEST_F(Lifecycle, ExitAsksAndOnlyYesEnds) {
  form.MinimizeToTray();
  {
    // The driver's block ends before the checks below, so it answers only this one request, and
    // its Texts hold what the question showed.
    DialogDriver no(DialogDriver::Press(IDNO));
    ::SendMessageA(form.hwnd(), WM_COMMAND, form.mExit.Id(), 0);
    Pump(100);
    EXPECT_NE(no.Texts().find("Exit Vellamoor Pictorel?"), std::string::npos) << no.Texts();
  }
  EXPECT_TRUE(InTray());
  EXPECT_TRUE(IconPresent());
  EXPECT_FALSE(ended);
  {
    DialogDriver yes(DialogDriver::Press(IDYES));
    ::SendMessageA(form.hwnd(), WM_COMMAND, form.mExit.Id(), 0);
    Pump(100);
  }
  // Yes unloads the form and removes its icon. With no other form loaded, the hook reports the
  // end.
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(IconPresent());
  EXPECT_TRUE(ended) << "the last form is gone: the program ends";
}

// The installer's request ends the program at once, shown or in the notification area.
TEST_F(Lifecycle, TheInstallersExitMessageEndsWithoutAQuestion) {
  for (bool inTray : {false, true}) {
    SCOPED_TRACE(inTray ? "in the notification area" : "shown");
    // The previous pass left the form unloaded, and Show brings it back.
    form.Show();
    if (inTray) form.MinimizeToTray();
    // Reset, because the first pass set it.
    ended = false;
    // Presses No if a question appears, so a question cannot end the program; empty Texts then
    // mean none was seen.
    DialogDriver guard(DialogDriver::Press(IDNO));
    ::SendMessageA(::FindWindowA("PictorelForm", "Vellamoor Pictorel"),
                   ::RegisterWindowMessageA("Vellamoor.Pictorel.Exit"), 0, 0);
    Pump(100);
    EXPECT_EQ(guard.Texts(), "") << "a question was asked";
    EXPECT_FALSE(form.Loaded());
    EXPECT_FALSE(IconPresent());
    EXPECT_TRUE(ended);
  }
}

TEST_F(Lifecycle, ARestartedShellGetsTheIconBackAndASessionEndIsNotRefused) {
  form.MinimizeToTray();
  ::Shell_NotifyIconA(NIM_DELETE, &modTrayIcon::TrayIconData);  // the shell forgot it
  ::SendMessageA(form.hwnd(), ::RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  // The registered broadcast that a restarted shell sends makes the window add its icon again.
  EXPECT_TRUE(IconPresent());
  // A nonzero answer lets the session end.
  EXPECT_TRUE(::SendMessageA(form.hwnd(), WM_QUERYENDSESSION, 0, 0));
  ::SendMessageA(form.hwnd(), WM_ENDSESSION, TRUE, 0);
  EXPECT_FALSE(IconPresent());
}

TEST_F(Lifecycle, HighlightsFollowThePointerAsTheTableSays) {
  POINT frame = ScreenOrigin(form.frmCapture.hwnd());
  // Points at an image's centre; its pixel rectangle is relative to the capture frame. For
  // example, a rectangle from 10,20 to 50,40 puts the pointer at frame.x + 30, frame.y + 30.
  auto over = [&](const forms::Image& image) {
    RECT r = image.PixelRect();
    MoveMouse(frame.x + (r.left + r.right) / 2, frame.y + (r.top + r.bottom) / 2);
  };
  // Three letters, E, A and C in that order, with a dash for each hidden highlight: only ImgActive
  // shown gives "-A-".
  auto shown = [&] {
    return std::string(form.imgEntire.Visible() ? "E" : "-") + (form.ImgActive.Visible() ? "A" : "-") +
           (form.imgCustom.Visible() ? "C" : "-");
  };
  over(form.imgEntireLight);
  EXPECT_EQ(shown(), "E--");
  over(form.imgActiveLight);
  EXPECT_EQ(shown(), "-A-");
  over(form.imgCustomLight);
  EXPECT_EQ(shown(), "--C");
  MoveMouse(frame.x + 4, frame.y + 60);  // the bare frame
  EXPECT_EQ(shown(), "---");
  // Left without crossing the bare frame: the highlight stays, and is what the screen shows.
  over(form.imgActiveLight);
  RECT r = form.ImgActive.PixelRect();
  // Just right of the image and 40 pixels above the frame, so the pointer leaves without passing
  // over the frame's bare area.
  MoveMouse(frame.x + r.right + 1, frame.y - 40);
  EXPECT_EQ(shown(), "-A-");
  Pixels screen = ReadScreen(RECT{frame.x + r.left, frame.y + r.top, frame.x + r.right, frame.y + r.bottom});
  // The resource bitmap is unscaled, so pixels are compared only at 96 DPI.
  if (form.Dpi() == 96) {
    EXPECT_TRUE(screen.data == ReadResourceBitmap(IDB_ACTIVE_HOT).data);
  }
}

TEST_F(Lifecycle, AboutOpensOnceAndKeepsTheProgramAliveUntilClosed) {
  frmAbout& about = frmAbout::Instance();
  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mAbout.Id(), 0);
  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mAbout.Id(), 0);
  Pump(100);
  ASSERT_TRUE(about.Visible());
  int abouts = 0;
  // Walks every top-level window titled About, each search starting after the previous find.
  for (HWND w = ::FindWindowA(nullptr, "About"); w; w = ::FindWindowExA(nullptr, w, nullptr, "About")) ++abouts;
  EXPECT_EQ(abouts, 1);
  // An owned box would be destroyed with the main window, but below it must outlive the main
  // window's unload.
  EXPECT_EQ(::GetWindow(about.hwnd(), GW_OWNER), nullptr);

  form.MinimizeToTray();
  {
    DialogDriver yes(DialogDriver::Press(IDYES));
    ::SendMessageA(form.hwnd(), WM_COMMAND, form.mExit.Id(), 0);
    Pump(100);
  }
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(ended) << "the about box is still open";
  // Unloading the about box, the last form, fires the hook.
  about.Unload();
  EXPECT_TRUE(ended);
}

TEST_F(Lifecycle, AboutAskedForAgainFromBehindTheMainWindowComesForwardWithTheKeyboard) {
  frmAbout& about = frmAbout::Instance();
  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mAbout.Id(), 0);
  Pump(100);
  ASSERT_TRUE(about.Visible());
  // The main window in front: the smaller box, centred too, lies wholly behind it.
  ::SetForegroundWindow(form.hwnd());
  Pump(100);
  RECT box;
  ::GetWindowRect(about.hwnd(), &box);
  POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  // Precondition: the box's centre shows the main window, so the box is wholly covered.
  ASSERT_EQ(::GetAncestor(::WindowFromPoint(centre), GA_ROOT), form.hwnd()) << "the box is not behind";

  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mAbout.Id(), 0);
  Pump(100);
  // Asking again brings the existing box forward instead of creating another, as the count below
  // confirms.
  EXPECT_EQ(::GetAncestor(::WindowFromPoint(centre), GA_ROOT), about.hwnd()) << "the box stays behind";
  EXPECT_EQ(::GetForegroundWindow(), about.hwnd());
  // The keyboard focus lies inside the box, which the Esc below needs.
  EXPECT_EQ(::GetAncestor(::GetFocus(), GA_ROOT), about.hwnd());
  int abouts = 0;
  for (HWND w = ::FindWindowA(nullptr, "About"); w; w = ::FindWindowExA(nullptr, w, nullptr, "About")) ++abouts;
  EXPECT_EQ(abouts, 1);
  // The keys reach it: Esc closes the box.
  PressKey(VK_ESCAPE);
  Pump(100);
  EXPECT_FALSE(about.Loaded());
  EXPECT_TRUE(form.Visible());
}
