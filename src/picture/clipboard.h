// The clipboard: a picture placed on it as a device-independent bitmap, and one taken from it.
#pragma once

#include <windows.h>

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

}  // namespace picture
