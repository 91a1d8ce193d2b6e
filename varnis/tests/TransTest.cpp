// Apply and Bind of the environment, output and state transformers.
#include <Data/Functor/Bind.hpp>

#include <gtest/gtest.h>

namespace trans_test {
/// A one-value functor whose own `.>` is not the default: it gives a value-initialised value.
template <class A>
struct Odd {
  A value;
  friend bool operator==(const Odd&, const Odd&) = default;
};
// The constructor tag under which the Functor and Apply instances below are found.
struct OddF {
  template <class A>
  using ap = Odd<A>;
};
}  // namespace trans_test

// Ties Odd<A> to its tag, so that C::apRight on two Odd values can find the instance from the
// argument types.
template <class A>
struct platform::TyConOf<trans_test::Odd<A>> {
  using type = trans_test::OddF;
  using arg = A;
};
template <>
struct platform::Functor<trans_test::OddF> : platform::FunctorDefaults<trans_test::OddF> {
  // The result type is decayed, so an Odd holds a value even when f returns a reference.
  template <class Fn, class A>
  static auto fmap(Fn&& f, const trans_test::Odd<A>& x) {
    return trans_test::Odd<std::decay_t<std::invoke_result_t<Fn&, const A&>>>{f(x.value)};
  }
};
// Operations not written here come from ApplyDefaults; apRight below hides the default one. ap
// works normally, and that contrast is what the tests rely on.
template <>
struct Data::Functor::Bind::Class::Apply<trans_test::OddF> : ApplyDefaults<trans_test::OddF> {
  template <class FF, class A>
  static auto ap(const trans_test::Odd<FF>& f, const trans_test::Odd<A>& x) {
    return trans_test::Odd<std::decay_t<std::invoke_result_t<const FF&, const A&>>>{f.value(x.value)};
  }
  // Ignores both operands, so for int the answer is 0. A 0 in a later result would mean that this
  // function was called.
  template <class A, class B>
  static trans_test::Odd<B> apRight(const trans_test::Odd<A>&, const trans_test::Odd<B>&) {
    return {B{}};
  }
};

namespace trans_test {

namespace C = Data::Functor::Bind::Class;
using platform::IdentityF;
using V = std::vector<int>;

// MapF<int> is used throughout as a Bind without pure, so these checks show which transformers get
// by without a unit underneath.
static_assert(C::IsBind<platform::IdentityTF<platform::MapF<int>>> && C::IsBind<platform::ReaderTF<int, platform::NonEmptyF>>);
static_assert(C::IsBind<platform::WriterTF<V, platform::MapF<int>>> &&
              C::IsBind<platform::WriterTF<V, IdentityF, platform::StrictVariant>>);
// The output type is int, which has no Semigroup here: this writer hands its output from step to
// step and never combines two. The ordinary RWST below is refused with the same output type.
static_assert(C::IsBind<platform::CpsWriterTF<int, platform::MapF<int>>>);
static_assert(C::IsBind<platform::StateTF<int, platform::MapF<int>>> &&
              C::IsBind<platform::StateTF<int, IdentityF, platform::StrictVariant>>);
static_assert(C::IsBind<platform::RWSTF<int, V, int, platform::MapF<int>>> && !C::IsApply<platform::RWSTF<int, int, int, IdentityF>>);
static_assert(C::IsBind<platform::CpsRWSTF<int, int, int, platform::MapF<int>>>);
static_assert(C::IsBind<platform::ContTF<int, IdentityF>> && C::IsBind<platform::ContTF<int, platform::MapF<int>>>);
// ExceptT stops at the first failure and then has to wrap that failure without running the second
// computation, which takes a unit of the inner functor. IO has one and the map does not.
static_assert(C::IsBind<platform::ExceptTF<int, IdentityF>> && C::IsBind<platform::ErrorTF<int, platform::IOF>> &&
              !C::IsApply<platform::ExceptTF<int, platform::MapF<int>>>);
// Applying two ListT values just combines the two inner computations, so the map is enough. Bind
// may meet an empty list, with no inner computation to return, and so needs a unit.
static_assert(C::IsBind<platform::MaybeTF<IdentityF>> && C::IsBind<platform::ListTF<IdentityF>> &&
              C::IsApply<platform::ListTF<platform::MapF<int>>> && !C::IsBind<platform::ListTF<platform::MapF<int>>>);
static_assert(Data::Functor::Bind::Trans::IsBindTrans<platform::StateTT<int>> &&
              Data::Functor::Bind::Trans::IsBindTrans<platform::ContTT<int>> &&
              Data::Functor::Bind::Trans::IsBindTrans<platform::CpsRWSTT<int, V, int>>);

}  // namespace trans_test

namespace trans_test {

using Fn = std::function<int(int)>;
template <class A>
using Id = platform::Identity<A>;

TEST(EnvironmentTransformers, BothOperandsSeeTheSameEnvironment) {
  using Rd = platform::ReaderT<int, IdentityF, int>;
  using RdF = platform::ReaderT<int, IdentityF, Fn>;
  // Records the environment at each run. The lambdas hold it by reference, so it has to outlive mf
  // and mx.
  std::vector<int> seen;
  // The function carries the environment in its hundreds: at 5 it is 500 + x, and mx gives 6,
  // hence 506.
  RdF mf([&seen](const int& e) { return seen.push_back(e), Id<Fn>{[e](int x) { return e * 100 + x; }}; });
  Rd mx([&seen](const int& e) { return seen.push_back(e), Id<int>{e + 1}; });
  EXPECT_EQ(C::ap(mf, mx).run(5).runIdentity, 506);
  // mx gives 6 at environment 5, and the continuation's reader sees the same 5, so the product is
  // 30.
  EXPECT_EQ(C::bind(mx, [&seen](int a) { return Rd([&seen, a](const int& e) { return seen.push_back(e), Id<int>{a * e}; }); })
                .run(5)
                .runIdentity,
            30);
  // Two entries from ap and two from bind, the second bind entry coming from the reader that the
  // continuation returned.
  EXPECT_EQ(seen, (std::vector<int>{5, 5, 5, 5}));
  // IdentityT's and ReaderT's .> are the defaults over their fmap and m's <.>, not m's own .>.
  EXPECT_EQ(C::apRight(Odd<int>{1}, Odd<int>{2}), Odd<int>{0});
  EXPECT_EQ(C::apRight(platform::IdentityT<OddF, int>{{1}}, platform::IdentityT<OddF, int>{{2}}).runIdentityT, Odd<int>{2});
  using RO = platform::ReaderT<int, OddF, int>;
  // The second reader gives 5 + 1 at environment 5; Odd's own apRight would have given 0.
  EXPECT_EQ(C::apRight(RO([](const int& e) { return Odd<int>{e}; }), RO([](const int& e) { return Odd<int>{e + 1}; })).run(5),
            Odd<int>{6});
  using IT = platform::IdentityT<platform::MapF<int>, int>;
  // Maps combine on shared keys, so only key 2 survives, with the value 9 of the right operand.
  auto a = IT{platform::ordmap::fromList<int, int>({{1, 1}, {2, 2}})}, b = IT{platform::ordmap::fromList<int, int>({{2, 9}})};
  EXPECT_EQ(platform::ordmap::toAscList(C::apRight(a, b).runIdentityT), (std::vector<std::pair<int, int>>{{2, 9}}));
}

TEST(OutputTransformers, TheLeftOutputFirst) {
  auto lazyW = [](int v, V out) { return platform::WriterT<V, IdentityF, int>{{{v, out}}}; };
  auto strictW = [](int v, V out) { return platform::WriterT<V, IdentityF, int, platform::StrictVariant>{{{v, out}}}; };
  // Pass 0 checks the lazy writer and pass 1 the strict one, with the same expectations for both.
  for (int variant = 0; variant < 2; ++variant) {
    auto run = [&](auto w) { return w.runWriterT.runIdentity; };
    // Takes the factory rather than a finished writer, because each check needs several writers of
    // the same variant. It is generic since the two factories return different types.
    auto check = [&](auto mk) {
      // The dropped side loses its value but not its output, so {1, 2} stays complete in this
      // check and the next.
      EXPECT_EQ(run(C::apRight(mk(1, V{1}), mk(2, V{2}))), (std::pair<int, V>{2, {1, 2}}));
      EXPECT_EQ(run(C::apLeft(mk(1, V{1}), mk(2, V{2}))), (std::pair<int, V>{1, {1, 2}}));
      EXPECT_EQ(run(C::liftF2(std::minus<>{}, mk(5, V{1}), mk(2, V{2}))), (std::pair<int, V>{3, {1, 2}}));
      // The continuation doubles the 3, and its output follows the one already written.
      EXPECT_EQ(run(C::bind(mk(3, V{1}), [&mk](int a) { return mk(a * 2, V{2}); })), (std::pair<int, V>{6, {1, 2}}));
    };
    if (variant == 0) check(lazyW); else check(strictW);
  }
  // The continuation-passing writer passes the output on; its type needs no Semigroup.
  struct Count {
    int n;
  };
  using CW = platform::CpsWriterT<Count, IdentityF, int>;
  // Returns the count it was given as the value and passes on a count one higher, so the values
  // show which computation ran first.
  CW tick = platform::mkWriterT<Count, IdentityF, int>([](Count c) { return Id<std::pair<int, Count>>{{c.n, Count{c.n + 1}}}; });
  auto both = C::liftF2([](int a, int b) { return a * 10 + b; }, tick, tick);
  // From 3 the first tick gives 3 and leaves 4, and the second gives 4 and leaves 5: 3 * 10 + 4 is
  // 34.
  auto r = both.run(Count{3}).runIdentity;
  EXPECT_EQ(r.first, 34);  // mx starts from the output mf left
  EXPECT_EQ(r.second.n, 5);
  // From 7 the first tick gives 7 and the second 8, and the mapped function subtracts the later
  // from the earlier.
  EXPECT_EQ(C::bind(tick, [&tick](int a) { return platform::Functor<platform::CpsWriterTF<Count, IdentityF>>::fmap([a](int b) { return a - b; }, tick); })
                .run(Count{7}).runIdentity.first, -1);
  // Unwrapping and wrapping again must leave the function's behaviour as it was: started at 1, it
  // still gives 1.
  auto back = Varnis::Internal::unWriterT(Varnis::Internal::mkWriterT<Count, IdentityF, int>(Varnis::Internal::unWriterT(tick)));
  EXPECT_EQ(back(Count{1}).runIdentity.first, 1);
}

TEST(StateTransformers, MxRunsFromTheStateMfLeft) {
  // The argument matters only for its type, which picks the lazy or the strict variant; its value
  // is never read.
  auto check = [](auto tag) {
    using V0 = decltype(tag);
    using St = platform::StateT<int, IdentityF, int, V0>;
    using StF = platform::StateT<int, IdentityF, Fn, V0>;
    StF mf([](int s) { return Id<std::pair<Fn, int>>{{[](int x) { return x + 1; }, s + 1}}; });
    St mx([](int s) { return Id<std::pair<int, int>>{{s, s * 2}}; });
    // From 3, mf gives the successor function and leaves 4; mx then gives 4 and leaves 8. The pair
    // is value first, then state: 4 + 1 and 8.
    EXPECT_EQ(C::ap(mf, mx).run(3).runIdentity, (std::pair<int, int>{5, 8}));
    // The outer computation turns state 1 into 11, and the inner mx runs from there, giving 11 and
    // leaving 22.
    EXPECT_EQ(C::join(platform::StateT<int, IdentityF, St, V0>([mx](int s) { return Id<std::pair<St, int>>{{mx, s + 10}}; }))
                  .run(1)
                  .runIdentity,
              (std::pair<int, int>{11, 22}));
  };
  check(platform::LazyVariant{});
  check(platform::StrictVariant{});
  // RWST: both computations see the environment, the outputs combine left first.
  using RW = platform::RWST<int, V, int, IdentityF, int>;
  // The tuple holds the value, then the state, then the output.
  RW first([](const int& e, int s) { return Id<std::tuple<int, int, V>>{{e, s + 1, V{1}}}; });
  auto bound = C::bind(first, [](int a) {
    return RW([a](const int& e, int s) { return Id<std::tuple<int, int, V>>{{a + e, s * 10, V{2}}}; });
  });
  // first gives 4 and leaves state 1. The second step then sees the environment 4 again and gives
  // 4 + 4, with state 1 * 10.
  EXPECT_EQ(bound.run(4, 0).runIdentity, (std::tuple<int, int, V>{8, 10, V{1, 2}}));
  EXPECT_EQ(C::apRight(first, first).run(4, 0).runIdentity, (std::tuple<int, int, V>{4, 2, V{1, 1}}));
  using CR = platform::CpsRWST<int, int, int, IdentityF, int>;
  CR step = Varnis::Internal::mkRWST<int, int, int, IdentityF, int>(
      [](const int& e, int s, int w) { return Id<std::tuple<int, int, int>>{{e + s, s + 1, w * 2}}; });
  // The first step gives 1 + 0, leaves state 1 and turns the output 3 into 6; the second leaves
  // state 2 and output 12. apLeft keeps the first value, 1, but the last state and output.
  EXPECT_EQ(C::apLeft(step, step).run(1, 0, 3).runIdentity, (std::tuple<int, int, int>{1, 2, 12}));
}

TEST(ControlTransformers, FailureStopsAndEffectsStayOut) {
  using platform::Either;
  // The actions append to this when they run, not when they are built, so it records which
  // operands were run and in what order.
  std::string log;
  auto act = [&log](char c, Either<int, Fn> r) { return platform::io::action([&log, c, r] { return log += c, r; }); };
  auto val = [&log](char c, Either<int, int> r) { return platform::io::action([&log, c, r] { return log += c, r; }); };
  using EF = platform::ExceptT<int, platform::IOF, Fn>;
  using EX = platform::ExceptT<int, platform::IOF, int>;
  const Fn succ = [](int x) { return x + 1; };
  // One case: the two operands, the combined result, and the letters expected in the log.
  struct Row {
    Either<int, Fn> f;
    Either<int, int> x;
    Either<int, int> result;
    std::string effects;
  };
  // A failing function stops before x is run, so its log is only "f". When x fails, both have
  // already run and the error is x's. When both succeed, 1 + 1 is 2.
  for (const Row& r : {Row{platform::Left(1), platform::Right(1), platform::Left(1), "f"},
                       Row{platform::Right(succ), platform::Left(2), platform::Left(2), "fx"},
                       Row{platform::Right(succ), platform::Right(1), platform::Right(2), "fx"}}) {
    log.clear();
    // The first run is the transformer's field, the IO inside it; the second executes that IO.
    EXPECT_EQ(C::ap(EF{act('f', r.f)}, EX{val('x', r.x)}).run.run(), r.result);
    EXPECT_EQ(log, r.effects);
    // ErrorT is checked on the same row, so the letters logged by ExceptT must go first.
    log.clear();
    using ErF = platform::ErrorT<int, platform::IOF, Fn>;
    using ErX = platform::ErrorT<int, platform::IOF, int>;
    EXPECT_EQ(C::ap(ErF{act('f', r.f)}, ErX{val('x', r.x)}).run.run(), r.result);
    EXPECT_EQ(log, r.effects);
  }
  int called = 0;
  auto k = [&called](int a) { return ++called, platform::ExceptT<int, IdentityF, int>{{platform::Right(a)}}; };
  EXPECT_EQ(C::bind(platform::ExceptT<int, IdentityF, int>{{platform::Left(3)}}, k).run.runIdentity, (Either<int, int>(platform::Left(3))));
  // The Left passes through bind without the continuation being called.
  EXPECT_EQ(called, 0);
  using MT = platform::MaybeT<IdentityF, int>;
  EXPECT_EQ(C::ap(platform::MaybeT<IdentityF, Fn>{{std::nullopt}}, MT{{1}}).runMaybeT.runIdentity, std::nullopt);
  EXPECT_EQ(C::ap(platform::MaybeT<IdentityF, Fn>{{succ}}, MT{{1}}).runMaybeT.runIdentity, std::optional<int>(2));
}

TEST(ControlTransformers, ListTCombinationsAndContinuations) {
  using LT = platform::ListT<IdentityF, int>;
  platform::ListT<IdentityF, Fn> fs{{{[](int x) { return x + 10; }, [](int x) { return x * 100; }}}};
  EXPECT_EQ(C::ap(fs, LT{{{1, 2}}}).runListT.runIdentity, (V{11, 12, 100, 200}));
  // apRight repeats the whole right list for each left element; apLeft below repeats each left
  // element once per right element.
  EXPECT_EQ(C::apRight(LT{{{1, 2}}}, LT{{{3, 4}}}).runListT.runIdentity, (V{3, 4, 3, 4}));
  EXPECT_EQ(C::apLeft(LT{{{1, 2}}}, LT{{{3, 4}}}).runListT.runIdentity, (V{1, 1, 2, 2}));
  EXPECT_TRUE(C::ap(platform::ListT<IdentityF, Fn>{{{}}}, LT{{{1}}}).runListT.runIdentity.empty());
  // Over a functor that records its effects: both run even when a list is empty.
  using PW = platform::PairF<std::string>;
  using LW = platform::ListT<PW, int>;
  // The left list is empty, so the combined list is too, but "b" must still be recorded: the inner
  // effects are joined without looking at the lists.
  auto both = C::apRight(LW{{"a", {}}}, LW{{"b", {1}}});
  EXPECT_EQ(both.runListT, (std::pair<std::string, V>{"ab", {}}));

  using K = platform::ContT<V, IdentityF, int>;
  using KF = platform::ContT<V, IdentityF, Fn>;
  auto final_ = [](int x) { return Id<V>{{x}}; };
  // Calls its continuation two times, with different functions, and appends the results in call
  // order.
  KF twice([](const KF::Cont& c) {
    V out = c(Fn([](int x) { return x + 1; })).runIdentity;
    V more = c(Fn([](int x) { return x * 10; })).runIdentity;
    out.insert(out.end(), more.begin(), more.end());
    return Id<V>{out};
  });
  int runs = 0;
  // Counts each run and passes 1 on.
  K one([&runs](const K::Cont& c) { return ++runs, c(1); });
  // The two functions each meet the 1: 1 + 1 and 1 * 10.
  EXPECT_EQ(platform::runContT(C::ap(twice, one), final_).runIdentity, (V{2, 10}));
  EXPECT_EQ(runs, 2);  // mx once for each call of mf's continuation
  // This runs one again, so runs has to be checked before it.
  EXPECT_EQ(platform::runContT(C::bind(one, [](int a) { return K([a](const K::Cont& c) { return c(a + 5); }); }), final_).runIdentity,
            (V{6}));
}

TEST(BindTrans, LiftingUsesNoUnit) {
  namespace T = Data::Functor::Bind::Trans;
  using M = platform::Map<int, int>;  // a Bind without pure
  const M m = platform::ordmap::fromList<int, int>({{1, 10}, {2, 20}});
  // Turns a map into its pairs in ascending key order, so results can be compared with plain
  // vectors.
  auto entries = [](const auto& map) { return platform::ordmap::toAscList(map); };
  EXPECT_EQ(entries(T::liftB<platform::IdentityTT>(m).runIdentityT), entries(m));
  EXPECT_EQ(entries(T::liftB<platform::ReaderTT<char>>(m).run('e')), entries(m));
  // The lifted map neither reads nor changes the state, so each entry is paired with the initial
  // 's'.
  EXPECT_EQ(entries(platform::runStateT(T::liftB<platform::StateTT<char>>(m), 's')),
            (std::vector<std::pair<int, std::pair<int, char>>>{{1, {10, 's'}}, {2, {20, 's'}}}));
  EXPECT_EQ(entries(T::liftB<platform::WriterTT<V, platform::StrictVariant>>(m).runWriterT),
            (std::vector<std::pair<int, std::pair<int, V>>>{{1, {10, {}}}, {2, {20, {}}}}));
  // This writer takes the output so far as an argument, so the 7 comes back untouched, whereas the
  // WriterT above starts each entry with an empty output.
  EXPECT_EQ(entries(T::liftB<platform::CpsWriterTT<V>>(m).run(V{7})),
            (std::vector<std::pair<int, std::pair<int, V>>>{{1, {10, {7}}}, {2, {20, {7}}}}));
  using Tr = std::tuple<int, char, V>;
  EXPECT_EQ(entries(T::liftB<platform::RWSTT<int, V, char>>(m).run(0, 's')),
            (std::vector<std::pair<int, Tr>>{{1, Tr{10, 's', {}}}, {2, Tr{20, 's', {}}}}));
  // State and output are both passed through, so each entry carries the 's' and the 4 it was
  // started with.
  EXPECT_EQ(entries(T::liftB<platform::CpsRWSTT<int, V, char>>(m).run(0, 's', V{4})),
            (std::vector<std::pair<int, Tr>>{{1, Tr{10, 's', {4}}}, {2, Tr{20, 's', {4}}}}));
  // ContT: m >>- k, by the map's own bind (the diagonal).
  auto c = T::liftB<platform::ContTT<int>>(m);
  // For key 1 the value 10 gives {1: 11, 3: 0}, of which only the entry at key 1 is kept. Key 2 is
  // dropped because its result has no key 2, and key 3 because m has none.
  auto k = [](int v) { return platform::ordmap::fromList<int, int>({{1, v + 1}, {3, 0}}); };
  EXPECT_EQ(entries(platform::runContT(c, k)), (std::vector<std::pair<int, int>>{{1, 11}}));
}

}  // namespace trans_test
