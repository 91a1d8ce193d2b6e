// The records' helpers, their text form and printing as data, and the
// package identifier.
#include <Network/URI.hpp>
#include <Network/URI/Package.hpp>

#include <platform/Package.hpp>
#include <platform/Utf8.hpp>

#include <cstdint>

namespace Network::URI {

// Provides the work on the records that needs no parsing: stripping delimiters from fields,
// restoring missing ones, reading every character, and writing text. Fields are stored with their
// delimiters, as in "http:", "?q" or ":80", so uriToString can simply join them, adding only the
// "//" of an authority. rectify brings bare fields into that form. The package identifier is
// computed on the first call and kept.
const std::string& packageId() {
  static const std::string id = platform::packageIdentifier(packageName, packageVersion);
  return id;
}

// ---- accessors and repairs -----------------------------------------------------------

std::u32string scheme(const URI& u) {
  const std::u32string& s = u.uriScheme;
  // The last character is dropped unseen, so the field must carry its ":"; a bare "http" would
  // come back as "htt". The empty case is kept apart because size() - 1 would wrap.
  return s.empty() ? s : s.substr(0, s.size() - 1);
}
// substr(1) throws std::out_of_range on an empty string, hence the test.
std::u32string query(const URI& u) { return u.uriQuery.empty() ? u.uriQuery : u.uriQuery.substr(1); }
std::u32string fragment(const URI& u) { return u.uriFragment.empty() ? u.uriFragment : u.uriFragment.substr(1); }

std::u32string ensureSuffix(std::u32string_view suffix, std::u32string_view text) {
  std::u32string out(text);
  if (!text.ends_with(suffix)) out += suffix;
  return out;
}

namespace {
/// Empty stays empty; otherwise `lead` in front unless it is there.
std::u32string ensurePrefix(char32_t lead, const std::u32string& s) {
  if (s.empty() || s.front() == lead) return s;
  std::u32string out;
  out.reserve(s.size() + 1);
  out += lead;
  out += s;
  return out;
}
}  // namespace

URIAuth rectifyAuth(const URIAuth& a) {
  // ensureSuffix would turn empty user information into a lone "@", so that case is passed
  // through; ensurePrefix makes the same exception itself.
  return URIAuth{a.uriUserInfo.empty() ? a.uriUserInfo : ensureSuffix(U"@", a.uriUserInfo), a.uriRegName,
                 ensurePrefix(U':', a.uriPort)};
}

URI rectify(const URI& u) {
  std::optional<URIAuth> auth;
  if (u.uriAuthority) auth = rectifyAuth(*u.uriAuthority);
  // The scheme has no exception for empty text: an empty one becomes ":". Delimiters already
  // present are not doubled, so rectifying twice gives the same record as once.
  return URI{ensureSuffix(U":", u.uriScheme), std::move(auth), u.uriPath, ensurePrefix(U'?', u.uriQuery),
             ensurePrefix(U'#', u.uriFragment)};
}

// ---- deep evaluation -------------------------------------------------------------------

namespace {
// Reads every character; the volatile sink keeps the reads.
void visit(const std::u32string& s) {
  volatile char32_t sink = 0;
  for (char32_t c : s) sink = c;
  (void)sink;
}
}  // namespace

platform::Unit rnf(const URIAuth& a) {
  visit(a.uriUserInfo);
  visit(a.uriRegName);
  visit(a.uriPort);
  return platform::unit;
}

platform::Unit rnf(const URI& u) {
  visit(u.uriScheme);
  if (u.uriAuthority) rnf(*u.uriAuthority);
  visit(u.uriPath);
  visit(u.uriQuery);
  visit(u.uriFragment);
  return platform::unit;
}

// ---- text form ---------------------------------------------------------------------------

namespace {
void appendAuthority(std::u32string& out, const UserInfoMap& userInfo, const std::optional<URIAuth>& a) {
  if (!a) return;
  out += U"//";
  // The map is not called for empty user information, so it can't add text where there was none.
  if (!a->uriUserInfo.empty()) out += userInfo(a->uriUserInfo);
  out += a->uriRegName;
  out += a->uriPort;
}
}  // namespace

std::u32string uriToString(const UserInfoMap& userInfo, const URI& u, std::u32string_view rest) {
  std::u32string out;
  // The sum counts the user information before mapping; a map that lengthens it costs at most a
  // reallocation.
  out.reserve(u.uriScheme.size() + u.uriPath.size() + u.uriQuery.size() + u.uriFragment.size() + rest.size() +
              (u.uriAuthority ? 2 + u.uriAuthority->uriUserInfo.size() + u.uriAuthority->uriRegName.size() +
                                    u.uriAuthority->uriPort.size()
                              : 0));
  out += u.uriScheme;
  appendAuthority(out, userInfo, u.uriAuthority);
  out += u.uriPath;
  out += u.uriQuery;
  out += u.uriFragment;
  out += rest;
  return out;
}

std::u32string uriAuthToString(const UserInfoMap& userInfo, const std::optional<URIAuth>& a,
                               std::u32string_view rest) {
  std::u32string out;
  appendAuthority(out, userInfo, a);
  out += rest;
  return out;
}

// Hides a password: "joe:pw@" has its first ":" at 3, the tail ":pw@" is replaced, and "joe:...@"
// results. Later colons belong to the hidden tail. Text without ":" is returned as it is.
std::u32string defaultUserInfoMap(const std::u32string& userInfo) {
  const std::size_t colon = userInfo.find(U':');
  if (colon == std::u32string::npos) return userInfo;
  const std::u32string_view password = std::u32string_view(userInfo).substr(colon);
  // An empty password hides nothing, so "joe:@" stays unchanged.
  if (password == U":@") return userInfo;
  return userInfo.substr(0, colon) + U":...@";
}

std::u32string authority(const URI& u) {
  // The identity map leaves the user information as stored, unlike the form that Show prints.
  std::u32string a = uriAuthToString([](const std::u32string& s) { return s; }, u.uriAuthority);
  // An absent authority gives empty text and has no "//" to remove.
  if (a.starts_with(U"//")) a.erase(0, 2);
  return a;
}

}  // namespace Network::URI

namespace platform {

void Show<::Network::URI::URI>::showsPrec(std::string& out, int, const ::Network::URI::URI& u) {
  // The precedence is ignored, as the URI is printed as plain text without constructor or
  // parentheses.
  const std::u32string text = ::Network::URI::uriToString(::Network::URI::defaultUserInfoMap, u);
  for (char32_t c : text) appendUtf8(out, c);
}

void Show<::Network::URI::URIAuth>::showsPrec(std::string& out, int p, const ::Network::URI::URIAuth& a) {
  // Here the fields are printed one by one as stored, without defaultUserInfoMap, and p is handed
  // on to showRecord.
  showRecord(out, p, "URIAuth", field("uriUserInfo", a.uriUserInfo), field("uriRegName", a.uriRegName),
             field("uriPort", a.uriPort));
}

}  // namespace platform
