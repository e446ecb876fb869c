// What is on the desktop, in words: for a test that stalls, and for the end-to-end scripts'
// probe. Nothing here sends a message, so it answers while a window's thread is stuck.
#pragma once

#include <string>

namespace testing_support {

// Every top-level window, shown ones first: its process, class, title, whether it is shown,
// its rectangle and its owner; for a dialog (a message box, a folder chooser) the texts of its
// controls too, so that a box nobody answered says what it asks.
std::string DescribeDesktop();

}  // namespace testing_support
