// For the end-to-end scripts: what Wine knows of the windows, that X does not show.
//   probe foreground        the window in front (the one Windows gives the keys to), by the X
//                           window that shows it, in decimal as xdotool names windows; 0 when
//                           no window is in front or it has no X window of its own
//   probe selection WINDOW  the text of the item selected in the tree view of the top-level
//                           window that X window WINDOW shows (a folder chooser, say)
//   probe windows           every top-level window with its class and text, a dialog's
//                           controls too: what a stalled script reports
// Built for the program's own architecture: the tree's record is read in its process.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/desktop.h"

namespace {

// Wine's X11 driver keeps a top-level window's X window in this property.
unsigned long long XWindowOf(HWND window) {
  return static_cast<unsigned long long>(
      reinterpret_cast<ULONG_PTR>(::GetPropA(window, "__wine_x11_whole_window")));
}

struct Search {
  unsigned long long xwindow;
  HWND found;
};

BOOL CALLBACK Match(HWND window, LPARAM data) {
  Search* search = reinterpret_cast<Search*>(data);
  if (XWindowOf(window) != search->xwindow) return TRUE;
  search->found = window;
  return FALSE;
}

// The selected item's text, read through memory lent in the tree's own process.
bool SelectedText(HWND tree, std::string& text) {
  HTREEITEM item = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item) return false;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(tree, &pid);
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return false;
  const int kChars = MAX_PATH;
  SIZE_T size = sizeof(TVITEMW) + kChars * sizeof(wchar_t);
  char* remote = static_cast<char*>(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
  bool read = false;
  if (remote) {
    TVITEMW record{};
    record.mask = TVIF_TEXT;
    record.hItem = item;
    record.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TVITEMW));
    record.cchTextMax = kChars;
    wchar_t chars[kChars] = {};
    if (::WriteProcessMemory(process, remote, &record, sizeof record, nullptr) &&
        ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote)) &&
        ::ReadProcessMemory(process, remote + sizeof(TVITEMW), chars, sizeof chars - sizeof(wchar_t), nullptr)) {
      int bytes = ::WideCharToMultiByte(CP_UTF8, 0, chars, -1, nullptr, 0, nullptr, nullptr);
      if (bytes > 0) {
        text.assign(static_cast<size_t>(bytes) - 1, '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, chars, -1, &text[0], bytes, nullptr, nullptr);
        read = true;
      }
    }
    ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  ::CloseHandle(process);
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "foreground") == 0) {
    HWND front = ::GetForegroundWindow();
    std::printf("%llu\n", front ? XWindowOf(front) : 0ULL);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "selection") == 0) {
    Search search{std::strtoull(argv[2], nullptr, 10), nullptr};
    ::EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
    HWND tree = search.found ? ::FindWindowExA(search.found, nullptr, WC_TREEVIEWA, nullptr) : nullptr;
    std::string text;
    if (!tree || !SelectedText(tree, text)) return 1;
    std::printf("%s\n", text.c_str());
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "windows") == 0) {
    std::printf("%s", testing_support::DescribeDesktop().c_str());
    return 0;
  }
  std::fprintf(stderr, "usage: probe foreground | probe selection WINDOW | probe windows\n");
  return 2;
}
