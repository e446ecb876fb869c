/*
 * Keeps the Tools menu options in globals. Load fills each one from HKEY_CURRENT_USER, falling
 * back to its start value, and Set or SetCaptureDelay change one in memory and then write it back
 * through a newly opened key. Reads and writes share OpenKey; a key that cannot be opened gives a
 * null handle, which reading takes as no value.
 */
#include "options/modOptions.h"

#include <windows.h>

#include "handles/handle.h"

namespace modOptions {

const char* const RegistryKey = "Software\\Vellamoor\\Pictorel";

Option CopyToClipboard{"CopyToClipboard", true, true};
Option SaveAsPng{"SaveAsPng", false, false};
Option PrintScreenKeys{"PrintScreenKeys", true, true};
Option ShowNotifications{"ShowNotifications", true, true};
Option EditEachCapture{"EditEachCapture", false, false};
unsigned CaptureDelay = 0;

namespace {

const char* const kDelayName = "CaptureDelay";

// The DWORD under `name`, if there is one of that type and size.
bool ReadDword(HKEY key, const char* name, DWORD& data) {
  DWORD type = 0, size = sizeof data;
  // A null key short-circuits to false, so Load works the same when the options were never saved.
  return key && ::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS &&
         type == REG_DWORD && size == sizeof data;
}

void WriteDword(const char* name, DWORD data) {
  // Creates the key if it is absent; when that fails, nothing is written and no error is reported.
  if (handles::UniqueKey key = OpenKey(true))
    ::RegSetValueExA(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

// Only a DWORD of 0 or 1 is a choice; anything else under the name is read as none.
bool Read(HKEY key, const Option& option) {
  DWORD data = 0;
  // A value of 2, a wrong type or a missing key all give startValue; for example, SaveAsPng then
  // reads as false.
  if (!ReadDword(key, option.valueName, data) || data > 1) return option.startValue;
  return data == 1;
}

bool IsDelay(DWORD seconds) {
  for (unsigned delay : kDelays)
    if (seconds == delay) return true;
  return false;
}

}  // namespace

handles::UniqueKey OpenKey(bool write) {
  HKEY key = nullptr;
  const LONG result =
      write ? ::RegCreateKeyExA(HKEY_CURRENT_USER, RegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                nullptr, &key, nullptr)
            : ::RegOpenKeyExA(HKEY_CURRENT_USER, RegistryKey, 0, KEY_QUERY_VALUE, &key);
  return handles::UniqueKey(result == ERROR_SUCCESS ? key : nullptr);
}

void Load() {
  handles::UniqueKey key = OpenKey(false);
  for (Option* option : {&CopyToClipboard, &SaveAsPng, &PrintScreenKeys, &ShowNotifications, &EditEachCapture})
    option->value = Read(key.get(), *option);
  DWORD seconds = 0;
  // A stored delay that is not in kDelays, such as 4, becomes 0 rather than the nearest listed
  // delay.
  CaptureDelay = ReadDword(key.get(), kDelayName, seconds) && IsDelay(seconds) ? seconds : 0;
}

void Set(Option& option, bool value) {
  option.value = value;
  WriteDword(option.valueName, value ? 1 : 0);
}

void SetCaptureDelay(unsigned seconds) {
  // An unlisted delay is ignored: CaptureDelay keeps its old value and nothing is written.
  if (!IsDelay(seconds)) return;
  CaptureDelay = seconds;
  WriteDword(kDelayName, seconds);
}

}  // namespace modOptions
