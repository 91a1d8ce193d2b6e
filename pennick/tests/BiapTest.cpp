// Biap: numbers, bounds, semigroups and monoids side by side through the biapplicative; the delegating instances.
#include <Data/Bifunctor/Biap.hpp>

#include "Recording.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace biap_test {

namespace B = Data::Bifunctor::Biap;
namespace BA = Data::Biapplicative;
using platform::Integer;
using platform::PairF2;
using recording::rec;
using recording::RecF2;
using Str = std::vector<std::string>;
using V = std::vector<int>;

/// A number whose negate refuses everything but 0 (its own subtraction works).
struct NoNeg {
  std::int64_t v;
  friend bool operator==(const NoNeg&, const NoNeg&) = default;
};
/// A semigroup that shows its grouping: "(" a b ")".
struct Grouped {
  std::string s;
  friend bool operator==(const Grouped&, const Grouped&) = default;
};
using Code = platform::Const<std::int64_t, platform::Unit>;

}  // namespace biap_test

template <>
struct platform::Num<biap_test::NoNeg> {
  using T = biap_test::NoNeg;
  static T plus(T x, T y) { return {x.v + y.v}; }
  static T minus(T x, T y) { return {x.v - y.v}; }
  static T times(T x, T y) { return {x.v * y.v}; }
  static T negate(T x) {
    // The exception makes a call to negate observable from outside, which the subtraction test
    // relies on. Zero passes so that one subtraction can still succeed.
    if (x.v != 0) throw std::domain_error("negate refused");
    return x;
  }
  static T abs(T x) { return x; }
  static T signum(T x) { return x; }
  static T fromInteger(const Integer& n) { return {static_cast<std::int64_t>(n.wrapToUInt64())}; }
};
template <>
struct platform::Semigroup<biap_test::Grouped> : platform::SemigroupDefaults<biap_test::Grouped> {
  // Deliberately not associative in its text: a, b, c joined from the left read ((ab)c) and from
  // the right (a(bc)), so a result tells the order in which it was combined.
  static biap_test::Grouped combine(const biap_test::Grouped& a, const biap_test::Grouped& b) { return {"(" + a.s + b.s + ")"}; }
};
/// Codes counted as their kept number.
template <>
struct platform::Enum<biap_test::Code> {
  using E = Enum<std::int64_t>;
  using T = biap_test::Code;
  // Wraps the cursor over plain numbers and rebuilds a Code around each value on demand. The
  // underlying cursor decides where the sequence ends.
  struct Cursor {
    E::Cursor c;
    // Leaves this cursor where it is and returns the rest as a new one, so a caller has to carry
    // on with the returned cursor.
    std::optional<std::pair<T, Cursor>> uncons() const {
      auto n = c.uncons();
      if (!n) return std::nullopt;
      return std::pair<T, Cursor>(T{n->first}, Cursor{n->second});
    }
  };
  static T succ(const T& x) { return {E::succ(x.getConst)}; }
  static T pred(const T& x) { return {E::pred(x.getConst)}; }
  static std::int64_t fromEnum(const T& x) { return x.getConst; }
  static T toEnum(std::int64_t n) { return {n}; }
  static Cursor enumFrom(const T& x) { return {E::enumFrom(x.getConst)}; }
  static Cursor enumFromThen(const T& x, const T& y) { return {E::enumFromThen(x.getConst, y.getConst)}; }
  static Cursor enumFromTo(const T& x, const T& y) { return {E::enumFromTo(x.getConst, y.getConst)}; }
  static Cursor enumFromThenTo(const T& x, const T& y, const T& z) {
    return {E::enumFromThenTo(x.getConst, y.getConst, z.getConst)};
  }
};

namespace biap_test {

// Both components share the type X. Tests over 64-bit numbers name it explicitly, since bare
// literals would deduce int and give a different Biap type.
template <class X>
auto pb(X a, X b) {
  return B::makeBiap(std::pair(std::move(a), std::move(b)));
}
using N = platform::Num<B::Biap<PairF2, std::int64_t, std::int64_t>>;

TEST(Biap, NumbersSideBySide) {
  EXPECT_EQ(N::plus(pb<std::int64_t>(1, 2), pb<std::int64_t>(10, 20)), pb<std::int64_t>(11, 22));
  EXPECT_EQ(N::times(pb<std::int64_t>(2, 3), pb<std::int64_t>(4, 5)), pb<std::int64_t>(8, 15));
  // Each side is subtracted by itself: 1 - 10 = -9 and 2 - 30 = -28.
  EXPECT_EQ(N::minus(pb<std::int64_t>(1, 2), pb<std::int64_t>(10, 30)), pb<std::int64_t>(-9, -28));
  EXPECT_EQ(N::abs(pb<std::int64_t>(-1, 2)), pb<std::int64_t>(1, 2));
  EXPECT_EQ(N::signum(pb<std::int64_t>(-7, 0)), pb<std::int64_t>(-1, 0));
  using D = B::Biap<PairF2, std::int64_t, double>;
  // One Integer literal is converted separately for each component type, giving the integer 3 on
  // the left and the double 3.0 on the right.
  const D three = platform::Num<D>::fromInteger(Integer(std::int64_t{3}));
  EXPECT_EQ(three.getBiap, std::pair(std::int64_t{3}, 3.0));
  // The surrounding precedence decides the brackets: none at 10, and a pair of them from 11, the
  // level of a function argument.
  EXPECT_EQ(recording::shownAt(10, three), "Biap {getBiap = (3,3.0)}");
  EXPECT_EQ(recording::shownAt(11, three), "(Biap {getBiap = (3,3.0)})");
  // - goes through negate: refused although the component's own subtraction works
  using M = platform::Num<B::Biap<PairF2, NoNeg, std::int64_t>>;
  // Shows first that direct subtraction of the component gives 3, so the exception below can only
  // come from the route through negate.
  EXPECT_EQ(platform::Num<NoNeg>::minus(NoNeg{5}, NoNeg{2}), NoNeg{3});
  const auto five = B::makeBiap(std::pair(NoNeg{5}, std::int64_t{1}));
  // The right operand is negated before the addition, and negating 2 throws.
  EXPECT_THROW(M::minus(five, B::makeBiap(std::pair(NoNeg{2}, std::int64_t{1}))), std::domain_error);
  // Negating 0 is permitted, so the sum goes ahead: 5 + 0 = 5 on the left and 1 - 1 = 0 on the
  // right.
  EXPECT_EQ(M::minus(five, B::makeBiap(std::pair(NoNeg{0}, std::int64_t{1}))),
            B::makeBiap(std::pair(NoNeg{5}, std::int64_t{0})));
}

TEST(Biap, BoundsSemigroupsAndMonoids) {
  using BB = B::Biap<PairF2, bool, bool>;
  EXPECT_EQ(platform::Bounded<BB>::minBound().getBiap, std::pair(false, false));
  EXPECT_EQ(platform::Bounded<BB>::maxBound().getBiap, std::pair(true, true));
  using L = B::Biap<PairF2, V, V>;
  EXPECT_EQ(platform::mempty<L>(), pb(V{}, V{}));
  // Lists are joined per side and in order: 1 then 3 on the left, 2 then 4 on the right.
  EXPECT_EQ(platform::mconcat(std::vector<L>{pb(V{1}, V{2}), pb(V{3}, V{4})}), pb(V{1, 3}, V{2, 4}));
  EXPECT_EQ(platform::mconcat(std::vector<L>{}), pb(V{}, V{}));
  EXPECT_EQ(platform::combine(pb(V{1}, V{2}), pb(V{3}, V{4})), pb(V{1, 3}, V{2, 4}));
  // sconcat groups to the right, on both sides
  using G = B::Biap<PairF2, Grouped, Grouped>;
  const platform::NonEmpty<G> xs{pb(Grouped{"a"}, Grouped{"x"}), {pb(Grouped{"b"}, Grouped{"y"}), pb(Grouped{"c"}, Grouped{"z"})}};
  // The last two are joined first, giving (bc), and a is then put in front of that. Grouping from
  // the left would read ((ab)c).
  EXPECT_EQ(platform::sconcat(xs), pb(Grouped{"(a(bc))"}, Grouped{"(x(yz))"}));
  EXPECT_EQ(platform::stimes(3, pb(V{1}, V{2})), pb(V{1, 1, 1}, V{2, 2, 2}));
}

/// Over pairs of lists, sconcat and mconcat of many values take linear time:
/// each side is concatenated once, not copied again for every element.
TEST(Biap, LongSemigroupFoldsOverPairsAreLinear) {
  using L = B::Biap<PairF2, V, V>;
  // Recopying the accumulated list at each step would cost about n * n / 2, or 20 billion element
  // copies per side, so a quadratic fold shows up as running time. No time limit is asserted.
  const int n = 200000;
  std::vector<L> xs;
  // The two sides carry opposite signs, so swapped components would be noticed below.
  for (int i = 0; i < n; ++i) xs.push_back(pb(V{i}, V{-i}));
  const L m = platform::mconcat(xs);
  // A NonEmpty keeps its head apart from the rest, hence the copy that starts at the second
  // element.
  const platform::NonEmpty<L> ne{xs[0], std::vector<L>(xs.begin() + 1, xs.end())};
  const L s = platform::sconcat(ne);
  for (const L* r : {&m, &s}) {
    // The sizes are checked with ASSERT because the following lines index into the vectors, which
    // would be out of bounds on a short result.
    ASSERT_EQ(r->getBiap.first.size(), std::size_t(n));
    ASSERT_EQ(r->getBiap.second.size(), std::size_t(n));
    EXPECT_EQ(r->getBiap.first[n - 1], n - 1);
    EXPECT_EQ(r->getBiap.second[7], -7);
  }
  // a triple: its leading component too, in order
  using T3 = B::Biap<platform::TupleF2<V>, V, V>;
  std::vector<T3> ts;
  // The three components hold i, 2 * i and -i, so each position has its own expected value and a
  // mix-up between components cannot pass.
  for (int i = 0; i < n; ++i) ts.push_back(T3{std::tuple(V{i}, V{2 * i}, V{-i})});
  const T3 t = platform::mconcat(ts);
  const T3 u = platform::sconcat(platform::NonEmpty<T3>{ts[0], std::vector<T3>(ts.begin() + 1, ts.end())});
  for (const T3* r : {&t, &u}) {
    ASSERT_EQ(std::get<0>(r->getBiap).size(), std::size_t(n));
    EXPECT_EQ(std::get<0>(r->getBiap)[5], 5);
    EXPECT_EQ(std::get<1>(r->getBiap)[n - 1], 2 * (n - 1));
    EXPECT_EQ(std::get<2>(r->getBiap)[3], -3);
  }
  // With no elements the result has to come from the identity of each component.
  EXPECT_EQ(platform::mconcat(std::vector<T3>{}).getBiap, std::tuple(V{}, V{}, V{}));
}

// Runs each operation on a Biap over the recording type and states which of that type's own
// operations it should reach, in order. A delegating method must arrive under its own name and not
// through a more general default.
TEST(Biap, ReachesTheBiapplicativeAndDelegatesTheRest) {
  using T = B::Biap<RecF2, std::int64_t, std::int64_t>;
  using NT = platform::Num<T>;
  const T x{rec(std::int64_t{1}, std::int64_t{2})};
  using RV = B::Biap<RecF2, V, V>;
  const RV l{rec(V{1}, V{2})};
  // The identity function, used wherever only the route taken matters and not the mapping.
  const auto vs = [](const auto& v) { return v; };
  // Each entry holds a label, the action to run and the expected operations. Subtraction lists
  // bimap before biliftA2 because it negates first and then adds; mconcat starts from bipure and
  // performs one biliftA2 per element.
  const std::vector<recording::Case> cases = {
      {"+", [&] { EXPECT_EQ(NT::plus(x, x).getBiap, rec(std::int64_t{2}, std::int64_t{4})); }, {"biliftA2"}},
      {"*", [&] { NT::times(x, x); }, {"biliftA2"}},
      {"negate", [&] { EXPECT_EQ(NT::negate(x).getBiap, rec(std::int64_t{-1}, std::int64_t{-2})); }, {"bimap"}},
      {"abs", [&] { NT::abs(x); }, {"bimap"}},
      {"signum", [&] { NT::signum(x); }, {"bimap"}},
      {"-", [&] { EXPECT_EQ(NT::minus(x, x).getBiap, rec(std::int64_t{0}, std::int64_t{0})); }, {"bimap", "biliftA2"}},
      {"fromInteger", [&] { NT::fromInteger(Integer(std::int64_t{1})); }, {"bipure"}},
      {"<>", [&] { platform::combine(l, l); }, {"biliftA2"}},
      {"mempty", [&] { platform::mempty<RV>(); }, {"bipure"}},
      {"mconcat", [&] { EXPECT_EQ(platform::mconcat(std::vector<RV>{l, l}), (RV{rec(V{1, 1}, V{2, 2})})); }, {"bipure", "biliftA2", "biliftA2"}},
      {"bimap", [&] { platform::bimap(vs, vs, x); }, {"bimap"}},
      {"first", [&] { platform::first(vs, x); }, {"first"}},
      {"second", [&] { platform::second(vs, x); }, {"second"}},
      {"bifoldMap", [&] { EXPECT_EQ(platform::bifoldMap(vs, vs, l), (V{1, 2})); }, {"bifoldMap"}},
      {"bifoldr", [&] { platform::bifoldr(std::plus<>{}, std::plus<>{}, std::int64_t{0}, x); }, {"bifoldr"}},
      {"bifoldl", [&] { platform::bifoldl(std::plus<>{}, std::plus<>{}, std::int64_t{0}, x); }, {"bifoldl"}},
      {"bifold", [&] { EXPECT_EQ(platform::bifold(l), (V{1, 2})); }, {"bifold"}},
      {"bipure", [&] { BA::bipure<B::BiapF2<RecF2>>(1, 2); }, {"bipure"}},
      {"biliftA2", [&] { BA::biliftA2(std::plus<>{}, std::plus<>{}, x, x); }, {"biliftA2"}},
      {"*>>", [&] { BA::bithen(x, x); }, {"bithen"}},
      {"<<*", [&] { BA::bikeepLeft(x, x); }, {"bikeepLeft"}},
      {"bitraverse", [&] {
         // Wraps each component in an optional that is always filled, so the traversal gives back
         // the original value inside an optional.
         auto j = [](std::int64_t v) { return std::optional(v); };
         EXPECT_EQ(platform::bitraverse(j, j, x), std::optional(x));
       }, {"bitraverse"}},
      {"liftEq2", [&] { EXPECT_TRUE(platform::eq2(x, x)); }, {"liftEq2"}},
      {"liftCompare2", [&] { EXPECT_EQ(platform::compare2(x, x), platform::Ordering::EQ); }, {"liftCompare2"}},
  };
  recording::runCases(cases);
}

TEST(Biap, OneArgumentClassesAnswerAsTheWrappedType) {
  const auto p = pb(7, 2);
  EXPECT_EQ(platform::length(p), 1);  // the pair counts its second component only
  // The first component, 7, is carried along by the pair but is not an element, so the folds below
  // see just the 2.
  EXPECT_EQ(platform::toList(p), V{2});
  EXPECT_EQ(platform::sum(p), 2);
  EXPECT_EQ(platform::maximum(p), 2);
  // The fold adds its starting value 1 to the single element 2.
  EXPECT_EQ(platform::foldr(std::plus<>{}, 1, p), 3);
  EXPECT_EQ(platform::fmap([](int v) { return v * 3; }, p), pb(7, 6));
  EXPECT_EQ(platform::replace(0, p), pb(7, 0));
  EXPECT_EQ(platform::traverse([](int v) { return std::optional(v); }, p), std::optional(p));
  EXPECT_TRUE(platform::eq1(p, p));
  // The first components are equal, so the second ones decide: 2 is less than 3.
  EXPECT_EQ(platform::compare1(p, pb(7, 3)), platform::Ordering::LT);
  // the writer applicative and monad of pairs over a monoid
  using W = B::Biap<PairF2, std::string, int>;
  const W w = platform::pure<B::BiapF<PairF2, std::string>>(4);
  EXPECT_EQ(w, B::makeBiap(std::pair(std::string(), 4)));
  const W told = B::makeBiap(std::pair(std::string("a"), 1));
  // The texts are appended in order, a then b, while the number passes through the function: 1 + 1
  // = 2.
  EXPECT_EQ(platform::bind(told, [](int v) { return B::makeBiap(std::pair(std::string("b"), v + 1)); }),
            B::makeBiap(std::pair(std::string("ab"), 2)));
  EXPECT_EQ(platform::liftA2(std::plus<>{}, told, told), B::makeBiap(std::pair(std::string("aa"), 2)));
  // The number of the first action is discarded, but its text is kept.
  EXPECT_EQ(platform::then(told, w), B::makeBiap(std::pair(std::string("a"), 4)));
  // Left asks for another round with the new state and Right ends the loop. The states 0, 1, 2 and
  // 3 each write one dot, including the final round, which makes four dots and the result 3.
  const auto counted = platform::loop(
      [](int n) {
        using S = platform::Step<int, int>;
        return B::makeBiap(std::pair(std::string("."), n < 3 ? S(platform::Left(n + 1)) : S(platform::Right(n))));
      },
      0);
  EXPECT_EQ(counted, B::makeBiap(std::pair(std::string("...."), 3)));
  // Enum, every method the wrapped type's
  using E = platform::Enum<B::Biap<platform::ConstF2, std::int64_t, platform::Unit>>;
  const auto c = [](std::int64_t n) { return B::makeBiap(Code{n}); };
  EXPECT_EQ(E::succ(c(4)), c(5));
  EXPECT_EQ(E::fromEnum(c(9)), 9);
  EXPECT_EQ(E::toEnum(2), c(2));
  std::vector<std::int64_t> got;
  // The step is 3 - 1 = 2, so the values are 1, 3, 5 and 7; the next would be 9, which is past the
  // limit of 8.
  auto cur = E::enumFromThenTo(c(1), c(3), c(8));
  while (auto n = cur.uncons()) {
    got.push_back(n->first.getBiap.getConst);
    auto rest = n->second;
    // Without this assignment the loop would read the first element forever, as uncons does not
    // advance the cursor itself.
    cur = rest;
  }
  EXPECT_EQ(got, (std::vector<std::int64_t>{1, 3, 5, 7}));
}

/// A two-argument constructor whose one-argument slice is the list.
struct ListAsF2 {
  // The first argument is ignored, so a Biap over this constructor with int as its second argument
  // simply wraps a std::vector<int>.
  template <class A, class C>
  using ap2 = std::vector<C>;
};

TEST(Biap, TheChoiceClassesAnswerAsTheWrappedType) {
  using F = B::BiapF<ListAsF2, platform::Unit>;
  using L = B::Biap<ListAsF2, platform::Unit, int>;
  // Checked at compile time: the wrapper has to offer these classes when the wrapped slice does.
  static_assert(platform::IsMonadPlus<F> && platform::IsMonadFail<F>);
  EXPECT_EQ((platform::alt(L{{1}}, L{{2, 3}})), (L{{1, 2, 3}}));
  EXPECT_TRUE((platform::empty<F, int>().getBiap.empty()));
  // The list has no place for a message, so failing gives the empty list and the text is lost.
  EXPECT_TRUE((platform::fail<F, int>("no").getBiap.empty()));
  EXPECT_EQ((platform::mplus(L{{1}}, platform::mzero<F, int>())), (L{{1}}));
  // Results are concatenated in element order: 1 yields 1, 10 and 2 yields 2, 20.
  EXPECT_EQ(platform::bind(L{{1, 2}}, [](int v) { return L{{v, v * 10}}; }), (L{{1, 10, 2, 20}}));
  // The elements of the outer list are themselves wrapped, so joining has to unwrap the inner
  // layer before flattening.
  EXPECT_EQ(platform::join(B::Biap<ListAsF2, platform::Unit, L>{{L{{1}}, L{{2}}}}), (L{{1, 2}}));
  EXPECT_EQ(platform::apply(B::Biap<ListAsF2, platform::Unit, std::function<int(int)>>{{[](int v) { return -v; }}}, L{{3}}),
            (L{{-3}}));
}

TEST(Biap, TextsReadBackAndTheGenericViews) {
  const auto v = pb(1, 2);
  using T = std::remove_const_t<decltype(v)>;
  EXPECT_EQ(platform::show(v), "Biap {getBiap = (1,2)}");
  EXPECT_EQ(recording::shownAt(11, v), "(Biap {getBiap = (1,2)})");
  // Each text is paired with the precedence it is read at. Record syntax is accepted bare at 11,
  // even though show adds brackets there; extra brackets and loose spacing are accepted too.
  const std::vector<std::pair<std::string, int>> accepted = {
      {"Biap {getBiap = (1,2)}", 11}, {"((Biap {getBiap = (1,2)}))", 0}, {" ( Biap{getBiap=(1,2)} ) ", 11}};
  for (const auto& [text, d] : accepted)
    EXPECT_EQ(recording::fullParses(text, [&](platform::ReadCursor at) { return platform::readsPrec<T>(d, at); }),
              std::vector<T>{v})
        << text;
  // Each text breaks the record form somewhere: a missing equals sign, field name, closing brace
  // or the braces altogether. The run of 100000 open brackets must end as an ordinary failed parse
  // in spite of its nesting depth.
  for (const std::string& text : std::vector<std::string>{"Biap {getBiap (1,2)}", "Biap {(1,2)}", "Biap {getBiap = (1,2)", "Biap (1,2)",
                                 std::string(100000, '(')})
    EXPECT_TRUE(recording::fullParses(text, [](platform::ReadCursor at) { return platform::readsPrec<T>(0, at); }).empty())
        << text;
  // One level above 11 the unbracketed record is refused.
  EXPECT_TRUE(recording::fullParses("Biap {getBiap = (1,2)}", [](platform::ReadCursor at) {
                return platform::readsPrec<T>(12, at);
              }).empty());
  using G1 = platform::generic::Generic1<B::BiapF<PairF2, int>>;
  // Converting to the generic view and back must lose nothing.
  EXPECT_EQ(G1::to1(G1::from1(v)), v);
  EXPECT_EQ(platform::generic::Generic<T>::from(v), std::pair(1, 2));
  // The leading tick is Haskell's notation for a constructor promoted to the type level.
  EXPECT_EQ(Data::Bifunctor::Conventions::promotedRecord(Data::Bifunctor::Conventions::Wrapper::Biap).name, "'Biap");
}

}  // namespace biap_test
