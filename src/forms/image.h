// A windowless image: shows a picture at its place, unscaled or stretched to its size.
#pragma once

#include "forms/control.h"
#include "picture/picture.h"

namespace forms {

struct ImageDesign {
  Twips rect;
  picture::Picture picture;     // the design-time picture
  bool stretch = false;
  bool visible = true;
};

class Image : public Windowless {
 public:
  Image(Container& parent, ImageDesign design);

  const picture::Picture& GetPicture() const { return picture_; }
  void SetPicture(const picture::Picture& picture);
  bool Stretch() const { return design_.stretch; }

  void Paint(HDC dc) const override;
  void ResetToDesign() override;

 private:
  ImageDesign design_;
  picture::Picture picture_;
};

}  // namespace forms
