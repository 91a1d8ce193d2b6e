// Boxed arrays and the class defaults; equality, ordering and text forms.
#include <Data/Array/Base.hpp>

#include <gtest/gtest.h>

#include "Support.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace boxed_test {

using namespace Data::Array::Base;
using platform::Error;
using crandel_test::errorText;

namespace {

// A user array type that gives only the required operations and takes the
// defaults for the rest.
struct Small {
  Bounds<int> b;
  std::vector<int> xs;
};
// Copies of this handle share one vector, which is why a write through a const SmallM& reaches
// every copy.
struct SmallM {
  Bounds<int> b;
  std::shared_ptr<std::vector<int>> xs;
};

}  // namespace

}  // namespace boxed_test

// The specialization has to be declared before anything below uses it. It supplies bounds,
// numElements, unsafeAt and unsafeArray; listArray, replace, accum and accumArray must work from
// these and IArrayDefaults.
template <>
struct Data::Array::Base::IArray<boxed_test::Small> : IArrayDefaults<IArray<boxed_test::Small>, boxed_test::Small> {
  using Small = boxed_test::Small;
  using index_type = int;
  using elem_type = int;
  static Bounds<int> bounds(const Small& a) { return a.b; }
  static std::int64_t numElements(const Small& a) { return static_cast<std::int64_t>(a.xs.size()); }
  static int unsafeAt(const Small& a, std::int64_t k) { return a.xs[static_cast<std::size_t>(k)]; }
  template <class Pairs>
  static Small unsafeArray(const Bounds<int>& b, Pairs&& ps) {
    // Slots that no pair names stay -1, which lets a test tell them from slots given a 0.
    Small s{b, std::vector<int>(static_cast<std::size_t>(platform::rangeSize(b)), -1)};
    // Pairs carry zero-based offsets, not indices, and are stored in order, so the last of several
    // for one slot wins.
    for (auto&& p : ps) s.xs[static_cast<std::size_t>(p.first)] = p.second;
    return s;
  }
};
// Has no newArray of its own, so the calls to it below exercise the version from MArrayDefaults.
template <>
struct Data::Array::Base::MArray<boxed_test::SmallM> : MArrayDefaults<MArray<boxed_test::SmallM>, boxed_test::SmallM, int> {
  using SmallM = boxed_test::SmallM;
  using index_type = int;
  using elem_type = int;
  static Bounds<int> getBounds(const SmallM& m) { return m.b; }
  static std::int64_t getNumElements(const SmallM& m) { return static_cast<std::int64_t>(m.xs->size()); }
  static SmallM unsafeNewArray_(const Bounds<int>& b) {
    // The vector starts with zeros; bounds {1, 0} have range size 0 and give an empty one.
    return {b, std::make_shared<std::vector<int>>(static_cast<std::size_t>(platform::rangeSize(b)))};
  }
  static SmallM newArray_(const Bounds<int>& b) { return unsafeNewArray_(b); }
  static int unsafeRead(const SmallM& m, std::int64_t k) { return (*m.xs)[static_cast<std::size_t>(k)]; }
  static void unsafeWrite(const SmallM& m, std::int64_t k, int v) { (*m.xs)[static_cast<std::size_t>(k)] = v; }
};

namespace boxed_test {

TEST(Boxed, ArraysOfAnyElementType) {
  using A = Array<int, std::string>;
  const auto a = listArray<A>({1, 3}, {"one", "two", "three"});
  EXPECT_EQ(at(a, 2), "two");
  // Both pairs name index 2 and are applied in order, so "zwei" replaces "deux"; a itself must
  // keep "two".
  const auto b = replace(a, {{2, "deux"}, {2, "zwei"}});
  EXPECT_EQ(elems(b), (std::vector<std::string>{"one", "zwei", "three"}));
  EXPECT_EQ(at(a, 2), "two");
  // The function is folded over the pairs in list order: "one", then "one!", then "one!?".
  const auto c = accum([](std::string s, char ch) { return s + ch; }, a,
                       std::vector<std::pair<int, char>>{{1, '!'}, {1, '?'}});
  EXPECT_EQ(at(c, 1), "one!?");
  // Index 0 has no pair and keeps the start value ">", while index 1 grows from ">" through ">1"
  // to ">12".
  const auto d = accumArray<A>([](std::string s, int v) { return s + std::to_string(v); }, std::string(">"), {0, 1},
                               std::vector<std::pair<int, int>>{{1, 1}, {1, 2}});
  EXPECT_EQ(elems(d), (std::vector<std::string>{">", ">12"}));
  const auto lens = amap([](const std::string& s) { return s.size(); }, a);
  EXPECT_EQ(at(lens, 3), 5u);
  // A missing element fails when it is read, not when the array is built.
  const auto holes = array<A>({0, 2}, {{0, "x"}, {2, "z"}});
  EXPECT_EQ(at(holes, 2), "z");
  EXPECT_THROW(at(holes, 1), Error);
  EXPECT_EQ(errorText([&] { at(holes, 1); }), "Data.Array: element never given");
}

TEST(Boxed, MutableArraysAndTheirUndefinedSlots) {
  using M = IOArray<int, std::string>;
  M m = MArray<M>::newArray_({0, 2});
  writeArray(m, 0, std::string("a"));
  writeArray(m, 2, std::string("c"));
  EXPECT_EQ(readArray(m, 2), "c");
  EXPECT_EQ(errorText([&] { readArray(m, 1); }), "MArray: undefined array element");
  // getElems reads each slot, so the one never written, slot 1, makes the whole call fail.
  EXPECT_EQ(errorText([&] { getElems(m); }), "MArray: undefined array element");
  // A lower bound above the upper one is a valid empty range, not an error.
  M e = MArray<M>::newArray({1, 0}, "x");
  EXPECT_EQ(getNumElements(e), 0);
  EXPECT_TRUE(getElems(e).empty());
  // Copying and sharing conversions.
  const auto frozen = freezeIOArray(m);
  const auto shared = unsafeFreezeIOArray(m);
  // This write comes after both conversions: the copy keeps "a" and the shared array shows "A".
  writeArray(m, 0, std::string("A"));
  EXPECT_EQ(at(frozen, 0), "a");
  EXPECT_EQ(at(shared, 0), "A");
  M t = thawIOArray(frozen);
  // t is a copy of frozen and ut is frozen's own storage, so only the write through ut can be seen
  // in frozen.
  M ut = unsafeThawIOArray(frozen);
  writeArray(t, 2, std::string("T"));
  EXPECT_EQ(at(frozen, 2), "c");
  writeArray(ut, 2, std::string("U"));
  EXPECT_EQ(at(frozen, 2), "U");
  // Slot 1 of m is still undefined and would raise if read, so the comparison has to succeed
  // without reading it.
  EXPECT_TRUE(m == m);
  EXPECT_FALSE(m == t);
}

TEST(Boxed, ClassDefaultsForUserInstances) {
  const auto s = listArray<Small>({0, 3}, {1, 2, 3});
  // The range has four slots and the list three values; the last slot keeps the -1 that
  // unsafeArray puts there.
  EXPECT_EQ(s.xs, (std::vector<int>{1, 2, 3, -1}));
  EXPECT_EQ(replace(s, {{0, 9}, {0, 8}}).xs, (std::vector<int>{8, 2, 3, -1}));
  // Index 1 starts at 2 and has 1 taken away twice, giving 0.
  EXPECT_EQ(accum(std::minus<>{}, s, {{1, 1}, {1, 1}}).xs, (std::vector<int>{1, 0, 3, -1}));
  // With no pairs at all, each slot keeps the start value 5.
  EXPECT_EQ(accumArray<Small>(std::plus<>{}, 5, {0, 1}, {}).xs, (std::vector<int>{5, 5}));
  const auto m = MArray<SmallM>::newArray({0, 2}, 4);
  EXPECT_EQ(getElems(m), (std::vector<int>{4, 4, 4}));
  EXPECT_TRUE(getElems(MArray<SmallM>::newArray({1, 0}, 4)).empty());
  // Freezing goes from one user type to the other, so it can rely only on the operations the two
  // specializations offer.
  const auto f = freeze<Small>(m);
  EXPECT_EQ(f.xs, (std::vector<int>{4, 4, 4}));
}

TEST(Compare, EqualityAndOrdering) {
  using A = UArray<int, std::int32_t>;
  const A e1 = listArray<A>({1, 0}, {}), e2 = listArray<A>({5, 2}, {});
  const A x = listArray<A>({0, 2}, {1, 2, 3});
  // Two empty arrays are equal even though their bounds, (1,0) and (5,2), differ.
  EXPECT_TRUE(e1 == e2);
  EXPECT_EQ(cmpUArray(e1, e2), platform::Ordering::EQ);
  EXPECT_EQ(cmpUArray(e1, x), platform::Ordering::LT);
  // For arrays with elements the bounds count: the same values under shifted indices are unequal.
  EXPECT_FALSE(x == listArray<A>({1, 3}, {1, 2, 3}));
  // Ordering looks at the indices too: the first associations are (0,1) and (1,1), and 0 < 1
  // decides.
  EXPECT_TRUE(x < listArray<A>({1, 3}, {1, 2, 3}));
  EXPECT_TRUE(listArray<A>({0, 1}, {1, 2}) < x);  // a prefix is less
  // Position 1 decides with 2 < 3; the later 3 against 0 plays no part.
  EXPECT_TRUE(x < listArray<A>({0, 2}, {1, 3, 0}));
  EXPECT_TRUE(x == listArray<A>({0, 2}, {1, 2, 3}));
  struct Case {
    A a, b;
  };
  using I = UArray<std::int64_t, double>;
  // The set holds two empty arrays with different bounds, a prefix and its extension, shifted
  // bounds, and equal bounds with different values. All 36 ordered pairs must agree between the
  // two comparison functions.
  const I i0 = listArray<I>({1, 0}, {}), i1 = listArray<I>({0, 1}, {1, 2}), i2 = listArray<I>({0, 2}, {1, 2, 0}),
          i3 = listArray<I>({1, 2}, {0, 0}), i4 = listArray<I>({0, 1}, {1, 3}), i5 = listArray<I>({7, 3}, {});
  const I all[] = {i0, i1, i2, i3, i4, i5};
  for (const auto& a : all)
    for (const auto& b : all) EXPECT_EQ(cmpIntUArray(a, b), cmpUArray(a, b));
  // max gives the second of two equal arrays, min the first.
  const A y = listArray<A>({0, 2}, {1, 2, 3});
  // x and y hold equal values, so only their addresses show which argument was returned.
  EXPECT_EQ(&platform::maxOf(x, y), &y);
  EXPECT_EQ(&platform::minOf(x, y), &x);
}

TEST(Text, ShowsInTheArrayForm) {
  using A = UArray<int, std::int32_t>;
  const A a = listArray<A>({0, 2}, {7, 8, 9});
  EXPECT_EQ(platform::show(a), "array (0,2) [(0,7),(1,8),(2,9)]");
  std::string at11, at10;
  // Parentheses appear at precedence 11, that of a function argument, but not at 10.
  platform::showsPrec(at11, 11, a);
  platform::showsPrec(at10, 10, a);
  EXPECT_EQ(at11, "(array (0,2) [(0,7),(1,8),(2,9)])");
  EXPECT_EQ(at10, "array (0,2) [(0,7),(1,8),(2,9)]");
  struct Case {
    std::string got, want;
  };
  // Covers an empty range, negative indices and values without parentheses, character and pair
  // indices, a double that always shows its fraction, an escaped quote, and an array inside a
  // list.
  const Case cases[] = {
      {platform::show(listArray<A>({1, 0}, {})), "array (1,0) []"},
      {platform::show(listArray<A>({-1, 0}, {-5, 6})), "array (-1,0) [(-1,-5),(0,6)]"},
      {platform::show(listArray<UArray<char32_t, bool>>({U'a', U'b'}, {true, false})),
       "array ('a','b') [('a',True),('b',False)]"},
      {platform::show(listArray<UArray<std::pair<int, int>, std::int16_t>>({{0, 0}, {0, 1}}, {5, -1})),
       "array ((0,0),(0,1)) [((0,0),5),((0,1),-1)]"},
      {platform::show(listArray<UArray<int, double>>({0, 1}, {0.5, -1})), "array (0,1) [(0,0.5),(1,-1.0)]"},
      {platform::show(listArray<Array<int, std::u32string>>({0, 0}, {U"a\"b"})), "array (0,0) [(0,\"a\\\"b\")]"},
      {platform::show(std::vector<A>{a}), "[array (0,2) [(0,7),(1,8),(2,9)]]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Boxed arrays whose elements hold boxed arrays, to a depth of a million,
// are freed without a level of recursion per array, immutable or mutable,
// the last holder going or a shared one.
namespace {
struct Nested {
  // Nested is still incomplete here, so Array must accept an element type that is not yet defined.
  std::optional<Array<int, Nested>> inner;
};
struct NestedM {
  std::optional<STArray<int, NestedM>> inner;
};
}  // namespace
TEST(Boxed, NestedArraysAreFreedAtAnyDepth) {
  constexpr int depth = 1000000;
  Nested top;
  for (int i = 0; i < depth; ++i) {
    Nested up;
    // Each round wraps the previous value in a new one-element array, so the chain grows by one
    // level and top stays its only outer holder.
    up.inner = listArray<Array<int, Nested>>({0, 0}, std::vector<Nested>{std::move(top)});
    top = std::move(up);
  }
  // With a second holder in place, clearing top must free nothing; the read of shared.inner checks
  // that. Clearing shared then releases the whole chain of a million arrays.
  Nested shared = top;
  top = Nested{};
  EXPECT_EQ(numElements(*shared.inner), 1);
  shared = Nested{};
  NestedM mtop;
  // The mutable chain is a tenth as deep, 100,000 arrays, still one level per round.
  for (int i = 0; i < depth / 10; ++i) {
    NestedM up;
    up.inner = MArray<STArray<int, NestedM>>::newArray_({0, 0});
    // newArray_ leaves the slot undefined, so it has to be filled before the array becomes the
    // next level's content.
    writeArray(*up.inner, 0, std::move(mtop));
    mtop = std::move(up);
  }
  mtop = NestedM{};
}

}  // namespace boxed_test
