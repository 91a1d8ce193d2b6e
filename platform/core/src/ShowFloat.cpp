// Floating-point values printed as the served language prints them.
//
// The digits come from free-format shortest-digit generation with exact
// integer arithmetic: the value v and the half-gaps to its neighbours are
// held as r/s, m+/s and m-/s, and digits are produced until the digits so
// far lie strictly inside the rounding interval. When both ends would accept
// the last digit, the one nearer to v wins and an exact tie goes up. This
// choice (and the open interval) is where the text can differ from
// std::to_chars: 1e23 prints as 9.999999999999999e22 here.
#include "BigInt.hpp"

#include <platform/Error.hpp>
#include <platform/Show.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

using Z = detail::TempMpz;

// Whether x <= s * 10^n, for an exponent n of either sign.
bool fitsBelowPower(mpz_srcptr x, mpz_srcptr s, long n) {
  Z t, p;
  mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(n >= 0 ? n : -n));
  if (n >= 0) {
    mpz_mul(t, s, p);
    return mpz_cmp(x, t) <= 0;
  }
  mpz_mul(t, x, p);
  return mpz_cmp(t, s) <= 0;
}

template <class F>
FloatDigits digitsOf(F value) {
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
  Z r, s, mUp, mDn;
  const bool narrowBelow = f == (std::uint64_t{1} << (precision - 1)) && e > minExp;
  mpz_set_ui(r, static_cast<unsigned long>(f));
  if (e >= 0) {
    Z be;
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

  // k: the least n with v + m+ <= 10^n, so that v = 0.d1d2... * 10^k.
  // The logarithm is within one of it; the exact tests settle it.
  Z high;
  mpz_add(high, r, mUp);
  long k = static_cast<long>(std::ceil(std::log10(static_cast<double>(v))));
  while (!fitsBelowPower(high, s, k)) ++k;
  while (fitsBelowPower(high, s, k - 1)) --k;

  if (k >= 0) {
    Z p;
    mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(k));
    mpz_mul(s, s, p);
  } else {
    Z p;
    mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(-k));
    mpz_mul(r, r, p);
    mpz_mul(mUp, mUp, p);
    mpz_mul(mDn, mDn, p);
  }

  FloatDigits out{{}, static_cast<int>(k)};
  Z d, t;
  for (;;) {
    mpz_mul_ui(r, r, 10);
    mpz_mul_ui(mUp, mUp, 10);
    mpz_mul_ui(mDn, mDn, 10);
    mpz_tdiv_qr(d, r, r, s);
    const int digit = static_cast<int>(mpz_get_ui(d));
    const bool low = mpz_cmp(r, mDn) < 0;
    mpz_add(t, r, mUp);
    const bool up = mpz_cmp(t, s) > 0;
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

// Fixed notation for 0 <= e <= 7, exponent notation otherwise.
void appendDigits(std::string& out, const FloatDigits& fd) {
  const auto& ds = fd.digits;
  const int e = fd.exponent;
  const auto digit = [&](std::size_t i) { return static_cast<char>('0' + ds[i]); };
  if (e >= 0 && e <= 7) {
    const auto whole = static_cast<std::size_t>(e);
    if (whole == 0) out += '0';
    for (std::size_t i = 0; i < whole; ++i) out += i < ds.size() ? digit(i) : '0';
    out += '.';
    if (ds.size() <= whole) out += '0';
    for (std::size_t i = whole; i < ds.size(); ++i) out += digit(i);
    return;
  }
  out += digit(0);
  out += '.';
  if (ds.size() == 1) out += '0';
  for (std::size_t i = 1; i < ds.size(); ++i) out += digit(i);
  out += 'e';
  showSigned(out, 0, e - 1);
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
  if (std::isinf(v))
    out += "Infinity";
  else
    appendDigits(out, digitsOf(v));
  if (paren) out += ')';
}

}  // namespace

FloatDigits floatToDigits(double v) { return digitsOf(v); }
FloatDigits floatToDigits(float v) { return digitsOf(v); }

void showDouble(std::string& out, int p, double v) { showReal(out, p, v); }
void showFloat(std::string& out, int p, float v) { showReal(out, p, v); }

}  // namespace platform
