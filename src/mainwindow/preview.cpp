// The preview pane: the capture at actual size in picScreen, stretched in imgStretch above it.
#include "mainwindow/frmMain.h"

#include <string>

// Whatever is set on picScreen shows stretched too: the same picture object, not a copy. A
// screen reader hears of the new capture.
void frmMain::picScreen_Change() {
  imgStretch.SetPicture(picScreen.GetPicture());
  if (picScreen.hwnd()) {
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, picScreen.hwnd(), OBJID_CLIENT, CHILDID_SELF);
    ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, picScreen.hwnd(), OBJID_CLIENT, CHILDID_SELF);
  }
}

// The preview as a screen reader reads it: a picture, with the capture's size.
forms::AccessibleDescription frmMain::picScreen_Accessibility() const {
  forms::AccessibleDescription about;
  about.role = ROLE_SYSTEM_GRAPHIC;
  about.name = Label1.Caption();
  SIZE size = picScreen.GetPicture().PixelSize();
  about.description = picScreen.GetPicture()
                          ? std::to_string(size.cx) + " x " + std::to_string(size.cy) + " capture"
                          : "No capture";
  about.focusable = true;
  return about;
}

// Flips the stretched view; it starts visible with the box checked, so the two stay in step.
void frmMain::chkStretch_Click() { imgStretch.SetVisible(!imgStretch.Visible()); }
