#include "picture/dib.h"

#include <algorithm>
#include <cstring>

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#include <emmintrin.h>
#endif

namespace picture {

namespace {

// What GetDIBits fills in: a header and room for the masks or a whole colour table.
struct InfoBuffer {
  BITMAPINFOHEADER header{};
  RGBQUAD colours[256] = {};
};

constexpr DWORD kMasks555[3] = {0x7C00, 0x03E0, 0x001F};
constexpr DWORD kMasks888[3] = {0xFF0000, 0x00FF00, 0x0000FF};

// Windows ignores the fourth byte of a 32-bit pixel, but many viewers read it as alpha:
// zero would show the capture as transparent.
void MarkOpaque(uint8_t* pixels, size_t bytes) {
  for (size_t i = 3; i < bytes; i += 4) pixels[i] = 0xFF;
}

// The same as a copy, then MarkOpaque, in one pass.
void CopyOpaquePlain(const uint8_t* from, uint8_t* to, size_t bytes) {
  const size_t pixels = bytes / 4;
  for (size_t i = 0; i < pixels; ++i) {
    uint32_t pixel;
    std::memcpy(&pixel, from + 4 * i, 4);
    pixel |= 0xFF000000u;
    std::memcpy(to + 4 * i, &pixel, 4);
  }
}

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
// Four pixels a step. This pass is most of what the save adds to the least a capture to a
// file needs, and the 32-bit build is not made for SSE2 as a whole.
__attribute__((target("sse2"))) void CopyOpaqueSse2(const uint8_t* from, uint8_t* to, size_t bytes) {
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(pixels, opaque));
  }
  CopyOpaquePlain(from + i, to + i, bytes - i);
}

void CopyOpaque(const uint8_t* from, uint8_t* to, size_t bytes) {
  static const bool sse2 = ::IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
  if (sse2)
    CopyOpaqueSse2(from, to, bytes);
  else
    CopyOpaquePlain(from, to, bytes);
}
#else
void CopyOpaque(const uint8_t* from, uint8_t* to, size_t bytes) { CopyOpaquePlain(from, to, bytes); }
#endif

// The bits of a DIB section whose rows are those of the file described by `header` and
// `masks`: bottom-up, of the same depth, with the same channel masks (a colour table at 8
// bits and fewer is the section's own, as the system describes it); else nullptr.
const uint8_t* StoredRows(HBITMAP bitmap, const BITMAPINFOHEADER& header, const DWORD (&masks)[3]) {
  DIBSECTION section{};
  if (::GetObjectA(bitmap, sizeof section, &section) != sizeof section || !section.dsBm.bmBits) return nullptr;
  const BITMAPINFOHEADER& own = section.dsBmih;
  if (own.biHeight <= 0 || own.biWidth != header.biWidth || own.biBitCount != header.biBitCount) return nullptr;
  if (own.biCompression != BI_RGB && own.biCompression != BI_BITFIELDS) return nullptr;
  if (header.biBitCount > 8) {
    DWORD ownMasks[3];
    if (own.biCompression == BI_BITFIELDS)
      std::memcpy(ownMasks, section.dsBitfields, sizeof ownMasks);
    else
      std::memcpy(ownMasks, header.biBitCount == 16 ? kMasks555 : kMasks888, sizeof ownMasks);
    if (std::memcmp(ownMasks, masks, sizeof ownMasks) != 0) return nullptr;
  }
  // Pending drawing reaches the bits before they are read.
  ::GdiFlush();
  return static_cast<const uint8_t*>(section.dsBm.bmBits);
}

}  // namespace

DibReader::DibReader(const Picture& picture) : picture_(picture), info_(sizeof(BITMAPINFOHEADER), 0) {
  bitmap_ = picture.Bitmap();
  BITMAP bm{};
  if (!bitmap_ || !::GetObjectA(bitmap_, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;

  WORD depth = static_cast<WORD>(bm.bmBitsPixel * bm.bmPlanes);
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24) depth = 32;

  dc_.reset(::CreateCompatibleDC(nullptr));
  // A device bitmap of 8 bits and fewer is read through the picture's palette (a bitmap
  // with a colour table of its own through that). Selected, not realised: realising would
  // remap the system palette, and with it what the screen shows.
  if (HPALETTE palette = picture.Palette()) palette_.emplace(dc_.get(), palette);

  // Ask the system how it describes the bitmap at its own depth: the colour table, or at 16
  // bits the channel masks (5-6-5 on such a display).
  InfoBuffer query;
  query.header.biSize = sizeof query.header;
  query.header.biWidth = bm.bmWidth;
  query.header.biHeight = bm.bmHeight;  // positive: rows bottom-up, as the file stores them
  query.header.biPlanes = 1;
  query.header.biBitCount = depth;
  query.header.biCompression = depth == 16 ? BI_BITFIELDS : BI_RGB;
  if (!::GetDIBits(dc_.get(), bitmap_, 0, static_cast<UINT>(bm.bmHeight), nullptr,
                   reinterpret_cast<BITMAPINFO*>(&query), DIB_RGB_COLORS))
    return;

  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = bm.bmWidth;
  header.biHeight = bm.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = depth;
  header.biCompression = BI_RGB;
  stride_ = ((static_cast<size_t>(bm.bmWidth) * depth + 31) / 32) * 4;
  const unsigned long long image = static_cast<unsigned long long>(stride_) * static_cast<unsigned>(bm.bmHeight);
  header.biSizeImage = image > 0xFFFFFFFFull ? 0 : static_cast<DWORD>(image);
  header.biClrUsed = depth <= 8 ? (1u << depth) : 0;

  if (depth == 16) {
    std::memcpy(masks_, kMasks555, sizeof masks_);
    DWORD given[3];
    std::memcpy(given, query.colours, sizeof given);
    bool stated = query.header.biCompression == BI_BITFIELDS && (given[0] | given[1] | given[2]) != 0;
    if (stated && std::memcmp(given, kMasks555, sizeof given) != 0) {
      std::memcpy(masks_, given, sizeof masks_);
      header.biCompression = BI_BITFIELDS;
    }
  } else if (depth > 16) {
    std::memcpy(masks_, kMasks888, sizeof masks_);
  }

  info_.assign(reinterpret_cast<const uint8_t*>(&header), reinterpret_cast<const uint8_t*>(&header + 1));
  if (header.biCompression == BI_BITFIELDS) {
    const auto* masks = reinterpret_cast<const uint8_t*>(masks_);
    info_.insert(info_.end(), masks, masks + sizeof masks_);
  }
  if (header.biClrUsed) {
    const auto* table = reinterpret_cast<const uint8_t*>(query.colours);
    info_.insert(info_.end(), table, table + header.biClrUsed * sizeof(RGBQUAD));
  }
  stored_ = StoredRows(bitmap_, header, masks_);
  ok_ = true;
}

const RGBQUAD* DibReader::Colours() const {
  if (!ColourCount()) return nullptr;
  return reinterpret_cast<const RGBQUAD*>(info_.data() + sizeof(BITMAPINFOHEADER));
}

int DibReader::BandRows(size_t bytes) const {
  if (!ok_) return 0;
  size_t rows = std::max<size_t>(1, bytes / stride_);
  return static_cast<int>(std::min<size_t>(rows, static_cast<size_t>(Height())));
}

BITMAPINFO* DibReader::Request(std::vector<uint8_t>& copy) const {
  // Room for what GetDIBits writes back, whatever the format.
  copy.assign(sizeof(InfoBuffer), 0);
  std::memcpy(copy.data(), info_.data(), info_.size());
  return reinterpret_cast<BITMAPINFO*>(copy.data());
}

bool DibReader::ReadRows(int first, int count, uint8_t* out) const {
  if (!ok_ || first < 0 || count <= 0 || first + count > Height()) return false;
  std::vector<uint8_t> request;
  int read = ::GetDIBits(dc_.get(), bitmap_, static_cast<UINT>(first), static_cast<UINT>(count), out,
                         Request(request), DIB_RGB_COLORS);
  if (read != count) return false;
  if (BitCount() == 32) MarkOpaque(out, static_cast<size_t>(count) * stride_);
  return true;
}

const uint8_t* DibReader::Rows(int first, int count, uint8_t* scratch) const {
  if (!stored_ || first < 0 || count <= 0 || first + count > Height())
    return ReadRows(first, count, scratch) ? scratch : nullptr;
  const uint8_t* rows = stored_ + static_cast<size_t>(first) * stride_;
  if (BitCount() != 32) return rows;
  CopyOpaque(rows, scratch, static_cast<size_t>(count) * stride_);
  return scratch;
}

}  // namespace picture
