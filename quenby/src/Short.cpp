// The public compositions of short texts and the partial accessors.
#include <Data/Text/Short/Package.hpp>
#include <Data/Text/Short/Partial.hpp>

namespace Data::Text::Short {

// Builds complementary splits and throwing accessors on top of the Internal routines. The two
// splits hand span and spanEnd the negated predicate. The accessors take the optional that uncons,
// unsnoc or indexMaybe returns and turn an empty one into a thrown platform::Error, so callers
// must bring a non-empty text or an index within it.
std::pair<ShortText, ShortText> break_(CharPred p, const ShortText& t) {
  return Internal::span([&p](char32_t c) { return !p(c); }, t);
}

std::pair<ShortText, ShortText> breakEnd(CharPred p, const ShortText& t) {
  return Internal::spanEnd([&p](char32_t c) { return !p(c); }, t);
}

}  // namespace Data::Text::Short

namespace Data::Text::Short::Partial {

namespace {
// One shared error per operation, made on first use.
platform::Error failure(const char* text, int line, int column, int endColumn) {
  // line is passed twice, as start and as end, so the recorded site stays within one source line.
  return platform::Error(text, platform::CallSite{"error", Internal::packageId(), "Data.Text.Short.Partial",
                                                       "src/Data/Text/Short/Partial", line, column, line, endColumn});
}
[[noreturn]] void raise(const platform::Error& e) { throw e; }
}  // namespace

char32_t head(const ShortText& t) {
  // The static is built on the first call even when t is not empty; raise throws a copy, so the
  // shared object stays unchanged.
  static const platform::Error e = failure("head: empty ShortText", 45, 15, 20);
  auto u = Internal::uncons(t);
  if (!u) raise(e);
  return u->first;
}

ShortText tail(const ShortText& t) {
  static const platform::Error e = failure("tail: empty ShortText", 57, 15, 20);
  auto u = Internal::uncons(t);
  if (!u) raise(e);
  return u->second;
}

ShortText init(const ShortText& t) {
  static const platform::Error e = failure("init: empty ShortText", 69, 15, 20);
  auto u = Internal::unsnoc(t);
  if (!u) raise(e);
  return u->first;
}

char32_t last(const ShortText& t) {
  static const platform::Error e = failure("last: empty ShortText", 82, 15, 20);
  auto u = Internal::unsnoc(t);
  if (!u) raise(e);
  return u->second;
}

char32_t index(const ShortText& t, std::int64_t i) {
  static const platform::Error e = failure("index: not within ShortText", 96, 27, 32);
  auto c = Internal::indexMaybe(t, i);
  if (!c) raise(e);
  return *c;
}

}  // namespace Data::Text::Short::Partial
