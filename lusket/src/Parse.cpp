// The parser's entry points: the recogniser finds the field offsets, and only
// then are the record's texts built from them.
#include <Network/URI.hpp>
#include <Network/URI/Literal.hpp>
#include <Network/URI/detail/Grammar.hpp>

namespace Network::URI {

namespace {

namespace G = detail::grammar;

// Parses in two steps: G::recognise checks the text against a rule and returns offsets, then fill
// cuts the fields out between them. The parse functions give nullopt when the spans are not ok,
// and the test functions read that flag alone and build no record. Templates serve byte and
// char32_t views alike, so the entry points differ only in rule and view type.
template <class CharT>
std::u32string slice(std::basic_string_view<CharT> s, std::size_t from, std::size_t to) {
  std::u32string out;
  // The offsets must not run backwards: the unsigned difference would wrap to a huge size.
  out.resize(to - from);
  // Every character of an accepted text is ASCII: bytes and code points alike.
  for (std::size_t i = from; i < to; ++i) out[i - from] = static_cast<char32_t>(s[i]);
  return out;
}

template <class CharT>
void fill(URI& u, std::basic_string_view<CharT> s, const G::Spans& sp) {
  u.uriScheme = slice(s, 0, sp.schemeEnd);
  if (sp.authority) {
    // The optional is engaged even if all three parts turn out empty; uriToString then still
    // writes the "//", which keeps an empty authority distinct from an absent one.
    u.uriAuthority.emplace();
    // The 2 steps over the "//", which no field stores.
    u.uriAuthority->uriUserInfo = slice(s, sp.schemeEnd + 2, sp.hostBegin);
    u.uriAuthority->uriRegName = slice(s, sp.hostBegin, sp.portBegin);
    u.uriAuthority->uriPort = slice(s, sp.portBegin, sp.pathBegin);
  }
  u.uriPath = slice(s, sp.pathBegin, sp.queryBegin);
  u.uriQuery = slice(s, sp.queryBegin, sp.fragmentBegin);
  u.uriFragment = slice(s, sp.fragmentBegin, s.size());
}

template <class CharT>
std::optional<URI> build(std::basic_string_view<CharT> s, const G::Spans& sp) {
  // On a failed match the offsets are not read at all.
  if (!sp.ok) return std::nullopt;
  std::optional<URI> u(std::in_place);
  fill(*u, s, sp);
  return u;
}

template <class CharT>
std::optional<URI> parse(G::Rule rule, std::basic_string_view<CharT> s) {
  // The record owns copies of its texts, so s need not outlive the call.
  return build(s, G::recognise(rule, s));
}

template <class CharT>
bool test(G::Rule rule, std::basic_string_view<CharT> s) {
  return G::recognise(rule, s).ok;
}

}  // namespace

// sp.ok is not looked at here. The spans must belong to this very text, since slice reads between
// them without bounds checks.
URI detail::recordFromSpans(std::string_view text, const G::Spans& sp) {
  URI u;
  fill(u, text, sp);
  return u;
}
URI detail::recordFromSpans(std::u32string_view text, const G::Spans& sp) {
  URI u;
  fill(u, text, sp);
  return u;
}

std::optional<URI> parseURI(std::u32string_view s) { return parse(G::Rule::Uri, s); }
std::optional<URI> parseURI(std::string_view s) { return parse(G::Rule::Uri, s); }
std::optional<URI> parseURIReference(std::u32string_view s) { return parse(G::Rule::UriReference, s); }
std::optional<URI> parseURIReference(std::string_view s) { return parse(G::Rule::UriReference, s); }
std::optional<URI> parseRelativeReference(std::u32string_view s) { return parse(G::Rule::RelativeRef, s); }
std::optional<URI> parseRelativeReference(std::string_view s) { return parse(G::Rule::RelativeRef, s); }
std::optional<URI> parseAbsoluteURI(std::u32string_view s) { return parse(G::Rule::AbsoluteUri, s); }
std::optional<URI> parseAbsoluteURI(std::string_view s) { return parse(G::Rule::AbsoluteUri, s); }
// Uses the same rule as parseAbsoluteURI, so both spellings give the same result.
std::optional<URI> parseabsoluteURI(std::u32string_view s) { return parse(G::Rule::AbsoluteUri, s); }
std::optional<URI> parseabsoluteURI(std::string_view s) { return parse(G::Rule::AbsoluteUri, s); }

// Being noexcept, these tests would end the program if the recogniser threw.
bool isURI(std::u32string_view s) noexcept { return test(G::Rule::Uri, s); }
bool isURI(std::string_view s) noexcept { return test(G::Rule::Uri, s); }
bool isURIReference(std::u32string_view s) noexcept { return test(G::Rule::UriReference, s); }
bool isURIReference(std::string_view s) noexcept { return test(G::Rule::UriReference, s); }
bool isRelativeReference(std::u32string_view s) noexcept { return test(G::Rule::RelativeRef, s); }
bool isRelativeReference(std::string_view s) noexcept { return test(G::Rule::RelativeRef, s); }
bool isAbsoluteURI(std::u32string_view s) noexcept { return test(G::Rule::AbsoluteUri, s); }
bool isAbsoluteURI(std::string_view s) noexcept { return test(G::Rule::AbsoluteUri, s); }
bool isIPv4address(std::u32string_view s) noexcept { return test(G::Rule::IPv4, s); }
bool isIPv4address(std::string_view s) noexcept { return test(G::Rule::IPv4, s); }
bool isIPv6address(std::u32string_view s) noexcept { return test(G::Rule::IPv6, s); }
bool isIPv6address(std::string_view s) noexcept { return test(G::Rule::IPv6, s); }

}  // namespace Network::URI
