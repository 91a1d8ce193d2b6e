/*
 * Exercises the strict pair type from Data::Strict::Tuple, first through its own functions and
 * then through the platform's generic operations for ordering, indexing, folding, text, binary
 * coding, hashing and reflection. Most checks compare against literal results, with unequal
 * components so that an exchanged or dropped component shows. Helpers from Support.hpp turn bytes
 * into hex text, count parses and supply a component type with few operators. The tests share no
 * mutable state, so they may run in any order; the last one replaces literals with generated
 * values and checks that reading undoes writing.
 */
#include <Data/Strict/Tuple.hpp>

#include "Support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tuple_test {

namespace {

using golbar_test_support::bytes;
using golbar_test_support::errorOf;
using golbar_test_support::hex;
using golbar_test_support::parses;

namespace P = Data::Strict::Tuple;
using I = std::int64_t;
using PI = P::Pair<I, I>;

TEST(StrictPair, Functions) {
  const PI p{1, 2};
  EXPECT_EQ(P::fst(p), 1);
  EXPECT_EQ(P::snd(p), 2);
  EXPECT_EQ(P::swap(p), (PI{2, 1}));
  // The factor ten makes the argument order visible: 3 and 4 give 34, while exchanged arguments
  // would give 43.
  EXPECT_EQ(P::curry([](const PI& q) { return q.first * 10 + q.second; }, I{3}, I{4}), 34);
  // Subtraction is not symmetric, so -1 shows that the first component arrives as a.
  EXPECT_EQ(P::uncurry([](I a, I b) { return a - b; }, p), -1);
  // The surplus 2 of the longer list is dropped, not an error.
  EXPECT_EQ(P::zip(std::vector<I>{1, 2}, std::vector<I>{3}), (std::vector<PI>{{1, 3}}));
  EXPECT_TRUE(P::zip(std::vector<I>{}, std::vector<I>{1}).empty());
  EXPECT_EQ(P::unzip(std::vector<PI>{{1, 2}, {3, 4}}), (std::pair<std::vector<I>, std::vector<I>>{{1, 3}, {2, 4}}));
  // the lazy zip over an unbounded range stops at the shorter one
  std::vector<I> names{7, 8, 9};
  std::vector<PI> got;
  // The iota range has no end, so the loop finishes only because names runs out after index 2.
  for (PI q : P::zipView(std::views::iota(I{0}), names)) got.push_back(q);
  EXPECT_EQ(got, (std::vector<PI>{{0, 7}, {1, 8}, {2, 9}}));
}

TEST(StrictPair, EqualityOrderingAndBounds) {
  // The first components decide here; the larger 9 in second place must not matter.
  EXPECT_TRUE((PI{1, 9}) < (PI{2, 0}));
  EXPECT_TRUE((PI{1, 1}) < (PI{1, 2}));
  EXPECT_EQ(P::compare(PI{1, 2}, PI{1, 2}), platform::Ordering::EQ);
  EXPECT_TRUE((PI{2, 0}) >= (PI{1, 9}));
  const PI a{1, 1}, b{1, 1};
  // Addresses are compared because a and b are equal in value: on a tie maxOf gives its second
  // argument and minOf its first, so the two calls together still yield both objects.
  EXPECT_EQ(&P::maxOf(a, b), &b);
  EXPECT_EQ(&P::minOf(a, b), &a);
  // Comparing last digits shows that the comparators passed in are used: 11 and 1 tie on digit 1,
  // then 5 < 6 gives LT, whereas plain integer comparison would give GT.
  auto c1 = [](I x, I y) { return platform::compare(x % 10, y % 10); };
  EXPECT_EQ(platform::liftCompare2(c1, c1, PI{11, 5}, PI{1, 6}), platform::Ordering::LT);
  EXPECT_TRUE(platform::eq1(PI{1, 2}, PI{1, 2}));
  EXPECT_EQ(platform::compare1(PI{1, 3}, PI{1, 2}), platform::Ordering::GT);
  // unordered first components (NaN) tie, as in compare: the second decide,
  // and every operator agrees with compare
  const double nan = std::nan("");
  using PD = P::Pair<double, I>;
  EXPECT_TRUE((PD{nan, 2}) < (PD{nan, 3}));
  EXPECT_EQ(P::compare(PD{nan, 2}, PD{nan, 3}), platform::Ordering::LT);
  EXPECT_TRUE(((PD{nan, 2}) <=> (PD{nan, 3})) < 0);
  EXPECT_FALSE((PD{nan, 3}) <= (PD{nan, 2}));
  // A NaN on either side ties with 1, so 3 < 0 decides and is false; the next line puts the NaN on
  // the left.
  EXPECT_FALSE((PD{1, 3}) < (PD{nan, 0}));
  EXPECT_FALSE((PD{nan, 3}) < (PD{1, 0}));
  // components with only < and ==
  using golbar_test_support::LessOnly;
  using PL = P::Pair<LessOnly, LessOnly>;
  EXPECT_TRUE((PL{{1}, {9}}) < (PL{{2}, {0}}));
  EXPECT_TRUE((PL{{1}, {1}}) < (PL{{1}, {2}}));
  EXPECT_EQ(P::compare(PL{{2}, {0}}, PL{{1}, {9}}), platform::Ordering::GT);
  EXPECT_EQ(P::compare(PL{{1}, {2}}, PL{{1}, {2}}), platform::Ordering::EQ);
  EXPECT_TRUE(((PL{{1}, {2}}) <=> (PL{{1}, {3}})) < 0);
  // The member is read within the same full expression, while the temporary pairs still exist.
  EXPECT_EQ(P::maxOf(PL{{1}, {2}}, PL{{1}, {3}}).second.v, 3);
  using B = P::Pair<std::int8_t, bool>;
  // The bounds are taken component by component, from the limits of int8_t and of bool.
  EXPECT_EQ(platform::Bounded<B>::minBound(), (B{-128, false}));
  EXPECT_EQ(platform::Bounded<B>::maxBound(), (B{127, true}));
}

TEST(StrictPair, IndexRowMajorWithExactSizes) {
  const std::pair<PI, PI> bounds{{0, 0}, {1, 2}};
  EXPECT_EQ(platform::range(bounds), (std::vector<PI>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
  // The second component varies fastest and has three values, so (1, 1) lies at 1 * 3 + 1 = 4.
  EXPECT_EQ(platform::index(bounds, PI{1, 1}), 4);
  EXPECT_EQ(platform::rangeSize(bounds), 6);
  EXPECT_TRUE(platform::inRange(bounds, PI{1, 2}));
  EXPECT_FALSE(platform::inRange(bounds, PI{1, 3}));
  EXPECT_THROW(platform::index(bounds, PI{2, 0}), platform::Error);
  // The first component runs from 2 down to 1 and so has no values, which empties the whole range
  // although the second has three.
  const std::pair<PI, PI> empty{{2, 0}, {1, 2}};
  EXPECT_TRUE(platform::range(empty).empty());
  EXPECT_EQ(platform::rangeSize(empty), 0);
  EXPECT_THROW(platform::index(empty, PI{1, 1}), platform::Error);
  // a size past the 64-bit range raises instead of wrapping
  const I big = std::numeric_limits<I>::max() / 2;
  // Each component spans big + 1 = 2^62 values, so the size is 2^124; modulo 2^64 that is 0, and a
  // wrapped result would pass for an empty range.
  EXPECT_THROW(platform::rangeSize(std::pair<PI, PI>{{0, 0}, {big, big}}), platform::Error);
}

TEST(StrictPair, SemigroupAndMonoid) {
  using S = P::Pair<std::string, std::vector<I>>;
  EXPECT_EQ(platform::combine(S{"a", {1}}, S{"b", {2}}), (S{"ab", {1, 2}}));
  // The components are combined separately and from left to right; the empty list of the first
  // pair adds nothing.
  EXPECT_EQ(platform::sconcat(platform::NonEmpty<S>{S{"a", {}}, {S{"b", {1}}, S{"c", {2}}}}), (S{"abc", {1, 2}}));
  EXPECT_EQ(platform::mempty<S>(), (S{"", {}}));
  EXPECT_EQ(platform::mconcat(std::vector<S>{}), (S{"", {}}));
  EXPECT_EQ(platform::mconcat(std::vector<S>{{"x", {1}}, {"y", {}}}), (S{"xy", {1}}));
  // A count of zero raises even though this pair type has an identity element.
  EXPECT_THROW(platform::stimes(0, S{"a", {}}), platform::Error);
}

// These operations treat a pair as a container of exactly one element, the second component, and
// carry the first along unchanged.
TEST(StrictPair, FunctorFoldAndTraversalOverTheSecond) {
  EXPECT_EQ(platform::fmap([](I x) { return x * 10; }, PI{1, 2}), (PI{1, 20}));
  EXPECT_EQ(platform::replace(I{7}, PI{1, 2}), (PI{1, 7}));
  EXPECT_EQ(platform::length(PI{5, 1}), 1);
  EXPECT_FALSE(platform::null(PI{5, 1}));
  EXPECT_EQ(platform::maximum(PI{5, 1}), 1);  // the first component is no element
  // With one element there is nothing to combine, so the function must not be called; it throws if
  // it is.
  EXPECT_EQ(platform::foldr1([](I, I) -> I { throw std::logic_error("called"); }, PI{5, 1}), 1);
  // Adding -0.0 to a positive zero gives positive zero, so a clear sign bit shows that the sum
  // does not just hand back the element.
  EXPECT_FALSE(std::signbit(platform::sum(P::Pair<I, double>{1, -0.0})));
  EXPECT_EQ(platform::product(PI{5, 3}), 3);
  EXPECT_TRUE(platform::elem(I{1}, PI{5, 1}));
  // Halves even numbers and fails on odd ones: 4 becomes 2 inside the pair, while 3 makes the
  // whole traversal nullopt.
  auto half = [](I y) { return y % 2 == 0 ? std::optional<I>(y / 2) : std::nullopt; };
  EXPECT_EQ(platform::traverse(half, PI{3, 4}), std::optional<PI>(PI{3, 2}));
  EXPECT_EQ(platform::traverse(half, PI{3, 3}), std::nullopt);
}

TEST(StrictPair, TwoArgumentClassesAssocAndSwap) {
  auto inc = [](I x) { return x + 1; };
  EXPECT_EQ(platform::bimap(inc, [](I x) { return std::to_string(x); }, PI{1, 2}), (P::Pair<I, std::string>{2, "2"}));
  EXPECT_EQ(platform::first(inc, PI{1, 2}), (PI{2, 2}));
  EXPECT_EQ(platform::second(inc, PI{1, 2}), (PI{1, 3}));
  auto cons = [](I x, std::vector<I> acc) {
    acc.insert(acc.begin(), x);
    return acc;
  };
  // The right fold puts 2 into the empty list first and then 1 in front of it, giving {1, 2}.
  EXPECT_EQ(platform::bifoldr(cons, cons, std::vector<I>{}, PI{1, 2}), (std::vector<I>{1, 2}));
  auto one = [](I x) { return std::vector<I>{x}; };
  EXPECT_EQ(platform::bifoldMap(one, one, PI{1, 2}), (std::vector<I>{1, 2}));
  // The left fold goes 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
  EXPECT_EQ(platform::bifoldl([](I z, I a) { return z * 10 + a; }, [](I z, I b) { return z * 10 + b; }, I{0}, PI{1, 2}), 12);
  // the first component's effects first
  std::vector<I> order;
  // Records each visit and returns a one-element list, so the traversal yields one pair and the
  // order of effects can be checked apart from it.
  auto log = [&order](I x) {
    order.push_back(x);
    return std::vector<I>{x};
  };
  EXPECT_EQ(platform::bitraverse(log, log, PI{1, 2}), (std::vector<PI>{{1, 2}}));
  EXPECT_EQ(order, (std::vector<I>{1, 2}));
  namespace A = Data::Bifunctor::Assoc;
  using N = P::Pair<PI, I>;
  using M = P::Pair<I, PI>;
  EXPECT_EQ(A::assoc(N{{1, 2}, 3}), (M{1, {2, 3}}));
  EXPECT_EQ(A::unassoc(M{1, {2, 3}}), (N{{1, 2}, 3}));
  EXPECT_EQ(Data::Bifunctor::Swap::swap(PI{1, 2}), (PI{2, 1}));
}

TEST(StrictPair, TextFormsAndTheirPrecedences) {
  using N = P::Pair<PI, I>;
  EXPECT_EQ(platform::show(PI{1, 2}), "1 :!: 2");
  EXPECT_EQ(platform::show(N{{1, 2}, 3}), "(1 :!: 2) :!: 3");
  EXPECT_EQ(platform::show(std::vector<PI>{{1, 2}, {3, 4}}), "[1 :!: 2,3 :!: 4]");
  EXPECT_EQ(platform::show(PI{-1, 2}), "-1 :!: 2");
  // (precedence, the plain text, the lifted text)
  const struct {
    int d;
    const char *plain, *lifted;
  } shows[] = {{2, "1 :!: 2", "1 :!: 2"}, {3, "(1 :!: 2)", "1 :!: 2"}, {4, "(1 :!: 2)", "(1 :!: 2)"}};
  // Precedence 3 separates the two forms: the plain one already adds parentheses there, the lifted
  // one not until 4.
  for (const auto& c : shows) {
    std::string plain, lifted;
    platform::showsPrec(plain, c.d, PI{1, 2});
    platform::showsPrec2(lifted, c.d, PI{1, 2});
    EXPECT_EQ(plain, c.plain) << c.d;
    EXPECT_EQ(lifted, c.lifted) << c.d;
  }
  // (precedence, text, plain parses, lifted parses)
  const struct {
    int d;
    std::u32string_view text;
    std::size_t plain, lifted;
  } reads[] = {{0, U"1 :!: 2", 1, 1},        {0, U" ( (1:!:2) ) ", 1, 1}, {3, U"1 :!: 2", 0, 1},
               {3, U"(1 :!: 2)", 1, 1},      {4, U"1 :!: 2", 0, 0},       {4, U"(1 :!: 2)", 1, 1},
               {0, U"x :!: 2", 0, 0},        {0, U"1 :! 2", 0, 0}};
  // Reading splits at the same place as showing: at precedence 3 the bare text is accepted by the
  // lifted reader alone, and at 4 by neither. Malformed text counts zero parses instead of
  // raising.
  for (const auto& c : reads) {
    EXPECT_EQ(parses<PI>(c.d, c.text, false), c.plain) << c.d << " " << platform::show(std::u32string(c.text));
    EXPECT_EQ(parses<PI>(c.d, c.text, true), c.lifted) << c.d << " " << platform::show(std::u32string(c.text));
  }
  EXPECT_EQ(platform::read<N>("(1 :!: 2) :!: 3"), (N{{1, 2}, 3}));
  EXPECT_EQ(platform::read<std::vector<PI>>("[1 :!: 2, (3 :!: 4)]"), (std::vector<PI>{{1, 2}, {3, 4}}));
}

TEST(StrictPair, BinaryHashingAndDeepEvaluation) {
  using P8 = P::Pair<std::uint8_t, std::uint8_t>;
  EXPECT_EQ(hex(platform::encode(P8{1, 2})), "0102");
  // A list is written as an eight-byte big-endian count, here 2, followed by the elements; the
  // pairs add no bytes of their own.
  EXPECT_EQ(hex(platform::encode(std::vector<P8>{{1, 2}, {3, 4}})), "000000000000000201020304");
  EXPECT_EQ(platform::decode<P8>(bytes({1, 2})), (P8{1, 2}));
  // The second byte is missing, and decodeOrFail reports that as a Left value.
  EXPECT_TRUE(platform::decodeOrFail<P8>(bytes({1})).isLeft());
  const I s = 99;
  // The hash of the first component becomes the salt for the second, which makes the result depend
  // on their order.
  EXPECT_EQ(platform::hashWithSalt(s, PI{1, 2}), platform::hashWithSalt(platform::hashWithSalt(s, I{1}), I{2}));
  EXPECT_EQ(platform::hash(PI{1, 2}), platform::hashWithSalt(platform::hashWithSalt(platform::defaultSalt, I{1}), I{2}));
  EXPECT_NE(platform::hash(PI{1, 2}), platform::hash(PI{2, 1}));
  EXPECT_EQ(platform::hashWithSalt1(s, PI{1, 2}), platform::hashWithSalt(s, PI{1, 2}));
  EXPECT_EQ(platform::hashWithSalt2(s, PI{1, 2}), platform::hashWithSalt(s, PI{1, 2}));
  std::vector<I> seen;
  // Each component goes to its own evaluator, and the log shows the first being visited before the
  // second.
  platform::liftRnf2([&](I a) { seen.push_back(a); }, [&](I b) { seen.push_back(b); }, PI{1, 2});
  EXPECT_EQ(seen, (std::vector<I>{1, 2}));
}

TEST(StrictPair, GenericViewsAndReflection) {
  namespace G = platform::generic;
  static_assert(std::is_same_v<G::Generic<PI>::Rep, G::Prod<I, I>>);
  EXPECT_EQ(G::to<PI>(G::from(PI{1, 2})), (PI{1, 2}));
  EXPECT_EQ(P::detail::Con::info.fixity, G::Fixity::Infix);
  EXPECT_EQ(std::string(P::detail::Con::info.name), ":!:");
  using G1 = G::Generic1<P::PairF<I>>;
  // The mapping runs on the representation, where the last type parameter is the element, so 2
  // becomes 3 and the 1 stays.
  EXPECT_EQ(G1::to1(platform::Functor<G1::Rep1F>::fmap([](I y) { return y + 1; }, G1::from1(PI{1, 2}))), (PI{1, 3}));
  namespace D = platform::data;
  EXPECT_EQ(D::dataTypeName(D::dataTypeOf(PI{1, 2})), U"Data.Strict.Tuple.Pair");
  const D::Constr c = D::toConstr(PI{1, 2});
  EXPECT_EQ(D::constrName(c), U":!:");
  EXPECT_EQ(c.fixity(), D::Fixity::Infix);
  EXPECT_EQ(D::dataTypeOf(PI{1, 2}).constrs().size(), 1u);
  const D::Data& d = D::dataOf<PI>();
  // The query assumes that each field holds an I; any_cast throws for another type.
  auto q = [](const D::Data&, const std::any& x) { return std::any(std::any_cast<I>(x) * 10); };
  EXPECT_EQ(d.gmapQ(d, q, std::any(PI{1, 2})).size(), 2u);
  // Field indexes start at 0, so 1 selects the second component, 2 * 10 = 20, and 2 is already out
  // of range.
  EXPECT_EQ(std::any_cast<I>(d.gmapQi(d, 1, q, std::any(PI{1, 2}))), 20);
  EXPECT_THROW(d.gmapQi(d, 2, q, std::any(PI{1, 2})), platform::Error);
  EXPECT_EQ(D::gmapT([](const D::Data&, const std::any& x) { return std::any(std::any_cast<I>(x) + 1); }, PI{1, 2}),
            (PI{2, 3}));
}

TEST(StrictPair, RandomValuesRoundTrip) {
  // The fixed seed produces the same values in each run, so a failure can be repeated.
  std::mt19937_64 gen(2);
  using Q = P::Pair<I, P::Pair<std::u32string, bool>>;
  for (int i = 0; i < 200; ++i) {
    std::u32string s;
    // The length is drawn once, from 0 to 4, so empty strings are covered as well.
    for (std::size_t n = gen() % 5; n > 0; --n) s += static_cast<char32_t>(U'a' + gen() % 26);
    // The cast lets the 64 random bits become negative numbers too, which the text form must read
    // back.
    const Q v{static_cast<I>(gen()), {s, gen() % 2 == 0}};
    EXPECT_EQ(platform::read<Q>(platform::show(v)), v);
    EXPECT_EQ(platform::decode<Q>(platform::encode(v)), v);
  }
}

}  // namespace

}  // namespace tuple_test
