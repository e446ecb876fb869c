#include "picture/newfile.h"

#include <algorithm>
#include <cstdint>

namespace picture {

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

// The temporary file is named after the file to be, with a number that no file holds yet.
// (GetTempFileName would cut a folder whose UTF-8 name is longer in bytes than in characters.)
NewFile::NewFile(std::string path) : path_(std::move(path)) {
  static unsigned attempts = 0;
  const std::string stem = path_ + "." + std::to_string(::GetCurrentProcessId()) + ".";
  for (int tries = 0; tries < 100; ++tries) {
    std::string candidate = stem + std::to_string(++attempts) + ".tmp";
    HANDLE file = ::CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      temporary_ = candidate;
      file_.reset(file);
      return;
    }
    DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      reason_ = SystemReason(error);
      return;
    }
  }
  reason_ = SystemReason(ERROR_FILE_EXISTS);
}

NewFile::~NewFile() {
  file_.reset();
  if (!temporary_.empty()) ::DeleteFileA(temporary_.c_str());
}

bool NewFile::Write(const void* data, size_t size) {
  if (!Ok()) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30)), written = 0;
    if (!::WriteFile(file_.get(), bytes, chunk, &written, nullptr)) {
      reason_ = SystemReason(::GetLastError());
      return false;
    }
    // A short write goes on with the rest, which fails with the reason (a full disk); a
    // write of nothing that claims success is a full disk too.
    if (written == 0) {
      reason_ = SystemReason(ERROR_DISK_FULL);
      return false;
    }
    bytes += written;
    size -= written;
  }
  return true;
}

void NewFile::Fail(const std::string& reason) {
  if (Ok()) reason_ = reason;
}

SaveResult NewFile::Finish() {
  SaveResult result;
  if (Ok() && !::FlushFileBuffers(file_.get())) reason_ = SystemReason(::GetLastError());
  file_.reset();
  // The file takes its name only when complete, and never another file's place.
  if (Ok() && !::MoveFileExA(temporary_.c_str(), path_.c_str(), MOVEFILE_WRITE_THROUGH)) {
    DWORD error = ::GetLastError();
    result.exists = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    reason_ = SystemReason(error);
  }
  if (!Ok()) {
    result.reason = reason_;
    return result;  // the destructor removes the temporary file
  }
  temporary_.clear();  // it has its name now
  result.ok = true;
  return result;
}

}  // namespace picture
