// The bitmap writer: every depth written and read back pixel for pixel, headers, all-or-nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "capture/modKestrand.h"
#include "picture/savepicture.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

// Reads a little-endian 32-bit value, e.g. bytes 36 00 00 00 give 54. The top byte is widened
// before the shift by 24, because shifting a promoted int byte of 0x80 or more that far would
// overflow.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// A bitmap of the given depth with a pattern in it (a colour table where the depth needs one).
picture::Picture MakeDib(int depth, int width, int height) {
  // The header is followed by room for 256 colour entries, which matches the layout a BITMAPINFO
  // with a colour table expects.
  struct { BITMAPINFOHEADER h; RGBQUAD colors[256]; } info{};
  info.h.biSize = sizeof info.h;
  info.h.biWidth = width;
  info.h.biHeight = height;
  info.h.biPlanes = 1;
  info.h.biBitCount = static_cast<WORD>(depth);
  info.h.biCompression = BI_RGB;
  // Depths up to 8 need a table of 2^depth entries (1 gives 2, 4 gives 16, 8 gives 256); deeper
  // bitmaps have none.
  int entries = depth <= 8 ? 1 << depth : 0;
  for (int i = 0; i < entries; ++i)
    info.colors[i] = RGBQUAD{static_cast<BYTE>(i * 37), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 11), 0};
  void* bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  // Rows are padded to whole 32-bit words. At width 37 and depth 24 that is 888 bits, (888+31)/32
  // = 28 words, so 112 bytes with 111 used; at depth 1 it is 8 bytes.
  size_t stride = ((static_cast<size_t>(width) * depth + 31) / 32) * 4;
  auto* row = static_cast<uint8_t*>(bits);
  for (int y = 0; y < height; ++y, row += stride)
    for (int x = 0; x < width; ++x) {
      uint32_t v = PatternColor(x, y) ^ static_cast<uint32_t>(x * y);
      switch (depth) {
        // At 1 bit per pixel the most significant bit is the leftmost pixel.
        case 1: if ((x + y) % 3 == 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8)); break;
        // At 4 bits per pixel an even x goes in the high nibble and an odd x in the low one.
        case 4: row[x / 2] |= static_cast<uint8_t>(((x + 2 * y) % 16) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = static_cast<uint8_t>(x * 7 + y); break;
        // A 16-bit BI_RGB bitmap is 5-5-5, so the top bit is masked off with 0x7F.
        case 16: row[2 * x] = static_cast<uint8_t>(v); row[2 * x + 1] = static_cast<uint8_t>((v >> 8) & 0x7F); break;
        // The low three bytes of v, in little-endian order, become the 24-bit pixel.
        case 24: std::memcpy(row + 3 * x, &v, 3); break;
        default: std::memcpy(row + 4 * x, &v, 4); break;
      }
    }
  return picture::Picture::FromHandles(dib, nullptr);
}

}  // namespace

// Each depth must give the standard 14-byte file header and 40-byte info header, the right colour
// table and padded rows, and pixels that read back equal to the source.
TEST(SavePicture, EveryDepthReadsBackPixelForPixelWithStandardHeaders) {
  TempFolder folder;
  for (int depth : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    const int width = 37, height = 23;  // rows need padding at every depth
    picture::Picture picture = MakeDib(depth, width, height);
    std::string path = folder.Path() + "\\d" + std::to_string(depth) + ".bmp";
    picture::SaveResult saved = picture::SavePicture(picture, path);
    ASSERT_TRUE(saved.ok) << saved.reason;

    std::vector<uint8_t> file = ReadFileBytes(path);
    size_t stride = ((static_cast<size_t>(width) * depth + 31) / 32) * 4;
    // Four bytes per table entry times 2^depth entries; for example depth 8 gives 1024.
    size_t table = depth <= 8 ? (4u << depth) : 0;
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // The offsets are the standard BMP fields: size at 2, pixel offset at 10, header size at 14,
    // width at 18, height at 22, bit count at 28 and compression at 30.
    EXPECT_EQ(Le32(file, 2), file.size());
    EXPECT_EQ(Le32(file, 10), 54 + table);
    EXPECT_EQ(Le32(file, 14), 40u);
    EXPECT_EQ(static_cast<int>(Le32(file, 18)), width);
    EXPECT_EQ(static_cast<int>(Le32(file, 22)), height) << "positive: bottom-up rows";
    EXPECT_EQ(file[28] | (file[29] << 8), depth);
    EXPECT_EQ(Le32(file, 30), 0u) << "uncompressed";
    // For example at depth 24: 54 + 0 + 112 × 23 = 2630 bytes.
    EXPECT_EQ(file.size(), 54 + table + stride * height);
    if (depth == 32) {  // opaque for viewers that read the fourth byte as alpha
      int transparent = 0;
      // Depth 32 has no table and its 148-byte rows need no padding, so starting from the fourth
      // byte of the first pixel every fourth byte is an alpha byte.
      for (size_t i = 54 + 3; i < file.size(); i += 4) transparent += file[i] != 0xFF;
      EXPECT_EQ(transparent, 0);
    }

    Pixels expected = ReadPicture(picture), back = ReadBitmapFile(path);
    ASSERT_EQ(back.width, width);
    EXPECT_TRUE(back.data == expected.data);
  }
  // Six depths give exactly six files, so any extra file would be a leftover.
  EXPECT_EQ(folder.Files().size(), 6u) << "no temporary file is left";
}

TEST(SavePicture, SixteenBitsKeepTheirOwnMasks) {
  TempFolder folder;
  // A 5-6-5 bitmap must be written as BI_BITFIELDS with its masks. 5-5-5 is what BI_RGB means at
  // 16 bits, so it is written with no masks.
  struct Case { const char* name; DWORD masks[3]; bool bitfields; } cases[] = {
      {"5-6-5", {0xF800, 0x07E0, 0x001F}, true},
      {"5-5-5", {0x7C00, 0x03E0, 0x001F}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct { BITMAPINFOHEADER h; DWORD masks[3]; } info{};
    info.h.biSize = sizeof info.h;
    info.h.biWidth = 33;
    info.h.biHeight = 9;
    info.h.biPlanes = 1;
    info.h.biBitCount = 16;
    info.h.biCompression = BI_BITFIELDS;
    std::memcpy(info.masks, c.masks, sizeof info.masks);
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    auto* words = static_cast<uint16_t*>(bits);
    // Each row holds 34 words, because 33 pixels take 66 bytes padded to 68. Writing 34 × 9 words
    // therefore fills the padding words too.
    for (int i = 0; i < 34 * 9; ++i) words[i] = static_cast<uint16_t>(i * 2654435761u >> 7);  // every bit in use
    picture::Picture picture = picture::Picture::FromHandles(dib, nullptr);
    std::string path = folder.Path() + "\\" + (c.bitfields ? "565" : "555") + ".bmp";
    ASSERT_TRUE(picture::SavePicture(picture, path).ok);

    std::vector<uint8_t> file = ReadFileBytes(path);
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[28], 16);
    EXPECT_EQ(Le32(file, 30), c.bitfields ? 3u : 0u) << "BI_BITFIELDS or BI_RGB";
    // 66 is the 54 header bytes plus three 4-byte masks.
    size_t offset = c.bitfields ? 66 : 54;
    EXPECT_EQ(Le32(file, 10), offset);
    if (c.bitfields) {
      EXPECT_EQ(Le32(file, 54), c.masks[0]);
      EXPECT_EQ(Le32(file, 58), c.masks[1]);
      EXPECT_EQ(Le32(file, 62), c.masks[2]);
    }
    ASSERT_EQ(file.size(), offset + 68u * 9);
    // The rows are the bitmap's own words, every colour bit of them.
    const DWORD used = c.masks[0] | c.masks[1] | c.masks[2];
    int wrong = 0;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 33; ++x) {
        // The file rows and the bitmap's rows are both bottom-up, so row y of the file is words
        // y*34 onward.
        size_t at = offset + static_cast<size_t>(y) * 68 + 2 * x;
        wrong += ((file[at] | (file[at + 1] << 8)) & used) != (words[y * 34 + x] & used);
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(ReadBitmapFile(path).data == ReadPicture(picture).data);
  }
}

TEST(SavePicture, LargeImagesAreStreamedInBandsWithoutLosingARow) {
  TempFolder folder;
  // 1500 × 700 × 4 bytes = 4,200,000 bytes; every row must still match after the write is split
  // into bands.
  picture::Picture picture = MakeDib(32, 1500, 700);  // 4 MiB: several bands
  std::string path = folder.Path() + "\\big.bmp";
  ASSERT_TRUE(picture::SavePicture(picture, path).ok);
  EXPECT_TRUE(ReadBitmapFile(path).data == ReadPicture(picture).data);
}

TEST(SavePicture, ScreenCaptureReadsBackIdentical) {
  TempFolder folder;
  // A 301x203 capture of the desktop; the file must keep the bitmap's own bit depth rather than
  // converting it.
  picture::Picture picture = modKestrand::GrabWindowArea(::GetDesktopWindow(), false, 0, 0, 301, 203);
  std::string path = folder.Path() + "\\screen.bmp";
  ASSERT_TRUE(picture::SavePicture(picture, path).ok);
  std::vector<uint8_t> file = ReadFileBytes(path);
  BITMAP bm{};
  ::GetObjectA(picture.Bitmap(), sizeof bm, &bm);
  EXPECT_EQ(file[28], bm.bmBitsPixel) << "the display's own depth";
  EXPECT_TRUE(ReadBitmapFile(path).data == ReadPicture(picture).data);
}

// An existing file must be reported as existing and keep its 4 bytes. A missing folder must fail
// with a reason, and an empty picture must fail. Only taken.bmp may remain afterwards, so no
// failure leaves a temporary file.
TEST(SavePicture, NeverReplacesAFileAndLeavesNothingWhenItFails) {
  TempFolder folder;
  picture::Picture picture = MakeDib(24, 10, 10);
  std::string taken = folder.Path() + "\\taken.bmp";
  HANDLE file = ::CreateFileA(taken.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  DWORD written = 0;
  ::WriteFile(file, "keep", 4, &written, nullptr);
  ::CloseHandle(file);

  picture::SaveResult result = picture::SavePicture(picture, taken);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.exists);
  EXPECT_EQ(ReadFileBytes(taken).size(), 4u);

  result = picture::SavePicture(picture, folder.Path() + "\\gone\\x.bmp");
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_FALSE(picture::SavePicture(picture::Picture{}, folder.Path() + "\\none.bmp").ok);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"taken.bmp"});
}

// A folder whose path is longer in UTF-8 bytes than the system's limit, though not in
// characters (80 Chinese characters): the file is written there under its own name, and the
// temporary file is gone.
TEST(SavePicture, FolderLongerInBytesThanInCharacters) {
  // The path is passed as a narrow string, so it names the right folder only if the process code
  // page is UTF-8.
  ASSERT_EQ(::GetACP(), 65001u) << "the program declares UTF-8 as its code page";
  TempFolder folder;
  std::string name;
  // Each character is three UTF-8 bytes, so the folder name alone is 240 bytes.
  for (int i = 0; i < 80; ++i) name += "\xE6\x88\xAA";  // U+622A
  const std::string deep = folder.Path() + "\\" + name;
  ASSERT_TRUE(::CreateDirectoryA(deep.c_str(), nullptr));
  const std::string path = deep + "\\long.bmp";
  // Without this guard a shorter temporary path could make the test pass without ever passing
  // MAX_PATH.
  ASSERT_GT(path.size(), size_t{MAX_PATH});
  picture::Picture picture = MakeDib(24, 10, 10);
  picture::SaveResult result = picture::SavePicture(picture, path);
  EXPECT_TRUE(result.ok) << result.reason;
  EXPECT_TRUE(ReadBitmapFile(path).data == ReadPicture(picture).data);
  // Exactly one file under its own name: the temporary file was renamed or removed.
  EXPECT_EQ(FilesIn(deep), std::vector<std::string>{"long.bmp"});
  ::DeleteFileA(path.c_str());
  ::RemoveDirectoryA(deep.c_str());
}
