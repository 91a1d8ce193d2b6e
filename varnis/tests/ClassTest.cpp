// The classes themselves: which instances exist, the paired defaults, the
// derived operations and the order in which they pass their arguments on.
#include <Data/Functor/Bind.hpp>
#include <Data/Functor/Extend.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace class_test {

// A one-value functor whose Apply and Bind instances give one member of each
// pair only, and count the calls of what they give.
template <class Tag, class A>
struct Box {
  // The tag appears in the type alone, so boxes with different tags hold the same data but are
  // served by different instances.
  A value;
  friend bool operator==(const Box&, const Box&) = default;
};
// One counter for each member the two instances supply: liftF2 and join for OnlyLiftF, ap and bind
// for OnlyApF.
struct Calls {
  int ap = 0, liftF2 = 0, bind = 0, join = 0;
};
// Shared by all instances and tests in this file. A test that reads it must first assign {} to it,
// and one that checks both tags does so again in between.
inline Calls calls;
struct OnlyLiftF {
  template <class A>
  using ap = Box<OnlyLiftF, A>;
};
struct OnlyApF {
  template <class A>
  using ap = Box<OnlyApF, A>;
};
template <class A>
using LBox = Box<OnlyLiftF, A>;
template <class A>
using ABox = Box<OnlyApF, A>;

}  // namespace class_test

// Takes a Box type apart into its tag and its element type, so that the instances written for the
// tags can be linked to actual values.
template <class Tag, class A>
struct platform::TyConOf<class_test::Box<Tag, A>> {
  using type = Tag;
  using arg = A;
};

// Gives one mapping to both tags. The constraint keeps this partial specialization from matching
// the tag of any other functor.
template <class Tag>
  requires std::is_same_v<Tag, class_test::OnlyLiftF> || std::is_same_v<Tag, class_test::OnlyApF>
struct platform::Functor<Tag> : platform::FunctorDefaults<Tag> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const class_test::Box<Tag, A>& x) {
    // The result type is decayed, so a function that returns a reference still leads to a box that
    // holds a value of its own.
    return class_test::Box<Tag, std::decay_t<std::invoke_result_t<Fn&, const A&>>>{f(x.value)};
  }
};
/// liftF2 and join only.
template <>
struct Data::Functor::Bind::Class::Apply<class_test::OnlyLiftF> : ApplyDefaults<class_test::OnlyLiftF> {
  // Calls f once with both contents, left then right. The other Apply operations on this tag have
  // to be derived from this member, and the counter shows that they are.
  template <class Fn, class A, class B>
  static auto liftF2(Fn&& f, const class_test::LBox<A>& a, const class_test::LBox<B>& b) {
    ++class_test::calls.liftF2;
    return class_test::LBox<std::decay_t<std::invoke_result_t<Fn&, const A&, const B&>>>{f(a.value, b.value)};
  }
};
template <>
struct Data::Functor::Bind::Class::Bind<class_test::OnlyLiftF> : BindDefaults<class_test::OnlyLiftF> {
  template <class A>
  static class_test::LBox<A> join(const class_test::LBox<class_test::LBox<A>>& m) {
    ++class_test::calls.join;
    // Returns a copy of the inner box, since the argument is const.
    return m.value;
  }
};
/// ap and bind only.
template <>
struct Data::Functor::Bind::Class::Apply<class_test::OnlyApF> : ApplyDefaults<class_test::OnlyApF> {
  // Applies the stored function to the stored value. It is the one Apply operation given for this
  // tag, so liftF2, apRight and apLeft have to reach it through the defaults.
  template <class FF, class A>
  static auto ap(const class_test::ABox<FF>& f, const class_test::ABox<A>& a) {
    ++class_test::calls.ap;
    return class_test::ABox<std::decay_t<std::invoke_result_t<const FF&, const A&>>>{f.value(a.value)};
  }
};
template <>
struct Data::Functor::Bind::Class::Bind<class_test::OnlyApF> : BindDefaults<class_test::OnlyApF> {
  template <class A, class K>
  static auto bind(const class_test::ABox<A>& m, K&& k) {
    ++class_test::calls.bind;
    // The function's result is returned as it is, so k has to return a box with this tag itself.
    return k(m.value);
  }
};

namespace class_test {

namespace C = Data::Functor::Bind::Class;
namespace A = Data::Functor::Apply;
namespace B = Data::Functor::Bind;
namespace E = Data::Functor::Extend;
namespace G = platform::generic;
namespace H = Data::HashMap::Internal;
using Fn = std::function<std::string(int)>;

// Every instance of the library, checked with its superclasses.
static_assert(C::IsBind<platform::IdentityF> && C::IsBind<platform::NewtypeF<platform::Dual>> &&
              C::IsBind<platform::NewtypeF<platform::Down>> && C::IsBind<platform::NewtypeF<platform::Min>> &&
              !C::IsApply<platform::NewtypeF<platform::Solo>>);
// These checks fail the build when an instance is missing. Those with a negation also fail it when
// an instance exists that should not.
static_assert(C::IsBind<platform::MaybeF> && C::IsBind<platform::FirstMF> && C::IsBind<platform::LastMF>);
static_assert(C::IsBind<platform::IOF> && C::IsBind<platform::ListF> && C::IsBind<platform::FunctionF<int>>);
static_assert(C::IsBind<platform::ProxyF> && C::IsBind<platform::TaggedF<int>>);
// Zipping lists by position has an Apply and is checked to have no Bind, unlike the plain list
// above.
static_assert(C::IsApply<platform::ZipListF> && !C::IsBind<platform::ZipListF>);
// A pair needs a way to combine its first components. A string has one, an int has none, so the
// pair over int must be refused even for Apply.
static_assert(C::IsBind<platform::EitherF<int>> && C::IsBind<platform::PairF<std::string>> &&
              !C::IsApply<platform::PairF<int>>);
static_assert(C::IsApply<platform::ConstF<std::string>> && C::IsApply<platform::ConstantF<std::string>> &&
              !C::IsBind<platform::ConstF<std::string>> && !C::IsApply<platform::ConstF<int>>);
static_assert(C::IsBind<platform::ComplexF> && C::IsBind<platform::MapF<int>> && C::IsBind<platform::IntMapF>);
static_assert(C::IsBind<platform::SeqF> && C::IsBind<platform::NonEmptyF> && C::IsBind<platform::TreeF>);
static_assert(C::IsBind<H::HashMapF<int>> && C::IsBind<C::QF>);
static_assert(C::IsBind<G::U1F> && C::IsBind<G::V1F> && C::IsBind<G::Par1F>);
static_assert(C::IsApply<G::K1F<std::string>> && !C::IsBind<G::K1F<std::string>>);
static_assert(C::IsBind<G::Rec1F<platform::ListF>> && C::IsBind<platform::AltF<platform::ListF>>);
static_assert(C::IsBind<G::ProdF<G::Rec1F<platform::ListF>, G::Par1F>>);
// Composing two functors that each have Bind gives an Apply but no Bind.
static_assert(C::IsApply<G::Comp1F<platform::ListF, platform::MaybeF>> &&
              !C::IsBind<G::Comp1F<platform::ListF, platform::MaybeF>>);
static_assert(!C::IsApply<G::SumF<G::U1F, G::Par1F>>);
static_assert(C::IsApply<C::WrappedApplicativeF<platform::ListF>> && !C::IsBind<C::WrappedApplicativeF<platform::ListF>>);
// Wrapping a map in MaybeApply makes it an Applicative, which needs a way to hold a lone value.
// The wrapper supplies that, and it still has no Bind.
static_assert(C::IsApply<C::MaybeApplyF<platform::MapF<int>>> && platform::IsApplicative<C::MaybeApplyF<platform::MapF<int>>> &&
              !C::IsBind<C::MaybeApplyF<platform::MapF<int>>>);
static_assert(C::IsBind<OnlyLiftF> && C::IsBind<OnlyApF>);

static_assert(E::IsExtend<platform::ListF> && E::IsExtend<platform::SeqF> && E::IsExtend<platform::MaybeF>);
// The pair over int is accepted here although it was refused for Apply: extending a pair leaves
// its first component as it is and combines nothing.
static_assert(E::IsExtend<platform::EitherF<int>> && E::IsExtend<platform::PairF<int>>);
// Extending a function combines two arguments, so the argument type needs a combining operation. A
// string qualifies and an int does not; the same holds for Traced below.
static_assert(E::IsExtend<platform::FunctionF<std::string>> && !E::IsExtend<platform::FunctionF<int>>);
static_assert(E::IsExtend<platform::TreeF> && E::IsExtend<platform::NonEmptyF> && E::IsExtend<platform::ProxyF>);
static_assert(E::IsExtend<platform::IdentityF> && E::IsExtend<platform::TaggedF<int>>);
static_assert(E::IsExtend<platform::NewtypeF<platform::Sum>> && E::IsExtend<platform::NewtypeF<platform::Last>> &&
              !E::IsExtend<platform::NewtypeF<platform::Down>>);
static_assert(E::IsExtend<G::Par1F> && E::IsExtend<G::K1F<int>> && E::IsExtend<G::U1F> && E::IsExtend<G::V1F>);
static_assert(E::IsExtend<G::Rec1F<platform::ListF>> && E::IsExtend<platform::AltF<platform::ListF>> &&
              E::IsExtend<platform::IdentityTF<platform::ListF>>);
static_assert(E::IsExtend<platform::functor::SumF<platform::ListF, platform::MaybeF>> &&
              E::IsExtend<G::SumF<G::U1F, G::Par1F>>);
static_assert(E::IsExtend<Control::Comonad::Trans::Env::EnvTF<char, platform::ListF>> &&
              E::IsExtend<Control::Comonad::Trans::Store::StoreTF<int, platform::ListF>> &&
              E::IsExtend<Control::Comonad::Trans::Traced::TracedTF<std::string, platform::ListF>> &&
              !E::IsExtend<Control::Comonad::Trans::Traced::TracedTF<int, platform::ListF>>);
static_assert(E::IsExtend<C::MaybeApplyF<platform::ListF>> &&
              Control::Comonad::IsComonad<C::MaybeApplyF<platform::IdentityF>>);

TEST(ApplyClass, DefaultsGoThroughTheMemberTheInstanceGives) {
  calls = {};
  auto inc = [](int x) { return x + 1; };
  // Only liftF2: ap is liftF2 id, .> and <. go through that ap.
  EXPECT_EQ(C::ap(LBox<std::function<int(int)>>{inc}, LBox<int>{1}), LBox<int>{2});
  // Neither apRight nor apLeft is written for this tag, so each has to arrive at liftF2. Together
  // with ap that makes three operations with one call each, hence the count of 3.
  EXPECT_EQ(C::apRight(LBox<int>{1}, LBox<std::string>{"b"}), LBox<std::string>{"b"});
  EXPECT_EQ(C::apLeft(LBox<int>{1}, LBox<std::string>{"b"}), LBox<int>{1});
  EXPECT_EQ(calls.liftF2, 3);
  // Only ap: liftF2 is fmap, then ap.
  calls = {};
  // The function puts its second argument in front, so "n7" comes from 7 and "n" being passed in
  // the order of the operands.
  auto p = C::liftF2([](int a, const std::string& s) { return s + std::to_string(a); }, ABox<int>{7}, ABox<std::string>{"n"});
  EXPECT_EQ(p, ABox<std::string>{"n7"});
  EXPECT_EQ(C::apRight(ABox<int>{1}, ABox<int>{2}), ABox<int>{2});
  EXPECT_EQ(C::apLeft(ABox<int>{1}, ABox<int>{2}), ABox<int>{1});
  // One call each from liftF2, apRight and apLeft. A higher count would mean that a default does
  // the work twice.
  EXPECT_EQ(calls.ap, 3);
}

TEST(BindClass, DefaultsGoThroughTheMemberTheInstanceGives) {
  calls = {};
  auto k = [](int x) { return LBox<int>{x * 3}; };
  // Only join: bind is join after fmap.
  EXPECT_EQ(C::bind(LBox<int>{2}, k), LBox<int>{6});
  EXPECT_EQ(calls.join, 1);
  // Only bind: join is bind with the identity.
  calls = {};
  // The outer box holds the box with 5. Bind with the identity hands back that inner box, which is
  // the join.
  EXPECT_EQ(C::join(ABox<ABox<int>>{{5}}), ABox<int>{5});
  EXPECT_EQ(calls.bind, 1);
}

TEST(ApplyDerived, ApFlippedRunsTheValuesFirst) {
  std::vector<Fn> fs{[](int x) { return "f" + std::to_string(x); }, [](int x) { return "g" + std::to_string(x); }};
  const std::vector<int> xs{1, 2};
  // The values form the outer loop here: 1 goes through both functions before 2 does, giving f1,
  // g1, f2, g2. With ap the functions are outside, so f1 and f2 come first.
  EXPECT_EQ(A::apFlipped(xs, fs), (std::vector<std::string>{"f1", "g1", "f2", "g2"}));
  EXPECT_EQ(A::ap(fs, xs), (std::vector<std::string>{"f1", "f2", "g1", "g2"}));
  // Over a writer-like pair the first operand's log comes first in both.
  using P = std::pair<std::string, int>;
  // The value's string "a" stands before the function's "f", because the value is the first
  // operand, and 3 becomes "3".
  auto flipped = A::apFlipped(P{"a", 3}, std::pair<std::string, Fn>{"f", [](int x) { return std::to_string(x); }});
  EXPECT_EQ(flipped, (std::pair<std::string, std::string>{"af", "3"}));
}

TEST(ApplyDerived, LiftF3GoesThroughAp) {
  calls = {};
  auto r = A::liftF3([](int a, int b, int c) { return a * 100 + b * 10 + c; }, ABox<int>{1}, ABox<int>{2}, ABox<int>{3});
  EXPECT_EQ(r, ABox<int>{123});
  // The first operand is only mapped. The second and the third each take one ap, so three operands
  // need two calls and liftF2 stays unused.
  EXPECT_EQ(calls.ap, 2);
  EXPECT_EQ(calls.liftF2, 0);
  // The last operand varies fastest and the first slowest: 0 with 1 and 2 gives 101 and 102, then
  // 10 gives 111 and 112.
  auto l = A::liftF3([](int a, int b, int c) { return a + b + c; }, std::vector<int>{0, 10}, std::vector<int>{1, 2},
                     std::vector<int>{100});
  EXPECT_EQ(l, (std::vector<int>{101, 102, 111, 112}));
}

TEST(BindDerived, KleisliCompositionRunsTheFirstFunctionFirst) {
  using P = std::pair<std::string, int>;
  auto f = [](int x) { return P{"f", x + 1}; };
  auto g = [](int y) { return P{"g", y * 2}; };
  // Starting from 3, f gives 4 and logs "f", then g doubles that to 8 and logs "g". The composed
  // form below takes its functions the other way round but must run f first as well.
  EXPECT_EQ(B::kleisliThen(f, g)(3), (P{"fg", 8}));
  EXPECT_EQ(B::kleisliCompose(g, f)(3), (P{"fg", 8}));
  // Takes the function before the value, yet the value's string "x" still comes first in the log.
  EXPECT_EQ(B::bindFlipped(g, P{"x", 1}), (P{"xg", 2}));
}

TEST(ApplyFree, ReturningAndApDefault) {
  // returning needs a Functor only: Arg has no Apply.
  static_assert(!C::IsApply<platform::ArgF<int>>);
  // The function reaches the payload, where 2 * 5 gives 10.
  auto r = C::returning(platform::Arg<int, int>{1, 2}, [](int v) { return v * 5; });
  EXPECT_EQ(r.payload, 10);
  // apDefault is a <.> for any Bind: the functions' effects first.
  std::vector<Fn> fs{[](int x) { return "f" + std::to_string(x); }, [](int x) { return "g" + std::to_string(x); }};
  EXPECT_EQ(C::apDefault(fs, std::vector<int>{1, 2}), A::ap(fs, std::vector<int>{1, 2}));
  // With no functions there is nothing to apply, so the result is empty even though there are two
  // values.
  EXPECT_TRUE(C::apDefault(std::vector<Fn>{}, std::vector<int>{1, 2}).empty());
  using P = std::pair<std::string, Fn>;
  // The same order holds for a pair's strings: the function's "a" comes before the value's "b".
  EXPECT_EQ(C::apDefault(P{"a", [](int x) { return std::to_string(x); }}, std::pair<std::string, int>{"b", 4}),
            (std::pair<std::string, std::string>{"ab", "4"}));
}

}  // namespace class_test
