/*
 * Checks the functions that turn a builder into bytes: the lazy, strict and IO runners, and the
 * choice between copying a string into the buffer and inserting it as its own chunk. Concatenated
 * contents alone would hide how the buffers were used, so most checks also look at the piece
 * sizes, taken from the lazy chunks or recorded by Calls on each callback. The expected sizes
 * follow from the buffer size given to the runner and from where inserts or flushes cut the
 * output.
 */
#include <Parvish/ByteString/Builder.hpp>
#include <Parvish/ByteString/Builder/ByteString.hpp>
#include <Parvish/ByteString/Builder/Word.hpp>
#include <gtest/gtest.h>

#include "Harness.hpp"

namespace runners_test {

using namespace Parvish::ByteString::Builder;
using parvish_test::chunkSizes;
using parvish_test::str;

namespace {

platform::Builder repeated(int n, const platform::Builder& b) {
  std::vector<platform::Builder> bs(static_cast<std::size_t>(n), b);
  return platform::Builder::concat(bs);
}
platform::ByteString filled(std::int64_t n, char c = 'x') { return platform::ByteString::pack(std::string(n, c)); }

// Records what an IO runner hands out: the length of each piece in call order, and all pieces
// joined.
struct Calls {
  std::vector<std::int64_t> sizes;
  std::string all;
  std::function<void(const platform::ByteString&)> action() {
    // The callback holds a pointer to this object, so the object must stay in place until the run
    // is over.
    return [this](const platform::ByteString& s) {
      sizes.push_back(s.length());
      all += str(s);
    };
  }
};

TEST(Runners, LazyRunnerBufferSizesAndTrimming) {
  const auto tail = platform::LazyByteString::fromStrict(platform::ByteString::pack("T"));
  // Sizes below 8 become 8: 20 bytes of 4-byte writes give 8, 8, 4.
  auto l = toLazyByteStringWith(0, 0, 0, repeated(5, Word::fromWord32be(0x61626364)), tail);
  // The final 1 is the tail "T", which stays a chunk of its own instead of being copied into the
  // half-filled last buffer.
  EXPECT_EQ(chunkSizes(l), (std::vector<std::int64_t>{8, 8, 4, 1}));
  EXPECT_EQ(str(l), "abcdabcdabcdabcdabcdT");

  // A small part of a big buffer is copied; a large part is the buffer itself.
  auto first = [](const platform::LazyByteString& s) { return s.unconsChunk()->first; };
  auto ten = first(toLazyByteStringWith(100, 0, 100, ByteString::copyByteString(filled(10)), {}));
  EXPECT_EQ(ten.length(), 10);
  auto sixty = first(toLazyByteStringWith(100, 0, 100, ByteString::copyByteString(filled(60)), {}));
  EXPECT_EQ(sixty.length(), 60);

  // With nothing written, the result is the tail alone, with no empty chunk's worth of bytes
  // before it.
  EXPECT_EQ(str(toLazyByteStringWith(10, 0, 10, platform::Builder(), tail)), "T");
  // A write larger than the regular buffer gets a buffer of its bound.
  auto w = toLazyByteStringWith(16, 0, 16, append(Word::fromWord8(1), ByteString::fromByteString(filled(40))), {});
  EXPECT_EQ(str(w).size(), 41u);
}

TEST(Runners, InsertBeforeAnyWriteKeepsTheFirstBuffer) {
  auto b = append(ByteString::insertByteString(filled(3, 'i')), ByteString::copyByteString(filled(5, 'c')));
  auto l = toLazyByteStringWith(64, 0, 64, b, {});
  // The insert arrives while the buffer is still empty, so no zero-length chunk may come out ahead
  // of the 3 inserted bytes.
  EXPECT_EQ(chunkSizes(l), (std::vector<std::int64_t>{3, 5}));
  EXPECT_EQ(str(l), "iiiccccc");
}

TEST(Runners, StrictResults) {
  EXPECT_EQ(toByteString(platform::Builder()).length(), 0);
  const auto big = filled(100000, 'q');
  const auto copy = toByteString(ByteString::insertByteString(big));
  EXPECT_EQ(copy, big);
  EXPECT_NE(copy.data(), big.data());  // one copy, also of a single chunk
  // Not trimmed: a 3-byte result of a 10-byte bound.
  auto w = Internal::Write::Write(10, Internal::Write::Poke([](std::uint8_t* p) {
                                    for (int i = 0; i < 3; ++i) *p++ = 'z';
                                    return p;
                                  }));
  // The result's length comes from the pointer the poke returns, here p + 3, and not from the
  // bound of 10.
  EXPECT_EQ(str(writeToByteString(w)), "zzz");
  EXPECT_EQ(writeToByteString(Internal::Write::Write<>()).length(), 0);
}

TEST(Runners, ByteStringIOBuffers) {
  Calls c;
  toByteStringIO(c.action(), repeated(40000, Word::fromWord8('a')));
  // 40000 one-byte writes fill one 32752-byte buffer and leave 7248 for the second.
  EXPECT_EQ(c.sizes, (std::vector<std::int64_t>{32752, 7248}));
  EXPECT_EQ(c.all, std::string(40000, 'a'));

  Calls empty;
  toByteStringIOWith(16, empty.action(), platform::Builder());
  // An empty builder still calls the action once, with an empty string. The flush case below
  // differs: there the empty insert causes no call of its own.
  EXPECT_EQ(empty.sizes, std::vector<std::int64_t>{0});

  // An insert first passes only that string, then writing goes on in the same buffer.
  Calls first;
  toByteStringIOWith(16, first.action(),
                     append(ByteString::insertByteString(filled(4, 'i')), ByteString::copyByteString(filled(3))));
  EXPECT_EQ(first.sizes, (std::vector<std::int64_t>{4, 3}));

  // An empty insert after 10 bytes: those 10, nothing for the empty string, then a new buffer.
  Calls flush;
  toByteStringIOWith(32, flush.action(),
                     append(ByteString::copyByteString(filled(10)),
                                     append(ByteString::insertByteString({}), ByteString::copyByteString(filled(2)))));
  EXPECT_EQ(flush.sizes, (std::vector<std::int64_t>{10, 2}));

  // A negative buffer size is refused with an error, even for a builder that writes nothing.
  EXPECT_THROW(toByteStringIOWith(-1, flush.action(), platform::Builder()), platform::Error);
}

TEST(Runners, ByteStringIOKeepsHandedOutBytes) {
  // The 20 bytes pass through 8-byte buffers while every piece is kept. If a buffer were filled
  // again while a kept piece still pointed into it, the earlier text would change, so the pieces
  // are joined after the run has ended.
  std::vector<platform::ByteString> kept;
  toByteStringIOWith(8, [&](const platform::ByteString& s) { kept.push_back(s); },
                     ByteString::copyByteString(platform::ByteString::pack("0123456789abcdefghij")));
  std::string all;
  for (const auto& s : kept) all += str(s);
  EXPECT_EQ(all, "0123456789abcdefghij");
}

TEST(Runners, ByteStringCopyAndInsertPolicy) {
  using platform::BuildSignal;
  // Up to 8160 bytes are copied and from 8161 on the string is inserted. The room of 32752 would
  // hold either, so the length alone decides.
  auto at = parvish_test::runOn(ByteString::fromByteString(filled(8160)), 32752);
  EXPECT_EQ(at.kind, BuildSignal::Kind::Done);
  EXPECT_EQ(at.written.size(), 8160u);
  auto over = parvish_test::runOn(ByteString::fromByteString(filled(8161)), 32752);
  EXPECT_EQ(over.kind, BuildSignal::Kind::InsertChunk);
  EXPECT_EQ(over.written, "");
  // An empty string finishes even with no free byte, so it must not ask for a new buffer.
  EXPECT_EQ(parvish_test::runOn(ByteString::fromByteString({}), 0).kind, BuildSignal::Kind::Done);

  // 100000 bytes copied across 32752-byte buffers, in order.
  std::string src;
  for (int i = 0; i < 100000; ++i) src.push_back(static_cast<char>('a' + i % 23));
  Calls c;
  toByteStringIO(c.action(), ByteString::copyByteString(platform::ByteString::pack(src)));
  // Three full buffers hold 98256 bytes and the fourth takes the last 1744.
  EXPECT_EQ(c.sizes.size(), 4u);
  EXPECT_EQ(c.all, src);

  // Lazy chunks of 10, 9000 and 5: copied, inserted, copied.
  auto lazy = platform::LazyByteString::fromChunks({filled(10, 'a'), filled(9000, 'b'), filled(5, 'c')});
  auto l = toLazyByteStringWith(32752, 0, 32752, ByteString::fromLazyByteString(lazy), {});
  EXPECT_EQ(chunkSizes(l), (std::vector<std::int64_t>{10, 9000, 5}));
  // insertLazyByteString ignores the length limit: the chunks of 10 and 5 bytes also stay
  // separate, though a 64-byte buffer could hold both.
  EXPECT_EQ(chunkSizes(toLazyByteStringWith(64, 0, 64, ByteString::insertLazyByteString(lazy), {})),
            (std::vector<std::int64_t>{10, 9000, 5}));
  EXPECT_EQ(str(toByteString(ByteString::copyLazyByteString(lazy))), str(lazy));
  EXPECT_EQ(ByteString::writeByteString(platform::ByteString::pack("abc")).bound(), 3);
}

}  // namespace

}  // namespace runners_test
