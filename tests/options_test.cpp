// The Tools menu's options: their items, check marks and start values, and that each choice
// is remembered in the registry for the next run, whatever a damaged value says.
#include <gtest/gtest.h>

#include <string>

#include "mainwindow/frmMain.h"
#include "options/modOptions.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
    Restart();
  }
  void TearDown() override {
    ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
    UnloadMainWindow();  // the next test reads the start values again
  }
  // What a new run does: the window built afresh, reading the registry.
  void Restart() {
    UnloadMainWindow();
    form.Show();
    Pump(50);
  }
  HMENU Tools() const { return ::GetSubMenu(::GetMenu(form.hwnd()), 1); }
  std::string Text(UINT position) const {
    char text[128] = {};
    ::GetMenuStringA(Tools(), position, text, sizeof text, MF_BYPOSITION);
    return text;
  }
  bool Checked(UINT position) const { return ::GetMenuState(Tools(), position, MF_BYPOSITION) & MF_CHECKED; }
  // The check marks of the remembered options, as the menu bar shows them.
  std::string Marks() const {
    std::string marks;
    for (UINT position : {2, 3, 4, 5}) marks += Checked(position) ? "x" : "-";
    return marks;
  }
  void Choose(const forms::MenuItem& item) {
    ::SendMessageA(form.hwnd(), WM_COMMAND, item.Id(), 0);
    Pump(30);
  }
  static void Write(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, modOptions::RegistryKey, 0, nullptr, 0, KEY_SET_VALUE,
                                nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    ::RegCloseKey(key);
  }
  static DWORD Stored(const char* name) {
    DWORD value = 99, size = sizeof value;
    ::RegGetValueA(HKEY_CURRENT_USER, modOptions::RegistryKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
  }
  // The check marks of the delay's submenu: none, 3, 5, 10 seconds.
  std::string Delays() const {
    HMENU delays = ::GetSubMenu(Tools(), 8);
    std::string marks;
    for (int position = 0; position < ::GetMenuItemCount(delays); ++position)
      marks += ::GetMenuState(delays, static_cast<UINT>(position), MF_BYPOSITION) & MF_CHECKED ? "x" : "-";
    return marks;
  }
  frmMain& form = frmMain::Instance();
};

}  // namespace

TEST_F(Options, ToolsMenuHoldsTheOptionsAtTheirStartValues) {
  ASSERT_EQ(::GetMenuItemCount(Tools()), 9);
  EXPECT_EQ(Text(0), "Minimize to System Tray");
  EXPECT_TRUE(::GetMenuState(Tools(), 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(Text(2), "Copy Captures to Clipboard");
  EXPECT_EQ(Text(3), "Save as PNG");
  EXPECT_EQ(Text(4), "Print Screen Keys");
  EXPECT_EQ(Text(5), "Show Notifications");
  EXPECT_EQ(Text(6), "Start with Windows");
  EXPECT_EQ(Text(7), "Edit Each Capture");
  EXPECT_EQ(Text(8), "Capture Delay");
  EXPECT_EQ(Delays(), "x---") << "no delay at first";
  EXPECT_FALSE(Checked(0));
  EXPECT_FALSE(Checked(7)) << "captures go straight to the save step at first";
  EXPECT_EQ(Marks(), "x-xx");
  EXPECT_EQ(form.Label3.Caption(), ".bmp");
}

TEST_F(Options, EachClickTogglesItsItemAndTheNextRunRemembersIt) {
  Choose(form.mmuClipboard);
  Choose(form.mmuSavePng);
  EXPECT_EQ(Marks(), "-xxx");
  EXPECT_EQ(form.Label3.Caption(), ".png");
  EXPECT_EQ(Stored("CopyToClipboard"), 0u);
  EXPECT_EQ(Stored("SaveAsPng"), 1u);
  Restart();
  EXPECT_EQ(Marks(), "-xxx");
  EXPECT_EQ(form.Label3.Caption(), ".png");

  Choose(form.mmuHotKeys);
  Choose(form.mmuSavePng);
  Choose(form.mmuClipboard);
  Choose(form.mmuNotices);
  EXPECT_EQ(Marks(), "x---");
  EXPECT_EQ(form.Label3.Caption(), ".bmp");
  Restart();
  EXPECT_EQ(Marks(), "x---");
  EXPECT_EQ(Stored("PrintScreenKeys"), 0u);
  EXPECT_EQ(Stored("ShowNotifications"), 0u);
  EXPECT_EQ(form.Label3.Caption(), ".bmp");

  Choose(form.mmuEditEach);
  EXPECT_TRUE(modOptions::EditEachCapture.value);
  EXPECT_EQ(Stored("EditEachCapture"), 1u);
  Restart();
  EXPECT_TRUE(Checked(7));
  Choose(form.mmuEditEach);
  EXPECT_FALSE(modOptions::EditEachCapture.value);

  Choose(form.mmuDelay5);
  EXPECT_EQ(Delays(), "--x-");
  EXPECT_EQ(Stored("CaptureDelay"), 5u);
  Restart();
  EXPECT_EQ(Delays(), "--x-");
  EXPECT_EQ(modOptions::CaptureDelay, 5u);
  Choose(form.mmuDelayNone);
  EXPECT_EQ(Delays(), "x---");
}

TEST_F(Options, DamagedValuesGiveTheStartValues) {
  // Each the opposite of its start value, had it been read as a choice.
  DWORD seven = 7, one = 1;
  Write("CopyToClipboard", REG_SZ, "0", 2);
  Write("SaveAsPng", REG_DWORD, &seven, sizeof seven);
  Write("PrintScreenKeys", REG_BINARY, &one, 1);
  Write("ShowNotifications", REG_DWORD, &seven, sizeof seven);
  Write("CaptureDelay", REG_DWORD, &seven, sizeof seven);  // not one of the choices
  Restart();
  EXPECT_EQ(Marks(), "x-xx");
  EXPECT_EQ(Delays(), "x---");
  // A sound value beside them is read.
  Write("SaveAsPng", REG_DWORD, &one, sizeof one);
  Restart();
  EXPECT_EQ(Marks(), "xxxx");
}

// Where the system opens its own snipping tool for Print Screen, the item says so whenever
// the menu opens; Alt and Ctrl+Print Screen are not affected, and a key turned off says nothing.
TEST_F(Options, PrintScreenTakenByTheSystemsSnippingToolIsNamed) {
  const char* keyboard = "Control Panel\\Keyboard";
  const char* value = "PrintScreenKeyForSnippingEnabled";
  auto shown = [&] {
    ::SendMessageA(form.hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Tools()), 1);
    return Text(4);
  };
  DWORD on = 1, off = 0;
  struct Case {
    DWORD type;
    const void* data;
    DWORD size;
    const char* caption;
  } cases[] = {
      {REG_DWORD, &on, sizeof on, "Print Screen Keys (Print Screen opens the system's snipping tool)"},
      {REG_DWORD, &off, sizeof off, "Print Screen Keys"},
      {REG_SZ, "1", 2, "Print Screen Keys"},  // damaged: read as off
  };
  for (const Case& c : cases) {
    ::RegSetKeyValueA(HKEY_CURRENT_USER, keyboard, value, c.type, c.data, c.size);
    EXPECT_EQ(shown(), c.caption);
  }
  ::RegSetKeyValueA(HKEY_CURRENT_USER, keyboard, value, REG_DWORD, &on, sizeof on);
  Choose(form.mmuHotKeys);
  EXPECT_EQ(shown(), "Print Screen Keys");
  Choose(form.mmuHotKeys);
  EXPECT_EQ(shown(), "Print Screen Keys (Print Screen opens the system's snipping tool)");
  ::RegDeleteKeyValueA(HKEY_CURRENT_USER, keyboard, value);
  EXPECT_EQ(shown(), "Print Screen Keys");
}
