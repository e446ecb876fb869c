// Typing into a mark's words without a window: what each key makes of the words and the caret,
// and where the text layout puts the lines and the caret, which are where the letters are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/draw/text.h"
#include "editor/draw/textlayout.h"
#include "editor/typing.h"

namespace {

using editor::WordsCaret;
using editor::draw::TextLayout;

// What a key does to the words and the caret.
using Action = std::function<void(std::wstring&, WordsCaret&)>;

TEST(EditorTyping, EachKeyChangesTheWordsAndTheCaretAsAnEditorDoes) {
  const std::wstring clef = L"\xD834\xDD1E";  // one character of two UTF-16 units
  auto type = [](const std::wstring& text) {
    return Action([text](std::wstring& w, WordsCaret& c) { editor::Replace(w, c, editor::Typeable(text)); });
  };
  auto moveTo = [](std::function<size_t(const std::wstring&, size_t)> to, bool shift) {
    return Action([to, shift](std::wstring& w, WordsCaret& c) { c.MoveTo(to(w, c.at), shift); });
  };
  const Action back = [](std::wstring& w, WordsCaret& c) { editor::EraseBack(w, c); };
  const Action backWord = [](std::wstring& w, WordsCaret& c) { editor::EraseBack(w, c, true); };
  const Action del = [](std::wstring& w, WordsCaret& c) { editor::EraseForward(w, c); };
  const Action doubleClick = [](std::wstring& w, WordsCaret& c) { c = editor::WordAt(w, c.at); };
  struct Case {
    const char* what;
    std::wstring words;
    WordsCaret caret;
    Action action;
    std::wstring wordsAfter;
    WordsCaret caretAfter;
  };
  const Case cases[] = {
      {"typed in the middle", L"abcd", {2, 2}, type(L"X"), L"abXcd", {3, 3}},
      {"typed over the selection", L"abcd", {3, 1}, type(L"X"), L"aXd", {2, 2}},
      {"all selected, typed over", L"abcd", {4, 0}, type(L"Z"), L"Z", {1, 1}},
      {"Enter makes a line feed", L"ab", {1, 1}, type(L"\r"), L"a\nb", {2, 2}},
      {"pasted lines end in a line feed alone", L"", {0, 0}, type(L"a\r\nb\rc\x01"), L"a\nb\nc", {5, 5}},
      {"Backspace in the middle", L"abcd", {2, 2}, back, L"acd", {1, 1}},
      {"Backspace at the start", L"abcd", {0, 0}, back, L"abcd", {0, 0}},
      {"Backspace takes a surrogate pair whole", L"a" + clef, {3, 3}, back, L"a", {1, 1}},
      {"Backspace takes the selection", L"abcd", {1, 3}, back, L"ad", {1, 1}},
      {"Ctrl+Backspace takes the word", L"one two", {7, 7}, backWord, L"one ", {4, 4}},
      {"Delete in the middle", L"abcd", {1, 1}, del, L"acd", {1, 1}},
      {"Delete at the end", L"abcd", {4, 4}, del, L"abcd", {4, 4}},
      {"Delete takes a surrogate pair whole", clef + L"b", {0, 0}, del, L"b", {0, 0}},
      {"Delete takes the selection", L"abcd", {3, 1}, del, L"ad", {1, 1}},
      {"Left over a surrogate pair", L"a" + clef, {3, 3}, moveTo(editor::PreviousCharacter, false), L"a" + clef,
       {1, 1}},
      {"Right over a surrogate pair", clef + L"b", {0, 0}, moveTo(editor::NextCharacter, false), clef + L"b", {2, 2}},
      {"Shift+Left selects", L"abcd", {3, 3}, moveTo(editor::PreviousCharacter, true), L"abcd", {2, 3}},
      {"Shift+Right past the end stays", L"ab", {2, 0}, moveTo(editor::NextCharacter, true), L"ab", {2, 0}},
      {"Ctrl+Left to the word's start", L"one two", {6, 6}, moveTo(editor::PreviousWord, false), L"one two", {4, 4}},
      {"Ctrl+Left from a word's start", L"one two", {4, 4}, moveTo(editor::PreviousWord, false), L"one two", {0, 0}},
      {"Ctrl+Right to the next word", L"one  two", {1, 1}, moveTo(editor::NextWord, false), L"one  two", {5, 5}},
      {"Ctrl+Right over a line feed", L"one\ntwo", {3, 3}, moveTo(editor::NextWord, false), L"one\ntwo", {4, 4}},
      {"double-click selects the word and its space", L"one two three", {5, 5}, doubleClick, L"one two three",
       {8, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring words = c.words;
    WordsCaret caret = c.caret;
    c.action(words, caret);
    EXPECT_EQ(words, c.wordsAfter);
    EXPECT_EQ(caret.at, c.caretAfter.at);
    EXPECT_EQ(caret.anchor, c.caretAfter.anchor);
  }
}

const editor::Font kFont{L"Tahoma", 20, false, false};

// The caret and the lines: a line feed starts a line, a long line breaks after a space, the
// caret before each character is where the one before it ends, and a click finds the place.
TEST(EditorTyping, TheLayoutPutsTheCaretBetweenTheCharactersOnTheirLines) {
  const RECT box{10, 20, 130, 200};
  const std::wstring words = L"one two three four\n\nfive";
  const TextLayout layout(words, kFont, box, editor::TextAlign::Left);
  const LONG h = layout.LineHeight();
  ASSERT_GT(h, 15);
  ASSERT_GE(layout.Lines().size(), 4u) << "broken at the box's width";
  // Every line but an empty one fits the box and starts at its left.
  for (const TextLayout::Line& line : layout.Lines()) {
    EXPECT_EQ(line.left, box.left);
    size_t shown = line.end;
    while (shown > line.start && words[shown - 1] == L' ') --shown;
    EXPECT_LE(layout.Caret(shown).left, box.right);
  }
  // The first line ends after a space, and the next starts with a word.
  const TextLayout::Line& first = layout.Lines()[0];
  EXPECT_EQ(words[first.end - 1], L' ');
  EXPECT_NE(words[first.end], L' ');

  const RECT start = layout.Caret(0);
  EXPECT_EQ(start.left, box.left);
  EXPECT_EQ(start.top, box.top);
  EXPECT_EQ(start.bottom - start.top, h);
  // Each place on a line right of the one before, on the same line; each a click finds again.
  for (size_t i = 0; i <= words.size(); ++i) {
    SCOPED_TRACE(i);
    const RECT caret = layout.Caret(i);
    const size_t line = layout.LineOf(i);
    EXPECT_EQ(caret.top, box.top + static_cast<LONG>(line) * h);
    if (i > layout.Lines()[line].start) {
      EXPECT_GT(caret.left, layout.Caret(i - 1).left);
    }
    if (i < layout.End(i) || i == words.size()) {
      EXPECT_EQ(layout.IndexAt(POINT{caret.left, caret.top + h / 2}), i);
    }
  }
  // The empty line, then "five" on the last line.
  const size_t five = words.find(L"five");
  EXPECT_EQ(layout.LineOf(five), layout.LineOf(five - 1) + 1);
  EXPECT_EQ(layout.Caret(five - 1).left, box.left);
  EXPECT_EQ(layout.Caret(five).left, box.left);

  // Home and End keep to the line; End stops before the space a line was broken at.
  EXPECT_EQ(layout.Home(2), 0u);
  EXPECT_EQ(layout.End(2), first.end - 1);
  EXPECT_EQ(layout.LineOf(layout.End(2)), 0u);
  EXPECT_EQ(layout.End(five), words.size());
  // Up and Down go to the nearest place on the next line, and stay at the first and last.
  EXPECT_EQ(layout.Vertical(1, -1), 1u);
  EXPECT_EQ(layout.LineOf(layout.Vertical(1, 1)), 1u);
  EXPECT_LE(std::labs(layout.Caret(layout.Vertical(1, 1)).left - layout.Caret(1).left), h / 2);
  EXPECT_EQ(layout.Vertical(five + 2, 1), five + 2);
  EXPECT_EQ(layout.Vertical(five, -1), five - 1) << "onto the empty line";
  // A click above the words finds the first line, one below them the last.
  EXPECT_EQ(layout.IndexAt(POINT{box.left, box.top - 50}), 0u);
  EXPECT_EQ(layout.IndexAt(POINT{box.right + 50, box.bottom + 50}), words.size());

  // A selection over three lines: a box on each, the middle one the empty line's mark.
  const std::vector<RECT> lit = layout.Highlight(five - 3, five + 2);
  ASSERT_EQ(lit.size(), 3u);
  EXPECT_EQ(lit[1].left, box.left);
  EXPECT_GT(lit[1].right, box.left) << "a selected empty line shows";
  EXPECT_EQ(lit[2].right, layout.Caret(five + 2).left);
  EXPECT_TRUE(layout.Highlight(3, 3).empty());
}

TEST(EditorTyping, EmptyWordsAndCentredLinesPutTheCaretInTheMiddle) {
  const RECT box{0, 0, 200, 100};
  const TextLayout empty(std::wstring(), kFont, box, editor::TextAlign::Centre);
  ASSERT_EQ(empty.Lines().size(), 1u);
  const RECT caret = empty.Caret(0);
  EXPECT_EQ(caret.left, 100);
  EXPECT_EQ(caret.top, (100 - empty.LineHeight()) / 2);
  const TextLayout centred(L"ab\nabcdef", kFont, box, editor::TextAlign::Centre);
  for (const TextLayout::Line& line : centred.Lines()) {
    const LONG left = centred.Caret(line.start).left - box.left, right = box.right - centred.Caret(line.end).left;
    EXPECT_LE(std::labs(left - right), 1);
  }
  // A word longer than the line breaks inside it, never inside a surrogate pair.
  const std::wstring pairs = L"\xD834\xDD1E\xD834\xDD1E\xD834\xDD1E\xD834\xDD1E";
  const TextLayout narrow(pairs, kFont, RECT{0, 0, 3, 100}, editor::TextAlign::Left);
  EXPECT_EQ(narrow.Lines().size(), 4u);
  for (const TextLayout::Line& line : narrow.Lines()) EXPECT_EQ(line.start % 2, 0u);
}

// The letters are drawn where the layout says: ink of each line lies between the caret before
// its first character and the caret after its last, and within the line's height.
TEST(EditorTyping, TheLettersAreDrawnWhereTheCaretSaysTheyAre) {
  constexpr int kW = 220, kH = 120;
  std::vector<std::uint32_t> pixels(kW * kH, 0xFFFFFF);
  const editor::draw::Surface surface{reinterpret_cast<std::uint8_t*>(pixels.data()), kW * 4, kW, kH};
  const RECT box{12, 8, 122, 110};
  const std::wstring words = L"Wide words here\nmm";
  editor::draw::Text(surface, words, kFont, box, editor::TextAlign::Left, editor::Paint{RGB(0, 0, 0)});
  const TextLayout layout(words, kFont, box, editor::TextAlign::Left);
  ASSERT_GE(layout.Lines().size(), 3u) << "a line feed and a break at the box's width";
  for (const TextLayout::Line& line : layout.Lines()) {
    size_t shown = line.end;
    while (shown > line.start && words[shown - 1] == L' ') --shown;
    const RECT from = layout.Caret(line.start), to = layout.Caret(shown);
    int inkLeft = kW, inkRight = -1, ink = 0;
    for (int y = from.top; y < from.bottom; ++y)
      for (int x = 0; x < kW; ++x)
        if (pixels[static_cast<size_t>(y) * kW + x] != 0xFFFFFF) {
          inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x), ++ink;
        }
    SCOPED_TRACE(line.start);
    ASSERT_GT(ink, 20);
    EXPECT_GE(inkLeft, from.left - 1);
    EXPECT_LE(inkLeft, from.left + 4);
    EXPECT_LE(inkRight, to.left + 1);
    EXPECT_GE(inkRight, to.left - 4);
  }
  // Nothing below the last line.
  const LONG below = layout.Caret(words.size()).bottom;
  for (int y = below; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(pixels[static_cast<size_t>(y) * kW + x], 0xFFFFFFu) << x << "," << y;
}

}  // namespace
