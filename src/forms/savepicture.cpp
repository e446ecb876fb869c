#include "forms/savepicture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "forms/dib.h"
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

// The folder part of a path, with its separator.
std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
}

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
  if (total > 0xFFFFFFFFull) {
    result.reason = "The image is too large for a bitmap file.";
    return result;
  }
  file.bfSize = static_cast<DWORD>(total);
  const int bandRows = dib.BandRows(kBandBytes);
  std::vector<uint8_t> band(static_cast<size_t>(bandRows) * dib.Stride());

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
                WriteAll(out.get(), dib.Info().data(), dib.Info().size());
      for (int row = 0; written && row < dib.Height(); row += bandRows) {
        int rows = std::min(bandRows, dib.Height() - row);
        const uint8_t* stored = dib.Rows(row, rows, band.data());
        if (!stored) result.reason = "The picture's pixels could not be read.";
        written = stored && WriteAll(out.get(), stored, static_cast<size_t>(rows) * dib.Stride());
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
