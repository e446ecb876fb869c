/*
 * Holds the one shared notification-icon record. FillTrayIconData sets its window, icon, callback
 * message and tip, and SetTip rewrites the tip in place, so a later add or modify sends whatever
 * they last wrote.
 */
#include "mainwindow/modTrayIcon.h"

#include <algorithm>
#include <cstring>

namespace modTrayIcon {

NOTIFYICONDATAA TrayIconData = {};

#if !defined(_WIN64)
static_assert(NOTIFYICONDATAA_V1_SIZE == 88, "the first form of the record");
#endif

void FillTrayIconData(HWND window, HICON icon) {
  TrayIconData.cbSize = NOTIFYICONDATAA_V1_SIZE;
  TrayIconData.hWnd = window;
  TrayIconData.uID = 1;
  TrayIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  TrayIconData.uCallbackMessage = WM_TRAYICON;
  TrayIconData.hIcon = icon;
  SetTip(kTip);
}

void SetTip(const char* tip) {
  // One byte is kept back for the NUL, whatever the field's size.
  const size_t length = std::min<size_t>(std::strlen(tip), sizeof TrayIconData.szTip - 1);
  std::memset(TrayIconData.szTip, ' ', sizeof TrayIconData.szTip);
  std::memcpy(TrayIconData.szTip, tip, length);
  TrayIconData.szTip[length] = '\0';
}

}  // namespace modTrayIcon
