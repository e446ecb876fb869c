/*
 * Writes the file header, the DibReader's info block, then the rows in bands that the reader fills
 * from the bitmap; the NewFile carries any failure through to Finish, which gives the result.
 */
#include "picture/savepicture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "picture/dib.h"

namespace picture {

namespace {
constexpr size_t kBandBytes = 1u << 20;
}  // namespace

SaveResult SavePicture(const Picture& picture, const std::string& path) {
  SaveResult result;
  DibReader dib(picture);
  if (!dib.ok()) {
    result.reason = "The picture holds no image.";
    return result;
  }
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = static_cast<DWORD>(sizeof file + dib.Info().size());
  const unsigned long long total = file.bfOffBits + static_cast<unsigned long long>(dib.ImageSize());
  // bfSize is a 32-bit field, so a total that counts both headers and the pixels must fit in it.
  if (total > 0xFFFFFFFFull) {
    result.reason = "The image is too large for a bitmap file.";
    return result;
  }
  file.bfSize = static_cast<DWORD>(total);

  NewFile out(path);
  // The info block is written only if the file header was.
  out.Write(&file, sizeof file) && out.Write(dib.Info().data(), dib.Info().size());
  const int bandRows = dib.BandRows(kBandBytes);
  std::vector<uint8_t> band(dib.ScratchBytes(bandRows));
  for (int row = 0; out.Ok() && row < dib.Height(); row += bandRows) {
    // The last band may be short: 1000 rows in bands of 300 end with 100.
    int rows = std::min(bandRows, dib.Height() - row);
    // The bitmap's own rows where they are the file's already, else a converted copy in `band`.
    const uint8_t* stored = dib.Rows(row, rows, band.data());
    if (!stored) out.Fail("The picture's pixels could not be read.");
    else out.Write(stored, static_cast<size_t>(rows) * dib.Stride());
  }
  return out.Finish();
}

}  // namespace picture
