/*
 * Tests the three byte string types: strict slices that share a block, lazy chains of chunks, and
 * short strings that hold their bytes in a padded block of their own. The strict tests follow data
 * pointers and owners to see when storage is shared, kept or dropped. The lazy ones count how many
 * chunks a source had to make, and the short ones read the padding after the last byte. Later
 * tests run the monoid operations over all three types and check that oversized repetitions are
 * refused.
 */
#include <platform/ByteString.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/ShortByteString.hpp>

#include <suite_test/ErrorText.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace byte_string_test {

using namespace platform;
using suite_test::errorText;

namespace {
// Packs each text as a chunk of its own, so a test can choose the boundaries; empty texts are
// passed on as they are.
LazyByteString lazyOf(std::initializer_list<std::string_view> chunks) {
  std::vector<ByteString> cs;
  for (auto c : chunks) cs.push_back(ByteString::pack(c));
  return LazyByteString::fromChunks(cs);
}
std::vector<std::string> chunkTexts(const LazyByteString& l) {
  std::vector<std::string> out;
  for (const auto& c : l.toChunks()) out.emplace_back(c.view());
  return out;
}
// An endless source: chunk "xy" again and again, each made on demand.
LazyByteString endless(std::shared_ptr<std::atomic<int>> made) {
  // The inner call to endless only sets up another deferred source, so forcing one chunk raises
  // the counter by one and does not recurse further.
  return LazyByteString::defer([made] {
    ++*made;
    return LazyByteString::chunk(ByteString::pack("xy"), endless(made));
  });
}
}  // namespace

TEST(ByteString, SlicesAndWrappingShareStorage) {
  auto fp = mallocForeignPtrBytes<std::uint8_t>(16);
  for (int i = 0; i < 16; ++i) fp.get()[i] = static_cast<std::uint8_t>('a' + i);
  // Offset 2 and length 10 within the letters 'a' to 'p'. Dropping 3 more and taking 4 gives
  // "fghi", which starts 5 bytes into the block; no step copies any bytes.
  ByteString s = ByteString::fromForeignPtr(fp, 2, 10);  // "cdefghijkl"
  EXPECT_EQ(s.data(), fp.get() + 2);
  EXPECT_EQ(s.owner(), fp.owner());
  ByteString t = s.drop(3).take(4);
  EXPECT_EQ(t.view(), "fghi");
  EXPECT_EQ(t.data(), s.data() + 3);
  auto [a, b] = s.splitAt(4);
  EXPECT_EQ(a.data(), s.data());
  EXPECT_EQ(b.data(), s.data() + 4);
  auto u = s.uncons();
  ASSERT_TRUE(u);
  EXPECT_EQ(u->first, 'c');
  EXPECT_EQ(u->second.data(), s.data() + 1);
  // The slice keeps the block alive after every other holder is gone.
  ByteString kept = t;
  fp = {};
  s = {};
  EXPECT_EQ(kept.view(), "fghi");
}

TEST(ByteString, CountsClampAndErrorsAreClear) {
  ByteString s = ByteString::pack("abc");
  struct Case { std::int64_t k; const char* take; const char* drop; };
  // A count below zero acts as zero and one beyond the length acts as the length, so take and drop
  // with the same count always split the string in two.
  for (Case c : {Case{-5, "", "abc"}, {0, "", "abc"}, {2, "ab", "c"}, {3, "abc", ""}, {INT64_MAX, "abc", ""}}) {
    EXPECT_EQ(s.take(c.k).view(), c.take) << c.k;
    EXPECT_EQ(s.drop(c.k).view(), c.drop) << c.k;
  }
  EXPECT_FALSE(ByteString().uncons());
  // Index 3 is the first one outside a string of length 3.
  EXPECT_EQ(errorText([&] { s.index(3); }), "index: index 3 outside a byte string of length 3");
  auto fp = mallocForeignPtrBytes<std::uint8_t>(4);
  // Offset 2 plus length 3 reaches 5, one past the 4-byte block.
  EXPECT_EQ(errorText([&] { ByteString::fromForeignPtr(fp, 2, 3); }),
            "ByteString.fromForeignPtr: slice outside the block");
  EXPECT_EQ(errorText([] { ByteString::create(-1, [](std::uint8_t*) {}); }),
            "mallocForeignPtrBytes: size must be >= 0");
  // The fill function reports 1 of the 10 bytes as used, and that becomes the length.
  ByteString part = ByteString::createUpTo(10, [](std::uint8_t* p) { p[0] = 'z'; return 1; });
  EXPECT_EQ(part.view(), "z");
}

// A created block lives as long as its last slice, and nothing written
// means the empty string, with no block kept.
TEST(ByteString, CreatedBlocksAndTheirOwners) {
  // The string that create returns is a temporary; the slice alone keeps its block alive for the
  // check below.
  ByteString tail = ByteString::create(5, [](std::uint8_t* p) { std::memcpy(p, "hello", 5); }).drop(3);
  EXPECT_EQ(tail.view(), "lo");
  EXPECT_NE(tail.owner(), nullptr);
  for (const ByteString& e : {ByteString::create(0, [](std::uint8_t*) {}),
                              ByteString::createUpTo(8, [](std::uint8_t*) { return std::int64_t{0}; })}) {
    EXPECT_TRUE(e.null());
    EXPECT_EQ(e.owner(), nullptr);
    EXPECT_EQ(e.data(), nullptr);
  }
  // The two values just outside the permitted range of 0 to 8.
  for (std::int64_t bad : {std::int64_t{-1}, std::int64_t{9}})
    EXPECT_EQ(errorText([bad] { ByteString::createUpTo(8, [bad](std::uint8_t*) { return bad; }); }),
              "ByteString.createUpTo: fill reported a length outside the buffer")
        << bad;
  // An exception from the fill function reaches the caller unchanged.
  EXPECT_THROW(ByteString::create(4, [](std::uint8_t*) { throw std::runtime_error("fill failed"); }),
               std::runtime_error);
}

// Small strings made on one thread and freed on another, before and after
// the thread that made them has ended; the bytes stay intact throughout.
TEST(ByteString, CreatedBlocksPassBetweenThreads) {
  // Lengths run from 20 to 79 and the letter changes with i, so blocks of different sizes are
  // mixed and a block reused too early would show wrong letters.
  auto make = [](int i) {
    return ByteString::create(20 + i % 60, [i](std::uint8_t* p) { std::memset(p, 'a' + i % 26, 20 + i % 60); });
  };
  auto intact = [](const ByteString& s, int i) {
    return s.length() == 20 + i % 60 && s.view().find_first_not_of(static_cast<char>('a' + i % 26)) == std::string_view::npos;
  };
  std::vector<ByteString> fromThread;
  // Joining at once means that the vectors are never touched by two threads at a time; only the
  // blocks pass from one thread to the other.
  std::thread([&] {
    for (int i = 0; i < 200; ++i) fromThread.push_back(make(i));
    fromThread.resize(100);  // some freed on the making thread, the rest below
  }).join();
  std::vector<ByteString> fromMain;
  for (int i = 0; i < 200; ++i) fromMain.push_back(make(i));
  std::thread([&] {
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(intact(fromThread[i], i)) << i;
    // Frees 150 strings on a thread that did not make them.
    fromMain.resize(50);
    // Adds a second run of 0 to 99 behind the first hundred, which is why the last check below
    // uses i % 100.
    for (int i = 0; i < 100; ++i) fromThread.push_back(make(i));
  }).join();
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(intact(fromMain[i], i)) << i;
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(intact(fromThread[i], i % 100)) << i;
}

TEST(ByteString, OrderEqualityAndPrinting) {
  auto p = [](std::string_view s) { return ByteString::pack(s); };
  EXPECT_LT(p("a"), p("aa"));
  EXPECT_LT(p("aa"), p("b"));
  // As a signed char 0xC3 would be negative and sort before 'z'.
  EXPECT_LT(p("z"), p("\xC3"));  // bytes compare unsigned
  EXPECT_EQ(p("abc").drop(1), p("bc"));
  EXPECT_EQ(append(p("ab"), p("cd")), p("abcd"));
  EXPECT_EQ(ByteString::concat({p(""), p("x"), p(""), p("yz")}), p("xyz"));
  // Quotes and newlines are escaped, and a byte outside ASCII is shown by its decimal value: 0xC8
  // is 200.
  EXPECT_EQ(show(p(std::string_view("a\"\n\xC8", 4))), "\"a\\\"\\n\\200\"");
  EXPECT_EQ(show(ByteString()), "\"\"");
}

TEST(LazyByteString, ChunksStepAsTheirConcatenation) {
  // The same three bytes in three layouts, with empty chunks at the start, middle and end of the
  // last one. Stepping, equality, length and printing must not depend on the layout.
  for (auto l : {lazyOf({"a", "bc"}), lazyOf({"abc"}), lazyOf({"", "a", "", "bc", ""})}) {
    std::string seen;
    LazyByteString cur = l;
    while (auto u = cur.uncons()) {
      seen += static_cast<char>(u->first);
      cur = u->second;
    }
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(l, lazyOf({"abc"}));
    EXPECT_EQ(l.length(), 3);
    EXPECT_EQ(show(l), "\"abc\"");
  }
  // Empty chunks are dropped; boundaries are kept.
  EXPECT_EQ(chunkTexts(lazyOf({"", "a", "", "bc"})), (std::vector<std::string>{"a", "bc"}));
  // Dropping 1 cuts into the first chunk and leaves "b", "cd", "e"; taking 3 then ends exactly at
  // a boundary.
  EXPECT_EQ(chunkTexts(lazyOf({"ab", "cd", "e"}).drop(1).take(3)), (std::vector<std::string>{"b", "cd"}));
  // Five bytes in chunks of 2 make 2, 2 and 1.
  EXPECT_EQ(chunkTexts(LazyByteString::packChunks(2, {1, 2, 3, 4, 5})).size(), 3u);
  EXPECT_EQ(errorText([] { LazyByteString::packChunks(0, {1}); }), "packChunks: chunk size must be at least 1");
  EXPECT_TRUE(LazyByteString().null());
  // Both begin with "ab", and the second is longer by one byte, so the order follows the joined
  // bytes and not the first chunks.
  EXPECT_LT(lazyOf({"a", "b"}), lazyOf({"ab", "a"}));
}

TEST(LazyByteString, EndlessSourcesAreReadOnlyAsFarAsNeeded) {
  auto made = std::make_shared<std::atomic<int>>(0);
  LazyByteString l = endless(made);
  EXPECT_EQ(*made, 0);
  EXPECT_EQ(l.compareLength(5), Ordering::GT);
  // Two chunks give only 4 bytes, so a third is needed to know that the length is over 5; nothing
  // beyond it is made.
  EXPECT_EQ(*made, 3);
  EXPECT_EQ(l.take(5).toStrict().view(), "xyxyx");
  // Even positions hold 'x' and odd ones 'y', so reading from position 7 starts with 'y'.
  EXPECT_EQ(l.drop(7).take(3).toStrict().view(), "yxy");
  EXPECT_EQ(append(l, LazyByteString()).uncons()->first, 'x');
  EXPECT_EQ(lazyOf({"ab", "c"}).compareLength(3), Ordering::EQ);
  EXPECT_EQ(lazyOf({"ab", "c"}).compareLength(4), Ordering::LT);
}

TEST(LazyByteString, LongChainsAreReleasedWithoutDeepRecursion) {
  std::vector<ByteString> cs(200000, ByteString::pack("q"));
  LazyByteString l = LazyByteString::fromChunks(cs);
  EXPECT_EQ(l.length(), 200000);
  // Drops the chain of 200000 chunks in one assignment; releasing each chunk from within the
  // release of the one before would need a stack as deep as the chain.
  l = {};
}

TEST(ShortByteString, LastWordReadsStayInsideForEveryLength) {
  for (std::int64_t n = 0; n <= 64; ++n) {
    auto s = ShortByteString::create(n, [n](std::uint8_t* p) { std::memset(p, 0x41, n); });
    ASSERT_EQ(s.length(), n);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s.data()) % 8, 0u) << n;
    // Start of the 8-byte word that holds the last byte: for n = 9 it is offset 8, for n = 8 it is
    // offset 0. The empty string reads its single word of storage.
    const std::uint8_t* last = s.data() + (n == 0 ? 0 : (n - 1) / 8 * 8);
    std::uint64_t w;
    std::memcpy(&w, last, 8);  // sanitizers catch a read past the block
    const int live = n == 0 ? 0 : static_cast<int>((n - 1) % 8 + 1);
    // Covers the bytes in use, which are the low ones on a little-endian machine: n = 9 leaves one
    // live byte and the mask 0xFF. Eight live bytes are handled apart, because shifting a 64-bit
    // value by 64 is undefined.
    const std::uint64_t mask = live == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * live)) - 1;
    EXPECT_EQ(w & ~mask, 0u) << n;  // bytes past the end read as zero
    // A decoder trusting a lead byte at the end reads up to 3 bytes past it.
    for (std::int64_t k = n; n > 0 && k < n + detail::kShortPadding; ++k) EXPECT_EQ(s.data()[k], 0) << n << " " << k;
  }
}

// A length no block can hold is refused before anything is allocated.
TEST(ShortByteString, LengthsNoBlockHoldsThrowBadAlloc) {
  // The fill function records a failure if it is ever called, so the test also shows that the
  // refusal comes before any filling.
  for (std::int64_t n : {INT64_MAX, INT64_MAX - 7, INT64_MAX - 8, detail::kMaxLength + 1}) {
    EXPECT_THROW(ShortByteString::create(n, [](std::uint8_t*) { ADD_FAILURE(); }), std::bad_alloc) << n;
    EXPECT_THROW(ByteString::create(n, [](std::uint8_t*) { ADD_FAILURE(); }), std::bad_alloc) << n;
  }
}

TEST(ShortByteString, EmptyIsSharedAndCopiesConvert) {
  // Three ways to an empty string. They must end in the same block, which sameArray checks by
  // identity and not by content.
  ShortByteString e1, e2 = ShortByteString::pack(""), e3 = ShortByteString::create(0, [](std::uint8_t*) {});
  EXPECT_TRUE(sameArray(e1, e2));
  EXPECT_TRUE(sameArray(e1, e3));
  EXPECT_TRUE(sameArray(e1, append(e1, e2)));
  auto s = ShortByteString::pack("ab");
  auto t = append(s, ShortByteString::pack("c"));
  EXPECT_EQ(t.view(), "abc");
  EXPECT_EQ(ShortByteString::concat({s, e1, s}).view(), "abab");
  ByteString b = t.toByteString();
  EXPECT_EQ(b.view(), "abc");
  // The source is a slice that starts inside its block, so the conversion must respect the offset.
  EXPECT_EQ(ShortByteString::fromByteString(b.drop(1)), ShortByteString::pack("bc"));
  EXPECT_LT(s, t);
  EXPECT_EQ(show(t), "\"abc\"");
  EXPECT_EQ(errorText([] { ShortByteString::create(-2, [](std::uint8_t*) {}); }), "ShortByteString: negative size -2");
}

TEST(ByteStringMonoids, AppendConcatAndEmptyAgree) {
  auto p = [](std::string_view s) { return ByteString::pack(s); };
  EXPECT_EQ(combine(p("ab"), p("c")), p("abc"));
  EXPECT_EQ(mconcat(std::vector<ByteString>{p("a"), mempty<ByteString>(), p("bc")}), p("abc"));
  // A NonEmpty is given as its first element and the list of the others, and the order is kept.
  EXPECT_EQ(sconcat(NonEmpty<ByteString>{p("x"), {p("y"), p("z")}}), p("xyz"));
  EXPECT_EQ(stimes(3, p("ab")), p("ababab"));
  // Zero repetitions are refused here even though the type has an empty value.
  EXPECT_EQ(errorText([&] { stimes(0, p("ab")); }), kStimesPositive);
  auto sh = ShortByteString::pack("s");
  EXPECT_EQ(stimes(4, sh).view(), "ssss");
  EXPECT_TRUE(sameArray(mempty<ShortByteString>(), ShortByteString()));
  LazyByteString l = mconcat(std::vector<LazyByteString>{LazyByteString::fromStrict(p("a")), {},
                                                          LazyByteString::fromStrict(p("bc"))});
  EXPECT_EQ(chunkTexts(l), (std::vector<std::string>{"a", "bc"}));
}

// Repetition sizes its result before any work: a total past 2^63 - 1 bytes
// fails as replicate fails, one that fits a count but no block throws
// std::bad_alloc; other results and refusals are those of repeated appends.
TEST(ByteStringMonoids, RepetitionSizesItsResultFirst) {
  struct Case { std::int64_t n; std::string_view s; };
  // Each product is too large for a signed 64-bit count: 2^62 * 4 is 2^64, which would wrap to 0,
  // and (INT64_MAX / 3 + 1) * 3 is 2^63 + 1, just past the limit.
  for (Case c : {Case{std::int64_t{1} << 62, "abcd"}, {INT64_MAX, "ab"}, {INT64_MAX / 3 + 1, "xyz"}}) {
    const auto b = ByteString::pack(c.s);
    const auto sh = ShortByteString::pack(c.s);
    EXPECT_EQ(errorText([&] { stimes(c.n, b); }), "replicate: size overflow") << c.n;
    EXPECT_EQ(errorText([&] { stimes(c.n, sh); }), "replicate: size overflow") << c.n;
    EXPECT_EQ(errorText([&] { ByteString::replicate(c.n, b); }), "replicate: size overflow") << c.n;
  }
  // One byte repeated INT64_MAX times has a length that can be counted, so the overflow check
  // passes and the allocation limit refuses it.
  EXPECT_THROW(stimes(INT64_MAX, ByteString::pack("a")), std::bad_alloc);
  EXPECT_THROW(stimes(INT64_MAX, ShortByteString::pack("a")), std::bad_alloc);
  for (std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, INT64_MIN}) {
    EXPECT_EQ(errorText([&] { stimes(n, ByteString::pack("ab")); }), kStimesPositive) << n;
    // The count is checked even when the string is empty and the result could only be empty.
    EXPECT_EQ(errorText([&] { stimes(n, ShortByteString()); }), kStimesPositive) << n;
  }
  // Nothing times a huge count is still nothing, so neither the overflow nor the allocation limit
  // applies.
  EXPECT_TRUE(stimes(std::int64_t{1} << 62, ByteString()).null());
  EXPECT_TRUE(sameArray(stimes(INT64_MAX, ShortByteString()), ShortByteString()));
  const auto one = ByteString::pack("abc");
  EXPECT_EQ(stimes(1, one).data(), one.data());  // the value itself, as before
  // The counts 1 to 9 include powers of two and the numbers between them, compared with a plain
  // loop of appends.
  for (std::int64_t n = 1; n <= 9; ++n) {
    std::string naive;
    for (std::int64_t k = 0; k < n; ++k) naive += "abc";
    EXPECT_EQ(stimes(n, one).view(), naive) << n;
    EXPECT_EQ(stimes(n, ShortByteString::pack("abc")).view(), naive) << n;
    EXPECT_EQ(ByteString::replicate(n, one).view(), naive) << n;
  }
  // Unlike stimes, replicate takes zero and negative counts and returns the empty string.
  EXPECT_TRUE(ByteString::replicate(0, one).null());
  EXPECT_TRUE(ShortByteString::replicate(-3, ShortByteString::pack("x")).null());
}

TEST(ByteString, MovedFromValuesAreEmpty) {
  ByteString a = ByteString::pack("abc");
  ByteString b = std::move(a);
  EXPECT_TRUE(a.null());  // NOLINT(bugprone-use-after-move): the moved-from state is documented
  EXPECT_EQ(a.view(), "");
  ShortByteString s = ShortByteString::pack("abc");
  ShortByteString t = std::move(s);
  EXPECT_TRUE(s.null());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(b.view(), "abc");
  EXPECT_EQ(t.view(), "abc");
}

}  // namespace byte_string_test
