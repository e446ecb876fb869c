// What the tests share: message pumping, pixel reading, a window with a known pattern.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "picture/picture.h"

namespace testing_support {

// Dispatches messages for about `ms` milliseconds, so that windows settle on the display.
void Pump(int ms = 100);

// Pixels as 0x00RRGGBB, row by row from the top.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> data;
  uint32_t at(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
};

Pixels ReadBitmap(HBITMAP bitmap, HPALETTE palette = nullptr);
Pixels ReadPicture(const picture::Picture& picture);
Pixels ReadScreen(const RECT& area);  // screen coordinates
Pixels ReadResourceBitmap(int id);
Pixels ReadClient(HWND window, const RECT& area);  // the screen under part of a client area
uint32_t PixelOf(COLORREF color);                  // a colour as Pixels holds it

// The colour that the pattern puts at (x, y): every pixel tells its own coordinates.
uint32_t PatternColor(int x, int y);

// A borderless topmost window on the screen that shows the pattern in its client area,
// or a captioned one (with a frame around the pattern) when `framed`.
class PatternWindow {
 public:
  PatternWindow(int left, int top, int width, int height, bool framed = false);
  ~PatternWindow();
  PatternWindow(const PatternWindow&) = delete;
  PatternWindow& operator=(const PatternWindow&) = delete;
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// A header for 32-bit top-down rows, as SetDIBits and SetDIBitsToDevice take them.
BITMAPINFO TopDown32(int width, int height);

// A picture of `width` x `height` whose pixels come from `color(x, y)`.
template <typename Color>
picture::Picture MakePicture(int width, int height, Color color) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = color(x, y);
  BITMAPINFO info = TopDown32(width, height);
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  ::SetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  return picture::Picture::FromHandles(bitmap, nullptr);
}

// A DIB section of `depth` bits (32, 24, 16 as 5-6-5 by channel masks, 8 with a palette of
// its own) whose pixels are a pattern with every bit in use.
picture::Picture MakeSection(int depth, int width, int height);

// `width` x `height` of button face with `draw` done on it, as read back.
template <typename Draw>
Pixels DrawnOnFace(int width, int height, Draw draw) {
  handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
  handles::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.get(), width, height));
  {
    handles::UniqueDC memory(::CreateCompatibleDC(screen.get()));
    handles::Selection selected(memory.get(), bitmap.get());
    RECT all{0, 0, width, height};
    ::FillRect(memory.get(), &all, ::GetSysColorBrush(COLOR_BTNFACE));
    draw(memory.get());
  }
  return ReadBitmap(bitmap.get());
}

// A fixed, centred top-level form with a close box and an icon, whose client area is
// `width` x `height` twips (at 96 DPI: `width96` x `height96` pixels).
void ExpectFixedCentredWindow(const forms::Form& form, const char* caption, int width, int height,
                              int width96, int height96);

// Where a control's client area starts on the screen.
POINT ScreenOrigin(HWND window);

// Real pointer input, in screen pixels.
void MoveMouse(int x, int y);
void ClickMouse(int x, int y);
// A mouse button alone, pressed or let go, where the pointer is (MOUSEEVENTF_LEFTDOWN...).
void PressButton(DWORD flag);
// A drag with the left button from one point to another, through the middle.
void DragMouse(int x1, int y1, int x2, int y2);
// A key pressed and let go with `modifier` held (0 for none), as the keyboard sends them.
void SendKey(WORD key, WORD modifier = 0);
// The same with Shift held when `shift`, and the messages it brings handled.
void PressKey(WORD key, bool shift = false);

// Makes `window` the window in front as the system sees it, and waits until it has stayed
// there for a few looks in a row: without a window manager, Wine can hand the foreground to
// its desktop a moment later, when the X server's focus events of an earlier change come in
// (a capture of "the window in front" then finds none). False when it did not stay in front
// within 3 s.
bool BringToFront(HWND window);

// The CF_DIB block on the clipboard, as another program reads it; empty when there is none.
std::vector<uint8_t> ClipboardDib();

// Process memory in bytes that is private to this process.
size_t PrivateBytes();

}  // namespace testing_support

namespace testing_support {

// Operates the next modal dialog of this thread (folder chooser, message box) from a timer
// that fires inside the dialog's own message loop.
class DialogDriver {
 public:
  using Action = std::function<void(HWND dialog)>;
  explicit DialogDriver(Action action);
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  bool Seen() const { return seen_; }
  const std::string& Texts() const { return texts_; }  // the dialog's static texts, one per line
  HWND Owner() const { return owner_; }

  // Common actions.
  static Action ChooseFolder(const std::string& path);
  static Action Press(int command);  // IDOK, IDCANCEL, IDYES, IDNO

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  Action action_;
  UINT_PTR timer_ = 0;
  bool seen_ = false;
  std::string texts_;
  HWND owner_ = nullptr;
};

// A place the test run made (tests/places.sh: "full", "readonly", and "full-mounted"...
// when it could mount them), as Wine names it; "" when the run made none.
std::string Place(const char* name);

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::vector<std::string> Files() const;  // names, sorted

 private:
  std::string path_;
};

// The names of the files in `folder`, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

bool FileExists(const std::string& path);

// Ends the main window the way a user does (to the notification area, then Exit, Yes), so
// that the next Show builds it afresh from its design.
void UnloadMainWindow();
// Whether the shell holds the program's icon: changing an icon works only on one that is there.
bool IconPresent();
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// The pixels of a bitmap file, read through its own header, masks and colour table.
Pixels ReadBitmapFile(const std::string& path);

}  // namespace testing_support
