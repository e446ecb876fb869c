// The PNG writer's filters and deflate coder alone, on the host, on a picture given as a
// binary PPM (8 bits a channel): the best of five rounds of filtering and compressing it in
// the writer's bands, one core, the stream checked by zlib's own inflate, beside zlib's
// level 4 on the same filtered rows. For choosing the coder's settings quickly:
//
//   g++ -O3 -std=c++17 -Isrc bench/png_coder.cpp src/picture/deflateband.cpp
//       src/picture/pngfilter.cpp -lz -o build/png_coder     (one line)
//   convert -size 1920x1080 -seed 7 plasma:fractal -depth 8 cloud.ppm
//   build/png_coder cloud.ppm [FILTER]     (0-4 one filter, 5 the best row by row)
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "picture/deflateband.h"
#include "picture/pngfilter.h"

namespace {

double Now() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: png_coder PICTURE.ppm [FILTER]\n");
    return 2;
  }
  FILE* file = std::fopen(argv[1], "rb");
  int width = 0, height = 0, most = 0;
  if (!file || std::fscanf(file, "P6 %d %d %d", &width, &height, &most) != 3 || most != 255 || width <= 0 ||
      height <= 0 || std::fgetc(file) == EOF) {
    std::fprintf(stderr, "%s: not a binary PPM of 8 bits a channel\n", argv[1]);
    return 1;
  }
  const size_t bpp = 3, rowBytes = static_cast<size_t>(width) * bpp;
  std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(height));
  if (std::fread(pixels.data(), 1, pixels.size(), file) != pixels.size()) return 1;
  std::fclose(file);
  const auto filter = static_cast<picture::PngFilter>(argc > 2 ? std::atoi(argv[2]) : 5);
  const int bandRows = static_cast<int>(std::max<size_t>(1, (size_t{1} << 18) / (rowBytes + 1)));

  std::vector<uint8_t> filtered(static_cast<size_t>(height) * (rowBytes + 1)), stream;
  std::vector<uint8_t> row(bpp + rowBytes), above(bpp + rowBytes);
  double best = 1e30, bestFilter = 0, bestCoder = 0;
  for (int round = 0; round < 5; ++round) {
    const double start = Now();
    for (int y = 0; y < height; ++y) {
      std::fill(above.begin(), above.end(), uint8_t{0});
      if (y > 0) std::memcpy(above.data() + bpp, &pixels[static_cast<size_t>(y - 1) * rowBytes], rowBytes);
      std::memcpy(row.data() + bpp, &pixels[static_cast<size_t>(y) * rowBytes], rowBytes);
      picture::FilterRow(filter, row.data() + bpp, above.data() + bpp, rowBytes, bpp,
                         &filtered[static_cast<size_t>(y) * (rowBytes + 1)]);
    }
    const double filteredAt = Now();
    stream.assign({0x78, 0x01});
    picture::BandDeflater deflater;
    uint32_t adler = 1;
    for (int top = 0; top < height; top += bandRows) {
      const int rows = std::min(bandRows, height - top);
      const uint8_t* band = &filtered[static_cast<size_t>(top) * (rowBytes + 1)];
      const size_t bytes = static_cast<size_t>(rows) * (rowBytes + 1);
      adler = picture::Adler32(adler, band, bytes);
      deflater.Compress(band, bytes, top + rows >= height, stream);
    }
    for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<uint8_t>(adler >> shift));
    const double done = Now();
    if (done - start < best) {
      best = done - start;
      bestFilter = filteredAt - start;
      bestCoder = done - filteredAt;
    }
  }
  std::vector<uint8_t> back(filtered.size());
  uLongf backBytes = static_cast<uLongf>(back.size());
  const bool exact = ::uncompress(back.data(), &backBytes, stream.data(), static_cast<uLong>(stream.size())) == Z_OK &&
                     backBytes == filtered.size() && back == filtered;
  std::vector<uint8_t> zlib(::compressBound(static_cast<uLong>(filtered.size())));
  uLongf zlibBytes = static_cast<uLongf>(zlib.size());
  const double zlibStart = Now();
  ::compress2(zlib.data(), &zlibBytes, filtered.data(), static_cast<uLong>(filtered.size()), 4);
  const double zlibMs = Now() - zlibStart;
  std::printf("%s %dx%d, filter %d: %zu bytes in %.1f ms (filters %.1f, coder %.1f), %s; zlib level 4: %lu bytes in %.1f ms\n",
              argv[1], width, height, static_cast<int>(filter), stream.size(), best, bestFilter, bestCoder,
              exact ? "inflates exactly" : "DOES NOT INFLATE TO THE ROWS", static_cast<unsigned long>(zlibBytes), zlibMs);
  return exact ? 0 : 1;
}
