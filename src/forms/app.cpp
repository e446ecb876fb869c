#include "forms/app.h"

#include <algorithm>

#include "forms/form.h"

namespace forms {

std::function<void()> OnLastFormUnloaded = [] { ::PostQuitMessage(0); };

void Dispatch(MSG& msg) {
  // Tab, Enter, Esc and access keys work in every form as they do in a dialog.
  HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (Form* form = root ? Form::FromWindow(root) : nullptr) {
    if (form->Form_KeyPreview(msg) || form->HandleTabKey(msg) || form->HandleAccessKey(msg) ||
        ::IsDialogMessageW(root, &msg))
      return;
  }
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
}

void DoEvents() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Dispatch(msg);
  }
}

int RunMessageLoop() {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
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

bool forceHighContrast = false;

bool HighContrast() {
  HIGHCONTRASTA contrast{};
  contrast.cbSize = sizeof contrast;
  return forceHighContrast ||
         (::SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
          (contrast.dwFlags & HCF_HIGHCONTRASTON));
}

}  // namespace Screen

std::string Narrow(const wchar_t* text) {
  int size = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string narrow(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text, -1, &narrow[0], size, nullptr, nullptr);
  narrow.pop_back();  // the NUL
  return narrow;
}

std::wstring Widen(const std::string& text) {
  int size = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  if (size > 0)
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
  return wide;
}

namespace App {

std::string Path() {
  wchar_t file[MAX_PATH + 1] = {};
  ::GetModuleFileNameW(nullptr, file, MAX_PATH);
  std::string path = Narrow(file);
  std::string::size_type slash = path.find_last_of('\\');
  if (slash == std::string::npos) return std::string();
  // "C:\x.exe" lives in "C:\"; every other folder loses its separator.
  return path.substr(0, slash == 2 && path[1] == ':' ? slash + 1 : slash);
}

}  // namespace App

}  // namespace forms
