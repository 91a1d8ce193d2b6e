// varnis: application and sequencing without a unit.
#include "tour.hpp"

// guide: begin
#include <Data/Functor/Bind/Class/Containers.hpp>

#include <cstdio>
#include <string>
#include <utility>

int varnisProgram() {
  namespace C = Data::Functor::Bind::Class;
  // Prices and stock by product: liftF2 keeps the products both maps know.
  auto prices = platform::ordmap::fromList<std::string, int>({{"apple", 3}, {"pear", 5}, {"plum", 2}});
  auto stock = platform::ordmap::fromList<std::string, int>({{"pear", 4}, {"plum", 10}, {"fig", 7}});
  auto worth = C::liftF2([](int price, int count) { return price * count; }, prices, stock);
  std::string shown;
  for (const auto& [name, value] : platform::ordmap::toAscList(worth))
    shown += (shown.empty() ? "" : ", ") + name + " " + std::to_string(value);
  std::printf("liftF2 over two maps: %s\n", shown.c_str());
  return 0;
}
// guide: end

void tourVarnis() {
  tourHeading("varnis", "application and sequencing without a unit", "varnis.cpp");
  varnisProgram();
}
