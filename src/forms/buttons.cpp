#include "forms/buttons.h"


#include "forms/accessible.h"
#include "forms/app.h"
#include "forms/container.h"

namespace forms {

namespace {

// The standard button's procedure, which ours hands every message it does not answer itself.
WNDPROC standardProcedure = nullptr;

LRESULT Standard(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::CallWindowProcW(standardProcedure, window, message, wParam, lParam);
}

std::string WindowText(HWND window) {
  wchar_t text[256] = {};
  ::GetWindowTextW(window, text, 256);
  return Narrow(text);
}

}  // namespace

ButtonBase::ButtonBase(Container& parent, ButtonDesign design, DWORD style)
    : Windowed(parent, design.rect, design.tabIndex, design.visible), design_(design), style_(style) {}

// A button that ends before its form's window: its window stops reaching it first.
ButtonBase::~ButtonBase() {
  if (hwnd_) ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

void ButtonBase::Create() {
  CreateChild("BUTTON", design_.caption, style_ | WS_TABSTOP);
  if (!hwnd_) return;
  if (design_.value) ::SendMessageA(hwnd_, BM_SETCHECK, BST_CHECKED, 0);
  ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  auto previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ButtonBase::Procedure)));
  if (!standardProcedure) standardProcedure = previous;
}

LRESULT CALLBACK ButtonBase::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ButtonBase*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  if (!self || message == WM_NCDESTROY) return Standard(window, message, wParam, lParam);
  return self->HandleMessage(message, wParam, lParam);
}

bool ButtonBase::PushLike() const {
  const DWORD type = style_ & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (style_ & BS_PUSHLIKE);
}

LRESULT ButtonBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = hwnd_;
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter comes to a focused push button itself, as in a dialog, where the focus makes
      // a push button the default one.
      LRESULT code = Standard(window, message, wParam, lParam);
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      if (PushLike() && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN && PushLike()) {
        if (!(lParam & (1 << 30))) OnCommand(BN_CLICKED);  // once per press, not per repeat
        return 0;
      }
      break;  // Space clicks when let go
    case BM_SETCHECK: {
      // A change of the tick or of a push-like button held down is announced.
      const LRESULT before = Standard(window, BM_GETCHECK, 0, 0);
      const LRESULT result = Standard(window, message, wParam, lParam);
      if (Standard(window, BM_GETCHECK, 0, 0) != before)
        ::NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
      return result;
    }
    case WM_GETOBJECT:
      // Read afresh at each question, through the window: a reader may hold the object longer
      // than the button lives.
      if (LRESULT answer = AnswerGetObject(
              window, wParam, lParam,
              [window] {
                auto* self = reinterpret_cast<ButtonBase*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
                return self ? self->AccessibleInfo() : AccessibleDescription{};
              },
              [window] { ::PostMessageW(window, BM_CLICK, 0, 0); }))
        return answer;
      break;
    default:
      break;
  }
  return Standard(window, message, wParam, lParam);
}

AccessibleDescription ButtonBase::AccessibleInfo() const {
  AccessibleDescription about;
  const DWORD type = style_ & BS_TYPEMASK;
  const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  about.checked = ::SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
  about.role = PushLike() ? ROLE_SYSTEM_PUSHBUTTON : radio ? ROLE_SYSTEM_RADIOBUTTON : ROLE_SYSTEM_CHECKBUTTON;
  const std::string caption = WindowText(hwnd_);
  about.name = WithoutAccessMark(caption.c_str());
  if (char key = AccessKeyOf(caption.c_str())) about.shortcut = std::string("Alt+") + key;
  about.defaultAction = PushLike() ? "Press" : (about.checked && !radio) ? "Uncheck" : "Check";
  about.focusable = true;
  return about;
}

void ButtonBase::OnCommand(WORD code) {
  if (code == BN_CLICKED && Click) Click();
}

CheckBox::CheckBox(Container& parent, ButtonDesign design)
    : ButtonBase(parent, design, BS_AUTOCHECKBOX) {}

bool CheckBox::Value() const {
  return hwnd_ ? ::SendMessageA(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED : design_.value;
}

void CheckBox::SetValue(bool checked) {
  if (hwnd_) ::SendMessageA(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

OptionButton::OptionButton(Container& parent, ButtonDesign design)
    : ButtonBase(parent, design, BS_AUTORADIOBUTTON) {}

void OptionButton::Create() {
  ButtonBase::Create();
  // The first option button of its container starts the group.
  for (Windowed* sibling : parent_.WindowedChildren()) {
    if (auto* option = dynamic_cast<OptionButton*>(sibling)) {
      if (option == this) ::SetWindowLongPtrA(hwnd_, GWL_STYLE, ::GetWindowLongPtrA(hwnd_, GWL_STYLE) | WS_GROUP);
      break;
    }
  }
}

bool OptionButton::TakesTabStop() const {
  if (Value()) return true;
  // With none selected, the group is entered at its first button.
  for (Windowed* sibling : parent_.WindowedChildren())
    if (auto* option = dynamic_cast<OptionButton*>(sibling); option && option->Value()) return false;
  for (Windowed* sibling : parent_.WindowedChildren())
    if (auto* option = dynamic_cast<OptionButton*>(sibling)) return option == this;
  return false;
}

bool OptionButton::Value() const {
  return hwnd_ ? ::SendMessageA(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED : design_.value;
}

void OptionButton::SetValue(bool selected) {
  if (!hwnd_ || !selected) {
    if (hwnd_) ::SendMessageA(hwnd_, BM_SETCHECK, BST_UNCHECKED, 0);
    return;
  }
  for (Windowed* sibling : parent_.WindowedChildren())
    if (auto* option = dynamic_cast<OptionButton*>(sibling); option && option->hwnd())
      ::SendMessageA(option->hwnd(), BM_SETCHECK, option == this ? BST_CHECKED : BST_UNCHECKED, 0);
}

CommandButton::CommandButton(Container& parent, ButtonDesign design)
    : ButtonBase(parent, design, design.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) {}

}  // namespace forms
