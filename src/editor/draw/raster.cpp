#include "editor/draw/raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace editor::draw {

namespace {

// Shapes are rasterised a band of rows at a time: the scratch stays small however large the
// shape, and is reused from band to band.
constexpr int kBandRows = 32;

std::uint8_t ToByte(float coverage) { return static_cast<std::uint8_t>(std::clamp(coverage, 0.0f, 1.0f) * 255 + 0.5f); }

// The part of `pixels` that lies on the surface; empty (right <= left) when none does.
RECT OnSurface(const Surface& surface, const RECT& pixels) {
  return RECT{std::max(pixels.left, 0L), std::max(pixels.top, 0L), std::min(pixels.right, static_cast<LONG>(surface.width)),
              std::min(pixels.bottom, static_cast<LONG>(surface.height))};
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// How much of the unit interval [at, at + 1] lies in [from, to].
float Overlap(float at, float from, float to) { return std::max(0.0f, std::min(at + 1, to) - std::max(at, from)); }

// Areas in the accumulation cells are whole numbers, a pixel's area being kOne: the sums run
// along every pixel of a row, and whole numbers are far quicker there than floating point
// (the 32-bit build's floating point converts slowly).
constexpr float kOne = 65536;

// Adds one edge's signed area to the accumulation rows of a band: `rows` rows of `width` + 2
// cells, the edge in the band's coordinates, between its sides (AccumulateClipped sees to
// that), its ends above or below the band as they may be. Run along a row, the sums give how
// much of each pixel lies inside (the method of font-rs and stb_truetype).
void AccumulateEdge(std::int32_t* cells, int width, int rows, PointF p0, PointF p1) {
  if (p0.y == p1.y) return;
  float direction = 1;
  if (p0.y > p1.y) {
    std::swap(p0, p1);
    direction = -1;
  }
  const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
  const float top = std::max(p0.y, 0.0f), bottom = std::min(p1.y, static_cast<float>(rows));
  if (top >= bottom) return;
  const float right = static_cast<float>(width);
  float x = p0.x + (top - p0.y) * dxdy;
  for (int y = static_cast<int>(top); y < rows && static_cast<float>(y) < bottom; ++y) {
    const float dy = std::min(static_cast<float>(y + 1), bottom) - std::max(static_cast<float>(y), top);
    const float xnext = x + dxdy * dy;
    const float d = dy * direction;
    const float x0 = std::clamp(std::min(x, xnext), 0.0f, right), x1 = std::clamp(std::max(x, xnext), 0.0f, right);
    x = xnext;
    std::int32_t* line = cells + static_cast<size_t>(y) * static_cast<size_t>(width + 2);
    auto add = [line](int at, float area) { line[at] += static_cast<std::int32_t>(area * kOne); };
    const float x0floor = std::floor(x0), x1ceil = std::ceil(x1);
    const int x0i = static_cast<int>(x0floor), x1i = static_cast<int>(x1ceil);
    if (x1i <= x0i + 1) {
      const float middle = 0.5f * (x0 + x1) - x0floor;
      add(x0i, d - d * middle);
      add(x0i + 1, d * middle);
      continue;
    }
    const float s = 1 / (x1 - x0);
    const float x0f = x0 - x0floor;
    const float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
    const float x1f = x1 - x1ceil + 1;
    const float am = 0.5f * s * x1f * x1f;
    add(x0i, d * a0);
    if (x1i == x0i + 2) {
      add(x0i + 1, d * (1 - a0 - am));
    } else {
      const float a1 = s * (1.5f - x0f);
      add(x0i + 1, d * (a1 - a0));
      const std::int32_t each = static_cast<std::int32_t>(d * s * kOne);
      for (int xi = x0i + 2; xi < x1i - 1; ++xi) line[xi] += each;
      const float a2 = a1 + static_cast<float>(x1i - x0i - 3) * s;
      add(x1i - 1, d * (1 - a2 - am));
    }
    add(x1i, d * am);
  }
}

// AccumulateEdge for an edge that may run beyond the band's sides: the parts beyond them are
// laid onto the side they are beyond, as upright edges, which is exact inside. (Pressing the
// whole edge's ends onto a side would bend it: a part of the picture drawn alone, as the
// editor redraws what an edit changed, would come out unlike the same part drawn whole.)
void AccumulateClipped(std::int32_t* cells, int width, int rows, PointF p0, PointF p1) {
  const float right = static_cast<float>(width);
  PointF cuts[4] = {p0, p0, p0, p1};
  int count = 1;
  auto crossing = [&](float x) {
    if ((p0.x < x && p1.x > x) || (p0.x > x && p1.x < x))
      cuts[count++] = PointF{x, p0.y + (x - p0.x) * (p1.y - p0.y) / (p1.x - p0.x)};
  };
  // In order along the edge: the side it meets first comes first.
  if (p0.x <= p1.x) {
    crossing(0);
    crossing(right);
  } else {
    crossing(right);
    crossing(0);
  }
  cuts[count++] = p1;
  for (int i = 1; i < count; ++i) {
    PointF a = cuts[i - 1], b = cuts[i];
    const float middle = (a.x + b.x) / 2;
    if (middle < 0) a.x = b.x = 0;
    if (middle > right) a.x = b.x = right;
    AccumulateEdge(cells, width, rows, a, b);
  }
}

// Blends the covered stretch of each row of a band.
void BlendBand(const Surface& surface, const RECT& band, const std::uint8_t* coverage, const Paint& paint) {
  const int width = band.right - band.left;
  for (int y = band.top; y < band.bottom; ++y) {
    const std::uint8_t* row = coverage + static_cast<size_t>(y - band.top) * static_cast<size_t>(width);
    int first = 0, last = width;
    while (first < last && !row[first]) ++first;
    while (last > first && !row[last - 1]) --last;
    if (first < last) BlendSpan(surface.Row(y) + band.left + first, row + first, last - first, paint);
  }
}

// The x-range of points within `radius` of the segment a-b on the level line at `y`;
// false when the line misses. The region is convex: its cut is one stretch, the hull of the
// cuts of the two end discs and of the band between them.
bool CapsuleCut(PointF a, PointF b, float radius, float y, float& left, float& right) {
  left = INFINITY;
  right = -INFINITY;
  auto disc = [&](PointF c) {
    float dy = y - c.y;
    if (std::abs(dy) > radius) return;
    float half = std::sqrt(radius * radius - dy * dy);
    left = std::min(left, c.x - half);
    right = std::max(right, c.x + half);
  };
  disc(a);
  disc(b);
  float length = Distance(a, b);
  if (length > 0) {
    float nx = -(b.y - a.y) / length * radius, ny = (b.x - a.x) / length * radius;
    const PointF corners[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    for (int i = 0; i < 4; ++i) {
      PointF p = corners[i], q = corners[(i + 1) % 4];
      if ((p.y <= y && q.y >= y) || (q.y <= y && p.y >= y)) {
        float x = p.y == q.y ? std::min(p.x, q.x) : p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
        float x2 = p.y == q.y ? std::max(p.x, q.x) : x;
        left = std::min(left, x);
        right = std::max(right, x2);
      }
    }
  }
  return left <= right;
}

// A paint ready to blend into one pixel after another.
class Blender {
 public:
  explicit Blender(const Paint& paint)
      : red_(GetRValue(paint.colour)), green_(GetGValue(paint.colour)), blue_(GetBValue(paint.colour)),
        solid_(red_ << 16 | green_ << 8 | blue_), darken_(paint.blend == Blend::Darken) {}

  // The pixel's value where the paint covers it wholly; 0 where that depends on the pixel.
  std::uint32_t Solid() const { return darken_ ? 0 : solid_ | 0x1000000u; }

  // `a` of 255 parts of the pixel covered.
  void operator()(std::uint32_t& pixel, std::uint32_t a) const {
    if (!a) return;
    const std::uint32_t d = pixel;
    if (a == 255 && !darken_) {
      pixel = (d & 0xFF000000u) | solid_;
      return;
    }
    auto mix = [a, this](std::uint32_t s, std::uint32_t under) {
      if (darken_) s = std::min(s, under);
      // (under * (255 - a) + s * a) / 255, rounded: exact for every value it can take.
      std::uint32_t t = under * (255 - a) + s * a + 128;
      return (t + (t >> 8)) >> 8;
    };
    pixel = (d & 0xFF000000u) | mix(red_, (d >> 16) & 0xFF) << 16 | mix(green_, (d >> 8) & 0xFF) << 8 | mix(blue_, d & 0xFF);
  }

 private:
  std::uint32_t red_, green_, blue_, solid_;
  bool darken_;
};

// A segment with what the distance to it needs, worked out once.
struct Segment {
  Segment(PointF from, PointF to)
      : a(from), b(to), dx(to.x - from.x), dy(to.y - from.y), top(std::min(from.y, to.y)),
        bottom(std::max(from.y, to.y)) {
    const float length2 = dx * dx + dy * dy;
    inverse = length2 > 0 ? 1 / length2 : 0;
  }
  float Distance2(float x, float y) const {
    const float t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) * inverse, 0.0f, 1.0f);
    const float ex = x - (a.x + t * dx), ey = y - (a.y + t * dy);
    return ex * ex + ey * ey;
  }
  PointF a, b;
  float dx, dy, top, bottom, inverse;
};

}  // namespace

void BlendSpan(std::uint32_t* pixels, const std::uint8_t* coverage, int count, const Paint& paint) {
  const Blender blend(paint);
  for (int i = 0; i < count; ++i) blend(pixels[i], coverage[i]);
}

void FillPixels(const Surface& surface, const RECT& pixels, const Paint& paint) {
  RECT area = OnSurface(surface, pixels);
  if (Empty(area)) return;
  const int width = area.right - area.left;
  if (paint.blend == Blend::Normal) {
    const std::uint32_t colour = static_cast<std::uint32_t>(GetRValue(paint.colour)) << 16 |
                                 static_cast<std::uint32_t>(GetGValue(paint.colour)) << 8 | GetBValue(paint.colour);
    for (int y = area.top; y < area.bottom; ++y) {
      std::uint32_t* row = surface.Row(y) + area.left;
      for (int x = 0; x < width; ++x) row[x] = (row[x] & 0xFF000000u) | colour;
    }
    return;
  }
  std::vector<std::uint8_t> full(static_cast<size_t>(width), 255);
  for (int y = area.top; y < area.bottom; ++y) BlendSpan(surface.Row(y) + area.left, full.data(), width, paint);
}

void FillRectangle(const Surface& surface, const RectF& rect, const Paint& paint) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  RECT area = OnSurface(surface, PixelBounds(rect, 0));
  if (Empty(area)) return;
  const int width = area.right - area.left;
  std::vector<float> across(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) across[static_cast<size_t>(x)] = Overlap(static_cast<float>(area.left + x), rect.left, rect.right);
  std::vector<std::uint8_t> row(static_cast<size_t>(width));
  for (int y = area.top; y < area.bottom; ++y) {
    const float down = Overlap(static_cast<float>(y), rect.top, rect.bottom);
    for (size_t x = 0; x < row.size(); ++x) row[x] = ToByte(across[x] * down);
    BlendSpan(surface.Row(y) + area.left, row.data(), width, paint);
  }
}

void FillPolygon(const Surface& surface, const std::vector<Contour>& contours, const Paint& paint) {
  RectF box{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const Contour& contour : contours) {
    if (contour.size() < 3) continue;
    RectF own = BoundingBox(contour);
    box = RectF{std::min(box.left, own.left), std::min(box.top, own.top), std::max(box.right, own.right),
                std::max(box.bottom, own.bottom)};
  }
  if (box.right < box.left) return;
  RECT area = OnSurface(surface, PixelBounds(box, 0));
  if (Empty(area)) return;
  const int width = area.right - area.left;
  const size_t stride = static_cast<size_t>(width + 2);
  // The sums empty the cells as they go: the next band starts from zeros.
  std::vector<std::int32_t> cells(stride * kBandRows);
  const Blender blend(paint);
  const std::uint32_t solid = blend.Solid();
  for (LONG top = area.top; top < area.bottom; top += kBandRows) {
    const RECT band{area.left, top, area.right, std::min(top + kBandRows, area.bottom)};
    const int rows = band.bottom - band.top;
    const float ox = static_cast<float>(band.left), oy = static_cast<float>(band.top);
    for (const Contour& contour : contours) {
      if (contour.size() < 3) continue;
      for (size_t i = 0, n = contour.size(); i < n; ++i) {
        PointF p = contour[i], q = contour[(i + 1) % n];
        if (std::max(p.y, q.y) <= oy || std::min(p.y, q.y) >= oy + static_cast<float>(rows)) continue;
        AccumulateClipped(cells.data(), width, rows, PointF{p.x - ox, p.y - oy}, PointF{q.x - ox, q.y - oy});
      }
    }
    for (int y = 0; y < rows; ++y) {
      std::int32_t* line = cells.data() + static_cast<size_t>(y) * stride;
      std::uint32_t* pixels = surface.Row(band.top + y) + band.left;
      std::int32_t sum = 0;
      for (int x = 0; x < width; ++x) {
        sum += std::exchange(line[x], 0);
        const std::uint32_t covered = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::abs(sum)), 65536);
        // Most of a large shape is inside it: those pixels take the colour straight.
        if (covered == 65536 && solid)
          pixels[x] = (pixels[x] & 0xFF000000u) | (solid & 0xFFFFFFu);
        else if (covered)
          blend(pixels[x], (covered * 255 + 32768) >> 16);
      }
      line[width] = line[width + 1] = 0;
    }
  }
}

void Stroke(const Surface& surface, const Contour& points, bool closed, float width, const Paint& paint) {
  if (points.empty() || width <= 0) return;
  // Full coverage within half the width of the line, falling to none a pixel further out.
  const float inner = width / 2, outer = inner + 0.5f;
  // Squared distances decide most pixels without a root: wholly in, or out.
  const float full2 = outer > 1 ? (outer - 1) * (outer - 1) : -1, outer2 = outer * outer;
  RECT area = OnSurface(surface, PixelBounds(BoundingBox(points), outer + 1));
  if (Empty(area)) return;
  const int areaWidth = area.right - area.left;
  std::vector<Segment> segments;
  for (size_t i = 1; i < points.size(); ++i) segments.emplace_back(points[i - 1], points[i]);
  if (closed && points.size() > 2) segments.emplace_back(points.back(), points.front());
  if (segments.empty()) segments.emplace_back(points[0], points[0]);
  std::vector<std::uint8_t> coverage(static_cast<size_t>(areaWidth) * kBandRows);
  for (LONG top = area.top; top < area.bottom; top += kBandRows) {
    const RECT band{area.left, top, area.right, std::min(top + kBandRows, area.bottom)};
    std::fill(coverage.begin(), coverage.end(), std::uint8_t{0});
    for (const Segment& segment : segments) {
      const LONG first = std::max(band.top, static_cast<LONG>(std::floor(segment.top - outer)));
      const LONG last = std::min(band.bottom, static_cast<LONG>(std::ceil(segment.bottom + outer)));
      for (LONG y = first; y < last; ++y) {
        const float centreY = static_cast<float>(y) + 0.5f;
        float left, right;
        if (!CapsuleCut(segment.a, segment.b, outer, centreY, left, right)) continue;
        // The pixels whose centres lie in the cut.
        const LONG x0 = std::max(band.left, static_cast<LONG>(std::ceil(left - 0.5f)));
        const LONG x1 = std::min(band.right - 1, static_cast<LONG>(std::floor(right - 0.5f)));
        std::uint8_t* row = coverage.data() + static_cast<size_t>(y - band.top) * static_cast<size_t>(areaWidth);
        for (LONG x = x0; x <= x1; ++x) {
          std::uint8_t& cell = row[x - band.left];
          if (cell == 255) continue;
          const float d2 = segment.Distance2(static_cast<float>(x) + 0.5f, centreY);
          if (d2 >= outer2) continue;
          cell = d2 <= full2 ? std::uint8_t{255} : std::max(cell, ToByte(outer - std::sqrt(d2)));
        }
      }
    }
    BlendBand(surface, band, coverage.data(), paint);
  }
}

}  // namespace editor::draw
