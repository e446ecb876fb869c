#include "editorwindow/modFont.h"

#include <commdlg.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "handles/handle.h"

namespace modFont {

namespace {

// The sizes a style keeps, in picture pixels, and their points at 96 pixels to the inch.
constexpr float kLeast = 4, kMost = 500;
constexpr float kPixelsPerPoint = 96.0f / 72.0f;

}  // namespace

std::optional<editor::Font> Choose(HWND owner, const editor::Font& start) {
  LOGFONTW font{};
  {
    // The dialog reads the height at the screen's scale: given so, it shows the size in points.
    handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
    font.lfHeight = -::MulDiv(static_cast<int>(std::lround(start.size)), ::GetDeviceCaps(screen.get(), LOGPIXELSY), 96);
  }
  font.lfWeight = start.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = start.italic ? TRUE : FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  std::wcsncpy(font.lfFaceName, start.face.c_str(), LF_FACESIZE - 1);
  CHOOSEFONTW choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = owner;
  choose.lpLogFont = &font;
  choose.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS | CF_FORCEFONTEXIST | CF_NOVERTFONTS | CF_LIMITSIZE;
  choose.nSizeMin = static_cast<INT>(std::ceil(kLeast / kPixelsPerPoint));
  choose.nSizeMax = static_cast<INT>(kMost / kPixelsPerPoint);
  if (!::ChooseFontW(&choose) || !font.lfFaceName[0]) return std::nullopt;
  editor::Font chosen;
  chosen.face = font.lfFaceName;
  chosen.size = std::clamp(static_cast<float>(choose.iPointSize) / 10 * kPixelsPerPoint, kLeast, kMost);
  chosen.bold = font.lfWeight >= FW_SEMIBOLD;
  chosen.italic = font.lfItalic != 0;
  return chosen;
}

}  // namespace modFont
