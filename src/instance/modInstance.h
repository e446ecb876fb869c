// One running copy: a second start without arguments brings the running copy's main
// window forward and ends; a second start with "/edit FILE" hands the file to it and ends.
#pragma once

#include <windows.h>

#include <string>

namespace modInstance {

// The message the running copy's main window gets when it should come forward.
UINT ShowMessage();
// The message that ends the running copy at once, without a question: the installer and the
// uninstaller send it before they replace or remove the program file.
UINT ExitMessage();

// At the start of a copy with a window (not of a command line). True when this start goes
// on: it is the one running copy, and holds that place until its process ends. False when
// another copy runs: this start ends without a window of its own, and when `bringForward`
// that copy's main window has been asked to come forward first (a start at sign-in does not),
// or, with a file to edit (a full path), that copy has been handed the file.
bool TakeFirstPlace(bool bringForward, const std::string& editFile = std::string());

// The file a second start handed over (WM_COPYDATA to the main window), or "" when `data` is
// not that.
std::string FileToEdit(const COPYDATASTRUCT& data);

}  // namespace modInstance
