// golbar: strict data types.
#include "tour.hpp"

// guide: begin
#include <Data/Strict/Classes.hpp>
#include <Data/Strict/Maybe.hpp>
#include <Data/Strict/These.hpp>
#include <System/IO/Strict.hpp>

#include <cstdio>
#include <ranges>
#include <string>
#include <vector>

int golbarProgram() {
  namespace M = Data::Strict::Maybe;
  namespace T = Data::Strict::These;
  const M::Maybe<std::int64_t> three = M::Just(std::int64_t{3});
  std::printf("%s, read back %s, hash of Nothing %016llx\n", platform::show(M::Just(three)).c_str(),
              platform::show(platform::read<M::Maybe<std::int64_t>>("(Just (-4))")).c_str(),
              static_cast<unsigned long long>(platform::hash(M::Maybe<std::int64_t>())));

  // The lazy view walks an unbounded range only as far as it is asked.
  std::string firsts;
  for (std::int64_t x : M::mapMaybeView([](std::int64_t n) { return n % 7 == 0 ? M::Just(n) : M::Maybe<std::int64_t>(); },
                                        std::views::iota(std::int64_t{1}))) {
    firsts += std::to_string(x) + " ";
    if (x >= 21) break;
  }
  std::printf("multiples of 7: %s\n", firsts.c_str());

  using E = platform::Either<int, std::string>;
  auto split = T::partitionEithersNE(platform::NonEmpty<E>{platform::Left(1), {platform::Right(std::string("two")),
                                                                                 platform::Left(3)}});
  std::printf("partitionEithersNE: %zu lefts, %zu rights\n", split.here()->size(), split.there()->size());

  // Strict sums and pairs print, read and convert like their lazy counterparts.
  namespace SE = Data::Strict::Either;
  namespace SP = Data::Strict::Tuple;
  const SE::Either<std::int64_t, std::int64_t> left = SE::Left{std::int64_t{-1}};
  const SP::Pair<std::int64_t, std::int64_t> pair{1, 2};
  std::printf("%s, %s, the first Right wins: %s, index of 1 :!: 1 in (0 :!: 0, 1 :!: 2): %lld\n",
              platform::show(left).c_str(), platform::show(SP::Pair{pair, std::int64_t{3}}).c_str(),
              platform::show(platform::combine(left, decltype(left)(SE::Right{std::int64_t{2}}))).c_str(),
              static_cast<long long>(platform::index(std::pair{SP::Pair<std::int64_t, std::int64_t>{0, 0},
                                                               SP::Pair<std::int64_t, std::int64_t>{1, 2}},
                                                     SP::Pair<std::int64_t, std::int64_t>{1, 1})));
  std::printf("back to the lazy pair: %s\n", platform::show(Data::Strict::Classes::toLazy(pair)).c_str());

  // A file read whole is closed again before the read returns.
  const char* path = "/tmp/golbar-tour.txt";
  {
    platform::Handle h = platform::Handle::open(path, platform::IOMode::Write);
    platform::hPutStr(h, U"stri\u0107t\n");
  }
  const std::u32string text = System::IO::Strict::readFile(U"/tmp/golbar-tour.txt");
  std::printf("read %zu characters, then the file can be rewritten\n", text.size());
  std::remove(path);
  return 0;
}
// guide: end

void tourGolbar() {
  tourHeading("golbar", "strict data types", "golbar.cpp");
  golbarProgram();
}
