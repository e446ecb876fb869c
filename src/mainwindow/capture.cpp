// The three capture commands, from the capture buttons and from the icon's popup menu. Each
// hides our windows first, then waits out the chosen delay; a cancelled wait leaves the window
// as it was and writes nothing.
#include "capture/modKestrand.h"
#include "forms/app.h"
#include "forms/compositor.h"
#include "mainwindow/frmMain.h"
#include "options/modOptions.h"
#include "save/modBrowse.h"
#include "selection/frmCaptureRectangle.h"

using forms::DoEvents;

void frmMain::ImgActive_Click() {
  BusyScope busy(*this);
  const bool shown = ::IsWindowVisible(hwnd());
  DoEvents();
  HWND below = WindowBelow();
  Hide();
  DoEvents();
  AwaitForeground(below);
  if (!WaitToCapture()) {
    if (shown) ShowAgain();
    return;
  }
  // Alt+Print Screen: the window that was active at the key, wherever the system has put it.
  if (keyTarget_ && ::IsWindow(keyTarget_) && ::GetForegroundWindow() != keyTarget_) {
    ::SetForegroundWindow(keyTarget_);
    DoEvents();
  }
  forms::SettleScreen();
  picture::Picture picture = modKestrand::GrabForegroundWindow();
  if (!picture) {
    NoPicture(modKestrand::LastGrabProblem("There is no window in front to capture."));
    return;
  }
  if (modOptions::EditEachCapture.value) {
    ShowAgain();
    CaptureTaken(picture);
    return;
  }
  picScreen.SetPicture(picture);
  for (int pass = 0; pass < 4; ++pass) DoEvents();
  imgStretch.SetPicture(picScreen.GetPicture());
  ShowAgain();
  SaveStep();
}

void frmMain::imgEntire_Click() {
  BusyScope busy(*this);
  const bool shown = ::IsWindowVisible(hwnd());
  imgStretch.SetPicture(picture::Picture{});
  DoEvents();
  Hide();
  DoEvents();
  if (!WaitToCapture()) {
    imgStretch.SetPicture(picScreen.GetPicture());
    if (shown) ShowAgain();
    return;
  }
  if (!unseen_) forms::SettleScreen();
  picture::Picture picture = modKestrand::GrabEntireScreen();
  const bool editing = picture && modOptions::EditEachCapture.value;
  imgStretch.SetPicture(picture && !editing ? picture : picScreen.GetPicture());
  if (!picture) {
    NoPicture(modKestrand::LastGrabProblem());
    return;
  }
  if (editing) {
    ShowAgain();
    CaptureTaken(picture);
    return;
  }
  picScreen.SetPicture(picture);
  ShowAgain();
  SaveStep();
}

// A capture that ended without a picture: the window back, the preview and the files as they
// were (nothing is saved), and the reason told.
void frmMain::NoPicture(const std::string& problem) {
  ShowAgain();
  forms::MsgBox(problem, MB_OK | MB_ICONEXCLAMATION, "Vellamoor Pictorel");
}

// The first shown top-level window under ours in z-order, as the user sees them; none when
// ours is not shown (in the notification area), since then no window was seen under it.
HWND frmMain::WindowBelow() const {
  if (!::IsWindowVisible(hwnd()) || ::IsIconic(hwnd())) return nullptr;
  for (HWND w = ::GetWindow(hwnd(), GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
    if (::IsWindowVisible(w) && !::IsIconic(w) && !(::GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
      return w;
  }
  return nullptr;
}

// Windows brings the next window forward at once when ours hides. Where the system does it
// later (Wine) or not at all, wait a moment for it, then bring forward the window that was
// under ours: the capture is of a window, not of nothing.
void frmMain::AwaitForeground(HWND below) {
  for (DWORD start = ::GetTickCount(); !modKestrand::WindowInFront() && ::GetTickCount() - start < 500;) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    DoEvents();
  }
  if (!modKestrand::WindowInFront() && below) {
    ::SetForegroundWindow(below);
    DoEvents();
  }
}

// A capture taken from the notification area ends with the window back in its normal
// state, not as a minimised window that the folder chooser would hang from.
void frmMain::ShowAgain() {
  if (WindowState() == forms::vbMinimized) SetWindowState(forms::vbNormal);
  Show();
}

// Freezes the screen into the overlay, which finishes the capture.
void frmMain::imgCustom_Click() {
  BusyScope busy(*this);
  const bool shown = ::IsWindowVisible(hwnd());
  SetWindowState(forms::vbMinimized);
  DoEvents();
  Hide();
  if (!WaitToCapture()) {
    if (shown) ShowAgain();
    return;
  }
  if (!unseen_) forms::SettleScreen();
  frmCaptureRectangle& overlay = frmCaptureRectangle::Instance();
  if (!overlay.FreezeScreen()) {
    NoPicture(modKestrand::LastGrabProblem());
    return;
  }
  overlay.Show();
}

bool frmMain::SaveStep() {
  BusyScope busy(*this);
  // First: a manual save that is cancelled still leaves the capture ready to paste.
  if (modOptions::CopyToClipboard.value) CopyPreview();
  if (Option2.Value()) return modBrowse::SaveImageManually();
  if (Option1.Value()) return modBrowse::SaveImageAutomatically();
  return false;
}
