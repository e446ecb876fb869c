// Saving from the main window: names and numbers, both modes, the real folder chooser,
// and every failure leaving the files and the state as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "mainwindow/frmMain.h"
#include "save/modBrowse.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

// Each test starts with the main window shown, the sequence name "capture", the temporary folder
// under Save To, manual mode (Option2), a 40x30 pattern picture and sequence number 0. TearDown
// puts back the mode and name and clears the picture, because the form is one shared instance that
// the next test reuses.
class Saving : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Show();
    form.txtFileName.SetText("capture");
    form.lblSaveTo.SetCaption(folder.Path());
    form.Option2.SetValue(true);
    form.picScreen.SetPicture(picture);
    // SequenceNumber is global state that outlives a test, so every test that expects names from 0
    // depends on this reset.
    modBrowse::SequenceNumber = 0;
    Pump(50);
  }
  void TearDown() override {
    form.Option2.SetValue(true);
    form.txtFileName.SetText("capture");
    // An empty picture is put back, so a later test that forgets to set one meets the "nothing to
    // save" case rather than this test's picture.
    form.picScreen.SetPicture(picture::Picture{});
    form.Hide();
    Pump(30);
  }
  void Automatic() { form.Option1.SetValue(true); }
  // Runs `save` with `action` answering the dialog it opens; answers what the dialog showed.
  template <typename Save>
  std::string WithDialog(DialogDriver::Action action, Save save) {
    // The driver exists before `save` runs so that it is already watching when the dialog opens,
    // and it stays alive through the pump that lets the dialog come up and be answered.
    DialogDriver driver(std::move(action));
    save();
    Pump(50);
    EXPECT_TRUE(driver.Seen()) << "no dialog opened";
    if (driver.Seen()) {
      // The owner is checked only when a dialog was seen, so a missing dialog gives one failure
      // and not a second, misleading one.
      EXPECT_EQ(driver.Owner(), form.hwnd());
    }
    return driver.Texts();
  }
  // A message box is expected: answers its text.
  std::string Told(bool (*save)()) { return WithDialog(DialogDriver::Press(IDOK), save); }

  // One window for the whole program: state left on it by one test is seen by the next, which is
  // why SetUp and TearDown set every control the tests touch.
  frmMain& form = frmMain::Instance();
  TempFolder folder;
  // The reference image that the read-back checks compare saved files against.
  picture::Picture picture = MakePicture(40, 30, PatternColor);
};

}  // namespace

// Two automatic saves write capture0 and capture1. Renaming then gives shot2, not shot0, because
// the number belongs to the run and not to the name; after three saves it stands at 3.
TEST_F(Saving, AutomaticRunNamesFilesInSequence) {
  Automatic();
  modBrowse::SaveImageAutomatically();
  modBrowse::SaveImageAutomatically();
  form.txtFileName.SetText("shot");  // the number goes on
  modBrowse::SaveImageAutomatically();
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"capture0.bmp", "capture1.bmp", "shot2.bmp"}));
  EXPECT_EQ(modBrowse::SequenceNumber, 3);
  // The pixels read back from the file must equal the picture's own pixels, not merely form a
  // valid bitmap.
  EXPECT_TRUE(ReadBitmapFile(folder.Path() + "\\capture1.bmp").data == ReadPicture(picture).data);
}

// With no name the number alone is the file name, giving 0.bmp then 1.bmp.
TEST_F(Saving, EmptyNameNumbersAlone) {
  Automatic();
  form.txtFileName.SetText("");
  modBrowse::SaveImageAutomatically();
  modBrowse::SaveImageAutomatically();
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"0.bmp", "1.bmp"}));
}

// With capture0.bmp already there, the first save skips to capture1 and the second writes
// capture2. The skipped name still uses up its number, so the count ends at 3 after two saves.
TEST_F(Saving, AnExistingFileIsSkippedNeverOverwritten) {
  Automatic();
  std::string earlier = folder.Path() + "\\capture0.bmp";
  // CREATE_NEW with nothing written leaves a zero-byte file, so a size of 0 afterwards proves it
  // was not overwritten.
  HANDLE file = ::CreateFileA(earlier.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ::CloseHandle(file);
  modBrowse::SaveImageAutomatically();
  modBrowse::SaveImageAutomatically();
  EXPECT_EQ(ReadFileBytes(earlier).size(), 0u) << "the earlier run's file is untouched";
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"capture0.bmp", "capture1.bmp", "capture2.bmp"}));
  EXPECT_EQ(modBrowse::SequenceNumber, 3);
}

// Cancelling the manual folder chooser must write no file, leave the number at 0 and leave Save To
// as it was.
TEST_F(Saving, ManualCancelWritesNothingAndKeepsTheNumber) {
  std::string texts = WithDialog(DialogDriver::Press(IDCANCEL), modBrowse::SaveImageManually);
  EXPECT_NE(texts.find("Save Image..."), std::string::npos) << texts;
  EXPECT_TRUE(folder.Files().empty());
  EXPECT_EQ(modBrowse::SequenceNumber, 0);
  EXPECT_EQ(form.lblSaveTo.Caption(), folder.Path());
}

// Choosing a folder in a manual save writes capture0 there and makes it the Save To folder. The
// automatic save that follows writes capture1 into the same folder, and nothing reaches the
// fixture's folder.
TEST_F(Saving, FolderPickedManuallyIsShownAndUsedByAutomaticSaving) {
  TempFolder chosen;
  WithDialog(DialogDriver::ChooseFolder(chosen.Path()), modBrowse::SaveImageManually);
  EXPECT_EQ(form.lblSaveTo.Caption(), chosen.Path());
  Automatic();
  modBrowse::SaveImageAutomatically();
  EXPECT_EQ(chosen.Files(), (std::vector<std::string>{"capture0.bmp", "capture1.bmp"}));
  EXPECT_TRUE(folder.Files().empty());
}

TEST_F(Saving, SelectFolderButtonSetsTheFolderOnlyOnAChoice) {
  TempFolder chosen;
  // The image's rectangle is relative to the frmSave client area, so it is offset by that area's
  // screen origin. For example r = {10,20,42,52} gives a click at origin + (26,36), the image's
  // centre.
  RECT r = form.imgFolder.PixelRect();
  POINT at = ScreenOrigin(form.frmSave.hwnd());
  auto click = [&] { ClickMouse(at.x + (r.left + r.right) / 2, at.y + (r.top + r.bottom) / 2); };
  // A cancelled choice must show the chooser's title and leave Save To unchanged. A real choice
  // then sets it without changing the mode or the number, because no image is saved.
  std::string texts = WithDialog(DialogDriver::Press(IDCANCEL), click);
  EXPECT_NE(texts.find("Automatically Save Images To..."), std::string::npos) << texts;
  EXPECT_EQ(form.lblSaveTo.Caption(), folder.Path());
  WithDialog(DialogDriver::ChooseFolder(chosen.Path()), click);
  EXPECT_EQ(form.lblSaveTo.Caption(), chosen.Path());
  EXPECT_TRUE(form.Option2.Value()) << "the mode stays";
  EXPECT_EQ(modBrowse::SequenceNumber, 0);
}

// A drive root keeps its single backslash: the caption stays "C:\" and the file path joins without
// doubling it, giving C:\pictorel-root-test-0.bmp.
TEST_F(Saving, DriveRootKeepsItsBackslashAndGetsTheFile) {
  // Drive C: of the test prefix; a name no other run uses.
  form.txtFileName.SetText("pictorel-root-test-");
  WithDialog(DialogDriver::ChooseFolder("C:\\"), modBrowse::SaveImageManually);
  EXPECT_EQ(form.lblSaveTo.Caption(), "C:\\");
  EXPECT_TRUE(FileExists("C:\\pictorel-root-test-0.bmp"));
  ::DeleteFileA("C:\\pictorel-root-test-0.bmp");
}

TEST_F(Saving, BadSequenceNamesAreRefusedBeforeAnythingHappens) {
  // Reserved characters, device names and a control character. Each must be refused in both modes
  // with a message containing "cannot", and the number must stay at 1 each time, which shows the
  // refusal comes before any numbering.
  for (const char* name : {"a:b", "x/y", "back\\slash", "what?", "st*r", "CON", "nul", "LPT", "tab\there"}) {
    SCOPED_TRACE(name);
    form.txtFileName.SetText(name);
    modBrowse::SequenceNumber = 1;  // LPT + 1 names a device too
    form.Option2.SetValue(true);
    // Manual mode: the message comes instead of the folder chooser.
    EXPECT_NE(Told(modBrowse::SaveImageManually).find("cannot"), std::string::npos);
    Automatic();
    // After the manual check the same name is tried again in automatic mode, where no chooser
    // would open.
    EXPECT_NE(Told(modBrowse::SaveImageAutomatically).find("cannot"), std::string::npos);
    EXPECT_EQ(modBrowse::SequenceNumber, 1);
  }
  // Across every refused name, not one file may have been written.
  EXPECT_TRUE(folder.Files().empty());
}

// With no picture the user is told "no capture" and the number stays at 0. At INT_MAX (2147483647)
// there is no next number, so the message quotes that number and the number is left as it was.
TEST_F(Saving, NothingToSaveOrNoNumberLeftTellsTheUserAndChangesNothing) {
  Automatic();
  form.picScreen.SetPicture(picture::Picture{});
  EXPECT_NE(Told(modBrowse::SaveImageAutomatically).find("no capture"), std::string::npos);
  EXPECT_EQ(modBrowse::SequenceNumber, 0);

  form.picScreen.SetPicture(picture);
  modBrowse::SequenceNumber = INT_MAX;
  EXPECT_NE(Told(modBrowse::SaveImageAutomatically).find("2147483647"), std::string::npos);
  EXPECT_EQ(modBrowse::SequenceNumber, INT_MAX);
  EXPECT_TRUE(folder.Files().empty());
}

TEST_F(Saving, FailedWritesLeaveNoFileAndTheStateAsItWas) {
  Automatic();
  // The "deleted" folder is never created, so it always fails. The full and read-only file systems
  // take part only when PICTOREL_PLACES is set and their "-mounted" marker files exist.
  std::vector<std::string> places = {folder.Path() + "\\deleted"};
  std::string full = Place("full"), readonly = Place("readonly");
  const char* dir = std::getenv("PICTOREL_PLACES");
  if (dir && FileExists(Place("full-mounted"))) places.push_back(full);
  if (dir && FileExists(Place("readonly-mounted"))) places.push_back(readonly);
  if (places.size() < 3) std::printf("note: the full and read-only file systems are not mounted here\n");
  form.picScreen.SetPicture(MakePicture(400, 300, PatternColor));  // 480 KB: more than "full" holds
  for (const std::string& place : places) {
    SCOPED_TRACE(place);
    form.lblSaveTo.SetCaption(place);
    std::string told = Told(modBrowse::SaveImageAutomatically);
    // Every failure must name the exact path it tried, which is place\capture0.bmp because the
    // number never moves past 0.
    EXPECT_NE(told.find(place + "\\capture0.bmp"), std::string::npos) << told;
    EXPECT_EQ(modBrowse::SequenceNumber, 0);
    EXPECT_EQ(form.lblSaveTo.Caption(), place);
  }
  // Directories are not counted, so "." and ".." do not count, and any file found here is a
  // partial write left on the full disk.
  if (dir && FileExists(Place("full-mounted"))) {
    WIN32_FIND_DATAA found;
    HANDLE any = ::FindFirstFileA((full + "\\*.*").c_str(), &found);
    int files = 0;
    if (any != INVALID_HANDLE_VALUE) {
      // The do-while also counts the entry that FindFirstFileA returned, before FindNextFileA
      // moves on.
      do files += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY); while (::FindNextFileA(any, &found));
      ::FindClose(any);
    }
    EXPECT_EQ(files, 0) << "no partial file on the full disk";
  }
  // The next good save still works.
  form.lblSaveTo.SetCaption(folder.Path());
  // This save writes capture0 in the good folder, which proves that none of the failed attempts
  // advanced the number.
  modBrowse::SaveImageAutomatically();
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
}

namespace {

// The first call with length -1 returns the size including the terminator, the second fills the
// string, and pop_back drops the terminator: "ab" gives 3, then 2 characters, and "" gives an
// empty string.
std::wstring Wide(const std::string& utf8) {
  std::wstring wide(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0)), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
  wide.pop_back();
  return wide;
}

// The names of the files in a folder, as the system spells them.
std::vector<std::wstring> WideFiles(const std::wstring& folder) {
  // Only files are listed, and they are sorted so the comparison does not depend on the order the
  // system returns them. A folder that cannot be searched gives an empty list.
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A folder and a sequence name outside any single-byte code page: chosen in the real folder
// chooser, shown under "Save To:" as chosen, and saved into under their own names.
TEST_F(Saving, FoldersAndNamesInOtherScriptsKeepTheirNames) {
  struct Case { const char* folder; const char* name; const wchar_t* files[2]; } cases[] = {
      {"Снимки экрана", "снимок", {L"снимок0.bmp", L"снимок1.bmp"}},
      {"截图", "截图", {L"截图0.bmp", L"截图1.bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::string dir = folder.Path() + "\\" + c.folder;
    // The folder is made and read through the wide API, so the check does not depend on how the
    // narrow path is converted.
    std::wstring wideDir = Wide(dir);
    // Stops this test if the folder exists already or cannot be made, since every later check
    // depends on it.
    ASSERT_TRUE(::CreateDirectoryW(wideDir.c_str(), nullptr));
    form.Option2.SetValue(true);
    form.txtFileName.SetText(c.name);
    // Reset for each case, because otherwise the second case would start at 2 and its expected
    // file names would not match.
    modBrowse::SequenceNumber = 0;
    // The manual save writes name0 and sets Save To; the automatic save then writes name1, which
    // gives the two names expected below.
    WithDialog(DialogDriver::ChooseFolder(dir), modBrowse::SaveImageManually);
    EXPECT_EQ(form.lblSaveTo.Caption(), dir);
    Automatic();
    modBrowse::SaveImageAutomatically();
    EXPECT_EQ(WideFiles(wideDir), (std::vector<std::wstring>{c.files[0], c.files[1]}));
    EXPECT_TRUE(ReadBitmapFile(dir + "\\" + c.name + "1.bmp").data == ReadPicture(picture).data);

    // The label shows the folder's own characters, as the wide text draws them.
    form.Refresh();
    Pump(50);
    const forms::Label& label = form.lblSaveTo;
    RECT r = label.PixelRect();
    // The reference is drawn on a surface of the label's size with the label's own font, the
    // button-text colour and the label's format flags. A pixel that differs means the label drew
    // other characters.
    Pixels expected = DrawnOnFace(r.right - r.left, r.bottom - r.top, [&](HDC dc) {
      handles::Selection font(dc, label.Font());
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
      RECT box{0, 0, r.right - r.left, r.bottom - r.top};
      ::DrawTextW(dc, wideDir.c_str(), -1, &box, forms::Label::kTextFormat);
    });
    Pixels shown = ReadClient(form.frmSave.hwnd(), r);
    // Every differing pixel is counted, but only the first five are reported, because the
    // post-increment lets counts 0 to 4 through.
    int wrong = 0;
    for (int y = 0; y < shown.height; ++y)
      for (int x = 0; x < shown.width; ++x)
        if (shown.at(x, y) != expected.at(x, y) && wrong++ < 5)
          ADD_FAILURE() << "\"Save To:\" at " << x << "," << y << ": " << std::hex << shown.at(x, y)
                        << " instead of " << expected.at(x, y);
    EXPECT_EQ(wrong, 0);

    // The files are removed first because RemoveDirectoryW fails on a folder that is not empty.
    for (const wchar_t* file : c.files) ::DeleteFileW((wideDir + L"\\" + file).c_str());
    EXPECT_TRUE(::RemoveDirectoryW(wideDir.c_str()));
  }
}
