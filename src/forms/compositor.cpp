/*
 * Loads the desktop window manager's library once, on first use, and keeps four of its functions,
 * any of which may stay null. Each wrapper fetches that shared instance, does nothing or reports
 * nothing where its function is missing, and passes the attribute by its number. SettleScreen
 * flushes the compositor's frame when it composes; otherwise it lets messages through until the
 * queue goes quiet.
 */
#include "forms/compositor.h"

#include <string>

#include "forms/app.h"

namespace forms {

namespace {

// dwmapi.dll is loaded by hand, from the system folder only: the program still starts where
// there is none, and no file of that name beside the program is taken for it.
class Dwm {
 public:
  static const Dwm& Get() {
    // A function-local static is built once, even with several threads; a failed load leaves every
    // pointer null for the whole process.
    static const Dwm dwm;
    return dwm;
  }

  using SetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  using GetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
  using IsCompositionEnabledFn = HRESULT(WINAPI*)(BOOL*);
  using FlushFn = HRESULT(WINAPI*)();

  SetWindowAttributeFn setWindowAttribute = nullptr;
  GetWindowAttributeFn getWindowAttribute = nullptr;
  IsCompositionEnabledFn isCompositionEnabled = nullptr;
  FlushFn flush = nullptr;

 private:
  Dwm() {
    char folder[MAX_PATH] = {};
    UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    // Zero is a failure, and a length of MAX_PATH or more means the folder did not fit, so no path
    // is built from it.
    if (length == 0 || length >= MAX_PATH) return;
    HMODULE module = ::LoadLibraryA((std::string(folder, length) + "\\dwmapi.dll").c_str());
    if (!module) return;  // kept for the life of the process
    setWindowAttribute = Function<SetWindowAttributeFn>(module, "DwmSetWindowAttribute");
    getWindowAttribute = Function<GetWindowAttributeFn>(module, "DwmGetWindowAttribute");
    isCompositionEnabled = Function<IsCompositionEnabledFn>(module, "DwmIsCompositionEnabled");
    flush = Function<FlushFn>(module, "DwmFlush");
  }

  template <typename F>
  static F Function(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
  }
};

constexpr DWORD kTransitionsForceDisabled = 3;  // DWMWA_TRANSITIONS_FORCEDISABLED
constexpr DWORD kExtendedFrameBounds = 9;       // DWMWA_EXTENDED_FRAME_BOUNDS
constexpr DWORD kCloaked = 14;                  // DWMWA_CLOAKED

}  // namespace

void DisableTransitions(HWND window) {
  const Dwm& dwm = Dwm::Get();
  if (!window || !dwm.setWindowAttribute) return;
  BOOL disabled = TRUE;
  dwm.setWindowAttribute(window, kTransitionsForceDisabled, &disabled, sizeof disabled);
}

std::optional<RECT> ExtendedFrameBounds(HWND window) {
  const Dwm& dwm = Dwm::Get();
  RECT bounds{};
  if (!window || !dwm.getWindowAttribute ||
      FAILED(dwm.getWindowAttribute(window, kExtendedFrameBounds, &bounds, sizeof bounds)))
    return std::nullopt;
  return bounds;
}

bool Cloaked(HWND window) {
  const Dwm& dwm = Dwm::Get();
  DWORD cloaked = 0;
  // False both when the window is uncloaked and when the compositor cannot be asked.
  return window && dwm.getWindowAttribute &&
         SUCCEEDED(dwm.getWindowAttribute(window, kCloaked, &cloaked, sizeof cloaked)) && cloaked != 0;
}

void SettleScreen() {
  const Dwm& dwm = Dwm::Get();
  BOOL composing = FALSE;
  if (dwm.flush && dwm.isCompositionEnabled && SUCCEEDED(dwm.isCompositionEnabled(&composing)) &&
      composing) {
    dwm.flush();
    return;
  }
  constexpr DWORD kQuiet = 30, kAtMost = 300;  // ms
  // Unsigned subtraction keeps the elapsed time right across the tick count's wraparound. The loop
  // ends at the first 30 ms with no message, or after 300 ms in all: a message every 20 ms keeps
  // it running until the 300 ms are up.
  for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < kAtMost;) {
    if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, kQuiet, QS_ALLINPUT) == WAIT_TIMEOUT) break;
    DoEvents();
  }
}

}  // namespace forms
