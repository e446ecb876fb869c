// The "Save Options" buttons: choose the folder for automatic saving, open it.
#include <windows.h>
#include <shellapi.h>

#include "mainwindow/frmMain.h"
#include "save/modBrowse.h"

void frmMain::imgFolder_Click() {
  BusyScope busy(*this);
  std::string folder = modBrowse::BrowseForFolder(hwnd(), "Automatically Save Images To...");
  if (!folder.empty()) lblSaveTo.SetCaption(folder);
}

void frmMain::Image2_Click() {
  ::ShellExecuteA(hwnd(), "explore", lblSaveTo.Caption().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
