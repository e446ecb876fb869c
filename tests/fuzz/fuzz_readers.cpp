// The picture readers over valid files and thousands of damaged ones, built for this machine
// under the address and undefined-behaviour sanitizers: every answer must be a picture or a
// problem, and no sanitizer may speak. A bitmap is read as a file and again as the clipboard
// holds one (without its file header). The damage is reproducible (a fixed seed): bits flipped,
// bytes set, the file cut short, a chunk's length or a header's field changed, the inflated
// rows themselves changed and compressed again; a damaged PNG mostly gets its checksums made
// right again, so that the damage reaches past them into the reader.
//
//   fuzz_readers [--mutations N] [--seed S] [--cases FOLDER] FILE-OR-FOLDER...
//
// --cases FOLDER checks the pictures of FOLDER/cases.txt against their .rgb pixels too.
// Built with -DPICTOREL_LIBFUZZER and clang's -fsanitize=fuzzer it is a libFuzzer target for
// longer runs by hand (see tests/fuzz/run.sh).
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "fuzz/ownpng.h"
#include "picturefile/image.h"

namespace {

using Bytes = std::vector<uint8_t>;

picturefile::Limits FuzzLimits() {
  picturefile::Limits limits;
  limits.maxPixels = 1 << 20;  // quick: a damaged header's picture is never large
  limits.maxSide = 4096;
  return limits;
}

// The reader's answer is a picture or a problem, never both, never neither.
bool Sound(const picturefile::Decoded& decoded) {
  if (!decoded.ok()) return decoded.image.pixels.empty();
  const auto& image = decoded.image;
  return image.width > 0 && image.height > 0 &&
         image.pixels.size() == static_cast<size_t>(image.width) * image.height * 4;
}

// What the watchdog sees: how many reads have begun, and the bytes of the one under way (they
// stay put while it runs, and a read that never ends is what the watchdog is for).
std::atomic<long> g_reads{0};
std::atomic<const Bytes*> g_reading{nullptr};

picturefile::Decoded Try(const Bytes& bytes) {
  g_reading.store(&bytes);
  ++g_reads;
  return picturefile::Decode(bytes.data(), bytes.size(), FuzzLimits());
}

// A read that gives no answer within `limit` seconds is a hang in the reader: said with the
// read's number, its bytes kept in stalled-input.bin to run again, and the run failed.
void StartWatchdog(int limit) {
  std::thread([limit] {
    long seen = -1;
    for (int still = 0;; std::this_thread::sleep_for(std::chrono::seconds(1))) {
      const long now = g_reads.load();
      if (now != seen) {
        seen = now;
        still = 0;
        continue;
      }
      if (++still < limit) continue;
      std::printf("[ STALLED  ] readers' fuzzing: read %ld gave no answer within %d s; its bytes: stalled-input.bin\n",
                  now, limit);
      if (const Bytes* bytes = g_reading.load()) {
        std::ofstream out("stalled-input.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
      }
      std::fflush(stdout);
      std::_Exit(3);
    }
  }).detach();
}

// A bitmap's bytes without its file header, as the clipboard holds them: sound too.
bool SoundAsClipboard(const uint8_t* data, size_t size) {
  if (size < 14 || data[0] != 'B' || data[1] != 'M') return true;
  return Sound(picturefile::DecodeDib(data + 14, size - 14, FuzzLimits()));
}

uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}
void PutBe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

bool IsPng(const Bytes& b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1A\n", 8) == 0; }

// Where each chunk starts, as far as the lengths say.
std::vector<size_t> ChunkStarts(const Bytes& b) {
  std::vector<size_t> starts;
  for (size_t at = 8; at + 12 <= b.size(); at += 12 + static_cast<size_t>(Be32(&b[at]))) {
    starts.push_back(at);
    if (Be32(&b[at]) > b.size()) break;
  }
  return starts;
}

void FixChecksums(Bytes& b) {
  for (size_t at : ChunkStarts(b)) {
    uint32_t length = Be32(&b[at]);
    if (at + 12 + static_cast<uint64_t>(length) > b.size()) break;
    PutBe32(&b[at + 8 + length], static_cast<uint32_t>(crc32(0, &b[at + 4], length + 4)));
  }
}

// The PNG with its IDAT chunks replaced by one holding `rows` compressed.
Bytes WithRows(const Bytes& b, const Bytes& rows) {
  Bytes out(b.begin(), b.begin() + 8);
  bool placed = false;
  for (size_t at : ChunkStarts(b)) {
    uint32_t length = Be32(&b[at]);
    if (at + 12 + static_cast<uint64_t>(length) > b.size()) break;
    if (std::memcmp(&b[at + 4], "IDAT", 4) == 0) {
      if (placed) continue;
      placed = true;
      uLongf size = compressBound(static_cast<uLong>(rows.size()));
      Bytes packed(size);
      compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 6);
      uint8_t head[8];
      PutBe32(head, static_cast<uint32_t>(size));
      std::memcpy(head + 4, "IDAT", 4);
      out.insert(out.end(), head, head + 8);
      out.insert(out.end(), packed.begin(), packed.begin() + static_cast<long>(size));
      out.insert(out.end(), 4, 0);
    } else {
      out.insert(out.end(), b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 12 + length));
    }
  }
  FixChecksums(out);
  return out;
}

// The PNG's rows inflated, empty when they cannot be.
Bytes Rows(const Bytes& b) {
  Bytes packed, rows;
  for (size_t at : ChunkStarts(b)) {
    uint32_t length = Be32(&b[at]);
    if (at + 12 + static_cast<uint64_t>(length) > b.size()) break;
    if (std::memcmp(&b[at + 4], "IDAT", 4) == 0) packed.insert(packed.end(), &b[at + 8], &b[at + 8] + length);
  }
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return rows;
  z.next_in = packed.data();
  z.avail_in = static_cast<uInt>(packed.size());
  uint8_t buffer[65536];
  int result = Z_OK;
  while (result == Z_OK && rows.size() < (64u << 20)) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    result = inflate(&z, Z_NO_FLUSH);
    rows.insert(rows.end(), buffer, buffer + (sizeof buffer - z.avail_out));
  }
  inflateEnd(&z);
  return rows;
}

const uint8_t kInteresting[] = {0, 1, 2, 3, 4, 7, 8, 15, 16, 31, 32, 63, 64, 127, 128, 254, 255};

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : random_(seed) {}

  Bytes Mutate(const Bytes& original) {
    Bytes b = original;
    if (b.empty()) return b;
    const bool png = IsPng(b);
    switch (Pick(png ? 9 : 7)) {
      case 0:  // bits flipped
        for (int i = 0, n = 1 + Pick(8); i < n; ++i) b[Pick(b.size())] ^= static_cast<uint8_t>(1u << Pick(8));
        break;
      case 1:  // bytes set
        for (int i = 0, n = 1 + Pick(4); i < n; ++i) b[Pick(b.size())] = Interesting();
        break;
      case 2:  // cut short
        b.resize(Pick(b.size()));
        return b;
      case 3:  // a header's field: the first 64 bytes hold the bitmap's header and the PNG's IHDR
        for (int i = 0, n = 1 + Pick(3); i < n; ++i) b[Pick(std::min<size_t>(b.size(), 64))] = Interesting();
        break;
      case 4:  // a little-endian or big-endian 32-bit field made large or small
      {
        size_t at = Pick(std::min<size_t>(b.size(), 64));
        uint32_t values[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 100000, 65536, 32768, 0xFFFF};
        uint32_t v = values[Pick(sizeof values / sizeof values[0])];
        for (int i = 0; i < 4 && at + i < b.size(); ++i)
          b[at + i] = static_cast<uint8_t>(png ? v >> (24 - 8 * i) : v >> (8 * i));
        break;
      }
      case 5:  // bytes taken out or put in
      {
        size_t at = Pick(b.size()), n = 1 + Pick(16);
        if (Pick(2)) {
          b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(std::min(b.size(), at + n)));
        } else {
          for (size_t i = 0; i < n; ++i) b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(Pick(256)));
        }
        break;
      }
      case 6:  // the pixel data (after the first 64 bytes) mangled
        if (b.size() > 64)
          for (int i = 0, n = 1 + Pick(32); i < n; ++i) b[64 + Pick(b.size() - 64)] = static_cast<uint8_t>(Pick(256));
        break;
      case 7:  // a chunk's length edited
      {
        auto starts = ChunkStarts(b);
        if (starts.empty()) break;
        size_t at = starts[Pick(starts.size())];
        uint32_t length = Be32(&b[at]);
        uint32_t values[] = {0, length + 1, length - 1, length * 2, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 13};
        PutBe32(&b[at], values[Pick(sizeof values / sizeof values[0])]);
        break;
      }
      case 8:  // the inflated rows changed (filter types, samples, length) and compressed again
      {
        Bytes rows = Rows(b);
        if (rows.empty()) break;
        switch (Pick(3)) {
          case 0:
            for (int i = 0, n = 1 + Pick(16); i < n; ++i) rows[Pick(rows.size())] = static_cast<uint8_t>(Pick(256));
            break;
          case 1:
            rows.resize(Pick(2) ? rows.size() - 1 - Pick(rows.size()) : rows.size() + 1 + Pick(100));
            break;
          default:
            for (int i = 0, n = 1 + Pick(4); i < n; ++i) rows[Pick(rows.size())] = static_cast<uint8_t>(Pick(8));
        }
        b = WithRows(b, rows);
        if (Pick(2)) {  // and a header field too
          b[16 + Pick(13)] = Interesting();
          FixChecksums(b);
        }
        return b;
      }
    }
    if (png && Pick(8) != 0) FixChecksums(b);
    return b;
  }

 private:
  size_t Pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(random_) : 0; }
  int Pick(int n) { return static_cast<int>(Pick(static_cast<size_t>(n))); }
  uint8_t Interesting() { return kInteresting[Pick(sizeof kInteresting)]; }

  std::mt19937 random_;
};

bool Load(const std::string& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Collect(const std::string& path, std::vector<std::string>& files) {
  if (!IsFolder(path)) {
    files.push_back(path);
    return;
  }
  DIR* folder = opendir(path.c_str());
  if (!folder) return;
  std::vector<std::string> names;
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    if (extension == ".png" || extension == ".bmp") names.push_back(path + "/" + name);
  }
  closedir(folder);
  std::sort(names.begin(), names.end());  // the same order, so the same damage, every run
  files.insert(files.end(), names.begin(), names.end());
}

// The pictures of `folder`/cases.txt against ImageMagick's reading of them; failures counted.
int CheckCases(const std::string& folder) {
  std::ifstream list(folder + "/cases.txt");
  std::string name;
  int tolerance = 0, failures = 0, checked = 0;
  while (list >> name >> tolerance) {
    Bytes file, expected;
    if (!Load(folder + "/" + name, file) || !Load(folder + "/" + name + ".rgb", expected)) {
      std::printf("FAIL %s: missing\n", name.c_str());
      ++failures;
      continue;
    }
    picturefile::Decoded decoded = picturefile::Decode(file.data(), file.size());
    ++checked;
    if (!decoded.ok()) {
      std::printf("FAIL %s: %s\n", name.c_str(), decoded.problem.c_str());
      ++failures;
      continue;
    }
    const auto& image = decoded.image;
    if (expected.size() != static_cast<size_t>(image.width) * image.height * 3) {
      std::printf("FAIL %s: %d x %d pixels, ImageMagick read %zu bytes\n", name.c_str(), image.width, image.height,
                  expected.size());
      ++failures;
      continue;
    }
    int worst = 0, wx = 0, wy = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* ours = image.Row(image.height - 1 - y) + 4 * x;
        const uint8_t* theirs = &expected[(static_cast<size_t>(y) * image.width + x) * 3];
        for (int c = 0; c < 3; ++c) {
          int d = std::abs(ours[2 - c] - theirs[c]);
          if (d > worst) worst = d, wx = x, wy = y;
        }
      }
    if (worst > tolerance) {
      std::printf("FAIL %s: pixel (%d, %d) is %d from ImageMagick's\n", name.c_str(), wx, wy, worst);
      ++failures;
    }
  }
  std::printf("%d pictures checked against ImageMagick's pixels, %d failed\n", checked, failures);
  return failures + (checked == 0);
}

}  // namespace

#ifdef PICTOREL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  picturefile::Decoded decoded = picturefile::Decode(data, size, FuzzLimits());
  if (!Sound(decoded) || !SoundAsClipboard(data, size)) std::abort();
  return 0;
}
#else
int main(int argc, char** argv) {
  long mutations = 20000;
  bool tally = false;  // --messages: how often each problem was told
  uint32_t seed = 26;
  std::vector<std::string> files;
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--mutations" && i + 1 < argc) {
      mutations = std::atol(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<uint32_t>(std::atol(argv[++i]));
    } else if (arg == "--messages") {
      tally = true;
    } else if (arg == "--cases" && i + 1 < argc) {
      failures += CheckCases(argv[++i]);
    } else {
      Collect(arg, files);
    }
  }
  const char* limit = std::getenv("PICTOREL_TEST_LIMIT");
  StartWatchdog(limit && std::atoi(limit) > 0 ? std::atoi(limit) : 60);
  std::vector<Bytes> corpus;
  for (const std::string& file : files) {
    Bytes bytes;
    if (!Load(file, bytes)) continue;
    picturefile::Decoded decoded = Try(bytes);
    if (!decoded.ok()) std::printf("note: %s: %s\n", file.c_str(), decoded.problem.c_str());
    if (!Sound(decoded)) {
      std::printf("FAIL %s: neither a picture nor a problem\n", file.c_str());
      ++failures;
    }
    corpus.push_back(std::move(bytes));
    if (!decoded.ok()) continue;
    // The same picture as the program's writer writes it: to the corpus, and read back whole.
    const auto& image = decoded.image;
    Bytes rgb;
    for (int y = image.height - 1; y >= 0; --y)
      for (int x = 0; x < image.width; ++x) rgb.insert(rgb.end(), {image.Row(y)[4 * x + 2], image.Row(y)[4 * x + 1], image.Row(y)[4 * x]});
    Bytes own = OwnPng(image.width, image.height, rgb);
    picturefile::Decoded back = Try(own);
    if (!back.ok() || back.image.pixels != image.pixels) {
      std::printf("FAIL %s: the writer's PNG of it does not read back the same\n", file.c_str());
      ++failures;
    }
    corpus.push_back(std::move(own));
  }
  if (corpus.empty()) {
    std::printf("FAIL: no files to start from\n");
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  Mutator mutator(seed);
  long pictures = 0, problems = 0;
  std::map<std::string, long> told;
  for (long i = 0; i < mutations; ++i) {
    const Bytes mutated = mutator.Mutate(corpus[static_cast<size_t>(i) % corpus.size()]);
    picturefile::Decoded decoded = Try(mutated);
    if (!Sound(decoded) || !SoundAsClipboard(mutated.data(), mutated.size())) {
      std::printf("FAIL mutation %ld of %zu: neither a picture nor a problem\n", i, i % corpus.size());
      ++failures;
    }
    (decoded.ok() ? pictures : problems)++;
    if (tally && !decoded.ok()) ++told[decoded.problem.substr(0, decoded.problem.find_first_of("(0123456789"))];
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu valid files and %ld damaged ones tried in %.1f s (seed %u): %ld read as pictures, %ld told as problems\n",
              corpus.size(), mutations, seconds, seed, pictures, problems);
  for (const auto& [problem, count] : told) std::printf("%8ld  %s\n", count, problem.c_str());
  return failures ? 1 : 0;
}
#endif
