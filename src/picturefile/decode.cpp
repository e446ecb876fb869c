// Which reader a file's first bytes call for, and the limits every reader keeps.
#include <cstring>
#include <new>
#include <vector>

#include "picturefile/reader.h"

namespace picturefile {

void Fail(std::string what) { throw Problem{std::move(what)}; }

void Truncated() { Fail("The file ends before its picture does: it was cut short."); }

namespace {

// A file's size in the unit that suits it, rounded up.
std::string Size(uint64_t bytes) {
  if (bytes < 10240) return std::to_string(bytes) + " bytes";
  if (bytes < (uint64_t{10} << 20)) return std::to_string((bytes + 1023) >> 10) + " KB";
  return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

bool Starts(const uint8_t* data, size_t size, const char* magic, size_t length) {
  return size >= length && std::memcmp(data, magic, length) == 0;
}

// The kind of a picture file we do not read, named for the user; "" when it is none we know.
const char* OtherKind(const uint8_t* data, size_t size) {
  if (Starts(data, size, "\xFF\xD8\xFF", 3)) return "a JPEG picture";
  if (Starts(data, size, "GIF87a", 6) || Starts(data, size, "GIF89a", 6)) return "a GIF picture";
  if (Starts(data, size, "II*\0", 4) || Starts(data, size, "MM\0*", 4)) return "a TIFF picture";
  if (Starts(data, size, "RIFF", 4) && size >= 12 && std::memcmp(data + 8, "WEBP", 4) == 0) return "a WebP picture";
  if (Starts(data, size, "\0\0\1\0", 4)) return "an icon";
  if (Starts(data, size, "%PDF", 4)) return "a PDF document";
  return "";
}

}  // namespace

std::string FileTooLarge(uint64_t bytes, const Limits& limits) {
  return "The file is " + Size(bytes) + ", more than any picture Vellamoor Pictorel opens (at most " +
         Size(limits.maxFileBytes) + ").";
}

Image NewImage(int64_t width, int64_t height, int fileBits, const Limits& limits) {
  if (width <= 0 || height <= 0)
    Fail("The file is damaged: its header gives the picture a size of " + std::to_string(width) + " x " +
         std::to_string(height) + " pixels.");
  if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels)
    Fail("The picture is " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels, more than Vellamoor Pictorel opens (at most " + std::to_string(limits.maxPixels) +
         " pixels, " + std::to_string(limits.maxSide) + " a side).");
  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.fileBits = fileBits;
  try {
    image.pixels.resize(static_cast<size_t>(width * height) * 4);
  } catch (const std::bad_alloc&) {
    Fail("There is not enough memory to open a picture of " + std::to_string(width) + " x " +
         std::to_string(height) + " pixels.");
  }
  return image;
}

Decoded Decode(const uint8_t* data, size_t size, const Limits& limits) {
  Decoded out;
  try {
    if (size == 0) Fail("The file is empty.");
    if (size > limits.maxFileBytes) Fail(FileTooLarge(size, limits));
    static const char kPng[] = "\x89PNG\r\n\x1A\n";
    if (Starts(data, size, kPng, 8)) {
      out.image = ReadPng(data, size, limits);
    } else if (Starts(data, size, "BM", 2)) {
      out.image = ReadBmp(data, size, limits);
    } else if ((size < 8 && Starts(data, size, kPng, size)) || (size == 1 && data[0] == 'B')) {
      Truncated();  // the start of a signature, and nothing after it
    } else if (*OtherKind(data, size)) {
      Fail(std::string("It is ") + OtherKind(data, size) + ": Vellamoor Pictorel opens BMP and PNG pictures only.");
    } else {
      Fail("It is not a picture that Vellamoor Pictorel opens: neither a BMP nor a PNG file.");
    }
  } catch (Problem& problem) {
    out.image = Image{};
    out.problem = std::move(problem.what);
  } catch (const std::bad_alloc&) {
    out.image = Image{};
    out.problem = "There is not enough memory to open the picture.";
  }
  return out;
}

Decoded DecodeDib(const uint8_t* data, size_t size, const Limits& limits) {
  if (size == 0 || size > limits.maxFileBytes) return Decode(data, size, limits);  // told as a file would be
  // A file header in front: its pixel offset 0, so that the reader finds them after the colours.
  std::vector<uint8_t> file;
  try {
    file.resize(14 + size);
  } catch (const std::bad_alloc&) {
    Decoded out;
    out.problem = "There is not enough memory to open the picture.";
    return out;
  }
  file[0] = 'B';
  file[1] = 'M';
  std::memcpy(file.data() + 14, data, size);
  return Decode(file.data(), file.size(), limits);
}

}  // namespace picturefile
