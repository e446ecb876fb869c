// What the readers share: the failure that ends a read with its sentence, bounded reading of
// the file's bytes, and the making of a picture within the limits.
#pragma once

#include <cstdint>
#include <string>

#include "picturefile/image.h"

namespace picturefile {

// Ends a read: the sentence the user is shown.
struct Problem {
  std::string what;
};

[[noreturn]] void Fail(std::string what);
// The file ends before its picture does.
[[noreturn]] void Truncated();

// A picture of `width` x `height` pixels, its pixels unset; fails with the reason when the
// size is not a picture's or beyond the limits, or memory runs out.
Image NewImage(int64_t width, int64_t height, int fileBits, const Limits& limits);

inline uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         static_cast<uint32_t>(p[3]);
}

// A pixel over white: `colour` seen through `alpha` (both 0-255).
inline uint8_t OverWhite(uint32_t colour, uint32_t alpha) {
  return static_cast<uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

Image ReadBmp(const uint8_t* data, size_t size, const Limits& limits);
Image ReadPng(const uint8_t* data, size_t size, const Limits& limits);

}  // namespace picturefile
