// The document as one picture: the capture's pixels with every mark drawn in, at the
// capture's size. Without marks it is the capture itself, byte for byte and at its own depth;
// with marks 32 bits for a 32-bit capture, else 24, so that the marks' colours are kept.
#pragma once

#include <string>

#include "editor/document.h"
#include "picture/picture.h"

namespace editor {

// No picture, and `problem` saying why, when memory runs out for it.
picture::Picture Flatten(const Document& document, std::string& problem);

}  // namespace editor
