// One running copy: a second start without arguments brings the running copy's main
// window forward and ends.
#pragma once

#include <windows.h>

namespace modInstance {

// The message the running copy's main window gets when it should come forward.
UINT ShowMessage();
// The message that ends the running copy at once, without a question: the installer and the
// uninstaller send it before they replace or remove the program file.
UINT ExitMessage();

// At the program's start. True when this start goes on: it has arguments (a start with
// arguments is not a second start), or it is the one running copy, and holds that place
// until its process ends. False when another copy runs: that copy's main window has been
// asked to come forward, and this start ends without a window of its own.
bool TakeFirstPlace();

}  // namespace modInstance
