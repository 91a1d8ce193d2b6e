// Builder computations nested very deep run and are freed in constant call
// depth, whichever combinators they are made of.
#include <Language/Haskell/Quillet/Lib.hpp>
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include <suite_test/SmallStack.hpp>

namespace deep_build_test {

namespace S = Language::Haskell::Quillet::Syntax;
namespace L = Language::Haskell::Quillet::Lib;

namespace {

const S::Name& xName() {
  static const S::Name n = S::mkName(U"x");
  return n;
}

// AppE (AppE (... x) x) x, n applications.
S::Exp spine(int n) {
  S::Exp e = S::VarE{xName()};
  for (int i = 0; i < n; ++i) e = S::AppE{e, S::VarE{xName()}};
  return e;
}

struct Chain {
  const char* name;
  std::function<S::Q<S::Exp>(const S::Q<S::Exp>&)> wrap;  // one more level around q
};

std::vector<Chain> chains() {
  const S::Exp x = S::VarE{xName()};
  return {
      {"appE", [](const S::Q<S::Exp>& q) { return L::appE(q, L::varE(xName())); }},
      {"fmap", [x](const S::Q<S::Exp>& q) { return S::fmap([x](S::Exp e) { return S::Exp(S::AppE{e, x}); }, q); }},
      {"bind",
       [x](const S::Q<S::Exp>& q) {
         return S::bind(q, [x](S::Exp e) { return S::pure(S::Exp(S::AppE{e, x})); });
       }},
      {"liftA2",
       [](const S::Q<S::Exp>& q) {
         return S::liftA2([](S::Exp e, S::Exp a) { return S::Exp(S::AppE{e, a}); }, q, L::varE(xName()));
       }},
      {"then", [](const S::Q<S::Exp>& q) { return S::then(S::pure(0), L::appE(q, L::varE(xName()))); }},
  };
}

void runChains(int n, std::size_t count) {
  const std::vector<Chain> cs = chains();
  const S::Exp want = spine(n);  // every chain's result
  for (std::size_t k = 0; k < count && k < cs.size(); ++k) {
    const Chain& c = cs[k];
    S::Q<S::Exp> q = L::varE(xName());
    for (int i = 0; i < n; ++i) q = c.wrap(q);
    EXPECT_TRUE(S::runQ(S::ioQuasi(), q) == want) << c.name;
  }  // q, a chain n computations deep, is freed here
}

TEST(DeepBuild, ShallowChainsBuildTheSpine) {
  for (int n : {0, 1, 5}) runChains(n, 99);
}

// The builders' chain (the first) a million deep; about a quarter of a
// minute under the sanitizers.
TEST(DeepBuild, AMillionLevelsOnTheDefaultStack) {
  std::thread([] { runChains(1000000, 1); }).join();
}

TEST(DeepBuild, AHundredThousandLevelsOnASmallStack) {
  suite_test::onSmallStack([] { runChains(100000, 99); });
}

// A failure deep inside reaches the runner, and everything is freed.
TEST(DeepBuild, AFailureDeepInsideReachesTheRunner) {
  S::Q<S::Exp> q = S::Q<S::Exp>([](S::Quasi&) -> S::Exp { throw std::runtime_error("deep failure"); });
  for (int i = 0; i < 100000; ++i) q = L::appE(q, L::varE(xName()));
  EXPECT_THROW(S::runQ(S::ioQuasi(), q), std::runtime_error);
}

}  // namespace

}  // namespace deep_build_test
