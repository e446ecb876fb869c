// The system's colour dialog, with the custom colours the user made kept for the whole run.
#pragma once

#include <windows.h>

#include <optional>

namespace modColour {

// Asks over `owner`, starting at `start`; none when cancelled.
std::optional<COLORREF> Choose(HWND owner, COLORREF start);

}  // namespace modColour
