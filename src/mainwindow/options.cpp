// The Tools menu's options: the clipboard, PNG files, the Print Screen keys and the notices,
// each remembered between runs, and what the keys do; starting with Windows, which the
// registry's run entry records.
#include <string>

#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "options/modHotKeys.h"
#include "options/modOptions.h"
#include "picture/clipboard.h"
#include "picture/newfile.h"
#include "selection/frmCaptureRectangle.h"
#include "startup/modStartup.h"

namespace {

void Toggle(forms::MenuItem& item, modOptions::Option& option) {
  modOptions::Set(option, !option.value);
  item.SetChecked(option.value);
}

}  // namespace

// At every load: the remembered choices, the file type shown after the name box, the keys.
void frmMain::ShowOptions() {
  modOptions::Load();
  mmuClipboard.SetChecked(modOptions::CopyToClipboard.value);
  mmuSavePng.SetChecked(modOptions::SaveAsPng.value);
  Label3.SetCaption(modOptions::SaveAsPng.value ? ".png" : ".bmp");
  mmuHotKeys.SetChecked(modOptions::PrintScreenKeys.value);
  mmuNotices.SetChecked(modOptions::ShowNotifications.value);
  mmuEditEach.SetChecked(modOptions::EditEachCapture.value);
  ShowDelay();
  ClaimHotKeys();
  ShowStartup();
}

// What the menu shows is read again as it opens: the run entry and the system's own use of
// Print Screen may have been changed meanwhile, by the user or another program.
void frmMain::Tools_Open() {
  ShowStartup();
  ShowHotKeys();
}

void frmMain::mmuClipboard_Click() { Toggle(mmuClipboard, modOptions::CopyToClipboard); }

void frmMain::mmuSavePng_Click() {
  Toggle(mmuSavePng, modOptions::SaveAsPng);
  Label3.SetCaption(modOptions::SaveAsPng.value ? ".png" : ".bmp");
}

void frmMain::mmuHotKeys_Click() {
  Toggle(mmuHotKeys, modOptions::PrintScreenKeys);
  ClaimHotKeys();
}

void frmMain::mmuNotices_Click() { Toggle(mmuNotices, modOptions::ShowNotifications); }

void frmMain::mmuEditEach_Click() { Toggle(mmuEditEach, modOptions::EditEachCapture); }

// The tick follows the registry, also when the write is refused (then the user is told why).
void frmMain::mmuStartup_Click() {
  bool on = !modStartup::IsOn();
  LONG error = modStartup::Set(on);
  if (error != ERROR_SUCCESS)
    forms::MsgBox(std::string(on ? "Vellamoor Pictorel could not be set to start with Windows:"
                                 : "Vellamoor Pictorel could not be kept from starting with Windows:") +
                      "\n\n" + picture::SystemReason(static_cast<DWORD>(error)),
                  MB_OK | MB_ICONEXCLAMATION, "Vellamoor Pictorel");
  ShowStartup();
}

void frmMain::ShowStartup() { mmuStartup.SetChecked(modStartup::IsOn()); }

// Claims the keys when the option is on (a key another program holds stays with it), gives
// them all back when it is off.
void frmMain::ClaimHotKeys() {
  keysTaken_.clear();
  if (modOptions::PrintScreenKeys.value)
    keysTaken_ = modHotKeys::Claim(hwnd());
  else
    modHotKeys::Release(hwnd());
  ShowHotKeys();
}

// The item says which keys will not arrive: those other programs hold, and Print Screen
// where the system opens its own snipping tool for it.
void frmMain::ShowHotKeys() {
  std::string notes;
  if (modOptions::PrintScreenKeys.value) {
    bool printScreenHeld = false;
    for (modHotKeys::Key key : keysTaken_) printScreenHeld |= key == modHotKeys::PrintScreen;
    if (!printScreenHeld && modHotKeys::SystemSnipsOnPrintScreen())
      notes = "Print Screen opens the system's snipping tool";
    for (size_t i = 0; i < keysTaken_.size(); ++i)
      notes += std::string(i > 0 ? ", " : notes.empty() ? "" : "; ") + modHotKeys::NameOf(keysTaken_[i]);
    if (!keysTaken_.empty()) notes += " in use";
  }
  mmuHotKeys.SetCaption(notes.empty() ? "Print Screen Keys" : "Print Screen Keys (" + notes + ")");
}

bool frmMain::Busy() const { return busy_ > 0 || frmCaptureRectangle::Instance().Loaded(); }

// Each key runs its button's command. A press during a capture or a folder chooser is
// dropped, also when it is read only after that ended: it never becomes a second capture.
void frmMain::HotKey_Press(int key) {
  if (CountdownKey(key) || !modOptions::PrintScreenKeys.value || Busy()) return;
  auto pressed = static_cast<DWORD>(::GetMessageTime());
  if (busyEnded_ && static_cast<LONG>(pressed - busyEnded_) <= 0) return;
  // A key pressed while the window is in the notification area: nothing of ours leaves the
  // screen, so the screen is taken at once, without waiting for it to settle.
  unseen_ = !::IsWindowVisible(hwnd());
  byKey_ = true;
  struct ByKey {
    frmMain& form;
    ~ByKey() { form.unseen_ = form.byKey_ = false; }
  } byKey{*this};
  switch (key) {
    case modHotKeys::PrintScreen:
      imgCustom_Click();
      break;
    case modHotKeys::AltPrintScreen: {
      // The window the user was in; our own main window is captured as its button does.
      HWND active = ::GetForegroundWindow();
      keyTarget_ = active == hwnd() ? nullptr : active;
      ImgActive_Click();
      keyTarget_ = nullptr;
      break;
    }
    case modHotKeys::CtrlPrintScreen:
      imgEntire_Click();
      break;
    default:
      break;
  }
}

// A clipboard another program keeps busy is not worth a message: the capture and its file
// are there all the same.
void frmMain::CopyPreview() {
  if (picture::Picture picture = picScreen.GetPicture()) picture::CopyToClipboard(picture, hwnd());
}

// The File menu's keys: Ctrl+O, Ctrl+E; Ctrl+C copies the preview's picture and Ctrl+V edits
// the clipboard's, except in the sequence-name box, where they copy and paste its text.
bool frmMain::Form_KeyPreview(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || ::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_MENU) < 0) return false;
  const bool inNameBox = msg.hwnd == txtFileName.hwnd();
  if (msg.wParam == 'O') {
    mmuOpenPicture_Click();
  } else if (msg.wParam == 'E') {
    EditPreview();
  } else if (msg.wParam == 'C' && !inNameBox) {
    CopyPreview();
  } else if (msg.wParam == 'V' && !inNameBox) {
    PastePicture();
  } else {
    return false;
  }
  return true;
}
