#include "editor/draw/raster.h"

#include <algorithm>
#include <cmath>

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

// Adds one edge's signed area to the accumulation rows of a band: `rows` rows of `width` + 2
// cells, the edge in the band's coordinates. Run along a row, the sums give how much of each
// pixel lies inside (the method of font-rs, after Sean Barrett's stb_truetype). Beyond the
// band's sides an edge is pressed onto them, which keeps the sums right inside.
void AccumulateEdge(float* cells, int width, int rows, PointF p0, PointF p1) {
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
    float* line = cells + static_cast<size_t>(y) * static_cast<size_t>(width + 2);
    const float x0floor = std::floor(x0), x1ceil = std::ceil(x1);
    const int x0i = static_cast<int>(x0floor), x1i = static_cast<int>(x1ceil);
    if (x1i <= x0i + 1) {
      const float middle = 0.5f * (x0 + x1) - x0floor;
      line[x0i] += d - d * middle;
      line[x0i + 1] += d * middle;
      continue;
    }
    const float s = 1 / (x1 - x0);
    const float x0f = x0 - x0floor;
    const float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
    const float x1f = x1 - x1ceil + 1;
    const float am = 0.5f * s * x1f * x1f;
    line[x0i] += d * a0;
    if (x1i == x0i + 2) {
      line[x0i + 1] += d * (1 - a0 - am);
    } else {
      const float a1 = s * (1.5f - x0f);
      line[x0i + 1] += d * (a1 - a0);
      for (int xi = x0i + 2; xi < x1i - 1; ++xi) line[xi] += d * s;
      const float a2 = a1 + static_cast<float>(x1i - x0i - 3) * s;
      line[x1i - 1] += d * (1 - a2 - am);
    }
    line[x1i] += d * am;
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

}  // namespace

void BlendSpan(std::uint32_t* pixels, const std::uint8_t* coverage, int count, const Paint& paint) {
  const std::uint32_t red = GetRValue(paint.colour), green = GetGValue(paint.colour), blue = GetBValue(paint.colour);
  const bool darken = paint.blend == Blend::Darken;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t a = coverage[i];
    if (!a) continue;
    const std::uint32_t d = pixels[i];
    const std::uint32_t db = d & 0xFF, dg = (d >> 8) & 0xFF, dr = (d >> 16) & 0xFF;
    auto mix = [a, darken](std::uint32_t s, std::uint32_t under) {
      if (darken) s = std::min(s, under);
      return (under * (255 - a) + s * a + 127) / 255;
    };
    pixels[i] = (d & 0xFF000000u) | (mix(red, dr) << 16) | (mix(green, dg) << 8) | mix(blue, db);
  }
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
  std::vector<float> cells(stride * kBandRows);
  std::vector<std::uint8_t> coverage(static_cast<size_t>(width) * kBandRows);
  for (LONG top = area.top; top < area.bottom; top += kBandRows) {
    const RECT band{area.left, top, area.right, std::min(top + kBandRows, area.bottom)};
    const int rows = band.bottom - band.top;
    std::fill(cells.begin(), cells.end(), 0.0f);
    const float ox = static_cast<float>(band.left), oy = static_cast<float>(band.top);
    for (const Contour& contour : contours) {
      if (contour.size() < 3) continue;
      for (size_t i = 0, n = contour.size(); i < n; ++i) {
        PointF p = contour[i], q = contour[(i + 1) % n];
        if (std::max(p.y, q.y) <= oy || std::min(p.y, q.y) >= oy + static_cast<float>(rows)) continue;
        AccumulateEdge(cells.data(), width, rows, PointF{p.x - ox, p.y - oy}, PointF{q.x - ox, q.y - oy});
      }
    }
    for (int y = 0; y < rows; ++y) {
      const float* line = cells.data() + static_cast<size_t>(y) * stride;
      std::uint8_t* out = coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
      float sum = 0;
      for (int x = 0; x < width; ++x) {
        sum += line[x];
        out[x] = ToByte(std::abs(sum));
      }
    }
    BlendBand(surface, band, coverage.data(), paint);
  }
}

void Stroke(const Surface& surface, const Contour& points, bool closed, float width, const Paint& paint) {
  if (points.empty() || width <= 0) return;
  // Full coverage within half the width of the line, falling to none a pixel further out.
  const float inner = width / 2, outer = inner + 0.5f;
  RECT area = OnSurface(surface, PixelBounds(BoundingBox(points), outer + 1));
  if (Empty(area)) return;
  const int areaWidth = area.right - area.left;
  std::vector<std::pair<PointF, PointF>> segments;
  for (size_t i = 1; i < points.size(); ++i) segments.emplace_back(points[i - 1], points[i]);
  if (closed && points.size() > 2) segments.emplace_back(points.back(), points.front());
  if (segments.empty()) segments.emplace_back(points[0], points[0]);
  std::vector<std::uint8_t> coverage(static_cast<size_t>(areaWidth) * kBandRows);
  for (LONG top = area.top; top < area.bottom; top += kBandRows) {
    const RECT band{area.left, top, area.right, std::min(top + kBandRows, area.bottom)};
    std::fill(coverage.begin(), coverage.end(), std::uint8_t{0});
    for (const auto& segment : segments) {
      const PointF a = segment.first, b = segment.second;
      const LONG first = std::max(band.top, static_cast<LONG>(std::floor(std::min(a.y, b.y) - outer)));
      const LONG last = std::min(band.bottom, static_cast<LONG>(std::ceil(std::max(a.y, b.y) + outer)));
      for (LONG y = first; y < last; ++y) {
        const float centreY = static_cast<float>(y) + 0.5f;
        float left, right;
        if (!CapsuleCut(a, b, outer, centreY, left, right)) continue;
        // The pixels whose centres lie in the cut.
        const LONG x0 = std::max(band.left, static_cast<LONG>(std::ceil(left - 0.5f)));
        const LONG x1 = std::min(band.right - 1, static_cast<LONG>(std::floor(right - 0.5f)));
        std::uint8_t* row = coverage.data() + static_cast<size_t>(y - band.top) * static_cast<size_t>(areaWidth);
        for (LONG x = x0; x <= x1; ++x) {
          const float d = DistanceToSegment(PointF{static_cast<float>(x) + 0.5f, centreY}, a, b);
          std::uint8_t& cell = row[x - band.left];
          cell = std::max(cell, ToByte(outer - d));
        }
      }
    }
    BlendBand(surface, band, coverage.data(), paint);
  }
}

}  // namespace editor::draw
