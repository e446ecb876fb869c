#include "picture/savepng.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "picture/dib.h"

namespace picture {

namespace {

constexpr size_t kBandBytes = 1u << 20;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkBytes = 1u << 16;  // compressed bytes per IDAT chunk

void PutBig32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

bool WriteChunk(NewFile& out, const char* type, const uint8_t* data, size_t size) {
  uint8_t head[8];
  PutBig32(head, static_cast<uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  uLong crc = ::crc32(0, head + 4, 4);
  if (size) crc = ::crc32(crc, data, static_cast<uInt>(size));
  uint8_t tail[4];
  PutBig32(tail, static_cast<uint32_t>(crc));
  return out.Write(head, sizeof head) && out.Write(data, size) && out.Write(tail, sizeof tail);
}

int PaethPredictor(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Filters one row of `size` bytes (`bpp` bytes a pixel) against the row above into `out`,
// its filter type byte first. The first pixel has no left neighbour: its own loop.
void FilterRow(int filter, const uint8_t* row, const uint8_t* above, size_t size, size_t bpp, uint8_t* out) {
  out[0] = static_cast<uint8_t>(filter);
  uint8_t* o = out + 1;
  size_t first = std::min(bpp, size);
  switch (filter) {
    case PngSettings::Sub:
      std::memcpy(o, row, first);
      for (size_t i = first; i < size; ++i) o[i] = static_cast<uint8_t>(row[i] - row[i - bpp]);
      break;
    case PngSettings::Up:
      for (size_t i = 0; i < size; ++i) o[i] = static_cast<uint8_t>(row[i] - above[i]);
      break;
    case PngSettings::Average:
      for (size_t i = 0; i < first; ++i) o[i] = static_cast<uint8_t>(row[i] - above[i] / 2);
      for (size_t i = first; i < size; ++i) o[i] = static_cast<uint8_t>(row[i] - (row[i - bpp] + above[i]) / 2);
      break;
    case PngSettings::Paeth:
      for (size_t i = 0; i < first; ++i) o[i] = static_cast<uint8_t>(row[i] - above[i]);
      for (size_t i = first; i < size; ++i)
        o[i] = static_cast<uint8_t>(row[i] - PaethPredictor(row[i - bpp], above[i], above[i - bpp]));
      break;
    default:
      std::memcpy(o, row, size);
      break;
  }
}

// The usual guess at what compresses best: the filtered row whose bytes, read as signed,
// lie closest to zero.
size_t Cost(const uint8_t* filtered, size_t size) {
  size_t sum = 0;
  for (size_t i = 1; i <= size; ++i) sum += static_cast<size_t>(std::abs(static_cast<int8_t>(filtered[i])));
  return sum;
}

// The compressed stream, in IDAT chunks.
class Deflater {
 public:
  Deflater(NewFile& out, int level, int strategy)
      : out_(out), buffer_(kChunkBytes), level_(level), strategy_(strategy) {
    ready_ = ::deflateInit2(&stream_, level, Z_DEFLATED, 15, 8, strategy) == Z_OK;
  }
  ~Deflater() {
    if (ready_) ::deflateEnd(&stream_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Changes how the data from here on is compressed; what came before is flushed first.
  bool Change(int level, int strategy) {
    if (!ready_ || (level == level_ && strategy == strategy_)) return ready_;
    for (;;) {
      stream_.next_out = buffer_.data();
      stream_.avail_out = static_cast<uInt>(buffer_.size());
      int result = ::deflateParams(&stream_, level, strategy);
      size_t have = buffer_.size() - stream_.avail_out;
      if (have && !WriteChunk(out_, "IDAT", buffer_.data(), have)) return false;
      if (result == Z_OK) break;
      if (result != Z_BUF_ERROR) return false;
    }
    level_ = level;
    strategy_ = strategy;
    return true;
  }

  bool Add(const uint8_t* data, size_t size, bool last) {
    if (!ready_) return false;
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(size);
    int result = Z_OK;
    do {
      stream_.next_out = buffer_.data();
      stream_.avail_out = static_cast<uInt>(buffer_.size());
      result = ::deflate(&stream_, last ? Z_FINISH : Z_NO_FLUSH);
      if (result == Z_STREAM_ERROR) return false;
      size_t have = buffer_.size() - stream_.avail_out;
      if (have && !WriteChunk(out_, "IDAT", buffer_.data(), have)) return false;
    } while (stream_.avail_out == 0 || (last && result != Z_STREAM_END));
    return true;
  }

 private:
  NewFile& out_;
  z_stream stream_{};
  std::vector<uint8_t> buffer_;
  int level_, strategy_;
  bool ready_ = false;
};

// A band of flat colours and text filters to mostly zeros, and repeats: worth looking for
// matches. A band of photographs or gradients filters to small values of all kinds, which
// coding alone compresses as well, and much faster than looking for matches in vain.
bool Flat(const std::vector<uint8_t>& filtered) {
  size_t zeros = static_cast<size_t>(std::count(filtered.begin(), filtered.end(), uint8_t{0}));
  return zeros * 2 >= filtered.size();
}

// Where a channel lies in a pixel, and how many bits it has.
struct Channel {
  DWORD mask;
  int shift = 0, bits = 0;
  explicit Channel(DWORD m) : mask(m) {
    while (m && !(m & 1)) {
      m >>= 1;
      ++shift;
    }
    while (m & 1) {
      m >>= 1;
      ++bits;
    }
  }
  // To 8 bits, its top bits repeated below it: 5 bits v give v << 3 | v >> 2, as the screen
  // shows them.
  uint8_t Expand(DWORD pixel) const {
    DWORD v = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    if (bits == 0) return 0;
    DWORD x = v << (8 - bits);
    return static_cast<uint8_t>(x | (x >> bits));
  }
};

}  // namespace

void TrueColourRow(const DibReader& dib, const uint8_t* row, uint8_t* rgb) {
  const int width = dib.Width();
  if (dib.BitCount() == 16) {
    const Channel red(dib.RedMask()), green(dib.GreenMask()), blue(dib.BlueMask());
    for (int x = 0; x < width; ++x) {
      DWORD pixel = static_cast<DWORD>(row[2 * x] | (row[2 * x + 1] << 8));
      rgb[3 * x] = red.Expand(pixel);
      rgb[3 * x + 1] = green.Expand(pixel);
      rgb[3 * x + 2] = blue.Expand(pixel);
    }
    return;
  }
  const int step = dib.BitCount() / 8;  // blue, green, red (, unused)
  for (int x = 0; x < width; ++x, row += step) {
    rgb[3 * x] = row[2];
    rgb[3 * x + 1] = row[1];
    rgb[3 * x + 2] = row[0];
  }
}

SaveResult SavePng(const Picture& picture, const std::string& path, const PngSettings& settings) {
  SaveResult result;
  DibReader dib(picture);
  if (!dib.ok()) {
    result.reason = "The picture holds no image.";
    return result;
  }
  // A palette picture keeps its depth and colours; any other becomes 8-bit red, green, blue.
  const bool palette = dib.BitCount() <= 8;

  const int width = dib.Width(), height = dib.Height();
  const size_t bpp = palette ? 1 : 3;  // whole bytes a pixel, as the filters count them
  const size_t rowBytes = palette ? (static_cast<size_t>(width) * dib.BitCount() + 7) / 8 : static_cast<size_t>(width) * 3;

  NewFile out(path);
  out.Write(kSignature, sizeof kSignature);
  uint8_t header[13] = {};
  PutBig32(header, static_cast<uint32_t>(width));
  PutBig32(header + 4, static_cast<uint32_t>(height));
  header[8] = static_cast<uint8_t>(palette ? dib.BitCount() : 8);
  header[9] = palette ? 3 : 2;  // indexed colour, or red, green, blue
  WriteChunk(out, "IHDR", header, sizeof header);
  if (palette) {
    std::vector<uint8_t> colors;
    for (DWORD i = 0; i < dib.ColourCount(); ++i) {
      const RGBQUAD& c = dib.Colours()[i];
      colors.insert(colors.end(), {c.rgbRed, c.rgbGreen, c.rgbBlue});
    }
    WriteChunk(out, "PLTE", colors.data(), colors.size());
  }

  const bool byBand = settings.strategy == PngSettings::ByBand;
  Deflater deflater(out, settings.level, byBand ? Z_DEFAULT_STRATEGY : settings.strategy);
  const int bandRows = dib.BandRows(kBandBytes);
  std::vector<uint8_t> band(static_cast<size_t>(bandRows) * dib.Stride());
  std::vector<uint8_t> row(rowBytes), above(rowBytes, 0);
  const bool adaptive = settings.filter == PngSettings::Adaptive;
  const int tries = adaptive ? 5 : 1;
  std::vector<uint8_t> filtered(static_cast<size_t>(tries) * (rowBytes + 1));
  // Filtered rows gather here so that zlib is called for a band at a time.
  std::vector<uint8_t> pending;
  pending.reserve(static_cast<size_t>(bandRows) * (rowBytes + 1));

  // PNG rows run from the top: the bands are read from the top down.
  for (int top = 0; out.Ok() && top < height; top += bandRows) {
    int rows = std::min(bandRows, height - top);
    if (!dib.ReadRows(height - top - rows, rows, band.data())) {
      out.Fail("The picture's pixels could not be read.");
      break;
    }
    pending.clear();
    for (int i = rows - 1; i >= 0; --i) {
      const uint8_t* source = band.data() + static_cast<size_t>(i) * dib.Stride();
      if (palette) {
        std::memcpy(row.data(), source, rowBytes);
      } else {
        TrueColourRow(dib, source, row.data());
      }
      const uint8_t* best = filtered.data();
      if (adaptive) {
        size_t bestCost = SIZE_MAX;
        for (int f = 0; f < tries; ++f) {
          uint8_t* candidate = filtered.data() + static_cast<size_t>(f) * (rowBytes + 1);
          FilterRow(f, row.data(), above.data(), rowBytes, bpp, candidate);
          size_t cost = Cost(candidate, rowBytes);
          if (cost < bestCost) {
            bestCost = cost;
            best = candidate;
          }
        }
      } else {
        FilterRow(settings.filter, row.data(), above.data(), rowBytes, bpp, filtered.data());
      }
      pending.insert(pending.end(), best, best + rowBytes + 1);
      row.swap(above);
    }
    bool flat = !byBand || Flat(pending);
    if (byBand && !deflater.Change(flat ? settings.level : 1, flat ? Z_DEFAULT_STRATEGY : Z_RLE) && out.Ok())
      out.Fail("The picture could not be compressed.");
    if (!deflater.Add(pending.data(), pending.size(), top + rows >= height) && out.Ok())
      out.Fail("The picture could not be compressed.");
  }
  WriteChunk(out, "IEND", nullptr, 0);
  return out.Finish();
}

}  // namespace picture
