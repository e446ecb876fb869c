// The editor's own rasteriser: smooth (anti-aliased) shapes onto 32-bit pixels. Every shape is
// first turned into how much of each pixel it covers, then blended once, so a shape that
// overlaps itself is not painted twice there. The same pixels come out on every system.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "editor/draw/surface.h"
#include "editor/geometry.h"
#include "editor/painter.h"

namespace editor::draw {

// Blends `paint` into `count` pixels of a row, each as far as `coverage` (0 to 255) says;
// a coverage of 255 gives the paint's colour exactly (darkened with what is there for Darken).
void BlendSpan(std::uint32_t* pixels, const std::uint8_t* coverage, int count, const Paint& paint);

void FillPixels(const Surface& surface, const RECT& pixels, const Paint& paint);
// A rectangle whose edges may fall inside pixels: those pixels get the part they are covered.
void FillRectangle(const Surface& surface, const RectF& rect, const Paint& paint);
// The area inside the contours by the nonzero rule, each pixel by the part of it covered.
void FillPolygon(const Surface& surface, const std::vector<Contour>& contours, const Paint& paint);
// A line `width` wide along the points, round at ends and joins, its edge a pixel's ramp.
void Stroke(const Surface& surface, const Contour& points, bool closed, float width, const Paint& paint);

}  // namespace editor::draw
