// Our windows and the screen's compositor (the desktop window manager, where the system has
// one): no animation of our own windows, and a wait until a hidden window has left the screen.
#pragma once

#include <windows.h>

#include <optional>

namespace forms {

// Shows, hides and minimises `window` at once, without the compositor's transitions.
void DisableTransitions(HWND window);

// The compositor's extended frame bounds of `window` (the window as the user sees it, without
// the invisible resize border of Windows 10 and 11), where it reports them.
std::optional<RECT> ExtendedFrameBounds(HWND window);

// Whether the compositor keeps `window` off the screen though it counts as shown (a window
// of another virtual desktop, a suspended app's), where it says so.
bool Cloaked(HWND window);

// Returns once a window of ours hidden before this call has left the screen, before a grab
// of it. Where the compositor draws the screen, that is its next frame. Where nothing
// composes (Wine on X, Windows with composition off), the windows that ours uncovered paint
// themselves when their messages reach them: ours are let through until none has come for
// a moment.
void SettleScreen();

}  // namespace forms
