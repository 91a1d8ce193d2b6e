// Field lenses: reading through the constant context, replacing and
// modifying through the identity context, and any other mapping context.
#include "Uri.hpp"

#include <Network/URI/Lens.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace lens_test {

namespace {

using namespace lusket_test;

const N::URIAuth auth{U"joe:pw@", U"example.org", U":80"};
const N::URI sample{U"foo:", auth, U"/a/b", U"?q=1", U"#top"};

TEST(Lens, ViewReadsEachField) {
  EXPECT_EQ(N::view(N::uriUserInfoLens, auth), U"joe:pw@");
  EXPECT_EQ(N::view(N::uriRegNameLens, auth), U"example.org");
  EXPECT_EQ(N::view(N::uriPortLens, auth), U":80");
  EXPECT_EQ(N::view(N::uriSchemeLens, sample), U"foo:");
  EXPECT_EQ(N::view(N::uriAuthorityLens, sample), auth);
  EXPECT_EQ(N::view(N::uriPathLens, sample), U"/a/b");
  EXPECT_EQ(N::view(N::uriQueryLens, sample), U"?q=1");
  EXPECT_EQ(N::view(N::uriFragmentLens, sample), U"#top");
}

// Each setter changes its own field and copies every other one unchanged.
TEST(Lens, SetReplacesOneFieldAndKeepsTheOthers) {
  const N::URIAuth a = N::set(N::uriPortLens, U"8080", auth);
  EXPECT_EQ(a, (N::URIAuth{U"joe:pw@", U"example.org", U"8080"}));  // no ":" added
  EXPECT_EQ(N::set(N::uriUserInfoLens, U"", auth), (N::URIAuth{U"", U"example.org", U":80"}));
  EXPECT_EQ(N::set(N::uriRegNameLens, U"[::1]", auth), (N::URIAuth{U"joe:pw@", U"[::1]", U":80"}));

  EXPECT_EQ(N::set(N::uriAuthorityLens, std::nullopt, sample), (N::URI{U"foo:", std::nullopt, U"/a/b", U"?q=1", U"#top"}));
  EXPECT_EQ(N::set(N::uriSchemeLens, U"x", sample), (N::URI{U"x", auth, U"/a/b", U"?q=1", U"#top"}));
  EXPECT_EQ(N::set(N::uriPathLens, U"c", sample), (N::URI{U"foo:", auth, U"c", U"?q=1", U"#top"}));
  EXPECT_EQ(N::set(N::uriQueryLens, U"q", sample), (N::URI{U"foo:", auth, U"/a/b", U"q", U"#top"}));
  EXPECT_EQ(N::set(N::uriFragmentLens, U"", sample), (N::URI{U"foo:", auth, U"/a/b", U"?q=1", U""}));
  // the delimiters are not repaired: rectify does that
  EXPECT_EQ(N::rectify(N::set(N::uriSchemeLens, U"x", sample)).uriScheme, U"x:");
}

TEST(Lens, OverAppliesTheFunctionToTheField) {
  const auto upper = [](const std::u32string& s) {
    std::u32string out = s;
    for (char32_t& c : out)
      if (c >= U'a' && c <= U'z') c -= 32;
    return out;
  };
  EXPECT_EQ(N::over(N::uriRegNameLens, upper, auth), (N::URIAuth{U"joe:pw@", U"EXAMPLE.ORG", U":80"}));
  EXPECT_EQ(N::over(N::uriPathLens, [](const std::u32string& p) { return p + U"/c"; }, sample).uriPath, U"/a/b/c");
  // through the authority: replace the port of a present authority
  const N::URI moved = N::over(
      N::uriAuthorityLens,
      [](const std::optional<N::URIAuth>& a) -> std::optional<N::URIAuth> {
        if (!a) return a;
        return N::set(N::uriPortLens, U":8443", *a);
      },
      sample);
  EXPECT_EQ(text(moved), "foo://joe:pw@example.org:8443/a/b?q=1#top");
}

// The lens uses only the context's map: the list and optional contexts work
// as well, one record per alternative and none for an absent value.
TEST(Lens, AnyMappingContext) {
  const std::vector<N::URI> both =
      N::uriSchemeLens([](const std::u32string&) { return std::vector<std::u32string>{U"http:", U"https:"}; }, sample);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(text(both[0]), "http://joe:pw@example.org:80/a/b?q=1#top");
  EXPECT_EQ(text(both[1]), "https://joe:pw@example.org:80/a/b?q=1#top");

  const auto nonEmpty = [](const std::u32string& q) {
    return q.empty() ? std::nullopt : std::optional<std::u32string>(q + U"&r");
  };
  EXPECT_EQ(N::uriQueryLens(nonEmpty, sample), (N::URI{U"foo:", auth, U"/a/b", U"?q=1&r", U"#top"}));
  EXPECT_EQ(N::uriQueryLens(nonEmpty, N::set(N::uriQueryLens, U"", sample)), std::nullopt);
}

}  // namespace

}  // namespace lens_test
