// The options of the Tools menu, remembered for the user between runs in the registry.
#pragma once

#include "handles/handle.h"

namespace modOptions {

// The key under HKEY_CURRENT_USER that holds them, one DWORD value (0 or 1) each.
extern const char* const RegistryKey;

struct Option {
  const char* valueName;  // the registry value
  bool startValue;        // what a first run, or a missing or damaged value, gives
  bool value;             // the current choice
};

extern Option CopyToClipboard;  // "Copy Captures to Clipboard"
extern Option SaveAsPng;        // "Save as PNG"
extern Option PrintScreenKeys;  // "Print Screen Keys"
extern Option ShowNotifications;  // "Show Notifications"
extern Option EditEachCapture;  // "Edit Each Capture"

// "Capture Delay": the seconds a capture from the window or the icon's menu waits, one of
// kDelays; a missing or damaged value gives none.
constexpr unsigned kDelays[] = {0, 3, 5, 10};
extern unsigned CaptureDelay;

// The options' key, opened for reading or made for writing; none when it cannot be (the editor
// keeps each tool's style there too).
handles::UniqueKey OpenKey(bool write);

// Reads them all from the registry.
void Load();
// Sets one and writes it at once; the choice holds for this run even if the write fails.
void Set(Option& option, bool value);
void SetCaptureDelay(unsigned seconds);

}  // namespace modOptions
