// The same characters (codes 0-255) as each of the six input kinds, for the
// tests that check that every kind reads alike.
#pragma once

#include <platform/ByteString.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/LazyText.hpp>
#include <platform/Seq.hpp>
#include <platform/Text.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel_test {

inline platform::ByteString bytesOf(const std::u32string& s) {
  return platform::ByteString::pack(std::vector<std::uint8_t>(s.begin(), s.end()));
}
// One chunk per character: every step crosses a chunk boundary.
inline platform::LazyByteString chunkedOf(const std::u32string& s) {
  std::vector<platform::ByteString> cs;
  for (char32_t c : s) cs.push_back(bytesOf(std::u32string(1, c)));
  return platform::LazyByteString::fromChunks(cs);
}
inline platform::Seq<char32_t> seqOf(const std::u32string& s) {
  platform::Seq<char32_t> q;
  for (char32_t c : s) q = platform::seq::snoc(q, c);
  return q;
}
inline platform::LazyText lazyTextOf(const std::u32string& s) {
  std::vector<platform::Text> cs;
  for (char32_t c : s) cs.push_back(platform::Text::singleton(c));
  return platform::LazyText::fromChunks(cs);
}

// The result of `run` on each of the six input kinds.
template <class R, class F>
std::vector<R> onEachKind(const std::u32string& s, F&& run) {
  return {run(std::u32string_view(s)), run(seqOf(s)),           run(bytesOf(s)),
          run(chunkedOf(s)),           run(platform::Text::pack(s)), run(lazyTextOf(s))};
}

}  // namespace ostrel_test
