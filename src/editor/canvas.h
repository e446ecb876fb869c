// The editor's working copy of a picture: 32 bits a pixel whatever the picture's own depth,
// so that marks of any colour can be drawn on it, in a bitmap whose rows are those of a
// bitmap file (bottom-up), so that it becomes a picture without another copy.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "editor/draw/surface.h"
#include "handles/handle.h"
#include "picture/picture.h"

namespace editor {

// The largest working copy, in pixels, that is made: above it making one fails as when
// memory runs out. No limit (0) but in the tests, which show that such a failure loses nothing.
extern long long CanvasPixelLimit;

// What the user is told when a working copy of that size cannot be made.
std::string NoRoomToEdit(int width, int height);

class Canvas {
 public:
  Canvas() = default;  // none
  Canvas(Canvas&& other) noexcept { *this = std::move(other); }
  Canvas& operator=(Canvas&& other) noexcept;  // `other` is none after it
  // A canvas of `width` x `height`, its pixels unset; none when it cannot be made.
  static Canvas Make(int width, int height);
  // The pixels of `picture` at 32 bits; none when the canvas cannot be made or read into.
  // A picture that holds them so already (a 32-bit bitmap whose rows are laid out as a
  // canvas's) lends them: no copy is made, and the canvas must only be read, as every canvas
  // that stands for a picture is (edits make new ones).
  static Canvas Of(const picture::Picture& picture);

  explicit operator bool() const { return bits_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  draw::Surface Pixels() const;
  // Its own bitmap, to draw into with GDI; none for pixels lent by a picture.
  HBITMAP Bitmap() const { return bitmap_.get(); }

  // A copy of it; none when memory runs out.
  Canvas Copy() const;
  // The canvas as a picture of `depth` bits (32, or 24 for a picture that had fewer): the
  // canvas's own bitmap at 32 bits (the lending picture itself), a copy at 24. No picture when
  // memory runs out for that.
  picture::Picture ToPicture(int depth) &&;

 private:
  handles::UniqueBitmap bitmap_;
  picture::Picture lender_;  // the picture whose pixels these are, when they are not our own
  std::uint8_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace editor
