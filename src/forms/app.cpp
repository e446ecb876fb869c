#include "forms/app.h"

#include <algorithm>

#include "forms/form.h"

namespace forms {

std::function<void()> OnLastFormUnloaded = [] { ::PostQuitMessage(0); };

void Dispatch(MSG& msg) {
  // Tab, Enter and Esc work in every form as they do in a dialog.
  HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (Form* form = root ? Form::FromWindow(root) : nullptr) {
    if (form->Form_KeyPreview(msg) || form->HandleTabKey(msg) || ::IsDialogMessageA(root, &msg)) return;
  }
  ::TranslateMessage(&msg);
  ::DispatchMessageA(&msg);
}

void DoEvents() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Dispatch(msg);
  }
}

int RunMessageLoop() {
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  return static_cast<int>(msg.wParam);
}

int MsgBox(const std::string& text, UINT style, const std::string& title) {
  return ::MessageBoxA(::GetActiveWindow(), text.c_str(), title.c_str(), style);
}

namespace Screen {

int SystemDpi() {
  HDC screen = ::GetDC(nullptr);
  int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// A whole number, as the screen's size in twips is a whole multiple of it: 15 at 96 DPI,
// 10 at 144, 7 at 192. Sizes in pixels computed back from twips are then exact at any DPI.
float TwipsPerPixelX() { return static_cast<float>(std::max(1, 1440 / SystemDpi())); }
float TwipsPerPixelY() { return TwipsPerPixelX(); }
float Width() { return static_cast<float>(::GetSystemMetrics(SM_CXSCREEN)) * TwipsPerPixelX(); }
float Height() { return static_cast<float>(::GetSystemMetrics(SM_CYSCREEN)) * TwipsPerPixelY(); }

}  // namespace Screen

namespace App {

std::string Path() {
  char file[MAX_PATH + 1] = {};
  DWORD length = ::GetModuleFileNameA(nullptr, file, MAX_PATH);
  std::string path(file, length);
  std::string::size_type slash = path.find_last_of('\\');
  if (slash == std::string::npos) return std::string();
  // "C:\x.exe" lives in "C:\"; every other folder loses its separator.
  return path.substr(0, slash == 2 && path[1] == ':' ? slash + 1 : slash);
}

}  // namespace App

}  // namespace forms
