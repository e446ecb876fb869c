#include "editor/draw/resample.h"

#include <algorithm>
#include <memory>
#include <new>

namespace editor::draw {

namespace {

constexpr std::int64_t kOne = Taps::kOne;

}  // namespace

Taps Taps::Between(int from, int to) {
  Taps axis;
  try {
    axis.taps.reserve(static_cast<size_t>(to));
    for (int j = 0; j < to; ++j) {
      Tap tap{0, 0, axis.weights.size()};
      if (from == to) {
        tap = Tap{j, 1, tap.weights};
        axis.weights.push_back(kOne);
      } else if (to < from) {
        // New pixel j covers old pixels [j * from / to, (j + 1) * from / to); in units of
        // 1 / to of an old pixel: [j * from, (j + 1) * from), old pixel i being [i * to, (i + 1) * to).
        const std::int64_t start = std::int64_t{j} * from, end = start + from;
        tap.from = static_cast<int>(start / to);
        const int last = static_cast<int>((end - 1) / to);
        tap.count = last - tap.from + 1;
        // Each weight is the rounded share covered up to the old pixel's end less that up to its
        // start: they add up to kOne exactly, so a flat colour stays exactly that colour.
        std::int64_t before = 0;
        for (int i = tap.from; i <= last; ++i) {
          const std::int64_t covered = std::min(end, std::int64_t{i + 1} * to) - start;
          const std::int64_t share = (covered * kOne + from / 2) / from;
          axis.weights.push_back(static_cast<std::uint16_t>(share - before));
          before = share;
        }
      } else {
        // New pixel j's middle is at old point (j + 0.5) * from / to - 0.5 = num / den, between
        // the middles of two old pixels (or past the first or last one: that pixel alone).
        const std::int64_t num = (2 * std::int64_t{j} + 1) * from - to, den = 2 * std::int64_t{to};
        const std::int64_t at = num <= 0 ? 0 : num / den;
        const std::int64_t part = num <= 0 ? 0 : ((num % den) * kOne + den / 2) / den;
        tap.from = static_cast<int>(std::min<std::int64_t>(at, from - 1));
        if (at >= from - 1 || part == 0) {
          tap.count = 1;
          axis.weights.push_back(kOne);
        } else if (part == kOne) {
          tap = Tap{tap.from + 1, 1, tap.weights};
          axis.weights.push_back(kOne);
        } else {
          tap.count = 2;
          axis.weights.push_back(static_cast<std::uint16_t>(kOne - part));
          axis.weights.push_back(static_cast<std::uint16_t>(part));
        }
      }
      axis.taps.push_back(tap);
    }
  } catch (const std::bad_alloc&) {
    return Taps{};
  }
  return axis;
}

std::pair<int, int> Taps::Reading(int first, int last) const {
  int begin = static_cast<int>(taps.size()), end = 0;
  for (size_t j = 0; j < taps.size(); ++j)
    if (taps[j].from < last && taps[j].from + taps[j].count > first) {
      begin = std::min(begin, static_cast<int>(j));
      end = static_cast<int>(j) + 1;
    }
  return {begin, std::max(begin, end)};
}

bool Resample(const Surface& from, const Surface& to) {
  const Taps columns = Taps::Between(from.width, to.width), rows = Taps::Between(from.height, to.height);
  if (columns.taps.empty() || rows.taps.empty()) return false;
  // One new row at a time: the old rows it is made of summed into `sums` (blue, green, red of
  // each old column, weights of 14 bits), then kept to 8.8 bits in `row`, then each new
  // pixel made from its columns of that: at most 255 << 8 times kOne, within 32 bits.
  const size_t values = static_cast<size_t>(from.width) * 3;
  std::unique_ptr<std::uint32_t[]> sums(new (std::nothrow) std::uint32_t[values]);
  if (!sums) return false;
  for (int y = 0; y < to.height; ++y) {
    const Taps::Tap& tap = rows.taps[static_cast<size_t>(y)];
    std::fill(sums.get(), sums.get() + values, 0u);
    for (int k = 0; k < tap.count; ++k) {
      const std::uint32_t weight = rows.weights[tap.weights + static_cast<size_t>(k)];
      const std::uint32_t* in = from.Row(tap.from + k);
      std::uint32_t* sum = sums.get();
      for (int x = 0; x < from.width; ++x, sum += 3) {
        sum[0] += (in[x] & 0xFF) * weight;
        sum[1] += ((in[x] >> 8) & 0xFF) * weight;
        sum[2] += ((in[x] >> 16) & 0xFF) * weight;
      }
    }
    for (size_t i = 0; i < values; ++i) sums[i] = (sums[i] + 32) >> 6;
    std::uint32_t* out = to.Row(y);
    for (int x = 0; x < to.width; ++x) {
      const Taps::Tap& column = columns.taps[static_cast<size_t>(x)];
      std::uint32_t blue = 0, green = 0, red = 0;
      const std::uint32_t* sum = sums.get() + static_cast<size_t>(column.from) * 3;
      const std::uint16_t* weight = &columns.weights[column.weights];
      for (int k = 0; k < column.count; ++k, sum += 3) {
        blue += sum[0] * weight[k];
        green += sum[1] * weight[k];
        red += sum[2] * weight[k];
      }
      constexpr std::uint32_t kHalf = 1u << 21;
      out[x] = ((red + kHalf) >> 22) << 16 | ((green + kHalf) >> 22) << 8 | ((blue + kHalf) >> 22);
    }
  }
  return true;
}

}  // namespace editor::draw
