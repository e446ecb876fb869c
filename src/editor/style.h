// How a mark looks: what the style controls set, each tool with start values of its own.
#pragma once

#include <windows.h>

#include <string>

namespace editor {

struct Font {
  std::wstring face = L"Tahoma";  // a face that is missing falls back to a like one
  float size = 20;                // the letters' height in picture pixels
  bool bold = false;
  bool italic = false;
};

struct Style {
  COLORREF line = RGB(255, 0, 0);
  bool filled = false;  // no fill unless the tool or the user chooses one
  COLORREF fill = RGB(255, 255, 255);
  float width = 3;      // line width in picture pixels
  Font font;
};

inline bool operator==(const Font& a, const Font& b) {
  return a.face == b.face && a.size == b.size && a.bold == b.bold && a.italic == b.italic;
}
inline bool operator==(const Style& a, const Style& b) {
  return a.line == b.line && a.filled == b.filled && a.fill == b.fill && a.width == b.width && a.font == b.font;
}

}  // namespace editor
