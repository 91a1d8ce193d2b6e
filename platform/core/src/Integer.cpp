// Unbounded integers: an inline 64-bit case, GMP beyond it.
#include "BigInt.hpp"

#include <platform/Error.hpp>
#include <platform/Integer.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace platform {

namespace detail {

BigInt* BigInt::allocate(mp_size_t alloc) {
  void* p = std::malloc(sizeof(BigInt) + static_cast<std::size_t>(alloc) * sizeof(mp_limb_t));
  if (!p) throw std::bad_alloc();
  auto* b = static_cast<BigInt*>(p);
  ::new (&b->count) std::atomic<std::uint32_t>(1);
  b->size = 0;
  b->alloc = static_cast<std::int32_t>(alloc);
  return b;
}

void BigInt::deallocate(const BigInt* b) noexcept { std::free(const_cast<BigInt*>(b)); }

void retain(const BigInt* b) noexcept { b->count.fetch_add(1, std::memory_order_relaxed); }

void release(const BigInt* b) noexcept {
  // A sole owner needs no atomic read-modify-write: nobody else can add a reference.
  if (b->count.load(std::memory_order_acquire) == 1 || b->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
    BigInt::deallocate(b);
}

Integer fromMpz(mpz_srcptr z) {
  if (mpz_fits_slong_p(z)) return Integer(static_cast<std::int64_t>(mpz_get_si(z)));
  const mp_size_t n = mpz_size(z);
  BigInt* b = BigInt::allocate(n);
  std::memcpy(b->limbs(), mpz_limbs_read(z), static_cast<std::size_t>(n) * sizeof(mp_limb_t));
  b->size = static_cast<std::int32_t>(mpz_sgn(z) < 0 ? -n : n);
  return IntegerAccess::adopt(b);
}

}  // namespace detail

namespace {

using detail::BigInt;
using detail::IntegerAccess;
using detail::Mpz;

// Runs a GMP operation into a scratch value and keeps its result.
template <class F>
Integer bigOp(F&& f) {
  detail::TempMpz z;
  f(z.z);
  return detail::fromMpz(z.z);
}

// An operand as a sign and a magnitude, read in place.
struct Operand {
  const mp_limb_t* d;
  mp_size_t n;  // 0 for zero
  bool neg;
  mp_limb_t limb;  // the magnitude of a small value

  explicit Operand(const Integer& i) noexcept {
    if (const BigInt* b = i.big()) {
      d = b->limbs();
      n = b->length();
      neg = b->size < 0;
    } else {
      const std::int64_t v = i.small();
      limb = v < 0 ? 0 - static_cast<mp_limb_t>(v) : static_cast<mp_limb_t>(v);
      d = &limb;
      n = v != 0;
      neg = v < 0;
    }
  }
  Operand(const Operand&) = delete;
};

// The magnitude {d, n} (high limbs may be zero) with a sign, as an Integer;
// `b` holds the limbs and is consumed.
// Drops the zero high limbs of {d, n}; true, with the value in `v`, when the
// signed magnitude fits in an int64.
bool normalise(const mp_limb_t* d, mp_size_t& n, bool neg, std::int64_t& v) noexcept {
  while (n > 0 && d[n - 1] == 0) --n;
  if (n > 1) return false;
  const mp_limb_t m = n ? d[0] : 0;
  if (m > static_cast<mp_limb_t>(INT64_MAX) && !(neg && m == mp_limb_t{1} << 63)) return false;
  v = neg ? static_cast<std::int64_t>(0 - m) : static_cast<std::int64_t>(m);
  return true;
}

Integer finish(BigInt* b, mp_size_t n, bool neg) noexcept {
  std::int64_t v;
  if (normalise(b->limbs(), n, neg, v)) {
    BigInt::deallocate(b);
    return Integer(v);
  }
  b->size = static_cast<std::int32_t>(neg ? -n : n);
  return IntegerAccess::adopt(b);
}

// A value of up to 128 bits that does not fit in 64: one block of two limbs.
Integer fromWide(__int128 v) {
  const bool neg = v < 0;
  const auto m = neg ? 0 - static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
  BigInt* b = BigInt::allocate(2);
  b->limbs()[0] = static_cast<mp_limb_t>(m);
  b->limbs()[1] = static_cast<mp_limb_t>(m >> 64);
  return finish(b, 2, neg);
}

// Magnitudes up to this many limbs are added and subtracted here, longer ones by GMP.
constexpr mp_size_t shortLimbs = 4;

// |x| + |y| into r (room for max(nx, ny) + 1 limbs; r may be x or y); returns the limb count.
mp_size_t addMagnitudes(mp_limb_t* r, const mp_limb_t* x, mp_size_t nx, const mp_limb_t* y, mp_size_t ny) {
  if (nx < ny) {
    std::swap(x, y);
    std::swap(nx, ny);
  }
  if (nx > shortLimbs) {
    r[nx] = mpn_add(r, x, nx, y, ny);
    return nx + 1;
  }
  unsigned __int128 t = 0;
  mp_size_t i = 0;
  for (; i < ny; ++i) {
    t = static_cast<unsigned __int128>(x[i]) + y[i] + static_cast<mp_limb_t>(t >> 64);
    r[i] = static_cast<mp_limb_t>(t);
  }
  for (; i < nx; ++i) {
    t = static_cast<unsigned __int128>(x[i]) + static_cast<mp_limb_t>(t >> 64);
    r[i] = static_cast<mp_limb_t>(t);
  }
  r[nx] = static_cast<mp_limb_t>(t >> 64);
  return nx + 1;
}

// ||x| - |y|| into r (room for max(nx, ny) limbs; r may be x or y); sets
// `swapped` when |y| > |x|.
mp_size_t subMagnitudes(mp_limb_t* r, const mp_limb_t* x, mp_size_t nx, const mp_limb_t* y, mp_size_t ny,
                        bool& swapped) {
  const int c = nx != ny ? (nx < ny ? -1 : 1) : mpn_cmp(x, y, nx);
  swapped = c < 0;
  if (swapped) {
    std::swap(x, y);
    std::swap(nx, ny);
  }
  if (c == 0) return 0;
  if (nx > shortLimbs) {
    mpn_sub(r, x, nx, y, ny);
    return nx;
  }
  mp_limb_t borrow = 0;
  mp_size_t i = 0;
  for (; i < ny; ++i) {
    const mp_limb_t a = x[i], b = y[i];
    const mp_limb_t d = a - b - borrow;
    borrow = (a < b) || (a == b && borrow);
    r[i] = d;
  }
  for (; i < nx; ++i) {
    const mp_limb_t a = x[i];
    r[i] = a - borrow;
    borrow = a < borrow;
  }
  return nx;
}

// a + b, or a - b when `sub`, for operands of which one at least is large.
Integer addLarge(const Integer& a, const Integer& b, bool sub) {
  const Operand x(a), y(b);
  if (y.n == 0) return a;
  if (x.n == 0) return sub ? -b : b;
  const bool yneg = y.neg != sub;
  if (x.neg == yneg) {
    BigInt* r = BigInt::allocate(std::max(x.n, y.n) + 1);
    const mp_size_t n = addMagnitudes(r->limbs(), x.d, x.n, y.d, y.n);
    return finish(r, n, x.neg);
  }
  // One limb to spare, so that a later += in place seldom needs more room.
  BigInt* r = BigInt::allocate(std::max(x.n, y.n) + 1);
  bool swapped = false;
  const mp_size_t n = subMagnitudes(r->limbs(), x.d, x.n, y.d, y.n, swapped);
  return finish(r, n, swapped ? yneg : x.neg);
}

// |x| * |y| into r (room for nx + ny limbs, apart from both operands).
void mulMagnitudes(mp_limb_t* r, const mp_limb_t* x, mp_size_t nx, const mp_limb_t* y, mp_size_t ny) {
  if (nx < ny) {
    std::swap(x, y);
    std::swap(nx, ny);
  }
  if (ny == 1)
    r[nx] = mpn_mul_1(r, x, nx, y[0]);
  else if (x == y && nx == ny)
    mpn_sqr(r, x, nx);
  else
    mpn_mul(r, x, nx, y, ny);
}

[[noreturn]] void divideByZero() { raise("divide by zero"); }

}  // namespace

Integer Integer::fromUnsigned(std::uint64_t v) {
  BigInt* b = BigInt::allocate(1);
  b->limbs()[0] = v;
  return finish(b, 1, false);
}

Integer Integer::negate(const Integer& a) {
  if (!a.big_) return fromWide(-static_cast<__int128>(a.small_));
  const mp_size_t n = a.big_->length();
  BigInt* b = BigInt::allocate(n);
  std::memcpy(b->limbs(), a.big_->limbs(), static_cast<std::size_t>(n) * sizeof(mp_limb_t));
  return finish(b, n, a.big_->size > 0);
}

Integer::Raw Integer::add(const Integer& a, const Integer& b) {
  if (!a.big_ && !b.big_) return handOver(fromWide(static_cast<__int128>(a.small_) + b.small_));
  return handOver(addLarge(a, b, false));
}

Integer::Raw Integer::subtract(const Integer& a, const Integer& b) {
  if (!a.big_ && !b.big_) return handOver(fromWide(static_cast<__int128>(a.small_) - b.small_));
  return handOver(addLarge(a, b, true));
}

Integer::Raw Integer::multiply(const Integer& a, const Integer& b) {
  if (!a.big_ && !b.big_) return handOver(fromWide(static_cast<__int128>(a.small_) * b.small_));
  const Operand x(a), y(b);
  if (x.n == 0 || y.n == 0) return {0, nullptr};
  BigInt* r = BigInt::allocate(x.n + y.n);
  mulMagnitudes(r->limbs(), x.d, x.n, y.d, y.n);
  return handOver(finish(r, x.n + y.n, x.neg != y.neg));
}

Integer& Integer::addAssign(const Integer& o, bool sub) {
  BigInt* mine = IntegerAccess::mutableBig(*this);
  // In place only into unshared storage that is not also the other operand.
  if (mine && mine != o.big_ && mine->count.load(std::memory_order_acquire) == 1) {
    const Operand y(o);
    const mp_size_t nx = mine->length();
    const bool xneg = mine->size < 0;
    const bool yneg = y.neg != sub;
    if (y.n == 0) return *this;
    mp_size_t n;
    bool neg = xneg;
    if (xneg == yneg) {
      if (std::max(nx, y.n) + 1 > mine->alloc) return *this = addLarge(*this, o, sub);
      n = addMagnitudes(mine->limbs(), mine->limbs(), nx, y.d, y.n);
    } else {
      if (std::max(nx, y.n) > mine->alloc) return *this = addLarge(*this, o, sub);
      bool swapped = false;
      n = subMagnitudes(mine->limbs(), mine->limbs(), nx, y.d, y.n, swapped);
      if (swapped) neg = yneg;
    }
    std::int64_t v;
    if (normalise(mine->limbs(), n, neg, v))
      IntegerAccess::setSmall(*this, v);
    else
      mine->size = static_cast<std::int32_t>(neg ? -n : n);
    return *this;
  }
  return *this = Integer(sub ? subtract(*this, o) : add(*this, o));
}

Integer& Integer::multiplyAssign(const Integer& o) {
  BigInt* mine = IntegerAccess::mutableBig(*this);
  const Operand y(o);
  // The product cannot overlap its operands: copy this one aside when it is small enough.
  constexpr mp_size_t aside = 32;
  if (mine && mine != o.big_ && y.n > 0 && mine->count.load(std::memory_order_acquire) == 1 &&
      mine->length() <= aside && mine->length() + y.n <= mine->alloc) {
    mp_limb_t copy[aside];
    const mp_size_t nx = mine->length();
    std::memcpy(copy, mine->limbs(), static_cast<std::size_t>(nx) * sizeof(mp_limb_t));
    mulMagnitudes(mine->limbs(), copy, nx, y.d, y.n);
    mp_size_t n = nx + y.n;
    const bool neg = (mine->size < 0) != y.neg;
    std::int64_t v;
    if (normalise(mine->limbs(), n, neg, v))
      IntegerAccess::setSmall(*this, v);
    else
      mine->size = static_cast<std::int32_t>(neg ? -n : n);
    return *this;
  }
  return *this = Integer(multiply(*this, o));
}

bool Integer::equalBig(const Integer& a, const Integer& b) noexcept {
  if (!a.big_ || !b.big_) return false;  // the inline form is canonical
  if (a.big_->size != b.big_->size) return false;
  return mpn_cmp(a.big_->limbs(), b.big_->limbs(), a.big_->length()) == 0;
}

int Integer::compareBig(const Integer& a, const Integer& b) noexcept {
  // A large value lies beyond every small one, on the side of its sign.
  if (!b.big_) return a.big_->size < 0 ? -1 : 1;
  if (!a.big_) return b.big_->size < 0 ? 1 : -1;
  const std::int32_t sa = a.big_->size, sb = b.big_->size;
  if (sa != sb) return sa < sb ? -1 : 1;
  const int c = mpn_cmp(a.big_->limbs(), b.big_->limbs(), a.big_->length());
  return sa < 0 ? -c : c;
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
  detail::TempMpz z;
  if (mpz_set_str(z, s.c_str(), base) != 0) return std::nullopt;
  return detail::fromMpz(z);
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
  if (big_->size != 1) return std::nullopt;
  return big_->limbs()[0];
}

std::uint64_t Integer::wrapToUInt64() const noexcept {
  if (!big_) return static_cast<std::uint64_t>(small_);
  // The magnitude's low 64 bits, then two's complement for negative values.
  const std::uint64_t low = big_->limbs()[0];
  return big_->size < 0 ? ~low + 1 : low;
}

double Integer::toDouble() const noexcept {
  if (!big_) return static_cast<double>(small_);  // rounds to nearest, ties to even
  return Rational(*this).toDouble();
}

int Integer::signum() const noexcept {
  if (!big_) return (small_ > 0) - (small_ < 0);
  return big_->size < 0 ? -1 : 1;
}

bool Integer::isEven() const noexcept {
  if (!big_) return (small_ & 1) == 0;
  return (big_->limbs()[0] & 1) == 0;
}

std::uint64_t Integer::bitLength() const noexcept {
  if (isZero()) return 0;
  Mpz a(*this);
  return mpz_sizeinbase(a.get(), 2);
}

std::vector<std::uint8_t> Integer::magnitudeBytes() const {
  std::vector<std::uint8_t> out;
  if (!big_) {
    std::uint64_t m = small_ < 0 ? ~static_cast<std::uint64_t>(small_) + 1 : static_cast<std::uint64_t>(small_);
    for (; m != 0; m >>= 8) out.push_back(static_cast<std::uint8_t>(m & 0xFF));
    return out;
  }
  Mpz a(*this);
  out.resize((mpz_sizeinbase(a.get(), 2) + 7) / 8);
  std::size_t count = 0;
  mpz_export(out.data(), &count, -1, 1, 0, 0, a.get());
  out.resize(count);
  return out;
}

Integer Integer::fromMagnitudeBytes(const std::uint8_t* p, std::size_t n, bool negative) {
  return bigOp([&](mpz_ptr z) {
    mpz_import(z, n, -1, 1, 0, 0, p);
    if (negative) mpz_neg(z, z);
  });
}

bool Integer::testBit(std::uint64_t i) const noexcept {
  if (!big_) return i >= 63 ? small_ < 0 : ((small_ >> i) & 1) != 0;
  Mpz a(*this);
  return mpz_tstbit(a.get(), i) != 0;
}

std::string Integer::toString(int base) const {
  if (base < 2 || base > 36) raise("Integer::toString: base out of range");
  Mpz a(*this);
  std::string s(mpz_sizeinbase(a.get(), base) + 2, '\0');
  mpz_get_str(s.data(), base, a.get());
  s.resize(std::char_traits<char>::length(s.c_str()));
  return s;
}

std::pair<Integer, Integer> Integer::quotRem(const Integer& a, const Integer& b) {
  if (b.isZero()) divideByZero();
  if (a.isSmall() && b.isSmall() &&
      !(a.small() == std::numeric_limits<std::int64_t>::min() && b.small() == -1))
    return {Integer(a.small() / b.small()), Integer(a.small() % b.small())};
  Mpz x(a), y(b);
  detail::TempMpz q, r;
  mpz_tdiv_qr(q, r, x.get(), y.get());
  return {detail::fromMpz(q), detail::fromMpz(r)};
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
