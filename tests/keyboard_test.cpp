// The main window without a mouse: how the focused command shows, Enter, Space and Alt+letter
// running each command; and what a screen reader reads of the commands and the preview.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "save/modBrowse.h"
#include "selection/frmCaptureRectangle.h"
#include "support/accessible.h"
#include "support/commands.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

using Keyboard = CaptureCommands;

// The screen under a command.
Pixels OnScreen(const forms::Command& command) {
  RECT r;
  ::GetWindowRect(command.hwnd(), &r);
  return ReadScreen(r);
}

// Where `shown` differs from the `picture` it was drawn from: the rows, the columns, the colours.
struct Difference {
  int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1, count = 0;
  std::vector<uint32_t> colours;
};

Difference Differs(const Pixels& shown, const Pixels& picture, const std::function<bool(int, int)>& skip) {
  Difference d;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      if (skip(x, y) || shown.at(x, y) == picture.at(x, y)) continue;
      d.top = std::min(d.top, y), d.bottom = std::max(d.bottom, y);
      d.left = std::min(d.left, x), d.right = std::max(d.right, x);
      ++d.count;
      if (std::find(d.colours.begin(), d.colours.end(), shown.at(x, y)) == d.colours.end())
        d.colours.push_back(shown.at(x, y));
    }
  return d;
}

// The access key's underline in `shown` over `picture`: one row of `ink` under the ink of
// letter `letter` of word `word` of the picture's caption, nothing else changed but what
// `skip` leaves out.
void ExpectUnderline(const Pixels& shown, const Pixels& picture, uint32_t ink, int word, int letter,
                     const std::function<bool(int, int)>& skip = [](int, int) { return false; }) {
  ASSERT_EQ(shown.width, picture.width);
  ASSERT_EQ(shown.height, picture.height);
  auto isInk = [&](int x, int y) {
    uint32_t p = picture.at(x, y);
    int sum = static_cast<int>((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF));
    return ink == 0xFFFFFF ? sum > 600 : sum < 150;
  };
  // The caption's letters: runs of columns with ink; words apart by more than 3 columns.
  std::vector<std::vector<std::pair<int, int>>> words;
  int last = -10;
  for (int x = 1; x < picture.width - 1; ++x) {
    bool any = false;
    for (int y = 1; y < picture.height - 1; ++y) any = any || isInk(x, y);
    if (!any) continue;
    if (x - last > 4 || words.empty()) words.emplace_back();
    if (x - last > 1) words.back().emplace_back(x, x);
    words.back().back().second = x;
    last = x;
  }
  ASSERT_GT(static_cast<int>(words.size()), word);
  ASSERT_GT(static_cast<int>(words[static_cast<size_t>(word)].size()), letter);
  const std::pair<int, int> columns = words[static_cast<size_t>(word)][static_cast<size_t>(letter)];
  int baseline = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = columns.first; x <= columns.second; ++x)
      if (isInk(x, y)) baseline = y;
  const Difference d = Differs(shown, picture, skip);
  ASSERT_GT(d.count, 0) << "no underline";
  EXPECT_EQ(d.top, d.bottom) << "more than a row changed";
  EXPECT_EQ(d.top, baseline + 2) << "not under the letter's foot";
  EXPECT_EQ(d.left, columns.first);
  EXPECT_EQ(d.right, columns.second);
  EXPECT_EQ(d.count, columns.second - columns.first + 1);
  EXPECT_EQ(d.colours, std::vector<uint32_t>{ink});
}

}  // namespace

TEST_F(Keyboard, FocusedCommandShowsLitWithAFocusRectangleOnceTheKeyboardIsUsed) {
  UnloadMainWindow();
  form.Show();
  ASSERT_TRUE(BringToFront(form.hwnd()));
  Pump(100);
  // Focused at start, but the mouse's user sees the window as ever until a key is used.
  ASSERT_EQ(::GetFocus(), form.cmdEntire.hwnd());
  EXPECT_FALSE(form.cmdEntire.Lit());
  EXPECT_FALSE(form.cmdEntire.ShowsFocus());
  if (form.Dpi() == 96) {
    EXPECT_TRUE(OnScreen(form.cmdEntire).data == ReadResourceBitmap(IDB_ENTIRE_PLAIN).data);
  }
  PressKey(VK_TAB);
  ASSERT_EQ(::GetFocus(), form.cmdActive.hwnd());
  EXPECT_TRUE(form.cmdActive.Lit());
  EXPECT_TRUE(form.cmdActive.ShowsFocus());
  EXPECT_FALSE(form.ImgActive.Visible()) << "the pointer's highlight is the pointer's";
  Pump(100);
  if (form.Dpi() != 96) return;
  ExpectUnderline(OnScreen(form.cmdEntire), ReadResourceBitmap(IDB_ENTIRE_PLAIN), 0xFFFFFF, 1, 0);
  // The lit picture, a dotted rectangle 3 pixels in, and the access key underlined: nothing
  // else differs.
  Pixels screen = OnScreen(form.cmdActive), lit = ReadResourceBitmap(IDB_ACTIVE_HOT);
  ASSERT_EQ(screen.width, lit.width);
  auto ring = [&screen](int x, int y) {
    return (x == 3 || x == screen.width - 4 || y == 3 || y == screen.height - 4) && x >= 3 &&
           x <= screen.width - 4 && y >= 3 && y <= screen.height - 4;
  };
  ExpectUnderline(screen, lit, 0xFFFFFF, 1, 0, ring);
  const Difference onRing = Differs(screen, lit, [&ring](int x, int y) { return !ring(x, y); });
  EXPECT_GT(onRing.count, (2 * (screen.width - 7) + 2 * (screen.height - 7)) / 3) << "no focus rectangle";
}

// The pictures' captions show their access keys underlined once the keyboard is used, as
// drawn captions do; until then every picture is as it was made, pixel for pixel.
TEST_F(Keyboard, AccessKeysAreUnderlinedOnThePicturesOnceTheKeyboardIsUsed) {
  if (form.Dpi() != 96) GTEST_SKIP() << "the pictures show at 96 DPI";
  UnloadMainWindow();
  form.Show();
  ASSERT_TRUE(BringToFront(form.hwnd()));
  Pump(100);
  struct Case {
    const forms::Command& command;
    int picture;
    uint32_t ink;
    int word, letter;
  } cases[] = {
      {form.cmdEntire, IDB_ENTIRE_PLAIN, 0xFFFFFF, 1, 0},  // Capture Entire Screen
      {form.cmdActive, IDB_ACTIVE_PLAIN, 0xFFFFFF, 1, 0},  // Capture Active Window
      {form.cmdCustom, IDB_CUSTOM_PLAIN, 0xFFFFFF, 1, 0},  // Capture Custom Area
      {form.cmdFolder, IDB_FOLDER, 0x000000, 0, 0},        // Select Folder...
      {form.cmdFiles, IDB_FILES, 0x000000, 0, 2},          // Show Files...
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.Name());
    EXPECT_TRUE(OnScreen(c.command).data == ReadResourceBitmap(c.picture).data);
  }
  PressKey(VK_TAB);
  ::SetFocus(form.txtFileName.hwnd());  // none of them focused, the cues on
  Pump(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.Name());
    ExpectUnderline(OnScreen(c.command), ReadResourceBitmap(c.picture), c.ink, c.word, c.letter);
  }
}

TEST_F(Keyboard, EnterSpaceAndAltLetterRunEachCommand) {
  PatternWindow other(60, 40, 300, 200, /*framed=*/true);
  TempFolder chosen;
  frmCaptureRectangle& overlay = frmCaptureRectangle::Instance();
  using Keys = std::function<void()>;
  auto focusAnd = [this](forms::Command& command, WORD key) -> Keys {
    return [this, &command, key] {
      ASSERT_TRUE(BringToFront(form.hwnd()));
      ::SetFocus(command.hwnd());
      PressKey(key);
    };
  };
  auto alt = [this](char letter) -> Keys {
    return [this, letter] {
      ASSERT_TRUE(BringToFront(form.hwnd()));
      ::SetFocus(form.txtFileName.hwnd());  // wherever the focus is
      SendKey(static_cast<WORD>(letter), VK_MENU);
      Pump(150);
    };
  };
  struct Case {
    const char* what;
    std::function<void()> keys;
    std::function<void()> check;
  } cases[] = {
      {"Enter on Capture Entire Screen", focusAnd(form.cmdEntire, VK_RETURN),
       [&] { EXPECT_EQ(form.picScreen.GetPicture().PixelSize().cx, ::GetSystemMetrics(SM_CXSCREEN)); }},
      {"Space on Capture Active Window", focusAnd(form.cmdActive, VK_SPACE),
       [&] {
         RECT r;
         ::GetWindowRect(other.hwnd(), &r);
         EXPECT_EQ(form.picScreen.GetPicture().PixelSize().cx, r.right - r.left);
       }},
      {"Alt+E", alt('E'),
       [&] { EXPECT_EQ(form.picScreen.GetPicture().PixelSize().cy, ::GetSystemMetrics(SM_CYSCREEN)); }},
      {"Alt+A", alt('A'),
       [&] {
         RECT r;
         ::GetWindowRect(other.hwnd(), &r);
         EXPECT_EQ(form.picScreen.GetPicture().PixelSize().cy, r.bottom - r.top);
       }},
  };
  size_t files = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::SetWindowPos(other.hwnd(), form.hwnd(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    c.keys();
    Pump(150);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(folder.Files().size(), ++files) << "no file written";
    c.check();
  }

  // The custom area: the overlay comes, by Alt+C and by Enter; Esc leaves it with no file.
  for (const Keys& keys : {alt('C'), focusAnd(form.cmdCustom, VK_RETURN)}) {
    keys();
    ASSERT_TRUE(overlay.Visible());
    PressKey(VK_ESCAPE);
    Pump(150);
    EXPECT_FALSE(overlay.Loaded());
    EXPECT_EQ(folder.Files().size(), files);
  }

  // Select Folder...: the chooser, by Alt+S and by Space; a choice is the folder.
  for (const Keys& keys : {alt('S'), focusAnd(form.cmdFolder, VK_SPACE)}) {
    DialogDriver driver(DialogDriver::ChooseFolder(chosen.Path()));
    keys();
    Pump(50);
    EXPECT_TRUE(driver.Seen()) << "no folder chooser";
    EXPECT_NE(driver.Texts().find("Automatically Save Images To..."), std::string::npos) << driver.Texts();
    EXPECT_EQ(form.lblSaveTo.Caption(), chosen.Path());
    form.lblSaveTo.SetCaption(folder.Path());
  }
}

TEST_F(Keyboard, ScreenReaderReadsTheCommandsAsPushButtonsThatRunTheirCapture) {
  struct Case {
    const forms::Command& command;
    const char* name;
    const char* shortcut;
  } cases[] = {
      {form.cmdEntire, "Capture Entire Screen", "Alt+E"},
      {form.cmdActive, "Capture Active Window", "Alt+A"},
      {form.cmdCustom, "Capture Custom Area", "Alt+C"},
      {form.cmdFolder, "Select Folder...", "Alt+S"},
      {form.cmdFiles, "Show Files...", "Alt+O"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handles::ComPtr<IAccessible> object = ClientObject(c.command.hwnd());
    ASSERT_TRUE(object);
    Read read = ReadObject(object.get());
    EXPECT_EQ(read.name, c.name);
    EXPECT_EQ(read.role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(read.shortcut, c.shortcut);
    EXPECT_EQ(read.action, "Press");
    EXPECT_TRUE(read.state & STATE_SYSTEM_FOCUSABLE);
    EXPECT_FALSE(read.state & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE));
    long left = 0, top = 0, width = 0, height = 0;
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    ASSERT_EQ(object->accLocation(&left, &top, &width, &height, self), S_OK);
    RECT r;
    ::GetWindowRect(c.command.hwnd(), &r);
    EXPECT_EQ(left, r.left);
    EXPECT_EQ(top, r.top);
    EXPECT_EQ(width, r.right - r.left);
    EXPECT_EQ(height, r.bottom - r.top);
  }

  // From the window down, as a reader walks it: the five among the window's objects.
  std::vector<Read> all;
  handles::ComPtr<IAccessible> window = ClientObject(form.hwnd());
  ASSERT_TRUE(window);
  Walk(window.get(), all);
  std::vector<std::string> buttons;
  for (const Read& read : all)
    if (read.role == ROLE_SYSTEM_PUSHBUTTON) buttons.push_back(read.name);
  EXPECT_EQ(buttons, (std::vector<std::string>{"Capture Entire Screen", "Capture Active Window",
                                               "Capture Custom Area", "Select Folder...", "Show Files..."}));
  // The save options and "Stretch Image" as what they are, with their state.
  auto find = [&all](const char* name) {
    auto at = std::find_if(all.begin(), all.end(), [name](const Read& r) { return r.name == name; });
    return at == all.end() ? Read{} : *at;
  };
  ASSERT_TRUE(form.Option1.Value());  // these tests save automatically
  EXPECT_EQ(find("Manually Save Each Image").role, ROLE_SYSTEM_RADIOBUTTON);
  EXPECT_EQ(find("Manually Save Each Image").state & STATE_SYSTEM_CHECKED, 0);
  EXPECT_EQ(find("Save Automatically").role, ROLE_SYSTEM_RADIOBUTTON);
  EXPECT_EQ(find("Save Automatically").state & STATE_SYSTEM_CHECKED, STATE_SYSTEM_CHECKED);
  EXPECT_EQ(find("Stretch Image").role, ROLE_SYSTEM_CHECKBUTTON);
  EXPECT_EQ(find("Stretch Image").state & STATE_SYSTEM_CHECKED, STATE_SYSTEM_CHECKED);
  EXPECT_EQ(find("Stretch Image").action, "Uncheck");

  // Focus is announced, and shown in the state.
  {
    EventHook hook(EVENT_OBJECT_FOCUS);
    ASSERT_TRUE(BringToFront(form.hwnd()));
    ::SetFocus(form.cmdCustom.hwnd());
    Pump(100);
    EXPECT_TRUE(hook.Saw(form.cmdCustom.hwnd()));
    EXPECT_TRUE(ReadObject(ClientObject(form.cmdCustom.hwnd()).get()).state & STATE_SYSTEM_FOCUSED);
  }

  // The default action runs the capture, after the reader's call has returned.
  handles::ComPtr<IAccessible> entire = ClientObject(form.cmdEntire.hwnd());
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  ASSERT_EQ(entire->accDoDefaultAction(self), S_OK);
  EXPECT_TRUE(folder.Files().empty());
  Pump(300);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
}

TEST_F(Keyboard, ScreenReaderReadsThePreviewAsAPictureWithTheCapturesSize) {
  handles::ComPtr<IAccessible> preview = ClientObject(form.picScreen.hwnd());
  ASSERT_TRUE(preview);
  Read read = ReadObject(preview.get());
  EXPECT_EQ(read.name, "Image Preview");
  EXPECT_EQ(read.role, ROLE_SYSTEM_GRAPHIC);
  EXPECT_EQ(read.description, "No capture");
  EventHook hook(EVENT_OBJECT_NAMECHANGE);
  form.picScreen.SetPicture(MakePicture(64, 48, PatternColor));
  Pump(50);
  EXPECT_TRUE(hook.Saw(form.picScreen.hwnd())) << "no name change";
  // The object a reader holds already tells the new size.
  EXPECT_EQ(ReadObject(preview.get()).description, "64 x 48 capture");
}
