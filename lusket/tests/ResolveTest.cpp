// Dot segments, resolution against a base, relative references and path
// splitting.
#include "Uri.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace resolve_test {

namespace {

using namespace lusket_test;

TEST(Paths, RemoveDotSegments) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"/a/b/c/./../../g", "/a/g"}, {"/a/b/..", "/a/"},   {"/..", "/"},      {"a/../../b", "b"},
      {"a/..", ""},                 {"a/../b", "b"},      {"", ""},          {"a//b", "a//b"},
      {"/a/.../.b/..c", "/a/.../.b/..c"},                 {".", ""},         {"./a/./", "a/"},
      {"/./", "/"},                 {"../../x/", "x/"},   {"/a/b/../../..", "/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(utf8(N::removeDotSegments(platform::fromUtf8(c.in))), c.out) << c.in;
  // the walk from already kept segments (most recent first)
  EXPECT_EQ(utf8(N::elimDots(U"../c", {U"b/", U"a/"})), "a/c");
  EXPECT_EQ(utf8(N::elimDots(U"", {U"b/", U"a/"})), "a/b/");
}

// The in-place walk of `removeDotSegments` against the segment-stack walk
// of `elimDots`, on paths built from dot segments, names and slashes.
TEST(Paths, RemoveDotSegmentsAgreesWithTheSegmentWalk) {
  const char32_t* const pieces[] = {U".", U"..", U"/", U"a", U"bc", U"./", U"../", U"..."};
  std::uint32_t seed = 7;
  for (int round = 0; round < 5000; ++round) {
    std::u32string p;
    const int parts = 1 + round % 9;
    for (int i = 0; i < parts; ++i) {
      seed = seed * 1664525u + 1013904223u;
      p += pieces[(seed >> 16) % std::size(pieces)];
    }
    const std::u32string walked =
        p.front() == U'/' ? U"/" + N::elimDots(std::u32string_view(p).substr(1), {}) : N::elimDots(p, {});
    ASSERT_EQ(utf8(N::removeDotSegments(p)), utf8(walked)) << utf8(p);
  }
}

TEST(Paths, DeepPathsInLinearTime) {
  std::u32string deep;
  for (int i = 0; i < 100000; ++i) deep += U"a/";
  for (int i = 0; i < 100000; ++i) deep += U"../";
  deep += U"g";
  EXPECT_EQ(N::removeDotSegments(U"/" + deep), U"/g");
  std::u32string segs;
  for (int i = 0; i < 100000; ++i) segs += U"x/";
  const N::URI target{U"s:", std::nullopt, U"/" + segs + U"t", U"", U""};
  const N::URI base{U"s:", std::nullopt, U"/" + segs + U"b/c", U"", U""};
  EXPECT_EQ(N::relativeFrom(target, base).uriPath, U"../t");
  EXPECT_EQ(N::relativeTo(N::relativeFrom(target, base), base), target);
}

TEST(Resolve, AgainstTheBase) {
  const N::URI base = uri("foo://h/b/c/d;p?q");
  const struct {
    std::string ref, out;
  } cases[] = {
      {"g", "foo://h/b/c/g"},          {"./g", "foo://h/b/c/g"},        {"g/", "foo://h/b/c/g/"},
      {"/g", "foo://h/g"},             {"//g", "foo://g"},              {"?y", "foo://h/b/c/d;p?y"},
      {"g?y", "foo://h/b/c/g?y"},      {"#s", "foo://h/b/c/d;p?q#s"},   {"", "foo://h/b/c/d;p?q"},
      {".", "foo://h/b/c/"},           {"..", "foo://h/b/"},            {"../../../g", "foo://h/g"},
      {"g;x=1/../y", "foo://h/b/c/y"}, {"bar:g", "bar:g"},              {"g#s", "foo://h/b/c/g#s"},
      {"../g", "foo://h/b/g"},         {"//g/./x/../y", "foo://g/y"},   {"?", "foo://h/b/c/d;p?"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(N::relativeTo(uri(c.ref), base)), c.out) << c.ref;

  // the base path is cleaned when the reference has none
  EXPECT_EQ(text(N::relativeTo(uri("?y"), uri("foo://h/a/./b"))), "foo://h/a/b?y");
  // a base with an authority and an empty path
  EXPECT_EQ(text(N::relativeTo(uri("g"), uri("foo://h"))), "foo://h/g");
  // without an authority the merge keeps the base's directory
  EXPECT_EQ(text(N::relativeTo(uri("g"), uri("foo:a/b"))), "foo:a/g");
  EXPECT_EQ(text(N::relativeTo(uri("g"), uri("foo:"))), "foo:g");
}

TEST(Resolve, NonStrictComparesSchemesAsText) {
  const N::URI base = uri("foo://h/b/c/d;p?q");
  EXPECT_EQ(text(N::nonStrictRelativeTo(uri("foo:g"), base)), "foo://h/b/c/g");
  EXPECT_EQ(text(N::relativeTo(uri("foo:g"), base)), "foo:g");
  EXPECT_EQ(text(N::nonStrictRelativeTo(uri("FOO:g"), base)), "FOO:g");
  EXPECT_EQ(text(N::relativeTo(uri("FOO:g"), base)), "FOO:g");
}

TEST(Resolve, RelativeFrom) {
  const struct {
    std::string target, base, out;
  } cases[] = {
      {"foo://h/a/b/c", "foo://h/a/d", "b/c"},
      {"foo://h/a/b/c", "foo://h/a/x/y", "../b/c"},
      {"foo://h/a/b", "foo://h/a/b", ""},
      {"foo://h/a/b?x", "foo://h/a/b?y", "?x"},
      {"foo://h/a/b#f", "foo://h/a/b", "#f"},
      {"foo://h/a/b", "bar://h/a/b", "foo://h/a/b"},
      {"foo://g/a", "foo://h/a", "//g/a"},
      {"foo://h/a/b:c", "foo://h/a/d", "./b:c"},
      {"foo://h/a/", "foo://h/a/d", "./"},
      {"foo://h", "foo://h/a", "/"},
      {"foo://h/", "foo://h/a", "/"},
      {"foo://h/x/y", "foo://h/a/b", "/x/y"},
      {"foo://h/a/b/c", "foo://h/a/b/c/d", "../c"},
      {"foo://h/a/b?x#f", "foo://h/a/c?x#g", "b?x#f"},
      {"foo://u@h/a", "foo://h/a", "//u@h/a"},
      {"foo:a/b", "foo:a/c", "b"},
      {"foo:a/b", "foo:x/c", "a/b"},
      {"foo://h/a/b?q", "foo://h/a/b", "?q"},
  };
  for (const auto& c : cases) {
    const N::URI target = uri(c.target), base = uri(c.base);
    EXPECT_EQ(text(N::relativeFrom(target, base)), c.out) << c.target << " from " << c.base;
  }
}

// Shapes whose plain reading would resolve elsewhere: each reference here
// resolves back to its target.
TEST(Resolve, RelativeFromStaysRelativeAndDropsTheBaseQuery) {
  const struct {
    std::string target, base, out;
  } cases[] = {
      // a leftover that begins with an empty segment stays relative
      {"http://h/b/c//h/b/c/d;p?qq#f", "http://h/b/c/d;p?q", ".//h/b/c/d;p?qq#f"},
      {"foo://h/a//b", "foo://h/a/c", ".//b"},
      {"foo://h/a//b", "foo://h/a/x/c", "..//b"},
      // the same path without the base's query: the last segment
      {"foo://h/a/b", "foo://h/a/b?q", "b"},
      {"foo://h/a/b#f", "foo://h/a/b?q#g", "b#f"},
      {"foo://h/a/", "foo://h/a/?q", "./"},
      {"foo://h/a/b:c", "foo://h/a/b:c?q", "./b:c"},
      {"foo:a/b", "foo:a/b?", "b"},
      {"foo://h", "foo://h?q", "//h"},
      {"foo:", "foo:?q", "foo:"},
  };
  for (const auto& c : cases) {
    const N::URI target = uri(c.target), base = uri(c.base);
    const N::URI r = N::relativeFrom(target, base);
    EXPECT_EQ(text(r), c.out) << c.target << " from " << c.base;
    EXPECT_EQ(text(N::relativeTo(r, base)), c.target) << c.target << " from " << c.base;
  }
}

// The reference leads back to its target, on random pairs of paths of one
// scheme and authority: paths of short, empty and ":"-holding segments
// (free of dot segments, which resolution removes), with and without
// queries and fragments.
TEST(Resolve, RelativeFromResolvesBackToItsTarget) {
  const char32_t* const segments[] = {U"", U"a", U"b", U"a:b", U"h", U";p", U"..."};
  const char32_t* const queries[] = {U"", U"?", U"?q", U"?qq"};
  const char32_t* const fragments[] = {U"", U"#", U"#f"};
  std::uint32_t seed = 11;
  auto next = [&](std::size_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 16) % n;
  };
  auto randomUri = [&](std::optional<N::URIAuth> authority) {
    std::u32string path;
    for (std::size_t i = 0, n = 1 + next(5); i < n; ++i) path += U"/" + std::u32string(segments[next(std::size(segments))]);
    return N::URI{U"foo:", std::move(authority), path, queries[next(std::size(queries))],
                  fragments[next(std::size(fragments))]};
  };
  for (int round = 0; round < 20000; ++round) {
    // with an authority, and without one (paths beginning with "/" still)
    const std::optional<N::URIAuth> authority =
        round % 2 ? std::optional<N::URIAuth>(N::URIAuth{U"", U"h", U""}) : std::nullopt;
    const N::URI target = randomUri(authority), base = randomUri(authority);
    const N::URI r = N::relativeFrom(target, base);
    ASSERT_TRUE(N::relativeTo(r, base) == target)
        << text(target) << " from " << text(base) << " by " << text(r);
  }
}

TEST(Paths, Segments) {
  const struct {
    std::string path;
    std::vector<std::u32string> go, segments;
  } cases[] = {
      {"/a/b/", {U"", U"a", U"b"}, {U"a", U"b"}},
      {"a/b", {U"a", U"b"}, {U"a", U"b"}},
      {"/", {U""}, {}},
      {"", {}, {}},
      {"//a", {U"", U"", U"a"}, {U"", U"a"}},
      {"a//", {U"a", U""}, {U"a", U""}},
  };
  for (const auto& c : cases) {
    const std::u32string p = platform::fromUtf8(c.path);
    EXPECT_EQ(N::pathSegments_go(p), c.go) << c.path;
    EXPECT_EQ(N::pathSegments(N::URI{U"", std::nullopt, p, U"", U""}), c.segments) << c.path;
  }
  EXPECT_EQ(N::splitLast(U"/a/b/c"), std::make_pair(std::u32string(U"/a/b/"), std::u32string(U"c")));
  EXPECT_EQ(N::splitLast(U"abc"), std::make_pair(std::u32string(), std::u32string(U"abc")));
  EXPECT_EQ(N::splitLast(U"a/"), std::make_pair(std::u32string(U"a/"), std::u32string()));
}

}  // namespace

}  // namespace resolve_test
