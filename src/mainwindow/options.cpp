// The Tools menu's options: the clipboard, PNG files and the Print Screen keys, each
// remembered between runs, and what the keys do.
#include <string>

#include "picture/clipboard.h"
#include "mainwindow/frmMain.h"
#include "options/modHotKeys.h"
#include "options/modOptions.h"
#include "selection/frmCaptureRectangle.h"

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
  ClaimHotKeys();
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

// Claims the keys when the option is on (a key another program holds stays with it, and the
// item says which), gives them all back when it is off.
void frmMain::ClaimHotKeys() {
  std::string caption = "Print Screen Keys";
  if (modOptions::PrintScreenKeys.value) {
    std::vector<modHotKeys::Key> taken = modHotKeys::Claim(hwnd());
    for (size_t i = 0; i < taken.size(); ++i)
      caption += std::string(i == 0 ? " (" : ", ") + modHotKeys::NameOf(taken[i]);
    if (!taken.empty()) caption += " in use)";
  } else {
    modHotKeys::Release(hwnd());
  }
  mmuHotKeys.SetCaption(caption);
}

bool frmMain::Busy() const { return busy_ > 0 || frmCaptureRectangle::Instance().Loaded(); }

// Each key runs its button's command. A press during a capture or a folder chooser is
// dropped, also when it is read only after that ended: it never becomes a second capture.
void frmMain::HotKey_Press(int key) {
  if (!modOptions::PrintScreenKeys.value || Busy()) return;
  auto pressed = static_cast<DWORD>(::GetMessageTime());
  if (busyEnded_ && static_cast<LONG>(pressed - busyEnded_) <= 0) return;
  // A key pressed while the window is in the notification area: nothing of ours leaves the
  // screen, so the screen is taken at once, without waiting for it to settle.
  unseen_ = !::IsWindowVisible(hwnd());
  struct Seen {
    bool& unseen;
    ~Seen() { unseen = false; }
  } seen{unseen_};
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

// Ctrl+C copies the preview's picture, except in the sequence-name box, which copies its text.
bool frmMain::Form_KeyPreview(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != 'C' || ::GetKeyState(VK_CONTROL) >= 0 ||
      ::GetKeyState(VK_MENU) < 0 || msg.hwnd == txtFileName.hwnd())
    return false;
  CopyPreview();
  return true;
}
