// For the end-to-end scripts: what Wine knows of the windows, that X does not show.
//   probe foreground        the window in front (the one Windows gives the keys to), by the X
//                           window that shows it, in decimal as xdotool names windows; 0 when
//                           no window is in front or it has no X window of its own
//   probe selection WINDOW  the text of the item selected in the tree view of the top-level
//                           window that X window WINDOW shows (a folder chooser, say)
//   probe windows           every top-level window with its class and text, a dialog's
//                           controls too: what a stalled script reports
//   probe accessible TITLE  what a screen reader reads of the top-level window of that title:
//                           each object under its client area as "role<TAB>name", depth first
//   probe clipboard         the text on Wine's clipboard, in UTF-8; fails while there is none
//                           or another program has the clipboard open
//   probe canvas WINDOW     where the editor's canvas in the top-level window that X window
//                           WINDOW shows has its client area on the screen: "left top width
//                           height" (what it shows of the picture, without its scroll bars)
// Built for the program's own architecture: the tree's record is read in its process.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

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

std::string Utf8(BSTR text) {
  if (!text) return std::string();
  int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 1), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
  out.resize(std::strlen(out.c_str()));
  return out;
}

// Prints every object under `object`, depth first, as a reader walks it.
void PrintChildren(IAccessible* object, int depth) {
  long count = 0;
  if (depth > 8 || FAILED(object->get_accChildCount(&count)) || count <= 0 || count > 1000) return;
  VARIANT* children = new VARIANT[static_cast<size_t>(count)];
  long got = 0;
  if (SUCCEEDED(::AccessibleChildren(object, 0, count, children, &got))) {
    for (long i = 0; i < got; ++i) {
      IAccessible* inner = nullptr;
      if (children[i].vt == VT_DISPATCH && children[i].pdispVal &&
          SUCCEEDED(children[i].pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&inner)))) {
        VARIANT self, role;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        ::VariantInit(&role);
        BSTR name = nullptr;
        inner->get_accRole(self, &role);
        inner->get_accName(self, &name);
        std::printf("%ld\t%s\n", role.vt == VT_I4 ? role.lVal : 0L, Utf8(name).c_str());
        ::SysFreeString(name);
        PrintChildren(inner, depth + 1);
        inner->Release();
      }
      ::VariantClear(&children[i]);
    }
  }
  delete[] children;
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
  if (argc == 3 && std::strcmp(argv[1], "canvas") == 0) {
    Search search{std::strtoull(argv[2], nullptr, 10), nullptr};
    ::EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
    HWND canvas = search.found ? ::FindWindowExA(search.found, nullptr, "PictorelEditorCanvas", nullptr) : nullptr;
    RECT client{};
    POINT origin{0, 0};
    if (!canvas || !::GetClientRect(canvas, &client) || !::ClientToScreen(canvas, &origin)) return 1;
    // In X's pixels, which start at the desktop's top left (a monitor left of or above the
    // primary puts that at negative Windows coordinates).
    origin.x -= ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    origin.y -= ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    std::printf("%ld %ld %ld %ld\n", static_cast<long>(origin.x), static_cast<long>(origin.y),
                static_cast<long>(client.right), static_cast<long>(client.bottom));
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "windows") == 0) {
    std::printf("%s", testing_support::DescribeDesktop().c_str());
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "accessible") == 0) {
    HWND window = ::FindWindowA(nullptr, argv[2]);
    if (!window) return 1;
    ::CoInitialize(nullptr);
    IAccessible* client = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&client))) || !client)
      return 1;
    PrintChildren(client, 0);
    client->Release();
    ::CoUninitialize();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "clipboard") == 0) {
    if (!::OpenClipboard(nullptr)) return 1;
    std::string text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* words = static_cast<const wchar_t*>(::GlobalLock(data))) {
        const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, words, -1, nullptr, 0, nullptr, nullptr);
        if (bytes > 1) {
          text.resize(static_cast<size_t>(bytes));
          ::WideCharToMultiByte(CP_UTF8, 0, words, -1, text.data(), bytes, nullptr, nullptr);
          text.resize(static_cast<size_t>(bytes - 1));
        }
        ::GlobalUnlock(data);
      }
    }
    ::CloseClipboard();
    if (text.empty()) return 1;
    std::printf("%s\n", text.c_str());
    return 0;
  }
  std::fprintf(stderr, "usage: probe foreground | probe selection WINDOW | probe windows | probe accessible TITLE"
                       " | probe clipboard | probe canvas WINDOW\n");
  return 2;
}
