// fennis: monadic stream fusion.
#include "tour.hpp"

// guide: begin
#include <Data/Stream/Monadic.hpp>
#include <platform/Show.hpp>

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

int fennisProgram() {
  using namespace Data::Stream::Monadic;
  // Pure streams run in the box monad; a pipeline is fused into one loop.
  auto evens = filter([](std::int64_t x) { return x % 2 == 0; }, enumFromTo_int<BoxF>(1, 1000000));
  const std::int64_t sum = unBox(foldl_([](std::int64_t a, std::int64_t x) { return a + x; }, std::int64_t{0},
                                        map([](std::int64_t x) { return 3 * x; }, evens)));
  std::printf("3 x the even numbers up to a million add up to %lld\n", static_cast<long long>(sum));
  // An unfold, cut short with take, zipped with a range.
  using P = std::pair<std::int64_t, std::int64_t>;
  auto fib = unfoldr<BoxF>([](const P& p) { return std::optional(std::pair(p.first, P{p.second, p.first + p.second})); },
                           P{0, 1});
  std::printf("%s\n", platform::show(unBox(toList(zip(enumFromTo_int<BoxF>(1, 10), take(10, fib))))).c_str());
  // In the optional monad, the first empty result stops the whole fold.
  auto checkedSum = [](std::vector<std::int64_t> xs) {
    return foldlM([](std::int64_t a, std::int64_t x) { return x < 0 ? std::optional<std::int64_t>() : std::optional(a + x); },
                  std::int64_t{0}, fromList<platform::MaybeF>(std::move(xs)));
  };
  std::printf("%s %s\n", platform::show(checkedSum({1, 2, 3})).c_str(), platform::show(checkedSum({1, -2, 3})).c_str());
  // A partial consumer of an empty stream throws platform::Error.
  try {
    head(fromList<BoxF>(std::vector<std::int64_t>{}));
  } catch (const platform::Error& e) {
    std::printf("head: %s\n", e.text().c_str());
  }
  return 0;
}
// guide: end

void tourFennis() {
  tourHeading("fennis", "monadic stream fusion", "fennis.cpp");
  fennisProgram();
}
