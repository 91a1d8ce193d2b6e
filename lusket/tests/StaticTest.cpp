// Literals parsed before the program runs: the compile-time computations
// and quasi-quoters run against the stand-in host, and the C++ literals
// checked in constant evaluation.
#include "Splice.hpp"
#include "Uri.hpp"

#include <Network/URI/Package.hpp>
#include <Network/URI/Static.hpp>

#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace static_test {

namespace {

using namespace lusket_test;
namespace Qt = Language::Haskell::Quillet::Quote;
namespace G = Network::URI::detail::grammar;

// ---- compile-time computations ---------------------------------------------------

TEST(Static, GoodTextsSpliceBackToTheParsedRecords) {
  S::StandInHost host;
  // foo://h/p: string literals, the authority under Just
  const S::Exp expected =
      app(app(app(app(app(con(N::uriName()), str(U"foo:")),
                      app(con(S::justName()), app(app(app(con(N::uriAuthName()), str(U"")), str(U"h")), str(U"")))),
                  str(U"/p")),
              str(U"")),
          str(U""));
  EXPECT_EQ(S::runQ(host, S::unTypeCode(N::staticURI(U"foo://h/p"))), expected);
  EXPECT_EQ(S::runQ(host, N::staticURI_(U"foo://h/p")), expected);
  EXPECT_EQ(S::runQ(host, Qt::quoteExp(N::uri())(U"foo://h/p")), expected);

  for (const char32_t* t : {U"foo://h/p", U"http://u:pw@[fe80::1%25eth0]:8080/a/./b?q=%7e#f", U"mailto:joe@example.org",
                            U"urn:isbn:0451450523", U"x:", U"file:///etc/hosts"}) {
    const std::optional<N::URI> u = N::parseURI(t);
    ASSERT_TRUE(u) << utf8(t);
    EXPECT_EQ(spliceURI(S::runQ(host, S::unTypeCode(N::staticURI(t)))), *u) << utf8(t);
    EXPECT_EQ(spliceURI(S::runQ(host, N::staticURI_(t))), *u) << utf8(t);
    EXPECT_EQ(S::runQ(host, N::staticURI_(t)), S::runQ(host, S::lift(*u))) << utf8(t);
  }
  for (const char32_t* t : {U"/p", U"", U"//h", U"../a/b?x#y", U"./a:b", U"?q", U"#f"}) {
    const std::optional<N::URI> u = N::parseRelativeReference(t);
    ASSERT_TRUE(u) << utf8(t);
    EXPECT_EQ(spliceURI(S::runQ(host, S::unTypeCode(N::staticRelativeReference(t)))), *u) << utf8(t);
    EXPECT_EQ(spliceURI(S::runQ(host, N::staticRelativeReference_(t))), *u) << utf8(t);
    EXPECT_EQ(spliceURI(S::runQ(host, Qt::quoteExp(N::relativeReference())(t))), *u) << utf8(t);
  }
  // bind and pure only: the host is asked nothing
  EXPECT_TRUE(host.requests().empty());
}

struct Failure {
  const char32_t* text;
  bool relative;  // checked as a relative reference
  std::string message;
};

TEST(Static, BadTextsFailWithTheirMessagesAndCallSites) {
  const platform::CallSite uriSite{"error", N::packageId(), "Network.URI.Static", "./Network/URI/Static", 59, 15, 59, 20};
  const platform::CallSite relSite{"error", N::packageId(), "Network.URI.Static", "./Network/URI/Static",
                                   112, 31, 112, 36};
  const Failure cases[] = {
      {U"/p", false, "Invalid URI: /p"},
      {U"", false, "Invalid URI: "},
      {U" foo://h/p", false, "Invalid URI:  foo://h/p"},  // nothing is trimmed
      {U"foo://h/p ", false, "Invalid URI: foo://h/p "},
      {U"foo://h/%zz", false, "Invalid URI: foo://h/%zz"},
      {U"http://h/caf\u00e9", false, "Invalid URI: http://h/caf\xC3\xA9"},  // the message is UTF-8
      {U"foo:p", true, "Invalid relative reference: foo:p"},
      {U" /p", true, "Invalid relative reference:  /p"},
      {U"a:b", true, "Invalid relative reference: a:b"},
  };
  S::StandInHost host;
  for (const Failure& c : cases) {
    std::vector<std::function<S::Exp()>> forms;
    if (c.relative) {
      forms = {[&] { return S::runQ(host, S::unTypeCode(N::staticRelativeReference(c.text))); },
               [&] { return S::runQ(host, N::staticRelativeReference_(c.text)); },
               [&] { return S::runQ(host, Qt::quoteExp(N::relativeReference())(c.text)); }};
    } else {
      forms = {[&] { return S::runQ(host, S::unTypeCode(N::staticURI(c.text))); },
               [&] { return S::runQ(host, N::staticURI_(c.text)); },
               [&] { return S::runQ(host, Qt::quoteExp(N::uri())(c.text)); }};
    }
    for (const auto& run : forms) {
      try {
        run();
        ADD_FAILURE() << "accepted: " << utf8(c.text);
      } catch (const platform::Error& e) {
        EXPECT_EQ(e.text(), c.message);
        ASSERT_TRUE(e.callSite());
        EXPECT_EQ(*e.callSite(), c.relative ? relSite : uriSite) << c.message;
      }
    }
  }
  EXPECT_TRUE(host.requests().empty());
}

// The text is parsed when the computation first runs; a rejection is kept
// and raised again on every later run, against any host.
TEST(Static, ParsedWhenFirstRun) {
  const S::Code<N::URI> bad = N::staticURI(U"/p");  // building it checks nothing yet
  const S::Q<S::Exp> good = N::staticRelativeReference_(U"/p");
  for (int run = 0; run < 2; ++run) {
    S::StandInHost host;
    EXPECT_THROW(S::runQ(host, S::unTypeCode(bad)), platform::Error);
    EXPECT_EQ(spliceURI(S::runQ(host, good)), *N::parseRelativeReference(U"/p"));
  }
}

TEST(Static, QuasiQuoterPlaceholdersAreUndefined) {
  struct Case {
    const Qt::QuasiQuoter* q;
    int line;
  };
  const Case cases[] = {{&N::uri(), 87}, {&N::relativeReference(), 142}};
  for (const Case& c : cases) {
    const std::function<void()> uses[] = {[&] { c.q->quotePat(U"foo:p"); }, [&] { c.q->quoteType(U"foo:p"); },
                                          [&] { c.q->quoteDec(U"foo:p"); }};
    const int columns[][2] = {{16, 25}, {17, 26}, {16, 25}};
    for (int i = 0; i < 3; ++i) {
      try {
        uses[i]();
        ADD_FAILURE() << "no failure at line " << c.line + i;
      } catch (const platform::Error& e) {
        EXPECT_EQ(e.text(), "Prelude.undefined");
        ASSERT_TRUE(e.callSite());
        EXPECT_EQ(*e.callSite(), (platform::CallSite{"undefined", N::packageId(), "Network.URI.Static",
                                                     "./Network/URI/Static", c.line + i, columns[i][0], c.line + i,
                                                     columns[i][1]}));
      }
    }
  }
}

// ---- C++ literals ---------------------------------------------------------------------

using namespace Network::URI::Literals;

// Checked while compiling: the same rules as the entry points, nothing trimmed.
static_assert(N::detail::literalSpans<G::Rule::Uri, "foo://h/p">.ok);
static_assert(!N::detail::literalSpans<G::Rule::Uri, "/p">.ok);
static_assert(!N::detail::literalSpans<G::Rule::Uri, "">.ok);
static_assert(!N::detail::literalSpans<G::Rule::Uri, " foo://h/p">.ok);
static_assert(!N::detail::literalSpans<G::Rule::Uri, U"http://h/caf\u00e9">.ok);
static_assert(N::detail::literalSpans<G::Rule::RelativeRef, "/p">.ok);
static_assert(N::detail::literalSpans<G::Rule::RelativeRef, "">.ok);
static_assert(!N::detail::literalSpans<G::Rule::RelativeRef, "foo:p">.ok);
static_assert(!N::detail::literalSpans<G::Rule::Uri, "foo://h/\0p">.ok);  // an embedded zero is part of the text

TEST(Literal, HoldsTheParsedRecord) {
  EXPECT_EQ("foo://h/p"_uri, (N::URI{U"foo:", N::URIAuth{U"", U"h", U""}, U"/p", U"", U""}));
  EXPECT_EQ("http://u:pw@[fe80::1%25eth0]:8080/a/./b?q=%7e#f"_uri,
            *N::parseURI("http://u:pw@[fe80::1%25eth0]:8080/a/./b?q=%7e#f"));
  EXPECT_EQ(U"urn:isbn:0451450523"_uri, *N::parseURI(U"urn:isbn:0451450523"));
  EXPECT_EQ("../a/b?x#y"_relativeReference, *N::parseRelativeReference("../a/b?x#y"));
  EXPECT_EQ(""_relativeReference, N::nullURI());
  EXPECT_EQ(U"//h:1"_relativeReference, *N::parseRelativeReference(U"//h:1"));
  // one record per literal, built once
  EXPECT_EQ(&"foo://h/p"_uri, &"foo://h/p"_uri);
  EXPECT_NE(&"foo://h/p"_uri, &"foo://h/q"_uri);
}

}  // namespace

}  // namespace static_test
