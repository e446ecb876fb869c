// For the end-to-end scripts: prints the window in front as Wine sees it (the window that
// Windows gives the keys to), by the X window that shows it, in decimal as xdotool names
// windows; 0 when no window is in front or it has no X window of its own.
#include <windows.h>

#include <cstdio>

int main() {
  HWND front = ::GetForegroundWindow();
  // Wine's X11 driver keeps a top-level window's X window in this property.
  HANDLE x = front ? ::GetPropA(front, "__wine_x11_whole_window") : nullptr;
  std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(x)));
  return 0;
}
