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

namespace {

using UniqueKey = handles::UniqueHandle<HKEY, ::RegCloseKey>;

// Only a DWORD of 0 or 1 is a choice; anything else under the name is read as none.
bool Read(HKEY key, const Option& option) {
  DWORD type = 0, data = 0, size = sizeof data;
  if (!key || ::RegQueryValueExA(key, option.valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data),
                                 &size) != ERROR_SUCCESS)
    return option.startValue;
  if (type != REG_DWORD || size != sizeof data || data > 1) return option.startValue;
  return data == 1;
}

}  // namespace

void Load() {
  HKEY opened = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, RegistryKey, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
    opened = nullptr;
  UniqueKey key(opened);
  for (Option* option : {&CopyToClipboard, &SaveAsPng, &PrintScreenKeys, &ShowNotifications, &EditEachCapture})
    option->value = Read(key.get(), *option);
}

void Set(Option& option, bool value) {
  option.value = value;
  HKEY created = nullptr;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, RegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, &created, nullptr) != ERROR_SUCCESS)
    return;
  UniqueKey key(created);
  DWORD data = value ? 1 : 0;
  ::RegSetValueExA(key.get(), option.valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

}  // namespace modOptions
