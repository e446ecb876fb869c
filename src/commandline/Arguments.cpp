/*
 * Turns the arguments into a Request and recognises the two starts that are not a capture. Parse
 * first looks for "/?" anywhere, then walks the options left to right. Each of /capture, /out,
 * /name and /delay takes the argument after it as its value and may be given once. Any fault ends
 * the walk with a Bad request carrying one line. Parse refuses /tray and /edit, so those starts
 * are recognised only by IsTrayStart and EditStartFile, which accept just their exact shapes.
 */
#include "commandline/Arguments.h"

#include <cctype>
#include <optional>

namespace modCommandLine {

const char* const Usage =
    "Usage: vmPictorel.exe /capture screen|window|area [/out FOLDER] [/name NAME] [/png] [/delay SECONDS]\n"
    "       vmPictorel.exe /tray\n"
    "       vmPictorel.exe /edit FILE\n"
    "       vmPictorel.exe /?\n"
    "\n"
    "  /capture screen   the entire screen\n"
    "  /capture window   the window in front when the capture is taken, frame included\n"
    "  /capture area     a rectangle dragged over the frozen screen (Esc cancels)\n"
    "  /out FOLDER       the folder to write into (default: the current folder)\n"
    "  /name NAME        the sequence name (default: capture); the first free number follows\n"
    "  /png              a PNG file instead of a Windows bitmap (.bmp)\n"
    "  /delay SECONDS    wait this long before the capture, 0 to 3600 (such as 2 or 0.5)\n"
    "  /tray             start in the notification area, the window not shown\n"
    "  /edit FILE        open the editor on a picture (BMP or PNG) with the window;\n"
    "                    its Save writes a new capture and never changes FILE\n"
    "\n"
    "The full path of the written file is printed. Exit code 0: written; 1: nothing was\n"
    "written (the reason is printed); 2: the command line is wrong.\n";

namespace {

// Each byte goes to tolower as unsigned char, as tolower requires, so the high bytes of UTF-8 text
// are never passed as negative values.
std::string Lower(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The option's name in lower case without its "/" or "-", or "" for a plain argument.
std::string OptionName(const std::string& arg) {
  // A lone "/" or "-" is too short to name an option, so it counts as a plain argument and Parse
  // reports it as unexpected.
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return std::string();
  return Lower(arg.substr(1));
}

// Matching ignores case and takes either prefix, so "-OUT" and "/out" are both known; Parse uses
// this to tell whether the argument after an option is its value.
bool IsKnownOption(const std::string& arg) {
  std::string name = OptionName(arg);
  for (const char* known : {"capture", "out", "name", "png", "delay", "tray", "edit", "?"})
    if (name == known) return true;
  return false;
}

// Whole or decimal seconds, at most three decimals, within the limit: the milliseconds.
std::optional<int> DelayMs(const std::string& text) {
  long long whole = 0, fraction = 0;
  int digits = 0, decimals = -1;
  for (char c : text) {
    if (c == '.' && decimals < 0) {
      decimals = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      if (decimals < 0) {
        whole = whole * 10 + (c - '0');
        // Stopping as soon as the whole part passes the limit keeps a long run of digits from
        // overflowing.
        if (whole > MaxDelaySeconds) return std::nullopt;
      } else if (++decimals > 3) {
        return std::nullopt;
      } else {
        fraction = fraction * 10 + (c - '0');
      }
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  for (int d = decimals < 0 ? 0 : decimals; d < 3; ++d) fraction *= 10;
  long long ms = whole * 1000 + fraction;
  // The whole part can be exactly the limit yet still carry a fraction: "3600.5" makes 3600500 ms
  // and fails here.
  if (ms > MaxDelaySeconds * 1000LL) return std::nullopt;
  return static_cast<int>(ms);
}

Request Bad(const std::string& problem) {
  Request request;
  request.kind = Request::Kind::Bad;
  request.problem = problem;
  return request;
}

}  // namespace

bool IsTrayStart(const std::vector<std::string>& args) {
  return args.size() == 1 && OptionName(args[0]) == "tray";
}

std::string EditStartFile(const std::vector<std::string>& args) {
  // Exactly two arguments, and the second may not be one of the options, so "/edit /png" yields ""
  // rather than a file named "/png".
  if (args.size() != 2 || OptionName(args[0]) != "edit" || IsKnownOption(args[1])) return std::string();
  return args[1];
}

Request Parse(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // Help wins over every fault: "/capture bogus /?" still asks for the usage.
    if (OptionName(arg) == "?") {
      Request help;
      help.kind = Request::Kind::Help;
      return help;
    }
  }
  Request request;
  request.kind = Request::Kind::Capture;
  bool seen[4] = {};  // capture, out, name, delay
  bool pngSeen = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string option = OptionName(arg);
    // Values are consumed together with their option below, so a plain argument that reaches this
    // point had no option before it.
    if (option.empty() || !IsKnownOption(arg))
      return Bad(option.empty() ? "Unexpected argument \"" + arg + "\"." : "Unknown option \"" + arg + "\".");
    if (option == "tray") return Bad("/tray takes no other options: it starts the program in the notification area.");
    if (option == "edit") return Bad("/edit takes one picture file and no other options.");
    if (option == "png") {
      if (pngSeen) return Bad("/png is given twice.");
      pngSeen = request.png = true;
      continue;
    }
    const char* options[] = {"capture", "out", "name", "delay"};
    // The earlier returns leave only these four names, so this search always stops inside the
    // array.
    int which = 0;
    while (option != options[which]) ++which;
    if (seen[which]) return Bad("/" + option + " is given twice.");
    seen[which] = true;
    // The next argument is the value, unless it is one of our options: then it is missing.
    if (i + 1 == args.size() || IsKnownOption(args[i + 1])) {
      const char* what[] = {"screen, window or area", "a folder", "a name", "a number of seconds"};
      return Bad("/" + option + " needs " + what[which] + ".");
    }
    // Taking the value here lets the loop's ++i move past it. An argument that starts with "/" but
    // is not one of ours counts as a value, so "/out /tmp" names the folder "/tmp".
    const std::string& value = args[++i];
    if (option == "capture") {
      std::string target = Lower(value);
      if (target == "screen") request.target = Target::Screen;
      else if (target == "window") request.target = Target::Window;
      else if (target == "area") request.target = Target::Area;
      else return Bad("Unknown capture \"" + value + "\": screen, window or area.");
    } else if (option == "out") {
      if (value.empty()) return Bad("/out needs a folder.");
      request.folder = value;
    } else if (option == "name") {
      request.name = value;  // checked, like every sequence name, when the file is named
    } else {
      // "-5" is not a known option, so it arrives here as the value and DelayMs refuses the sign.
      std::optional<int> ms = DelayMs(value);
      if (!ms) return Bad("/delay takes seconds from 0 to " + std::to_string(MaxDelaySeconds) +
                          ", such as 2 or 0.5, not \"" + value + "\".");
      request.delayMs = *ms;
    }
  }
  // Every other field keeps its default: the current folder, the name "capture", a bitmap file and
  // no delay.
  if (!seen[0]) return Bad("What to capture is missing: /capture screen, window or area.");
  return request;
}

}  // namespace modCommandLine
