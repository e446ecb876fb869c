// One running copy: the real program started twice, as a user would start it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/app.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

using Windows = std::vector<std::pair<HWND, DWORD>>;

BOOL CALLBACK CollectMainWindow(HWND window, LPARAM out) {
  char name[32] = {}, caption[64] = {};
  ::GetClassNameA(window, name, sizeof name);
  ::GetWindowTextA(window, caption, sizeof caption);
  if (std::string(name) == "PictorelForm" && std::string(caption) == "Vellamoor Pictorel") {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    reinterpret_cast<Windows*>(out)->emplace_back(window, process);
  }
  return TRUE;
}

// Every main window of a program, shown or not, with the process it belongs to.
Windows MainWindows() {
  Windows found;
  ::EnumWindows(CollectMainWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

class Program {
 public:
  explicit Program(const std::string& arguments = "") {
    std::string command = "\"" + forms::App::Path() + "\\vmPictorel.exe\"" + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started_ = ::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                &process_);
  }
  ~Program() {
    if (!started_) return;
    if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(process_.hProcess, 1);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  DWORD Id() const { return process_.dwProcessId; }
  // The exit code once it ended within `ms`, or STILL_ACTIVE.
  DWORD Ended(DWORD ms) const {
    DWORD code = STILL_ACTIVE;
    if (::WaitForSingleObject(process_.hProcess, ms) == WAIT_OBJECT_0) ::GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  BOOL started_ = FALSE;
  PROCESS_INFORMATION process_{};
};

template <typename Condition>
bool WaitFor(Condition condition, int ms = 8000) {
  for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < static_cast<DWORD>(ms); Pump(50))
    if (condition()) return true;
  return condition();
}

// Answers "Yes" in a message box of the process `id`.
void AnswerYes(DWORD id) {
  WaitFor([id] {
    HWND box = nullptr;
    while ((box = ::FindWindowExA(nullptr, box, "#32770", nullptr)) != nullptr) {
      DWORD owner = 0;
      ::GetWindowThreadProcessId(box, &owner);
      if (owner == id) {
        ::PostMessageA(box, WM_COMMAND, IDYES, 0);
        return true;
      }
    }
    return false;
  });
}

}  // namespace

TEST(SingleInstance, ASecondStartBringsTheRunningCopyForwardAndEnds) {
  UnloadMainWindow();  // this test program's own main window would look like a copy
  Program first;
  ASSERT_TRUE(WaitFor([] { return MainWindows().size() == 1; })) << "the first copy showed no window";
  HWND main = MainWindows().front().first;
  ASSERT_EQ(MainWindows().front().second, first.Id());
  ASSERT_TRUE(WaitFor([main] { return ::IsWindowVisible(main) != FALSE; }));

  // While it is shown.
  {
    Program second;
    EXPECT_EQ(second.Ended(10000), 0u);
    Pump(300);
    EXPECT_EQ(MainWindows().size(), 1u);
    EXPECT_TRUE(::IsWindowVisible(main));
  }

  // From the notification area: the window comes back, the icon stays one.
  ::PostMessageA(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([main] { return !::IsWindowVisible(main); }));
  HWND tray = ::FindWindowA(nullptr, "Wine System Tray");
  RECT trayBefore{};
  if (tray) ::GetWindowRect(tray, &trayBefore);
  {
    Program second;
    EXPECT_EQ(second.Ended(10000), 0u);
    EXPECT_TRUE(WaitFor([main] { return ::IsWindowVisible(main) && !::IsIconic(main); }))
        << "the running copy did not come back from the notification area";
    EXPECT_EQ(MainWindows().size(), 1u);
    if (tray) {
      // Wine's tray window grows with each icon.
      RECT trayAfter{};
      ::GetWindowRect(::FindWindowA(nullptr, "Wine System Tray"), &trayAfter);
      EXPECT_EQ(trayAfter.right - trayAfter.left, trayBefore.right - trayBefore.left) << "a second icon";
    }
  }

  // The first copy ends as a user ends it: from the notification area, with a yes.
  ::PostMessageA(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([main] { return !::IsWindowVisible(main); }));
  ::PostMessageA(main, WM_CLOSE, 0, 0);
  AnswerYes(first.Id());
  EXPECT_EQ(first.Ended(10000), 0u);

  // With no copy running, a start is the first again.
  Program again;
  EXPECT_TRUE(WaitFor([] { return MainWindows().size() == 1; }));
  EXPECT_EQ(again.Ended(0), static_cast<DWORD>(STILL_ACTIVE));
}

// The start at sign-in: the icon and the keys ready, the window not shown; a second such start
// leaves the running copy as it is.
TEST(SingleInstance, ATrayStartShowsOnlyTheIconAndASecondOneChangesNothing) {
  UnloadMainWindow();
  Program first(" /tray");
  ASSERT_TRUE(WaitFor([] { return MainWindows().size() == 1; })) << "no copy started";
  HWND main = MainWindows().front().first;
  ASSERT_TRUE(WaitFor([] { return ::FindWindowA(nullptr, "Wine System Tray") != nullptr; })) << "no icon";
  Pump(300);
  EXPECT_FALSE(::IsWindowVisible(main));
  EXPECT_TRUE(::IsIconic(main)) << "not in the notification area's state: an exit would not ask";
  bool keyFree = ::RegisterHotKey(nullptr, 7, 0, VK_SNAPSHOT);
  if (keyFree) ::UnregisterHotKey(nullptr, 7);
  EXPECT_FALSE(keyFree) << "Print Screen is not held by the running copy";
  {
    Program second(" /tray");
    EXPECT_EQ(second.Ended(10000), 0u);
    Pump(300);
    EXPECT_FALSE(::IsWindowVisible(main)) << "a second start at sign-in showed the window";
    EXPECT_EQ(MainWindows().size(), 1u);
  }
  // A click on the icon brings the window, whole and in its place.
  ::PostMessageA(main, WM_APP + 1, 1, WM_LBUTTONUP);
  EXPECT_TRUE(WaitFor([main] { return ::IsWindowVisible(main) && !::IsIconic(main); }));
  RECT client{};
  ::GetClientRect(main, &client);
  EXPECT_EQ(client.right, 626);
  EXPECT_EQ(client.bottom, 393);
  ::SendMessageA(main, ::RegisterWindowMessageA("Vellamoor.Pictorel.Exit"), 0, 0);
  EXPECT_EQ(first.Ended(10000), 0u);
}
