/*
 * Checks that a Builder gives the same bytes whichever way it is run: to one strict string, to
 * lazy chunks, or into buffers the caller supplies piece by piece. Small helpers flatten or
 * measure those results so that they can be compared with plain std::string values. Other tests
 * drive single build steps on hand-made buffers and look at the signal that comes back: done,
 * buffer full, or chunk to insert. The remaining ones cover text encodings, failures in mid-run,
 * very long chains and the monoid operations.
 */
#include <platform/Builder.hpp>

#include <suite_test/ErrorText.hpp>
#include <gtest/gtest.h>

#include <random>

namespace builder_test {

using namespace platform;
using suite_test::errorText;

namespace {
std::string strict(const LazyByteString& l) { return std::string(l.toStrict().view()); }

// Chunk lengths rather than contents, because the tests that use this check where the runner cuts
// its buffers.
std::vector<std::size_t> chunkSizes(const LazyByteString& l) {
  std::vector<std::size_t> out;
  for (const auto& c : l.toChunks()) out.push_back(static_cast<std::size_t>(c.length()));
  return out;
}

// Drives the buffer-writer runner with fresh buffers of `size` bytes (or the
// minimum asked for), collecting every byte handed out.
std::string throughWriter(const Builder& b, std::int64_t size) {
  std::string out;
  BufferWriter w = bufferWriter(b);
  std::int64_t n = size;
  // Each turn hands the current writer a new buffer and then follows the signal: stop, go on with
  // at least the room asked for, or take a ready-made chunk. The writer must be replaced by the
  // one returned, as that one holds the rest of the work.
  for (;;) {
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(n));
    BufferWriterResult r = w(buf.data(), n);
    out.append(reinterpret_cast<const char*>(buf.data()), static_cast<std::size_t>(r.written));
    if (std::holds_alternative<NextDone>(r.next)) return out;
    if (auto* m = std::get_if<NextMore>(&r.next)) {
      // The request may exceed the regular size: with size 8 and minSize 20 the next buffer has 20
      // bytes. A smaller request falls back to the regular size.
      n = std::max(size, m->minSize);
      w = m->writer;
    } else {
      auto& c = std::get<NextChunk>(r.next);
      // The bytes already written to the buffer come before the inserted chunk, so they were
      // appended first, above.
      out += c.chunk.view();
      w = c.writer;
    }
  }
}

// A bounded primitive that writes `x % 4` bytes of 'b' with bound 3.
struct ShortWrite {
  std::uint8_t* operator()(int x, std::uint8_t* p) const noexcept {
    for (int i = 0; i < x % 4; ++i) *p++ = 'b';
    return p;
  }
};
// The bound is the largest remainder of x % 4, so x = 7 writes all 3 bytes while x = 8 writes none
// and still needs room for 3.
constexpr BoundedPrim<int, ShortWrite> shortWrite{3, {}};

struct Throwing {};
// Throws when its step is run, not when the builder is made, so the steps before it can already
// have produced output.
Builder failing() {
  return Builder::fromTransformer([](BuildStep) {
    return makeStep([](BufferRange, const detail::StepNode*) -> BuildSignal { throw Throwing{}; });
  });
}
}  // namespace

TEST(Builder, RandomMixesGiveTheSameBytesThroughBothRunners) {
  // The fixed seed makes every run of the test build the same mixes.
  std::mt19937 rng(19);
  for (int round = 0; round < 12; ++round) {
    std::vector<Builder> parts;
    std::string expected;
    const int pieces = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < pieces; ++i) {
      const int len = static_cast<int>(rng() % 30);
      // The letter depends on the piece's position, so pieces that are swapped or lost show up in
      // the comparison.
      std::string bytes(static_cast<std::size_t>(len), static_cast<char>('A' + i % 26));
      switch (rng() % 6) {
        case 0: parts.push_back(byte('w')); expected += 'w'; break;
        case 1: parts.push_back(runBoundedPrim(shortWrite, len)); expected += std::string(len % 4, 'b'); break;
        case 2: parts.push_back(bytesCopy(ByteString::pack(bytes))); expected += bytes; break;
        case 3: parts.push_back(bytesInsert(ByteString::pack(bytes))); expected += bytes; break;
        case 4: parts.push_back(decimalInt(-len * 1000003)); expected += std::to_string(-len * 1000003); break;
        default: parts.push_back(utf8Char(U'€')); expected += "\xE2\x82\xAC"; break;
      }
    }
    Builder b = Builder::concat(parts);
    // Stepping the size by one moves the buffer ends across the pieces, so that the same builder
    // is cut at many different places. The builder is reused for every size, which also shows that
    // running it does not use it up.
    for (std::int64_t size = 8; size <= 72; ++size) {
      ASSERT_EQ(strict(runLazyWith(size, size, b, {})), expected) << round << " " << size;
      ASSERT_EQ(throughWriter(b, size), expected) << round << " " << size;
    }
    EXPECT_EQ(runStrict(b).view(), expected);
  }
}

TEST(Builder, LazyRunnerBuffersAndChunks) {
  std::vector<Builder> fours;
  for (int i = 0; i < 5; ++i) fours.push_back(runBoundedPrim(shortWrite, 3));  // 3 bytes, bound 3
  std::vector<Builder> words(20, byte('x'));
  // Sizes below 8 give 8-byte buffers.
  EXPECT_EQ(chunkSizes(runLazyWith(0, -5, Builder::concat(words), {})), (std::vector<std::size_t>{8, 8, 4}));
  // A tail follows; an empty builder yields exactly the tail.
  LazyByteString tail = LazyByteString::fromStrict(ByteString::pack("T"));
  EXPECT_EQ(strict(runLazyWith(8, 8, byte('a'), tail)), "aT");
  EXPECT_EQ(chunkSizes(runLazyWith(8, 8, Builder(), tail)), (std::vector<std::size_t>{1}));
  // An insertion before any byte keeps writing in the first buffer.
  Builder ins = append(bytesInsert(ByteString::pack("IN")), Builder::concat(fours));
  // The inserted "IN" is a chunk of 2. The five writes then take 15 bytes of the untouched 16-byte
  // buffer; before the last one 4 bytes are free, enough for its bound of 3.
  EXPECT_EQ(chunkSizes(runLazyWith(16, 16, ins, {})), (std::vector<std::size_t>{2, 15}));
  // A write wider than the regular buffers gets a buffer of its own size.
  EXPECT_EQ(chunkSizes(runLazyWith(8, 8, append(byte('a'), decimalInt(INT64_MIN)), {})),
            (std::vector<std::size_t>{1, 20}));
}

TEST(Builder, LazyRunKeepsTheChunksBeforeAFailure) {
  // Ten bytes are copied through 8-byte buffers: the first chunk is complete, while "89" is still
  // in the second buffer when the next step throws.
  Builder b = append(bytesCopy(ByteString::pack("0123456789")), failing());
  LazyByteString l = runLazyWith(8, 8, b, {});
  auto first = l.unconsChunk();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->first.view(), "01234567");
  // The failure surfaces only when the rest of the string is asked for, and the head chunk can
  // still be read from l afterwards.
  EXPECT_THROW(first->second.unconsChunk(), Throwing);
  EXPECT_EQ(l.unconsChunk()->first.view(), "01234567");  // still there
}

TEST(Builder, RoomIsTestedAgainstTheBound) {
  // The text has 20 characters, a sign and 19 digits, so it fills the bound exactly.
  BuildStep s = runBoundedPrim(prim::decimalInt, std::int64_t{-1234567890123456789}).run(finalBuildStep());
  std::uint8_t buf[20];
  BuildSignal fits = runBuildStep(s, {buf, buf + 20});  // bound 20 == room: written in place
  EXPECT_EQ(fits.kind(), BuildSignal::Kind::Done);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), fits.pos() - buf), "-1234567890123456789");
  // With one byte less nothing is written: the position stays at the start and the signal names
  // the 20 bytes needed.
  BuildSignal full = runBuildStep(s, {buf, buf + 19});
  EXPECT_EQ(full.kind(), BuildSignal::Kind::BufferFull);
  EXPECT_EQ(full.minSize(), 20);
  EXPECT_EQ(full.pos(), buf);
  // The empty builder and an empty copy continue in a full buffer.
  EXPECT_EQ(runBuildStep(bytesCopy(ByteString()).run(finalBuildStep()), {buf, buf}).kind(),
            BuildSignal::Kind::Done);
  // Threshold: up to the limit copied, beyond it inserted.
  auto kindOf = [&](std::int64_t n) {
    return runBuildStep(bytesThreshold(4, ByteString::pack(std::string(n, 'a'))).run(finalBuildStep()),
                        {buf, buf + 20}).kind();
  };
  EXPECT_EQ(kindOf(4), BuildSignal::Kind::Done);
  EXPECT_EQ(kindOf(5), BuildSignal::Kind::InsertChunk);
}

TEST(Builder, BufferWriterSignals) {
  std::uint8_t buf[8];
  // An empty builder finishes at once with nothing written.
  auto r = bufferWriter(Builder())(buf, 8);
  EXPECT_EQ(r.written, 0);
  EXPECT_TRUE(std::holds_alternative<NextDone>(r.next));
  auto c = bufferWriter(append(bytesInsert(ByteString::pack("big")), byte('z')))(buf, 8);
  // The insertion comes first, so no buffer byte is used before the chunk is handed over; 'z' is
  // left to the writer that follows.
  EXPECT_EQ(c.written, 0);
  ASSERT_TRUE(std::holds_alternative<NextChunk>(c.next));
  EXPECT_EQ(std::get<NextChunk>(c.next).chunk.view(), "big");
  // Only 4 bytes are offered. 'a' takes one, the 3 left are too few for a four-byte character, and
  // the writer asks for a buffer of at least 4.
  auto m = bufferWriter(append(byte('a'), utf8Char(U'😀')))(buf, 4);
  EXPECT_EQ(m.written, 1);
  ASSERT_TRUE(std::holds_alternative<NextMore>(m.next));
  EXPECT_EQ(std::get<NextMore>(m.next).minSize, 4);
  EXPECT_EQ(errorText([&] { bufferWriter(byte('a'))(buf, -1); }), "bufferWriter: negative buffer size -1");
}

TEST(Builder, CharacterAndDecimalEncodings) {
  struct Case { char32_t c; const char* utf8; };
  // The cases sit on both sides of each change in encoded length: 0x7F and 0x80, 0x7FF and 0x800,
  // 0xFFFF and 0x10000. A lone surrogate is encoded as three plain bytes, and a value past
  // 0x10FFFF becomes U+FFFD.
  for (Case k : {Case{U'A', "\x41"}, {0x7F, "\x7F"}, {0x80, "\xC2\x80"}, {0x7FF, "\xDF\xBF"}, {0x800, "\xE0\xA0\x80"},
                 {0xD800, "\xED\xA0\x80"}, {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"},
                 {0x10FFFF, "\xF4\x8F\xBF\xBF"}, {0x110000, "\xEF\xBF\xBD"}})
    EXPECT_EQ(runStrict(utf8Char(k.c)).view(), k.utf8) << std::hex << static_cast<std::uint32_t>(k.c);
  for (std::int64_t v : {std::int64_t{0}, std::int64_t{-7}, std::int64_t{1000}, INT64_MAX, INT64_MIN})
    EXPECT_EQ(runStrict(decimalInt(v)).view(), std::to_string(v));
  // Only the low 8 bits of each character are kept, so U+20AC becomes 0xAC.
  EXPECT_EQ(runStrict(lowByteString(U"A\u00E9\u20AC")).view(), "A\xE9\xAC");
  EXPECT_EQ(runStrict(utf8String(U"a\u00E9")).view(), "a\xC3\xA9");
}

TEST(Builder, LongConcatenationsRunWithoutDeepRecursion) {
  std::vector<Builder> parts(200000, byte('k'));
  Builder b = Builder::concat(parts);
  EXPECT_EQ(runStrict(b).length(), 200000);
  Builder right;
  // Nests the appends to the right, one level for each byte, unlike the flat list given to concat
  // above.
  for (int i = 0; i < 100000; ++i) right = append(byte('r'), right);
  EXPECT_EQ(throughWriter(right, 64).size(), 100000u);
  LazyByteString chunks = LazyByteString::fromChunks(std::vector<ByteString>(50000, ByteString::pack("ab")));
  EXPECT_EQ(runStrict(lazyBytesCopy(chunks)).length(), 100000);
}

// A step that runs a builder of its own (as a framing step does) makes
// progress however deep in a chain of steps it is reached.
TEST(Builder, NestedRunDeepInAChainOfSteps) {
  const Builder inner = append(byte('i'), byte('j'));
  const Builder nested = Builder::fromTransformer([inner](BuildStep k) {
    return makeStep([inner, k](BufferRange r, const detail::StepNode* self) {
      // Room for both inner bytes is secured first, so the inner run can finish inside this range.
      // When there is too little, the step hands itself back as the continuation and starts again
      // in a larger buffer.
      if (r.room() < 2) return BuildSignal::bufferFull(2, r.cur, BuildStep::of(self));
      const BuildSignal sig = runBuildStep(inner.run(finalBuildStep()), r);
      // The outer chain goes on right after the inner bytes, in the same buffer.
      return k({sig.pos(), r.end});
    });
  });
  std::vector<Builder> parts(1000, byte('k'));
  parts.push_back(nested);
  EXPECT_EQ(runStrict(Builder::concat(parts)).view(), std::string(1000, 'k') + "ij");
  // Each of the 1000 nested runs adds two bytes.
  EXPECT_EQ(runStrict(Builder::concat(std::vector<Builder>(1000, nested))).length(), 2000);
}

TEST(Builder, MonoidInstance) {
  // The empty builder in the middle adds nothing, and stimes repeats the '!' twice.
  Builder b = mconcat(std::vector<Builder>{byte('a'), mempty<Builder>(), decimalInt(12)});
  EXPECT_EQ(runStrict(combine(b, stimes(2, byte('!')))).view(), "a12!!");
}

}  // namespace builder_test
