// Pictures opened from files and from bytes of any origin (a file dropped on a window, the
// clipboard's file): read by the decoders of picturefile/, made a picture of our own kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/picture.h"
#include "picturefile/image.h"

namespace picture {

struct OpenedPicture {
  Picture picture;      // none when it could not be opened
  std::string problem;  // then what the user is told, naming the file; else empty
  int fileBits = 0;     // the file's bits a pixel (1 to 64)
};

// Reads the whole file at `path` (its size checked first) and decodes it. The picture is a
// 32-bit bottom-up bitmap; transparent pixels are laid over white. Nothing else changes.
OpenedPicture OpenPicture(const std::string& path, const picturefile::Limits& limits = {});

// The same for bytes already read; `name` is what the message calls them (a file's path).
OpenedPicture PictureFromBytes(const uint8_t* data, size_t size, const std::string& name,
                               const picturefile::Limits& limits = {});

// The same for a device-independent bitmap as the clipboard holds one (CF_DIB, CF_DIBV5): from
// another program, so read as carefully as a file. `name` is what the message calls it.
OpenedPicture PictureFromDib(const uint8_t* data, size_t size, const std::string& name,
                             const picturefile::Limits& limits = {});

// A 32-bit bottom-up bitmap of a decoded picture's pixels; none when the system cannot make one.
Picture PictureOf(const picturefile::Image& image);

// What the user is told when the picture `name` could not be opened for `reason`.
std::string OpenProblem(const std::string& name, const std::string& reason);

}  // namespace picture
