// Overlay redraw benchmark: drags a selection box over the frozen screen in the capture
// overlay, by window messages, and times each pointer move until its repaint is on the
// display.
//
//   bench_overlay_redraw [--moves N]   N timed moves per way of repainting (300 by default)
//   bench_overlay_redraw --freeze N [--shown]   N rounds from the Print Screen key to the
//                                      frozen desktop shown by the overlay, each beside the
//                                      floor's grab and the floor's showing of it (a bare
//                                      window); the main window in the notification area
//                                      (with --shown: on the screen, which the freeze then
//                                      waits to leave the screen settled)
//
// Each move is timed three times over the same path: as the overlay repaints it with the
// outline alone (the old and the new outline only), with everything it shows (the outline,
// the size label and the magnifier, each repainted only where it changed), and with the
// whole window invalidated first, as a naive overlay would. The
// screen is read back to check that every move shows what a whole repaint shows, and the
// overlay is closed without a button release: no file may be written.
#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "capture/modKestrand.h"
#include "floor.h"
#include "forms/app.h"
#include "handles/handle.h"
#include "mainwindow/frmMain.h"
#include "monitors/modMonitors.h"
#include "options/modHotKeys.h"
#include "selection/frmCaptureRectangle.h"
#include "timing.h"

namespace {

using handles::WindowDC;

using bench::Median;
using bench::Now;

struct Summary {
  double median = 0, p95 = 0, max = 0;
};

Summary Summarize(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  size_t n = ms.size();
  Summary s;
  s.median = Median(ms);
  s.p95 = ms[static_cast<size_t>(std::ceil(0.95 * static_cast<double>(n))) - 1];  // nearest rank
  s.max = ms.back();
  return s;
}

// Pixels as COLORREFs, row by row from the top.
struct Pixels {
  int width = 0, height = 0;
  std::vector<COLORREF> data;
  COLORREF at(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
};

Pixels ReadBitmap(HDC screen, HBITMAP bitmap) {
  Pixels out;
  BITMAP bm{};
  if (!::GetObjectA(bitmap, sizeof bm, &bm)) return out;
  out.width = bm.bmWidth;
  out.height = bm.bmHeight;
  std::vector<uint32_t> rows(static_cast<size_t>(out.width) * out.height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = out.width;
  info.bmiHeader.biHeight = -out.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(out.height), rows.data(), &info, DIB_RGB_COLORS);
  out.data.reserve(rows.size());
  for (uint32_t p : rows) out.data.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
  return out;
}

// The overlay window, with the screen's device context that reads back what the display holds.
class Overlay {
 public:
  Overlay() : form_(frmCaptureRectangle::Instance()), screen_(nullptr, WindowDC::Area::Client) {}

  HWND hwnd() const { return form_.hwnd(); }
  // How far the outline's pen reaches from the box's edge, with a pixel to spare.
  int PenReach() const { return form_.DrawWidth + 1; }

  void Press(POINT at) { ::SendMessageA(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y)); }
  // The handler repaints before it returns.
  void Move(POINT to) { ::SendMessageA(hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y)); }
  void RepaintWhole() {
    ::InvalidateRect(hwnd(), nullptr, FALSE);
    ::UpdateWindow(hwnd());
  }

  // Waits until what was drawn is on the display, and answers the colour of the client
  // pixel `at` there. First the queue is emptied, as the message loop does after each move
  // (Wine may keep a window's drawing until its thread goes idle); then a pixel is read from
  // the screen, a round trip that the X server answers after everything sent before it.
  COLORREF ReachDisplay(POINT at) {
    ::GdiFlush();
    forms::DoEvents();
    POINT onScreen = ToScreen(at);
    return ::GetPixel(screen_.get(), onScreen.x, onScreen.y);
  }

  // The whole client area as the display shows it.
  Pixels ReadClient() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    POINT origin = ToScreen(POINT{0, 0});
    return ReadScreen(origin.x, origin.y, client.right, client.bottom);
  }

  // The colour the display shows at client pixel `at`, read as ReadClient reads.
  COLORREF Shown(POINT at) {
    POINT onScreen = ToScreen(at);
    return ReadScreen(onScreen.x, onScreen.y, 1, 1).at(0, 0);
  }

  // Pixels of the screen as the program's own grab reads them: on a palette display with the
  // system palette as their colour table, so that each shows as the colour on the display.
  static Pixels ReadScreen(int left, int top, int width, int height) {
    picture::Picture grab = modKestrand::GrabWindowArea(::GetDesktopWindow(), false, left, top, width, height);
    WindowDC screen(nullptr, WindowDC::Area::Client);
    return ReadBitmap(screen.get(), grab.Bitmap());
  }

  POINT ToScreen(POINT p) const {
    ::ClientToScreen(hwnd(), &p);
    return p;
  }

 private:
  frmCaptureRectangle& form_;
  WindowDC screen_;
};

// The pointer's path: out from near the top left corner to near the bottom right one and
// back, twice, so that the box grows and shrinks across most of the screen.
std::vector<POINT> DragPath(POINT start, int width, int height, int moves) {
  std::vector<POINT> path;
  double farX = width * 0.95, farY = height * 0.95;
  for (int i = 0; i < moves; ++i) {
    double phase = std::fmod(2.0 * (i + 1) / moves, 1.0);        // two rounds
    double out = 0.05 + 0.95 * (1.0 - std::fabs(2.0 * phase - 1.0));  // never an empty box
    path.push_back(POINT{start.x + std::lround((farX - start.x) * out),
                         start.y + std::lround((farY - start.y) * out)});
  }
  return path;
}

const COLORREF kNavy = RGB(0, 0, 128);

bool OnAMonitor(POINT p) { return ::MonitorFromPoint(p, MONITOR_DEFAULTTONULL) != nullptr; }

struct Checks {
  int moves = 0, outline = 0, inside = 0, restored = 0, restoredOf = 0;
  int frames = 0, framesSame = 0;
  bool Passed() const {
    return outline == moves && inside == moves && restored == restoredOf && framesSame == frames;
  }
};

// A pixel of the edge through the pointer, halfway down it, where no other edge comes near.
POINT EdgeProbe(POINT start, POINT pointer) { return POINT{pointer.x, (start.y + pointer.y) / 2}; }

// One pass over the path; `whole` invalidates the whole window before each move.
std::vector<double> Drag(Overlay& overlay, const Pixels& picture, POINT start,
                         const std::vector<POINT>& path, bool whole, Checks& checks) {
  std::vector<double> times;
  overlay.Press(start);
  // A few untimed moves first: the first paints set up what later ones reuse.
  for (size_t i = 0; i < 10 && i < path.size(); ++i) overlay.Move(path[i]);
  overlay.ReachDisplay(path.front());

  std::optional<POINT> previousProbe;
  for (size_t i = 0; i < path.size(); ++i) {
    POINT probe = EdgeProbe(start, path[i]);
    double began = Now();
    if (whole) ::InvalidateRect(overlay.hwnd(), nullptr, FALSE);
    overlay.Move(path[i]);
    overlay.ReachDisplay(probe);
    times.push_back(Now() - began);

    // After the clock: the outline is where the pointer is, the picture just inside it, and
    // the last outline's edge is gone unless the new one covers that pixel.
    ++checks.moves;
    // Where no monitor is (a corner of a desktop of monitors of unlike sizes) the display
    // shows nothing, and the program reads it as black.
    checks.outline += overlay.Shown(probe) == kNavy || !OnAMonitor(overlay.ToScreen(probe));
    int reach = overlay.PenReach();
    POINT inside{probe.x + (path[i].x > start.x ? -reach : reach), probe.y};
    checks.inside += overlay.Shown(inside) == picture.at(inside.x, inside.y);
    RECT outer = frmCaptureRectangle::Selection(static_cast<float>(start.x), static_cast<float>(start.y),
                                                static_cast<float>(path[i].x), static_cast<float>(path[i].y));
    ::InflateRect(&outer, reach, reach);
    RECT inner = outer;
    ::InflateRect(&inner, -2 * reach, -2 * reach);
    auto onOutline = [&](POINT p) { return ::PtInRect(&outer, p) && !::PtInRect(&inner, p); };
    if (previousProbe && !onOutline(*previousProbe)) {
      ++checks.restoredOf;
      checks.restored += overlay.Shown(*previousProbe) == picture.at(previousProbe->x, previousProbe->y);
    }
    previousProbe = probe;

    // Every 25 moves and at the end, the whole screen against a whole repaint of it: what
    // any move since the last comparison left behind shows here.
    if (!whole && (i % 25 == 24 || i + 1 == path.size())) {
      Pixels shown = overlay.ReadClient();
      overlay.RepaintWhole();
      overlay.ReachDisplay(probe);
      ++checks.frames;
      checks.framesSame += shown.data == overlay.ReadClient().data;
    }
  }
  return times;
}

// A fresh folder of its own under the temporary folder.
std::string MakeTempFolder() {
  char temp[MAX_PATH + 1] = {};
  ::GetTempPathA(MAX_PATH, temp);
  std::string folder = std::string(temp) + "pictorel_overlay_bench_" + std::to_string(::GetCurrentProcessId());
  return ::CreateDirectoryA(folder.c_str(), nullptr) ? folder : std::string();
}

using UniqueFind = handles::UniqueHandle<HANDLE, ::FindClose>;

int FilesIn(const std::string& folder) {
  WIN32_FIND_DATAA found{};
  HANDLE first = ::FindFirstFileA((folder + "\\*").c_str(), &found);
  if (first == INVALID_HANDLE_VALUE) return 0;
  UniqueFind find(first);
  int files = 0;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
  } while (::FindNextFileA(find.get(), &found));
  return files;
}

void PrintTimes(const char* what, const std::vector<double>& ms, bool rate = true) {
  Summary s = Summarize(ms);
  std::printf("%-12s median %7.2f ms   p95 %7.2f ms   max %7.2f ms", what, s.median, s.p95, s.max);
  if (rate) std::printf("   %6.1f moves/s at the median", 1000.0 / s.median);
  std::printf("\n");
}

void PrintChecks(const char* what, const Checks& c) {
  std::printf("%-12s outline navy %d/%d, picture inside %d/%d, old edge gone %d/%d", what, c.outline,
              c.moves, c.inside, c.moves, c.restored, c.restoredOf);
  if (c.frames) std::printf(", screen as a whole repaint %d/%d", c.framesSame, c.frames);
  std::printf("\n");
}

int Run(int moves) {
  // Closing the overlay brings the main window back and would save a finished selection:
  // the main window is there, with an earlier capture and a folder of our own, saving
  // automatically, so that a wrong save shows as a file instead of waiting on a dialog.
  std::string folder = MakeTempFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "no temporary folder\n");
    return 1;
  }
  frmMain& main = frmMain::Instance();
  main.Load();
  main.lblSaveTo.SetCaption(folder);
  main.Option1.SetValue(true);
  main.Option2.SetValue(false);

  main.picScreen.SetPicture(modKestrand::GrabEntireScreen());
  // The overlay's own grab of the screen, as the program gives it; and the screen as it
  // was, which the overlay must show exactly.
  frmCaptureRectangle& form = frmCaptureRectangle::Instance();
  form.SetPicture(modKestrand::GrabEntireScreen());
  form.ShowAids = false;  // the frozen screen alone until the drags
  // Every monitor: the overlay covers the desktop's bounds.
  const RECT desktop = modMonitors::Desktop();
  const int screenWidth = desktop.right - desktop.left, screenHeight = desktop.bottom - desktop.top;
  Pixels before = Overlay::ReadScreen(desktop.left, desktop.top, screenWidth, screenHeight);
  bool palette = false;
  {
    WindowDC screenDC(nullptr, WindowDC::Area::Client);
    palette = (::GetDeviceCaps(screenDC.get(), RASTERCAPS) & RC_PALETTE) != 0;
  }
  form.Show();
  for (int i = 0; i < 100 && !form.Visible(); ++i) {
    forms::DoEvents();
    ::Sleep(10);
  }
  Overlay overlay;
  RECT client{};
  ::GetClientRect(overlay.hwnd(), &client);
  if (!form.Visible() || client.right < 200 || client.bottom < 200) {
    std::fprintf(stderr, "the overlay did not show over the screen\n");
    return 1;
  }
  overlay.ReachDisplay(POINT{0, 0});
  // The frozen screen as the overlay shows it, before any drag: the screen as it was, pixel
  // for pixel, where the window covers the screen.
  Pixels picture = overlay.ReadClient();
  POINT clientOrigin{0, 0};
  ::ClientToScreen(overlay.hwnd(), &clientOrigin);
  int frozenWrong = 0, frozenOf = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      int sx = x + clientOrigin.x - desktop.left, sy = y + clientOrigin.y - desktop.top;
      if (sx < 0 || sy < 0 || sx >= screenWidth || sy >= screenHeight) continue;
      ++frozenOf;
      frozenWrong += picture.at(x, y) != before.at(sx, sy);
    }

  POINT start{client.right / 20, client.bottom / 20};
  std::vector<POINT> path = DragPath(start, client.right, client.bottom, moves);

  // The cost of reaching the display alone, with nothing drawn.
  std::vector<double> roundTrips;
  for (int i = 0; i < moves; ++i) {
    double began = Now();
    overlay.ReachDisplay(start);
    roundTrips.push_back(Now() - began);
  }

  Checks checks, aidChecks, naiveChecks;
  std::vector<double> strips = Drag(overlay, picture, start, path, false, checks);
  form.ShowAids = true;
  std::vector<double> aids = Drag(overlay, picture, start, path, false, aidChecks);
  int aidsShown = form.LabelPlace() && form.MagnifierPlace();
  form.ShowAids = false;
  std::vector<double> naive = Drag(overlay, picture, start, path, true, naiveChecks);
  form.ShowAids = true;

  form.Unload();
  forms::DoEvents();
  int saved = FilesIn(folder);
  main.Hide();

  std::printf("screen:      %ld x %ld\n", client.right, client.bottom);
  std::printf("moves:       %d per pass\n", moves);
  PrintTimes("outline:", strips);
  PrintTimes("aids:", aids);
  PrintTimes("whole:", naive);
  PrintTimes("round trip:", roundTrips, false);
  std::printf("frozen:      %d of %d pixels unlike the screen before the overlay%s\n", frozenWrong, frozenOf,
              palette ? " (a palette display)" : "");
  PrintChecks("checks:", checks);
  PrintChecks("  aids:", aidChecks);
  PrintChecks("  whole:", naiveChecks);
  std::printf("aids shown:  %s\n", aidsShown ? "the size label and the magnifier" : "NONE");
  std::printf("saved files: %d\n", saved);

  ::RemoveDirectoryA(folder.c_str());  // empty when all went well; kept otherwise, to look at
  // On a palette display the colours are read through the system palette of the moment,
  // which showing the overlay may change: there the count is told, not held against it.
  bool frozenPassed = frozenOf > 0 && (frozenWrong == 0 || palette);
  return frozenPassed && checks.Passed() && aidChecks.Passed() && naiveChecks.Passed() && aidsShown && saved == 0
             ? 0
             : 1;
}

// From the Print Screen key (its message to the main window, as the system posts it) until
// the overlay shows the frozen desktop on the display; each round beside the floor's grab of
// the same desktop and the floor's showing of that grab, in turn first and second.
int Freeze(int rounds, bool shown) {
  frmMain& main = frmMain::Instance();
  main.Show();
  frmCaptureRectangle& form = frmCaptureRectangle::Instance();
  std::vector<double> freezes, grabs, shows, over, overBoth;
  int shownRight = 0, floorShownRight = 0;
  // The main window back where it waits (the overlay's end shows it) and the screen settled,
  // as between two presses; before the floor's round as before ours.
  auto settle = [&main, shown] {
    if (!shown) main.SetWindowState(forms::vbMinimized);  // in the notification area
    for (int i = 0; i < 20; ++i) {
      forms::DoEvents();
      ::Sleep(10);
    }
  };
  for (int round = 0; round <= rounds; ++round) {  // round 0 untimed
    settle();
    double grab = 0;
    bench::FloorShown floorShown;
    auto floorRound = [&grab, &floorShown, &settle] {
      bench::FloorPicture floor;
      double began = Now();
      if (!bench::FloorGrab(floor)) return;
      grab = Now() - began;
      floorShown = bench::FloorShow(floor);
      settle();
    };
    if (round % 2) floorRound();
    double began = Now();
    ::PostMessageA(main.hwnd(), WM_HOTKEY, modHotKeys::PrintScreen, MAKELPARAM(0, VK_SNAPSHOT));
    for (DWORD start = ::GetTickCount(); !form.Visible() && ::GetTickCount() - start < 5000;) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
      forms::DoEvents();
    }
    if (!form.Visible()) {
      std::fprintf(stderr, "Print Screen brought no overlay\n");
      return 1;
    }
    Overlay overlay;
    RECT client{};
    ::GetClientRect(overlay.hwnd(), &client);
    POINT middle{client.right / 2, client.bottom / 2};
    COLORREF onDisplay = overlay.ReachDisplay(middle);
    double ms = Now() - began;
    // What the overlay shows is its frozen picture.
    Pixels picture;
    {
      WindowDC screen(nullptr, WindowDC::Area::Client);
      picture = ReadBitmap(screen.get(), form.GetPicture().Bitmap());
    }
    shownRight += picture.width > middle.x && picture.height > middle.y && picture.at(middle.x, middle.y) == onDisplay;
    form.Unload();
    if (round % 2 == 0) {
      settle();
      floorRound();
    }
    floorShownRight += floorShown.ms >= 0 && floorShown.onDisplay == floorShown.inGrab;
    if (round == 0) continue;
    freezes.push_back(ms);
    grabs.push_back(grab);
    shows.push_back(floorShown.ms);
    over.push_back(ms - grab);
    overBoth.push_back(ms - grab - floorShown.ms);
  }
  main.Hide();
  RECT desktop = modMonitors::Desktop();
  std::printf("desktop:     %ld x %ld\n", desktop.right - desktop.left, desktop.bottom - desktop.top);
  std::printf("rounds:      %d, the main window %s\n", rounds, shown ? "shown" : "in the notification area");
  PrintTimes("freeze:", freezes, false);
  PrintTimes("floor grab:", grabs, false);
  PrintTimes("floor show:", shows, false);
  PrintTimes("over grab:", over, false);
  PrintTimes("over both:", overBoth, false);
  std::printf("shown:       %d of %d rounds showed the frozen picture\n", shownRight, rounds + 1);
  std::printf("floor shown: %d of %d rounds showed the floor's grab\n", floorShownRight, rounds + 1);
  return shownRight == rounds + 1 && floorShownRight == rounds + 1 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Pictures are OLE picture objects.
  if (FAILED(::OleInitialize(nullptr))) {
    std::fprintf(stderr, "OleInitialize failed\n");
    return 1;
  }
  forms::OnLastFormUnloaded = nullptr;  // the program ends here, not when a form closes
  int moves = 300, freeze = 0;
  bool shown = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--moves") && i + 1 < argc) {
      moves = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--freeze") && i + 1 < argc) {
      freeze = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--shown")) {
      shown = true;
    } else {
      std::fprintf(stderr, "usage: bench_overlay_redraw [--moves N | --freeze N [--shown]]\n");
      return 2;
    }
  }
  if (moves < 20) moves = 20;
  int status = freeze > 0 ? Freeze(freeze, shown) : Run(moves);
  ::OleUninitialize();
  return status;
}
