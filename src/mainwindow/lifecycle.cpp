// Start, the close-to-tray decision, the ways out, the about box, and the hover highlights.
#include "about/frmAbout.h"
#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/modTrayIcon.h"
#include "monitors/modMonitors.h"
#include "options/modHotKeys.h"
#include "selection/frmCaptureRectangle.h"

void frmMain::Form_Load() {
  exitAsked_ = false;
  noticePath_.clear();
  lblSaveTo.SetCaption(forms::App::Path());
  ShowOptions();
  MakeEditorAhead();
}

// A minimised main window lives in the notification area: it is never shown minimised.
void frmMain::Form_Resize() {
  if (WindowState() == forms::vbMinimized) Hide();
}

// Wherever the window was left when a monitor went or changed its size, it is shown where a
// monitor shows it: at once when it is shown, else when it shows again.
void frmMain::KeepOnAMonitor() {
  if (!::IsWindowVisible(hwnd()) || ::IsIconic(hwnd())) return;
  RECT rect;
  ::GetWindowRect(hwnd(), &rect);
  POINT place = modMonitors::OnAMonitor(rect);
  if (place.x != rect.left || place.y != rect.top)
    ::SetWindowPos(hwnd(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Closing the shown window sends it to the notification area; only from there does a
// close end the program, once the user says so.
void frmMain::Form_QueryUnload(int& cancel, int /*unloadMode*/) {
  if (exitAsked_) {  // the installer asked: no question, no notification area
    CloseEditors(false);
    return;
  }
  if (WindowState() == forms::vbMinimized) {
    // Asked with no window of ours shown: the question comes to the front with the keyboard,
    // so that Enter or Esc answers it, whatever held the keys when the popup closed.
    if (forms::MsgBox("Exit Vellamoor Pictorel?", MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND,
                      "Exit") != IDYES ||
        !CloseEditors(true))  // each editor with unsaved marks asks first
      cancel = 1;
  } else {
    cancel = 1;
    MinimizeToTray();
  }
}

void frmMain::Form_Unload(int& /*cancel*/) {
  DropEditorAhead();
  RemoveTrayIcon();
  modHotKeys::Release(hwnd());
}

void frmMain::mmuExit_Click() { Unload(); }

void frmMain::mExit_Click() {
  Unload();
  frmCaptureRectangle::Instance().Unload();
}

// The about box stands on its own: modeless, without an owner. Asked for again while it is
// open, behind this window say, the one box comes to the front and takes the keyboard.
void frmMain::mAbout_Click() {
  frmAbout& about = frmAbout::Instance();
  about.Show();
  ::SetForegroundWindow(about.hwnd());
}

// Each pointer movement sets all three highlights, at most one of them shown.
void frmMain::ShowHighlight(const forms::Image* highlighted) {
  imgEntire.SetVisible(highlighted == &imgEntire);
  ImgActive.SetVisible(highlighted == &ImgActive);
  imgCustom.SetVisible(highlighted == &imgCustom);
}
