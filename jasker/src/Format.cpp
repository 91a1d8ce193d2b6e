// Decimal digits and the text of a number: exponent, fixed and generic
// notation, `Show`.
#include "Internal.hpp"

#include <platform/Error.hpp>

namespace Data::Scientific {

using platform::Integer;
using detail::Piece;

namespace {

// The digit characters of a positive value without trailing zeros, and the
// exponent E with value = 0.S × 10^E. E is wider than the stored exponent:
// (1, 2^63 - 1) has E = 2^63 and prints with the exponent 2^63 - 1, so only
// a printed exponent (or a toDecimalDigits result) has to fit in 64 bits.
using Wide = __int128;
// For (1500, -2) the text "1500" loses two zeros and becomes "15", and E = -2 + 2 + 2 = 2, since
// 15 = 0.15 × 10^2. Zero has no such form and is returned as "0" with E = 0, a marker that the
// exponent layouts test for.
std::pair<std::string, Wide> digitForm(const Integer& c, std::int64_t e) {
  if (c.isZero()) return {"0", 0};
  std::string s = detail::decimalDigits(c);
  std::size_t end = s.size();
  while (end > 1 && s[end - 1] == '0') --end;
  const auto zeros = static_cast<std::int64_t>(s.size() - end);
  s.resize(end);
  // s.size() still counts the whole string: std::move is only a cast, and the pair's constructor
  // moves the text after both arguments are evaluated.
  return {std::move(s), static_cast<Wide>(e) + zeros + static_cast<Wide>(s.size())};
}

// Must run before a Wide length is narrowed or used to build a run of zeros. The clamp keeps the
// reported length within 64 bits.
void guardLength(Wide n) {
  if (n > Utils::maxDigits)
    detail::tooManyDigits(n > std::numeric_limits<std::int64_t>::max() ? std::numeric_limits<std::int64_t>::max()
                                                                        : static_cast<std::int64_t>(n));
}

// Collects the output as pieces, so a long run of zeros costs one entry until a consumer expands
// it. Empty runs and counts of zero or less add nothing, which lets the layouts below skip those
// checks.
struct Out {
  std::vector<Piece> pieces;
  void ch(char c) { pieces.push_back(Piece{Piece::Kind::Char, c, {}, 0}); }
  void run(std::string s) {
    if (!s.empty()) pieces.push_back(Piece{Piece::Kind::Digits, 0, std::move(s), 0});
  }
  void zeros(std::int64_t n) {
    if (n > 0) pieces.push_back(Piece{Piece::Kind::Zeros, 0, {}, n});
  }
  void decimal(std::int64_t v) { pieces.push_back(Piece{Piece::Kind::Decimal, 0, {}, v}); }
};

// The digits mean 0.s × 10^e, so moving the point behind the first digit lowers the exponent by
// one: "15" with e = 1 gives 1.5e0. A single digit still gets ".0".
void exponentAll(Out& o, const std::string& s, Wide e) {
  if (s == "0") {
    o.run("0.0e0");
    return;
  }
  if (s.empty()) platform::raise("formatScientific/doFmt/FFExponent: []",
                                 platform::CallSite{"error", packageId(), "Data.Scientific", "src/Data/Scientific",
                                                    1003, 18, 1003, 23});
  o.ch(s[0]);
  if (s.size() == 1) {
    o.run(".0e");
  } else {
    o.ch('.');
    o.run(s.substr(1));
    o.ch('e');
  }
  o.decimal(detail::narrowExp(e - 1));
}

// The point falls before, after or inside the digits: "15" with -2 gives 0.0015, with 4 gives
// 1500.0, and "1234" with 2 gives 12.34.
void fixedAll(Out& o, const std::string& s, Wide wide) {
  if (wide <= 0) {
    // Lengths over the limit are cut to maxDigits + 1, which is still enough to trigger the error.
    guardLength(-wide > Utils::maxDigits ? Utils::maxDigits + 1 : -wide);
    o.run("0.");
    o.zeros(static_cast<std::int64_t>(-wide));
    o.run(s);
    return;
  }
  guardLength(wide);
  const auto e = static_cast<std::int64_t>(wide);
  const auto n = static_cast<std::int64_t>(s.size());
  if (n <= e) {
    o.run(s);
    o.zeros(e - n);
    o.run(".0");
  } else {
    o.run(s.substr(0, static_cast<std::size_t>(e)));
    o.ch('.');
    o.run(s.substr(static_cast<std::size_t>(e)));
  }
}

// At least one decimal is written, even when dec is zero or negative. The length check comes
// before m + 1 is formed, so a huge dec cannot overflow it.
void exponentDecimals(Out& o, const std::string& s, Wide e, std::int64_t dec) {
  const std::int64_t m = std::max<std::int64_t>(dec, 1);
  guardLength(m);
  if (s == "0") {
    o.run("0.");
    o.zeros(m);
    o.run("e0");
    return;
  }
  // One digit before the point plus m after it. "995" with e = 3 and m = 1 rounds to "00" with
  // carry 1, becomes "100", loses its last digit to keep m + 1 digits, and prints as 1.0e3; the
  // carry also raises the exponent.
  auto [c, r] = detail::roundDigits<std::string>(m + 1, true, s);
  if (c == 1) r.insert(r.begin(), '1');
  if (c > 0) r.pop_back();
  o.ch(r[0]);
  o.ch('.');
  o.run(r.substr(1));
  o.ch('e');
  o.decimal(detail::narrowExp(e - 1 + c));
}

// A negative dec counts as 0, and with no decimals the point is left out too.
void fixedDecimals(Out& o, const std::string& s, Wide wide, std::int64_t dec) {
  const std::int64_t m = std::max<std::int64_t>(dec, 0);
  guardLength(m);
  if (wide >= 0) {
    guardLength(wide);
    const auto e = static_cast<std::int64_t>(wide);
    // Rounds to e integer digits plus m decimals. The flag true treats the zero in front of the
    // list as even, so 0.5 with no decimals gives 0. With a carry the integer part grows by one
    // digit: 9.95 to one decimal becomes "100", cut after two digits, hence 10.0.
    auto [c, r] = detail::roundDigits<std::string>(m + e, true, s);
    if (c == 1) r.insert(r.begin(), '1');
    const std::size_t cut = std::min(r.size(), static_cast<std::size_t>(e + c));
    std::string left = r.substr(0, cut), right = r.substr(cut);
    if (left.empty())
      o.ch('0');
    else
      o.run(std::move(left));
    if (!right.empty()) {
      o.ch('.');
      o.run(std::move(right));
    }
    return;
  }
  const Wide lead = -wide;
  // Passing this test also bounds lead by m, and so by maxDigits, before the padding string is
  // allocated.
  if (m < lead) {
    // The digit that decides is one of the leading zeros: all kept digits are 0.
    o.ch('0');
    if (m > 0) {
      o.ch('.');
      o.zeros(m);
    }
    return;
  }
  std::string padded(static_cast<std::size_t>(lead), '0');
  padded += s;
  // The padding makes the list start right after the point, so m digits are m decimals. For 0.096
  // with m = 2, "096" rounds to "10", and the inserted '0' gives 0.10.
  auto [c, r] = detail::roundDigits<std::string>(m, true, padded);
  if (c == 1) r.insert(r.begin(), '1');
  if (c == 0) r.insert(r.begin(), '0');
  o.ch(r[0]);
  if (r.size() > 1) {
    o.ch('.');
    o.run(r.substr(1));
  }
}

// Adds up the lengths first so the string is allocated once; 20 characters hold the longest 64-bit
// value, sign included.
std::string materialise(const std::vector<Piece>& ps) {
  std::size_t n = 0;
  for (const Piece& p : ps)
    n += p.kind == Piece::Kind::Char ? 1 : p.kind == Piece::Kind::Digits ? p.digits.size()
                                       : p.kind == Piece::Kind::Zeros    ? static_cast<std::size_t>(p.value)
                                                                         : 20;
  std::string out;
  out.reserve(n);
  for (const Piece& p : ps) {
    switch (p.kind) {
      case Piece::Kind::Char:
        out += p.ch;
        break;
      case Piece::Kind::Digits:
        out += p.digits;
        break;
      case Piece::Kind::Zeros:
        out.append(static_cast<std::size_t>(p.value), '0');
        break;
      case Piece::Kind::Decimal:
        out += std::to_string(p.value);
        break;
    }
  }
  return out;
}

// Values 10 to 15 become 'a' to 'f'; others outside 0 to 9 throw. The negative digits that
// toDecimalDigits gives for a negative number are therefore rejected here.
std::string digitChars(const std::vector<int>& ds) {
  std::string s;
  s.reserve(ds.size());
  for (int d : ds) {
    if (d < 0 || d > 15) platform::raise("Char.intToDigit: not a digit " + std::to_string(d));
    s += static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
  }
  return s;
}

}  // namespace

namespace detail {

// The sign is written first and the layouts see only the magnitude. A negative value that rounds
// to zero keeps its minus: (-1, -3) in fixed notation with one decimal is -0.0.
std::vector<Piece> render(platform::FloatNotation notation, std::optional<std::int64_t> decimals, const Scientific& s) {
  Out o;
  Integer c = s.coefficient;
  if (c.signum() < 0) {
    o.ch('-');
    c = -c;
  }
  auto [digits, e] = digitForm(c, s.base10Exponent);
  bool exponent = notation == platform::FloatNotation::Exponent;
  // Generic uses fixed notation for 0 <= e <= 7, that is for zero and magnitudes from 0.1 up to
  // but not including 10^7: 1234567 prints as 1234567.0, 10000000 as 1.0e7.
  if (notation == platform::FloatNotation::Generic) exponent = e < 0 || e > 7;
  if (exponent) {
    if (decimals)
      exponentDecimals(o, digits, e, *decimals);
    else
      exponentAll(o, digits, e);
  } else {
    if (decimals)
      fixedDecimals(o, digits, e, *decimals);
    else
      fixedAll(o, digits, e);
  }
  // A member is not moved implicitly on return, so without std::move the vector would be copied.
  return std::move(o.pieces);
}

}  // namespace detail

std::pair<std::vector<int>, std::int64_t> toDecimalDigits(const Scientific& s) {
  if (s.coefficient.isZero()) return {{0}, 0};
  auto [digits, wide] = digitForm(s.coefficient, s.base10Exponent);
  const std::int64_t e = detail::narrowExp(wide);
  const int sign = s.coefficient.signum() < 0 ? -1 : 1;
  std::vector<int> ds;
  ds.reserve(digits.size());
  // Every digit takes the sign of the coefficient, not just the first.
  for (char ch : digits) ds.push_back(sign * (ch - '0'));
  return {std::move(ds), e};
}

std::string formatScientific(platform::FloatNotation notation, std::optional<std::int64_t> decimals,
                             const Scientific& s) {
  return materialise(detail::render(notation, decimals, s));
}

// The digits are used as given, with no stripping of trailing zeros: {1, 5, 0} with e = 1 gives
// 1.50e0.
std::string fmtAsExponent(const std::vector<int>& digits, std::int64_t e) {
  Out o;
  exponentAll(o, digitChars(digits), e);
  return materialise(o.pieces);
}

std::string fmtAsFixed(const std::vector<int>& digits, std::int64_t e) {
  Out o;
  fixedAll(o, digitChars(digits), e);
  return materialise(o.pieces);
}

}  // namespace Data::Scientific

void platform::Show<::Data::Scientific::Scientific>::showsPrec(std::string& out, int p,
                                                                const ::Data::Scientific::Scientific& s) {
  // A leading minus binds at precedence 6, so a negative number is wrapped in parentheses in any
  // tighter context, such as a function argument.
  const bool paren = s.coefficient.signum() < 0 && p > 6;
  if (paren) out += '(';
  out += ::Data::Scientific::formatScientific(platform::FloatNotation::Generic, std::nullopt, s);
  if (paren) out += ')';
}
