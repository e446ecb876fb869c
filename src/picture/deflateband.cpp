#include "picture/deflateband.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#include <emmintrin.h>
#endif
#ifdef _MSC_VER
#include <intrin.h>
#endif

namespace picture {

namespace {

constexpr int kHashBits = 15;
constexpr size_t kWindow = 32768;
constexpr size_t kMinMatch = 4;  // what the hash looks at; deflate allows 3
constexpr size_t kMaxMatch = 258;
constexpr int kChainTries = 8;         // candidates looked at for a match
constexpr size_t kGoodEnough = 64;      // a match this long is taken without looking further
constexpr size_t kBlockBytes = 1u << 18;  // input bytes a block, for codes that follow the content
constexpr size_t kStoredMax = 65535;
constexpr int kLitLenCodes = 286, kDistCodes = 30, kLengthCodes = 19;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block's header gives the code lengths' own code lengths.
constexpr uint8_t kLengthOrder[kLengthCodes] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Match lengths and distances to their codes, by table.
struct CodeTables {
  uint8_t length[kMaxMatch + 1] = {};  // length code (0-28) of each length 3-258
  uint8_t nearDist[256] = {};          // distance code of distances 1-256, by distance - 1
  uint8_t farDist[256] = {};           // of distances 257-32768, by (distance - 1) >> 7
  CodeTables() {
    for (int code = 0; code < 29; ++code) {
      int end = code == 28 ? 259 : kLengthBase[code] + (1 << kLengthExtra[code]);
      for (int n = kLengthBase[code]; n < end && n <= 258; ++n) length[n] = static_cast<uint8_t>(code);
    }
    length[258] = 28;
    for (int code = 0; code < 30; ++code) {
      int from = kDistBase[code] - 1, to = from + (1 << kDistExtra[code]);
      for (int d = from; d < to; ++d) {
        if (d < 256)
          nearDist[d] = static_cast<uint8_t>(code);
        else
          farDist[d >> 7] = static_cast<uint8_t>(code);
      }
    }
  }
  int Distance(uint32_t distance) const {
    return distance <= 256 ? nearDist[distance - 1] : farDist[(distance - 1) >> 7];
  }
};
const CodeTables kCodes;

uint32_t Load32(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

uint32_t Hash(uint32_t four) { return (four * 2654435761u) >> (32 - kHashBits); }

// The number of the lowest set bit of a value that is not zero.
size_t LowestBit(size_t value) {
#ifdef _MSC_VER
  unsigned long bit;
#ifdef _WIN64
  _BitScanForward64(&bit, value);
#else
  _BitScanForward(&bit, value);
#endif
  return bit;
#else
  if constexpr (sizeof(size_t) == 8)
    return static_cast<size_t>(__builtin_ctzll(value));
  else
    return static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(value)));
#endif
}

// How many bytes from `a` and `b` are the same, up to `most`: a register's width a step.
size_t Common(const uint8_t* a, const uint8_t* b, size_t most) {
  size_t n = 0;
  for (; n + sizeof(size_t) <= most; n += sizeof(size_t)) {
    size_t x, y;
    std::memcpy(&x, a + n, sizeof x);
    std::memcpy(&y, b + n, sizeof y);
    if (size_t differ = x ^ y) return n + LowestBit(differ) / 8;
  }
  while (n < most && a[n] == b[n]) ++n;
  return n;
}

// The lengths of a Huffman code for `count` symbols of frequencies `freq`, none longer than
// `limit` bits: an optimal code, and where that is too deep, the code of the frequencies
// halved until it fits. Unused symbols get 0.
void HuffmanLengths(const uint32_t* freq, int count, int limit, uint8_t* lengths) {
  std::fill(lengths, lengths + count, uint8_t{0});
  uint32_t weights[kLitLenCodes];
  std::copy(freq, freq + count, weights);
  int leaves[kLitLenCodes], used = 0;
  for (int s = 0; s < count; ++s)
    if (weights[s]) leaves[used++] = s;
  if (used == 0) return;
  if (used == 1) {
    lengths[leaves[0]] = 1;
    return;
  }
  for (;;) {
    std::sort(leaves, leaves + used, [&](int a, int b) { return weights[a] != weights[b] ? weights[a] < weights[b] : a < b; });
    // Two queues: the leaves in order, then the inner nodes as they are made (in order too).
    uint64_t weight[2 * kLitLenCodes];
    int parent[2 * kLitLenCodes], depth[2 * kLitLenCodes];
    for (int i = 0; i < used; ++i) weight[i] = weights[leaves[i]];
    int leaf = 0, inner = used, made = used;
    auto take = [&] { return leaf < used && (inner >= made || weight[leaf] <= weight[inner]) ? leaf++ : inner++; };
    while (made < 2 * used - 1) {
      int a = take(), b = take();
      weight[made] = weight[a] + weight[b];
      parent[a] = parent[b] = made++;
    }
    depth[made - 1] = 0;
    int deepest = 0;
    for (int i = made - 2; i >= 0; --i) {
      depth[i] = depth[parent[i]] + 1;
      if (i < used) deepest = std::max(deepest, depth[i]);
    }
    if (deepest <= limit) {
      for (int i = 0; i < used; ++i) lengths[leaves[i]] = static_cast<uint8_t>(depth[i]);
      return;
    }
    for (int i = 0; i < used; ++i) weights[leaves[i]] = (weights[leaves[i]] + 1) / 2;
  }
}

// The canonical codes of `lengths`, bit-reversed: deflate sends a code's top bit first.
void CanonicalCodes(const uint8_t* lengths, int count, uint16_t* codes) {
  int perLength[16] = {};
  for (int s = 0; s < count; ++s) ++perLength[lengths[s]];
  perLength[0] = 0;
  uint32_t next[16] = {};
  uint32_t code = 0;
  for (int bits = 1; bits < 16; ++bits) {
    code = (code + static_cast<uint32_t>(perLength[bits - 1])) << 1;
    next[bits] = code;
  }
  for (int s = 0; s < count; ++s) {
    int bits = lengths[s];
    if (!bits) continue;
    uint32_t value = next[bits]++, reversed = 0;
    for (int i = 0; i < bits; ++i) reversed |= ((value >> i) & 1u) << (bits - 1 - i);
    codes[s] = static_cast<uint16_t>(reversed);
  }
}

// Bits into the output, least significant first, with no branch: each Put stores a whole
// register and moves on by the whole bytes it holds (registers of 32 bits in the 32-bit
// build, where 64-bit shifts cost several steps). The caller makes room beforehand.
class BitWriter {
 public:
  using Word = size_t;
  static constexpr unsigned kMostBits = sizeof(Word) * 8 - 8;  // the most one Put takes

 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out), used_(out.size()) {}
  // Room for `bytes` more bytes.
  void Start(size_t bytes) {
    if (at_) used_ = static_cast<size_t>(at_ - out_.data());
    out_.resize(used_ + bytes + 16);
    at_ = out_.data() + used_;
  }
  // Up to kMostBits bits.
  void Put(Word value, unsigned count) {
    bits_ |= value << count_;
    count_ += count;
    std::memcpy(at_, &bits_, sizeof bits_);
    at_ += count_ >> 3;
    bits_ >>= count_ & ~7u;
    count_ &= 7;
  }
  // Pads to a whole byte and gives the output its length.
  void Align() {
    if (count_) {
      *at_++ = static_cast<uint8_t>(bits_);
      bits_ = 0;
      count_ = 0;
    }
    used_ = static_cast<size_t>(at_ - out_.data());
    out_.resize(used_);
  }
  // Whole bytes, after Align.
  void Bytes(const uint8_t* data, size_t size) {
    std::memcpy(at_, data, size);
    at_ += size;
  }

 private:
  std::vector<uint8_t>& out_;
  size_t used_;
  uint8_t* at_ = nullptr;
  Word bits_ = 0;
  unsigned count_ = 0;
};

// Bytes as literals, two at a time: a table of every pair's codes, one after the other, with
// their length in the top byte. Codes of 12 bits at most keep a pair within one Put.
constexpr int kPairCodeBits = 12;
void Emit(BitWriter& bits, const uint8_t* data, size_t size, const uint16_t* codes, const uint8_t* lengths,
          std::vector<uint32_t>& pairs) {
  static_assert(2 * kPairCodeBits <= BitWriter::kMostBits, "a pair takes one Put");
  pairs.resize(1u << 16);
  uint32_t second[256];
  for (int b = 0; b < 256; ++b) second[b] = static_cast<uint32_t>(lengths[b]) << 24;
  for (uint32_t first = 0; first < 256; ++first) {
    const uint32_t base = static_cast<uint32_t>(lengths[first]) << 24 | codes[first];
    const unsigned shift = lengths[first];
    uint32_t* row = pairs.data() + (first << 8);
    for (int b = 0; b < 256; ++b) row[b] = base + second[b] + (static_cast<uint32_t>(codes[b]) << shift);
  }
  const uint32_t* table = pairs.data();
  size_t i = 0;
  for (; i + 2 <= size; i += 2) {
    uint32_t entry = table[static_cast<uint32_t>(data[i]) << 8 | data[i + 1]];
    bits.Put(entry & 0xFFFFFF, entry >> 24);
  }
  if (i < size) bits.Put(codes[data[i]], lengths[data[i]]);
}

// A dynamic block's code lengths, run-length coded: symbols 0-18 with their extra bits.
struct LengthRuns {
  uint8_t symbol[kLitLenCodes + kDistCodes];
  uint8_t extra[kLitLenCodes + kDistCodes];
  int count = 0;
  uint32_t freq[kLengthCodes] = {};
  void Add(int s, int e) {
    symbol[count] = static_cast<uint8_t>(s);
    extra[count++] = static_cast<uint8_t>(e);
    ++freq[s];
  }
  LengthRuns(const uint8_t* lengths, int total) {
    for (int i = 0; i < total;) {
      int value = lengths[i], run = 1;
      while (i + run < total && lengths[i + run] == value) ++run;
      i += run;
      if (value == 0) {
        for (; run >= 11; run -= std::min(run, 138)) Add(18, std::min(run, 138) - 11);
        if (run >= 3) {
          Add(17, run - 3);
          run = 0;
        }
      } else {
        Add(value, 0);
        --run;
        for (; run >= 3; run -= std::min(run, 6)) Add(16, std::min(run, 6) - 3);
      }
      for (; run > 0; --run) Add(value, 0);
    }
  }
};

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
// Sixteen bytes a step: a byte's weight in the second sum is the number of bytes from it to
// the end of its step, and each step adds the first sum as it stood 16 times.
__attribute__((target("sse2"))) uint32_t WideAdler32(uint32_t adler, const uint8_t* data, size_t size) {
  constexpr uint32_t kBase = 65521;
  constexpr size_t kMostSteps = 5552 / 16;  // before the sums could overflow 32 bits
  uint32_t s1 = adler & 0xFFFF, s2 = adler >> 16;
  const __m128i zero = _mm_setzero_si128();
  const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  while (size >= 16) {
    size_t steps = std::min(size / 16, kMostSteps);
    size -= steps * 16;
    __m128i sum1 = zero, before = zero, sum2 = zero;
    uint32_t s1Start = s1;
    for (size_t i = 0; i < steps; ++i, data += 16) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
      before = _mm_add_epi32(before, sum1);
      sum1 = _mm_add_epi32(sum1, _mm_sad_epu8(bytes, zero));
      sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), firstWeights));
      sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), lastWeights));
    }
    alignas(16) uint32_t lanes1[4], lanesBefore[4], lanes2[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes1), sum1);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanesBefore), before);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes2), sum2);
    uint64_t added1 = static_cast<uint64_t>(lanes1[0]) + lanes1[2];
    uint64_t added2 = 16 * (static_cast<uint64_t>(lanesBefore[0]) + lanesBefore[2]) + lanes2[0] + lanes2[1] +
                      lanes2[2] + lanes2[3] + 16 * static_cast<uint64_t>(steps) * s1Start;
    s1 = static_cast<uint32_t>((s1Start + added1) % kBase);
    s2 = static_cast<uint32_t>((s2 + added2) % kBase);
  }
  for (size_t i = 0; i < size; ++i) {
    s1 = (s1 + data[i]) % kBase;
    s2 = (s2 + s1) % kBase;
  }
  return s2 << 16 | s1;
}
#endif

}  // namespace

uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size) {
#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
  static const bool sse2 = __builtin_cpu_supports("sse2");
  if (sse2) return WideAdler32(adler, data, size);
#endif
  return static_cast<uint32_t>(::adler32(adler, data, static_cast<uInt>(size)));
}

BandDeflater::BandDeflater() : head_(size_t{1} << kHashBits), chain_(kWindow) {}

void BandDeflater::Literal(uint32_t*& token, uint8_t byte, uint32_t* litLen) {
  *token++ = byte;
  ++litLen[byte];
}

void BandDeflater::Match(uint32_t*& token, size_t length, size_t distance, uint32_t* litLen, uint32_t* dist) {
  *token++ = static_cast<uint32_t>(distance) << 16 | static_cast<uint32_t>(length);
  ++litLen[257 + kCodes.length[length]];
  ++dist[kCodes.Distance(static_cast<uint32_t>(distance))];
}

// Four tables, so that bytes in a row that are alike do not wait on one another's count.
void CountBytes(const uint8_t* data, size_t size, uint32_t* litLen) {
  uint32_t counts[4][256] = {};
  size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    ++counts[0][data[i]];
    ++counts[1][data[i + 1]];
    ++counts[2][data[i + 2]];
    ++counts[3][data[i + 3]];
  }
  for (; i < size; ++i) ++counts[0][data[i]];
  for (int b = 0; b < 256; ++b) litLen[b] += counts[0][b] + counts[1][b] + counts[2][b] + counts[3][b];
}

BandDeflater::Tokens BandDeflater::Matches(const uint8_t* data, size_t start, size_t end, size_t size,
                                           uint32_t* litLen, uint32_t* dist) {
  uint32_t* token = tokens_.data();
  size_t at = start;
  // Each place's four bytes go into the hash and its chain, but only the first and last few
  // of a long match: inside long runs every place is as good as the next.
  const auto insert = [&](size_t place) {
    uint32_t& slot = head_[Hash(Load32(data + place))];
    chain_[place & (kWindow - 1)] = slot;
    slot = static_cast<uint32_t>(place + 1);
  };
  // A block can hold flat colour and a photograph side by side (a desktop's windows beside a
  // picture, a monitor's black beside another's colours): its busy stretches are coded as
  // they are, as a busy block is, without a search that finds nothing there. Busy: hardly a
  // byte alike (fewer than one in 32); at one in 16 text's smooth edges were taken for busy
  // and screenshots of windows grew by up to 18%.
  constexpr size_t kStretch = 512;
  size_t stretchEnd = at;
  bool busy = false;
  while (at < end) {
    if (at >= stretchEnd) {
      stretchEnd = std::min(end, at + kStretch);
      // Of every eighth byte: zeros, or a byte as the pixel's before (a filtered gradient).
      size_t alike = 0;
      for (size_t i = std::max<size_t>(at, 3); i < stretchEnd; i += 8) alike += data[i] == 0 || data[i] == data[i - 3];
      busy = alike * 32 < stretchEnd - at;
    }
    if (busy || at + kMinMatch > size) {
      Literal(token, data[at++], litLen);
      continue;
    }
    const uint32_t four = Load32(data + at);
    size_t best = 0, bestFrom = 0;
    const size_t most = std::min(kMaxMatch, size - at);
    size_t candidate = head_[Hash(four)];
    // A match as long as the data left cannot be bettered; the test below would read past it.
    for (int tries = kChainTries; candidate && tries > 0 && best < most; --tries) {
      const size_t from = candidate - 1;
      if (at - from > kWindow) break;
      if (data[from + best] == data[at + best] && Load32(data + from) == four) {
        size_t length = kMinMatch + Common(data + from + kMinMatch, data + at + kMinMatch, most - kMinMatch);
        if (length > best) {
          best = length;
          bestFrom = from;
          if (length >= kGoodEnough) break;
        }
      }
      size_t next = chain_[from & (kWindow - 1)];
      if (next >= candidate) break;  // a place overwritten since: the chain has ended
      candidate = next;
    }
    if (best >= kMinMatch) {
      Match(token, best, at - bestFrom, litLen, dist);
      const size_t stop = at + best;
      for (size_t place = at; place < std::min(stop, at + 8) && place + kMinMatch <= size; ++place) insert(place);
      for (size_t place = std::max(at + 8, stop - 2); place < stop && place + kMinMatch <= size; ++place) insert(place);
      at = stop;
    } else {
      insert(at);
      Literal(token, data[at++], litLen);
    }
  }
  return {static_cast<size_t>(token - tokens_.data()), at};
}

void BandDeflater::Compress(const uint8_t* data, size_t size, bool last, std::vector<uint8_t>& out) {
  std::fill(head_.begin(), head_.end(), 0u);
  tokens_.resize(std::min(size, kBlockBytes) + 1);
  BitWriter bits(out);
  size_t start = 0;
  do {
    uint32_t litLen[kLitLenCodes] = {}, dist[kDistCodes] = {};
    const size_t end = std::min(size, start + kBlockBytes);
    // Flat colours and text filter to mostly zeros, and repeat: worth looking for matches.
    // Photographs and gradients filter to small values of every kind, which coding alone
    // compresses as well (even runs of one byte gain nothing there): their bytes are coded
    // as they are, with no search.
    size_t zeros = 0;  // of every eighth byte: enough to tell
    for (size_t i = start; i < end; i += 8) zeros += data[i] == 0;
    const bool literals = zeros * 16 < end - start;
    Tokens found{0, end};
    if (literals)
      CountBytes(data + start, end - start, litLen);
    else
      found = Matches(data, start, end, size, litLen, dist);
    const size_t at = found.end;
    const size_t blockEnd = std::min(at, size);  // a match may reach past `end`
    const bool final = last && blockEnd == size;
    const size_t tokenCount = found.count;
    ++litLen[256];

    // Every code gets two symbols at least, so that every decoder takes it.
    if (std::count_if(litLen, litLen + kLitLenCodes, [](uint32_t f) { return f != 0; }) < 2) ++litLen[0];
    if (std::count_if(dist, dist + kDistCodes, [](uint32_t f) { return f != 0; }) < 2) ++dist[0], ++dist[1];
    uint8_t lengths[kLitLenCodes + kDistCodes];
    HuffmanLengths(litLen, kLitLenCodes, literals ? kPairCodeBits : 15, lengths);
    HuffmanLengths(dist, kDistCodes, 15, lengths + kLitLenCodes);
    int litCount = kLitLenCodes, distCount = kDistCodes;
    while (litCount > 257 && !lengths[litCount - 1]) --litCount;
    while (distCount > 1 && !lengths[kLitLenCodes + distCount - 1]) --distCount;
    std::memmove(lengths + litCount, lengths + kLitLenCodes, static_cast<size_t>(distCount));
    LengthRuns runs(lengths, litCount + distCount);
    if (std::count_if(runs.freq, runs.freq + kLengthCodes, [](uint32_t f) { return f != 0; }) < 2)
      ++runs.freq[runs.freq[0] ? 1 : 0];
    uint8_t runLengths[kLengthCodes];
    HuffmanLengths(runs.freq, kLengthCodes, 7, runLengths);
    int orderCount = kLengthCodes;
    while (orderCount > 4 && !runLengths[kLengthOrder[orderCount - 1]]) --orderCount;

    // The block's size in bits with these codes, against storing the bytes as they are.
    uint64_t dynamicBits = 3 + 5 + 5 + 4 + 3 * static_cast<uint64_t>(orderCount);
    for (int i = 0; i < runs.count; ++i) {
      int s = runs.symbol[i];
      dynamicBits += runLengths[s] + (s == 16 ? 2 : s == 17 ? 3 : s == 18 ? 7 : 0);
    }
    for (int s = 0; s < kLitLenCodes; ++s)
      dynamicBits += static_cast<uint64_t>(litLen[s]) * (lengths[s] + (s > 256 ? kLengthExtra[s - 257] : 0));
    for (int s = 0; s < distCount; ++s)
      dynamicBits += static_cast<uint64_t>(dist[s]) * (lengths[litCount + s] + kDistExtra[s]);
    const size_t blockBytes = blockEnd - start;
    const uint64_t storedBits = (blockBytes / kStoredMax + 1) * (3 + 7 + 32) + 8 * static_cast<uint64_t>(blockBytes);

    if (storedBits <= dynamicBits) {
      bits.Start(static_cast<size_t>(storedBits / 8) + 8);
      size_t done = 0;
      do {
        size_t piece = std::min(kStoredMax, blockBytes - done);
        bool finalPiece = final && done + piece == blockBytes;
        bits.Put(finalPiece ? 1 : 0, 3);
        bits.Align();
        bits.Start(piece + 8);
        bits.Put(piece, 16);
        bits.Put(~piece & 0xFFFF, 16);
        bits.Bytes(data + start + done, piece);
        done += piece;
      } while (done < blockBytes);
    } else {
      bits.Start(static_cast<size_t>(dynamicBits / 8) + 8);
      uint16_t codes[kLitLenCodes + kDistCodes] = {}, runCodes[kLengthCodes] = {};
      CanonicalCodes(lengths, litCount, codes);
      CanonicalCodes(lengths + litCount, distCount, codes + litCount);
      CanonicalCodes(runLengths, kLengthCodes, runCodes);
      bits.Put(final ? 5 : 4, 3);  // the final bit, then type 2: dynamic codes
      bits.Put(static_cast<uint32_t>(litCount - 257) | static_cast<uint32_t>(distCount - 1) << 5 |
                   static_cast<uint32_t>(orderCount - 4) << 10,
               14);
      for (int i = 0; i < orderCount; ++i) bits.Put(runLengths[kLengthOrder[i]], 3);
      for (int i = 0; i < runs.count; ++i) {
        int s = runs.symbol[i];
        bits.Put(runCodes[s], runLengths[s]);
        if (s >= 16) bits.Put(runs.extra[i], s == 16 ? 2 : s == 17 ? 3 : 7);
      }
      const uint16_t* distCodes = codes + litCount;
      const uint8_t* distLengths = lengths + litCount;
      if (literals) Emit(bits, data + start, blockEnd - start, codes, lengths, pairs_);
      for (size_t i = 0; i < tokenCount; ++i) {
        uint32_t t = tokens_[i];
        if (t < 256) {
          bits.Put(codes[t], lengths[t]);
          continue;
        }
        uint32_t length = t & 0xFFFF, distance = t >> 16;
        int lc = kCodes.length[length], dc = kCodes.Distance(distance);
        bits.Put(codes[257 + lc] | (length - kLengthBase[lc]) << lengths[257 + lc],
                 lengths[257 + lc] + kLengthExtra[lc]);  // 20 bits at most
        if (BitWriter::kMostBits >= 28) {
          bits.Put(distCodes[dc] | (distance - kDistBase[dc]) << distLengths[dc], distLengths[dc] + kDistExtra[dc]);
        } else {
          bits.Put(distCodes[dc], distLengths[dc]);
          bits.Put(distance - kDistBase[dc], kDistExtra[dc]);
        }
      }
      bits.Put(codes[256], lengths[256]);
    }
    start = blockEnd;
    if (final) break;
  } while (start < size);
  if (!last) {
    // An empty stored block: the band ends on a whole byte, as after a full flush.
    bits.Start(8);
    bits.Put(0, 3);
    bits.Align();
    bits.Start(8);
    bits.Put(0, 16);
    bits.Put(0xFFFF, 16);
  }
  bits.Align();
}

}  // namespace picture
