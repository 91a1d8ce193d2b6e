/*
 * Builds consumers from a function into Void and checks that running one ends in that function's
 * own exception, whatever wrapper holds it. Refuse puts its input in the message and failureOf
 * turns the exception into text, so comparing texts shows both that the function ran and which
 * value reached it. MaybeT and ListT differ: they return normally without applying the function.
 * Compile-time checks ahead of the tests fix the type of concluded and list functors that have no
 * instance.
 */
#include "ConsumerLog.hpp"

#include <gtest/gtest.h>

#include <concepts>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ConcludeTest {

using namespace Data::Functor::Contravariant::Conclude;
using namespace varnis_test;
using platform::Ap;
using platform::Void;

/// A function into Void: it can only fail, and says which input it was given.
struct Refuse {
  Void operator()(int a) const { throw std::runtime_error("refused " + std::to_string(a)); }
};
/// What failureOf runs: a reference to the caller's function, called through
/// one plain function per type (no std::function per case).
class Run {
 public:
  // Not explicit, so that a lambda can be passed straight to failureOf. Only the lambda's address
  // is kept: a temporary lives until the end of the full expression, which covers the call, but a
  // Run stored for longer would dangle.
  template <class F>
  Run(const F& f) : f_(&f), call_(&callAs<F>) {}
  void operator()() const { call_(f_); }

 private:
  // The cast is valid because the constructor sets f_ and call_ together from the same F. The call
  // goes through a const pointer, so F needs a const operator().
  template <class F>
  static void callAs(const void* p) {
    (*static_cast<const F*>(p))();
  }
  const void* f_;
  void (*call_)(const void*);
};
// Only std::runtime_error is caught; another exception type passes through to the test framework.
// A run that returns gives a text that matches no "refused" message, so the comparison fails
// instead of passing unnoticed.
Str failureOf(Run run) {
  try {
    run();
  } catch (const std::runtime_error& e) {
    // The message is copied into the returned Str before the exception object, which owns it, is
    // destroyed.
    return e.what();
  }
  return "no failure";
}

template <class F>
constexpr bool concludesVoid = std::same_as<decltype(concluded<F>()), Ap<F, Void>>;
static_assert(concludesVoid<LogF> && concludesVoid<platform::PredicateF> && concludesVoid<platform::ComparisonF> &&
              concludesVoid<platform::EquivalenceF> && concludesVoid<platform::ProxyF> &&
              concludesVoid<platform::generic::U1F> && concludesVoid<platform::AltF<LogF>> &&
              concludesVoid<platform::BackwardsF<LogF>> && concludesVoid<platform::ReverseF<LogF>> &&
              concludesVoid<platform::IdentityTF<LogF>> && concludesVoid<platform::generic::Rec1F<LogF>> &&
              concludesVoid<platform::functor::ProductF<LogF, platform::PredicateF>> &&
              concludesVoid<platform::ComposeF<platform::MaybeF, LogF>> &&
              concludesVoid<platform::generic::Comp1F<platform::ListF, LogF>> &&
              concludesVoid<platform::ReaderTF<int, LogF>> && concludesVoid<platform::MaybeTF<LogF>> &&
              concludesVoid<platform::ListTF<LogF>> && concludesVoid<platform::StateTF<int, LogF>> &&
              concludesVoid<platform::StateTF<int, LogF, platform::StrictVariant>> &&
              concludesVoid<platform::WriterTF<Str, LogF>> &&
              concludesVoid<platform::WriterTF<Str, LogF, platform::StrictVariant>> &&
              concludesVoid<platform::RWSTF<int, Str, int, LogF>> &&
              concludesVoid<platform::RWSTF<int, Str, int, LogF, platform::StrictVariant>> &&
              concludesVoid<Data::Functor::Contravariant::Divise::WrappedDivisibleF<platform::PredicateF>>);
// V1, Const, Constant, ExceptT and ErrorT have no conclusion.
static_assert(!IsConclude<platform::generic::V1F> && !IsConclude<platform::ConstF<Str>> &&
              !IsConclude<platform::ConstantF<Str>> && !IsConclude<platform::ExceptTF<Str, LogF>> &&
              !IsConclude<platform::ErrorTF<Str, LogF>>);

TEST(Conclude, OpFailsExactlyAsItsFunction) {
  auto never = conclude<LogF, int>(Refuse{});
  EXPECT_EQ(failureOf([&] { never(3); }), "refused 3");
  // Wrapped, in a product, under a reader or a state: the same consumer, whatever the environment and state.
  auto alt = conclude<platform::AltF<LogF>, int>(Refuse{});
  EXPECT_EQ(failureOf([&] { alt.getAlt(4); }), "refused 4");
  auto both = conclude<platform::functor::ProductF<LogF, LogF>, int>(Refuse{});
  EXPECT_EQ(failureOf([&] { both.first(5); }), "refused 5");
  EXPECT_EQ(failureOf([&] { both.second(6); }), "refused 6");
  auto composed = conclude<platform::ComposeF<platform::MaybeF, LogF>, int>(Refuse{});
  // ASSERT, not EXPECT: the next line dereferences the optional, so the test must stop here if it
  // is empty.
  ASSERT_TRUE(composed.getCompose.has_value());  // the outer pure
  EXPECT_EQ(failureOf([&] { (*composed.getCompose)(7); }), "refused 7");
  auto reader = conclude<platform::ReaderTF<Str, LogF>, int>(Refuse{});
  for (const char* env : {"a", "b"}) EXPECT_EQ(failureOf([&] { reader.run(env)(7); }), "refused 7") << env;
  auto lazyState = conclude<platform::StateTF<int, LogF>, int>(Refuse{});
  auto strictState = conclude<platform::StateTF<int, LogF, platform::StrictVariant>, int>(Refuse{});
  for (int s : {0, 1}) {
    // The consumer under a state takes the value paired with the state, and just the value reaches
    // the function: (8, 0) and (8, 1) both give "refused 8".
    EXPECT_EQ(failureOf([&] { lazyState.run(s)(std::pair(8, s)); }), "refused 8");
    EXPECT_EQ(failureOf([&] { strictState.run(s)(std::pair(9, s)); }), "refused 9");
  }
  auto writer = conclude<platform::WriterTF<Str, LogF>, int>(Refuse{});
  EXPECT_EQ(failureOf([&] { writer.runWriterT(std::pair(10, Str("w"))); }), "refused 10");
  auto rws = conclude<platform::RWSTF<Str, Str, int, LogF>, int>(Refuse{});
  for (int s : {0, 1}) EXPECT_EQ(failureOf([&] { rws.run("e", s)(std::tuple(11, s, Str("w"))); }), "refused 11");
}

TEST(Conclude, MaybeTAndListTAreTheInnerConquerWithoutApplyingV) {
  // The conquer of Op over a monoid gives the monoid's unit; v is never applied.
  auto maybe = conclude<platform::MaybeTF<LogF>, int>(Refuse{});
  // Applying Refuse would throw out of the test body, so a normal return shows it was not applied,
  // even with a 1 present to apply it to.
  EXPECT_EQ(maybe.runMaybeT(std::optional<int>(1)), "");
  auto list = conclude<platform::ListTF<LogF>, int>(Refuse{});
  EXPECT_EQ(list.runListT({1, 2}), "");
}

TEST(Conclude, GenericFormsGoThroughTheView) {
  auto never = gconclude<CheckedF, int>(Refuse{});
  // The view of CheckedF is a product of a predicate and a log, and to1 rebuilds the record from
  // it. Different inputs, 1 and 2, tie each message to its own field.
  EXPECT_EQ(failureOf([&] { never.accepts(1); }), "refused 1");
  EXPECT_EQ(failureOf([&] { never.shows(2); }), "refused 2");
  static_assert(std::same_as<decltype(gconcluded<CheckedF>()), Checked<Void>>);
}

TEST(Conclude, PlatformConsumersAndLazyFst) {
  auto never = conclude<platform::PredicateF, int>(Refuse{});
  EXPECT_EQ(failureOf([&] { never(12); }), "refused 12");
  auto wrapped = conclude<Data::Functor::Contravariant::Divise::WrappedDivisibleF<platform::PredicateF>, int>(Refuse{});
  EXPECT_EQ(failureOf([&] { wrapped.unwrapDivisible(13); }), "refused 13");
  EXPECT_EQ(concluded<platform::ProxyF>(), platform::Proxy<Void>{});
  EXPECT_EQ(lazyFst(std::pair(Str("first"), 2)), "first");
}

}  // namespace ConcludeTest
