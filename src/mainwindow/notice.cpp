// The notice after each saved capture, from the notification icon: where the file went,
// and a click that opens its folder with the file selected.
#include "mainwindow/frmMain.h"
#include "mainwindow/modNotice.h"
#include "mainwindow/modTrayIcon.h"
#include "options/modOptions.h"

// The notice needs the icon, which is there once the program has been in the notification
// area. An icon added and taken away for every notice would make the notification area
// flicker, and under Wine its window took the keyboard from the next message box.
void frmMain::CaptureSaved(const std::string& path) {
  if (!modOptions::ShowNotifications.value || !iconAdded_) return;
  noticePath_ = path;
  NOTIFYICONDATAW notice = modNotice::Record(hwnd(), modTrayIcon::TrayIconData.uID, modNotice::ForSavedFile(path));
  ::Shell_NotifyIconW(NIM_MODIFY, &notice);
}

void frmMain::HideNotice() {
  if (!iconAdded_) return;
  NOTIFYICONDATAW none = modNotice::Record(hwnd(), modTrayIcon::TrayIconData.uID, {});
  ::Shell_NotifyIconW(NIM_MODIFY, &none);
}

void frmMain::NoticeClicked() {
  if (!noticePath_.empty()) modNotice::ShowInFolder(noticePath_);
}
