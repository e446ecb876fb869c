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
    static const Dwm dwm;
    return dwm;
  }

  using SetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  using IsCompositionEnabledFn = HRESULT(WINAPI*)(BOOL*);
  using FlushFn = HRESULT(WINAPI*)();

  SetWindowAttributeFn setWindowAttribute = nullptr;
  IsCompositionEnabledFn isCompositionEnabled = nullptr;
  FlushFn flush = nullptr;

 private:
  Dwm() {
    char folder[MAX_PATH] = {};
    UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    HMODULE module = ::LoadLibraryA((std::string(folder, length) + "\\dwmapi.dll").c_str());
    if (!module) return;  // kept for the life of the process
    setWindowAttribute = Function<SetWindowAttributeFn>(module, "DwmSetWindowAttribute");
    isCompositionEnabled = Function<IsCompositionEnabledFn>(module, "DwmIsCompositionEnabled");
    flush = Function<FlushFn>(module, "DwmFlush");
  }

  template <typename F>
  static F Function(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
  }
};

constexpr DWORD kTransitionsForceDisabled = 3;  // DWMWA_TRANSITIONS_FORCEDISABLED

}  // namespace

void DisableTransitions(HWND window) {
  const Dwm& dwm = Dwm::Get();
  if (!window || !dwm.setWindowAttribute) return;
  BOOL disabled = TRUE;
  dwm.setWindowAttribute(window, kTransitionsForceDisabled, &disabled, sizeof disabled);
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
  for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < kAtMost;) {
    if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, kQuiet, QS_ALLINPUT) == WAIT_TIMEOUT) break;
    DoEvents();
  }
}

}  // namespace forms
