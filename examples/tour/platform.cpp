#include "tour.hpp"

#include <platform/Integer.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>

#include <cstdio>

void tourPlatform() {
  using namespace platform;
  Integer big = Integer::pow(Integer(2), 100);
  std::printf("[platform] 2^100 = %s\n", big.toString().c_str());
  std::optional<std::pair<Integer, std::u32string>> v{{-big, U"caf\u00e9"}};
  std::printf("[platform] printed as data: %s\n", show(v).c_str());
  std::printf("[platform] 0.1 as a double: %s, 6 %% -4 as a rational: %s\n", show(0.1).c_str(),
              show(Rational(Integer(6), Integer(-4))).c_str());
  auto back = read<std::optional<std::pair<Integer, std::u32string>>>(show(v));
  std::printf("[platform] read back equal: %s\n", back == v ? "yes" : "no");
  auto xs = read<std::vector<std::int8_t>>(" [ 1, (-2), 300 ] ");
  std::printf("[platform] [1,(-2),300] as Int8 values: %s\n", show(xs).c_str());
}
