// lusket: URIs.
#include "tour.hpp"

// guide: begin
#include <Network/URI.hpp>
#include <platform/Show.hpp>
#include <platform/Utf8.hpp>

#include <cstdio>

int lusketProgram() {
  namespace N = Network::URI;
  // Parsing takes UTF-8 text and keeps every field as written, delimiters included;
  // a text that is not a URI gives nothing.
  if (const std::optional<N::URI> u = N::parseURI("HTTP://[fe80::1%25eth0]:8080/a/./b/../c?q=%7e#f"))
    std::printf("host %s, port %s, path %s, query %s; normalised: %s\n",
                platform::toUtf8(u->uriAuthority->uriRegName).c_str(), platform::toUtf8(u->uriAuthority->uriPort).c_str(),
                platform::toUtf8(u->uriPath).c_str(), platform::toUtf8(u->uriQuery).c_str(),
                platform::toUtf8(N::normalizePathSegments(N::normalizeEscape(N::normalizeCase(
                                     N::uriToString(N::defaultUserInfoMap, *u)))))
                    .c_str());
  std::printf("http://h/%%zz is %s URI\n", N::isURI("http://h/%zz") ? "a" : "no");
  // References resolve against a base, and back again.
  const N::URI base = *N::parseURI("http://joe:secret@example.org:8080/docs/a/b?v=1");
  std::printf("the base shown (password hidden): %s\n", platform::show(base).c_str());
  const N::URI up = N::relativeTo(*N::parseRelativeReference(U"../c/./d#top"), base);
  std::printf("../c/./d#top resolves to %s, relative to the base %s\n", platform::show(up).c_str(),
              platform::show(N::relativeFrom(up, base)).c_str());
  // Escaping as UTF-8 bytes; unescaping turns malformed bytes into U+FFFD.
  const std::u32string e = N::escapeURIString(N::isUnreserved, U"caf\u00e9 & cr\u00e8me");
  std::printf("escaped: %s, back: %s, malformed %%C3%%41: %s\n", platform::toUtf8(e).c_str(),
              platform::toUtf8(N::unEscapeString(e)).c_str(), platform::toUtf8(N::unEscapeString(U"%C3%41")).c_str());
  return 0;
}
// guide: end

#include <Network/URI/Lens.hpp>
#include <Network/URI/Literal.hpp>

void tourLusket() {
  tourHeading("lusket", "URIs", "lusket.cpp");
  lusketProgram();
  namespace N = Network::URI;
  // A record built field by field keeps its delimiters; its stored authority.
  const N::URI built{U"http:", N::URIAuth{U"joe:secret@", U"example.org", U":8080"}, U"/docs/a/b", U"?v=1", U""};
  std::printf("built: %s, stored authority %s\n", platform::show(built).c_str(), platform::toUtf8(N::authority(built)).c_str());
  // A literal checked while this program was compiled ("http://exa mple.org"_uri
  // would not compile), then one field replaced through a lens.
  using namespace N::Literals;
  const N::URI& docs = "https://example.org:8443/docs/index.html?lang=en#intro"_uri;
  const N::URI moved = N::over(
      N::uriAuthorityLens,
      [](const std::optional<N::URIAuth>& a) { return a ? std::optional(N::set(N::uriPortLens, U"", *a)) : a; },
      N::set(N::uriFragmentLens, U"#usage", docs));
  std::printf("checked literal %s, port %s; through lenses: %s\n", platform::show(docs).c_str(),
              platform::toUtf8(N::view(N::uriPortLens, *docs.uriAuthority)).c_str(), platform::show(moved).c_str());
}
