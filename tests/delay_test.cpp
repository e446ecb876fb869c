// The wait before a capture from the window or the icon's menu: the countdown in the icon's
// tip with none of our windows on the screen and no file yet, the capture after it; Esc, the
// icon's menu or a click on the icon cancelling it with nothing written; the Print Screen keys
// never waiting.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/modTrayIcon.h"
#include "options/modOptions.h"
#include "selection/frmCaptureRectangle.h"
#include "support/commands.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

// What the test saw every 100 ms while a command ran: a timer's calls come through the
// countdown's own message loop.
struct Seen {
  std::vector<std::string> tips;  // each new tip of the icon in turn
  bool windowShown = false;       // our main window on the screen meanwhile
  size_t files = 0;               // files written meanwhile
};

class Delay : public FreshCaptureCommands {
 protected:
  void SetUp() override {
    FreshCaptureCommands::SetUp();
    modOptions::SetCaptureDelay(3);
  }
  void TearDown() override {
    modOptions::SetCaptureDelay(0);
    FreshCaptureCommands::TearDown();
  }

  // Runs `command`, which returns once the capture is over, with `act` called at each look
  // with what was seen so far.
  Seen Run(const std::function<void()>& command, std::function<void(const Seen&)> act = {}) {
    Seen seen;
    watch_ = {&seen, this, std::move(act)};
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &Delay::Look);
    command();
    ::KillTimer(nullptr, timer);
    watch_ = {};
    return seen;
  }
  std::string Tip() const { return modTrayIcon::TrayIconData.szTip; }
  void Choose(const forms::MenuItem& item) { ::SendMessageA(form.hwnd(), WM_COMMAND, item.Id(), 0); }

 private:
  struct Watch {
    Seen* seen = nullptr;
    Delay* test = nullptr;
    std::function<void(const Seen&)> act;
  };
  static Watch watch_;

  static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
    if (!watch_.seen) return;
    Seen& seen = *watch_.seen;
    const std::string tip = watch_.test->Tip();
    if (seen.tips.empty() || seen.tips.back() != tip) seen.tips.push_back(tip);
    seen.windowShown |= ::IsWindowVisible(watch_.test->form.hwnd()) != FALSE;
    seen.files = watch_.test->folder.Files().size();
    if (watch_.act) watch_.act(seen);
  }
};

Delay::Watch Delay::watch_;

const std::string kOwnTip = "Vellamoor Pictorel";
std::string Counting(int seconds) {
  return "Vellamoor Pictorel: capture in " + std::to_string(seconds) + " s (Esc cancels)";
}

}  // namespace

// From the window and from the icon's menu: the count in the tip, nothing of ours on the
// screen and no file until it has run out, then the capture as without a delay.
TEST_F(Delay, CountdownInTheIconsTipThenTheCapture) {
  Seen seen = Run([&] { Choose(form.mCaptureEntireScreen); });
  // A look during the capture itself, after the count, sees the icon's own tip back.
  if (!seen.tips.empty() && seen.tips.back() == kOwnTip) seen.tips.pop_back();
  EXPECT_EQ(seen.tips, (std::vector<std::string>{Counting(3), Counting(2), Counting(1)}));
  EXPECT_FALSE(seen.windowShown);
  EXPECT_EQ(seen.files, 0u) << "a file before the countdown ran out";
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  EXPECT_EQ(ReadBitmapFile(folder.Path() + "\\capture0.bmp").width, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(Tip(), kOwnTip);
  EXPECT_FALSE(IconPresent()) << "the icon stays only while the window is in the notification area";
  EXPECT_TRUE(form.Visible());

  // In the notification area: the icon that is there counts, and keeps its own tip after.
  form.MinimizeToTray();
  Pump(100);
  seen = Run([&] { Choose(form.mCaptureEntireScreen); });
  EXPECT_EQ(seen.tips.front(), Counting(3));
  EXPECT_EQ(folder.Files().size(), 2u);
  EXPECT_TRUE(IconPresent());
  EXPECT_EQ(Tip(), kOwnTip);
}

// Each way of cancelling, on each capture: nothing written, no overlay, the window back as it
// was with its preview, the icon's own tip.
TEST_F(Delay, EscTheIconsMenuOrAClickOnTheIconCancelsWithNothingWritten) {
  const struct {
    const char* way;
    std::function<void(frmMain&)> cancel;
  } ways[] = {
      {"Esc", [](frmMain&) { SendKey(VK_ESCAPE); }},
      {"the icon's menu", [](frmMain& f) { ::PostMessageA(f.hwnd(), WM_COMMAND, f.mCancelCapture.Id(), 0); }},
      {"a click on the icon",
       [](frmMain& f) { ::PostMessageA(f.hwnd(), modTrayIcon::WM_TRAYICON, 1, WM_LBUTTONUP); }},
  };
  const struct {
    const char* name;
    const forms::MenuItem* item;
  } captures[] = {{"entire screen", &form.mCaptureEntireScreen},
                  {"active window", &form.mCaptureActiveWindow},
                  {"custom area", &form.mCaptureSelectedArea}};
  const picture::Picture before = MakePicture(40, 30, [](int x, int y) { return PatternColor(x, y); });
  form.picScreen.SetPicture(before);
  for (const auto& way : ways) {
    for (const auto& capture : captures) {
      SCOPED_TRACE(std::string(capture.name) + ", cancelled by " + way.way);
      bool cancelled = false;
      Seen seen = Run([&] { Choose(*capture.item); }, [&](const Seen& so_far) {
        if (!cancelled && so_far.tips.back() == Counting(2)) {
          way.cancel(form);
          cancelled = true;
        }
      });
      EXPECT_TRUE(cancelled);
      EXPECT_EQ(std::count(seen.tips.begin(), seen.tips.end(), Counting(3)), 1);
      EXPECT_EQ(std::count(seen.tips.begin(), seen.tips.end(), Counting(1)), 0) << "the count ran on after the cancel";
      EXPECT_TRUE(folder.Files().empty());
      EXPECT_FALSE(frmCaptureRectangle::Instance().Visible());
      EXPECT_TRUE(form.Visible());
      EXPECT_EQ(form.WindowState(), forms::vbNormal);
      EXPECT_EQ(ReadPicture(form.picScreen.GetPicture()).data, ReadPicture(before).data);
      EXPECT_EQ(Tip(), kOwnTip);
      EXPECT_FALSE(IconPresent());
    }
  }
}

// A Print Screen key captures at once, whatever the delay.
TEST_F(Delay, PrintScreenKeysNeverWait) {
  modOptions::SetCaptureDelay(10);
  const DWORD start = ::GetTickCount();
  Seen seen = Run([&] {
    SendKey(VK_SNAPSHOT, VK_CONTROL);
    Pump(400);
  });
  EXPECT_LT(::GetTickCount() - start, 8000u) << "waited for the 10 s delay";
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  for (const std::string& tip : seen.tips) EXPECT_EQ(tip.find("capture in"), std::string::npos) << tip;
}
