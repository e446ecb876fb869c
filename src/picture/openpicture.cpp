/*
 * Turns encoded picture bytes, whether from a file on disk, a buffer already read or a clipboard
 * DIB, into a Picture backed by a 32-bit bottom-up DIB section. Each entry point runs one of
 * picturefile's decoders and then the shared Opened step, which turns a decoding failure or a
 * bitmap that could not be made into a message naming the source. OpenPicture checks the file's
 * size against the limits before reading it whole, and frees the raw bytes before the bitmap is
 * made.
 */
#include "picture/openpicture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "picture/newfile.h"

namespace picture {

std::string OpenProblem(const std::string& name, const std::string& reason) {
  return "Vellamoor Pictorel could not open\n" + name + "\n\n" + reason;
}

// The pixels are copied as they are. Rows of 32 bits never need padding, so a 3 x 2 image fills
// exactly 3 * 4 * 2 = 24 bytes of the section.
Picture PictureOf(const picturefile::Image& image) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = image.height;  // bottom-up, as the decoded rows are
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // A section that cannot be made, most often for lack of memory, yields an empty Picture, which
  // Opened reports as a memory problem.
  if (!bitmap || !bits) {
    if (bitmap) ::DeleteObject(bitmap);
    return Picture{};
  }
  std::memcpy(bits, image.pixels.data(), image.pixels.size());
  // A 32-bit bitmap needs no palette, so none is handed over with it.
  return Picture::FromHandles(bitmap, nullptr);
}

namespace {

// The decoded picture made one of ours, or what is told.
OpenedPicture Opened(const picturefile::Decoded& decoded, const std::string& name) {
  OpenedPicture opened;
  if (!decoded.ok()) {
    opened.problem = OpenProblem(name, decoded.problem);
    return opened;
  }
  opened.picture = PictureOf(decoded.image);
  if (!opened.picture) {
    opened.problem = OpenProblem(name, "There is not enough memory to show a picture of " +
                                           std::to_string(decoded.image.width) + " x " +
                                           std::to_string(decoded.image.height) + " pixels.");
    return opened;
  }
  // The file's bit depth is copied only once a picture exists.
  opened.fileBits = decoded.image.fileBits;
  return opened;
}

}  // namespace

OpenedPicture PictureFromBytes(const uint8_t* data, size_t size, const std::string& name,
                               const picturefile::Limits& limits) {
  return Opened(picturefile::Decode(data, size, limits), name);
}

OpenedPicture PictureFromDib(const uint8_t* data, size_t size, const std::string& name,
                             const picturefile::Limits& limits) {
  return Opened(picturefile::DecodeDib(data, size, limits), name);
}

OpenedPicture OpenPicture(const std::string& path, const picturefile::Limits& limits) {
  OpenedPicture opened;
  HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    opened.problem = OpenProblem(path, SystemReason(::GetLastError()));
    return opened;
  }
  handles::UniqueFile file(handle);
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) {
    opened.problem = OpenProblem(path, SystemReason(::GetLastError()));
    return opened;
  }
  // An oversized file is refused before anything is allocated or read.
  if (static_cast<uint64_t>(size.QuadPart) > limits.maxFileBytes) {
    opened.problem = OpenProblem(path, picturefile::FileTooLarge(static_cast<uint64_t>(size.QuadPart), limits));
    return opened;
  }
  std::vector<uint8_t> bytes;
  // A size within the limits can still be too large to allocate; resize throws then, and the
  // exception becomes the user's message.
  try {
    bytes.resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    opened.problem = OpenProblem(path, "There is not enough memory to read the file.");
    return opened;
  }
  size_t done = 0;
  while (done < bytes.size()) {  // a file that shrinks meanwhile is read as far as it goes
    DWORD got = 0;
    // ReadFile takes a DWORD count, so a 40 MiB file is read in three calls of 16, 16 and 8 MiB.
    DWORD ask = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
    if (!::ReadFile(file.get(), bytes.data() + done, ask, &got, nullptr)) {
      opened.problem = OpenProblem(path, SystemReason(::GetLastError()));
      return opened;
    }
    // Zero bytes read means end of file: only the `done` bytes actually read are decoded.
    if (got == 0) break;
    done += got;
  }
  picturefile::Decoded decoded = picturefile::Decode(bytes.data(), done, limits);
  // Swapping with an empty vector releases the buffer's capacity, which clear() would keep.
  std::vector<uint8_t>().swap(bytes);  // the file's bytes go before the bitmap is made
  return Opened(decoded, path);
}

}  // namespace picture
