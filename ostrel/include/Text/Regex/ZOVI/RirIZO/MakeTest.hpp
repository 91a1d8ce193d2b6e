// Text/Regex/ZOVI/RirIZO/MakeTest.hpp — the anchor and word-boundary tests
// that every matcher asks at DFA nodes carrying an assertion.
//
// Each test takes the `WhichTest`, the offset of the current place, the
// character just before it and the rest of the input from there, and
// answers whether the assertion holds:
//   test_singleline   lines play no part: `Test_BOL` is offset 0, `Test_EOL`
//                     the end of the input;
//   test_multiline    a newline ends and begins a line: `Test_BOL` follows a
//                     newline, `Test_EOL` is the end or a newline next;
//   test_common       the six kinds that do not depend on the line mode
//                     (both functions above hand them over unchanged).
// `modeTest<S>(multiline)` picks one of the first two for a matcher.
//
// The rest is either an input with `uncons` (Uncons.hpp) or one of the
// matchers' cursors (Input.hpp), which peek without building a rest. The
// tests look at the previous character first and peek at the rest only when
// the answer still depends on it.
//
// A word character is one of the 63 of
// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"; letters
// outside ASCII are not.
//
//   using namespace Text::Regex::ZOVI::RirIZO::MakeTest;
//   std::u32string_view ab = U"ab";
//   test_common(WhichTest::Test_BOW, 0, U'\n', ab);        // true
//   test_multiline(WhichTest::Test_BOL, 3, U'\n', ab);     // true
//   test_singleline(WhichTest::Test_BOL, 3, U'\n', ab);    // false
//
// Thread-safety: pure functions; the word table is a compile-time constant.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/RirIZO/Uncons.hpp>
#include <ostrel/export.hpp>

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Text::Regex::ZOVI::RirIZO::MakeTest {

using Common::Index;
using Common::WhichTest;

namespace detail {
inline constexpr std::string_view wordChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
struct WordTable {
  std::array<std::uint64_t, 2> bits{};
  constexpr WordTable() {
    for (char c : wordChars) bits[static_cast<unsigned char>(c) >> 6] |= std::uint64_t{1} << (c & 63);
  }
};
inline constexpr WordTable wordTable{};
}  // namespace detail

/// True exactly for the 63 word characters.
constexpr bool isWord(char32_t c) noexcept {
  return c < 128 && ((detail::wordTable.bits[c >> 6] >> (c & 63)) & 1) != 0;
}

/// A cursor of the matchers: looks at the next character without moving.
template <class C>
concept Peekable = requires(const C& c) {
  { c.peek() } -> std::same_as<std::optional<char32_t>>;
};

/// The next character of the rest, building no rest where the input allows.
template <Peekable C>
std::optional<char32_t> peekNext(const C& c) {
  return c.peek();
}
template <Uncons::UnconsInput S>
  requires(!Peekable<S>)
std::optional<char32_t> peekNext(const S& s) {
  auto u = Uncons::uncons(s);
  if (!u) return std::nullopt;
  return u->first;
}

template <class S>
concept TestInput = requires(const S& s) {
  { peekNext(s) } -> std::same_as<std::optional<char32_t>>;
};

/// `Test_BOL` or `Test_EOL` handed to test_common: the platform's "undefined"
/// failure with this module's call-site record for the kind.
[[noreturn]] OSTREL_API void undefinedLineTest(WhichTest t);

template <TestInput S>
bool test_common(WhichTest t, Index index, char32_t previous, const S& rest) {
  auto nextIsWord = [&] {
    const std::optional<char32_t> n = peekNext(rest);
    return n && isWord(*n);
  };
  switch (t) {
    case WhichTest::Test_BOB: return index == 0;
    case WhichTest::Test_EOB: return !peekNext(rest);
    case WhichTest::Test_BOW: return !isWord(previous) && nextIsWord();
    case WhichTest::Test_EOW: return isWord(previous) && !nextIsWord();
    case WhichTest::Test_EdgeWord: return isWord(previous) ? !nextIsWord() : nextIsWord();
    case WhichTest::Test_NotEdgeWord: return !test_common(WhichTest::Test_EdgeWord, index, previous, rest);
    case WhichTest::Test_BOL:
    case WhichTest::Test_EOL: break;
  }
  undefinedLineTest(t);
}

template <TestInput S>
bool test_singleline(WhichTest t, Index index, char32_t previous, const S& rest) {
  switch (t) {
    case WhichTest::Test_BOL: return index == 0;
    case WhichTest::Test_EOL: return !peekNext(rest);
    default: return test_common(t, index, previous, rest);
  }
}

template <TestInput S>
bool test_multiline(WhichTest t, Index index, char32_t previous, const S& rest) {
  switch (t) {
    case WhichTest::Test_BOL: return previous == U'\n';
    case WhichTest::Test_EOL: {
      const std::optional<char32_t> n = peekNext(rest);
      return !n || *n == U'\n';
    }
    default: return test_common(t, index, previous, rest);
  }
}

template <class S>
using TestFn = bool (*)(WhichTest, Index, char32_t, const S&);

/// The mode test a matcher applies, by the regex's `multiline` option.
template <TestInput S>
TestFn<S> modeTest(bool multiline) noexcept {
  return multiline ? &test_multiline<S> : &test_singleline<S>;
}

}  // namespace Text::Regex::ZOVI::RirIZO::MakeTest
