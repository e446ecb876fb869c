// Start with Windows: the user's run-at-sign-in entry, which starts this program file into
// the notification area (/tray). The registry is the one record of the choice.
#pragma once

#include <windows.h>

#include <string>

namespace modStartup {

// The key under HKEY_CURRENT_USER that Windows reads at sign-in, and our value in it.
extern const char* RunKey;  // a variable, so that a test can point it elsewhere
extern const char* const ValueName;

// What the entry holds for the program file `exe`: its quoted full path and /tray.
std::wstring Command(const std::wstring& exe);

// Whether the entry starts this very program file (a copy moved elsewhere is not on).
bool IsOn();

// Writes the entry for this program file, or removes it; ERROR_SUCCESS, or the system's
// error, with the registry as it was.
LONG Set(bool on);

}  // namespace modStartup
