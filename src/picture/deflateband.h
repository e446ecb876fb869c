// A fast deflate compressor for one band of a PNG's filtered rows. Bands are compressed on
// their own, on as many cores as there are, and joined into one zlib stream: each band's
// blocks end on a whole byte (an empty stored block, as zlib's full flush does), the last
// band's with the final block. Matches never reach back into another band.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture {

// The zlib stream's checksum (Adler-32) carried on over `size` more bytes, as zlib's
// adler32 gives it; bands' checksums are joined by zlib's adler32_combine.
uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size);

class BandDeflater {
 public:
  BandDeflater();
  // Appends to `out` the deflate blocks of `size` bytes at `data`, ending with the final
  // block when `last`, else on a byte boundary. Throws std::bad_alloc when memory runs out.
  void Compress(const uint8_t* data, size_t size, bool last, std::vector<uint8_t>& out);

 private:
  struct Tokens {
    size_t count, end;  // tokens made, and the place after the last byte they cover
  };
  // The tokens of `data` from `start` to at least `end` (a match may go on up to `size`),
  // and the frequencies of their codes: matches looked up in the hash and its chains.
  Tokens Matches(const uint8_t* data, size_t start, size_t end, size_t size, uint32_t* litLen, uint32_t* dist);
  static void Literal(uint32_t*& token, uint8_t byte, uint32_t* litLen);
  static void Match(uint32_t*& token, size_t length, size_t distance, uint32_t* litLen, uint32_t* dist);

  std::vector<uint32_t> head_;    // by hash of four bytes: their last place + 1, 0 for none
  std::vector<uint32_t> chain_;   // by place in the window: the place before with the same hash
  std::vector<uint32_t> pairs_;   // the codes of every two bytes, for blocks of literals alone
  std::vector<uint32_t> tokens_;  // a literal byte, or a match: distance << 16 | length
};

}  // namespace picture
