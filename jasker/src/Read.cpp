// Reading decimal text: the all-results parser and the `Read` instance.
#include "Internal.hpp"

#include <platform/ReadP.hpp>
#include <platform/Unicode.hpp>

#include <bit>
#include <cstdint>
#include <cstring>

namespace Data::Scientific {

using platform::Integer;

namespace {

bool isDigit(char32_t c) noexcept { return c >= U'0' && c <= U'9'; }

// ---- eight bytes at a time (UTF-8 text) ----------------------------------------------------

// Eight bytes of text as a word, the first in the low byte.
std::uint64_t word8(const char* p) noexcept {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}
// Nonzero bits in each byte of w that is not an ASCII digit, exact up to the first such
// byte from the low one: a carry into the next byte comes only from a byte of 0xFA or more,
// itself not a digit.
std::uint64_t notDigits(std::uint64_t w) noexcept {
  return ((w & 0xF0F0F0F0F0F0F0F0) | (((w + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) ^ 0x3333333333333333;
}
// Whether all eight bytes are ASCII digits.
bool eightDigits(std::uint64_t w) noexcept { return notDigits(w) == 0; }
// The value of eight ASCII digits, the first the most significant.
std::uint64_t eightDigitsValue(std::uint64_t w) noexcept {
  w = ((w & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
  w = ((w & 0x00FF00FF00FF00FF) * 6553601) >> 16;
  return ((w & 0x0000FFFF0000FFFF) * 42949672960001) >> 32;
}
// Whether some byte of w is b.
bool hasByte(std::uint64_t w, unsigned char b) noexcept {
  const std::uint64_t x = w ^ (0x0101010101010101 * b);
  return ((x - 0x0101010101010101) & ~x & 0x8080808080808080) != 0;
}

// v followed by the digits ds (the caller keeps the value within 64 bits).
template <class Ch>
std::int64_t appendDigits(std::int64_t v, std::basic_string_view<Ch> ds) noexcept {
  std::size_t k = 0;
  if constexpr (sizeof(Ch) == 1)
    for (; k + 8 <= ds.size(); k += 8) v = v * 100000000 + static_cast<std::int64_t>(eightDigitsValue(word8(ds.data() + k)));
  for (; k < ds.size(); ++k) v = v * 10 + static_cast<std::int64_t>(ds[k] - Ch('0'));
  return v;
}

// The integer of a run of ASCII digits (in bulk beyond 18 digits).
template <class Ch>
Integer digitsValue(std::basic_string_view<Ch> ds) {
  if (ds.size() <= 18) return Integer(appendDigits<Ch>(0, ds));
  std::string s;
  s.reserve(ds.size());
  for (Ch c : ds) s += static_cast<char>(c);
  return *Integer::parse(s);
}

// An exponent: the digits' value with its sign added to `base`, or nothing
// when the value or the sum leaves 64 bits.
template <class Ch>
std::optional<std::int64_t> exponentValue(std::int64_t base, bool negative, std::basic_string_view<Ch> ds) {
  unsigned __int128 v = 0;
  for (Ch c : ds) {
    v = v * 10 + static_cast<unsigned>(c - Ch('0'));
    if (v > (static_cast<unsigned __int128>(1) << 64)) return std::nullopt;
  }
  const __int128 r = negative ? static_cast<__int128>(base) - static_cast<__int128>(v)
                              : static_cast<__int128>(base) + static_cast<__int128>(v);
  if (r > std::numeric_limits<std::int64_t>::max() || r < std::numeric_limits<std::int64_t>::min())
    return std::nullopt;
  return static_cast<std::int64_t>(r);
}

// The end of the digit run from i: a word at a time over UTF-8 text.
template <class Ch>
std::size_t digitRun(std::basic_string_view<Ch> t, std::size_t i) {
  if constexpr (sizeof(Ch) == 1)
    while (i + 8 <= t.size() && eightDigits(word8(t.data() + i))) i += 8;
  while (i < t.size() && isDigit(t[i])) ++i;
  return i;
}

}  // namespace

namespace detail {

/// The parses of a number at `pos` of `t`, as `scientificP` gives them:
/// none, the number without exponent, or that and the number with its
/// exponent (shorter first). Each with the position after it.
/// Both parses share the coefficient.
struct Scan {
  int count = 0;
  Integer coefficient;
  std::int64_t exponent[2] = {0, 0};
  std::size_t end[2] = {0, 0};
  Scientific value(int k) const { return Scientific{coefficient, exponent[k]}; }
};

template <class Ch>
Scan scanNumber(std::basic_string_view<Ch> t, std::size_t pos) {
  Scan out;
  std::size_t i = pos;
  bool negative = false;
  if (i < t.size() && (t[i] == Ch('+') || t[i] == Ch('-'))) {
    negative = t[i] == Ch('-');
    ++i;
  }
  const std::size_t intEnd = digitRun(t, i);
  if (intEnd == i) return out;
  std::size_t end = intEnd;
  std::size_t fracStart = intEnd, fracEnd = intEnd;
  if (intEnd + 1 < t.size() && t[intEnd] == Ch('.') && isDigit(t[intEnd + 1])) {
    fracStart = intEnd + 1;
    fracEnd = digitRun(t, fracStart);
    end = fracEnd;
  }
  // Up to 18 digits the coefficient is built once from a machine word.
  Integer& c = out.coefficient;
  const std::size_t digits = intEnd - i + (fracEnd - fracStart);
  if (digits <= 18) {
    const std::int64_t v = appendDigits(appendDigits<Ch>(0, t.substr(i, intEnd - i)), t.substr(fracStart, fracEnd - fracStart));
    c = Integer(negative ? -v : v);
  } else {
    if (fracEnd == fracStart) {
      c = digitsValue(t.substr(i, intEnd - i));
    } else {
      std::basic_string<Ch> all(t.substr(i, intEnd - i));
      all.append(t.substr(fracStart, fracEnd - fracStart));
      c = digitsValue(std::basic_string_view<Ch>(all));
    }
    if (negative) c = -c;
  }
  const auto e0 = -static_cast<std::int64_t>(fracEnd - fracStart);
  out.exponent[0] = e0;
  out.end[0] = end;
  out.count = 1;
  if (end < t.size() && (t[end] == Ch('e') || t[end] == Ch('E'))) {
    std::size_t j = end + 1;
    bool eneg = false;
    if (j < t.size() && (t[j] == Ch('+') || t[j] == Ch('-'))) {
      eneg = t[j] == Ch('-');
      ++j;
    }
    const std::size_t eEnd = digitRun(t, j);
    if (eEnd > j)
      if (std::optional<std::int64_t> e = exponentValue(e0, eneg, t.substr(j, eEnd - j))) {
        out.exponent[1] = *e;
        out.end[1] = eEnd;
        out.count = 2;
      }
  }
  return out;
}

}  // namespace detail

platform::ReadP<Scientific> scientificP() {
  using namespace platform::readp;
  using platform::ReadP;
  using Str = std::u32string;
  static const ReadP<Scientific> parser = [] {
    const ReadP<Str> digits = munch1(isDigit);
    const ReadP<bool> sign = platform::alt(platform::fmap([](char32_t c) { return c == U'-'; },
                                                          satisfy([](char32_t c) { return c == U'+' || c == U'-'; })),
                                           platform::pure<platform::ReadPF>(false));
    using SP = std::pair<Integer, std::int64_t>;
    return platform::bind(sign, [=](bool negative) {
      return platform::bind(digits, [=](const Str& whole) {
        const Integer n = digitsValue(std::u32string_view(whole));
        const ReadP<SP> fraction = orElse(
            platform::bind(char_(U'.'),
                           [=](char32_t) {
                             return platform::fmap(
                                 [n](const Str& fs) {
                                   const auto k = static_cast<std::int64_t>(fs.size());
                                   return SP{n * detail::pow10(k) + digitsValue(std::u32string_view(fs)), -k};
                                 },
                                 digits);
                           }),
            platform::pure<platform::ReadPF>(SP{n, 0}));
        return platform::bind(fraction, [=](const SP& sp) {
          const Integer c = negative ? -sp.first : sp.first;
          const std::int64_t e0 = sp.second;
          const ReadP<Scientific> withExponent =
              platform::bind(satisfy([](char32_t ch) { return ch == U'e' || ch == U'E'; }), [=](char32_t) {
                return platform::bind(sign, [=](bool eneg) {
                  return platform::bind(digits, [=](const Str& ds) {
                    if (std::optional<std::int64_t> e = exponentValue(e0, eneg, std::u32string_view(ds)))
                      return platform::pure<platform::ReadPF>(Scientific{c, *e});
                    return pfail<Scientific>();
                  });
                });
              });
          return platform::alt(withExponent, platform::pure<platform::ReadPF>(Scientific{c, e0}));
        });
      });
    });
  }();
  return parser;
}

}  // namespace Data::Scientific

platform::Parses<::Data::Scientific::Scientific> platform::Read<::Data::Scientific::Scientific>::readsPrec(
    int p, platform::ReadCursor at) {
  using ::Data::Scientific::Scientific;
  auto body = [](int, platform::ReadCursor c) {
    const std::u32string_view rest = c.rest();
    std::size_t i = 0;
    while (i < rest.size() && platform::isSpace(rest[i])) ++i;
    platform::Parses<Scientific> out;
    auto got = ::Data::Scientific::detail::scanNumber<char32_t>(rest, i);
    for (int k = 0; k < got.count; ++k)
      out.emplace_back(got.value(k), platform::ReadCursor(c.state(), c.position() + got.end[k]));
    return out;
  };
  // Without an opening parenthesis the parenthesis handling reduces to the
  // number itself.
  const std::u32string_view rest = at.rest();
  std::size_t i = 0;
  while (i < rest.size() && platform::isSpace(rest[i])) ++i;
  if (i == rest.size() || rest[i] != U'(') return body(p, at);
  return platform::parens<Scientific>(p, at, body);
}

namespace {
using ::Data::Scientific::hasByte;
using ::Data::Scientific::word8;
using ::Data::Scientific::notDigits;
bool asciiSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

namespace {
// How many of the eight bytes of w, from the low one, are ASCII digits before the first
// that is not (8: all of them; a zero byte is not a digit).
unsigned leadingDigits(std::uint64_t w) noexcept {
  return static_cast<unsigned>(std::countr_zero(notDigits(w))) >> 3;
}

constexpr std::uint64_t kPow10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Whether the byte is an ASCII digit.
bool asciiDigit(char c) noexcept { return static_cast<unsigned>(c - '0') < 10; }

// The end of the digits from p in the text [p, end), their value appended to v (modulo
// 2^64; the caller keeps to 19 digits): eight bytes at a time, each word's digits found and
// converted at once; in the last seven bytes of the text one at a time (fewer steps for the
// short tail of a number than a word's).
[[gnu::always_inline]] inline const char* digitsInto(const char* p, const char* end, std::uint64_t& v) noexcept {
  while (end - p >= 8) {
    const std::uint64_t w = word8(p);
    const unsigned k = leadingDigits(w);
    if (k == 0) return p;
    // The k digits moved to the top bytes, zeros (leading zero digits) below them.
    v = v * kPow10[k] + ::Data::Scientific::eightDigitsValue(w << (64 - 8 * k));
    p += k;
    if (k < 8) return p;
  }
  for (; p < end && asciiDigit(*p); ++p) v = v * 10 + static_cast<unsigned>(*p - '0');
  return p;
}

// The common text in one pass: ASCII white space, a number of at most 18
// digits with its exponent, white space to the end. False when the text is
// anything else; the general reading then decides (it gives the same value
// for every text this one reads).
bool readShort(std::string_view utf8, std::int64_t& coefficient, std::int64_t& exponent) noexcept {
  const char* p = utf8.data();
  const char* const end = p + utf8.size();
  if (p == end) return false;
  // White space and a sign come before the first digit: one test passes a text that starts
  // with its digits.
  bool negative = false;
  if (!asciiDigit(*p)) {
    if (*p != '+' && *p != '-')
      while (p < end && asciiSpace(*p)) ++p;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  }
  std::uint64_t u = 0;
  const char* q;                // after the digits
  std::int64_t fracDigits = 0;  // of them after the point
  bool joinedRuns = false;
  if (end - p >= 8) {
    const std::uint64_t w = word8(p);
    const std::uint64_t nd = notDigits(w);
    const unsigned intDigits = static_cast<unsigned>(std::countr_zero(nd)) >> 3;
    if (intDigits == 0) return false;
    if (intDigits < 7 && static_cast<std::uint8_t>(w >> (8 * intDigits)) == '.') {
      // A point after fewer than seven digits is in the same word: the fraction's bytes
      // moved down over it join the two runs, found and converted as one (to the word's
      // end, where a longer fraction goes on). A point without a digit after it is not
      // read here. The digit flags move with the bytes: a flag is exact up to the first
      // byte that is not a digit, and the point carries nothing into the byte above it.
      // The top byte is empty.
      const std::uint64_t below = (std::uint64_t{1} << (8 * intDigits)) - 1;
      const std::uint64_t joined = (w & below) | ((w >> 8) & ~below);
      const std::uint64_t joinedFlags = (nd & below) | ((nd >> 8) & ~below) | (std::uint64_t{0xFF} << 56);
      const auto digits = static_cast<unsigned>(std::countr_zero(joinedFlags)) >> 3;
      if (digits == intDigits) return false;
      u = ::Data::Scientific::eightDigitsValue(joined << (64 - 8 * digits));
      q = p + digits + 1;
      if (digits == 7) {
        q = digitsInto(q, end, u);
        if (q - p - 1 > 18) return false;
      }
      fracDigits = q - p - intDigits - 1;
      joinedRuns = true;
    } else {
      u = ::Data::Scientific::eightDigitsValue(w << (64 - 8 * intDigits));
      q = p + intDigits;
      if (intDigits == 8) q = digitsInto(q, end, u);
    }
  } else {
    // Under eight bytes: a byte at a time.
    q = digitsInto(p, end, u);
    if (q == p) return false;
  }
  if (!joinedRuns) {
    const char* const intEnd = q;
    if (end - q >= 2 && *q == '.' && asciiDigit(q[1])) {
      q = digitsInto(q + 1, end, u);
      fracDigits = q - intEnd - 1;
    }
    if ((intEnd - p) + fracDigits > 18) return false;
  }
  std::int64_t e = -fracDigits;
  if (q < end && (*q | 0x20) == 'e') {
    const char* r = q + 1;
    bool eneg = false;
    if (r < end && (*r == '+' || *r == '-')) eneg = *r++ == '-';
    // An exponent of one to three digits that ends the text is taken whole; otherwise up to
    // seven digits are added straight (well inside 64 bits), and a longer exponent is left
    // to the general reading, which checks it.
    const auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
    const std::ptrdiff_t n = end - r;
    unsigned a, b, c;
    std::int64_t ev = 0;
    if (n == 1 && (a = digit(r[0])) < 10) {
      ev = a;
      r = end;
    } else if (n == 2 && (a = digit(r[0])) < 10 && (b = digit(r[1])) < 10) {
      ev = a * 10 + b;
      r = end;
    } else if (n == 3 && (a = digit(r[0])) < 10 && (b = digit(r[1])) < 10 && (c = digit(r[2])) < 10) {
      ev = a * 100 + b * 10 + c;
      r = end;
    } else {
      const char* const start = r;
      const char* const quick = n > 7 ? r + 7 : end;
      for (; r < quick && asciiDigit(*r); ++r) ev = ev * 10 + (*r - '0');
      if (r == start || (r < end && asciiDigit(*r))) return false;
    }
    e = eneg ? e - ev : e + ev;
    q = r;
  }
  if (q != end) {
    while (q < end && asciiSpace(*q)) ++q;
    if (q != end) return false;
  }
  const auto v = static_cast<std::int64_t>(u);
  coefficient = negative ? -v : v;
  exponent = e;
  return true;
}
}  // namespace

// ASCII text without parentheses is read by the scanner alone, with the
// generic reading's rules: exactly one parse whose rest is white space.
namespace {
// Every text that the one-pass reading leaves: kept out of line, so that the
// common path sets up no more than it uses.
[[gnu::noinline]] ::Data::Scientific::Scientific readGeneral(std::string_view utf8) {
  using ::Data::Scientific::Scientific;
  bool plain = true;
  std::size_t k = 0;
  for (; k + 8 <= utf8.size() && plain; k += 8) {
    const std::uint64_t w = word8(utf8.data() + k);
    plain = (w & 0x8080808080808080) == 0 && !hasByte(w, '(');
  }
  for (; k < utf8.size() && plain; ++k)
    plain = static_cast<unsigned char>(utf8[k]) < 0x80 && utf8[k] != '(';
  if (!plain) return platform::read<Scientific>(std::u32string_view(platform::detail::fromUtf8Text(utf8)));
  std::size_t i = 0;
  while (i < utf8.size() && asciiSpace(utf8[i])) ++i;
  auto got = ::Data::Scientific::detail::scanNumber<char>(utf8, i);
  int found = -1;
  std::size_t complete = 0;
  for (int r = 0; r < got.count; ++r) {
    std::size_t k = got.end[r];
    while (k < utf8.size() && asciiSpace(utf8[k])) ++k;
    if (k != utf8.size()) continue;
    if (complete++ == 0) found = r;
  }
  if (complete == 0) platform::raise(platform::kReadNoParse);
  if (complete > 1) platform::raise(platform::kReadAmbiguous);
  return Scientific{std::move(got.coefficient), got.exponent[found]};
}
}  // namespace

template <>
::Data::Scientific::Scientific platform::read<::Data::Scientific::Scientific>(std::string_view utf8) {
  std::int64_t c, e;
  if (readShort(utf8, c, e)) return ::Data::Scientific::Scientific{Integer(c), e};
  return readGeneral(utf8);
}
