/*
 * Keeps the crop frame through one press, drag and release. Down records the picture's size,
 * chooses what the drag does and saves the frame as it was. Move rebuilds the frame from that
 * saved frame and the pointer. Up discards a frame less than a pixel wide or high.
 */
#include "editor/cropframe.h"

#include <algorithm>

namespace editor {

PointF CropFrame::Within(PointF at) const {
  return PointF{std::clamp(at.x, 0.0f, static_cast<float>(picture_.cx)),
                std::clamp(at.y, 0.0f, static_cast<float>(picture_.cy))};
}

void CropFrame::Down(PointF at, float tolerance, SIZE picture) {
  picture_ = picture;
  from_ = Within(at);
  grip_ = frame_ ? GripAt(*frame_, at, tolerance) : -1;
  if (grip_ >= 0) {
    drag_ = Drag::Grip;
  } else if (frame_ && frame_->Contains(at)) {
    drag_ = Drag::Whole;
  } else {
    drag_ = Drag::New;
    frame_ = RectF{from_.x, from_.y, from_.x, from_.y};
  }
  start_ = *frame_;
}

void CropFrame::Move(PointF at) {
  if (!frame_) return;
  const PointF to = Within(at);
  switch (drag_) {
    case Drag::New:
      frame_ = Normalised(from_, to);
      break;
    case Drag::Grip:
      frame_ = DragGrip(start_, grip_, to);
      break;
    case Drag::Whole: {
      // As far as the pointer went, but no further than the picture's edges.
      const float dx = std::clamp(at.x - from_.x, -start_.left, static_cast<float>(picture_.cx) - start_.right);
      const float dy = std::clamp(at.y - from_.y, -start_.top, static_cast<float>(picture_.cy) - start_.bottom);
      frame_ = RectF{start_.left + dx, start_.top + dy, start_.right + dx, start_.bottom + dy};
      break;
    }
  }
}

void CropFrame::Up() {
  if (frame_ && (frame_->Width() < 1 || frame_->Height() < 1)) frame_.reset();
}

RECT CropFrame::Kept() const { return frame_ ? PixelBounds(*frame_, 0) : RECT{}; }

}  // namespace editor
