// The crop tool's frame over the picture: a drag on the picture outside it draws a new one as
// a rectangle is drawn, a drag on one of its grips resizes it and a drag inside it moves it.
// It stays on the picture and on whole pixels; what it frames is what a crop keeps.
#pragma once

#include <windows.h>

#include <optional>

#include "editor/geometry.h"

namespace editor {

class CropFrame {
 public:
  // A press at `at` (a whole pixel's corner) on a picture of `picture` pixels; `tolerance`
  // as for the marks' grips.
  void Down(PointF at, float tolerance, SIZE picture);
  void Move(PointF at);
  // The drag ends: a frame without a pixel each way is none.
  void Up();

  // The frame as it is now, being dragged or not; none before a drag made one.
  const std::optional<RectF>& Frame() const { return frame_; }
  // The pixels a crop keeps; empty without a frame.
  RECT Kept() const;

 private:
  enum class Drag { New, Grip, Whole };
  PointF Within(PointF at) const;

  SIZE picture_{};
  std::optional<RectF> frame_;
  Drag drag_ = Drag::New;
  int grip_ = -1;
  PointF from_;
  RectF start_;
};

}  // namespace editor
