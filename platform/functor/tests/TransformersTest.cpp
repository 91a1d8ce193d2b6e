/*
 * Runs each monad transformer over small inner monads and compares the complete outcome: result,
 * state, output and failure together. Identity is the plain inner monad, Maybe and lists show how
 * failure and choice combine, and a recording writer shows which effects ran and in what order.
 * Compile-time checks come first and fix which classes each transformer has for which parameters.
 * The later tests build very long loops and bind chains and run or release them on a small stack,
 * so an implementation that recursed once per step would overflow there.
 */
#include <platform/Contravariant.hpp>
#include <platform/State.hpp>
#include <platform/trans/ContT.hpp>
#include <platform/trans/ErrorT.hpp>
#include <platform/trans/ExceptT.hpp>
#include <platform/trans/IdentityT.hpp>
#include <platform/trans/Lifted.hpp>
#include <platform/trans/ListT.hpp>
#include <platform/trans/MaybeT.hpp>
#include <platform/trans/RWSCPS.hpp>
#include <platform/trans/RWST.hpp>
#include <platform/trans/ReaderT.hpp>
#include <platform/trans/StateT.hpp>
#include <platform/trans/WriterCPS.hpp>
#include <platform/trans/WriterT.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <suite_test/SmallStack.hpp>
#include <vector>

namespace transformers_test {

namespace {

using namespace platform;
using suite_test::onSmallStack;
using Ints = std::vector<int>;
using Log = std::vector<std::string>;

/// An inner monad whose effects show: a writer of texts over Identity.
using Rec = WriterTF<Log, IdentityF>;
// Pairs a value with a one-entry log, so running it leaves a visible mark.
template <class A>
WriterT<Log, IdentityF, A> say(const std::string& what, A a) {
  return writer::writer<IdentityF>(std::move(a), Log{what});
}
// Drops the value and keeps the log, for tests that ask only which effects ran.
template <class A>
Log said(const WriterT<Log, IdentityF, A>& m) {
  return m.runWriterT.runIdentity.second;
}

static_assert(IsMonad<IdentityTF<MaybeF>> && IsMonadPlus<IdentityTF<ListF>> && IsTraversable<IdentityTF<ListF>>);
static_assert(IsMonad<ReaderTF<int, MaybeF>> && IsMonadPlus<ReaderTF<int, ListF>>);
// Choice comes from the inner monad: StateT over Identity has none, over Maybe it does.
static_assert(IsMonad<StateTF<int, IdentityF>> && IsMonad<StateTF<int, IdentityF, StrictVariant>> &&
              !IsAlternative<StateTF<int, IdentityF>> && IsMonadPlus<StateTF<int, MaybeF>>);
static_assert(IsMonad<WriterTF<Ints, IdentityF>> && IsMonad<WriterTF<Ints, IdentityF, StrictVariant>> &&
              IsTraversable<WriterTF<Ints, IdentityF>>);
static_assert(IsMonad<CpsWriterTF<int, IdentityF>>);  // no monoid needed
static_assert(IsMonad<RWSTF<int, Ints, int, IdentityF>> && IsMonad<CpsRWSTF<int, int, int, IdentityF>>);
static_assert(IsMonad<ContTF<int, IdentityF>> && IsMonad<MaybeTF<ListF>> && IsMonadPlus<MaybeTF<IdentityF>>);
// Here choice depends on the error type, not on the inner monad: errors must be combinable, which
// Ints are and int is not.
static_assert(IsMonad<ExceptTF<int, IdentityF>> && !IsAlternative<ExceptTF<int, IdentityF>> &&
              IsMonadPlus<ExceptTF<Ints, IdentityF>>);
static_assert(IsMonad<ErrorTF<int, IdentityF>> && IsMonadPlus<ErrorTF<std::string, IdentityF>>);
static_assert(IsMonad<ListTF<IdentityF>> && IsMonadPlus<ListTF<MaybeF>> && IsTraversable<ListTF<ListF>>);
// The variant is part of the type, so lazy and strict computations cannot be mixed by accident.
static_assert(!std::is_same_v<StateT<int, IdentityF, int>, StateT<int, IdentityF, int, StrictVariant>>);
static_assert(IsMonadTrans<ReaderTT<int>> && IsMonadTrans<StateTT<int>> && IsMonadTrans<ContTT<int>> &&
              IsMonadTrans<MaybeTT> && IsMonadTrans<ListTT> && IsMonadTrans<ExceptTT<int>> &&
              IsMonadTrans<WriterTT<Ints>> && IsMonadTrans<RWSTT<int, Ints, int>> && IsMonadTrans<IdentityTT>);

// Instantiated once per variant, so both must give the same answers for the same computations.
template <class V>
void stateFromThree() {
  using St = StateT<int, IdentityF, int, V>;
  using Fn = std::function<int(int)>;
  // mf yields the successor function and adds 1; mx yields the state it sees and doubles it.
  StateT<int, IdentityF, Fn, V> mf([](int s) { return Identity<std::pair<Fn, int>>{{[](int x) { return x + 1; }, s + 1}}; });
  St mx([](int s) { return Identity<std::pair<int, int>>{{s, s * 2}}; });
  // The function side runs first and moves the state from 3 to 4; mx then sees 4, yields 4 and
  // leaves 8. The successor of 4 makes the result 5.
  EXPECT_EQ(runStateT(platform::apply(mf, mx), 3).runIdentity, (std::pair<int, int>(5, 8)));
  auto k = [](int a) { return fmap([a](int s) { return a * 100 + s; }, statet::get<int, IdentityF, V>()); };
  // mx yields 3 and leaves 6, and k reads the state after mx, not before: 3 * 100 + 6 = 306.
  EXPECT_EQ(runStateT(platform::bind(mx, k), 3).runIdentity, (std::pair<int, int>(306, 6)));
  EXPECT_EQ(evalStateT(then(statet::put<IdentityF, V>(9), statet::get<int, IdentityF, V>()), 3).runIdentity, 9);
}

TEST(Transformers, StateTRunFromThreeBothVariants) {
  stateFromThree<LazyVariant>();
  stateFromThree<StrictVariant>();
  // Choice over Maybe: both alternatives start from the same state.
  using SM = StateT<int, MaybeF, int>;
  // Fails without giving back a state, so the second alternative can only start from the original
  // 7.
  SM failing([](int) { return std::optional<std::pair<int, int>>(); });
  SM ok([](int s) { return std::optional<std::pair<int, int>>({s, s + 1}); });
  EXPECT_EQ(runStateT(alt(failing, ok), 7), (std::optional<std::pair<int, int>>({7, 8})));
  // A lifted computation supplies just a value; the state 1 passes through unchanged.
  EXPECT_EQ(runStateT(lift<StateTT<int>>(std::optional<int>(4)), 1), (std::optional<std::pair<int, int>>({4, 1})));
}

TEST(Transformers, WriterTWritesLeftOutputFirst) {
  auto one = writer::writer<IdentityF>(1, Ints{1});
  auto two = writer::writer<IdentityF>(2, Ints{2});
  // Not commutative on purpose: swapped operands would give 21 instead of 12.
  auto plus = [](int a, int b) { return a * 10 + b; };
  const auto lazyBoth = liftA2(plus, one, two).runWriterT.runIdentity;
  EXPECT_EQ(lazyBoth, (std::pair<int, Ints>(12, {1, 2})));
  // Sequencing drops the first result but not its output, and keepLeft drops the second result the
  // same way.
  EXPECT_EQ(then(one, two).runWriterT.runIdentity, (std::pair<int, Ints>(2, {1, 2})));
  EXPECT_EQ(keepLeft(one, two).runWriterT.runIdentity, (std::pair<int, Ints>(1, {1, 2})));
  auto sOne = writer::writer<IdentityF, StrictVariant>(1, Ints{1});
  auto sTwo = writer::writer<IdentityF, StrictVariant>(2, Ints{2});
  EXPECT_EQ(platform::bind(sOne, [&](int) { return sTwo; }).runWriterT.runIdentity, (std::pair<int, Ints>(2, {1, 2})));
  // The continuation-passing writer needs no monoid: an int output passes on from left to right.
  CpsWriterT<int, IdentityF, int> addOne([](int w) { return Identity<std::pair<int, int>>{{w, w + 1}}; });
  CpsWriterT<int, IdentityF, int> seen([](int w) { return Identity<std::pair<int, int>>{{w * 100, w}}; });
  // addOne sees 5, yields 5 and passes on 6; seen then yields 600. The result is 5 * 10 + 600, and
  // the final output is 6.
  EXPECT_EQ(liftA2(plus, addOne, seen).run(5).runIdentity, (std::pair<int, int>(50 + 600, 6)));
  // Choice over Maybe: both alternatives start from the same output so far; the kept one's output follows.
  CpsWriterT<int, MaybeF, int> fails([](int) { return std::optional<std::pair<int, int>>(); });
  CpsWriterT<int, MaybeF, int> keeps([](int w) { return std::optional<std::pair<int, int>>({w, w + 10}); });
  EXPECT_EQ(alt(fails, keeps).run(5), (std::optional<std::pair<int, int>>({5, 15})));
  auto cTell = then(cpswriter::tell<IdentityF>(Ints{1}), cpswriter::tell<IdentityF>(Ints{2}));
  EXPECT_EQ(runCpsWriterT(cTell).runIdentity.second, (Ints{1, 2}));
  // Wrapping a function and unwrapping it again must give the same behaviour, with the 4 reaching
  // it as the output so far.
  EXPECT_EQ(unWriterT(mkWriterT<int, IdentityF, int>([](int w) { return Identity<std::pair<int, int>>{{w, w}}; }))(4)
                .runIdentity,
            (std::pair<int, int>(4, 4)));
}

TEST(Transformers, ReaderAndRWSShareTheEnvironment) {
  using Rd = ReaderT<int, IdentityF, int>;
  Rd twice([](const int& e) { return Identity<int>{e * 2}; });
  Rd plus1([](const int& e) { return Identity<int>{e + 1}; });
  // Both operands read the same environment 5: 10 * 100 + 6 = 1006.
  EXPECT_EQ(runReaderT(liftA2([](int a, int b) { return a * 100 + b; }, twice, plus1), 5).runIdentity, 1006);
  auto seen = platform::bind(twice, [](int a) { return fmap([a](int e) { return a + e; }, reader::ask<int, IdentityF>()); });
  EXPECT_EQ(runReaderT(seen, 5).runIdentity, 15);
  // local changes the environment before plus1 reads it: 5 becomes 15, and the result is 16.
  EXPECT_EQ(runReaderT(reader::local([](int e) { return e * 3; }, plus1), 5).runIdentity, 16);

  using Rw = RWST<int, Ints, int, IdentityF, Unit>;
  // Uses all three parts at once: it adds the environment to the state and writes one output. Run
  // with environment 7 and state 1, it leaves state 8 and output {1}; the continuation then
  // appends {2, 7}.
  Rw w1([](const int& e, int s) { return Identity<std::tuple<Unit, int, Ints>>{{unit, s + e, Ints{1}}}; });
  auto both = platform::bind(w1, [](Unit) {
    return platform::bind(rws::ask<int, Ints, int, IdentityF>(), [](int e) { return rws::tell<int, int, IdentityF>(Ints{2, e}); });
  });
  EXPECT_EQ(runRWST(both, 7, 1).runIdentity, (std::tuple<Unit, int, Ints>(unit, 8, Ints{1, 2, 7})));
  using RwS = RWST<int, Ints, int, IdentityF, int, StrictVariant>;
  // The variant has to be named on both operations, and the assertion below checks that sequencing
  // keeps it in the type.
  auto gs = then(rws::put<int, Ints, IdentityF, StrictVariant>(4), rws::get<int, Ints, int, IdentityF, StrictVariant>());
  static_assert(std::is_same_v<decltype(gs), RwS>);
  EXPECT_EQ(std::get<0>(runRWST(gs, 0, 0).runIdentity), 4);
  auto cps = then(cpsrws::tell<int, int, IdentityF>(Ints{1}), cpsrws::tell<int, int, IdentityF>(Ints{2}));
  EXPECT_EQ(std::get<2>(runCpsRWST(cps, 0, 0).runIdentity), (Ints{1, 2}));
}

TEST(Transformers, ContTContinuationCalledTwice) {
  using C = ContT<Ints, IdentityF, int>;
  using CF = ContT<Ints, IdentityF, std::function<int(int)>>;
  auto wrap = [](const int& x) { return Identity<Ints>{{x}}; };
  // mf calls its continuation twice, with g1 and g2; mx runs once for each.
  CF fs([](const CF::Cont& k) {
    Ints a = k([](int x) { return x + 1; }).runIdentity;
    Ints b = k([](int x) { return x * 10; }).runIdentity;
    a.insert(a.end(), b.begin(), b.end());
    return Identity<Ints>{a};
  });
  // Counts how often x is entered. The check for 2 must stay ahead of the next run of x, which
  // raises the count again.
  int runsOfX = 0;
  C x([&runsOfX](const C::Cont& k) {
    ++runsOfX;
    return k(1);
  });
  // The function side runs first and x yields 1 to each of its two continuations, so the collected
  // answers are 1 + 1 and 1 * 10.
  EXPECT_EQ(runContT(platform::apply(fs, x), wrap).runIdentity, (Ints{2, 10}));
  EXPECT_EQ(runsOfX, 2);
  EXPECT_EQ(runContT(platform::bind(x, [](int v) { return pure<ContTF<Ints, IdentityF>>(v + 41); }), wrap).runIdentity,
            (Ints{42}));
  // callCC: the escape skips the rest.
  auto escaped = cont::callCC<Ints, IdentityF, int, int>([](auto exit) {
    // The bound continuation would yield 99; exit hands 7 straight to the continuation of the
    // whole callCC, so 99 never reaches the answer.
    return platform::bind(exit(7), [](int) { return pure<ContTF<Ints, IdentityF>>(99); });
  });
  EXPECT_EQ(runContT(escaped, wrap).runIdentity, (Ints{7}));
  // No final continuation is passed, which works because the answer type and the value type are
  // both int.
  EXPECT_EQ(evalContT(pure<ContTF<int, IdentityF>>(3)).runIdentity, 3);
}

TEST(Transformers, FailureTransformersStopAtTheFirstFailure) {
  // ExceptT over a recording monad: a failing left operand keeps the right one from running.
  using Ex = ExceptT<int, Rec, int>;
  Ex fails{say("f", Either<int, int>(Left(1)))};
  Ex ok{say("x", Either<int, int>(Right(1)))};
  Ex fails2{say("x", Either<int, int>(Left(2)))};
  // Built from ok, so it carries the log entry of ok and succeeds with the successor function; the
  // value inside ok is ignored.
  auto succ = fmap([](int) { return std::function<int(int)>([](int v) { return v + 1; }); }, ok);
  // The log holds only "f": the right operand's "x" never ran. The empty std::function is harmless
  // here because a failed left side yields no function to call.
  EXPECT_EQ(platform::apply(fmap([](int) { return std::function<int(int)>(); }, fails), ok).run.runWriterT.runIdentity,
            (std::pair<Either<int, int>, Log>(Left(1), Log{"f"})));
  EXPECT_EQ(platform::apply(succ, fails2).run.runWriterT.runIdentity.first, (Either<int, int>(Left(2))));
  EXPECT_EQ(platform::apply(succ, ok).run.runWriterT.runIdentity.first, (Either<int, int>(Right(2))));
  // Shows that bind skips its continuation after an error, which the returned Left alone would not
  // prove.
  int called = 0;
  auto k = [&called](int v) {
    ++called;
    return pure<ExceptTF<int, IdentityF>>(v);
  };
  EXPECT_EQ(runExceptT(platform::bind(except::throwE<IdentityF, int>(3), k)).runIdentity, (Either<int, int>(Left(3))));
  EXPECT_EQ(called, 0);

  // Choice: ExceptT joins both errors; ErrorT keeps the second's.
  using EL = ExceptT<Ints, IdentityF, int>;
  EXPECT_EQ(alt(except::throwE<IdentityF, int>(Ints{1}), except::throwE<IdentityF, int>(Ints{2})).run.runIdentity,
            (Either<Ints, int>(Left(Ints{1, 2}))));
  // A success discards the errors collected before it, so {1} does not appear in the result.
  EXPECT_EQ(alt(except::throwE<IdentityF, int>(Ints{1}), pure<ExceptTF<Ints, IdentityF>>(5)).run.runIdentity,
            (Either<Ints, int>(Right(5))));
  // The empty choice is a present Left with no errors, not an absent optional: it comes from the
  // error type, not from Maybe.
  EXPECT_EQ((empty<ExceptTF<Ints, MaybeF>, int>().run), (std::optional<Either<Ints, int>>(Left(Ints{}))));
  static_assert(std::is_same_v<decltype(except::throwE<IdentityF, int>(Ints{})), EL>);
  using Er = ErrorT<std::string, IdentityF, int>;
  Er e1{Identity<Either<std::string, int>>{Left(std::string("one"))}};
  Er e2{Identity<Either<std::string, int>>{Left(std::string("two"))}};
  // Unlike the joined errors above, only the later message survives.
  EXPECT_EQ(alt(e1, e2).run.runIdentity, (Either<std::string, int>(Left(std::string("two")))));
  EXPECT_EQ((fail<ErrorTF<std::string, IdentityF>, int>("no").run.runIdentity),
            (Either<std::string, int>(Left(std::string("no")))));
  EXPECT_EQ((empty<ErrorTF<std::string, IdentityF>, int>().run.runIdentity),
            (Either<std::string, int>(Left(std::string()))));

  // MaybeT: Nothing skips the rest; choice runs the second only after Nothing.
  using Mb = MaybeT<Rec, int>;
  Mb none{say("n", std::optional<int>())};
  Mb just{say("j", std::optional<int>(1))};
  EXPECT_EQ(said(then(none, just).runMaybeT), (Log{"n"}));
  // With just first, the log lacks "n", so the second alternative was not run at all; the reverse
  // order below records both.
  EXPECT_EQ(alt(just, none).runMaybeT.runWriterT.runIdentity, (std::pair<std::optional<int>, Log>(1, Log{"j"})));
  EXPECT_EQ(alt(none, just).runMaybeT.runWriterT.runIdentity, (std::pair<std::optional<int>, Log>(1, Log{"n", "j"})));
  // The failure lives inside the list, as one element that is Nothing, rather than as a list with
  // no elements.
  EXPECT_EQ((empty<MaybeTF<ListF>, int>().runMaybeT), (std::vector<std::optional<int>>{std::nullopt}));
}

TEST(Transformers, ListTAllCombinationsAndConcatenation) {
  using L = ListT<IdentityF, int>;
  auto lst = [](Ints xs) { return L{Identity<Ints>{std::move(xs)}}; };
  auto pairUp = [](int a, int b) { return a * 10 + b; };
  // The left list is the outer loop: 1 is paired with 3 and 4 before 2 is used.
  EXPECT_EQ(liftA2(pairUp, lst({1, 2}), lst({3, 4})).runListT.runIdentity, (Ints{13, 14, 23, 24}));
  // The right list is repeated once per left element, while keepLeft below repeats each left
  // element once per right element.
  EXPECT_EQ(then(lst({1, 2}), lst({3, 4})).runListT.runIdentity, (Ints{3, 4, 3, 4}));
  EXPECT_EQ(keepLeft(lst({1, 2}), lst({3, 4})).runListT.runIdentity, (Ints{1, 1, 2, 2}));
  EXPECT_EQ(liftA2(pairUp, lst({}), lst({3})).runListT.runIdentity, (Ints{}));
  EXPECT_EQ(platform::bind(lst({1, 2}), [&](int x) { return lst({x, x * 10}); }).runListT.runIdentity, (Ints{1, 10, 2, 20}));
  ListT<MaybeF, int> a{std::optional<Ints>(Ints{1, 2})}, b{std::optional<Ints>(Ints{3})};
  // Choice joins the two lists inside the inner monad instead of picking one of them, so both
  // Maybes are present and their elements appear in order.
  EXPECT_EQ(alt(a, b).runListT, (std::optional<Ints>(Ints{1, 2, 3})));
  // Both effects happen even when one list is empty.
  ListT<Rec, int> left{say("l", Ints{})}, right{say("r", Ints{5})};
  EXPECT_EQ(said(then(left, right).runListT), (Log{"l", "r"}));
  // The loop explores depth first, in order: from n, the continuations n-1 twice until 0.
  auto step = [&](int n) {
    using S = Step<int, int>;
    // Each step emits n itself and then continues with n - 1, and the continuation's results take
    // the place of the Left. From 3 that gives 3, then 2, 1 and 0.
    return n == 0 ? ListT<IdentityF, S>{Identity<std::vector<S>>{{S(Right(0))}}}
                  : ListT<IdentityF, S>{Identity<std::vector<S>>{{S(Right(n)), S(Left(n - 1))}}};
  };
  EXPECT_EQ(platform::loop(step, 3).runListT.runIdentity, (Ints{3, 2, 1, 0}));
}

TEST(Transformers, LoopsRunInConstantStack) {
  constexpr int kSteps = 100000;  // nested binds would need far more than the 256 KiB stack
  onSmallStack([] {
    // Each step raises the state before testing n, so the step at 0 counts as well and the total
    // is kSteps + 1.
    auto countS = [](int n) {
      return fmap([n](int s) { return n == 0 ? Step<int, int>(Right(s)) : Step<int, int>(Left(n - 1)); },
                  then(statet::modify<int, IdentityF>([](int s) { return s + 1; }), statet::get<int, IdentityF>()));
    };
    EXPECT_EQ(evalStateT(platform::loop(countS, kSteps), 0).runIdentity, kSteps + 1);
    // Every step outputs 1, including the last, so the sum counts the steps and proves that no
    // output is lost on the way.
    auto countW = [](int n) {
      return writer::writer<IdentityF>(n == 0 ? Step<int, int>(Right(7)) : Step<int, int>(Left(n - 1)), Sum<int>{1});
    };
    EXPECT_EQ(platform::loop(countW, kSteps).runWriterT.runIdentity.second.getSum, kSteps + 1);
    // No state or output to count here; reaching Right(1) shows that the loop went all the way
    // down to 0.
    auto countE = [](int n) {
      return pure<ExceptTF<int, IdentityF>>(n == 0 ? Step<int, int>(Right(1)) : Step<int, int>(Left(n - 1)));
    };
    EXPECT_EQ(platform::loop(countE, kSteps).run.runIdentity, (Either<int, int>(Right(1))));
    auto countL = [](int n) {
      return pure<ListTF<IdentityF>>(n == 0 ? Step<int, int>(Right(2)) : Step<int, int>(Left(n - 1)));
    };
    EXPECT_EQ(platform::loop(countL, kSteps).runListT.runIdentity, (Ints{2}));
    // Reads the environment in every step and returns it only at the end, so the 3 must still be
    // in place after the whole loop.
    auto countR = [](int n) {
      return fmap([n](int e) { return n == 0 ? Step<int, int>(Right(e)) : Step<int, int>(Left(n - 1)); },
                  reader::ask<int, IdentityF>());
    };
    EXPECT_EQ(runReaderT(platform::loop(countR, kSteps), 3).runIdentity, 3);
  });
}

TEST(Transformers, DeepValuesAreReleasedOnASmallStack) {
  // Nothing here is run. Each assignment wraps the previous value in a new layer, and the test is
  // that the three chains can be built and then released at the end of the lambda within the small
  // stack.
  onSmallStack([] {
    static constexpr int kDepth = 200000;  // a destructor call per level would need far more than 256 KiB
    ReaderT<int, IdentityF, int> r = reader::ask<int, IdentityF>();
    for (int i = 0; i < kDepth; ++i) r = platform::bind(r, [](int x) { return pure<ReaderTF<int, IdentityF>>(x + 1); });
    StateT<int, IdentityF, int> s = statet::get<int, IdentityF>();
    for (int i = 0; i < kDepth; ++i) s = fmap([](int x) { return x + 1; }, s);
    Predicate<int> p = predicate([](const int& x) { return x > 0; });
    for (int i = 0; i < kDepth; ++i) p = contramap([](const int& x) { return x + 1; }, p);
  });
}

TEST(Transformers, LiftedEqualityOrderAndText) {
  // Shows at precedence 11, the level of a constructor argument, which is why the expected texts
  // are wrapped in parentheses.
  auto text = [](const auto& x) {
    std::string out;
    showsPrec1(out, 11, x);
    return out;
  };
  using MT = MaybeT<ListF, int>;
  using LT = ListT<MaybeF, int>;
  using ET = ExceptT<int, IdentityF, int>;
  EXPECT_EQ(text(MT{{1, std::nullopt}}), "(MaybeT [Just 1,Nothing])");
  EXPECT_EQ(text(LT{Ints{1, 2}}), "(ListT (Just [1,2]))");
  EXPECT_EQ(text(ET{Identity<Either<int, int>>{Left(3)}}), "(ExceptT (Identity (Left 3)))");
  EXPECT_EQ(text(ErrorT<int, IdentityF, int>{Identity<Either<int, int>>{Right(4)}}), "(ErrorT (Identity (Right 4)))");
  EXPECT_TRUE(eq1(MT{{1}}, MT{{1}}));
  EXPECT_FALSE(eq1(MT{{1}}, MT{{std::nullopt}}));
  // The shorter list is a prefix of the longer one, so it orders first.
  EXPECT_EQ(compare1(LT{Ints{1}}, LT{Ints{1, 0}}), Ordering::LT);
  // The constructor decides before the payload: Left orders below Right although 9 is greater than
  // 0.
  EXPECT_EQ(compare1(ET{Identity<Either<int, int>>{Left(9)}}, ET{Identity<Either<int, int>>{Right(0)}}), Ordering::LT);
}

// ---- bind chains of any depth in the state-like monads ---------------------------------------

/// n binds of step nested on the left, each adding step's value to the result.
template <class F, class Mk>
Ap<F, int> leftChain(int n, const Mk& step) {
  // Starts from 0, so with steps that yield 1 the result equals n, and an n of 0 runs no step.
  Ap<F, int> m = pure<F>(0);
  for (int i = 0; i < n; ++i)
    m = platform::bind(m, [step](int acc) { return fmap([acc](int x) { return acc + x; }, step()); });
  return m;
}
/// n binds of step nested on the right: each continuation builds the rest of the chain.
template <class F, class Mk>
Ap<F, int> rightChain(int n, int acc, const Mk& step) {
  // n must be at least 1, since the countdown stops only at 1. The sum travels in acc, so no work
  // waits for the inner chain: two steps of 1 go from acc 0 to 1 and end in pure 2.
  return platform::bind(step(), [n, acc, step](int x) {
    return n == 1 ? pure<F>(acc + x) : rightChain<F>(n - 1, acc + x, step);
  });
}
/// The same with the rest's result mapped: every level leaves a frame.
template <class F, class Mk>
Ap<F, int> rightChainMapped(int n, const Mk& step) {
  // Also needs n of at least 1. The addition can happen only after the rest has finished, so the
  // maps pile up: three steps of 1 give 1 + (1 + 1).
  return platform::bind(step(), [n, step](int x) {
    return n == 1 ? pure<F>(x) : fmap([x](int y) { return x + y; }, rightChainMapped<F>(n - 1, step));
  });
}

/// n binds nested on the left, each continuation giving the one computation step.
template <class X>
X leftChainOf(int n, const X& step) {
  // The first step is the starting value, so n steps take n - 1 binds. Results are ignored; only
  // the effects of the steps count.
  X m = step;
  for (int i = 1; i < n; ++i) m = platform::bind(m, [step](const ArgOf<X>&) { return step; });
  return m;
}
/// n binds nested on the right: each continuation builds the rest of the chain.
template <class X>
X rightChainOf(int n, const X& step) {
  // n must be at least 1. The rest of the chain is built only when the continuation is called, so
  // construction itself does not recurse n deep.
  return n == 1 ? step : platform::bind(step, [n, step](const ArgOf<X>&) { return rightChainOf(n - 1, step); });
}

/// A monad's chains of a million binds nested on the right, and of `left` nested on the
/// left, on a 256 KiB stack: run gives the effects seen. (The continuation-passing forms'
/// left chains take the path the others' do through the step graph: a tenth keeps them cheap.)
template <class X, class Run>
void expectDeepChainsRun(const char* name, const X& step, const Run& run, int left = 1000000) {
  SCOPED_TRACE(name);
  constexpr int kDeep = 1000000;
  // Captures step, run and left by reference, so the lambda must finish before this function
  // returns.
  onSmallStack([&] {
    // run has to report one unit per executed step, so a skipped or repeated step changes the
    // number.
    EXPECT_EQ(run(leftChainOf(left, step)), left);
    EXPECT_EQ(run(rightChainOf(kDeep, step)), kDeep);
  });
}

TEST(Transformers, BindChainsOfAMillionRunOnASmallStack) {
  using W = Sum<int>;
  // The final state counts the steps, starting from 0.
  expectDeepChainsRun("State", State<int, int>([](int s) { return std::pair<int, int>(s, s + 1); }),
                      [](const State<int, int>& m) { return runState(m, 0).second; });
  expectDeepChainsRun("StateT", statet::modify<int, IdentityF, StrictVariant>([](int s) { return s + 1; }),
                      [](const auto& m) { return runStateT(m, 0).runIdentity.second; });
  // Reading leaves no trace to count, so the environment itself is the expected number. It matches
  // both chain lengths only while left keeps its default of 1000000.
  expectDeepChainsRun("ReaderT", ReaderT<int, IdentityF, int>([](const int& e) { return Identity<int>{e}; }),
                      [](const auto& m) { return runReaderT(m, 1000000).runIdentity; });
  expectDeepChainsRun("RWST", rws::tell<int, int, IdentityF>(W{1}),
                      [](const auto& m) { return std::get<2>(runRWST(m, 0, 0).runIdentity).getSum; });
  // The output adds 1 per step, and the smaller last argument shortens only the left-nested chain.
  expectDeepChainsRun("CpsRWST", cpsrws::tell<int, int, IdentityF>(W{1}),
                      [](const auto& m) { return std::get<2>(runCpsRWST(m, 0, 0).runIdentity).getSum; }, 100000);
  expectDeepChainsRun("CpsWriterT", cpswriter::tell<IdentityF>(W{1}),
                      [](const auto& m) { return runCpsWriterT(m).runIdentity.second.getSum; }, 100000);
  // The lazy and strict WriterT are values, built as they are given: a chain nested on the left.
  onSmallStack([] {
    EXPECT_EQ(leftChainOf(1000000, writer::tell<IdentityF>(W{1})).runWriterT.runIdentity.second.getSum, 1000000);
  });
}

TEST(Transformers, DeepChainsKeepTheOrderOfEffectsAndOutputs) {
  // Deep enough to run past the direct calls into the loop; every nesting shape gives what
  // the nested binds define: the state threaded in order, outputs combined left first.
  constexpr int kDepth = 300;
  Ints expected;
  for (int i = 0; i < kDepth; ++i) expected.push_back(i);
  // Yields 1, raises the state by 1 and outputs the state it saw. From state 0, the result and the
  // state both count the steps, and the output must read 0, 1, 2 up to 299, which exposes a
  // swapped order.
  auto stepRws = [] {
    return platform::bind(rws::get<int, Ints, int, IdentityF>(), [](int s) {
      return then(rws::put<int, Ints, IdentityF>(s + 1), then(rws::tell<int, int, IdentityF>(Ints{s}), pure<RWSTF<int, Ints, int, IdentityF>>(1)));
    });
  };
  using Rw = RWSTF<int, Ints, int, IdentityF>;
  // The three shapes share one type, so the same expectations can be checked against each.
  for (const auto& m : {leftChain<Rw>(kDepth, stepRws), rightChain<Rw>(kDepth, 0, stepRws), rightChainMapped<Rw>(kDepth, stepRws)}) {
    auto [a, s, w] = runRWST(m, 7, 0).runIdentity;
    EXPECT_EQ(a, kDepth);
    EXPECT_EQ(s, kDepth);
    EXPECT_EQ(w, expected);
  }
  // Outputs one zero per step and yields 1, so 300 steps give the result 300 and 300 zeros.
  auto stepCps = [] {
    return platform::bind(cpswriter::tell<IdentityF>(Ints{0}), [](Unit) { return pure<CpsWriterTF<Ints, IdentityF>>(1); });
  };
  using Cw = CpsWriterTF<Ints, IdentityF>;
  EXPECT_EQ(runCpsWriterT(rightChainMapped<Cw>(kDepth, stepCps)).runIdentity, (std::pair<int, Ints>(kDepth, Ints(kDepth, 0))));
  // liftA2 and then run their left operand first, at any depth.
  auto stepS = [] { return platform::bind(state::get<int>(), [](int s) { return replace(s, state::put(s + 1)); }); };
  State<int, Ints> pairs = pure<StateF<int>>(Ints{});
  for (int i = 0; i < kDepth; ++i)
    pairs = liftA2([](Ints a, int b) { return a.push_back(b), a; }, pairs, stepS());
  EXPECT_EQ(runState(pairs, 0).first, expected);  // each step saw the state the one before left
  // A run can be repeated, and a step may run another computation inside.
  State<int, int> chain = rightChain<StateF<int>>(kDepth, 0, [] { return replace(1, state::modify<int>([](int s) { return s + 1; })); });
  // Runs chain separately from s and returns its final state as a plain value, while its own state
  // stays s. The outer chain therefore still starts from 1 and ends at 301, not at 601.
  State<int, int> nested([chain](int s) { return std::pair<int, int>(runState(chain, s).second, s); });
  EXPECT_EQ(runState(then(nested, chain), 1), (std::pair<int, int>(kDepth, 1 + kDepth)));
  EXPECT_EQ(runState(chain, 5), (std::pair<int, int>(kDepth, 5 + kDepth)));
}

TEST(Transformers, AnExceptionInADeepChainEndsTheRun) {
  onSmallStack([] {
    constexpr int kDepth = 100000;  // frames on the C++ stack would need far more than 256 KiB
    auto step = [] {
      // Throws only on meeting the state 50000, so the starting state decides whether a run fails.
      return platform::bind(state::get<int>(), [](int s) {
        if (s == kDepth / 2) throw std::runtime_error("half way");
        return replace(1, state::put(s + 1));
      });
    };
    State<int, int> left = leftChain<StateF<int>>(kDepth, step);
    EXPECT_THROW(runState(left, 0), std::runtime_error);
    // Starting at 100000, the states only grow and never meet 50000, so all steps complete and the
    // end state is 200000. It also shows that the earlier throw left the value usable.
    EXPECT_EQ(runState(left, kDepth).second, 2 * kDepth);  // the same value runs again, from another state
    // In this shape, additions from the steps already taken are still waiting when the exception
    // is thrown, and they must be dropped without deep recursion.
    EXPECT_THROW(runState(rightChainMapped<StateF<int>>(kDepth, step), 0), std::runtime_error);
  });
}

}  // namespace

}  // namespace transformers_test
