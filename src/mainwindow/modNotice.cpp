/*
 * Builds the shell's record for the saved-capture notice, and opens the file's folder when the
 * notice is clicked. ForSavedFile splits a path into a title and a folder, and Record copies both
 * into the record's fixed fields through Fill. ShowInFolder hands SelectArguments' text to
 * OpenFileManager, which points at RunExplorer unless something replaces it.
 */
#include "mainwindow/modNotice.h"

#include <cwchar>

#include "forms/app.h"

namespace modNotice {

namespace {

// Copies `text` into a field of `size` characters; a longer text keeps its end, the part
// that tells folders apart, after an ellipsis.
template <size_t size>
void Fill(wchar_t (&field)[size], const std::wstring& text) {
  // With size 64, a 63-character text fits with its NUL. A 100-character text keeps its last 62
  // characters after the ellipsis, 63 in all, so the NUL still fits.
  std::wstring shown = text.size() < size ? text : L"\x2026" + text.substr(text.size() - (size - 2));
  std::wmemcpy(field, shown.c_str(), shown.size() + 1);
}

void RunExplorer(const std::wstring& arguments) {
  ::ShellExecuteW(nullptr, L"open", L"explorer.exe", arguments.c_str(), nullptr, SW_SHOWNORMAL);
}

}  // namespace

Text ForSavedFile(const std::string& path) {
  std::wstring wide = forms::Widen(path);
  // A path with no separator gives the whole path as the name and an empty folder.
  size_t slash = wide.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? wide : wide.substr(slash + 1);
  std::wstring folder = slash == std::wstring::npos ? std::wstring() : wide.substr(0, slash);
  if (folder.size() == 2 && folder[1] == L':') folder += L'\\';  // a drive's root: "C:\"
  return {L"Saved " + name, folder};
}

NOTIFYICONDATAW Record(HWND window, UINT id, const Text& text) {
  NOTIFYICONDATAW record{};
  record.cbSize = sizeof record;
  record.hWnd = window;
  record.uID = id;
  record.uFlags = NIF_INFO;
  record.dwInfoFlags = NIIF_INFO | NIIF_NOSOUND;
  Fill(record.szInfoTitle, text.title);
  Fill(record.szInfo, text.body);
  return record;
}

std::wstring SelectArguments(const std::string& path) { return L"/select,\"" + forms::Widen(path) + L"\""; }

void (*OpenFileManager)(const std::wstring& arguments) = RunExplorer;

void ShowInFolder(const std::string& path) { OpenFileManager(SelectArguments(path)); }

}  // namespace modNotice
