// Pictures read from files of any origin: the decoding of BMP and PNG files, in plain C++ with
// nothing of the platform, so that it also builds for the development machine, where it runs
// under the address and undefined-behaviour sanitizers over thousands of damaged files.
//
// A file's bytes give either a picture or one sentence that says what is wrong with them. No
// size a header states is believed unchecked: every read is inside the bytes given, and a
// picture is made only when it is within the limits and the file can hold its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace picturefile {

// What is read at most. The defaults hold any desktop of several large monitors with room
// to spare; the fuzzing run lowers them to stay quick.
struct Limits {
  int maxSide = 65535;                       // pixels a side
  int64_t maxPixels = int64_t{1} << 26;      // 67,108,864 pixels: 256 MiB at 4 bytes a pixel
  uint64_t maxFileBytes = uint64_t{1} << 29; // 512 MiB
};

// Memory for pixels that every reader writes in full: not cleared first, which for a large
// picture costs as much as a pass of the decoding.
template <typename T>
struct Unfilled : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = Unfilled<U>;
  };
  Unfilled() = default;
  template <typename U>
  Unfilled(const Unfilled<U>&) noexcept {}
  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

// A picture: 4 bytes a pixel (blue, green, red, 255), rows bottom-up and unpadded, exactly the
// rows of a 32-bit bottom-up device-independent bitmap. Transparent pixels are laid over white.
struct Image {
  int width = 0;
  int height = 0;
  int fileBits = 0;  // bits a pixel in the file (1 to 64): what depth the picture had
  std::vector<uint8_t, Unfilled<uint8_t>> pixels;

  uint8_t* Row(int fromBottom) { return pixels.data() + static_cast<size_t>(fromBottom) * width * 4; }
  const uint8_t* Row(int fromBottom) const { return pixels.data() + static_cast<size_t>(fromBottom) * width * 4; }
};

struct Decoded {
  Image image;
  std::string problem;  // empty when the picture was read; else one or two sentences
  bool ok() const { return problem.empty(); }
};

// Reads a BMP or PNG file's bytes. Anything else, and every damage, gives a problem.
Decoded Decode(const uint8_t* data, size_t size, const Limits& limits = {});

// Reads a device-independent bitmap as the clipboard holds one (CF_DIB, CF_DIBV5): a bitmap
// file without its 14-byte file header, the pixels right after the header, masks and colours.
Decoded DecodeDib(const uint8_t* data, size_t size, const Limits& limits = {});

// What the user is told when a file of `bytes` bytes is larger than the limits allow.
std::string FileTooLarge(uint64_t bytes, const Limits& limits);

}  // namespace picturefile
