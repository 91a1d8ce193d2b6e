// The three normalisations of URI text: case, unreserved escapes and dot
// segments. The first two scan the text once; the third parses it.
#include <Network/URI.hpp>

#include <platform/Unicode.hpp>

namespace Network::URI {

namespace {

/// Appends `s` with the two characters after each "%" upper-cased.
void upperEscapes(std::u32string& out, std::u32string_view s) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const char32_t c = s[i];
    if (c == U'%' && n - i >= 3) {
      out += U'%';
      out += platform::toUpper(s[i + 1]);
      out += platform::toUpper(s[i + 2]);
      i += 3;
    } else {
      out += c;  // a "%" with fewer than two characters after it stays as it is
      ++i;
    }
  }
}

}  // namespace

std::u32string normalizeCase_ncEscape(std::u32string_view s) {
  std::u32string out;
  out.reserve(s.size());
  upperEscapes(out, s);
  return out;
}

std::u32string normalizeCase(std::u32string_view s) {
  std::size_t k = 0;
  while (k < s.size() && detail::isSchemeCharacter(s[k])) ++k;
  std::u32string out;
  out.reserve(s.size());
  if (k < s.size() && s[k] == U':') {
    for (std::size_t i = 0; i < k; ++i) {
      const char32_t c = s[i];
      out += (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c;
    }
    out += U':';
    upperEscapes(out, s.substr(k + 1));
  } else {
    upperEscapes(out, s);
  }
  return out;
}

std::u32string normalizeEscape(std::u32string_view s) {
  std::u32string out;
  out.reserve(s.size());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const char32_t c = s[i];
    if (c == U'%' && n - i >= 3 && detail::isHexDigit(s[i + 1]) && detail::isHexDigit(s[i + 2])) {
      const char32_t d = (char32_t{detail::hexValue(s[i + 1])} << 4) | detail::hexValue(s[i + 2]);
      if (isUnreserved(d)) {
        out += d;
        i += 3;
        continue;
      }
    }
    out += c;  // the escape stays as written and scanning goes on after its "%"
    ++i;
  }
  return out;
}

std::u32string normalizePathSegments(std::u32string_view s) {
  std::optional<URI> u = parseURI(s);
  if (!u) return std::u32string(s);
  u->uriPath = removeDotSegments(u->uriPath);
  // The user information is written as parsed: hiding a password here would
  // change the very URI that is being normalised.
  return uriToString([](const std::u32string& x) { return x; }, *u);
}

}  // namespace Network::URI
