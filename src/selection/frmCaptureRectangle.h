// The full-screen overlay on which the user drags the rectangle to capture, over a frozen
// picture of the screen.
#pragma once

#include <functional>
#include <optional>

#include "forms/form.h"
#include "handles/handle.h"

class frmCaptureRectangle : public forms::Form {
 public:
  static frmCaptureRectangle& Instance();

  // Who takes the selected rectangle instead of the main window (the command line): it gets
  // the picture of a rectangle with an area, and the overlay then just closes.
  std::function<void(const picture::Picture&)> TakeCapture;

  // The point of the last left-button press, in pixels; kept across showings.
  float StartX = 0, StartY = 0;

  // The rectangle from (x1, y1) to (x2, y2), smaller coordinate first, up to but not
  // including the larger one; each value rounded to the nearest integer, halves to even.
  static RECT Selection(float x1, float y1, float x2, float y2);
  // The part of `area` inside `client`; empty when none is.
  static RECT Inside(const RECT& area, const RECT& client);

 private:
  frmCaptureRectangle();

  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  void Form_Cancel() override;
  bool Form_Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  void Form_MouseDown(const forms::MouseArgs& e);
  void Form_MouseMove(const forms::MouseArgs& e);
  void Form_MouseUp(const forms::MouseArgs& e);
  void Form_DblClick();

  RECT ClientArea() const;
  void InvalidateOutline();
  void Paint();
  HDC FrozenSource();
  void ReleaseFrozen();

  std::optional<RECT> outline_;  // the box shown while dragging, never part of the picture
  bool captured_ = false;        // this showing ended with a selection

  // The frozen picture selected into a memory context of its own for as long as the overlay
  // shows it, so that a repaint is one copy from it. The picture is held here too: its
  // bitmap is never deleted while selected. (Members end in reverse order: the selection
  // first, then the context, then the picture.)
  picture::Picture frozen_;
  handles::UniqueDC frozenDC_;
  std::optional<handles::Selection> frozenSelected_;
};
