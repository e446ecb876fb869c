// PNG files: every depth decoded by the system's own reader pixel for pixel against the
// picture and the screen, their headers, never overwriting, all or nothing, and "Save as
// PNG" in the main window.
#include <gtest/gtest.h>

#include <wincodec.h>

#include <cstring>

#include "capture/modKestrand.h"
#include "mainwindow/frmMain.h"
#include "options/modOptions.h"
#include "picture/savepng.h"
#include "save/modBrowse.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

// The file as the imaging component reads it, in 0x00RRGGBB; its pixel format's bits per
// pixel in `depth`.
Pixels ReadPngFile(const std::string& path, UINT* depth = nullptr) {
  // Any failure to create the factory, open the file or get its first frame returns this
  // default-constructed result, so the callers' size assertions catch a file the system cannot
  // read.
  Pixels out;
  handles::ComPtr<IWICImagingFactory> factory;
  handles::ComPtr<IWICBitmapDecoder> decoder;
  handles::ComPtr<IWICBitmapFrameDecode> frame;
  handles::ComPtr<IWICFormatConverter> converter;
  // Each char becomes one wchar_t of the same value, because the decoder takes a wide path.
  std::wstring wide(path.begin(), path.end());
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.put()))) ||
      FAILED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())))
    return out;
  UINT width = 0, height = 0;
  frame->GetSize(&width, &height);
  WICPixelFormatGUID format{};
  frame->GetPixelFormat(&format);
  // The depth comes from the frame's own stored format, before any conversion, so a palette file
  // reports its stored bits rather than 32; it stays 0 if the format's information cannot be had.
  if (depth) {
    handles::ComPtr<IWICComponentInfo> info;
    handles::ComPtr<IWICPixelFormatInfo> formatInfo;
    *depth = 0;
    if (SUCCEEDED(factory->CreateComponentInfo(format, info.put())) &&
        SUCCEEDED(info->QueryInterface(IID_IWICPixelFormatInfo, reinterpret_cast<void**>(formatInfo.put()))))
      formatInfo->GetBitsPerPixel(depth);
  }
  if (FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom)))
    return out;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.data.resize(static_cast<size_t>(width) * height);
  // The stride is width * 4 and the buffer width * height * 4 bytes; for 1111 x 517 that is 4444
  // bytes a row and 2,297,548 in all.
  converter->CopyPixels(nullptr, width * 4, width * height * 4, reinterpret_cast<BYTE*>(out.data.data()));
  // The fourth byte carries no colour in a BGR format, so it is cleared, leaving 0x00RRGGBB so
  // whole-vector comparisons see only colour.
  for (uint32_t& p : out.data) p &= 0xFFFFFF;
  return out;
}

// Reads four bytes at `at` as a big-endian number, the order PNG uses for chunk lengths and header
// fields; for example 00 00 04 57 gives 1111. The caller keeps at + 4 within the vector.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// The chunk types of a PNG file, in order.
std::string Chunks(const std::vector<uint8_t>& file) {
  std::string types;
  // Chunks start after the 8-byte signature, and each is a 4-byte length, a 4-byte type, its data
  // and a 4-byte CRC, so the next one starts 12 + length further on: IHDR's 13 bytes move `at`
  // from 8 to 33.
  for (size_t at = 8; at + 8 <= file.size(); at += 12 + Be32(file, at))
    types += std::string(reinterpret_cast<const char*>(&file[at + 4]), 4) + " ";
  return types;
}

}  // namespace

TEST(Png, EveryDepthDecodesToThePicturesOwnPixels) {
  TempFolder folder;
  struct Case {
    int depth;
    uint8_t bitDepth, colorType;
  } cases[] = {{32, 8, 2}, {24, 8, 2}, {16, 8, 2}, {8, 8, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("depth " + std::to_string(c.depth));
    const int width = 1111, height = 517;  // several bands, odd widths
    picture::Picture picture = MakeSection(c.depth, width, height);
    std::string path = folder.Path() + "\\d" + std::to_string(c.depth) + ".png";
    picture::SaveResult saved = picture::SavePng(picture, path);
    ASSERT_TRUE(saved.ok) << saved.reason;
    std::vector<uint8_t> file = ReadFileBytes(path);
    // 33 bytes hold the signature plus the whole IHDR chunk (4 + 4 + 13 + 4), so the header bytes
    // read below exist.
    ASSERT_GT(file.size(), 33u);
    EXPECT_EQ(std::memcmp(file.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    // IHDR's data starts at byte 16: width at 16, height at 20, bit depth at 24, colour type at
    // 25.
    EXPECT_EQ(Be32(file, 16), static_cast<uint32_t>(width));
    EXPECT_EQ(Be32(file, 20), static_cast<uint32_t>(height));
    EXPECT_EQ(file[24], c.bitDepth);
    EXPECT_EQ(file[25], c.colorType) << "2: red, green, blue without alpha; 3: a palette";
    std::string chunks = Chunks(file);
    EXPECT_EQ(chunks.substr(0, 5), "IHDR ");
    // A PLTE chunk must appear exactly when the colour type is 3.
    EXPECT_EQ(chunks.find("PLTE") != std::string::npos, c.colorType == 3) << chunks;
    EXPECT_EQ(chunks.find("tRNS"), std::string::npos) << "no transparency";
    EXPECT_EQ(chunks.substr(chunks.size() - 5), "IEND ");
    Pixels back = ReadPngFile(path);
    Pixels expected = ReadPicture(picture);
    ASSERT_EQ(back.width, width);
    ASSERT_EQ(back.height, height);
    EXPECT_TRUE(back.data == expected.data);
  }
}

TEST(Png, ScreenCaptureIsTheScreenPixelForPixel) {
  TempFolder folder;
  // The pattern window stays on the screen while the grab runs, so its pixels are in the capture.
  PatternWindow pattern(20, 30, 400, 300);
  picture::Picture picture = modKestrand::GrabEntireScreen();
  std::string path = folder.Path() + "\\screen.png";
  ASSERT_TRUE(picture::SavePng(picture, path).ok);
  Pixels back = ReadPngFile(path);
  Pixels captured = ReadPicture(picture);
  ASSERT_EQ(back.width, ::GetSystemMetrics(SM_CXSCREEN));
  ASSERT_EQ(back.height, ::GetSystemMetrics(SM_CYSCREEN));
  EXPECT_TRUE(back.data == captured.data) << "the file is not the capture";
  // Where the display has every colour, the screen itself: the pattern.
  HDC dc = ::GetDC(nullptr);
  int bits = ::GetDeviceCaps(dc, BITSPIXEL);
  ::ReleaseDC(nullptr, dc);
  // Below 24 bits a display cannot hold the pattern's exact colours, so only the file against the
  // capture is checked there.
  if (bits >= 24) {
    int wrong = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) wrong += back.at(20 + x, 30 + y) != PatternColor(x, y);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Png, NeverReplacesAFileAndLeavesNothingWhenItFails) {
  TempFolder folder;
  picture::Picture picture = MakeSection(24, 10, 10);
  std::string taken = folder.Path() + "\\taken.png";
  // CREATE_NEW makes the four bytes "keep" the file's whole content, so any change in its size
  // shows a replacement.
  HANDLE file = ::CreateFileA(taken.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  DWORD written = 0;
  ::WriteFile(file, "keep", 4, &written, nullptr);
  ::CloseHandle(file);
  picture::SaveResult result = picture::SavePng(picture, taken);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.exists);
  EXPECT_EQ(ReadFileBytes(taken).size(), 4u);
  // The folder "gone" does not exist, so this save must fail with a reason.
  result = picture::SavePng(picture, folder.Path() + "\\gone\\x.png");
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_FALSE(picture::SavePng(picture::Picture{}, folder.Path() + "\\none.png").ok);
  // Only the prepared file remains, so none of the three failed saves left a partial file behind.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"taken.png"});
}

TEST(Png, SaveAsPngNamesNumbersAndSkipsTakenNames) {
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
  UnloadMainWindow();
  frmMain& form = frmMain::Instance();
  form.Show();
  TempFolder folder;
  ::SendMessageA(form.hwnd(), WM_COMMAND, form.mmuSavePng.Id(), 0);
  ASSERT_EQ(form.Label3.Caption(), ".png");
  form.Option1.SetValue(true);
  form.lblSaveTo.SetCaption(folder.Path());
  // Numbering starts at 0 with capture0.bmp and capture1.png already present. The first SaveStep
  // takes capture0.png, since only a bitmap holds that number. The second finds capture1.png taken
  // and goes on to capture2.png, leaving the number at 3.
  modBrowse::SequenceNumber = 0;
  picture::Picture picture = MakeSection(32, 64, 48);
  form.picScreen.SetPicture(picture);
  // A bitmap of the same number takes no PNG's name; a PNG does.
  ASSERT_TRUE(picture::SavePng(picture, folder.Path() + "\\capture1.png").ok);
  std::vector<uint8_t> earlier = ReadFileBytes(folder.Path() + "\\capture1.png");
  ::CloseHandle(::CreateFileA((folder.Path() + "\\capture0.bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  form.SaveStep();
  form.SaveStep();
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"capture0.bmp", "capture0.png", "capture1.png", "capture2.png"}));
  EXPECT_EQ(modBrowse::SequenceNumber, 3);
  // The earlier PNG's bytes are unchanged, so the taken name was skipped and not overwritten.
  EXPECT_TRUE(ReadFileBytes(folder.Path() + "\\capture1.png") == earlier);
  EXPECT_TRUE(ReadPngFile(folder.Path() + "\\capture2.png").data == ReadPicture(picture).data);
  form.Option2.SetValue(true);
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
  UnloadMainWindow();
}

TEST(Png, FlatAndBusyBandsInOneFileDecodeExactly) {
  // Flat colours, then noise, then flat again: the compression changes between bands.
  TempFolder folder;
  picture::Picture picture = MakePicture(700, 1600, [](int x, int y) {
    // Outside rows 500 to 1099, stripes 50 pixels wide alternate; x = 75 gives 75 / 50 = 1, which
    // is odd, so white.
    if (y < 500 || y >= 1100) return (x / 50 % 2) ? 0xFFFFFFu : 0x336699u;
    // The product wraps within uint32_t and is masked to 24 bits, giving colours that change from
    // pixel to pixel.
    return (PatternColor(x, y) ^ static_cast<uint32_t>(x * y * 2654435761u)) & 0xFFFFFFu;
  });
  std::string path = folder.Path() + "\\mixed.png";
  ASSERT_TRUE(picture::SavePng(picture, path).ok);
  EXPECT_TRUE(ReadPngFile(path).data == ReadPicture(picture).data);
}

TEST(Png, PicturesOfEveryShapeDecodeExactly) {
  // Bands are about 256 KiB of filtered rows and go to every core: a row, a column, a prime
  // height whose last band is short; a section's rows and a device bitmap's (read through
  // the system, one band at a time).
  TempFolder folder;
  struct Shape {
    int width, height;
  } shapes[] = {{1, 1}, {1, 701}, {1500, 1}, {997, 1009}};
  for (const Shape& s : shapes) {
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    struct Source {
      const char* name;
      picture::Picture picture;
    } sources[] = {{"32-bit section", MakeSection(32, s.width, s.height)},
                   {"8-bit section", MakeSection(8, s.width, s.height)},
                   {"device bitmap", MakePicture(s.width, s.height, PatternColor)}};
    for (const Source& source : sources) {
      SCOPED_TRACE(size + ", " + source.name);
      // The pointer difference is the source's index, 0 to 2, so each source writes its own file.
      std::string path = folder.Path() + "\\" + size + "-" + std::to_string(&source - sources) + ".png";
      picture::SaveResult saved = picture::SavePng(source.picture, path);
      ASSERT_TRUE(saved.ok) << saved.reason;
      Pixels back = ReadPngFile(path);
      ASSERT_EQ(back.width, s.width);
      ASSERT_EQ(back.height, s.height);
      EXPECT_TRUE(back.data == ReadPicture(source.picture).data);
    }
  }
}

TEST(Png, AFailingBandFailsTheWholeSaveAndLeavesNoFile) {
  // 1000 rows of 3001 filtered bytes: twelve bands of 87 rows or fewer.
  TempFolder folder;
  picture::Picture picture = MakeSection(32, 1000, 1000);
  const std::string path = folder.Path() + "\\x.png";
  // Failing the first, a middle and the last band shows that any band's failure stops the whole
  // save and removes its file.
  for (int band : {0, 5, 11}) {
    SCOPED_TRACE("band " + std::to_string(band));
    // This arms a failure for one save only, so it is set again on each pass.
    picture::FailNextPngBand(band);
    picture::SaveResult result = picture::SavePng(picture, path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.exists);
    EXPECT_EQ(result.reason, "The picture could not be compressed.");
    EXPECT_TRUE(folder.Files().empty());
  }
  // Only the next save fails.
  ASSERT_TRUE(picture::SavePng(picture, path).ok);
  EXPECT_TRUE(ReadPngFile(path).data == ReadPicture(picture).data);
}

TEST(Png, HundredsOfSavesHoldNoMoreMemoryOrHandles) {
  TempFolder folder;
  // 800 pixels give 2401 filtered bytes a row, about 109 rows a band, so 600 rows make six bands.
  picture::Picture picture = MakeSection(32, 800, 600);  // six bands: every core busy
  const std::string path = folder.Path() + "\\x.png";
  auto save = [&] {
    ASSERT_TRUE(picture::SavePng(picture, path).ok);
    // The file is deleted each time, because SavePng refuses an existing name.
    ASSERT_TRUE(::DeleteFileA(path.c_str()));
  };
  // Ten saves first, so that whatever the first saves set up once is already in the baseline
  // counts.
  for (int i = 0; i < 10; ++i) save();
  DWORD handles = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &handles);
  const size_t before = PrivateBytes();
  for (int i = 0; i < 300; ++i) save();
  DWORD handlesAfter = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &handlesAfter);
  EXPECT_EQ(handlesAfter, handles) << "threads or files left open";
  // A save holds a few MiB while it runs: a leak of one band's buffers a save would show.
  EXPECT_LT(PrivateBytes(), before + 4u * 1024 * 1024) << "before " << before;
}
