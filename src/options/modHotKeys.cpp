#include "options/modHotKeys.h"

namespace modHotKeys {

namespace {

struct KeyDesign {
  Key key;
  UINT modifiers;
  const char* name;
};

constexpr KeyDesign kKeys[] = {
    {PrintScreen, 0, "Print Screen"},
    {AltPrintScreen, MOD_ALT, "Alt+Print Screen"},
    {CtrlPrintScreen, MOD_CONTROL, "Ctrl+Print Screen"},
};

// A key held down repeats; one press is one capture.
constexpr UINT kNoRepeat = 0x4000;  // MOD_NOREPEAT, from Windows 7 on

}  // namespace

const char* NameOf(Key key) {
  for (const KeyDesign& design : kKeys)
    if (design.key == key) return design.name;
  return "";
}

std::vector<Key> Claim(HWND window) {
  std::vector<Key> taken;
  for (const KeyDesign& design : kKeys) {
    // Registering again for the same window would fail as "in use" by ourselves.
    ::UnregisterHotKey(window, design.key);
    if (!::RegisterHotKey(window, design.key, design.modifiers | kNoRepeat, VK_SNAPSHOT))
      taken.push_back(design.key);
  }
  return taken;
}

void Release(HWND window) {
  for (const KeyDesign& design : kKeys) ::UnregisterHotKey(window, design.key);
}

bool SystemSnipsOnPrintScreen() {
  DWORD value = 0, size = sizeof value;
  return ::RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Keyboard", "PrintScreenKeyForSnippingEnabled",
                        RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS &&
         value == 1;
}

}  // namespace modHotKeys
