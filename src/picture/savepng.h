// Writes a picture as a PNG file: lossless, no alpha channel.
#pragma once

#include <cstdint>
#include <string>

#include "picture/newfile.h"
#include "picture/picture.h"
#include "picture/pngfilter.h"

namespace picture {

// How the file is made. The defaults were chosen by measuring whole-screen captures of a
// colour cloud and of windows with text (see docs/benchmark.md).
struct PngSettings {
  PngFilter filter = PngFilter::Adaptive;  // each row's filter, or the best of them row by row
  int threads = 0;                         // cores to compress on; 0 for every one
};

// Writes `picture` to `path` as PNG: 8 bits a channel for a true-colour picture, each colour
// as the screen shows it (16-bit displays' 5-6-5 values expanded exactly); the picture's own
// depth with its palette for a palette picture. Bands of rows are filtered and compressed on
// every core at once and written in order as they are done. All or nothing, as the bitmap
// writer: a temporary file, and an existing file is never replaced.
SaveResult SavePng(const Picture& picture, const std::string& path, const PngSettings& settings = {});

// For the tests: the next save fails in its band `band` (counted from the top, in bands of
// about 256 KiB of filtered rows), as if compressing that band had failed midway.
void FailNextPngBand(int band);

class DibReader;
// One row of a true-colour picture as `dib` reads it (16, 24 or 32 bits), as `width` pixels
// of 8-bit red, green, blue: each channel expanded from its mask as the screen shows it.
void TrueColourRow(const DibReader& dib, const uint8_t* row, uint8_t* rgb);

}  // namespace picture
