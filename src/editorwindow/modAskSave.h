// The question before unsaved marks would be lost: Save, Don't Save or Cancel.
#pragma once

#include <windows.h>

#include <string>

namespace modAskSave {

// Asks `question` over `owner`; answers IDYES (Save), IDNO (Don't Save) or IDCANCEL.
int Ask(HWND owner, const std::string& question);

}  // namespace modAskSave
