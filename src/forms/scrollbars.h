// A window's own scroll bars (WS_HSCROLL, WS_VSCROLL) over content larger than the window:
// always shown (greyed when everything fits), so that the window's size does not change with
// what it shows.
#pragma once

#include <windows.h>

namespace forms {

// `bar` (SB_HORZ, SB_VERT) over `content` pixels of which `page` show from `position` on.
void SetScrollBar(HWND window, int bar, int content, int page, int position);
// The position that a WM_HSCROLL or WM_VSCROLL `request` asks for, `line` pixels a line.
int ScrollRequest(HWND window, int bar, WPARAM request, int line);

}  // namespace forms
