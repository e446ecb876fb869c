// Editor window benchmark: the real editor's window on a picture of the display's size, driven
// by window messages as the pointer and the keys would drive it.
//
//   bench_editor_window [--runs N] [--moves N] [--marks N] [--edits N] [--opens N]
//
// open     from a capture handed to the editor until the display shows the editor's picture
//          (a pixel of the canvas read back from the screen, which the X server answers after
//          everything sent before it), beside the floor's showing of a picture of the same
//          size in a bare window (bench::FloorShow); median and least of N runs. As in the
//          program, the editor's window was made ahead (frmEditor::MakeAhead) while nobody
//          waited; the first line times one made at the opening too.
// moves    with N marks of every tool on the picture (10), drawing a rectangle, an arrow and
//          a freehand line: per pointer move until the canvas's repaint is on the display
//          (median and p95); then the canvas as the moves left it against a whole repaint
// memory   the process's private bytes before the editor opened, after it opened with the
//          marks, and after N more edits (moves, restyles, and ten deletes each undone), in
//          pictures' worth (the display's size at 32 bits); then the editor opened and closed
//          N times: the private bytes after against before
#include <windows.h>
#include <ole2.h>
#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/canvas.h"
#include "editor/toolbox.h"
#include "editor_marks.h"
#include "editorwindow/frmEditor.h"
#include "floor.h"
#include "forms/app.h"
#include "handles/handle.h"
#include "timing.h"

namespace {

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Private memory as the capture benchmark reads it: PagefileUsage is PrivateUsage on
// Windows, and the figure Wine fills in.
double PrivateMiB() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
  const SIZE_T bytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

double P95(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[static_cast<size_t>(std::ceil(0.95 * static_cast<double>(ms.size()))) - 1];  // nearest rank
}
double Least(const std::vector<double>& ms) { return *std::min_element(ms.begin(), ms.end()); }

struct Screen {
  int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
};

// The canvas's middle on the screen.
POINT Middle(HWND canvas) {
  RECT client{};
  ::GetClientRect(canvas, &client);
  POINT middle{client.right / 2, client.bottom / 2};
  ::ClientToScreen(canvas, &middle);
  return middle;
}

// An editor opened on `capture` (the one made ahead, if any) until the display shows it; the
// time in ms, -1 on failure. `shown` and `settled` get the canvas's middle as the display
// showed it then and after a whole repaint.
double OpenShown(std::unique_ptr<frmEditor>& opened, const picture::Picture& capture, COLORREF& shown,
                 COLORREF& settled) {
  handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
  std::string problem;
  const double start = bench::Now();
  opened = frmEditor::Take();
  frmEditor& editor = *opened;
  if (!editor.Open(capture, frmEditor::Source::Preview, ::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), problem)) {
    std::fprintf(stderr, "the editor did not open: %s\n", problem.c_str());
    return -1;
  }
  ::UpdateWindow(editor.hwnd());
  ::UpdateWindow(editor.canvas.hwnd());
  ::GdiFlush();
  Pump();
  const POINT middle = Middle(editor.canvas.hwnd());
  shown = ::GetPixel(screen.get(), middle.x, middle.y);
  const double ms = bench::Now() - start;
  ::RedrawWindow(editor.canvas.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ::GdiFlush();
  settled = ::GetPixel(screen.get(), middle.x, middle.y);
  return ms;
}

void Close(std::unique_ptr<frmEditor>& editor) {
  editor->Discard();
  editor.reset();
  Pump();
}

// What the program does once an editor has shown.
void MakeAhead() {
  frmEditor::MakeAhead();
  Pump();
}

// The canvas's pixels on the screen.
std::vector<uint32_t> CanvasOnScreen(HWND canvas) {
  RECT client{};
  ::GetClientRect(canvas, &client);
  POINT origin{0, 0};
  ::ClientToScreen(canvas, &origin);
  editor::Canvas shown = editor::Canvas::Make(client.right, client.bottom);
  handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
  handles::UniqueDC memory(::CreateCompatibleDC(screen.get()));
  if (!shown || !memory) return {};
  {
    handles::Selection selected(memory.get(), shown.Bitmap());
    ::BitBlt(memory.get(), 0, 0, client.right, client.bottom, screen.get(), origin.x, origin.y, SRCCOPY);
  }
  std::vector<uint32_t> pixels;
  const editor::draw::Surface rows = shown.Pixels();
  for (int y = 0; y < rows.height; ++y) pixels.insert(pixels.end(), rows.Row(y), rows.Row(y) + rows.width);
  return pixels;
}

LPARAM At(POINT client) { return MAKELPARAM(client.x, client.y); }

// A mark of `key`'s tool drawn across the canvas by `moves` pointer moves, each timed until
// the repaint is on the display; the mark is taken back afterwards.
std::vector<double> Draw(frmEditor& editor, char key, int moves) {
  HWND canvas = editor.canvas.hwnd();
  handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
  editor.canvas.Interaction().SetTool(key);
  RECT client{};
  ::GetClientRect(canvas, &client);
  POINT at{client.right / 6, client.bottom / 6};
  ::SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, At(at));
  std::vector<double> ms;
  for (int i = 0; i < moves; ++i) {
    // Down and right, in a zigzag for the freehand line.
    at.x += std::max(1, static_cast<int>(client.right * 2 / 3 / moves));
    at.y += std::max(1, static_cast<int>(client.bottom * 2 / 3 / moves)) + (i % 2 ? -3 : 3);
    const double start = bench::Now();
    ::SendMessageW(canvas, WM_MOUSEMOVE, MK_LBUTTON, At(at));
    ::UpdateWindow(canvas);
    ::GdiFlush();
    POINT onScreen = at;
    ::ClientToScreen(canvas, &onScreen);
    ::GetPixel(screen.get(), onScreen.x, onScreen.y);
    ms.push_back(bench::Now() - start);
  }
  ::SendMessageW(canvas, WM_LBUTTONUP, 0, At(at));
  Pump();
  return ms;
}

int Run(int runs, int moves, int perTool, int edits, int opens) {
  const Screen screen;
  std::printf("display %dx%d, picture %dx%d\n", screen.width, screen.height, screen.width, screen.height);
  picture::Picture capture = bench::PatternCapture(screen.width, screen.height);
  if (!capture) return 1;
  std::unique_ptr<frmEditor> editor;

  // Open, beside the floor's showing: with the window made ahead, and made at the opening.
  for (bool ahead : {true, false}) {
    std::vector<double> ours, floor;
    int unsettled = 0;
    for (int run = 0; run < runs; ++run) {
      bench::FloorPicture grab;
      if (!bench::FloorGrab(grab)) return 1;
      const bench::FloorShown floorShown = bench::FloorShow(grab);
      if (floorShown.ms < 0) return 1;
      floor.push_back(floorShown.ms);
      if (ahead) MakeAhead();
      COLORREF shown = CLR_INVALID, settled = CLR_INVALID;
      const double ms = OpenShown(editor, capture, shown, settled);
      if (ms < 0) return 1;
      ours.push_back(ms);
      unsettled += shown != settled;
      Close(editor);
    }
    std::printf("open%s: editor median %.1f ms, least %.1f; floor's showing median %.1f ms, least %.1f; "
                "editor - floor %.1f ms (%d runs, %d read before the canvas was whole)\n",
                ahead ? "" : " (window made then)", bench::Median(ours), Least(ours), bench::Median(floor),
                Least(floor), bench::Median(ours) - bench::Median(floor), runs, unsettled);
  }

  // Drawing over marks.
  const double pictureMiB = static_cast<double>(screen.width) * screen.height * 4 / (1024.0 * 1024.0);
  const double before = PrivateMiB();
  COLORREF shown = CLR_INVALID, settled = CLR_INVALID;
  if (OpenShown(editor, capture, shown, settled) < 0) return 1;
  editor::Document& document = editor->canvas.Document();
  bench::AddMarks(document, perTool);
  editor->canvas.ShowChanges();
  ::UpdateWindow(editor->canvas.hwnd());
  const size_t marks = document.Count();
  for (char key : {'R', 'A', 'F'}) {
    const std::vector<double> ms = Draw(*editor, key, moves);
    const std::vector<uint32_t> left = CanvasOnScreen(editor->canvas.hwnd());
    ::RedrawWindow(editor->canvas.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::GdiFlush();
    const std::vector<uint32_t> whole = CanvasOnScreen(editor->canvas.hwnd());
    size_t differ = 0;
    for (size_t i = 0; i < std::min(left.size(), whole.size()); ++i) differ += left[i] != whole[i];
    std::printf("moves: drawing %-9s over %zu marks at zoom %.3f: median %.2f ms, p95 %.2f ms (%d moves); "
                "%zu pixels of the canvas differ from a whole repaint\n",
                editor::ToolFor(key)->name, marks, editor->canvas.View().Zoom(), bench::Median(ms), P95(ms), moves,
                differ);
    document.Undo();
    editor->canvas.ShowChanges();
  }

  // Edits: moves of one mark after another, every tenth a restyle, ten deletes each undone.
  const double opened = PrivateMiB();
  for (int i = 0; i < edits; ++i) {
    const editor::MarkId id = document.IdAt(static_cast<size_t>(i) % document.Count());
    if (i % 50 == 25) {
      document.Delete({id});
      editor->canvas.ShowChanges();
      document.Undo();
    } else if (i % 10 == 5) {
      editor::Style style = document.Find(id)->GetStyle();
      style.width = style.width == 3 ? 5 : 3;
      document.Restyle({id}, style);
    } else {
      document.Move({id}, 3, 2);
    }
    editor->canvas.ShowChanges();
    ::UpdateWindow(editor->canvas.hwnd());
    if (i % 50 == 0) Pump();
  }
  const double edited = PrivateMiB();
  Close(editor);
  std::printf("memory: private %.1f MiB before, %.1f with the editor open and its %zu marks, %.1f after %d edits: "
              "the editor holds %.2f pictures' worth (a picture %.1f MiB)\n",
              before, opened, marks, edited, edits, (edited - before) / pictureMiB, pictureMiB);

  // Opening and closing.
  const double beforeOpens = PrivateMiB();
  for (int i = 0; i < opens; ++i) {
    MakeAhead();
    if (OpenShown(editor, capture, shown, settled) < 0) return 1;
    Close(editor);
  }
  frmEditor::DropAhead();
  const double afterOpens = PrivateMiB();
  std::printf("opens: private %.1f MiB before %d opens and closes, %.1f after (%+.1f MiB)\n", beforeOpens, opens,
              afterOpens, afterOpens - beforeOpens);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 10, moves = 200, perTool = 10, edits = 500, opens = 100;
  for (int i = 1; i < argc; i += 2) {
    int* value = i + 1 == argc                      ? nullptr
                 : !std::strcmp(argv[i], "--runs")  ? &runs
                 : !std::strcmp(argv[i], "--moves") ? &moves
                 : !std::strcmp(argv[i], "--marks") ? &perTool
                 : !std::strcmp(argv[i], "--edits") ? &edits
                 : !std::strcmp(argv[i], "--opens") ? &opens
                                                    : nullptr;
    if (!value) {
      std::fprintf(stderr, "usage: bench_editor_window [--runs N] [--moves N] [--marks N] [--edits N] [--opens N]\n");
      return 2;
    }
    *value = std::max(1, std::atoi(argv[i + 1]));
  }
  if (FAILED(::OleInitialize(nullptr))) return 1;
  forms::OnLastFormUnloaded = nullptr;  // the program ends here, not when the editor closes
  return Run(runs, moves, perTool, edits, opens);
}
