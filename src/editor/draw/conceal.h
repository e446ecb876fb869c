// Areas that hide what is under them (pixelate, blur). Their look is made from a ring of
// pixels just outside them alone: the ring's colours are carried inward from each side and
// blended (a Coons patch), then laid out in blocks or left smooth. Nothing of the pixels
// under the area is read, so no tool can work back to them from the result, and two pictures
// that differ only there give the same pixels.
#pragma once

#include <windows.h>

#include <vector>

#include "editor/draw/surface.h"
#include "editor/painter.h"

namespace editor::draw {

// Covers the whole pixels `area` (in the surface's coordinates; clipped to it) with `veil`
// of `size` (the blocks' side, the blur's reach), made from the ring of pixels within two of
// the area that lie on the surface and in none of `hidden`. The pixels beyond the surface
// count as missing, as the hidden ones do: the caller hands a surface holding the whole ring
// where it lies on the picture. Missing stretches of the ring are bridged from their ends;
// with nothing of it left, the area is a plain grey.
void Conceal(const Surface& surface, const RECT& area, Veil veil, int size, const std::vector<RECT>& hidden);

}  // namespace editor::draw
