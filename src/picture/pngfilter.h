// PNG's row filters: each byte told as its difference from a guess made of its neighbours
// to the left, above and above left, which turns flat colours and gradients into runs of
// small numbers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace picture {

enum class PngFilter { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4, Adaptive = 5 };

// Filters one row of `size` bytes (`bpp` bytes a pixel) against the row above into `out`,
// its filter's byte first, then `size` bytes. `row` and `above` have `bpp` zero bytes before
// them (the missing left neighbours); `above` is all zeros for the top row. Adaptive picks
// the filter whose bytes, read as signed, lie closest to zero: the usual guess at what
// compresses best.
void FilterRow(PngFilter filter, const uint8_t* row, const uint8_t* above, size_t size, size_t bpp, uint8_t* out);

}  // namespace picture
