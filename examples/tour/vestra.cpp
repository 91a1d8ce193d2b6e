// vestra: splittable pseudo-random generators.
#include "tour.hpp"

// guide: begin
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix32.hpp>

#include <cstdio>

// Draws numbers by passing generators along: each call leaves its argument unchanged and returns
// the value with the next generator, so g still prints as the seeded state. Reusing an old
// generator would repeat its numbers.
int vestraProgram() {
  namespace SM = System::Random::SplitMix;
  const SM::SMGen g = SM::mkSMGen(0);
  auto [w, g1] = SM::nextWord64(g);
  auto [d, g2] = SM::nextDouble(g1);
  // The bound 6 is exclusive, so the draw is 0 to 5 and the print adds 1.
  auto [die, g3] = SM::bitmaskWithRejection64(6, g2);
  std::printf("%s: word %016llx, double %.6f, die %llu\n", platform::show(g).c_str(),
              static_cast<unsigned long long>(w), d, static_cast<unsigned long long>(die + 1));
  auto [left, right] = SM::splitSMGen(g3);
  std::printf("split into %s and %s\n", platform::show(left).c_str(), platform::show(right).c_str());
  // Unlike g, this one is not built from a fixed seed, so only a property of it is printed.
  const SM::SMGen fresh = SM::newSMGen();
  std::printf("a fresh generator has an odd gamma: %s\n", fresh.gamma & 1 ? "yes" : "no");
  std::printf("32-bit: %s\n", platform::show(System::Random::SplitMix32::mkSMGen(0)).c_str());
  return 0;
}
// guide: end

void tourVestra() {
  tourHeading("vestra", "splittable pseudo-random generators", "vestra.cpp");
  vestraProgram();
}
