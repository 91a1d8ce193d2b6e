// The records: accessors and repairs, comparison, and the text forms.
#include "Uri.hpp"

#include <gtest/gtest.h>

namespace records_test {

namespace {

using namespace lusket_test;

N::URIAuth auth(std::u32string user, std::u32string host, std::u32string port) {
  return N::URIAuth{std::move(user), std::move(host), std::move(port)};
}

TEST(Records, EmptyRecordsAndAccessors) {
  EXPECT_TRUE(N::uriIsRelative(N::nullURI()));
  EXPECT_FALSE(N::uriIsAbsolute(N::nullURI()));
  EXPECT_EQ(N::nullURIAuth(), auth(U"", U"", U""));
  EXPECT_FALSE(N::nullURI().uriAuthority);

  N::URI u{U"foo:", std::nullopt, U"/p", U"?a=1", U"#top"};
  EXPECT_TRUE(N::uriIsAbsolute(u));
  EXPECT_EQ(N::scheme(u), U"foo");
  EXPECT_EQ(N::path(u), U"/p");
  EXPECT_EQ(N::query(u), U"a=1");
  EXPECT_EQ(N::fragment(u), U"top");
  // the character removed is not inspected
  N::URI odd{U"x", std::nullopt, U"", U"a=1", U""};
  EXPECT_EQ(N::scheme(odd), U"");
  EXPECT_EQ(N::query(odd), U"=1");
  EXPECT_EQ(N::scheme(N::nullURI()), U"");
  EXPECT_EQ(N::query(N::nullURI()), U"");
  EXPECT_EQ(N::fragment(N::nullURI()), U"");
}

TEST(Records, EnsureSuffixAndRectify) {
  EXPECT_EQ(N::ensureSuffix(U"@", U""), U"@");
  EXPECT_EQ(N::ensureSuffix(U":", U"a:"), U"a:");
  EXPECT_EQ(N::ensureSuffix(U":", U"a"), U"a:");
  EXPECT_EQ(N::ensureSuffix(U"", U"abc"), U"abc");
  EXPECT_EQ(N::ensureSuffix(U"abc", U"bc"), U"bcabc");

  // an empty scheme becomes ":"; other empty fields stay empty
  const N::URI r = N::rectify(N::URI{U"", std::nullopt, U"p", U"x=1", U""});
  EXPECT_EQ(r, (N::URI{U":", std::nullopt, U"p", U"?x=1", U""}));
  EXPECT_EQ(N::rectify(N::URI{U"foo", std::nullopt, U"", U"?q", U"f"}),
            (N::URI{U"foo:", std::nullopt, U"", U"?q", U"#f"}));

  const N::URI withAuth = N::rectify(N::URI{U"s:", auth(U"joe", U"h", U"8080"), U"", U"", U""});
  EXPECT_EQ(withAuth.uriAuthority, auth(U"joe@", U"h", U":8080"));
  EXPECT_EQ(N::rectify(withAuth), withAuth);

  EXPECT_EQ(N::rectifyAuth(auth(U"", U"h", U":")), auth(U"", U"h", U":"));
  EXPECT_EQ(N::rectifyAuth(auth(U"", U"h", U"0")), auth(U"", U"h", U":0"));
  EXPECT_EQ(N::rectifyAuth(auth(U"joe@", U"h", U"")), auth(U"joe@", U"h", U""));
}

TEST(Records, ComparisonFollowsFieldOrder) {
  const N::URI a = uri("foo://u@h:1/p?q#frag");
  N::URI b{U"foo:", auth(U"u@", U"h", U":1"), U"/p", U"?q", U"#frag"};
  EXPECT_EQ(a, b);
  EXPECT_EQ(a <=> b, std::strong_ordering::equal);
  b.uriFragment.back() = U'h';
  EXPECT_NE(a, b);
  EXPECT_LT(a, b);  // decided by the fragment alone

  // absent authority before a present one with empty fields
  const N::URI none{U"s:", std::nullopt, U"", U"", U""};
  const N::URI empty{U"s:", N::nullURIAuth(), U"", U"", U""};
  EXPECT_NE(none, empty);
  EXPECT_LT(none, empty);

  // relative before absolute whatever follows; schemes by character code
  EXPECT_LT((N::URI{U"", auth(U"z", U"z", U"z"), U"zzz", U"", U""}), (N::URI{U"a:", std::nullopt, U"", U"", U""}));
  EXPECT_LT(uri("a:x"), uri("ab:x"));
  EXPECT_LT(uri("ab:x"), uri("b:x"));
  EXPECT_LT(uri("Z:x"), uri("a:x"));

  // a port that is a proper prefix of the other sorts first
  EXPECT_LT(auth(U"", U"h", U":8"), auth(U"", U"h", U":80"));
  EXPECT_GT(auth(U"", U"h", U":9"), auth(U"", U"h", U":80"));
}

TEST(Records, MaxAndMinKeepTheServedTieRule) {
  const N::URI x = uri("foo:a");
  const N::URI y = uri("foo:a");
  EXPECT_EQ(&platform::maxOf(x, y), &y);
  EXPECT_EQ(&platform::minOf(x, y), &x);
  const N::URI z = uri("foo:b");
  EXPECT_EQ(&platform::maxOf(z, x), &z);
  EXPECT_EQ(&platform::minOf(z, x), &x);
}

TEST(TextForm, PasswordHiddenByDefault) {
  const N::URI u{U"foo:", auth(U"user:secret@", U"host", U":8080"), U"/a", U"?q", U"#f"};
  EXPECT_EQ(utf8(N::uriToString(N::defaultUserInfoMap, u)), "foo://user:...@host:8080/a?q#f");
  EXPECT_EQ(text(u), "foo://user:secret@host:8080/a?q#f");
  EXPECT_EQ(utf8(N::authority(u)), "user:secret@host:8080");
  EXPECT_EQ(platform::show(u), "foo://user:...@host:8080/a?q#f");
  // the following text is appended
  EXPECT_EQ(utf8(N::uriToString(N::defaultUserInfoMap, u, U" rest")), "foo://user:...@host:8080/a?q#f rest");
  EXPECT_EQ(utf8(N::uriAuthToString(N::defaultUserInfoMap, u.uriAuthority, U"/x")), "//user:...@host:8080/x");
  EXPECT_EQ(utf8(N::uriAuthToString(N::defaultUserInfoMap, std::nullopt, U"/x")), "/x");
}

TEST(TextForm, DefaultUserInfoMap) {
  const struct {
    std::u32string in, out;
  } cases[] = {
      {U"user@", U"user@"},          {U"user:@", U"user:@"},         {U":@", U":@"},
      {U"user:pw@", U"user:...@"},   {U"a:b:c@", U"a:...@"},          {U"user:pw", U"user:...@"},
      {U"user", U"user"},            {U":pw@", U":...@"},             {U"", U""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8(N::defaultUserInfoMap(c.in)), utf8(c.out)) << utf8(c.in);
}

TEST(TextForm, WritesFieldsAsStored) {
  // an empty user information never reaches the mapping
  const N::UserInfoMap loud = [](const std::u32string&) { return std::u32string(U"X@"); };
  EXPECT_EQ(utf8(N::uriToString(loud, N::URI{U"s:", auth(U"", U"h", U""), U"", U"", U""})), "s://h");
  EXPECT_EQ(utf8(N::uriToString(loud, N::URI{U"s:", auth(U"u@", U"h", U""), U"", U"", U""})), "s://X@h");
  EXPECT_EQ(text(N::URI{U"bar:", std::nullopt, U"a@b", U"", U""}), "bar:a@b");
  EXPECT_EQ(text(N::URI{U"", std::nullopt, U"//x", U"", U""}), "//x");
  // a hand-built user name without "@" runs on into the host
  EXPECT_EQ(platform::show(N::URI{U"s:", auth(U"user", U"h", U""), U"", U"", U""}), "s://userh");
  EXPECT_EQ(text(N::nullURI()), "");
  EXPECT_EQ(utf8(N::authority(N::nullURI())), "");
  const N::URI emptyAuth{U"", N::nullURIAuth(), U"", U"", U""};
  EXPECT_EQ(text(emptyAuth), "//");
  EXPECT_EQ(utf8(N::authority(emptyAuth)), "");
}

TEST(TextForm, ShowAsData) {
  const N::URI u = uri("foo://u:p@h/x");
  std::string at11;
  platform::showsPrec(at11, 11, u);
  EXPECT_EQ(at11, platform::show(u));
  EXPECT_EQ(platform::show(std::vector<N::URI>{u, uri("a:b")}), "[foo://u:...@h/x,a:b]");
  EXPECT_EQ(platform::show(std::vector<N::URI>{}), "[]");

  const N::URIAuth a = auth(U"", U"host", U":80");
  EXPECT_EQ(platform::show(a), "URIAuth {uriUserInfo = \"\", uriRegName = \"host\", uriPort = \":80\"}");
  std::string paren;
  platform::showsPrec(paren, 11, a);
  std::string expected = "(";
  expected += platform::show(a);
  expected += ')';
  EXPECT_EQ(paren, expected);
  // fields as stored, password included; the platform's literal escapes
  EXPECT_EQ(platform::show(auth(U"u:pw@", U"a\"b", U"\u00e9")),
            "URIAuth {uriUserInfo = \"u:pw@\", uriRegName = \"a\\\"b\", uriPort = \"\\233\"}");
}

}  // namespace

}  // namespace records_test
