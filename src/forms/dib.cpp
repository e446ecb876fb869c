#include "forms/dib.h"

#include <algorithm>
#include <cstring>

namespace forms {

namespace {

constexpr size_t kBandBytes = 1u << 20;

// Windows ignores the fourth byte of a 32-bit pixel, but many readers take it as alpha:
// zero would show the capture as transparent.
void MarkOpaque(uint8_t* pixels, size_t bytes) {
  for (size_t i = 3; i < bytes; i += 4) pixels[i] = 0xFF;
}

DWORD* Masks(BITMAPINFOHEADER& header) { return reinterpret_cast<DWORD*>(&header + 1); }

}  // namespace

DibReader::DibReader(const Picture& picture, WORD depth) : bitmap_(picture.Bitmap()) {
  BITMAP info{};
  if (!bitmap_ || !::GetObjectA(bitmap_, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  dc_.reset(::CreateCompatibleDC(nullptr));
  // For a palette bitmap, the colour table comes from the picture's palette.
  if (HPALETTE hpal = picture.Palette()) {
    palette_.emplace(dc_.get(), hpal);
    ::RealizePalette(dc_.get());
  }

  WORD own = static_cast<WORD>(info.bmBitsPixel * info.bmPlanes);
  if (depth == 0) depth = own;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24) depth = 32;
  BITMAPINFOHEADER& header = info_.header;
  header.biSize = sizeof header;
  header.biWidth = info.bmWidth;
  header.biHeight = info.bmHeight;  // positive: rows bottom-up, as files store them
  header.biPlanes = 1;
  header.biBitCount = depth;
  header.biCompression = BI_RGB;
  if (depth == 16) {
    // The bitmap's own channels (5-6-5 on most 16-bit displays); BI_RGB would be 5-5-5.
    Info asked{};
    asked.header.biSize = sizeof asked.header;
    ::GetDIBits(dc_.get(), bitmap_, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&asked), DIB_RGB_COLORS);
    // The first answer names the format; asked again with it, the masks come too.
    if (asked.header.biCompression == BI_BITFIELDS)
      ::GetDIBits(dc_.get(), bitmap_, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&asked), DIB_RGB_COLORS);
    const DWORD* masks = Masks(asked.header);
    if (asked.header.biCompression == BI_BITFIELDS && asked.header.biBitCount == 16 &&
        !(masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F) && masks[0] && masks[1] && masks[2]) {
      header.biCompression = BI_BITFIELDS;
      std::memcpy(Masks(header), masks, 3 * sizeof(DWORD));
    }
  }
  stride_ = ((static_cast<size_t>(info.bmWidth) * depth + 31) / 32) * 4;
  colorCount_ = depth <= 8 ? (1u << depth) : 0;
  header.biSizeImage = static_cast<DWORD>(ImageBytes());
  header.biClrUsed = colorCount_;

  // The colour table, from the first row.
  std::vector<uint8_t> row(stride_);
  ok_ = ReadRows(0, 1, row.data());
}

std::vector<uint8_t> DibReader::HeaderBytes() const {
  size_t masks = info_.header.biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
  size_t size = sizeof info_.header + masks + colorCount_ * sizeof(RGBQUAD);
  const auto* begin = reinterpret_cast<const uint8_t*>(&info_);
  return std::vector<uint8_t>(begin, begin + size);
}

bool DibReader::ReadRows(int first, int rows, uint8_t* out) {
  Info request = info_;  // GetDIBits may rewrite what it is given
  if (!::GetDIBits(dc_.get(), bitmap_, static_cast<UINT>(first), static_cast<UINT>(rows), out,
                   reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS))
    return false;
  if (colorCount_) std::memcpy(info_.colors, request.colors, colorCount_ * sizeof(RGBQUAD));
  if (Depth() == 32) MarkOpaque(out, static_cast<size_t>(rows) * stride_);
  return true;
}

int DibReader::BandRows() const {
  size_t rows = std::max<size_t>(1, kBandBytes / stride_);
  return static_cast<int>(std::min<size_t>(rows, static_cast<size_t>(Height())));
}

}  // namespace forms
