// Bitmap files: the core (12-byte), info (40), V4 (108) and V5 (124) headers and the sizes
// between; 1, 4, 8, 16, 24 and 32 bits a pixel, rows bottom-up or top-down; bit fields at 16
// and 32 bits, with alpha where a mask names it; run-length compressed 8 and 4 bits.
#include <algorithm>
#include <cstring>

#include "picturefile/reader.h"

namespace picturefile {

namespace {

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5, kAlphaBitFields = 6 };

[[noreturn]] void Damaged(const std::string& what) { Fail("The bitmap file is damaged: " + what + "."); }

// One channel of a 16- or 32-bit pixel: where its mask lies, and its value at 8 bits with the
// top bits repeated below (5 bits v give v << 3 | v >> 2, as a screen shows them).
class Channel {
 public:
  explicit Channel(uint32_t mask) : mask_(mask) {
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift_;
    }
    int bits = 0;
    while (mask) {  // a mask with gaps counts up to its top bit
      mask >>= 1;
      ++bits;
    }
    drop_ = bits > 8 ? bits - 8 : 0;
    bits -= drop_;
    if (bits == 0) return;  // no channel: 0
    for (uint32_t v = 0; v < (1u << bits); ++v) {
      uint32_t value = 0;
      for (int filled = 0; filled < 8; filled += bits) value |= (v << (8 - bits)) >> filled;
      table_[v] = static_cast<uint8_t>(value);
    }
  }
  bool present() const { return mask_ != 0; }
  uint8_t operator()(uint32_t pixel) const { return table_[((pixel & mask_) >> shift_) >> drop_]; }

 private:
  uint32_t mask_;
  int shift_ = 0, drop_ = 0;
  uint8_t table_[256] = {};
};

struct Header {
  int64_t width = 0, height = 0;  // height as stored: negative for rows top-down
  uint32_t bits = 0, compression = kRgb, colours = 0;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  size_t paletteAt = 0, paletteEntry = 4;
};

Header ReadHeader(const uint8_t* data, size_t size) {
  if (size < 18) Truncated();
  Header h;
  const uint32_t headerSize = Le32(data + 14);
  if (headerSize != 12 && (headerSize < 40 || headerSize > 124))
    Damaged("its header is " + std::to_string(headerSize) + " bytes, a size no bitmap header has");
  if (size < 14 + static_cast<size_t>(headerSize)) Truncated();
  const uint8_t* at = data + 14;
  if (headerSize == 12) {
    h.width = Le16(at + 4);
    h.height = Le16(at + 6);
    h.bits = Le16(at + 10);
    h.paletteEntry = 3;
  } else {
    h.width = static_cast<int32_t>(Le32(at + 4));
    h.height = static_cast<int32_t>(Le32(at + 8));
    h.bits = Le16(at + 14);
    h.compression = Le32(at + 16);
    h.colours = Le32(at + 32);
  }
  h.paletteAt = 14 + headerSize;
  if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
    // The masks follow an info header, and are part of the larger ones.
    size_t count = h.compression == kAlphaBitFields || headerSize >= 56 ? 4 : 3;
    if (headerSize == 40) {
      if (size < h.paletteAt + 4 * count) Truncated();
      for (size_t i = 0; i < count; ++i) h.masks[i] = Le32(data + h.paletteAt + 4 * i);
      h.paletteAt += 4 * count;
    } else {
      if (headerSize < 52) Damaged("its header is too small to hold the bit fields it announces");
      for (size_t i = 0; i < count && 40 + 4 * i + 4 <= headerSize; ++i) h.masks[i] = Le32(at + 40 + 4 * i);
    }
  }
  return h;
}

// The colour table as pixels (blue, green, red, 255); entries it lacks are black.
void ReadPalette(const uint8_t* data, size_t size, size_t pixelsAt, const Header& h, uint8_t (*palette)[4]) {
  std::memset(palette, 0, 256 * 4);
  for (int i = 0; i < 256; ++i) palette[i][3] = 255;
  const uint32_t most = 1u << h.bits;
  const uint32_t count = h.colours == 0 || h.colours > most ? most : h.colours;
  const size_t end = std::max(pixelsAt, h.paletteAt);  // the table stops where the pixels start
  for (uint32_t i = 0; i < count; ++i) {
    size_t entry = h.paletteAt + i * h.paletteEntry;
    if (entry + 3 > end) break;
    if (entry + 3 > size) Truncated();
    std::memcpy(palette[i], data + entry, 3);
  }
}

void PutIndices(const uint8_t* row, int width, uint32_t bits, const uint8_t (*palette)[4], uint8_t* out) {
  const uint32_t perByte = 8 / bits, mask = (1u << bits) - 1;
  for (int x = 0; x < width; ++x) {
    uint32_t shift = 8 - bits * (static_cast<uint32_t>(x) % perByte + 1);
    std::memcpy(out + 4 * x, palette[(row[static_cast<uint32_t>(x) / perByte] >> shift) & mask], 4);
  }
}

// The pixels stored row by row, as they are; alpha is kept for the end.
void ReadRows(const uint8_t* data, size_t size, size_t pixelsAt, const Header& h, Image& image) {
  const uint64_t rowBytes = (static_cast<uint64_t>(image.width) * h.bits + 7) / 8;
  const uint64_t stride = (rowBytes + 3) / 4 * 4;
  if (pixelsAt > size || size - pixelsAt < stride * (image.height - 1) + rowBytes) Truncated();
  uint8_t palette[256][4];
  if (h.bits <= 8) ReadPalette(data, size, pixelsAt, h, palette);
  const uint32_t fallback[3] = {h.bits == 16 ? 0x7C00u : 0xFF0000u, h.bits == 16 ? 0x03E0u : 0xFF00u,
                                h.bits == 16 ? 0x001Fu : 0xFFu};
  const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
  const Channel red(fields ? h.masks[0] : fallback[0]), green(fields ? h.masks[1] : fallback[1]),
      blue(fields ? h.masks[2] : fallback[2]), alpha(fields ? h.masks[3] : 0);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = data + pixelsAt + stride * y;
    uint8_t* out = image.Row(h.height > 0 ? y : image.height - 1 - y);
    const int width = image.width;
    if (h.bits <= 8) {
      PutIndices(row, width, h.bits, palette, out);
    } else if (h.bits == 24) {
      for (int x = 0; x < width; ++x, row += 3, out += 4) {
        out[0] = row[0];
        out[1] = row[1];
        out[2] = row[2];
        out[3] = 255;
      }
    } else if (h.bits == 32 && !fields) {
      for (int x = 0; x < width; ++x, row += 4, out += 4) {
        std::memcpy(out, row, 3);
        out[3] = 255;
      }
    } else {
      const int bytes = static_cast<int>(h.bits / 8);
      for (int x = 0; x < width; ++x, row += bytes, out += 4) {
        uint32_t pixel = bytes == 2 ? Le16(row) : Le32(row);
        out[0] = blue(pixel);
        out[1] = green(pixel);
        out[2] = red(pixel);
        out[3] = alpha.present() ? alpha(pixel) : 255;
      }
    }
  }
}

// Run-length compressed rows. Pixels the runs skip (by a move, the end of a line or of the
// picture) are left transparent: white. Runs that reach beyond the picture are cut off.
void ReadRuns(const uint8_t* data, size_t size, size_t pixelsAt, const Header& h, Image& image) {
  if (pixelsAt > size) Truncated();
  uint8_t palette[256][4];
  ReadPalette(data, size, pixelsAt, h, palette);
  std::memset(image.pixels.data(), 255, image.pixels.size());
  const bool four = h.compression == kRle4;
  const int64_t width = image.width, height = image.height;
  int64_t x = 0, y = 0;  // y counts rows as stored
  auto put = [&](int64_t at, uint32_t index) {  // x + at < width, y < height
    std::memcpy(image.Row(static_cast<int>(h.height > 0 ? y : height - 1 - y)) + 4 * (x + at), palette[index], 4);
  };
  size_t at = pixelsAt;
  while (y < height) {
    if (size - at < 2) Truncated();
    const uint32_t first = data[at], second = data[at + 1];
    at += 2;
    if (first > 0) {  // a run of `first` pixels
      for (uint32_t i = 0; i < first && x + i < width; ++i) put(i, four ? (i & 1 ? second & 15 : second >> 4) : second);
      x = std::min(x + first, width);
    } else if (second == 0) {  // end of the line
      x = 0;
      ++y;
    } else if (second == 1) {  // end of the picture
      break;
    } else if (second == 2) {  // a move right and up
      if (size - at < 2) Truncated();
      x = std::min(x + data[at], width);
      y += data[at + 1];
      at += 2;
    } else {  // `second` pixels as they are, padded to a whole 16-bit word
      const size_t bytes = four ? (second + 1) / 2 : second;
      if (size - at < bytes) Truncated();
      for (uint32_t i = 0; i < second && x + i < width; ++i)
        put(i, four ? (i & 1 ? data[at + i / 2] & 15 : data[at + i / 2] >> 4) : data[at + i]);
      x = std::min<int64_t>(x + second, width);
      at += (bytes + 1) / 2 * 2;
      at = std::min(at, size);
    }
  }
}

// With an alpha mask, pixels are laid over white; unless every alpha is 0, which is how many
// writers fill a field they do not use.
void LayOverWhite(Image& image) {
  bool anySeen = false;
  for (size_t i = 3; i < image.pixels.size() && !anySeen; i += 4) anySeen = image.pixels[i] != 0;
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    uint8_t* p = &image.pixels[i];
    if (anySeen)
      for (int c = 0; c < 3; ++c) p[c] = OverWhite(p[c], p[3]);
    p[3] = 255;
  }
}

}  // namespace

Image ReadBmp(const uint8_t* data, size_t size, const Limits& limits) {
  const Header h = ReadHeader(data, size);
  switch (h.compression) {
    case kRgb:
      if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
        Damaged("it has " + std::to_string(h.bits) + " bits a pixel, which no bitmap has");
      break;
    case kRle8:
    case kRle4:
      if (h.bits != (h.compression == kRle8 ? 8u : 4u))
        Damaged("its pixels are run-length compressed at " + std::to_string(h.bits) + " bits a pixel");
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (h.bits != 16 && h.bits != 32)
        Damaged("its pixels are in bit fields at " + std::to_string(h.bits) + " bits a pixel");
      break;
    case kJpeg:
    case kPng:
      Fail(std::string("The bitmap holds a ") + (h.compression == kJpeg ? "JPEG" : "PNG") +
           " picture inside it, which Vellamoor Pictorel does not read.");
    default:
      Fail("The bitmap's pixels are compressed in a way Vellamoor Pictorel does not read (method " +
           std::to_string(h.compression) + ").");
  }
  if (h.height == 0 || h.width <= 0)
    Damaged("its header gives the picture a size of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
            " pixels");
  // Where the pixels start: as the file header says, or else right after the colour table.
  size_t pixelsAt = Le32(data + 10);
  if (pixelsAt == 0)
    pixelsAt = h.paletteAt + (h.bits <= 8 ? (h.colours ? std::min(h.colours, 256u) : 1u << h.bits) * h.paletteEntry : 0);
  const int64_t height = h.height < 0 ? -h.height : h.height;
  const int64_t pixels = h.width * height;
  if (h.compression == kRgb || h.compression == kBitFields || h.compression == kAlphaBitFields) {
    // The file must hold every row before room is made for them.
    const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bits + 31) / 32 * 4;
    if (h.width <= limits.maxSide && height <= limits.maxSide && pixels <= limits.maxPixels &&
        (pixelsAt > size || (size - pixelsAt) / stride < static_cast<uint64_t>(height - 1)))
      Truncated();
  }
  Image image = NewImage(h.width, height, static_cast<int>(h.bits), limits);
  if (h.compression == kRle8 || h.compression == kRle4)
    ReadRuns(data, size, pixelsAt, h, image);
  else
    ReadRows(data, size, pixelsAt, h, image);
  if (h.masks[3] && (h.compression == kBitFields || h.compression == kAlphaBitFields))
    LayOverWhite(image);
  return image;
}

}  // namespace picturefile
