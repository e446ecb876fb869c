// A single-line text box.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "forms/control.h"

namespace forms {

struct TextBoxDesign {
  Twips rect;
  const char* text = "";
  int tabIndex = 0;
  bool visible = true;
};

class TextBox : public Windowed {
 public:
  TextBox(Container& parent, TextBoxDesign design);
  void Create() override;

  std::string Text() const;
  void SetText(const std::string& text);
  // The text as a whole number of at most 9 digits, spaces around allowed; none for any other.
  std::optional<long> WholeNumber() const;
  void OnCommand(WORD code) override;
  // The text changed, by the user or by SetText.
  std::function<void()> Change;

 private:
  TextBoxDesign design_;
};

}  // namespace forms
