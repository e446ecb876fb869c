// The windowed containers: a frame (a group box with a caption in its border) and a
// picture box (a background colour and an unscaled picture). Both paint their windowless
// children.
#pragma once

#include <functional>

#include "forms/container.h"
#include "forms/control.h"
#include "picture/picture.h"

namespace forms {

// What frames and picture boxes share: a child window of our own class that is a container.
class Pane : public Windowed, public Container {
 public:
  Pane(Container& parent, Twips rect, int tabIndex, const char* caption, bool tabStop);
  ~Pane() override;

  HWND hwnd() const override { return Windowed::hwnd(); }
  Form& OwnerForm() override { return parent_.OwnerForm(); }
  void Create() override;
  void ResetToDesign() override;

  // What a screen reader reads of it; none: what the system says of any window.
  Describe Accessibility;

 protected:
  void Attach(HWND window) override { hwnd_ = window; }
  AccessibleDescription AccessibleInfo() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  const char* caption_;

 private:
  bool tabStop_;
};

struct FrameDesign {
  Twips rect;
  const char* caption = "";
  int tabIndex = 0;
};

class Frame : public Pane {
 public:
  Frame(Container& parent, FrameDesign design);

 protected:
  void PaintBackground(HDC dc, const RECT& client) override;
  AccessibleDescription AccessibleInfo() override;
};

struct PictureBoxDesign {
  Twips rect;
  int tabIndex = 0;
  COLORREF backColor = RGB(255, 255, 255);
  picture::Picture picture;
  // The design's picture is artwork made for 96 DPI, drawn at the form's scale; a picture
  // set at run time (a capture) is always shown at its own size.
  bool artwork = false;
};

class PictureBox : public Pane {
 public:
  PictureBox(Container& parent, PictureBoxDesign design);

  const picture::Picture& GetPicture() const { return picture_; }
  void SetPicture(const picture::Picture& picture);  // raises Change
  void ResetToDesign() override;

  std::function<void()> Change;

 protected:
  void PaintBackground(HDC dc, const RECT& client) override;

 private:
  PictureBoxDesign design_;
  picture::Picture picture_;
};

}  // namespace forms
