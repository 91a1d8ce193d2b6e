// Reading decimal text: the all-results parser and the `Read` instance.
#include "Internal.hpp"

#include <platform/ReadP.hpp>
#include <platform/Unicode.hpp>

namespace Data::Scientific {

using platform::Integer;

namespace {

bool isDigit(char32_t c) noexcept { return c >= U'0' && c <= U'9'; }

// The integer of a run of ASCII digits (in bulk beyond 18 digits).
template <class Ch>
Integer digitsValue(std::basic_string_view<Ch> ds) {
  if (ds.size() <= 18) {
    std::int64_t v = 0;
    for (Ch c : ds) v = v * 10 + static_cast<std::int64_t>(c - Ch('0'));
    return Integer(v);
  }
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

template <class Ch>
std::size_t digitRun(std::basic_string_view<Ch> t, std::size_t i) {
  while (i < t.size() && isDigit(t[i])) ++i;
  return i;
}

}  // namespace

namespace detail {

/// The parses of a number at `pos` of `t`, as `scientificP` gives them:
/// none, the number without exponent, or that and the number with its
/// exponent (shorter first). Each with the position after it.
struct Scan {
  int count = 0;
  Scientific value[2];
  std::size_t end[2] = {0, 0};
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
  Integer& c = out.value[0].coefficient;
  if (fracEnd == fracStart) {
    c = digitsValue(t.substr(i, intEnd - i));
  } else if (fracEnd - i <= 19) {
    std::int64_t v = 0;
    for (std::size_t k = i; k < fracEnd; ++k)
      if (k != intEnd) v = v * 10 + static_cast<std::int64_t>(t[k] - Ch('0'));
    c = Integer(v);
  } else {
    std::basic_string<Ch> all(t.substr(i, intEnd - i));
    all.append(t.substr(fracStart, fracEnd - fracStart));
    c = digitsValue(std::basic_string_view<Ch>(all));
  }
  if (negative) c = -c;
  const auto e0 = -static_cast<std::int64_t>(fracEnd - fracStart);
  out.value[0].base10Exponent = e0;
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
        out.value[1] = Scientific{c, *e};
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
      out.emplace_back(std::move(got.value[k]), platform::ReadCursor(c.state(), c.position() + got.end[k]));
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
bool asciiSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

// ASCII text without parentheses is read by the scanner alone, with the
// generic reading's rules: exactly one parse whose rest is white space.
template <>
::Data::Scientific::Scientific platform::read<::Data::Scientific::Scientific>(std::string_view utf8) {
  using ::Data::Scientific::Scientific;
  bool plain = true;
  for (char ch : utf8)
    if (static_cast<unsigned char>(ch) >= 0x80 || ch == '(') {
      plain = false;
      break;
    }
  if (!plain) return platform::read<Scientific>(std::u32string_view(detail::fromUtf8Text(utf8)));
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
  return std::move(got.value[found]);
}
