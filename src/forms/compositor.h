// Our windows and the screen's compositor (the desktop window manager, where the system has
// one): no animation of our own windows, and a wait until a hidden window has left the screen.
#pragma once

#include <windows.h>

namespace forms {

// Shows, hides and minimises `window` at once, without the compositor's transitions.
void DisableTransitions(HWND window);

// Returns once a window of ours hidden before this call has left the screen, before a grab
// of it. Where the compositor draws the screen, that is its next frame. Where nothing
// composes (Wine on X, Windows with composition off), the windows that ours uncovered paint
// themselves when their messages reach them: ours are let through until none has come for
// a moment.
void SettleScreen();

}  // namespace forms
