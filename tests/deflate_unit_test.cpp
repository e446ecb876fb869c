// The PNG writer's deflate coder against zlib's own inflate: every kind of content, every
// size around the coder's limits, in bands as the writer joins them, comes back byte for byte.
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "picture/deflateband.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Content as a PNG's filtered rows can be: noise, flat runs, short repeats, a few values,
// long repeats far back (a row above), and all of them mixed.
Bytes Content(int kind, size_t size, std::mt19937& random) {
  Bytes out(size);
  std::uniform_int_distribution<int> byte(0, 255);
  for (size_t i = 0; i < size; ++i) {
    switch (kind) {
      case 0: out[i] = static_cast<uint8_t>(byte(random)); break;
      case 1: out[i] = static_cast<uint8_t>((i / 700) & 3); break;
      case 2: out[i] = static_cast<uint8_t>("abcabcabd"[i % 9]); break;
      case 3: out[i] = static_cast<uint8_t>(byte(random) < 230 ? 0 : byte(random) & 7); break;
      case 4: out[i] = i < 30000 ? static_cast<uint8_t>(byte(random)) : out[i - 30000 + (i % 5 == 0)]; break;
      default: {
        int part = static_cast<int>((i / 4099) % 5);
        out[i] = part == 4 && i >= 32768 ? out[i - 32768] : Content(part, 1, random)[0];
      }
    }
  }
  return out;
}

// Inflates a raw deflate stream; false when zlib finds it broken or it does not end where it should.
bool Inflate(const Bytes& stream, size_t expected, Bytes& out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  out.assign(expected + 1, 0);  // one byte more: a stream that gives too much is caught
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int result = inflate(&z, Z_FINISH);
  bool ok = result == Z_STREAM_END && z.avail_in == 0;
  out.resize(z.total_out);
  inflateEnd(&z);
  return ok;
}

}  // namespace

TEST(Deflate, EveryContentAndSizeInBandsInflatesToItself) {
  std::mt19937 random(1234);
  const size_t sizes[] = {1, 2, 3, 4, 5, 257, 258, 259, 4096, 32767, 32768, 32769, 65535, 65536, 300001};
  const char* kinds[] = {"noise", "runs", "repeats", "few values", "far repeats", "mixed"};
  picture::BandDeflater coder;
  for (int kind = 0; kind < 6; ++kind)
    for (size_t size : sizes)
      for (int bands : {1, 3}) {
        SCOPED_TRACE(std::string(kinds[kind]) + ", " + std::to_string(size) + " bytes, " +
                     std::to_string(bands) + " band(s)");
        Bytes data = Content(kind, size, random), stream;
        size_t from = 0;
        for (int band = 0; band < bands; ++band) {
          size_t to = band + 1 == bands ? size : size * (band + 1) / bands;
          coder.Compress(data.data() + from, to - from, band + 1 == bands, stream);
          from = to;
        }
        Bytes back;
        ASSERT_TRUE(Inflate(stream, size, back));
        ASSERT_EQ(back.size(), data.size());
        ASSERT_TRUE(back == data) << "the bytes differ";
        ASSERT_EQ(picture::Adler32(1, data.data(), size), adler32(1, data.data(), static_cast<uInt>(size)));
      }
}

// Many random pictures' worth of short, odd inputs: the coder's table of pairs, its blocks
// of literals and its matches at every edge.
TEST(Deflate, ThousandsOfRandomInputsInflateToThemselves) {
  std::mt19937 random(99);
  picture::BandDeflater coder;
  for (int i = 0; i < 3000; ++i) {
    size_t size = 1 + random() % 5000;
    Bytes data = Content(static_cast<int>(random() % 6), size, random), stream;
    coder.Compress(data.data(), size, true, stream);
    Bytes back;
    ASSERT_TRUE(Inflate(stream, size, back)) << "input " << i << " of " << size << " bytes";
    ASSERT_TRUE(back == data) << "input " << i;
  }
}

// A monitor's black beside another's busy colours, stretch by stretch in one block: it all
// comes back, and the black stretches cost next to nothing (coded as bytes, as the busy ones
// are, they would add a sixth). The busy bytes cost about 10 bits each in such a block.
TEST(Deflate, BusyAndFlatStretchesSideBySideEachCompressAsTheirKind) {
  std::mt19937 random(7);
  Bytes data;
  size_t busy = 0;
  for (int stretch = 0; stretch < 40; ++stretch) {
    const size_t size = 1000 + random() % 3000;
    const Bytes part = stretch % 2 ? Bytes(size, 0) : Content(0, size, random);
    busy += stretch % 2 ? 0 : size;
    data.insert(data.end(), part.begin(), part.end());
  }
  picture::BandDeflater coder;
  Bytes stream, back;
  coder.Compress(data.data(), data.size(), true, stream);
  ASSERT_TRUE(Inflate(stream, data.size(), back));
  EXPECT_TRUE(back == data);
  EXPECT_LT(stream.size(), busy + busy / 4) << "of " << data.size() << " bytes, " << busy << " busy";
}
