// A picture's pixels described and read as a device-independent bitmap, in exactly the
// layout that a bitmap file stores after its file header (and the clipboard's CF_DIB holds):
//
//   BITMAPINFOHEADER   biHeight > 0 (rows bottom-up), biCompression BI_RGB or BI_BITFIELDS
//   three DWORD masks  red, green, blue: only for BI_BITFIELDS (16 bits other than 5-5-5)
//   colour table       biClrUsed RGBQUADs: only for 8 bits and fewer
//   rows               bottom row first, each Stride() bytes (padded to four bytes)
//
// The depth is the bitmap's own: every bit the display has is kept. 16 bits are 5-6-5 (or
// whatever the bitmap holds) with their own masks, 5-5-5 as plain BI_RGB; 32 bits are plain
// BI_RGB with the fourth byte of every pixel 0xFF, so that no reader takes it for alpha.
// Rows are read on demand, a band at a time, so a large picture is never held twice.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "handles/handle.h"
#include "picture/picture.h"

namespace picture {

class DibReader {
 public:
  // Describes `picture`; ok() is false when it holds no image. The reader keeps a reference
  // on the picture while it lives.
  explicit DibReader(const Picture& picture);
  DibReader(const DibReader&) = delete;
  DibReader& operator=(const DibReader&) = delete;

  bool ok() const { return ok_; }
  const BITMAPINFOHEADER& Header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(info_.data()); }
  // The header, masks and colour table, byte for byte as stored before the rows.
  const std::vector<uint8_t>& Info() const { return info_; }
  int Width() const { return Header().biWidth; }
  int Height() const { return Header().biHeight; }
  int BitCount() const { return Header().biBitCount; }
  bool HasMasks() const { return Header().biCompression == BI_BITFIELDS; }
  // Red, green and blue masks: those stored for BI_BITFIELDS, else the implied ones
  // (5-5-5 at 16 bits, 8-8-8 at 24 and 32); zero at 8 bits and fewer.
  DWORD RedMask() const { return masks_[0]; }
  DWORD GreenMask() const { return masks_[1]; }
  DWORD BlueMask() const { return masks_[2]; }
  // The colour table (empty above 8 bits).
  const RGBQUAD* Colours() const;
  DWORD ColourCount() const { return Header().biClrUsed; }

  size_t Stride() const { return stride_; }
  size_t ImageSize() const { return stride_ * static_cast<size_t>(Height()); }
  // Rows in a band of about `bytes` bytes: at least one, at most the height.
  int BandRows(size_t bytes) const;
  // Reads `count` rows from row `first` (counted from the bottom, as stored) into `out`,
  // which holds count * Stride() bytes. False when the system could not read them.
  bool ReadRows(int first, int count, uint8_t* out) const;
  // The same rows as the file stores them, with no conversion where the bitmap's own bits
  // are stored that way (a DIB section of this layout, as the grabs make): at 32 bits
  // copied into `scratch` with the fourth byte marked, at fewer bits the bitmap's own
  // memory; else read into `scratch` as ReadRows does. `scratch` holds count * Stride()
  // bytes; nullptr when the rows could not be read.
  const uint8_t* Rows(int first, int count, uint8_t* scratch) const;
  // The bitmap's own rows where they are those of the file (a DIB section of this layout, as
  // the grabs make), bottom-up, at 32 bits with the fourth byte as the bitmap has it; else
  // nullptr. Reading them needs no call to the system: any thread may.
  const uint8_t* Bits() const { return stored_; }
  // The bytes of `scratch` that Rows needs for `count` rows: none where it gives the bitmap's
  // own memory.
  size_t ScratchBytes(int count) const {
    return !stored_ || BitCount() == 32 ? static_cast<size_t>(count) * Stride() : 0;
  }

 private:
  BITMAPINFO* Request(std::vector<uint8_t>& copy) const;

  Picture picture_;
  HBITMAP bitmap_ = nullptr;
  handles::UniqueDC dc_;
  std::optional<handles::PaletteSelection> palette_;
  std::vector<uint8_t> info_;
  DWORD masks_[3] = {0, 0, 0};
  size_t stride_ = 0;
  const uint8_t* stored_ = nullptr;  // the bitmap's bits, where they are the file's rows
  bool ok_ = false;
};

}  // namespace picture
