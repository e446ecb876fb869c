// What a mark draws with. The marks describe shapes in picture pixels; a painter turns them
// into pixels (the flattening's and the editor window's), so that no mark knows a pixel format.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "editor/geometry.h"
#include "editor/style.h"

namespace editor {

// How a colour goes onto what is below it.
enum class Blend {
  Normal,  // covers it
  Darken,  // each channel the darker of the two: a marker over text leaves the text as it was
};

struct Paint {
  COLORREF colour = RGB(0, 0, 0);
  Blend blend = Blend::Normal;
};

enum class TextAlign { Left, Centre };

// How an area that hides what is under it looks: blocks or a smooth wash, made from the
// pixels just outside it alone.
enum class Veil { Pixelate, Blur };

class Painter {
 public:
  virtual ~Painter() = default;
  // Whole pixels, every one of them fully: nothing of what was there shows through.
  virtual void FillPixels(const RECT& pixels, const Paint& paint) = 0;
  // Smooth-edged shapes. Contours are filled by the nonzero rule, so a contour turning the
  // other way inside another one is a hole; every pixel is painted once, however many
  // contours cover it.
  virtual void FillRectangle(const RectF& rect, const Paint& paint) = 0;
  virtual void FillPolygon(const std::vector<Contour>& contours, const Paint& paint) = 0;
  // A line `width` pixels wide along the points, with round ends and joins; painted once
  // where it crosses itself.
  virtual void Stroke(const Contour& points, bool closed, float width, const Paint& paint) = 0;
  // Words in `font`, wrapped to the box's width and cut off at its edges.
  virtual void Text(const std::wstring& words, const Font& font, const RECT& box, TextAlign align,
                    const Paint& paint) = 0;
  // Whole pixels covered by a look made only from the pixels in a ring just outside them (as
  // drawn so far) that lie on the picture and in none of `hidden`: nothing of what was under
  // them, nor of what the hidden areas cover, can be worked out from what is painted.
  // `size`: the blocks' side, or how far the blur reaches.
  virtual void Conceal(const RECT& pixels, Veil veil, int size, const std::vector<RECT>& hidden) = 0;
};

}  // namespace editor
