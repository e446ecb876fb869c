// A window's own scroll bars (WS_HSCROLL, WS_VSCROLL) over content larger than the window:
// shown only while there is something to scroll, as picture viewers do (the client area
// changes with them: the window gets WM_SIZE). A greyed bar would be drawn with the window's
// frame on every showing, which under Wine costs as much as putting the whole window's pixels
// on the screen again.
#pragma once

#include <windows.h>

namespace forms {

// `bar` (SB_HORZ, SB_VERT) over `content` pixels of which `page` show from `position` on.
void SetScrollBar(HWND window, int bar, int content, int page, int position);
// The position that a WM_HSCROLL or WM_VSCROLL `request` asks for, `line` pixels a line.
int ScrollRequest(HWND window, int bar, WPARAM request, int line);

}  // namespace forms
