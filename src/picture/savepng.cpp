#include "picture/savepng.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "handles/handle.h"
#include "picture/deflateband.h"
#include "picture/dib.h"

namespace picture {

namespace {

constexpr size_t kBandBytes = 1u << 18;  // filtered bytes a band, about
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr char kCompressFailed[] = "The picture could not be compressed.";

std::atomic<int> g_failingBand{-1};

void PutBig32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

// A chunk's checksum: of its type and its data.
uLong ChunkCrc(const char* type, const uint8_t* data, size_t size) {
  uLong crc = ::crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  return size ? ::crc32(crc, data, static_cast<uInt>(size)) : crc;
}

bool WriteChunk(NewFile& out, const char* type, const uint8_t* data, size_t size, uLong crc) {
  uint8_t head[8];
  PutBig32(head, static_cast<uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  uint8_t tail[4];
  PutBig32(tail, static_cast<uint32_t>(crc));
  return out.Write(head, sizeof head) && out.Write(data, size) && out.Write(tail, sizeof tail);
}

bool WriteChunk(NewFile& out, const char* type, const uint8_t* data, size_t size) {
  return WriteChunk(out, type, data, size, ChunkCrc(type, data, size));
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
  if (dib.BitCount() == 32) {  // blue, green, red, unused: a pixel a load
    for (int x = 0; x < width; ++x, row += 4, rgb += 3) {
      uint32_t pixel;
      std::memcpy(&pixel, row, 4);
      rgb[0] = static_cast<uint8_t>(pixel >> 16);
      rgb[1] = static_cast<uint8_t>(pixel >> 8);
      rgb[2] = static_cast<uint8_t>(pixel);
    }
    return;
  }
  for (int x = 0; x < width; ++x, row += 3) {  // blue, green, red
    rgb[3 * x] = row[2];
    rgb[3 * x + 1] = row[1];
    rgb[3 * x + 2] = row[0];
  }
}

void FailNextPngBand(int band) { g_failingBand.store(band); }

namespace {

// The system's lock and threads, not the standard library's: those bring the library's thread
// and error classes into the program, 13 KB that nothing else needs.
class Lock {
 public:
  void lock() { ::AcquireSRWLockExclusive(&lock_); }
  void unlock() { ::ReleaseSRWLockExclusive(&lock_); }
  // Lets go of the lock until `changed` is woken, then holds it again.
  void Wait(CONDITION_VARIABLE& changed) { ::SleepConditionVariableSRW(&changed, &lock_, INFINITE, 0); }

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
};

// Holds a lock from its making to its end, or between lock() and unlock().
class Held {
 public:
  explicit Held(Lock& lock) : lock_(lock) { lock_.lock(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (held_) lock_.unlock();
  }
  void lock() {
    lock_.lock();
    held_ = true;
  }
  void unlock() {
    held_ = false;
    lock_.unlock();
  }
  void Wait(CONDITION_VARIABLE& changed) { lock_.Wait(changed); }

 private:
  Lock& lock_;
  bool held_ = true;
};

// The cores this process may run on.
unsigned Cores() {
  DWORD_PTR process = 0, system = 0;
  unsigned cores = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system))
    for (; process; process &= process - 1) ++cores;
  return std::max(1u, cores);
}

// What every band is made from, and how.
struct Rows {
  const DibReader& dib;
  const uint8_t* stored;   // the bitmap's own rows, bottom-up; nullptr: read through the system
  Lock& systemLock;        // held while the system reads a band's rows
  bool palette;
  size_t rowBytes, bpp;
  PngFilter filter;
};

// One core's buffers, kept from band to band.
class BandMaker {
 public:
  explicit BandMaker(const Rows& rows) : rows_(rows), row_(rows.bpp + rows.rowBytes), above_(row_.size()) {}

  // Filters the rows from `top` (counted from the top) into `filtered_` and compresses them
  // onto `out`; `adler` gets the filtered bytes' checksum. False when a step failed.
  bool Make(int top, int count, bool last, bool fail, std::vector<uint8_t>& out, uLong& adler) {
    const DibReader& dib = rows_.dib;
    const int height = dib.Height();
    // The band's rows and the one above it, as stored: bottom-up.
    const int first = height - top - count, stored = count + (top > 0 ? 1 : 0);
    const uint8_t* source = nullptr;
    if (rows_.stored) {
      source = rows_.stored + static_cast<size_t>(first) * dib.Stride();
    } else {
      source_.resize(static_cast<size_t>(stored) * dib.Stride());
      std::lock_guard<Lock> lock(rows_.systemLock);
      if (!dib.ReadRows(first, stored, source_.data())) return false;
      source = source_.data();
    }
    auto rowAt = [&](int y) { return source + static_cast<size_t>(height - 1 - y - first) * dib.Stride(); };
    const size_t bpp = rows_.bpp, bytes = rows_.rowBytes;
    std::fill(above_.begin(), above_.end(), uint8_t{0});
    if (top > 0) Convert(rowAt(top - 1), above_.data() + bpp);
    filtered_.resize(static_cast<size_t>(count) * (bytes + 1));
    for (int i = 0; i < count; ++i) {
      Convert(rowAt(top + i), row_.data() + bpp);
      FilterRow(rows_.filter, row_.data() + bpp, above_.data() + bpp, bytes, bpp,
                filtered_.data() + static_cast<size_t>(i) * (bytes + 1));
      row_.swap(above_);
    }
    if (fail) return false;
    adler = Adler32(1, filtered_.data(), filtered_.size());
    deflater_.Compress(filtered_.data(), filtered_.size(), last, out);
    return true;
  }

 private:
  void Convert(const uint8_t* from, uint8_t* to) const {
    if (rows_.palette)
      std::memcpy(to, from, rows_.rowBytes);
    else
      TrueColourRow(rows_.dib, from, to);
  }

  const Rows& rows_;
  BandDeflater deflater_;
  std::vector<uint8_t> source_, filtered_, row_, above_;
};

// Bands made on every core and written in order by the thread that saves: each core takes
// the next band not yet taken, no more than two bands a core ahead of the one being written,
// so that the memory held stays a few bands a core whatever the picture's size.
class Bands {
 public:
  Bands(const Rows& rows, int height, int bandRows, int failing, NewFile& out)
      : rows_(rows), height_(height), bandRows_(bandRows), count_((height + bandRows - 1) / bandRows),
        failing_(failing), out_(out) {}

  void Run(unsigned threads) {
    slots_.resize(2 * static_cast<size_t>(threads));
    std::vector<handles::UniqueFile> helpers;
    helpers.reserve(std::min<size_t>(threads, static_cast<size_t>(count_)));  // no failing push_back once one runs
    for (unsigned i = 1; i < threads && static_cast<int>(i) < count_; ++i) {
      handles::UniqueFile helper(::CreateThread(nullptr, 0, Helper, this, 0, nullptr));
      if (!helper) break;  // as many as the system gives
      helpers.push_back(std::move(helper));
    }
    try {
      Write();
    } catch (const std::bad_alloc&) {
      std::lock_guard<Lock> lock(mutex_);
      failed_ = true;
    }
    Stop();
    for (const handles::UniqueFile& helper : helpers) ::WaitForSingleObject(helper.get(), INFINITE);
    if (failed_ && out_.Ok()) out_.Fail(kCompressFailed);
  }

 private:
  struct Slot {
    std::vector<uint8_t> data;
    uLong adler = 1;   // of the filtered bytes
    uLong crc = 0;     // of the chunk that holds the band
    size_t bytes = 0;  // filtered bytes
    bool done = false;
  };

  // Takes the next band when there is room for it; -1 when there is nothing more to take.
  int Take(Held& lock, bool wait) {
    for (;;) {
      if (failed_ || stopped_ || next_ >= count_) return -1;
      if (next_ < written_ + static_cast<int>(slots_.size())) return next_++;
      if (!wait) return -2;
      lock.Wait(changed_);
    }
  }

  // Makes band `band` into its slot; false when it failed.
  bool Make(BandMaker& maker, int band) {
    Slot& slot = slots_[static_cast<size_t>(band) % slots_.size()];
    int top = band * bandRows_, rows = std::min(bandRows_, height_ - top);
    slot.data.clear();
    if (band == 0) slot.data.insert(slot.data.end(), {0x78, 0x01});  // deflate, 32 KiB window
    bool ok = false;
    try {
      ok = maker.Make(top, rows, band == count_ - 1, band == failing_, slot.data, slot.adler);
      if (ok) slot.crc = ChunkCrc("IDAT", slot.data.data(), slot.data.size());
    } catch (const std::bad_alloc&) {
    }
    slot.bytes = static_cast<size_t>(rows) * (rows_.rowBytes + 1);
    std::lock_guard<Lock> lock(mutex_);
    slot.done = ok;
    if (!ok) failed_ = true;
    ::WakeAllConditionVariable(&changed_);
    return ok;
  }

  // A 32-bit thread starts with its stack aligned to 4 bytes, and the compressor's SSE code
  // needs 16: the entry aligns it, as the C library's thread start does.
#if defined(__GNUC__) && defined(__i386__)
  __attribute__((force_align_arg_pointer))
#endif
  static DWORD WINAPI Helper(void* bands) {
    static_cast<Bands*>(bands)->Help();
    return 0;
  }

  void Help() {
    try {
      BandMaker maker(rows_);
      Held lock(mutex_);
      for (int band; (band = Take(lock, true)) >= 0;) {
        lock.unlock();
        bool ok = Make(maker, band);
        lock.lock();
        if (!ok) return;
      }
    } catch (const std::bad_alloc&) {
      std::lock_guard<Lock> lock(mutex_);
      failed_ = true;
      ::WakeAllConditionVariable(&changed_);
    }
  }

  // Writes the bands in order, making bands itself while the next to write is not done.
  void Write() {
    BandMaker maker(rows_);
    uLong adler = 1;
    Held lock(mutex_);
    while (written_ < count_ && !failed_) {
      Slot& slot = slots_[static_cast<size_t>(written_) % slots_.size()];
      if (slot.done) {
        lock.unlock();
        adler = written_ == 0 ? slot.adler : ::adler32_combine(adler, slot.adler, static_cast<z_off_t>(slot.bytes));
        if (written_ == count_ - 1) {
          uint8_t sum[4];
          PutBig32(sum, static_cast<uint32_t>(adler));
          slot.data.insert(slot.data.end(), sum, sum + 4);
          slot.crc = ::crc32(slot.crc, sum, 4);
        }
        bool ok = WriteChunk(out_, "IDAT", slot.data.data(), slot.data.size(), slot.crc);
        lock.lock();
        slot.done = false;
        ++written_;
        if (!ok) failed_ = true;
        ::WakeAllConditionVariable(&changed_);
        continue;
      }
      int band = Take(lock, false);
      if (band >= 0) {
        lock.unlock();
        Make(maker, band);
        lock.lock();
      } else if (band == -2 || next_ >= count_) {
        lock.Wait(changed_);
      }
    }
  }

  void Stop() {
    std::lock_guard<Lock> lock(mutex_);
    stopped_ = true;
    ::WakeAllConditionVariable(&changed_);
  }

  const Rows& rows_;
  const int height_, bandRows_, count_, failing_;
  NewFile& out_;
  std::vector<Slot> slots_;
  Lock mutex_;
  CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
  int next_ = 0, written_ = 0;
  bool failed_ = false, stopped_ = false;
};

}  // namespace

SaveResult SavePng(const Picture& picture, const std::string& path, const PngSettings& settings) {
  const int failing = g_failingBand.exchange(-1);
  SaveResult result;
  DibReader dib(picture);
  if (!dib.ok()) {
    result.reason = "The picture holds no image.";
    return result;
  }
  // A palette picture keeps its depth and colours; any other becomes 8-bit red, green, blue.
  const bool palette = dib.BitCount() <= 8;
  const int width = dib.Width(), height = dib.Height();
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

  if (out.Ok()) {
    Lock systemLock;
    // Whole bytes a pixel, as the filters count them.
    const Rows rows{dib, dib.Bits(), systemLock, palette, rowBytes, palette ? size_t{1} : size_t{3}, settings.filter};
    const int bandRows = static_cast<int>(std::clamp<size_t>(kBandBytes / (rowBytes + 1), 1, static_cast<size_t>(height)));
    unsigned threads = settings.threads > 0 ? static_cast<unsigned>(settings.threads) : Cores();
    Bands(rows, height, bandRows, failing, out).Run(std::max(1u, threads));
  }
  WriteChunk(out, "IEND", nullptr, 0);
  return out.Finish();
}

}  // namespace picture
