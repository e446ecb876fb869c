/*
 * Carries out the quarter turn and the crop as undo steps, with the helpers Replace and Part that
 * other steps share. Each Do or Undo builds the new picture in a fresh Canvas and hands it to
 * Replace, which swaps it in only when that Canvas could be made, so a failed step leaves the
 * picture as it was. A Turn keeps only its direction and is undone by turning back. A Crop copies
 * the pixels outside the kept rectangle into cut_ when it is made, in the order EachStrip walks
 * them, and Undo walks that same order to put them back.
 */
#include "editor/reshape.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace editor {

namespace {

// True only when the rectangles share some area: IntersectRect fails on an empty intersection, so
// rectangles that just touch at an edge do not meet.
bool Meets(const RECT& a, const RECT& b) {
  RECT both;
  return ::IntersectRect(&both, &a, &b) != FALSE;
}

}  // namespace

// The width and height go only into the message; `picture` is untouched when `made` is empty.
bool Replace(Canvas& picture, Canvas made, int width, int height, std::string& problem) {
  if (!made) {
    problem = NoRoomToEdit(width, height);
    return false;
  }
  picture = std::move(made);
  return true;
}

Canvas Part(const Canvas& picture, const RECT& part) {
  // right and bottom are exclusive: a part of {10, 20, 110, 70} gives a 100 x 50 cut.
  const int width = part.right - part.left, height = part.bottom - part.top;
  Canvas cut = Canvas::Make(width, height);
  if (cut) {
    const draw::Surface from = picture.Pixels(), to = cut.Pixels();
    for (int y = 0; y < height; ++y)
      std::memcpy(to.Row(y), from.Row(part.top + y) + part.left, static_cast<size_t>(width) * 4);
  }
  return cut;
}

Canvas Turned(const Canvas& picture, bool clockwise) {
  const int width = picture.Width(), height = picture.Height();
  // Width and height swap: an 800 x 600 picture turns into one 600 x 800.
  Canvas turned = Canvas::Make(height, width);
  if (!turned) return turned;
  const draw::Surface from = picture.Pixels(), to = turned.Pixels();
  // Row r of the turned picture is column r of the picture, read bottom up (clockwise) or
  // column width - 1 - r read top down. In tiles, so that the columns read stay in the cache.
  const std::ptrdiff_t step = clockwise ? -from.pitch : from.pitch;
  constexpr int kTile = 64;
  for (int r0 = 0; r0 < width; r0 += kTile)
    for (int c0 = 0; c0 < height; c0 += kTile) {
      const int r1 = std::min(r0 + kTile, width), c1 = std::min(c0 + kTile, height);
      for (int r = r0; r < r1; ++r) {
        std::uint32_t* out = to.Row(r);
        // Clockwise, output (r, c) is source (height - 1 - c, r): in a picture 3 high, output row
        // 0 column 0 is the source's bottom-left pixel.
        const std::uint8_t* in = clockwise ? reinterpret_cast<const std::uint8_t*>(from.Row(height - 1 - c0) + r)
                                           : reinterpret_cast<const std::uint8_t*>(from.Row(c0) + (width - 1 - r));
        for (int c = c0; c < c1; ++c, in += step) std::memcpy(out + c, in, 4);
      }
    }
  return turned;
}

bool Turn::Do(Canvas& picture, std::string& problem) const {
  // Replace gets the turned size, the old height by the old width.
  return Replace(picture, Turned(picture, clockwise_), picture.Height(), picture.Width(), problem);
}

bool Turn::Undo(Canvas& picture, std::string& problem) const {
  return Replace(picture, Turned(picture, !clockwise_), picture.Height(), picture.Width(), problem);
}

bool Turn::Carry(Mark& mark, SIZE size) const {
  // `size` is the turned picture's: the picture was as high as it is wide now.
  mark.Turn(QuarterTurn{clockwise_, static_cast<float>(size.cy), static_cast<float>(size.cx)});
  return true;
}

template <typename Strip>
void Crop::EachStrip(Strip strip) const {
  // Rows above or below kept_ give one strip of the whole row; rows through it give a left and a
  // right strip, each left out when empty. A 10 x 4 picture keeping {2, 1, 8, 3} gives 10 + 2 + 2
  // + 2 + 2 + 10 = 28 pixels, 40 less the 12 kept.
  for (int y = 0; y < whole_.cy; ++y) {
    if (y < kept_.top || y >= kept_.bottom) {
      strip(y, 0, static_cast<int>(whole_.cx));
      continue;
    }
    if (kept_.left > 0) strip(y, 0, static_cast<int>(kept_.left));
    if (kept_.right < whole_.cx) strip(y, static_cast<int>(kept_.right), static_cast<int>(whole_.cx));
  }
}

std::unique_ptr<Crop> Crop::Of(const Canvas& picture, const RECT& kept) {
  // new rather than make_unique, which cannot reach the private constructor.
  std::unique_ptr<Crop> crop(new Crop(kept, SIZE{picture.Width(), picture.Height()}));
  const size_t whole = static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height());
  const size_t inside = static_cast<size_t>(kept.right - kept.left) * static_cast<size_t>(kept.bottom - kept.top);
  // Sized to exactly the pixels EachStrip yields; nothrow so that a failed allocation returns
  // nullptr instead of throwing.
  crop->cut_.reset(new (std::nothrow) std::uint32_t[whole - inside]);
  if (!crop->cut_) return nullptr;
  const draw::Surface pixels = picture.Pixels();
  std::uint32_t* cut = crop->cut_.get();
  crop->EachStrip([&](int y, int from, int to) {
    std::memcpy(cut, pixels.Row(y) + from, static_cast<size_t>(to - from) * 4);
    cut += to - from;
  });
  return crop;
}

bool Crop::Do(Canvas& picture, std::string& problem) const {
  return Replace(picture, Part(picture, kept_), kept_.right - kept_.left, kept_.bottom - kept_.top, problem);
}

// The whole picture again: the kept pixels from `picture`, the others from those cut away.
bool Crop::Undo(Canvas& picture, std::string& problem) const {
  Canvas whole = Canvas::Make(whole_.cx, whole_.cy);
  if (whole) {
    const draw::Surface kept = picture.Pixels(), to = whole.Pixels();
    const std::uint32_t* cut = cut_.get();
    EachStrip([&](int y, int from, int end) {
      std::memcpy(to.Row(y) + from, cut, static_cast<size_t>(end - from) * 4);
      cut += end - from;
    });
    // `picture` is the cropped one here, so its row 0 is row kept_.top of the whole.
    for (int y = kept_.top; y < kept_.bottom; ++y)
      std::memcpy(to.Row(y) + kept_.left, kept.Row(y - kept_.top), static_cast<size_t>(kept_.right - kept_.left) * 4);
  }
  return Replace(picture, std::move(whole), whole_.cx, whole_.cy, problem);
}

bool Crop::Carry(Mark& mark, SIZE size) const {
  // The mark moves by the kept part's top-left; it stays only if it still overlaps the new
  // picture.
  mark.Offset(static_cast<float>(-kept_.left), static_cast<float>(-kept_.top));
  return Meets(mark.Bounds(), RECT{0, 0, size.cx, size.cy});
}

}  // namespace editor
