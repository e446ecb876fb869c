#include "monitors/modMonitors.h"

#include <algorithm>

namespace modMonitors {

namespace {

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM list) {
  reinterpret_cast<std::vector<RECT>*>(list)->push_back(*rect);
  return TRUE;
}

}  // namespace

std::vector<RECT> MonitorRects() {
  std::vector<RECT> rects;
  ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&rects));
  return rects;
}

RECT Desktop() {
  int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  return RECT{left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
              top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

handles::UniqueRegion Uncovered(const RECT& area) {
  handles::UniqueRegion rest(::CreateRectRgn(0, 0, area.right - area.left, area.bottom - area.top));
  if (!rest) return rest;
  for (const RECT& m : MonitorRects()) {
    handles::UniqueRegion shown(
        ::CreateRectRgn(m.left - area.left, m.top - area.top, m.right - area.left, m.bottom - area.top));
    if (shown) ::CombineRgn(rest.get(), rest.get(), shown.get(), RGN_DIFF);
  }
  RECT box;
  if (::GetRgnBox(rest.get(), &box) == NULLREGION) rest.reset();
  return rest;
}

POINT OnAMonitor(const RECT& window) {
  POINT place{window.left, window.top};
  if (::MonitorFromRect(&window, MONITOR_DEFAULTTONULL)) return place;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoA(::MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &info)) return place;
  const RECT& work = info.rcWork;
  LONG width = window.right - window.left, height = window.bottom - window.top;
  // The nearest place inside the work area; its top left when the window is larger.
  place.x = std::max(work.left, std::min(window.left, work.right - width));
  place.y = std::max(work.top, std::min(window.top, work.bottom - height));
  return place;
}

}  // namespace modMonitors
