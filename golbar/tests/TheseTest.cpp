/*
 * Exercises the plain functions on strict these-values: access to the payloads, case analysis,
 * splitting of sequences, exchange with pairs, and the release of very deep values. A value is a
 * handle on a shared node, and here() and there() give pointers to the payloads, null for an
 * absent one. The tests use this in two ways: a null pointer shows the constructor, and equal
 * addresses show that a payload was shared rather than copied. Results are mostly compared as
 * short texts or whole containers.
 */
#include <Data/Strict/Either.hpp>
#include <Data/Strict/Maybe.hpp>
#include <Data/Strict/These.hpp>
#include <Data/Strict/Tuple.hpp>
#include <suite_test/SmallStack.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace these_test {

namespace {

namespace T = Data::Strict::These;
using TI = T::These<int, int>;
using TS = T::These<int, std::string>;

// The views may point into temporaries such as the result of std::to_string. These live until the
// call has returned, and append copies their characters before that.
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s.append(p);
  return s;
}

// A these-value as text, for comparing whole values.
template <class A, class B>
std::string text(const T::These<A, B>& t) {
  // std::to_string has no overload for strings, so the choice must be made at compile time; an
  // ordinary if would not compile.
  auto str = [](const auto& x) {
    if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
      return x;
    else
      return std::to_string(x);
  };
  // The constructor is tested first because the pointer for an absent payload is null and must not
  // be dereferenced.
  if (t.isThis()) return cat({"This ", str(*t.here())});
  if (t.isThat()) return cat({"That ", str(*t.there())});
  return cat({"These ", str(*t.here()), " ", str(*t.there())});
}

TEST(StrictThese, ConstructorsInOrder) {
  TS a = T::This{1}, b = T::That{std::string("b")}, c = T::These_{2, std::string("c")};
  EXPECT_EQ(a.ctor(), TS::Ctor::This);
  EXPECT_EQ(b.ctor(), TS::Ctor::That);
  EXPECT_EQ(c.ctor(), TS::Ctor::These);
  EXPECT_EQ(a.there(), nullptr);
  EXPECT_EQ(b.here(), nullptr);
  EXPECT_EQ(*c.here(), 2);
  EXPECT_EQ(*c.there(), "c");
  TS copy = c;
  EXPECT_EQ(copy.here(), c.here());  // copies share the node
}

TEST(StrictThese, CaseAnalysisAndMerging) {
  auto tagged = [](char tag, int x) {
    std::string s(1, tag);
    s += std::to_string(x);
    return s;
  };
  auto f = [&](int x) { return tagged('f', x); };
  auto g = [&](int y) { return tagged('g', y); };
  auto h = [](std::string x, const std::string& y) { return x.append(1, '+').append(y); };
  // The row for 3 and 4 shows the differences: these joins the texts to 34, mergeThese adds to 7,
  // and mergeTheseWith first applies f and g, then joins with h to f3+g4. In fromThese the
  // defaults -1 and -2 fill only the absent side.
  const struct {
    TI value;
    std::string these, merged, mergedWith;
    std::pair<int, int> pair;
  } cases[] = {{T::This{1}, "1", "1", "f1", {1, -2}},
               {T::That{2}, "2", "2", "g2", {-1, 2}},
               {T::These_{3, 4}, "34", "7", "f3+g4", {3, 4}}};
  for (const auto& c : cases) {
    EXPECT_EQ(T::these([](int x) { return std::to_string(x); }, [](int y) { return std::to_string(y); },
                       [](int x, int y) { return std::to_string(x) + std::to_string(y); }, c.value),
              c.these);
    EXPECT_EQ(std::to_string(T::mergeThese([](int x, int y) { return x + y; }, c.value)), c.merged);
    EXPECT_EQ(T::mergeTheseWith(f, g, h, c.value), c.mergedWith);
    EXPECT_EQ(T::fromThese(-1, -2, c.value), c.pair);
  }
  // The defaults take the payloads' types.
  EXPECT_EQ(T::fromThese(0, "z", T::These<std::int64_t, std::string>(T::This{std::int64_t{5}})),
            (std::pair<std::int64_t, std::string>(5, "z")));
}

TEST(StrictThese, Partitions) {
  std::vector<TS> xs{T::This{1}, T::That{std::string("a")}, T::These_{2, std::string("b")}, T::This{3}};
  // A value with both payloads goes to the third list only, so 2 is missing from the first.
  auto [here, there, both] = T::partitionThese(xs);
  EXPECT_EQ(here, (std::vector<int>{1, 3}));
  EXPECT_EQ(there, std::vector<std::string>{"a"});
  EXPECT_EQ(both, (std::vector<std::pair<int, std::string>>{{2, "b"}}));
  // Here such a value is split instead: 2 goes to one list and b to the other, each in its input
  // position.
  auto [hs, ts] = T::partitionHereThere(xs);
  EXPECT_EQ(hs, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ts, (std::vector<std::string>{"a", "b"}));
  auto [e1, e2, e3] = T::partitionThese(std::vector<TS>{});
  EXPECT_TRUE(e1.empty() && e2.empty() && e3.empty());
}

TEST(StrictThese, PartitionEithersNE) {
  using E = platform::Either<int, int>;
  using NE = platform::NonEmpty<int>;
  // Needs at least one element, because front() and begin() + 1 are undefined on an empty vector.
  auto run = [](std::vector<E> xs) {
    return T::partitionEithersNE(platform::NonEmpty<E>{xs.front(), std::vector<E>(xs.begin() + 1, xs.end())});
  };
  auto mixed = run({platform::Left(1), platform::Right(2), platform::Left(3)});
  ASSERT_TRUE(mixed.isThese());
  EXPECT_EQ(*mixed.here(), (NE{1, {3}}));
  EXPECT_EQ(*mixed.there(), (NE{2, {}}));
  // Without any Right the result is a This, since a NonEmpty cannot stand for an empty side.
  auto single = run({platform::Left(7)});
  ASSERT_TRUE(single.isThis());
  EXPECT_EQ(*single.here(), (NE{7, {}}));
  auto rights = run({platform::Right(1), platform::Right(2)});
  ASSERT_TRUE(rights.isThat());
  EXPECT_EQ(*rights.there(), (NE{1, {2}}));
  // The order of the input does not matter for the sides: the Left is still the first payload when
  // it comes second.
  auto rightFirst = run({platform::Right(5), platform::Left(6)});
  ASSERT_TRUE(rightFirst.isThese());
  EXPECT_EQ(*rightFirst.here(), (NE{6, {}}));
}

TEST(StrictThese, DistributionsOverPairs) {
  using P = std::pair<int, int>;
  // distrThesePair
  T::These<P, int> that = T::That{9};
  auto [l, r] = T::distrThesePair(that);
  EXPECT_EQ(l.there(), r.there());  // one value, twice
  // Each half takes one member of the pair, and both keep the second payload, 3.
  auto [l2, r2] = T::distrThesePair(T::These<P, int>(T::These_{P{1, 2}, 3}));
  EXPECT_EQ(text(l2), "These 1 3");
  EXPECT_EQ(text(r2), "These 2 3");
  auto [l3, r3] = T::distrThesePair(T::These<P, int>(T::This{P{1, 2}}));
  EXPECT_EQ(text(l3) + "/" + text(r3), "This 1/This 2");

  // undistrThesePair: where both sides carry a second payload, the first's
  auto undo = [](TI s, TI t) {
    auto u = T::undistrThesePair(std::pair<TI, TI>(s, t));
    // This case has to come first, because the line below dereferences here(), which is null for a
    // That.
    if (u.isThat()) return cat({"That ", std::to_string(*u.there())});
    const std::string p = cat({"(", std::to_string(u.here()->first), ",", std::to_string(u.here()->second), ")"});
    return u.isThis() ? cat({"This ", p}) : cat({"These ", p, " ", std::to_string(*u.there())});
  };
  // A pair needs a first payload from both sides; if one is missing, the other is dropped and a
  // That remains. So This 1 with That 5 gives That 5, and These 1 7 with That 8 gives That 7.
  const struct {
    TI s, t;
    const char* want;
  } cases[] = {{T::This{1}, T::This{2}, "This (1,2)"},      {T::This{1}, T::That{5}, "That 5"},
               {T::This{1}, T::These_{2, 6}, "These (1,2) 6"}, {T::That{5}, T::This{2}, "That 5"},
               {T::These_{1, 7}, T::This{2}, "These (1,2) 7"}, {T::These_{1, 7}, T::That{8}, "That 7"},
               {T::These_{1, 1}, T::These_{2, 2}, "These (1,2) 1"}};
  for (const auto& c : cases) EXPECT_EQ(undo(c.s, c.t), c.want);

  // distrPairThese and its inverse, which keeps the first payload's partner
  auto d = T::distrPairThese(std::pair<TI, int>(T::These_{1, 2}, 0));
  ASSERT_TRUE(d.isThese());
  EXPECT_EQ(*d.here(), (P{1, 0}));
  EXPECT_EQ(*d.there(), (P{2, 0}));
  EXPECT_EQ(*T::distrPairThese(std::pair<TI, int>(T::That{4}, 3)).there(), (P{4, 3}));
  // The partners 1 and 2 differ but only one can be kept. The first payload's partner wins, and
  // with a That alone, as below, it is 2.
  auto u = T::undistrPairThese(T::These<P, P>(T::These_{P{10, 1}, P{20, 2}}));
  EXPECT_EQ(text(u.first), "These 10 20");
  EXPECT_EQ(u.second, 1);
  auto u2 = T::undistrPairThese(T::These<P, P>(T::That{P{20, 2}}));
  EXPECT_EQ(text(u2.first), "That 20");
  EXPECT_EQ(u2.second, 2);
}

// Values that hold values of their own kind through the shared strict types.
struct Chain {
  // Chain is still incomplete at this point, so the member can only work by keeping its payloads
  // in a separate node.
  T::These<int, Chain> link;
};
struct List {
  Data::Strict::Maybe::Maybe<Data::Strict::Tuple::Pair<int, List>> tail;
};
struct Nest {
  Data::Strict::Either::Either<int, Nest> inner;
};

TEST(StrictThese, DeepChainsAreFreedInConstantStack) {
  // Releasing a chain by one nested destructor call per cell would need stack for 100000 levels,
  // which is why this runs on a small one.
  suite_test::onSmallStack([] {
    const int n = 100000;
    Chain c{T::This<int>{0}};
    List l{Data::Strict::Maybe::Nothing};
    Nest e{Data::Strict::Either::Left<int>{0}};
    // Each round wraps the previous value in a new cell, so the newest number is outermost and the
    // checks below find n there.
    for (int i = 1; i <= n; ++i) {
      c = Chain{T::These_<int, Chain>{i, c}};
      l = List{Data::Strict::Maybe::Just(Data::Strict::Tuple::Pair<int, List>{i, l})};
      e = Nest{Data::Strict::Either::Right<Nest>{e}};
    }
    EXPECT_EQ(*c.link.here(), n);
    EXPECT_EQ(l.tail.get()->first, n);
    EXPECT_TRUE(e.inner.isRight());
    // The last handles go here, each a chain of n cells.
  });
}

}  // namespace

}  // namespace these_test
