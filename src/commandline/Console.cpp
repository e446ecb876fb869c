#include "commandline/Console.h"

namespace modCommandLine {

namespace {

// A handle the parent gave: a pipe, a file, a device or a console.
bool Given(HANDLE handle) {
  return handle && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

Console::Console() : out_(::GetStdHandle(STD_OUTPUT_HANDLE)), err_(::GetStdHandle(STD_ERROR_HANDLE)) {
  // A redirection of the parent's wins: only missing handles go to the parent's console.
  if (Given(out_) && Given(err_)) return;
  // Access denied: attached already (Wine lends a program its parent's console).
  if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::GetLastError() != ERROR_ACCESS_DENIED) {
    if (!Given(out_)) out_ = nullptr;
    if (!Given(err_)) err_ = nullptr;
    return;
  }
  HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) console = nullptr;
  console_.reset(console);
  if (!Given(out_)) out_ = console;
  if (!Given(err_)) err_ = console;
}

void Console::Write(HANDLE handle, const std::string& text) {
  if (!handle) return;
  std::string lines;
  for (char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  DWORD mode = 0, written = 0;
  if (::GetConsoleMode(handle, &mode)) {
    // A console shows characters, whatever its code page.
    std::wstring wide = Wide(lines);
    ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    ::WriteFile(handle, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
  }
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                     nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr,
                        nullptr);
  return utf8;
}

}  // namespace modCommandLine
