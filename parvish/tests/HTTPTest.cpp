/*
 * Checks HTTP/1.1 chunked framing around builders: the size field, the CR LF marks, inserted
 * strings, flushes and the closing zero-size chunk. Some tests run a single build step at a chosen
 * room with runOn, compare the exact bytes, then pass the returned step to runStep to see how it
 * resumes. Others send whole builders through the lazy and the IO runner and read the output back
 * with decodeChunked. That decoder shares no code with the framing, so those tests hold wherever
 * the buffers happen to end.
 */
#include <Parvish/ByteString/Builder.hpp>
#include <Parvish/ByteString/Builder/ByteString.hpp>
#include <Parvish/ByteString/Builder/HTTP.hpp>
#include <Parvish/ByteString/Builder/Word.hpp>
#include <gtest/gtest.h>

#include "Harness.hpp"

#include <optional>
#include <random>

namespace h_t_t_p_test {

using namespace Parvish::ByteString::Builder;
using parvish_test::runOn;
using parvish_test::runStep;
using parvish_test::str;
using platform::BuildSignal;

namespace {

// Joins n separate one-byte writes rather than one n-byte copy, so a buffer may run full between
// any two of them.
platform::Builder ones(int n) {
  return platform::Builder::concat(std::vector<platform::Builder>(static_cast<std::size_t>(n), Word::fromWord8('x')));
}
platform::Builder copied(const std::string& s) { return ByteString::copyByteString(platform::ByteString::pack(s)); }
platform::Builder inserted(const std::string& s) { return ByteString::insertByteString(platform::ByteString::pack(s)); }

// An HTTP/1.1 chunked body decoder: the payload, or nothing when the framing
// is wrong (upper-case hexadecimal sizes, CR LF after size and payload, the
// zero-size chunk last).
std::optional<std::string> decodeChunked(const std::string& body, std::vector<std::uint64_t>* sizes = nullptr) {
  // For "05\r\nhello\r\n0\r\n\r\n" the loop reads n = 5, moves i to 4, takes the payload up to 9
  // and continues at 11. There it reads n = 0 and wants the last CR LF at 14, ending at the body's
  // size of 16.
  std::string out;
  std::size_t i = 0;
  for (;;) {
    std::uint64_t n = 0;
    const std::size_t start = i;
    while (i < body.size() && std::isxdigit(static_cast<unsigned char>(body[i]))) {
      const char c = body[i++];
      if (c >= 'a' && c <= 'f') return std::nullopt;
      n = n * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    if (i == start || body.compare(i, 2, "\r\n") != 0) return std::nullopt;
    i += 2;
    // The second CR LF must also be the end of the body, so a zero-size chunk in the middle is
    // refused. This chunk is not recorded in sizes.
    if (n == 0) return body.compare(i, 2, "\r\n") == 0 && i + 2 == body.size() ? std::optional(out) : std::nullopt;
    if (sizes) sizes->push_back(n);
    // The length is tested before compare runs, because compare throws when its start lies past
    // the end of the string.
    if (i + n + 2 > body.size() || body.compare(i + n, 2, "\r\n") != 0) return std::nullopt;
    out.append(body, i, n);
    i += n + 2;
  }
}

TEST(Chunked, FieldWidthFollowsTheFreeRoom) {
  const auto five = HTTP::chunkedTransferEncoding(copied("hello"));
  // The size field is padded with zeros to a width that depends on the room, not on the payload:
  // four digits at 32752 bytes, two at 23.
  EXPECT_EQ(runOn(five, 32752).written, "0005\r\nhello\r\n");
  EXPECT_EQ(runOn(five, 23).written, "05\r\nhello\r\n");
  // The framed "hello" takes 11 bytes, yet 22 are refused: framing asks for 22 bytes beyond what
  // the inner step needs, and the least it accepts is one more, 23.
  auto small = runOn(five, 22);
  ASSERT_EQ(small.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(small.minSize, 23);
  EXPECT_EQ(small.written, "");

  // An empty inner builder gives no chunk at all. A zero-size one would end the body for the
  // reader.
  auto nothing = runOn(append(HTTP::chunkedTransferEncoding(platform::Builder()), copied("k")), 30);
  EXPECT_EQ(nothing.written, "k");
}

TEST(Chunked, BufferFullClosesTheChunkAndAsksForMore) {
  std::vector<std::int64_t> calls;
  std::string all;
  toByteStringIO(
      [&](const platform::ByteString& s) {
        calls.push_back(s.length());
        all += str(s);
      },
      append(HTTP::chunkedTransferEncoding(ones(50000)), HTTP::chunkedTransferTerminator()));
  std::vector<std::uint64_t> sizes;
  ASSERT_EQ(decodeChunked(all, &sizes), std::string(50000, 'x'));
  // 0x7FDE is 32734 payload bytes, 18 short of the 32752-byte buffer, and 0x4372 is the remaining
  // 17266. The terminator fits behind the second chunk, hence two calls.
  EXPECT_EQ(sizes, (std::vector<std::uint64_t>{0x7FDE, 0x4372}));
  EXPECT_EQ(all.substr(0, 6), "7FDE\r\n");
  EXPECT_EQ(calls.size(), 2u);
  // Inner minimum sizes grow by 22.
  auto r = runOn(HTTP::chunkedTransferEncoding(Word::fromWord64be(1)), 23);
  ASSERT_EQ(r.kind, BuildSignal::Kind::BufferFull);
  // The inner write needs 8 bytes, and 8 + 22 = 30. Resuming with exactly that much must succeed.
  EXPECT_EQ(r.minSize, 30);
  EXPECT_EQ(r.written, "");
  EXPECT_EQ(runStep(r.next, 30).written, std::string("08\r\n") + std::string(7, '\0') + "\x01\r\n");
}

TEST(Chunked, InsertedStringsPassThroughFramed) {
  const std::string big(10000, 'b');
  auto l = toLazyByteStringWith(32752, 0, 32752,
                                HTTP::chunkedTransferEncoding(append(copied("12345"), inserted(big))), {});
  const auto chunks = l.toChunks();
  ASSERT_EQ(chunks.size(), 3u);
  // 0x2710 is 10000. The header of the inserted string ends the buffer before it, the string is
  // passed on as its own chunk, and its closing CR LF opens the next buffer.
  EXPECT_EQ(str(chunks[0]), "0005\r\n12345\r\n2710\r\n");
  EXPECT_EQ(chunks[1].length(), 10000);
  EXPECT_EQ(str(chunks[2]), "\r\n");

  // A flush closes the open chunk; no zero-size chunk comes out.
  auto f = runOn(HTTP::chunkedTransferEncoding(append(copied("12345"), inserted(""))), 100);
  ASSERT_EQ(f.kind, BuildSignal::Kind::InsertChunk);
  EXPECT_EQ(f.written, "05\r\n12345\r\n");
  EXPECT_EQ(f.chunk, "");
  EXPECT_EQ(runStep(f.next, 100).written, "");
}

TEST(Chunked, TerminatorSplitsAcrossBuffers) {
  EXPECT_EQ(runOn(HTTP::chunkedTransferTerminator(), 5).written, "0\r\n\r\n");
  auto r = runOn(HTTP::chunkedTransferTerminator(), 3);
  ASSERT_EQ(r.kind, BuildSignal::Kind::BufferFull);
  // The terminator is two writes, "0\r\n" and "\r\n", so three free bytes take the first and the
  // resumed step must not repeat it.
  EXPECT_EQ(r.written, "0\r\n");
  EXPECT_EQ(runStep(r.next, 8).written, "\r\n");
}

// Random inner builders (byte writes, copies, inserts, flushes) framed and
// run at random buffer sizes decode back to their inner bytes.
TEST(Chunked, RandomBuildersDecodeToTheirInnerBytes) {
  // The fixed seed makes a failing round, whose number is printed, repeatable with the same build.
  std::mt19937_64 rng(41);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 200; ++round) {
    std::vector<platform::Builder> parts;
    const int n = pick(0, 12);
    for (int i = 0; i < n; ++i) {
      std::string s(static_cast<std::size_t>(pick(0, 300)), static_cast<char>('a' + pick(0, 25)));
      switch (pick(0, 4)) {
        case 0: parts.push_back(ones(pick(1, 40))); break;
        case 1: parts.push_back(copied(s)); break;
        case 2: parts.push_back(inserted(s)); break;
        case 3: parts.push_back(inserted("")); break;
        default: parts.push_back(Word::fromWord64be(static_cast<std::uint64_t>(rng()))); break;
      }
    }
    const platform::Builder inner = platform::Builder::concat(parts);
    // The unframed bytes come from the strict runner, so the framed output is compared with what
    // the same inner builder yields alone.
    const std::string expected = str(toByteString(inner));
    const platform::Builder body = append(HTTP::chunkedTransferEncoding(inner), HTTP::chunkedTransferTerminator());
    // Many of these sizes are below the 23 bytes framing needs, so the runners must honour the
    // minimum size in the buffer-full signal. The IO run adds one and so starts from at least 1.
    const std::int64_t size = pick(0, 200);
    EXPECT_EQ(decodeChunked(str(toLazyByteStringWith(size, 0, pick(0, 200), body, {}))), expected) << round;
    std::string viaIO;
    toByteStringIOWith(size + 1, [&](const platform::ByteString& s) { viaIO += str(s); }, body);
    EXPECT_EQ(decodeChunked(viaIO), expected) << round;
  }
}

// Framing reached at the end of a long chain of steps (many builders before
// it, or many framed builders one after another) still runs its inner
// builder: it used to get only Continue back there and loop for ever.
TEST(Chunked, FramingDeepInAChainOfSteps) {
  const std::vector<platform::Builder> framed(1000, HTTP::chunkedTransferEncoding(ones(1)));
  const struct {
    const char* name;
    platform::Builder inner;  // the builder whose framed output decodes to
    platform::Builder body;   // the chunks it frames
    std::string before;       // bytes written before the chunks
  } cases[] = {
      {"framed one after another", ones(1000), platform::Builder::concat(framed), ""},
      {"after 1000 writes", ones(3), append(ones(1000), HTTP::chunkedTransferEncoding(ones(3))), std::string(1000, 'x')},
  };
  for (const auto& c : cases) {
    // Either output has at least 1000 bytes, so 64-byte buffers interrupt the chain many times,
    // while at 32752 it can run on without a buffer-full signal.
    for (std::int64_t size : {64, 32752}) {
      std::string out;
      toByteStringIOWith(size, [&](const platform::ByteString& s) { out += str(s); },
                         append(c.body, HTTP::chunkedTransferTerminator()));
      // This must stop the test on a mismatch: substr below throws if the output is shorter than
      // the unframed prefix.
      ASSERT_EQ(out.compare(0, c.before.size(), c.before), 0) << c.name;
      EXPECT_EQ(decodeChunked(out.substr(c.before.size())), str(toByteString(c.inner))) << c.name << " " << size;
    }
  }
}

}  // namespace

}  // namespace h_t_t_p_test
