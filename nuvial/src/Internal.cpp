// The byte, serialised, in-memory and text forms of identifiers.
#include <Data/UUID/Types/Internal.hpp>
#include <Data/UUID/Types/Internal/Random.hpp>

#include <platform/Builder.hpp>
#include <platform/Text.hpp>
#include <platform/Unicode.hpp>

#include <cstring>
#include <memory>

namespace Data::UUID::Types::Internal {

namespace {

// Converts a UUID, held as two 64-bit words, to and from raw bytes, 36-character text, serialised
// streams and an in-memory record. The words stand for sixteen big-endian bytes, high word first,
// and the list, lazy byte string, text and Binary forms keep that order; the Storable form goes
// through UnpackedUUID and host-order fields instead. Identifier text is printed by writeASCII and
// parsed by parseASCII, which share one table of digit positions and use lookup tables built at
// compile time. The text functions around these two mostly differ in how they bring their
// characters into or out of one contiguous 36-byte block.
constexpr std::uint64_t bigEndian64(const std::uint8_t* b) noexcept {
  std::uint64_t w = 0;
  for (int i = 0; i < 8; ++i) w = (w << 8) | b[i];
  return w;
}

// ---- text tables --------------------------------------------------------------

// The two lower-case digits of each byte value, first digit first in memory.
struct HexPairs {
  std::array<std::array<std::uint8_t, 2>, 256> pair{};
  constexpr HexPairs() {
    constexpr char digits[] = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
      // The byte 0xa7 gives digits[10] and digits[7], stored as 'a' then '7', so a pair can be
      // copied to the output without regard to host byte order.
      pair[b][0] = static_cast<std::uint8_t>(digits[b >> 4]);
      pair[b][1] = static_cast<std::uint8_t>(digits[b & 15]);
    }
  }
};
constexpr HexPairs hexPairs;

// The value of each byte as a hexadecimal digit, or 0x100 for a non-digit,
// in the high nibble (hi) and in the low nibble (lo).
struct HexValues {
  std::array<std::uint16_t, 256> hi{}, lo{};
  constexpr HexValues() {
    for (int c = 0; c < 256; ++c) {
      // Stays -1 when none of the three ranges matches, which marks the byte as a non-digit in
      // both tables.
      int v = -1;
      if (c >= '0' && c <= '9') v = c - '0';
      else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
      // A valid pair ORs to at most 0xf0 | 0x0f = 0xff, so bit 8 is free to carry the non-digit
      // mark through any number of ORs.
      hi[c] = v < 0 ? 0x100 : static_cast<std::uint16_t>(v << 4);
      lo[c] = v < 0 ? 0x100 : static_cast<std::uint16_t>(v);
    }
  }
};
constexpr HexValues hexValues;

// Where the two digits of each of the 16 bytes stand in the text form.
constexpr std::array<std::uint8_t, 16> digitOffset{0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

// Reads up to p[23], so the caller must have checked the length first; parseASCII does so in the
// same condition.
constexpr bool hyphensInPlace(const std::uint8_t* p) noexcept {
  return p[8] == '-' && p[13] == '-' && p[18] == '-' && p[23] == '-';
}

}  // namespace

// ---- byte forms ---------------------------------------------------------------------

std::vector<std::uint8_t> toList(const UUID& u) {
  std::vector<std::uint8_t> out(16);
  for (int i = 0; i < 8; ++i) {
    // For i = 0 the shift is 56 and picks the most significant byte; for i = 7 it is 0 and picks
    // the least. The cast drops the higher bits the shift leaves behind.
    out[i] = static_cast<std::uint8_t>(u.high >> (56 - 8 * i));
    out[8 + i] = static_cast<std::uint8_t>(u.low >> (56 - 8 * i));
  }
  return out;
}

// The chunk size of 32 exceeds the 16 bytes, so the result is a single chunk.
platform::LazyByteString toByteString(const UUID& u) { return platform::LazyByteString::packChunks(32, toList(u)); }

std::optional<UUID> fromByteString(const platform::LazyByteString& s) {
  std::uint8_t b[16];
  std::int64_t have = 0;
  // Walks a local copy, so the caller's string is not advanced.
  platform::LazyByteString rest = s;
  while (auto c = rest.unconsChunk()) {
    const platform::ByteString& chunk = c->first;
    // Tested before the copy: this keeps memcpy inside b and ends the walk at the first chunk that
    // goes past 16 bytes, so a lazy or endless input is not run further.
    if (have + chunk.length() > 16) return std::nullopt;  // a 17th byte
    std::memcpy(b + have, chunk.data(), static_cast<std::size_t>(chunk.length()));
    have += chunk.length();
    rest = std::move(c->second);
  }
  // The loop has already refused longer input, so this catches short input, the empty string
  // included.
  if (have != 16) return std::nullopt;
  return UUID{bigEndian64(b), bigEndian64(b + 8)};
}

UUID BuildFromBytes::operator()(const std::array<std::uint8_t, 16>& in) const noexcept {
  std::array<std::uint8_t, 16> b = in;
  // Byte 6 keeps its low nibble and takes the version as its high one: version 4 over 0xff gives
  // 0x4f. The mask drops version bits above the low four, so 0x14 acts as 4.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | ((version << 4) & 0xff));
  // The top two bits of byte 8 become binary 10 and the other six are kept: 0xff turns into 0xbf,
  // 0x00 into 0x80.
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80);
  return UUID{bigEndian64(b.data()), bigEndian64(b.data() + 8)};
}

UUID buildFromBytes(std::uint8_t version, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                    std::uint8_t b4, std::uint8_t b5, std::uint8_t b6, std::uint8_t b7, std::uint8_t b8,
                    std::uint8_t b9, std::uint8_t b10, std::uint8_t b11, std::uint8_t b12, std::uint8_t b13,
                    std::uint8_t b14, std::uint8_t b15) {
  return BuildFromBytes{version}({b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15});
}

// ---- text forms ------------------------------------------------------------------------

namespace detail {

// Needs room for exactly 36 bytes at out and writes no terminator. The four hyphens and the
// sixteen digit pairs together fill every position, so the buffer may start uninitialised.
void writeASCII(const UUID& u, std::uint8_t* out) noexcept {
  out[8] = out[13] = out[18] = out[23] = '-';
  for (int i = 0; i < 8; ++i) {
    // The cast keeps the table index within 0 to 255, since the shifted word still holds the more
    // significant bytes above the wanted one.
    std::memcpy(out + digitOffset[i], hexPairs.pair[static_cast<std::uint8_t>(u.high >> (56 - 8 * i))].data(), 2);
    std::memcpy(out + digitOffset[8 + i], hexPairs.pair[static_cast<std::uint8_t>(u.low >> (56 - 8 * i))].data(), 2);
  }
}

// The length is tested before p is read, so callers may pass input of any length. Upper-case and
// lower-case digits are both accepted.
std::optional<UUID> parseASCII(const std::uint8_t* p, std::int64_t n) noexcept {
  if (n != 36 || !hyphensInPlace(p)) return std::nullopt;
  std::uint64_t w[2] = {0, 0};
  unsigned bad = 0;
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t* d = p + digitOffset[i];
    // The digits 'a' and '7' give 0xa0 | 0x07 = 0xa7. A non-digit in either place, a misplaced
    // hyphen included, sets bit 8.
    const unsigned v = hexValues.hi[d[0]] | hexValues.lo[d[1]];
    // Collects the non-digit marks of the sixteen pairs so that one test after the loop decides,
    // with no branch for each digit.
    bad |= v;
    // i >> 3 is 0 for the first eight bytes and 1 for the rest, which selects the high word and
    // then the low one.
    w[i >> 3] = (w[i >> 3] << 8) | (v & 0xff);
  }
  if (bad & 0x100) return std::nullopt;
  return UUID{w[0], w[1]};
}

}  // namespace detail

std::u32string toString(const UUID& u) {
  std::uint8_t b[36];
  detail::writeASCII(u, b);
  // Each byte widens to one char32_t, which is exact because the output is ASCII.
  return std::u32string(b, b + 36);
}

// Written straight into the string's block (one allocation with its count).
platform::ByteString toASCIIBytes(const UUID& u) {
  return platform::ByteString::create(36, [&u](std::uint8_t* p) { detail::writeASCII(u, p); });
}

platform::LazyByteString toLazyASCIIBytes(const UUID& u) {
  return platform::LazyByteString::fromStrict(toASCIIBytes(u));
}

// The Latin-1 reading of the 36 ASCII bytes is those same bytes as UTF-8:
// they are written straight into the text's array.
platform::Text toText(const UUID& u) {
  return platform::Text::fromArray(
      platform::ShortByteString::create(36, [&u](std::uint8_t* p) { detail::writeASCII(u, p); }), 0, 36);
}

std::optional<UUID> fromString(std::u32string_view s) {
  if (s.size() != 36) return std::nullopt;
  std::uint8_t b[36];
  for (int i = 0; i < 36; ++i) {
    // Must come before the narrowing: U+0130 cut to eight bits would be 0x30, the digit '0'.
    if (s[i] > 0x7f) return std::nullopt;
    b[i] = static_cast<std::uint8_t>(s[i]);
  }
  return detail::parseASCII(b, 36);
}

std::optional<UUID> fromASCIIBytes(const platform::ByteString& s) { return detail::parseASCII(s.data(), s.length()); }

std::optional<UUID> fromLazyASCIIBytes(const platform::LazyByteString& s) {
  // Comparing with 36 settles the length without measuring the whole string, so an endless input
  // is refused after a few chunks.
  if (s.compareLength(36) != platform::Ordering::EQ) return std::nullopt;
  // Exactly 36 bytes: joined on the stack rather than in a fresh string.
  std::uint8_t b[36];
  std::int64_t have = 0;
  platform::LazyByteString rest = s;
  while (auto c = rest.unconsChunk()) {
    const platform::ByteString& chunk = c->first;
    if (have + chunk.length() > 36) return std::nullopt;  // cannot happen: the length was 36
    std::memcpy(b + have, chunk.data(), static_cast<std::size_t>(chunk.length()));
    have += chunk.length();
    rest = std::move(c->second);
  }
  return detail::parseASCII(b, have);
}

std::optional<UUID> fromText(const platform::Text& t) {
  if (t.codeUnits() == 0) return std::nullopt;
  return detail::parseASCII(t.data(), t.codeUnits());
}

}  // namespace Data::UUID::Types::Internal

// ---- instances ----------------------------------------------------------------------------

namespace platform {

using ::Data::UUID::Types::Internal::UnpackedUUID;
using ::Data::UUID::Types::Internal::UUID;

namespace {
struct StoreUUID {
  void operator()(const UUID& u, std::uint8_t* p) const noexcept {
    // The same byte order as toList, written straight to the output; p must have room for 16
    // bytes.
    for (int i = 0; i < 8; ++i) {
      p[i] = static_cast<std::uint8_t>(u.high >> (56 - 8 * i));
      p[8 + i] = static_cast<std::uint8_t>(u.low >> (56 - 8 * i));
    }
  }
};
}  // namespace

// Declared as one fixed 16-byte primitive, so the identifier goes into a buffer whole and is not
// split over two.
Builder Binary<UUID>::put(const UUID& u) { return runFixedPrim(fixedPrim<UUID>(16, StoreUUID{}), u); }

Get<UUID> Binary<UUID>::get() {
  // The first getter supplies the high word and the second the low one; swapping them would break
  // the match with StoreUUID.
  return platform::liftA2([](std::uint64_t h, std::uint64_t l) { return UUID{h, l}; }, getWord64be(), getWord64be());
}

// The first three fields are stored in host byte order, so on a little-endian host these bytes
// differ from toList. memcpy lets p + off have any alignment.
void Storable<UUID>::pokeByteOff(void* p, std::int64_t off, const UUID& u) noexcept {
  const UnpackedUUID r = ::Data::UUID::Types::Internal::unpack(u);
  auto* q = static_cast<std::uint8_t*>(p) + off;
  std::memcpy(q, &r.time_low, 4);
  std::memcpy(q + 4, &r.time_mid, 2);
  std::memcpy(q + 6, &r.time_hi_and_version, 2);
  const std::uint8_t bytes[8] = {r.clock_seq_hi_res, r.clock_seq_low, r.node_0, r.node_1,
                                 r.node_2,           r.node_3,        r.node_4, r.node_5};
  std::memcpy(q + 8, bytes, 8);
}

// The offsets mirror pokeByteOff field by field: 4, 2 and 2 bytes in host order, then eight single
// bytes. Change both together.
UUID Storable<UUID>::peekByteOff(const void* p, std::int64_t off) noexcept {
  const auto* q = static_cast<const std::uint8_t*>(p) + off;
  UnpackedUUID r;
  std::memcpy(&r.time_low, q, 4);
  std::memcpy(&r.time_mid, q + 4, 2);
  std::memcpy(&r.time_hi_and_version, q + 6, 2);
  r.clock_seq_hi_res = q[8];
  r.clock_seq_low = q[9];
  r.node_0 = q[10];
  r.node_1 = q[11];
  r.node_2 = q[12];
  r.node_3 = q[13];
  r.node_4 = q[14];
  r.node_5 = q[15];
  return ::Data::UUID::Types::Internal::pack(r);
}

void Show<UUID>::showsPrec(std::string& out, int, const UUID& u) {
  const std::size_t at = out.size();
  // Grows the string first and then fills the new 36 bytes in place, so text already in out is
  // kept. The precedence is ignored, as an identifier is not put in parentheses.
  out.resize(at + 36);
  ::Data::UUID::Types::Internal::detail::writeASCII(u, reinterpret_cast<std::uint8_t*>(out.data() + at));
}

Parses<UUID> Read<UUID>::readsPrec(int, ReadCursor at) {
  const std::u32string_view rest = at.rest();
  std::size_t i = 0;
  while (i < rest.size() && isSpace(rest[i])) ++i;
  // Near the end of the input this yields fewer than 36 characters, possibly none, and fromString
  // then refuses it by length.
  const std::u32string_view text = rest.substr(i, 36);
  Parses<UUID> out;
  if (auto u = ::Data::UUID::Types::Internal::fromString(text))
    out.emplace_back(*u, ReadCursor(at.state(), at.position() + i + text.size()));
  return out;
}

void Show<UnpackedUUID>::showsPrec(std::string& out, int p, const UnpackedUUID& r) {
  showRecord(out, p, "UnpackedUUID", field("time_low", r.time_low), field("time_mid", r.time_mid),
             field("time_hi_and_version", r.time_hi_and_version), field("clock_seq_hi_res", r.clock_seq_hi_res),
             field("clock_seq_low", r.clock_seq_low), field("node_0", r.node_0), field("node_1", r.node_1),
             field("node_2", r.node_2), field("node_3", r.node_3), field("node_4", r.node_4),
             field("node_5", r.node_5));
}

Parses<UnpackedUUID> Read<UnpackedUUID>::readsPrec(int p, ReadCursor at) {
  using W8 = std::uint8_t;
  // The type list, the field names and the lambda's parameters must keep the same order, which is
  // also the order that showsPrec prints.
  return parens<UnpackedUUID>(p, at, [](int q, ReadCursor c) {
    return readRecord<UnpackedUUID, std::uint32_t, std::uint16_t, std::uint16_t, W8, W8, W8, W8, W8, W8, W8, W8>(
        q, c, "UnpackedUUID",
        {"time_low", "time_mid", "time_hi_and_version", "clock_seq_hi_res", "clock_seq_low", "node_0", "node_1",
         "node_2", "node_3", "node_4", "node_5"},
        [](std::uint32_t tl, std::uint16_t tm, std::uint16_t th, W8 ch, W8 cl, W8 n0, W8 n1, W8 n2, W8 n3, W8 n4,
           W8 n5) { return UnpackedUUID{tl, tm, th, ch, cl, n0, n1, n2, n3, n4, n5}; });
  });
}

}  // namespace platform

namespace Data::UUID::Types::Internal::detail {

UUID fromRandomWords(std::uint64_t w1, std::uint64_t w2) noexcept {
  // The first word fills bytes 0 to 7 and the second bytes 8 to 15. Six bits are then overwritten
  // by version 4 and the variant, so 122 of the 128 drawn bits survive.
  return Builder::feed(Builder::feed(buildFromBytes(4), w1), w2);
}

}  // namespace Data::UUID::Types::Internal::detail
