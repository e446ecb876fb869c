#include "picture/clipboard.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "handles/handle.h"
#include "picture/dib.h"

namespace picture {

namespace {

using UniqueGlobal = handles::UniqueHandle<HGLOBAL, ::GlobalFree>;

constexpr int kTries = 10;          // the clipboard is another program's for a moment...
constexpr DWORD kTryAgainMs = 25;   // ...and then it is given up
constexpr size_t kBandBytes = 1u << 20;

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

}  // namespace

bool CopyToClipboard(const Picture& picture, HWND owner) {
  UniqueGlobal block = PackedDib(picture);
  if (!block) return false;
  bool open = false;
  for (int tries = 0; !open && tries < kTries; ++tries) {
    open = ::OpenClipboard(owner) != FALSE;
    if (!open) ::Sleep(kTryAgainMs);
  }
  if (!open) return false;
  bool placed = ::EmptyClipboard() && ::SetClipboardData(CF_DIB, block.get());
  if (placed) block.release();  // the system's now
  ::CloseClipboard();
  return placed;
}

}  // namespace picture
