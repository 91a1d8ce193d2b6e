// The biapplicative class: its defaults and the instances for pairs, tuples, Arg, Const and Tagged.
#include <Data/Biapplicative.hpp>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace biapplicative_test {

namespace BA = Data::Biapplicative;
using V = std::vector<int>;
using platform::Arg;
using platform::Const;
using platform::Tagged;

const auto inc = [](int x) { return x + 1; };
const auto dbl = [](int x) { return x * 2; };

// A pair recording which operations its defaults reach: its instance gives
// bimap and biapply only (or bimap and biliftA2 only, for the second tag).
template <class A, class B>
struct LP {
  A a;
  B b;
  // Borrowed, not owned: the vector must outlive the values that point to it. Results take the
  // pointer over from an operand, so a chain of calls writes to one log. Values from bipure hold
  // null here and cannot serve as the operand whose log is written.
  std::vector<std::string>* log;
};
// Two tags share the one data type LP, which allows two instances with different primitive methods
// for the same values.
struct LPF2 {
  template <class A, class B>
  using ap2 = LP<A, B>;
};
struct LPLiftF2 {
  template <class A, class B>
  using ap2 = LP<A, B>;
};

}  // namespace biapplicative_test

// Maps an LP value back to LPF2, so free functions that work out the constructor from their
// arguments use that instance. The LPLiftF2 instance has to be named explicitly.
template <class A, class B>
struct platform::TyCon2Of<biapplicative_test::LP<A, B>> {
  using type = biapplicative_test::LPF2;
  using first = A;
  using second = B;
};
namespace biapplicative_test {
// Both tags inherit this one bimap, so their logs can differ only through the biapplicative
// methods.
template <class Tag>
struct LoggedBifunctor : platform::BifunctorDefaults<Tag> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const biapplicative_test::LP<A, B>& p) {
    p.log->push_back("bimap");
    auto x = f(p.a);
    auto y = g(p.b);
    return biapplicative_test::LP<decltype(x), decltype(y)>{x, y, p.log};
  }
};
}  // namespace biapplicative_test
template <>
struct platform::Bifunctor<biapplicative_test::LPF2> : biapplicative_test::LoggedBifunctor<biapplicative_test::LPF2> {};
template <>
struct platform::Bifunctor<biapplicative_test::LPLiftF2> : biapplicative_test::LoggedBifunctor<biapplicative_test::LPLiftF2> {};
// Supplies biapply and leaves biliftA2 to the defaults, which have to build it from bimap and
// biapply.
template <>
struct Data::Biapplicative::Biapplicative<biapplicative_test::LPF2>
    : Data::Biapplicative::BiapplicativeDefaults<biapplicative_test::LPF2> {
  template <class A, class B>
  static biapplicative_test::LP<A, B> bipure(A a, B b) {
    return {a, b, nullptr};
  }
  template <class F, class G, class A, class B>
  static auto biapply(const biapplicative_test::LP<F, G>& fs, const biapplicative_test::LP<A, B>& x) {
    // Logs through the function operand; the log pointer of x is not consulted.
    fs.log->push_back("biapply");
    auto c = fs.a(x.a);
    auto d = fs.b(x.b);
    return biapplicative_test::LP<decltype(c), decltype(d)>{c, d, fs.log};
  }
};
// The counterpart of the instance above: biliftA2 is given, and biapply has to come from the
// defaults.
template <>
struct Data::Biapplicative::Biapplicative<biapplicative_test::LPLiftF2>
    : Data::Biapplicative::BiapplicativeDefaults<biapplicative_test::LPLiftF2> {
  template <class A, class B>
  static biapplicative_test::LP<A, B> bipure(A a, B b) {
    return {a, b, nullptr};
  }
  template <class Fn, class Gn, class A, class B, class C, class D>
  static auto biliftA2(Fn&& f, Gn&& g, const biapplicative_test::LP<A, B>& x, const biapplicative_test::LP<C, D>& y) {
    x.log->push_back("biliftA2");
    auto c = f(x.a, y.a);
    auto d = g(x.b, y.b);
    return biapplicative_test::LP<decltype(c), decltype(d)>{c, d, x.log};
  }
};

namespace biapplicative_test {

static_assert(BA::IsBiapplicative<platform::PairF2>);
static_assert(BA::IsBiapplicative<platform::TupleF2<V>>);
// Five leading components plus the two mapped ones make a seven-element tuple.
static_assert(BA::IsBiapplicative<platform::TupleF2<V, V, V, V, V>>);
static_assert(BA::IsBiapplicative<platform::ArgF2>);
static_assert(BA::IsBiapplicative<platform::ConstF2>);
static_assert(BA::IsBiapplicative<platform::TaggedF2>);
static_assert(BA::IsBiapplicative<LPF2>);
static_assert(BA::IsBiapplicative<LPLiftF2>);
// Which of the pair each test instance gives (the defaults check it).
static_assert(BA::detail::OwnsBiapply<LPF2> && !BA::detail::OwnsBiliftA2<LPF2>);
static_assert(!BA::detail::OwnsBiapply<LPLiftF2> && BA::detail::OwnsBiliftA2<LPLiftF2>);
// A tuple's leading components need a Monoid.
static_assert(!BA::IsBiapplicative<platform::TupleF2<int>>);

TEST(Biapplicative, Pairs) {
  EXPECT_EQ(BA::bipure<platform::PairF2>(1, 'c'), std::pair(1, 'c'));
  EXPECT_EQ(BA::biapply(std::pair(inc, dbl), std::pair(1, 5)), std::pair(2, 10));
  // The functions work side by side: 1 + 2 = 3 on the left and 5 - 3 = 2 on the right.
  EXPECT_EQ(BA::biliftA2(std::plus<>{}, std::minus<>{}, std::pair(1, 5), std::pair(2, 3)), std::pair(3, 2));
  EXPECT_EQ(BA::bithen(std::pair(1, 2), std::pair('a', 'b')), std::pair('a', 'b'));
  EXPECT_EQ(BA::bikeepLeft(std::pair(1, 2), std::pair('a', 'b')), std::pair(1, 2));
  // The values come first and the functions second, yet the outcome is still inc(1) = 2 and dbl(2)
  // = 4.
  EXPECT_EQ(BA::biapplyFlipped(std::pair(1, 2), std::pair(inc, dbl)), std::pair(2, 4));
  EXPECT_EQ(BA::biapplyPlain(inc, 4), 5);
  auto add3 = [](int a, int b, int c) { return a + b + c; };
  auto mul3 = [](int a, int b, int c) { return a * b * c; };
  // The left sides add up to 1 + 3 + 5 = 9 and the right sides multiply to 2 * 4 * 6 = 48.
  EXPECT_EQ(BA::biliftA3(add3, mul3, std::pair(1, 2), std::pair(3, 4), std::pair(5, 6)), std::pair(9, 48));
}

TEST(Biapplicative, TuplesCombineLeadingComponentsLeftFirst) {
  auto f = std::tuple(V{1}, inc, dbl);
  auto x = std::tuple(V{2, 3}, 10, 20);
  EXPECT_EQ(BA::biapply(f, x), std::tuple(V{1, 2, 3}, 11, 40));
  // The functions of f are discarded, but its leading list still goes in front: only the last two
  // components are replaced.
  EXPECT_EQ(BA::bithen(f, x), std::tuple(V{1, 2, 3}, 10, 20));
  // Keeping the left values does not drop the other operand's leading list, so the 4 is still
  // appended.
  EXPECT_EQ(BA::bikeepLeft(x, std::tuple(V{4}, 'a', 'b')), std::tuple(V{2, 3, 4}, 10, 20));
  EXPECT_EQ(BA::biliftA2(std::plus<>{}, std::multiplies<>{}, x, std::tuple(V{9}, 1, 2)), std::tuple(V{2, 3, 9}, 11, 40));
  // Nothing is supplied for the leading components, so each is filled with the identity of its own
  // type.
  auto p7 = BA::bipure<platform::TupleF2<V, V, std::string, V, V>>(1, 'z');
  EXPECT_EQ(p7, std::tuple(V{}, V{}, std::string(), V{}, V{}, 1, 'z'));
  auto t4 = std::tuple(std::string("a"), V{1}, 1, 2);
  EXPECT_EQ(BA::bithen(t4, std::tuple(std::string("b"), V{2}, 3, 4)), std::tuple(std::string("ab"), V{1, 2}, 3, 4));
}

TEST(Biapplicative, ArgConstTagged) {
  EXPECT_EQ(BA::biapply(Arg<decltype(inc), decltype(dbl)>{inc, dbl}, Arg<int, int>{1, 5}).payload, 10);
  auto a = BA::biliftA2(std::plus<>{}, std::minus<>{}, Arg<int, int>{1, 5}, Arg<int, int>{2, 3});
  EXPECT_EQ(a.value, 3);
  EXPECT_EQ(a.payload, 2);
  EXPECT_EQ(BA::bithen(Arg<int, int>{1, 2}, Arg<int, int>{3, 4}).payload, 4);

  int secondCalls = 0;
  // Stands in for the side that Const or Tagged does not store. It counts its calls, so that a
  // needless one shows up in the check further down.
  auto never = [&secondCalls](int, int) {
    ++secondCalls;
    return 0;
  };
  auto c = BA::biliftA2(std::plus<>{}, never, Const<int, int>{1}, Const<int, int>{2});
  EXPECT_EQ(c.getConst, 3);
  EXPECT_EQ((BA::bipure<platform::ConstF2>(7, 'x').getConst), 7);
  // The second type argument has no stored value; it only has to be a function type for the
  // application to type-check.
  EXPECT_EQ(BA::biapply(Const<decltype(inc), int (*)(int)>{inc}, Const<int, int>{4}).getConst, 5);
  // Tagged mirrors Const: the first side exists only as a type, so the idle function now goes
  // first.
  auto t = BA::biliftA2(never, std::plus<>{}, Tagged<int, int>{1}, Tagged<int, int>{2});
  EXPECT_EQ(t.unTagged, 3);
  EXPECT_EQ((BA::bipure<platform::TaggedF2>(7, 'x').unTagged), 'x');
  // Placed after both the Const and the Tagged call, so it covers the two of them.
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(BA::bithen(Tagged<int, int>{1}, Tagged<int, int>{2}).unTagged, 2);
  EXPECT_EQ(BA::bikeepLeft(Const<int, int>{1}, Const<int, int>{2}).getConst, 1);
}

TEST(Biapplicative, DefaultsReachOnlyTheInstancesOwnMethods) {
  std::vector<std::string> log;
  // Both operands write to the same vector, so its order is the order of the calls.
  LP<int, int> x{1, 2, &log}, y{10, 20, &log};
  // given biapply: biliftA2 is bimap then biapply; *>> and <<* through biliftA2
  auto r = BA::biliftA2(std::plus<>{}, std::minus<>{}, x, y);
  EXPECT_EQ(r.a, 11);
  // 2 - 20 = -18; the sign confirms that x stays the left operand on its way through bimap and
  // biapply.
  EXPECT_EQ(r.b, -18);
  auto s = BA::bithen(x, y);
  EXPECT_EQ(s.a, 10);
  auto k = BA::bikeepLeft(x, y);
  EXPECT_EQ(k.b, 2);
  // Three operations were run, and each one left bimap followed by biapply.
  EXPECT_EQ(log, (std::vector<std::string>{"bimap", "biapply", "bimap", "biapply", "bimap", "biapply"}));

  // given biliftA2: biapply is biliftA2 of application
  log.clear();
  using LiftP = Data::Biapplicative::Biapplicative<LPLiftF2>;
  auto fs = LP<decltype(inc), decltype(dbl)>{inc, dbl, &log};
  // Called on the instance itself, because the free function would pick LPF2 for an LP value.
  // Applying pairwise gives inc(1) = 2 and dbl(2) = 4.
  auto q = LiftP::biapply(fs, x);
  EXPECT_EQ(q.a, 2);
  EXPECT_EQ(q.b, 4);
  auto t = LiftP::bithen(x, y);
  EXPECT_EQ(t.b, 20);
  // One entry per operation and no bimap: with biliftA2 given, both defaults reach it directly.
  EXPECT_EQ(log, (std::vector<std::string>{"biliftA2", "biliftA2"}));
}

}  // namespace biapplicative_test
