/*
 * Converts between window and picture coordinates with one sum, client = (picture − origin) ×
 * zoom, kept in the View's two fields. Character steps keep a UTF-16 surrogate pair together, and
 * word steps skip runs of characters that iswspace counts as space. Replace is the one place the
 * words change: EraseBack and EraseForward first set the caret's anchor to the span they remove,
 * then call it. Indexes past the end are clamped to the words' length, so a caret left beyond a
 * shortened text still lands on a valid place.
 */
#include "editor/typing.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace editor {

size_t PreviousCharacter(const std::wstring& words, size_t at) {
  at = std::min(at, words.size());
  if (at == 0) return 0;
  // A low surrogate with a high one just before it is one character: in L"a" followed by a pair,
  // stepping back from 3 goes to 1.
  return at >= 2 && IS_LOW_SURROGATE(words[at - 1]) && IS_HIGH_SURROGATE(words[at - 2]) ? at - 2 : at - 1;
}

size_t NextCharacter(const std::wstring& words, size_t at) {
  if (at >= words.size()) return words.size();
  return at + 1 < words.size() && IS_HIGH_SURROGATE(words[at]) && IS_LOW_SURROGATE(words[at + 1]) ? at + 2 : at + 1;
}

namespace {
bool Space(wchar_t c) { return std::iswspace(c) != 0; }
}  // namespace

size_t PreviousWord(const std::wstring& words, size_t at) {
  at = std::min(at, words.size());
  while (at > 0 && Space(words[at - 1])) --at;
  while (at > 0 && !Space(words[at - 1])) --at;
  return at;
}

size_t NextWord(const std::wstring& words, size_t at) {
  while (at < words.size() && !Space(words[at])) ++at;
  while (at < words.size() && Space(words[at])) ++at;
  return std::min(at, words.size());
}

WordsCaret WordAt(const std::wstring& words, size_t at) {
  // Stepping forward first keeps a caret on a word's first letter in that word: in "ab cd" at 3,
  // PreviousWord(3) alone would give 0, but PreviousWord(4) gives 3, so "cd" (3 to 5) is selected.
  const size_t from = PreviousWord(words, NextCharacter(words, at));
  return WordsCaret{NextWord(words, from), from};
}

std::wstring Typeable(const std::wstring& text) {
  std::wstring kept;
  kept.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r') {
      kept += L'\n';
      // "\r\n" and a lone "\r" both become one "\n".
      if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    } else if (c >= L' ' ? c != 0x7F : (c == L'\n' || c == L'\t')) {
      kept += c;
    }
  }
  return kept;
}

void Replace(std::wstring& words, WordsCaret& caret, const std::wstring& text) {
  const size_t from = std::min(caret.From(), words.size()), to = std::min(caret.To(), words.size());
  words.replace(from, to - from, text);
  // Whatever was selected, the caret ends collapsed just after the inserted text.
  caret = WordsCaret{from + text.size(), from + text.size()};
}

void EraseBack(std::wstring& words, WordsCaret& caret, bool word) {
  if (!caret.Selected()) caret.anchor = word ? PreviousWord(words, caret.at) : PreviousCharacter(words, caret.at);
  Replace(words, caret, L"");
}

void EraseForward(std::wstring& words, WordsCaret& caret) {
  if (!caret.Selected()) caret.anchor = NextCharacter(words, caret.at);
  Replace(words, caret, L"");
}

}  // namespace editor
