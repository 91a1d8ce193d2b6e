// platform_functor: classes over type constructors.
#include "tour.hpp"

// guide: begin
#include <platform/Foldable.hpp>
#include <platform/ReadP.hpp>
#include <platform/Show.hpp>
#include <platform/State.hpp>

#include <cstdio>

int functorProgram() {
  using namespace platform;
  // traverse in the optional applicative: one failure fails the whole list.
  auto half = [](std::int64_t x) { return x % 2 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(x / 2); };
  std::printf("traverse half [2,4,6]: %s, [2,3]: %s\n", show(traverse(half, std::vector<std::int64_t>{2, 4, 6})).c_str(),
              show(traverse(half, std::vector<std::int64_t>{2, 3})).c_str());
  // liftA2 over lists: every combination.
  auto pairs = liftA2([](std::int64_t a, std::int64_t b) { return std::pair(a, b); }, std::vector<std::int64_t>{1, 2},
                      std::vector<std::int64_t>{3, 4});
  std::printf("every combination: %s\n", show(pairs).c_str());
  // A state monad loop of a million steps runs in constant stack.
  using S = Step<std::int64_t, std::int64_t>;
  auto sumTo = [](std::int64_t i) {
    return fmap([i](std::int64_t acc) { return i == 0 ? S(Right(acc)) : S(Left(i - 1)); },
                then(state::modify<std::int64_t>([i](std::int64_t acc) { return acc + i; }), state::get<std::int64_t>()));
  };
  std::printf("a million state steps in one loop: %s\n", show(evalState(loop(sumTo, 1000000), std::int64_t{0})).c_str());
  // The all-results parser.
  auto as = readp::run(readp::many(readp::char_(U'a')), U"aab");
  std::printf("many 'a' over \"aab\" has %zu results; stimes 3 \"ab\" = %s\n", as.size(),
              stimes(3, std::string("ab")).c_str());
  return 0;
}
// guide: end

void tourFunctor() {
  tourHeading("platform_functor", "classes over type constructors", "functor.cpp");
  functorProgram();
}
