// A picture: a shared reference on an OLE picture object that owns its bitmap and palette.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <memory>
#include <type_traits>

#include "handles/handle.h"

namespace picture {

class Picture {
 public:
  Picture() noexcept = default;  // no picture

  // Wraps a bitmap and its palette (or none). The picture owns both from here on: they are
  // deleted with its last reference, or at once if no picture object could be made.
  static Picture FromHandles(HBITMAP bitmap, HPALETTE palette);
  // A bitmap resource of this program file.
  static Picture FromResource(int id);
  // An icon resource of this program file, `size` pixels square, laid over `background`
  // where it is see-through: a plain bitmap that shows wherever a picture does.
  static Picture FromIcon(int id, int size, COLORREF background);

  explicit operator bool() const noexcept { return static_cast<bool>(object_); }
  bool SameObject(const Picture& other) const noexcept { return object_.get() == other.object_.get(); }
  IPictureDisp* Object() const noexcept { return object_.get(); }

  HBITMAP Bitmap() const;
  HPALETTE Palette() const;
  SIZE PixelSize() const;  // 0 x 0 for no picture

  // Draws the picture unscaled with its top left at (x, y), cut off at `clip`.
  void Draw(HDC dc, int x, int y, const RECT& clip) const;
  // Draws it scaled to fill `target`, both ways independently, with a smoothing stretch.
  void DrawStretched(HDC dc, const RECT& target) const;

 private:
  handles::ComPtr<IPicture> Ole() const;

  // The OLE picture deletes its bitmap but never its palette: the palette is held here,
  // shared by every copy, and goes after the object (members end in reverse order).
  std::shared_ptr<std::remove_pointer_t<HPALETTE>> palette_;
  handles::ComPtr<IPictureDisp> object_;
};

}  // namespace picture
