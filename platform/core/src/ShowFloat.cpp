// Floating-point values printed as the served language prints them.
//
// The digits are the shortest ones that read back to the value: those inside
// its rounding interval, between the midpoints to its neighbours. A reader
// rounds a midpoint to the neighbour with the even significand, so the
// midpoints belong to the interval of an even significand and not to that
// of an odd one (1e23 is the midpoint below the double nearest to it, whose
// significand is even: it prints as 1.0e23). When two candidates of that
// length lie inside, the one nearer to the value wins and an exact tie goes
// up.
//
// Two ways reach those digits. The fast one scales the interval ends and the
// value by a power of ten taken from a table of 128-bit approximations, so
// that each becomes a 64-bit integer part and a 64-bit fraction known to
// within 2^-64, and strips decimal digits from the integer parts while a
// multiple of the next power of ten stays inside. Its only doubts are a
// scaled value that lies within the error of an integer or of one half and
// is not exactly there; those rare values go to the exact way: free-format
// digit generation with GMP, the value and the half-gaps held as r/s, m+/s
// and m-/s, producing digits until the digits so far lie inside.
#include "BigInt.hpp"

#include <platform/Error.hpp>
#include <platform/Show.hpp>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace platform {

namespace {

using Z = detail::TempMpz;

// The exact way's integers, kept per thread with the room they grew to: a
// value then costs no allocation (each of its steps would otherwise take
// and free a block per integer, and the integers grow a few times while
// the digits come).
struct ExactWork {
  Z r, s, mUp, mDn, high, d, t, p;
};

ExactWork& exactWork() {
  thread_local ExactWork work;
  return work;
}

// Whether x <= s * 10^n (x < s * 10^n when `strict`), for an exponent n of
// either sign; t and p are scratch.
bool fitsBelowPower(mpz_srcptr x, mpz_srcptr s, long n, bool strict, mpz_ptr t, mpz_ptr p) {
  mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(n >= 0 ? n : -n));
  int c;
  if (n >= 0) {
    mpz_mul(t, s, p);
    c = mpz_cmp(x, t);
  } else {
    mpz_mul(t, x, p);
    c = mpz_cmp(t, s);
  }
  return strict ? c < 0 : c <= 0;
}

template <class F>
FloatDigits exactDigits(F value) {
  if (!std::isfinite(value)) raise("floatToDigits: argument is not finite");
  const F v = std::fabs(value);
  if (v == 0) return {{0}, 0};

  constexpr int precision = std::numeric_limits<F>::digits;  // 53 or 24
  constexpr int minExp = std::numeric_limits<F>::min_exponent - precision;  // exponent of the least subnormal

  // v = f * 2^e with f < 2^precision; subnormals keep e = minExp.
  int e2 = 0;
  const F m = std::frexp(v, &e2);
  auto f = static_cast<std::uint64_t>(std::ldexp(m, precision));
  long e = e2 - precision;
  if (e < minExp) {
    f >>= (minExp - e);
    e = minExp;
  }

  // r/s = v, mUp/s = half the gap above v, mDn/s = half the gap below.
  // The gap below is half as wide when f is the least mantissa of its binade.
  // The interval holds its ends when f is even (see the top of the file).
  const bool closed = f % 2 == 0;
  ExactWork& w = exactWork();
  Z &r = w.r, &s = w.s, &mUp = w.mUp, &mDn = w.mDn, &d = w.d, &t = w.t, &p = w.p;
  const bool narrowBelow = f == (std::uint64_t{1} << (precision - 1)) && e > minExp;
  mpz_set_ui(r, static_cast<unsigned long>(f));
  if (e >= 0) {
    Z& be = p;
    mpz_ui_pow_ui(be, 2, static_cast<unsigned long>(e));
    mpz_mul(r, r, be);
    mpz_set(mDn, be);
    if (narrowBelow) {
      mpz_mul_2exp(r, r, 2);
      mpz_set_ui(s, 4);
      mpz_mul_2exp(mUp, be, 1);
    } else {
      mpz_mul_2exp(r, r, 1);
      mpz_set_ui(s, 2);
      mpz_set(mUp, be);
    }
  } else {
    if (narrowBelow) {
      mpz_mul_2exp(r, r, 2);
      mpz_set_ui(s, 1);
      mpz_mul_2exp(s, s, static_cast<mp_bitcnt_t>(2 - e));
      mpz_set_ui(mUp, 2);
      mpz_set_ui(mDn, 1);
    } else {
      mpz_mul_2exp(r, r, 1);
      mpz_set_ui(s, 1);
      mpz_mul_2exp(s, s, static_cast<mp_bitcnt_t>(1 - e));
      mpz_set_ui(mUp, 1);
      mpz_set_ui(mDn, 1);
    }
  }

  // k: the least n with v + m+ <= 10^n (< 10^n when the upper end is
  // inside), so that v = 0.d1d2... * 10^k. The logarithm is within one of
  // it; the exact tests settle it.
  Z& high = w.high;
  mpz_add(high, r, mUp);
  long k = static_cast<long>(std::ceil(std::log10(static_cast<double>(v))));
  while (!fitsBelowPower(high, s, k, closed, t, p)) ++k;
  while (fitsBelowPower(high, s, k - 1, closed, t, p)) --k;

  if (k >= 0) {
    mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(k));
    mpz_mul(s, s, p);
  } else {
    mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(-k));
    mpz_mul(r, r, p);
    mpz_mul(mUp, mUp, p);
    mpz_mul(mDn, mDn, p);
  }

  FloatDigits out{{}, static_cast<int>(k)};
  out.digits.reserve(std::numeric_limits<F>::max_digits10);
  for (;;) {
    mpz_mul_ui(r, r, 10);
    mpz_mul_ui(mUp, mUp, 10);
    mpz_mul_ui(mDn, mDn, 10);
    mpz_tdiv_qr(d, r, r, s);
    const int digit = static_cast<int>(mpz_get_ui(d));
    const bool low = closed ? mpz_cmp(r, mDn) <= 0 : mpz_cmp(r, mDn) < 0;
    mpz_add(t, r, mUp);
    const bool up = closed ? mpz_cmp(t, s) >= 0 : mpz_cmp(t, s) > 0;
    if (!low && !up) {
      out.digits.push_back(digit);
      continue;
    }
    if (low && up) {
      mpz_mul_2exp(t, r, 1);
      out.digits.push_back(mpz_cmp(t, s) < 0 ? digit : digit + 1);
    } else {
      out.digits.push_back(low ? digit : digit + 1);
    }
    return out;
  }
}

// ---- Fixed-width digits --------------------------------------------------

// 10^j ~ g * 2^beta with 2^127 <= g < 2^128, g rounded up, for every j the
// scaling below needs (both formats).
constexpr int minPow = -291, maxPow = 324;

struct Pow10 {
  std::uint64_t hi, lo;
  int beta;
};

struct Pow10Table {
  Pow10 entries[maxPow - minPow + 1];
  Pow10Table() {
    Z p, g, rem;
    for (int j = minPow; j <= maxPow; ++j) {
      mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(j < 0 ? -j : j));
      const long bits = static_cast<long>(mpz_sizeinbase(p, 2));
      long beta;
      if (j >= 0) {
        beta = bits - 128;
        if (beta <= 0) {
          mpz_mul_2exp(g, p, static_cast<mp_bitcnt_t>(-beta));
        } else {
          mpz_cdiv_q_2exp(g, p, static_cast<mp_bitcnt_t>(beta));
        }
      } else {
        const long b = 127 + bits;
        mpz_set_ui(g, 1);
        mpz_mul_2exp(g, g, static_cast<mp_bitcnt_t>(b));
        mpz_cdiv_q(g, g, p);
        beta = -b;
      }
      if (mpz_sizeinbase(g, 2) > 128) {  // rounded up to 2^128
        mpz_cdiv_q_2exp(g, g, 1);
        ++beta;
      }
      mpz_tdiv_r_2exp(rem, g, 64);
      Pow10& e = entries[j - minPow];
      e.lo = mpz_get_ui(rem);
      mpz_tdiv_q_2exp(rem, g, 64);
      e.hi = mpz_get_ui(rem);
      e.beta = static_cast<int>(beta);
    }
  }
};

const Pow10& pow10(int j) {
  static const Pow10Table table;
  return table.entries[j - minPow];
}

constexpr std::uint64_t pow5(int m) {
  std::uint64_t r = 1;
  while (m-- > 0) r *= 5;
  return r;
}

// x * 2^s * 10^j (x < 2^57, the result below 2^62) as an integer part and
// 64 fraction bits; the true value lies within (-2^-65, +2^-64) of it.
struct Scaled {
  std::uint64_t whole, frac;
};

inline Scaled scale(std::uint64_t x, const Pow10& p, int s) {
  using U = unsigned __int128;
  const U p0 = static_cast<U>(x) * p.lo;
  const U p1 = static_cast<U>(x) * p.hi;
  const U mid = (p0 >> 64) + static_cast<std::uint64_t>(p1);
  const auto w0 = static_cast<std::uint64_t>(p0);
  const auto w1 = static_cast<std::uint64_t>(mid);
  const auto w2 = static_cast<std::uint64_t>(p1 >> 64) + static_cast<std::uint64_t>(mid >> 64);
  const int t = -(s + p.beta) - 64;  // 57..64
  return {static_cast<std::uint64_t>(((static_cast<U>(w2) << 64) | w1) >> t),
          static_cast<std::uint64_t>(((static_cast<U>(w1) << 64) | w0) >> t)};
}

// Whether x * 2^s * 10^j is an integer.
inline bool integral(std::uint64_t x, int s, int j) {
  const int twos = std::countr_zero(x);
  if (j >= 0) return twos + s + j >= 0;
  if (-j > 27) return false;  // 5^28 exceeds every x
  return twos + s + j >= 0 && x % pow5(-j) == 0;
}

// floor(x * 2^s * 10^j); false when the approximation cannot tell.
inline bool floorOf(std::uint64_t x, const Pow10& p, int s, int j, std::uint64_t& floor, bool& exact,
                    std::uint64_t& frac) {
  const Scaled y = scale(x, p, s);
  constexpr std::uint64_t top = ~std::uint64_t{0};
  if (y.frac >= 2 && y.frac <= top - 2) {
    floor = y.whole;
    exact = false;
    frac = y.frac;
    return true;
  }
  if (!integral(x, s, j)) return false;
  floor = y.frac < 2 ? y.whole : y.whole + 1;
  exact = true;
  frac = 0;
  return true;
}

// The shortest digits as an integer m and a power of ten, |v| = m * 10^p;
// false for the values the exact way must settle.
bool fastDigits(std::uint64_t c, int e, bool narrowBelow, std::uint64_t& m, int& p10) {
  // In units of 2^s: v = 4c, the ends of the interval 4c - 2 (4c - 1 when
  // the gap below is narrow) and 4c + 2.
  const int s = e - 2;
  // q = floor(s log10 2), or one less: 10^q <= 2^s, so the scaled interval
  // is at least three units wide and the scaled values stay below 2^62.
  const int q = static_cast<int>(
      (static_cast<std::int64_t>(s) * (s >= 0 ? 1292913986LL : 1292913987LL)) >> 32);
  const int j = -q;
  const Pow10& p = pow10(j);

  std::uint64_t lo, hi, v, vFrac, unused;
  bool loExact, hiExact, vExact;
  if (!floorOf(4 * c - (narrowBelow ? 1 : 2), p, s, j, lo, loExact, unused)) return false;
  if (!floorOf(4 * c + 2, p, s, j, hi, hiExact, unused)) return false;
  if (!floorOf(4 * c, p, s, j, v, vExact, vFrac)) return false;
  // The integers inside are lo + 1 ... hi: an end that is an integer
  // belongs to the interval of an even significand only.
  const bool closed = c % 2 == 0;
  if (loExact && closed) --lo;
  if (hiExact && !closed) --hi;

  // Strip digits while a multiple of the next power of ten stays inside.
  int removed = 0;
  unsigned lastDigit = 0;
  while (hi / 10 > lo / 10) {
    hi /= 10;
    lo /= 10;
    lastDigit = static_cast<unsigned>(v % 10);
    v /= 10;
    ++removed;
  }
  const bool downInside = v > lo;
  const bool upInside = v + 1 <= hi;
  bool up;
  if (downInside && upInside) {
    if (removed > 0) {
      up = lastDigit >= 5;  // the removed part is at least one half: ties go up
    } else if (vExact) {
      up = false;
    } else {
      constexpr std::uint64_t half = std::uint64_t{1} << 63;
      if (vFrac >= half + 2)
        up = true;
      else if (vFrac <= half - 3)
        up = false;
      else if (integral(8 * c, s, j))
        up = true;  // exactly one half
      else
        return false;
    }
  } else {
    up = !downInside;
  }
  m = v + up;
  p10 = removed + q;
  return true;
}

// The shortest digits of |value| (finite, non-zero): |value| = m * 10^p.
template <class F>
void shortest(F value, std::uint64_t& m, int& p10) {
  constexpr int precision = std::numeric_limits<F>::digits;
  constexpr int minExp = std::numeric_limits<F>::min_exponent - precision;
  using Bits = std::conditional_t<sizeof(F) == 8, std::uint64_t, std::uint32_t>;
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  constexpr int fracBits = precision - 1;
  const std::uint64_t frac = bits & ((Bits{1} << fracBits) - 1);
  const int biased = static_cast<int>((bits >> fracBits) & ((Bits{1} << (sizeof(F) * 8 - 1 - fracBits)) - 1));
  const std::uint64_t c = biased == 0 ? frac : frac | (std::uint64_t{1} << fracBits);
  const int e = biased == 0 ? minExp : biased - 1 + minExp;
  const bool narrowBelow = frac == 0 && biased > 1;
  if (fastDigits(c, e, narrowBelow, m, p10)) return;
  const FloatDigits d = exactDigits(value);
  m = 0;
  for (int digit : d.digits) m = m * 10 + static_cast<std::uint64_t>(digit);
  p10 = d.exponent - static_cast<int>(d.digits.size());
}

template <class F>
FloatDigits digitsOf(F value) {
  if (!std::isfinite(value)) raise("floatToDigits: argument is not finite");
  if (value == 0) return {{0}, 0};
  std::uint64_t m;
  int p10;
  shortest(value, m, p10);
  char buf[24];
  const char* end = std::to_chars(buf, buf + sizeof buf, m).ptr;
  FloatDigits out{{}, static_cast<int>(end - buf) + p10};
  out.digits.reserve(static_cast<std::size_t>(end - buf));
  for (const char* c = buf; c != end; ++c) out.digits.push_back(*c - '0');
  return out;
}

// Fixed notation for 0 <= k <= 7, exponent notation otherwise, written
// straight from the digit string.
void appendDigits(std::string& out, std::uint64_t m, int p10) {
  char digits[24] = {};
  const auto n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, m).ptr - digits);
  const int k = n + p10;  // |v| = 0.d1 d2 ... dn * 10^k
  char buf[48];
  char* w = buf;
  if (k >= 0 && k <= 7) {
    if (k == 0) *w++ = '0';
    const int whole = k < n ? k : n;
    std::memcpy(w, digits, static_cast<std::size_t>(whole));
    w += whole;
    for (int i = n; i < k; ++i) *w++ = '0';
    *w++ = '.';
    if (n <= k) {
      *w++ = '0';
    } else {
      std::memcpy(w, digits + k, static_cast<std::size_t>(n - k));
      w += n - k;
    }
  } else {
    *w++ = digits[0];
    *w++ = '.';
    if (n == 1) {
      *w++ = '0';
    } else {
      std::memcpy(w, digits + 1, static_cast<std::size_t>(n - 1));
      w += n - 1;
    }
    *w++ = 'e';
    w = std::to_chars(w, buf + sizeof buf, k - 1).ptr;
  }
  out.append(buf, w);
}

template <class F>
void showReal(std::string& out, int p, F v) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  const bool neg = std::signbit(v);
  const bool paren = neg && p > 6;
  if (paren) out += '(';
  if (neg) out += '-';
  if (std::isinf(v)) {
    out += "Infinity";
  } else if (v == 0) {
    out += "0.0";
  } else if (const F a = neg ? -v : v; a < F(1e7) && a == static_cast<F>(static_cast<std::int32_t>(a))) {
    // A whole number below 10^7 prints in fixed notation, and its shortest
    // digits are its own: every other decimal of as few digits is at least
    // one away, far beyond half a unit in the last place here.
    char buf[16];
    char* w = std::to_chars(buf, buf + sizeof buf, static_cast<std::int32_t>(a)).ptr;
    *w++ = '.';
    *w++ = '0';
    out.append(buf, w);
  } else {
    std::uint64_t m;
    int p10;
    shortest(v, m, p10);
    appendDigits(out, m, p10);
  }
  if (paren) out += ')';
}

}  // namespace

FloatDigits floatToDigits(double v) { return digitsOf(v); }
FloatDigits floatToDigits(float v) { return digitsOf(v); }

namespace detail {
FloatDigits floatToDigitsExact(double v) { return exactDigits(v); }
FloatDigits floatToDigitsExact(float v) { return exactDigits(v); }
}  // namespace detail

void showDouble(std::string& out, int p, double v) { showReal(out, p, v); }
void showFloat(std::string& out, int p, float v) { showReal(out, p, v); }

}  // namespace platform
