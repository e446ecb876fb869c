// Program entry: the main window (or, with /tray, the notification icon alone; with /edit FILE,
// the editor on that file over it), then messages until the last form unloads; with other
// arguments, one capture from the command line.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "commandline/modCommandLine.h"
#include "forms/app.h"
#include "instance/modInstance.h"
#include "mainwindow/frmMain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const std::vector<std::string> args = modCommandLine::Arguments();
  const bool tray = modCommandLine::IsTrayStart(args);
  std::string edit = modCommandLine::EditStartFile(args);
  const bool commandLine = !args.empty() && !tray && edit.empty();
  // Full before it is handed to a running copy, which has a current folder of its own.
  if (!edit.empty()) edit = modCommandLine::FullPath(edit);
  // A start with a window is the one running copy; a command line leaves that copy alone.
  if (!commandLine && !modInstance::TakeFirstPlace(/*bringForward=*/!tray, edit)) return 0;
  ::OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  if (commandLine) return modCommandLine::Run(args);
  if (tray)
    frmMain::Instance().StartInTray();
  else
    frmMain::Instance().Show();
  if (!edit.empty()) frmMain::Instance().EditFiles({edit});
  // No OleUninitialize: the forms live to the end of the process and still hold their
  // pictures; the process's end releases them.
  return forms::RunMessageLoop();
}
