// Pictures opened from elsewhere into the editor through the main window: files dropped on it
// and on an editor, File > Open Picture's dialog (Ctrl+O), the clipboard (Ctrl+V). The editor
// shows the file's pixels, its Save writes a new capture, and the file stays as it was; what
// cannot be read is told, naming it, and changes nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "editorwindow/frmEditor.h"
#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "options/modOptions.h"
#include "picture/clipboard.h"
#include "picture/savepicture.h"
#include "picture/savepng.h"
#include "save/modBrowse.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

uint32_t First(int x, int y) { return PatternColor(x, y); }
uint32_t Second(int x, int y) { return PatternColor(y, x) ^ 0x5a5a5au; }

// The pixels of `shown` that differ from `color` (alpha left out), or -1 for another size.
template <typename Color>
int Differing(const Pixels& shown, int width, int height, Color color) {
  if (shown.width != width || shown.height != height) return -1;
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) differing += (shown.at(x, y) & 0xffffffu) != (color(x, y) & 0xffffffu);
  return differing;
}

// What a file manager sends: a DROPFILES block of wide paths, which the receiver gives back.
void Drop(HWND window, const std::vector<std::string>& paths) {
  std::wstring list;
  for (const std::string& path : paths) list += forms::Widen(path) + L'\0';
  list += L'\0';
  HGLOBAL block = ::GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(drop + 1, list.data(), list.size() * sizeof(wchar_t));
  ::GlobalUnlock(block);
  ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
  Pump(150);
}

void PutOnClipboard(UINT format, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  if (!bytes.empty()) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    ::SetClipboardData(format, block);
  }
  ::CloseClipboard();
}

// The main window saving automatically into a fresh folder; the pictures to open in another.
class Opening : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Show();
    form.txtFileName.SetText("capture");
    form.lblSaveTo.SetCaption(saves.Path());
    form.Option1.SetValue(true);
    modOptions::CopyToClipboard.value = false;
    modBrowse::SequenceNumber = 0;
    form.picScreen.SetPicture(before);
    ASSERT_TRUE(picture::SavePng(MakePicture(120, 80, First), png).ok);
    ASSERT_TRUE(picture::SavePicture(MakePicture(90, 70, Second), bmp).ok);
    Pump(50);
  }
  void TearDown() override {
    for (frmEditor* editor : form.OpenEditors()) editor->Discard();
    form.Option2.SetValue(true);
    form.picScreen.SetPicture(picture::Picture{});
    form.Hide();
    Pump(30);
  }
  Pixels Shown(size_t editor) { return ReadPicture(form.OpenEditors().at(editor)->canvas.Document().Capture()); }
  // The message told while `act` ran; no message at all fails.
  std::string Told(const std::function<void()>& act) {
    DialogDriver told(DialogDriver::Press(IDOK));
    act();
    Pump(200);
    EXPECT_TRUE(told.Seen()) << "nothing was told";
    return told.Texts();
  }
  void ExpectNothingChanged() {
    EXPECT_TRUE(form.OpenEditors().empty());
    EXPECT_TRUE(form.picScreen.GetPicture().SameObject(before));
    EXPECT_TRUE(saves.Files().empty());
    EXPECT_EQ(modBrowse::SequenceNumber, 0);
  }

  frmMain& form = frmMain::Instance();
  TempFolder saves, pictures;
  std::string png = pictures.Path() + "\\first.png", bmp = pictures.Path() + "\\second.bmp";
  picture::Picture before = MakePicture(30, 20, [](int, int) { return 0x123456u; });
};

}  // namespace

// Two files dropped on the main window open an editor each, on their own pixels; a file dropped
// on an editor opens another. Ctrl+S in one writes a new capture of those pixels; the files it
// came from stay byte for byte.
TEST_F(Opening, DroppedFilesOpenAnEditorEachAndSaveWritesANewCapture) {
  const std::vector<uint8_t> pngBytes = ReadFileBytes(png), bmpBytes = ReadFileBytes(bmp);
  Drop(form.hwnd(), {png, bmp});
  ASSERT_EQ(form.OpenEditors().size(), 2u);
  EXPECT_EQ(Differing(Shown(0), 120, 80, First), 0);
  EXPECT_EQ(Differing(Shown(1), 90, 70, Second), 0);
  // Each editor's title names its file.
  auto title = [&](size_t editor) {
    char text[128] = {};
    ::GetWindowTextA(form.OpenEditors().at(editor)->hwnd(), text, sizeof text);
    return std::string(text);
  };
  EXPECT_EQ(title(0), "Vellamoor Pictorel - first.png - 120 x 80 - 100%");
  EXPECT_EQ(title(1), "Vellamoor Pictorel - second.bmp - 90 x 70 - 100%");
  EXPECT_TRUE(form.picScreen.GetPicture().SameObject(before)) << "the preview waits for a save";

  Drop(form.OpenEditors()[1]->hwnd(), {png});
  ASSERT_EQ(form.OpenEditors().size(), 3u);
  EXPECT_EQ(Differing(Shown(2), 120, 80, First), 0);

  frmEditor& second = *form.OpenEditors()[1];
  EXPECT_FALSE(second.Unsaved()) << "a file opened and not marked has nothing to lose";
  ASSERT_TRUE(BringToFront(second.hwnd()));
  SendKey('S', VK_CONTROL);
  Pump(200);
  EXPECT_FALSE(second.Loaded());
  ASSERT_EQ(saves.Files(), std::vector<std::string>{"capture0.bmp"});
  EXPECT_EQ(Differing(ReadBitmapFile(saves.Path() + "\\capture0.bmp"), 90, 70, Second), 0);
  EXPECT_EQ(ReadFileBytes(png), pngBytes);
  EXPECT_EQ(ReadFileBytes(bmp), bmpBytes);
  EXPECT_EQ(FilesIn(pictures.Path()), (std::vector<std::string>{"first.png", "second.bmp"}));
}

// What is not a picture we read, dropped on the main window: the reader's message naming the
// file, and nothing else happens. A good file dropped with it still opens.
TEST_F(Opening, UnreadableFileDroppedIsToldAndChangesNothing) {
  std::vector<uint8_t> good = ReadFileBytes(png);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"truncated.png", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
      {"photo.jpg", {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01, 0x00}},
      {"empty.bmp", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = pictures.Path() + "\\" + c.name;
    {
      HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD written = 0;
      ::WriteFile(file, c.bytes.data(), static_cast<DWORD>(c.bytes.size()), &written, nullptr);
      ::CloseHandle(file);
    }
    const std::string told = Told([&] { Drop(form.hwnd(), {path}); });
    EXPECT_NE(told.find("could not open"), std::string::npos) << told;
    EXPECT_NE(told.find(path), std::string::npos) << told;
    ExpectNothingChanged();
    EXPECT_EQ(ReadFileBytes(path), c.bytes);
  }
  Told([&] { Drop(form.hwnd(), {pictures.Path() + "\\photo.jpg", png}); });
  ASSERT_EQ(form.OpenEditors().size(), 1u);
  EXPECT_EQ(Differing(Shown(0), 120, 80, First), 0);
}

// Ctrl+V in the main window: an editor on the clipboard's bitmap. A clipboard without a picture,
// or with a bitmap whose header lies, is told and opens nothing.
TEST_F(Opening, CtrlVEditsTheClipboardsPicture) {
  ASSERT_TRUE(picture::CopyToClipboard(MakePicture(64, 48, Second), nullptr));
  ASSERT_TRUE(BringToFront(form.hwnd()));
  SendKey('V', VK_CONTROL);
  Pump(200);
  ASSERT_EQ(form.OpenEditors().size(), 1u);
  EXPECT_EQ(Differing(Shown(0), 64, 48, Second), 0);
  form.OpenEditors()[0]->Discard();
  Pump(50);

  PutOnClipboard(CF_TEXT, {'h', 'i', 0});
  ASSERT_TRUE(BringToFront(form.hwnd()));
  EXPECT_NE(Told([] { SendKey('V', VK_CONTROL); }).find("There is no picture on the clipboard."), std::string::npos);
  ExpectNothingChanged();

  BITMAPINFOHEADER huge{sizeof huge, 100000, 100000, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> lying(sizeof huge + 64);
  std::memcpy(lying.data(), &huge, sizeof huge);
  PutOnClipboard(CF_DIB, lying);
  ASSERT_TRUE(BringToFront(form.hwnd()));
  std::string told = Told([] { SendKey('V', VK_CONTROL); });
  EXPECT_NE(told.find("could not open\nthe picture on the clipboard"), std::string::npos) << told;
  ExpectNothingChanged();
}

// The File menu as it opens greys "Paste Picture" without a picture on the clipboard and
// "Edit Capture..." without a capture in the preview; a greyed item's command runs nothing.
TEST_F(Opening, TheFileMenuGreysWhatThereIsNothingFor) {
  auto open = [&] {
    ::SendMessageW(form.hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(::GetSubMenu(form.MenuBar(), 0)), 0);
  };
  auto greyed = [&](const forms::MenuItem& item) {
    return (::GetMenuState(form.MenuBar(), item.Id(), MF_BYCOMMAND) & MF_GRAYED) != 0;
  };
  PutOnClipboard(CF_TEXT, {'h', 'i', 0});
  form.picScreen.SetPicture(picture::Picture{});
  open();
  EXPECT_TRUE(greyed(form.mmuPastePicture));
  EXPECT_TRUE(greyed(form.mmuEditCapture));
  EXPECT_FALSE(greyed(form.mmuOpenPicture));
  ::SendMessageW(form.hwnd(), WM_COMMAND, form.mmuPastePicture.Id(), 0);
  ::SendMessageW(form.hwnd(), WM_COMMAND, form.mmuEditCapture.Id(), 0);
  Pump(100);
  EXPECT_TRUE(form.OpenEditors().empty());

  ASSERT_TRUE(picture::CopyToClipboard(MakePicture(64, 48, Second), nullptr));
  form.picScreen.SetPicture(before);
  open();
  EXPECT_FALSE(greyed(form.mmuPastePicture));
  EXPECT_FALSE(greyed(form.mmuEditCapture));
  ::SendMessageW(form.hwnd(), WM_COMMAND, form.mmuPastePicture.Id(), 0);
  Pump(200);
  ASSERT_EQ(form.OpenEditors().size(), 1u);
  EXPECT_EQ(Differing(Shown(0), 64, 48, Second), 0);
}

// Ctrl+O: the open dialog, a file typed into it, the editor on that file.
TEST_F(Opening, CtrlOOpensTheChosenFile) {
  ASSERT_TRUE(BringToFront(form.hwnd()));
  std::string path = bmp;
  DialogDriver chooser([path](HWND dialog) {
    for (int box : {cmb13, edt1}) ::SetDlgItemTextW(dialog, box, forms::Widen(path).c_str());
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  SendKey('O', VK_CONTROL);
  Pump(300);
  EXPECT_TRUE(chooser.Seen()) << "no open dialog";
  EXPECT_EQ(chooser.Owner(), form.hwnd());
  ASSERT_EQ(form.OpenEditors().size(), 1u);
  EXPECT_EQ(Differing(Shown(0), 90, 70, Second), 0);
}
