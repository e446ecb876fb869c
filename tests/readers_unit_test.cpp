// The picture readers: every BMP and PNG variant against known pixels (ImageMagick's files
// against ImageMagick's and the system imaging component's reading of them; files built here
// for what ImageMagick does not write), and every kind of damage against what the user is told.
#include <gtest/gtest.h>
#include <wincodec.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/openpicture.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

using Bytes = std::vector<uint8_t>;

// A picture's pixels, top row first, as 0xRRGGBB.
using Expected = std::vector<uint32_t>;

// Reads the whole file into memory as raw bytes; a missing or unreadable file gives an empty
// vector, which later size checks then reject.
Bytes Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where tests/readers/fixtures.sh put its pictures, as a Windows path; "" outside ctest.
std::string Fixtures() {
  // Without this environment variable the fixture test skips rather than fails, because the folder
  // exists only when the fixture script has run.
  const char* dir = std::getenv("PICTOREL_READERS");
  if (!dir) return std::string();
  // Prefixes the drive Z: and flips every forward slash, so "/tmp/readers" becomes
  // "Z:\tmp\readers".
  std::string path = std::string("Z:") + dir;
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

// The largest difference of a channel between `pixels` and `expected`, and where.
struct Difference {
  // Holds the largest per-channel gap found so far, 0 to 255, and the pixel where it first reached
  // that size.
  int most = 0, x = 0, y = 0;
};
// Walks every pixel of `pixels` and its blue, green and red bytes in turn, so `expected` must hold
// at least width times height entries in the same top-row-first order.
Difference Compare(const Pixels& pixels, const Expected& expected) {
  Difference d;
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x)
      for (int shift = 0; shift < 24; shift += 8) {
        int ours = static_cast<int>((pixels.at(x, y) >> shift) & 255);
        // The index is widened to size_t before multiplying so large pictures cannot overflow int.
        int theirs = static_cast<int>((expected[static_cast<size_t>(y) * pixels.width + x] >> shift) & 255);
        // Strictly greater keeps the first pixel that reaches the maximum; later ties do not move
        // the reported position.
        if (std::abs(ours - theirs) > d.most) d = Difference{std::abs(ours - theirs), x, y};
      }
  return d;
}

// The file as the imaging component reads it, laid over white; empty when it cannot.
Expected ReadWithWic(const std::string& path, int width, int height) {
  // Each step below is chained with ||, so the first failure skips the rest and the function
  // returns an empty result.
  handles::ComPtr<IWICImagingFactory> factory;
  handles::ComPtr<IWICBitmapDecoder> decoder;
  handles::ComPtr<IWICBitmapFrameDecode> frame;
  handles::ComPtr<IWICFormatConverter> converter;
  std::wstring wide(path.begin(), path.end());
  UINT w = 0, h = 0;
  // A frame whose size differs from the one our reader produced counts as unreadable here, so
  // Compare never indexes past the end of the result.
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.put()))) ||
      FAILED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetSize(&w, &h)) ||
      static_cast<int>(w) != width || static_cast<int>(h) != height ||
      FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom)))
    return {};
  // Four bytes per pixel in BGRA order, with a stride of width times four and no padding between
  // rows.
  Bytes bgra(static_cast<size_t>(w) * h * 4);
  if (FAILED(converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(bgra.size()), bgra.data()))) return {};
  Expected out(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out.size(); ++i) {
    uint32_t a = bgra[4 * i + 3], pixel = 0;
    // Visits bytes 2, 1 and 0 (red, green, blue) so the result is 0xRRGGBB, blending each channel
    // over white with rounding; a=128 and a channel of 0 give (0 + 255*127 + 127) / 255 = 127.
    for (int c = 2; c >= 0; --c) pixel = pixel << 8 | (bgra[4 * i + c] * a + 255 * (255 - a) + 127) / 255;
    out[i] = pixel;
  }
  return out;
}

}  // namespace

// Reads "name tolerance" pairs from cases.txt until the end or a malformed line, and checks each
// picture against its reference .rgb file and, where it can, against the system's decoder.
TEST(Readers, EveryImageMagickVariantReadsAsImageMagickAndTheSystemReadIt) {
  const std::string folder = Fixtures();
  if (folder.empty()) GTEST_SKIP() << "PICTOREL_READERS is set by ctest (tests/readers/fixtures.sh)";
  std::ifstream list(folder + "\\cases.txt");
  std::string name;
  int tolerance = 0, cases = 0, withWic = 0;
  while (list >> name >> tolerance) {
    SCOPED_TRACE(name);
    ++cases;
    const std::string path = folder + "\\" + name;
    picture::OpenedPicture opened = picture::OpenPicture(path);
    // ASSERT stops the whole test at the first unreadable fixture, since the remaining checks need
    // its pixels.
    ASSERT_TRUE(opened.picture) << opened.problem;
    EXPECT_EQ(opened.problem, "");
    Pixels pixels = ReadPicture(opened.picture);
    Bytes rgb = Load(path + ".rgb");
    // The reference file holds three bytes per pixel, so a size mismatch also catches wrong
    // dimensions.
    ASSERT_EQ(rgb.size(), static_cast<size_t>(pixels.width) * pixels.height * 3);
    Expected magick(rgb.size() / 3);
    // Packs each R, G, B byte triple into 0xRRGGBB.
    for (size_t i = 0; i < magick.size(); ++i) magick[i] = rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    Difference d = Compare(pixels, magick);
    EXPECT_LE(d.most, tolerance) << "ImageMagick's pixel (" << d.x << ", " << d.y << ")";
    Expected wic = ReadWithWic(path, pixels.width, pixels.height);
    // An empty result means the system decoder failed or disagreed on size; such a variant is
    // compared only with the reference.
    if (wic.empty()) continue;  // a variant the system does not read
    ++withWic;
    d = Compare(pixels, wic);
    // Allows at least one level of difference against the system decoder, even where the listed
    // tolerance is 0.
    EXPECT_LE(d.most, std::max(tolerance, 1)) << "the system's pixel (" << d.x << ", " << d.y << ")";
  }
  // The lower bounds keep the test from passing when the case list is short or the system decoder
  // reads too few files.
  EXPECT_GE(cases, 29);
  EXPECT_GE(withWic, 20) << "the system's reader read only " << withWic << " of " << cases;
}

namespace {

// Appends the low `bytes` bytes of `value`, least significant first; Le(b, 1, 2) appends 1, 0.
void Le(Bytes& b, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
// Appends all four bytes most significant first, the order PNG lengths, sizes and checksums use.
void Be(Bytes& b, uint32_t value) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A bitmap file: its header of `headerSize` bytes (12, 40, 108 or 124), masks after an info
// header or inside a larger one, the colour table as given, then the pixels as given.
struct BmpRecipe {
  // 12 selects the core header with 16-bit sizes; 40 is the info header; anything larger gets
  // masks in fixed slots.
  uint32_t headerSize = 40;
  int32_t width = 0, height = 0;
  uint16_t bits = 24;
  uint32_t compression = BI_RGB;
  std::vector<uint32_t> masks;  // red, green, blue (, alpha)
  Bytes palette;                // entries as stored (4 bytes, 3 for the 12-byte header)
  // Written into the header's colour-count field only; the palette bytes themselves come from
  // `palette`.
  uint32_t colours = 0;
  Bytes pixels;
};

Bytes MakeBmp(const BmpRecipe& s) {
  Bytes info;
  Le(info, s.headerSize, 4);
  if (s.headerSize == 12) {
    // The core header stores width and height in two bytes each and has no compression, size or
    // colour-count fields.
    Le(info, static_cast<uint32_t>(s.width), 2);
    Le(info, static_cast<uint32_t>(s.height), 2);
    Le(info, 1, 2);
    Le(info, s.bits, 2);
  } else {
    Le(info, static_cast<uint32_t>(s.width), 4);
    Le(info, static_cast<uint32_t>(s.height), 4);
    Le(info, 1, 2);
    Le(info, s.bits, 2);
    Le(info, s.compression, 4);
    // The image-size field is the number of pixel bytes given, whatever the compression.
    Le(info, static_cast<uint32_t>(s.pixels.size()), 4);
    Le(info, 2835, 4);
    Le(info, 2835, 4);
    Le(info, s.colours, 4);
    Le(info, 0, 4);
    // Larger headers carry four mask slots, unused ones zero, and are padded with zeros to their
    // stated size; 40 + 16 = 56 bytes grow to 108 for V4.
    if (s.headerSize > 40) {
      for (size_t i = 0; i < 4; ++i) Le(info, i < s.masks.size() ? s.masks[i] : 0, 4);
      info.resize(s.headerSize, 0);
    } else {
      // With a 40-byte header the masks follow it, and since they are part of `info` they shift
      // the pixel offset too.
      for (uint32_t mask : s.masks) Le(info, mask, 4);
    }
  }
  Bytes file{'B', 'M'};
  // Pixels start after the 14-byte file header, the info block and the palette.
  const uint32_t offset = static_cast<uint32_t>(14 + info.size() + s.palette.size());
  // The file-size field, then four reserved zero bytes, then the offset of the pixels.
  Le(file, static_cast<uint32_t>(offset + s.pixels.size()), 4);
  Le(file, 0, 4);
  Le(file, offset, 4);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), s.palette.begin(), s.palette.end());
  file.insert(file.end(), s.pixels.begin(), s.pixels.end());
  return file;
}

// Writes a PNG chunk: big-endian length, four-letter type, data, then a CRC-32 over type and data
// but not the length.
void Chunk(Bytes& file, const char* type, const Bytes& data) {
  Be(file, static_cast<uint32_t>(data.size()));
  // Marks where the type begins, since the checksum starts there.
  const size_t start = file.size();
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), data.begin(), data.end());
  Be(file, static_cast<uint32_t>(::crc32(0, &file[start], static_cast<uInt>(data.size() + 4))));
}

struct PngRecipe {
  uint32_t width = 0, height = 0;
  uint8_t depth = 8, colourType = 2;
  Bytes rows;  // each with its filter byte
  std::vector<std::pair<const char*, Bytes>> before;  // chunks before the pixel data
  Bytes packed;  // the IDAT chunk's data as given, else the rows compressed
};

Bytes MakePng(const PngRecipe& s) {
  Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Be(header, s.width);
  Be(header, s.height);
  // Compression, filter and interlace methods are all 0, so every picture built here is
  // non-interlaced.
  header.insert(header.end(), {s.depth, s.colourType, 0, 0, 0});
  Chunk(file, "IHDR", header);
  for (const auto& [type, data] : s.before) Chunk(file, type, data);
  // Sizes the buffer to the worst case for the rows, then shrinks it to what compress reports.
  uLongf size = ::compressBound(static_cast<uLong>(s.rows.size()));
  Bytes packed(size);
  ::compress(packed.data(), &size, s.rows.data(), static_cast<uLong>(s.rows.size()));
  packed.resize(size);
  // A non-empty `packed` replaces the compressed rows, which lets a test supply a broken stream.
  Chunk(file, "IDAT", s.packed.empty() ? packed : s.packed);
  Chunk(file, "IEND", {});
  return file;
}

// Reads from memory under the name "test"; a failed read gives empty Pixels, with the message in
// `problem` when asked for.
Pixels Read(const Bytes& file, std::string* problem = nullptr) {
  picture::OpenedPicture opened = picture::PictureFromBytes(file.data(), file.size(), "test");
  if (problem) *problem = opened.problem;
  return opened.picture ? ReadPicture(opened.picture) : Pixels{};
}

// Readers lay transparency over white, and pixels a run-length picture skips also come out white.
constexpr uint32_t W = 0xFFFFFF;  // transparent, or left out by runs: white

}  // namespace

TEST(Readers, BitmapVariantsBuiltByHandGiveTheirPixels) {
  const Bytes twoColours{0x33, 0x22, 0x11, 0, 0xCC, 0xBB, 0xAA, 0};  // 0x112233, 0xAABBCC
  Bytes palette16;
  // Three palette entries in blue, green, red, reserved order; i = 1 stores 16, 32, 64, which
  // reads as 0x402010.
  for (uint32_t i = 0; i < 3; ++i) palette16.insert(palette16.end(), {uint8_t(i * 16), uint8_t(i * 32), uint8_t(i * 64), 0});
  struct Case {
    const char* name;
    BmpRecipe recipe;
    Expected top;  // top row first
  } cases[] = {
      {"24 bits top-down", {40, 2, -2, 24, BI_RGB, {}, {}, 0,
        {0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0}},
       {0x102030, 0x405060, 0x010203, 0x040506}},
      {"1 bit bottom-up", {40, 3, 2, 1, BI_RGB, {}, twoColours, 2, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}},
       {0x112233, 0xAABBCC, 0x112233, 0xAABBCC, 0x112233, 0xAABBCC}},
      {"4 bits, an index beyond the table is black", {40, 3, 1, 4, BI_RGB, {}, palette16, 3, {0x12, 0xF0, 0, 0}},
       {0x402010, 0x804020, 0x000000}},
      {"16 bits in 5-6-5 fields after an info header", {40, 3, 1, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, {}, 0,
        {0x00, 0xF8, 0xE0, 0x07, 0x01, 0x08, 0, 0}},
       {0xFF0000, 0x00FF00, 0x080008}},
      {"16 bits 5-5-5 without fields", {40, 1, 1, 16, BI_RGB, {}, {}, 0, {0x1F, 0x7C, 0, 0}}, {0xFF00FF}},
      {"32 bits, V4 header, alpha all 0: opaque", {108, 1, 1, 32, BI_BITFIELDS,
        {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, 0, {0x30, 0x20, 0x10, 0}}, {0x102030}},
      {"32 bits, V5 header, half alpha over white", {124, 2, 1, 32, BI_BITFIELDS,
        {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, 0, {0, 0, 0, 0x80, 0x30, 0x20, 0x10, 0xFF}}, {0x7F7F7F, 0x102030}},
      {"8 bits, core header", {12, 2, 1, 8, BI_RGB, {}, {0x33, 0x22, 0x11, 0xCC, 0xBB, 0xAA}, 0, {1, 0, 0, 0}},
       {0xAABBCC, 0x112233}},
      // Bottom row: a run longer than the row; then the end of the line; a move of (1, 1)
      // over the middle row; three pixels as they are; a run beyond the row's end; the end.
      {"RLE8 with a move, runs leaving the row, skipped pixels white", {40, 4, 3, 8, BI_RLE8, {}, twoColours, 2,
        {6, 1, 0, 0, 0, 2, 1, 1, 0, 3, 0, 1, 0, 0, 5, 1, 0, 1}},
       {W, 0x112233, 0xAABBCC, 0x112233, W, W, W, W, 0xAABBCC, 0xAABBCC, 0xAABBCC, 0xAABBCC}},
      {"RLE4 with runs, pixels as they are and the picture's end", {40, 5, 2, 4, BI_RLE4, {}, palette16, 3,
        {5, 0x12, 0, 0, 0, 3, 0x01, 0x20, 0, 1}},
       {0x000000, 0x402010, 0x804020, W, W, 0x402010, 0x804020, 0x402010, 0x804020, 0x402010}},
  };
  // Each case must read without a message, with the recipe's width and exactly the expected pixels
  // top row first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    Pixels pixels = Read(MakeBmp(c.recipe), &problem);
    ASSERT_EQ(problem, "");
    // Width is checked on its own so a swapped width and height cannot pass on pixel count alone.
    ASSERT_EQ(pixels.width, c.recipe.width);
    ASSERT_EQ(static_cast<size_t>(pixels.width) * pixels.height, c.top.size());
    EXPECT_EQ(pixels.data, c.top);
  }
}

TEST(Readers, PngVariantsBuiltByHandGiveTheirPixels) {
  struct Case {
    const char* name;
    PngRecipe recipe;
    Expected top;
  } cases[] = {
      {"palette at 1 bit, its first colour transparent",
       {3, 2, 1, 3, {0, 0xA0, 0, 0x40}, {{"PLTE", {255, 0, 0, 0, 0, 255}}, {"tRNS", {0}}}},
       {0x0000FF, W, 0x0000FF, W, 0x0000FF, W}},
      {"grey at 2 bits", {4, 1, 2, 0, {0, 0x1B}}, {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}},
      {"grey at 8 bits with a transparent value", {2, 1, 8, 0, {0, 0x40, 0x80}, {{"tRNS", {0, 0x40}}}},
       {W, 0x808080}},
      {"RGB at 8 bits with a transparent colour", {2, 1, 8, 2, {0, 1, 2, 3, 1, 2, 4}, {{"tRNS", {0, 1, 0, 2, 0, 3}}}},
       {W, 0x010204}},
      {"RGB at 16 bits with a transparent colour",
       {2, 1, 16, 2, {0, 1, 1, 2, 2, 3, 3, 0x80, 0, 0x40, 0, 0xFF, 0xFF}, {{"tRNS", {1, 1, 2, 2, 3, 3}}}},
       {W, 0x8040FF}},
      {"every filter, RGB", {2, 4, 8, 2,
        {1, 10, 20, 30, 5, 5, 5,  2, 1, 1, 1, 1, 1, 1,  3, 0, 0, 0, 0, 0, 0,  4, 1, 2, 3, 0, 0, 0}},
       {0x0A141E, 0x0F1923, 0x0B151F, 0x101A24, 0x050A0F, 0x0A1219, 0x060C12, 0x0A1219}},
  };
  // The same checks as for bitmaps, but without the width comparison.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    Pixels pixels = Read(MakePng(c.recipe), &problem);
    ASSERT_EQ(problem, "");
    ASSERT_EQ(static_cast<size_t>(pixels.width) * pixels.height, c.top.size());
    EXPECT_EQ(pixels.data, c.top);
  }
}

TEST(Readers, EachDamageIsToldNamingTheFileAndGivesNoPicture) {
  // A 2 x 2 RGB picture at 8 bits; each row is a filter byte 0 and six colour bytes, 14 bytes in
  // all.
  const PngRecipe good{2, 2, 8, 2, {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12}};
  const Bytes png = MakePng(good);
  const Bytes bmp = MakeBmp({40, 2, 2, 24, BI_RGB, {}, {}, 0, Bytes(16, 7)});
  // Takes the file by value, overwrites the bytes at `at` and returns the copy, leaving the
  // original intact.
  auto edited = [](Bytes file, size_t at, std::initializer_list<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(at));
    return file;
  };
  // Keeps the 14 data bytes of `good` but changes the header, so 2 x 1 needs only 7 bytes (too
  // many given) and 2 x 3 needs 21 (too few).
  auto withHeader = [&](uint32_t width, uint32_t height, uint8_t depth, uint8_t type) {
    PngRecipe recipe = good;
    recipe.width = width, recipe.height = height, recipe.depth = depth, recipe.colourType = type;
    return MakePng(recipe);
  };
  PngRecipe badFilter = good;
  // Index 7 is the second row's filter byte, since each row takes 1 + 2 * 3 = 7 bytes.
  badFilter.rows[7] = 5;
  Bytes badCrc = png;
  // 8 signature bytes, 25 for the IHDR chunk (length, type, 13 data bytes, checksum) and 8 for
  // IDAT's length and type; + 2 lands on its third data byte.
  badCrc[8 + 25 + 8 + 2] ^= 1;  // a byte of the IDAT chunk's data
  PngRecipe badZlib = good;
  badZlib.packed = {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF};  // a block of the reserved type
  struct Case {
    const char* name;
    Bytes file;
    const char* told;
  } cases[] = {
      {"empty", {}, "The file is empty."},
      {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'}, "It is a JPEG picture: Vellamoor Pictorel opens BMP and PNG pictures only."},
      {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "It is a GIF picture"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "neither a BMP nor a PNG file"},
      {"PNG cut short", Bytes(png.begin(), png.begin() + 50), "The file ends before its picture does"},
      {"bitmap cut short", Bytes(bmp.begin(), bmp.end() - 5), "The file ends before its picture does"},
      {"bad checksum", badCrc, "the checksum of its IDAT chunk does not match"},
      {"bad zlib stream", MakePng(badZlib), "its compressed pixel data is broken"},
      {"PNG of 100000 x 100000", withHeader(100000, 100000, 8, 2), "The picture is 100000 x 100000 pixels, more than"},
      {"bitmap of 100000 x 100000", edited(bmp, 18, {0xA0, 0x86, 1, 0, 0xA0, 0x86, 1, 0}),
       "The picture is 100000 x 100000 pixels, more than"},
      {"inflates to more than the header", withHeader(2, 1, 8, 2), "unpacks to more than its header's size calls for"},
      {"inflates to less than the header", withHeader(2, 3, 8, 2), "ends before its last row"},
      {"filter type 5", MakePng(badFilter), "a row has filter type 5"},
      {"colour type 5", withHeader(2, 2, 8, 5), "colour type 5"},
      {"palette picture without a palette", withHeader(2, 2, 8, 3), "it has no palette"},
      {"bitmap of 7 bits", edited(bmp, 28, {7}), "it has 7 bits a pixel"},
      {"bitmap holding a JPEG", edited(bmp, 30, {4}), "The bitmap holds a JPEG picture inside it"},
      {"RLE8 cut before its end", MakeBmp({40, 4, 3, 8, BI_RLE8, {}, {}, 0, {2, 1, 0, 0}}),
       "The file ends before its picture does"},
  };
  // A full path with a space, so the message must carry the name exactly as passed.
  const std::string name = "C:\\pictures\\damaged file.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture::OpenedPicture opened = picture::PictureFromBytes(c.file.data(), c.file.size(), name);
    EXPECT_FALSE(opened.picture);
    // rfind at position 0 tests that the message starts with the fixed heading, the file's name
    // and a blank line.
    EXPECT_EQ(opened.problem.rfind("Vellamoor Pictorel could not open\n" + name + "\n\n", 0), 0u) << opened.problem;
    // Only a fragment of each reason is matched, so the rest of its wording can change freely.
    EXPECT_NE(opened.problem.find(c.told), std::string::npos) << opened.problem;
  }
}

// A clipboard DIB is a bitmap file minus its 14-byte file header, so each case is built as a file
// and stripped of those bytes.
TEST(Readers, ClipboardBitmapsAreReadAsFilesWithoutTheirHeader) {
  // 2 x 1 at 8 bits with two colours; then with bit fields after the header; then cut short.
  const Bytes paletted = MakeBmp({40, 2, 1, 8, BI_RGB, {}, {0x33, 0x22, 0x11, 0, 0xCC, 0xBB, 0xAA, 0}, 2, {1, 0, 0, 0}});
  const Bytes fields = MakeBmp({40, 1, 1, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, {}, 0, {0xE0, 0x07, 0, 0}});
  struct Case {
    Bytes dib;
    Expected top;
    const char* told;
  } cases[] = {
      {Bytes(paletted.begin() + 14, paletted.end()), {0xAABBCC, 0x112233}, ""},
      {Bytes(fields.begin() + 14, fields.end()), {0x00FF00}, ""},
      {Bytes(paletted.begin() + 14, paletted.end() - 3), {}, "The file ends before its picture does"},
  };
  for (const Case& c : cases) {
    picture::OpenedPicture opened = picture::PictureFromDib(c.dib.data(), c.dib.size(), "the clipboard's picture");
    // An empty `told` marks a case that must give a picture; otherwise it must fail with that
    // reason after the source's name.
    if (*c.told) {
      EXPECT_FALSE(opened.picture);
      // Checks the name is followed by a blank line and then the reason.
      EXPECT_NE(opened.problem.find("the clipboard's picture\n\n" + std::string(c.told)), std::string::npos)
          << opened.problem;
      continue;
    }
    ASSERT_TRUE(opened.picture) << opened.problem;
    EXPECT_EQ(ReadPicture(opened.picture).data, c.top);
  }
}

TEST(Readers, FilesAreReadWholeAfterTheirSizeIsChecked) {
  TempFolder folder;
  const std::string path = folder.Path() + "\\picture.png";
  const Bytes png = MakePng({1, 1, 8, 0, {0, 0x42}});
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));

  picture::OpenedPicture opened = picture::OpenPicture(path);
  ASSERT_TRUE(opened.picture) << opened.problem;
  EXPECT_EQ(ReadPicture(opened.picture).data, Expected{0x424242});
  // An 8-bit greyscale PNG reports 8 bits in its file.
  EXPECT_EQ(opened.fileBits, 8);

  picturefile::Limits small;
  // A limit one byte below the file's size must refuse it, and the message reports both the size
  // and the limit.
  small.maxFileBytes = png.size() - 1;
  opened = picture::OpenPicture(path, small);
  EXPECT_FALSE(opened.picture);
  EXPECT_EQ(opened.problem, "Vellamoor Pictorel could not open\n" + path + "\n\nThe file is " +
                                std::to_string(png.size()) + " bytes, more than any picture Vellamoor Pictorel opens (at most " +
                                std::to_string(png.size() - 1) + " bytes).");

  // A file that does not exist still gets the usual heading, followed by some reason text.
  opened = picture::OpenPicture(folder.Path() + "\\missing.png");
  EXPECT_FALSE(opened.picture);
  EXPECT_EQ(opened.problem.rfind("Vellamoor Pictorel could not open\n" + folder.Path() + "\\missing.png\n\n", 0), 0u);
  // The message must be longer than the heading alone, so some reason is always given.
  EXPECT_GT(opened.problem.size(), ("Vellamoor Pictorel could not open\n" + folder.Path() + "\\missing.png\n\n").size());
  ::DeleteFileA(path.c_str());
}
