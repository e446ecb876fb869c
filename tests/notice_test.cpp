// The notice after a saved capture: its text, the icon it comes from, the option that turns
// it off, and the folder a click on it opens.
#include <gtest/gtest.h>

#include <string>

#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/modNotice.h"
#include "mainwindow/modTrayIcon.h"
#include "options/modOptions.h"
#include "save/modBrowse.h"
#include "support/commands.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

std::wstring g_opened;
void RecordOpen(const std::wstring& arguments) { g_opened = arguments; }

class Notice : public FreshCaptureCommands {
 protected:
  void SetUp() override {
    FreshCaptureCommands::SetUp();
    form.picScreen.SetPicture(MakePicture(20, 10, PatternColor));
    modBrowse::SequenceNumber = 3;
    modNotice::OpenFileManager = RecordOpen;
    g_opened.clear();
    Pump(50);
  }
  void TearDown() override {
    modNotice::OpenFileManager = saved;
    form.picScreen.SetPicture(picture::Picture{});
    FreshCaptureCommands::TearDown();
  }
  void Report(UINT event) {
    ::SendMessageA(form.hwnd(), modTrayIcon::WM_TRAYICON, modTrayIcon::TrayIconData.uID, event);
    Pump(50);
  }

  void (*saved)(const std::wstring&) = modNotice::OpenFileManager;
};

}  // namespace

TEST(NoticeText, NamesTheFileOverItsFolderAndKeepsTheEndOfWhatIsTooLong) {
  struct Case {
    std::string path;
    std::wstring title, body;
  } cases[] = {
      {"C:\\shots\\capture3.png", L"Saved capture3.png", L"C:\\shots"},
      {"C:\\capture0.bmp", L"Saved capture0.bmp", L"C:\\"},
      {"Z:\\tmp\\Снимки экрана\\снимок0.bmp", L"Saved снимок0.bmp", L"Z:\\tmp\\Снимки экрана"},
  };
  for (const Case& c : cases) {
    modNotice::Text text = modNotice::ForSavedFile(c.path);
    EXPECT_EQ(text.title, c.title) << c.path;
    EXPECT_EQ(text.body, c.body) << c.path;
    NOTIFYICONDATAW record = modNotice::Record(nullptr, 1, text);
    EXPECT_EQ(std::wstring(record.szInfoTitle), c.title);
    EXPECT_EQ(std::wstring(record.szInfo), c.body);
    EXPECT_EQ(record.uFlags, static_cast<UINT>(NIF_INFO));
  }
  // A folder longer than the record holds: its end, after an ellipsis.
  std::string deep = "C:\\" + std::string(300, 'a') + "\\end";
  NOTIFYICONDATAW record = modNotice::Record(nullptr, 1, modNotice::ForSavedFile(deep + "\\capture0.bmp"));
  std::wstring body = record.szInfo;
  EXPECT_EQ(body.size(), std::size(record.szInfo) - 1);
  EXPECT_EQ(body.front(), L'\x2026');
  EXPECT_EQ(body.substr(body.size() - 5), L"a\\end");
  EXPECT_EQ(modNotice::SelectArguments("C:\\shots\\capture3.png"), L"/select,\"C:\\shots\\capture3.png\"");
}

// The notice comes from the icon of the notification area, which stays; a click on it opens
// the folder with the file selected. With the window shown and no icon yet, there is none.
TEST_F(Notice, ASaveShowsItFromTheIconAndAClickOpensItsFolder) {
  modBrowse::SaveImageAutomatically();
  ASSERT_TRUE(FileExists(folder.Path() + "\\capture3.bmp"));
  EXPECT_FALSE(IconPresent()) << "an icon only for the notice";

  form.MinimizeToTray();
  modBrowse::SaveImageAutomatically();
  ASSERT_TRUE(FileExists(folder.Path() + "\\capture4.bmp"));
  Report(NIN_BALLOONTIMEOUT);
  EXPECT_TRUE(IconPresent());
  Report(NIN_BALLOONUSERCLICK);
  EXPECT_EQ(g_opened, L"/select,\"" + forms::Widen(folder.Path()) + L"\\capture4.bmp\"");
  EXPECT_TRUE(IconPresent());
}

// Turned off, or for a save that failed (which has its message box), a click on what the shell
// may still show opens nothing new.
TEST_F(Notice, TheOptionTurnsItOffAndAFailedSaveShowsNone) {
  form.MinimizeToTray();
  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mmuNotices.Id(), 0);
  EXPECT_FALSE(modOptions::ShowNotifications.value);
  modBrowse::SaveImageAutomatically();
  ASSERT_TRUE(FileExists(folder.Path() + "\\capture3.bmp"));
  Report(NIN_BALLOONUSERCLICK);
  EXPECT_EQ(g_opened, L"");

  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mmuNotices.Id(), 0);
  form.lblSaveTo.SetCaption(folder.Path() + "\\gone");
  {
    DialogDriver told(DialogDriver::Press(IDOK));
    modBrowse::SaveImageAutomatically();
    Pump(50);
    EXPECT_TRUE(told.Seen()) << "a failed save has its message box";
  }
  Report(NIN_BALLOONUSERCLICK);
  EXPECT_EQ(g_opened, L"") << "a notice for a file that was not written";
}
