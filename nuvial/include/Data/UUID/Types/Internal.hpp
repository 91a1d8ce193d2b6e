// Data/UUID/Types/Internal.hpp — 128-bit universally unique identifiers:
// the value, its eleven-field record, its byte forms, its serialised and
// in-memory forms, and its one text form.
//
// A `UUID` is two unsigned 64-bit words held inline: `high` (bits 127-64,
// bytes 0-7 of the big-endian form) and `low` (bits 63-0, bytes 8-15). Any
// 128-bit pattern is a valid identifier; only `buildFromBytes` and
// `buildFromWords` set version and variant bits. Equality and ordering are
// those of the unsigned 128-bit number (the order of the 16 big-endian bytes).
//
//   using namespace Data::UUID::Types::Internal;
//   std::optional<UUID> u = fromString(U"00112233-4455-6677-8899-AABBCCDDEEFF");
//   toString(*u);                   // U"00112233-4455-6677-8899-aabbccddeeff"
//   unpack(*u).time_mid;            // 0x4455
//   toList(*u);                     // {0x00, 0x11, ..., 0xff}
//   platform::hash(*u);             // == platform::hashWithSalt(0, *u)
//   platform::encode(*u);           // its 16 big-endian bytes
//
// Forms and their byte orders:
// - text: 36 characters, 32 lower-case hexadecimal digits in groups of 8, 4,
//   4, 4 and 12 joined by hyphens. The parsers (`fromString`,
//   `fromASCIIBytes`, `fromLazyASCIIBytes`, `fromText`) accept exactly that
//   form with digits of either case and nothing else (no braces, prefix or
//   white space); they return nothing on any other input, never throw, never
//   read past their input and run in time linear in it (a lazy input is
//   rejected after at most 37 bytes). Length and hyphens are tested before
//   any digit.
// - bytes (`toList`, `toByteString`, `fromByteString`, the builders and the
//   binary form): big-endian, high word first.
// - `platform::Storable<UUID>`: a 16-byte record of alignment 4, laid out as
//   a C structure {uint32 time_low; uint16 time_mid; uint16
//   time_hi_and_version; uint8 clock_seq_hi_res, clock_seq_low, node[6];}
//   with the three wide fields in host byte order. It replaces the generic
//   byte copy that a trivially copyable type would otherwise get.
// - `platform::Show` / `platform::Read`: a UUID prints as its text form at any
//   precedence and reads after leading Unicode white space (no parentheses);
//   an `UnpackedUUID` prints and reads in record notation, parenthesised
//   from precedence 11, each field read as an integer and narrowed to its
//   width (256 in an 8-bit field reads as 0, -1 as 255).
//
// Hashing: `platform::Hashable<UUID>` mixes the four 32-bit words of
// `toWords` in order, h = (h × 0x100000001b3) xor w, from the salt; `hash`
// starts from the first word itself, so `hash(u) == hashWithSalt(0, u)`.
//
// Thread-safety: every value is immutable and every function pure, except
// the `Storable` operations, which read and write caller-owned memory
// without locking.
#pragma once

#include <Data/UUID/Types/Internal/Builder.hpp>
#include <nuvial/export.hpp>
#include <platform/Binary.hpp>
#include <platform/ByteString.hpp>
#include <platform/Foreign.hpp>
#include <platform/Hashable.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>
#include <platform/Values.hpp>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {
class Text;
}

namespace Data::UUID::Types::Internal {

// ---- the value --------------------------------------------------------------------

struct UUID {
  std::uint64_t high = 0;  ///< bits 127-64
  std::uint64_t low = 0;   ///< bits 63-0
  friend constexpr bool operator==(const UUID&, const UUID&) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(const UUID&, const UUID&) noexcept = default;
};

/// The all-zero identifier.
inline constexpr UUID nil{0, 0};

/// True exactly when both words are 0.
constexpr bool null(const UUID& u) noexcept { return u.high == 0 && u.low == 0; }

/// The eleven fields of the RFC 4122 layout, most significant first (the
/// order of construction, comparison and printing).
struct UnpackedUUID {
  std::uint32_t time_low = 0;             ///< bits 127-96
  std::uint16_t time_mid = 0;             ///< bits 95-80
  std::uint16_t time_hi_and_version = 0;  ///< bits 79-64
  std::uint8_t clock_seq_hi_res = 0;      ///< bits 63-56
  std::uint8_t clock_seq_low = 0;         ///< bits 55-48
  std::uint8_t node_0 = 0;                ///< bits 47-40
  std::uint8_t node_1 = 0;
  std::uint8_t node_2 = 0;
  std::uint8_t node_3 = 0;
  std::uint8_t node_4 = 0;
  std::uint8_t node_5 = 0;  ///< bits 7-0
  friend constexpr bool operator==(const UnpackedUUID&, const UnpackedUUID&) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(const UnpackedUUID&, const UnpackedUUID&) noexcept = default;
};

constexpr std::pair<std::uint64_t, std::uint64_t> toWords64(const UUID& u) noexcept { return {u.high, u.low}; }
constexpr UUID fromWords64(std::uint64_t high, std::uint64_t low) noexcept { return UUID{high, low}; }

/// (high >> 32, high & 0xffffffff, low >> 32, low & 0xffffffff).
constexpr std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t> toWords(const UUID& u) noexcept {
  return {static_cast<std::uint32_t>(u.high >> 32), static_cast<std::uint32_t>(u.high),
          static_cast<std::uint32_t>(u.low >> 32), static_cast<std::uint32_t>(u.low)};
}
constexpr UUID fromWords(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) noexcept {
  return UUID{(std::uint64_t{w0} << 32) | w1, (std::uint64_t{w2} << 32) | w3};
}

constexpr UnpackedUUID unpack(const UUID& u) noexcept {
  const std::uint64_t h = u.high, l = u.low;
  return UnpackedUUID{static_cast<std::uint32_t>(h >> 32), static_cast<std::uint16_t>(h >> 16),
                      static_cast<std::uint16_t>(h),       static_cast<std::uint8_t>(l >> 56),
                      static_cast<std::uint8_t>(l >> 48),  static_cast<std::uint8_t>(l >> 40),
                      static_cast<std::uint8_t>(l >> 32),  static_cast<std::uint8_t>(l >> 24),
                      static_cast<std::uint8_t>(l >> 16),  static_cast<std::uint8_t>(l >> 8),
                      static_cast<std::uint8_t>(l)};
}
constexpr UUID pack(const UnpackedUUID& r) noexcept {
  using W = std::uint64_t;
  return UUID{(W{r.time_low} << 32) | (W{r.time_mid} << 16) | W{r.time_hi_and_version},
              (W{r.clock_seq_hi_res} << 56) | (W{r.clock_seq_low} << 48) | (W{r.node_0} << 40) |
                  (W{r.node_1} << 32) | (W{r.node_2} << 24) | (W{r.node_3} << 16) | (W{r.node_4} << 8) |
                  W{r.node_5}};
}

/// Deep evaluation: a UUID holds no deferred part, so there is nothing to do.
constexpr platform::Unit rnf(const UUID&) noexcept { return platform::Unit{}; }

// ---- byte forms ---------------------------------------------------------------------

/// The 16 big-endian bytes, byte 0 first.
NUVIAL_API std::vector<std::uint8_t> toList(const UUID& u);
/// The 16 big-endian bytes as one chunk.
NUVIAL_API platform::LazyByteString toByteString(const UUID& u);
/// The identifier of exactly 16 bytes (read big-endian, version and variant
/// untouched); nothing for any other length. Looks at no more than 17 bytes.
NUVIAL_API std::optional<UUID> fromByteString(const platform::LazyByteString& s);

/// The 16 bytes b0..b15 read big-endian, with the low four bits of `version`
/// in the top four bits of byte 6 (its high four bits dropped) and the top
/// two bits of byte 8 set to 10.
NUVIAL_API UUID buildFromBytes(std::uint8_t version, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                               std::uint8_t b3, std::uint8_t b4, std::uint8_t b5, std::uint8_t b6,
                               std::uint8_t b7, std::uint8_t b8, std::uint8_t b9, std::uint8_t b10,
                               std::uint8_t b11, std::uint8_t b12, std::uint8_t b13, std::uint8_t b14,
                               std::uint8_t b15);

/// The sink behind `buildFromBytes(version)`.
struct NUVIAL_API BuildFromBytes {
  std::uint8_t version;
  UUID operator()(const std::array<std::uint8_t, 16>& b) const noexcept;
};
/// `buildFromBytes` waiting for its 16 bytes, to be filled with `Builder::feed`:
///   Builder::feed(Builder::feed(buildFromBytes(4), hi), lo)   // two std::uint64_t
inline Builder::ByteSink<16, 16, BuildFromBytes> buildFromBytes(std::uint8_t version) {
  return Builder::byteSink<16>(BuildFromBytes{version});
}

/// high = (w0 << 32) | ((w1 & 0xffff0fff) | (version << 12)), low = (((w2 &
/// 0x3fffffff) | 0x80000000) << 32) | w3. The version is not masked: a
/// version above 15 also sets bits 16-19 of w1, which belong to `time_mid`
/// (so for versions 0 to 15 only, this equals `buildFromBytes` of the same
/// sixteen bytes). This is kept as it is, for the identifiers already made
/// that way.
constexpr UUID buildFromWords(std::uint8_t version, std::uint32_t w0, std::uint32_t w1, std::uint32_t w2,
                              std::uint32_t w3) noexcept {
  const std::uint32_t mid = (w1 & 0xffff0fffU) | (std::uint32_t{version} << 12);
  const std::uint32_t var = (w2 & 0x3fffffffU) | 0x80000000U;
  return fromWords(w0, mid, var, w3);
}

/// A 24-bit quantity: fed to a sink as the three low bytes of `value`.
struct ThreeByte {
  std::int64_t value;
};

// ---- text forms ------------------------------------------------------------------------

/// The 36-character text form, lower case.
NUVIAL_API std::u32string toString(const UUID& u);
/// The text form as exactly 36 bytes in one fresh buffer.
NUVIAL_API platform::ByteString toASCIIBytes(const UUID& u);
/// `toASCIIBytes` as a lazy string of that one chunk.
NUVIAL_API platform::LazyByteString toLazyASCIIBytes(const UUID& u);
NUVIAL_API platform::Text toText(const UUID& u);

NUVIAL_API std::optional<UUID> fromString(std::u32string_view s);
NUVIAL_API std::optional<UUID> fromASCIIBytes(const platform::ByteString& s);
/// Decides the length from at most 37 bytes before joining any chunks.
NUVIAL_API std::optional<UUID> fromLazyASCIIBytes(const platform::LazyByteString& s);
/// Parses the text's UTF-8 bytes: a non-ASCII character never parses.
NUVIAL_API std::optional<UUID> fromText(const platform::Text& t);

namespace detail {
/// Writes the 36 bytes of the text form at `out`.
NUVIAL_API void writeASCII(const UUID& u, std::uint8_t* out) noexcept;
/// Parses the `n` bytes at `p` as the text form.
NUVIAL_API std::optional<UUID> parseASCII(const std::uint8_t* p, std::int64_t n) noexcept;
}  // namespace detail

}  // namespace Data::UUID::Types::Internal

namespace Data::UUID::Types::Internal::Builder {
template <>
struct ByteSource<ThreeByte> {
  static constexpr std::size_t size = 3;
  static constexpr std::array<std::uint8_t, 3> bytes(const ThreeByte& x) noexcept {
    return detail::bigEndian<3>(static_cast<std::uint64_t>(x.value));
  }
};
}  // namespace Data::UUID::Types::Internal::Builder

// ---- instances of the platform classes -----------------------------------------------------

namespace platform {

template <>
struct Hashable<::Data::UUID::Types::Internal::UUID> {
  using U = ::Data::UUID::Types::Internal::UUID;
  static constexpr std::int64_t hashWithSalt(std::int64_t s, const U& u) noexcept {
    const auto [w0, w1, w2, w3] = ::Data::UUID::Types::Internal::toWords(u);
    return mix(mix(mix(mix(s, w0), w1), w2), w3);
  }
  static constexpr std::int64_t hash(const U& u) noexcept {
    const auto [w0, w1, w2, w3] = ::Data::UUID::Types::Internal::toWords(u);
    return mix(mix(mix(static_cast<std::int64_t>(w0), w1), w2), w3);
  }
};

/// 16 big-endian bytes, written as one bounded write; a list is its count
/// (signed 64-bit big-endian) and then each element.
template <>
struct NUVIAL_API Binary<::Data::UUID::Types::Internal::UUID> : BinaryDefaults<::Data::UUID::Types::Internal::UUID> {
  static Builder put(const ::Data::UUID::Types::Internal::UUID& u);
  static Get<::Data::UUID::Types::Internal::UUID> get();
};

/// The 16-byte record with host-order fields (see the header comment).
/// The stores and loads demand no alignment; 4 is what allocators use.
template <>
struct NUVIAL_API Storable<::Data::UUID::Types::Internal::UUID> {
  using U = ::Data::UUID::Types::Internal::UUID;
  static constexpr std::int64_t sizeOf() noexcept { return 16; }
  static constexpr std::int64_t alignment() noexcept { return 4; }
  static void pokeByteOff(void* p, std::int64_t off, const U& u) noexcept;
  static U peekByteOff(const void* p, std::int64_t off) noexcept;
  static void poke(U* p, const U& u) noexcept { pokeByteOff(p, 0, u); }
  static U peek(const U* p) noexcept { return peekByteOff(p, 0); }
  static void pokeElemOff(U* p, std::int64_t i, const U& u) noexcept { pokeByteOff(p, 16 * i, u); }
  static U peekElemOff(const U* p, std::int64_t i) noexcept { return peekByteOff(p, 16 * i); }
};

template <>
struct NUVIAL_API Show<::Data::UUID::Types::Internal::UUID> {
  /// The text form; the precedence is ignored.
  static void showsPrec(std::string& out, int p, const ::Data::UUID::Types::Internal::UUID& u);
};
template <>
struct NUVIAL_API Read<::Data::UUID::Types::Internal::UUID> {
  /// After leading white space, the next 36 characters as the text form;
  /// the precedence is ignored and parentheses are not accepted.
  static Parses<::Data::UUID::Types::Internal::UUID> readsPrec(int p, ReadCursor at);
};
template <>
struct NUVIAL_API Show<::Data::UUID::Types::Internal::UnpackedUUID> {
  static void showsPrec(std::string& out, int p, const ::Data::UUID::Types::Internal::UnpackedUUID& r);
};
template <>
struct NUVIAL_API Read<::Data::UUID::Types::Internal::UnpackedUUID> {
  static Parses<::Data::UUID::Types::Internal::UnpackedUUID> readsPrec(int p, ReadCursor at);
};

}  // namespace platform
