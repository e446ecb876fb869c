// The editors: one on each new capture when "Edit Each Capture" is on, one on the preview's
// picture from File > Edit Capture, one on each picture opened (opening.cpp). Their Save goes
// through the save step as a capture does.
#include <algorithm>

#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "options/modOptions.h"

namespace {

const char* const kTitle = "Vellamoor Pictorel";
// The timer that makes the next editor ahead: it fires once the queue is empty, after the
// window's first paint and after the editor just opened has shown.
constexpr UINT_PTR kMakeEditorAhead = 0x4544;
constexpr UINT kAheadAfterMs = 250;

}  // namespace

void frmMain::MakeEditorAhead() { ::SetTimer(hwnd(), kMakeEditorAhead, kAheadAfterMs, nullptr); }

void frmMain::DropEditorAhead() {
  ::KillTimer(hwnd(), kMakeEditorAhead);
  frmEditor::DropAhead();
}

bool frmMain::Editing_Message(UINT message, WPARAM wParam) {
  if (message != WM_TIMER || wParam != kMakeEditorAhead) return false;
  ::KillTimer(hwnd(), kMakeEditorAhead);
  frmEditor::MakeAhead(MonitorInUse());
  return true;
}

// The monitor the user works on: the main window's while it shows, else the pointer's (a
// capture from the notification area or a Print Screen key).
HMONITOR frmMain::MonitorInUse() const {
  if (hwnd() && ::IsWindowVisible(hwnd()) && !::IsIconic(hwnd()))
    return ::MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST);
  POINT pointer{};
  ::GetCursorPos(&pointer);
  return ::MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST);
}

void frmMain::CaptureTaken(const picture::Picture& picture) {
  if (modOptions::EditEachCapture.value &&
      OpenEditor(picture, frmEditor::Source::NewCapture, captureMonitor_ ? captureMonitor_ : MonitorInUse()))
    return;
  // Not edited (the option is off, or there is no room to edit it): saved as it was taken.
  picScreen.SetPicture(picture);
  SaveStep();
}

void frmMain::EditPreview() {
  const picture::Picture picture = picScreen.GetPicture();
  if (!picture) {
    forms::MsgBox("There is no capture to edit yet.", MB_OK | MB_ICONEXCLAMATION, kTitle);
    return;
  }
  OpenEditor(picture, frmEditor::Source::Preview, MonitorInUse());
}

bool frmMain::OpenEditor(const picture::Picture& picture, frmEditor::Source source, HMONITOR monitor,
                         const std::string& name) {
  // Editors closed since the last opening are let go here, outside their own handlers.
  editors_.erase(std::remove_if(editors_.begin(), editors_.end(), [](const auto& e) { return !e->Loaded(); }),
                 editors_.end());
  std::unique_ptr<frmEditor> editor = frmEditor::Take();
  MakeEditorAhead();  // once this one shows
  editor->SaveCapture = [this](const picture::Picture& edited) { return SaveEdited(edited); };
  // A file dropped on an editor opens one of its own, beside it.
  editor->FilesDropped = [this, dropped = editor.get()](const std::vector<std::string>& paths) {
    EditFiles(paths, ::MonitorFromWindow(dropped->hwnd(), MONITOR_DEFAULTTONEAREST));
  };
  std::string problem;
  if (!editor->Open(picture, source, monitor, problem, name)) {
    forms::MsgBox(problem, MB_OK | MB_ICONEXCLAMATION, kTitle);
    return false;
  }
  editors_.push_back(std::move(editor));
  return true;
}

// The edited picture becomes the capture: the preview, the clipboard when chosen, the save
// step. When no file was written the preview goes back to what it showed.
bool frmMain::SaveEdited(const picture::Picture& picture) {
  const picture::Picture before = picScreen.GetPicture();
  picScreen.SetPicture(picture);
  if (SaveStep()) return true;
  picScreen.SetPicture(before);
  return false;
}

std::vector<frmEditor*> frmMain::OpenEditors() const {
  std::vector<frmEditor*> open;
  for (const auto& editor : editors_)
    if (editor->Loaded()) open.push_back(editor.get());
  return open;
}

// Before the program ends: each editor asks about what is not saved (`ask`), or goes without
// a word. False when the user chose to stay in one.
bool frmMain::CloseEditors(bool ask) {
  for (frmEditor* editor : OpenEditors()) {
    if (!ask) {
      editor->Discard();
    } else if (!editor->Unload(forms::vbAppWindows)) {
      return false;
    }
  }
  return true;
}

// The editors holding what is not saved, brought to the front; false when there are none.
bool frmMain::ShowUnsavedEditors() {
  bool any = false;
  for (frmEditor* editor : OpenEditors()) {
    if (!editor->Unsaved()) continue;
    if (::IsIconic(editor->hwnd())) ::ShowWindow(editor->hwnd(), SW_RESTORE);
    ::SetForegroundWindow(editor->hwnd());
    any = true;
  }
  return any;
}
