/*
 * Holds the eager split and the pull-based splitStream to the same results. A hand-written table
 * fixes the pieces for chosen policies, and random inputs then compare the two forms under every
 * combination of policies. Between them, the separate stages (matching, condensing, blank
 * insertion, merging) are checked on chunk lists. The last test uses sources that never end, which
 * only the streaming form can handle.
 */
#include <Data/List/Split/Internals.hpp>

#include <gtest/gtest.h>

#include <random>

#include "Support.hpp"

namespace engine_test {

using namespace Data::List::Split::Internals;
using namespace wenlow_test;

namespace {

// Both end policies default to KeepBlank, so a blank first or last piece stays visible in the
// results unless a test asks otherwise.
Splitter<char32_t> on(std::u32string_view d, DelimPolicy dp, CondensePolicy cp,
                      EndPolicy ip = EndPolicy::KeepBlank, EndPolicy fp = EndPolicy::KeepBlank) {
  return {Delimiter<char32_t>::sublist(v(d)), dp, cp, ip, fp};
}

/// The streaming form's pieces for a finite input.
Strs streamed(const Splitter<char32_t>& s, std::u32string_view in) {
  // With SIZE_MAX as the limit, take runs until the stream reports End, so a source that never
  // ends would keep this from returning.
  return strs(splitStream(s, fromList(v(in))).take(SIZE_MAX));
}

constexpr auto Drop = DelimPolicy::Drop, Keep = DelimPolicy::Keep, KeepLeft = DelimPolicy::KeepLeft,
               KeepRight = DelimPolicy::KeepRight;
constexpr auto Condense = CondensePolicy::Condense, DropBlankFields = CondensePolicy::DropBlankFields,
               KeepBlankFields = CondensePolicy::KeepBlankFields;

}  // namespace

TEST(Engine, PolicyTable) {
  struct Case {
    std::u32string delim;
    DelimPolicy dp;
    CondensePolicy cp;
    std::u32string in;
    Strs want;
  };
  // Rows worth tracing: "aa" in "aaa" matches at the front and leaves "a", giving "" and "a". With
  // "abc" in "xab", the streaming form holds back "ab" as a possible match and releases it as text
  // when the input ends. An empty delimiter matches before each element, so under Keep its own
  // empty piece appears as well: "abc" gives seven pieces, four of them empty.
  const Case cases[] = {
      {U",", Drop, KeepBlankFields, U"a,b", {U"a", U"b"}},
      {U",", Drop, KeepBlankFields, U",a", {U"", U"a"}},
      {U",", Drop, KeepBlankFields, U"a,", {U"a", U""}},
      {U",", Drop, KeepBlankFields, U"a,,b", {U"a", U"", U"b"}},
      {U",", Drop, KeepBlankFields, U",", {U"", U""}},
      {U",", Drop, KeepBlankFields, U"", {U""}},
      {U",", Keep, KeepBlankFields, U"a,b", {U"a", U",", U"b"}},
      {U",", Keep, KeepBlankFields, U",a,", {U"", U",", U"a", U",", U""}},
      {U",", Keep, DropBlankFields, U"a,,b", {U"a", U",", U",", U"b"}},
      {U",", Drop, DropBlankFields, U"a,,b", {U"a", U"b"}},
      {U",", Drop, DropBlankFields, U",a", {U"", U"a"}},
      {U",", Keep, Condense, U"a,,,b", {U"a", U",,,", U"b"}},
      {U",", Drop, Condense, U"a,,,b", {U"a", U"b"}},
      {U",", KeepLeft, KeepBlankFields, U"a,b,c", {U"a", U",b", U",c"}},
      {U",", KeepLeft, KeepBlankFields, U",a", {U"", U",a"}},
      {U",", KeepLeft, DropBlankFields, U"a,,b", {U"a", U",", U",b"}},
      {U",", KeepRight, KeepBlankFields, U"a,b,c", {U"a,", U"b,", U"c"}},
      {U",", KeepRight, KeepBlankFields, U"a,", {U"a,", U""}},
      {U"ab", Drop, KeepBlankFields, U"aab", {U"a", U""}},
      {U"aa", Drop, KeepBlankFields, U"aaa", {U"", U"a"}},
      {U"abc", Drop, KeepBlankFields, U"xab", {U"xab"}},
      {U"", Drop, KeepBlankFields, U"abc", {U"", U"a", U"b", U"c"}},
      {U"", Keep, KeepBlankFields, U"abc", {U"", U"", U"a", U"", U"b", U"", U"c"}},
  };
  for (const Case& c : cases) {
    const auto s = on(c.delim, c.dp, c.cp);
    EXPECT_EQ(strs(split(s, v(c.in))), c.want) << platform::show(c.in);
    EXPECT_EQ(streamed(s, c.in), c.want) << platform::show(c.in);
  }
  // An empty input has a single blank piece that is both first and last, so either DropBlank is
  // enough to remove it.
  for (auto ip : {EndPolicy::DropBlank, EndPolicy::KeepBlank})
    for (auto fp : {EndPolicy::DropBlank, EndPolicy::KeepBlank}) {
      const auto s = on(U",", Drop, KeepBlankFields, ip, fp);
      const Strs want = ip == EndPolicy::KeepBlank && fp == EndPolicy::KeepBlank ? Strs{U""} : Strs{};
      EXPECT_EQ(strs(split(s, {})), want);
      EXPECT_EQ(streamed(s, U""), want);
    }
  EXPECT_EQ(strs(split(defaultSplitter<char32_t>(), v(U"a,b"))), Strs{U"a,b"});
  EXPECT_EQ(strs(split(defaultSplitter<char32_t>(), {})), Strs{U""});
}

TEST(Engine, MatchingCuttingAndChunks) {
  const auto d = Delimiter<char32_t>::sublist(v(U"ab"));
  EXPECT_EQ(matchDelim(d, v(U"abc")), std::optional(std::pair(v(U"ab"), v(U"c"))));
  // An input shorter than the delimiter is no match, even though "a" agrees as far as it goes.
  EXPECT_EQ(matchDelim(d, v(U"a")), std::nullopt);
  // An empty delimiter matches even an empty input, with nothing matched and nothing left over.
  EXPECT_EQ(matchDelim(Delimiter<char32_t>::sublist({}), {}), std::optional(std::pair(v(U""), v(U""))));
  const auto b = breakDelim(d, v(U"xyabz"));
  EXPECT_EQ(b.first, v(U"xy"));
  EXPECT_EQ(b.second, std::optional(std::pair(v(U"ab"), v(U"z"))));
  EXPECT_EQ(breakDelim(d, v(U"xy")).second, std::nullopt);

  // Predicates are matched on the input's own elements.
  const Delimiter<char32_t> digits(std::vector<Pred<char32_t>>{[](char32_t c) { return c >= U'0' && c <= U'9'; }});
  EXPECT_EQ(splitInternal(digits, v(U"a1b")),
            (SplitList<char32_t>{Text(v(U"a")), Delim(v(U"1")), Text(v(U"b"))}));
  // No empty Text precedes the leading Delim: splitInternal yields just the chunks it finds, and
  // insertBlanks adds the blanks later.
  EXPECT_EQ(platform::show(splitInternal(d, v(U"abx"))), "[Delim \"ab\",Text \"x\"]");
  EXPECT_EQ(platform::show(std::optional(Text(v(U"q")))), "Just (Text \"q\")");
  EXPECT_EQ(platform::show(DelimPolicy::KeepRight) + platform::show(CondensePolicy::DropBlankFields) +
                platform::show(EndPolicy::DropBlank),
            "KeepRightDropBlankFieldsDropBlank");

  // Starts with two adjacent delimiters and ends with one, so it covers each place where a blank
  // may go: the front, between delimiters and the end.
  const SplitList<char32_t> l{Delim(v(U",")), Delim(v(U";")), Text(v(U"a")), Delim(v(U","))};
  EXPECT_EQ(doCondense(Condense, l), (SplitList<char32_t>{Delim(v(U",;")), Text(v(U"a")), Delim(v(U","))}));
  EXPECT_EQ(insertBlanks(KeepBlankFields, l),
            (SplitList<char32_t>{Text(v(U"")), Delim(v(U",")), Text(v(U"")), Delim(v(U";")), Text(v(U"a")),
                                 Delim(v(U",")), Text(v(U""))}));
  // Unlike KeepBlankFields, this adds no blank between "," and ";", while both ends still get
  // theirs.
  EXPECT_EQ(insertBlanks(DropBlankFields, l),
            (SplitList<char32_t>{Text(v(U"")), Delim(v(U",")), Delim(v(U";")), Text(v(U"a")), Delim(v(U",")),
                                 Text(v(U""))}));
  EXPECT_EQ(insertBlanks_(KeepBlankFields, SplitList<char32_t>{}), SplitList<char32_t>{});
  // A delimiter joins the text right after it, so ";" merges into ";a"; the first "," is followed
  // by another delimiter and the last by nothing, so both stay alone.
  EXPECT_EQ(mergeLeft(l), (SplitList<char32_t>{Delim(v(U",")), Text(v(U";a")), Delim(v(U","))}));
  // Here a delimiter joins the text right before it, which holds just for the last ",".
  EXPECT_EQ(mergeRight(l), (SplitList<char32_t>{Delim(v(U",")), Delim(v(U";")), Text(v(U"a,"))}));
  EXPECT_EQ(build<int>([](auto cons) {
              cons(1);
              cons(2);
            }),
            (std::vector<int>{1, 2}));
}

TEST(Engine, EagerAndStreamingAgreeAndKeptPiecesRebuildTheInput) {
  // The fixed seed makes each run draw the same inputs, so a failure can be repeated.
  std::mt19937 rng(5);
  // "aa" and "aba" can overlap themselves, which tests where matching resumes, and the empty one
  // takes the separate path for zero-length delimiters.
  const std::u32string delims[] = {U",", U"ab", U"aa", U"", U"aba"};
  for (int round = 0; round < 300; ++round) {
    std::u32string in;
    const int n = static_cast<int>(rng() % 14);
    // Drawing from the delimiters' own letters makes full and partial matches frequent; the
    // modulus of 3 keeps the index off the literal's terminating null.
    for (int i = 0; i < n; ++i) in.push_back(U"ab,"[rng() % 3]);
    for (const auto& d : delims)
      for (auto dp : {Drop, Keep, KeepLeft, KeepRight})
        for (auto cp : {Condense, DropBlankFields, KeepBlankFields})
          for (auto ip : {EndPolicy::DropBlank, EndPolicy::KeepBlank})
            for (auto fp : {EndPolicy::DropBlank, EndPolicy::KeepBlank}) {
              const auto s = on(d, dp, cp, ip, fp);
              const Strs eager = strs(split(s, v(in)));
              ASSERT_EQ(streamed(s, in), eager) << platform::show(in) << " " << platform::show(d) << " "
                                                << platform::show(dp) << " " << platform::show(cp);
              // Drop loses the delimiters. Under the other policies each input element lands in
              // exactly one piece, and any piece left out is blank, so joining the pieces must
              // give back the input.
              if (dp != Drop) {
                std::u32string joined;
                for (const auto& p : eager) joined += p;
                ASSERT_EQ(joined, in);
              }
            }
    // One-of and predicate delimiters take the same roads.
    EXPECT_EQ(streamed(condense(oneOf(v(U",b"))), in), strs(split(condense(oneOf(v(U",b"))), v(in))));
    const auto isA = whenElt<char32_t>([](char32_t c) { return c == U'a'; });
    EXPECT_EQ(streamed(keepDelimsR(isA), in), strs(split(keepDelimsR(isA), v(in))));
  }
}

TEST(Engine, StreamingReadsPiecesBeforeTheirEnd) {
  // "ab," forever: any number of pieces can be taken.
  std::size_t i = 0;
  // The source captures i by reference, so i must outlive the stream. It never returns nothing, so
  // the bounded take below is what ends the reading.
  auto pieces = splitStream(dropDelims(onSublist(v(U","))), Source<char32_t>([&]() -> std::optional<char32_t> {
                              return U"ab,"[i++ % 3];
                            }));
  EXPECT_EQ(strs(pieces.take(1000)), Strs(1000, U"ab"));

  // A delimiter that never occurs: the single piece's first elements still come.
  std::size_t pulled = 0;
  auto one = splitStream(onSublist(v(U"zz")), Source<char32_t>([&]() -> std::optional<char32_t> {
                           ++pulled;
                           return U'a';
                         }));
  for (int k = 0; k < 100; ++k) {
    // Reads single events because nextPiece would never return: this piece has no end.
    const auto e = one.next();
    // This must stop the test on failure, since the next line dereferences a value that only
    // Element events carry.
    ASSERT_EQ(e.kind, PieceEvent<char32_t>::Kind::Element);
    EXPECT_EQ(*e.value, U'a');
  }
  // The bound is the 100 elements delivered plus the two of "zz".
  EXPECT_LE(pulled, 102u);  // at most one delimiter's length held back

  // Unending chunksOf with a length of zero, only when streaming.
  auto empties = chunksOfStream<char32_t>(0, fromList(v(U"ab")));
  // A zero length consumes nothing after the first look at the source, so empty pieces go on for
  // as long as they are asked for; the limit of 5 is needed to stop.
  EXPECT_EQ(strs(empties.take(5)), Strs(5, U""));
  EXPECT_EQ(chunksOfStream<char32_t>(0, fromList(v(U""))).take(5).size(), 0u);
  // The input ends with two elements in the open piece, so the stream closes "gh" before it
  // reports End.
  EXPECT_EQ(strs(chunksOfStream<char32_t>(3, fromList(v(U"abcdefgh"))).take(10)), (Strs{U"abc", U"def", U"gh"}));
  // An empty input gives no piece at all here, whereas splitStream with blanks kept gives one
  // empty piece.
  EXPECT_EQ(chunksOfStream<char32_t>(3, fromList(v(U""))).take(10).size(), 0u);
}

}  // namespace engine_test
