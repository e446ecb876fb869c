#include "editor/draw/conceal.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#include <emmintrin.h>
#endif

namespace editor::draw {

namespace {

// How far outside the area the ring reaches.
constexpr int kRing = 2;
// The grey of an area with nothing around it to take a look from.
constexpr float kGrey = 128;
// Blocks vary in lightness by up to this much either way, by their place alone, so that a
// pixelated area reads as blocks even where the ring is one colour.
constexpr int kBlockGrain = 14;

struct Colour {
  float c[3] = {0, 0, 0};  // blue, green, red
};

Colour Mix(const Colour& a, const Colour& b, float t) {
  Colour m;
  for (int i = 0; i < 3; ++i) m.c[i] = a.c[i] + (b.c[i] - a.c[i]) * t;
  return m;
}

// One side of the ring: a colour for each pixel along the side (where the area lies on the
// surface), read from the ring's pixels that may be read, the missing ones bridged.
struct Side {
  int from = 0;  // the first pixel along the side that is kept
  std::vector<Colour> colours;
  bool known = false;  // whether any pixel of the ring gave a colour

  const Colour& At(int at) const { return colours[static_cast<size_t>(std::clamp(at - from, 0, static_cast<int>(colours.size()) - 1))]; }
};

class Ring {
 public:
  Ring(const Surface& surface, const std::vector<RECT>& hidden) : surface_(surface), hidden_(hidden) {}

  // A side running from `from` to `to` (exclusive) along x (`across` false) or y, the ring's
  // pixels `outward` (-1 or +1) away from `edge`, the first row or column beyond the area.
  Side Read(int from, int to, bool across, int edge, int outward) const {
    Side side;
    side.from = from;
    side.colours.resize(static_cast<size_t>(std::max(0, to - from)));
    std::vector<bool> read(side.colours.size());
    int last = -1;
    for (int i = 0; i < to - from; ++i) {
      Colour sum;
      int count = 0;
      for (int depth = 0; depth < kRing; ++depth) {
        const int along = from + i, out = edge + outward * depth;
        const int x = across ? out : along, y = across ? along : out;
        if (!Readable(x, y)) continue;
        const std::uint32_t pixel = surface_.Row(y)[x];
        for (int c = 0; c < 3; ++c) sum.c[c] += static_cast<float>((pixel >> (8 * c)) & 0xFF);
        ++count;
      }
      if (!count) continue;
      Colour& colour = side.colours[static_cast<size_t>(i)];
      for (int c = 0; c < 3; ++c) colour.c[c] = sum.c[c] / static_cast<float>(count);
      // The stretch missing since the last one read: bridged between them (or held from this one).
      for (int j = last + 1; j < i; ++j)
        side.colours[static_cast<size_t>(j)] =
            last < 0 ? colour : Mix(side.colours[static_cast<size_t>(last)], colour, static_cast<float>(j - last) / static_cast<float>(i - last));
      last = i;
    }
    side.known = last >= 0;
    for (size_t j = static_cast<size_t>(last + 1); side.known && j < side.colours.size(); ++j)
      side.colours[j] = side.colours[static_cast<size_t>(last)];
    return side;
  }

 private:
  bool Readable(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_.width || y >= surface_.height) return false;
    for (const RECT& r : hidden_)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return false;
    return true;
  }

  const Surface& surface_;
  const std::vector<RECT>& hidden_;
};

// Each colour the mean of those within `radius` along the side (the ends held beyond it).
void Smooth(Side& side, int radius) {
  const int n = static_cast<int>(side.colours.size());
  if (radius <= 0 || n < 2) return;
  std::vector<Colour> sums(static_cast<size_t>(n) + 1);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) sums[static_cast<size_t>(i) + 1].c[c] = sums[static_cast<size_t>(i)].c[c] + side.colours[static_cast<size_t>(i)].c[c];
  std::vector<Colour> smooth(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int lo = i - radius, hi = i + radius + 1;
    const int a = std::max(lo, 0), b = std::min(hi, n);
    for (int c = 0; c < 3; ++c) {
      // The part of the window beyond an end counts as that end's colour.
      float total = sums[static_cast<size_t>(b)].c[c] - sums[static_cast<size_t>(a)].c[c];
      total += static_cast<float>(a - lo) * side.colours.front().c[c] + static_cast<float>(hi - b) * side.colours.back().c[c];
      smooth[static_cast<size_t>(i)].c[c] = total / static_cast<float>(2 * radius + 1);
    }
  }
  side.colours = std::move(smooth);
}

// One row of the wash: pixel i's level in lane c is (down + across) / 65536, clamped to 0-255;
// `down` steps by `step` to the next row, `across` by `by` to the next pixel. The fourth byte
// of each pixel is kept.
void WashRowPlain(std::uint32_t* pixels, int width, std::int32_t* down, const std::int32_t* step,
                  const std::int32_t* across, const std::int32_t* by) {
  std::int32_t a[3] = {across[0], across[1], across[2]};
  for (int i = 0; i < width; ++i, down += 4, step += 4) {
    std::uint32_t pixel = pixels[i] & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
      const std::int32_t value = (down[c] + a[c]) >> 16;
      pixel |= static_cast<std::uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value) << (8 * c);
      down[c] += step[c];
      a[c] += by[c];
    }
    pixels[i] = pixel;
  }
}

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
// The same, a pixel's four lanes at once: the same sums and the same clamping (by packing
// with saturation), so the same pixels.
__attribute__((target("sse2"))) void WashRowWide(std::uint32_t* pixels, int width, std::int32_t* down,
                                                 const std::int32_t* step, const std::int32_t* across,
                                                 const std::int32_t* by) {
  __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(across));
  const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(by));
  const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (int i = 0; i < width; ++i, down += 4, step += 4) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down));
    const __m128i level = _mm_srai_epi32(_mm_add_epi32(d, a), 16);
    const __m128i words = _mm_packs_epi32(level, level);
    const __m128i bytes = _mm_packus_epi16(words, words);
    const std::uint32_t value = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes)) & 0x00FFFFFFu;
    pixels[i] = (pixels[i] & static_cast<std::uint32_t>(_mm_cvtsi128_si32(keep))) | value;
    d = _mm_add_epi32(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(step)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(down), d);
    a = _mm_add_epi32(a, b);
  }
}
#endif

void WashRow(std::uint32_t* pixels, int width, std::int32_t* down, const std::int32_t* step,
             const std::int32_t* across, const std::int32_t* by) {
#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
  static const bool sse2 = __builtin_cpu_supports("sse2");
  if (sse2) return WashRowWide(pixels, width, down, step, across, by);
#endif
  WashRowPlain(pixels, width, down, step, across, by);
}

// The colour at each point of the area, from its four sides: the Coons patch, which takes
// each side's colours on that side and blends them across.
class Patch {
 public:
  Patch(const RECT& area, Side top, Side bottom, Side left, Side right)
      : area_(area), top_(std::move(top)), bottom_(std::move(bottom)), left_(std::move(left)), right_(std::move(right)) {
    Side* sides[4] = {&top_, &bottom_, &left_, &right_};
    // A corner from the sides that meet there; where neither is known, from the known corners.
    const Side* meets[4][2] = {{&top_, &left_}, {&top_, &right_}, {&bottom_, &left_}, {&bottom_, &right_}};
    const bool atEnd[4][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    bool known[4] = {};
    Colour sum;
    int count = 0;
    for (int k = 0; k < 4; ++k) {
      Colour corner;
      int n = 0;
      for (int s = 0; s < 2; ++s) {
        const Side& side = *meets[k][s];
        if (!side.known) continue;
        const Colour& end = atEnd[k][s] ? side.colours.back() : side.colours.front();
        for (int c = 0; c < 3; ++c) corner.c[c] += end.c[c];
        ++n;
      }
      if (!n) continue;
      for (int c = 0; c < 3; ++c) corner.c[c] /= static_cast<float>(n);
      corners_[k] = corner;
      known[k] = true;
      for (int c = 0; c < 3; ++c) sum.c[c] += corner.c[c];
      ++count;
    }
    for (int k = 0; k < 4; ++k) {
      if (known[k]) continue;
      for (int c = 0; c < 3; ++c) corners_[k].c[c] = count ? sum.c[c] / static_cast<float>(count) : kGrey;
    }
    // A side the ring gave nothing of: straight from one of its corners to the other.
    const int ends[4][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
    for (int s = 0; s < 4; ++s) {
      Side& side = *sides[s];
      if (side.known) continue;
      const bool horizontal = s < 2;
      for (size_t i = 0; i < side.colours.size(); ++i) {
        const int at = side.from + static_cast<int>(i);
        side.colours[i] = Mix(corners_[ends[s][0]], corners_[ends[s][1]], horizontal ? U(at) : V(at));
      }
    }
  }

  float U(int x) const { return (static_cast<float>(x - area_.left) + 0.5f) / static_cast<float>(area_.right - area_.left); }
  float V(int y) const { return (static_cast<float>(y - area_.top) + 0.5f) / static_cast<float>(area_.bottom - area_.top); }

  // The colour at pixel (x, y), each channel in 256ths.
  void At(int x, int y, int out[3]) const {
    const float u = U(x), v = V(y);
    const Colour &t = top_.At(x), &b = bottom_.At(x), &l = left_.At(y), &r = right_.At(y);
    for (int c = 0; c < 3; ++c) {
      const float corners = (1 - u) * (1 - v) * corners_[0].c[c] + u * (1 - v) * corners_[1].c[c] +
                            (1 - u) * v * corners_[2].c[c] + u * v * corners_[3].c[c];
      const float value = (1 - v) * t.c[c] + v * b.c[c] + (1 - u) * l.c[c] + u * r.c[c] - corners;
      out[c] = static_cast<int>(std::clamp(value, 0.0f, 255.0f) * 256);
    }
  }

  // The pixels of `shown` (within the area) smooth: value = T(x) + v (B(x) - T(x)) + u q + p,
  // with q and p the same along a row. Worked in 65536ths of a level, each term stepped from
  // pixel to pixel and row to row by adding, for speed: four lanes a pixel (blue, green, red,
  // and one left at nought), added four at once where the processor can.
  void Wash(const Surface& surface, const RECT& shown) const {
    constexpr float kOne = 65536;
    const int width = shown.right - shown.left;
    const float rows = static_cast<float>(area_.bottom - area_.top), columns = static_cast<float>(area_.right - area_.left);
    std::vector<std::int32_t> down(static_cast<size_t>(width) * 4), step(down.size());
    const float v0 = V(shown.top);
    for (int i = 0; i < width; ++i) {
      const Colour &t = top_.At(shown.left + i), &b = bottom_.At(shown.left + i);
      for (int c = 0; c < 3; ++c) {
        down[static_cast<size_t>(i) * 4 + c] = static_cast<std::int32_t>((t.c[c] + v0 * (b.c[c] - t.c[c])) * kOne);
        step[static_cast<size_t>(i) * 4 + c] = static_cast<std::int32_t>((b.c[c] - t.c[c]) / rows * kOne);
      }
    }
    const float u0 = U(shown.left);
    for (int y = shown.top; y < shown.bottom; ++y) {
      const float v = V(y);
      const Colour &l = left_.At(y), &r = right_.At(y);
      alignas(16) std::int32_t across[4] = {}, by[4] = {};
      for (int c = 0; c < 3; ++c) {
        const float k = corners_[3].c[c] - corners_[1].c[c] - corners_[2].c[c] + corners_[0].c[c];
        const float q = (r.c[c] - l.c[c]) - (corners_[1].c[c] - corners_[0].c[c]) - v * k;
        const float p = l.c[c] - corners_[0].c[c] - v * (corners_[2].c[c] - corners_[0].c[c]);
        across[c] = static_cast<std::int32_t>((q * u0 + p) * kOne) + 32768;  // rounded
        by[c] = static_cast<std::int32_t>(q / columns * kOne);
      }
      WashRow(surface.Row(y) + shown.left, width, down.data(), step.data(), across, by);
    }
  }

 private:
  RECT area_;
  Side top_, bottom_, left_, right_;
  Colour corners_[4];  // top left, top right, bottom left, bottom right
};

// A lightness step for block (i, j) of an area: its place alone decides it.
int Grain(int i, int j) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B1u ^ static_cast<std::uint32_t>(j) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<int>(h % (2 * kBlockGrain + 1)) - kBlockGrain;
}

}  // namespace

void Conceal(const Surface& surface, const RECT& area, Veil veil, int size, const std::vector<RECT>& hidden) {
  const RECT shown{std::max(area.left, 0L), std::max(area.top, 0L), std::min(area.right, static_cast<LONG>(surface.width)),
                   std::min(area.bottom, static_cast<LONG>(surface.height))};
  if (shown.right <= shown.left || shown.bottom <= shown.top) return;
  // The sides along the stretch where the area lies on the surface: beyond it no ring pixel
  // may be read, and the bridging holds the last colour read, as a longer side would.
  const Ring ring(surface, hidden);
  const int l = shown.left, r = shown.right, t = shown.top, b = shown.bottom;
  Side top = ring.Read(l, r, false, area.top - 1, -1), bottom = ring.Read(l, r, false, area.bottom, 1);
  Side left = ring.Read(t, b, true, area.left - 1, -1), right = ring.Read(t, b, true, area.right, 1);
  size = std::max(1, size);
  const int radius = veil == Veil::Blur ? size : size / 2;
  for (Side* side : {&top, &bottom, &left, &right}) Smooth(*side, radius);
  const Patch patch(area, std::move(top), std::move(bottom), std::move(left), std::move(right));

  if (veil == Veil::Blur) {
    patch.Wash(surface, shown);
    return;
  }
  // Blocks from the area's top left corner, so that a moved area keeps its look.
  const int firstI = (l - area.left) / size, lastI = (r - 1 - area.left) / size;
  const int firstJ = (t - area.top) / size, lastJ = (b - 1 - area.top) / size;
  for (int j = firstJ; j <= lastJ; ++j) {
    const int y0 = std::max<int>(t, area.top + j * size), y1 = std::min<int>(b, area.top + (j + 1) * size);
    const int cy = std::min<int>(area.top + j * size + size / 2, area.bottom - 1);
    for (int i = firstI; i <= lastI; ++i) {
      const int x0 = std::max<int>(l, area.left + i * size), x1 = std::min<int>(r, area.left + (i + 1) * size);
      const int cx = std::min<int>(area.left + i * size + size / 2, area.right - 1);
      int colour[3];
      patch.At(cx, cy, colour);
      const int grain = Grain(i, j);
      std::uint32_t value = 0;
      for (int c = 0; c < 3; ++c)
        value |= static_cast<std::uint32_t>(std::clamp((colour[c] + 128) / 256 + grain, 0, 255)) << (8 * c);
      for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = surface.Row(y);
        for (int x = x0; x < x1; ++x) row[x] = (row[x] & 0xFF000000u) | value;
      }
    }
  }
}

}  // namespace editor::draw
