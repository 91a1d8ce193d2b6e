// Helpers the golbar test files share: bytes as hex text, byte input, the
// error a call raises, and the number of complete parses of a text.
#pragma once

#include <platform/Error.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/Lifted.hpp>
#include <platform/Read.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace golbar_test_support {

/// The bytes as two lowercase hex digits each.
inline std::string hex(const platform::LazyByteString& s) {
  std::string out;
  for (std::uint8_t b : s.unpack()) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02x", b);
    out += buf;
  }
  return out;
}
inline platform::LazyByteString bytes(std::vector<std::uint8_t> b) {
  return platform::LazyByteString::fromStrict(platform::ByteString::pack(b));
}
/// The error f raises (a failure of the test when it raises none).
template <class F>
platform::Error errorOf(F&& f) {
  try {
    f();
  } catch (const platform::Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return platform::Error("none");
}
/// The parses of the whole text at precedence d, by the plain reader or the
/// lifted two-argument one.
template <class T>
std::size_t parses(int d, std::u32string_view text, bool lifted) {
  platform::detail::ReadState st(text);
  platform::ReadCursor at(st, 0);
  auto got = lifted ? platform::readsPrec2<T>(d, at) : platform::readsPrec<T>(d, at);
  std::size_t complete = 0;
  for (auto& [v, rest] : got) complete += platform::atEnd(rest);
  return complete;
}

}  // namespace golbar_test_support
