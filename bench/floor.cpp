/*
 * FloorGrab copies the desktop's bounds from the screen's DC into a DIB section laid out as a
 * bitmap file stores it (header, then colour table or masks, then bottom-up rows), so that
 * FloorCaptureToFile can write header and bits straight out with only a file header before them.
 * FloorShow selects such a grab into a memory DC, points the file-wide paintFrom at it and paints
 * a top-most popup from it until a pixel reads back from the screen. ConversionMs times the
 * program's DibReader over a picture in the writer's bands. FloorShow needs a grab that FloorGrab
 * has filled.
 */
#include "floor.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "handles/handle.h"
#include "picture/dib.h"
#include "timing.h"

namespace bench {

bool FloorGrab(FloorPicture& grab) {
  // The desktop's bounds: every monitor (the screen where there is one).
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
  // The display's own depth, as a file stores it: 8 bits with the system palette as the
  // colour table, 16 with 5-6-5 masks, else 32.
  const int displayBits = ::GetDeviceCaps(screen.get(), BITSPIXEL);
  // Only a 16-bit display keeps 16 bits; a 15- or 24-bit one, for example, is stored at 32.
  const WORD depth = displayBits <= 8 ? 8 : displayBits == 16 ? 16 : 32;
  auto& info = grab.info;
  info = {};
  grab.tableBytes = 0;
  info.header.biSize = sizeof info.header;
  info.header.biWidth = width;
  info.header.biHeight = height;  // bottom-up, as a bitmap file stores its rows
  info.header.biPlanes = 1;
  info.header.biBitCount = depth;
  info.header.biCompression = depth == 16 ? BI_BITFIELDS : BI_RGB;
  if (depth == 8) {
    PALETTEENTRY entries[256] = {};
    ::GetSystemPaletteEntries(screen.get(), 0, 256, entries);
    for (int i = 0; i < 256; ++i) info.table[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    info.header.biClrUsed = 256;
    grab.tableBytes = sizeof info.table;
  } else if (depth == 16) {
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.table, masks, sizeof masks);
    grab.tableBytes = sizeof masks;
  }
  // Each row is rounded up to whole 4-byte words: 1366 pixels at 8 bits give (10928 + 31) / 32 =
  // 342 words, 1368 bytes.
  const DWORD stride = ((static_cast<DWORD>(width) * depth + 31) / 32) * 4;
  info.header.biSizeImage = stride * static_cast<DWORD>(height);

  handles::UniqueDC memory(::CreateCompatibleDC(screen.get()));
  grab.bits = nullptr;
  grab.section.reset(::CreateDIBSection(screen.get(), reinterpret_cast<BITMAPINFO*>(&info.header),
                                        DIB_RGB_COLORS, &grab.bits, nullptr, 0));
  // Both the section and its bits pointer are needed, since the file's write and ConversionMs-like
  // reads go through the bits.
  if (!grab.section || !grab.bits) return false;
  {
    // The selection ends with this block, so the section is out of the memory DC before GdiFlush
    // and before the grab is returned; a failed BitBlt returns false with the section still held
    // by the grab.
    handles::Selection selected(memory.get(), grab.section.get());
    if (!::BitBlt(memory.get(), 0, 0, width, height, screen.get(), left, top, SRCCOPY)) return false;
  }
  ::GdiFlush();
  return true;
}

namespace {

// Set by FloorShow only while its window exists, and back to null once the window is gone.
HDC paintFrom = nullptr;  // the grab being shown, for the window's paint

LRESULT CALLBACK FloorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Answering 1 says the background is erased, so no brush fill shows before the paint's BitBlt.
  if (message == WM_ERASEBKGND) return 1;  // the paint covers it all
  if (message != WM_PAINT) return ::DefWindowProcA(window, message, wParam, lParam);
  handles::PaintDC paint(window);
  RECT client{};
  ::GetClientRect(window, &client);
  ::BitBlt(paint.get(), 0, 0, client.right, client.bottom, paintFrom, 0, 0, SRCCOPY);
  return 0;
}

void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
}

}  // namespace

FloorShown FloorShow(const FloorPicture& grab) {
  // The class is registered once, on the first call; later calls reuse its name.
  static const char* windowClass = [] {
    WNDCLASSA type{};
    type.lpfnWndProc = FloorWindowProc;
    type.hInstance = ::GetModuleHandleA(nullptr);
    type.hCursor = ::LoadCursorA(nullptr, IDC_CROSS);
    type.lpszClassName = "PictorelBenchFloorShow";
    ::RegisterClassA(&type);
    return type.lpszClassName;
  }();
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  handles::UniqueDC memory(::CreateCompatibleDC(nullptr));
  handles::Selection selected(memory.get(), grab.section.get());
  handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
  FloorShown shown;
  // The section's origin is the desktop's top left, so this and onDisplay read the same desktop
  // point, in section and in screen coordinates.
  shown.inGrab = ::GetPixel(memory.get(), width / 2, height / 2);
  paintFrom = memory.get();

  double start = Now();
  handles::UniqueHandle<HWND, ::DestroyWindow> window(
      ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, windowClass, "", WS_POPUP, left, top, width, height,
                        nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr));
  // Without a window, ms stays -1 and onDisplay stays CLR_INVALID.
  if (!window) return shown;
  ::ShowWindow(window.get(), SW_SHOW);
  ::UpdateWindow(window.get());
  ::GdiFlush();
  Pump();
  shown.onDisplay = ::GetPixel(screen.get(), left + width / 2, top + height / 2);
  shown.ms = Now() - start;
  // The window is destroyed and its last messages pumped while paintFrom still names the memory
  // DC, which is freed only when this function returns.
  window.reset();
  Pump();
  paintFrom = nullptr;
  return shown;
}

bool FloorCaptureToFile(const std::string& path, FloorTimes& times) {
  double start = Now();
  FloorPicture grab;
  if (!FloorGrab(grab)) return false;
  double grabbed = Now();
  const auto& info = grab.info;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  // 14 + 40 bytes plus the table: 54 at 32 bits, 66 with the three masks, 1078 with 256 palette
  // entries.
  file.bfOffBits = static_cast<DWORD>(sizeof file + sizeof info.header + grab.tableBytes);
  file.bfSize = file.bfOffBits + info.header.biSizeImage;
  std::vector<uint8_t> header(file.bfOffBits);
  std::memcpy(header.data(), &file, sizeof file);
  // The header and table sit together in info, so this copies the header and just the table bytes
  // in use.
  std::memcpy(header.data() + sizeof file, &info, file.bfOffBits - sizeof file);

  // CREATE_NEW fails when the file exists, so a round never overwrites an earlier file.
  handles::UniqueFile out(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (out.get() == INVALID_HANDLE_VALUE) {
    // The wrapper gives up the invalid value before the early return.
    out.release();
    return false;
  }
  DWORD written = 0;
  if (!::WriteFile(out.get(), header.data(), static_cast<DWORD>(header.size()), &written, nullptr)) return false;
  // In pieces of 1 MiB: one WriteFile of the whole section took from 2 to 15 ms at 1080p
  // (8 MiB) and up to 100 ms at 4K under Wine 8, pieces never more than the least of those.
  const auto* from = static_cast<const uint8_t*>(grab.bits);
  // Progress is what WriteFile reports; a write of zero bytes ends the loop as a failure instead
  // of spinning.
  for (DWORD done = 0; done < info.header.biSizeImage; done += written) {
    DWORD piece = std::min<DWORD>(info.header.biSizeImage - done, 1u << 20);
    if (!::WriteFile(out.get(), from + done, piece, &written, nullptr) || written == 0) return false;
  }
  double wrote = Now();
  // A failed flush still closes the file and fills the times; only the result tells of it.
  bool flushed = ::FlushFileBuffers(out.get());
  out.reset();
  double done = Now();
  times.grab = grabbed - start;
  times.write = wrote - grabbed;
  times.flush = done - wrote;
  return flushed;
}

double ConversionMs(const picture::Picture& picture) {
  double start = Now();
  picture::DibReader dib(picture);
  if (!dib.ok()) return -1;
  const int bandRows = dib.BandRows(1u << 20);  // the writer's band
  std::vector<uint8_t> band(dib.ScratchBytes(bandRows));
  // The volatile sink uses one byte of each band, so the reads of Rows are kept.
  volatile uint8_t sink = 0;  // so that no read is left out
  for (int row = 0; row < dib.Height(); row += bandRows) {
    int rows = std::min(bandRows, dib.Height() - row);
    const uint8_t* stored = dib.Rows(row, rows, band.data());
    if (!stored) return -1;
    sink = static_cast<uint8_t>(sink + stored[0]);
  }
  // The time includes building the reader, not only the bands.
  return Now() - start;
}

}  // namespace bench
