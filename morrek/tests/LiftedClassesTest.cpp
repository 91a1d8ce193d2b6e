// The environment, store and traced classes: their base instances and the
// operations lifted through the other transformers.
#include <Control/Comonad/Env/Class.hpp>
#include <Control/Comonad/Package.hpp>
#include <Control/Comonad/Store/Class.hpp>
#include <Control/Comonad/Traced/Class.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace LiftedClassesTest {

namespace C = Control::Comonad;
namespace EC = Control::Comonad::Env::Class;
namespace SC = Control::Comonad::Store::Class;
namespace TC = Control::Comonad::Traced::Class;
using Control::Comonad::Trans::Env::EnvT;
using Control::Comonad::Trans::Env::EnvTF;
using Control::Comonad::Trans::Env::EnvTT;
using Control::Comonad::Trans::Store::StoreT;
using Control::Comonad::Trans::Store::StoreTF;
using Control::Comonad::Trans::Store::StoreTT;
using Control::Comonad::Trans::Traced::TracedT;
using Control::Comonad::Trans::Traced::TracedTF;
using Control::Comonad::Trans::Traced::TracedTT;
using platform::Identity;
using platform::IdentityF;
using platform::IdentityT;
using platform::IdentityTT;
using platform::NonEmpty;
using platform::NonEmptyF;
using L = std::vector<int>;
template <class S, class A>
using Fn = std::function<A(S)>;

// Shared by the tests that use counted, so a test has to reset it just before the part it
// measures.
int calls = 0;
/// A stored function that counts its applications.
Fn<int, int> counted(int k) {
  // Captures k by value, since the returned function outlives this call.
  return [k](int s) {
    ++calls;
    return k * s;
  };
}
// Reads the trace as decimal digits: {1, 2} gives 12 and an empty trace gives 0. Order matters, so
// traces joined the wrong way round would show.
int digits(const L& t) {
  int v = 0;
  for (int d : t) v = v * 10 + d;
  return v;
}

TEST(ComonadEnv, BaseInstancesAndLifting) {
  // The first component of a pair and the key of an Arg play the environment's part.
  EXPECT_EQ(EC::ask(std::pair('k', 2)), 'k');
  EXPECT_EQ(EC::ask(platform::Arg<char, int>{'a', 3}), 'a');
  EXPECT_EQ(EC::ask(Control::Comonad::Trans::Env::env(7, 'x')), 7);
  EXPECT_EQ(EC::asks([](int) { return 'c'; }, std::pair(1, 2)), 'c');
  EXPECT_EQ(EC::asks([](int e) { return e + 1; }, Control::Comonad::Trans::Env::env(7, 'x')), 8);
  // through a store and a traced value over an environment: no stored function runs
  using E = EnvTF<char, IdentityF>;
  // The environment sits below the store, and the value inside is a function, not an int. That
  // function is counted, so reading the environment must not trigger it.
  StoreT<int, E, int> s{EnvT<char, IdentityF, Fn<int, int>>{'s', {counted(2)}}, 4};
  TracedT<L, EnvTF<char, NonEmptyF>, int> t{{'t', NonEmpty<Fn<L, int>>{digits, {digits}}}};
  IdentityT<E, int> i{Control::Comonad::Trans::Env::env('i', 1)};
  calls = 0;
  EXPECT_EQ(EC::ask(s), 's');
  EXPECT_EQ(EC::ask(t), 't');
  EXPECT_EQ(EC::ask(i), 'i');
  // Checked before the lower calls that follow, because those have to produce ints and so may run
  // the stored functions.
  EXPECT_EQ(calls, 0);
  // each equals the ask of the comonad underneath
  EXPECT_EQ(EC::ask(s), EC::ask(Control::Comonad::Trans::Class::lower<StoreTT<int>>(s)));
  EXPECT_EQ(EC::ask(t), EC::ask(Control::Comonad::Trans::Class::lower<TracedTT<L>>(t)));
  EXPECT_EQ(EC::ask(i), EC::ask(Control::Comonad::Trans::Class::lower<IdentityTT>(i)));
}

TEST(ComonadTraced, BaseInstancesAndLifting) {
  std::function<int(L)> f = digits;
  // For a plain function, trace is application: digits of {1, 2} is 12.
  EXPECT_EQ(TC::trace(L{1, 2}, f), 12);
  auto x = Control::Comonad::Trans::Traced::traced<L>(digits);
  EXPECT_EQ(TC::trace(L{3}, x), 3);
  // traces: the function at mempty, then at the trace made of that element
  int runs = 0;
  auto y = Control::Comonad::Trans::Traced::traced<L>([&runs](const L& t) {
    ++runs;
    return int(t.size()) + 4;
  });
  // The first run sees the empty trace and returns 4; that makes a trace of four zeros, for which
  // the second run returns 4 + 4.
  EXPECT_EQ(TC::traces([](int n) { return L(std::size_t(n), 0); }, y), 8);
  EXPECT_EQ(runs, 2);
  // lifted through an environment, a store and IdentityT: the trace underneath
  using T = TracedTF<L, IdentityF>;
  EnvT<char, T, int> e{'e', x};
  calls = 0;
  // A trace yields a function of the store position, so the value depends on both: digits(t) times
  // the position.
  TracedT<L, IdentityF, Fn<int, int>> tf{Identity<Fn<L, Fn<int, int>>>{[](const L& t) { return counted(digits(t)); }}};
  StoreT<int, T, int> s{tf, 3};
  IdentityT<T, int> i{x};
  for (const L& m : {L{}, L{4}, L{1, 2}}) {
    EXPECT_EQ(TC::trace(m, e), TC::trace(m, Control::Comonad::Trans::Class::lower<EnvTT<char>>(e)));
    EXPECT_EQ(TC::trace(m, s), TC::trace(m, Control::Comonad::Trans::Class::lower<StoreTT<int>>(s)));
    // The position is 3, so the trace {1, 2} gives 3 * 12, or 36, and the empty trace gives 0.
    EXPECT_EQ(TC::trace(m, s), 3 * digits(m));
    EXPECT_EQ(TC::trace(m, i), TC::trace(m, x));
  }
  // The loop above has already run counted functions, so the count starts afresh here.
  calls = 0;
  TC::trace(L{5}, s);
  EXPECT_EQ(calls, 1);  // only the function read runs
}

// The store operations lifted through IdentityT, EnvT and TracedT equal
// those of the store underneath (and seek moves it there).
template <class T, class X>
void expectLiftedStore(const X& x, const std::string& name) {
  // The plain store beneath the transformer acts as the reference; the results on x are compared
  // with those on y or with the position asked for.
  auto y = Control::Comonad::Trans::Class::lower<T>(x);
  EXPECT_EQ(SC::pos(x), SC::pos(y)) << name;
  EXPECT_EQ(SC::lowerPos<T>(x), SC::pos(y)) << name;
  auto next = [](int s) { return s + 1; };
  // Tries a negative, a zero and a positive position, as the stored functions accept any int.
  for (int s : {-1, 0, 5}) {
    EXPECT_EQ(SC::peek(s, x), SC::peek(s, y)) << name;
    EXPECT_EQ(SC::lowerPeek<T>(s, x), SC::peek(s, y)) << name;
    // Returns a moved value and leaves x where it was, so the later checks still start from the
    // original position.
    auto moved = SC::seek(s, x);
    EXPECT_EQ(SC::pos(moved), s) << name;
    EXPECT_EQ(C::extract(moved), SC::peek(s, y)) << name;
    EXPECT_EQ(SC::pos(Control::Comonad::Trans::Class::lower<T>(moved)), s) << name;
  }
  // peeks reads at a position computed from the current one without moving, whereas seeks in the
  // next checks moves there.
  EXPECT_EQ(SC::peeks(next, x), SC::peeks(next, y)) << name;
  EXPECT_EQ(SC::pos(SC::seeks(next, x)), SC::pos(y) + 1) << name;
  EXPECT_EQ(C::extract(SC::seeks(next, x)), SC::peeks(next, y)) << name;
  // Gives the two neighbours of the position, so experiment must collect two values in order.
  auto around = [](int s) { return L{s - 1, s + 1}; };
  EXPECT_EQ(SC::experiment(around, x), SC::experiment(around, y)) << name;
}

TEST(ComonadStore, LiftedOperationsEqualTheStoreUnderneath) {
  using S = StoreTF<int, IdentityF>;
  auto base = Control::Comonad::Trans::Store::store([](int s) { return s * s + 1; }, 2);
  EXPECT_EQ(SC::pos(base), 2);
  EXPECT_EQ(SC::peek(3, base), 10);
  // The position 2 goes into the optional, and the stored function turns it into 2 * 2 + 1.
  EXPECT_EQ(SC::experiment([](int s) { return std::optional<int>(s); }, base), std::optional<int>(5));
  expectLiftedStore<IdentityTT>(IdentityT<S, int>{base}, "IdentityT");
  expectLiftedStore<EnvTT<char>>(EnvT<char, S, int>{'e', base}, "EnvT");
  // Two functions with opposite signs, so the store has a second position beneath it and the focus
  // is the one that returns s.
  StoreT<int, NonEmptyF, int> multi{NonEmpty<Fn<int, int>>{[](int s) { return s; }, {[](int s) { return -s; }}}, 1};
  expectLiftedStore<EnvTT<char>>(EnvT<char, StoreTF<int, NonEmptyF>, int>{'e', multi}, "EnvT over a store over NonEmpty");
  using Inner = Fn<L, int>;
  // The position fills the hundreds and the trace the lower digits, so with short traces each can
  // be read off the result. With an empty trace, position 4 gives 400.
  StoreT<int, IdentityF, Inner> ofTraced{{[](int s) { return Inner([s](const L& t) { return s * 100 + digits(t); }); }}, 4};
  expectLiftedStore<TracedTT<L>>(TracedT<L, S, int>{ofTraced}, "TracedT");
}

TEST(ComonadStore, SeekThroughAnEnvironmentKeepsIt) {
  auto base = Control::Comonad::Trans::Store::store([](int s) { return s * 3; }, 0);
  EnvT<std::string, StoreTF<int, IdentityF>, int> x{"env", base};
  auto moved = SC::seek(7, x);
  EXPECT_EQ(EC::ask(moved), "env");
  EXPECT_EQ(SC::pos(moved), 7);
  // The function moved with the store and is read at the new position: 7 * 3 is 21.
  EXPECT_EQ(C::extract(moved), 21);
  auto stepped = SC::seeks([](int s) { return s - 2; }, x);
  EXPECT_EQ(EC::ask(stepped), "env");
  // Steps from x, still at 0, and not from the value moved to 7 above.
  EXPECT_EQ(SC::pos(stepped), -2);
  // peeks with a constant function reads the value there
  EXPECT_EQ(SC::peeks([](int) { return 5; }, x), 15);
}

TEST(ComonadStore, LiftedPeekThroughTracedRunsOneFunction) {
  using Inner = Fn<L, int>;
  int runs = 0;
  // Counts the outer function only, the one that takes a position.
  StoreT<int, IdentityF, Inner> ofTraced{{[&runs](int s) {
                                            ++runs;
                                            return Inner([s](const L& t) { return s + digits(t); });
                                          }},
                                         4};
  TracedT<L, StoreTF<int, IdentityF>, int> x{ofTraced};
  // Position 9 with an empty trace gives 9 + 0.
  EXPECT_EQ(SC::peek(9, x), 9);
  EXPECT_EQ(SC::pos(x), 4);
  // Counted after both peek and pos, so it also shows that reading the position runs no stored
  // function.
  EXPECT_EQ(runs, 1);
}

TEST(Classes, TypeRepresentationsNameTheClasses) {
  struct Case {
    platform::data::TypeRep rep;
    const char* name;
    const char* module;
  };
  const std::vector<Case> cases = {
      {EC::comonadEnvClassRep(), "ComonadEnv", "Control.Comonad.Env.Class"},
      {SC::comonadStoreClassRep(), "ComonadStore", "Control.Comonad.Store.Class"},
      {TC::comonadTracedClassRep(), "ComonadTraced", "Control.Comonad.Traced.Class"},
  };
  for (const Case& c : cases) {
    // Stops the test on a null pointer, since the next lines read through it.
    ASSERT_NE(c.rep.tyCon(), nullptr) << c.name;
    EXPECT_EQ(c.rep.tyCon()->name, c.name);
    EXPECT_EQ(c.rep.tyCon()->module, c.module);
    EXPECT_EQ(c.rep.tyCon()->package, Control::Comonad::packageId());
  }
  EXPECT_EQ(Control::Comonad::Trans::Store::storeTTyCon().name, "StoreT");
  EXPECT_EQ(Control::Comonad::Trans::Store::storeTPromotedTyCon().name, "'StoreT");
  EXPECT_EQ(Control::Comonad::Trans::Traced::tracedTTyCon().module, "Control.Comonad.Trans.Traced");
  EXPECT_EQ(Control::Comonad::Trans::Traced::tracedTPromotedTyCon().name, "'TracedT");
}

}  // namespace LiftedClassesTest
