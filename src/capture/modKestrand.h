// Screen capture: copies pixels of a window's device context into a new picture.
#pragma once

#include <windows.h>

#include "forms/picture.h"

namespace modKestrand {

// Copies Width x Height pixels from (Left, Top) of the window's device context (its client
// area with UseClientArea, else the whole window) into a new bitmap of the screen's format,
// with a copy of the system palette on a 256-colour palette display.
forms::Picture GrabWindowArea(HWND hWndSource, bool UseClientArea, int Left, int Top, int Width,
                              int Height);

// The whole screen, in physical pixels.
forms::Picture GrabEntireScreen();

// The foreground window, frame and caption included; no picture when its rectangle has no
// size that fits in 32 bits.
forms::Picture GrabForegroundWindow();

// Wraps a bitmap and a palette (or none) as a picture that owns both.
forms::Picture BitmapToPicture(HBITMAP hBmp, HPALETTE hPal);

// The width and height of a window rectangle; false when one does not fit in 32 bits.
bool RectangleSize(const RECT& rect, int& width, int& height);

// The screen's size in pixels from its size in twips and its twips per pixel: each value
// rounded to the nearest integer (halves to even), then divided with truncation.
int PixelsFromTwips(float twips, float twipsPerPixel);

}  // namespace modKestrand
