/*
 * Puts strict these-values, which hold a first payload, a second one or both, through the
 * platform's generic operations: comparing, combining, mapping, folding, re-nesting, printing,
 * encoding, hashing and generic views. Most tests are tables whose rows pair inputs with the
 * expected result, and a loop sends each row through one or more operations. Strings and vectors
 * often serve as payloads because appending depends on order, so exchanged operands would show in
 * the result. Where equality is too weak a check, sameNode tells whether a value was passed
 * through or built again.
 */
#include <Data/Strict/These.hpp>

#include "Support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace these_instances_test {

namespace {

using golbar_test_support::bytes;
using golbar_test_support::errorOf;
using golbar_test_support::hex;
using golbar_test_support::parses;

namespace T = Data::Strict::These;
using I = std::int64_t;
using S = std::string;
using TI = T::These<I, I>;
using TS = T::These<S, S>;  // both sides combine by appending

// T::This, T::That and T::These_ build separate types that convert to T::These. Returning the
// converted value gives each table row and each generic call the same static type.
TI This(I x) { return T::This{x}; }
TI That(I y) { return T::That{y}; }
TI Both(I x, I y) { return T::These_{x, y}; }
TS sThis(S x) { return T::This{x}; }
TS sThat(S y) { return T::That{y}; }
TS sBoth(S x, S y) { return T::These_{x, y}; }

TEST(StrictTheseInstances, EqualityAndOrdering) {
  // The constructor is compared first, in the order This, That, These, so This(5) precedes That(0)
  // although 5 is larger. With equal constructors the first payload decides, and the second only
  // breaks ties: Both(2, 0) is above Both(1, 3).
  EXPECT_EQ(T::compare(This(5), That(0)), platform::Ordering::LT);
  EXPECT_EQ(T::compare(That(9), Both(0, 0)), platform::Ordering::LT);
  EXPECT_EQ(T::compare(Both(1, 2), Both(1, 3)), platform::Ordering::LT);
  EXPECT_EQ(T::compare(Both(2, 0), Both(1, 3)), platform::Ordering::GT);
  EXPECT_NE(This(1), That(1));
  EXPECT_EQ(Both(1, 2), Both(1, 2));
  TI a = Both(1, 1), b = Both(1, 1);
  // On a tie maxOf gives its second argument and minOf its first. The two values are equal but
  // built separately, so only node identity can show which one came back.
  EXPECT_TRUE(T::maxOf(a, b).sameNode(b));
  EXPECT_TRUE(T::minOf(a, b).sameNode(a));
  // Equality of last digits: 11 matches 1 and 2 matches 12, so liftEq2 accepts the pair. liftEq
  // applies it to the second payload alone.
  auto eq = [](I x, I y) { return x % 10 == y % 10; };
  EXPECT_TRUE(platform::liftEq2(eq, eq, Both(11, 2), Both(1, 12)));
  EXPECT_FALSE(platform::liftEq(eq, Both(11, 2), Both(1, 12)));  // the first side by its own ==
  EXPECT_EQ(platform::compare2(This(9), That(1)), platform::Ordering::LT);
  EXPECT_EQ(platform::compare1(Both(1, 3), Both(1, 2)), platform::Ordering::GT);
}

// Unordered first payloads (NaN) tie, as in compare, so the second payloads
// decide; payload types with only < and == order these-values too.
TEST(StrictTheseInstances, OrderingOfUnorderedAndLessOnlyPayloads) {
  const double nan = std::nan("");
  using TD = T::These<double, I>;
  const TD n2 = T::These_{nan, I{2}}, n3 = T::These_{nan, I{3}};
  EXPECT_EQ(T::compare(n2, n3), platform::Ordering::LT);
  EXPECT_TRUE(n2 < n3);
  EXPECT_TRUE((n2 <=> n3) < 0);
  EXPECT_FALSE(n3 <= n2);
  // A tie on NaN must not stop the choice early: 2 against 3 makes n3 the larger value, and its
  // own node is returned.
  EXPECT_TRUE(T::maxOf(n2, n3).sameNode(n3));
  const TD t1 = T::These_{1.0, I{0}};
  EXPECT_TRUE(t1 < n3);  // 1 against NaN ties too
  EXPECT_FALSE(n3 < t1);
  const TD lone = T::This{nan};
  EXPECT_FALSE(lone < lone);  // a single payload by its own <

  using golbar_test_support::LessOnly;
  using TL = T::These<LessOnly, LessOnly>;
  // LessOnly has no three-way operator, so the order has to be built from < and ==. Each row is
  // checked through compare, <, > and <=>, which must all agree.
  const struct {
    TL x, y;
    platform::Ordering want;
  } cases[] = {
      {T::This{LessOnly{5}}, T::That{LessOnly{0}}, platform::Ordering::LT},
      {T::This{LessOnly{1}}, T::This{LessOnly{2}}, platform::Ordering::LT},
      {T::That{LessOnly{2}}, T::That{LessOnly{2}}, platform::Ordering::EQ},
      {T::These_{LessOnly{1}, LessOnly{3}}, T::These_{LessOnly{1}, LessOnly{2}}, platform::Ordering::GT},
      {T::These_{LessOnly{1}, LessOnly{9}}, T::These_{LessOnly{2}, LessOnly{0}}, platform::Ordering::LT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(T::compare(c.x, c.y), c.want);
    EXPECT_EQ(c.x < c.y, c.want == platform::Ordering::LT);
    EXPECT_EQ(c.x > c.y, c.want == platform::Ordering::GT);
    EXPECT_EQ(platform::toOrdering(c.x <=> c.y), c.want);
  }
}

// The nine combinations of two these-values.
TEST(StrictTheseInstances, SemigroupNineCases) {
  const struct {
    TS x, y, want;
  } cases[] = {
      {sThis("a"), sThis("b"), sThis("ab")},          {sThis("a"), sThat("q"), sBoth("a", "q")},
      {sThis("a"), sBoth("b", "q"), sBoth("ab", "q")}, {sThat("p"), sThis("b"), sBoth("b", "p")},
      {sThat("p"), sThat("q"), sThat("pq")},          {sThat("p"), sBoth("b", "q"), sBoth("b", "pq")},
      {sBoth("a", "p"), sThis("b"), sBoth("ab", "p")}, {sBoth("a", "p"), sThat("q"), sBoth("a", "pq")},
      {sBoth("a", "p"), sBoth("b", "q"), sBoth("ab", "pq")},
  };
  // The sides combine separately and the left operand stays in front: That p with These b q gives
  // These b pq. A side missing from one operand is taken unchanged from the other.
  for (const auto& c : cases) EXPECT_EQ(platform::combine(c.x, c.y), c.want);
  // sconcat from the right: a <> (b <> c)
  EXPECT_EQ(platform::sconcat(platform::NonEmpty<TS>{sThis("a"), {sThat("p"), sBoth("b", "q")}}), sBoth("ab", "pq"));
  // With an empty tail the head is the whole result.
  EXPECT_EQ(platform::sconcat(platform::NonEmpty<TS>{sThat("p"), {}}), sThat("p"));
  // No these-value is neutral, since This of an empty string with That q gives These rather than
  // That q. Zero repetitions therefore have no answer and raise an error.
  EXPECT_THROW(platform::stimes(0, sThis("a")), platform::Error);
}

using F = std::function<I(I)>;
using TF = T::These<S, F>;
using TA = T::These<S, I>;

// The nine cases of `<*>`: first-type payloads appended, the function applied.
TEST(StrictTheseInstances, ApplicativeNineCases) {
  const F inc = [](I y) { return y + 1; };
  // A This on the left ends the computation and drops the right operand, even its first payload:
  // This a with These b 5 stays This a. A These on the left keeps its payload and appends to it,
  // so These a inc with This b becomes This ab, as there is no number to apply inc to.
  const struct {
    TF f;
    TA x, want;
  } cases[] = {
      {T::This{S("a")}, T::This{S("b")}, T::This{S("a")}},
      {T::This{S("a")}, T::That{I{5}}, T::This{S("a")}},
      {T::This{S("a")}, T::These_{S("b"), I{5}}, T::This{S("a")}},
      {T::That{inc}, T::This{S("b")}, T::This{S("b")}},
      {T::That{inc}, T::That{I{5}}, T::That{I{6}}},
      {T::That{inc}, T::These_{S("b"), I{5}}, T::These_{S("b"), I{6}}},
      {T::These_{S("a"), inc}, T::This{S("b")}, T::This{S("ab")}},
      {T::These_{S("a"), inc}, T::That{I{5}}, T::These_{S("a"), I{6}}},
      {T::These_{S("a"), inc}, T::These_{S("b"), I{5}}, T::These_{S("ab"), I{6}}},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::apply(c.f, c.x), c.want);
  // pure makes a That, which carries no first payload and so adds nothing when combined.
  EXPECT_EQ((platform::pure<T::TheseF<S>>(I{3})), TA(T::That{I{3}}));
  // The product is 2 * 3 = 6. Only the left operand has a first payload, so x is kept with nothing
  // appended.
  EXPECT_EQ(platform::liftA2([](I a, I b) { return a * b; }, TA(T::These_{S("x"), I{2}}), TA(T::That{I{3}})),
            TA(T::These_{S("x"), I{6}}));
  using L = std::vector<I>;
  using TL = T::These<L, I>;
  EXPECT_EQ(platform::apply(T::These<L, F>(T::These_{L{1}, inc}), TL(T::These_{L{2}, I{5}})), TL(T::These_{L{1, 2}, I{6}}));
}

// The cases of `>>=`: k's result combined with the first-type payload held.
TEST(StrictTheseInstances, MonadCases) {
  // Returns a different constructor for 0, for 1 and for other numbers, so the table can meet each
  // kind of result with and without a first payload already held.
  auto k = [](I y) {
    if (y == 0) return TA(T::This{S("k")});
    if (y == 1) return TA(T::That{I{10}});
    return TA(T::These_{S("k"), I{20}});
  };
  const struct {
    TA m, want;
  } cases[] = {
      {T::This{S("m")}, T::This{S("m")}},
      {T::That{I{0}}, T::This{S("k")}},
      {T::That{I{1}}, T::That{I{10}}},
      {T::That{I{2}}, T::These_{S("k"), I{20}}},
      {T::These_{S("m"), I{0}}, T::This{S("mk")}},
      {T::These_{S("m"), I{1}}, T::These_{S("m"), I{10}}},
      {T::These_{S("m"), I{2}}, T::These_{S("mk"), I{20}}},
  };
  // A This has no number to pass on and comes back as it is. These m 1 keeps m alone because k
  // gives That 10, while These m 0 ends as This mk, losing the second payload.
  for (const auto& c : cases) EXPECT_EQ(platform::bind(c.m, k), c.want);
  using L = std::vector<I>;
  using TL = T::These<L, I>;
  EXPECT_EQ(platform::bind(TL(T::These_{L{1}, I{5}}), [](I y) { return TL(T::These_{L{2}, y}); }), TL(T::These_{L{1, 2}, I{5}}));
  // the loop combines every step's first payload, in order, in constant stack
  auto step = [](I n) {
    using St = platform::Step<I, I>;
    using R = T::These<S, St>;
    // Right ends the loop and Left goes on with the next number. Steps 0 and 50000 each add a dot
    // and step 100000 adds the exclamation mark, which gives "..!". The other steps are That
    // values and add no text.
    if (n == 100000) return R(T::These_{S("!"), St(platform::Right(n))});
    return n % 50000 == 0 ? R(T::These_{S("."), St(platform::Left(n + 1))}) : R(T::That{St(platform::Left(n + 1))});
  };
  EXPECT_EQ(platform::loop(step, I{0}), TA(T::These_{S("..!"), I{100000}}));
}

TEST(StrictTheseInstances, FunctorFoldAndTraversal) {
  // Throws if it is called at all. A This has no second payload to map, so fmap must return the
  // same node without calling the function.
  auto boom = [](I) -> I { throw std::logic_error("called"); };
  TI t = This(3);
  EXPECT_TRUE(platform::fmap(boom, t).sameNode(t));
  EXPECT_EQ(platform::fmap([](I y) { return y * 2; }, Both(1, 2)), Both(1, 4));
  EXPECT_EQ(platform::replace(I{0}, That(9)), That(0));
  // Folds see only the second payload. Both(5, 6) therefore has length 1 and sum 6, and a This
  // counts as empty.
  const struct {
    TI v;
    std::int64_t length;
    I sum;
  } folds[] = {{This(3), 0, 0}, {That(4), 1, 4}, {Both(5, 6), 1, 6}};
  for (const auto& c : folds) {
    EXPECT_EQ(platform::length(c.v), c.length);
    EXPECT_EQ(platform::sum(c.v), c.sum);
    EXPECT_EQ(platform::null(c.v), c.length == 0);
  }
  // The first payload, 9, takes no part in the maximum.
  EXPECT_EQ(platform::maximum(Both(9, 1)), 1);
  try {
    platform::maximum(This(1));
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "maximum: empty structure");
  }
  // Fails on odd numbers. This(3) still succeeds because 3 is a first payload and is never handed
  // to the function, while That(3) makes the whole traversal fail.
  auto half = [](I y) { return y % 2 == 0 ? std::optional<I>(y / 2) : std::nullopt; };
  EXPECT_EQ(platform::traverse(half, Both(1, 4)), std::optional<TI>(Both(1, 2)));
  EXPECT_EQ(platform::traverse(half, This(3)), std::optional<TI>(This(3)));
  EXPECT_EQ(platform::traverse(half, That(3)), std::nullopt);
}

TEST(StrictTheseInstances, TwoArgumentClassesAndSwap) {
  auto inc = [](I x) { return x + 1; };
  auto neg = [](I x) { return -x; };
  EXPECT_EQ(platform::bimap(inc, neg, Both(1, 2)), Both(2, -2));
  // A function for the absent side is not applied, so the value stays equal to what it was.
  EXPECT_EQ(platform::first(inc, That(2)), That(2));
  EXPECT_EQ(platform::second(inc, This(1)), This(1));
  auto one = [](I x) { return std::vector<I>{x}; };
  EXPECT_EQ(platform::bifoldMap(one, one, Both(1, 2)), (std::vector<I>{1, 2}));
  // The first payload is folded before the second: 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12. The other
  // order would give 21.
  EXPECT_EQ(platform::bifoldl([](I z, I a) { return z * 10 + a; }, [](I z, I b) { return z * 10 + b; }, I{0}, Both(1, 2)), 12);
  // bifoldMap and bifold go through the monoid's mappend (with mempty closing
  // each single payload), not through its <>
  using golbar_test_support::Trace;
  using golbar_test_support::trace;
  // Labels a payload with the function that mapped it, so the text shows both the function used
  // and the nesting.
  auto tag = [](const char* s) { return [s](I x) { return Trace{s + std::to_string(x)}; }; };
  // For Both(1, 2) the mapped text nests to the right: g2 meets the empty element first, then f1
  // is put in front. In the folded column a single payload comes back unchanged, and two are
  // joined by one mappend.
  const struct {
    TI x;
    const char *mapped, *folded;
  } traced[] = {
      {This(1), "m(f1,e)", "1"},
      {That(2), "m(g2,e)", "2"},
      {Both(1, 2), "m(f1,m(g2,e))", "m(1,2)"},
  };
  for (const auto& c : traced) {
    EXPECT_EQ(platform::bifoldMap(tag("f"), tag("g"), c.x).t, c.mapped);
    EXPECT_EQ(platform::bifold(platform::bimap(trace, trace, c.x)), Trace{c.folded});
  }
  // Records the calls. Each call gives a one-element vector, so one combined value results, and
  // order shows that the first payload was visited before the second.
  std::vector<I> order;
  auto log = [&order](I x) {
    order.push_back(x);
    return std::vector<I>{x};
  };
  EXPECT_EQ(platform::bitraverse(log, log, Both(1, 2)), (std::vector<TI>{Both(1, 2)}));
  EXPECT_EQ(order, (std::vector<I>{1, 2}));
  namespace W = Data::Bifunctor::Swap;
  EXPECT_EQ(W::swap(This(1)), That(1));
  EXPECT_EQ(W::swap(Both(1, 2)), Both(2, 1));
}

// The fourteen rows of re-nesting, `assoc` and `unassoc` seven each.
TEST(StrictTheseInstances, AssocFourteenRows) {
  namespace A = Data::Bifunctor::Assoc;
  using N = T::These<TI, I>;  // These (These a b) c
  using M = T::These<I, TI>;  // These a (These b c)
  // Each of a, b and c may be present or absent, but not all absent, which leaves 2 * 2 * 2 - 1 =
  // 7 rows. The numbers 1, 2 and 3 mark these positions and keep their order; only the nesting
  // changes. Using each row in both directions shows that the two functions undo each other.
  const struct {
    N nested;
    M right;
  } rows[] = {
      {T::This{This(1)}, T::This{I{1}}},
      {T::This{That(2)}, T::That{This(2)}},
      {T::This{Both(1, 2)}, T::These_{I{1}, This(2)}},
      {T::That{I{3}}, T::That{That(3)}},
      {T::These_{This(1), I{3}}, T::These_{I{1}, That(3)}},
      {T::These_{That(2), I{3}}, T::That{Both(2, 3)}},
      {T::These_{Both(1, 2), I{3}}, T::These_{I{1}, Both(2, 3)}},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(A::assoc(r.nested), r.right) << platform::show(r.nested);
    EXPECT_EQ(A::unassoc(r.right), r.nested) << platform::show(r.right);
  }
}

TEST(StrictTheseInstances, TextForms) {
  // A negative payload is an argument of the constructor, so it is put in parentheses.
  EXPECT_EQ(platform::show(Both(1, -2)), "These 1 (-2)");
  EXPECT_EQ(platform::show(T::These<I, TI>(T::That{This(5)})), "That (This 5)");
  std::string at11, at10;
  // Constructor application binds at level 10. Parentheses are added only above that, which is the
  // level an argument is shown at.
  platform::showsPrec(at11, 11, This(1));
  platform::showsPrec(at10, 10, This(1));
  EXPECT_EQ(at11, "(This 1)");
  EXPECT_EQ(at10, "This 1");
  EXPECT_EQ(platform::show(std::vector<TI>{This(1), That(2)}), "[This 1,That 2]");
  // The counts are complete parses, so 0 means refused and 1 means read in exactly one way. Level
  // 11 demands parentheses around an application, and doubled ones are accepted. The last two rows
  // have an unknown constructor name and a missing second payload.
  const struct {
    int d;
    std::u32string_view text;
    std::size_t plain, lifted;
  } reads[] = {{0, U"((These 1 2))", 1, 1}, {11, U"These 1 2", 0, 0}, {11, U"(These 1 2)", 1, 1},
               {11, U"This 1", 0, 0},       {11, U"(This 1)", 1, 1},  {0, U"That (-3)", 1, 1},
               {0, U"Those 1", 0, 0},       {0, U"These 1", 0, 0}};
  for (const auto& c : reads) {
    EXPECT_EQ(parses<TI>(c.d, c.text, false), c.plain) << c.d << " " << platform::show(std::u32string(c.text));
    EXPECT_EQ(parses<TI>(c.d, c.text, true), c.lifted) << c.d << " " << platform::show(std::u32string(c.text));
  }
  using Nested = T::These<I, TI>;
  EXPECT_EQ(platform::read<Nested>("That (This 5)"), Nested(T::That{This(5)}));
}

TEST(StrictTheseInstances, BinaryThroughTheLazyForm) {
  using T8 = T::These<std::uint8_t, std::uint8_t>;
  using L8 = platform::These<std::uint8_t, std::uint8_t>;
  const struct {
    T8 strict;
    L8 lazy;
    const char* bytes;
  } cases[] = {{T::This{std::uint8_t{1}}, platform::This(std::uint8_t{1}), "0001"},
               {T::That{std::uint8_t{2}}, platform::That(std::uint8_t{2}), "0102"},
               {T::These_{std::uint8_t{1}, std::uint8_t{2}}, platform::TheseBoth(std::uint8_t{1}, std::uint8_t{2}), "020102"}};
  // A tag byte comes first, 00 for This, 01 for That and 02 for These, followed by the payloads in
  // order. The strict and lazy types share this layout, so each decodes what the other encoded.
  for (const auto& c : cases) {
    EXPECT_EQ(hex(platform::encode(c.strict)), c.bytes);
    EXPECT_EQ(hex(platform::encode(c.lazy)), c.bytes);
    EXPECT_EQ(platform::decode<T8>(platform::encode(c.lazy)), c.strict);
    EXPECT_EQ(platform::decode<L8>(platform::encode(c.strict)), c.lazy);
  }
  // With no elements, no constructor tag is written; the eight zero bytes belong to the vector
  // itself.
  EXPECT_EQ(hex(platform::encode(std::vector<T8>{})), "0000000000000000");
  // Tag 3 is one past the last constructor. The failure is returned as a Left with its message
  // instead of being thrown.
  auto bad = platform::decodeOrFail<T8>(platform::LazyByteString::fromStrict(platform::ByteString::pack("\x03\x01")));
  ASSERT_TRUE(bad.isLeft());
  EXPECT_EQ(bad.left().message, "get(These): tag out of range: 3");
}

TEST(StrictTheseInstances, HashingWithTheConstructorTags) {
  const I s = 77;
  // The constructor's tag is mixed into the salt before the payload is hashed. With two payloads
  // the hash of the first becomes the salt of the second, so exchanging them changes the
  // computation.
  EXPECT_EQ(platform::hashWithSalt(s, This(5)), platform::hashWithSalt(platform::mix(s, 0), I{5}));
  EXPECT_EQ(platform::hashWithSalt(s, That(5)), platform::hashWithSalt(platform::mix(s, 1), I{5}));
  EXPECT_EQ(platform::hashWithSalt(s, Both(5, 6)),
            platform::hashWithSalt(platform::hashWithSalt(platform::mix(s, 2), I{5}), I{6}));
  EXPECT_EQ(platform::hash(This(5)), platform::hashWithSalt(platform::mix(platform::defaultSalt, 0), I{5}));
  // the same payload on either side: salts that differ in the lowest bit only
  EXPECT_EQ(platform::mix(s, 0) ^ platform::mix(s, 1), 1);
  EXPECT_EQ(platform::hashWithSalt1(s, Both(5, 6)), platform::hashWithSalt(s, Both(5, 6)));
}

TEST(StrictTheseInstances, DeepEvaluationGenericViewsAndReflection) {
  std::vector<I> seen;
  // The second function negates what it sees, so the list shows which function got which payload,
  // and in what order.
  platform::liftRnf2([&](I a) { seen.push_back(a); }, [&](I b) { seen.push_back(-b); }, Both(1, 2));
  EXPECT_EQ(seen, (std::vector<I>{1, -2}));
  namespace G = platform::generic;
  using Want = G::Sum<I, G::Sum<I, G::Prod<I, I>>>;
  // Three constructors make two nested sums: This is on the left, That is left within the right,
  // and These is right within the right. This is why a These answers isR1 after one r1() step.
  static_assert(std::is_same_v<G::Generic<TI>::Rep, Want>);
  for (const TI& v : {This(1), That(2), Both(3, 4)}) {
    EXPECT_EQ(G::to<TI>(G::from(v)), v);
    using G1 = G::Generic1<T::TheseF<I>>;
    // Mapping over the generic form changes the last type parameter only and must match fmap on
    // the value itself: Both(3, 4) becomes Both(3, 40).
    EXPECT_EQ(G1::to1(platform::Functor<G1::Rep1F>::fmap([](I y) { return y * 10; }, G1::from1(v))),
              platform::fmap([](I y) { return y * 10; }, v));
  }
  EXPECT_TRUE(G::from(Both(3, 4)).r1()->isR1());
  namespace D = platform::data;
  EXPECT_EQ(D::dataTypeName(D::dataTypeOf(This(1))), U"Data.Strict.These.These");
  const D::Constr c = D::toConstr(Both(1, 2));
  EXPECT_EQ(D::constrName(c), U"These");
  // Constructor indexes start at 1, so These is 3 here although its tag in the encoded bytes is 2.
  EXPECT_EQ(D::constrIndex(c), 3);
  const D::Data& d = D::dataOf<TI>();
  auto q = [](const D::Data&, const std::any& x) { return std::any(std::any_cast<I>(x)); };
  // Children are numbered from 0 among the payloads present, so the 7 in That(7) is child 0. Index
  // 1 on a This is out of range and raises an error.
  EXPECT_EQ(std::any_cast<I>(d.gmapQi(d, 0, q, std::any(That(7)))), 7);
  EXPECT_THROW(d.gmapQi(d, 1, q, std::any(This(7))), platform::Error);
  EXPECT_EQ(d.gmapQ(d, q, std::any(Both(1, 2))).size(), 2u);
  EXPECT_TRUE(d.dataCast2(d, T::detail::theseTyConRep(), [](const D::Data&) { return std::any(0); }));
}

TEST(StrictTheseInstances, RandomValuesRoundTrip) {
  // The fixed seed gives the same 200 values on every run, so a failure can be repeated.
  std::mt19937_64 gen(3);
  using TV = T::These<I, std::u32string>;
  for (int i = 0; i < 200; ++i) {
    std::u32string s;
    // Gives 0 to 4 lowercase letters, so empty strings occur too. The number that follows can be
    // negative, which brings in the parenthesized form when the value is shown and read back.
    for (std::size_t n = gen() % 5; n > 0; --n) s += static_cast<char32_t>(U'a' + gen() % 26);
    const I x = static_cast<I>(gen());
    const unsigned k = gen() % 3;
    const TV v = k == 0 ? TV(T::This{x}) : k == 1 ? TV(T::That{s}) : TV(T::These_{x, s});
    EXPECT_EQ(platform::read<TV>(platform::show(v)), v);
    EXPECT_EQ(platform::decode<TV>(platform::encode(v)), v);
  }
}

}  // namespace

}  // namespace these_instances_test
