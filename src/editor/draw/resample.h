// A picture resampled to another size, each axis on its own: an area average where an axis
// shrinks (every old pixel counts by how much of it a new pixel covers, so nothing is skipped
// and stripes or text don't alias), bilinear where it grows (no uneven doubled rows at sizes
// that are not whole multiples, as the nearest pixel would give).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "editor/draw/surface.h"

namespace editor::draw {

// One axis: for each new pixel, the old pixels it is made of and their weights, which add up
// to kOne.
struct Taps {
  static constexpr int kOne = 1 << 14;
  struct Tap {
    int from;  // the first old pixel
    int count;
    size_t weights;  // its first weight in `weights`
  };
  std::vector<Tap> taps;
  std::vector<std::uint16_t> weights;

  // From `from` pixels to `to` (both at least 1); empty when memory runs out.
  static Taps Between(int from, int to);
  // The new pixels whose making reads any of the old pixels [first, last).
  std::pair<int, int> Reading(int first, int last) const;
};

// `from` resampled onto all of `to`; the fourth byte of each pixel is 0. False when memory
// runs out for the working rows (`to` is then partly written).
bool Resample(const Surface& from, const Surface& to);

}  // namespace editor::draw
