// The Print Screen keys, claimed system-wide for one window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace modHotKeys {

// The identifiers WM_HOTKEY carries, one for each key.
enum Key : int { PrintScreen = 1, AltPrintScreen = 2, CtrlPrintScreen = 3 };

// The key's name as the user reads it: "Print Screen", "Alt+Print Screen"...
const char* NameOf(Key key);

// Claims the three keys for `window`. A key another program holds stays with it: its name
// is in the answer, in the order above, and the others are claimed all the same.
std::vector<Key> Claim(HWND window);
// Gives back every key `window` holds; one it does not hold is left alone.
void Release(HWND window);

// Whether the system answers Print Screen itself by opening its snipping tool (the user's
// setting in Windows 11; a missing or damaged value is read as off), so that our Print
// Screen never arrives.
bool SystemSnipsOnPrintScreen();

}  // namespace modHotKeys
