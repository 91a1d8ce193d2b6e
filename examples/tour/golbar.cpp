#include "tour.hpp"

#include <Data/Strict/Maybe.hpp>
#include <Data/Strict/These.hpp>
#include <System/IO/Strict.hpp>

#include <cstdio>
#include <ranges>
#include <string>
#include <vector>

void tourGolbar() {
  namespace M = Data::Strict::Maybe;
  namespace T = Data::Strict::These;
  const M::Maybe<std::int64_t> three = M::Just(std::int64_t{3});
  std::printf("[golbar] %s, read back %s, hash of Nothing %016llx\n", platform::show(M::Just(three)).c_str(),
              platform::show(platform::read<M::Maybe<std::int64_t>>("(Just (-4))")).c_str(),
              static_cast<unsigned long long>(platform::hash(M::Maybe<std::int64_t>())));

  // The lazy view walks an unbounded range only as far as it is asked.
  std::string firsts;
  for (std::int64_t x : M::mapMaybeView([](std::int64_t n) { return n % 7 == 0 ? M::Just(n) : M::Maybe<std::int64_t>(); },
                                        std::views::iota(std::int64_t{1}))) {
    firsts += std::to_string(x) + " ";
    if (x >= 21) break;
  }
  std::printf("[golbar] multiples of 7: %s\n", firsts.c_str());

  using E = platform::Either<int, std::string>;
  auto split = T::partitionEithersNE(platform::NonEmpty<E>{platform::Left(1), {platform::Right(std::string("two")),
                                                                                 platform::Left(3)}});
  std::printf("[golbar] partitionEithersNE: %zu lefts, %zu rights\n", split.here()->size(), split.there()->size());

  // A file read whole is closed again before the read returns.
  const char* path = "/tmp/golbar-tour.txt";
  {
    platform::Handle h = platform::Handle::open(path, platform::IOMode::Write);
    platform::hPutStr(h, U"stri\u0107t\n");
  }
  const std::u32string text = System::IO::Strict::readFile(U"/tmp/golbar-tour.txt");
  std::printf("[golbar] read %zu characters, then the file can be rewritten\n", text.size());
  std::remove(path);
}
