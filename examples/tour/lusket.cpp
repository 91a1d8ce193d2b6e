#include "tour.hpp"

#include <Network/URI.hpp>
#include <Network/URI/Lens.hpp>
#include <Network/URI/Literal.hpp>

#include <platform/Utf8.hpp>

#include <cstdio>

void tourLusket() {
  namespace N = Network::URI;
  // A record with a password: printed hidden unless the caller asks.
  const N::URI base{U"http:", N::URIAuth{U"joe:secret@", U"example.org", U":8080"}, U"/docs/a/b", U"?v=1", U""};
  std::printf("[lusket] shown: %s\n", platform::show(base).c_str());
  std::printf("[lusket] stored authority: %s\n", platform::toUtf8(N::authority(base)).c_str());
  // References resolved against the base, and back again.
  const N::URI up = N::relativeTo(N::URI{U"", std::nullopt, U"../c/./d", U"", U"#top"}, base);
  std::printf("[lusket] ../c/./d#top resolves to %s\n", platform::show(up).c_str());
  std::printf("[lusket] and relative to the base it is %s\n", platform::show(N::relativeFrom(up, base)).c_str());
  // Escaping as UTF-8 bytes; unescaping turns malformed bytes into U+FFFD.
  const std::u32string e = N::escapeURIString(N::isUnreserved, U"caf\u00e9 & cr\u00e8me");
  std::printf("[lusket] escaped: %s, back: %s, malformed %%C3%%41: %s\n", platform::toUtf8(e).c_str(),
              platform::toUtf8(N::unEscapeString(e)).c_str(), platform::toUtf8(N::unEscapeString(U"%C3%41")).c_str());
  // Parsing keeps every field as written; a bad escape rejects the whole text.
  if (const auto u = N::parseURI("HTTP://[fe80::1%25eth0]:8080/a/./b/../c?q=%7e#f"))
    std::printf("[lusket] parsed host %s, port %s, path %s; normalised: %s\n",
                platform::toUtf8(u->uriAuthority->uriRegName).c_str(), platform::toUtf8(u->uriAuthority->uriPort).c_str(),
                platform::toUtf8(u->uriPath).c_str(),
                platform::toUtf8(N::normalizePathSegments(N::normalizeEscape(N::normalizeCase(
                                     N::uriToString(N::defaultUserInfoMap, *u)))))
                    .c_str());
  std::printf("[lusket] http://h/%%zz is %s URI\n", N::isURI("http://h/%zz") ? "a" : "no");
  // A literal checked while this program was compiled ("http://exa mple.org"_uri
  // would not compile), then one field replaced through a lens.
  using namespace N::Literals;
  const N::URI& docs = "https://example.org:8443/docs/index.html?lang=en#intro"_uri;
  const N::URI moved = N::over(
      N::uriAuthorityLens,
      [](const std::optional<N::URIAuth>& a) { return a ? std::optional(N::set(N::uriPortLens, U"", *a)) : a; },
      N::set(N::uriFragmentLens, U"#usage", docs));
  std::printf("[lusket] checked literal %s, port %s; through lenses: %s\n", platform::show(docs).c_str(),
              platform::toUtf8(N::view(N::uriPortLens, *docs.uriAuthority)).c_str(), platform::show(moved).c_str());
}
