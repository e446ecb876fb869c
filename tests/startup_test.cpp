// Start with Windows: the run entry written, read back and removed; the tick shows what the
// registry says; a refused write is told and changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "startup/modStartup.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

class StartWithWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    Forget();
    UnloadMainWindow();
    form.Show();
    Pump(50);
  }
  void TearDown() override {
    modStartup::RunKey = kRunKey;
    Forget();
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kVolatile);
    UnloadMainWindow();
  }
  static void Forget() { ::RegDeleteKeyValueA(HKEY_CURRENT_USER, kRunKey, modStartup::ValueName); }
  static void Write(DWORD type, const std::wstring& text) {
    ::RegSetKeyValueW(HKEY_CURRENT_USER, forms::Widen(kRunKey).c_str(), forms::Widen(modStartup::ValueName).c_str(),
                      type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  // The entry's text, or "(none)".
  static std::wstring Stored() {
    wchar_t text[1024] = {};
    DWORD size = sizeof text;
    if (::RegGetValueW(HKEY_CURRENT_USER, forms::Widen(kRunKey).c_str(), forms::Widen(modStartup::ValueName).c_str(),
                       RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
      return L"(none)";
    return text;
  }
  static std::wstring ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
  }
  // The tick as the Tools menu shows it when it opens.
  bool Ticked() {
    HMENU tools = ::GetSubMenu(::GetMenu(form.hwnd()), 1);
    ::SendMessageA(form.hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(tools), 1);
    return ::GetMenuState(tools, form.mmuStartup.Id(), MF_BYCOMMAND) & MF_CHECKED;
  }
  void Click() {
    ::SendMessageA(form.hwnd(), WM_COMMAND, form.mmuStartup.Id(), 0);
    Pump(30);
  }

  static constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  // Directly under Software, which is always there and lasting: a volatile key made with
  // missing parents makes those parents volatile too, and then the registry refuses every
  // lasting key under them (the options' key among them) until the session ends.
  static constexpr const char* kVolatile = "Software\\PictorelVolatileForTest";
  frmMain& form = frmMain::Instance();
};

}  // namespace

TEST_F(StartWithWindows, TheTickWritesAndRemovesTheEntryForThisProgramFile) {
  EXPECT_FALSE(Ticked()) << "on at first";
  Click();
  EXPECT_EQ(Stored(), L"\"" + ThisProgram() + L"\" /tray");
  EXPECT_TRUE(Ticked());
  Click();
  EXPECT_EQ(Stored(), L"(none)");
  EXPECT_FALSE(Ticked());
}

TEST_F(StartWithWindows, TheTickShowsWhatTheRegistrySays) {
  std::wstring upper = ThisProgram();
  for (wchar_t& c : upper) c = static_cast<wchar_t>(::towupper(c));
  struct Case {
    DWORD type;
    std::wstring text;
    bool ticked;
  } cases[] = {
      {REG_SZ, L"\"" + ThisProgram() + L"\" /tray", true},
      {REG_EXPAND_SZ, L"\"" + ThisProgram() + L"\" /tray", true},
      {REG_SZ, L"\"" + upper + L"\" /tray", true},  // the same file
      {REG_SZ, L"\"C:\\Old place\\vmPictorel.exe\" /tray", false},  // a copy moved elsewhere
      {REG_SZ, L"\"" + ThisProgram() + L"\"", false},  // would open the window at sign-in
      {REG_BINARY, L"\"" + ThisProgram() + L"\" /tray", false},
  };
  for (const Case& c : cases) {
    Write(c.type, c.text);
    EXPECT_EQ(Ticked(), c.ticked) << c.type << " " << forms::Narrow(c.text.c_str());
  }
  // Ticking a copy moved elsewhere points the entry here.
  Write(REG_SZ, L"\"C:\\Old place\\vmPictorel.exe\" /tray");
  Click();
  EXPECT_EQ(Stored(), L"\"" + ThisProgram() + L"\" /tray");
  EXPECT_TRUE(Ticked());
}

// A key whose parent lives only in memory refuses a lasting child: a real refusal.
TEST_F(StartWithWindows, ARefusedWriteIsToldAndTheTickStaysAsItWas) {
  HKEY volatileKey = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kVolatile, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &volatileKey, nullptr),
            ERROR_SUCCESS);
  ::RegCloseKey(volatileKey);
  const std::string refused = std::string(kVolatile) + "\\Run";
  modStartup::RunKey = refused.c_str();
  std::string told;
  {
    DialogDriver driver(DialogDriver::Press(IDOK));
    Click();
    Pump(50);
    told = driver.Texts();
  }
  EXPECT_NE(told.find("Vellamoor Pictorel could not be set to start with Windows:"), std::string::npos) << told;
  EXPECT_FALSE(Ticked());
  HKEY run = nullptr;
  EXPECT_NE(::RegOpenKeyExA(HKEY_CURRENT_USER, refused.c_str(), 0, KEY_READ, &run), ERROR_SUCCESS);
  if (run) ::RegCloseKey(run);
}
