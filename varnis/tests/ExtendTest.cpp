// Extension without extraction: the suffixes of lists, sequences and
// non-empty lists, refocused trees, the one-position types, functions from
// a semigroup, the wrappers and sums, and the generic forms.
#include <Data/Functor/Extend.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace extend_test {

namespace E = Data::Functor::Extend;
using platform::Left;
using platform::Right;
using V = std::vector<int>;
using NE = platform::NonEmpty<int>;
using T = platform::Tree<int>;

TEST(Extend, SuffixesLongestFirst) {
  struct Row {
    V w;
    std::vector<V> dup;
  };
  // The same rows drive the vector and the Seq checks. The empty row expects no suffixes at all:
  // an empty suffix is not listed, so the result has as many entries as the input.
  for (const Row& r : {Row{{1, 2, 3}, {{1, 2, 3}, {2, 3}, {3}}}, Row{{4}, {{4}}}, Row{{}, {}}}) {
    EXPECT_EQ(E::duplicated(r.w), r.dup);
    namespace sq = platform::seq;
    auto s = E::duplicated(sq::fromList(r.w));
    std::vector<V> got;
    for (const auto& inner : s) got.push_back(sq::toList(inner));
    EXPECT_EQ(got, r.dup);
    EXPECT_EQ(sq::length(s), r.w.size());
    // Taking the length of each suffix of {1, 2, 3} gives 3, 2, 1; the Seq result has to match the
    // vector one.
    EXPECT_EQ(sq::toList(E::extended([](const platform::Seq<int>& q) { return sq::length(q); }, sq::fromList(r.w))),
              E::extended([](const V& q) { return q.size(); }, r.w));
  }
  auto d = E::duplicated(NE{1, {2, 3}});
  EXPECT_EQ(d.head.toVector(), (V{1, 2, 3}));
  // Stops the test here if the size is wrong, since the next lines index into the tail.
  ASSERT_EQ(d.tail.size(), 2u);
  EXPECT_EQ(d.tail[0].toVector(), (V{2, 3}));
  EXPECT_EQ(d.tail[1].toVector(), (V{3}));
  // The head of extended is f of the whole list, whatever f looks at.
  EXPECT_EQ(E::extended([](const NE&) { return 0; }, NE{5, {6}}).toVector(), (V{0, 0}));
}

TEST(Extend, TreesRefocusEveryNode) {
  const T t = T::node(1, {T::node(2, {})});
  using TT = platform::Tree<T>;
  // Each label is replaced by the subtree rooted at that node, so the shape is unchanged and the
  // root holds the whole tree.
  EXPECT_EQ(E::duplicated(t), TT::node(t, {TT::node(T::node(2, {}), {})}));
  auto sizes = E::extended([](const T& s) { return int(platform::toList(s).size()); }, t);
  // The root sees two nodes and its child only itself.
  EXPECT_EQ(sizes, T::node(2, {T::node(1, {})}));
  // A deep tree: a chain of 100,000 nodes.
  T chain = T::node(0, {});
  // Every step puts a new root above the chain, so the last label, 99999, ends up on top. At this
  // depth, recursion that used a stack frame per level could exhaust the stack.
  for (int i = 1; i < 100000; ++i) chain = T::node(i, {chain});
  auto top = E::extended([](const T& s) { return s.rootLabel(); }, chain);
  EXPECT_EQ(top.rootLabel(), 99999);
}

TEST(Extend, OnePositionTypes) {
  EXPECT_EQ(E::duplicated(std::optional<int>(3)), std::optional<std::optional<int>>(std::optional<int>(3)));
  EXPECT_EQ(E::duplicated(std::optional<int>()), std::nullopt);
  using Ei = platform::Either<std::string, int>;
  // Counts applications: a Left has no position to extend from, so the function must not run and
  // the error is kept.
  int called = 0;
  auto count = [&called](const Ei&) { return ++called; };
  EXPECT_EQ(E::extended(count, Ei(Left(std::string("e")))), (platform::Either<std::string, int>(Left(std::string("e")))));
  EXPECT_EQ(called, 0);
  EXPECT_EQ(E::duplicated(Ei(Right(2))), (platform::Either<std::string, Ei>(Right(Ei(Right(2))))));
  // The first component is kept, and the second is replaced by the whole pair.
  EXPECT_EQ(E::duplicated(std::pair<char, int>('e', 1)), (std::pair<char, std::pair<char, int>>('e', {'e', 1})));
  EXPECT_EQ(E::duplicated(platform::Identity<int>{1}), (platform::Identity<platform::Identity<int>>{{1}}));
  // The function receives the whole wrapper, and its plain result 8 is wrapped again.
  EXPECT_EQ(E::extended([](const platform::Sum<int>& s) { return s.getSum * 2; }, platform::Sum<int>{4}),
            platform::Sum<int>{8});
  using Tg = platform::Tagged<char, int>;
  EXPECT_EQ(E::duplicated(Tg{6}).unTagged, Tg{6});
  EXPECT_EQ(E::duplicated(platform::Proxy<int>{}), platform::Proxy<platform::Proxy<int>>{});
}

TEST(Extend, FunctionsPutTheOuterArgumentOnTheLeft) {
  std::function<std::string(std::string)> w = [](std::string m) { return "<" + m + ">"; };
  // The two arguments are combined before w sees them: "a" followed by "b".
  EXPECT_EQ(E::duplicated(w)("a")("b"), "<ab>");
  // g is w with the outer argument already in front, so for "x" the call g("z") evaluates w("xz").
  auto ext = E::extended([](const std::function<std::string(std::string)>& g) { return g("z"); }, w);
  EXPECT_EQ(ext("x"), "<xz>");
}

TEST(Extend, WrappersAndSums) {
  using A = platform::Alt<platform::ListF, int>;
  // The wrapper is put back around every suffix, not just around the outer list.
  EXPECT_EQ(E::duplicated(A{{1, 2}}), (platform::Alt<platform::ListF, A>{{A{{1, 2}}, A{{2}}}}));
  using IT = platform::IdentityT<platform::ListF, int>;
  EXPECT_EQ(E::extended([](const IT& s) { return int(s.runIdentityT.size()); }, IT{{7, 8, 9}}),
            (platform::IdentityT<platform::ListF, int>{{3, 2, 1}}));
  using S = platform::functor::Sum<platform::ListF, platform::MaybeF, int>;
  // Tells the sides apart: the suffix length on the left, -1 on the right.
  auto tag = [](const S& s) { return s.isLeft() ? int(s.left().size()) : -1; };
  EXPECT_EQ(E::extended(tag, S::InL({1, 2})), (platform::functor::Sum<platform::ListF, platform::MaybeF, int>::InL({2, 1})));
  // The optional's single position receives the result for the whole sum, and the value stays on
  // the right side.
  EXPECT_EQ(E::extended(tag, S::InR(std::optional<int>(5))),
            (platform::functor::Sum<platform::ListF, platform::MaybeF, int>::InR(std::optional<int>(-1))));
  const S inl = S::InL({3});
  auto dup = E::duplicated(inl);
  ASSERT_TRUE(dup.isLeft());
  EXPECT_EQ(dup.left(), (std::vector<S>{inl}));
}

TEST(Extend, ComonadTransformers) {
  namespace Env = Control::Comonad::Trans::Env;
  namespace Store = Control::Comonad::Trans::Store;
  namespace Traced = Control::Comonad::Trans::Traced;
  // EnvT: the environment at every position.
  using En = Env::EnvT<char, platform::ListF, int>;
  auto d = E::duplicated(En{'e', {1, 2}});
  EXPECT_EQ(d.environment, 'e');
  ASSERT_EQ(d.underlying.size(), 2u);
  EXPECT_EQ(d.underlying[1].environment, 'e');
  EXPECT_EQ(d.underlying[1].underlying, (V{2}));
  // Ten times the suffix length plus the environment's distance from 'a', here 1, gives 31, 21 and
  // 11.
  auto sizes = E::extended([](const En& w) { return int(w.underlying.size()) * 10 + w.environment - 'a'; }, En{'b', {7, 8, 9}});
  EXPECT_EQ(sizes.underlying, (V{31, 21, 11}));
  // StoreT: the stored position stays; each position is a function of a new position.
  using St = Store::StoreT<int, platform::IdentityF, int>;
  const St s{{[](int p) { return p * p; }}, 3};
  auto ds = E::duplicated(s);
  EXPECT_EQ(ds.position, 3);
  // Asking the duplicated store for position 5 gives a store focused at 5 that still squares,
  // hence 16 for 4 below.
  const St at5 = ds.functions.runIdentity(5);
  EXPECT_EQ(at5.position, 5);
  EXPECT_EQ(at5.functions.runIdentity(4), 16);
  auto peekNext = E::extended([](const St& w) { return w.functions.runIdentity(w.position + 1); }, s);
  EXPECT_EQ(peekNext.position, 3);
  // The function is evaluated on the store refocused at 6 and looks one further: 7 * 7 is 49. The
  // stored position remains 3.
  EXPECT_EQ(peekNext.functions.runIdentity(6), 49);
  // TracedT over a semigroup: the outer accumulated value on the left.
  using Tr = Traced::TracedT<std::string, platform::IdentityF, std::string>;
  const Tr t{{[](const std::string& m) { return "<" + m + ">"; }}};
  // As with plain functions, "x" is placed before the "z" that the function supplies.
  auto ext = E::extended([](const Tr& w) { return w.runTracedT.runIdentity("z"); }, t);
  EXPECT_EQ(ext.runTracedT.runIdentity("x"), "<xz>");
  EXPECT_EQ(E::duplicated(t).runTracedT.runIdentity("a").runTracedT.runIdentity("b"), "<ab>");
}

TEST(Extend, GenericBlocksAndTheGenericForms) {
  namespace G = platform::generic;
  // A constant has no position, so the throwing function is not called. The instance is named
  // explicitly because a bare string does not say which functor is meant.
  EXPECT_EQ(E::Extend<G::K1F<std::string>>::extended([](const std::string&) -> int { throw 1; }, std::string("k")), "k");
  EXPECT_EQ(E::Extend<G::Par1F>::duplicated(G::Par1<int>{2}), (G::Par1<G::Par1<int>>{{2}}));
  EXPECT_EQ(E::Extend<G::U1F>::duplicated(G::U1{}), G::U1{});
  using R = G::Rec1<platform::ListF, int>;
  EXPECT_EQ(E::duplicated(R{{1, 2}}), (G::Rec1<platform::ListF, R>{{R{{1, 2}}, R{{2}}}}));
  // Through Maybe's one-parameter view (U1 :+: Par1).
  EXPECT_EQ(E::gduplicated(std::optional<int>(3)), E::duplicated(std::optional<int>(3)));
  EXPECT_EQ(E::gduplicated(std::optional<int>()), std::nullopt);
  // Dereferencing without a check relies on the function being applied only when a value is
  // present.
  EXPECT_EQ(E::gextended([](const std::optional<int>& o) { return *o + 1; }, std::optional<int>(3)), std::optional<int>(4));
}

}  // namespace extend_test
