#include "forms/savepicture.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "forms/handle.h"

namespace forms {

namespace {

constexpr size_t kBandBytes = 1u << 20;

std::string SystemReason(DWORD error) {
  char* text = nullptr;
  DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = length ? std::string(text, length) : "error " + std::to_string(error);
  ::LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
    reason.pop_back();
  return reason;
}

// GetDIBits' view of the bitmap: its header and, for 8 bits and fewer, its colour table.
struct DibHeader {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[256] = {};
};

bool WriteAll(HANDLE file, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30)), written = 0;
    if (!::WriteFile(file, bytes, chunk, &written, nullptr)) return false;
    // A short write goes on with the rest, which fails with the reason (a full disk); a
    // write of nothing that claims success is a full disk too.
    if (written == 0) {
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    bytes += written;
    size -= written;
  }
  return true;
}

// Windows ignores the fourth byte of a 32-bit pixel, but many viewers read it as alpha:
// zero would show the capture as transparent.
void MarkOpaque(uint8_t* pixels, size_t bytes) {
  for (size_t i = 3; i < bytes; i += 4) pixels[i] = 0xFF;
}

// The folder part of a path, with its separator.
std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
}

}  // namespace

SaveResult SavePicture(const Picture& picture, const std::string& path) {
  SaveResult result;
  HBITMAP bitmap = picture.Bitmap();
  BITMAP info{};
  if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
    result.reason = "The picture holds no image.";
    return result;
  }

  // The file keeps the bitmap's own depth; 32 bits as plain rows, never as bit fields.
  WORD depth = info.bmBitsPixel * info.bmPlanes;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24) depth = 32;
  DibHeader dib;
  dib.header.biSize = sizeof dib.header;
  dib.header.biWidth = info.bmWidth;
  dib.header.biHeight = info.bmHeight;  // positive: rows bottom-up, as the file stores them
  dib.header.biPlanes = 1;
  dib.header.biBitCount = depth;
  dib.header.biCompression = BI_RGB;
  const size_t stride = ((static_cast<size_t>(info.bmWidth) * depth + 31) / 32) * 4;
  const size_t imageSize = stride * static_cast<size_t>(info.bmHeight);
  const DWORD tableEntries = depth <= 8 ? (1u << depth) : 0;
  dib.header.biSizeImage = static_cast<DWORD>(imageSize);
  dib.header.biClrUsed = tableEntries;

  UniqueDC dc(::CreateCompatibleDC(nullptr));
  // For a palette bitmap, the colour table comes from the picture's palette.
  std::optional<PaletteSelection> palette;
  if (HPALETTE hpal = picture.Palette()) {
    palette.emplace(dc.get(), hpal);
    ::RealizePalette(dc.get());
  }
  size_t bandRows = std::max<size_t>(1, kBandBytes / stride);
  bandRows = std::min<size_t>(bandRows, static_cast<size_t>(info.bmHeight));
  std::vector<uint8_t> band(bandRows * stride);
  // The first band also fills in the colour table.
  if (!::GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(bandRows), band.data(),
                   reinterpret_cast<BITMAPINFO*>(&dib), DIB_RGB_COLORS)) {
    result.reason = "The picture's pixels could not be read.";
    return result;
  }
  dib.header.biSizeImage = static_cast<DWORD>(imageSize);
  dib.header.biClrUsed = tableEntries;
  dib.header.biCompression = BI_RGB;

  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = static_cast<DWORD>(sizeof file + sizeof dib.header + tableEntries * sizeof(RGBQUAD));
  const unsigned long long total = file.bfOffBits + static_cast<unsigned long long>(imageSize);
  if (total > 0xFFFFFFFFull) {
    result.reason = "The image is too large for a bitmap file.";
    return result;
  }
  file.bfSize = static_cast<DWORD>(total);

  char temporary[MAX_PATH] = {};
  if (!::GetTempFileNameA(FolderOf(path).c_str(), "vmp", 0, temporary)) {
    result.reason = SystemReason(::GetLastError());
    return result;
  }
  bool written = false;
  {
    // Made by GetTempFileName, except where the folder refused it and Wine still answered a
    // name: creating it again then gives the system's reason.
    UniqueFile out(::CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (out.get() == INVALID_HANDLE_VALUE) {
      out.release();
    } else {
      written = WriteAll(out.get(), &file, sizeof file) &&
                WriteAll(out.get(), &dib.header, sizeof dib.header) &&
                WriteAll(out.get(), dib.colors, tableEntries * sizeof(RGBQUAD));
      for (size_t row = 0; written && row < static_cast<size_t>(info.bmHeight); row += bandRows) {
        UINT rows = static_cast<UINT>(std::min(bandRows, static_cast<size_t>(info.bmHeight) - row));
        DibHeader request = dib;
        written = row == 0 || ::GetDIBits(dc.get(), bitmap, static_cast<UINT>(row), rows, band.data(),
                                          reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS);
        if (!written) result.reason = "The picture's pixels could not be read.";
        if (written && depth == 32) MarkOpaque(band.data(), rows * stride);
        written = written && WriteAll(out.get(), band.data(), rows * stride);
      }
      written = written && ::FlushFileBuffers(out.get());
    }
    if (!written && result.reason.empty()) result.reason = SystemReason(::GetLastError());
  }
  // The file takes its name only when complete, and never another file's place.
  if (written && !::MoveFileExA(temporary, path.c_str(), MOVEFILE_WRITE_THROUGH)) {
    DWORD error = ::GetLastError();
    result.exists = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    result.reason = SystemReason(error);
    written = false;
  }
  if (!written) {
    ::DeleteFileA(temporary);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace forms
