// Text between the wide calls (arguments, paths) and the rest of the program, which takes
// UTF-8.
#pragma once

#include <string>

namespace modCommandLine {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

}  // namespace modCommandLine
