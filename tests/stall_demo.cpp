// A test that stalls as tests have stalled: a message box that nobody answers. Run only by
// tests/watchdog.sh, which checks that the watchdog names the test, the box and its text.
#include <windows.h>

#include <gtest/gtest.h>

TEST(Stall, MessageBoxNobodyAnswers) {
  ::MessageBoxA(nullptr, "Nobody answers this box.", "Vellamoor Pictorel", MB_OK | MB_ICONEXCLAMATION);
}
