// Helpers the golbar test files share: bytes as hex text, byte input, the
// error a call raises, and the number of complete parses of a text.
#pragma once

#include <platform/Error.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/Lifted.hpp>
#include <platform/Read.hpp>
#include <platform/Semigroup.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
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

/// A monoid whose `mappend` is not its `<>`: each operation writes itself
/// into the text, so a result shows which operations built it.
struct Trace {
  std::string t;
  friend bool operator==(const Trace&, const Trace&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Trace& x) { return o << x.t; }
};
inline Trace trace(std::int64_t x) { return {std::to_string(x)}; }

/// A payload type with only `<` and `==` (no `<=>`).
struct LessOnly {
  int v;
  friend bool operator<(const LessOnly& a, const LessOnly& b) { return a.v < b.v; }
  friend bool operator==(const LessOnly& a, const LessOnly& b) { return a.v == b.v; }
};

}  // namespace golbar_test_support

template <>
struct platform::Semigroup<golbar_test_support::Trace> : platform::SemigroupDefaults<golbar_test_support::Trace> {
  static golbar_test_support::Trace combine(const golbar_test_support::Trace& a, const golbar_test_support::Trace& b) {
    return {"(" + a.t + "<>" + b.t + ")"};
  }
};
template <>
struct platform::Monoid<golbar_test_support::Trace> : platform::MonoidDefaults<golbar_test_support::Trace> {
  static golbar_test_support::Trace mempty() { return {"e"}; }
  static golbar_test_support::Trace mappend(const golbar_test_support::Trace& a, const golbar_test_support::Trace& b) {
    return {"m(" + a.t + "," + b.t + ")"};
  }
};
