// Pictures from elsewhere, each opened in an editor whose Save writes a new capture: File >
// Open Picture (Ctrl+O), files dropped on the main window or on an editor, the clipboard's
// picture (Ctrl+V), and "/edit FILE" (a second start hands its file over). The file opened is
// never written; one that cannot be read is told and changes nothing.
#include <windows.h>
#include <commdlg.h>

#include "forms/app.h"
#include "instance/modInstance.h"
#include "mainwindow/frmMain.h"
#include "picture/clipboard.h"
#include "picture/openpicture.h"

namespace {

const char* const kTitle = "Vellamoor Pictorel";
// Posted to ourselves: the files a second start handed over are opened once its message has
// been answered, so that it never waits on a message box of ours.
constexpr UINT kOpenHandedOver = WM_APP + 2;

// The standard open dialog for one BMP or PNG file; "" when cancelled.
std::string ChoosePictureFile(HWND owner) {
  std::wstring path(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter =
      L"Pictures (*.bmp;*.dib;*.png)\0*.bmp;*.dib;*.png\0Bitmaps (*.bmp;*.dib)\0*.bmp;*.dib\0"
      L"PNG files (*.png)\0*.png\0All files (*.*)\0*.*\0";
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = L"Open Picture";
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!::GetOpenFileNameW(&dialog)) return std::string();
  return forms::Narrow(path.c_str());
}

}  // namespace

void frmMain::mmuOpenPicture_Click() {
  std::string path;
  {
    BusyScope busy(*this);  // a Print Screen key meanwhile is dropped, as during the folder chooser
    path = ChoosePictureFile(hwnd());
  }
  if (!path.empty()) EditFiles({path});
}

// The File menu as it opens: greyed where there is nothing to paste or edit (the keys still
// say so in a message).
void frmMain::File_Open() {
  mmuPastePicture.SetEnabled(picture::ClipboardHasPicture());
  mmuEditCapture.SetEnabled(static_cast<bool>(picScreen.GetPicture()));
}

void frmMain::PastePicture() {
  picture::OpenedPicture pasted = picture::PictureFromClipboard(hwnd());
  if (!pasted.picture) {
    forms::MsgBox(pasted.problem, MB_OK | MB_ICONEXCLAMATION, kTitle);
    return;
  }
  OpenEditor(pasted.picture, frmEditor::Source::Preview, MonitorInUse());
}

void frmMain::EditFiles(const std::vector<std::string>& paths) { EditFiles(paths, MonitorInUse()); }

// Several files (a drop of a selection): an editor on each, as a file manager's "Open" does.
void frmMain::EditFiles(const std::vector<std::string>& paths, HMONITOR monitor) {
  for (const std::string& path : paths) {
    picture::OpenedPicture opened = picture::OpenPicture(path);
    if (!opened.picture) {
      forms::MsgBox(opened.problem, MB_OK | MB_ICONEXCLAMATION, kTitle);
      continue;
    }
    const std::string name = path.substr(path.find_last_of("\\/") + 1);  // the whole path when no folder
    if (!OpenEditor(opened.picture, frmEditor::Source::Preview, monitor, name)) return;  // told; no room for more
  }
}

// A file handed over by a second start, and the later opening of those files.
bool frmMain::Opening_Message(UINT message, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    std::string path = modInstance::FileToEdit(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    if (path.empty()) return false;
    handedOver_.push_back(path);
    ::PostMessageA(hwnd(), kOpenHandedOver, 0, 0);
    return true;
  }
  if (message != kOpenHandedOver) return false;
  std::vector<std::string> paths;
  paths.swap(handedOver_);
  EditFiles(paths);
  return true;
}
