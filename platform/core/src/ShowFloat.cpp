// Floating-point values printed as the served language prints them.
// Provisional: the digit generation below is replaced by the exact
// shortest-digits algorithm.
#include <platform/Show.hpp>

#include <charconv>
#include <cmath>

namespace platform {

namespace {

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
  F a = std::fabs(v);
  if (std::isinf(a)) {
    out += "Infinity";
  } else {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    out.append(buf, r.ptr);
  }
  if (paren) out += ')';
}

}  // namespace

void showDouble(std::string& out, int p, double v) { showReal(out, p, v); }
void showFloat(std::string& out, int p, float v) { showReal(out, p, v); }

}  // namespace platform
