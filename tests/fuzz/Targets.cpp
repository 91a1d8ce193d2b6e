// The fuzz targets. Inputs are raw bytes: the texts are taken as UTF-8
// (invalid sequences included), and where a target reads several types the
// first byte picks the type.
#include "Targets.hpp"

#include <Data/Array/Read.hpp>
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Network/URI.hpp>
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/String.hpp>
#include <platform/Binary.hpp>
#include <platform/Error.hpp>
#include <platform/Integer.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>
#include <platform/Text.hpp>
#include <platform/Utf8.hpp>

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace suite_fuzz {

namespace {

namespace A = Data::Array::Base;
namespace S = Language::Haskell::Quillet::Syntax;

// Reads `text` as a T in two ways; a value read is printed and read again.
template <class T>
void readAll(std::u32string_view text) {
  try {
    (void)platform::reads<T>(text);
  } catch (const platform::Error&) {
  }
  std::optional<T> v = platform::readMaybe<T>(text);
  if (!v) return;
  try {
    (void)platform::readMaybe<T>(platform::show(*v));  // printing may meet an undefined element
  } catch (const platform::Error&) {
  }
}

// The first byte picks the type; the rest is the text.
template <class... Ts>
void readPicked(std::string_view bytes) {
  if (bytes.empty()) return;
  const unsigned pick = static_cast<unsigned char>(bytes[0]) % sizeof...(Ts);
  const std::u32string text = platform::fromUtf8(bytes.substr(1));
  unsigned k = 0;
  ((k++ == pick ? readAll<Ts>(text) : void()), ...);
}

void readValues(std::string_view bytes) {
  readPicked<std::int64_t, std::uint8_t, platform::Integer, platform::Rational, double, float, char32_t,
             std::u32string, bool, platform::Unit, platform::Ordering, std::vector<std::int32_t>,
             std::optional<std::int64_t>, platform::Either<std::u32string, std::int64_t>,
             std::pair<std::int64_t, std::u32string>, std::tuple<bool, char32_t, double>,
             platform::NonEmpty<std::int64_t>, std::vector<std::vector<std::optional<bool>>>>(bytes);
}

void readArrays(std::string_view bytes) {
  readPicked<A::UArray<std::int64_t, std::int32_t>, A::UArray<int, bool>, A::UArray<char32_t, double>,
             A::UArray<std::pair<int, int>, std::uint8_t>, A::UArray<bool, float>,
             A::Array<std::int64_t, std::u32string>, A::Array<std::tuple<int, bool, char32_t>, std::int64_t>,
             std::vector<A::UArray<int, std::int64_t>>>(bytes);
}

void lexText(std::string_view bytes) {
  const std::u32string text = platform::fromUtf8(bytes);
  std::u32string_view rest = text;
  // Walks the lexemes of the whole text, as a reader would.
  for (int i = 0; i < 100000; ++i) {
    const auto got = platform::lex(rest);
    if (got.empty() || got[0].first.empty()) break;
    rest = got[0].second;
  }
  platform::detail::ReadState st(text);
  platform::ReadCursor at(st, 0);
  for (int i = 0; i < 100000; ++i) {
    const auto l = platform::lexToken(at);
    if (!l || l->kind == platform::LexKind::End) break;
    if (l->kind == platform::LexKind::Number) {
      (void)platform::integerValue(*l);
      (void)platform::doubleValue(*l);
      (void)platform::floatValue(*l);
    } else if (l->kind == platform::LexKind::Char) {
      (void)platform::charValue(*l);
    } else if (l->kind == platform::LexKind::String) {
      (void)platform::stringValue(*l);
    }
    at = l->next;
  }
}

void names(std::string_view bytes) {
  const std::u32string text = platform::fromUtf8(bytes);
  const S::Name n = S::mkName(text);
  for (S::NameIs is : {S::NameIs::Alone, S::NameIs::Applied, S::NameIs::Infix}) (void)S::showName_(is, n);
  (void)platform::show(n);
  (void)S::nameBase(n);
  (void)S::nameModule(n);
  if (!(S::mkName(S::showName(n)) == n) && !S::nameModule(n)) __builtin_trap();  // plain names split alike
  (void)(n < S::mkNameS(text));
}

void numbers(std::string_view bytes) {
  // Integer parsing in every base, and UTF-8 decoding with its replacement.
  for (int base = 2; base <= 36; base += 7) {
    std::optional<platform::Integer> v = platform::Integer::parse(bytes, base);
    if (v && platform::Integer::parse(v->toString(base), base) != v) __builtin_trap();
  }
  if (auto v = platform::Integer::parse(bytes)) {
    if (platform::Integer::parse(v->toString()) != v) __builtin_trap();
  }
  const std::u32string text = platform::fromUtf8(bytes);
  (void)platform::fromUtf8(platform::toUtf8(text));
}

// A pattern parses or fails with a positioned error; a parsed tree stays
// within the size limit before and after the rewrite, and prints.
void regexPattern(std::string_view bytes) {
  namespace P = Text::Regex::ZOVI::Pattern;
  namespace R = Text::Regex::ZOVI::ReadRegex;
  const std::u32string text = platform::fromUtf8(bytes);
  auto r = R::parseRegex(text);
  if (r.isLeft()) {
    if (r.left().errorPos().sourceName() != text) __builtin_trap();
    (void)platform::show(r.left());
    return;
  }
  const P::Pattern& tree = r.right().first;
  const P::Pattern rewritten = P::starTrans(tree);
  if (P::rewrittenSize(tree) > R::kMaxPatternSize || P::rewrittenSize(rewritten) > P::rewrittenSize(tree))
    __builtin_trap();
  (void)platform::show(tree);
  // Trees near the limit print in full in the unit tests; here the large
  // ones would only slow the search down.
  if (P::rewrittenSize(rewritten) <= 65536) {
    (void)platform::show(rewritten);
    (void)P::showPattern(rewritten);
  }
  // Pattern text read back prints the same, unless it holds a bracket (its
  // set prints in the set's text form) or an empty group (printed "(())").
  const std::string again = P::showPattern(tree);
  if (again.find('[') == std::string::npos && again.find("()") == std::string::npos) {
    auto back = R::parseRegex(platform::fromUtf8(again));
    if (back.isLeft() || P::showPattern(back.right().first) != again) __builtin_trap();
  }
}

// A pattern before the first newline and an input after it: compiling
// gives a Regex or a failure text (never raises), and a Regex's whole-match
// answers agree with each other.
void regexMatch(std::string_view bytes) {
  namespace Z = Text::Regex::ZOVI::String;
  const std::size_t cut = bytes.find('\n');
  if (cut == std::string_view::npos) return;
  const std::u32string pattern = platform::fromUtf8(bytes.substr(0, cut));
  const std::u32string input = platform::fromUtf8(bytes.substr(cut + 1));
  const auto r = Z::compile(Z::defaultCompOpt, Z::defaultExecOpt, pattern);
  if (r.isLeft()) return;
  const bool found = Z::matchOnce(r.right(), input).has_value();
  if (Z::matchTest(r.right(), input) != found || (Z::matchCount(r.right(), input) > 0) != found) __builtin_trap();
}

// Every entry point over the bytes and over their decoded code points: the
// two agree, and an accepted text prints back to itself. The normalisations
// run on the text as well.
void uriText(std::string_view bytes) {
  namespace U = Network::URI;
  const std::u32string text = platform::fromUtf8(bytes);
  const auto same = [](const std::u32string& s) { return s; };
  using Parse8 = std::optional<U::URI> (*)(std::string_view);
  using Parse32 = std::optional<U::URI> (*)(std::u32string_view);
  const std::pair<Parse8, Parse32> entries[] = {
      {U::parseURI, U::parseURI},
      {U::parseURIReference, U::parseURIReference},
      {U::parseRelativeReference, U::parseRelativeReference},
      {U::parseAbsoluteURI, U::parseAbsoluteURI},
  };
  for (const auto& [p8, p32] : entries) {
    const std::optional<U::URI> a = p8(bytes), b = p32(text);
    if (a != b) __builtin_trap();
    if (a && platform::toUtf8(U::uriToString(same, *a)) != bytes) __builtin_trap();
  }
  if (U::isURI(bytes) != U::isURI(text) || U::isURIReference(bytes) != U::isURIReference(text) ||
      U::isRelativeReference(bytes) != U::isRelativeReference(text) ||
      U::isAbsoluteURI(bytes) != U::isAbsoluteURI(text) || U::isIPv4address(bytes) != U::isIPv4address(text) ||
      U::isIPv6address(bytes) != U::isIPv6address(text))
    __builtin_trap();
  if (U::isIPv4address(bytes) && !U::isURI("x://" + std::string(bytes))) __builtin_trap();
  if (U::isIPv6address(bytes) && !U::isURI("x://[" + std::string(bytes) + "]")) __builtin_trap();
  (void)U::normalizeCase(text);
  (void)U::normalizeEscape(text);
  (void)U::normalizePathSegments(text);
}

// The binary decoder: the first byte picks the type, the rest is the input,
// whole and one byte a chunk; the two runs agree, and a value read encodes
// to bytes that read back to it.
template <class T>
void decodeAll(std::string_view bytes) {
  const platform::ByteString in = platform::ByteString::pack(bytes);
  auto whole = platform::runGetIncremental(platform::get<T>()).pushChunk(in).pushEndOfInput();
  auto split = platform::runGetIncremental(platform::get<T>());
  for (std::int64_t i = 0; i < in.length() && split.state() == decltype(split)::State::Partial; ++i)
    split = split.pushChunk(in.drop(i).take(1));
  split = split.pushEndOfInput();
  if (whole.state() != split.state() || whole.consumed() != split.consumed()) __builtin_trap();
  if (whole.state() == decltype(whole)::State::Fail) {
    if (whole.message() != split.message()) __builtin_trap();
    return;
  }
  if (!(whole.value() == split.value())) __builtin_trap();
  if (!(platform::decode<T>(platform::encode(whole.value())) == whole.value())) __builtin_trap();
}

void binary(std::string_view bytes) {
  if (bytes.empty()) return;
  using namespace platform;
  using Types = std::tuple<std::vector<Unit>, std::vector<std::vector<Unit>>, std::vector<std::int64_t>,
                           std::vector<std::pair<std::int32_t, std::optional<platform::Text>>>,
                           std::tuple<std::int8_t, std::optional<bool>>, std::u32string,
                           std::vector<Either<Integer, std::tuple<Ordering, char32_t>>>,
                           std::vector<std::tuple<Unit, std::tuple<>>>, std::vector<ByteString>>;
  const unsigned pick = static_cast<unsigned char>(bytes[0]) % std::tuple_size_v<Types>;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((I == pick ? decodeAll<std::tuple_element_t<I, Types>>(bytes.substr(1)) : void()), ...);
  }(std::make_index_sequence<std::tuple_size_v<Types>>());
}

// Two URIs, the target before the first newline and the base after it:
// the relative reference of a target of the base's scheme and authority,
// with a path that begins with "/" and holds no dot segments, resolves back
// to the target.
void uriRelative(std::string_view bytes) {
  namespace U = Network::URI;
  const std::size_t cut = bytes.find('\n');
  if (cut == std::string_view::npos) return;
  const std::optional<U::URI> target = U::parseURI(bytes.substr(0, cut)), base = U::parseURI(bytes.substr(cut + 1));
  if (!target || !base) return;
  const U::URI r = U::relativeFrom(*target, *base);
  const U::URI back = U::relativeTo(r, *base);
  const std::u32string& path = target->uriPath;
  if (target->uriScheme == base->uriScheme && target->uriAuthority == base->uriAuthority && !path.empty() &&
      path.front() == U'/' && U::removeDotSegments(path) == path && !(back == *target))
    __builtin_trap();
}

}  // namespace

const std::vector<Target>& targets() {
  static const std::vector<Target> all = {
      {"read_values", &readValues}, {"read_arrays", &readArrays}, {"lex", &lexText},
      {"names", &names},            {"numbers", &numbers},           {"regex_pattern", &regexPattern},
      {"uri", &uriText},
      {"uri_relative", &uriRelative}, {"regex_match", &regexMatch},   {"binary", &binary},
  };
  return all;
}

}  // namespace suite_fuzz
