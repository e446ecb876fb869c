/*
 * Builds the input the editor benchmarks share: a 32-bit screen-sized picture with a gradient in
 * every pixel, and the same marks of every tool on each run, placed by a fixed-seed generator so
 * that timings compare like with like.
 */
#include "editor_marks.h"

#include <windows.h>

#include "editor/toolbox.h"

namespace bench {

picture::Picture PatternCapture(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // A failed DIB section yields an empty picture, which callers test before use.
  if (!bitmap) return picture::Picture{};
  auto* pixel = static_cast<unsigned*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) *pixel++ = static_cast<unsigned>((x * 255 / width) << 16 | (y * 255 / height) << 8 | ((x ^ y) & 0xFF));
  return picture::Picture::FromHandles(bitmap, nullptr);
}

namespace {

// The same marks on every run: a small generator of our own, seeded.
struct Random {
  unsigned state = 12345;
  float Next(float from, float to) {
    // The state starts at 12345 on every run, so the sequence repeats; bits 8 to 23 map 0 to
    // `from` and 0xFFFF to `to`.
    state = state * 1103515245u + 12345u;
    return from + (to - from) * static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f;
  }
};

}  // namespace

void AddMarks(editor::Document& document, int perTool) {
  Random random;
  const float w = static_cast<float>(document.Width()), h = static_cast<float>(document.Height());
  for (const editor::Tool& tool : editor::Tools()) {
    for (int i = 0; i < perTool; ++i) {
      auto mark = tool.make(tool.start());
      // Corners stay 100 pixels inside the right and bottom edges, though the drag below can still
      // pass them.
      editor::PointF at{random.Next(0, w - 100), random.Next(0, h - 100)};
      mark->Start(at);
      if (tool.key == 'F' || tool.key == 'H') {
        // A scribble of 60 moves.
        editor::PointF p = at;
        for (int step = 0; step < 60; ++step) {
          // Each step drifts 4 pixels right on average and 0 down.
          p = editor::PointF{p.x + random.Next(-4, 12), p.y + random.Next(-8, 8)};
          mark->Move(p);
        }
      } else {
        mark->Move(editor::PointF{at.x + random.Next(60, 600), at.y + random.Next(40, 400)});
      }
      mark->End();
      mark->SetWords(L"A few words of text\nover two lines");
      document.Add(std::move(mark));
    }
  }
}

}  // namespace bench
