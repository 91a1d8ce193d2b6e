// Literals and strings.
#include "PprInternal.hpp"

#include <cmath>

namespace Language::Haskell::Quillet::Ppr {

using namespace PprLib;
using platform::Integer;
using platform::Rational;
using tok::t;

namespace {

Doc charLit(char32_t c) {
  std::string out;
  platform::showCharLiteral(out, c);
  return text(out);
}

// The sign is taken off first, so -1234 has length 4.
std::int64_t decimalLength(const Integer& n) {
  std::string s = Integer::abs(n).toString();
  return static_cast<std::int64_t>(s.size());
}

// The exact digits of g, 0 < g < 1, whose denominator has only the prime
// factors 2 and 5: one scaled integer, g * 10^k with k the larger count.
std::string fractionDigits(const Rational& g) {
  Integer q = g.denominator();
  std::int64_t twos = 0, fives = 0;
  // Ends because a denominator is not zero; a zero would divide by 2 for ever.
  while (Integer::rem(q, 2).isZero()) {
    q = Integer::quot(q, 2);
    ++twos;
  }
  while (Integer::rem(q, 5).isZero()) {
    q = Integer::quot(q, 5);
    ++fives;
  }
  std::int64_t k = std::max(twos, fives);
  // The division is exact by the choice of k. For 3/40, 40 is 2*2*2*5, so k is 3 and 3 * 1000 / 40
  // gives 75.
  Integer scaled = Integer::quot(Integer::abs(g.numerator()) * Integer::pow(10, static_cast<std::uint64_t>(k)),
                                 g.denominator());
  std::string digits = scaled.toString();
  std::string out;
  // Puts back leading zeros lost in the integer: 75 with k of 3 becomes "075", for 0.075.
  if (static_cast<std::size_t>(k) > digits.size()) out.assign(static_cast<std::size_t>(k) - digits.size(), '0');
  out += digits;
  return out;
}

// The integer part (toward zero), a sign kept for "-0", and the digits.
Doc decimalText(const Rational& r) {
  Integer n = Integer::quot(r.numerator(), r.denominator());
  Rational f = r - Rational(n, 1);
  // For -1/4 the integer part is 0 and has no sign of its own, so it is written here to give
  // "-0.25"; -5/4 gets its sign from the -1.
  std::string out = (r.numerator().signum() < 0 && n.isZero()) ? "-" : "";
  out += n.toString();
  out += '.';
  // A whole number still shows a fraction, as in "7.0".
  out += f.numerator().isZero() ? "0" : fractionDigits(f);
  return text(out);
}

// The power is taken of the absolute value and inverted for a negative exponent: -2 gives 1/100.
Rational tenTo(std::int64_t z) {
  Integer p = Integer::pow(10, static_cast<std::uint64_t>(z < 0 ? -z : z));
  return z < 0 ? Rational(1, p) : Rational(p, 1);
}

Doc rationalLit(Precedence p, const Rational& r) {
  // Once the fives and twos are divided out, 1 is left exactly when the number has a finite
  // decimal form. The zero tests stop the loops from spinning on a zero denominator.
  Integer q = r.denominator();
  while (!q.isZero() && Integer::rem(q, 5).isZero()) q = Integer::quot(q, 5);
  while (!q.isZero() && Integer::rem(q, 2).isZero()) q = Integer::quot(q, 2);
  bool negative = r.numerator().signum() < 0;
  // A value such as 1/3 prints as the division "1 / 3", which needs parentheses at any tighter
  // precedence, negative or not.
  if (q != Integer(1)) {
    static const Doc slash = char_(U'/');
    return parensIf(p > noPrec, besideSpace(besideSpace(integer(r.numerator()), slash), integer(r.denominator())));
  }
  // Zero is settled here because its logarithm below would not be finite.
  if (r.numerator().isZero()) return decimalText(r);
  // The decimal exponent, underestimated a little; beyond the range of
  // doubles it comes from the decimal lengths of numerator and denominator.
  double d = std::fabs(r.toDouble());
  std::int64_t z;
  if (std::isfinite(d) && d > 0)
    z = static_cast<std::int64_t>(std::log(d) / std::log(10.0) * 0.9999999);
  else
    z = decimalLength(r.numerator()) - decimalLength(r.denominator());
  // Middle-sized values print without an exponent. 100000000 gives about 7.9999992, cut to 7, and
  // so still prints plainly; 150000000 gives 8 and becomes "1.5e8".
  if (z >= -1 && z <= 7) return parensIf(p > noPrec && negative, decimalText(r));
  bool small = Integer::abs(r.numerator()) < r.denominator();
  // Below 1 the value is scaled by ten and the exponent lowered to match. For 1/1000, z is -2, r1
  // is 1/100 and z1 is -3, so the quotient is 1 and the text "1e-3".
  Rational r1 = small ? r * Rational(10, 1) : r;
  std::int64_t z1 = small ? z - 1 : z;
  Rational quotient = r1 / tenTo(z);
  Integer n = Integer::quot(quotient.numerator(), quotient.denominator());
  Rational f = quotient - Rational(n, 1);
  std::string out = (negative && n.isZero()) ? "-" : "";
  out += n.toString();
  if (!f.numerator().isZero()) {
    out += '.';
    out += fractionDigits(f);
  }
  out += 'e';
  out += std::to_string(z1);
  return parensIf(p > noPrec && negative, text(out));
}

}  // namespace

// Negative numbers get parentheses when the precedence is tighter than noPrec, and the hash marks
// go inside them, as in "(-3#)".
Doc pprLit(Precedence p, const S::Lit& l) {
  static const Doc hash = char_(U'#'), hash2 = t("##");
  if (auto c = l.as<S::CharL>()) return charLit(c->c);
  if (auto s = l.as<S::StringL>()) return pprString(s->s);
  if (auto i = l.as<S::IntegerL>()) return parensIf(p > noPrec && i->n.signum() < 0, integer(i->n));
  if (auto r = l.as<S::RationalL>()) return rationalLit(p, r->r);
  if (auto i = l.as<S::IntPrimL>()) return parensIf(p > noPrec && i->n.signum() < 0, beside(integer(i->n), hash));
  if (auto w = l.as<S::WordPrimL>()) return beside(integer(w->n), hash2);
  if (auto f = l.as<S::FloatPrimL>()) {
    std::string out;
    // Shown at precedence 0, so that parentheses come from the next line and enclose the hash too.
    platform::showFloat(out, 0, f->r.toFloat());
    return parensIf(p > noPrec && f->r.numerator().signum() < 0, beside(text(out), hash));
  }
  if (auto f = l.as<S::DoublePrimL>()) {
    std::string out;
    platform::showDouble(out, 0, f->r.toDouble());
    return parensIf(p > noPrec && f->r.numerator().signum() < 0, beside(text(out), hash2));
  }
  if (auto s = l.as<S::StringPrimL>()) return beside(pprString(bytesToString(s->bytes)), hash);
  if (l.is<S::BytesPrimL>()) return pprString(U"<binary data>");
  // What is left is taken to be a CharPrimL without a test, so a new kind of literal needs its own
  // case above.
  return beside(charLit(l.as<S::CharPrimL>()->c), hash);
}
Doc ppr(const S::Lit& l) { return pprLit(noPrec, l); }

Doc pprString(const std::u32string& s) {
  std::vector<Doc> lines;
  std::string line = "\"";
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Splits after a newline inside the string, using a string gap: the line ends in an escaped
    // newline and a backslash, and the next one opens with a backslash. A newline at the very end
    // does not split and is escaped with the tail.
    if (s[i] == U'\n' && i + 1 < s.size()) {
      platform::showLiteralChars(line, std::u32string_view(s).substr(start, i - start), U'"');
      line += "\\n\\";
      lines.push_back(text(line));
      line.assign(1, '\\');
      start = i + 1;
    }
  }
  // The rest after the last split; an empty string reaches this with nothing added and gives a
  // bare pair of quotes.
  platform::showLiteralChars(line, std::u32string_view(s).substr(start), U'"');
  line += '"';
  lines.push_back(text(line));
  return vcat(std::move(lines));
}

std::u32string bytesToString(const std::vector<std::uint8_t>& bytes) {
  // Each byte becomes one character from 0 to 255, with no decoding.
  return std::u32string(bytes.begin(), bytes.end());
}

Doc showtextl(S::Callconv c) { return text(S::lowerName(c)); }
Doc showtextl(S::Safety s) { return text(S::lowerName(s)); }

}  // namespace Language::Haskell::Quillet::Ppr
