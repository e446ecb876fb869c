/*
 * Writes a window's scroll bar and reads back where a scroll message asks it to go. SetScrollBar
 * sets range, page and position in one call. ScrollRequest turns a request code into a position
 * without clamping it, so SB_LINEUP at 0 with a 20-pixel line gives -20.
 */
#include "forms/scrollbars.h"

#include <algorithm>

namespace forms {

void SetScrollBar(HWND window, int bar, int content, int page, int position) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // nMax is inclusive: 500 pixels of content gives 0..499, and 0 gives 0.
  info.nMax = std::max(0, content - 1);
  info.nPage = static_cast<UINT>(std::max(0, page));
  info.nPos = position;
  ::SetScrollInfo(window, bar, &info, TRUE);
}

int ScrollRequest(HWND window, int bar, WPARAM request, int line) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::GetScrollInfo(window, bar, &info);
  const int page = static_cast<int>(info.nPage);
  switch (LOWORD(request)) {
    case SB_LINEUP: return info.nPos - line;
    case SB_LINEDOWN: return info.nPos + line;
    case SB_PAGEUP: return info.nPos - page;
    case SB_PAGEDOWN: return info.nPos + page;
    case SB_THUMBTRACK:
    // The live drag position, filled because SIF_ALL includes SIF_TRACKPOS.
    case SB_THUMBPOSITION: return info.nTrackPos;
    case SB_TOP: return info.nMin;
    case SB_BOTTOM: return info.nMax;
    default: return info.nPos;
  }
}

}  // namespace forms
