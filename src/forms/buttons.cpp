#include "forms/buttons.h"

#include "forms/container.h"

namespace forms {

ButtonBase::ButtonBase(Container& parent, ButtonDesign design, DWORD style)
    : Windowed(parent, design.rect, design.tabIndex, design.visible), design_(design), style_(style) {}

void ButtonBase::Create() {
  CreateChild("BUTTON", design_.caption, style_ | WS_TABSTOP);
  if (design_.value) ::SendMessageA(hwnd_, BM_SETCHECK, BST_CHECKED, 0);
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
