// Alt of the base types, containers, wrappers and generic blocks; some and
// many as the knot of two deferred cells, and IO's loop.
#include <Data/Functor/Alt.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace alt_test {

namespace A = Data::Functor::Alt;
namespace G = platform::generic;
using V = std::vector<int>;
using platform::Left;
using platform::Right;

static_assert(A::IsAlt<platform::MaybeF> && A::IsAlt<platform::EitherF<int>> && A::IsAlt<platform::IOF> &&
              A::IsAlt<platform::IdentityF> && A::IsAlt<platform::ListF> && A::IsAlt<platform::NonEmptyF> &&
              A::IsAlt<platform::ProxyF>);
static_assert(A::IsAlt<platform::SeqF> && A::IsAlt<platform::IntMapF> && A::IsAlt<platform::MapF<int>> &&
              A::IsAlt<Data::HashMap::Internal::HashMapF<int>>);
// The last operand is a negative check: `NewtypeF` of `Sum` must stay without an instance, so an
// instance written for every `NewtypeF` tag would stop the build.
static_assert(A::IsAlt<platform::FirstMF> && A::IsAlt<platform::LastMF> && A::IsAlt<platform::NewtypeF<platform::First>> &&
              A::IsAlt<platform::NewtypeF<platform::Last>> && !A::IsAlt<platform::NewtypeF<platform::Sum>>);
// `==` binds tighter than `&&`, so `== false` applies to the product alone. A product needs Alt on
// both sides, and `Par1F` has none.
static_assert(A::IsAlt<G::U1F> && A::IsAlt<G::V1F> && A::IsAlt<G::Rec1F<platform::ListF>> && A::IsAlt<G::K1F<V>> &&
              A::IsAlt<G::ProdF<G::Par1F, G::Rec1F<platform::ListF>>> == false && A::IsAlt<G::Comp1F<platform::MaybeF, platform::ListF>>);
static_assert(A::IsAlt<Data::Functor::Bind::Class::WrappedApplicativeF<platform::ListF>> &&
              A::IsAlt<platform::WrappedMonadF<platform::ListF>>);

TEST(Alt, BaseTypes) {
  EXPECT_EQ(A::alt(std::optional<int>(), std::optional<int>(1)), std::optional<int>(1));
  EXPECT_EQ(A::alt(std::optional<int>(2), std::optional<int>(1)), std::optional<int>(2));
  using E = platform::Either<int, int>;
  // With two failures the second error is kept and the first dropped; nothing is combined. A
  // `Right` on the left wins, as the next line shows.
  EXPECT_EQ(A::alt(E(Left(1)), E(Left(2))), E(Left(2)));
  EXPECT_EQ(A::alt(E(Right(1)), E(Left(2))), E(Right(1)));
  EXPECT_EQ(A::alt(V{1, 2}, V{3}), (V{1, 2, 3}));
  EXPECT_EQ(A::alt(platform::NonEmpty<int>{1, {2}}, platform::NonEmpty<int>{3, {4}}).toVector(), (V{1, 2, 3, 4}));
  // Identity cannot fail, so the first value is the answer.
  EXPECT_EQ(A::alt(platform::Identity<int>{1}, platform::Identity<int>{2}), platform::Identity<int>{1});
  auto m1 = platform::ordmap::fromList<int, int>({{1, 10}}), m2 = platform::ordmap::fromList<int, int>({{1, 20}, {2, 30}});
  // The maps are united with the left one preferred: key 1 is in both and keeps 10, while key 2
  // comes from the second map.
  EXPECT_EQ(platform::ordmap::toAscList(A::alt(m1, m2)), (std::vector<std::pair<int, int>>{{1, 10}, {2, 30}}));
  namespace H = Data::HashMap::Internal;
  auto h = A::alt(H::fromList<int, int>({{1, 10}}), H::fromList<int, int>({{1, 20}, {2, 30}}));
  // Checked by lookup and size rather than as a list, so the test does not depend on the hash
  // map's order.
  EXPECT_EQ(H::lookup(1, h), std::optional<int>(10));
  EXPECT_EQ(H::size(h), 2);
  auto i = A::alt(platform::intmap::fromList<int>({{1, 10}}), platform::intmap::fromList<int>({{1, 20}, {2, 30}}));
  EXPECT_EQ(platform::intmap::toAscList(i), (std::vector<std::pair<std::int64_t, int>>{{1, 10}, {2, 30}}));
  EXPECT_EQ(platform::seq::toList(A::alt(platform::seq::fromList({1}), platform::seq::fromList({2, 3}))), (V{1, 2, 3}));
  using F1 = platform::monoid::First<int>;
  using L1 = platform::monoid::Last<int>;
  // The monoid `First` and `Last` hold an optional value and skip an empty side. The
  // `platform::First` and `platform::Last` below hold a plain value, so they simply pick by
  // position: 1 for First, 2 for Last.
  EXPECT_EQ(A::alt(F1{}, F1{2}), F1{2});
  EXPECT_EQ(A::alt(L1{1}, L1{}), L1{1});
  EXPECT_EQ(A::alt(platform::First<int>{1}, platform::First<int>{2}), platform::First<int>{1});
  EXPECT_EQ(A::alt(platform::Last<int>{1}, platform::Last<int>{2}), platform::Last<int>{2});
  // The instance is named explicitly because the arguments are bare vectors, from which `A::alt`
  // would deduce the list. The two constants are combined with their own append.
  EXPECT_EQ(A::Alt<G::K1F<V>>::alt(V{1}, V{2}), (V{1, 2}));
  using CM = G::Comp1<platform::MaybeF, platform::ListF, int>;
  EXPECT_EQ(A::alt(CM{V{1}}, CM{V{2}}), CM{V{1}});  // the outer choice; the lists are not joined
  using W = Data::Functor::Bind::Class::WrappedApplicative<platform::ListF, int>;
  EXPECT_EQ(A::alt(W{{1}}, W{{2}}).unwrapApplicative, (V{1, 2}));
}

TEST(Alt, IOTakesTheFirstThatDoesNotThrow) {
  // The throw happens when the action is run, not when it is built. The lambda needs its `-> int`,
  // since a body that only throws would be deduced as void.
  auto throws = [](const char* what) { return platform::io::action([what]() -> int { throw std::runtime_error(what); }); };
  int printed = 0;
  // Counts its runs through the comma operator, then yields v.
  auto value = [&printed](int v) { return platform::io::action([&printed, v] { return ++printed, v; }); };
  EXPECT_EQ(A::alt(throws("a"), value(2)).run(), 2);
  printed = 0;
  EXPECT_EQ(A::alt(value(1), value(5)).run(), 1);
  // One run in total: once `value(1)` succeeds, `value(5)` is not started.
  EXPECT_EQ(printed, 1);
  // The message has to be inspected, which `EXPECT_THROW` cannot do: when both actions throw, the
  // error that gets out is the second one's. `FAIL` covers the case where nothing is thrown.
  try {
    A::alt(throws("a"), throws("b")).run();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "b");
  }
}

TEST(Alt, SomeAndManyStopWhereTheValueFails) {
  using platform::MaybeF;
  // `some` is one or more and `many` is zero or more, each defined by the other: `some v` puts a
  // result of v before `many v`, and `many v` is `some v` or else the empty list. So with a
  // failing v, `some` fails and `many` succeeds with no elements.
  EXPECT_EQ(A::some<MaybeF>(std::optional<int>()), std::nullopt);
  EXPECT_EQ(A::many<MaybeF>(std::optional<int>()), std::optional<V>(V{}));
  using E = platform::Either<char, int>;
  using EF = platform::EitherF<char>;
  EXPECT_EQ(A::some<EF>(E(Left('e'))), (platform::Either<char, V>(Left('e'))));
  EXPECT_EQ(A::many<EF>(E(Left('e'))), (platform::Either<char, V>(Right(V{}))));
  EXPECT_EQ(A::some<platform::ListF>(V{}), std::vector<V>{});
  // One result that is the empty list, not an absence of results: `some` gave none, and the
  // fallback adds a single empty list.
  EXPECT_EQ(A::many<platform::ListF>(V{}), std::vector<V>{V{}});
  // `Last` holds a value and never fails, yet this ends: its `alt` keeps the second alternative,
  // so `many` is just the fallback `{}`, and `some` puts 4 before it, giving `{4}`.
  EXPECT_EQ(A::some<platform::NewtypeF<platform::Last>>(platform::Last<int>{4}), platform::Last<V>{V{4}});
  EXPECT_EQ(A::many<platform::NewtypeF<platform::Last>>(platform::Last<int>{4}), platform::Last<V>{V{}});
  EXPECT_EQ(A::some<platform::ProxyF>(platform::Proxy<int>{}), platform::Proxy<V>{});
  // The monoid First and Last, with their optional value's Applicative.
  using FM = platform::monoid::First<int>;
  using LM = platform::monoid::Last<int>;
  EXPECT_EQ(A::some<platform::FirstMF>(FM{}), platform::monoid::First<V>{});
  EXPECT_EQ(A::many<platform::FirstMF>(FM{}), platform::monoid::First<V>{V{}});
  // The same reasoning as for `platform::Last`: the fallback is present and comes last, so `many`
  // is empty even though 7 is there, and `some` is `{7}`.
  EXPECT_EQ(A::some<platform::LastMF>(LM{7}), platform::monoid::Last<V>{V{7}});
  EXPECT_EQ(A::many<platform::LastMF>(LM{7}), platform::monoid::Last<V>{V{}});
  EXPECT_EQ(A::many<platform::LastMF>(LM{}), platform::monoid::Last<V>{V{}});
  // A value that never fails: the knot demands itself and reports it.
  auto loops = [](auto f) {
    try {
      f();
    } catch (const platform::Error& e) {
      return std::string(e.text());
    }
    return std::string("returned");
  };
  // Whether `some` is present depends on `many` being present, which depends on `some` again. An
  // empty optional would have broken the circle at the first step.
  EXPECT_EQ(loops([] { return A::some<MaybeF>(std::optional<int>(1)); }), "<<loop>>");
  EXPECT_EQ(loops([] { return A::many<platform::ListF>(V{1}); }), "<<loop>>");
  EXPECT_EQ(loops([] { return A::many<platform::IdentityF>(platform::Identity<int>{1}); }), "<<loop>>");
  // The counterpart of `platform::Last` above: `First` keeps the first alternative, which is the
  // `some` still being computed, so the fallback is never reached.
  EXPECT_EQ(loops([] { return A::some<platform::NewtypeF<platform::First>>(platform::First<int>{1}); }), "<<loop>>");
  EXPECT_EQ(loops([] { return A::some<platform::FirstMF>(FM{1}); }), "<<loop>>");
}

TEST(Alt, IOManyRunsUntilTheFirstThrow) {
  auto counter = [](int stopAt) {
    // The count sits behind a shared pointer so that copies of the action advance the same one. It
    // also survives a run, which is why each check below builds a fresh counter.
    auto n = std::make_shared<int>(0);
    return platform::io::action([n, stopAt] {
      // The increment comes before the test: with stopAt 3 the runs give 1, 2 and 3, and the
      // fourth throws.
      if (++*n > stopAt) throw std::runtime_error("done");
      return *n;
    });
  };
  // The throw that ends the loop is absorbed and the results collected before it are kept.
  EXPECT_EQ(A::many<platform::IOF>(counter(3)).run(), (V{1, 2, 3}));
  EXPECT_EQ(A::some<platform::IOF>(counter(3)).run(), (V{1, 2, 3}));
  EXPECT_EQ(A::many<platform::IOF>(counter(0)).run(), V{});
  // With stopAt 0 the very first run throws. `many` above turns that into an empty list, but
  // `some` needs one result and lets the exception out.
  EXPECT_THROW(A::some<platform::IOF>(counter(0)).run(), std::runtime_error);
  EXPECT_EQ(A::many<platform::IOF>(counter(1000000)).run().size(), 1000000u);  // no frame per run
}

TEST(Alt, OptionalAndGalt) {
  // The outer optional is present and the inner one empty: `optional` turns a failure into a
  // success that holds nothing.
  EXPECT_EQ(A::optional<platform::MaybeF>(std::optional<int>()), std::optional<std::optional<int>>(std::optional<int>()));
  EXPECT_EQ(A::optional<platform::MaybeF>(std::optional<int>(3)), std::optional<std::optional<int>>(3));
  // Throws an int, not a `std::exception`, so this also shows that the fallback is not tied to the
  // standard exception types.
  auto throws = platform::io::action([]() -> int { throw 1; });
  EXPECT_EQ(A::optional<platform::IOF>(throws).run(), std::nullopt);
  // NonEmpty through its view Par1 :*: Rec1 [] has no Alt (Par1 has none); Maybe's has U1 :+: Par1 — neither
  // is a choice block, so galt is shown on a product of two list fields.
  using R = G::Rec1<platform::ListF, int>;
  using P = G::Prod<R, R>;
  // The choice is made field by field: `{1}` joins `{3}` and `{2}` joins `{4}`.
  EXPECT_EQ(A::alt(P{{{1}}, {{2}}}, P{{{3}}, {{4}}}), (P{{{1, 3}}, {{2, 4}}}));
}

}  // namespace alt_test
