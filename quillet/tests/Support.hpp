// Helpers shared by the tests of the syntax records.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>

#include <platform/Show.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet_test {

inline Language::Haskell::Quillet::Syntax::Name nm(const char32_t* s) {
  return Language::Haskell::Quillet::Syntax::mkName(s);
}

template <class T>
std::string showAt(int p, const T& v) {
  std::string s;
  platform::showsPrec(s, p, v);
  return s;
}

// Checks that each value orders strictly before the next, and that ==, !=,
// <, > and <=> agree with that order.
template <class T>
void expectAscending(const std::vector<T>& xs) {
  for (std::size_t i = 0; i < xs.size(); ++i)
    for (std::size_t j = 0; j < xs.size(); ++j) {
      EXPECT_EQ(xs[i] == xs[j], i == j) << platform::show(xs[i]) << " vs " << platform::show(xs[j]);
      EXPECT_EQ(xs[i] != xs[j], i != j);
      EXPECT_EQ(xs[i] < xs[j], i < j) << platform::show(xs[i]) << " vs " << platform::show(xs[j]);
      EXPECT_EQ(xs[i] > xs[j], i > j);
      EXPECT_EQ((xs[i] <=> xs[j]) == 0, i == j);
    }
}

}  // namespace quillet_test
