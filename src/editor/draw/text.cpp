/*
 * Draws text by having the system write it in white onto a black scratch bitmap the size of the
 * part of the box that lies on the surface. It then reads each scratch pixel's brightness as
 * coverage and blends the paint through BlendSpan, so colour and blend follow the editor's
 * rasteriser and not the system's. The lines are placed by TextLayout in the scratch's
 * coordinates.
 */
#include "editor/draw/text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/draw/raster.h"
#include "editor/draw/textlayout.h"
#include "handles/handle.h"

namespace editor::draw {

void Text(const Surface& surface, const std::wstring& words, const Font& font, const RECT& box, TextAlign align,
          const Paint& paint) {
  // `area` is the box clipped to the surface. Empty text, or a box wholly off the surface, draws
  // nothing.
  const RECT area{std::max(box.left, 0L), std::max(box.top, 0L), std::min(box.right, static_cast<LONG>(surface.width)),
                  std::min(box.bottom, static_cast<LONG>(surface.height))};
  if (words.empty() || area.right <= area.left || area.bottom <= area.top) return;
  const int width = area.right - area.left, height = area.bottom - area.top;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down: row y is y rows into the memory
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  handles::UniqueDC dc(::CreateCompatibleDC(nullptr));
  void* memory = nullptr;
  handles::UniqueBitmap mask(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &memory, nullptr, 0));
  // If either the device context or the bitmap cannot be made, nothing is drawn.
  if (!dc || !mask) return;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Black means no coverage. Rows of 32-bit pixels have no padding, so the bitmap is exactly
  // `pixels` * 4 bytes.
  std::memset(memory, 0, pixels * 4);

  handles::UniqueFont face(MakeFace(font));
  {
    handles::Selection bitmapIn(dc.get(), mask.get());
    handles::Selection fontIn(dc.get(), face.get());
    ::SetTextColor(dc.get(), RGB(255, 255, 255));
    ::SetBkMode(dc.get(), TRANSPARENT);
    // The frame is the whole box in scratch coordinates and may start at negative values, so the
    // text wraps as it would on a surface that held the whole box.
    const RECT frame{box.left - area.left, box.top - area.top, box.right - area.left, box.bottom - area.top};
    // Line by line where the layout puts them: the caret's places are the same layout's.
    const TextLayout layout(dc.get(), words, frame, align);
    for (const TextLayout::Line& line : layout.Lines())
      if (line.end > line.start)
        ::ExtTextOutW(dc.get(), line.left, line.top, ETO_CLIPPED, &frame, words.c_str() + line.start,
                      static_cast<UINT>(line.end - line.start), nullptr);
    ::GdiFlush();
  }

  // The bitmap's memory is read directly here. The flush inside the block has made sure the system
  // has finished writing into it first.
  const auto* grey = static_cast<const std::uint32_t*>(memory);
  std::vector<std::uint8_t> coverage(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = grey + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      // The brightest of the three channels is used, so (40, 200, 90) gives 200.
      coverage[static_cast<size_t>(x)] =
          static_cast<std::uint8_t>(std::max({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF}));
    }
    BlendSpan(surface.Row(area.top + y) + area.left, coverage.data(), width, paint);
  }
}

}  // namespace editor::draw
