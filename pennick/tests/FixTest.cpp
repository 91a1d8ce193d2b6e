// Fix: chains over Either, endless streams over pairs built layer by layer, text, long chains freed.
#include <Data/Bifunctor/Fix.hpp>

#include "Recording.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fix_test {

namespace X = Data::Bifunctor::Fix;
using platform::Either;
using platform::EitherF2;
using platform::PairF2;
using Chain = X::Fix<EitherF2, int>;
using Layer = Either<Chain, int>;
using Stream = X::Fix<PairF2, char32_t>;

Chain end(int x) { return X::In<EitherF2, int>(Layer(platform::Right(x))); }
Chain more(Chain c) { return X::In<EitherF2, int>(Layer(platform::Left(std::move(c)))); }
/// n Left layers around Right x, built without recursion.
Chain chain(int n, int x) {
  Chain c = end(x);
  for (int i = 0; i < n; ++i) c = more(std::move(c));
  return c;
}
/// The element of the layer at depth n (0: the outermost).
template <class T>
auto elementAt(T s, int n) {
  for (int i = 0; i < n; ++i) s = T(s.out().first);
  return s.out().second;
}

TEST(Fix, ChainsOverEither) {
  const Chain x = chain(2, 3);
  EXPECT_EQ(platform::fmap([](int v) { return v + 1; }, x), chain(2, 4));
  EXPECT_EQ(platform::toList(x), std::vector<int>{3});
  EXPECT_EQ(platform::length(x), 1);
  EXPECT_EQ(platform::sum(x), 3);
  EXPECT_FALSE(platform::null(x));
  const auto positive = [](int v) { return v > 0 ? std::optional<int>(v) : std::nullopt; };
  EXPECT_EQ((platform::traverse(positive, x)), std::optional(x));
  EXPECT_EQ(platform::traverse(positive, chain(2, 0)), std::nullopt);
  EXPECT_FALSE(platform::eq1(end(1), more(end(1))));
  EXPECT_TRUE(platform::eq1(chain(3, 1), chain(3, 1)));
  EXPECT_EQ(platform::compare(more(end(9)), end(1)), platform::Ordering::LT);  // Left before Right
  EXPECT_EQ(platform::compare1(more(end(9)), end(1)), platform::Ordering::LT);
  EXPECT_EQ(platform::compare1(chain(1, 2), chain(1, 1)), platform::Ordering::GT);
  EXPECT_TRUE(end(1) == end(1) && end(1) != end(2) && end(1) < end(2));
  // out of In v is v itself; the generic view is the layer
  const Layer v(platform::Right(5));
  EXPECT_EQ((X::In<EitherF2, int>(v).out()), v);
  using G = platform::generic::Generic<Chain>;
  EXPECT_EQ(G::to(G::from(x)), x);
}

TEST(Fix, TextsReadBack) {
  EXPECT_EQ(recording::shownAt(10, end(1)), "In {out = Right 1}");
  EXPECT_EQ(recording::shownAt(11, end(1)), "(In {out = Right 1})");
  EXPECT_EQ(platform::show(more(end(1))), "In {out = Left (In {out = Right 1})}");
  std::string lifted, lifted11;
  platform::showsPrec1(lifted, 0, more(end(1)));
  platform::showsPrec1(lifted11, 11, end(1));
  EXPECT_EQ(lifted, "In {out = Left (In {out = Right 1})}");
  EXPECT_EQ(lifted11, "(In {out = Right 1})");
  struct Case {
    std::string text;
    int d;
    std::optional<Chain> derived, lifted;
  };
  const std::string deep = [] {
    std::string t;
    for (int i = 0; i < 100000; ++i) t += "In {out = Left (";
    return t + "In {out = Right 1}" + std::string(100000, ')');
  }();
  const std::vector<Case> cases = {
      {"In {out = Right 1}", 0, end(1), end(1)},
      {"In {out = Right 1}", 11, end(1), std::nullopt},
      {"((In {out = Right 1}))", 11, end(1), end(1)},
      {"In {out = Left (In {out = Right 1})}", 0, more(end(1)), more(end(1))},
      // the argument of Left bare at 11: the derived reader only
      {"In {out = Left In {out = Right 1}}", 0, more(end(1)), std::nullopt},
      {"In {out Right 1}", 0, std::nullopt, std::nullopt},
      {deep, 0, std::nullopt, std::nullopt},  // past the reader's nesting limit: no parse
      {std::string(100000, '('), 0, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    auto d = recording::fullParses(c.text, [&](platform::ReadCursor at) { return platform::readsPrec<Chain>(c.d, at); });
    auto l = recording::fullParses(c.text, [&](platform::ReadCursor at) { return platform::readsPrec1<Chain>(c.d, at); });
    EXPECT_EQ(d, c.derived ? std::vector<Chain>{*c.derived} : std::vector<Chain>{}) << c.text.substr(0, 40) << c.d;
    EXPECT_EQ(l, c.lifted ? std::vector<Chain>{*c.lifted} : std::vector<Chain>{}) << c.text.substr(0, 40) << c.d;
  }
}

TEST(Fix, StreamsOverPairsAreBuiltWhenReached) {
  const Stream xs = platform::pure<X::FixF<PairF2>>(U'x');
  EXPECT_EQ(elementAt(xs, 0), U'x');
  EXPECT_EQ(elementAt(xs, 1000), U'x');
  const auto up = [](char32_t c) { return char32_t(c - U'a' + U'A'); };
  const auto ys = platform::fmap(up, xs);
  EXPECT_EQ(elementAt(ys, 1000), U'X');
  // (In (fs, f)) <*> (In (xs, x)) is In (fs <*> xs, f x)
  using Fn = std::function<int(int)>;
  const auto fs = platform::pure<X::FixF<PairF2>>(Fn([](int v) { return v * 2; }));
  const X::Fix<PairF2, int> ns = X::In<PairF2, int>({platform::pure<X::FixF<PairF2>>(5), 4});
  const auto got = platform::apply(fs, ns);
  EXPECT_EQ(got.out().second, 8);
  EXPECT_EQ(elementAt(got, 1), 10);
  EXPECT_EQ(elementAt(got, 500), 10);
  EXPECT_EQ(elementAt(platform::liftA2(std::plus<>{}, ns, ns), 3), 10);
}

/// One call of p's method per layer reached; nothing before a layer is reached.
TEST(Fix, OneCallOfPPerLayerReached) {
  using recording::RecF2;
  using R = X::Fix<RecF2, int>;
  auto walk = [](R s, int n) {
    for (int i = 0; i < n; ++i) s = R(s.out().a);
    return s.out().b;
  };
  recording::take();
  const R ones = platform::pure<X::FixF<RecF2>>(1);
  const R twos = platform::fmap([](int v) { return v + 1; }, ones);
  const R sums = platform::apply(platform::fmap([](int v) { return std::function<int(int)>([v](int w) { return v + w; }); }, ones), twos);
  EXPECT_TRUE(recording::take().empty());  // all three return at once
  EXPECT_EQ(walk(ones, 9), 1);
  EXPECT_EQ(recording::take(), std::vector<std::string>(10, "bipure"));
  EXPECT_EQ(walk(twos, 4), 2);  // five layers of twos over layers of ones already built
  EXPECT_EQ(recording::take(), std::vector<std::string>(5, "bimap"));
  EXPECT_EQ(walk(twos, 11), 2);  // layers 5 to 9 over built ones, 10 and 11 over new ones
  EXPECT_EQ(recording::take(), (std::vector<std::string>{"bimap", "bimap", "bimap", "bimap", "bimap", "bipure", "bimap",
                                                         "bipure", "bimap"}));
  EXPECT_EQ(walk(twos, 4), 2);  // already built: no call
  EXPECT_TRUE(recording::take().empty());
  EXPECT_EQ(walk(sums, 0), 3);
  const auto calls = recording::take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "biliftA2"), 1);
}

/// The folds, comparisons and writers hold at depths far past the stack's:
/// each layer is handled on a work list.
TEST(Fix, DeepChainsFoldCompareAndShow) {
  constexpr int n = 100000;
  const Chain c = chain(n, 4), d = chain(n, 5);
  EXPECT_EQ(platform::sum(c), 4);
  EXPECT_EQ(platform::length(c), 1);
  EXPECT_EQ(platform::toList(d), std::vector<int>{5});
  EXPECT_TRUE(c == c);
  EXPECT_FALSE(c == d);
  EXPECT_TRUE(c < d);
  EXPECT_TRUE(platform::eq1(c, c));
  EXPECT_FALSE(platform::eq1(c, d));
  EXPECT_EQ(platform::compare1(d, c), platform::Ordering::GT);
  const std::size_t size = n * std::string("In {out = Left (").size() + std::string("In {out = Right 4}").size() + n * 2;
  const std::string shown = platform::show(c);
  EXPECT_EQ(shown.size(), size);
  EXPECT_EQ(shown.substr(0, 32), "In {out = Left (In {out = Left (");
  EXPECT_EQ(shown.find("Right 4}"), std::size_t{n} * 16 + 10);
  std::string lifted;
  platform::showsPrec1(lifted, 0, c);
  EXPECT_EQ(lifted, shown);
}

TEST(Fix, LongChainsAreFreedWithoutRecursion) {
  {
    Chain c = chain(100000, 7);
    Chain at = c;
    int depth = 0;
    while (at.out().isLeft()) {
      at = Chain(at.out().left());
      ++depth;
    }
    EXPECT_EQ(depth, 100000);
    EXPECT_EQ(at.out().right(), 7);
  }
  {
    // a stream forced to depth 100000, then dropped
    Stream xs = platform::pure<X::FixF<PairF2>>(U'y');
    Stream s = xs;
    for (int i = 0; i < 100000; ++i) s = Stream(s.out().first);
    EXPECT_EQ(s.out().second, U'y');
  }
  {
    auto ys = platform::fmap([](char32_t c) { return c; }, platform::pure<X::FixF<PairF2>>(U'z'));
    EXPECT_EQ(elementAt(ys, 100000), U'z');
  }
}

}  // namespace fix_test
