// Compatibility instances: reversed enumerations, Generically1 comparisons, tuple functors.
#include <Data/Orphans.hpp>
#include <Data/Orphans/Prelude.hpp>

#include <gtest/gtest.h>
#include <suite_test/ErrorText.hpp>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace OrphansTest {

using platform::Down;
using I = std::int64_t;
using DI = Down<I>;
using DB = Down<bool>;
using E = platform::Enum<DI>;
using EB = platform::Enum<DB>;
// The Int code of a Down value is the complement of the wrapped value, so these two ends swap: ~lo
// is hi and ~hi is lo. Unlike negation, the complement is defined for lo as well.
constexpr I lo = std::numeric_limits<I>::min();
constexpr I hi = std::numeric_limits<I>::max();

// Follows uncons() until it gives nothing or limit elements are collected. The limit is tested
// before the next uncons(), so a range that repeats one value without end, or one that runs on
// towards a far bound, still comes back as a finite vector. The element type is read off the
// cursor, which lets the same helper walk Down ranges and plain Int ranges.
template <class C>
auto walk(C c, std::size_t limit = 1000) {
  std::vector<std::decay_t<decltype(c.uncons()->first)>> out;
  while (out.size() < limit) {
    auto n = c.uncons();
    if (!n) break;
    out.push_back(n->first);
    c = n->second;
  }
  return out;
}
// Wraps plain Ints in the order given, so expected ranges are written as the wrapped values and
// not as their complemented codes.
std::vector<DI> downs(std::initializer_list<I> xs) {
  std::vector<DI> out;
  for (I x : xs) out.push_back(DI{x});
  return out;
}

// Both reversed types must themselves satisfy the stepping concept; this fails at compile time,
// before any test runs.
static_assert(platform::IsEnumStep<DI> && platform::IsEnumStep<DB>);

/// A value with an id that its representation leaves out.
template <class A>
struct Tracked {
  A value;
  int id;
};
// A tag for the template Tracked: ap<A> names the concrete type, and the Generic1 specialization
// below is keyed on the tag.
struct TrackedF {
  template <class A>
  using ap = Tracked<A>;
};
}  // namespace OrphansTest

// An explicit specialization has to stand in a namespace enclosing its template, which is why
// OrphansTest is closed above and reopened below. It must also precede the first use of
// Generic1<TrackedF>.
template <>
struct platform::generic::Generic1<OrphansTest::TrackedF> {
  using Rep1F = Par1F;
  template <class A>
  using Rep1 = Par1<A>;
  // Drops the id. Generically1 compares only what from1 returns, so the id cannot influence ==, !=
  // or <=>.
  template <class A>
  static Par1<A> from1(const OrphansTest::Tracked<A>& t) {
    return {t.value};
  }
  // The id cannot be recovered from the representation and becomes 0. A max or min that rebuilt
  // its result through to1 would therefore lose the ids that TiesKeepTheRule looks for.
  template <class A>
  static OrphansTest::Tracked<A> to1(const Par1<A>& r) {
    return {r.unPar1, 0};
  }
};

namespace OrphansTest {

// False has code 0 and true code 1, so Down false is ~0 = -1 and Down true is ~1 = -2: Down true
// comes first and Down false last.
TEST(EnumDown, Bool) {
  EXPECT_EQ(EB::succ(DB{true}), DB{false});
  EXPECT_EQ(EB::pred(DB{false}), DB{true});
  // Down's succ calls bool's pred, so the message names pred and the wrapped value; the next line
  // is the mirror case.
  EXPECT_EQ(suite_test::errorText([] { EB::succ(DB{false}); }), "Enum.pred{Bool}: False has no predecessor");
  EXPECT_EQ(suite_test::errorText([] { EB::pred(DB{true}); }), "Enum.succ{Bool}: True has no successor");
  EXPECT_EQ(EB::fromEnum(DB{false}), -1);
  EXPECT_EQ(EB::fromEnum(DB{true}), -2);
  EXPECT_EQ(EB::toEnum(-1), DB{false});
  EXPECT_EQ(walk(EB::enumFrom(DB{true})), (std::vector<DB>{DB{true}, DB{false}}));
  // False is bool's smallest value, so enumFrom takes its single-value branch; asking for
  // pred(false) to find a second element would fail.
  EXPECT_EQ(walk(EB::enumFrom(DB{false})), (std::vector<DB>{DB{false}}));
  // Code 5 is complemented to -6 before bool's toEnum sees it, and that is no bool's code.
  EXPECT_EQ(suite_test::errorText([] { EB::toEnum(5); }), "Enum.toEnum: code out of range");
}

TEST(EnumDown, IntTable) {
  struct Case {
    const char* name;
    std::vector<DI> got, want;
  };
  // Each range is walked while the table is built. For 10, 8 bounded by 3 the codes are -11, -9
  // and bound -4: they run -11, -9, -7, -5, and -3 would pass the bound, so the values are 10, 8,
  // 6, 4. A rising range such as 2 to 5 has codes -3 to -6 and is empty. The open fromThen row
  // needs its limit of 3.
  const Case cases[] = {
      {"fromTo falling", walk(E::enumFromTo(DI{5}, DI{2})), downs({5, 4, 3, 2})},
      {"fromTo rising is empty", walk(E::enumFromTo(DI{2}, DI{5})), downs({})},
      {"fromThenTo", walk(E::enumFromThenTo(DI{10}, DI{8}, DI{3})), downs({10, 8, 6, 4})},
      {"fromThen", walk(E::enumFromThen(DI{1}, DI{3}), 3), downs({1, 3, 5})},
      {"fromTo at the bottom", walk(E::enumFromTo(DI{lo + 1}, DI{lo})), downs({lo + 1, lo})},
      {"fromTo at the top", walk(E::enumFromTo(DI{hi}, DI{hi - 1})), downs({hi, hi - 1})},
      {"fromThenTo across the range", walk(E::enumFromThenTo(DI{hi}, DI{lo}, DI{lo})), downs({hi, lo})},
      {"fromThenTo the other way", walk(E::enumFromThenTo(DI{lo}, DI{hi}, DI{hi})), downs({lo, hi})},
      {"fromThenTo one past", walk(E::enumFromThenTo(DI{lo + 2}, DI{lo + 1}, DI{lo + 1})), downs({lo + 2, lo + 1})},
      {"fromThenTo stops before", walk(E::enumFromThenTo(DI{0}, DI{5}, DI{3})), downs({0})},
      {"fromThenTo empty", walk(E::enumFromThenTo(DI{0}, DI{5}, DI{-1})), downs({})},
      {"fromThenTo falling one", walk(E::enumFromThenTo(DI{5}, DI{0}, DI{3})), downs({5})},
      {"fromThenTo falling empty", walk(E::enumFromThenTo(DI{5}, DI{0}, DI{7})), downs({})},
      {"from the smallest", walk(E::enumFrom(DI{lo})), downs({lo})},
      {"from near the smallest", walk(E::enumFrom(DI{lo + 2})), downs({lo + 2, lo + 1, lo})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  EXPECT_EQ(E::fromEnum(DI{lo}), hi);
  EXPECT_EQ(E::fromEnum(DI{hi}), lo);
  EXPECT_EQ(E::toEnum(lo), DI{hi});
  EXPECT_EQ(E::succ(DI{3}), DI{2});
  EXPECT_EQ(suite_test::errorText([] { E::succ(DI{lo}); }), "Enum.pred: the smallest value has no predecessor");
  EXPECT_EQ(suite_test::errorText([] { E::pred(DI{hi}); }), "Enum.succ: the largest value has no successor");
}

TEST(EnumDown, EqualsReversedIntRangesOnRandomBounds) {
  // The fixed seed makes each run test the same triples.
  std::mt19937_64 gen(113);
  const I picks[] = {lo, lo + 1, lo + 2, -3, -1, 0, 1, 2, 7, hi - 2, hi - 1, hi};
  // One draw in four comes from the hand-picked edges, one from the 20 lowest values, one from the
  // 20 highest and the rest from -20 to 20. Bounds thus fall close together as well as far apart,
  // and walks are cut at 50 elements on both sides of a comparison.
  auto pick = [&]() -> I {
    auto r = gen() % 4;
    if (r == 0) return picks[gen() % std::size(picks)];
    if (r == 1) return lo + static_cast<I>(gen() % 20);
    if (r == 2) return hi - static_cast<I>(gen() % 20);
    return static_cast<I>(gen() % 41) - 20;
  };
  using EI = platform::Enum<I>;
  for (int i = 0; i < 2000; ++i) {
    I x = pick(), y = pick(), z = pick();
    // enumFromTo (Down x) (Down y) counts A's codes down from x to y.
    std::vector<I> want = walk(EI::enumFromThenTo(x, x == lo ? lo : x - 1, y), 50);
    // lo has no value below it, so the walk above was given lo twice instead of forming x - 1, a
    // step of zero. Its result is replaced here: one element when y is lo too, none otherwise.
    if (x == lo) want = y == lo ? std::vector<I>{lo} : std::vector<I>{};
    if (y > x) want.clear();
    std::vector<DI> wantD;
    for (I v : want) wantD.push_back(DI{v});
    EXPECT_EQ(walk(E::enumFromTo(DI{x}, DI{y}), 50), wantD) << x << " " << y;
    // enumFromThenTo (Down x) (Down y) (Down z): the elements of x, y, ... bounded by z in A
    // (a step of zero counts in the codes' direction: see StepZero).
    if (x == y) continue;
    std::vector<DI> wantT;
    for (I v : walk(EI::enumFromThenTo(x, y, z), 50)) wantT.push_back(DI{v});
    EXPECT_EQ(walk(E::enumFromThenTo(DI{x}, DI{y}, DI{z}), 50), wantT) << x << " " << y << " " << z;
  }
}

TEST(EnumDown, StepZeroRepeatsTowardsSmallerValues) {
  // With x1 == x2 the codes rise by nothing: the value repeats while the bound is at or
  // below it in Int, and the range is empty above it.
  EXPECT_EQ(walk(E::enumFromThenTo(DI{4}, DI{4}, DI{1}), 3), downs({4, 4, 4}));
  // Down 4 has code -5. A bound of 4 has that same code and does not stop the repetition, so the
  // limit of 3 does; a bound of 5 has code -6, below the start, and gives nothing.
  EXPECT_EQ(walk(E::enumFromThenTo(DI{4}, DI{4}, DI{4}), 3), downs({4, 4, 4}));
  EXPECT_EQ(walk(E::enumFromThenTo(DI{4}, DI{4}, DI{5}), 3), downs({}));
}

TEST(Generically1, ComparesThroughTheRepresentation) {
  using G = platform::generic::Generically1<platform::ListF, int>;
  G a{{1, 2}}, b{{1, 3}}, a2{{1, 2}}, empty{{}};
  EXPECT_TRUE(a == a2);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a < b && b > a && empty < a);
  // Equal arguments: max gives the second, min the first.
  G tieL{{4}}, tieR{{4}};
  EXPECT_FALSE(tieL < tieR || tieL > tieR);
  EXPECT_TRUE(tieL <= tieR && tieL >= tieR);
  EXPECT_EQ(Data::Orphans::max(a, b), b);
  EXPECT_EQ(Data::Orphans::min(a, b), a);
}

TEST(Generically1, TiesKeepTheRule) {
  // The representation of Tracked leaves out its id: two values differing only
  // there compare equal, and the id shows which one max and min return.
  using G = platform::generic::Generically1<TrackedF, int>;
  G x{Tracked<int>{4, 1}}, y{Tracked<int>{4, 2}};
  EXPECT_TRUE(x == y);
  EXPECT_FALSE(x != y);
  EXPECT_FALSE(x < y || x > y);
  EXPECT_TRUE(x <= y && x >= y);
  // On a tie (x <=> y) > 0 is false, so max falls through to y with id 2 and min to x with id 1.
  EXPECT_EQ(Data::Orphans::max(x, y).value.id, 2);
  EXPECT_EQ(Data::Orphans::min(x, y).value.id, 1);
  G big{Tracked<int>{9, 3}};
  // With 9 against 4 the comparison is greater, so max returns its first argument and min its
  // second, the reverse of the tie.
  EXPECT_EQ(Data::Orphans::max(big, x).value.id, 3);
  EXPECT_EQ(Data::Orphans::min(big, x).value.id, 1);
}

// Tuples of 5, 6 and 7 elements in turn; the middle case also changes the last component's type
// from int to string while the others keep theirs.
TEST(TupleFunctors, LastComponentOnly) {
  EXPECT_EQ(platform::fmap([](int v) { return v + 1; }, std::tuple(1, 2, 3, 4, 5)), std::tuple(1, 2, 3, 4, 6));
  EXPECT_EQ(platform::fmap([](int v) { return std::to_string(v); }, std::tuple(1, 2, 3, 4, 5, 6)),
            std::tuple(1, 2, 3, 4, 5, std::string("6")));
  EXPECT_EQ(platform::replace(0, std::tuple(1, 2, 3, 4, 5, 6, 7)), std::tuple(1, 2, 3, 4, 5, 6, 0));
}

TEST(Prelude, ComplexSelectors) {
  platform::Complex<double> z{3, 4};
  EXPECT_EQ(Data::Orphans::Prelude::realPart(z), 3);
  EXPECT_EQ(Data::Orphans::Prelude::imagPart(z), 4);
}

}  // namespace OrphansTest
