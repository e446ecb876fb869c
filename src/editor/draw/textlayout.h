// Where each of a mark's words goes: lines broken at the box's width (at spaces, inside a word
// longer than a line) and at each line feed, each line placed in the box. The drawing and the
// caret both take their places from here, so the caret stands where the letters are drawn.
// Positions are picture pixels; an index is a UTF-16 offset into the words (0 to their size).
// Within a line, the places of the characters are in the words' order: for a right-to-left
// script the caret goes by the characters' order, not by where the system shows them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/painter.h"
#include "editor/style.h"
#include "handles/handle.h"

namespace editor::draw {

// The face that words in `font` are drawn with: grey levels, never the colour fringes of
// ClearType (the drawing's mask is a coverage, not a colour).
handles::UniqueFont MakeFace(const Font& font);

class TextLayout {
 public:
  struct Line {
    size_t start = 0, end = 0;  // the characters shown on it; a line feed after them is on none
    LONG left = 0, top = 0;     // where the line's first character is drawn
    std::vector<LONG> x;        // end - start + 1 places: before each character, then after the last
  };

  // Laid out in `dc`, which has the face selected.
  TextLayout(HDC dc, const std::wstring& words, const RECT& box, TextAlign align);
  // Laid out with a face and a device context of its own.
  TextLayout(const std::wstring& words, const Font& font, const RECT& box, TextAlign align);

  const std::vector<Line>& Lines() const { return lines_; }
  LONG LineHeight() const { return lineHeight_; }

  // The line that index `at` is on: the last that starts at or before it.
  size_t LineOf(size_t at) const;
  // The caret before character `at`: a line's height tall, 1 pixel wide.
  RECT Caret(size_t at) const;
  // The index nearest to picture point `at`: on the line under it (the first or last above or
  // below all of them), between the characters its x falls between.
  size_t IndexAt(POINT at) const;
  // The first and last place of `at`'s line (the last before the line's closing space, where a
  // long line was broken at one, so that the caret stays on the line).
  size_t Home(size_t at) const;
  size_t End(size_t at) const;
  // The index on the line `lines` below (above, when negative) nearest to `x` (the caret's own
  // x without one); `at` itself where there is no such line.
  size_t Vertical(size_t at, int lines, std::optional<LONG> x = std::nullopt) const;
  // The boxes that show characters `from` to `to` selected: one for each line they touch.
  std::vector<RECT> Highlight(size_t from, size_t to) const;

 private:
  void Make(HDC dc, const RECT& box, TextAlign align);
  LONG X(const Line& line, size_t at) const;

  std::wstring words_;
  std::vector<Line> lines_;
  LONG lineHeight_ = 0;
};

}  // namespace editor::draw
