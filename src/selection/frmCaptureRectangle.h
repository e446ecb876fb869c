// The full-screen overlay on which the user drags the rectangle to capture, over a frozen
// picture of the screen; or clicks a window, or a monitor, to take it whole.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "handles/handle.h"
#include "selection/modOverlayAids.h"

class frmCaptureRectangle : public forms::Form {
 public:
  static frmCaptureRectangle& Instance();

  // Who takes the selected rectangle instead of the main window (the command line): it gets
  // the picture of a rectangle with an area, and the overlay then just closes.
  std::function<void(const picture::Picture&)> TakeCapture;

  // The point of the last left-button press, in pixels; kept across showings.
  float StartX = 0, StartY = 0;

  // The size label, the magnifier and the outline of what a click takes; off, the dragged
  // outline alone (which the benchmark compares them with).
  bool ShowAids = true;

  // Grabs the whole desktop as the overlay's picture, with the windows on it as they are at
  // that moment, before the overlay shows; false when no picture could be made
  // (modKestrand::LastGrabProblem says why), and then the overlay holds nothing.
  bool FreezeScreen();

  // The rectangle from (x1, y1) to (x2, y2), smaller coordinate first, up to but not
  // including the larger one; each value rounded to the nearest integer, halves to even.
  static RECT Selection(float x1, float y1, float x2, float y2);
  // The part of `area` inside `client`; empty when none is.
  static RECT Inside(const RECT& area, const RECT& client);

  // What the overlay shows now beside the frozen picture, in its pixels (for the tests).
  std::optional<RECT> Outline() const { return outline_; }
  std::optional<RECT> LabelPlace() const { return label_; }
  const std::string& LabelText() const { return labelText_; }
  std::optional<RECT> MagnifierPlace() const { return magnifier_; }
  const modOverlayAids::Metrics& AidMetrics() const { return metrics_; }

 private:
  frmCaptureRectangle();

  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  void Form_Cancel() override;
  bool Form_KeyPreview(const MSG& msg) override;
  bool Form_Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  void Form_MouseDown(const forms::MouseArgs& e);
  void Form_MouseMove(const forms::MouseArgs& e);
  void Form_MouseUp(const forms::MouseArgs& e);
  void Form_DblClick();

  void Track(POINT pointer);
  void MovePointer(int dx, int dy);
  void Press();
  void Finish(float x, float y);
  RECT TargetAt(POINT pointer) const;
  RECT MonitorOf(const RECT& area) const;
  RECT ToClient(RECT screen) const;
  RECT ToScreen(RECT client) const;

  RECT ClientArea() const;
  std::array<std::optional<RECT>, 4> OutlineSides() const;
  void Repaint(HDC dc, const std::optional<RECT>& before, const std::optional<RECT>& after);
  void Paint();
  void Draw(HDC dc, const RECT& area);
  HDC FrozenSource();
  void ReleaseFrozen();

  std::optional<RECT> outline_;  // the selection, or the window or monitor a click would take
  bool dragging_ = false;        // a rectangle is being drawn (the left button, or Enter)
  picture::Picture captured_;     // what this showing took, when it ended with a selection
  POINT pointer_{0, 0};           // in the overlay's pixels
  POINT origin_{0, 0};            // where the overlay's pixel (0, 0) is on the screen

  // The windows and the monitors as they were at the freeze, in screen coordinates.
  std::vector<RECT> windows_, monitors_;

  modOverlayAids::Metrics metrics_;
  std::optional<RECT> label_, magnifier_;
  std::string labelText_;

  // The frozen picture selected into a memory context of its own for as long as the overlay
  // shows it, so that a repaint is one copy from it. The picture is held here too: its
  // bitmap is never deleted while selected. (Members end in reverse order: the selection
  // first, then the context, then the picture.)
  picture::Picture frozen_;
  handles::UniqueDC frozenDC_;
  std::optional<handles::Selection> frozenSelected_;
};
