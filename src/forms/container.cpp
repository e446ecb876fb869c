#include "forms/container.h"

#include "forms/app.h"
#include "forms/form.h"
#include "handles/handle.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace forms {

namespace {

long long PixelCount(const RECT& r) {
  return static_cast<long long>(r.right - r.left) * static_cast<long long>(r.bottom - r.top);
}

// A region's rectangles (in bands from the top) with those near each other as the box around
// them, where they fill most of it: boxes along a slanted line make a staircase of slivers,
// each of which would cost a repaint of its own. Painting a box paints only its part in the
// region (the paint is clipped to it).
std::vector<RECT> Merged(const RECT* rects, size_t count) {
  constexpr size_t kLookBack = 4;        // the areas before that a rectangle may join
  constexpr long long kSlack = 32 * 32;  // pixels a box may hold beyond 5/4 of its rectangles'
  std::vector<RECT> areas;
  std::vector<long long> covered;  // each area's pixels in the region
  for (size_t i = 0; i < count; ++i) {
    const RECT& r = rects[i];
    bool joined = false;
    for (size_t back = 0; back < std::min(kLookBack, areas.size()) && !joined; ++back) {
      const size_t at = areas.size() - 1 - back;
      RECT box{};
      ::UnionRect(&box, &areas[at], &r);
      if (PixelCount(box) * 4 <= (covered[at] + PixelCount(r)) * 5 + kSlack) {
        areas[at] = box;
        covered[at] += PixelCount(r);
        joined = true;
      }
    }
    if (!joined) {
      areas.push_back(r);
      covered.push_back(PixelCount(r));
    }
  }
  return areas;
}

}  // namespace

std::vector<RECT> UpdateAreas(HWND window, size_t most) {
  std::vector<RECT> areas;
  handles::UniqueHandle<HRGN, ::DeleteObject> update(::CreateRectRgn(0, 0, 0, 0));
  if (::GetUpdateRgn(window, update.get(), FALSE) != COMPLEXREGION) return areas;
  std::vector<char> data(::GetRegionData(update.get(), 0, nullptr));
  auto* region = reinterpret_cast<RGNDATA*>(data.data());
  if (!data.empty() && ::GetRegionData(update.get(), static_cast<DWORD>(data.size()), region) &&
      region->rdh.nCount <= most) {
    const RECT* rects = reinterpret_cast<const RECT*>(region->Buffer);
    areas = Merged(rects, region->rdh.nCount);
  }
  return areas;
}

void DrawOffScreen(HDC dc, const RECT& area, const std::function<void(HDC)>& draw) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  handles::UniqueDC buffer(::CreateCompatibleDC(dc));
  handles::UniqueBitmap pixels(::CreateCompatibleBitmap(dc, width, height));
  handles::Selection selected(buffer.get(), pixels.get());
  ::SetWindowOrgEx(buffer.get(), area.left, area.top, nullptr);
  draw(buffer.get());
  ::SetWindowOrgEx(buffer.get(), 0, 0, nullptr);
  ::BitBlt(dc, area.left, area.top, width, height, buffer.get(), 0, 0, SRCCOPY);
}

LRESULT PrintClient(HWND window, WPARAM wParam, const std::function<void(HDC, const RECT& client)>& paint) {
  RECT client{};
  ::GetClientRect(window, &client);
  paint(reinterpret_cast<HDC>(wParam), client);
  return 0;
}

void ShowDrawnNow(HWND window) {
  // A look for a message nobody sends (posted ones only: nothing is handled meanwhile) finds
  // none, and a thread that finds none has its drawing shown.
  constexpr UINT kNever = WM_APP + 0x3FFF;
  MSG message;
  ::PeekMessageW(&message, window, kNever, kNever, PM_NOREMOVE | PM_QS_POSTMESSAGE);
}

int Container::ToPixels(int twips) { return ::MulDiv(twips, OwnerForm().Dpi(), 1440); }

void Container::Invalidate(const RECT& area) {
  // With the child windows there: a command over its pictures shows what they show.
  if (hwnd()) ::RedrawWindow(hwnd(), &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void Container::InvalidateAll() {
  if (hwnd()) ::InvalidateRect(hwnd(), nullptr, FALSE);
}

const char* Container::RegisterClass(const char* name, UINT classStyle, HICON icon) {
  WNDCLASSEXA wc{};
  if (::GetClassInfoExA(::GetModuleHandleA(nullptr), name, &wc)) return name;
  wc.cbSize = sizeof wc;
  wc.style = classStyle;
  wc.lpfnWndProc = &Container::WindowProcedure;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hIcon = icon;
  wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  wc.lpszClassName = name;
  ::RegisterClassExA(&wc);
  return name;
}

LRESULT CALLBACK Container::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Container*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->Attach(window);
  }
  auto* self = reinterpret_cast<Container*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  if (!self || message == WM_NCDESTROY) return ::DefWindowProcA(window, message, wParam, lParam);
  return self->HandleMessage(message, wParam, lParam);
}

void Container::PaintAll(HDC dc, const RECT& client) {
  PaintBackground(dc, client);
  for (const Windowless* control : windowless_)
    if (control->Visible()) control->Paint(dc);
}

LRESULT Container::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // painted with everything else, through the back buffer
    case WM_PAINT: {
      // Thin strips (an outline that moves) are painted strip by strip, not as the large
      // rectangle around them.
      std::vector<RECT> areas = UpdateAreas(hwnd(), 64);
      handles::PaintDC paint(hwnd());
      if (areas.empty()) areas.push_back(paint.area());
      RECT client{};
      ::GetClientRect(hwnd(), &client);
      for (const RECT& area : areas)
        DrawOffScreen(paint.get(), area, [this, &client](HDC buffer) { PaintAll(buffer, client); });
      return 0;
    }
    case WM_PRINTCLIENT:
      return PrintClient(hwnd(), wParam, [this](HDC dc, const RECT& client) { PaintAll(dc, client); });
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
      OnMouse(message, wParam, lParam);
      return 0;
    case WM_GETOBJECT:
      if (LRESULT answer = AnswerGetObject(hwnd(), wParam, lParam, [this] { return AccessibleInfo(); }))
        return answer;
      break;
    case WM_COMMAND:
      for (Windowed* control : windowed_)
        if (lParam && control->hwnd() == reinterpret_cast<HWND>(lParam)) {
          control->OnCommand(HIWORD(wParam));
          return 0;
        }
      break;
    default:
      break;
  }
  return ::DefWindowProcA(hwnd(), message, wParam, lParam);
}

AccessibleDescription Container::AccessibleInfo() {
  AccessibleDescription about;
  wchar_t text[256] = {};
  ::GetWindowTextW(hwnd(), text, 256);
  about.name = Narrow(text);
  return about;
}

float Container::ScaleFromPixels(int pixels) { return OwnerForm().ScaleFromPixels(pixels); }

Windowless* Container::HitTest(POINT point) const {
  for (auto it = windowless_.rbegin(); it != windowless_.rend(); ++it) {
    RECT r = (*it)->PixelRect();
    if ((*it)->Visible() && (*it)->TakesMouse() && ::PtInRect(&r, point)) return *it;
  }
  return nullptr;
}

void Container::OnMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  MouseArgs args;
  args.shift = ((wParam & MK_SHIFT) ? 1 : 0) | ((wParam & MK_CONTROL) ? 2 : 0) |
               (::GetKeyState(VK_MENU) < 0 ? 4 : 0);
  args.x = ScaleFromPixels(point.x);
  args.y = ScaleFromPixels(point.y);
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: args.button = 1; break;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: args.button = 2; break;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: args.button = 4; break;
    default:
      args.button = ((wParam & MK_LBUTTON) ? 1 : 0) | ((wParam & MK_RBUTTON) ? 2 : 0) |
                    ((wParam & MK_MBUTTON) ? 4 : 0);
  }

  Windowless* hit = HitTest(point);
  switch (message) {
    case WM_MOUSEMOVE:
      if (hit) {
        if (hit->MouseMove) hit->MouseMove(args);
      } else if (MouseMove) {
        MouseMove(args);
      }
      break;
    case WM_LBUTTONDBLCLK:
      if ((!hit || !hit->Click) && DblClick) DblClick();  // a picture that takes no clicks is surface
      break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      ::SetCapture(hwnd());
      if (message == WM_LBUTTONDOWN) pressed_ = hit;
      if (!hit && MouseDown) MouseDown(args);
      break;
    default: {  // a button released
      if (GetCapture() == hwnd() && !(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
        ::ReleaseCapture();
      Windowless* pressed = message == WM_LBUTTONUP ? std::exchange(pressed_, nullptr) : nullptr;
      if (hit) {
        if (hit == pressed && hit->Click) hit->Click();
      } else if (MouseUp) {
        MouseUp(args);
      }
    }
  }
}

void Container::ResetChildren() {
  pressed_ = nullptr;
  for (Windowless* control : windowless_) control->ResetToDesign();
  for (Windowed* control : windowed_) control->ResetToDesign();
}

}  // namespace forms
