#include "selection/modWindowList.h"

#include "capture/modKestrand.h"
#include "forms/compositor.h"

namespace modWindowList {

namespace {

// The shell's desktop (its icons' window, and the one that holds the wallpaper on Windows 10
// and 11) is where no window is: there a click takes the monitor.
bool IsDesktop(HWND window) {
  if (window == ::GetShellWindow()) return true;
  char name[16] = {};
  ::GetClassNameA(window, name, sizeof name);
  return !lstrcmpiA(name, "Progman") || !lstrcmpiA(name, "WorkerW");
}

BOOL CALLBACK AddWindow(HWND window, LPARAM list) {
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process == ::GetCurrentProcessId() || !::IsWindowVisible(window) || ::IsIconic(window) ||
      forms::Cloaked(window) || IsDesktop(window))
    return TRUE;
  RECT rect{};
  if (!::GetWindowRect(window, &rect)) return TRUE;
  rect = modKestrand::CaptureRectangle(rect, forms::ExtendedFrameBounds(window));
  if (!::IsRectEmpty(&rect)) reinterpret_cast<std::vector<RECT>*>(list)->push_back(rect);
  return TRUE;
}

}  // namespace

std::vector<RECT> WindowsOnScreen() {
  std::vector<RECT> windows;
  ::EnumWindows(AddWindow, reinterpret_cast<LPARAM>(&windows));  // in z-order, the front first
  return windows;
}

RECT TargetAt(const std::vector<RECT>& windows, const std::vector<RECT>& monitors, POINT point) {
  for (const std::vector<RECT>* list : {&windows, &monitors})
    for (const RECT& r : *list)
      if (::PtInRect(&r, point)) return r;
  return RECT{0, 0, 0, 0};
}

}  // namespace modWindowList
