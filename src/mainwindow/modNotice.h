// The notice after a saved capture: shown from the notification icon, it names the file and
// its folder, and a click on it opens the folder with the file selected.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace modNotice {

// "Saved capture3.png" over the folder, each cut to what the shell's record holds.
struct Text {
  std::wstring title;
  std::wstring body;
};
Text ForSavedFile(const std::string& path);

// The record that shows `text` from the icon of `window` (the icon's identifier), quietly:
// the shutter has been heard already. An empty text takes a shown notice away.
NOTIFYICONDATAW Record(HWND window, UINT id, const Text& text);

// The file manager's arguments that open the file's folder with the file selected.
std::wstring SelectArguments(const std::string& path);
// Opens the file manager so; through a variable, so that a test can see what it would open.
extern void (*OpenFileManager)(const std::wstring& arguments);
void ShowInFolder(const std::string& path);

}  // namespace modNotice
