// Standard output and error for a program built for the window system, which starts
// without a console: the handles the parent gave it (a pipe, a file), else the console of
// the parent where it has one, else nowhere (the exit code still tells).
#pragma once

#include <windows.h>

#include <string>

#include "handles/handle.h"

namespace modCommandLine {

class Console {
 public:
  Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // UTF-8 text, written as it is; line breaks become CR LF.
  void Out(const std::string& text) { Write(out_, text); }
  void Err(const std::string& text) { Write(err_, text); }

 private:
  static void Write(HANDLE handle, const std::string& text);

  HANDLE out_ = nullptr, err_ = nullptr;
  handles::UniqueFile console_;  // the parent's console, opened when a handle was missing
};

}  // namespace modCommandLine
