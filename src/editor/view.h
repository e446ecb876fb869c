// How the picture shows in the editor's window: at what scale, and which picture point is at
// the window's top left. Pure arithmetic, so that "the pointer is over this pixel of the
// picture" is the same sum at every zoom, tested without a window.
#pragma once

#include <windows.h>

#include "editor/geometry.h"

namespace editor {

class View {
 public:
  // The zoom steps that zooming in and out walk, actual size among them.
  static constexpr double kSteps[] = {0.125, 0.25, 1.0 / 3, 0.5, 2.0 / 3, 1, 1.5, 2, 3, 4, 6, 8, 12, 16};

  // The largest scale, at most actual size, at which a picture of `picture` pixels fits in
  // `area` pixels of the window; never below the smallest step.
  static double Fit(SIZE picture, SIZE area);

  double Zoom() const { return zoom_; }
  PointF Origin() const { return origin_; }

  // The picture point under the top left corner of a window pixel, and back.
  PointF ToPicture(POINT client) const;
  PointF ToClient(PointF picture) const;
  // The window pixels that show any of `pixels` of the picture.
  RECT ToClient(const RECT& pixels) const;

  // A new scale, the picture point under `anchor` (a window point) staying under it.
  void ZoomAt(double zoom, POINT anchor);
  // The next step in or out from the present scale.
  static double StepIn(double zoom);
  static double StepOut(double zoom);
  void ScrollBy(float dx, float dy) { origin_ = PointF{origin_.x + dx, origin_.y + dy}; }
  // Keeps the picture in view in a window of `client` pixels: no scrolling past its edges,
  // and a picture smaller than the window in its middle.
  void Keep(SIZE picture, SIZE client);

 private:
  double zoom_ = 1;
  PointF origin_;
};

}  // namespace editor
