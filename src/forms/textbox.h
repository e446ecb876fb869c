// A single-line text box.
#pragma once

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

 private:
  TextBoxDesign design_;
};

}  // namespace forms
