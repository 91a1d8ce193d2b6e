// dulvey: re-bracketing and swapping two-argument constructors.
#include "tour.hpp"

// guide: begin
#include <Data/Bifunctor/Assoc.hpp>
#include <Data/Bifunctor/Swap.hpp>
#include <platform/Show.hpp>

#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

int dulveyProgram() {
  namespace A = Data::Bifunctor::Assoc;
  namespace S = Data::Bifunctor::Swap;
  // ((1, 'x'), "y") becomes (1, ('x', "y")) and back.
  const auto nested = std::pair(std::pair(std::int64_t{1}, U'x'), std::u32string(U"y"));
  const auto right = A::assoc(nested);
  std::printf("%s -> %s -> %s\n", platform::show(nested).c_str(), platform::show(right).c_str(),
              platform::show(A::unassoc(right)).c_str());
  // Either (Either a b) c: a Left (Right b) becomes Right (Left b).
  using E = platform::Either<platform::Either<std::int64_t, std::int64_t>, std::int64_t>;
  std::printf("%s\n", platform::show(A::assoc(E(platform::Left(platform::Either<std::int64_t, std::int64_t>(platform::Right(std::int64_t{2})))))).c_str());
  // swap exchanges a pair's parts, and the last two of a longer tuple.
  std::printf("%s %s\n", platform::show(S::swap(std::pair(std::int64_t{1}, U'x'))).c_str(),
              platform::show(S::swap(std::tuple(std::int64_t{1}, std::int64_t{2}, std::int64_t{3}))).c_str());
  return 0;
}
// guide: end

void tourDulvey() {
  tourHeading("dulvey", "associativity and swap of two-argument constructors", "dulvey.cpp");
  dulveyProgram();
}
