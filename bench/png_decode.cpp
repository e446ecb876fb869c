// Opening a PNG: the picture readers' decoding beside libpng's own, on the host, in the same
// run, on the same files, alternating round by round. Both give every pixel as blue, green,
// red and a fourth byte, as the program's pictures hold them. With --write, first writes
// PICTURE.ppm as a PNG the way the program's writer does (its filters and deflate coder, in
// its bands), so that "our own" file is measured too. Built and run by bench/decode.sh.
//
//   png_decode --write PICTURE.ppm OUT.png
//   png_decode [ROUNDS] FILE.png...
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/ownpng.h"
#include "picturefile/image.h"

namespace {

using Bytes = std::vector<uint8_t>;
using PixelBytes = std::vector<uint8_t, picturefile::Unfilled<uint8_t>>;  // not cleared, as ours

double Now() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// PICTURE.ppm written as the program's writer writes it.
int Write(const char* ppm, const char* out) {
  FILE* file = std::fopen(ppm, "rb");
  int width = 0, height = 0, most = 0;
  if (!file || std::fscanf(file, "P6 %d %d %d", &width, &height, &most) != 3 || most != 255 || std::fgetc(file) == EOF)
    return 1;
  Bytes rgb(static_cast<size_t>(width) * height * 3);
  if (std::fread(rgb.data(), 1, rgb.size(), file) != rgb.size()) return 1;
  std::fclose(file);
  const Bytes png = OwnPng(width, height, rgb);
  std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
  return 0;
}

struct Source {
  const Bytes& bytes;
  size_t at = 8;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t size) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (source->at + size > source->bytes.size()) png_error(png, "the file ends");
  std::memcpy(out, source->bytes.data() + source->at, size);
  source->at += size;
}

// libpng's decode of the file to rows of blue, green, red and a fourth byte (alpha where the
// file has it), the way its documentation shows; false when it fails.
bool Libpng(const Bytes& bytes, PixelBytes& pixels) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Source source{bytes};
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, ReadFromMemory);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  pixels.resize(static_cast<size_t>(width) * height * 4);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = &pixels[static_cast<size_t>(height - 1 - y) * width * 4];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--write") return Write(argv[2], argv[3]);
  int first = 1, rounds = 15;
  if (argc > 1 && std::atoi(argv[1]) > 0) rounds = std::atoi(argv[first++]);
  int status = 0;
  for (int i = first; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> ours, theirs;
    PixelBytes libpngPixels;  // each round's anew, as ours are
    picturefile::Decoded decoded;
    for (int round = 0; round < rounds; ++round) {
      double start = Now();
      decoded = picturefile::Decode(bytes.data(), bytes.size());
      ours.push_back(Now() - start);
      libpngPixels = PixelBytes();
      start = Now();
      const bool ok = Libpng(bytes, libpngPixels);
      theirs.push_back(Now() - start);
      if (!decoded.ok() || !ok) {
        std::printf("%s: %s\n", argv[i], decoded.ok() ? "libpng failed" : decoded.problem.c_str());
        return 1;
      }
    }
    std::vector<double> paired;  // each round's ours over its libpng round: both met the same load
    for (size_t r = 0; r < ours.size(); ++r) paired.push_back(ours[r] / theirs[r]);
    bool same = decoded.image.pixels.size() == libpngPixels.size();
    for (size_t p = 0; same && p < libpngPixels.size(); p += 4) same = !std::memcmp(&libpngPixels[p], &decoded.image.pixels[p], 3);
    if (!same) status = 1;
    std::printf("%s: %d x %d, %zu bytes: ours median %.1f ms (best %.1f), libpng median %.1f ms (best %.1f): "
                "ours/libpng %.2f (paired %.2f); %s\n",
                argv[i], decoded.image.width, decoded.image.height, bytes.size(), Median(ours),
                *std::min_element(ours.begin(), ours.end()), Median(theirs),
                *std::min_element(theirs.begin(), theirs.end()), Median(ours) / Median(theirs), Median(paired),
                same ? "the same pixels" : "PIXELS DIFFER");
  }
  return status;
}
