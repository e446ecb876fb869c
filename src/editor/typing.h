// Typing into a mark's words: where the caret is, what is selected, and what each key makes
// of the words. Pure arithmetic on the words (UTF-16, a surrogate pair one character), so it
// is tested without a window; where the lines are (Home, End, Up, Down, a click) is the
// text layout's to say.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace editor {

// The caret at `at`; the characters between `anchor` and `at` selected.
struct WordsCaret {
  size_t at = 0;
  size_t anchor = 0;
  // Where a run of Up and Down keys aims, across the lines: the x, in picture pixels, that the
  // first of them started from, so that a short line on the way does not pull the caret to
  // its left. Any other move forgets it.
  std::optional<long> goalX;

  bool Selected() const { return at != anchor; }
  size_t From() const { return at < anchor ? at : anchor; }
  size_t To() const { return at < anchor ? anchor : at; }
  // Moved to `to`: with Shift the selection grows or shrinks from the anchor, else none is left.
  void MoveTo(size_t to, bool extend) {
    at = to;
    if (!extend) anchor = to;
    goalX.reset();
  }
};

// The place one character before or after `at`.
size_t PreviousCharacter(const std::wstring& words, size_t at);
size_t NextCharacter(const std::wstring& words, size_t at);
// The start of the word before `at`, and of the next word after it (Ctrl+Left, Ctrl+Right).
size_t PreviousWord(const std::wstring& words, size_t at);
size_t NextWord(const std::wstring& words, size_t at);
// The word at `at` and the spaces after it, selected (a double-click).
WordsCaret WordAt(const std::wstring& words, size_t at);

// What is typed or pasted, as words hold it: lines end in a line feed alone, and no control
// character but the tab and the line feed is kept.
std::wstring Typeable(const std::wstring& text);

// The selection (or nothing) replaced by `text`, the caret after it.
void Replace(std::wstring& words, WordsCaret& caret, const std::wstring& text);
// Backspace and Delete: the selection, or the character before (after) the caret; with
// `word`, back to the start of the word (Ctrl+Backspace).
void EraseBack(std::wstring& words, WordsCaret& caret, bool word = false);
void EraseForward(std::wstring& words, WordsCaret& caret);

}  // namespace editor
