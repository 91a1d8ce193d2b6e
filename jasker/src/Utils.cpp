// The power table, magnitudes and decimal rounding.
#include "Internal.hpp"

#include <platform/Error.hpp>

#include <string>

namespace Utils {

using platform::Integer;

const std::array<Integer, 324>& expts10() {
  // Each entry from the one at half its index by one squaring.
  static const std::array<Integer, 324> table = [] {
    std::array<Integer, 324> t;
    t[0] = Integer(1);
    t[1] = Integer(10);
    // Steps by two so each pass fills a pair, and t[i / 2] is ready because i / 2 < i: for i = 6,
    // t[3] squared gives 10^6 and t[7] follows as 10^7. The last pass, i = 322, writes t[323], so
    // the size must stay even.
    for (std::size_t i = 2; i < 324; i += 2) {
      t[i] = t[i / 2] * t[i / 2];
      t[i + 1] = t[i] * Integer(10);
    }
    return t;
  }();
  return table;
}

namespace detail {

void negativeMagnitude(std::int64_t e) {
  platform::raise("Utils.magnitude: negative exponent " + std::to_string(e));
}

Integer integerMagnitude(std::int64_t e) {
  if (e < 0) negativeMagnitude(e);
  // Stays inside the table only while maxExpt is at most 324.
  if (e < maxExpt) return expts10()[static_cast<std::size_t>(e)];
  // Tested before pow10, so an oversized exponent is reported rather than computed.
  if (e > maxDigits) ::Data::Scientific::detail::tooManyDigits(e);
  return ::Data::Scientific::detail::pow10(e);
}

}  // namespace detail

std::pair<int, std::vector<int>> roundTo_f(std::int64_t n, bool even, const std::vector<int>& digits) {
  return ::Data::Scientific::detail::roundDigits(n, even, digits);
}

std::pair<int, std::vector<int>> roundTo(std::int64_t n, const std::vector<int>& digits) {
  auto [c, ds] = roundTo_f(n, true, digits);
  if (c == 0) return {0, std::move(ds)};
  if (c == 1) {
    // The carry becomes a new leading digit: {0, 0} with carry 1 becomes {1, 0, 0}.
    ds.insert(ds.begin(), 1);
    return {1, std::move(ds)};
  }
  platform::raise("roundTo: bad Value",
                  platform::CallSite{"error", ::Data::Scientific::packageId(), "Utils", "src/Utils", 31, 16, 31, 21});
}

}  // namespace Utils
