// zandel: indexed maps, folds and traversals.
#include "tour.hpp"

// guide: begin
#include <Data/Functor/WithIndex/Instances.hpp>
#include <Data/HashMap/Strict.hpp>
#include <platform/Show.hpp>
#include <platform/Utf8.hpp>

#include <cstdio>
#include <optional>
#include <string>

int zandelProgram() {
  namespace M = Data::HashMap::Strict;
  const auto stock = M::fromList<std::u32string, std::int64_t>({{U"pear", 4}, {U"plum", 10}, {U"fig", 0}});
  // imap sees each key beside its value.
  const auto labelled = platform::imap(
      [](const std::u32string& k, std::int64_t n) { return platform::toUtf8(k) + "=" + std::to_string(n); }, stock);
  for (const std::string& entry : M::elems(labelled)) std::printf("%s ", entry.c_str());
  std::printf("\n");
  // The indexed folds visit the entries in map order.
  const std::string empty = platform::ifoldr(
      [](const std::u32string& k, std::int64_t n, std::string r) { return n == 0 ? platform::toUtf8(k) + " " + r : r; },
      std::string(), stock);
  std::printf("out of stock: %s\n", empty.c_str());
  // itraverse in the optional monad: one refusal refuses the whole map.
  auto checked = [](const std::u32string&, std::int64_t n) { return n > 0 ? std::optional<std::int64_t>(n) : std::nullopt; };
  std::printf("all in stock? %s\n", platform::itraverse(checked, stock) ? "yes" : "no");
  return 0;
}
// guide: end

void tourZandel() {
  tourHeading("zandel", "indexed maps, folds and traversals", "zandel.cpp");
  zandelProgram();
  std::printf("imap over a tagged value: %s\n",
              platform::show(platform::imap([](platform::Unit, std::int64_t x) { return x + 1; },
                                            platform::Tagged<char, std::int64_t>{1}))
                  .c_str());
}
