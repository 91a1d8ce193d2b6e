// The store comonad transformer: its functions and instances.
#include <Control/Comonad/Trans/Store.hpp>
#include <Control/Comonad.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace StoreTest {

using namespace Control::Comonad::Trans::Store;
namespace C = Control::Comonad;
using platform::Identity;
using platform::NonEmpty;
using L = std::vector<int>;

// The stored function squares its input and the position is 3, so the tests built on this store
// read 9 at the focus.
auto squares() {
  return store([](int i) { return i * i; }, 3);
}

TEST(StoreT, BuildMoveAndRead) {
  auto x = squares();
  EXPECT_EQ(C::extract(x), 9);
  EXPECT_EQ(pos(x), 3);
  EXPECT_EQ(peek(5, x), 25);
  // peeks applies its function to the current position and reads there: 3 becomes 4, and 4 * 4 is
  // 16.
  EXPECT_EQ(peeks([](int s) { return s + 1; }, x), 16);
  EXPECT_EQ(pos(seek(7, x)), 7);
  EXPECT_EQ(C::extract(seek(7, x)), 49);
  // seek sets the position outright, while seeks derives it from the old one, here 3 * 2. Neither
  // changes x, which is why runStore below still gives 3.
  EXPECT_EQ(pos(seeks([](int s) { return s * 2; }, x)), 6);
  auto [f, s] = runStore(x);
  EXPECT_EQ(f(4), 16);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(runStoreT(x).second, 3);
  // experiment over the list functor: the value at each position it gives
  EXPECT_EQ(experiment([](int s) { return L{s - 1, s, s + 1}; }, x), (L{4, 9, 16}));
  // The functor decides the shape of the result. One position, 3 + 2 = 5, sits in the optional, so
  // one value, 25, comes back in it.
  EXPECT_EQ(experiment([](int s) { return std::optional<int>(s + 2); }, x), std::optional<int>(25));
  EXPECT_EQ(Control::Comonad::Trans::Class::lower<StoreTT<int>>(x), Identity<int>{9});
  // peeks with a function that ignores the position never reads it
  EXPECT_EQ(peeks([](int) { return 2; }, x), 4);
}

TEST(StoreT, DuplicateFindsTheStoreAtEachPosition) {
  auto x = squares();
  auto d = C::duplicate(x);
  EXPECT_EQ(pos(d), 3);
  EXPECT_EQ(pos(C::extract(d)), pos(x));
  EXPECT_EQ(C::extract(C::extract(d)), C::extract(x));
  for (int s : {-2, 0, 8}) {
    auto at = peek(s, d);
    // Peeking into the duplicated store at s gives a whole store focused on s, not a plain value.
    // Position and value must therefore both follow s: -2 gives position -2 and value 4.
    EXPECT_EQ(pos(at), s);
    EXPECT_EQ(C::extract(at), s * s);
  }
  // extend: the function sees the store refocused at each position
  auto diffs = C::extend([](const Store<int, int>& w) { return peeks([](int s) { return s + 1; }, w) - C::extract(w); }, x);
  // At position 3 the difference is 16 - 9 = 7. At position 10 it is 121 - 100 = 21, which shows
  // that the function runs again for each position read.
  EXPECT_EQ(C::extract(diffs), 7);
  EXPECT_EQ(peek(10, diffs), 21);
  EXPECT_EQ(peek(1, platform::fmap([](int v) { return std::to_string(v); }, x)), "1");
  EXPECT_EQ(peek(1, platform::replace('c', x)), 'c');
}

// Positions are joined with the list monoid, a's before b's, so [1] and [2] give [1, 2]. Both
// functions then read that joined position: a gives its length, 2, and b gives 10 * (1 + 2) = 30.
TEST(StoreT, PositionsCombineLeftFirst) {
  using S = StoreT<L, platform::IdentityF, int>;
  auto len = [](const L& s) { return int(s.size()); };
  // The test for an empty list comes first because front and back are undefined on an empty
  // vector.
  S a{Identity<std::function<int(L)>>{len}, {1}}, b{Identity<std::function<int(L)>>{[](const L& s) { return 10 * (s.empty() ? 0 : s.front() + s.back()); }}, {2}};
  // Subtraction shows a swap of the arguments: 2 - 30 is -28, the other way round would be 28.
  auto sub = [](int x, int y) { return x - y; };
  struct Case {
    const char* name;
    std::function<S()> run;
    int atFocus;  // extract of the result, at position [1, 2]
  };
  const std::vector<Case> cases = {
      {"liftA2", [&] { return platform::liftA2(sub, a, b); }, 2 - 30},
      {"*>", [&] { return platform::then(a, b); }, 30},
      {"<*", [&] { return platform::keepLeft(a, b); }, 2},
      {"<@>", [&] { return C::zipApply(platform::fmap([sub](int x) { return [sub, x](int y) { return sub(x, y); }; }, a), b); }, 2 - 30},
      {"@>", [&] { return C::zipRight(a, b); }, 30},
      {"<@", [&] { return C::zipLeft(a, b); }, 2},
  };
  for (const Case& c : cases) {
    S r = c.run();
    EXPECT_EQ(pos(r), (L{1, 2})) << c.name;
    EXPECT_EQ(C::extract(r), c.atFocus) << c.name;
  }
  // pure has no position to start from, so it takes the monoid's empty list, and its function
  // gives 'p' at whatever position is asked for.
  auto p = platform::pure<StoreTF<L, platform::IdentityF>>('p');
  EXPECT_EQ(pos(p), L{});
  EXPECT_EQ(peek(L{9}, p), 'p');
}

TEST(StoreT, OverNonEmptyEachFocusKeepsItsFunctions) {
  using W = platform::NonEmptyF;
  using F = std::function<int(int)>;
  // Two functions share the one position, 2, so lowering reads them as 2 and 20.
  StoreT<int, W, int> x{NonEmpty<F>{[](int s) { return s; }, {[](int s) { return 10 * s; }}}, 2};
  EXPECT_EQ(C::extract(x), 2);
  auto lowered = Control::Comonad::Trans::Class::lower<StoreTT<int>>(x);
  EXPECT_EQ(lowered, (NonEmpty<int>{2, {20}}));
  auto d = C::duplicate(x);
  // the second focus of the underlying NonEmpty holds the store of its suffix
  auto second = d.functions.tail[0](5);
  // The inner store takes the position passed in, 5, rather than the original 2. Its head is the
  // function 10 * s, hence the 50 below.
  EXPECT_EQ(pos(second), 5);
  EXPECT_EQ(C::extract(second), 50);
  // The lambda is generic in the element type because the NonEmpty under a StoreT holds functions,
  // not the ints read from them. It keeps the last one, so the result reads 10 * 2 = 20.
  auto h = Control::Comonad::Hoist::Class::cohoist<StoreTT<int>>(
      [](const auto& ne) { return Identity<std::decay_t<decltype(ne.head)>>{ne.tail.back()}; }, x);
  EXPECT_EQ(C::extract(h), 20);
}

}  // namespace StoreTest
