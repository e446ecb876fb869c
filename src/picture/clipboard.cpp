#include "picture/clipboard.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "handles/handle.h"
#include "picture/dib.h"

namespace picture {

namespace {

using UniqueGlobal = handles::UniqueHandle<HGLOBAL, ::GlobalFree>;

constexpr int kTries = 10;          // the clipboard is another program's for a moment...
constexpr DWORD kTryAgainMs = 25;   // ...and then it is given up
constexpr size_t kBandBytes = 1u << 20;
const char* const kName = "the picture on the clipboard";  // what a message calls it

// The bitmap as one block: the header, then the rows, read straight into it.
UniqueGlobal PackedDib(const Picture& picture) {
  DibReader dib(picture);
  if (!dib.ok()) return UniqueGlobal();
  const std::vector<uint8_t>& header = dib.Info();
  UniqueGlobal block(::GlobalAlloc(GMEM_MOVEABLE, header.size() + dib.ImageSize()));
  if (!block) return block;
  auto* bytes = static_cast<uint8_t*>(::GlobalLock(block.get()));
  if (!bytes) return UniqueGlobal();
  std::memcpy(bytes, header.data(), header.size());
  uint8_t* rows = bytes + header.size();
  bool read = true;
  const int bandRows = dib.BandRows(kBandBytes);
  for (int row = 0; read && row < dib.Height(); row += bandRows) {
    int count = std::min(bandRows, dib.Height() - row);
    read = dib.ReadRows(row, count, rows + static_cast<size_t>(row) * dib.Stride());
  }
  ::GlobalUnlock(block.get());
  return read ? std::move(block) : UniqueGlobal();
}

bool OpenClipboardSoon(HWND owner) {
  for (int tries = 0; tries < kTries; ++tries) {
    if (::OpenClipboard(owner)) return true;
    ::Sleep(kTryAgainMs);
  }
  return false;
}

// `block` on the clipboard as `format`, the system's from then on.
bool Place(UINT format, UniqueGlobal block, HWND owner) {
  if (!block || !OpenClipboardSoon(owner)) return false;
  bool placed = ::EmptyClipboard() && ::SetClipboardData(format, block.get());
  if (placed) block.release();
  ::CloseClipboard();
  return placed;
}

// The first bitmap format the clipboard lists: the one its owner placed (the system's
// conversions come after it). 0 for none.
UINT DibFormat() {
  for (UINT format = ::EnumClipboardFormats(0); format; format = ::EnumClipboardFormats(format))
    if (format == CF_DIB || format == CF_DIBV5) return format;
  return 0;
}

}  // namespace

bool CopyToClipboard(const Picture& picture, HWND owner) {
  return Place(CF_DIB, PackedDib(picture), owner);
}

bool ClipboardHasPicture() {
  return ::IsClipboardFormatAvailable(CF_DIB) || ::IsClipboardFormatAvailable(CF_DIBV5);
}

OpenedPicture PictureFromClipboard(HWND owner) {
  OpenedPicture none;
  if (!OpenClipboardSoon(owner)) {
    none.problem = "The clipboard is in use by another program. Try again in a moment.";
    return none;
  }
  // The bytes are copied out, so that the clipboard is another program's again before they are read.
  std::vector<uint8_t> bytes;
  const UINT format = DibFormat();
  HANDLE data = format ? ::GetClipboardData(format) : nullptr;
  if (const void* locked = data ? ::GlobalLock(data) : nullptr) {
    const auto* first = static_cast<const uint8_t*>(locked);
    try {
      bytes.assign(first, first + ::GlobalSize(data));
    } catch (const std::bad_alloc&) {
      bytes.clear();
      none.problem = OpenProblem(kName, "There is not enough memory to read it.");
    }
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  if (!format) none.problem = "There is no picture on the clipboard.";
  if (!none.problem.empty()) return none;
  return PictureFromDib(bytes.data(), bytes.size(), kName);
}

bool CopyTextToClipboard(const std::wstring& text, HWND owner) {
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  UniqueGlobal block(::GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!block) return false;
  void* memory = ::GlobalLock(block.get());
  if (!memory) return false;
  std::memcpy(memory, text.c_str(), bytes);
  ::GlobalUnlock(block.get());
  return Place(CF_UNICODETEXT, std::move(block), owner);
}

std::wstring TextFromClipboard(HWND owner) {
  std::wstring text;
  if (!OpenClipboardSoon(owner)) return text;
  HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
  if (const auto* chars = static_cast<const wchar_t*>(data ? ::GlobalLock(data) : nullptr)) {
    const size_t most = ::GlobalSize(data) / sizeof(wchar_t);
    text.assign(chars, std::find(chars, chars + most, L'\0'));
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return text;
}

}  // namespace picture
