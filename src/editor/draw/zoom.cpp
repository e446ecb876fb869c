#include "editor/draw/zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace editor::draw {

namespace {

using Span = ZoomedColumns::Span;
using Piece = ZoomedColumns::Piece;

// Along one axis, the picture pixels under one window pixel: at least one, cut to the
// picture's `size`; `to` <= `from` where the window pixel shows none of the picture.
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

namespace {

// Sums of pixels' channels, red and blue side by side in 16 bits each, green in its own
// place: the pixels under a window pixel (at most 9 x 9, the view zooms out to 1/8 at most)
// add without one channel reaching into the next, in 32-bit words in either build.
struct Sum {
  std::uint32_t redBlue = 0, green = 0;
  static Sum Of(std::uint32_t pixel) { return Sum{pixel & 0xFF00FFu, pixel & 0xFF00u}; }
  Sum& operator+=(const Sum& other) {
    redBlue += other.redBlue;
    green += other.green;
    return *this;
  }
  // The average, `scale` being 65536 / the count of pixels, rounded to the nearest.
  std::uint32_t Average(std::uint32_t scale) const {
    const auto mean = [scale](std::uint32_t total) { return (total * scale + 32768) >> 16; };
    return mean(redBlue >> 16) << 16 | mean(green >> 8) << 8 | mean(redBlue & 0xFFFFu);
  }
};

// The columns in pieces, from the left: stretches of columns that show one picture pixel
// each, the next ones along (zoomed out a little, all but one in many; at actual size, all),
// and single columns that show none of the picture or several pixels across. In order, so
// that a row is read once from left to right.
std::vector<Piece> Pieces(const std::vector<Span>& spans) {
  std::vector<Piece> pieces;
  for (size_t x = 0; x < spans.size(); ++x) {
    if (spans[x].to - spans[x].from != 1) {
      pieces.push_back(Piece{x, 1, -1});
      continue;
    }
    Piece* last = pieces.empty() ? nullptr : &pieces.back();
    if (last && last->from >= 0 && last->from + static_cast<int>(last->count) == spans[x].from)
      ++last->count;
    else
      pieces.push_back(Piece{x, 1, spans[x].from});
  }
  return pieces;
}

}  // namespace

ZoomedColumns::ZoomedColumns(const Zoomed& view, LONG left, LONG right)
    : view_(view), columns_(Spans(left, right, view.zoom, view.originX, view.picture.cx)), pieces_(Pieces(columns_)) {
  const int widest = static_cast<int>(std::ceil(1 / view.zoom)) + 1;
  reciprocal_.resize(static_cast<size_t>(widest * widest) + 1);
  for (size_t n = 1; n < reciprocal_.size(); ++n) reciprocal_[n] = static_cast<std::uint32_t>(65536 / n);
  first_ = view.picture.cx;
  for (const Span& column : columns_)
    if (column.to > column.from) first_ = std::min(first_, column.from), last_ = std::max(last_, column.to);
}

void ZoomedColumns::Show(const Surface& source, POINT at, LONG top, LONG bottom, const Surface& out,
                         std::uint32_t background) const {
  const std::vector<Span> rows = Spans(top, bottom, view_.zoom, view_.originY, view_.picture.cy);
  std::vector<Sum> sums(static_cast<size_t>(std::max(0, last_ - first_)));  // down a window row
  for (size_t y = 0; y < rows.size(); ++y) {
    const Span row = rows[y];
    std::uint32_t* to = out.Row(static_cast<int>(y));
    if (row.to <= row.from) {
      std::fill(to, to + columns_.size(), background);
      continue;
    }
    // The picture row under this window row, addressed by picture column; under a window row
    // that covers several, their sums column by column.
    const int height = row.to - row.from;
    const std::uint32_t* line = source.Row(row.from - at.y) - at.x;
    if (height > 1) {
      for (int sx = first_; sx < last_; ++sx) sums[static_cast<size_t>(sx - first_)] = Sum::Of(line[sx]);
      for (int i = 1; i < height; ++i) {
        const std::uint32_t* next = source.Row(row.from + i - at.y) - at.x;
        for (int sx = first_; sx < last_; ++sx) sums[static_cast<size_t>(sx - first_)] += Sum::Of(next[sx]);
      }
    }
    const auto sumOf = [&](int sx) { return height > 1 ? sums[static_cast<size_t>(sx - first_)] : Sum::Of(line[sx]); };
    for (const Piece& piece : pieces_) {
      if (piece.from < 0) {
        const Span column = columns_[piece.x];
        if (column.to <= column.from) {
          to[piece.x] = background;
          continue;
        }
        Sum sum;
        for (int sx = column.from; sx < column.to; ++sx) sum += sumOf(sx);
        to[piece.x] = sum.Average(reciprocal_[static_cast<size_t>((column.to - column.from) * height)]);
      } else if (height > 1) {
        const std::uint32_t scale = reciprocal_[static_cast<size_t>(height)];
        for (size_t i = 0; i < piece.count; ++i) to[piece.x + i] = sumOf(piece.from + static_cast<int>(i)).Average(scale);
      } else if (piece.count > 8) {
        std::memcpy(to + piece.x, line + piece.from, piece.count * 4);
      } else {
        for (size_t i = 0; i < piece.count; ++i) to[piece.x + i] = line[piece.from + static_cast<int>(i)];
      }
    }
  }
}

void ShowZoomed(const Zoomed& view, const Surface& source, POINT at, const RECT& area, const Surface& out,
                std::uint32_t background) {
  ZoomedColumns(view, area.left, area.right).Show(source, at, area.top, area.bottom, out, background);
}

}  // namespace editor::draw
