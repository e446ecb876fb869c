#include "editor/surround.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace editor {

namespace {

std::uint32_t Pixel(COLORREF colour) {
  return std::uint32_t{GetRValue(colour)} << 16 | std::uint32_t{GetGValue(colour)} << 8 | GetBValue(colour);
}

// How much of the shadow falls on each pixel along one axis, 0 to 255: the shadow covers
// [from, to) and fades in and out over `softness` pixels either side of those edges, in a
// smooth step (no hard line where the fade begins or ends).
std::vector<std::uint32_t> Falloff(int size, int from, int to, int softness) {
  std::vector<std::uint32_t> falloff(static_cast<size_t>(size));
  const float wide = 2.0f * static_cast<float>(softness);
  for (int x = 0; x < size; ++x) {
    const float middle = static_cast<float>(x) + 0.5f;
    const float rise = (middle - static_cast<float>(from - softness)) / wide;
    const float fall = (static_cast<float>(to + softness) - middle) / wide;
    const float t = std::clamp(std::min(rise, fall), 0.0f, 1.0f);
    falloff[static_cast<size_t>(x)] = static_cast<std::uint32_t>(t * t * (3 - 2 * t) * 255 + 0.5f);
  }
  return falloff;
}

}  // namespace

bool Surround::Do(Canvas& picture, std::string& problem) const {
  const int width = picture.Width() + margins_.left + margins_.right;
  const int height = picture.Height() + margins_.top + margins_.bottom;
  Canvas whole = Canvas::Make(width, height);
  if (whole) {
    const draw::Surface to = whole.Pixels(), from = picture.Pixels();
    Paint(to);
    for (int y = 0; y < picture.Height(); ++y)
      std::memcpy(to.Row(margins_.top + y) + margins_.left, from.Row(y), static_cast<size_t>(picture.Width()) * 4);
  }
  return Replace(picture, std::move(whole), width, height, problem);
}

bool Surround::Undo(Canvas& picture, std::string& problem) const {
  const RECT inner{margins_.left, margins_.top, picture.Width() - margins_.right, picture.Height() - margins_.bottom};
  return Replace(picture, Part(picture, inner), inner.right - inner.left, inner.bottom - inner.top, problem);
}

bool Surround::Carry(Mark& mark, SIZE /*size*/) const {
  mark.Offset(static_cast<float>(margins_.left), static_cast<float>(margins_.top));
  return true;
}

void Border::Paint(const draw::Surface& whole) const {
  EachSpan(whole, [&](std::uint32_t* row, int, int from, int to) { std::fill(row + from, row + to, Pixel(colour_)); });
}

// Half the reach is the offset, all of it the softness: the shadow shows a little above and to
// the left of the picture too, as a shadow from a light above the middle does.
Shadow::Shadow(int size, COLORREF background)
    : Surround({size / 2, size / 2, (size + 1) / 2 + size, (size + 1) / 2 + size}),
      offset_((size + 1) / 2),
      softness_(size),
      background_(background) {}

void Shadow::Paint(const draw::Surface& whole) const {
  // The shadow is the picture's rectangle moved by the offset; at full strength it darkens the
  // background to half.
  const int pictureWidth = whole.width - margins_.left - margins_.right;
  const int pictureHeight = whole.height - margins_.top - margins_.bottom;
  const std::vector<std::uint32_t> across =
      Falloff(whole.width, margins_.left + offset_, margins_.left + offset_ + pictureWidth, softness_);
  const std::vector<std::uint32_t> down =
      Falloff(whole.height, margins_.top + offset_, margins_.top + offset_ + pictureHeight, softness_);
  constexpr std::uint32_t kDarkest = 128;  // of 255
  const std::uint32_t back = Pixel(background_);
  EachSpan(whole, [&](std::uint32_t* row, int y, int from, int to) {
    for (int x = from; x < to; ++x) {
      const std::uint32_t shade = (across[static_cast<size_t>(x)] * down[static_cast<size_t>(y)] + 127) / 255 * kDarkest;
      std::uint32_t pixel = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t channel = (back >> shift) & 0xFF;
        pixel |= (channel - (channel * shade + 32512) / 65025) << shift;
      }
      row[x] = pixel;
    }
  });
}

}  // namespace editor
