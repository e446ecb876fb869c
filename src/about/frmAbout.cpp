/*
 * The about box as one shared form, built from a fixed design; OK unloads it.
 */
#include "about/frmAbout.h"

namespace {

forms::FormDesign AboutDesign() {
  forms::FormDesign design;
  design.caption = "About";
  design.width = 6240;
  design.height = 2280;
  design.icon = IDI_PICTOREL;
  return design;
}

}  // namespace

frmAbout& frmAbout::Instance() {
  static frmAbout form;
  return form;
}

frmAbout::frmAbout() : Form(AboutDesign()) { cmdOK.Click = [this] { cmdOK_Click(); }; }

picture::Picture frmAbout::ProgramIcon() {
  return picture::Picture::FromIcon(IDI_PICTOREL, 32, ::GetSysColor(COLOR_BTNFACE));
}

forms::AccessibleDescription frmAbout::AccessibleInfo() {
  forms::AccessibleDescription about = Form::AccessibleInfo();
  about.role = ROLE_SYSTEM_DIALOG;
  // The labels are drawn rather than windows, so a screen reader hears them only through this
  // description.
  about.description = lblTitle.Caption() + ", " + lblVersion.Caption() + ". " + Label1.Caption();
  return about;
}

void frmAbout::cmdOK_Click() { Unload(); }
