// Byte forms, builders, feeding, the binary form and the in-memory record.
#include <Data/UUID/Types.hpp>

#include <gtest/gtest.h>

#include <cstring>

namespace bytes_test {

namespace {

using namespace Data::UUID::Types::Internal;
using platform::ByteString;
using platform::LazyByteString;
using Bytes = std::vector<std::uint8_t>;

// Checks the byte-level behaviour of identifiers: big-endian lists and lazy strings, the version
// and variant builders, sink feeding, Binary encoding and the Storable record. Most tests compare
// against this one value, whose byte i is 0x11 * i, so a swapped, lost or repeated byte shows up
// at once. seqBytes spells out the same sixteen bytes independently of toList, and chunked cuts
// them into pieces to show that chunk borders do not affect decoding.
constexpr UUID seq{0x0011223344556677ULL, 0x8899aabbccddeeffULL};

Bytes seqBytes() {
  Bytes b;
  // Runs from 0x00 to 15 * 0x11 = 0xff, so each value fits a byte.
  for (int i = 0; i < 16; ++i) b.push_back(static_cast<std::uint8_t>(0x11 * i));
  return b;
}

// Each cut is a piece length, not a position, and whatever remains forms the last piece: {1, 5, 3}
// over 16 bytes gives pieces of 1, 5, 3 and 7. The cuts must not add up to more than the size of
// b.
LazyByteString chunked(const Bytes& b, std::initializer_list<std::size_t> cuts) {
  std::vector<ByteString> cs;
  std::size_t at = 0;
  for (std::size_t c : cuts) {
    cs.push_back(ByteString::pack(Bytes(b.begin() + at, b.begin() + at + c)));
    at += c;
  }
  cs.push_back(ByteString::pack(Bytes(b.begin() + at, b.end())));
  return LazyByteString::fromChunks(cs);
}

TEST(UUIDBytes, BigEndianForms) {
  EXPECT_EQ(toList(seq), seqBytes());
  // Small values in both words show that each word ends in its least significant byte.
  EXPECT_EQ(toList(UUID{1, 2}), (Bytes{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2}));
  EXPECT_EQ(toByteString(nil).toChunks().size(), 1U);
  EXPECT_EQ(toByteString(nil).unpack(), Bytes(16, 0));
  EXPECT_EQ(fromByteString(toByteString(seq)), seq);
  // With every bit set, any sign extension or lost high bit in the assembly of the words would
  // show.
  EXPECT_EQ(fromByteString(LazyByteString::fromStrict(ByteString::pack(Bytes(16, 0xff)))), (UUID{~0ULL, ~0ULL}));
}

TEST(UUIDBytes, FromByteStringWantsExactlySixteen) {
  const Bytes b = seqBytes();
  // No piece border falls on the border between the two words at byte 8, so the words must be
  // assembled from joined bytes.
  EXPECT_EQ(fromByteString(chunked(b, {1, 5, 3})), seq);
  EXPECT_EQ(fromByteString(LazyByteString()), std::nullopt);
  EXPECT_EQ(fromByteString(chunked(Bytes(b.begin(), b.end() - 1), {})), std::nullopt);
  Bytes longer = b;
  longer.push_back(0);
  // The first sixteen bytes fill the buffer exactly; the extra byte arrives in a second chunk and
  // must still be refused.
  EXPECT_EQ(fromByteString(chunked(longer, {16})), std::nullopt);
  // An endless input is refused once the 17th byte shows: later chunks are never produced.
  int produced = 0;
  std::function<LazyByteString()> endless = [&]() {
    ++produced;
    // The tail is deferred, so one call of endless makes one five-byte chunk and the counter
    // equals the chunks demanded.
    return LazyByteString::chunk(ByteString::pack("abcde"), LazyByteString::defer(endless));
  };
  EXPECT_EQ(fromByteString(LazyByteString::defer(endless)), std::nullopt);
  // Three chunks give 15 bytes, which is still acceptable; the fourth would make 20 and is
  // refused.
  EXPECT_EQ(produced, 4);
}

TEST(UUIDBytes, BuildersSetVersionAndVariant) {
  struct Case {
    std::uint8_t version;
    std::uint8_t b6, b8;
    std::uint8_t want5, want6, want8;  // from buildFromBytes
    std::uint8_t words5, words6;       // from buildFromWords of the same bytes
  };
  // The middle row separates the builders: the byte builder drops the high nibble of 0x14, while
  // the word builder lets it reach byte 5 as 0x01. The last row starts from 0xff to show which
  // bits are kept.
  const Case cases[] = {
      {4, 0, 0, 0x00, 0x40, 0x80, 0x00, 0x40},
      {0x14, 0, 0, 0x00, 0x40, 0x80, 0x01, 0x40},  // the high version bit spills into time_mid
      {1, 0xff, 0xff, 0x00, 0x1f, 0xbf, 0x00, 0x1f},
  };
  for (const Case& c : cases) {
    Bytes b(16, 0);
    b[6] = c.b6;
    b[8] = c.b8;
    const UUID u = buildFromBytes(c.version, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11],
                                  b[12], b[13], b[14], b[15]);
    const Bytes got = toList(u);
    EXPECT_EQ(got[5], c.want5);
    EXPECT_EQ(got[6], c.want6);
    EXPECT_EQ(got[8], c.want8);
    // Packs four bytes into a big-endian word. Each is widened before the shift, so a byte of 0x80
    // or more does not move into the sign bit of an int.
    const auto w = [&](int i) {
      return std::uint32_t(b[i]) << 24 | std::uint32_t(b[i + 1]) << 16 | std::uint32_t(b[i + 2]) << 8 | b[i + 3];
    };
    const Bytes fromWordsForm = toList(buildFromWords(c.version, w(0), w(4), w(8), w(12)));
    EXPECT_EQ(fromWordsForm[5], c.words5);
    EXPECT_EQ(fromWordsForm[6], c.words6);
    EXPECT_EQ(fromWordsForm[8], c.want8);
    // The two builders agree when the version fits in four bits; beyond that, byte 5 differs as in
    // the 0x14 row.
    if (c.version <= 15) {
      EXPECT_EQ(fromWordsForm, got);
    }
  }
  EXPECT_EQ(toList(buildFromBytes(4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)),
            (Bytes{0, 0, 0, 0, 0, 0, 0x40, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(UUIDBytes, FeedingFillsSinksMostSignificantFirst) {
  using Builder::byteSink;
  using Builder::feed;
  // Two 64-bit words fill the sixteen byte parameters in order, so feeding must equal spelling the
  // bytes out, version and variant bits included.
  EXPECT_EQ(feed(feed(buildFromBytes(4), seq.high), seq.low),
            buildFromBytes(4, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd,
                           0xee, 0xff));
  // Mixed widths: 1 + 2 + 3 + 4 (Int) + 4 + 2 bytes.
  const UUID mixed = feed(feed(feed(feed(feed(feed(buildFromBytes(0), std::uint8_t{0x00}), std::uint16_t{0x1122}),
                                          ThreeByte{0x7f334455}),
                                     std::int64_t{0x66778899}),
                                std::uint32_t{0xaabbccdd}),
                           std::uint16_t{0xeeff});
  EXPECT_EQ(toList(mixed), toList(buildFromBytes(0, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa,
                                                 0xbb, 0xcc, 0xdd, 0xee, 0xff)));
  auto four = byteSink<4>([](const std::array<std::uint8_t, 4>& b) { return Bytes(b.begin(), b.end()); });
  const std::int64_t n = 0x12345678;
  // A sink of four bytes takes the low 32 bits of an Int, so adding 2^32 changes nothing.
  EXPECT_EQ(feed(four, n), feed(four, n + (std::int64_t{1} << 32)));
  EXPECT_EQ(feed(four, std::int64_t{-1}), (Bytes{0xff, 0xff, 0xff, 0xff}));
  auto three = byteSink<3>([](const std::array<std::uint8_t, 3>& b) { return Bytes(b.begin(), b.end()); });
  // The top byte 0x7a of the carrier is ignored; three bytes are delivered.
  EXPECT_EQ(feed(three, ThreeByte{0x7a123456}), (Bytes{0x12, 0x34, 0x56}));
}

TEST(UUIDBytes, BinaryFormIsSixteenBigEndianBytes) {
  EXPECT_EQ(platform::encode(seq).unpack(), seqBytes());
  const Bytes b = seqBytes();
  // Fifteen bytes leave the second word one byte short, so decoding must end in an error rather
  // than a value.
  auto cut = platform::decodeOrFail<UUID>(chunked(Bytes(b.begin(), b.end() - 1), {}));
  ASSERT_TRUE(cut.isLeft());
  EXPECT_EQ(cut.left().message, "not enough bytes");
  EXPECT_EQ(platform::decode<UUID>(chunked(b, {5})), seq);
  // Pieces of 3, 3, 3, 3 and 4 bytes, so each word is read across several borders.
  EXPECT_EQ(platform::decode<UUID>(chunked(b, {3, 3, 3, 3})), seq);
  // Incrementally, in two pieces of 5 and 11 bytes.
  auto d = platform::runGetIncremental(platform::get<UUID>())
               .pushChunk(ByteString::pack(Bytes(b.begin(), b.begin() + 5)))
               .pushChunk(ByteString::pack(Bytes(b.begin() + 5, b.end())));
  ASSERT_EQ(d.state(), decltype(d)::State::Done);
  EXPECT_EQ(d.value(), seq);
}

TEST(UUIDBytes, BinaryListsAndBufferBoundaries) {
  // A list starts with its length as eight big-endian bytes, so the empty list is eight zeros.
  EXPECT_EQ(platform::encode(std::vector<UUID>{}).unpack(), Bytes(8, 0));
  Bytes one{0, 0, 0, 0, 0, 0, 0, 1};
  for (std::uint8_t x : seqBytes()) one.push_back(x);
  EXPECT_EQ(platform::encode(std::vector<UUID>{seq}).unpack(), one);
  // Never split across buffers: after 4075 bytes only 5 are left in the first buffer.
  std::vector<platform::Builder> parts(4075, platform::putWord8(7));
  parts.push_back(platform::put(seq));
  const auto chunks = platform::runPut(platform::Builder::concat(parts)).toChunks();
  ASSERT_EQ(chunks.size(), 2U);
  // The first chunk ends at 4075 bytes with its last five left unused, since the sixteen-byte
  // primitive needs its full size at once.
  EXPECT_EQ(chunks[0].length(), 4075);
  EXPECT_EQ(chunks[1].unpack(), seqBytes());
  std::vector<UUID> many;
  // 300 identifiers take 8 + 4800 bytes, more than the first buffer holds, so the round trip also
  // crosses buffers.
  for (std::uint64_t i = 0; i < 300; ++i) many.push_back(UUID{i * 0x0101010101010101ULL, ~i});
  EXPECT_EQ(platform::decode<std::vector<UUID>>(platform::encode(many)), many);
}

TEST(UUIDBytes, StorableRecordHasHostOrderFields) {
  using S = platform::Storable<UUID>;
  static_assert(S::sizeOf() == 16 && S::alignment() == 4);
  alignas(16) std::uint8_t mem[64] = {};
  S::poke(reinterpret_cast<UUID*>(mem), seq);
  // The expected bytes are those of a little-endian host: 0x00112233 is stored as 33 22 11 00,
  // then 0x4455 and 0x6677 are reversed likewise, and the last eight bytes stand in plain order.
  EXPECT_EQ(Bytes(mem, mem + 16), (Bytes{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xaa, 0xbb, 0xcc,
                                         0xdd, 0xee, 0xff}));
  EXPECT_EQ(S::peek(reinterpret_cast<const UUID*>(mem)), seq);
  std::memset(mem, 0, sizeof mem);
  // Element 2 starts at 2 * 16 = 32, so bytes 0 to 31 must stay zero and bytes 32 to 47 hold the
  // value.
  S::pokeElemOff(reinterpret_cast<UUID*>(mem), 2, seq);
  EXPECT_EQ(Bytes(mem, mem + 32), Bytes(32, 0));
  EXPECT_EQ(mem[32], 0x33);
  EXPECT_EQ(mem[47], 0xff);
  // Stores and loads demand no alignment.
  S::pokeByteOff(mem, 1, UUID{~0ULL, 1});
  const UUID back = S::peekByteOff(mem, 1);
  mem[1] = 0;  // later changes to the memory leave a loaded value alone
  EXPECT_EQ(back, (UUID{~0ULL, 1}));
  // The unaligned store covered bytes 1 to 16, so element 2 at byte 32 is still intact.
  EXPECT_EQ(S::peekElemOff(reinterpret_cast<const UUID*>(mem), 2), seq);
}

}  // namespace

}  // namespace bytes_test
