/*
 * Pins down the exact behaviour of the strict two-sided value: which side is picked, what is
 * printed, which bytes and hashes come out, and which error text a wrong extraction carries. The
 * cases build values through the short helpers L and R, pass them to the module's own functions
 * and to the platform's generic operations, and compare the results with literal expectations.
 * Where equality cannot tell a returned argument from a rebuilt copy, they check node identity
 * with sameNode instead. The tests share no mutable state, so they can run in any order. The last
 * one repeats the text and binary round trips on generated values.
 */
#include <Data/Strict/Either.hpp>

#include <platform/DataMonad.hpp>

#include "Support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace either_test {

namespace {

using golbar_test_support::bytes;
using golbar_test_support::errorOf;
using golbar_test_support::hex;
using golbar_test_support::parses;

namespace E = Data::Strict::Either;
using I = std::int64_t;
using EI = E::Either<I, I>;
using ES = E::Either<I, std::u32string>;

// The parameter type turns integer literals into I, so L(3) is an EI holding a 64-bit 3. The
// one-sided wrapper E::Left knows only its own payload type; the return type supplies the other
// side.
EI L(I x) { return E::Left{x}; }
EI R(I x) { return E::Right{x}; }

TEST(StrictEither, FunctionsAndPartialFailures) {
  EXPECT_EQ(E::either([](I x) { return x * 2; }, [](I y) { return y + 100; }, L(3)), 6);
  EXPECT_EQ(E::either([](I x) { return x * 2; }, [](I y) { return y + 100; }, R(3)), 103);
  EXPECT_TRUE(E::isLeft(L(1)));
  EXPECT_TRUE(E::isRight(R(1)));
  EXPECT_EQ(E::fromLeft(L(4)), 4);
  EXPECT_EQ(E::fromRight(R(5)), 5);
  // The left flag selects the extractor to call, not the side the value holds. Each row pairs an
  // extractor with the opposite side, so R(1) goes to fromLeft and L(1) to fromRight.
  const struct {
    EI value;
    bool left;
    const char* text;
    int line, from, to;
  } failures[] = {{R(1), true, "Data.Strict.Either.fromLeft: Right", 119, 21, 26},
                  {L(1), false, "Data.Strict.Either.fromRight: Left", 125, 23, 28}};
  for (const auto& c : failures) {
    // Both branches are cast to void so that the conditional has one type whatever the extractors
    // return. Only the selected branch runs.
    platform::Error e = errorOf([&] { c.left ? (void)E::fromLeft(c.value) : (void)E::fromRight(c.value); });
    EXPECT_EQ(e.text(), c.text);
    // An ASSERT rather than an EXPECT, because the next check indexes entry 0 and must not run on
    // an empty list.
    ASSERT_EQ(e.callStack().entries().size(), 1u);
    // The line number is passed twice because the reported span starts and ends on the same line,
    // for example 119:21 to 119:26. These positions are part of the expected error, so a change to
    // the reported position must be matched in the table.
    EXPECT_EQ(e.callStack().entries()[0], platform::CallSite("error", Data::Strict::packageId(), "Data.Strict.Either",
                                                             "src/Data/Strict/Either", c.line, c.from, c.line, c.to));
  }
  // The input mixes the sides so that order can be checked: each result keeps the relative order
  // of its own side, 1 before 3 and 2, 4, 5.
  const std::vector<EI> xs{L(1), R(2), L(3), R(4), R(5)};
  EXPECT_EQ(E::lefts(xs), (std::vector<I>{1, 3}));
  EXPECT_EQ(E::rights(xs), (std::vector<I>{2, 4, 5}));
  EXPECT_EQ(E::partitionEithers(xs), (std::pair<std::vector<I>, std::vector<I>>{{1, 3}, {2, 4, 5}}));
}

TEST(StrictEither, ListViewsWalkUnboundedInputOnDemand) {
  // every third value a Left, without end: the views take what is asked for
  auto all = std::views::iota(I{0}) | std::views::transform([](I i) { return i % 3 == 0 ? L(i) : R(i); });
  std::vector<I> ls, rs;
  for (I x : E::leftsView(all)) {
    // The size check comes before the push, so the view is advanced once more than the values
    // kept: after 0, 3, 6 and 9 the loop receives 12 and leaves. The source never ends, so without
    // this break the loop would not stop.
    if (ls.size() == 4) break;
    ls.push_back(x);
  }
  for (I x : E::rightsView(all)) {
    if (rs.size() == 4) break;
    rs.push_back(x);
  }
  EXPECT_EQ(ls, (std::vector<I>{0, 3, 6, 9}));
  EXPECT_EQ(rs, (std::vector<I>{1, 2, 4, 5}));
}

TEST(StrictEither, EqualityAndOrdering) {
  // The side decides before the payload is looked at: Left 5 sorts below Right 0 although 5 is
  // greater than 0.
  EXPECT_EQ(E::compare(L(5), R(0)), platform::Ordering::LT);
  EXPECT_EQ(E::compare(R(1), R(1)), platform::Ordering::EQ);
  using EL = E::Either<golbar_test_support::LessOnly, golbar_test_support::LessOnly>;
  EXPECT_EQ(E::compare(EL(E::Right(golbar_test_support::LessOnly{2})), EL(E::Right(golbar_test_support::LessOnly{1}))),
            platform::Ordering::GT);
  EXPECT_TRUE(L(9) < R(-9));
  EXPECT_TRUE(R(2) > R(1));
  EXPECT_TRUE(L(1) <= L(1));
  EXPECT_NE(L(1), R(1));
  // A three-way result is tested by comparing it with literal 0; below zero means the left operand
  // sorts first.
  EXPECT_TRUE((L(1) <=> L(2)) < 0);
  // max and min give an argument itself; on a tie max the second, min the first
  EI a = R(1), b = L(9), c = R(1);
  // a and c are equal, so EXPECT_EQ could not show which of them came back. sameNode tells the two
  // apart.
  EXPECT_TRUE(E::maxOf(a, b).sameNode(a));
  EXPECT_TRUE(E::maxOf(a, c).sameNode(c));
  EXPECT_TRUE(E::minOf(a, c).sameNode(a));
  // the lifted forms with given payload functions
  auto eq = [](I x, I y) { return x % 10 == y % 10; };
  // One function is given per side, and they are used only when both values are on the same side.
  // 13 and 3 agree modulo 10, while Left 3 and Right 3 differ before any payload is compared.
  EXPECT_TRUE(platform::liftEq2(eq, eq, L(13), L(3)));
  EXPECT_FALSE(platform::liftEq2(eq, eq, L(3), R(3)));
  EXPECT_TRUE(platform::liftEq(eq, R(21), R(1)));
  EXPECT_EQ(platform::compare2(L(2), R(1)), platform::Ordering::LT);
  EXPECT_EQ(platform::compare1(R(2), R(1)), platform::Ordering::GT);
}

TEST(StrictEither, TextFormsPrintAndReadBack) {
  using E2 = E::Either<I, EI>;
  // A negative payload is printed in parentheses because it stands as a constructor argument, and
  // the reader tests below expect the same shape.
  EXPECT_EQ(platform::show(L(-1)), "Left (-1)");
  EXPECT_EQ(platform::show(std::vector<EI>{L(1), R(2)}), "[Left 1,Right 2]");
  EXPECT_EQ(platform::show(E2(E::Right{L(2)})), "Right (Left 2)");
  std::string at11, lifted;
  // Precedence 11 is that of a constructor argument, so the whole value is wrapped, while show
  // gives the bare form. The direct and the lifted printer must agree.
  platform::showsPrec(at11, 11, L(1));
  platform::showsPrec2(lifted, 11, L(1));
  EXPECT_EQ(at11, "(Left 1)");
  EXPECT_EQ(lifted, "(Left 1)");
  // (precedence, text, plain parses, lifted parses)
  const struct {
    // Rows at 10 and 11 sit on both sides of the boundary: an unparenthesised constructor with its
    // argument still reads at 10 but not at 11. The expected numbers are counts, so 1 also rules
    // out a second, ambiguous parse.
    int d;
    std::u32string_view text;
    std::size_t plain, lifted;
  } reads[] = {{0, U"Left 1", 1, 1},      {0, U"(Left 1)", 1, 1}, {0, U"( (Right 2) )", 1, 1},
               {11, U"Left 1", 0, 0},     {11, U"(Left 1)", 1, 1}, {0, U"Lef 1", 0, 0},
               {10, U"Right (-3)", 1, 1}, {0, U"Right", 0, 0}};
  for (const auto& c : reads) {
    // The last argument switches between the plain reader (false) and the lifted one (true). The
    // streamed precedence and text identify the failing row.
    EXPECT_EQ(parses<EI>(c.d, c.text, false), c.plain) << c.d << " " << platform::show(std::u32string(c.text));
    EXPECT_EQ(parses<EI>(c.d, c.text, true), c.lifted) << c.d << " " << platform::show(std::u32string(c.text));
  }
  // The reader accepts a space after the comma, although show writes lists without one.
  EXPECT_EQ(platform::read<std::vector<EI>>("[Left 1, Right (-2)]"), (std::vector<EI>{L(1), R(-2)}));
  EXPECT_EQ(platform::read<E2>("Right (Left 2)"), E2(E::Right{L(2)}));
}

TEST(StrictEither, SemigroupTheFirstRightWins) {
  EXPECT_EQ(platform::combine(L(1), R(2)), R(2));
  // With no Right present the later Left is kept, so combining is not symmetric: L(1) with L(2)
  // gives L(2).
  EXPECT_EQ(platform::combine(L(1), L(2)), L(2));
  EI r = R(1);
  EXPECT_TRUE(platform::combine(r, L(7)).sameNode(r));
  // Working through the elements, L(1) gives way to L(2), L(2) to R(3), and R(3) then stays
  // although R(4) follows.
  EXPECT_EQ(platform::sconcat(platform::NonEmpty<EI>{L(1), {L(2), R(3), R(4)}}), R(3));
  EXPECT_EQ(platform::sconcat(platform::NonEmpty<EI>{L(1), {L(2)}}), L(2));
  // Repeating a Left changes nothing, since combining it with itself gives it back. A count of
  // zero has no result to give and throws.
  EXPECT_EQ(platform::stimes(3, L(4)), L(4));
  EXPECT_THROW(platform::stimes(0, L(4)), platform::Error);
}

TEST(StrictEither, FunctorFoldAndTraversalOverTheRight) {
  // Throws if it is ever called, so the fmap on a Left below also proves that the function is left
  // alone and the same node comes back.
  auto boom = [](I) -> I { throw std::logic_error("called"); };
  EI l = L(3);
  EXPECT_TRUE(platform::fmap(boom, l).sameNode(l));
  EXPECT_EQ(platform::fmap([](I y) { return y + 1; }, R(3)), R(4));
  EXPECT_EQ(platform::replace(I{9}, R(3)), R(9));
  EXPECT_EQ(platform::length(l), 0);
  EXPECT_EQ(platform::length(R(1)), 1);
  EXPECT_TRUE(platform::null(l));
  EXPECT_EQ(platform::maximum(R(7)), 7);
  // A Left counts as an empty container for the folds, so the sum is 0 and the product is 1; the 3
  // it holds plays no part.
  EXPECT_EQ(platform::sum(l), 0);
  EXPECT_EQ(platform::product(l), 1);
  EXPECT_EQ(platform::toList(R(2)), std::vector<I>{2});
  EXPECT_TRUE(platform::elem(2, R(2)));
  // The sum must start from 0, and 0 + -0.0 is +0.0. Returning the payload directly would keep the
  // sign. The sign bit is inspected because 0.0 == -0.0 holds, so an equality check would pass
  // either way.
  const E::Either<I, double> negZero = E::Right{-0.0};
  EXPECT_FALSE(std::signbit(platform::sum(negZero)));  // 0 + -0.0
  const struct {
    const char* text;
    void (*run)();
  } empties[] = {{"foldr1: empty structure", [] { platform::foldr1([](I a, I) { return a; }, L(1)); }},
                 {"foldl1: empty structure", [] { platform::foldl1([](I a, I) { return a; }, L(1)); }},
                 {"maximum: empty structure", [] { platform::maximum(L(1)); }},
                 {"minimum: empty structure", [] { platform::minimum(L(1)); }}};
  for (const auto& c : empties) {
    platform::Error e = errorOf(c.run);
    EXPECT_EQ(e.text(), c.text);
    // Unlike the error from fromLeft, which carries one call-site entry, these errors carry none.
    EXPECT_TRUE(e.callStack().entries().empty());
  }
  // Fails on odd numbers. A failing Right makes the whole traversal empty, yet L(3) succeeds with
  // its odd payload because a Left is never passed to the function.
  auto half = [](I y) { return y % 2 == 0 ? std::optional<I>(y / 2) : std::nullopt; };
  EXPECT_EQ(platform::traverse(half, R(4)), std::optional<EI>(R(2)));
  EXPECT_EQ(platform::traverse(half, R(3)), std::nullopt);
  EXPECT_EQ(platform::traverse(half, L(3)), std::optional<EI>(L(3)));
}

TEST(StrictEither, TwoArgumentClassesAssocAndSwap) {
  auto inc = [](I x) { return x + 1; };
  auto neg = [](I x) { return -x; };
  EXPECT_EQ(platform::bimap(inc, neg, L(1)), L(2));
  EXPECT_EQ(platform::bimap(inc, neg, R(1)), R(-1));
  EI r = R(5), l = L(5);
  // first touches only the Left side and second only the Right, so a value on the other side comes
  // back as the same node instead of a copy.
  EXPECT_TRUE(platform::first(inc, r).sameNode(r));
  EXPECT_TRUE(platform::second(inc, l).sameNode(l));
  // bifoldMap is either f g: no monoid operation on a single payload
  auto one = [](I x) { return std::vector<I>{x}; };
  EXPECT_EQ(platform::bifoldMap(one, one, L(1)), std::vector<I>{1});
  // The Left function is chosen and given the payload and the start value: 2 * 10 + 1 = 21. The
  // Right function would have given 3.
  EXPECT_EQ(platform::bifoldr([](I a, I z) { return a * 10 + z; }, [](I b, I z) { return b + z; }, I{1}, L(2)), 21);
  auto half = [](I y) { return y % 2 == 0 ? std::optional<I>(y / 2) : std::nullopt; };
  EXPECT_EQ(platform::bitraverse(half, half, L(4)), std::optional<EI>(L(2)));
  namespace A = Data::Bifunctor::Assoc;
  namespace S = Data::Bifunctor::Swap;
  using N = E::Either<EI, I>;
  using M = E::Either<I, EI>;
  EXPECT_EQ(A::assoc(N(E::Left{L(1)})), M(E::Left{I{1}}));
  // Regrouping moves the middle alternative: what was the Right of the inner value becomes the
  // Left of the new inner value. The outer two alternatives only gain or lose one layer.
  EXPECT_EQ(A::assoc(N(E::Left{R(2)})), M(E::Right{L(2)}));
  EXPECT_EQ(A::assoc(N(E::Right{I{3}})), M(E::Right{R(3)}));
  // These three values are all the shapes N can take, so the loop checks the round trip for each
  // of them.
  for (const N& n : {N(E::Left{L(1)}), N(E::Left{R(2)}), N(E::Right{I{3}})}) EXPECT_EQ(A::unassoc(A::assoc(n)), n);
  EXPECT_EQ(S::swap(L(1)), R(1));
  EXPECT_EQ(S::swap(S::swap(R(7))), R(7));
}

TEST(StrictEither, BinaryForm) {
  using E8 = E::Either<std::uint8_t, std::uint8_t>;
  // The form is one tag byte, 0 for Left and 1 for Right, followed by the payload in its own
  // encoding.
  EXPECT_EQ(hex(platform::encode(E8(E::Left{std::uint8_t{5}}))), "0005");
  EXPECT_EQ(hex(platform::encode(E8(E::Right{std::uint8_t{7}}))), "0107");
  // A list starts with its length as eight big-endian bytes, here 2, and the elements 0005 and
  // 0107 follow without separators.
  EXPECT_EQ(hex(platform::encode(std::vector<E8>{E::Left{std::uint8_t{5}}, E::Right{std::uint8_t{7}}})),
            "000000000000000200050107");
  EXPECT_EQ(platform::decode<E8>(bytes({0, 5})), E8(E::Left{std::uint8_t{5}}));
  // decodeOrFail reports a bad tag as a Left holding the message. The ASSERT below keeps left()
  // from being read if the decode had succeeded.
  auto bad = platform::decodeOrFail<E8>(bytes({2, 5}));
  ASSERT_TRUE(bad.isLeft());
  EXPECT_EQ(bad.left().message, "get(Either): tag out of range: 2");
}

TEST(StrictEither, HashingWithTheFixedSalts) {
  const I s = 12345;
  // Hashing a value without a salt equals hashing its payload with a constant salt chosen by the
  // side. The constants do not fit a signed 64-bit literal, hence the unsigned suffix and the
  // cast.
  EXPECT_EQ(platform::hash(L(7)), platform::hashWithSalt(static_cast<I>(0xaf63bd4c8601b7dfULL), I{7}));
  EXPECT_EQ(platform::hash(R(7)), platform::hashWithSalt(static_cast<I>(0xfa36e819d354e28aULL), I{7}));
  EXPECT_EQ(platform::hash(L(7)), platform::hashWithSalt(platform::defaultSalt, L(7)));
  // The side is mixed into the salt before the payload is hashed, 0 for Left and hashPresentTag
  // for Right. Equal payloads on different sides therefore start from different salts.
  EXPECT_EQ(platform::hashWithSalt(s, L(7)), platform::hashWithSalt(platform::mix(s, 0), I{7}));
  EXPECT_EQ(platform::hashWithSalt(s, R(7)), platform::hashWithSalt(platform::mix(s, platform::hashPresentTag), I{7}));
  EXPECT_EQ(platform::hashWithSalt1(s, R(7)), platform::hashWithSalt(s, R(7)));
  EXPECT_EQ(platform::hashWithSalt2(s, L(7)), platform::hashWithSalt(s, L(7)));
}

TEST(StrictEither, DeepEvaluationGenericViewsAndReflection) {
  int seen = 0;
  // The two callbacks add different amounts, so the total shows which one ran and how often: 10
  // means the Right callback once and the Left one not at all.
  platform::liftRnf2([&](I) { seen += 1; }, [&](I) { seen += 10; }, R(1));
  EXPECT_EQ(seen, 10);
  platform::rnf(E::Either<std::vector<I>, I>(E::Left{std::vector<I>{1}}));
  namespace G = platform::generic;
  static_assert(std::is_same_v<G::Generic<EI>::Rep, G::Sum<I, I>>);
  EXPECT_TRUE(G::from(L(1)).isL1());
  EXPECT_EQ(G::to<EI>(G::from(R(2))), R(2));
  using G1 = G::Generic1<E::EitherF<I>>;
  EXPECT_EQ(G1::to1(G1::from1(L(3))), L(3));
  EXPECT_EQ(G1::from1(R(4)).r1()->unPar1, 4);
  // Mapping over the one-parameter view reaches only the Right payload, turning 4 into 8 without
  // going back to the original type.
  EXPECT_EQ(platform::Functor<G1::Rep1F>::fmap([](I y) { return y * 2; }, G1::from1(R(4))).r1()->unPar1, 8);
  using Meta = Data::Strict::detail::TypeMeta<E::detail::kEither, E::detail::kModule>;
  EXPECT_EQ(Meta::info().module, "Data.Strict.Either");
  EXPECT_EQ(Meta::info().package, Data::Strict::packageId());

  namespace D = platform::data;
  EXPECT_EQ(D::dataTypeName(D::dataTypeOf(L(1))), U"Data.Strict.Either.Either");
  EXPECT_EQ(D::constrName(D::toConstr(R(1))), U"Right");
  // Constructors are numbered from 1, while gmapQi below counts a constructor's fields from 0.
  EXPECT_EQ(D::constrIndex(D::toConstr(L(1))), 1);
  const D::Data& d = D::dataOf<EI>();
  auto q = [](const D::Data&, const std::any& x) { return std::any(std::any_cast<I>(x) + 1); };
  // A Left has one field, so index 0 reaches the payload and gives 4 + 1 = 5, and index 1 is out
  // of range and throws.
  EXPECT_EQ(std::any_cast<I>(d.gmapQi(d, 0, q, std::any(L(4)))), 5);
  EXPECT_THROW(d.gmapQi(d, 1, q, std::any(L(4))), platform::Error);
  // The type constructor takes two arguments, so the one-argument cast yields nothing even when
  // handed the matching constructor; only the two-argument cast answers.
  EXPECT_FALSE(d.dataCast1(d, E::detail::eitherTyConRep(), [](const D::Data&) { return std::any(1); }));
  EXPECT_TRUE(d.dataCast2(d, E::detail::eitherTyConRep(), [](const D::Data&) { return std::any(1); }));
  EXPECT_EQ(D::showTypeRep(D::typeRepOf<EI>()), "Either Int Int");
}

TEST(StrictEither, RandomValuesRoundTrip) {
  // The fixed seed makes every run draw the same values, so a failure can be reproduced. Adding or
  // reordering draws below changes all later values.
  std::mt19937_64 gen(76);
  for (int i = 0; i < 200; ++i) {
    const I x = static_cast<I>(gen());
    std::u32string s;
    // The length is drawn once, in the loop's initialiser, and lies between 0 and 4, so empty
    // strings are covered too.
    for (std::size_t n = gen() % 5; n > 0; --n) s += static_cast<char32_t>(U'a' + gen() % 26);
    const ES v = gen() % 2 ? ES(E::Left{x}) : ES(E::Right{s});
    EXPECT_EQ(platform::read<ES>(platform::show(v)), v);
    EXPECT_EQ(platform::decode<ES>(platform::encode(v)), v);
  }
}

}  // namespace

}  // namespace either_test
