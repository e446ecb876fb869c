// The system's own PNG encoder (Windows Imaging Component), for comparison with ours.
#pragma once

#include <string>

#include "picture/picture.h"

namespace bench {

// Writes `picture` to `path` as a 24-bit PNG through WIC; false when any step fails.
bool SaveWicPng(const picture::Picture& picture, const std::string& path);

}  // namespace bench
