// Fixed-point arithmetic, text and reading.
#include <platform/Error.hpp>
#include <platform/Fixed.hpp>

namespace platform {

namespace {
// Built on first use and then shared, so the arithmetic below does not construct the Integer anew.
const Integer& res() {
  static const Integer r(Pico::resolution);
  return r;
}
}  // namespace

Pico Pico::fromRational(const Rational& r) {
  // Scaling before the division keeps the fraction: 1/2 becomes 10^12 div 2.
  return fromCount(Integer::div(r.numerator() * res(), r.denominator()));
}

Rational Pico::toRational() const { return Rational(units_, res()); }

// The product of two counts carries the scale twice, so one factor is divided out.
Pico operator*(const Pico& a, const Pico& b) { return Pico::fromCount(Integer::div(a.units_ * b.units_, res())); }

// The two scales would cancel, so the dividend is scaled once more first; otherwise 1 / 3 would
// give a count of 0.
Pico operator/(const Pico& a, const Pico& b) { return Pico::fromCount(Integer::div(a.units_ * res(), b.units_)); }

std::string showFixed(bool chopTrailingZeros, const Pico& x) {
  std::string out;
  if (x.count().signum() < 0) out.push_back('-');
  // Splitting the magnitude avoids flooring a negative count, which would turn -0.5 into whole -1
  // and fraction 0.5.
  auto [whole, frac] = Integer::divMod(Integer::abs(x.count()), res());
  out.append(whole.toString());
  std::string f = frac.toString();
  // The remainder is below 10^12, so it has at most twelve digits and the subtraction cannot wrap.
  // A remainder of 1 gets eleven zeros in front.
  f.insert(0, static_cast<std::size_t>(Pico::digits) - f.size(), '0');
  if (chopTrailingZeros) {
    while (!f.empty() && f.back() == '0') f.pop_back();
  }
  if (!f.empty()) {
    out.push_back('.');
    out.append(f);
  }
  return out;
}

namespace {

/// The value of a decimal number lexeme without exponent: digits, then
/// optionally a point and digits (cut to twelve).
std::optional<Pico> picoValue(const Lexeme& l) {
  if (l.kind != LexKind::Number) return std::nullopt;
  std::string whole, frac;
  bool point = false;
  for (char32_t c : l.text) {
    if (c >= U'0' && c <= U'9') {
      (point ? frac : whole) += static_cast<char>(c);
    } else if (c == U'.' && !point) {
      point = true;
    } else {
      return std::nullopt;  // exponents and other bases have no fixed-point reading
    }
  }
  if (whole.empty() || (point && frac.empty())) return std::nullopt;
  // Pads or cuts to twelve digits, so "1.5" becomes 1500000000000 units. The cut precedes any
  // negation, so extra digits of a negative number are dropped toward zero, not floored.
  frac.resize(Pico::digits, '0');
  std::optional<Integer> units = Integer::parse(whole + frac);
  if (!units) return std::nullopt;
  return Pico::fromCount(std::move(*units));
}

}  // namespace

Parses<Pico> readPico(int p, ReadCursor at) {
  return parens<Pico>(p, at, [](int p, ReadCursor c) {
    Parses<Pico> out;
    std::optional<Lexeme> l = lexToken(c);
    if (!l) return out;
    if (l->kind == LexKind::Symbol && l->text == U"-") {
      // A bare minus gives no parse in a tighter context.
      if (p > 6) return out;
      std::optional<Lexeme> m = lexToken(l->next);
      if (!m) return out;
      if (std::optional<Pico> v = picoValue(*m)) out.emplace_back(-*v, m->next);
      return out;
    }
    if (std::optional<Pico> v = picoValue(*l)) out.emplace_back(std::move(*v), l->next);
    return out;
  });
}

}  // namespace platform
