// The parser: accepted texts with their fields, rejected texts, the
// authority, path, IPv4 and IPv6 forms, the entry points over UTF-8 and
// code points, hostile and generated inputs, and the normalisations.
#include "Uri.hpp"

#include <Network/URI/detail/Grammar.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace parse_test {

namespace {

using namespace lusket_test;

// Selects the entry point a table row goes through, since the same text may be valid for one and
// not for another: "a:b" is a Reference but not a Relative.
enum class Entry { Uri, Reference, Relative, Absolute };

std::optional<N::URI> parse8(Entry e, std::string_view s) {
  switch (e) {
    case Entry::Uri: return N::parseURI(s);
    case Entry::Reference: return N::parseURIReference(s);
    case Entry::Relative: return N::parseRelativeReference(s);
    case Entry::Absolute: return N::parseAbsoluteURI(s);
  }
  // Every enumerator returns inside the switch; this line only keeps the function from running off
  // its end for any other value.
  return std::nullopt;
}

/// The entry point over UTF-8 and over code points, checked to agree with
/// each other and with its truth-valued twin.
std::optional<N::URI> parse(Entry e, std::string_view s) {
  const std::u32string w = platform::fromUtf8(s);
  std::optional<N::URI> a = parse8(e, s), b;
  bool is8 = false, is32 = false;
  // Each case must set b and both flags. A forgotten case would leave b empty and the flags false,
  // which agrees with every rejected text, so only accepted rows would reveal the gap.
  switch (e) {
    case Entry::Uri: b = N::parseURI(w), is8 = N::isURI(s), is32 = N::isURI(w); break;
    case Entry::Reference: b = N::parseURIReference(w), is8 = N::isURIReference(s), is32 = N::isURIReference(w); break;
    case Entry::Relative:
      b = N::parseRelativeReference(w), is8 = N::isRelativeReference(s), is32 = N::isRelativeReference(w);
      break;
    case Entry::Absolute:
      b = N::parseAbsoluteURI(w), is8 = N::isAbsoluteURI(s), is32 = N::isAbsoluteURI(w);
      // The second spelling of this entry point has to give the same result as the first.
      EXPECT_EQ(N::parseabsoluteURI(s), a) << s;
      break;
  }
  // The checks are EXPECT and not ASSERT because a fatal assertion returns without a value, which
  // a function with a result cannot do.
  EXPECT_EQ(a, b) << s;
  EXPECT_EQ(is8, a.has_value()) << s;
  EXPECT_EQ(is32, a.has_value()) << s;
  return a;
}

/// The fields as "scheme|auth|path|query|fragment", the authority as
/// "user,host,port" or "-" when absent.
std::string fields(const N::URI& u) {
  std::string a = "-";
  if (u.uriAuthority)
    a = utf8(u.uriAuthority->uriUserInfo) + "," + utf8(u.uriAuthority->uriRegName) + "," +
        utf8(u.uriAuthority->uriPort);
  // The fields carry their own delimiters, so an empty query differs from none: "foo:?" ends in
  // "|?|" and "foo:" in "||".
  return utf8(u.uriScheme) + "|" + a + "|" + utf8(u.uriPath) + "|" + utf8(u.uriQuery) + "|" + utf8(u.uriFragment);
}

// The views own nothing, so the text behind a row has to outlive it; the tables use string
// literals.
struct Accepted {
  Entry entry;
  std::string_view text, fields;
};

void expectAccepted(const Accepted& c) {
  const auto u = parse(c.entry, c.text);
  // A failure here leaves only this helper, before the empty result is dereferenced, and the
  // caller's loop goes on with its next row.
  ASSERT_TRUE(u) << c.text;
  EXPECT_EQ(fields(*u), c.fields) << c.text;
  EXPECT_EQ(text(*u), c.text);  // the fields written in order give the text back
}

// Shows how the first delimiter decides the reading. In "a:b" the colon comes first and ends a
// scheme; in "./a:b" and "a/b:c" a slash comes before it, so the colon is plain path text. Later
// delimiters lose their meaning too: after "#" a "?" or "/" belongs to the fragment.
TEST(Grammar, AcceptedReferencesAndTheirFields) {
  using enum Entry;
  const Accepted cases[] = {
      {Uri, "foo:", "foo:|-|||"},
      {Uri, "foo:?", "foo:|-||?|"},
      {Uri, "foo:#", "foo:|-|||#"},
      {Uri, "foo:/a/b?c#d", "foo:|-|/a/b|?c|#d"},
      {Uri, "foo:a/b", "foo:|-|a/b||"},
      {Uri, "foo:/", "foo:|-|/||"},
      {Uri, "foo://", "foo:|,,|||"},
      {Uri, "foo:?a/?b#c/?d", "foo:|-||?a/?b|#c/?d"},
      {Uri, "foo:%41", "foo:|-|%41||"},
      {Uri, "FOO+1.x-y:z", "FOO+1.x-y:|-|z||"},
      {Absolute, "foo:a?b", "foo:|-|a|?b|"},
      {Uri, "foo:a#b", "foo:|-|a||#b"},
      {Reference, "abc", "|-|abc||"},
      {Reference, "a:b", "a:|-|b||"},
      {Relative, "./a:b", "|-|./a:b||"},
      {Relative, "a/b:c", "|-|a/b:c||"},
      {Reference, "//h/p", "|,h,|/p||"},
      {Reference, "/p?q#f", "|-|/p|?q|#f"},
      {Reference, "?q", "|-||?q|"},
      {Reference, "#f", "|-|||#f"},
      {Reference, "", "|-|||"},
      {Relative, "", "|-|||"},
      {Uri, "foo:?#", "foo:|-||?|#"},
      {Uri, "foo:#a?b/c@:d", "foo:|-|||#a?b/c@:d"},
  };
  for (const auto& c : cases) expectAccepted(c);
  EXPECT_EQ(N::parseURIReference(U""), N::nullURI());
}

// Some texts fail only because of the entry point: "abc" has no scheme for Uri, "a:b" has a colon
// in the first segment for Relative, and "foo:a#b" has a fragment, which Absolute does not take.
// Others, such as "foo:a b", hold a character that fits no field.
TEST(Grammar, RejectedReferences) {
  using enum Entry;
  const struct {
    Entry entry;
    std::string_view text;
  } cases[] = {
      {Uri, "1foo:x"},    {Uri, "+a:b"},         {Uri, "abc"},          {Uri, ""},
      {Reference, "1foo:x"}, {Relative, "a:b"},  {Uri, "foo:a#b#c"},    {Uri, "foo:a b"},
      {Uri, "foo:%zz"},   {Uri, "foo:/%zz"},     {Absolute, "foo:a#b"}, {Absolute, ""},
      {Uri, "foo://a b"}, {Uri, "foo:?%"},       {Uri, "foo:#%4"},      {Reference, "a:%zz"},
      {Relative, "%zz"},  {Reference, "a b"},    {Uri, "foo:a]"},       {Relative, "//h:8x"},
  };
  for (const auto& c : cases) EXPECT_FALSE(parse(c.entry, c.text)) << c.text;
  // a URI that fails after its scheme is not read again as a relative reference
  EXPECT_FALSE(N::parseURIReference("a:%zz"));
}

TEST(Grammar, Authorities) {
  const struct {
    std::string_view text, fields;  // "" fields: rejected
  } cases[] = {
      {"x://", "x:|,,|||"},
      {"x://user@host", "x:|user@,host,|||"},
      {"x://a:b@host:8080", "x:|a:b@,host,:8080|||"},
      {"x://@host", "x:|@,host,|||"},
      {"x://host:80", "x:|,host,:80|||"},
      {"x://host:", "x:|,host,:|||"},
      {"x://:80", "x:|,,:80|||"},
      {"x://host:0080", "x:|,host,:0080|||"},
      {"x://host:99999999", "x:|,host,:99999999|||"},
      {"x://a/b@c", "x:|,a,|/b@c||"},
      {"x://a?b@c", "x:|,a,||?b@c|"},
      {"x://[::1]:80/p", "x:|,[::1],:80|/p||"},
      {"x://[v1.x]", "x:|,[v1.x],|||"},
      {"x://1.2.3.4", "x:|,1.2.3.4,|||"},
      {"x://1.2.3.4:80", "x:|,1.2.3.4,:80|||"},
      {"x://1.2.3.4.5", "x:|,1.2.3.4.5,|||"},
      {"x://1.2.3.4a", "x:|,1.2.3.4a,|||"},
      {"x://256.1.1.1", "x:|,256.1.1.1,|||"},
      {"x://1234.1.1.1", "x:|,1234.1.1.1,|||"},
      {"x://01.02.03.004", "x:|,01.02.03.004,|||"},
      {"x://1.2.3.4%41", "x:|,1.2.3.4%41,|||"},
      {"x://ex%41mple", "x:|,ex%41mple,|||"},
      {"x://a!$&'()*+,;=b", "x:|,a!$&'()*+,;=b,|||"},
      {"x://User@Host", "x:|User@,Host,|||"},
      {"x://u%41:p;&=+$,@h", "x:|u%41:p;&=+$,@,h,|||"},
      {"x://u%zz:p/@h", ""},  // the undone user information leaves a bad escape to the host
      {"x:a@b", "x:|-|a@b||"},
      {"x://[::1", ""},
      {"x://[x]", ""},
      {"x://a%zz", ""},
      {"x://u%zz@h", ""},
      {"x://a@b@c", ""},
      {"x://host:8x", ""},
      {"x://h\xc3\xa9", ""},
      {"x://1.2.3.4%zz", ""},  // IPv4 host "1.2.3.4" leaves "%zz"
  };
  for (const auto& c : cases) {
    // No accepted row can have an empty string here, because the written form contains four bars
    // even when all the fields are empty.
    if (c.fields.empty()) {
      EXPECT_FALSE(parse(Entry::Uri, c.text)) << c.text;
    } else {
      expectAccepted({Entry::Uri, c.text, c.fields});
    }
  }
}

// The limit counts units, not characters: an escape is one unit although it takes three
// characters.
TEST(Grammar, RegisteredNamesHoldAtMost255Units) {
  const std::string name255(255, 'a');
  std::string escapes255;
  for (int i = 0; i < 255; ++i) escapes255 += "%41";
  const auto a = parse(Entry::Uri, "x://" + name255 + "/p");
  ASSERT_TRUE(a);
  EXPECT_EQ(utf8(a->uriAuthority->uriRegName), name255);
  const auto b = parse(Entry::Uri, "x://" + escapes255 + ":1");
  ASSERT_TRUE(b);
  // 255 escapes of three characters each make 765.
  EXPECT_EQ(b->uriAuthority->uriRegName.size(), 765u);
  // The 256th unit is left over after the name and can start neither a port nor a path, so the
  // whole text is rejected.
  EXPECT_FALSE(parse(Entry::Uri, "x://" + name255 + "a"));
  EXPECT_FALSE(parse(Entry::Uri, "x://" + escapes255 + "%41"));
  // 254 letters and two escapes are 256 units, one too many; the next line drops one escape and
  // lands exactly on 255.
  EXPECT_FALSE(parse(Entry::Reference, "//" + std::string(254, 'a') + "%41%41"));
  EXPECT_TRUE(parse(Entry::Reference, "//" + std::string(254, 'a') + "%41"));
}

TEST(Grammar, Paths) {
  using enum Entry;
  const Accepted accepted[] = {
      {Uri, "x:/a/b/", "x:|-|/a/b/||"},        {Uri, "x:/a//b", "x:|-|/a//b||"},
      {Uri, "x:a:b", "x:|-|a:b||"},            {Uri, "x:a@b", "x:|-|a@b||"},
      {Uri, "x:a;b=c,d", "x:|-|a;b=c,d||"},    {Uri, "x://h", "x:|,h,|||"},
      {Uri, "x://h/", "x:|,h,|/||"},           {Uri, "x://h//a", "x:|,h,|//a||"},
      {Uri, "x:///a", "x:|,,|/a||"},           {Uri, "x:?q", "x:|-||?q|"},
      {Uri, "x:/a?b#c", "x:|-|/a|?b|#c"},      {Uri, "x:/a/../b/./c", "x:|-|/a/../b/./c||"},
      {Uri, "x:/%7Efoo", "x:|-|/%7Efoo||"},    {Uri, "x:/A%2fB", "x:|-|/A%2fB||"},
      {Relative, "a/b", "|-|a/b||"},           {Relative, "a@b", "|-|a@b||"},
      {Relative, "/a", "|-|/a||"},             {Relative, "//h/a", "|,h,|/a||"},
      {Relative, "/a:b", "|-|/a:b||"},         {Relative, "?q", "|-||?q|"},
  };
  for (const auto& c : accepted) expectAccepted(c);
  const struct {
    Entry entry;
    std::string_view text;
  } rejected[] = {
      {Uri, "x:/a%zz"},   {Uri, "x:a%2"},  {Uri, "x://h/a%g0"}, {Uri, "x:a b"},
      {Uri, "x:/a[1]"},   {Uri, "x:/\xc3\xa9"}, {Relative, "a:b"}, {Relative, "%41:b/c"},
      {Uri, "x:%g1"},     {Uri, "x:a\"b"}, {Uri, "x:a<b>"},     {Uri, "x:a{b}|c^d`e\\f"},
  };
  for (const auto& c : rejected) EXPECT_FALSE(parse(c.entry, c.text)) << c.text;
}

// The address must span the whole text, so a port, a trailing space or a fifth part fails it.
// Leading zeros as in 002 are fine, but a part above 255 is not. Several texts refused here are
// still valid hosts, because a URI falls back to a registered name.
TEST(Grammar, IPv4Addresses) {
  const struct {
    std::string_view text;
    bool ok;
  } cases[] = {
      {"192.168.0.1", true}, {"0.0.0.0", true},     {"255.255.255.255", true}, {"01.002.0.00", true},
      {"1.2.3.04", true},    {"256.1.1.1", false},  {"1.2.3.256", false},      {"1.2.3.300", false},
      {"1234.1.1.1", false}, {"1.2.3.4567", false}, {"1.2.3.4a", false},       {"1.2.3.4.5", false},
      {"1.2.3.4-x", false},  {"1.2.3.4~", false},   {"1.2.3.4%41", false},     {"1.2.3.4:80", false},
      {"1.2.3", false},      {"1..2.3.4", false},   {"a.b.c.d", false},        {"", false},
      {"1.2.3.4 ", false},   {"\xd9\xa1.2.3.4", false}, {"1.2.3.4%zz", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(N::isIPv4address(c.text), c.ok) << c.text;
    EXPECT_EQ(N::isIPv4address(platform::fromUtf8(c.text)), c.ok) << c.text;
  }
  // U+0661 is a digit in Unicode but not in ASCII; the table has the same character as the bytes
  // D9 A1.
  EXPECT_FALSE(N::isIPv4address(U"\u0661.2.3.4"));
}

TEST(Grammar, IPv6Addresses) {
  const struct {
    std::string_view text;
    bool ok;
  } cases[] = {
      {"::", true},
      {"::1", true},
      {"1::", true},
      {"1::2", true},
      {"1:2:3:4:5:6:7:8", true},
      {"1:2:3:4:5:6:7::", true},
      {"::2:3:4:5:6:7:8", true},
      {"1:2::3:4:5:6:7", true},
      {"1:2:3:4:5:6::7", true},
      {"1:2:3:4:5:6:1.2.3.4", true},
      {"::ffff:1.2.3.4", true},
      {"1::1.2.3.4", true},
      {"0:0:0:0:0:0:0:0", true},
      {"FE80::a:B", true},
      {"::1.2.3.04", true},
      {"::1.2.3.004", true},
      {"abcd:ef01:2345:6789:abcd:ef01:2345:6789", true},
      {"1:2:3:4::5:6:7", true},
      {"", false},
      {"12345::", false},
      {"1:::2", false},
      {":1::", false},
      {"1::2::3", false},
      {"1:2:3:4:5:6:7:8:9", false},
      {"1:2:3:4:5:6:7", false},
      {"::1.2.3.256", false},
      {"[::1]", false},
      {"fe80::1%25eth0", false},
      {"::1 ", false},
      {"1:2:3:4:5:6:7:8::", false},
      {"::1.2.3", false},
      {":", false},
      {"g::", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(N::isIPv6address(c.text), c.ok) << c.text;
    EXPECT_EQ(N::isIPv6address(platform::fromUtf8(c.text)), c.ok) << c.text;
  }
}

// A zone starts with the escaped sign %25, must not be empty and takes unreserved characters or
// escapes, so "a!b" fails. The table refuses a zone after a dotted IPv4 tail. The version form
// wants a lower-case "v" and a single hexadecimal digit, so both "V1" and "v1f" fail.
TEST(Grammar, IPLiterals) {
  const struct {
    std::string_view host;
    bool ok;
  } cases[] = {
      {"[::1]", true},
      {"[FE80::1%25eth0]", true},
      {"[fe80::1%25en%301]", true},
      {"[v1.abc]", true},
      {"[v7.a!$&'()*+,;=-_.~]", true},
      {"[::ffff:1.2.3.4]", true},
      {"[vF.x]", true},
      {"[", false},
      {"[]", false},
      {"[::1", false},
      {"[1:2:3:4:5:6:7:8:9]", false},
      {"[fe80::1%eth0]", false},
      {"[fe80::1%25]", false},
      {"[::1%25e%zz]", false},
      {"[v1f.abc]", false},
      {"[V1.abc]", false},
      {"[v1.a:b]", false},
      {"[v1.]", false},
      {"[vg.abc]", false},
      {"[::ffff:1.2.3.4%25eth0]", false},
      {"[fe80::1%25a!b]", false},
      {"[::1]]", false},
  };
  for (const auto& c : cases) {
    // The path after the host shows that the literal ends at its bracket: in "[::1]]" the second
    // bracket is left where "/p" should begin.
    const auto u = parse(Entry::Uri, "x://" + std::string(c.host) + "/p");
    EXPECT_EQ(u.has_value(), c.ok) << c.host;
    if (u && c.ok) {
      EXPECT_EQ(utf8(u->uriAuthority->uriRegName), c.host);
    }
  }
  expectAccepted({Entry::Reference, "//[::1]:80", "|,[::1],:80|||"});
}

TEST(Grammar, CharacterUnits) {
  // each character as the whole path of "x:" + c, and as a query "x:?" + c
  const std::string units = "-._~aZ09!$&'()*+,;=:@";
  for (char c : units) {
    EXPECT_TRUE(N::isURI("x:" + std::string(1, c))) << c;
    // The added "/?" shows that both characters are ordinary once the query has begun.
    EXPECT_TRUE(N::isURI("x:?" + std::string(1, c) + "/?")) << c;
  }
  const std::string never = " \"\\<>^`{|}[]";
  for (char c : never) {
    // The leading "a" puts the character inside a path already begun; the next lines try it as the
    // first character of a query, a fragment and a host.
    EXPECT_FALSE(N::isURI("x:a" + std::string(1, c))) << c;
    EXPECT_FALSE(N::isURI("x:?" + std::string(1, c))) << c;
    EXPECT_FALSE(N::isURI("x:#" + std::string(1, c))) << c;
    EXPECT_FALSE(N::isURI("x://" + std::string(1, c))) << c;
  }
  // The four ways an escape can break: a wrong second digit, a missing second digit, no digits at
  // all and a wrong first digit.
  for (const char* bad : {"%4g", "%4", "%", "%g1"}) {
    EXPECT_FALSE(N::isURI(std::string("x:") + bad)) << bad;
    EXPECT_FALSE(N::isURI(std::string("x://") + bad)) << bad;
  }
  for (const char* good : {"%41", "%7e", "%7E", "%25"}) {
    const auto u = N::parseURI(std::string("x:") + good);
    ASSERT_TRUE(u) << good;
    // The path keeps the escape undecoded and its digits in the case they were written in.
    EXPECT_EQ(utf8(u->uriPath), good);
  }
  // ":" is a user-information and path character, not a name character
  EXPECT_TRUE(N::isURI("x://a:b@h"));
  // With no "@" the text is read as host "a" and an empty port after the first colon, and "b" can
  // follow neither.
  EXPECT_FALSE(N::isURI("x://a:b:c"));
  EXPECT_FALSE(N::isRelativeReference("a:b/c"));
  EXPECT_TRUE(N::isRelativeReference("a@b/c:d"));
}

TEST(EntryPoints, NonAsciiAndMalformedUtf8AreRejected) {
  // The explicit length 7 keeps the zero byte in the last text; built from the literal alone, the
  // string would stop at "foo:a".
  const std::string bytes[] = {"foo:\xff", "foo:a\x80", "\xc3\xa9:x", "foo://h\xe2\x82", "foo:?\xf0\x9f\x98\x80",
                               "foo:#\xc0\xaf", std::string("foo:a\0b", 7)};
  for (const auto& b : bytes) {
    EXPECT_FALSE(N::isURIReference(b)) << b;
    EXPECT_FALSE(N::parseURIReference(b)) << b;
  }
  EXPECT_FALSE(N::isURI(U"foo:\u00e9"));
  // Both values have 0x41, the letter "A", as their low byte. A parser that cut code points down
  // to bytes would accept them, so they must be compared at full width.
  EXPECT_FALSE(N::isURI(std::u32string(U"foo:a") + char32_t{0x110041}));
  EXPECT_FALSE(N::isURI(std::u32string(U"foo:a") + char32_t{0x41 + 0x100}));
}

// No time limit is asserted. A rule that re-read its text at each of 1048576 characters would need
// about 10^12 steps, so it would show up as a test that does not end.
TEST(EntryPoints, LongAndHostileTextsInLinearTime) {
  // shapes that would re-read their text on every character if a rule
  // backtracked too far; each is a megabyte and must finish at once
  const std::size_t n = 1 << 20;
  const std::string as(n, 'a');
  EXPECT_TRUE(N::isURI("x:" + as));
  EXPECT_FALSE(N::isURI("x://" + as));                   // user-information attempt, then a too long name
  // 255 letters are the longest name allowed, while the path after it has no limit.
  EXPECT_TRUE(N::isURI("x://" + as.substr(0, 255) + "/" + as));
  EXPECT_FALSE(N::isURIReference(as + " "));             // a scheme-like prefix read twice
  EXPECT_TRUE(N::isURIReference(as + "/b"));
  // A colon can neither start a scheme nor stand in the first segment of a relative reference.
  EXPECT_FALSE(N::isURIReference(std::string(n, ':')));
  std::string colons;
  for (std::size_t i = 0; i < n / 4; ++i) colons += "1:2:";
  EXPECT_FALSE(N::isURI("x://[" + colons));
  EXPECT_FALSE(N::isIPv6address(colons));
  std::string pct;
  for (std::size_t i = 0; i < n / 3; ++i) pct += "%41";
  EXPECT_TRUE(N::isURI("x:?" + pct));
  // The cut-off escape is at the very end, so the parser meets the error only after reading the
  // whole query.
  EXPECT_FALSE(N::isURI("x:?" + pct + "%4"));
  EXPECT_TRUE(N::isURI("x://" + std::string(n, '@').substr(0, 1) + "h:" + std::string(n, '1')));
}

// The recogniser runs in constant evaluation, over bytes and code points.
namespace G = Network::URI::detail::grammar;
static_assert(G::recognise(G::Rule::Uri, std::string_view("foo://u@[::1]:80/p?q#f")).ok);
static_assert(G::recognise(G::Rule::Uri, std::u32string_view(U"foo://u@h:80/p?q#f")).portBegin == 9);
static_assert(!G::recognise(G::Rule::Uri, std::string_view("foo:%zz")).ok);
static_assert(G::recognise(G::Rule::IPv6, std::string_view("::ffff:1.2.3.4")).ok);

// URI-like texts built from the grammar's pieces and a few foreign
// characters: whatever an entry point accepts prints back to itself, and the
// UTF-8 and code-point entry points agree.
TEST(EntryPoints, GeneratedTextsPrintBackToThemselves) {
  const char* const pieces[] = {"http",  "x",    "A+b.c-", ":",     "//",   "/",    "?",      "#",  "@",
                                "%41",   "%7e",  "%zz",    "%",     "[",    "]",    "::",     "1",  "255",
                                "256",   ".",    "v1.x",   "%25e",  "a",    "-._~", "!$&'()", "*+,;=",
                                ":80",   "\xc3\xa9", " ",  "..",    "ff",   "1.2.3.4"};
  // The fixed seed with plain remainders gives the same texts on every standard library, since the
  // output of mt19937 is standardised and that of the distributions is not.
  std::mt19937 rng(12345);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string t;
    const int parts = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < parts; ++i) t += pieces[rng() % std::size(pieces)];
    for (Entry e : {Entry::Uri, Entry::Reference, Entry::Relative, Entry::Absolute}) {
      // Going through parse also compares the UTF-8 and code-point results and the truth-valued
      // twins for each text, rejected ones included.
      const auto u = parse(e, t);
      if (!u) continue;
      ++accepted;
      ASSERT_EQ(text(*u), t);
      if (e == Entry::Relative) {
        EXPECT_TRUE(u->uriScheme.empty());
      }
      if (e == Entry::Absolute) {
        EXPECT_TRUE(u->uriFragment.empty());
      }
    }
  }
  // Without this count the loop would pass even if every text were rejected. A text counts once
  // for each entry point that accepts it.
  EXPECT_GT(accepted, 1000);  // the generator reaches the accepting paths
}

// In "%%ab" the first "%" claims "%a" as its two characters, so only the "a" is raised and "b"
// stays. normalizeEscape decodes unreserved characters alone and does not read its output again:
// "%2%41" becomes "%2A" and stops there. normalizePathSegments returns a text unchanged when it
// has no scheme, as "a/../b", or does not parse, as "foo:a b/..".
TEST(Normalisation, Table) {
  const struct {
    std::u32string (*op)(std::u32string_view);
    std::u32string in, out;
  } cases[] = {
      {N::normalizeCase, U"FOO://Host/%7e%2fa", U"foo://Host/%7E%2Fa"},
      {N::normalizeCase, U"A+B.C-1:x%3ay", U"a+b.c-1:x%3Ay"},
      {N::normalizeCase, U"ab/c%3a", U"ab/c%3A"},
      {N::normalizeCase, U"ABC", U"ABC"},
      {N::normalizeCase, U":%aa", U":%AA"},
      {N::normalizeCase, U"", U""},
      {N::normalizeCase, U"1AB:%e9%\u00e9x", U"1ab:%E9%\u00c9X"},
      {N::normalizeCase_ncEscape, U"%zz%%", U"%ZZ%%"},
      {N::normalizeCase_ncEscape, U"%a", U"%a"},
      {N::normalizeCase_ncEscape, U"a%", U"a%"},
      {N::normalizeCase_ncEscape, U"%%ab", U"%%Ab"},
      {N::normalizeEscape, U"%41%7e%2F%2f", U"A~%2F%2f"},
      {N::normalizeEscape, U"%%41", U"%A"},
      {N::normalizeEscape, U"%4", U"%4"},
      {N::normalizeEscape, U"%C3%A9", U"%C3%A9"},
      {N::normalizeEscape, U"%20", U"%20"},
      {N::normalizeEscape, U"%2%41", U"%2A"},
      {N::normalizePathSegments, U"foo://h/a/./b/../c?q#f", U"foo://h/a/c?q#f"},
      {N::normalizePathSegments, U"foo://h/x/..", U"foo://h/"},
      {N::normalizePathSegments, U"a/../b", U"a/../b"},
      {N::normalizePathSegments, U"foo:a/../b", U"foo:b"},
      {N::normalizePathSegments, U"foo:a b/..", U"foo:a b/.."},
      // the user information is kept as parsed, password included
      {N::normalizePathSegments, U"foo://u:pw@h/a/../b", U"foo://u:pw@h/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8(c.op(c.in)), utf8(c.out)) << utf8(c.in);
}

}  // namespace

}  // namespace parse_test
