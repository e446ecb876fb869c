/*
 * Builds a PNG file from 8-bit RGB rows: each row is adaptively filtered against the row above,
 * then the filtered rows are deflated band by band into one zlib stream ending in their Adler-32,
 * wrapped in IHDR, IDAT and IEND chunks.
 */
#include "fuzz/ownpng.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "picture/deflateband.h"
#include "picture/pngfilter.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Be(Bytes& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(Bytes& file, const char* type, const Bytes& data) {
  Be(file, static_cast<uint32_t>(data.size()));
  const size_t start = file.size();
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), data.begin(), data.end());
  // The CRC covers the type and data but not the length, hence `start`.
  Be(file, static_cast<uint32_t>(crc32(0, &file[start], static_cast<uInt>(data.size() + 4))));
}

}  // namespace

std::vector<uint8_t> OwnPng(int width, int height, const std::vector<uint8_t>& rgb) {
  const size_t bpp = 3, rowBytes = static_cast<size_t>(width) * bpp;
  // `row` and `above` lead with `bpp` zero bytes, so the first pixel's left neighbour reads as
  // zero.
  Bytes filtered(static_cast<size_t>(height) * (rowBytes + 1)), row(bpp + rowBytes), above(bpp + rowBytes);
  for (int y = 0; y < height; ++y) {
    std::fill(above.begin(), above.end(), uint8_t{0});
    if (y > 0) std::memcpy(above.data() + bpp, &rgb[static_cast<size_t>(y - 1) * rowBytes], rowBytes);
    std::memcpy(row.data() + bpp, &rgb[static_cast<size_t>(y) * rowBytes], rowBytes);
    picture::FilterRow(picture::PngFilter::Adaptive, row.data() + bpp, above.data() + bpp, rowBytes, bpp,
                       &filtered[static_cast<size_t>(y) * (rowBytes + 1)]);
  }
  // About 256 KiB of filtered rows per band, at least one; width 1000 gives 3001-byte rows, so 87
  // rows.
  const int bandRows = static_cast<int>(std::max<size_t>(1, (size_t{1} << 18) / (rowBytes + 1)));
  Bytes stream{0x78, 0x01};
  picture::BandDeflater deflater;
  uint32_t adler = 1;
  for (int top = 0; top < height; top += bandRows) {
    const int rows = std::min(bandRows, height - top);
    const uint8_t* band = &filtered[static_cast<size_t>(top) * (rowBytes + 1)];
    const size_t bytes = static_cast<size_t>(rows) * (rowBytes + 1);
    adler = picture::Adler32(adler, band, bytes);
    // Only the last band ends the stream.
    deflater.Compress(band, bytes, top + rows >= height, stream);
  }
  Be(stream, adler);
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, header;
  Be(header, static_cast<uint32_t>(width));
  Be(header, static_cast<uint32_t>(height));
  // Bit depth 8, colour type 2, no interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", stream);
  Chunk(png, "IEND", {});
  return png;
}
