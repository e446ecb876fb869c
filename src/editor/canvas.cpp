#include "editor/canvas.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace editor {

long long CanvasPixelLimit = 0;

namespace {

size_t Stride(int width, int depth) { return (static_cast<size_t>(width) * static_cast<size_t>(depth) + 31) / 32 * 4; }

// A bottom-up DIB section of `depth` bits; nullptr when it cannot be made. Drawing addresses
// a bitmap's bytes with 32-bit signed offsets: nothing larger is made.
HBITMAP Section(int width, int height, int depth, std::uint8_t*& bits) {
  if (width <= 0 || height <= 0) return nullptr;
  if (CanvasPixelLimit > 0 && static_cast<long long>(width) * height > CanvasPixelLimit) return nullptr;
  if (static_cast<unsigned long long>(Stride(width, depth)) * static_cast<unsigned long long>(height) > INT_MAX)
    return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(depth);
  info.bmiHeader.biCompression = BI_RGB;
  void* memory = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
  bits = static_cast<std::uint8_t*>(memory);
  return bitmap;
}

// The rows of `section`, a 32-bit DIB section, in the order of a bitmap file (bottom-up)? Its
// description tells no order (the system reports a positive height for either): the bottom
// row as the system reads it is compared with the first and the last in memory, and where a
// picture's rows are alike from both ends, with those next to them.
bool BottomUp(HBITMAP bitmap, const DIBSECTION& section) {
  const int width = section.dsBm.bmWidth, height = section.dsBm.bmHeight;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> read(rowBytes);
  BITMAPINFO request{};
  request.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  handles::UniqueDC dc(::CreateCompatibleDC(nullptr));
  const auto* bits = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
  for (int line = 0; line < (height + 1) / 2; ++line) {
    if (!dc || ::GetDIBits(dc.get(), bitmap, static_cast<UINT>(line), 1, read.data(), &request, DIB_RGB_COLORS) != 1)
      return false;
    const bool first = std::memcmp(read.data(), bits + rowBytes * static_cast<size_t>(line), rowBytes) == 0;
    const bool last = std::memcmp(read.data(), bits + rowBytes * static_cast<size_t>(height - 1 - line), rowBytes) == 0;
    if (first != last) return first;
    if (!first) return false;  // neither: not pixels as we keep them
  }
  return true;  // alike from both ends: either order reads the same
}

// The pixels of `picture` where a canvas can use them as they are, else nullptr: a 32-bit DIB
// section without bit fields, its rows bottom-up.
std::uint8_t* Lendable(const picture::Picture& picture) {
  DIBSECTION section{};
  if (picture.Palette() || ::GetObjectA(picture.Bitmap(), sizeof section, &section) != sizeof section) return nullptr;
  auto* bits = static_cast<std::uint8_t*>(section.dsBm.bmBits);
  if (!bits || section.dsBmih.biBitCount != 32 || section.dsBmih.biCompression != BI_RGB ||
      section.dsBm.bmWidth <= 0 || section.dsBm.bmHeight <= 0)
    return nullptr;
  ::GdiFlush();  // whatever GDI drew into it is in its memory
  return BottomUp(picture.Bitmap(), section) ? bits : nullptr;
}

}  // namespace

std::string NoRoomToEdit(int width, int height) {
  return "There is not enough memory to edit a picture of " + std::to_string(width) + " x " +
         std::to_string(height) + " pixels.";
}

Canvas Canvas::Make(int width, int height) {
  Canvas canvas;
  canvas.bitmap_.reset(Section(width, height, 32, canvas.bits_));
  if (!canvas.bitmap_) return Canvas{};
  canvas.width_ = width;
  canvas.height_ = height;
  return canvas;
}

Canvas Canvas::Of(const picture::Picture& picture) {
  if (std::uint8_t* bits = Lendable(picture)) {
    const SIZE size = picture.PixelSize();
    Canvas lent;
    lent.lender_ = picture;
    lent.bits_ = bits;
    lent.width_ = size.cx;
    lent.height_ = size.cy;
    return lent;
  }
  SIZE size = picture.PixelSize();
  Canvas canvas = Make(size.cx, size.cy);
  if (!canvas) return canvas;
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof request.bmiHeader;
  request.bmiHeader.biWidth = size.cx;
  request.bmiHeader.biHeight = size.cy;
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;  // asked for plainly: Wine answers bit fields otherwise
  handles::UniqueDC dc(::CreateCompatibleDC(nullptr));
  auto read = [&] {
    return ::GetDIBits(dc.get(), picture.Bitmap(), 0, static_cast<UINT>(size.cy), canvas.bits_, &request,
                       DIB_RGB_COLORS) == size.cy;
  };
  // A device bitmap's colours are its palette's; a DIB section carries its own.
  bool readAll;
  if (HPALETTE palette = picture.Palette()) {
    handles::PaletteSelection selected(dc.get(), palette);
    ::RealizePalette(dc.get());
    readAll = read();
  } else {
    readAll = read();
  }
  return readAll ? std::move(canvas) : Canvas{};
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
  if (this != &other) {
    bitmap_ = std::move(other.bitmap_);
    lender_ = std::move(other.lender_);
    bits_ = std::exchange(other.bits_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

draw::Surface Canvas::Pixels() const {
  std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(Stride(width_, 32));
  return draw::Surface{bits_ + stride * (height_ - 1), -stride, width_, height_};
}

Canvas Canvas::Copy() const {
  Canvas copy = Make(width_, height_);
  if (copy) std::memcpy(copy.bits_, bits_, Stride(width_, 32) * static_cast<size_t>(height_));
  return copy;
}

picture::Picture Canvas::ToPicture(int depth) && {
  if (lender_ && depth == 32) return lender_;
  if (!bits_) return picture::Picture{};
  ::GdiFlush();  // what GDI drew into the canvas is in its memory before anyone reads it
  if (depth == 32) {
    bits_ = nullptr;
    return picture::Picture::FromHandles(bitmap_.release(), nullptr);
  }
  std::uint8_t* bits24 = nullptr;
  handles::UniqueBitmap bitmap(Section(width_, height_, 24, bits24));
  if (!bitmap) return picture::Picture{};
  const size_t from = Stride(width_, 32), to = Stride(width_, 24);
  for (int row = 0; row < height_; ++row) {
    const std::uint8_t* in = bits_ + from * static_cast<size_t>(row);
    std::uint8_t* out = bits24 + to * static_cast<size_t>(row);
    for (int x = 0; x < width_; ++x, in += 4, out += 3) std::memcpy(out, in, 3);
  }
  return picture::Picture::FromHandles(bitmap.release(), nullptr);
}

}  // namespace editor
