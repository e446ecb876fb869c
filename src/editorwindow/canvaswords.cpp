// The words typed on the picture, into a text or speech bubble mark: the caret and the
// selection in them, the keys that move and edit, the clipboard's words, and the system's
// caret where the words' layout puts it.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editorwindow/editorcanvas.h"
#include "forms/container.h"
#include "forms/form.h"
#include "picture/clipboard.h"

const editor::Mark* EditorCanvas::TypedMark() const {
  if (!typing_ || !document_) return nullptr;
  const editor::Mark* mark = document_->Find(typing_);
  return mark && mark->Words() ? mark : nullptr;
}

std::optional<editor::draw::TextLayout> EditorCanvas::TypedLayout() const {
  const editor::Mark* mark = TypedMark();
  if (!mark) return std::nullopt;
  const editor::Mark::WordsPlace place = mark->PlaceOfWords();
  return editor::draw::TextLayout(*mark->Words(), mark->GetStyle().font, place.box, place.align);
}

// Into `id`'s words from now on, the caret where `at` is in them (after them without a point).
void EditorCanvas::StartTyping(editor::MarkId id, std::optional<editor::PointF> at) {
  typing_ = id;
  const editor::Mark* mark = TypedMark();
  if (!mark) return EndTyping();
  typed_ = *mark->Words();
  size_t index = typed_.size();
  if (at) index = TypedLayout()->IndexAt(POINT{std::lround(at->x), std::lround(at->y)});
  caret_ = editor::WordsCaret{index, index};
}

void EditorCanvas::EndTyping() {
  typing_ = 0;
  selectingWords_ = false;
  ShowChanges();
}

// A change of the words and the caret: one step of the history when the words change.
void EditorCanvas::Edit(const std::function<void(std::wstring&, editor::WordsCaret&)>& change) {
  const editor::Mark* mark = TypedMark();
  if (!mark) return EndTyping();
  std::wstring words = *mark->Words();
  change(words, caret_);
  document_->SetWords(typing_, words);
  typed_ = words;
  ShowChanges();
}

void EditorCanvas::Type(wchar_t character) {
  const bool word = character == 0x7F;  // Ctrl+Backspace
  if (character == L'\b' || word)
    Edit([word](std::wstring& words, editor::WordsCaret& caret) { editor::EraseBack(words, caret, word); });
  else if (const std::wstring typed = editor::Typeable(std::wstring(1, character)); !typed.empty())
    Edit([&typed](std::wstring& words, editor::WordsCaret& caret) { editor::Replace(words, caret, typed); });
}

bool EditorCanvas::TypingKey(WPARAM key, bool control, bool shift) {
  const editor::Mark* mark = TypedMark();
  if (!mark) return false;
  const std::wstring& words = *mark->Words();
  auto move = [&](size_t to) { Edit([&](std::wstring&, editor::WordsCaret& caret) { caret.MoveTo(to, shift); }); };
  const size_t at = caret_.at;
  // An arrow without Shift leaves a selection at its own end.
  const bool collapse = caret_.Selected() && !shift && !control;
  switch (key) {
    case VK_LEFT:
      move(collapse ? caret_.From() : control ? editor::PreviousWord(words, at) : editor::PreviousCharacter(words, at));
      return true;
    case VK_RIGHT:
      move(collapse ? caret_.To() : control ? editor::NextWord(words, at) : editor::NextCharacter(words, at));
      return true;
    case VK_HOME: move(control ? 0 : TypedLayout()->Home(at)); return true;
    case VK_END: move(control ? words.size() : TypedLayout()->End(at)); return true;
    case VK_UP:
    case VK_DOWN: {
      const editor::draw::TextLayout layout = *TypedLayout();
      const LONG x = caret_.goalX ? static_cast<LONG>(*caret_.goalX) : layout.Caret(at).left;
      move(layout.Vertical(at, key == VK_UP ? -1 : 1, x));
      caret_.goalX = x;
      return true;
    }
    case VK_DELETE:
      Edit([](std::wstring& w, editor::WordsCaret& caret) { editor::EraseForward(w, caret); });
      return true;
    default: break;
  }
  if (!control) return false;
  switch (key) {
    case 'A':
      Edit([](std::wstring& w, editor::WordsCaret& caret) { caret = editor::WordsCaret{w.size(), 0}; });
      return true;
    case 'C':
      if (!caret_.Selected()) return false;  // the picture, then
      CopyWords();
      return true;
    case 'X':
      if (!caret_.Selected()) return true;
      CopyWords();
      Edit([](std::wstring& w, editor::WordsCaret& caret) { editor::Replace(w, caret, L""); });
      return true;
    case 'V': Paste(); return true;
    default: return false;
  }
}

// The selected words on the clipboard as Unicode text, lines ending as other programs expect.
void EditorCanvas::CopyWords() const {
  const editor::Mark* mark = TypedMark();
  if (!mark || !caret_.Selected()) return;
  const std::wstring& words = *mark->Words();
  std::wstring text;
  for (size_t i = caret_.From(); i < std::min(caret_.To(), words.size()); ++i) {
    if (words[i] == L'\n') text += L'\r';
    text += words[i];
  }
  picture::CopyTextToClipboard(text, hwnd_);
}

void EditorCanvas::Paste() {
  if (!typing_) return;
  const std::wstring text = editor::Typeable(picture::TextFromClipboard(hwnd_));
  if (!text.empty())
    Edit([&text](std::wstring& words, editor::WordsCaret& caret) { editor::Replace(words, caret, text); });
}

// The picture pixels that show the selected words highlighted.
std::vector<RECT> EditorCanvas::HighlightPixels() const {
  if (!caret_.Selected()) return {};
  const std::optional<editor::draw::TextLayout> layout = TypedLayout();
  return layout ? layout->Highlight(caret_.From(), caret_.To()) : std::vector<RECT>{};
}

// The system's caret where the words' layout puts it, a line tall at the view's scale: screen
// magnifiers and readers follow it. None without the keys or without typing.
void EditorCanvas::PlaceCaret() {
  if (!hwnd_) return;
  const std::optional<editor::draw::TextLayout> layout = ::GetFocus() == hwnd_ ? TypedLayout() : std::nullopt;
  if (!layout) {
    if (caretSize_.cy) ::DestroyCaret();
    caretSize_ = SIZE{};
    return;
  }
  const RECT at = view_.ToClient(layout->Caret(caret_.at));
  DWORD width = 1;
  ::SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
  const SIZE size{std::max<LONG>(1, ::MulDiv(static_cast<int>(width), parent_.OwnerForm().Dpi(), 96)),
                  std::max<LONG>(1, at.bottom - at.top)};
  if (size.cx != caretSize_.cx || size.cy != caretSize_.cy) {
    if (caretSize_.cy) ::DestroyCaret();
    caretSize_ = ::CreateCaret(hwnd_, nullptr, size.cx, size.cy) ? size : SIZE{};
    if (caretSize_.cy) ::ShowCaret(hwnd_);
  }
  ::SetCaretPos(at.left, at.top);
}
