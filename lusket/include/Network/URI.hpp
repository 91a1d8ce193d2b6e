// Network/URI.hpp — URIs as two plain records whose text fields keep their
// delimiters, with their text form, character classes, percent escaping and
// reference resolution.
//
// A `URI` holds the scheme with its ":" ("foo:"), an optional authority, the
// path as written, the query with its "?" and the fragment with its "#"; a
// `URIAuth` holds the user information with its "@", the host (an IP literal
// keeps its brackets) and the port with its ":". Writing the fields one after
// the other, with "//" before a present authority, gives the URI text back.
// Construction checks nothing; `rectify` puts missing delimiters back into a
// record built by hand.
//
//   namespace N = Network::URI;
//   N::URI u{U"foo:", N::URIAuth{U"joe:pw@", U"host", U":8080"}, U"/a", U"?q", U"#f"};
//   N::uriToString(N::defaultUserInfoMap, u);          // U"foo://joe:...@host:8080/a?q#f"
//   platform::show(u);                                 // the same, as UTF-8
//   N::authority(u);                                   // U"joe:pw@host:8080"
//   N::escapeURIString(N::isUnreserved, U"a b/é");     // U"a%20b%2F%C3%A9"
//   N::unEscapeString(U"%C3%A9%zz");                   // U"é%zz"
//   N::URI base{U"foo:", N::URIAuth{U"", U"h", U""}, U"/b/c/d;p", U"?q", U""};
//   N::relativeTo(N::URI{U"", {}, U"../g", U"", U""}, base);   // foo://h/b/g
//
// Texts are `std::u32string` (one code point per element). Writers take a
// following text and return their output followed by it, so that they chain
// without copying; the default following text is empty.
//
// Reading URI text: the entry points apply one RFC 3986 rule to a whole
// text, given as code points or as UTF-8 bytes, and give the record or
// nothing (or a truth value); the fields keep the text exactly as written:
//
//   N::parseURI("foo://u@h:80/p?q#f");     // {"foo:", {"u@", "h", ":80"}, "/p", "?q", "#f"}
//   N::parseURIReference(U"../a?b");       // {"", none, "../a", "?b", ""}
//   N::parseURI(U"foo:%zz");               // nothing: "%" needs two hex digits
//   N::isIPv6address("fe80::1");           // true
//   N::normalizeCase(U"HTTP://h/%7e");     // U"http://h/%7E"
//
// The grammar is RFC 3986's, with these departures:
//   - an IPv4 octet may have leading zeros ("01.002.0.00" is an IPv4 host);
//   - a registered name holds at most 255 units, a percent escape counting
//     as one (255 escapes are 765 characters); a 256th unit is left unread,
//     so the text is rejected;
//   - an IP literal may carry an RFC 6874 zone after "%25" ("[fe80::1%25eth0]");
//   - a future literal has exactly one hexadecimal version digit
//     ("[v1.x]"; "[v1f.x]" is rejected);
//   - the nine IPv6 forms are tried in order and the first that matches is
//     final, so "[::ffff:1.2.3.4%25eth0]" is rejected: "%25" after the
//     IPv4 tail counts as a name character, which refuses the tail, the
//     shorter form that then matches ("::ffff:1") is kept, and "]" is
//     missing where "." stands.
// Any character outside ASCII (a malformed UTF-8 byte included) is rejected.
// The recogniser itself, usable in constant evaluation, is
// <Network/URI/detail/Grammar.hpp>.
//
// Every operation here is total: parsing, escaping, unescaping, printing,
// normalisation and resolution work for any input (malformed escapes stay
// as they are, malformed UTF-8 in escapes becomes U+FFFD), in time linear
// in the text, with constant stack.
//
// Related headers: <Network/URI/Data.hpp> (the reflective view),
// <Network/URI/Generic.hpp> (the generic representation),
// <Network/URI/Lift.hpp> (lifting into syntax),
// <Network/URI/Package.hpp> (the package identifier).
//
// Thread-safety: records are plain immutable values (copy them freely across
// threads); every function is pure.
#pragma once

#include <Network/URI/detail/Classes.hpp>

#include <lusket/export.hpp>

#include <platform/Show.hpp>
#include <platform/Values.hpp>

#include <compare>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Network::URI {

// ---- the records ------------------------------------------------------------------

/// The authority: "user@" (or empty), the host, ":port" (or empty). The data
/// members are the field accessors.
struct URIAuth {
  std::u32string uriUserInfo;
  std::u32string uriRegName;
  std::u32string uriPort;

  /// Field by field, in field order; texts by character code.
  friend bool operator==(const URIAuth&, const URIAuth&) = default;
  friend std::strong_ordering operator<=>(const URIAuth&, const URIAuth&) = default;
};

/// A URI or URI reference: "scheme:" (empty for a relative reference), the
/// optional authority, the path, "?query" (or empty), "#fragment" (or
/// empty). The data members are the field accessors. Ordering is
/// lexicographic over the fields in this order; an absent authority sorts
/// before a present one. `max`/`min` with the served language's tie rule are
/// `platform::maxOf`/`platform::minOf`.
struct URI {
  std::u32string uriScheme;
  std::optional<URIAuth> uriAuthority;
  std::u32string uriPath;
  std::u32string uriQuery;
  std::u32string uriFragment;

  friend bool operator==(const URI&, const URI&) = default;
  friend std::strong_ordering operator<=>(const URI&, const URI&) = default;
};

/// The empty records: every text empty, the authority absent.
inline URI nullURI() { return URI{}; }
inline URIAuth nullURIAuth() { return URIAuth{}; }

/// A second name of `uriPath`.
inline const std::u32string& path(const URI& u) noexcept { return u.uriPath; }
/// `uriScheme` less its last character (the ":"); empty stays empty.
LUSKET_API std::u32string scheme(const URI& u);
/// `uriQuery` less its first character (the "?"); empty stays empty.
LUSKET_API std::u32string query(const URI& u);
/// `uriFragment` less its first character (the "#"); empty stays empty.
LUSKET_API std::u32string fragment(const URI& u);

/// True exactly when the scheme is not empty.
inline bool uriIsAbsolute(const URI& u) noexcept { return !u.uriScheme.empty(); }
/// True exactly when the scheme is empty.
inline bool uriIsRelative(const URI& u) noexcept { return u.uriScheme.empty(); }

/// The text unchanged when it ends with the suffix, else text + suffix.
LUSKET_API std::u32string ensureSuffix(std::u32string_view suffix, std::u32string_view text);
/// The authority with its delimiters restored: non-empty user information
/// ends with "@", a non-empty port begins with ":".
LUSKET_API URIAuth rectifyAuth(const URIAuth& a);
/// The URI with its delimiters restored: the scheme always ends with ":"
/// (an empty scheme becomes ":"), a present authority is rectified, a
/// non-empty query begins with "?" and a non-empty fragment with "#".
LUSKET_API URI rectify(const URI& u);

/// Deep evaluation: visits every character of every field, the authority's
/// included. Records are always fully built, so this only reads them.
LUSKET_API platform::Unit rnf(const URIAuth& a);
LUSKET_API platform::Unit rnf(const URI& u);

// ---- text form ----------------------------------------------------------------------

/// A mapping applied to the whole user information ("@" included) when it
/// is written; `defaultUserInfoMap` hides a password.
using UserInfoMap = std::function<std::u32string(const std::u32string&)>;

/// The URI text: scheme, authority part, path, query, fragment, then `rest`.
LUSKET_API std::u32string uriToString(const UserInfoMap& userInfo, const URI& u, std::u32string_view rest = {});
/// The authority part: nothing for an absent authority; otherwise "//", the
/// mapped user information (the mapping is not called for an empty one),
/// the host and the port; then `rest`.
LUSKET_API std::u32string uriAuthToString(const UserInfoMap& userInfo, const std::optional<URIAuth>& a,
                                          std::u32string_view rest = {});
/// Hides a password: "user:pw@" becomes "user:...@"; user information
/// without ":" or with an empty password (":@") stays as it is.
LUSKET_API std::u32string defaultUserInfoMap(const std::u32string& userInfo);
/// The authority text without "//", the user information as stored; empty
/// when the authority is absent.
LUSKET_API std::u32string authority(const URI& u);

// ---- character classes ---------------------------------------------------------------

/// Letters and digits (ASCII only).
constexpr bool isAlphaNumChar(char32_t c) noexcept { return detail::inClass(c, detail::kLetter | detail::kDigit); }
/// General delimiters and sub-delimiters: ! # $ & ' ( ) * + , / : ; = ? @ [ ]
constexpr bool isReserved(char32_t c) noexcept { return detail::inClass(c, detail::kReserved); }
constexpr bool reserved(char32_t c) noexcept { return isReserved(c); }
/// Letters, digits and "-_.~".
constexpr bool isUnreserved(char32_t c) noexcept { return detail::inClass(c, detail::kUnreserved); }
constexpr bool unreserved(char32_t c) noexcept { return isUnreserved(c); }
/// Reserved or unreserved: what stays unescaped in a whole URI.
constexpr bool isUnescapedInURI(char32_t c) noexcept {
  return detail::inClass(c, detail::kReserved | detail::kUnreserved);
}
/// Unreserved only: what stays unescaped in a single component.
constexpr bool isUnescapedInURIComponent(char32_t c) noexcept { return isUnreserved(c); }
/// Reserved, unreserved or "%".
constexpr bool isAllowedInURI(char32_t c) noexcept {
  return detail::inClass(c, detail::kReserved | detail::kUnreserved | detail::kPercent);
}

// ---- percent escaping -----------------------------------------------------------------

/// A test on characters passed to the escaping operations: a non-owning
/// reference to a function or callable object, valid for the call it is
/// passed to (do not keep it).
class CharPredicate {
 public:
  CharPredicate(bool (*f)(char32_t)) noexcept : fn_(f), call_(&callFn) {}
  template <class F>
    requires(!std::is_same_v<F, CharPredicate> && !std::is_function_v<std::remove_pointer_t<F>> &&
             std::is_invocable_r_v<bool, const F&, char32_t>)
  CharPredicate(const F& f) noexcept : obj_(static_cast<const void*>(std::addressof(f))), call_(&callObj<F>) {}

  bool operator()(char32_t c) const { return call_(*this, c); }

 private:
  static bool callFn(const CharPredicate& p, char32_t c) { return p.fn_(c); }
  template <class F>
  static bool callObj(const CharPredicate& p, char32_t c) {
    return (*static_cast<const F*>(p.obj_))(c);
  }
  const void* obj_ = nullptr;
  bool (*fn_)(char32_t) = nullptr;
  bool (*call_)(const CharPredicate&, char32_t);
};

/// ch itself when `keep` holds for it, else "%XX" for each byte of its UTF-8
/// form (upper-case digits). A surrogate code point is encoded like any
/// other three-byte value; a value above U+10FFFF, which has no UTF-8 form,
/// is escaped as the bytes of U+FFFD.
LUSKET_API std::u32string escapeURIChar(CharPredicate keep, char32_t ch);
/// The `escapeURIChar` results of the characters, concatenated.
LUSKET_API std::u32string escapeURIString(CharPredicate keep, std::u32string_view s);
/// `escapeURIString` with its arguments in the other order.
LUSKET_API std::u32string escapeString(std::u32string_view s, CharPredicate keep);
/// Runs of "%XX" escapes (either case) decoded as UTF-8; everything else
/// passes unchanged. A stray continuation byte, a lead byte 0xFE or 0xFF, a
/// sequence cut short (by a missing escape or a byte that is no continuation
/// byte, which is then read afresh) and an overlong, surrogate, U+FFFE,
/// U+FFFF or out-of-range value each give one U+FFFD; five- and six-byte
/// sequences consume all their escapes and give U+FFFD.
LUSKET_API std::u32string unEscapeString(std::u32string_view s);

// ---- parsing ----------------------------------------------------------------------------

/// A URI: scheme, optional authority, path, optional query and fragment.
LUSKET_API std::optional<URI> parseURI(std::u32string_view s);
LUSKET_API std::optional<URI> parseURI(std::string_view utf8);
/// A URI, or else a relative reference.
LUSKET_API std::optional<URI> parseURIReference(std::u32string_view s);
LUSKET_API std::optional<URI> parseURIReference(std::string_view utf8);
/// A relative reference (no scheme; the first segment of a path without
/// authority holds no ":").
LUSKET_API std::optional<URI> parseRelativeReference(std::u32string_view s);
LUSKET_API std::optional<URI> parseRelativeReference(std::string_view utf8);
/// A URI without fragment.
LUSKET_API std::optional<URI> parseAbsoluteURI(std::u32string_view s);
LUSKET_API std::optional<URI> parseAbsoluteURI(std::string_view utf8);
/// A second name of `parseAbsoluteURI`.
LUSKET_API std::optional<URI> parseabsoluteURI(std::u32string_view s);
LUSKET_API std::optional<URI> parseabsoluteURI(std::string_view utf8);

/// Whether the matching parse succeeds (without building the record).
LUSKET_API bool isURI(std::u32string_view s) noexcept;
LUSKET_API bool isURI(std::string_view utf8) noexcept;
LUSKET_API bool isURIReference(std::u32string_view s) noexcept;
LUSKET_API bool isURIReference(std::string_view utf8) noexcept;
LUSKET_API bool isRelativeReference(std::u32string_view s) noexcept;
LUSKET_API bool isRelativeReference(std::string_view utf8) noexcept;
LUSKET_API bool isAbsoluteURI(std::u32string_view s) noexcept;
LUSKET_API bool isAbsoluteURI(std::string_view utf8) noexcept;
/// A whole dotted-decimal IPv4 address (leading zeros allowed).
LUSKET_API bool isIPv4address(std::u32string_view s) noexcept;
LUSKET_API bool isIPv4address(std::string_view utf8) noexcept;
/// A whole IPv6 address, without brackets or zone.
LUSKET_API bool isIPv6address(std::u32string_view s) noexcept;
LUSKET_API bool isIPv6address(std::string_view utf8) noexcept;

// ---- normalisation -------------------------------------------------------------------------

/// The scheme (a leading run of scheme characters followed by ":")
/// lower-cased, and the two characters after every later "%" upper-cased
/// (the platform's simple Unicode mapping; they are not tested). Host names
/// keep their case.
LUSKET_API std::u32string normalizeCase(std::u32string_view s);
/// The two characters after every "%" upper-cased; a "%" with fewer than
/// two characters after it stays as it is.
LUSKET_API std::u32string normalizeCase_ncEscape(std::u32string_view s);
/// Every escape of an unreserved character replaced by that character.
LUSKET_API std::u32string normalizeEscape(std::u32string_view s);
/// The URI with the dot segments of its path removed, written with its user
/// information as parsed; any text that is not a URI comes back unchanged.
LUSKET_API std::u32string normalizePathSegments(std::u32string_view s);

// ---- paths and reference resolution -----------------------------------------------------

/// The path with "." and ".." segments resolved, segment by segment; a path
/// without a leading "/" never gains one ("a/.." gives "").
LUSKET_API std::u32string removeDotSegments(std::u32string_view path);
/// The dot-segment walk over `path`, starting from the kept segments `kept`
/// (each with its "/", the most recent first); gives the kept segments
/// joined in the order in which they were kept.
LUSKET_API std::u32string elimDots(std::u32string_view path, const std::vector<std::u32string>& kept);
/// The reference resolved against the base, after RFC 3986 section 5.2
/// (strict form; the base path is also cleaned when the reference has no
/// path). The fragment always comes from the reference.
LUSKET_API URI relativeTo(const URI& ref, const URI& base);
/// As `relativeTo`, but a reference whose scheme equals the base's (exact
/// text comparison) is resolved as if it had no scheme.
LUSKET_API URI nonStrictRelativeTo(const URI& ref, const URI& base);
/// A reference that gives the target when resolved against the base.
LUSKET_API URI relativeFrom(const URI& target, const URI& base);
/// The segments of the path without their "/" separators; a leading empty
/// piece is dropped ("/a/b/" and "a/b" give a, b).
LUSKET_API std::vector<std::u32string> pathSegments(const URI& u);
/// The "/"-separated pieces of a path; a final "/" adds no empty piece.
LUSKET_API std::vector<std::u32string> pathSegments_go(std::u32string_view path);
/// (the path up to and including its last "/", the text after it).
LUSKET_API std::pair<std::u32string, std::u32string> splitLast(std::u32string_view path);

}  // namespace Network::URI

namespace platform {

/// A URI shows as its URI text with the password hidden, at any precedence.
template <>
struct LUSKET_API Show<::Network::URI::URI> {
  static void showsPrec(std::string& out, int p, const ::Network::URI::URI& u);
};
/// An authority shows in record notation with its fields as stored.
template <>
struct LUSKET_API Show<::Network::URI::URIAuth> {
  static void showsPrec(std::string& out, int p, const ::Network::URI::URIAuth& a);
};

}  // namespace platform
