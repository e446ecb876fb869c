// The test programs' entry: COM for the picture objects, the common controls, and forms
// that unloading does not end the test run.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include "forms/app.h"
#include "options/modOptions.h"
#include "support/watchdog.h"

int main(int argc, char** argv) {
  ::OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  forms::OnLastFormUnloaded = nullptr;
  // The tests' own Wine prefix: every run starts from the options' start values.
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
  // Keyboard cues as Windows starts with them (Wine shows them always): focus rectangles and
  // access keys hidden until the keyboard is used. For this process only, not saved.
  ::SystemParametersInfoA(SPI_SETKEYBOARDCUES, 0, nullptr, 0);
  ::testing::InitGoogleTest(&argc, argv);
  testing_support::StartWatchdog();
  // No OleUninitialize: the shared forms outlive main and still hold their pictures.
  return RUN_ALL_TESTS();
}
