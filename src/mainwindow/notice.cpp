// The notice after each saved capture, from the notification icon: where the file went,
// and a click that opens its folder with the file selected.
#include "mainwindow/frmMain.h"
#include "mainwindow/modNotice.h"
#include "mainwindow/modTrayIcon.h"
#include "options/modOptions.h"

// With the window shown there is no icon yet: it comes for the notice and goes with it.
void frmMain::CaptureSaved(const std::string& path) {
  noticePath_ = path;
  if (!modOptions::ShowNotifications.value) return;
  if (!iconAdded_) {
    AddTrayIcon();
    noticeIcon_ = true;
  }
  NOTIFYICONDATAW notice = modNotice::Record(hwnd(), modTrayIcon::TrayIconData.uID, modNotice::ForSavedFile(path));
  ::Shell_NotifyIconW(NIM_MODIFY, &notice);
}

void frmMain::HideNotice() {
  if (!iconAdded_) return;
  NOTIFYICONDATAW none = modNotice::Record(hwnd(), modTrayIcon::TrayIconData.uID, {});
  ::Shell_NotifyIconW(NIM_MODIFY, &none);
  Notice_Event(NIN_BALLOONHIDE);
}

// What the shell reports of the notice: a click opens the folder; once it is gone, an icon
// added for it alone goes too.
void frmMain::Notice_Event(UINT event) {
  if (event == NIN_BALLOONUSERCLICK && !noticePath_.empty()) modNotice::ShowInFolder(noticePath_);
  if (noticeIcon_ && !::IsIconic(hwnd())) {
    RemoveTrayIcon();
    noticeIcon_ = false;
  }
}
