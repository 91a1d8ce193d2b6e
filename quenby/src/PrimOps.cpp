// The byte-level UTF-8 routines. The ASCII scans, the counter and the
// validator's ASCII runs work eight bytes at a time.
#include <Data/Text/Short/PrimOps.hpp>
#include <Data/Text/Short/detail/Utf8.hpp>

#include <bit>
#include <cstring>

namespace {

// Bit 7 of each byte. A word masked with this is zero exactly when all eight bytes are ASCII.
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

// Goes through memcpy because p need not be aligned. The swap puts the byte at p into the lowest
// eight bits on either byte order, which the search for the first high bit depends on.
inline std::uint64_t loadWord(const std::uint8_t* p) noexcept {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// The sequence length the lead byte announces.
inline std::size_t leadLength(std::uint8_t b) noexcept {
  // Any byte from 0x80 to 0xDF, a stray continuation byte included, counts as the start of two, in
  // line with how decodeAt reads it.
  if (b < 0x80) return 1;
  const unsigned hi = b >> 4;
  return hi == 0xE ? 3 : hi == 0xF ? 4 : 2;
}

inline bool isCont(std::uint8_t b) noexcept { return (b & 0xC0) == 0x80; }

// The length of the code point that ends at `ofs` (> 0), never past offset 0.
inline std::size_t backLength(const std::uint8_t* buf, std::size_t ofs) noexcept {
  // Looks back for the first byte that is not a continuation byte, four bytes at most. For E2 82
  // AC ending at offset 3, both 82 and AC are passed and the length is 3.
  if (buf[ofs - 1] < 0x80) return 1;
  if (ofs < 2) return ofs;
  if (!isCont(buf[ofs - 2])) return 2;
  if (ofs < 3) return ofs;
  if (!isCont(buf[ofs - 3])) return 3;
  if (ofs < 4) return ofs;
  return 4;
}

}  // namespace

extern "C" {

std::size_t hs_quenby_length(const std::uint8_t* buf, std::size_t n) {
  std::size_t cont = 0, i = 0;
  // A continuation byte has bit 7 set and bit 6 clear: x & ~(x << 1) moves
  // each byte's bit 6 under its bit 7.
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t x = loadWord(buf + i);
    // The shift carries bit 7 of one byte into bit 0 of the next, which the mask discards.
    cont += static_cast<std::size_t>(std::popcount(x & ~(x << 1) & kHigh));
  }
  for (; i < n; ++i) cont += isCont(buf[i]) ? 1 : 0;
  // Every byte that is not a continuation byte starts a character: é and € together are 5 bytes, 3
  // of them continuation bytes, so the length is 2.
  return n - cont;
}

std::size_t hs_quenby_index_ofs(const std::uint8_t* buf, std::size_t n, std::size_t i) {
  if (n == 0 || i == 0) return 0;
  if (i >= n) return n;
  std::size_t ofs = 0;
  for (;;) {
    ofs += leadLength(buf[ofs]);
    --i;
    // A sequence cut short by the end leaves the offset past n: that is the end.
    if (ofs >= n) return n;
    if (i == 0) return ofs;
    // Each character still to be skipped needs at least one byte, so the end would be reached
    // anyway.
    if (i >= n - ofs) return n;
  }
}

// The start of the i-th character from the end, the last being 0, or n if there is none. In "aé"
// (3 bytes) index 0 gives 1, index 1 gives 0 and index 2 gives 3.
std::size_t hs_quenby_index_ofs_rev(const std::uint8_t* buf, std::size_t n, std::size_t i) {
  if (i >= n) return n;
  std::size_t ofs = n;
  for (;;) {
    ofs -= backLength(buf, ofs);
    if (i == 0) return ofs;
    --i;
    // After the decrement, i + 1 characters are still wanted from the ofs bytes before this point,
    // which must be more than i.
    if (ofs <= i) return n;
  }
}

// Takes no size, so the caller must make sure that the whole sequence announced by the lead byte
// is readable.
std::uint32_t hs_quenby_ofs_cp(const std::uint8_t* buf, std::size_t ofs) {
  const std::uint8_t* p = buf + ofs;
  const std::uint32_t b0 = p[0];
  if (b0 < 0x80) return b0;
  const unsigned hi = b0 >> 4;
  if (hi == 0xE) return ((b0 & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
  if (hi == 0xF) return ((b0 & 0x07) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
  return ((b0 & 0x1F) << 6) | (p[1] & 0x3Fu);
}

std::uint32_t hs_quenby_ofs_cp_rev(const std::uint8_t* buf, std::size_t ofs) {
  if (ofs == 0) return 0;
  return Data::Text::Short::Internal::detail::decodeBefore(buf, static_cast<std::int64_t>(ofs));
}

std::int64_t hs_quenby_index_cp(const std::uint8_t* buf, std::size_t n, std::size_t i) {
  const std::size_t ofs = hs_quenby_index_ofs(buf, n, i);
  // Negative results are free to mean "no such character", since a decoded value has at most 21
  // bits.
  if (ofs >= n) return -1;
  return Data::Text::Short::Internal::detail::decodeAt(buf, static_cast<std::int64_t>(n), static_cast<std::int64_t>(ofs));
}

std::int64_t hs_quenby_index_cp_rev(const std::uint8_t* buf, std::size_t n, std::size_t i) {
  const std::size_t ofs = hs_quenby_index_ofs_rev(buf, n, i);
  if (ofs >= n) return -1;
  return Data::Text::Short::Internal::detail::decodeAt(buf, static_cast<std::int64_t>(n), static_cast<std::int64_t>(ofs));
}

// Returns 0 for valid input, 1 for a malformed byte, and a negative number when the input ends
// inside a sequence: minus the count of bytes lacking. A lone E2 at the end gives 1 - 3 = -2. The
// room is tested before the following bytes are, so they are read only if present.
std::int32_t hs_quenby_is_valid_utf8(const std::uint8_t* buf, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b0 = buf[i];
    if (b0 < 0x80) {
      // An ASCII run, a word at a time: the lowest high bit of a word marks
      // its first byte at or above 0x80.
      while (i + 8 <= n) {
        const std::uint64_t high = loadWord(buf + i) & kHigh;
        if (high != 0) {
          // Turns the bit position into a byte index: if the fourth byte is the first high one,
          // its bit is 31, and 31 / 8 = 3.
          i += static_cast<std::size_t>(std::countr_zero(high)) / 8;
          break;
        }
        i += 8;
      }
      while (i < n && buf[i] < 0x80) ++i;
      continue;
    }
    if (b0 < 0xC2) return 1;  // a continuation byte, or the overlong leads C0 and C1
    const std::size_t left = n - i;
    if (b0 < 0xE0) {
      if (left < 2) return -1;
      if (!isCont(buf[i + 1])) return 1;
      i += 2;
    } else if (b0 < 0xF0) {
      if (left < 3) return static_cast<std::int32_t>(left) - 3;
      const std::uint8_t b1 = buf[i + 1];
      if (!isCont(b1)) return 1;
      if (b0 == 0xE0 && b1 < 0xA0) return 1;  // overlong
      if (b0 == 0xED && b1 > 0x9F) return 1;  // a surrogate
      if (!isCont(buf[i + 2])) return 1;
      i += 3;
    } else if (b0 <= 0xF4) {
      if (left < 4) return static_cast<std::int32_t>(left) - 4;
      const std::uint8_t b1 = buf[i + 1];
      if (b0 == 0xF4) {
        if (b1 < 0x80 || b1 > 0x8F) return 1;  // above U+10FFFF
      } else {
        if (!isCont(b1)) return 1;
        if (b0 == 0xF0 && b1 < 0x90) return 1;  // overlong
      }
      if (!isCont(buf[i + 2]) || !isCont(buf[i + 3])) return 1;
      i += 4;
    } else {
      return 1;
    }
  }
  return 0;
}

std::size_t hs_quenby_ascii_length(const std::uint8_t* buf, std::size_t n) {
  std::size_t i = 0;
  if (n >= 8) {
    const std::size_t words = n / 8;
    std::size_t w = 0;
    while (w < words && (loadWord(buf + 8 * w) & kHigh) == 0) ++w;
    // The word loop stops before the first word with a high byte; the byte loop then finds its
    // place inside that word, or scans the tail.
    i = 8 * w;
  }
  while (i < n && buf[i] < 0x80) ++i;
  return i;
}

std::int32_t hs_quenby_is_ascii(const std::uint8_t* buf, std::size_t n) {
  if (n <= 1) return 1;
  if (n < 8) return (loadWord(buf) & (kHigh >> (64 - 8 * n))) == 0 ? 1 : 0;
  const std::size_t words = n / 8;
  for (std::size_t w = 0; w < words; ++w)
    if (loadWord(buf + 8 * w) & kHigh) return 0;
  const std::size_t tail = n % 8;
  if (tail != 0 && (loadWord(buf + 8 * words) & (kHigh >> (64 - 8 * tail)))) return 0;
  return 1;
}

// Measures a NUL-terminated literal and reports in the sign whether hs_quenby_mutf8_trans is
// needed. 61 C0 80 62 has i = 4 and one pair, so the result is -3.
std::int64_t hs_quenby_mutf8_strlen(const std::uint8_t* s) {
  if (s[0] == 0) return 0;
  std::size_t i = 0, pairs = 0;
  bool surrogate = false;
  while (s[i] != 0) {
    const std::uint8_t b = s[i];
    const std::size_t len = leadLength(b);
    // Counts the bytes present before the terminator, so that a truncated sequence does not carry
    // the scan past it.
    std::size_t have = 1;
    while (have < len && s[i + have] != 0) ++have;
    if (have < len) {  // cut short by the terminator: kept as it is
      i += have;
      break;
    }
    if (len == 2 && b == 0xC0 && s[i + 1] == 0x80) ++pairs;
    else if (len == 3 && b == 0xED && !surrogate && (s[i + 1] & 0x20)) surrogate = true;
    i += len;
  }
  // Each C0 80 pair shrinks to one zero byte, while a surrogate changes content but not size, so
  // only pairs are subtracted.
  if (pairs == 0 && !surrogate) return static_cast<std::int64_t>(i);
  return -static_cast<std::int64_t>(i - pairs);
}

// Writes as many bytes as the negative result of hs_quenby_mutf8_strlen announced, so dst needs
// that room. The case tests must stay the same in both functions. No terminator is written.
void hs_quenby_mutf8_trans(const std::uint8_t* src, std::uint8_t* dst) {
  std::size_t i = 0, o = 0;
  while (src[i] != 0) {
    const std::uint8_t b = src[i];
    const std::size_t len = leadLength(b);
    std::size_t have = 1;
    while (have < len && src[i + have] != 0) ++have;
    if (have < len) {
      std::memcpy(dst + o, src + i, have);
      return;
    }
    if (len == 2 && b == 0xC0 && src[i + 1] == 0x80) {
      dst[o++] = 0;
    } else if (len == 3 && b == 0xED && (src[i + 1] & 0x20)) {
      dst[o++] = 0xEF;
      dst[o++] = 0xBF;
      dst[o++] = 0xBD;
    } else {
      std::memcpy(dst + o, src + i, len);
      o += len;
    }
    i += len;
  }
}

}  // extern "C"
