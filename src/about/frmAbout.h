// The about box: the program's name, version and maker over an etched rule, and OK.
#pragma once

#include "forms/buttons.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/line.h"
#include "forms/pane.h"
#include "resources/resource.h"

class frmAbout : public forms::Form {
 public:
  static frmAbout& Instance();  // the one shared instance, shown modeless and without owner

  // The program icon, where the focus starts. The box is as large as the icon it shows,
  // 32 x 32 pixels (480 twips at 96 DPI), its see-through corners in the form's colour.
  forms::PictureBox picIcon{*this, {{150, 240, 480, 480}, 0, ::GetSysColor(COLOR_BTNFACE), ProgramIcon()}};
  forms::Label lblTitle{*this, {{840, 240, 5205, 600}, "Vellamoor Pictorel",
                                {"Verdana", 20.25f, true}, RGB(0, 0, 0)}};
  forms::Label lblVersion{*this, {{810, 720, 3885, 225}, "Version 1.0", {"Verdana", 8.25f, true}}};
  forms::Label Label1{*this, {{75, 1080, 3495, 375}, "Made by Vellamoor. Capture freely."}};

  // The etched rule. The white line is 2 pixels wide and a wide line grows down from its
  // end points, so it takes two rows (104 and 105 at 96 DPI); the grey line comes later in
  // z-order and covers the upper one: a dark row over a light one.
  forms::Line Line1[2]{{*this, {15, 1560, 6000, 1560, RGB(255, 255, 255), 2}},
                       {*this, {0, 1560, 6000, 1560, RGB(128, 128, 128), 1}}};

  // Both the default and the cancel button: Enter and Esc press it.
  forms::CommandButton cmdOK{*this, {{4680, 1680, 1260, 345}, "OK", 1, false, true, true}};

 private:
  frmAbout();
  static picture::Picture ProgramIcon();
  // A dialog to a screen reader, its texts (drawn, not windows) as its description.
  forms::AccessibleDescription AccessibleInfo() override;

  void cmdOK_Click();
};
