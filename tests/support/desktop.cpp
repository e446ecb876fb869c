/*
 * Describes every top-level window as text without sending any window a message, so a stuck window
 * thread cannot block it. Collect gathers the handles from EnumWindows into a vector, and Line
 * formats one window per line. DescribeDesktop splits the windows into shown and hidden ones and
 * adds the child controls of each shown dialog.
 */
#include "support/desktop.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace testing_support {

namespace {

// Read from where the system keeps it, never by WM_GETTEXT: the window's thread may be the
// one that is stuck.
std::string TextOf(HWND window) {
  wchar_t text[512] = {};
  // InternalGetWindowText reads the stored title directly, so it answers even when the window's
  // thread is not pumping.
  int length = ::InternalGetWindowText(window, text, 512);
  if (length <= 0) return std::string();
  // The first call only measures. Passing `length` rather than -1 leaves out the terminator, so
  // `out` holds exactly the text.
  int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], bytes, nullptr, nullptr);
  // Line breaks become spaces so each window stays on one line of the report.
  for (char& c : out) c = (c == '\r' || c == '\n') ? ' ' : c;
  return out;
}

std::string ClassOf(HWND window) {
  char name[128] = {};
  ::GetClassNameA(window, name, sizeof name);
  return name;
}

std::string Line(HWND window, const char* indent) {
  DWORD pid = 0, thread = ::GetWindowThreadProcessId(window, &pid);
  RECT r{};
  ::GetWindowRect(window, &r);
  char head[200];
  std::snprintf(head, sizeof head, "%s%p pid %lu thread %lu %s (%ld,%ld)-(%ld,%ld) class \"", indent,
                static_cast<void*>(window), pid, thread, ::IsWindowVisible(window) ? "shown" : "hidden",
                r.left, r.top, r.right, r.bottom);
  std::string line = head + ClassOf(window) + "\" text \"" + TextOf(window) + "\"";
  if (HWND owner = ::GetWindow(window, GW_OWNER)) {
    char owned[40];
    std::snprintf(owned, sizeof owned, " owner %p", static_cast<void*>(owner));
    line += owned;
  }
  return line + "\n";
}

// Returning TRUE keeps the enumeration going over every window.
BOOL CALLBACK Collect(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

}  // namespace

std::string DescribeDesktop() {
  std::vector<HWND> windows;
  ::EnumWindows(Collect, reinterpret_cast<LPARAM>(&windows));
  std::string shown, hidden;
  for (HWND window : windows) {
    if (!::IsWindowVisible(window)) {
      hidden += Line(window, "  ");
      continue;
    }
    shown += Line(window, "  ");
    // "#32770" is the dialog class; only shown dialogs have their controls listed, indented under
    // them.
    if (ClassOf(window) != "#32770") continue;
    std::vector<HWND> controls;
    ::EnumChildWindows(window, Collect, reinterpret_cast<LPARAM>(&controls));
    for (HWND control : controls) shown += Line(control, "      ");
  }
  return "top-level windows, shown:\n" + (shown.empty() ? "  (none)\n" : shown) + "hidden:\n" +
         (hidden.empty() ? "  (none)\n" : hidden);
}

}  // namespace testing_support
