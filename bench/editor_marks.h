// What the editor's benchmarks share: a capture with something in every pixel, and the same
// marks on every run, each tool's at sizes a user draws them.
#pragma once

#include "editor/document.h"
#include "picture/picture.h"

namespace bench {

// A 32-bit picture as a grab makes it; an empty picture when it cannot be made.
picture::Picture PatternCapture(int width, int height);

// `perTool` marks of every tool, placed by a seeded generator of our own.
void AddMarks(editor::Document& document, int perTool);

}  // namespace bench
