// Handle transfer through real files, and arrays in pinned memory.
#include <Data/Array/IO.hpp>
#include <Data/Array/Storable.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace i_o_test {

using namespace Data::Array::Base;
using namespace Data::Array::IO;
using namespace Data::Array::Storable;

namespace {

// The tag keeps the paths of different tests apart, so two tests must not use the same one. The
// seed does not change between calls within a test, so only the tag tells such paths apart.
std::string tempPath(const char* tag) {
  return (std::filesystem::temp_directory_path() / (std::string("crandel_io_") + tag + "_" +
                                                    std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
      .string();
}

}  // namespace

TEST(HandleTransfer, RoundTripsThroughAFile) {
  using B = IOUArray<int, std::uint8_t>;
  const std::string path = tempPath("roundtrip");
  // The lower bound is 100, so an index and its offset in the storage differ by 100. A transfer
  // that mixed up the two would show in the values read back.
  B out = MArray<B>::newArray_({100, 199});
  for (int i = 100; i <= 199; ++i) writeArray(out, i, static_cast<std::uint8_t>(i * 7));
  {
    auto h = platform::Handle::open(path, platform::IOMode::Write);
    hPutArray(h, out, 100);
    // A transfer begins at the array's first element, not where the last one stopped. Elements 100
    // to 109 are therefore written a second time and the file grows to 110 bytes.
    hPutArray(h, out, 10);
  }
  // The filler 0xEE marks elements that the short read must leave alone. It is checked below for
  // offsets 110 to 149.
  B in = MArray<B>::newArray({0, 149}, 0xEE);
  {
    auto h = platform::Handle::open(path, platform::IOMode::Read);
    EXPECT_EQ(hGetArray(h, in, 150), 110);  // short read at the end of the file
    EXPECT_EQ(hGetArray(h, in, 5), 0);
  }
  // File byte k comes from element k + 100. For k = 0 that is 100 * 7 = 700, which is 188 after
  // the cast to eight bits.
  for (int k = 0; k < 100; ++k) EXPECT_EQ(readArray(in, k), static_cast<std::uint8_t>((k + 100) * 7)) << k;
  // The second write starts at file byte 100 with element 100 again, so here k is itself the
  // source index: byte 100 holds 188, just like byte 0.
  for (int k = 100; k < 110; ++k) EXPECT_EQ(readArray(in, k), static_cast<std::uint8_t>((k + 0) * 7)) << k;
  for (int k = 110; k < 150; ++k) EXPECT_EQ(readArray(in, k), 0xEE) << k;
  std::filesystem::remove(path);
}

TEST(HandleTransfer, IllegalBufferSizes) {
  using B = IOUArray<int, std::uint8_t>;
  B a = MArray<B>::newArray({0, 15}, 1);
  const std::string path = tempPath("sizes");
  // The handle is open for writing only, yet the hGetArray cases expect InvalidArgument with the
  // buffer size text. The count must therefore be checked before the handle's mode.
  auto h = platform::Handle::open(path, platform::IOMode::Write);
  struct Case {
    bool get;
    std::int64_t count;
    const char* location;
    const char* description;
  };
  // The array holds 16 elements, so 17 is the first count that is too large. The text puts
  // negative counts in parentheses and leaves positive ones bare.
  const Case cases[] = {
      {true, 17, "hGetArray", "illegal buffer size 17"},
      {false, 17, "hPutArray", "illegal buffer size 17"},
      {true, -5, "hGetArray", "illegal buffer size (-5)"},
      {false, -1, "hPutArray", "illegal buffer size (-1)"},
  };
  for (const auto& c : cases) {
    try {
      if (c.get)
        hGetArray(h, a, c.count);
      else
        hPutArray(h, a, c.count);
      // Reached only when the call did not throw. ADD_FAILURE records that and lets the remaining
      // cases run.
      ADD_FAILURE() << c.count;
    } catch (const platform::IOError& e) {
      EXPECT_EQ(e.kind(), platform::IOErrorType::InvalidArgument);
      EXPECT_EQ(e.location(), c.location);
      EXPECT_EQ(e.description(), c.description);
      // The error names the path through its handle, while the filename and the errno value stay
      // empty, because no system call has failed.
      EXPECT_EQ(e.handle(), path);
      EXPECT_FALSE(e.errnum().has_value());
      EXPECT_FALSE(e.filename().has_value());
    }
  }
  h.close();
  // A count of 0 does not touch the handle, even a closed one.
  EXPECT_EQ(hGetArray(h, a, 0), 0);
  EXPECT_NO_THROW(hPutArray(h, a, 0));
  // The count 1 is legal for 16 elements, so this error comes from the closed handle and not from
  // the size check.
  EXPECT_THROW(hPutArray(h, a, 1), platform::IOError);
  std::filesystem::remove(path);
}

TEST(IOUArrays, ConversionsAndCasts) {
  using B = IOUArray<int, std::uint8_t>;
  B a = MArray<B>::newArray({0, 15}, 1);
  B b = MArray<B>::newArray({0, 15}, 1);
  // Equality of mutable arrays means the same storage. Two arrays with equal contents differ,
  // while a cast of the array equals the array itself.
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == castIOUArray<std::uint8_t>(a));
  // The cast looks at the same 16 bytes as 64-bit elements, which leaves 16 / 8 = 2 of them, each
  // made of eight bytes of 1.
  const auto w = castIOUArray<std::uint64_t>(a);
  EXPECT_EQ(getNumElements(w), 2);
  EXPECT_EQ(readArray(w, 1), 0x0101010101010101u);
  const auto frozen = freezeIOUArray(a);
  // freezeIOUArray copies, but unsafeFreezeIOUArray keeps the storage of the mutable array. The
  // write of 9 below therefore shows in shared and not in frozen.
  const auto shared = unsafeFreezeIOUArray(a);
  writeArray(a, 0, 9);
  EXPECT_EQ(at(frozen, 0), 1);
  EXPECT_EQ(at(shared, 0), 9);
  // The same split holds in the other direction: t is a copy, while ut writes straight into
  // frozen. After unsafeThawIOUArray a write changes an array that is otherwise immutable.
  B t = thawIOUArray(frozen), ut = unsafeThawIOUArray(frozen);
  writeArray(t, 1, 5);
  EXPECT_EQ(at(frozen, 1), 1);
  writeArray(ut, 1, 5);
  EXPECT_EQ(at(frozen, 1), 5);
}

TEST(StorableArrays, PointerAndElementsAgree) {
  using S = StorableArray<int, double>;
  S a = MArray<S>::newArray({1, 10}, 1.5);
  EXPECT_EQ(getElems(a), std::vector<double>(10, 1.5));
  writeArray(a, 4, 2.5);  // offset 3
  EXPECT_EQ(withStorableArray(a, [](double* p) { return platform::Storable<double>::peekElemOff(p, 3); }), 2.5);
  // The raw pointer knows nothing of the bounds: p[0] is the element at the lower bound, index 1.
  withStorableArray(a, [](double* p) { p[0] = -1; });
  EXPECT_EQ(readArray(a, 1), -1);
  touchStorableArray(a);
  S e = MArray<S>::newArray({1, 0}, 0);
  EXPECT_EQ(getNumElements(e), 0);
  EXPECT_EQ(getNumElements(MArray<S>::newArray_({0, 3})), 4);
  // Memory the caller owns, seen as an array.
  auto fp = platform::mallocForeignPtrBytes<std::int32_t>(16);
  for (int k = 0; k < 4; ++k) fp.get()[k] = k * 10;
  const auto v = unsafeForeignPtrToStorableArray(fp, Bounds<int>{5, 8});
  EXPECT_EQ(getElems(v), (std::vector<std::int32_t>{0, 10, 20, 30}));
  // Index 8 is offset 8 - 5 = 3. The array works on the caller's memory without a copy, so fp sees
  // the new value.
  writeArray(v, 8, 99);
  EXPECT_EQ(fp.get()[3], 99);
  EXPECT_EQ(getNumElements(unsafeForeignPtrToStorableArray(fp, Bounds<int>{1, 0})), 0);
  // The bounds hold 2^61 + 1 doubles, or 2^64 + 8 bytes. In 64 bits that would wrap to 8, so the
  // size must be refused before anything is allocated.
  EXPECT_THROW((MArray<StorableArray<std::int64_t, double>>::newArray_({0, std::int64_t{1} << 61})), platform::Error);
}

}  // namespace i_o_test
