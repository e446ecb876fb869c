// The Border and Drop Shadow dialogs: a size in pixels and a colour (the border's, or the
// background's under the shadow), shown in a swatch beside the button that changes it.
#pragma once

#include <windows.h>

#include <optional>

#include "forms/buttons.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/textbox.h"

class frmSurround : public forms::Form {
 public:
  enum class Kind { Border, Shadow };
  struct Choice {
    int size;
    COLORREF colour;
  };
  static constexpr int kLargest = 1000;  // pixels

  // Asks over `owner` for a border or a shadow, starting at `start`; none when cancelled.
  static std::optional<Choice> Ask(HWND owner, Kind kind, Choice start);

  forms::Label lblSize{*this, {{240, 285, 900, 255}, "Width:"}};
  forms::TextBox txtSize{*this, {{1140, 240, 960, 330}, "", 0}};
  forms::Label lblUnit{*this, {{2190, 285, 900, 255}, "pixels"}};
  forms::CommandButton cmdColour{*this, {{240, 780, 1860, 375}, "&Colour...", 1}};
  forms::CommandButton cmdOK{*this, {{1380, 1440, 1200, 375}, "OK", 2, false, true}};
  forms::CommandButton cmdCancel{*this, {{2700, 1440, 1200, 375}, "Cancel", 3, false, false, true}};

 private:
  frmSurround();
  void cmdColour_Click();
  void cmdOK_Click();
  void PaintBackground(HDC dc, const RECT& client) override;

  Kind kind_ = Kind::Border;
  COLORREF colour_ = 0;
  std::optional<Choice> answer_;
};
