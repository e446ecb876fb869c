// The Print Screen keys, pressed with real keyboard input: each runs its button's command,
// a key another program holds stays with it, off gives them all back, and a press during a
// capture is dropped.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "mainwindow/frmMain.h"
#include "options/modHotKeys.h"
#include "options/modOptions.h"
#include "save/modBrowse.h"
#include "selection/frmCaptureRectangle.h"
#include "support/commands.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

// Print Screen with a modifier held (0 for none), as the keyboard sends it.
void PressPrintScreen(WORD modifier) { SendKey(VK_SNAPSHOT, modifier); }

// Another program's window on a thread of its own, holding some of the keys and counting
// the presses it gets.
class OtherHolder {
 public:
  explicit OtherHolder(std::initializer_list<UINT> modifiers) : modifiers_(modifiers) {
    thread_ = std::thread([this] { Run(); });
    while (!ready_) ::Sleep(5);
  }
  ~OtherHolder() {
    ::PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  bool HoldsAll() const { return holdsAll_; }
  int Presses() const { return presses_; }

 private:
  void Run() {
    threadId_ = ::GetCurrentThreadId();
    HWND window = ::CreateWindowExA(0, "STATIC", "other", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    bool all = true;
    int id = 100;
    for (UINT modifiers : modifiers_) all = ::RegisterHotKey(window, id++, modifiers, VK_SNAPSHOT) && all;
    holdsAll_ = all;
    ready_ = true;
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
      if (msg.message == WM_HOTKEY) ++presses_;
    for (int i = 100; i < id; ++i) ::UnregisterHotKey(window, i);
    ::DestroyWindow(window);
  }
  std::vector<UINT> modifiers_;
  std::thread thread_;
  std::atomic<DWORD> threadId_{0};
  std::atomic<bool> ready_{false}, holdsAll_{false};
  std::atomic<int> presses_{0};
};

class HotKeys : public FreshCaptureCommands {
 protected:
  void Press(WORD modifier) {
    PressPrintScreen(modifier);
    Pump(400);
  }
  std::string KeysCaption() const {
    char text[128] = {};
    ::GetMenuStringA(::GetMenu(form.hwnd()), form.mmuHotKeys.Id(), text, sizeof text, MF_BYCOMMAND);
    return text;
  }
  void ToggleKeys() {
    ::SendMessageA(form.hwnd(), WM_COMMAND, form.mmuHotKeys.Id(), 0);
    Pump(30);
  }
};

}  // namespace

TEST_F(HotKeys, EachKeyRunsItsButtonsCommand) {
  EXPECT_EQ(KeysCaption(), "Print Screen Keys");
  // Ctrl: the entire screen.
  Press(VK_CONTROL);
  ASSERT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  SIZE size = form.picScreen.GetPicture().PixelSize();
  EXPECT_EQ(size.cx, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(size.cy, ::GetSystemMetrics(SM_CYSCREEN));
  EXPECT_TRUE(form.Visible());

  // Alt: the window that was active at the key, not ours.
  {
    PatternWindow other(60, 40, 300, 200, /*framed=*/true);
    ASSERT_TRUE(BringToFront(other.hwnd()));
    Press(VK_MENU);
    ASSERT_EQ(folder.Files().size(), 2u);
    RECT rect;
    ::GetWindowRect(other.hwnd(), &rect);
    Pixels shot = ReadBitmapFile(folder.Path() + "\\capture1.bmp");
    ASSERT_EQ(shot.width, rect.right - rect.left);
    ASSERT_EQ(shot.height, rect.bottom - rect.top);
    POINT client = ScreenOrigin(other.hwnd());
    EXPECT_EQ(shot.at(client.x - rect.left + 40, client.y - rect.top + 30), PatternColor(40, 30));
  }

  // Plain: the overlay over the frozen screen, which Esc leaves without a capture.
  ::SetForegroundWindow(form.hwnd());
  Pump(100);
  Press(0);
  EXPECT_TRUE(frmCaptureRectangle::Instance().Visible());
  EXPECT_FALSE(form.Visible());
  PressKey(VK_ESCAPE);
  Pump(200);
  EXPECT_FALSE(frmCaptureRectangle::Instance().Loaded());
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(folder.Files().size(), 2u);
}

TEST_F(HotKeys, AKeyAnotherProgramHoldsStaysWithItAndTheOthersWork) {
  ToggleKeys();  // off, so that the other program can take its key first
  OtherHolder other({MOD_ALT});
  ASSERT_TRUE(other.HoldsAll());
  ToggleKeys();  // on again: claims what is free
  EXPECT_EQ(KeysCaption(), "Print Screen Keys (Alt+Print Screen in use)");
  Press(VK_MENU);
  EXPECT_EQ(other.Presses(), 1) << "the key was taken from its holder";
  EXPECT_TRUE(folder.Files().empty());
  Press(VK_CONTROL);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  EXPECT_EQ(other.Presses(), 1);
}

TEST_F(HotKeys, TwoHeldKeysAreNamedAndOffGivesBackAllThree) {
  ToggleKeys();
  {
    OtherHolder other({0, MOD_CONTROL});
    ASSERT_TRUE(other.HoldsAll());
    ToggleKeys();
    EXPECT_EQ(KeysCaption(), "Print Screen Keys (Print Screen, Ctrl+Print Screen in use)");
  }
  ToggleKeys();  // off
  EXPECT_EQ(KeysCaption(), "Print Screen Keys");
  EXPECT_FALSE(form.mmuHotKeys.Checked());
  {
    OtherHolder other({0, MOD_ALT, MOD_CONTROL});
    EXPECT_TRUE(other.HoldsAll()) << "a key was kept when the option went off";
    Press(VK_CONTROL);
    EXPECT_EQ(other.Presses(), 1);
    EXPECT_TRUE(folder.Files().empty());
  }
  ToggleKeys();  // on: the keys are free again
  EXPECT_EQ(KeysCaption(), "Print Screen Keys");
  Press(VK_CONTROL);
  EXPECT_EQ(folder.Files().size(), 1u);
}

TEST_F(HotKeys, APressDuringAFolderChooserIsDropped) {
  form.Option2.SetValue(true);  // manual: the capture waits in the folder chooser
  picture::Picture first;
  {
    DialogDriver chooser([&](HWND dialog) {
      first = form.picScreen.GetPicture();
      PressPrintScreen(VK_CONTROL);
      Pump(400);
      DialogDriver::Press(IDCANCEL)(dialog);
    });
    Press(VK_CONTROL);
    Pump(300);
    ASSERT_TRUE(chooser.Seen());
  }
  DialogDriver second(DialogDriver::Press(IDCANCEL));
  Pump(600);
  EXPECT_FALSE(second.Seen()) << "the press became a second capture";
  EXPECT_TRUE(form.picScreen.GetPicture().SameObject(first));
  EXPECT_TRUE(folder.Files().empty());
}
