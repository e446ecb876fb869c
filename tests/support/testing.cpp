/*
 * Helpers shared by the tests. A message pump dispatches as the program's own loop does, and
 * readers turn bitmaps, screen areas, resources and bitmap files into 0x00RRGGBB pixels. There is
 * also a window that paints a coordinate pattern, synthetic mouse and keyboard input, a
 * timer-driven driver for modal dialogs, temporary folders, and checks on windows and the tray
 * icon. Most input and window helpers end in Pump, so the messages they cause are handled before
 * the caller looks. DialogDriver's timer callback serves the most recently constructed driver
 * through a global.
 */
#include "support/testing.h"

#include <psapi.h>

#include <cstring>

#include <gtest/gtest.h>

#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/modTrayIcon.h"

namespace testing_support {

void Pump(int ms) {
  // The signed difference keeps the loop ending correctly even when GetTickCount wraps in between;
  // at least one pass always runs, even for 0 ms.
  DWORD end = ::GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      forms::Dispatch(msg);  // as the program's own loop does
    }
    ::Sleep(5);
  } while (static_cast<int>(end - ::GetTickCount()) > 0);
}

// Reads any bitmap through GetDIBits as 32-bit rows. A handle that is not a bitmap gives empty
// Pixels.
Pixels ReadBitmap(HBITMAP bitmap, HPALETTE palette) {
  Pixels out;
  BITMAP bm{};
  if (!::GetObjectA(bitmap, sizeof bm, &bm)) return out;
  out.width = bm.bmWidth;
  out.height = bm.bmHeight;
  out.data.resize(static_cast<size_t>(out.width) * out.height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = out.width;
  // A negative height asks for top-down rows, matching Pixels::at.
  info.bmiHeader.biHeight = -out.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;  // never BI_BITFIELDS: ask for plain rows
  HDC screen = ::GetDC(nullptr);
  // A given palette is selected and realized in the screen DC so that palette-indexed pixels
  // resolve through it; it is deselected afterwards, before the DC is released.
  HPALETTE old = palette ? ::SelectPalette(screen, palette, FALSE) : nullptr;
  if (palette) ::RealizePalette(screen);
  ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(out.height), out.data.data(), &info, DIB_RGB_COLORS);
  if (palette) ::SelectPalette(screen, old, FALSE);
  ::ReleaseDC(nullptr, screen);
  // Clearing the top byte leaves only the colour bytes, so comparisons with PixelOf and
  // PatternColor hold.
  for (uint32_t& p : out.data) p &= 0xFFFFFF;
  return out;
}

Pixels ReadPicture(const picture::Picture& picture) {
  return ReadBitmap(picture.Bitmap(), picture.Palette());
}

Pixels ReadScreen(const RECT& area) {
  int width = area.right - area.left, height = area.bottom - area.top;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  // The bitmap is selected back out and the memory DC deleted before ReadBitmap, since GetDIBits
  // needs a bitmap that no DC holds.
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  Pixels out = ReadBitmap(bitmap);
  ::DeleteObject(bitmap);
  return out;
}

// LR_CREATEDIBSECTION keeps the resource's own pixel format rather than converting it to the
// display's.
Pixels ReadResourceBitmap(int id) {
  auto bitmap = static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  Pixels out = ReadBitmap(bitmap);
  ::DeleteObject(bitmap);
  return out;
}

// Offsets the client-relative area by the client origin to get screen coordinates.
Pixels ReadClient(HWND window, const RECT& area) {
  POINT origin = ScreenOrigin(window);
  RECT onScreen = area;
  ::OffsetRect(&onScreen, origin.x, origin.y);
  return ReadScreen(onScreen);
}

// COLORREF stores 0x00BBGGRR; this swaps the channels, so RGB(1,2,3) becomes 0x010203.
uint32_t PixelOf(COLORREF color) {
  return (static_cast<uint32_t>(GetRValue(color)) << 16) |
         (static_cast<uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

// Red holds x's low byte and green holds y's low byte. Blue holds x>>8 in its upper four bits and
// y>>8 in its lower four. For example, (300,5) gives 0x2C0510. Every coordinate below 4096 gets a
// different colour.
uint32_t PatternColor(int x, int y) {
  return (static_cast<uint32_t>(x & 255) << 16) | (static_cast<uint32_t>(y & 255) << 8) |
         static_cast<uint32_t>(((x >> 8) << 4) | ((y >> 8) & 15));
}

namespace {

// Paints the whole client area with the pattern at each WM_PAINT, building the rows in memory and
// drawing them in one call.
LRESULT CALLBACK PatternProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    RECT client;
    ::GetClientRect(window, &client);
    int width = client.right, height = client.bottom;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = PatternColor(x, y);
    BITMAPINFO info = TopDown32(width, height);
    ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                        static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ::EndPaint(window, &ps);
    return 0;
  }
  // Answering erase as done keeps anything from being drawn under the pattern between paints.
  if (message == WM_ERASEBKGND) return 1;
  return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Registering again in a later construction fails because the class already exists; the existing
// class is used.
PatternWindow::PatternWindow(int left, int top, int width, int height, bool framed) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = PatternProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "PictorelTestPattern";
  ::RegisterClassA(&wc);
  DWORD style = framed ? WS_OVERLAPPEDWINDOW : WS_POPUP;
  // Unframed windows are topmost popups, so nothing covers the pattern while it is read from the
  // screen.
  hwnd_ = ::CreateWindowExA(framed ? 0 : WS_EX_TOPMOST, wc.lpszClassName, "Pattern", style, left,
                            top, width, height, nullptr, nullptr, wc.hInstance, nullptr);
  ::ShowWindow(hwnd_, SW_SHOW);
  ::UpdateWindow(hwnd_);
  // Pumping lets the window paint before a test reads the screen.
  Pump(150);
}

PatternWindow::~PatternWindow() {
  ::DestroyWindow(hwnd_);
  // Pumping lets the windows beneath repaint where the pattern was.
  Pump(50);
}

BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// Sizes are in twips, 1440 to the inch. 4800 twips at 96 DPI gives MulDiv(4800,96,1440) = 320
// pixels.
void ExpectFixedCentredWindow(const forms::Form& form, const char* caption, int width, int height,
                              int width96, int height96) {
  HWND window = form.hwnd();
  char text[64] = {};
  ::GetWindowTextA(window, text, sizeof text);
  EXPECT_STREQ(text, caption);
  RECT client;
  ::GetClientRect(window, &client);
  EXPECT_EQ(client.right, ::MulDiv(width, form.Dpi(), 1440));
  EXPECT_EQ(client.bottom, ::MulDiv(height, form.Dpi(), 1440));
  // Exact pixel figures are checked only at 96 DPI, where the caller states them.
  if (form.Dpi() == 96) {
    EXPECT_EQ(client.right, width96);
    EXPECT_EQ(client.bottom, height96);
  }
  LONG style = ::GetWindowLongA(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME) << "the border must not resize";
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  UINT close = ::GetMenuState(::GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
  // GetMenuState returns -1 when the system menu has no SC_CLOSE item.
  EXPECT_NE(close, static_cast<UINT>(-1)) << "no close box";
  EXPECT_FALSE(close & MF_GRAYED) << "the close box is disabled";
  RECT rect;
  ::GetWindowRect(window, &rect);
  // A tolerance of one pixel covers halving an odd sum of edges.
  EXPECT_NEAR((rect.left + rect.right) / 2, ::GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((rect.top + rect.bottom) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 1);
  // A nonzero big icon means the form has its icon set.
  EXPECT_NE(::SendMessageA(window, WM_GETICON, ICON_BIG, 0), 0);
}

POINT ScreenOrigin(HWND window) {
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  return origin;
}

namespace {
// Absolute input is normalised to 0..65536 across the virtual desktop. For example, x 512 on a
// 1024-wide desktop starting at 0 gives 32768 + 1 = 32769. MOUSEEVENTF_MOVE puts the pointer there
// with every event.
void SendMouse(int x, int y, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Over the whole desktop, every monitor: the same as over the screen where there is one.
  int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  input.mi.dx = ::MulDiv(x - left, 65536, ::GetSystemMetrics(SM_CXVIRTUALSCREEN)) + 1;
  input.mi.dy = ::MulDiv(y - top, 65536, ::GetSystemMetrics(SM_CYVIRTUALSCREEN)) + 1;
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_VIRTUALDESK;
  ::SendInput(1, &input, sizeof input);
}
}  // namespace

// The clipboard owns the handle, so the block is only locked, copied and unlocked, never freed.
std::vector<uint8_t> ClipboardDib() {
  std::vector<uint8_t> bytes;
  if (!::OpenClipboard(nullptr)) return bytes;
  if (HANDLE data = ::GetClipboardData(CF_DIB)) {
    const auto* begin = static_cast<const uint8_t*>(::GlobalLock(data));
    if (begin) bytes.assign(begin, begin + ::GlobalSize(data));
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return bytes;
}

void MoveMouse(int x, int y) {
  SendMouse(x, y, 0);
  Pump(60);
}

// Moving, pressing and releasing are separate events with pumps between them, so the target sees
// the hover before the press.
void ClickMouse(int x, int y) {
  SendMouse(x, y, 0);
  Pump(30);
  SendMouse(x, y, MOUSEEVENTF_LEFTDOWN);
  Pump(30);
  SendMouse(x, y, MOUSEEVENTF_LEFTUP);
  Pump(100);
}

// Without MOUSEEVENTF_MOVE or ABSOLUTE, the zero dx/dy leave the pointer where it is.
void PressButton(DWORD flag) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flag;
  ::SendInput(1, &input, sizeof input);
  Pump(60);
}

void DragMouse(int x1, int y1, int x2, int y2) {
  MoveMouse(x1, y1);
  PressButton(MOUSEEVENTF_LEFTDOWN);
  // The midpoint gives the drag handler a move between the two ends.
  MoveMouse((x1 + x2) / 2, (y1 + y2) / 2);
  MoveMouse(x2, y2);
  PressButton(MOUSEEVENTF_LEFTUP);
  Pump(200);
}

// All events (modifier down, key down, key up, modifier up) go in one SendInput call, so no other
// input can come between them.
void SendKey(WORD key, WORD modifier) {
  INPUT input[4] = {};
  int n = 0;
  auto add = [&](WORD k, DWORD flags) {
    input[n].type = INPUT_KEYBOARD;
    input[n].ki.wVk = k;
    input[n++].ki.dwFlags = flags;
  };
  if (modifier) add(modifier, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  if (modifier) add(modifier, KEYEVENTF_KEYUP);
  ::SendInput(static_cast<UINT>(n), input, sizeof input[0]);
}

void PressKey(WORD key, bool shift) {
  SendKey(key, shift ? VK_SHIFT : 0);
  Pump(80);
}

// A DIB section of `depth` bits with a pattern (16: 5-6-5 by masks; 8: a palette of its own).
picture::Picture MakeSection(int depth, int width, int height) {
  // Room for the header plus 256 entries, which hold the three channel masks at 16 bits or the
  // colour table at 8 bits.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[256];
  } info{};
  info.h.biSize = sizeof info.h;
  info.h.biWidth = width;
  // A positive height means bottom-up rows, so the first row written is the image's bottom row.
  info.h.biHeight = height;
  info.h.biPlanes = 1;
  info.h.biBitCount = static_cast<WORD>(depth);
  info.h.biCompression = depth == 16 ? BI_BITFIELDS : BI_RGB;
  if (depth == 16) {
    DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.colors, masks, sizeof masks);
  }
  for (int i = 0; depth == 8 && i < 256; ++i)
    info.colors[i] = RGBQUAD{static_cast<BYTE>(i * 37), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 11), 0};
  void* bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  // Rows are padded to four bytes. For example, width 3 at 24 bits gives (72+31)/32*4 = 12 bytes.
  size_t stride = ((static_cast<size_t>(width) * depth + 31) / 32) * 4;
  auto* row = static_cast<uint8_t*>(bits);
  for (int y = 0; y < height; ++y, row += stride)
    for (int x = 0; x < width; ++x) {
      // The pattern is XORed with x*y times a fixed odd multiplier. At 32, 24 and 16 bits, the low
      // 4, 3 or 2 bytes of the result are stored.
      uint32_t v = PatternColor(x, y) ^ static_cast<uint32_t>(x * y * 2654435761u);
      size_t bytes = static_cast<size_t>(depth / 8);
      // At 8 bits the value is a colour-table index, and only its low byte is copied.
      if (depth == 8) v = static_cast<uint32_t>(x * 7 + y * 3);
      std::memcpy(row + bytes * x, &v, bytes);
    }
  return picture::Picture::FromHandles(dib, nullptr);
}

bool BringToFront(HWND window) {
  // Keeps trying for up to 3 s. Losing the foreground resets the count and sets it again.
  for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 3000;) {
    if (::GetForegroundWindow() != window) ::SetForegroundWindow(window);
    int held = 0;
    // Four looks 50 ms apart, about 200 ms, must all find the window in front.
    for (; held < 4 && ::GetForegroundWindow() == window; ++held) Pump(50);
    if (held == 4) return true;
    Pump(50);
  }
  return false;
}

size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(),
                         reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  // Wine leaves PrivateUsage at 0; PagefileUsage is the same figure on Windows and real here.
  return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace testing_support

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace testing_support {

namespace {
// The driver whose timer is pending. A thread timer's callback gets no object pointer, so Tick
// finds its driver here.
DialogDriver* g_driver = nullptr;

// Stops at the first visible window of the dialog class among the thread's windows.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  char name[16] = {};
  ::GetClassNameA(window, name, sizeof name);
  if (std::string(name) == "#32770" && ::IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// Only Static controls with text are kept, matched case-insensitively, one per line.
BOOL CALLBACK CollectText(HWND child, LPARAM out) {
  char name[16] = {}, text[512] = {};
  ::GetClassNameA(child, name, sizeof name);
  if (lstrcmpiA(name, "Static") == 0 && ::GetWindowTextA(child, text, sizeof text) > 0) {
    *reinterpret_cast<std::string*>(out) += text;
    *reinterpret_cast<std::string*>(out) += "\n";
  }
  return TRUE;
}
}  // namespace

DialogDriver::DialogDriver(Action action) : action_(std::move(action)) {
  g_driver = this;
  // A timer with no window fires from whatever message loop this thread runs, including the modal
  // dialog's own.
  timer_ = ::SetTimer(nullptr, 0, 60, &DialogDriver::Tick);
}

DialogDriver::~DialogDriver() {
  if (timer_) ::KillTimer(nullptr, timer_);
  g_driver = nullptr;
}

void CALLBACK DialogDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
  DialogDriver* self = g_driver;
  // The driver acts at most once.
  if (!self || self->seen_) return;
  HWND dialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog) return;
  // The flag is set and the timer killed before the action runs, so the Pump inside an action
  // cannot bring Tick back in.
  self->seen_ = true;
  ::KillTimer(nullptr, self->timer_);
  self->timer_ = 0;
  self->owner_ = ::GetWindow(dialog, GW_OWNER);
  ::EnumChildWindows(dialog, CollectText, reinterpret_cast<LPARAM>(&self->texts_));
  self->action_(dialog);
}

DialogDriver::Action DialogDriver::ChooseFolder(const std::string& path) {
  return [path](HWND dialog) {
    // Selected by item list, which reaches drive roots too; until the tree shows it selected.
    // The pointer of the click that opened the dialog must not rest on its tree.
    ::SetCursorPos(0, 0);
    // The leaf is the text after the last backslash, so "C:\a\b" gives "b". A path ending in a
    // backslash gives "", and the check then passes at once.
    std::string leaf = path.substr(path.find_last_of('\\') + 1);
    HWND tree = ::FindWindowExA(dialog, nullptr, "SysTreeView32", nullptr);
    // The dialog rebuilds its tree when the shell reports a change (a folder a test has just
    // made, say), which can drop the selection: it must hold over a few looks in a row.
    ITEMIDLIST* item = ::ILCreateFromPathA(path.c_str());
    auto selected = [&] {
      char text[MAX_PATH] = {};
      TVITEMA shown{};
      shown.mask = TVIF_TEXT;
      shown.hItem = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
      shown.pszText = text;
      shown.cchTextMax = MAX_PATH;
      ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&shown));
      // True also when the dialog has no tree, so the loop does not wait on what it cannot see.
      return leaf.empty() || !tree || leaf == text;
    };
    // Up to 40 looks 100 ms apart. The loop stops once three looks in a row find the leaf
    // selected; look 0 always sets the selection.
    for (int look = 0, held = 0; look < 40 && held < 3; ++look) {
      if (look == 0 || !selected()) {
        held = 0;
        // By item list (which reaches drive roots) and by path in turn: either may be the
        // one that takes.
        if (look % 2 == 0) {
          ::SendMessageA(dialog, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(item));
        } else {
          ::SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
        }
      } else {
        // Posting OK rather than sending it lets Tick return to the dialog's loop before the
        // dialog closes.
        ++held;
      }
      Pump(100);
    }
    ::ILFree(item);
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
  };
}

// Posts the click for the given command, as the button's own notification would arrive.
DialogDriver::Action DialogDriver::Press(int command) {
  return [command](HWND dialog) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, command)));
  };
}

// With PICTOREL_PLACES=/tmp/p and name "full", the result is "Z:\tmp\p\full".
std::string Place(const char* name) {
  const char* dir = std::getenv("PICTOREL_PLACES");
  if (!dir) return std::string();
  std::string path = std::string("Z:") + dir + "/" + name;
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

TempFolder::TempFolder() {
  char base[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, base);
  // A folder no one has: Wine gives a new process the id of one that has ended, and a test
  // program ended by its watchdog leaves its folders behind, files and all.
  static int serial = 0;
  // The serial counts across all folders in the process. Only an existing name makes it try the
  // next number; any other failure ends the loop with that path.
  do {
    path_ = std::string(base) + "pictorel-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
            std::to_string(++serial);
  } while (!::CreateDirectoryA(path_.c_str(), nullptr) && ::GetLastError() == ERROR_ALREADY_EXISTS);
}

TempFolder::~TempFolder() {
  // Attributes are reset first so that read-only files can be deleted.
  for (const std::string& name : Files()) {
    std::string file = path_ + "\\" + name;
    ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(file.c_str());
  }
  ::RemoveDirectoryA(path_.c_str());
}

std::vector<std::string> TempFolder::Files() const { return FilesIn(path_); }

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // Directories, including "." and "..", are skipped.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
  // Sorting makes the order independent of how the file system enumerates.
  std::sort(names.begin(), names.end());
  return names;
}

void UnloadMainWindow() {
  frmMain& form = frmMain::Instance();
  // Does nothing when the form is not loaded.
  if (!form.Loaded()) return;
  form.MinimizeToTray();
  // The driver exists during Unload, so a Yes/No box raised there is answered Yes; it is destroyed
  // at the end of the function.
  DialogDriver yes(DialogDriver::Press(IDYES));
  form.Unload();
  Pump(50);
}

bool IconPresent() {
  NOTIFYICONDATAA probe = modTrayIcon::TrayIconData;
  probe.uFlags = NIF_TIP;
  // Modifying only the tip succeeds only for an icon the shell holds. A null window means no icon
  // was added.
  return probe.hWnd && ::Shell_NotifyIconA(NIM_MODIFY, &probe);
}

bool FileExists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Pixels ReadBitmapFile(const std::string& path) {
  // The file's own header, masks and colour table make a bitmap that its rows are copied
  // into, as a reader does. (Wine's LoadImage turns 5-6-5 into 5-5-5 on the way.)
  std::vector<uint8_t> file = ReadFileBytes(path);
  // Files too short for both headers, or without the "BM" mark, give empty Pixels.
  if (file.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || file[0] != 'B' || file[1] != 'M')
    return Pixels{};
  BITMAPFILEHEADER head;
  std::memcpy(&head, file.data(), sizeof head);
  // The bytes between the file header and the pixel data: the info header, any masks and the
  // colour table.
  std::vector<uint8_t> info(file.begin() + sizeof head, file.begin() + head.bfOffBits);
  // Sized to a full 256-entry table, so CreateDIBSection can read whatever table the header calls
  // for.
  info.resize(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
  if (!bitmap) return Pixels{};
  DIBSECTION section{};
  ::GetObjectA(bitmap, sizeof section, &section);
  // The image size uses the section's own stride, which matches the file's 4-byte-padded rows.
  size_t image = static_cast<size_t>(section.dsBm.bmWidthBytes) * section.dsBm.bmHeight;
  // Rows are copied only when the file holds all of them; otherwise the section keeps its initial
  // contents.
  if (file.size() >= head.bfOffBits + image) std::memcpy(bits, file.data() + head.bfOffBits, image);
  Pixels out = ReadBitmap(bitmap);
  ::DeleteObject(bitmap);
  return out;
}

}  // namespace testing_support
