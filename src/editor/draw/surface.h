// Pixels that the drawing code paints: 32 bits each (blue, green, red, and a fourth byte that
// is left as it is), rows `pitch` bytes apart from the top row down (a negative pitch for a
// bitmap stored bottom-up).
#pragma once

#include <cstddef>
#include <cstdint>

namespace editor::draw {

struct Surface {
  std::uint8_t* top = nullptr;
  std::ptrdiff_t pitch = 0;
  int width = 0;
  int height = 0;

  std::uint32_t* Row(int y) const { return reinterpret_cast<std::uint32_t*>(top + pitch * y); }
};

}  // namespace editor::draw
