// The comonad laws for the three transformers over Identity and NonEmpty,
// on random values; stores and traced values are compared by their values
// at sample positions and traces.
#include <Control/Comonad/Trans/Env.hpp>
#include <Control/Comonad/Trans/Store.hpp>
#include <Control/Comonad/Trans/Traced.hpp>
#include <Control/Comonad.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace TransLawsTest {

namespace C = Control::Comonad;
using Control::Comonad::Trans::Env::EnvT;
using Control::Comonad::Trans::Store::StoreT;
using Control::Comonad::Trans::Traced::TracedT;
using platform::Identity;
using platform::IdentityF;
using platform::NonEmpty;
using platform::NonEmptyF;
using L = std::vector<int>;

// Functions cannot be compared for equality, so two stores count as equal when their functions
// agree at these positions. The traces in the next constant do the same for traced values and
// include the empty one, where extract reads.
const std::vector<int> kPositions{-3, -1, 0, 2, 5};
const std::vector<L> kTraces{{}, {1}, {2, 3}, {1, 1, 2}};

// Folds the list in base 7 with 1 added to each element, so that a zero still counts: [] gives 0
// and [0] gives 1. [2, 3] goes 3, then 3 * 7 + 4 = 25, while [3, 2] gives 31.
int digits(const L& t) {
  int v = 0;
  for (int d : t) v = v * 7 + d + 1;
  return v;
}

/// W's values built from one random element each: Identity holds one,
/// NonEmpty one to four.
template <class W>
struct Shape;
template <>
struct Shape<IdentityF> {
  template <class Make>
  static auto make(std::mt19937& g, Make m) {
    return Identity<decltype(m(g))>{m(g)};
  }
};
template <>
struct Shape<NonEmptyF> {
  template <class Make>
  static auto make(std::mt19937& g, Make m) {
    // The m(g) inside decltype is not evaluated, so it draws nothing from the generator. The head
    // is drawn first, then the number of further elements, then those elements.
    NonEmpty<decltype(m(g))> out{m(g), {}};
    for (int n = std::uniform_int_distribution<int>(0, 3)(g); n > 0; --n) out.tail.push_back(m(g));
    return out;
  }
};

int small(std::mt19937& g) { return std::uniform_int_distribution<int>(-9, 9)(g); }

// ---- what is compared ------------------------------------------------------------------------------

template <class W, class A>
auto observe(const EnvT<int, W, A>& x) {
  return std::pair(x.environment, platform::toList(x.underlying));
}
template <class W, class A>
auto observe(const StoreT<int, W, A>& x) {
  // Replaces each function by the list of its values at the sample positions, which can be
  // compared, while keeping the shape of W.
  auto at = platform::fmap(
      [](const std::function<A(int)>& h) {
        std::vector<A> v;
        for (int s : kPositions) v.push_back(h(s));
        return v;
      },
      x.functions);
  // The position is compared too: two stores with the same functions but different focuses must
  // not pass as equal.
  return std::pair(x.position, platform::toList(at));
}
template <class W, class A>
auto observe(const TracedT<L, W, A>& x) {
  auto at = platform::fmap(
      [](const std::function<A(L)>& h) {
        std::vector<A> v;
        for (const L& t : kTraces) v.push_back(h(t));
        return v;
      },
      x.runTracedT);
  return platform::toList(at);
}

// ---- random values and context-reading functions -------------------------------------------------

template <class W>
struct Env {
  using X = EnvT<int, W, int>;
  // Elements of a braced list are evaluated from left to right, so the environment is drawn before
  // the values and a given seed builds the same X.
  static X random(std::mt19937& g) { return {small(g), Shape<W>::make(g, small)}; }
  // Reads the environment, the focus and the whole structure, so a mistake in any of the three can
  // show. With environment 2 over [3, 4], f gives 2 * 3 + 7 = 13 and g gives 3 - 4 + 2 = 1.
  static int f(const X& w) { return w.environment * C::extract(w) + platform::sum(w.underlying); }
  static int g(const X& w) { return C::extract(w) - 2 * w.environment + int(platform::length(w.underlying)); }
};
template <class W>
struct Store {
  using X = StoreT<int, W, int>;
  static X random(std::mt19937& g) {
    auto fn = [](std::mt19937& r) {
      // Each function is a line a * s + b with its own random slope and offset, captured by value
      // so that it outlives this call.
      int a = small(r), b = small(r);
      return std::function<int(int)>([a, b](int s) { return a * s + b; });
    };
    return {Shape<W>::make(g, fn), small(g)};
  }
  static int f(const X& w) {
    // Combines a read beside the focus, one at the focus and the sum of all functions at the
    // position. For 2 * s + 1 at position 1 over Identity this is 3 * 5 - 3 + 3 = 15.
    return 3 * Control::Comonad::Trans::Store::peeks([](int s) { return s + 1; }, w) - C::extract(w) +
           platform::sum(Control::Comonad::Trans::Class::lower<Control::Comonad::Trans::Store::StoreTT<int>>(w));
  }
  // Uses the position itself and a read at the fixed position 0, so it depends on where the store
  // is focused.
  static int g(const X& w) { return C::extract(w) * w.position + Control::Comonad::Trans::Store::peek(0, w); }
};
template <class W>
struct Traced {
  using X = TracedT<L, W, int>;
  static X random(std::mt19937& g) {
    auto fn = [](std::mt19937& r) {
      int a = small(r);
      // The added a keeps the value at the empty trace from being 0 for every function, since
      // digits gives 0 there.
      return std::function<int(L)>([a](const L& t) { return a * digits(t) + a; });
    };
    return {Shape<W>::make(g, fn)};
  }
  static int f(const X& w) {
    return Control::Comonad::Trans::Traced::trace(L{1}, w) - 2 * C::extract(w) +
           platform::sum(Control::Comonad::Trans::Class::lower<Control::Comonad::Trans::Traced::TracedTT<L>>(w));
  }
  // The trace [2, 1] has unequal elements, so joining traces in the wrong order changes the
  // result. digits gives 23 for it, so over Identity g is 24 * a + a at the start.
  static int g(const X& w) { return Control::Comonad::Trans::Traced::trace(L{2, 1}, w) + C::extract(w); }
};

/// extend extract = id; extract . extend f = f; extend f . extend g = extend (f . extend g).
template <class Case>
void checkLaws(const char* name) {
  using X = typename Case::X;
  // The seed is fixed and the generator is made anew in each call, so a failing round comes up
  // again on the next run and does not depend on which cases ran before.
  std::mt19937 gen(20260516);
  for (int round = 0; round < 40; ++round) {
    X x = Case::random(gen);
    // The lambda is needed because extract is a template and cannot be passed as a value by its
    // name alone.
    EXPECT_EQ(observe(C::extend([](const X& w) { return C::extract(w); }, x)), observe(x)) << name;
    EXPECT_EQ(C::extract(C::extend(Case::f, x)), Case::f(x)) << name;
    // The left side builds the full result of g and then extends f over it. The right side runs g
    // afresh inside each context that f is given. Both must agree at every sample.
    auto lhs = C::extend(Case::f, C::extend(Case::g, x));
    auto rhs = C::extend([](const X& w) { return Case::f(C::extend(Case::g, w)); }, x);
    EXPECT_EQ(observe(lhs), observe(rhs)) << name;
    // duplicate agrees with extend: fmap f . duplicate = extend f
    EXPECT_EQ(observe(platform::fmap(Case::f, C::duplicate(x))), observe(C::extend(Case::f, x))) << name;
  }
}

// NonEmpty brings in several focuses, each with its own suffix as context, which Identity with its
// single element cannot test.
TEST(TransformerLaws, HoldOverIdentityAndNonEmpty) {
  checkLaws<Env<IdentityF>>("EnvT over Identity");
  checkLaws<Env<NonEmptyF>>("EnvT over NonEmpty");
  checkLaws<Store<IdentityF>>("StoreT over Identity");
  checkLaws<Store<NonEmptyF>>("StoreT over NonEmpty");
  checkLaws<Traced<IdentityF>>("TracedT over Identity");
  checkLaws<Traced<NonEmptyF>>("TracedT over NonEmpty");
}

}  // namespace TransLawsTest
