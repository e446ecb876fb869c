// The Resize dialog: the picture's new size by percent or in pixels; with the ratio kept (the
// box ticked) each of the three follows the one typed in.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "forms/buttons.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/textbox.h"

class frmResize : public forms::Form {
 public:
  // Asks over `owner` for a new size of a picture of `size`; none when cancelled.
  static std::optional<SIZE> Ask(HWND owner, SIZE size);

  forms::Label lblPercent{*this, {{240, 285, 900, 255}, "Percent:"}};
  forms::TextBox txtPercent{*this, {{1140, 240, 960, 330}, "100", 0}};
  forms::Label lblPercentUnit{*this, {{2190, 285, 900, 255}, "%"}};
  forms::Label lblWidth{*this, {{240, 705, 900, 255}, "Width:"}};
  forms::TextBox txtWidth{*this, {{1140, 660, 960, 330}, "", 1}};
  forms::Label lblWidthUnit{*this, {{2190, 705, 900, 255}, "pixels"}};
  forms::Label lblHeight{*this, {{240, 1125, 900, 255}, "Height:"}};
  forms::TextBox txtHeight{*this, {{1140, 1080, 960, 330}, "", 2}};
  forms::Label lblHeightUnit{*this, {{2190, 1125, 900, 255}, "pixels"}};
  forms::CheckBox chkKeepRatio{*this, {{240, 1530, 3000, 300}, "&Keep the ratio", 3, true}};
  forms::CommandButton cmdOK{*this, {{1380, 2010, 1200, 375}, "OK", 4, false, true}};
  forms::CommandButton cmdCancel{*this, {{2700, 2010, 1200, 375}, "Cancel", 5, false, false, true}};

 private:
  frmResize();
  void txtPercent_Change();
  void txtWidth_Change();
  void txtHeight_Change();
  void cmdOK_Click();
  // Sets the boxes' texts without their changes answering one another.
  void SetQuietly(forms::TextBox& box, const std::string& text);

  SIZE size_{};
  std::optional<SIZE> answer_;
  bool updating_ = false;
};
