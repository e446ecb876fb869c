// The program's one notification-area icon record.
#pragma once

#include <windows.h>
#include <shellapi.h>

namespace modTrayIcon {

// The icon's notifications come to the main window on a message of its own, so that real
// pointer movement can never be taken for a click on the icon.
constexpr UINT WM_TRAYICON = WM_APP + 1;

// The shell's original 88-byte record (in the 32-bit build); zero until the first add.
extern NOTIFYICONDATAA TrayIconData;

// The icon's own tip.
constexpr const char* kTip = "Vellamoor Pictorel";

// Fills the record for `window` and `icon`: identifier 1, message, icon and the tip kTip.
void FillTrayIconData(HWND window, HICON icon);
// The record's tip: the text (cut to 63 characters), NUL, then spaces to the 64th byte.
void SetTip(const char* tip);

}  // namespace modTrayIcon
