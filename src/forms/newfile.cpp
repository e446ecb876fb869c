#include "forms/newfile.h"

#include <algorithm>
#include <cstdint>

namespace forms {

namespace {

// The folder part of a path, with its separator.
std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
}

}  // namespace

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

NewFile::NewFile(std::string path) : path_(std::move(path)) {
  if (!::GetTempFileNameA(FolderOf(path_).c_str(), "vmp", 0, temporary_)) {
    temporary_[0] = '\0';
    reason_ = SystemReason(::GetLastError());
    return;
  }
  // Made by GetTempFileName, except where the folder refused it and Wine still answered a
  // name: creating it again then gives the system's reason.
  HANDLE file = ::CreateFileA(temporary_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    reason_ = SystemReason(::GetLastError());
    return;
  }
  file_.reset(file);
}

NewFile::~NewFile() {
  file_.reset();
  if (temporary_[0]) ::DeleteFileA(temporary_);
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
  if (Ok() && !::MoveFileExA(temporary_, path_.c_str(), MOVEFILE_WRITE_THROUGH)) {
    DWORD error = ::GetLastError();
    result.exists = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    reason_ = SystemReason(error);
  }
  if (!Ok()) {
    result.reason = reason_;
    return result;  // the destructor removes the temporary file
  }
  temporary_[0] = '\0';  // it has its name now
  result.ok = true;
  return result;
}

}  // namespace forms
