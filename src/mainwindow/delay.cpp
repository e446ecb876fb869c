// The wait before a capture from the window or the icon's menu: with none of our windows on
// the screen, a countdown in the icon's tip, cancelled by Esc or the icon. The Print Screen
// keys never wait.
#include <algorithm>
#include <string>

#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "instance/modInstance.h"
#include "mainwindow/modTrayIcon.h"
#include "options/modOptions.h"

namespace {

// WM_HOTKEY's identifier for Esc while a countdown runs, clear of the Print Screen keys'.
constexpr int kCancelKey = 0x100;

std::string CountdownTip(unsigned seconds) {
  return "Vellamoor Pictorel: capture in " + std::to_string(seconds) + " s (Esc cancels)";
}

}  // namespace

std::vector<std::pair<forms::MenuItem*, unsigned>> frmMain::DelayItems() {
  return {{&mmuDelayNone, 0}, {&mmuDelay3, 3}, {&mmuDelay5, 5}, {&mmuDelay10, 10}};
}

void frmMain::mmuDelay_Click(unsigned seconds) {
  modOptions::SetCaptureDelay(seconds);
  ShowDelay();
}

void frmMain::ShowDelay() {
  for (auto [item, seconds] : DelayItems()) item->SetChecked(seconds == modOptions::CaptureDelay);
}

// Answers whether the capture goes ahead: at once without a delay or for a key, else when the
// countdown has run out, not when it was cancelled. The icon is there for the countdown, and
// the window, already hidden by the caller, stays so.
bool frmMain::WaitToCapture() {
  if (modOptions::CaptureDelay == 0 || byKey_) return true;
  counting_ = true;
  cancelled_ = false;
  const bool hadIcon = iconAdded_;
  if (!hadIcon) AddTrayIcon();
  // Esc held by another program: the icon still cancels.
  const bool escClaimed = ::RegisterHotKey(hwnd(), kCancelKey, 0, VK_ESCAPE);
  const DWORD total = modOptions::CaptureDelay * 1000, start = ::GetTickCount();
  unsigned shown = 0;
  for (DWORD elapsed = 0; !cancelled_ && elapsed < total; elapsed = ::GetTickCount() - start) {
    const unsigned left = (total - elapsed + 999) / 1000;
    if (left != shown) ShowTip(CountdownTip(shown = left));
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(total - elapsed, 100), QS_ALLINPUT);
    forms::DoEvents();
  }
  if (escClaimed) ::UnregisterHotKey(hwnd(), kCancelKey);
  ShowTip(modTrayIcon::kTip);
  if (!hadIcon) RemoveTrayIcon();
  counting_ = false;
  // The installer asked the program to end meanwhile: it ends now, the capture not taken.
  if (exitPending_) {
    exitPending_ = false;
    ::PostMessageA(hwnd(), modInstance::ExitMessage(), 0, 0);
  }
  return !cancelled_;
}

void frmMain::CancelCountdown() { cancelled_ = true; }

bool frmMain::CountdownKey(int key) {
  if (key != kCancelKey) return false;
  CancelCountdown();
  return true;
}

void frmMain::ShowTip(const std::string& tip) {
  modTrayIcon::SetTip(tip.c_str());
  if (iconAdded_) ::Shell_NotifyIconA(NIM_MODIFY, &modTrayIcon::TrayIconData);
}
