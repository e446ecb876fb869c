// The clipboard: every capture placed on it before the save step, byte for byte the bitmap
// file's header and rows; Ctrl+C; a cancelled overlay, the option off, and a clipboard that
// another program holds, none of which touch it or the capture.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "mainwindow/frmMain.h"
#include "options/modOptions.h"
#include "picture/clipboard.h"
#include "picture/savepicture.h"
#include "save/modBrowse.h"
#include "selection/frmCaptureRectangle.h"
#include "support/commands.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

void PutText(const char* text) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
  std::memcpy(::GlobalLock(block), text, std::strlen(text) + 1);
  ::GlobalUnlock(block);
  ::SetClipboardData(CF_TEXT, block);
  ::CloseClipboard();
}

std::string ClipboardText() {
  std::string text;
  if (!::OpenClipboard(nullptr)) return "(busy)";
  if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(::GlobalLock(data));
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return text;
}

// The bitmap file without its 14-byte file header: what the clipboard must hold.
std::vector<uint8_t> FileDib(const std::string& path) {
  std::vector<uint8_t> file = ReadFileBytes(path);
  return file.size() > 14 ? std::vector<uint8_t>(file.begin() + 14, file.end()) : std::vector<uint8_t>();
}

// The clipboard holds `dib` (the system may round the block up).
void ExpectClipboardHolds(const std::vector<uint8_t>& dib) {
  std::vector<uint8_t> held = ClipboardDib();
  ASSERT_FALSE(dib.empty());
  ASSERT_GE(held.size(), dib.size()) << "no bitmap on the clipboard";
  EXPECT_TRUE(std::equal(dib.begin(), dib.end(), held.begin())) << "the clipboard's bitmap is not the file's";
}

void PressCtrl(WORD key) {
  INPUT input[4] = {};
  WORD keys[4] = {VK_CONTROL, key, key, VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    input[i].type = INPUT_KEYBOARD;
    input[i].ki.wVk = keys[i];
    input[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  ::SendInput(4, input, sizeof input[0]);
  Pump(150);
}

class Clipboard : public FreshCaptureCommands {
 protected:
  void SetUp() override {
    FreshCaptureCommands::SetUp();
    PutText("before");
    Pump(100);
  }
  void Choose(const forms::MenuItem& item) {
    ::SendMessageA(form.hwnd(), WM_COMMAND, item.Id(), 0);
    Pump(30);
  }
};

}  // namespace

TEST_F(Clipboard, EveryCaptureIsOnTheClipboardAsItsFileIs) {
  PatternWindow pattern(10, 10, 150, 120);
  // What the screen shows once the pattern is painted, on a busy machine too.
  Pixels shown;
  for (Pixels last; shown.data.empty() || shown.data != last.data; Pump(100)) {
    last = shown;
    shown = ReadScreen(RECT{10, 10, 160, 130});
  }
  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mCaptureEntireScreen.Id(), 0);
  Pump(100);
  ASSERT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  std::vector<uint8_t> dib = FileDib(folder.Path() + "\\capture0.bmp");
  ExpectClipboardHolds(dib);
  HDC screen = ::GetDC(nullptr);
  int bits = ::GetDeviceCaps(screen, BITSPIXEL);
  ::ReleaseDC(nullptr, screen);
  if (bits >= 24) {  // (fewer bits: the display-depth tests compare files with the screen)
    Pixels file = ReadBitmapFile(folder.Path() + "\\capture0.bmp");
    int wrong = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 150; ++x) wrong += file.at(10 + x, 10 + y) != shown.at(x, y);
    EXPECT_EQ(wrong, 0) << "the file is not the screen";
  }

  // The active window too, at its own size.
  PatternWindow other(60, 40, 300, 200, /*framed=*/true);
  ::SetForegroundWindow(form.hwnd());
  Pump(100);
  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mCaptureActiveWindow.Id(), 0);
  Pump(100);
  ASSERT_EQ(folder.Files().size(), 2u);
  ExpectClipboardHolds(FileDib(folder.Path() + "\\capture1.bmp"));
}

TEST(ClipboardBitmap, SixteenBitsKeepTheirChannelMasks) {
  // 5-6-5: the sixth bit of green would be lost as a plain 16-bit bitmap (5-5-5).
  picture::Picture picture = MakeSection(16, 37, 23);
  HWND owner = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(picture::CopyToClipboard(picture, owner));
  std::vector<uint8_t> held = ClipboardDib();
  ::DestroyWindow(owner);
  ASSERT_GE(held.size(), sizeof(BITMAPINFOHEADER) + 12);
  BITMAPINFOHEADER header;
  std::memcpy(&header, held.data(), sizeof header);
  DWORD masks[3];
  std::memcpy(masks, held.data() + sizeof header, sizeof masks);
  EXPECT_EQ(header.biBitCount, 16);
  EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_BITFIELDS));
  EXPECT_EQ(masks[0], 0xF800u);
  EXPECT_EQ(masks[1], 0x07E0u);
  EXPECT_EQ(masks[2], 0x001Fu);
  // Read back as a CF_DIB is read: a bitmap of its own header and rows (not one of the display's
  // format, which may have fewer colours).
  void* bits = nullptr;
  HBITMAP back = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(held.data()), DIB_RGB_COLORS, &bits,
                                    nullptr, 0);
  ASSERT_TRUE(back);
  std::memcpy(bits, held.data() + sizeof header + sizeof masks, header.biSizeImage);
  EXPECT_TRUE(ReadBitmap(back).data == ReadPicture(picture).data);
  ::DeleteObject(back);
}

TEST_F(Clipboard, ACancelledManualSaveStillLeavesTheCaptureReadyToPaste) {
  form.Option2.SetValue(true);
  form.picScreen.SetPicture(MakePicture(40, 30, PatternColor));
  std::vector<uint8_t> clipboardInDialog;
  {
    DialogDriver chooser([&](HWND dialog) {
      clipboardInDialog = ClipboardDib();
      DialogDriver::Press(IDCANCEL)(dialog);
    });
    form.SaveStep();
    Pump(50);
    ASSERT_TRUE(chooser.Seen());
  }
  EXPECT_TRUE(folder.Files().empty());
  ASSERT_TRUE(picture::SavePicture(form.picScreen.GetPicture(), folder.Path() + "\\same.bmp").ok);
  std::vector<uint8_t> dib = FileDib(folder.Path() + "\\same.bmp");
  ASSERT_GE(clipboardInDialog.size(), dib.size()) << "not on the clipboard before the folder chooser";
  ExpectClipboardHolds(dib);
}

TEST_F(Clipboard, ACancelledOverlayOrTheOptionOffLeaveTheClipboardAlone) {
  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mCaptureSelectedArea.Id(), 0);
  Pump(200);
  ASSERT_TRUE(frmCaptureRectangle::Instance().Visible());
  PressKey(VK_ESCAPE);
  Pump(200);
  ASSERT_FALSE(frmCaptureRectangle::Instance().Loaded());
  EXPECT_EQ(ClipboardText(), "before");
  EXPECT_TRUE(ClipboardDib().empty());

  Choose(form.mmuClipboard);  // off
  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mCaptureEntireScreen.Id(), 0);
  Pump(100);
  EXPECT_EQ(folder.Files().size(), 1u);
  EXPECT_EQ(ClipboardText(), "before");
}

TEST_F(Clipboard, CtrlCCopiesThePreviewAndInTheNameBoxTheText) {
  Choose(form.mmuClipboard);  // off: only Ctrl+C puts the picture there
  form.picScreen.SetPicture(MakePicture(33, 21, PatternColor));
  ASSERT_TRUE(picture::SavePicture(form.picScreen.GetPicture(), folder.Path() + "\\preview.bmp").ok);
  ::SetFocus(form.chkStretch.hwnd());
  PressCtrl('C');
  ExpectClipboardHolds(FileDib(folder.Path() + "\\preview.bmp"));

  ::SetFocus(form.txtFileName.hwnd());
  ::SendMessageA(form.txtFileName.hwnd(), EM_SETSEL, 0, -1);
  PressCtrl('C');
  EXPECT_EQ(ClipboardText(), "capture");
  EXPECT_TRUE(ClipboardDib().empty());
}

TEST_F(Clipboard, AClipboardHeldByAnotherProgramIsGivenUpSilently) {
  std::atomic<bool> holding{false}, release{false};
  std::thread other([&] {
    HWND window = ::CreateWindowExA(0, "STATIC", "other", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ::OpenClipboard(window);
    holding = true;
    while (!release) ::Sleep(10);
    ::CloseClipboard();
    ::DestroyWindow(window);
  });
  while (!holding) ::Sleep(5);
  {
    DialogDriver message(DialogDriver::Press(IDOK));
    ::SendMessageA(form.hwnd(), WM_COMMAND, form.mCaptureEntireScreen.Id(), 0);
    Pump(300);
    EXPECT_FALSE(message.Seen()) << "a message box about the clipboard";
  }
  release = true;
  other.join();
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"}) << "the capture's file is affected";
  EXPECT_EQ(modBrowse::SequenceNumber, 1);
  EXPECT_EQ(ClipboardText(), "before");
}

// Words typed into the editor go to and come from the clipboard as Unicode text.
TEST(ClipboardWords, GoAndComeBackAsTheyStandAndAreReadNoFurtherThanTheirBlock) {
  const std::wstring words = L"Grüße, \u65E5\u672C\r\nzwei";
  ASSERT_TRUE(picture::CopyTextToClipboard(words, nullptr));
  EXPECT_EQ(picture::TextFromClipboard(nullptr), words);

  // Another program's text with no ending: the block's characters and nothing after them (Wine
  // ends the block itself, over its last character).
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, 3 * sizeof(wchar_t));
  std::memcpy(::GlobalLock(block), L"abc", 3 * sizeof(wchar_t));
  ::GlobalUnlock(block);
  ::SetClipboardData(CF_UNICODETEXT, block);
  ::CloseClipboard();
  const std::wstring read = picture::TextFromClipboard(nullptr);
  EXPECT_TRUE(read == L"abc" || read == L"ab") << "read past the block";

  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::CloseClipboard();
  EXPECT_EQ(picture::TextFromClipboard(nullptr), L"") << "no text on the clipboard";
}
