// Unboxed arrays: layout, element access, allocation, bulk construction,
// range checks and their error texts, over several element types.
#include <Data/Array/Base.hpp>

#include <gtest/gtest.h>

#include "Support.hpp"

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace unboxed_test {

using namespace Data::Array::Base;
using platform::Error;
using crandel_test::errorText;

namespace {


// Gives a repeatable value for each k. For bool it is true at 1, 4, 7 and so on. The pointers are
// only stored and compared, never followed. Narrow integers wrap: k = 79 gives 238, which is -18
// as int8_t.
template <class E>
E sample(int k) {
  if constexpr (std::is_same_v<E, bool>)
    return k % 3 == 1;
  else if constexpr (std::is_pointer_v<E>)
    return reinterpret_cast<E>(static_cast<std::uintptr_t>(0x1000 + 8 * k));
  else if constexpr (std::is_same_v<E, platform::StablePtr>)
    return platform::StablePtr{static_cast<std::uint64_t>(k + 7)};
  else
    return static_cast<E>(k * 3 + 1);
}

}  // namespace

// Outside the unnamed namespace: the typed tests derive from the fixture.
template <class E>
class UnboxedFamily : public ::testing::Test {};
using Elements = ::testing::Types<bool, char32_t, std::int8_t, std::int16_t, std::int32_t, std::int64_t,
                                  std::uint8_t, std::uint16_t, std::uint32_t, std::uint64_t, float, double,
                                  void*, void (*)(), platform::StablePtr>;
// Every TYPED_TEST below runs once for each type in the list, so its expectations must hold for
// packed booleans and pointers as well as for numbers.
TYPED_TEST_SUITE(UnboxedFamily, Elements);

TYPED_TEST(UnboxedFamily, WritesReadBackAndFreshArraysAreZero) {
  using E = TypeParam;
  using M = STUArray<int, E>;
  // Seventy elements take packed booleans past the first 64-bit word. The lower bound 10 keeps
  // index and offset apart.
  M m = MArray<M>::newArray_({10, 79});
  ASSERT_EQ(getNumElements(m), 70);
  // newArray_ takes no fill value, yet each element must read as E{}: zero, false or a null
  // pointer.
  for (int i = 10; i <= 79; ++i) EXPECT_EQ(readArray(m, i), E{}) << i;
  for (int i = 10; i <= 79; ++i) writeArray(m, i, sample<E>(i));
  for (int i = 10; i <= 79; ++i) EXPECT_EQ(readArray(m, i), sample<E>(i)) << i;
  EXPECT_EQ(getBounds(m), (Bounds<int>{10, 79}));
  // The frozen array may share storage with m, so m is not written again after this line.
  const auto a = unsafeFreezeSTUArray(m);
  EXPECT_EQ(at(a, 42), sample<E>(42));
  EXPECT_EQ(elems(a).size(), 70u);
}

TYPED_TEST(UnboxedFamily, NewArrayFillsEveryElement) {
  using E = TypeParam;
  using M = STUArray<int, E>;
  // sample(1) differs from E{} for every type in the list, for example true or 4, so a fill that
  // did nothing would be noticed.
  const E v = sample<E>(1);
  M m = MArray<M>::newArray({0, 12}, v);
  for (int i = 0; i <= 12; ++i) EXPECT_EQ(readArray(m, i), v);
  M empty = MArray<M>::newArray({1, 0}, v);
  EXPECT_EQ(getNumElements(empty), 0);
  EXPECT_EQ(getBounds(empty), (Bounds<int>{1, 0}));
}

TYPED_TEST(UnboxedFamily, ConstructionFromListsAndPairs) {
  using E = TypeParam;
  using A = UArray<int, E>;
  // Three values for five places: the list fills from the lower bound and the last two elements
  // stay at E{}.
  const auto a = listArray<A>({1, 5}, std::vector<E>{sample<E>(0), sample<E>(1), sample<E>(2)});
  EXPECT_EQ(elems(a), (std::vector<E>{sample<E>(0), sample<E>(1), sample<E>(2), E{}, E{}}));
  // Index 2 is given twice and the pairs are applied in order, so sample(1) replaces sample(7).
  const auto b = array<A>({0, 3}, std::vector<std::pair<int, E>>{{2, sample<E>(7)}, {2, sample<E>(1)}});
  EXPECT_EQ(elems(b), (std::vector<E>{E{}, E{}, sample<E>(1), E{}}));
  const auto c = replace(b, std::vector<std::pair<int, E>>{{0, sample<E>(1)}, {3, sample<E>(4)}});
  EXPECT_EQ(elems(c), (std::vector<E>{sample<E>(1), E{}, sample<E>(1), sample<E>(4)}));
  EXPECT_EQ(elems(b), (std::vector<E>{E{}, E{}, sample<E>(1), E{}}));  // argument unchanged
  // replace works on a copy, so the source keeps both its contents and its storage.
  EXPECT_FALSE(c.bytes().sameStorage(b.bytes()));
  // An empty list of changes still yields a fresh copy. Returning the argument itself would pass
  // the equality check but fail the storage check.
  const auto d = replace(b, std::vector<std::pair<int, E>>{});
  EXPECT_EQ(d, b);
  EXPECT_FALSE(d.bytes().sameStorage(b.bytes()));
}

TYPED_TEST(UnboxedFamily, IndexErrorsNameOffsetAndCount) {
  using E = TypeParam;
  using M = STUArray<int, E>;
  M m = MArray<M>::newArray_({0, 2});
  // A record whose count is below what the bounds say: the offset check
  // uses the count, not the bounds.
  M short_(0, 4, 3, m.bytes());
  // Index 4 passes the bounds 0 to 4, but its offset 4 is not below the count 3. Only this second
  // check keeps the access inside the three elements of m.
  EXPECT_EQ(errorText([&] { readArray(short_, 4); }), "Error in array index; 4 not in range [0..3)");
  EXPECT_EQ(errorText([&] { writeArray(short_, 3, E{}); }), "Error in array index; 3 not in range [0..3)");
  EXPECT_THROW(readArray(m, 3), Error);  // outside the bounds: the index class refuses first
  EXPECT_THROW(readArray(m, -1), Error);
  const auto e = unsafeFreezeSTUArray(MArray<STUArray<int, E>>::newArray_({1, 0}));
  // The bounds 0 to 0 admit index 0 while the count is 0, so the offset check has to refuse it.
  UArray<int, E> zero(0, 0, 0, e.bytes());
  EXPECT_EQ(errorText([&] { at(zero, 0); }), "Error in array index; 0 not in range [0..0)");
}

// The checked index at the edges of the index type, where i - lower wraps
// around, and with a count above what the bounds hold: the bounds refuse first.
TEST(CheckedIndex, EdgesOfTheIndexType) {
  // The ranges built from these limits touch the ends of their types, where neither i - lower nor
  // upper + 1 can be trusted without care.
  constexpr auto lo = std::numeric_limits<std::int64_t>::min(), hi = std::numeric_limits<std::int64_t>::max();
  constexpr auto uhi = std::numeric_limits<std::uint64_t>::max();
  const std::string outside = "Ix: index out of range";
  const auto top = listArray<UArray<std::int64_t, std::int32_t>>({hi - 1, hi}, {1, 2});
  const auto bottom = listArray<UArray<std::int64_t, std::int32_t>>({lo, lo + 1}, {3, 4});
  const auto utop = listArray<UArray<std::uint64_t, std::int32_t>>({uhi - 1, uhi}, {5, 6});
  EXPECT_EQ(at(top, hi), 2);
  EXPECT_EQ(at(bottom, lo), 3);
  EXPECT_EQ(at(utop, uhi), 6);
  // lo - (hi - 1) wraps to 2 in 64 bits, which looks like an ordinary small offset. Comparing the
  // index with the bounds gives the right answer, and the text proves that this check spoke.
  EXPECT_EQ(errorText([&] { at(top, lo); }), outside);
  EXPECT_EQ(errorText([&] { at(top, lo + 1); }), outside);
  EXPECT_EQ(errorText([&] { at(bottom, hi); }), outside);
  EXPECT_EQ(errorText([&] { at(utop, 0); }), outside);
  // One below the lower bound: the unsigned difference wraps to the largest value instead of -1.
  EXPECT_EQ(errorText([&] { at(utop, uhi - 2); }), outside);
  using M = STUArray<int, std::int64_t>;
  const M four = MArray<M>::newArray_({0, 3});
  const M wide(0, 1, 4, four.bytes());  // count 4, bounds of 2
  // Offset 2 is below the count 4, so the offset check alone would let this through. The bounds 0
  // to 1 refuse it first.
  EXPECT_EQ(errorText([&] { readArray(wide, 2); }), outside);
  EXPECT_EQ(errorText([&] { writeArray(wide, -1, 0); }), outside);
  const auto chars = listArray<UArray<char32_t, std::int64_t>>({U'a', U'c'}, {7, 8, 9});
  EXPECT_EQ(at(chars, U'c'), 9);
  EXPECT_EQ(errorText([&] { at(chars, U'd'); }), outside);
}

// ---- layout and encodings ------------------------------------------------------

TEST(UnboxedLayout, ByteSizesPerWidth) {
  // std::function lets the byteSize functions of different element types stand in one table.
  struct Case {
    std::int64_t n;
    std::function<std::int64_t(std::int64_t)> bytes;
    std::int64_t want;
  };
  // Booleans take one bit each, rounded up to whole bytes: 10 need 2 bytes, 3 need 1 and 0 need
  // none. The other types take count times width.
  const Case cases[] = {
      {10, Unboxed<bool>::byteSize, 2},      {0, Unboxed<bool>::byteSize, 0},
      {3, Unboxed<bool>::byteSize, 1},       {3, Unboxed<char32_t>::byteSize, 12},
      {5, Unboxed<std::int16_t>::byteSize, 10}, {5, Unboxed<double>::byteSize, 40},
      {7, Unboxed<std::uint8_t>::byteSize, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bytes(c.n), c.want) << c.n;
  EXPECT_EQ(bOOL_SCALE(0), 0);
  EXPECT_EQ(bOOL_SCALE(1), 1);
  EXPECT_EQ(bOOL_SCALE(8), 1);
  EXPECT_EQ(bOOL_SCALE(9), 2);
  // Adding 7 before dividing by 8 would overflow a signed 64-bit integer here. The rounded-up
  // result is 2^60.
  EXPECT_EQ(bOOL_SCALE(std::numeric_limits<std::int64_t>::max()), std::int64_t{1} << 60);
  // Bit 65 is 64 + 1, so it lies in word 1 at bit 1, and its mask is 2.
  EXPECT_EQ(bOOL_INDEX(65), 1);
  EXPECT_EQ(bOOL_BIT(65), 2u);
  EXPECT_EQ(bOOL_NOT_BIT(65), ~std::uint64_t{2});
}

TEST(UnboxedLayout, PackedBooleans) {
  using M = STUArray<int, bool>;
  M m = MArray<M>::newArray_({0, 199});
  writeArray(m, 65, true);
  std::uint64_t w1;
  // memcpy reads bytes 8 to 15 as one word without breaking the aliasing or alignment rules. The
  // 200 booleans take 25 bytes, so the read stays inside.
  std::memcpy(&w1, m.bytes().data() + 8, 8);
  EXPECT_EQ(w1, 2u);
  // The lowest byte of the word comes first, so the same bit also shows as 2 in byte 8.
  EXPECT_EQ(static_cast<unsigned>(m.bytes().data()[8]), 2u);
  EXPECT_FALSE(readArray(m, 64));
  EXPECT_FALSE(readArray(m, 66));
  writeArray(m, 64, true);
  // Clearing a bit must change that bit alone: element 64 shares the word and has to stay true.
  writeArray(m, 65, false);
  EXPECT_TRUE(readArray(m, 64));
  EXPECT_FALSE(readArray(m, 65));
  // Ten elements filled with True: two bytes of 0xFF; with False two zero bytes.
  M t = MArray<M>::newArray({1, 10}, true);
  EXPECT_EQ(t.bytes().size(), 2);
  EXPECT_EQ(static_cast<unsigned>(t.bytes().data()[0]), 0xFFu);
  // Only two bits of this byte belong to elements, but the fill works on whole bytes and sets the
  // spare bits too.
  EXPECT_EQ(static_cast<unsigned>(t.bytes().data()[1]), 0xFFu);
  M f = MArray<M>::newArray({1, 10}, false);
  EXPECT_EQ(static_cast<unsigned>(f.bytes().data()[1]), 0u);
  // One element: one byte recorded, the word behind it usable.
  M one = MArray<M>::newArray_({0, 0});
  EXPECT_EQ(one.bytes().size(), 1);
  writeArray(one, 0, true);
  EXPECT_TRUE(readArray(one, 0));
  // Three elements: setting element 2 sets bit 2 of word 0 only.
  M three = MArray<M>::newArray_({0, 2});
  writeArray(three, 2, true);
  // Bit 2 has the value 4. A write that touched its neighbours would give another number.
  EXPECT_EQ(static_cast<unsigned>(three.bytes().data()[0]), 4u);
}

TEST(UnboxedLayout, ValuesAreStoredBitForBit) {
  auto m8 = MArray<STUArray<int, std::int8_t>>::newArray({0, 3}, -1);
  EXPECT_EQ(static_cast<unsigned>(m8.bytes().data()[0]), 0xFFu);
  // The cast does not convert the value: the byte 0xFF that means -1 as int8_t reads as 255 as
  // uint8_t.
  EXPECT_EQ(readArray(castSTUArray<std::uint8_t>(m8), 0), 255);
  auto mf = MArray<STUArray<int, float>>::newArray({0, 1}, -0.0f);
  // -0.0f compares equal to 0.0f, so only the sign bit shows that the fill kept it.
  EXPECT_TRUE(std::signbit(readArray(mf, 1)));
  // A NaN is unequal to itself, and its low bits are easily lost in a conversion. The check below
  // therefore compares bit patterns and not floats.
  const float nan = std::bit_cast<float>(0x7FC01234u);
  writeArray(mf, 0, nan);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(readArray(mf, 0)), 0x7FC01234u);
  // U+10FFFF is the largest code point. It is stored as a plain 32-bit number, which the raw read
  // below confirms.
  auto mc = MArray<STUArray<int, char32_t>>::newArray({0, 0}, U'\U0010FFFF');
  EXPECT_EQ(readArray(mc, 0), U'\U0010FFFF');
  std::uint32_t raw;
  std::memcpy(&raw, mc.bytes().data(), 4);
  EXPECT_EQ(raw, 0x10FFFFu);
  // The smallest int16_t has no positive counterpart, so a fill that went through a negation or an
  // unsigned value would have to restore it exactly.
  auto m16 = MArray<STUArray<int, std::int16_t>>::newArray({0, 0}, -32768);
  EXPECT_EQ(readArray(m16, 0), -32768);
  auto m32 = MArray<STUArray<int, std::int32_t>>::newArray({0, 2}, 0);
  writeArray(m32, 1, 0x01020304);
  EXPECT_EQ(static_cast<unsigned>(m32.bytes().data()[4]), 4u);  // little-endian at byte 4*k
}

TEST(UnboxedLayout, MutableEqualityIsStorageIdentity) {
  using M = STUArray<int, std::int32_t>;
  M a = MArray<M>::newArray({0, 3}, 1);
  M b = MArray<M>::newArray({0, 3}, 1);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == castSTUArray<std::int32_t>(a));
  // This record has other bounds and another count, yet it equals a because only the storage is
  // compared.
  EXPECT_TRUE(a == M(1, 2, 2, a.bytes()));
  // Copying the array object copies no elements: c and a refer to the same storage.
  M c = a;
  EXPECT_TRUE(a == c);
}

// ---- size arithmetic ------------------------------------------------------------

TEST(SafeScale, GuardsAtEachWidth) {
  // The limit is the largest count whose byte size still fits in a signed 64-bit integer. The text
  // is what one element more must produce.
  struct Case {
    std::function<std::int64_t(std::int64_t)> bytes;
    std::int64_t limit;
    const char* text;
  };
  // For scale 2 the limit is 2^62 - 1, which gives 2^63 - 2 bytes. The next count, 2^62, would
  // need 2^63, one more than the largest value.
  const Case cases[] = {
      {Unboxed<std::int16_t>::byteSize, 0x3FFFFFFFFFFFFFFF,
       "Data.Array.Base.safe_scale: Overflow; scale: 2, n: 4611686018427387904"},
      {Unboxed<float>::byteSize, 0x1FFFFFFFFFFFFFFF,
       "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693952"},
      {Unboxed<std::int64_t>::byteSize, 0x0FFFFFFFFFFFFFFF,
       "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 1152921504606846976"},
      {dOUBLE_SCALE, 0x0FFFFFFFFFFFFFFF, "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 1152921504606846976"},
      {fLOAT_SCALE, 0x1FFFFFFFFFFFFFFF, "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693952"},
  };
  for (const auto& c : cases) {
    // Only the size is computed here and nothing is allocated, so such huge counts cost nothing.
    EXPECT_NO_THROW(c.bytes(c.limit));
    EXPECT_EQ(errorText([&] { c.bytes(c.limit + 1); }), c.text);
  }
  // At one byte per element the size equals the count, so even the largest count must pass
  // unchanged.
  EXPECT_EQ(Unboxed<std::uint8_t>::byteSize(std::numeric_limits<std::int64_t>::max()),
            std::numeric_limits<std::int64_t>::max());
  // This function only raises the error and does not test n: 5 * 8 would fit, but it throws all
  // the same.
  EXPECT_EQ(errorText([] { safe_scale_overflow_8(5); }), "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 5");
}

TEST(SafeScale, GeneralScale) {
  // The division rounds down, so top * 3 still fits and (top + 1) * 3 is the first product that
  // does not.
  const std::int64_t top = std::numeric_limits<std::int64_t>::max() / 3;
  EXPECT_EQ(safe_scale(3, top), top * 3);
  EXPECT_EQ(errorText([&] { safe_scale(3, top + 1); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 3, n: " + std::to_string(top + 1));
  // The product -10 would fit, but a negative scale is refused. A negative count with a positive
  // scale, as in the next check, goes through.
  EXPECT_EQ(errorText([] { safe_scale(-2, 5); }), "Data.Array.Base.safe_scale: Overflow; scale: -2, n: 5");
  EXPECT_EQ(safe_scale(4, -3), -12);
  // A scale of 0 must give 0. A limit found by dividing by the scale has to keep this case apart.
  EXPECT_EQ(safe_scale(0, 5), 0);
}

TEST(SafeScale, ErrorsCarryTheCallSite) {
  try {
    safe_scale_overflow_4(1);
    // FAIL leaves the test at once when nothing was thrown. The try block is needed because the
    // checks below look into the error object.
    FAIL();
  } catch (const Error& e) {
    // ASSERT and not EXPECT, because the lines below read the optional and must not run when it is
    // empty.
    ASSERT_TRUE(e.callSite().has_value());
    EXPECT_EQ(e.callSite()->function, "error");
    EXPECT_EQ(e.callSite()->package, "crandel-0.5.4.0");
    EXPECT_EQ(e.callSite()->module, "Data.Array.Base");
    EXPECT_EQ(e.callSite()->file, "libraries/crandel/Data/Array/Base");
  }
}

TYPED_TEST(UnboxedFamily, AccumulationAndCopiesKeepTheEncoding) {
  using E = TypeParam;
  using A = UArray<int, E>;
  using M = STUArray<int, E>;
  // The combining function sees the current element first; list order decides.
  const auto keepNew = [](E, E v) { return v; };
  // With keepOld the new values are dropped, so the result stays at the initial value. Swapped
  // arguments would make it act like keepNew.
  const auto keepOld = [](E old, E) { return old; };
  // Index 1 comes twice, with sample(4) before sample(5), so keepNew must end with sample(5).
  // Indices 0 and 2 are not listed and keep their starting value.
  const std::vector<std::pair<int, E>> ps{{1, sample<E>(4)}, {1, sample<E>(5)}, {3, sample<E>(6)}};
  const auto a = accumArray<A>(keepNew, sample<E>(1), {0, 3}, ps);
  EXPECT_EQ(elems(a), (std::vector<E>{sample<E>(1), sample<E>(5), sample<E>(1), sample<E>(6)}));
  const auto b = accumArray<A>(keepOld, sample<E>(2), {0, 3}, ps);
  EXPECT_EQ(elems(b), std::vector<E>(4, sample<E>(2)));
  // accum starts from the elements of b instead of one initial value. The check after the next
  // confirms that b itself did not change.
  const auto c = accum(keepNew, b, ps);
  EXPECT_EQ(elems(c), (std::vector<E>{sample<E>(2), sample<E>(5), sample<E>(2), sample<E>(6)}));
  EXPECT_EQ(elems(b), std::vector<E>(4, sample<E>(2)));
  EXPECT_EQ(accumArray<A>(keepNew, sample<E>(1), {1, 0}, std::vector<std::pair<int, E>>{}).count(), 0);
  // Copies: thaw, write, freeze leaves the source alone and keeps bounds.
  M m = thawSTUArray(a);
  // sample(9) differs from the stored sample(1) for every type, booleans included, so a write that
  // reached a would be noticed.
  writeArray(m, 0, sample<E>(9));
  const auto f = freezeSTUArray(m);
  EXPECT_EQ(at(f, 0), sample<E>(9));
  EXPECT_EQ(at(a, 0), sample<E>(1));
  EXPECT_EQ(f.bounds(), a.bounds());
  EXPECT_EQ(f.bytes().size(), a.bytes().size());
  // The general freeze and thaw must give the same contents as the versions made for STUArray.
  EXPECT_EQ(freeze<A>(m), f);
  EXPECT_EQ(getElems(thaw<M>(f)), elems(f));
}

}  // namespace unboxed_test
