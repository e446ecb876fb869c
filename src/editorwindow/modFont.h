// The system's font dialog for the letters of text and bubble marks: face, size, bold, italic.
#pragma once

#include <windows.h>

#include <optional>

#include "editor/style.h"

namespace modFont {

// Asks over `owner`, starting at `start`; none when cancelled. Sizes show in points, as at
// 100 % (a letter 20 pixels high is 15 points); the dialog offers only faces that are there.
std::optional<editor::Font> Choose(HWND owner, const editor::Font& start);

}  // namespace modFont
