// Run-time helpers of the forms layer: message dispatch, message boxes, screen metrics,
// the program's folder.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace forms {

// Dispatches every message queued for this thread, then returns. A quit request seen on
// the way is left for the main loop.
void DoEvents();

// Runs messages until the quit request; answers its exit code.
int RunMessageLoop();

// Dispatches one message, giving the form it is for the keyboard navigation of a dialog.
// Messages are taken and dispatched in their wide form, so that a typed character of any
// script reaches the text box whole; take them with PeekMessageW or GetMessageW.
void Dispatch(MSG& msg);

// A modal message box owned by the active window; answers the button (IDYES ...).
int MsgBox(const std::string& text, UINT style, const std::string& title);

// What happens when the last loaded form unloads: by default, the end of the program.
extern std::function<void()> OnLastFormUnloaded;

namespace Screen {
int SystemDpi();             // pixels per inch of the screen
float TwipsPerPixelX();      // 1440 / DPI, a whole number
float TwipsPerPixelY();
float Width();               // the screen's size in twips
float Height();
// Whether the user's high-contrast theme is on: our own pictures and colours then give way to
// the theme's system colours. `forceHighContrast` turns it on as well, for the tests: Wine
// keeps no high-contrast setting.
bool HighContrast();
extern bool forceHighContrast;
}  // namespace Screen

// Text from a wide call in the program's code page (UTF-8 where the system honours the
// manifest), as the ANSI calls would give it, but never cut at MAX_PATH bytes.
std::string Narrow(const wchar_t* text);
// And back, for drawing: text drawn by an ANSI call would be read in the code page of the
// font's character set, which need not be the program's.
std::wstring Widen(const std::string& text);

namespace App {
// The folder that holds the program file, without a trailing backslash (a drive root keeps its own).
std::string Path();
}  // namespace App

}  // namespace forms
