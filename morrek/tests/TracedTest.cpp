// The traced comonad transformer: its functions and instances.
#include <Control/Comonad/Trans/Traced.hpp>
#include <Control/Comonad.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace TracedTest {

using namespace Control::Comonad::Trans::Traced;
namespace C = Control::Comonad;
using platform::Identity;
using platform::NonEmpty;
using L = std::vector<int>;

/// A function of list traces that tells their order apart.
int digits(const L& t) {
  // Each element shifts the earlier ones one decimal place: [4, 2] goes 0, 4, 42. An empty trace
  // gives 0. Order can be read back from the number as long as the elements are single digits.
  int v = 0;
  for (int d : t) v = v * 10 + d;
  return v;
}

/// A trace monoid that counts its mappends.
struct Counted {
  L items;
  friend bool operator==(const Counted&, const Counted&) = default;
};
// The count is shared by the whole program and only grows in combine, so a test has to set it to
// zero just before the reads it measures.
int mappends = 0;

}  // namespace TracedTest

// A template can be specialised only in a namespace that encloses it, so TracedTest is closed here
// and reopened after the two instances. They must also come before the first use that would
// instantiate them.
template <>
struct platform::Semigroup<TracedTest::Counted> : platform::SemigroupDefaults<TracedTest::Counted> {
  // Appends b's items after a's. Keeping this order is what makes the digits read from a combined
  // trace meaningful.
  static TracedTest::Counted combine(const TracedTest::Counted& a, const TracedTest::Counted& b) {
    ++TracedTest::mappends;
    TracedTest::Counted r = a;
    r.items.insert(r.items.end(), b.items.begin(), b.items.end());
    return r;
  }
};
template <>
struct platform::Monoid<TracedTest::Counted> : platform::MonoidDefaults<TracedTest::Counted> {
  static TracedTest::Counted mempty() { return {}; }
};

namespace TracedTest {

TEST(TracedT, ReadAtTraces) {
  auto x = traced<L>(digits);
  // extract reads the function at the monoid's empty trace, and digits of an empty list is 0.
  EXPECT_EQ(C::extract(x), 0);
  EXPECT_EQ(trace(L{4, 2}, x), 42);
  EXPECT_EQ(runTraced(x)(L{7}), 7);
  EXPECT_EQ(Control::Comonad::Trans::Class::lower<TracedTT<L>>(x), Identity<int>{0});
  auto heard = listen(x);
  // listen hands back the trace next to the value read there; listens does the same but passes the
  // trace through a function first, here to its length.
  EXPECT_EQ(trace(L{1, 3}, heard), std::pair(13, L{1, 3}));
  auto sized = listens([](const L& t) { return t.size(); }, x);
  EXPECT_EQ(trace(L{1, 3}, sized), std::pair(13, std::size_t{2}));
  // censor changes the trace before the function sees it: [1, 2] becomes [1, 2, 1, 2], which reads
  // 1212. The lambda inserts from t into the copy u, since inserting a vector's own range into
  // itself is not allowed.
  auto doubled = censor([](const L& t) { L u = t; u.insert(u.end(), t.begin(), t.end()); return u; }, x);
  EXPECT_EQ(trace(L{1, 2}, doubled), 1212);
  EXPECT_EQ(trace(L{5}, platform::fmap([](int v) { return v + 1; }, x)), 6);
  EXPECT_EQ(trace(L{5}, platform::replace('r', x)), 'r');
}

TEST(TracedT, DuplicatePutsTheOuterTraceFirst) {
  auto x = traced<L>(digits);
  auto d = C::duplicate(x);
  // The trace given to the duplicated value goes in front of the one given to the inner value. The
  // opposite order would read 3412.
  EXPECT_EQ(trace(L{3, 4}, trace(L{1, 2}, d)), 1234);
  EXPECT_EQ(C::extract(C::extract(d)), 0);
  // extend: g reads the value one step further down the trace
  auto next = C::extend([](const Traced<L, int>& w) { return trace(L{9}, w); }, x);
  // The outer trace is empty here, so g reads at [9]. Below, [1] is followed by the 9 and reads
  // 19.
  EXPECT_EQ(C::extract(next), 9);
  EXPECT_EQ(trace(L{1}, next), 19);
}

TEST(TracedT, ExtendMappendsOncePerValueRead) {
  auto x = traced<Counted>([](const Counted& t) { return digits(t.items); });
  // Each of the two reads joins the outer trace with its own: [1] with [2] reads 12, [1] with [3]
  // reads 13.
  auto y = C::extend([](const Traced<Counted, int>& w) { return trace(Counted{{2}}, w) + trace(Counted{{3}}, w); }, x);
  // Reset after y is built, so that only the read on the next line is counted.
  mappends = 0;
  EXPECT_EQ(trace(Counted{{1}}, y), 12 + 13);
  EXPECT_EQ(mappends, 2);  // one per value read; trace itself uses no monoid operation
  mappends = 0;
  EXPECT_EQ(trace(Counted{{1}}, x), 1);
  EXPECT_EQ(mappends, 0);
}

// Both operands are read at the same trace and no traces are joined, unlike the positions of a
// store. At [1, 2] a gives 12 and b gives 2.
TEST(TracedT, ApplicationIsTraceWise) {
  using T = Traced<L, int>;
  T a = traced<L>(digits), b = traced<L>([](const L& t) { return int(t.size()); });
  auto sub = [](int p, int q) { return p - q; };
  struct Case {
    const char* name;
    std::function<T()> run;
    int at12;  // the value at trace [1, 2]
  };
  const std::vector<Case> cases = {
      {"liftA2", [&] { return platform::liftA2(sub, a, b); }, 12 - 2},
      {"*>", [&] { return platform::then(a, b); }, 2},
      {"<*", [&] { return platform::keepLeft(a, b); }, 12},
      {"<@>", [&] { return C::zipApply(platform::fmap([sub](int p) { return [sub, p](int q) { return sub(p, q); }; }, a), b); }, 12 - 2},
      {"@>", [&] { return C::zipRight(a, b); }, 2},
      {"<@", [&] { return C::zipLeft(a, b); }, 12},
  };
  for (const Case& c : cases) EXPECT_EQ(trace(L{1, 2}, c.run()), c.at12) << c.name;
  // A pure value is the same at any trace, so 5 comes back whatever list is passed.
  EXPECT_EQ(trace(L{1}, platform::pure<TracedTF<L, platform::IdentityF>>(5)), 5);
}

TEST(TracedT, IndexPairsTheTraceWithTheInnerIndex) {
  using F = std::function<int(L)>;
  // The second function negates the first, so the two strings below show both which function ran
  // and which index it was given.
  TracedT<L, platform::NonEmptyF, int> x{NonEmpty<F>{digits, {[](const L& t) { return -digits(t); }}}};
  auto y = platform::imap(
      [](const std::pair<L, std::int64_t>& i, int v) { return std::to_string(digits(i.first)) + "@" + std::to_string(i.second) + "=" + std::to_string(v); },
      x);
  // The inner index counts from 0 at the head, so tail[0] has index 1. The trace in the pair is
  // the one the function is called with.
  EXPECT_EQ(y.runTracedT.head(L{4}), "4@0=4");
  EXPECT_EQ(y.runTracedT.tail[0](L{4, 5}), "45@1=-45");
}

TEST(TracedT, DistributeListsEachFunctionAtTheTrace) {
  std::vector<Traced<L, int>> xs{traced<L>(digits), traced<L>([](const L& t) { return int(t.size()); })};
  auto d = Data::Distributive::distribute(xs);
  // The layers change places: a vector of traced values becomes one traced value that gives a
  // vector, in the order of the input.
  static_assert(std::is_same_v<decltype(d), Traced<L, std::vector<int>>>);
  EXPECT_EQ(trace(L{1, 2, 3}, d), (std::vector<int>{123, 3}));
  // collect maps each element to a traced value and then distributes: at [2], k = 1 gives 2 and k
  // = 2 gives 4.
  auto c = Data::Distributive::collect([](int k) { return traced<L>([k](const L& t) { return k * digits(t); }); }, std::vector<int>{1, 2});
  EXPECT_EQ(trace(L{2}, c), (std::vector<int>{2, 4}));
  auto m = Data::Distributive::distributeM(std::optional<Traced<L, int>>(traced<L>(digits)));
  EXPECT_EQ(trace(L{8}, m), std::optional<int>(8));
}

TEST(TracedT, HoistExchangesTheComonadUnderneath) {
  using F = std::function<int(L)>;
  TracedT<L, platform::NonEmptyF, int> x{NonEmpty<F>{digits, {[](const L&) { return 0; }}}};
  auto h = Control::Comonad::Hoist::Class::cohoist<TracedTT<L>>(
      [](const auto& ne) { return Identity<std::decay_t<decltype(ne.head)>>{ne.head}; }, x);
  // The exchange keeps the head function, so the trace [6] goes through digits and not through the
  // constant 0.
  EXPECT_EQ(trace(L{6}, h), 6);
  // Lowering reads both functions at the empty trace; digits gives 0 there, as the constant does.
  EXPECT_EQ(Control::Comonad::Trans::Class::lower<TracedTT<L>>(x), (NonEmpty<int>{0, {0}}));
}

}  // namespace TracedTest
