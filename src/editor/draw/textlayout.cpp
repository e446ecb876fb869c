/*
 * Breaks the words into lines that fit the box's width, measuring with the face selected in a
 * device context, and records each line's start and end index, its left and top, and the x place
 * before each of its characters. Make runs once, from either constructor; every query after it
 * reads only lines_ and lineHeight_. LineOf finds a line by binary search on line starts, and X
 * turns an index on a line into a pixel. Every paragraph gives at least one line, even an empty
 * one, so lines_ is never empty once made.
 */
#include "editor/draw/textlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace editor::draw {

handles::UniqueFont MakeFace(const Font& font) {
  // A negative height asks the system for the character height rather than the cell height; the
  // size is rounded and kept at least 1.
  return handles::UniqueFont(::CreateFontW(-std::max(1L, std::lround(font.size)), 0, 0, 0,
                                           font.bold ? FW_BOLD : FW_NORMAL, font.italic, FALSE, FALSE, DEFAULT_CHARSET,
                                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                           DEFAULT_PITCH | FF_DONTCARE, font.face.c_str()));
}

TextLayout::TextLayout(HDC dc, const std::wstring& words, const RECT& box, TextAlign align) : words_(words) {
  Make(dc, box, align);
}

TextLayout::TextLayout(const std::wstring& words, const Font& font, const RECT& box, TextAlign align)
    : words_(words) {
  handles::UniqueDC dc(::CreateCompatibleDC(nullptr));
  handles::UniqueFont face(MakeFace(font));
  // Declared after the context and the face, so this selection ends before either of them is
  // destroyed.
  handles::Selection fontIn(dc.get(), face.get());
  Make(dc.get(), box, align);
}

namespace {

// The places after each of `count` characters from `chars` drawn in one go.
std::vector<LONG> Extents(HDC dc, const wchar_t* chars, size_t count) {
  // x[0] stays 0: the place before the first character.
  std::vector<LONG> x(count + 1, 0);
  if (count == 0) return x;
  std::vector<INT> after(count, 0);
  SIZE size{};
  ::GetTextExtentExPointW(dc, chars, static_cast<int>(count), 0, nullptr, after.data(), &size);
  // A place never falls left of the one before it, so X grows with the index even where the system
  // reports a smaller partial extent.
  for (size_t i = 0; i < count; ++i) x[i + 1] = std::max<LONG>(after[i], x[i]);
  return x;
}

bool InsidePair(const std::wstring& words, size_t at) {
  // True when `at` falls between the two halves of a surrogate pair, where a break or a caret
  // would split one character.
  return at > 0 && at < words.size() && IS_LOW_SURROGATE(words[at]) && IS_HIGH_SURROGATE(words[at - 1]);
}

}  // namespace

void TextLayout::Make(HDC dc, const RECT& box, TextAlign align) {
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  // Kept at least 1 because IndexAt divides by it.
  lineHeight_ = std::max<LONG>(1, metrics.tmHeight);
  // A zero or inverted box still gives a width of 1 to fit against.
  const int width = std::max<int>(1, box.right - box.left);
  const size_t size = words_.size();
  for (size_t paragraph = 0;;) {
    // The end of this paragraph: its line feed, or the end of the words when there is none.
    const size_t close = std::min(words_.find(L'\n', paragraph), size);
    size_t start = paragraph;
    do {
      size_t end = close;
      if (start < close) {
        int fit = 0;
        SIZE extent{};
        ::GetTextExtentExPointW(dc, words_.c_str() + start, static_cast<int>(close - start), width, &fit, nullptr,
                                &extent);
        // For example, "ab cd" with room for 4 characters gives fit 4 and end 4; the next step
        // moves the cut back to 3, so the line is "ab " and the next line starts at "cd".
        end = start + static_cast<size_t>(std::max(fit, 0));
        if (end < close) {
          // Spaces past the edge stay on the line; else the break goes after its last space,
          // or, in a word longer than the line, where the line is full (a character at least).
          size_t cut = end;
          while (cut < close && words_[cut] == L' ') ++cut;
          if (cut == end) {
            while (cut > start && words_[cut - 1] != L' ') --cut;
            // Falling back to start + 1 when nothing fits keeps every line at least one character
            // long, so the loop always moves on.
            if (cut == start) cut = std::max(end, start + 1);
          }
          // Stepping back keeps the pair together on the next line; when that would leave this
          // line empty, the cut moves past the pair instead.
          if (InsidePair(words_, cut)) cut = cut - 1 > start ? cut - 1 : cut + 1;
          end = cut;
        }
      }
      Line line;
      line.start = start;
      line.end = end;
      line.x = Extents(dc, words_.c_str() + start, end - start);
      size_t shown = end;  // the spaces that close a line take no room in its placing
      while (shown > start && words_[shown - 1] == L' ') --shown;
      // Centring uses only the width up to `shown`; a line of spaces alone, or an empty one, has
      // width 0 and its left falls at the box's middle.
      line.left = box.left + (align == TextAlign::Centre ? (width - line.x[shown - start]) / 2 : 0);
      lines_.push_back(std::move(line));
      start = end;
    } while (start < close);
    // Words that end in a line feed make one more pass, with paragraph equal to the size, giving
    // an empty last line where the caret can sit.
    if (close >= size) break;
    paragraph = close + 1;
  }
  const LONG height = static_cast<LONG>(lines_.size()) * lineHeight_;
  // Lines taller than the box start above its top when centred.
  const LONG top = box.top + (align == TextAlign::Centre ? ((box.bottom - box.top) - height) / 2 : 0);
  for (size_t i = 0; i < lines_.size(); ++i) lines_[i].top = top + static_cast<LONG>(i) * lineHeight_;
}

// Line starts strictly increase, so the search is exact; an index on a line feed belongs to the
// line that the line feed closes, because the next line starts one past it.
size_t TextLayout::LineOf(size_t at) const {
  const auto after = std::upper_bound(lines_.begin(), lines_.end(), at,
                                      [](size_t index, const Line& line) { return index < line.start; });
  return after == lines_.begin() ? 0 : static_cast<size_t>(after - lines_.begin()) - 1;
}

LONG TextLayout::X(const Line& line, size_t at) const {
  // An index outside the line is given the place of the line's nearer end.
  const size_t k = std::clamp(at, line.start, line.end) - line.start;
  return line.left + line.x[k];
}

RECT TextLayout::Caret(size_t at) const {
  const Line& line = lines_[LineOf(at)];
  const LONG x = X(line, at);
  return RECT{x, line.top, x + 1, line.top + lineHeight_};
}

size_t TextLayout::Home(size_t at) const { return lines_[LineOf(at)].start; }

size_t TextLayout::End(size_t at) const {
  const size_t index = LineOf(at);
  const Line& line = lines_[index];
  // A line broken inside a paragraph ends where the next begins: the caret there is on the next.
  const bool wrapped = index + 1 < lines_.size() && lines_[index + 1].start == line.end;
  if (wrapped && line.end > line.start && words_[line.end - 1] == L' ') return line.end - 1;
  return line.end;
}

size_t TextLayout::IndexAt(POINT at) const {
  // front() is safe to call because Make always makes at least one line.
  const LONG down = at.y - lines_.front().top;
  const LONG row = down < 0 ? 0 : down / lineHeight_;
  const size_t index = std::min(static_cast<size_t>(row), lines_.size() - 1);
  const Line& line = lines_[index];
  // Ties go to the earlier index because the comparison is strict; with places 0, 8 and 16 and a
  // point 5 pixels in, index 1 (3 away) beats index 0 (5 away).
  const size_t last = End(line.start);
  size_t best = line.start;
  for (size_t i = line.start; i <= last; ++i) {
    if (InsidePair(words_, i)) continue;
    if (std::labs(X(line, i) - at.x) < std::labs(X(line, best) - at.x)) best = i;
  }
  return best;
}

size_t TextLayout::Vertical(size_t at, int lines, std::optional<LONG> x) const {
  const long target = static_cast<long>(LineOf(at)) + lines;
  if (target < 0 || target >= static_cast<long>(lines_.size())) return at;
  const Line& line = lines_[static_cast<size_t>(target)];
  // Aiming at the target line's top lands IndexAt exactly on that row; passing in `x` lets
  // repeated moves keep one column.
  return IndexAt(POINT{x ? *x : Caret(at).left, line.top});
}

std::vector<RECT> TextLayout::Highlight(size_t from, size_t to) const {
  // Either order of ends gives the same boxes.
  if (from > to) std::swap(from, to);
  std::vector<RECT> boxes;
  if (from == to) return boxes;
  for (const Line& line : lines_) {
    const size_t a = std::max(from, line.start), b = std::min(to, line.end);
    // A selection that goes on past the line shows a little past its end: a selected line
    // feed, or an empty line, is seen.
    const bool past = to > line.end && from <= line.end;
    if (a >= b && !past) continue;
    // With a line height of 20, the extra is 5 pixels; it is never less than 2.
    const LONG left = X(line, a), right = X(line, b) + (past ? std::max<LONG>(2, lineHeight_ / 4) : 0);
    boxes.push_back(RECT{left, line.top, right, line.top + lineHeight_});
  }
  return boxes;
}

}  // namespace editor::draw
