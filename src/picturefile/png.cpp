// PNG files: every colour type and bit depth of the standard (grey 1-16 bits, palette 1-8,
// RGB 8 and 16, grey and RGB with alpha at 8 and 16), transparency by tRNS, Adam7
// interlacing. Every chunk's checksum is checked; the pixels are inflated row by row, never
// to more than the header's size calls for.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "picturefile/reader.h"

namespace picturefile {

namespace {

[[noreturn]] void Damaged(const std::string& what) { Fail("The PNG file is damaged: " + what + "."); }

// A chunk's type for a message: its four letters, or "a chunk" when they are not letters.
std::string Named(const uint8_t* type) {
  for (int i = 0; i < 4; ++i)
    if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'))) return "a chunk";
  return "its " + std::string(reinterpret_cast<const char*>(type), 4) + " chunk";
}

struct Chunk {
  const uint8_t* type;
  const uint8_t* data;
  uint32_t size;
  bool Is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
};

// The chunk at `at`, checked against its checksum unless it was already.
Chunk ChunkAt(const uint8_t* data, size_t size, size_t at, bool check = true) {
  // A chunk needs its 4-byte length and 4-byte type before its data. A chunk whose header alone
  // would pass the end counts as a cut-short file, not a damaged one.
  if (size - at < 8) Truncated();
  const uint32_t length = Be32(data + at);
  // The PNG standard allows lengths up to 2^31-1. Larger ones are refused here, before they take
  // part in any sum.
  if (length > 0x7FFFFFFFu) Damaged(Named(data + at + 4) + " claims " + std::to_string(length) + " bytes");
  // The data and its 4-byte checksum must fit in what is left. The sum is done in 64 bits, so
  // length + 4 cannot wrap. Example: at 33 with size 50 leaves 9 bytes after the header, so a
  // length of 6 (needing 10) is truncated.
  if (size - at - 8 < static_cast<uint64_t>(length) + 4) Truncated();
  Chunk chunk{data + at + 4, data + at + 8, length};
  // The checksum covers the type and the data, not the length. The inflater passes false for IDAT
  // chunks that ReadLayout has already checked, so each is summed once.
  uLong crc = check ? ::crc32(::crc32(0, chunk.type, 4), chunk.data, length) : 0;
  if (check && crc != Be32(chunk.data + length)) Damaged("the checksum of " + Named(chunk.type) + " does not match its bytes");
  return chunk;
}

// Gives the offset of the following chunk: data offset, plus data size, plus 4 checksum bytes.
// Example: IHDR at 8 with length 13 has its data at 16, so the next chunk starts at 33.
size_t After(const Chunk& chunk, const uint8_t* data) { return static_cast<size_t>(chunk.data - data) + chunk.size + 4; }

// What the chunks hold for the reader: each chunk is checked up to IEND on the way.
struct Layout {
  // palette and alpha hold a chunk only when hasPalette or hasAlpha is set.
  Chunk header{}, palette{}, alpha{};
  bool hasPalette = false, hasAlpha = false;
  size_t firstData = 0;     // where the first IDAT chunk starts
  uint64_t compressed = 0;  // bytes in all IDAT chunks
};

// Starts after the 8-byte signature and checks every chunk until IEND. A file that ends before
// IEND therefore fails here, before any picture is made.
Layout ReadLayout(const uint8_t* data, size_t size) {
  Layout layout;
  layout.header = ChunkAt(data, size, 8);
  // This is set once a non-IDAT chunk follows the IDATs. A later IDAT then means the compressed
  // stream is split, which the inflater, reading consecutive chunks, could not follow.
  bool dataEnded = false;
  for (size_t at = After(layout.header, data);;) {
    const Chunk c = ChunkAt(data, size, at);
    if (c.Is("IDAT")) {
      if (dataEnded) Damaged("its pixel data is split by other chunks");
      // Zero serves as "none yet". A real IDAT can never start at 0, because the signature and
      // header come first.
      if (!layout.firstData) layout.firstData = at;
      layout.compressed += c.size;
    } else {
      dataEnded = layout.firstData != 0;
      if (c.Is("IEND")) break;
      if (c.Is("PLTE")) {
        // A repeated PLTE or tRNS replaces the earlier one, so the last one read is used.
        layout.palette = c;
        layout.hasPalette = true;
      } else if (c.Is("tRNS")) {
        layout.alpha = c;
        layout.hasAlpha = true;
      } else if (c.Is("IHDR")) {
        Damaged("it has a second header chunk");
      } else if (!(c.type[0] & 0x20)) {
        // Bit 5 of the first type letter is clear for uppercase letters, which mark chunks a
        // reader must understand. Unknown lowercase (ancillary) chunks are skipped.
        Damaged(Named(c.type) + " is one every reader must know, and Vellamoor Pictorel does not");
      }
    }
    at = After(c, data);
  }
  // Without this check, firstData 0 would send the inflater back to the signature.
  if (!layout.firstData) Damaged("it has no pixel data");
  return layout;
}

struct Header {
  uint32_t width = 0, height = 0;
  int depth = 0, colourType = 0, channels = 0;
  bool interlaced = false;
  int BitsPerPixel() const { return depth * channels; }
  // Bits are rounded up to whole bytes, computed in 64 bits. Example: 5 pixels at 2-bit grey are
  // 10 bits, so 2 bytes. 3 pixels of 16-bit RGB are 144 bits, so 18 bytes.
  uint64_t RowBytes(uint64_t pixels) const { return (pixels * BitsPerPixel() + 7) / 8; }
};

Header ReadHeader(const Chunk& chunk) {
  if (!chunk.Is("IHDR")) Damaged("it does not start with its header chunk");
  if (chunk.size != 13) Damaged("its header chunk is " + std::to_string(chunk.size) + " bytes, not 13");
  Header h;
  h.width = Be32(chunk.data);
  h.height = Be32(chunk.data + 4);
  h.depth = chunk.data[8];
  h.colourType = chunk.data[9];
  // Both tables are indexed by colour type. A channel count of 0 marks types 1 and 5, which PNG
  // lacks. Each kDepths string lists the allowed depths as character codes, searched with strchr.
  static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  static const char* const kDepths[7] = {"\1\2\4\10\20", "", "\10\20", "\1\2\4\10", "\10\20", "", "\10\20"};
  // The colour type is a whole byte (0-255), so the range check must come before indexing.
  if (h.colourType > 6 || !kChannels[h.colourType])
    Damaged("its header gives colour type " + std::to_string(h.colourType) + ", which PNG does not have");
  // strchr also finds a string's terminating zero, so a depth of 0 has to be refused separately.
  if (!h.depth || !std::strchr(kDepths[h.colourType], h.depth))
    Damaged("its header gives " + std::to_string(h.depth) + " bits a sample for colour type " +
            std::to_string(h.colourType) + ", which PNG does not have");
  h.channels = kChannels[h.colourType];
  if (chunk.data[10] != 0 || chunk.data[11] != 0)
    Damaged("its header names a compression or filter method PNG does not have");
  if (chunk.data[12] > 1) Damaged("its header names an interlace method PNG does not have");
  h.interlaced = chunk.data[12] == 1;
  // Sizes above 2^31-1 are refused here. Zero sizes and sizes beyond the limits are left to
  // NewImage, which words the message.
  if (h.width > 0x7FFFFFFFu || h.height > 0x7FFFFFFFu)
    Damaged("its header gives the picture a size of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
            " pixels");
  return h;
}

// A pass of the picture's pixels: all of them, or one of Adam7's seven.
struct Pass {
  uint32_t x0, y0, dx, dy;
  // Counts the columns this pass covers. Example: width 10 in pass {4, 0, 8, 8} gives (10-4+7)/8 =
  // 1, which is column 4 alone. An offset at or beyond the width gives 0.
  uint32_t Width(uint32_t width) const { return width > x0 ? (width - x0 + dx - 1) / dx : 0; }
  uint32_t Height(uint32_t height) const { return height > y0 ? (height - y0 + dy - 1) / dy : 0; }
};
const Pass kWhole[1] = {{0, 0, 1, 1}};
// Each entry holds the first column and row, then the column and row steps, of one Adam7 pass in
// order.
const Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// The inflated rows, read as they are needed from the IDAT chunks in turn.
class Inflater {
 public:
  Inflater(const uint8_t* data, size_t size, size_t firstData) : data_(data), size_(size), next_(firstData) {
    // The stream starts zeroed, so zlib uses its own allocators. A failure here can only be
    // treated as lack of memory.
    if (inflateInit(&stream_) != Z_OK) Fail("There is not enough memory to open the picture.");
  }
  // The destructor runs when a Damaged or Fail throws in mid-read, so zlib's memory is released on
  // every path.
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Exactly `size` bytes more.
  void Read(uint8_t* out, size_t size) {
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(size);
    // Each Step either hands zlib the next IDAT or inflates once. The loop repeats until every
    // byte asked for is written.
    while (stream_.avail_out) {
      // The stream's end before the buffer fills means the rows are short of what the header
      // promises.
      if (ended_) Damaged("its pixel data ends before its last row");
      Step();
    }
  }

  // After the last row: the stream must end here.
  void Finish() {
    // Output is read one byte at a time. If the stream yields even one more byte before it ends,
    // its data is larger than the header's size.
    uint8_t more;
    while (!ended_) {
      stream_.next_out = &more;
      stream_.avail_out = 1;
      Step();
      if (!stream_.avail_out) Damaged("its pixel data unpacks to more than its header's size calls for");
    }
  }

 private:
  void Step() {
    // When the current chunk is used up, the next one is only handed over, without inflating, so
    // an empty IDAT just moves on to the one after it.
    if (!stream_.avail_in) {  // on to the next IDAT chunk (all are checked already)
      const Chunk chunk = ChunkAt(data_, size_, next_, false);
      // Any other chunk here means the IDATs ran out while zlib still expected input.
      if (!chunk.Is("IDAT")) Damaged("its pixel data stops short of the end of its compressed stream");
      stream_.next_in = const_cast<Bytef*>(chunk.data);
      stream_.avail_in = chunk.size;
      next_ = After(chunk, data_);
      return;
    }
    int result = inflate(&stream_, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      ended_ = true;
    } else if (result == Z_MEM_ERROR) {
      Fail("There is not enough memory to open the picture.");
    } else if (result != Z_OK) {
      Damaged(std::string("its compressed pixel data is broken (") + (stream_.msg ? stream_.msg : "no detail") + ")");
    }
  }

  const uint8_t* data_;
  size_t size_;
  // Tells where the next call to ChunkAt starts, advanced past each chunk given to zlib.
  size_t next_;  // the chunk after those given to zlib
  z_stream stream_{};
  bool ended_ = false;
};

// The Paeth predictor: of left, above and above left, the one nearest left + above - above left.
inline uint8_t Paeth(int a, int b, int c) {
  // With the estimate e = a + b - c, pa is |e - a| = |b - c|, pb is |e - b| = |a - c|, and pc is
  // |e - c|. Ties go to a, then b, then c. Example: a=10, b=20, c=15 gives pa=5, pb=5, pc=0, so c.
  const int p = b - c, q = a - c;
  const int pa = p < 0 ? -p : p, pb = q < 0 ? -q : q, pc = p + q < 0 ? -(p + q) : p + q;
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a row's filter in place, given the row above (zeros for the first). `Bpp` bytes a
// pixel, known to the compiler for the common depths.
template <size_t Bpp>
void UnfilterAs(int type, uint8_t* row, const uint8_t* above, size_t size) {
  // The first Bpp bytes have no left neighbour. Taking the minimum guards rows narrower than one
  // pixel, such as one 1-bit pixel when Bpp is 1.
  const size_t first = std::min(Bpp, size);
  switch (type) {
    case 0:
      return;
    case 1:
      // Sub adds the byte one pixel to the left. The first pixel's bytes stay as they are, since
      // their left is zero.
      for (size_t i = Bpp; i < size; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - Bpp]);
      return;
    case 2:
      for (size_t i = 0; i < size; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
      return;
    case 3:
      // Average with a zero left neighbour adds only half the byte above.
      for (size_t i = 0; i < first; ++i) row[i] = static_cast<uint8_t>(row[i] + (above[i] >> 1));
      for (size_t i = Bpp; i < size; ++i) row[i] = static_cast<uint8_t>(row[i] + ((row[i - Bpp] + above[i]) >> 1));
      return;
    case 4:
      // Paeth with left and above-left both zero always picks above.
      for (size_t i = 0; i < first; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
      for (size_t i = Bpp; i < size; ++i)
        row[i] = static_cast<uint8_t>(row[i] + Paeth(row[i - Bpp], above[i], above[i - Bpp]));
      return;
    default:
      Damaged("a row has filter type " + std::to_string(type) + ", which PNG does not have");
  }
}

// bpp is whole bytes per pixel, at least 1. The cases are 1 (8-bit grey, and depths below 8), 2,
// 3, 4 and 6. The default takes 8, which is 16-bit RGBA.
void Unfilter(int type, uint8_t* row, const uint8_t* above, size_t size, size_t bpp) {
  switch (bpp) {
    case 1: return UnfilterAs<1>(type, row, above, size);
    case 2: return UnfilterAs<2>(type, row, above, size);
    case 3: return UnfilterAs<3>(type, row, above, size);
    case 4: return UnfilterAs<4>(type, row, above, size);
    case 6: return UnfilterAs<6>(type, row, above, size);
    default: return UnfilterAs<8>(type, row, above, size);
  }
}

// How a row's samples become pixels (blue, green, red, 255), transparency laid over white.
class Converter {
 public:
  // Every table entry starts as opaque black. Palette indices beyond the palette's length
  // therefore come out black.
  Converter(const Header& h, const Layout& layout) : h_(h) {
    // Palette pictures and grey at up to 8 bits go through a table of every value's pixel.
    for (int i = 0; i < 256; ++i) table_[i][0] = table_[i][1] = table_[i][2] = 0, table_[i][3] = 255;
    const Chunk* palette = layout.hasPalette ? &layout.palette : nullptr;
    const Chunk* alpha = layout.hasAlpha ? &layout.alpha : nullptr;
    if (h.colourType == 3) {
      if (!palette) Damaged("it has no palette for its colours");
      if (palette->size % 3 || palette->size > 768 || palette->size == 0)
        Damaged("its palette is " + std::to_string(palette->size) + " bytes, not 3 for each of up to 256 colours");
      for (uint32_t i = 0; i < palette->size / 3; ++i) {
        const uint8_t* rgb = palette->data + 3 * i;
        // Palette entries past the end of tRNS stay fully opaque.
        uint32_t a = alpha && i < alpha->size ? alpha->data[i] : 255;
        Set(i, rgb[0], rgb[1], rgb[2], a);
      }
    } else if (h.colourType == 0 && h.depth <= 8) {
      // Values are stretched to 0-255. Example: at 2 bits, most is 3, so value 1 becomes 85 and
      // value 3 becomes 255.
      const uint32_t most = (1u << h.depth) - 1;
      for (uint32_t v = 0; v <= most; ++v) {
        uint32_t grey = v * 255 / most;
        Set(v, grey, grey, grey, alpha && alpha->size >= 2 && Be16(alpha->data) == v ? 0 : 255);
      }
    }
    if (alpha && h.colourType == 0 && alpha->size >= 2) {
      key_ = Be16(alpha->data);
      keyed_ = true;
    } else if (alpha && h.colourType == 2 && alpha->size >= 6) {
      // The RGB key is packed as red in bits 32-47, green in 16-31 and blue in 0-15. Row packs
      // each pixel the same way before comparing.
      key_ = static_cast<uint64_t>(Be16(alpha->data)) << 32 | Be16(alpha->data + 2) << 16 | Be16(alpha->data + 4);
      keyed_ = true;
    }
  }

  void Row(const uint8_t* in, uint32_t count, uint8_t* out) const {
    const int type = h_.colourType, depth = h_.depth;
    if (type == 3 || (type == 0 && depth <= 8)) {
      // Samples are packed from the high bits down. Example: at depth 2, perByte is 4, so pixel 5
      // is in byte 1 at shift 8 - 2*(1+1) = 4.
      const uint32_t perByte = 8 / depth, mask = (1u << depth) - 1;
      if (depth == 8)
        for (uint32_t x = 0; x < count; ++x) std::memcpy(out + 4 * x, table_[in[x]], 4);
      else
        for (uint32_t x = 0; x < count; ++x)
          std::memcpy(out + 4 * x, table_[(in[x / perByte] >> (8 - depth * (x % perByte + 1))) & mask], 4);
      return;
    }
    // This fast path for 8-bit RGB is only correct without a colour key. Keyed pictures fall
    // through to the general loop.
    if (depth == 8 && type == 2 && !keyed_) {
      for (uint32_t x = 0; x < count; ++x, in += 3, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 255;
      }
      return;
    }
    if (depth == 8 && type == 6) {
      for (uint32_t x = 0; x < count; ++x, in += 4, out += 4) {
        const uint32_t a = in[3];
        if (a == 255) {
          out[0] = in[2], out[1] = in[1], out[2] = in[0];
        } else {
          out[0] = OverWhite(in[2], a), out[1] = OverWhite(in[1], a), out[2] = OverWhite(in[0], a);
        }
        out[3] = 255;
      }
      return;
    }
    // The general loop handles every 16-bit type, 8-bit grey with alpha, and keyed 8-bit RGB.
    const bool wide = depth == 16;
    const size_t step = static_cast<size_t>(h_.channels) * (wide ? 2 : 1);
    for (uint32_t x = 0; x < count; ++x, in += step, out += 4) {
      uint32_t sample[4];
      for (int c = 0; c < h_.channels; ++c) sample[c] = wide ? Be16(in + 2 * c) : in[c];
      uint32_t r, g, b, a;
      if (type == 0 || type == 4) {
        r = g = b = sample[0];
      } else {
        r = sample[0], g = sample[1], b = sample[2];
      }
      if (type == 4 || type == 6) {
        a = sample[h_.channels - 1];
      } else {
        const uint64_t value = type == 0 ? r : static_cast<uint64_t>(r) << 32 | g << 16 | b;
        // With a colour key, alpha is all or nothing: 0 on an exact match, full otherwise.
        a = keyed_ && value == key_ ? 0 : wide ? 65535 : 255;
      }
      if (wide) {
        out[0] = OverWhite16(b, a);
        out[1] = OverWhite16(g, a);
        out[2] = OverWhite16(r, a);
      } else {
        out[0] = OverWhite(b, a);
        out[1] = OverWhite(g, a);
        out[2] = OverWhite(r, a);
      }
      out[3] = 255;
    }
  }

 private:
  static uint32_t Be16(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 8 | p[1]); }
  // A 16-bit sample through 16-bit alpha over white, to 8 bits, rounded once.
  static uint8_t OverWhite16(uint32_t colour, uint32_t alpha) {
    // Mixing stays at 16-bit precision in a scale of 65535², then one scaling to 0-255 with
    // rounding. The largest product, 65535² × 255, still fits in 64 bits.
    const uint64_t whole = 65535ull * 65535ull;
    uint64_t mixed = static_cast<uint64_t>(colour) * alpha + 65535ull * (65535 - alpha);
    return static_cast<uint8_t>((mixed * 255 + whole / 2) / whole);
  }
  void Set(uint32_t i, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    table_[i][0] = OverWhite(b, a);
    table_[i][1] = OverWhite(g, a);
    table_[i][2] = OverWhite(r, a);
  }

  Header h_;
  uint8_t table_[256][4];
  uint64_t key_ = 0;
  bool keyed_ = false;
};

}  // namespace

Image ReadPng(const uint8_t* data, size_t size, const Limits& limits) {
  const Layout layout = ReadLayout(data, size);
  const Header h = ReadHeader(layout.header);

  const Pass* passes = h.interlaced ? kAdam7 : kWhole;
  const int passCount = h.interlaced ? 7 : 1;
  // The rows, each with its filter byte: deflate gives at most 1032 bytes for each byte it
  // reads, so a file too small to hold them is cut short, whatever its header says.
  uint64_t rawBytes = 0;
  // Each row carries one filter byte before its samples. Passes with no pixels send no rows at
  // all.
  for (int p = 0; p < passCount; ++p) {
    uint64_t width = passes[p].Width(h.width), height = passes[p].Height(h.height);
    if (width && height) rawBytes += height * (1 + h.RowBytes(width));
  }
  // The length check below runs only for a size within the limits. A size outside them reaches
  // NewImage, which names the size instead.
  const bool withinLimits = h.width && h.height && h.width <= static_cast<uint32_t>(limits.maxSide) &&
                            h.height <= static_cast<uint32_t>(limits.maxSide) &&
                            static_cast<int64_t>(h.width) * h.height <= limits.maxPixels;
  // Example: a 100 x 100 8-bit RGB picture needs 100 × 301 = 30100 bytes. Any IDAT total under
  // (30100-64)/1032, so 29 bytes or fewer, is refused before any memory is set aside.
  if (withinLimits && layout.compressed * 1032 + 64 < rawBytes) Damaged("its pixel data is too short for its size");
  Image image = NewImage(h.width, h.height, h.BitsPerPixel(), limits);

  Converter converter(h, layout);
  Inflater inflater(data, size, layout.firstData);
  const size_t bpp = static_cast<size_t>(std::max(1, h.BitsPerPixel() / 8));
  // No pass row is wider than a full row, so both row buffers serve every pass. The +1 below holds
  // the filter byte.
  const size_t widest = static_cast<size_t>(h.RowBytes(h.width));
  std::vector<uint8_t> previous(widest + 1), current(widest + 1), pixels(h.interlaced ? 4 * size_t{h.width} : 0);
  for (int p = 0; p < passCount; ++p) {
    const Pass pass = passes[p];
    const uint32_t width = pass.Width(h.width), height = pass.Height(h.height);
    if (!width || !height) continue;
    const size_t rowBytes = static_cast<size_t>(h.RowBytes(width));
    // Each pass starts over with a zero row above, as the first row of a picture does.
    std::fill(previous.begin(), previous.end(), 0);
    for (uint32_t y = 0; y < height; ++y) {
      inflater.Read(current.data(), rowBytes + 1);
      // current[0] is the filter type. Filtering uses the previous row of the same pass, already
      // unfiltered.
      Unfilter(current[0], current.data() + 1, previous.data() + 1, rowBytes, bpp);
      // PNG rows run top-down and the image's rows run bottom-up. Row y of a pass is picture row
      // y0 + y*dy, counted from the top.
      uint8_t* out = image.Row(static_cast<int>(h.height - 1 - (pass.y0 + y * pass.dy)));
      if (!h.interlaced) {
        converter.Row(current.data() + 1, width, out);
      } else {
        converter.Row(current.data() + 1, width, pixels.data());
        // An interlaced row is converted whole, then its pixels are spread out dx apart, starting
        // at x0.
        for (uint32_t x = 0; x < width; ++x) std::memcpy(out + 4 * (pass.x0 + x * pass.dx), &pixels[4 * x], 4);
      }
      // The swap keeps this unfiltered row as the next row's "above" without copying it.
      std::swap(previous, current);
    }
  }
  // Finish is called only after every pass, because only then is any further output known to be
  // excess.
  inflater.Finish();
  return image;
}

}  // namespace picturefile
