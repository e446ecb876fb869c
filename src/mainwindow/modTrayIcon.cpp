#include "mainwindow/modTrayIcon.h"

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
  static const char tip[] = "Vellamoor Pictorel";
  std::memset(TrayIconData.szTip, ' ', 64);
  std::memcpy(TrayIconData.szTip, tip, sizeof tip);  // the text and its NUL
}

}  // namespace modTrayIcon
