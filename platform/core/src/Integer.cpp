// Unbounded integers: an inline 64-bit case, GMP beyond it.
#include "BigInt.hpp"

#include <platform/Error.hpp>
#include <platform/Integer.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace platform {

namespace {

using detail::BigInt;

// A temporary mpz view of any Integer: borrows the big value or holds the small one.
class Mpz {
 public:
  explicit Mpz(const Integer& i) {
    if (i.big()) {
      ptr_ = i.big()->z;
    } else {
      mpz_init_set_si(own_, i.small());
      owned_ = true;
      ptr_ = own_;
    }
  }
  ~Mpz() {
    if (owned_) mpz_clear(own_);
  }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  mpz_srcptr get() const { return ptr_; }

 private:
  mpz_t own_;
  mpz_srcptr ptr_ = nullptr;
  bool owned_ = false;
};

// Builds an Integer from a result held in a fresh BigInt, going back to the
// inline form when the value fits.
Integer fromBig(std::shared_ptr<BigInt> b) {
  if (mpz_fits_slong_p(b->z)) return Integer(static_cast<std::int64_t>(mpz_get_si(b->z)));
  return Integer(std::shared_ptr<const BigInt>(std::move(b)));
}

template <class F>
Integer bigOp(F&& f) {
  auto b = std::make_shared<BigInt>();
  f(b->z);
  return fromBig(std::move(b));
}

[[noreturn]] void divideByZero() { raise("divide by zero"); }

}  // namespace

Integer::Integer(std::shared_ptr<const detail::BigInt> big) noexcept : big_(std::move(big)) {}

Integer::Integer(std::uint64_t v) {
  if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    small_ = static_cast<std::int64_t>(v);
  } else {
    *this = bigOp([&](mpz_ptr z) { mpz_import(z, 1, 1, sizeof v, 0, 0, &v); });
  }
}

std::optional<Integer> Integer::parse(std::string_view text) { return parse(text, 10); }

std::optional<Integer> Integer::parse(std::string_view text, int base) {
  if (base < 2 || base > 36) return std::nullopt;
  std::string s(text);
  std::size_t digits = s.size() > 0 && s[0] == '-' ? 1 : 0;
  if (digits == s.size()) return std::nullopt;
  for (std::size_t i = digits; i < s.size(); ++i) {
    char c = s[i];
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'z' ? c - 'a' + 10
            : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                   : 99;
    if (d >= base) return std::nullopt;
  }
  auto b = std::make_shared<BigInt>();
  if (mpz_set_str(b->z, s.c_str(), base) != 0) return std::nullopt;
  return fromBig(std::move(b));
}

Integer Integer::fromDouble(double d) {
  if (!std::isfinite(d)) raise("Integer::fromDouble: not a finite number");
  if (d >= -9.2e18 && d <= 9.2e18) return Integer(static_cast<std::int64_t>(d));
  return bigOp([&](mpz_ptr z) { mpz_set_d(z, d); });
}

namespace {
[[noreturn]] void tooLarge(const char* op) {
  raise(std::string(op) + ": result too large (more than 2^32 bits)");
}
}  // namespace

Integer Integer::pow(const Integer& base, std::uint64_t e) {
  // |base| <= 1 gives 0, 1 or -1 whatever e; otherwise the result has about
  // e * log2|base| bits, refused beyond the bound before GMP allocates.
  if (const std::uint64_t bits = base.bitLength(); bits > 1) {
    const double log2Base =
        base.isSmall() ? std::log2(std::fabs(static_cast<double>(base.small()))) : static_cast<double>(bits - 1);
    if (static_cast<double>(e) * log2Base > static_cast<double>(kMaxBits)) tooLarge("Integer.pow");
  }
  Mpz a(base);
  return bigOp([&](mpz_ptr z) { mpz_pow_ui(z, a.get(), e); });
}

bool Integer::fitsUInt64() const noexcept { return toUInt64().has_value(); }

std::optional<std::int64_t> Integer::toInt64() const noexcept {
  if (big_) return std::nullopt;
  return small_;
}

std::optional<std::uint64_t> Integer::toUInt64() const noexcept {
  if (!big_) {
    if (small_ < 0) return std::nullopt;
    return static_cast<std::uint64_t>(small_);
  }
  if (mpz_sgn(big_->z) < 0 || mpz_sizeinbase(big_->z, 2) > 64) return std::nullopt;
  return wrapToUInt64();
}

std::uint64_t Integer::wrapToUInt64() const noexcept {
  if (!big_) return static_cast<std::uint64_t>(small_);
  std::uint64_t low = 0;
  std::size_t count = 0;
  // Magnitude's low 64 bits, then two's complement for negative values.
  mpz_t t;
  mpz_init(t);
  mpz_tdiv_r_2exp(t, big_->z, 64);
  mpz_abs(t, t);
  mpz_export(&low, &count, -1, sizeof low, 0, 0, t);
  mpz_clear(t);
  if (count == 0) low = 0;
  return mpz_sgn(big_->z) < 0 ? ~low + 1 : low;
}

double Integer::toDouble() const noexcept {
  if (!big_) return static_cast<double>(small_);  // rounds to nearest, ties to even
  return Rational(*this).toDouble();
}

int Integer::signum() const noexcept {
  if (!big_) return (small_ > 0) - (small_ < 0);
  return mpz_sgn(big_->z);
}

bool Integer::isEven() const noexcept {
  if (!big_) return (small_ & 1) == 0;
  return mpz_even_p(big_->z);
}

std::uint64_t Integer::bitLength() const noexcept {
  if (isZero()) return 0;
  Mpz a(*this);
  return mpz_sizeinbase(a.get(), 2);
}

bool Integer::testBit(std::uint64_t i) const noexcept {
  if (!big_) return i >= 63 ? small_ < 0 : ((small_ >> i) & 1) != 0;
  return mpz_tstbit(big_->z, i) != 0;
}

std::string Integer::toString(int base) const {
  if (base < 2 || base > 36) raise("Integer::toString: base out of range");
  Mpz a(*this);
  std::string s(mpz_sizeinbase(a.get(), base) + 2, '\0');
  mpz_get_str(s.data(), base, a.get());
  s.resize(std::char_traits<char>::length(s.c_str()));
  return s;
}

Integer Integer::operator-() const {
  if (!big_ && small_ != std::numeric_limits<std::int64_t>::min()) return Integer(-small_);
  Mpz a(*this);
  return bigOp([&](mpz_ptr z) { mpz_neg(z, a.get()); });
}

Integer operator+(const Integer& a, const Integer& b) {
  std::int64_t r;
  if (a.isSmall() && b.isSmall() && !__builtin_add_overflow(a.small(), b.small(), &r)) return Integer(r);
  Mpz x(a), y(b);
  return bigOp([&](mpz_ptr z) { mpz_add(z, x.get(), y.get()); });
}

Integer operator-(const Integer& a, const Integer& b) {
  std::int64_t r;
  if (a.isSmall() && b.isSmall() && !__builtin_sub_overflow(a.small(), b.small(), &r)) return Integer(r);
  Mpz x(a), y(b);
  return bigOp([&](mpz_ptr z) { mpz_sub(z, x.get(), y.get()); });
}

Integer operator*(const Integer& a, const Integer& b) {
  std::int64_t r;
  if (a.isSmall() && b.isSmall() && !__builtin_mul_overflow(a.small(), b.small(), &r)) return Integer(r);
  Mpz x(a), y(b);
  return bigOp([&](mpz_ptr z) { mpz_mul(z, x.get(), y.get()); });
}

std::pair<Integer, Integer> Integer::quotRem(const Integer& a, const Integer& b) {
  if (b.isZero()) divideByZero();
  if (a.isSmall() && b.isSmall() &&
      !(a.small() == std::numeric_limits<std::int64_t>::min() && b.small() == -1))
    return {Integer(a.small() / b.small()), Integer(a.small() % b.small())};
  Mpz x(a), y(b);
  auto q = std::make_shared<BigInt>();
  auto r = std::make_shared<BigInt>();
  mpz_tdiv_qr(q->z, r->z, x.get(), y.get());
  return {fromBig(std::move(q)), fromBig(std::move(r))};
}

std::pair<Integer, Integer> Integer::divMod(const Integer& a, const Integer& b) {
  auto [q, r] = quotRem(a, b);
  if (!r.isZero() && (r.signum() != b.signum())) return {q - Integer(1), r + b};
  return {q, r};
}

Integer Integer::quot(const Integer& a, const Integer& b) { return quotRem(a, b).first; }
Integer Integer::rem(const Integer& a, const Integer& b) { return quotRem(a, b).second; }
Integer Integer::div(const Integer& a, const Integer& b) { return divMod(a, b).first; }
Integer Integer::mod(const Integer& a, const Integer& b) { return divMod(a, b).second; }

Integer Integer::gcd(const Integer& a, const Integer& b) {
  if (a.isSmall() && b.isSmall() && a.small() != std::numeric_limits<std::int64_t>::min() &&
      b.small() != std::numeric_limits<std::int64_t>::min()) {
    std::int64_t x = a.small() < 0 ? -a.small() : a.small();
    std::int64_t y = b.small() < 0 ? -b.small() : b.small();
    while (y != 0) x = std::exchange(y, x % y);
    return Integer(x);
  }
  Mpz x(a), y(b);
  return bigOp([&](mpz_ptr z) { mpz_gcd(z, x.get(), y.get()); });
}

Integer Integer::abs(const Integer& a) { return a.signum() < 0 ? -a : a; }

Integer Integer::shiftLeft(const Integer& a, std::int64_t n) {
  if (n < 0) {
    // Any count of at least 64 bits more than the value has gives 0 or -1,
    // so the least count, whose negation overflows, shifts by its successor.
    return shiftRight(a, n == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -n);
  }
  if (a.isZero()) return a;
  if (static_cast<std::uint64_t>(n) > kMaxBits || a.bitLength() + static_cast<std::uint64_t>(n) > kMaxBits)
    tooLarge("Integer.shiftLeft");
  Mpz x(a);
  return bigOp([&](mpz_ptr z) { mpz_mul_2exp(z, x.get(), static_cast<mp_bitcnt_t>(n)); });
}

Integer Integer::shiftRight(const Integer& a, std::int64_t n) {
  if (n < 0) {
    if (n == std::numeric_limits<std::int64_t>::min()) {
      if (a.isZero()) return a;
      tooLarge("Integer.shiftRight");
    }
    return shiftLeft(a, -n);
  }
  if (a.isSmall()) return Integer(n >= 63 ? (a.small() < 0 ? -1 : 0) : a.small() >> n);
  Mpz x(a);
  return bigOp([&](mpz_ptr z) { mpz_fdiv_q_2exp(z, x.get(), static_cast<mp_bitcnt_t>(n)); });
}

Integer Integer::bitAnd(const Integer& a, const Integer& b) {
  if (a.isSmall() && b.isSmall()) return Integer(a.small() & b.small());
  Mpz x(a), y(b);
  return bigOp([&](mpz_ptr z) { mpz_and(z, x.get(), y.get()); });
}
Integer Integer::bitOr(const Integer& a, const Integer& b) {
  if (a.isSmall() && b.isSmall()) return Integer(a.small() | b.small());
  Mpz x(a), y(b);
  return bigOp([&](mpz_ptr z) { mpz_ior(z, x.get(), y.get()); });
}
Integer Integer::bitXor(const Integer& a, const Integer& b) {
  if (a.isSmall() && b.isSmall()) return Integer(a.small() ^ b.small());
  Mpz x(a), y(b);
  return bigOp([&](mpz_ptr z) { mpz_xor(z, x.get(), y.get()); });
}

bool operator==(const Integer& a, const Integer& b) noexcept {
  if (a.isSmall() != b.isSmall()) return false;  // the inline form is canonical
  if (a.isSmall()) return a.small() == b.small();
  return mpz_cmp(a.big()->z, b.big()->z) == 0;
}

std::strong_ordering operator<=>(const Integer& a, const Integer& b) noexcept {
  if (a.isSmall() && b.isSmall()) return a.small() <=> b.small();
  Mpz x(a), y(b);
  int c = mpz_cmp(x.get(), y.get());
  return c <=> 0;
}

// ---- Rational ----------------------------------------------------------

Rational::Rational(Integer n, Integer d) {
  if (d.isZero()) raise("Ratio has zero denominator");
  if (d.signum() < 0) {
    n = -n;
    d = -d;
  }
  Integer g = Integer::gcd(n, d);
  if (!(g == Integer(1))) {
    n = Integer::quot(n, g);
    d = Integer::quot(d, g);
  }
  num_ = std::move(n);
  den_ = std::move(d);
}

Rational Rational::fromDouble(double d) {
  if (!std::isfinite(d)) raise("Rational::fromDouble: not a finite number");
  int e = 0;
  double m = std::frexp(d, &e);  // d = m * 2^e, 0.5 <= |m| < 1
  auto mant = static_cast<std::int64_t>(std::ldexp(m, 53));
  e -= 53;
  Integer n(mant);
  if (e >= 0) return Rational(Integer::shiftLeft(n, e));
  return Rational(n, Integer::shiftLeft(Integer(1), -e));
}

namespace {

// n / d (d > 0) rounded to the nearest value of a binary format with
// `precision` mantissa bits whose least subnormal is 2^minExp; ties go to
// the even mantissa. The result is M * 2^ue with M <= 2^precision.
double roundQuotient(mpz_srcptr n, mpz_srcptr d, int precision, long minExp) {
  const int sign = mpz_sgn(n);
  if (sign == 0) return 0.0;
  mpz_t a, q, rem;
  mpz_init(a);
  mpz_init(q);
  mpz_init(rem);
  mpz_abs(a, n);
  // Scale so that the quotient carries at least precision + 2 bits.
  const long sh = precision + 3 - (static_cast<long>(mpz_sizeinbase(a, 2)) -
                                   static_cast<long>(mpz_sizeinbase(d, 2)));
  if (sh >= 0)
    mpz_mul_2exp(a, a, static_cast<mp_bitcnt_t>(sh));
  mpz_t dd;
  mpz_init_set(dd, d);
  if (sh < 0) mpz_mul_2exp(dd, dd, static_cast<mp_bitcnt_t>(-sh));
  mpz_tdiv_qr(q, rem, a, dd);
  const bool sticky = mpz_sgn(rem) != 0;
  const long bits = static_cast<long>(mpz_sizeinbase(q, 2));
  long ue = bits - sh - precision;  // exponent of the last mantissa bit
  if (ue < minExp) ue = minExp;
  const long drop = ue + sh;  // >= 2
  const bool half = mpz_tstbit(q, static_cast<mp_bitcnt_t>(drop - 1)) != 0;
  const bool below = sticky || mpz_scan1(q, 0) < static_cast<mp_bitcnt_t>(drop - 1);
  mpz_fdiv_q_2exp(q, q, static_cast<mp_bitcnt_t>(drop));
  if (half && (below || mpz_odd_p(q))) mpz_add_ui(q, q, 1);
  // q has at most precision + 1 bits, so it converts exactly.
  const double m = mpz_get_d(q);
  mpz_clear(a);
  mpz_clear(q);
  mpz_clear(rem);
  mpz_clear(dd);
  const double r = std::ldexp(m, static_cast<int>(std::clamp(ue, -100000L, 100000L)));
  return sign < 0 ? -r : r;
}

}  // namespace

double Rational::toDouble() const noexcept {
  Mpz n(num_), d(den_);
  return roundQuotient(n.get(), d.get(), std::numeric_limits<double>::digits,
                       std::numeric_limits<double>::min_exponent - std::numeric_limits<double>::digits);
}

float Rational::toFloat() const noexcept {
  Mpz n(num_), d(den_);
  // The rounded value is exact in double; narrowing keeps it (or overflows to infinity).
  return static_cast<float>(roundQuotient(n.get(), d.get(), std::numeric_limits<float>::digits,
                                          std::numeric_limits<float>::min_exponent -
                                              std::numeric_limits<float>::digits));
}

Rational Rational::operator-() const { return Rational(Normalised{}, -num_, den_); }

Rational operator+(const Rational& a, const Rational& b) {
  return Rational(a.num_ * b.den_ + b.num_ * a.den_, a.den_ * b.den_);
}
Rational operator-(const Rational& a, const Rational& b) {
  return Rational(a.num_ * b.den_ - b.num_ * a.den_, a.den_ * b.den_);
}
Rational operator*(const Rational& a, const Rational& b) {
  return Rational(a.num_ * b.num_, a.den_ * b.den_);
}
Rational operator/(const Rational& a, const Rational& b) {
  if (b.num_.isZero()) raise("Ratio has zero denominator");
  return Rational(a.num_ * b.den_, a.den_ * b.num_);
}

std::strong_ordering operator<=>(const Rational& a, const Rational& b) {
  return a.num_ * b.den_ <=> b.num_ * a.den_;
}

}  // namespace platform
