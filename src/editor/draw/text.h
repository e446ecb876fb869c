// Words onto 32-bit pixels, smooth: laid out by TextLayout, the system draws each line's
// letters (any script, the font mapper's fallback for a face that is missing) in grey levels
// into a mask of the box, and the mask blends the paint's colour in, as the rasteriser's
// shapes do.
#pragma once

#include <windows.h>

#include <string>

#include "editor/draw/surface.h"
#include "editor/painter.h"
#include "editor/style.h"

namespace editor::draw {

void Text(const Surface& surface, const std::wstring& words, const Font& font, const RECT& box, TextAlign align,
          const Paint& paint);

}  // namespace editor::draw
