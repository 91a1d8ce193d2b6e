// The character steps and the repetition guard of the parser combinators.
#include <platform/Parse.hpp>

namespace platform::parse {

namespace detail {

namespace {
/// The found character as a one-character string literal; "" at the end.
Message found(std::u32string_view input) {
  // An empty text is reserved for the end of input, which showParseError spells out; a real
  // character is never empty here because its shown form carries quotes.
  return {MessageKind::SysUnExpect, input.empty() ? std::string() : platform::show(std::u32string(1, input.front()))};
}
}  // namespace

// On failure input, pos and c stay as they were, so the caller can try another step from the same
// place.
bool readChar(std::u32string_view& input, SourcePos& pos, const CharTest& test, char32_t& c, ParseError& error) {
  if (input.empty() || !test(input.front())) {
    error = ParseError(pos, {found(input)});
    return false;
  }
  c = input.front();
  input.remove_prefix(1);
  pos.advance(c);
  // A blank error still records how far reading got; mergeError drops it in favour of one with
  // messages.
  error = ParseError(pos);
  return true;
}

// Returns 0 on a match, 1 if the first character already differs, 2 if some matched before the
// failure. Both failures leave input and pos alone: "let" against "lex" stops at i = 2 and returns
// 2, naming "x" but placed at the "l". An empty text matches without reading.
int readText(std::u32string_view& input, SourcePos& pos, std::u32string_view text, ParseError& error) {
  std::size_t i = 0;
  while (i < text.size() && i < input.size() && input[i] == text[i]) ++i;
  if (i < text.size()) {
    error = ParseError(pos, {found(input.substr(i)), {MessageKind::Expect, platform::show(std::u32string(text))}});
    return i == 0 ? 1 : 2;
  }
  for (char32_t c : text) pos.advance(c);
  input.remove_prefix(text.size());
  error = ParseError(pos);
  return 0;
}

// The guard's text is subject to mergeError's rules: it joins carried messages at the same
// position and gives way to those at a later one.
ParseError emptyLoopError(ParseError carried, const SourcePos& at, const char* combinator) {
  std::string text = combinator;
  text += ": the repeated parser succeeded without reading input";
  return mergeError(std::move(carried), ParseError(at, {{MessageKind::Message, std::move(text)}}));
}

}  // namespace detail

template PLATFORM_PARSE_API Parser<char32_t, Unit> satisfy<Unit>(CharTest);
template PLATFORM_PARSE_API Parser<char32_t, Unit> char_<Unit>(char32_t);
template PLATFORM_PARSE_API Parser<char32_t, Unit> anyChar<Unit>();
template PLATFORM_PARSE_API Parser<char32_t, Unit> oneOf<Unit>(std::u32string);
template PLATFORM_PARSE_API Parser<char32_t, Unit> noneOf<Unit>(std::u32string);
template PLATFORM_PARSE_API Parser<char32_t, Unit> digit<Unit>();
template PLATFORM_PARSE_API Parser<std::u32string, Unit> string<Unit>(std::u32string);
template PLATFORM_PARSE_API Parser<Unit, Unit> eof<Unit>();

}  // namespace platform::parse
