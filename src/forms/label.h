// A windowless label: text in its rectangle, wrapped at word boundaries.
#pragma once

#include <string>

#include "forms/control.h"
#include "handles/handle.h"

namespace forms {

struct FontDesign {
  const char* face = nullptr;  // nullptr: the form's font
  float points = 0;
  bool bold = false;
};

struct LabelDesign {
  Twips rect;
  const char* caption = "";
  FontDesign font;
  COLORREF foreColor = CLR_INVALID;  // CLR_INVALID: the system's button text colour
  bool transparent = false;          // otherwise the button face fills the rectangle
  bool visible = true;
};

class Label : public Windowless {
 public:
  Label(Container& parent, LabelDesign design);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // The font the caption is drawn in: the design's own, else the form's.
  HFONT Font() const;
  // How the caption is laid out in the label's rectangle.
  static constexpr UINT kTextFormat = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;

  void Paint(HDC dc) const override;
  void ResetToDesign() override;

 private:
  LabelDesign design_;
  std::string caption_;
  mutable handles::UniqueFont font_;
  mutable int fontDpi_ = 0;
};

}  // namespace forms
