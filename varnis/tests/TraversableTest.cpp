// Non-empty traversals: the order of effects and the nesting of `<.>` per
// instance (seen through a recording Apply that logs its effects and counts
// its applications), foldMap1Default, sequence1 into optional values, and
// long and deep structures.
#include <Data/Semigroup/Traversable.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace traversable_test {

/// A writer-like effect: the values logged, left operand's first; `ap` counted.
template <class A>
struct Rec {
  std::vector<int> log;
  A value;
};
struct RecF {
  template <class A>
  using ap = Rec<A>;
};
// Plain int, so the counted traversals must run on one thread. seen sets it to zero before it
// traverses; the tests that call traverse1 with rec directly let it grow and do not read it.
inline int apCalls = 0;

/// A list-like effect whose `ap` gives its operand up: the last function
/// gets each value as an rvalue, the others by const reference; with
/// `retry` every function is first called once more and its result dropped.
template <class A>
struct Many {
  using value_type_ = A;
  std::vector<A> values;
  // ap reads this flag from its function operand only, and the Many it returns has it false again.
  // fmap passes it on.
  bool retry = false;
};
struct ManyF {
  template <class A>
  using ap = Many<A>;
};

/// A type seen through its one-parameter view: a first value, then a non-empty rest.
template <class A>
struct Two {
  A first;
  platform::NonEmpty<A> rest;
  friend bool operator==(const Two&, const Two&) = default;
};
struct TwoF {
  template <class A>
  using ap = Two<A>;
};
}  // namespace traversable_test

template <class A>
struct platform::TyConOf<traversable_test::Two<A>> {
  using type = traversable_test::TwoF;
  using arg = A;
};
// from1 and to1 must undo each other, since GenericForms compares the rebuilt value with the one
// it started from. The order of the product's sides is also the order of effects: Par1 on the left
// holds the first field, Rec1 on the right the rest.
template <>
struct platform::generic::Generic1<traversable_test::TwoF> {
  using Rep1F = ProdF<Par1F, Rec1F<NonEmptyF>>;
  template <class A>
  using Rep1 = Prod<Par1<A>, Rec1<NonEmptyF, A>>;
  template <class A>
  static Rep1<A> from1(const traversable_test::Two<A>& x) {
    return {{x.first}, {x.rest}};
  }
  template <class A>
  static traversable_test::Two<A> to1(const Rep1<A>& r) {
    return {r.left.unPar1, r.right.unRec1};
  }
};

template <class A>
struct platform::TyConOf<traversable_test::Rec<A>> {
  using type = traversable_test::RecF;
  using arg = A;
};
template <>
struct platform::Functor<traversable_test::RecF> : platform::FunctorDefaults<traversable_test::RecF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const traversable_test::Rec<A>& x) {
    // Mapping keeps the log as it is and leaves apCalls alone, which is why a structure with one
    // element can report zero applications.
    return traversable_test::Rec<std::decay_t<std::invoke_result_t<Fn&, const A&>>>{x.log, f(x.value)};
  }
};
template <>
struct Data::Functor::Bind::Class::Apply<traversable_test::RecF>
    : Data::Functor::Bind::Class::ApplyDefaults<traversable_test::RecF> {
  template <class FF, class A>
  static auto ap(const traversable_test::Rec<FF>& ff, const traversable_test::Rec<A>& x) {
    ++traversable_test::apCalls;
    // The function's log is copied first and the argument's log put after it, so {1} applied to
    // {2, 3} logs {1, 2, 3}. Swapping the two would reverse every expected order below.
    std::vector<int> log = ff.log;
    log.insert(log.end(), x.log.begin(), x.log.end());
    return traversable_test::Rec<std::decay_t<std::invoke_result_t<const FF&, const A&>>>{std::move(log),
                                                                                         ff.value(x.value)};
  }
};

template <class A>
struct platform::TyConOf<traversable_test::Many<A>> {
  using type = traversable_test::ManyF;
  using arg = A;
};
template <>
struct platform::Functor<traversable_test::ManyF> : platform::FunctorDefaults<traversable_test::ManyF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const traversable_test::Many<A>& x) {
    // The flag has to survive mapping: a Many of functions obtained by fmap over a retrying Many
    // must still make ap call each function twice.
    traversable_test::Many<std::decay_t<std::invoke_result_t<Fn&, const A&>>> out{{}, x.retry};
    for (const A& a : x.values) out.values.push_back(f(a));
    return out;
  }
};
template <>
struct Data::Functor::Bind::Class::Apply<traversable_test::ManyF>
    : Data::Functor::Bind::Class::ApplyDefaults<traversable_test::ManyF> {
  // X is deduced as a reference for an lvalue argument, so X&& is an rvalue reference only when
  // the caller gave the operand up. The decay_t below is needed for the same reason, because a
  // reference type has no value_type_.
  template <class FF, class X>
  static auto ap(const FF& ff, X&& x) {
    using A = typename std::decay_t<X>::value_type_;
    using B = std::decay_t<std::invoke_result_t<const typename FF::value_type_&, const A&>>;
    traversable_test::Many<B> out;
    // Functions vary slowest: {f, g} over {a, b} gives f a, f b, g a, g b. With no functions the
    // result is empty and no value is moved from.
    for (std::size_t i = 0; i < ff.values.size(); ++i)
      for (auto& v : x.values) {
        // The extra call gets a const view, so the value is still whole for the real call that
        // follows. Its result dies at once, which lets a function that keeps storage between calls
        // show any trace left behind.
        if (ff.retry) (void)ff.values[i](std::as_const(v));
        // A value may be moved from only once, after every earlier function has read it. That
        // holds for the last function alone, and only if the operand itself came as an rvalue.
        if (i + 1 == ff.values.size() && std::is_rvalue_reference_v<X&&>)
          out.values.push_back(ff.values[i](std::move(v)));
        else
          out.values.push_back(ff.values[i](std::as_const(v)));
      }
    return out;
  }
};

namespace traversable_test {

namespace T = Data::Semigroup::Traversable;
using NE = platform::NonEmpty<int>;
using Tr = platform::Tree<int>;
using V = std::vector<int>;

// The trait is asked about the one-parameter tag, not about a value type, so wrappers with further
// parameters fix those first, as in PairF<std::string>. A missing instance stops the build here,
// before any test runs.
static_assert(T::IsTraversable1<platform::NonEmptyF>);
static_assert(T::IsTraversable1<platform::TreeF>);
static_assert(T::IsTraversable1<platform::IdentityF>);
static_assert(T::IsTraversable1<platform::TaggedF<int>>);
static_assert(T::IsTraversable1<platform::NewtypeF<platform::Max>>);
static_assert(T::IsTraversable1<platform::PairF<std::string>>);
static_assert(T::IsTraversable1<platform::ReverseF<platform::NonEmptyF>>);
static_assert(T::IsTraversable1<platform::BackwardsF<platform::NonEmptyF>>);
static_assert(T::IsTraversable1<platform::IdentityTF<platform::NonEmptyF>>);
static_assert(T::IsTraversable1<platform::LiftF<platform::NonEmptyF>>);
static_assert(T::IsTraversable1<platform::ComposeF<platform::NonEmptyF, platform::TreeF>>);
static_assert(T::IsTraversable1<platform::functor::ProductF<platform::NonEmptyF, platform::IdentityF>>);
static_assert(T::IsTraversable1<platform::functor::SumF<platform::NonEmptyF, platform::IdentityF>>);
static_assert(T::IsTraversable1<platform::generic::ProdF<platform::generic::Par1F, platform::generic::Rec1F<platform::NonEmptyF>>>);

// Logs its argument and also keeps it as the value, so one traversal shows both the order of
// visits in the log and the position of each element in the rebuilt structure.
Rec<int> rec(int x) { return {{x}, x}; }
// Vectors combine by joining, so folding with this lists the elements in the order they were
// visited.
V single(int x) { return {x}; }
Tr leaf(int x) { return Tr::node(x, {}); }
/// Node 1 [Node 2 [Node 4 []], Node 3 []]
Tr partTree() { return Tr::node(1, {Tr::node(2, {leaf(4)}), leaf(3)}); }

struct Seen {
  V log;
  int aps;
};
// Works for structures of int, as rec takes one. The counter is read after the traversal is
// complete, so it covers exactly this one call.
template <class X>
Seen seen(const X& x) {
  apCalls = 0;
  auto r = T::traverse1(rec, x);
  return {r.log, apCalls};
}

// In each row the number of applications is one less than the number of elements visited: joining
// n effects takes n - 1 steps, and a functor without a unit offers nothing to start from. An extra
// step would show in aps even where the log is right.
TEST(Traversable1, EffectOrderPerInstance) {
  using platform::functor::Product;
  // The structures have different types, so each row hides its own behind a function returning
  // Seen. The call is also delayed until the loop, where each row starts from a fresh count.
  struct Row {
    const char* name;
    std::function<Seen()> run;
    V log;
    int aps;
  };
  const Row rows[] = {
      {"NonEmpty", [] { return seen(NE{1, {2, 3}}); }, {1, 2, 3}, 2},
      {"Tree root first", [] { return seen(partTree()); }, {1, 2, 4, 3}, 3},
      {"Backwards keeps order", [] { return seen(platform::Backwards<platform::NonEmptyF, int>{NE{1, {2, 3}}}); },
       {1, 2, 3}, 2},
      {"Reverse last first", [] { return seen(platform::Reverse<platform::NonEmptyF, int>{NE{1, {2, 3}}}); },
       {3, 2, 1}, 2},
      {"Complex real first", [] { return seen(platform::Complex<int>{1, 2}); }, {1, 2}, 1},
      {"pair: second only", [] { return seen(std::pair<std::string, int>("key", 1)); }, {1}, 0},
      {"Product left first",
       [] { return seen(Product<platform::NonEmptyF, platform::IdentityF, int>{NE{1, {2}}, {3}}); }, {1, 2, 3}, 2},
      {"Sum: the side present",
       [] { return seen(platform::functor::Sum<platform::IdentityF, platform::NonEmptyF, int>::InR(NE{4, {5}})); },
       {4, 5}, 1},
      {"Compose outer then inner",
       [] {
         using C = platform::Compose<platform::NonEmptyF, platform::NonEmptyF, int>;
         // The outer list holds {1, 2} and {3}. The first inner traversal applies once, the second
         // not at all, and joining the two adds one more, which makes 2.
         return seen(C{platform::NonEmpty<NE>{NE{1, {2}}, {NE{3, {}}}}});
       },
       {1, 2, 3}, 2},
      {"Lift Other", [] { return seen(platform::Lift<platform::NonEmptyF, int>::Other(NE{6, {7}})); }, {6, 7}, 1},
      {"IdentityT", [] { return seen(platform::IdentityT<platform::NonEmptyF, int>{NE{8, {9}}}); }, {8, 9}, 1},
      // one element: fmap alone, never <.>
      {"one-element NonEmpty", [] { return seen(NE{5, {}}); }, {5}, 0},
      {"leaf", [] { return seen(leaf(5)); }, {5}, 0},
      {"Identity", [] { return seen(platform::Identity<int>{5}); }, {5}, 0},
      {"Max", [] { return seen(platform::Max<int>{5}); }, {5}, 0},
      {"Lift Pure", [] { return seen(platform::Lift<platform::NonEmptyF, int>::Pure(5)); }, {5}, 0},
  };
  for (const Row& r : rows) {
    // Run once per row and compared twice, since a second run would reset the counter.
    Seen s = r.run();
    EXPECT_EQ(s.log, r.log) << r.name;
    EXPECT_EQ(s.aps, r.aps) << r.name;
  }
}

TEST(Traversable1, RebuiltStructures) {
  EXPECT_EQ(T::traverse1(rec, NE{1, {2, 3}}).value, (NE{1, {2, 3}}));
  // The log of this traversal is 3, 2, 1, yet the elements must return to their old places:
  // reversing the effects must not reverse the value.
  auto rev = T::traverse1(rec, platform::Reverse<platform::NonEmptyF, int>{NE{1, {2, 3}}}).value;
  EXPECT_EQ(rev.getReverse, (NE{1, {2, 3}}));
  // Multiplying by ten shows that the new values are stored, not the old ones.
  auto tree = T::traverse1([](int x) { return rec(10 * x); }, partTree()).value;
  EXPECT_EQ(platform::toList(tree), (V{10, 20, 40, 30}));
  // Fatal on failure, because the next line indexes into the forest.
  ASSERT_EQ(tree.subForest().size(), 2u);
  // The flat list above would be the same for other shapes. This pins 40 as the child of 20, not
  // its sibling.
  EXPECT_EQ(tree.subForest()[0].subForest()[0].rootLabel(), 40);
  auto c = T::traverse1(rec, platform::Complex<int>{1, 2}).value;
  EXPECT_EQ(c.realPart, 1);
  EXPECT_EQ(c.imagPart, 2);
  EXPECT_EQ(T::traverse1(rec, std::pair<std::string, int>("k", 7)).value, (std::pair<std::string, int>("k", 7)));

  // an effect with several results: every partial rest is extended more than once
  auto all = T::traverse1([](int x) { return V{x, 10 * x}; }, NE{1, {2, 3}});
  // Two choices for each of three elements give 2 * 2 * 2 = 8 lists, with the last element
  // changing fastest.
  std::vector<V> got;
  for (const NE& ne : all) got.push_back(ne.toVector());
  EXPECT_EQ(got, (std::vector<V>{{1, 2, 3}, {1, 2, 30}, {1, 20, 3}, {1, 20, 30},
                                 {10, 2, 3}, {10, 2, 30}, {10, 20, 3}, {10, 20, 30}}));
  // an action run twice, the second time from other threads as well: each run rebuilds its own rest
  auto act = T::traverse1([](int x) { return platform::io::action([x] { return x; }); }, NE{1, {2, 3, 4}});
  EXPECT_EQ(act.run(), (NE{1, {2, 3, 4}}));
  EXPECT_EQ(act.run(), (NE{1, {2, 3, 4}}));
  std::vector<std::thread> runners;
  // Sized before the threads start, so each one writes its own slot and the vector never
  // reallocates under them.
  std::vector<NE> results(4, NE{0, {}});
  // The index is captured by value because the loop changes it while the threads run; act is
  // shared by reference on purpose, so all four run the same action.
  for (int i = 0; i < 4; ++i) runners.emplace_back([&act, &results, i] { results[i] = act.run(); });
  // Joining comes before the reads below: it makes each thread's write visible here and ends the
  // use of the captured references.
  for (auto& t : runners) t.join();
  for (const NE& r : results) EXPECT_EQ(r, (NE{1, {2, 3, 4}}));
  using S = std::vector<std::string>;
  // The repeat count is the element itself, so lengths show the position and letters the choice.
  // The order is a aa, a bb, b aa, b bb, and index 3 is the last.
  auto strs = T::traverse1([](int x) { return S{std::string(x, 'a'), std::string(x, 'b')}; }, NE{1, {2}});
  ASSERT_EQ(strs.size(), 4u);
  EXPECT_EQ(strs[3].toVector(), (S{"b", "bb"}));

  // rests given up as rvalues: alone (appended in place), shared with a rest
  // extended before (copied), or after a longer rest built from them was dropped
  struct Case {
    std::function<Many<int>(int)> g;
    int n;
  };
  // The three cases never retry, always retry, and retry for multiples of three, so that extending
  // in place and copying alternate within one traversal.
  for (const Case& c : {Case{[](int x) { return Many<int>{{x}}; }, 1000},
                        Case{[](int x) { return Many<int>{{x}, true}; }, 1000},
                        Case{[](int x) { return Many<int>{{x}, x % 3 == 0}; }, 1000}}) {
    NE xs{0, {}};
    for (int i = 1; i < c.n; ++i) xs.tail.push_back(i);
    auto r = T::traverse1(c.g, xs);
    // Every element offers one value, so the product of choices stays 1 even with retry, whose
    // extra results are dropped.
    ASSERT_EQ(r.values.size(), 1u);
    // An element left behind by a dropped call would appear here as a duplicate or a wrong length.
    EXPECT_EQ(r.values[0], xs);
  }
  // With two values per element each rest is used by two functions, read by the first and moved
  // into the second. The lists must match those of the plain vector effect above.
  for (bool retry : {false, true}) {
    auto moved = T::traverse1([retry](int x) { return Many<int>{{x, 10 * x}, retry}; }, NE{1, {2, 3}});
    // Still holds the eight lists from the earlier check or from the previous round.
    got.clear();
    for (const NE& ne : moved.values) got.push_back(ne.toVector());
    EXPECT_EQ(got, (std::vector<V>{{1, 2, 3}, {1, 2, 30}, {1, 20, 3}, {1, 20, 30},
                                   {10, 2, 3}, {10, 2, 30}, {10, 20, 3}, {10, 20, 30}}));
  }
}

TEST(Traversable1, FoldMap1DefaultAndSequence1) {
  EXPECT_EQ(T::foldMap1Default(single, NE{1, {2, 3}}), (V{1, 2, 3}));
  EXPECT_EQ(T::foldMap1Default(single, partTree()), (V{1, 2, 4, 3}));
  // The fold follows the order of effects, not the order of storage, so Reverse yields the last
  // element first.
  EXPECT_EQ(T::foldMap1Default(single, platform::Reverse<platform::NonEmptyF, int>{NE{1, {2, 3}}}), (V{3, 2, 1}));
  using C = platform::Compose<platform::NonEmptyF, platform::NonEmptyF, int>;
  EXPECT_EQ(T::foldMap1Default(single, C{platform::NonEmpty<NE>{NE{1, {2}}, {NE{3, {}}}}}), (V{1, 2, 3}));
  // the nesting is to the right: strings show the grouping
  auto grouped = T::foldMap1Default(
      [](int x) { return std::string(1, char('0' + x)); }, NE{1, {2, 3}});
  EXPECT_EQ(grouped, "123");

  using O = std::optional<int>;
  struct Row {
    platform::NonEmpty<O> in;
    std::optional<NE> out;
  };
  // One missing value anywhere makes the whole result missing, whether it stands in the middle or
  // is the only element. The last row has a single present element, so nothing is combined.
  for (const Row& r : {Row{{O(1), {O(2)}}, NE{1, {2}}}, Row{{O(1), {std::nullopt, O(3)}}, std::nullopt},
                       Row{{std::nullopt, {}}, std::nullopt}, Row{{O(4), {}}, NE{4, {}}}})
    EXPECT_EQ(T::sequence1(r.in), r.out);
}

TEST(Traversable1, GenericForms) {
  Two<int> x{1, NE{2, {3}}};
  // Two has no traversal of its own here, so this relies on the Generic1 instance above.
  auto r = T::gtraverse1(rec, x);
  EXPECT_EQ(r.log, (V{1, 2, 3}));  // the first field before the second
  EXPECT_EQ(r.value, x);
  using O = std::optional<int>;
  EXPECT_EQ(T::gsequence1(Two<O>{O(1), platform::NonEmpty<O>{O(2), {}}}), std::optional(Two<int>{1, NE{2, {}}}));
  // The missing value sits in the nested rest, so failure must pass out through Rec1 and the
  // product, although the first field is present.
  EXPECT_EQ(T::gsequence1(Two<O>{O(1), platform::NonEmpty<O>{std::nullopt, {}}}), std::nullopt);
}

TEST(Traversable1, LongAndDeepWithoutRecursion) {
  // Large enough that one stack frame per element would be likely to exhaust a usual thread stack.
  constexpr int n = 100000;
  NE xs{0, {}};
  for (int i = 1; i < n; ++i) xs.tail.push_back(i);
  auto justs = T::traverse1([](int x) { return std::optional<int>(x); }, xs);
  ASSERT_TRUE(justs.has_value());
  EXPECT_EQ(justs->size(), std::size_t(n));
  EXPECT_EQ((*justs)[n - 1], n - 1);
  // The gap is at 50000, so a long prefix has already been built when the result turns out to be
  // missing.
  EXPECT_FALSE(T::traverse1([](int x) { return x == n / 2 ? std::nullopt : std::optional<int>(x); }, xs));
  // The total is 4999950000, which does not fit in 32 bits; hence the 64-bit sum and the cast
  // before multiplying.
  EXPECT_EQ(T::foldMap1Default([](int x) { return platform::Sum<std::int64_t>{x}; }, xs).getSum,
            std::int64_t(n) * (n - 1) / 2);
  EXPECT_EQ(T::foldMap1Default(single, xs), xs.toVector());  // one pass, not a copy per element

  Tr deep = leaf(n - 1);
  // Built from the bottom up, since each node needs its child first. The first round wraps leaf
  // 99999 in node 99998 and the last puts 0 at the root, a chain of 100000 levels.
  for (int i = n - 1; i-- > 0;) deep = Tr::node(i, {deep});
  std::vector<Tr> kids;
  for (int i = 1; i < n; ++i) kids.push_back(leaf(i));
  // The opposite shape: one root with 99999 leaves, which stresses the width of a forest where the
  // chain stresses its depth.
  Tr wide = Tr::node(0, std::move(kids));
  // Both trees hold 0 to 99999 once each, so they share the expected sum, and both roots go from 0
  // to 1.
  for (const Tr* t : {&deep, &wide}) {
    EXPECT_EQ(T::foldMap1Default([](int x) { return platform::Sum<std::int64_t>{x}; }, *t).getSum,
              std::int64_t(n) * (n - 1) / 2);
    auto r = T::traverse1([](int x) { return std::optional<int>(x + 1); }, *t);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->rootLabel(), 1);
  }
}

}  // namespace traversable_test
