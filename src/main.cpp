// Program entry: the main window, then messages until the last form unloads.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "forms/app.h"
#include "mainwindow/frmMain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ::OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  frmMain::Instance().Show();
  int code = forms::RunMessageLoop();
  ::OleUninitialize();
  return code;
}
