/*
 * Gives each control a twips rectangle inside its container and a visibility flag, and converts
 * that rectangle to the container's pixels on demand. Windowless controls register with their
 * container and, on a visibility change, invalidate their area so the container repaints them.
 * Windowed controls register too and create a child window at that pixel rectangle with the owner
 * form's font. A control with its own window class has that window's messages routed to its
 * HandleMessage through a pointer kept in the window's user data.
 */
#include "forms/control.h"

#include "forms/app.h"
#include "forms/container.h"
#include "forms/form.h"

#include <string>

namespace forms {

Control::Control(Container& parent, Twips design, bool visible)
    : parent_(parent), rect_(design), designVisible_(visible), visible_(visible) {}

RECT Control::PixelRect() const {
  int left = parent_.ToPixels(rect_.left);
  int top = parent_.ToPixels(rect_.top);
  // Edges are converted, not sizes, so neighbours that touch in twips touch in pixels.
  return RECT{left, top, parent_.ToPixels(rect_.left + rect_.width),
              parent_.ToPixels(rect_.top + rect_.height)};
}

// SetVisible calls OnVisibleChanged only when the value actually changes, so setting the same
// value twice does nothing.
void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  OnVisibleChanged();
}

Windowless::Windowless(Container& parent, Twips design, bool visible)
    : Control(parent, design, visible) {
  parent.Add(*this);
}

void Windowless::OnVisibleChanged() { parent_.Invalidate(PixelRect()); }

Windowed::Windowed(Container& parent, Twips design, int tabIndex, bool visible)
    : Control(parent, design, visible), tabIndex_(tabIndex) {
  parent.Add(*this);
}

// Every call takes the next id from one counter shared by all controls. The window starts visible
// only if the control is, and it gets the form's font without a redraw.
HWND Windowed::CreateChild(const char* windowClass, const char* text, DWORD style, DWORD exStyle,
                           void* param) {
  RECT r = PixelRect();
  static int nextId = 1000;  // above IDOK/IDCANCEL, which Enter and Esc send
  // A window of wide text: the text box then takes typed characters of any script whole.
  hwnd_ = ::CreateWindowExW(exStyle, Widen(windowClass).c_str(), Widen(text).c_str(),
                            style | WS_CHILD | WS_CLIPSIBLINGS | (Visible() ? WS_VISIBLE : 0u),
                            r.left, r.top, r.right - r.left, r.bottom - r.top, parent_.hwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)),
                            ::GetModuleHandleA(nullptr), param);
  ::SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(parent_.OwnerForm().Font()), FALSE);
  return hwnd_;
}

HWND Windowed::CreateOwnChild(const char* windowClass, UINT classStyle, const char* text, DWORD style) {
  const std::wstring name = Widen(windowClass);
  WNDCLASSEXW registered{};
  registered.cbSize = sizeof registered;
  // The class is registered only the first time. Later calls find it and reuse the first caller's
  // classStyle.
  if (!::GetClassInfoExW(::GetModuleHandleW(nullptr), name.c_str(), &registered)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &Windowed::OwnClassProcedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpszClassName = name.c_str();
    ::RegisterClassExW(&wc);
  }
  // The control itself is the creation parameter, which OwnClassProcedure picks up at WM_NCCREATE.
  return CreateChild(windowClass, text, style, 0, static_cast<Windowed*>(this));
}

LRESULT CALLBACK Windowed::OwnClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer and hwnd_ are stored before CreateWindowExW returns, so messages sent during
  // creation already reach HandleMessage.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Windowed*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = window;
  }
  auto* self = reinterpret_cast<Windowed*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // From WM_NCDESTROY on, or once hwnd_ no longer names this window (after Forget), messages go to
  // DefWindowProcW instead of the control.
  if (message == WM_NCDESTROY) ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  if (!self || self->hwnd_ != window || message == WM_NCDESTROY) return ::DefWindowProcW(window, message, wParam, lParam);
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT Windowed::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

// Place does nothing before Create. Afterwards it resizes the window and redraws it with the
// current font.
void Windowed::Place() {
  if (!hwnd_) return;
  RECT r = PixelRect();
  ::SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(parent_.OwnerForm().Font()), TRUE);
}

// SW_SHOWNA shows the window without activating it, so focus stays where it was.
void Windowed::OnVisibleChanged() {
  if (hwnd_) ::ShowWindow(hwnd_, Visible() ? SW_SHOWNA : SW_HIDE);
}

}  // namespace forms
