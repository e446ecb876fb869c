/*
 * Wraps an EDIT child built from a design. Before the window exists, Text answers the design's
 * text and SetText does nothing. WholeNumber parses whatever Text answers. OnCommand forwards
 * EN_CHANGE to Change.
 */
#include "forms/textbox.h"

namespace forms {

TextBox::TextBox(Container& parent, TextBoxDesign design)
    : Windowed(parent, design.rect, design.tabIndex, design.visible), design_(design) {}

void TextBox::Create() {
  CreateChild("EDIT", design_.text, WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE);
}

std::string TextBox::Text() const {
  if (!hwnd_) return design_.text;
  int length = ::GetWindowTextLengthA(hwnd_);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  // The buffer leaves room for the terminator; the string is cut to the count actually copied.
  text.resize(static_cast<size_t>(::GetWindowTextA(hwnd_, &text[0], length + 1)));
  return text;
}

void TextBox::SetText(const std::string& text) {
  if (hwnd_) ::SetWindowTextA(hwnd_, text.c_str());
}

std::optional<long> TextBox::WholeNumber() const {
  const std::string text = Text();
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  // All spaces or empty gives npos. More than nine characters is refused, so " 123 " spans 1..3
  // and gives 123, and any value fits a long.
  if (first == std::string::npos || last - first >= 9) return std::nullopt;
  long value = 0;
  for (size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

void TextBox::OnCommand(WORD code) {
  if (code == EN_CHANGE && Change) Change();
}

}  // namespace forms
