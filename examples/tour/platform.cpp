// platform_core and platform_reader: numbers, printing and reading values.
#include "tour.hpp"

// guide: begin
#include <platform/Integer.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>

#include <cstdio>

int platformProgram() {
  using namespace platform;
  Integer big = Integer::pow(Integer(2), 100);
  std::printf("2^100 = %s\n", big.toString().c_str());
  // Values print as data and read back.
  std::optional<std::pair<Integer, std::u32string>> v{{-big, U"caf\u00e9"}};
  std::printf("printed as data: %s\n", show(v).c_str());
  auto back = read<std::optional<std::pair<Integer, std::u32string>>>(show(v));
  std::printf("read back equal: %s\n", back == v ? "yes" : "no");
  std::printf("0.1 as a double: %s, 6 %% -4 as a rational: %s\n", show(0.1).c_str(),
              show(Rational(Integer(6), Integer(-4))).c_str());
  // Reading into a fixed-width type wraps as the served language's does: 300 as an Int8 is 44.
  auto xs = read<std::vector<std::int8_t>>(" [ 1, (-2), 300 ] ");
  std::printf("[1,(-2),300] as Int8 values: %s\n", show(xs).c_str());
  // Text that does not parse is a platform::Error.
  try {
    read<Integer>("12x");
  } catch (const Error& e) {
    std::printf("read \"12x\": %s\n", e.text().c_str());
  }
  return 0;
}
// guide: end

void tourPlatform() {
  tourHeading("platform_core and platform_reader", "numbers, printing and reading values", "platform.cpp");
  platformProgram();
  std::printf("1e23 and 1.0e-2f: %s, %s\n", platform::show(1e23).c_str(), platform::show(1.0e-2f).c_str());
}
