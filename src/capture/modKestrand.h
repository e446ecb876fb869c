// Screen capture: copies pixels of a window's device context into a new picture.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "picture/picture.h"

namespace modKestrand {

// Copies Width x Height pixels from (Left, Top) of the window's device context (its client
// area with UseClientArea, else the whole window) into a new bitmap of the screen's format:
// on a 256-colour palette display 8 bits whose colour table is the system palette (a copy of
// which the picture carries), on a 16-bit display the display's own channel masks, on a true-
// colour display 32 bits; each a DIB section whose rows are those of a bitmap file. Where no
// monitor shows a part of the area (a corner of a desktop of monitors of unlike sizes, or
// beyond its edges) the picture is black, as the system gives it, whatever the graphics
// system holds there. No picture when the width or the height is 0 or less: a capture of
// nothing is no capture; and none when the bitmap cannot be made (LastGrabProblem says so).
picture::Picture GrabWindowArea(HWND hWndSource, bool UseClientArea, int Left, int Top, int Width,
                              int Height);

// The whole desktop, in physical pixels: the bounding rectangle of every monitor, each
// monitor's pixels where the monitor is, black where none is.
picture::Picture GrabEntireScreen();

// Why the last grab gave no picture though it had something to grab (memory or address space
// ran out for its bitmap), in words for the user; `otherwise` when it gave one or had nothing
// to grab.
std::string LastGrabProblem(const std::string& otherwise = "");

// The largest bitmap, in pixels, that a grab makes: above it a grab fails as when memory runs
// out. No limit (0) but in the tests, which show that a failed grab loses nothing.
extern long long BitmapPixelLimit;

// The foreground window; none where there is none or it is the desktop or the shell's desktop
// window (Wine makes its desktop the foreground while the keyboard is with a window that is
// not Wine's): the desktop is no window in front.
HWND WindowInFront();

// The window in front as the user sees it, frame and caption included; no picture when no
// window is in front, it is hidden or minimised, or its rectangle has no size that fits in
// 32 bits.
picture::Picture GrabForegroundWindow();

// The part of a window that an active-window capture takes, in screen coordinates: the
// frame bounds that the desktop compositor reports (without the invisible resize border
// of Windows 10 and 11) when they are given, not empty and inside the window rectangle;
// else the window rectangle.
RECT CaptureRectangle(const RECT& window, const std::optional<RECT>& frameBounds);

// Wraps a bitmap and a palette (or none) as a picture that owns both.
picture::Picture BitmapToPicture(HBITMAP hBmp, HPALETTE hPal);

// The width and height of a window rectangle; false when one does not fit in 32 bits.
bool RectangleSize(const RECT& rect, int& width, int& height);

// The screen's size in pixels from its size in twips and its twips per pixel: each value
// rounded to the nearest integer (halves to even), then divided with truncation.
int PixelsFromTwips(float twips, float twipsPerPixel);

}  // namespace modKestrand
