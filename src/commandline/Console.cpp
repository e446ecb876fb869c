#include "commandline/Console.h"

#include "forms/app.h"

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
    std::wstring wide = forms::Widen(lines);
    ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    ::WriteFile(handle, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
  }
}

}  // namespace modCommandLine
