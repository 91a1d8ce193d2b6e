// Test fixture: URI records from text, split at the component delimiters
// (scheme up to the first ":" before any "/?#", "//" authority, path, "?",
// "#"), with the user information up to "@" and a trailing ":digits" port.
// Enough for the well-formed references of the tables; the library's own
// parser is not used here.
#pragma once

#include <Network/URI.hpp>

#include <platform/Utf8.hpp>

#include <algorithm>
#include <string>
#include <string_view>

namespace lusket_test {

namespace N = Network::URI;

inline N::URI uri(std::string_view text8) {
  const std::u32string all = platform::fromUtf8(text8);
  std::u32string_view t = all;
  N::URI u;
  const std::size_t colon = t.find(U':');
  if (colon != std::u32string_view::npos && colon > 0 && t.substr(0, colon).find_first_of(U"/?#") == t.npos) {
    u.uriScheme = t.substr(0, colon + 1);
    t.remove_prefix(colon + 1);
  }
  if (t.starts_with(U"//")) {
    t.remove_prefix(2);
    const std::size_t end = std::min(t.find_first_of(U"/?#"), t.size());
    std::u32string_view a = t.substr(0, end);
    t.remove_prefix(end);
    N::URIAuth auth;
    if (const std::size_t at = a.find(U'@'); at != a.npos) {
      auth.uriUserInfo = a.substr(0, at + 1);
      a.remove_prefix(at + 1);
    }
    const std::size_t pc = a.rfind(U':');
    if (pc != a.npos && a.substr(pc + 1).find_first_not_of(U"0123456789") == a.npos) {
      auth.uriPort = a.substr(pc);
      a = a.substr(0, pc);
    }
    auth.uriRegName = a;
    u.uriAuthority = auth;
  }
  const std::size_t hash = std::min(t.find(U'#'), t.size());
  u.uriFragment = t.substr(hash);
  t = t.substr(0, hash);
  const std::size_t q = std::min(t.find(U'?'), t.size());
  u.uriQuery = t.substr(q);
  u.uriPath = t.substr(0, q);
  return u;
}

/// The URI text with the user information as stored, in UTF-8.
inline std::string text(const N::URI& u) {
  return platform::toUtf8(N::uriToString([](const std::u32string& s) { return s; }, u));
}

inline std::string utf8(std::u32string_view s) { return platform::toUtf8(s); }

}  // namespace lusket_test
