// Program entry: the main window, then messages until the last form unloads.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "commandline/modCommandLine.h"
#include "forms/app.h"
#include "instance/modInstance.h"
#include "mainwindow/frmMain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (!modInstance::TakeFirstPlace()) return 0;  // the running copy came forward instead
  ::OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  // With arguments the program is a command-line tool: one capture, no window of its own.
  if (std::optional<int> exitCode = modCommandLine::Run()) return *exitCode;
  frmMain::Instance().Show();
  // No OleUninitialize: the forms live to the end of the process and still hold their
  // pictures; the process's end releases them.
  return forms::RunMessageLoop();
}
