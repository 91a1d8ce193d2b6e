// The round-trip checks shared by the binary form's test sources: a value
// encodes to the bytes given, and reads back from every split of them.
#pragma once

#include <platform/Binary.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace binary_round_trip {

using namespace platform;

inline ByteString hex(std::string_view h) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < h.size();) {
    if (h[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return ByteString::pack(out);
}

// Feeds `bytes` split at `at` (two chunks) and then the end of input.
template <class T>
Decoder<T> decodeSplit(const ByteString& bytes, std::int64_t at) {
  return runGetIncremental(get<T>()).pushChunk(bytes.take(at)).pushChunk(bytes.drop(at)).pushEndOfInput();
}
// Feeds `bytes` one byte a chunk: every position is a chunk boundary.
template <class T>
Decoder<T> decodeBytewise(const ByteString& bytes) {
  Decoder<T> d = runGetIncremental(get<T>());
  for (std::int64_t i = 0; i < bytes.length(); ++i) d = d.pushChunk(bytes.drop(i).take(1));
  return d.pushEndOfInput();
}

// The value encodes to exactly `want`, and reads back from every split of
// those bytes, consuming all of them; every proper prefix fails with
// "not enough bytes".
template <class T>
void roundTripsAlone(const T& x, const ByteString& want) {
  const ByteString bytes = encode(x).toStrict();
  ASSERT_EQ(bytes, want) << show(bytes);
  for (std::int64_t at = 0; at <= bytes.length(); ++at) {
    auto d = decodeSplit<T>(bytes, at);
    ASSERT_EQ(d.state(), Decoder<T>::State::Done) << "split at " << at << ": " << d.message();
    EXPECT_TRUE(d.value() == x) << "split at " << at << " of " << show(bytes);
    EXPECT_EQ(d.consumed(), bytes.length());
    EXPECT_TRUE(d.remaining().null());
  }
  auto d = decodeBytewise<T>(bytes);
  ASSERT_EQ(d.state(), Decoder<T>::State::Done) << "byte by byte: " << d.message();
  EXPECT_TRUE(d.value() == x) << "byte by byte: " << show(bytes);
  for (std::int64_t n = 0; n < bytes.length(); ++n) {
    auto r = decodeOrFail<T>(LazyByteString::fromStrict(bytes.take(n)));
    ASSERT_TRUE(r.isLeft()) << "prefix " << n;
    EXPECT_EQ(r.left().message, "not enough bytes");
  }
}
// The same, and a list of three copies is the count then the three forms
// (lists are written and read by a path of their own).
template <class T>
void roundTrips(const T& x, const ByteString& want) {
  roundTripsAlone(x, want);
  roundTripsAlone(std::vector<T>{x, x, x},
                  ByteString::concat({hex("00 00 00 00 00 00 00 03"), want, want, want}));
}

}  // namespace binary_round_trip
