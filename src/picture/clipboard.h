// The clipboard: a picture placed on it as a device-independent bitmap, and one taken from it;
// and text, for words typed into the editor.
#pragma once

#include <windows.h>

#include <string>

#include "picture/openpicture.h"
#include "picture/picture.h"

namespace picture {

// Places `picture` on the clipboard as CF_DIB, the same header, masks, colour table and rows
// as its bitmap file, for `owner`. A clipboard that another program holds open is tried
// again for a moment, then left as it is. Answers whether the picture is there.
bool CopyToClipboard(const Picture& picture, HWND owner);

// The clipboard's picture (CF_DIB or CF_DIBV5, whichever its owner placed), read as another
// program's bytes are: checked as a file is. Or what the user is told: no picture there, the
// clipboard kept busy, or what is wrong with the picture.
OpenedPicture PictureFromClipboard(HWND owner);

// Whether the clipboard offers a picture of a kind that PictureFromClipboard reads (it may
// still turn out damaged), without opening it.
bool ClipboardHasPicture();

// Places `text` on the clipboard as Unicode text, as it stands, for `owner`; tried again for a
// moment as a picture is. Answers whether it is there.
bool CopyTextToClipboard(const std::wstring& text, HWND owner);

// The clipboard's Unicode text, read no further than its block holds, whatever the text claims;
// "" when there is none or the clipboard is kept busy.
std::wstring TextFromClipboard(HWND owner);

}  // namespace picture
