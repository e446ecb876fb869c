#include "editor/draw/zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace editor::draw {

namespace {

// Along one axis, the picture pixels [from, to) under one window pixel: at least one, cut to
// the picture's `size`; `to` <= `from` where the window pixel shows none of the picture.
struct Span {
  int from, to;
};

Span Under(int window, double zoom, double origin, int size) {
  // In single precision, as the pointer's place is worked out (View::ToPicture): a pixel shows
  // what a click on it picks.
  const int from = static_cast<int>(std::floor(static_cast<float>(window / zoom + origin)));
  const int to = std::max(from + 1, static_cast<int>(std::floor(static_cast<float>((window + 1) / zoom + origin))));
  return Span{std::max(from, 0), std::min(to, size)};
}

std::vector<Span> Spans(int first, int last, double zoom, double origin, int size) {
  std::vector<Span> spans;
  spans.reserve(static_cast<size_t>(std::max(0, last - first)));
  for (int window = first; window < last; ++window) spans.push_back(Under(window, zoom, origin, size));
  return spans;
}

}  // namespace

RECT Zoomed::Under(const RECT& area) const {
  if (area.right <= area.left || area.bottom <= area.top) return RECT{};
  const Span left = draw::Under(area.left, zoom, originX, picture.cx);
  const Span right = draw::Under(area.right - 1, zoom, originX, picture.cx);
  const Span top = draw::Under(area.top, zoom, originY, picture.cy);
  const Span bottom = draw::Under(area.bottom - 1, zoom, originY, picture.cy);
  RECT pixels{left.from, top.from, right.to, bottom.to};
  if (pixels.right <= pixels.left || pixels.bottom <= pixels.top) return RECT{};
  return pixels;
}

void ShowZoomed(const Zoomed& view, const Surface& source, POINT at, const RECT& area, const Surface& out,
                std::uint32_t background) {
  const std::vector<Span> columns = Spans(area.left, area.right, view.zoom, view.originX, view.picture.cx);
  const std::vector<Span> rows = Spans(area.top, area.bottom, view.zoom, view.originY, view.picture.cy);
  // An average as a multiplication: 65536 / n for every count of pixels a window pixel can
  // cover, rounded to the nearest on the way back.
  const int widest = static_cast<int>(std::ceil(1 / view.zoom)) + 1;
  std::vector<std::uint32_t> reciprocal(static_cast<size_t>(widest * widest) + 1);
  for (size_t n = 1; n < reciprocal.size(); ++n) reciprocal[n] = static_cast<std::uint32_t>(65536 / n);
  for (size_t y = 0; y < rows.size(); ++y) {
    const Span row = rows[y];
    std::uint32_t* to = out.Row(static_cast<int>(y));
    if (row.to <= row.from) {
      std::fill(to, to + columns.size(), background);
      continue;
    }
    const int height = row.to - row.from;
    for (size_t x = 0; x < columns.size(); ++x) {
      const Span column = columns[x];
      if (column.to <= column.from) {
        to[x] = background;
        continue;
      }
      const int width = column.to - column.from;
      if (width == 1 && height == 1) {
        to[x] = source.Row(row.from - at.y)[column.from - at.x] & 0xFFFFFFu;
        continue;
      }
      std::uint32_t blue = 0, green = 0, red = 0;
      for (int sy = row.from; sy < row.to; ++sy) {
        const std::uint32_t* from = source.Row(sy - at.y) + (column.from - at.x);
        for (int sx = 0; sx < width; ++sx) {
          blue += from[sx] & 0xFF;
          green += (from[sx] >> 8) & 0xFF;
          red += (from[sx] >> 16) & 0xFF;
        }
      }
      const std::uint32_t scale = reciprocal[static_cast<size_t>(width * height)];
      to[x] = ((red * scale + 32768) >> 16) << 16 | ((green * scale + 32768) >> 16) << 8 | ((blue * scale + 32768) >> 16);
    }
  }
}

}  // namespace editor::draw
