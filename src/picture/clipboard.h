// The clipboard: a picture placed on it as a device-independent bitmap.
#pragma once

#include <windows.h>

#include "picture/picture.h"

namespace picture {

// Places `picture` on the clipboard as CF_DIB, the same header, masks, colour table and rows
// as its bitmap file, for `owner`. A clipboard that another program holds open is tried
// again for a moment, then left as it is. Answers whether the picture is there.
bool CopyToClipboard(const Picture& picture, HWND owner);

}  // namespace picture
