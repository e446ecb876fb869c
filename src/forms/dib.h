// A picture's pixels as a device-independent bitmap, read in bands of rows: the layout the
// bitmap file and the clipboard store, and the rows the PNG writer encodes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "forms/handle.h"
#include "forms/picture.h"

namespace forms {

class DibReader {
 public:
  // At the bitmap's own depth (`depth` 0: 16 bits keep their channel masks, 32 bits are
  // plain rows with an opaque fourth byte), or converted to `depth` (32: every colour as the
  // screen shows it, whatever the bitmap's depth).
  explicit DibReader(const Picture& picture, WORD depth = 0);
  DibReader(const DibReader&) = delete;
  DibReader& operator=(const DibReader&) = delete;

  bool Ok() const { return ok_; }
  int Width() const { return static_cast<int>(info_.header.biWidth); }
  int Height() const { return static_cast<int>(info_.header.biHeight); }
  int Depth() const { return info_.header.biBitCount; }
  size_t Stride() const { return stride_; }  // bytes per row, padded to four
  size_t ImageBytes() const { return stride_ * static_cast<size_t>(Height()); }

  // The header as a bitmap file or CF_DIB holds it, rows bottom-up: BITMAPINFOHEADER, the
  // three channel masks for BI_BITFIELDS, then the colour table for 8 bits and fewer.
  std::vector<uint8_t> HeaderBytes() const;
  const RGBQUAD* Colors() const { return info_.colors; }
  DWORD ColorCount() const { return colorCount_; }

  // Rows `first` to `first + rows - 1` counted from the bottom, into `out` (rows * Stride()).
  bool ReadRows(int first, int rows, uint8_t* out);

  // About 1 MiB of rows, at least one: what a writer reads at a time.
  int BandRows() const;

 private:
  // What GetDIBits takes and fills: header, masks or colour table.
  struct Info {
    BITMAPINFOHEADER header{};
    RGBQUAD colors[256] = {};
  };

  HBITMAP bitmap_ = nullptr;
  UniqueDC dc_;
  std::optional<PaletteSelection> palette_;
  Info info_;
  DWORD colorCount_ = 0;
  size_t stride_ = 0;
  bool ok_ = false;
};

}  // namespace forms
