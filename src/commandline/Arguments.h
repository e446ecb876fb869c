// The command line of a capture taken without the window: what it asks for, read from the
// arguments alone, and the text that says how to ask.
#pragma once

#include <string>
#include <vector>

namespace modCommandLine {

// The program's exit codes on the command line.
constexpr int ExitSuccess = 0;  // the file was written (or the usage was asked for)
constexpr int ExitFailure = 1;  // nothing was written
constexpr int ExitUsage = 2;    // the command line itself is wrong

enum class Target { Screen, Window, Area };

struct Request {
  enum class Kind { Capture, Help, Bad };
  Kind kind = Kind::Bad;
  Target target = Target::Screen;
  std::string folder;             // as given; "" for the current directory
  std::string name = "capture";   // the sequence name, checked when the file is named
  bool png = false;
  int delayMs = 0;
  std::string problem;            // for Bad: what is wrong, in one line
};

// Reads the arguments (UTF-8, the program's name left out). Options start with "/" or "-"
// and are matched without regard to case, as Windows programs do; a value is the next
// argument. "/?" anywhere asks for the usage.
Request Parse(const std::vector<std::string>& args);

// Whether the arguments ask for a start into the notification area ("/tray" alone, as the
// run-at-sign-in entry has it): the program then runs with its icon, not as a command line.
bool IsTrayStart(const std::vector<std::string>& args);

// The file of a start that opens the editor on it ("/edit FILE", as an "Open with" entry
// has it), as given; "" for any other start.
std::string EditStartFile(const std::vector<std::string>& args);

// How to call the program, several lines, each ending in a line break.
extern const char* const Usage;

// The longest delay, in seconds.
constexpr int MaxDelaySeconds = 3600;

}  // namespace modCommandLine
