// The parser's character primitives.
#include <platform/ReadP.hpp>
#include <platform/Unicode.hpp>

namespace platform::readp {

namespace {
using Test = detail::CountedFn<bool(char32_t)>;
// Gives the index just past the longest run of characters from pos that pass test. It returns pos
// itself when the first one fails or pos is at the end, so end - pos is the run's length.
std::size_t runOf(const Test& test, std::u32string_view t, std::size_t pos) {
  std::size_t end = pos;
  while (end < t.size() && test(t[end])) ++end;
  return end;
}
}  // namespace

ReadP<char32_t> get() {
  return satisfy([](char32_t) { return true; });
}

// Copies the rest of the input but hands back pos unchanged, so the next parser sees the same
// characters again.
ReadP<std::u32string> look() {
  return ReadP<std::u32string>([](std::u32string_view t, std::size_t pos) {
    return ReadPResults<std::u32string>{{std::u32string(t.substr(pos)), pos}};
  });
}

ReadP<char32_t> satisfy(Test test) {
  return ReadP<char32_t>([test = std::move(test)](std::u32string_view t, std::size_t pos) {
    ReadPResults<char32_t> out;
    // The bounds check must come first, because t[pos] at the end of input is not readable. An
    // empty result list means failure.
    if (pos < t.size() && test(t[pos])) out.emplace_back(t[pos], pos + 1);
    return out;
  });
}

ReadP<char32_t> char_(char32_t c) {
  return satisfy([c](char32_t x) { return x == c; });
}

ReadP<std::u32string> string(std::u32string s) {
  return ReadP<std::u32string>([s = std::move(s)](std::u32string_view t, std::size_t pos) {
    ReadPResults<std::u32string> out;
    // The second substr clips at the end of input, so a short remainder compares unequal instead
    // of reading past it. An empty s matches at any position and consumes nothing.
    if (t.substr(pos).substr(0, s.size()) == s) out.emplace_back(s, pos + s.size());
    return out;
  });
}

ReadP<std::u32string> munch(Test test) {
  return ReadP<std::u32string>([test = std::move(test)](std::u32string_view t, std::size_t pos) {
    std::size_t end = runOf(test, t, pos);
    // An empty run still counts as one success, with end equal to pos.
    return ReadPResults<std::u32string>{{std::u32string(t.substr(pos, end - pos)), end}};
  });
}

ReadP<std::u32string> munch1(Test test) {
  return ReadP<std::u32string>([test = std::move(test)](std::u32string_view t, std::size_t pos) {
    std::size_t end = runOf(test, t, pos);
    ReadPResults<std::u32string> out;
    // Unlike munch, an empty run leaves out empty, which is failure.
    if (end > pos) out.emplace_back(std::u32string(t.substr(pos, end - pos)), end);
    return out;
  });
}

ReadP<Unit> skipSpaces() {
  return ReadP<Unit>([](std::u32string_view t, std::size_t pos) {
    std::size_t end = runOf([](char32_t c) { return isSpace(c); }, t, pos);
    return ReadPResults<Unit>{{unit, end}};
  });
}

ReadP<Unit> eof() {
  return ReadP<Unit>([](std::u32string_view t, std::size_t pos) {
    return pos == t.size() ? ReadPResults<Unit>{{unit, pos}} : ReadPResults<Unit>{};
  });
}

}  // namespace platform::readp
