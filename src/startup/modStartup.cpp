/*
 * Reads, writes and removes the per-user run-at-sign-in registry value that starts this program
 * with /tray. Stored reads whatever text the value holds, IsOn compares it, ignoring case, with
 * the command built from the running program's own path, and Set creates the key if it is absent
 * before it writes or deletes the value. Wide copies each byte of the narrow names into one wide
 * character, so only ASCII names keep their meaning.
 */
#include "startup/modStartup.h"

#include <cwchar>

#include "handles/handle.h"

namespace modStartup {

const char* RunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const ValueName = "Vellamoor Pictorel";

namespace {

using handles::UniqueKey;

std::wstring Wide(const char* text) { return std::wstring(text, text + std::char_traits<char>::length(text)); }

std::wstring ThisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // When the path does not fit, GetModuleFileNameW fills the whole buffer and returns its size,
    // so a length equal to the size means doubling and trying again (260, then 520 characters).
    DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The entry's text, or "" when there is none (or it is not text).
std::wstring Stored() {
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(RunKey).c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
    return std::wstring();
  UniqueKey key(opened);
  DWORD type = 0, size = 0;
  std::wstring name = Wide(ValueName);
  if (::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::wstring();
  // The size is in bytes and the stored data need not end in a null; one more character, still
  // zero after the read, makes sure the text ends.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
      ERROR_SUCCESS)
    return std::wstring();
  // Cuts the text at its first null, dropping the stored terminator and the spare character.
  text.resize(::wcsnlen(text.c_str(), text.size()));
  return text;
}

// Paths differ in case only as the same file (the file system ignores case).
bool SameText(const std::wstring& a, const std::wstring& b) {
  // TRUE makes the ordinal comparison ignore case.
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace

std::wstring Command(const std::wstring& exe) { return L"\"" + exe + L"\" /tray"; }

bool IsOn() { return SameText(Stored(), Command(ThisProgram())); }

LONG Set(bool on) {
  HKEY created = nullptr;
  // Opens the key when it already exists, so writing the entry never needs a separate open.
  LONG error = ::RegCreateKeyExW(HKEY_CURRENT_USER, Wide(RunKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_SET_VALUE, nullptr, &created, nullptr);
  if (error != ERROR_SUCCESS) return error;
  UniqueKey key(created);
  std::wstring name = Wide(ValueName);
  if (!on) {
    error = ::RegDeleteValueW(key.get(), name.c_str());
    // Removing an entry that is not there counts as done, so turning it off twice succeeds both
    // times.
    return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
  }
  std::wstring command = Command(ThisProgram());
  // The byte count includes the terminating null that a REG_SZ value holds.
  return ::RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                          static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
}

}  // namespace modStartup
