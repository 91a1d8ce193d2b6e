// ulbrin: fixed points of functors.
#include "tour.hpp"

// guide: begin
#include <Data/Fix.hpp>
#include <platform/Show.hpp>

#include <cstdio>
#include <optional>

int ulbrinProgram() {
  using platform::MaybeF;
  using N = Data::Fix::Fix<MaybeF>;  // the natural numbers: Nothing is zero, Just n its successor
  const N two = N(std::optional<N>(N(std::optional<N>(N(std::nullopt)))));
  std::printf("%s\n", platform::show(two).c_str());
  // A fold (cata) takes one layer at a time, its children already folded.
  auto count = [](const std::optional<std::int64_t>& l) { return l ? *l + 1 : std::int64_t{0}; };
  auto down = [](std::int64_t n) { return n == 0 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(n - 1); };
  std::printf("cata count two = %lld\n", static_cast<long long>(Data::Fix::cata(count, two)));
  // An unfold (ana) builds layers on demand; a million of them fold on a default stack.
  const N big = Data::Fix::ana(down, std::int64_t{1000000});
  std::printf("a million layers counted: %lld\n", static_cast<long long>(Data::Fix::cata(count, big)));
  // hylo unfolds and folds without building the structure.
  std::printf("hylo count down 42 = %lld\n", static_cast<long long>(Data::Fix::hylo(count, down, std::int64_t{42})));
  return 0;
}
// guide: end

void tourUlbrin() {
  tourHeading("ulbrin", "fixed points of functors", "ulbrin.cpp");
  ulbrinProgram();
}
