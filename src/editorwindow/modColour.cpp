/*
 * Opens the system colour dialog fully expanded at a starting colour, and answers the chosen
 * colour or none when cancelled.
 */
#include "editorwindow/modColour.h"

#include <commdlg.h>

namespace modColour {

std::optional<COLORREF> Choose(HWND owner, COLORREF start) {
  // Static, so the dialog's sixteen custom slots carry from one call to the next.
  static COLORREF custom[16] = {};
  CHOOSECOLORA choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = owner;
  choose.rgbResult = start;
  choose.lpCustColors = custom;
  choose.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!::ChooseColorA(&choose)) return std::nullopt;
  return choose.rgbResult;
}

}  // namespace modColour
