/*
 * Does a Resize by resampling the picture into a new canvas of the target size, and scales each
 * mark with it.
 */
#include "editor/resize.h"

#include "editor/draw/resample.h"

namespace editor {

bool Resize::Do(Canvas& picture, std::string& problem) const {
  Canvas resized = Canvas::Make(to_.cx, to_.cy);
  // A resample that fails is treated like a canvas that could not be made: Replace reports it and
  // keeps the picture.
  if (resized && !draw::Resample(picture.Pixels(), resized.Pixels())) resized = Canvas{};
  return Replace(picture, std::move(resized), to_.cx, to_.cy, problem);
}

bool Resize::Undo(Canvas& /*picture*/, std::string& problem) const {
  problem = NoRoomToEdit(from_.cx, from_.cy);
  return false;
}

bool Resize::Carry(Mark& mark, SIZE /*size*/) const {
  const RECT hides = mark.Hides();
  // Each axis has its own factor: 200 wide resized to 100 gives 0.5.
  mark.Scale(static_cast<float>(to_.cx) / static_cast<float>(from_.cx),
             static_cast<float>(to_.cy) / static_cast<float>(from_.cy));
  if (hides.right > hides.left && hides.bottom > hides.top) {
    // The hidden area is mapped row and column by the resample's taps; the mark is reframed only
    // when both mapped spans have width.
    const draw::Taps columns = draw::Taps::Between(from_.cx, to_.cx), rows = draw::Taps::Between(from_.cy, to_.cy);
    const std::pair<int, int> across = columns.Reading(hides.left, hides.right);
    const std::pair<int, int> down = rows.Reading(hides.top, hides.bottom);
    if (across.second > across.first && down.second > down.first)
      mark.Reframe(mark.Frame(), RectF{static_cast<float>(across.first), static_cast<float>(down.first),
                                       static_cast<float>(across.second), static_cast<float>(down.second)});
  }
  return true;
}

}  // namespace editor
