// Each tool's style, remembered for the user between runs: values named after the tool's key
// ("EditorR.Line", ...) in a registry key that the caller opens (the program's options key).
// What is read is checked like any input from outside: a value that is missing, of another
// type or out of range gives the tool's start value for that part of the style.
#pragma once

#include <windows.h>

#include "editor/style.h"

namespace editor {

// `scale` (the monitor's DPI over 96) multiplies the start values' line width and letter size,
// so that a new mark is as large beside the picture's own text at every scale; a remembered
// width or size is the user's choice, in picture pixels, and stays as it is.
Style ReadStyle(HKEY key, char tool, float scale = 1);
// False when a value could not be written.
bool WriteStyle(HKEY key, char tool, const Style& style);

}  // namespace editor
