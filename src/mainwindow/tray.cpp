// The notification-area icon: to the tray and back, the icon's clicks and its popup menu.
#include "instance/modInstance.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/modTrayIcon.h"

void frmMain::MinimizeToTray() {
  Show();
  Refresh();
  AddTrayIcon();
  SetWindowState(forms::vbMinimized);
}

// A start at sign-in: the icon and the keys ready, the window never shown.
void frmMain::StartInTray() {
  SetWindowState(forms::vbMinimized);  // loads the form, which stays hidden
  AddTrayIcon();
}

void frmMain::AddTrayIcon() {
  modTrayIcon::FillTrayIconData(hwnd(), Icon());
  ::Shell_NotifyIconA(NIM_ADD, &modTrayIcon::TrayIconData);
  iconAdded_ = true;
}

// Deleting an icon that was never added names none and changes nothing.
void frmMain::RemoveTrayIcon() {
  ::Shell_NotifyIconA(NIM_DELETE, &modTrayIcon::TrayIconData);
  iconAdded_ = false;
}

void frmMain::RestoreFromTray() {
  SetWindowState(forms::vbNormal);
  ::SetForegroundWindow(hwnd());
  Show();
}

// What the icon reports, by the mouse message it carries.
void frmMain::TrayIcon_Notify(UINT mouseMessage) {
  // During a capture's countdown a click on the icon cancels it, its menu says so.
  if (counting_) {
    if (mouseMessage == WM_LBUTTONUP) CancelCountdown();
    if (mouseMessage == WM_RBUTTONUP) {
      ::SetForegroundWindow(hwnd());
      PopupMenu(mPopupWait);
    }
    return;
  }
  switch (mouseMessage) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      RestoreFromTray();
      break;
    case WM_RBUTTONUP:
      ::SetForegroundWindow(hwnd());
      PopupMenu(mPopupSys);
      break;
    case NIN_BALLOONUSERCLICK:
      NoticeClicked();
      break;
    default:
      break;
  }
}

bool frmMain::Form_Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  static const UINT taskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");
  if (Opening_Message(message, lParam)) {
    result = TRUE;
    return true;
  }
  if (Editing_Message(message, wParam)) return true;
  if (message == modTrayIcon::WM_TRAYICON) {
    TrayIcon_Notify(LOWORD(lParam));
    return true;
  }
  if (message == taskbarCreated) {
    // A restarted shell has forgotten the icon: without it a hidden window is out of reach.
    if (iconAdded_) ::Shell_NotifyIconA(NIM_ADD, &modTrayIcon::TrayIconData);
    return true;
  }
  if (message == modInstance::ShowMessage()) {
    // A second start of the program; a capture under way shows the window when it ends.
    if (!Busy()) RestoreFromTray();
    return true;
  }
  if (message == modInstance::ExitMessage()) {
    // The program file is about to be replaced or removed: every capture is on disk already.
    // But marks not saved in an editor keep the program running, shown to the user: the
    // installer then says that the program still runs, and the user saves them and retries.
    if (ShowUnsavedEditors()) return true;
    // A countdown is cancelled first; the program ends when it has wound up.
    if (counting_) {
      exitPending_ = cancelled_ = true;
      return true;
    }
    exitAsked_ = true;
    mExit_Click();
    return true;
  }
  if (message == WM_INITMENUPOPUP) {
    File_Open();
    Tools_Open();
    return false;  // the menu opens as ever
  }
  if (message == WM_DISPLAYCHANGE || message == WM_WINDOWPOSCHANGED) {
    KeepOnAMonitor();
    return false;  // the layer's own handling goes on
  }
  if (message == WM_HOTKEY) {
    HotKey_Press(static_cast<int>(wParam));
    return true;
  }
  if (message == WM_QUERYENDSESSION) {
    // Every capture is on disk already: the session may end without a question.
    result = TRUE;
    return true;
  }
  if (message == WM_ENDSESSION) {
    RemoveTrayIcon();
    return true;
  }
  return false;
}
