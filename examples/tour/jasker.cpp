// jasker: exact decimals in scientific notation.
#include "tour.hpp"

// guide: begin
#include <Data/Scientific.hpp>

#include <cstdio>
#include <string>

int jaskerProgram() {
  using namespace Data::Scientific;
  // Decimal text from outside: read exactly, never rounded.
  const Scientific price = platform::read<Scientific>(std::string_view("19.99"));
  const Scientific total = price * fromInteger(3) + scientific(5, -2);
  std::printf("3 x 19.99 + 0.05 = %s (fixed, 1 decimal: %s)\n", platform::show(total).c_str(),
              formatScientific(platform::FloatNotation::Fixed, 1, total).c_str());
  // A huge exponent is cheap to hold, compare and convert.
  const Scientific huge = platform::read<Scientific>(std::string_view("1e1000000000"));
  std::printf("1e1000000000 > 19.99? %s; as a double %g; fits in Int? %s\n", huge > price ? "yes" : "no",
              toRealFloat<double>(huge), toBoundedInteger<std::int64_t>(huge) ? "yes" : "no");
  // Quotients are exact or refused; repetends are found and undone.
  auto [third, index] = fromRationalRepetendUnlimited(platform::Rational(1, 7));
  std::printf("1/7 = %s with the digits from position %lld repeating; back: %s\n",
              platform::show(third).c_str(), static_cast<long long>(*index),
              platform::show(toRationalRepetend(third, *index)).c_str());
  return 0;
}
// guide: end

void tourJasker() {
  tourHeading("jasker", "exact decimals in scientific notation", "jasker.cpp");
  jaskerProgram();
}
