// Accumulation, replacement, negative ranges, freezing, thawing and casting
// of unboxed arrays, and the generic operations over them.
#include <Data/Array/Base.hpp>

#include <gtest/gtest.h>

#include "Support.hpp"

#include <deque>
#include <functional>
#include <limits>
#include <string>

namespace bulk_test {

using namespace Data::Array::Base;
using platform::Error;
using crandel_test::errorText;

namespace {

// An index type whose range size is -1 for every pair of bounds.
struct Bad {
  int v;
  friend bool operator==(Bad, Bad) = default;
};

}  // namespace

}  // namespace bulk_test

// Has to come before the first use of Bad as an index. The other members only need to exist and
// return something harmless, because building must already stop at the range size.
template <>
struct platform::Ix<bulk_test::Bad> {
  using Bad = bulk_test::Bad;
  static std::int64_t rangeSize(Bad, Bad) { return -1; }
  static std::int64_t unsafeIndex(Bad, Bad, Bad) { return 0; }
  static bool inRange(Bad, Bad, Bad) { return true; }
  static std::vector<Bad> range(Bad, Bad) { return {}; }
};

namespace bulk_test {

TEST(Accumulate, ListOrderDecides) {
  using A = UArray<int, std::int32_t>;
  const auto sub = [](std::int32_t a, std::int32_t b) { return a - b; };
  // Subtraction is not commutative, so the argument order shows: 10 - 1 - 2 = 7, with the
  // accumulated value on the left. The slots without pairs keep 10.
  const auto a = accumArray<A>(sub, 10, {0, 2}, std::vector<std::pair<int, std::int32_t>>{{0, 1}, {0, 2}});
  EXPECT_EQ(elems(a), (std::vector<std::int32_t>{7, 10, 10}));
  const auto s = accumArray<A>(std::plus<>{}, 0, {0, 3}, std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}});
  EXPECT_EQ(elems(s), (std::vector<std::int32_t>{0, 6, 0, 0}));
  // Accumulates on top of s: slot 2 goes 0, 1, 3 while slot 1 keeps its 6. The later check of s
  // shows that accum worked on a copy.
  const auto t = accum(std::plus<>{}, s, std::vector<std::pair<int, int>>{{2, 1}, {2, 2}});
  EXPECT_EQ(elems(t), (std::vector<std::int32_t>{0, 6, 3, 0}));
  EXPECT_EQ(elems(s), (std::vector<std::int32_t>{0, 6, 0, 0}));
  // Bool with exclusive or twice leaves the bit as it was.
  using B = UArray<int, bool>;
  const auto bits = listArray<B>({0, 4}, {true, false, true, true, false});
  // Bit 3 is flipped to false and back to true, so both updates must reach the same packed bit and
  // leave its neighbours alone.
  const auto x = accum(std::bit_xor<bool>{}, bits, {{3, true}, {3, true}});
  EXPECT_EQ(elems(x), elems(bits));
  // Slot 1 goes from 1 to 1 * 2 + 1 = 3 and then to 3 * 2 + 1 = 7; slot 0 has no pair and keeps 1.
  const auto w = accumArray<UArray<int, std::uint8_t>>(
      [](std::uint8_t a, int b) { return static_cast<std::uint8_t>(a * 2 + b); }, 1, {0, 1},
      std::vector<std::pair<int, int>>{{1, 1}, {1, 1}});
  EXPECT_EQ(elems(w), (std::vector<std::uint8_t>{1, 7}));
  // The value is handed to f as it is: f may ignore it.
  const auto ign = accum([](double old, const std::string&) { return old + 1; }, listArray<UArray<int, double>>({0, 0}, {1.5}),
                         std::vector<std::pair<int, std::string>>{{0, "x"}});
  EXPECT_EQ(at(ign, 0), 2.5);
}

TEST(Construction, ListsLongerOrShorterThanTheRange) {
  using A = UArray<int, std::int64_t>;
  // Three slots take the first three values; the surplus 4 and 5 are dropped without an error.
  EXPECT_EQ(elems(listArray<A>({1, 3}, {1, 2, 3, 4, 5})), (std::vector<std::int64_t>{1, 2, 3}));
  // Unboxed slots beyond the end of the list read as zero, unlike boxed ones, which raise.
  EXPECT_EQ(elems(listArray<A>({1, 3}, {9})), (std::vector<std::int64_t>{9, 0, 0}));
  // An empty range takes nothing, even from a list that has elements.
  EXPECT_TRUE(elems(listArray<A>({1, 0}, {1, 2})).empty());
  EXPECT_EQ(elems(array<A>({1, 0}, {})).size(), 0u);
  // A string serves as a list of its characters; the two slots it does not reach hold 0.
  const auto m = newListArray<STUArray<int, char32_t>>({0, 3}, std::u32string(U"ab"));
  EXPECT_EQ(getElems(m), (std::vector<char32_t>{U'a', U'b', 0, 0}));
  const auto l = listUArrayST<int, float>({0, 2}, {1.0f, 2.0f, 3.0f, 4.0f});
  EXPECT_EQ(getElems(l), (std::vector<float>{1, 2, 3}));
}

// listArray from lists that know their length takes the first elements in
// one pass (one copy from contiguous storage of the element type, booleans a
// word at a time) and zero after them; every kind of list gives the same array.
TEST(Construction, ListArrayFromEveryKindOfList) {
  std::vector<std::int64_t> longList(200);
  // The values run -7, -6, -3, 2 and so on up to 39594: all different, some negative, and small
  // enough for the 32-bit copy below.
  for (std::size_t k = 0; k < longList.size(); ++k) longList[k] = static_cast<std::int64_t>(k * k) - 7;
  // The sizes sit around the 64-bit word edges, with an empty range, the exact list length 200,
  // and 300, which runs past the list.
  for (int n : {0, 1, 63, 64, 65, 130, 200, 300}) {
    SCOPED_TRACE(n);
    std::vector<std::int64_t> expect(static_cast<std::size_t>(n));
    // The expected vector starts zeroed and is overwritten only as far as the list reaches, so for
    // n = 300 the last 100 entries stay 0.
    for (std::size_t k = 0; k < expect.size() && k < longList.size(); ++k) expect[k] = longList[k];
    using A = UArray<int, std::int64_t>;
    // A different element type rules out a plain copy of bytes, since each value must be
    // converted.
    const std::vector<std::int32_t> narrow(longList.begin(), longList.end());
    // A deque knows its length but does not store its elements in one piece.
    const std::deque<std::int64_t> chunked(longList.begin(), longList.end());
    EXPECT_EQ(elems(listArray<A>({1, n}, longList)), expect);
    EXPECT_EQ(elems(listArray<A>({1, n}, narrow)), expect);
    EXPECT_EQ(elems(listArray<A>({1, n}, chunked)), expect);
    std::vector<bool> bitsExpect(expect.size());
    std::vector<bool> bitList;
    // The bits come out as true, false, false, repeating. As 64 is not a multiple of 3,
    // neighbouring words differ, and a word copied to the wrong place would show.
    for (std::int64_t v : longList) bitList.push_back(v % 3 != 0);
    for (std::size_t k = 0; k < bitsExpect.size() && k < bitList.size(); ++k) bitsExpect[k] = bitList[k];
    // These bounds start at 0, so n = 0 gives the empty range {0, -1}.
    const auto bits = listArray<UArray<int, bool>>({0, n - 1}, bitList);
    EXPECT_EQ(elems(bits), std::vector<bool>(bitsExpect.begin(), bitsExpect.end()));
    // The bits after the last element are zero, as in storage built zeroed.
    if (n % 64 != 0) {
      // Reading a whole word is possible because storage is allocated in 8-byte units. For n = 65
      // this looks at word 1 shifted right by 1, and for n = 300 at word 4 shifted by 44.
      const auto words = reinterpret_cast<const std::uint64_t*>(bits.bytes().data());
      EXPECT_EQ(words[n / 64] >> (n % 64), 0u);
    }
  }
}

TEST(Construction, OutOfRangePairsFailWhileBuilding) {
  using A = UArray<int, std::int32_t>;
  // The first pair is fine and the second has index 3, just past the upper bound 2; one bad pair
  // fails the whole construction.
  EXPECT_THROW((array<A>({0, 2}, {{1, 5}, {3, 6}})), Error);
  // Index -1 lies just below the lower bound.
  EXPECT_THROW((accumArray<A>(std::plus<>{}, 0, {0, 2}, {{-1, 1}})), Error);
  EXPECT_THROW((replace(listArray<A>({0, 2}, {1, 2, 3}), {{5, 1}})), Error);
  // A record with fewer elements than its bounds: the count decides.
  const auto base = listArray<A>({0, 2}, {1, 2, 3});
  // The bounds span three indices but the count given is 2, so index 2 is inside the bounds yet
  // has no element.
  A two(0, 2, 2, base.bytes());
  EXPECT_EQ(errorText([&] { replace(two, {{2, 1}}); }), "Error in array index; 2 not in range [0..2)");
  EXPECT_EQ(errorText([&] { at(two, 2); }), "Error in array index; 2 not in range [0..2)");
}

TEST(Construction, NegativeRangeSize) {
  // The two values do not matter: Ix<Bad> answers -1 for whatever bounds it is given.
  const Bounds<Bad> b{{0}, {1}};
  using A = UArray<Bad, std::int16_t>;
  using M = STUArray<Bad, std::int16_t>;
  // Each entry reaches the size check through a different entry point, with packed booleans, bytes
  // and wider elements among them. The lists are sometimes empty and sometimes not, because the
  // refusal must not depend on them.
  const std::function<void()> cases[] = {
      [&] { array<A>(b, std::vector<std::pair<Bad, std::int16_t>>{}); },
      [&] { listArray<A>(b, std::vector<std::int16_t>{1}); },
      [&] { accumArray<A>(std::plus<>{}, 0, b, std::vector<std::pair<Bad, int>>{}); },
      [&] { MArray<M>::newArray(b, 1); },
      [&] { MArray<M>::newArray_(b); },
      [&] { MArray<M>::unsafeNewArray_(b); },
      [&] { MArray<STUArray<Bad, bool>>::newArray(b, true); },
      [&] { MArray<STUArray<Bad, std::uint8_t>>::newArray_(b); },
      [&] { IArray<A>::unsafeArray(b, std::vector<std::pair<std::int64_t, std::int16_t>>{}); },
      [&] { newListArray<M>(b, std::vector<std::int16_t>{}); },
      [&] { ixmap(b, [](Bad) { return 0; }, listArray<UArray<int, std::int16_t>>({0, 0}, {1})); },
      [&] { safeRangeSize(b); },
  };
  for (const auto& c : cases) EXPECT_EQ(errorText(c), "Negative range size");
  // Boxed arrays refuse it with their own error.
  EXPECT_THROW((MArray<STArray<Bad, std::string>>::newArray(b, std::string("x"))), Error);
}

TEST(Conversions, FreezeCopiesUnsafeFreezeShares) {
  using M = STUArray<int, std::int32_t>;
  M m = MArray<M>::newArray({0, 2}, 5);
  const auto copy = freezeSTUArray(m);
  // From here m and shared are one array while copy has storage of its own, so the write of 9
  // shows only in shared.
  const auto shared = unsafeFreezeSTUArray(m);
  writeArray(m, 1, 9);
  EXPECT_EQ(at(copy, 1), 5);
  EXPECT_EQ(at(shared, 1), 9);
  const auto g = freeze<UArray<int, std::int32_t>>(m);
  // Taken after m[1] was written but before m[0] is, so the next write tells a copy from shared
  // storage.
  const auto gu = unsafeFreeze<UArray<int, std::int32_t>>(m);
  writeArray(m, 0, 7);
  EXPECT_EQ(at(g, 0), 5);
  EXPECT_EQ(at(gu, 0), 5);  // the generic form copies

  const auto a = listArray<UArray<int, std::int32_t>>({0, 1}, {1, 2});
  // Of the three thawed arrays only ut shares storage with a.
  auto t = thawSTUArray(a);
  auto ut = unsafeThawSTUArray(a);
  auto gt = unsafeThaw<M>(a);
  // The writes through t and gt come first and a must still read 1. Writing through ut earlier
  // would change a and spoil that check.
  writeArray(t, 0, 100);
  writeArray(gt, 0, 300);
  EXPECT_EQ(at(a, 0), 1);
  writeArray(ut, 0, 200);
  EXPECT_EQ(at(a, 0), 200);
  // Copy lengths follow the storage: 10 booleans are 2 bytes, 3 chars 12.
  EXPECT_EQ(freezeSTUArray(MArray<STUArray<int, bool>>::newArray({1, 10}, true)).bytes().size(), 2);
  EXPECT_EQ(freezeSTUArray(MArray<STUArray<int, char32_t>>::newArray({1, 3}, U'x')).bytes().size(), 12);
  // An empty array keeps the exact bounds it was given, {5, 4}, rather than some normal form of
  // them.
  const auto e = freezeSTUArray(MArray<M>::newArray({5, 4}, 0));
  EXPECT_EQ(e.bounds(), (Bounds<int>{5, 4}));
  EXPECT_EQ(e.count(), 0);
}

TEST(Conversions, ThawBetweenKinds) {
  const auto boxed = listArray<Array<int, int>>({0, 2}, {4, 5, 6});
  // The elements change from int to std::int16_t on the way, so they are converted one by one.
  const auto m = thaw<STUArray<int, std::int16_t>>(boxed);
  EXPECT_EQ(getElems(m), (std::vector<std::int16_t>{4, 5, 6}));
  const auto back = freeze<Array<int, std::int16_t>>(m);
  EXPECT_EQ(elems(back), (std::vector<std::int16_t>{4, 5, 6}));
  // A boxed array with a missing element fails when thawed into unboxed storage.
  const auto holes = array<Array<int, int>>({0, 1}, {{0, 1}});
  // Unboxed storage cannot represent a missing element, so the hole at index 1 has to raise here
  // and not at a later read.
  EXPECT_THROW((thaw<STUArray<int, int>>(holes)), Error);
}

TEST(Conversions, CastNeverReachesPastTheStorage) {
  using M = STUArray<int, std::uint8_t>;
  M bytes = MArray<M>::newArray_({0, 3});
  // newArray_ is followed by writes to all four slots, giving the bytes 1, 2, 3, 4 that the checks
  // below rely on.
  for (int i = 0; i < 4; ++i) writeArray(bytes, i, static_cast<std::uint8_t>(i + 1));
  // The cast keeps the bounds 0 to 3 but recomputes the count: 4 bytes divided by 4 is 1. Access
  // is therefore checked against the count, not the bounds alone.
  const auto w = castSTUArray<std::uint32_t>(bytes);
  EXPECT_EQ(getBounds(w), (Bounds<int>{0, 3}));
  EXPECT_EQ(getNumElements(w), 1);  // the 4 bytes hold one 32-bit element
  // The expected value assumes a little-endian machine, where byte 0 is the lowest; elsewhere the
  // same bytes would read 0x01020304.
  EXPECT_EQ(readArray(w, 0), 0x04030201u);
  EXPECT_EQ(errorText([&] { readArray(w, 1); }), "Error in array index; 1 not in range [0..1)");
  // Index 3 is within the bounds, but a write there would land 12 bytes into a 4-byte array.
  EXPECT_EQ(errorText([&] { writeArray(w, 3, 0u); }), "Error in array index; 3 not in range [0..1)");
  EXPECT_EQ(getElems(w).size(), 1u);
  // Freezing must carry over the reduced count and not work it out again from the bounds.
  EXPECT_EQ(freezeSTUArray(w).count(), 1);
  // Narrower views keep the count.
  using W = STUArray<int, std::uint64_t>;
  // Two 64-bit words of all ones, 16 bytes in total.
  W words = MArray<W>::newArray({0, 1}, ~std::uint64_t{0});
  const auto narrow = castSTUArray<std::uint8_t>(words);
  // The storage could hold 16 bytes, but the bounds 0 to 1 name two indices, so the count stays 2.
  EXPECT_EQ(getNumElements(narrow), 2);
  EXPECT_EQ(readArray(narrow, 1), 0xFF);
  // Two elements need only the lowest two bits of the storage, and both are set.
  const auto bits = castSTUArray<bool>(words);
  EXPECT_EQ(getNumElements(bits), 2);
  EXPECT_TRUE(readArray(bits, 1));
  // A record whose count does not fit its storage cannot be built.
  EXPECT_THROW((STUArray<int, std::uint64_t>(0, 9, 10, bytes.bytes())), Error);
  // Equal bounds, fewer elements after the cast: unequal, and nothing past
  // the shorter storage is read.
  using M32 = STUArray<int, std::uint32_t>;
  // Element 0 is the same number as in the cast array, so a comparison of only the shared part
  // would wrongly report them equal; the counts, 4 and 1, must decide.
  const auto full = freezeSTUArray(MArray<M32>::newArray({0, 3}, 0x04030201u));
  const auto cut = freezeSTUArray(castSTUArray<std::uint32_t>(bytes));
  EXPECT_EQ(full.bounds(), cut.bounds());
  EXPECT_FALSE(full == cut);
  EXPECT_FALSE(cut == full);
  // Two separate freezes of the same bytes are equal, so a reduced count does not by itself
  // prevent equality.
  EXPECT_TRUE(cut == freezeSTUArray(castSTUArray<std::uint32_t>(bytes)));
}

// Values of another arithmetic type convert; a floating value whose
// integer part the element cannot hold is refused instead of undefined.
TEST(Construction, ValuesOfAnotherTypeConvertWithACheck) {
  using A = UArray<int, std::int32_t>;
  // Conversion drops the fraction before the range is judged: 2.9 becomes 2, -2147483648.5 becomes
  // the smallest 32-bit value, and 2147483647.9 becomes the largest.
  const std::vector<std::pair<int, double>> fine = {{0, 2.9}, {1, -2147483648.5}, {2, 2147483647.9}};
  // The smallest value is written as a subtraction because 2147483648 does not fit in a 32-bit
  // int, so negating it would not give an int literal.
  EXPECT_EQ(elems(array<A>({0, 2}, fine)), (std::vector<std::int32_t>{2, -2147483647 - 1, 2147483647}));
  const std::string text = "Data.Array.Base: value out of the element type's range";
  // The first two values are the nearest whole numbers outside the range on either side; NaN has
  // no integer part at all.
  for (double bad : {2147483648.0, -2147483649.0, 1e300, -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    const std::vector<std::pair<int, double>> ps = {{0, bad}};
    EXPECT_EQ(errorText([&] { array<A>({0, 0}, ps); }), text) << bad;
    // Here the double is what f returns, so the check has to cover the accumulated result, not
    // just values taken straight from the list.
    EXPECT_EQ(errorText([&] { accumArray<A>([](std::int32_t, double v) { return v; }, 0, {0, 0}, ps); }), text);
    EXPECT_EQ(errorText([&] { replace(array<A>({0, 0}, {}), ps); }), text);
    const std::vector<double> xs = {bad};
    EXPECT_EQ(errorText([&] { listArray<A>({0, 0}, xs); }), text) << bad;
    EXPECT_EQ(errorText([&] { newListArray<STUArray<int, std::int32_t>>({0, 0}, xs); }), text) << bad;
  }
  // The list is one short, so converted values and the zero after them appear in one result.
  EXPECT_EQ(elems(listArray<A>({0, 2}, std::vector<double>{2.9, -2147483648.5})), (std::vector<std::int32_t>{2, -2147483647 - 1, 0}));
  using U8 = UArray<int, std::uint8_t>;
  // 255.5 is cut to 255, and -0.5 to 0, since truncation goes towards zero; both fit although -0.5
  // itself is negative.
  const std::vector<std::pair<int, float>> bytes = {{0, 255.5f}, {1, -0.5f}};
  EXPECT_EQ(elems(array<U8>({0, 1}, bytes)), (std::vector<std::uint8_t>{255, 0}));
  const std::vector<std::pair<int, float>> over = {{0, 256.0f}};
  EXPECT_EQ(errorText([&] { array<U8>({0, 0}, over); }), text);
  using U64 = UArray<int, std::uint64_t>;
  // The first number is 2^64 - 2048, the largest double below 2^64; the second is 2^64 itself, the
  // first that no longer fits.
  const std::vector<std::pair<int, double>> top = {{0, 18446744073709549568.0}}, past = {{0, 18446744073709551616.0}};
  EXPECT_EQ(at(array<U64>({0, 0}, top), 0), 18446744073709549568u);
  EXPECT_EQ(errorText([&] { array<U64>({0, 0}, past); }), text);
  // Integer to integer keeps the type's wrapping conversion.
  const std::vector<std::pair<int, int>> wide = {{0, 300}};
  // 300 - 256 = 44.
  EXPECT_EQ(at(array<U8>({0, 0}, wide), 0), 44);
}

// Arrays indexed by bool: printing, associations and both reindexings.
TEST(GenericOps, BoolIndexedArrays) {
  const auto a = listArray<UArray<bool, std::int32_t>>({false, true}, {7, 8});
  EXPECT_EQ(platform::show(a), "array (False,True) [(False,7),(True,8)]");
  EXPECT_EQ(assocs(a), (std::vector<std::pair<bool, std::int32_t>>{{false, 7}, {true, 8}}));
  // The new index false reads the old true and the other way round, so 7, 8 becomes 8, 7.
  const auto flipped = ixmap(Bounds<bool>{false, true}, [](bool i) { return !i; }, a);
  EXPECT_EQ(elems(flipped), (std::vector<std::int32_t>{8, 7}));
  const auto boxed = listArray<Array<bool, std::u32string>>({false, true}, {U"no", U"yes"});
  EXPECT_EQ(platform::show(boxed), "array (False,True) [(False,\"no\"),(True,\"yes\")]");
  using M = STUArray<bool, std::int32_t>;
  const M m = thaw<M>(a);
  EXPECT_EQ(getAssocs(m), assocs(a));
  // The new bounds hold the single index true, which is mapped to false in m, so the only element
  // is 7.
  const auto back = mapIndices(Bounds<bool>{true, true}, [](bool) { return false; }, m);
  EXPECT_EQ(getElems(back), (std::vector<std::int32_t>{7}));
  using P = std::pair<bool, int>;
  // False orders before True and the second component varies fastest, so 3 belongs to (True,0).
  const auto grid = listArray<UArray<P, std::int32_t>>({{false, 0}, {true, 1}}, {1, 2, 3, 4});
  EXPECT_EQ(platform::show(grid), "array ((False,0),(True,1)) [((False,0),1),((False,1),2),((True,0),3),((True,1),4)]");
}

namespace {
// A list whose cells are produced when looked at, counting each look: the
// end test and the element of a cell each look at it once.
struct Stream {
  // A pointer, so that copies of the stream and its iterators all add to the same counter.
  int* looked;
  struct Iter {
    int* looked;
    int k;
    int operator*() const {
      ++*looked;
      return k * 10;
    }
    Iter& operator++() {
      ++k;
      return *this;
    }
    // The argument is ignored and the answer is always true, so a builder must stop by its own
    // element count; one that waits for the end would never return.
    bool operator!=(const Iter&) const {
      ++*looked;
      return true;  // endless
    }
  };
  Iter begin() const { return {looked, 0}; }
  // The -1 is never looked at, since the comparison does not use its argument.
  Iter end() const { return {looked, -1}; }
};
}  // namespace

// Building from a list examines exactly the cells needed: for n elements,
// n end tests and n elements; nothing for an empty range.
TEST(Construction, ListBuildersExamineExactlyTheCellsTheyNeed) {
  // For n = 0 the bounds are {1, 0}, and even the first end test would be one look too many.
  for (int n : {0, 1, 5}) {
    int looked = 0;
    const Stream xs{&looked};
    const auto m = newListArray<STUArray<int, std::int32_t>>({1, n}, xs);
    // For n = 5 this is 5 end tests and 5 reads, 10 looks; a sixth end test after the last element
    // would make it 11.
    EXPECT_EQ(looked, 2 * n) << n;
    if (n) {
      // Indices start at 1 and the stream at 0, so index 5 holds 4 * 10 = 40.
      EXPECT_EQ(readArray(m, n), (n - 1) * 10);
    }
    // The counter is reset before each builder so that every check covers one call alone.
    looked = 0;
    const auto st = listArrayST<int, int>({1, n}, xs);
    EXPECT_EQ(looked, 2 * n) << n;
    looked = 0;
    listUArrayST<int, std::int32_t>({1, n}, xs);
    EXPECT_EQ(looked, 2 * n) << n;
    looked = 0;
    listArray<UArray<int, std::int32_t>>({1, n}, xs);
    EXPECT_EQ(looked, 2 * n) << n;
    looked = 0;
    newListArray<STArray<int, int>>({1, n}, xs);
    EXPECT_EQ(looked, 2 * n) << n;
  }
}

TEST(GenericOps, IndicesAssocsMapsAndReindexing) {
  using P = std::pair<int, int>;
  using A = UArray<P, std::int32_t>;
  // Two rows of three, stored row by row: (1,0) has offset 3 and so holds 4.
  const auto a = listArray<A>({{0, 0}, {1, 2}}, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(at(a, P{1, 0}), 4);
  EXPECT_EQ(indices(a).size(), 6u);
  EXPECT_EQ(assocs(a)[2], (std::pair<P, std::int32_t>{{0, 2}, 3}));
  const auto d = amap([](std::int32_t x) { return x * 0.5; }, a);
  // The element type follows what the function returns, double here; the const comes from the
  // declaration of d.
  static_assert(std::is_same_v<decltype(d), const UArray<P, double>>);
  EXPECT_EQ(at(d, P{1, 2}), 3.0);
  // Swaps the two components, which transposes the grid: (0,1) of the result reads (1,0) of a,
  // which is 4.
  const auto tr = ixmap(Bounds<P>{{0, 0}, {2, 1}}, [](P p) { return P{p.second, p.first}; }, a);
  EXPECT_EQ(elems(tr), (std::vector<std::int32_t>{1, 4, 2, 5, 3, 6}));
  const auto same = ixmap(a.bounds(), [](P p) { return p; }, a);
  EXPECT_EQ(same, a);
  // For i = 3 the function yields (0,3), which is outside the bounds although row arithmetic would
  // give offset 3, a valid slot. The index itself must be checked, not just the offset.
  EXPECT_THROW(ixmap(Bounds<int>{0, 3}, [](int i) { return P{0, i}; }, a), Error);
  const auto empty = listArray<UArray<int, float>>({3, 2}, {});
  EXPECT_TRUE(indices(empty).empty());
  EXPECT_TRUE(assocs(empty).empty());
  EXPECT_EQ(amap([](float f) { return f; }, empty).bounds(), (Bounds<int>{3, 2}));
  EXPECT_THROW(at(empty, 2), Error);

  using M = STUArray<int, std::int64_t>;
  M m = newListArray<M>({1, 3}, {10, 20, 30});
  EXPECT_EQ(getAssocs(m), (std::vector<std::pair<int, std::int64_t>>{{1, 10}, {2, 20}, {3, 30}}));
  // The result holds bool, so mapping goes from 64-bit elements to packed bits.
  const auto mm = mapArray([](std::int64_t x) { return x > 15; }, m);
  EXPECT_EQ(getElems(mm), (std::vector<bool>{false, true, true}));
  // The new indices 0, 1, 2 read the old 3, 2, 1, which reverses the array.
  const auto rev = mapIndices(Bounds<int>{0, 2}, [](int i) { return 3 - i; }, m);
  EXPECT_EQ(getElems(rev), (std::vector<std::int64_t>{30, 20, 10}));
  // The new index 3 maps to 0, which lies below the lower bound of m.
  EXPECT_THROW(mapIndices(Bounds<int>{0, 3}, [](int i) { return 3 - i; }, m), Error);
  writeArray(m, 3, 1);
  writeArray(m, 1, 2);
  EXPECT_THROW(writeArray(m, 4, 0), Error);
  // Index 0 would be a valid offset, but the bounds start at 1, so it is refused.
  EXPECT_THROW(readArray(m, 0), Error);
  EXPECT_TRUE(getElems(MArray<M>::newArray({1, 0}, 0)).empty());
}

TEST(State, RunSTUArrayFreezesWithoutCopy) {
  // The function hands back its mutable array, and the result is that array made immutable, with
  // bounds 1 to 10.
  const auto squares = runSTUArray([] {
    auto m = MArray<STUArray<int, std::int64_t>>::newArray({1, 10}, 0);
    for (int i = 1; i <= 10; ++i) writeArray(m, i, std::int64_t(i) * i);
    return m;
  });
  EXPECT_EQ(at(squares, 3), 9);
  EXPECT_EQ(squares.count(), 10);
  const auto boxed = runSTArray([] {
    auto m = MArray<STArray<int, std::string>>::newArray({0, 1}, "a");
    writeArray(m, 1, std::string("b"));
    return m;
  });
  EXPECT_EQ(elems(boxed), (std::vector<std::string>{"a", "b"}));
}

TEST(State, BuilderHelpers) {
  const Bounds<int> b{0, 2};
  // The first member of each pair is a zero-based offset, and both pairs name offset 1, so each
  // result shows whether a helper overwrites or accumulates.
  const std::vector<std::pair<std::int64_t, int>> ps{{1, 4}, {1, 5}};
  // Replacement keeps the last value, 5; the other slots hold the start value 7.
  EXPECT_EQ(elems(unsafeArrayUArray<int, std::int32_t>(b, ps, 7)), (std::vector<std::int32_t>{7, 5, 7}));
  // Accumulation applies both pairs: 1 + 4 + 5 = 10.
  EXPECT_EQ(elems(unsafeAccumArrayUArray<int, std::int32_t>(std::plus<>{}, 1, b, ps)),
            (std::vector<std::int32_t>{1, 10, 1}));
  const auto st = unsafeAccumArrayST<int, std::string>([](std::string a, int v) { return a + std::to_string(v); },
                                                       "x", b, ps);
  EXPECT_EQ(getElems(st), (std::vector<std::string>{"x", "x45", "x"}));
  const auto src = listArray<UArray<int, std::int32_t>>(b, {1, 2, 3});
  // This and the next three calls all start from src, so each expected result also shows that the
  // earlier ones left it at 1, 2, 3.
  EXPECT_EQ(elems(unsafeReplaceUArray(src, ps)), (std::vector<std::int32_t>{1, 5, 3}));
  EXPECT_EQ(elems(unsafeAccumUArray(std::plus<>{}, src, ps)), (std::vector<std::int32_t>{1, 11, 3}));
  EXPECT_EQ(getElems(unsafeReplaceST(src, ps)), (std::vector<std::int32_t>{1, 5, 3}));
  // 2 - 4 - 5 = -7.
  EXPECT_EQ(getElems(unsafeAccumST(std::minus<>{}, src, ps)), (std::vector<std::int32_t>{1, -7, 3}));
  // The callback turns an element count into a byte count: 3 elements of 2 bytes give 6.
  const auto raw = unsafeNewArraySTUArray_<std::uint16_t>(b, [](std::int64_t n) { return n * 2; });
  EXPECT_EQ(raw.bytes().size(), 6);
  // The list covers only the first slot; the others stay undefined and raise when read, where an
  // unboxed array would hold zero.
  const auto l = listArrayST<int, std::string>(b, {"p"});
  EXPECT_EQ(readArray(l, 0), "p");
  EXPECT_EQ(errorText([&] { readArray(l, 1); }), "MArray: undefined array element");
}

}  // namespace bulk_test
