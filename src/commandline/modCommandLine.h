// The program as a command-line tool: one capture written to a file, without the main
// window or the notification icon, reported on the console and in the exit code.
#pragma once

#include <string>
#include <vector>

#include "commandline/Arguments.h"
#include "commandline/Console.h"

namespace modCommandLine {

// Runs the command line of a start with arguments: the exit code.
int Run(const std::vector<std::string>& args);

// The arguments of this process in UTF-8, its own name left out; read from the wide
// command line so that folders and names in any script arrive whole.
std::vector<std::string> Arguments();

// `path` (a file or a folder) made full from the current folder; the current folder for "".
std::string FullPath(const std::string& path);

// Carries out a parsed request; what it says goes to `console`. Answers the exit code.
int Execute(const Request& request, Console& console);

}  // namespace modCommandLine
