/*
 * Reads the monitor layout and answers two questions about it: which parts of an area some monitor
 * shows, and where a window must move to sit on one. Cover starts from a region for the whole area
 * and joins in each monitor's rectangle, shifted into the area's coordinates. It returns the shown
 * rectangles, with the remainder as the uncovered region. OnAMonitor moves a window that lies off
 * every monitor into the nearest work area.
 */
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

Coverage Cover(const RECT& area) {
  Coverage coverage;
  // The area in its own coordinates, with its top left at 0,0, so each monitor is shifted by the
  // area's origin to match.
  const RECT whole{0, 0, area.right - area.left, area.bottom - area.top};
  handles::UniqueRegion shown(::CreateRectRgn(0, 0, 0, 0));
  coverage.uncovered.reset(::CreateRectRgnIndirect(&whole));
  if (!shown || !coverage.uncovered) {
    // No room for the regions: the area read as one, as if every monitor showed it.
    coverage.uncovered.reset();
    coverage.shown = {whole};
    return coverage;
  }
  for (const RECT& m : MonitorRects()) {
    handles::UniqueRegion monitor(
        ::CreateRectRgn(m.left - area.left, m.top - area.top, m.right - area.left, m.bottom - area.top));
    if (monitor) ::CombineRgn(shown.get(), shown.get(), monitor.get(), RGN_OR);
  }
  ::CombineRgn(shown.get(), shown.get(), coverage.uncovered.get(), RGN_AND);
  ::CombineRgn(coverage.uncovered.get(), coverage.uncovered.get(), shown.get(), RGN_DIFF);
  RECT box;
  // An empty remainder becomes no region at all.
  if (::GetRgnBox(coverage.uncovered.get(), &box) == NULLREGION) coverage.uncovered.reset();

  // The shown region's rectangles, as the system lists them.
  DWORD bytes = ::GetRegionData(shown.get(), 0, nullptr);
  // For example, 40 bytes get three RECTs, which is 48 bytes, and the RECT elements keep the
  // header's fields aligned.
  std::vector<RECT> data((bytes + sizeof(RECT) - 1) / sizeof(RECT));  // RECT-aligned room for RGNDATA
  auto* region = reinterpret_cast<RGNDATA*>(data.data());
  if (bytes && ::GetRegionData(shown.get(), bytes, region)) {
    const auto* rects = reinterpret_cast<const RECT*>(region->Buffer);
    coverage.shown.assign(rects, rects + region->rdh.nCount);
  }
  return coverage;
}

POINT OnAMonitor(const RECT& window) {
  POINT place{window.left, window.top};
  // A window that any monitor touches stays where it is.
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
