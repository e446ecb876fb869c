// Editor flattening benchmark: a picture of a 4K monitor (or any size) with 100 marks, ten of
// every tool at sizes a user draws them, flattened into one picture as a save does.
//
//   bench_editor_flatten [--size WxH] [--runs N] [--out FILE.bmp] [--marks N]
//
// --marks: how many marks of each tool (10).
//
// Prints the median and the least time of:
//   flatten    every mark drawn afresh onto a copy of the capture (Flatten)
//   kept       the picture from the composite that edits keep up to date, as a save takes it
//              (Composite::ToPicture): one copy of the pixels
//   take       the same handed over without a copy, for a save that ends the editing
//              (Composite::Take), the composite made again afterwards (not timed)
//   move       one mark moved by a pixel and the composite brought up to date (Update)
//   copy       the copy of the capture's pixels alone, the part that no mark changes
//   save       the picture with its marks written to a bitmap file and to a PNG file as the
//              editor's Save writes it (the kept picture copied, then the file), beside the
//              capture written unedited and the same pixels as the edited written as a picture
//              of their own (a PNG's time depends on the pixels), in turns; the editor's save
//              against each of those plus the flattening ("kept")
// and each tool's share of drawing every mark. Then drawing a rectangle, an arrow and a
// freehand line over the marks, as the window will: per pointer move, what changed is copied
// from the composite into a frame of the window's pixels (at actual size) and the mark being
// drawn painted over it (median and p95 per move; the frame's way to the screen not counted);
// and dragging a 1000 x 1000 pixelate and blur area by the Select tool, the same way. Last,
// a quarter turn of the whole picture with its marks, a crop of all but a 10-pixel border and
// its undo, each alone and with the composite brought up to date (median per step); a resize
// to half, a 10-pixel border and a 20-pixel shadow, and their undos, the same way: a resize's
// undo makes the picture as opened again and redoes every earlier change of the whole picture
// (here the turns before it), and once more on a document with no change before the resize.
// --out writes the flattened picture, to look at.
#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/document.h"
#include "editor/draw/surfacepainter.h"
#include "editor/flatten.h"
#include "editor/interaction.h"
#include "editor/toolbox.h"
#include "editor_marks.h"
#include "save/modBrowse.h"
#include "timing.h"

int main(int argc, char** argv) {
  int width = 3840, height = 2160, runs = 20, perTool = 10;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return 2;
    } else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--marks") && i + 1 < argc) {
      perTool = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: bench_editor_flatten [--size WxH] [--runs N] [--out FILE.bmp] [--marks N]\n");
      return 2;
    }
  }
  ::OleInitialize(nullptr);
  picture::Picture capture = bench::PatternCapture(width, height);
  std::string problem;
  auto document = editor::Document::Open(capture, problem);
  if (!document) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  bench::AddMarks(*document, perTool);

  editor::Composite composite = editor::Composite::Of(*document, problem);
  if (!composite) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  std::vector<double> flatten, kept, take, move, copy;
  picture::Picture flat;
  for (int run = 0; run < runs; ++run) {
    double start = bench::Now();
    flat = editor::Flatten(*document, problem);
    flatten.push_back(bench::Now() - start);
    start = bench::Now();
    picture::Picture saved = composite.ToPicture(*document, problem);
    kept.push_back(bench::Now() - start);
    if (!flat || !saved) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      return 1;
    }
    start = bench::Now();
    picture::Picture taken = std::move(composite).Take(*document, problem);
    take.push_back(bench::Now() - start);
    composite = editor::Composite::Of(*document, problem);
    if (!taken || !composite) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      return 1;
    }
    const editor::MarkId id = document->Count() ? document->IdAt(static_cast<size_t>(run) % document->Count()) : 0;
    start = bench::Now();
    document->Move({id}, 1, 0);
    composite.Update(*document);
    move.push_back(bench::Now() - start);
    start = bench::Now();
    editor::Canvas bare = document->Base().Copy();
    copy.push_back(bench::Now() - start);
  }
  auto least = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
  std::printf("%dx%d with %zu marks, %d runs (median / least, ms):\n", width, height, document->Count(), runs);
  std::printf("  flatten %.1f / %.1f   kept %.1f / %.1f   take %.2f / %.2f   move %.2f / %.2f   copy %.1f / %.1f\n",
              bench::Median(flatten), least(flatten), bench::Median(kept), least(kept), bench::Median(take), least(take),
              bench::Median(move), least(move), bench::Median(copy), least(copy));
  // Saves in turns, into a file deleted after each: the capture unedited, the flattened pixels
  // as a picture of their own (the same pixels, for the coder's share), and the editor's save.
  {
    char folder[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "bench_editor_save_" + std::to_string(::GetCurrentProcessId());
    for (const modBrowse::FileType* type : {&modBrowse::BitmapFile, &modBrowse::PngFile}) {
      std::vector<double> unedited, same, edited;
      auto timed = [&](std::vector<double>& into, auto save) {
        const double start = bench::Now();
        const bool ok = save();
        into.push_back(bench::Now() - start);
        ::DeleteFileA(path.c_str());
        return ok;
      };
      auto plain = [&] { return type->Write(capture, path).ok; };
      auto flattened = [&] { return type->Write(flat, path).ok; };
      auto marked = [&] {
        const picture::Picture picture = composite.ToPicture(*document, problem);  // as frmEditor::Write
        return picture && type->Write(picture, path).ok;
      };
      for (int run = 0; run < runs; ++run) {
        const bool ok = run % 2 ? timed(edited, marked) && timed(same, flattened) && timed(unedited, plain)
                                : timed(unedited, plain) && timed(same, flattened) && timed(edited, marked);
        if (!ok) {
          std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), problem.c_str());
          return 1;
        }
      }
      const double withMarks = bench::Median(edited);
      std::printf("  save to a %s file: the capture %.1f ms, the same pixels as the edited %.1f, the editor's save "
                  "%.1f; the editor's / (the capture's + kept) %.2f, / (the same pixels' + kept) %.2f\n",
                  type->extension, bench::Median(unedited), bench::Median(same), withMarks,
                  withMarks / (bench::Median(unedited) + bench::Median(kept)),
                  withMarks / (bench::Median(same) + bench::Median(kept)));
    }
  }
  // Where the time goes: each tool's ten marks drawn onto one canvas.
  editor::Canvas canvas = document->Base().Copy();
  editor::draw::SurfacePainter painter(canvas.Pixels());
  for (const editor::Tool& tool : editor::Tools()) {
    double start = bench::Now();
    for (size_t i = 0; i < document->Count(); ++i)
      if (document->At(i).Key() == tool.key) document->At(i).Draw(painter, editor::DrawContext{});
    std::printf("  %-14s %6.2f ms\n", tool.name, bench::Now() - start);
  }
  // Per pointer move while drawing.
  editor::Canvas frame = composite.Pixels(*document).Copy();
  if (!frame) return 1;
  editor::Interaction pointer(*document);
  // The frame shown again where things changed, box by box as the window repaints them.
  auto showChanges = [&](const editor::Mark* drawing) {
    std::vector<RECT> changed = pointer.TakeChanged();
    changed.push_back(composite.Update(*document));
    for (const RECT& area : changed) composite.Show(*document, frame, area, drawing);
  };
  for (char key : {'R', 'A', 'F'}) {
    pointer.SetTool(key);
    std::vector<double> moves;
    editor::PointF at{static_cast<float>(width) / 5, static_cast<float>(height) / 5};
    pointer.Down(at, {});
    pointer.TakeChanged();
    for (int i = 0; i < 300; ++i) {
      at = editor::PointF{at.x + 7, at.y + 3};
      const double start = bench::Now();
      pointer.Move(at);
      showChanges(pointer.Drawing());
      moves.push_back(bench::Now() - start);
    }
    pointer.Cancel();
    std::sort(moves.begin(), moves.end());
    std::printf("  drawing %-9s per move: median %.2f ms, p95 %.2f ms (%zu moves)\n", editor::ToolFor(key)->name,
                bench::Median(moves), moves[moves.size() * 95 / 100], moves.size());
  }
  // Per pointer move while a 1000 x 1000 pixelate or blur area is dragged across the marks:
  // the area drawn again from its new ring, and what it left uncovered.
  pointer.SetTool(0);
  for (char key : {'P', 'B'}) {
    auto area = editor::MakeMark(key, editor::ToolFor(key)->start());
    const editor::PointF corner{static_cast<float>(width) / 4, static_cast<float>(height) / 4};
    area->Start(corner);
    area->Move(editor::PointF{corner.x + 1000, corner.y + 1000});
    area->End();
    const editor::MarkId id = document->Add(std::move(area));
    composite.Update(*document);
    editor::PointF at{corner.x + 500, corner.y + 500};
    pointer.Down(at, {});
    pointer.TakeChanged();
    std::vector<double> moves;
    for (int i = 0; i < 300; ++i) {
      at = editor::PointF{at.x + 3, at.y + (i % 2 ? 1.0f : 2.0f)};
      const double start = bench::Now();
      pointer.Move(at);
      showChanges(nullptr);
      moves.push_back(bench::Now() - start);
    }
    pointer.Up(at);
    document->Delete({id});
    composite.Update(*document);
    std::sort(moves.begin(), moves.end());
    std::printf("  dragging a 1000x1000 %-8s per move: median %.2f ms, p95 %.2f ms (%zu moves)\n",
                editor::ToolFor(key)->name, bench::Median(moves), moves[moves.size() * 95 / 100], moves.size());
  }
  // Turns alternate, so that the picture keeps its shape from run to run.
  std::vector<double> turn, turnShown, crop, cropShown, uncrop, uncropShown;
  auto step = [&](std::vector<double>& alone, std::vector<double>& shown, auto edit) {
    const double start = bench::Now();
    edit();
    alone.push_back(bench::Now() - start);
    composite.Update(*document);
    shown.push_back(bench::Now() - start);
  };
  for (int run = 0; run < runs; ++run) {
    step(turn, turnShown, [&] { document->Turn(run % 2 == 0); });
    step(crop, cropShown, [&] { document->Crop(RECT{10, 10, document->Width() - 10, document->Height() - 10}); });
    step(uncrop, uncropShown, [&] { document->Undo(); });
  }
  std::printf("  turn %.1f ms (shown %.1f)   crop %.1f ms (shown %.1f)   its undo %.1f ms (shown %.1f)\n",
              bench::Median(turn), bench::Median(turnShown), bench::Median(crop), bench::Median(cropShown),
              bench::Median(uncrop), bench::Median(uncropShown));
  // Each undone at once: the document keeps its shape from run to run.
  struct Timed {
    const char* name;
    std::function<void()> edit;
    std::vector<double> alone, shown, undone, undoneShown;
  };
  Timed changes[] = {
      {"resize to half", [&] { document->Resize(document->Width() / 2, document->Height() / 2); }, {}, {}, {}, {}},
      {"border 10", [&] { document->Border(10, RGB(255, 0, 0)); }, {}, {}, {}, {}},
      {"shadow 20", [&] { document->Shadow(20, RGB(255, 255, 255)); }, {}, {}, {}, {}},
  };
  for (int run = 0; run < runs; ++run)
    for (Timed& change : changes) {
      step(change.alone, change.shown, change.edit);
      step(change.undone, change.undoneShown, [&] { document->Undo(); });
    }
  for (const Timed& change : changes)
    std::printf("  %-15s %.1f ms (shown %.1f)   its undo %.1f ms (shown %.1f)\n", change.name,
                bench::Median(change.alone), bench::Median(change.shown), bench::Median(change.undone),
                bench::Median(change.undoneShown));
  std::printf("    (the resize's undo redoes the %d turns before it)\n", runs);
  {
    std::unique_ptr<editor::Document> fresh = editor::Document::Open(capture, problem);
    if (!fresh) return 1;
    std::vector<double> resize, undo;
    for (int run = 0; run < runs; ++run) {
      double start = bench::Now();
      fresh->Resize(fresh->Width() / 2, fresh->Height() / 2);
      resize.push_back(bench::Now() - start);
      start = bench::Now();
      fresh->Undo();
      undo.push_back(bench::Now() - start);
    }
    std::printf("  resize to half with nothing before it: %.1f ms, its undo %.1f ms\n", bench::Median(resize),
                bench::Median(undo));
  }
  if (!out.empty() && !picture::SavePicture(flat, out).ok) {
    std::fprintf(stderr, "could not write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
