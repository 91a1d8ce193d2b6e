// Network/URI/detail/Classes.hpp — the character classes of URI text as one
// 128-entry table of class bits, shared by the public predicates, the
// escaping code and the grammar.
//
// Every set is ASCII-only: a code point at or above 0x80 is rejected by a
// single comparison, and no set consults Unicode tables.
//
// Thread-safety: constant data and pure functions.
#pragma once

#include <array>
#include <cstdint>

namespace Network::URI::detail {

/// Class bits of one ASCII character.
enum ClassBit : std::uint8_t {
  kLetter = 1u << 0,      // A-Z a-z
  kDigit = 1u << 1,       // 0-9
  kMark = 1u << 2,        // - _ . ~
  kSubDelim = 1u << 3,    // ! $ & ' ( ) * + , ; =
  kGenDelim = 1u << 4,    // : / ? # [ ] @
  kSchemeMark = 1u << 5,  // + - .
  kPercent = 1u << 6,     // %
  kHex = 1u << 7,         // 0-9 A-F a-f
};

inline constexpr std::array<std::uint8_t, 128> classTable = [] {
  std::array<std::uint8_t, 128> t{};
  auto mark = [&t](const char* s, std::uint8_t bit) {
    for (; *s; ++s) t[static_cast<unsigned char>(*s)] |= bit;
  };
  for (int c = 'A'; c <= 'Z'; ++c) t[c] |= kLetter;
  for (int c = 'a'; c <= 'z'; ++c) t[c] |= kLetter;
  for (int c = '0'; c <= '9'; ++c) t[c] |= kDigit | kHex;
  for (int c = 'A'; c <= 'F'; ++c) t[c] |= kHex;
  for (int c = 'a'; c <= 'f'; ++c) t[c] |= kHex;
  mark("-_.~", kMark);
  mark("!$&'()*+,;=", kSubDelim);
  mark(":/?#[]@", kGenDelim);
  mark("+-.", kSchemeMark);
  mark("%", kPercent);
  return t;
}();

/// True when c is ASCII and carries any of the bits of `mask`.
constexpr bool inClass(char32_t c, std::uint8_t mask) noexcept {
  return c < 0x80 && (classTable[c] & mask) != 0;
}

inline constexpr std::uint8_t kUnreserved = kLetter | kDigit | kMark;
inline constexpr std::uint8_t kReserved = kGenDelim | kSubDelim;

/// Letters, digits and "+-." (after a scheme's first character).
constexpr bool isSchemeCharacter(char32_t c) noexcept { return inClass(c, kLetter | kDigit | kSchemeMark); }
/// Letters (a scheme's first character).
constexpr bool isAsciiLetter(char32_t c) noexcept { return inClass(c, kLetter); }
/// Digits (decimal octets, ports).
constexpr bool isAsciiDigit(char32_t c) noexcept { return inClass(c, kDigit); }
/// Unreserved characters and sub-delimiters (the body of a future IP literal).
constexpr bool isUnreservedOrSubDelimiter(char32_t c) noexcept { return inClass(c, kUnreserved | kSubDelim); }
/// 0-9, A-F, a-f.
constexpr bool isHexDigit(char32_t c) noexcept { return inClass(c, kHex); }
/// The value of a hexadecimal digit (c must satisfy `isHexDigit`).
constexpr std::uint8_t hexValue(char32_t c) noexcept {
  return static_cast<std::uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
}

}  // namespace Network::URI::detail
