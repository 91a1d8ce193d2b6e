// Apply and Bind of the functor combinators, the monad and arrow wrappers
// and the comonad types: the order of effects (lists show it as the order
// of their results), Lift's four cases, Product's bind per component, and
// which operands of the comonads' operations are called.
#include <Data/Functor/Apply.hpp>
#include <Data/Functor/Bind.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace combinators_test {

namespace C = Data::Functor::Bind::Class;
using V = std::vector<int>;
using Fn = std::function<int(int)>;
using platform::ListF;

// On the inputs 1 and 2 these give 11 and 12 against 100 and 200, so a result list shows which
// function met which argument, and in what order.
const Fn plus10 = [](int x) { return x + 10; };
const Fn times100 = [](int x) { return x * 100; };

static_assert(C::IsApply<platform::BackwardsF<ListF>>);
static_assert(C::IsApply<platform::ReverseF<ListF>>);
static_assert(C::IsApply<platform::ComposeF<ListF, platform::MaybeF>>);
static_assert(C::IsApply<platform::LiftF<ListF>>);
static_assert(C::IsBind<platform::functor::ProductF<ListF, platform::MaybeF>>);
static_assert(C::IsBind<platform::WrappedMonadF<ListF>>);
static_assert(C::IsApply<platform::WrappedArrowF<platform::FunctionA, int>>);
static_assert(C::IsApply<Control::Comonad::Trans::Env::EnvTF<V, platform::IdentityF>>);
static_assert(C::IsApply<Control::Comonad::Trans::Store::StoreTF<V, platform::IdentityF>>);
static_assert(C::IsApply<Control::Comonad::CokleisliF<platform::IdentityF, int>>);

TEST(CombinatorApply, BackwardsExchangesTheInnerOperands) {
  using BF = platform::Backwards<ListF, Fn>;
  using B = platform::Backwards<ListF, int>;
  using RF = platform::Reverse<ListF, Fn>;
  using R = platform::Reverse<ListF, int>;
  // The left operand lands in the hundreds and the right one, kept below 100, in the rest: 210 is
  // 2 with 10. Each result thus names both its operands.
  auto h = [](int a, int b) { return 100 * a + b; };
  struct Row {
    const char* name;
    V got, want;
  };
  // In a plain list the left operand is the outer loop. Reverse keeps that order here, while
  // Backwards makes the right operand the outer one: 1 meets both functions first (11, 100), then
  // 2 does (12, 200). Only the order changes; h still gets its operands as a, b. The same rule
  // gives 10, 10, 20, 20 for .> and 1, 2, 1, 2 for <. in the Backwards rows.
  const Row rows[] = {
      {"Backwards <.>", C::ap(BF{{plus10, times100}}, B{{1, 2}}).forwards, {11, 100, 12, 200}},
      {"Reverse <.>", C::ap(RF{{plus10, times100}}, R{{1, 2}}).getReverse, {11, 12, 100, 200}},
      {"Backwards liftF2", C::liftF2(h, B{{1, 2}}, B{{10, 20}}).forwards, {110, 210, 120, 220}},
      {"Backwards .>", C::apRight(B{{1, 2}}, B{{10, 20}}).forwards, {10, 10, 20, 20}},
      {"Backwards <.", C::apLeft(B{{1, 2}}, B{{10, 20}}).forwards, {1, 2, 1, 2}},
      {"Reverse liftF2", C::liftF2(h, R{{1, 2}}, R{{10, 20}}).getReverse, {110, 120, 210, 220}},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.name;

  using CF = platform::Compose<ListF, platform::MaybeF, Fn>;
  using CX = platform::Compose<ListF, platform::MaybeF, int>;
  using O = std::optional<int>;
  // Two functions meet two arguments, so the outer list has four slots. The empty function does
  // not shorten the list: its two slots stay, holding nothing.
  auto comp = C::ap(CF{{std::optional<Fn>(plus10), std::nullopt}}, CX{{O(1), O(2)}}).getCompose;
  EXPECT_EQ(comp, (std::vector<O>{O(11), O(12), std::nullopt, std::nullopt}));
}

TEST(CombinatorApply, LiftsFourCases) {
  using LF = platform::Lift<ListF, Fn>;
  using L = platform::Lift<ListF, int>;
  const Fn doubled = [](int x) { return 2 * x; };
  const Fn inc = [](int x) { return x + 1; };
  struct Row {
    const char* name;
    L got, want;
  };
  // Pure with Pure stays Pure; an Other on either side makes the result Other. The Pure side adds
  // no repetition, so {inc, doubled} on Pure(5) gives just 6 and 10, and the dropped 7 leaves the
  // list's length alone.
  const Row rows[] = {
      {"Pure Pure", C::ap(LF::Pure(inc), L::Pure(2)), L::Pure(3)},
      {"Pure Other", C::ap(LF::Pure(inc), L::Other({1, 2})), L::Other({2, 3})},
      {"Other Pure", C::ap(LF::Other({inc, doubled}), L::Pure(5)), L::Other({6, 10})},
      {"Other Other", C::ap(LF::Other({inc}), L::Other({1, 2})), L::Other({2, 3})},
      {"Pure .> Other", C::apRight(L::Pure(7), L::Other({1, 2})), L::Other({1, 2})},
      {"Other <. Pure", C::apLeft(L::Other({1, 2}), L::Pure(7)), L::Other({1, 2})},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.name;
}

TEST(CombinatorApply, ProductPerComponent) {
  using P = platform::functor::Product<ListF, ListF, int>;
  int calls = 0;
  auto k = [&calls](int x) {
    ++calls;
    return P{{x}, {x, x}};
  };
  // Each component binds on its own and keeps its own half of what k returns: 1 and 2 give {1} and
  // {2} from the first half, 3 gives {3, 3} from the second. The unused halves are built and
  // dropped.
  P bound = C::bind(P{{1, 2}, {3}}, k);
  EXPECT_EQ(bound.first, (V{1, 2}));
  EXPECT_EQ(bound.second, (V{3, 3}));
  EXPECT_EQ(calls, 3);  // once per element of each component, nothing shared
  auto applied = C::ap(platform::functor::Product<ListF, ListF, Fn>{{plus10}, {plus10, times100}}, P{{1}, {2}});
  EXPECT_EQ(applied.first, (V{11}));
  EXPECT_EQ(applied.second, (V{12, 200}));

  using WM = platform::WrappedMonad<ListF, int>;
  EXPECT_EQ(C::join(platform::WrappedMonad<ListF, WM>{{WM{{1}}, WM{{2, 3}}}}).unwrapMonad, (V{1, 2, 3}));
  EXPECT_EQ(C::bind(WM{{1, 2}}, [](int x) { return WM{{x, 10 * x}}; }).unwrapMonad, (V{1, 10, 2, 20}));
  using WA = platform::WrappedArrow<platform::FunctionA, int, int>;
  WA twice{std::function<int(int)>([](int x) { return 2 * x; })};
  WA succ{std::function<int(int)>([](int x) { return x + 1; })};
  // Both arrows receive the same 5: twice gives 10 and succ gives 6. Swapped operands would give
  // 610.
  EXPECT_EQ(C::liftF2([](int a, int b) { return 100 * a + b; }, twice, succ).unwrapArrow(5), 1006);
}

TEST(CombinatorApply, Comonads) {
  using platform::Identity;
  using platform::IdentityF;
  namespace Env = Control::Comonad::Trans::Env;
  using E = Env::EnvT<V, IdentityF, int>;
  // The environments are appended left then right, while function and value meet in the underlying
  // Identity: 5 + 10 = 15.
  auto env = C::ap(Env::EnvT<V, IdentityF, Fn>{{1}, {plus10}}, E{{2}, {5}});
  EXPECT_EQ(env.environment, (V{1, 2}));
  EXPECT_EQ(env.underlying.runIdentity, 15);
  EXPECT_EQ(C::apRight(E{{1}, {3}}, E{{2}, {4}}).environment, (V{1, 2}));
  EXPECT_EQ(C::apLeft(E{{1}, {3}}, E{{2}, {4}}).underlying.runIdentity, 3);

  namespace St = Control::Comonad::Trans::Store;
  // The function read at r adds r's length. Capturing n by value keeps the returned Fn independent
  // of r, which ends with the call.
  St::StoreT<V, IdentityF, Fn> ks{{std::function<Fn(V)>([](V r) { return Fn([n = int(r.size())](int x) { return x + n; }); })},
                                  {1}};
  St::StoreT<V, IdentityF, int> vs{{std::function<int(V)>([](V r) { return r.front(); })}, {2}};
  auto store = C::ap(ks, vs);
  EXPECT_EQ(store.position, (V{1, 2}));
  EXPECT_EQ(store.functions.runIdentity(V{5, 6, 7}), 8);  // both accessors read at [5, 6, 7]

  namespace Tr = Control::Comonad::Trans::Traced;
  // int traces: no semigroup is needed, both sides read the same trace
  Tr::TracedT<int, IdentityF, Fn> hs{{std::function<Fn(int)>([](int t) { return Fn([t](int x) { return x + t; }); })}};
  Tr::TracedT<int, IdentityF, int> xs{{std::function<int(int)>([](int t) { return 2 * t; })}};
  // At trace 3 the function adds 3 and the value is 2 * 3 = 6.
  EXPECT_EQ(C::ap(hs, xs).runTracedT.runIdentity(3), 9);

  using K = Control::Comonad::Cokleisli<IdentityF, int, int>;
  K boom{[](const Identity<int>&) -> int { throw std::logic_error("called"); }};
  K plus1{[](const Identity<int>& w) { return w.runIdentity + 1; }};
  // boom would throw if it ran, so a plain 4 + 1 = 5 shows that the dropped operand is not called.
  EXPECT_EQ(C::apRight(boom, plus1).runCokleisli(Identity<int>{4}), 5);
  EXPECT_EQ(C::apLeft(plus1, boom).runCokleisli(Identity<int>{4}), 5);
  Control::Comonad::Cokleisli<IdentityF, int, Fn> adder{[](const Identity<int>& w) {
    return Fn([n = w.runIdentity](int x) { return x + n; });
  }};
  EXPECT_EQ(C::ap(adder, plus1).runCokleisli(Identity<int>{4}), 9);
  // ap needs the results of both operands, so here boom does run and its exception reaches the
  // caller.
  EXPECT_THROW(C::ap(adder, boom).runCokleisli(Identity<int>{4}), std::logic_error);
}

}  // namespace combinators_test
