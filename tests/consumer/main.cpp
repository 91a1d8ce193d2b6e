// Uses each installed library once; exits non-zero on a wrong answer.
#include <platform/Integer.hpp>
#include <platform/Show.hpp>

#ifdef HAVE_KELVATH
#include <Text/EditDistance.hpp>
#endif

#include <cstdio>

int main() {
  int failures = 0;
  auto check = [&](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "consumer: %s failed\n", what);
      ++failures;
    }
  };
  check(platform::show(platform::Integer::pow(2, 64)) == "18446744073709551616", "platform_core");
#ifdef HAVE_KELVATH
  {
    using namespace Text::EditDistance;
    EditCosts::EditCosts costs = EditCosts::defaultEditCosts();
    check(levenshteinDistance(costs, U"saturday", U"sunday") == 3, "kelvath (unit costs)");
    costs.transpositionCosts = EditCosts::ConstantCost{5};
    check(restrictedDamerauLevenshteinDistance(costs, U"ab", U"ba") == 2, "kelvath (custom costs)");
  }
#endif
  if (failures == 0) std::puts("consumer: installed libraries work");
  return failures == 0 ? 0 : 1;
}
