/*
 * Checks the byte and text buffers through their fields as well as their contents, because a
 * needless copy or a wrong in-place write can leave the visible text correct. The recurring
 * pattern is to wrap a string, append to get an owned block, then append again to both the newest
 * and an older value. Further tests cover joining many buffers, slices, printed forms, size
 * overflow and threads that race to extend one value.
 */
#include <Data/Tavick/ByteString/Buffer.hpp>
#include <Data/Tavick/Internal/Compat.hpp>
#include <Data/Tavick/Internal/Fhthagn.hpp>
#include <Data/Tavick/Text/Buffer.hpp>
#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <thread>

namespace buffer_test {

namespace BB = Data::Tavick::ByteString::Buffer;
namespace TB = Data::Tavick::Text::Buffer;
using platform::ByteString;

namespace {

ByteString bs(const char* s) { return ByteString::pack(s); }
// Reads the counter from the first 8 bytes of the block, so it has meaning only for an owned
// buffer (generation above 0); a wrapped one has string bytes there.
std::int64_t counter(const BB::Buffer& b) {
  std::int64_t c;
  std::memcpy(&c, b._fp().get(), 8);
  return c;
}
std::int64_t counter(const TB::Buffer& b) {
  std::int64_t c;
  std::memcpy(&c, b._arr().data(), 8);
  return c;
}
// An owned buffer shows offset 8, just past the counter, and a generation of 1 or more; a wrapped
// one shows generation 0 and a capacity equal to its length.
template <class B>
void expectFields(const B& b, std::int64_t off, std::int64_t len, std::int64_t cap, std::int64_t gen) {
  EXPECT_EQ(b._off(), off);
  EXPECT_EQ(b._len(), len);
  EXPECT_EQ(b._cap(), cap);
  EXPECT_EQ(b._gen(), gen);
}

}  // namespace

TEST(ByteBuffer, CopiesThenExtendsInPlaceAndKeepsOlderValues) {
  const ByteString ab = bs("ab");
  const BB::Buffer b1 = BB::pappend(BB::buffer(ab), bs("cd"));
  // The wrapped "ab" may not be written, so the 4 bytes go to a fresh block with capacity 2 × 4 =
  // 8, which makes 16 bytes with the counter.
  expectFields(b1, 8, 4, 8, 1);
  EXPECT_EQ(b1._fp().blockBytes(), 16u);
  EXPECT_EQ(counter(b1), 1);
  EXPECT_EQ(ab.view(), "ab");

  // Six bytes fit the capacity of 8 and b1 is the newest, so the block stays the same and only the
  // counter and generation move on.
  const BB::Buffer b2 = BB::pappend(b1, bs("ef"));
  expectFields(b2, 8, 6, 8, 2);
  EXPECT_EQ(b2._fp().get(), b1._fp().get());
  EXPECT_EQ(counter(b2), 2);

  const BB::Buffer b3 = BB::pappend(b1, bs("XY"));  // b1 is no longer the newest
  // The counter reads 2 while b1 carries generation 1, so the claim fails although 6 bytes would
  // fit. The copy has capacity 12 and a block of 20 bytes.
  expectFields(b3, 8, 6, 12, 1);
  EXPECT_EQ(b3._fp().blockBytes(), 20u);
  EXPECT_EQ(BB::unbuffer(b3).view(), "abcdXY");
  EXPECT_EQ(BB::unbuffer(b2).view(), "abcdef");
  // The block of b1 now holds "ef" after its end; its own length of 4 keeps those bytes out of
  // view.
  EXPECT_EQ(BB::unbuffer(b1).view(), "abcd");

  const BB::Buffer b4 = BB::pappend(b2, bs("ghi"));  // 9 > 8: copies
  expectFields(b4, 8, 9, 18, 1);
  EXPECT_EQ(BB::unbuffer(b4).view(), "abcdefghi");

  // An empty append to the newest value still raises the counter.
  const BB::Buffer b5 = BB::pappend(b4, ByteString());
  expectFields(b5, 8, 9, 18, 2);
  EXPECT_EQ(counter(b5), 2);
}

TEST(ByteBuffer, WrappedBuffersShareAndAreNeverWritten) {
  const ByteString s = bs("abc");
  const BB::Buffer w = BB::pappend(BB::Buffer(), s);  // mempty has capacity 0
  // Appending to a buffer of capacity 0 just wraps the string, so the data pointer below is the
  // string's own.
  expectFields(w, 0, 3, 3, 0);
  EXPECT_EQ(BB::unbuffer(w).data(), s.data());

  // Even an empty append copies a wrapped buffer, since generation 0 rules out the in-place path:
  // length 3 gives capacity 6.
  const BB::Buffer c = BB::pappend(BB::buffer(s), ByteString());
  expectFields(c, 8, 3, 6, 1);
  EXPECT_NE(BB::unbuffer(c).data(), s.data());
  EXPECT_EQ(s.view(), "abc");
}

TEST(ByteBuffer, MonoidAndSlices) {
  const BB::Buffer a = BB::buffer(bs("ab")), b = BB::buffer(bs("cd"));
  const BB::Buffer e;
  // Equal pointers show that the other operand came back as it was, without a copy.
  EXPECT_EQ(platform::combine(e, b)._fp().get(), b._fp().get());
  EXPECT_EQ(platform::combine(a, e)._fp().get(), a._fp().get());
  const BB::Buffer ab = platform::combine(a, b);
  expectFields(ab, 8, 4, 8, 1);
  EXPECT_EQ(BB::unbuffer(ab).view(), "abcd");
  EXPECT_EQ(platform::mconcat(std::vector<BB::Buffer>{})._cap(), 0);
  EXPECT_EQ(platform::mconcat(std::vector<BB::Buffer>{a})._fp().get(), a._fp().get());
  EXPECT_EQ(BB::unbuffer(platform::mconcat(std::vector<BB::Buffer>{a, b, BB::buffer(bs("e"))})).view(), "abcde");
  EXPECT_EQ(BB::unbuffer(platform::sconcat(platform::NonEmpty<BB::Buffer>{a, {b, a}})).view(), "abcdab");
  // sconcat gives what the right nesting gives, without copying the growing
  // result at every step (10^5 buffers took tens of seconds that way).
  const BB::Buffer room = BB::pappend(a, bs("c"));  // newest, "abc" with capacity 6
  // The inputs to join, the expected bytes, and the capacity and generation of what sconcat
  // returns.
  struct Case {
    std::vector<BB::Buffer> xs;
    const char* bytes;
    std::int64_t cap, gen;
  };
  // The order of the cases matters. The fourth needs room to be the newest value still, so that 3
  // + 2 bytes fit its capacity of 6 and raise its generation to 2. In the last, room is stale: the
  // rest is copied to "abcab" with capacity 10, grows in place to 8 bytes, and is then copied
  // behind b, giving 10 bytes and capacity 20.
  const Case cases[] = {
      {{e}, "", 0, 0},                 // the one value itself
      {{e, a, e}, "ab", 2, 0},         // the one value with storage
      {{a, b, BB::buffer(bs("e"))}, "abcde", 10, 1},
      {{room, e, b}, "abccd", 6, 2},   // the first extended in place
      {{b, room, a, room}, "cdabcababc", 20, 1},
  };
  const auto sconcat = [](const std::vector<BB::Buffer>& xs) {
    return platform::sconcat(platform::NonEmpty<BB::Buffer>{xs.front(), {xs.begin() + 1, xs.end()}});
  };
  for (const Case& c : cases) {
    const BB::Buffer got = sconcat(c.xs);  // first: the nesting below appends in place too
    EXPECT_EQ(BB::unbuffer(got).view(), c.bytes);
    EXPECT_EQ(got._cap(), c.cap);
    EXPECT_EQ(got._gen(), c.gen);
    BB::Buffer nested = c.xs.back();
    // Folds from the right, starting with the last value; with a single value the body does not
    // run.
    for (std::size_t i = c.xs.size() - 1; i-- > 0;) nested = platform::combine(c.xs[i], nested);
    EXPECT_EQ(BB::unbuffer(nested).view(), c.bytes);
  }
  const BB::Buffer joined = sconcat(std::vector<BB::Buffer>(100000, BB::buffer(bs("z"))));
  // The first buffer is wrapped, so the final step copies into a fresh block: generation 1 and
  // twice the 100000 bytes as capacity.
  expectFields(joined, 8, 100000, 200000, 1);
  EXPECT_EQ(BB::unbuffer(platform::stimes(3, a)).view(), "ababab");

  const BB::Buffer f = BB::buffer(bs("abcdef"));
  EXPECT_EQ(BB::substring(1, 3, f).view(), "bcd");
  EXPECT_EQ(BB::unsafeDrop(2, f).view(), "cdef");
  // The slice shares the buffer's storage and merely starts two bytes later.
  EXPECT_EQ(BB::unsafeDrop(2, f).data(), BB::unbuffer(f).data() + 2);
  EXPECT_EQ(BB::length(f), 6);
  EXPECT_EQ(BB::unsafeIndex(f, 5), 'f');
}

TEST(ByteBuffer, Show) {
  EXPECT_EQ(platform::show(BB::buffer(bs("a\"b"))), "\"a\\\"b\"");
  // The escape is decimal: byte 200 prints as \200, not as octal \310.
  EXPECT_EQ(platform::show(BB::buffer(ByteString::pack(std::vector<std::uint8_t>{200}))), "\"\\200\"");
  EXPECT_EQ(platform::show(std::vector<BB::Buffer>{BB::buffer(bs("x")), BB::Buffer()}), "[\"x\",\"\"]");
}

TEST(ByteBuffer, GrownSizeOverflowIsRefused) {
  // A forged owned buffer claiming a huge length: the grown size is checked
  // before anything is read or allocated.
  const BB::Buffer b1 = BB::pappend(BB::buffer(bs("ab")), bs("cd"));
  // This is 2^62 - 1, four above the 2^62 - 5 that checkedNewLength allows, so the old length
  // alone is refused whatever is appended.
  const std::int64_t big = std::numeric_limits<std::int64_t>::max() / 2;
  const BB::Buffer huge(b1._fp(), 8, big, big, 7);
  EXPECT_EQ(suite_test::errorText([&] { BB::pappend(huge, bs("xy")); }), BB::kBufferTooLarge);
}

// Eight threads append to the same value at once. The atomic claim lets at most one of them write
// in place, and the others must copy, so no result may show another thread's letters.
TEST(ByteBuffer, ConcurrentAppendsToOneNewestValue) {
  BB::Buffer base = BB::pappend(BB::buffer(bs("start")), bs("!"));
  for (int round = 0; round < 50; ++round) {
    std::vector<BB::Buffer> out(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&, t] {
        // Each thread writes its own element of a vector sized beforehand, so the results need no
        // lock.
        out[t] = BB::pappend(base, ByteString::pack(std::string(3, static_cast<char>('a' + t))));
      });
    for (auto& th : threads) th.join();
    int inPlace = 0;
    for (int t = 0; t < 8; ++t) {
      const std::string want = std::string(BB::unbuffer(base).view()) + std::string(3, static_cast<char>('a' + t));
      EXPECT_EQ(BB::unbuffer(out[t]).view(), want);
      // A result at the same address as base was extended in place.
      inPlace += out[t]._fp().get() == base._fp().get();
    }
    // Zero is allowed as well as one: once the capacity of base is used up, every thread copies.
    EXPECT_LE(inPlace, 1);
    // Going on from a different thread's result each round makes the next base sometimes an
    // extended block and sometimes a copy.
    base = out[round % 8];
  }
}

TEST(ByteBuffer, CompatAndInlinePerformIO) {
  const ByteString s = bs("hello");
  auto [ptr, off, len] = Data::Tavick::Internal::Compat::withPS(s, [](const auto& fp, std::int64_t o, std::int64_t n) {
    return std::tuple(fp.get(), o, n);
  });
  EXPECT_EQ(ptr, s.data());
  EXPECT_EQ(off, 0);
  EXPECT_EQ(len, 5);
  const ByteString ell = Data::Tavick::Internal::Compat::mkPS(s.toForeignPtr(), 1, 3);
  EXPECT_EQ(ell.view(), "ell");
  // The new string is a view into the same storage, one byte in.
  EXPECT_EQ(ell.data(), s.data() + 1);
  int runs = 0;
  // The action returns its own run count, so 1 means that the value came from the first run.
  EXPECT_EQ(Data::Tavick::Internal::Fhthagn::inlinePerformIO([&] { return ++runs; }), 1);
}

TEST(TextBuffer, CopiesThenExtendsInPlaceAndKeepsOlderValues) {
  // Dropping three one-byte characters leaves a text that starts inside its array, so the wrapped
  // buffer must carry offset 3 and not assume 0.
  const platform::Text sliced = platform::Text::pack(U"xyzab").drop(3);
  ASSERT_EQ(sliced.offset(), 3);
  const TB::Buffer w = TB::buffer(sliced);
  expectFields(w, 3, 2, 2, 0);
  EXPECT_TRUE(sameArray(TB::unbuffer(w).array(), sliced.array()));
  EXPECT_EQ(TB::unbuffer(w).offset(), 3);

  const TB::Buffer b1 = TB::pappend(TB::buffer(platform::Text::pack(U"ab")), platform::Text::pack(U"cd"));
  expectFields(b1, 8, 4, 8, 1);
  EXPECT_EQ(b1._arr().length(), 16);
  const TB::Buffer b2 = TB::pappend(b1, platform::Text::pack(U"ef"));
  expectFields(b2, 8, 6, 8, 2);
  EXPECT_EQ(counter(b2), 2);
  // As with bytes, b1 is stale after b2 and this append must copy.
  const TB::Buffer b3 = TB::pappend(b1, platform::Text::pack(U"XY"));
  expectFields(b3, 8, 6, 12, 1);
  EXPECT_EQ(TB::unbuffer(b3).unpack(), U"abcdXY");
  EXPECT_EQ(TB::unbuffer(b2).unpack(), U"abcdef");
  EXPECT_EQ(platform::show(b2), "\"abcdef\"");
}

TEST(TextBuffer, EmptySlicesAndWrappedTexts) {
  // The array form of append has no shortcut for capacity 0, unlike pappend. It makes a block that
  // holds nothing but the 8-byte counter.
  const TB::Buffer e = TB::append(TB::Buffer(), platform::ShortByteString(), 0, 0);
  expectFields(e, 8, 0, 0, 1);
  EXPECT_EQ(e._arr().length(), 8);
  EXPECT_TRUE(platform::ShortByteString().null());

  const platform::Text t = platform::Text::pack(U"abc");
  const TB::Buffer c = TB::append(TB::buffer(t), platform::ShortByteString(), 0, 0);
  expectFields(c, 8, 3, 6, 1);
  EXPECT_EQ(TB::unbuffer(c).unpack(), U"abc");
  EXPECT_EQ(t.unpack(), U"abc");

  // Here pappend takes its shortcut and wraps t, sharing the array where append above made a copy.
  const TB::Buffer w = TB::pappend(TB::Buffer(), t);
  expectFields(w, 0, 3, 3, 0);
  EXPECT_TRUE(sameArray(w._arr(), t.array()));
}

TEST(TextBuffer, DecodingAndSlices) {
  // The four characters take 1, 2, 3 and 4 code units in UTF-8, so they start at offsets 0, 1, 3
  // and 6.
  const platform::Text t = platform::Text::pack(U"A\u00E9\u20AC\U0001F600");
  const TB::Buffer b = TB::buffer(t);
  EXPECT_EQ(TB::iter(b, 0), (TB::Iter{U'A', 1}));
  EXPECT_EQ(TB::iter(b, 1), (TB::Iter{U'\u00E9', 2}));
  EXPECT_EQ(TB::iter(b, 3), (TB::Iter{U'\u20AC', 3}));
  EXPECT_EQ(TB::iter(b, 6), (TB::Iter{U'\U0001F600', 4}));
  EXPECT_EQ(TB::iter_(b, 0), 1);
  EXPECT_EQ(TB::iter_(b, 1), 2);
  EXPECT_EQ(TB::iter_(b, 2), 1);  // a continuation byte
  EXPECT_EQ(TB::iter_(b, 3), 3);
  EXPECT_EQ(TB::iter_(b, 6), 4);

  const TB::Buffer abc = TB::buffer(platform::Text::pack(U"abc"));
  EXPECT_EQ(TB::dropCodeUnits(1, abc).unpack(), U"bc");
  // An offset equal to the length is within the asserted range and gives an empty text.
  EXPECT_EQ(TB::unbufferAt(3, abc).unpack(), U"");
  EXPECT_EQ(TB::substring(1, 1, abc).unpack(), U"b");
  EXPECT_EQ(TB::length(abc), 3);
  EXPECT_EQ(TB::lengthCodeUnits(platform::Text::pack(U"\u00E9")), 2);
}

TEST(TextBuffer, MonoidAndConcurrentAppends) {
  const TB::Buffer a = TB::buffer(platform::Text::pack(U"ab")), b = TB::buffer(platform::Text::pack(U"\u00E9"));
  EXPECT_EQ(TB::unbuffer(platform::mconcat(std::vector<TB::Buffer>{a, b, a})).unpack(), U"ab\u00E9ab");
  EXPECT_TRUE(sameArray(platform::combine(TB::Buffer(), b)._arr(), b._arr()));
  EXPECT_EQ(TB::unbuffer(platform::sconcat(platform::NonEmpty<TB::Buffer>{a, {TB::Buffer(), b, a}})).unpack(),
            U"ab\u00E9ab");
  const std::vector<TB::Buffer> many(100000, b);
  const TB::Buffer joined =
      platform::sconcat(platform::NonEmpty<TB::Buffer>{many.front(), {many.begin() + 1, many.end()}});
  // The character takes two code units, so 100000 copies make length 200000 and capacity 400000.
  expectFields(joined, 8, 200000, 400000, 1);

  TB::Buffer base = TB::pappend(a, platform::Text::pack(U"!"));
  for (int round = 0; round < 50; ++round) {
    std::vector<TB::Buffer> out(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&, t] { out[t] = TB::pappend(base, platform::Text::pack(std::u32string(2, U'a' + t))); });
    for (auto& th : threads) th.join();
    // Each result must be base plus its own two letters, whether that thread extended the block or
    // copied it.
    for (int t = 0; t < 8; ++t)
      EXPECT_EQ(TB::unbuffer(out[t]).unpack(), TB::unbuffer(base).unpack() + std::u32string(2, U'a' + t));
    base = out[round % 8];
  }
}

}  // namespace buffer_test
