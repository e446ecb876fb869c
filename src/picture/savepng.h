// Writes a picture as a PNG file: lossless, no alpha channel.
#pragma once

#include <cstdint>
#include <string>

#include "picture/newfile.h"
#include "picture/picture.h"

namespace picture {

// How the rows are compressed. The defaults were chosen by measuring whole-screen captures
// of a colour cloud and of windows with text (see the README's benchmark): the best filter
// row by row, then for each band of rows either zlib's level 4 (flat colours and text, where
// matches pay) or runs only (gradients and photographs, where they do not).
struct PngSettings {
  enum Filter { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4, Adaptive = 5 };
  static constexpr int ByBand = -1;
  int level = 4;             // zlib's compression level for flat bands, 1 (fastest) to 9
  Filter filter = Adaptive;  // each row's filter, or the best of them row by row
  int strategy = ByBand;     // zlib's strategy for all bands (0 default, 1 filtered, 2 Huffman
                             // only, 3 runs), or chosen band by band
};

// Writes `picture` to `path` as PNG: 8 bits a channel for a true-colour picture, each colour
// as the screen shows it (16-bit displays' 5-6-5 values expanded exactly); the picture's own
// depth with its palette for a palette picture. All or nothing, as the bitmap writer: a
// temporary file, bands of about 1 MiB, and an existing file is never replaced.
SaveResult SavePng(const Picture& picture, const std::string& path, const PngSettings& settings = {});

class DibReader;
// One row of a true-colour picture as `dib` reads it (16, 24 or 32 bits), as `width` pixels
// of 8-bit red, green, blue: each channel expanded from its mask as the screen shows it.
void TrueColourRow(const DibReader& dib, const uint8_t* row, uint8_t* rgb);

}  // namespace picture
