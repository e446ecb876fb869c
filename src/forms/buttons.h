// The button family: check box, option button and command button. Each answers a screen
// reader itself (the system's proxy for the standard button names it but gives it no role
// under Wine), and a focused push button takes Enter, as in a dialog.
#pragma once

#include <functional>

#include "forms/accessible.h"
#include "forms/control.h"

namespace forms {

struct ButtonDesign {
  Twips rect;
  const char* caption = "";
  int tabIndex = 0;
  bool value = false;         // checked / selected
  bool defaultButton = false; // Enter clicks it
  bool cancelButton = false;  // Esc clicks it
  bool visible = true;
};

class ButtonBase : public Windowed {
 public:
  ButtonBase(Container& parent, ButtonDesign design, DWORD style);
  ~ButtonBase() override;
  void Create() override;
  void OnCommand(WORD code) override;

  std::function<void()> Click;

 protected:
  ButtonDesign design_;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool PushLike() const;
  AccessibleDescription AccessibleInfo() const;

  DWORD style_;
};

class CheckBox : public ButtonBase {
 public:
  CheckBox(Container& parent, ButtonDesign design);
  bool Value() const;  // checked
  void SetValue(bool checked);
};

// Option buttons in one container form one group: selecting one clears the others.
class OptionButton : public ButtonBase {
 public:
  OptionButton(Container& parent, ButtonDesign design);
  bool Value() const;  // selected
  void SetValue(bool selected);
  void Create() override;
  bool TakesTabStop() const override;
};

class CommandButton : public ButtonBase {
 public:
  CommandButton(Container& parent, ButtonDesign design);
  bool IsDefaultButton() const override { return design_.defaultButton; }
  bool IsCancelButton() const override { return design_.cancelButton; }
};

}  // namespace forms
