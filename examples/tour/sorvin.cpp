// sorvin: distributive functors.
#include "tour.hpp"

// guide: begin
#include <Data/Distributive.hpp>
#include <platform/Show.hpp>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

int sorvinProgram() {
  namespace D = Data::Distributive;
  using Fn = std::function<std::int64_t(std::int64_t)>;
  // A list of functions of one argument is one function giving a list.
  const std::vector<Fn> probes{[](std::int64_t e) { return e + 1; }, [](std::int64_t e) { return e * 10; }};
  const auto both = D::distribute(probes);
  std::printf("at 3: %s, at 5: %s\n", platform::show(both(3)).c_str(), platform::show(both(5)).c_str());
  // collect maps first: each price becomes a function of the quantity.
  const auto totals = D::collect([](std::int64_t price) { return Fn([price](std::int64_t n) { return price * n; }); },
                                 std::vector<std::int64_t>{3, 5, 7});
  std::printf("the prices times 4: %s\n", platform::show(totals(4)).c_str());
  // An optional complex number becomes a complex number of optionals.
  const auto parts = D::distribute(std::optional(platform::Complex<std::int64_t>{1, 2}));
  std::printf("real part %s, imaginary part %s\n", platform::show(parts.realPart).c_str(),
              platform::show(parts.imagPart).c_str());
  return 0;
}
// guide: end

void tourSorvin() {
  tourHeading("sorvin", "distributive functors", "sorvin.cpp");
  sorvinProgram();
}
