// The preview pane: the capture at actual size in picScreen, stretched in imgStretch above it.
#include "mainwindow/frmMain.h"

// Whatever is set on picScreen shows stretched too: the same picture object, not a copy.
void frmMain::picScreen_Change() { imgStretch.SetPicture(picScreen.GetPicture()); }

// Flips the stretched view; it starts visible with the box checked, so the two stay in step.
void frmMain::chkStretch_Click() { imgStretch.SetVisible(!imgStretch.Visible()); }
