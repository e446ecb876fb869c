#include "forms/savepicture.h"

#include <cstdint>
#include <vector>

#include "forms/dib.h"

namespace forms {

SaveResult SavePicture(const Picture& picture, const std::string& path) {
  SaveResult result;
  DibReader dib(picture);
  if (dib.Width() <= 0 || dib.Height() <= 0) {
    result.reason = "The picture holds no image.";
    return result;
  }
  if (!dib.Ok()) {
    result.reason = "The picture's pixels could not be read.";
    return result;
  }

  std::vector<uint8_t> header = dib.HeaderBytes();
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = static_cast<DWORD>(sizeof file + header.size());
  const unsigned long long total = file.bfOffBits + static_cast<unsigned long long>(dib.ImageBytes());
  if (total > 0xFFFFFFFFull) {
    result.reason = "The image is too large for a bitmap file.";
    return result;
  }
  file.bfSize = static_cast<DWORD>(total);

  NewFile out(path);
  out.Write(&file, sizeof file) && out.Write(header.data(), header.size());
  const int bandRows = dib.BandRows();
  std::vector<uint8_t> band(static_cast<size_t>(bandRows) * dib.Stride());
  for (int row = 0; out.Ok() && row < dib.Height(); row += bandRows) {
    int rows = std::min(bandRows, dib.Height() - row);
    if (!dib.ReadRows(row, rows, band.data())) out.Fail("The picture's pixels could not be read.");
    out.Write(band.data(), static_cast<size_t>(rows) * dib.Stride());
  }
  return out.Finish();
}

}  // namespace forms
