// The front ends and the one-step operators: failure texts, the texts cut
// for matches and groups, counts against full lists, the generic results,
// and the six input kinds answering alike.
#include <Text/Regex/ZOVI.hpp>
#include <Text/Regex/ZOVI/Package.hpp>
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>
#include <gtest/gtest.h>
#include <suite_test/ErrorText.hpp>

#include "Inputs.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

// A failable result that keeps the failure's text: Either with the text on
// the left, failing into it.
namespace front_end_test {
struct FailF : platform::EitherF<std::string> {};
}  // namespace front_end_test
template <>
struct platform::Functor<front_end_test::FailF> : platform::Functor<platform::EitherF<std::string>> {};
template <>
struct platform::Applicative<front_end_test::FailF> : platform::Applicative<platform::EitherF<std::string>> {};
template <>
struct platform::Monad<front_end_test::FailF> : platform::Monad<platform::EitherF<std::string>> {};
template <>
struct platform::MonadFail<front_end_test::FailF> {
  template <class A>
  static platform::Either<std::string, A> fail(const std::string& s) {
    return platform::Left(s);
  }
};

namespace front_end_test {

namespace {

namespace zs = Text::Regex::ZOVI::String;
namespace zv = Text::Regex::ZOVI;
using zv::Common::CompOption;
using zv::Common::defaultCompOpt;
using zv::Common::defaultExecOpt;
using zv::Common::Regex;
using Span = std::pair<std::int64_t, std::int64_t>;
using Texts = std::vector<std::pair<std::u32string, Span>>;

std::string parserText(std::u32string_view pattern) {
  return platform::show(zv::ReadRegex::parseRegex(pattern).left());
}

template <class S>
Texts textsOf(const zv::MatchTextArray<S>& a, std::u32string (*chars)(const S&)) {
  EXPECT_EQ(a.bounds().first, 0);
  Texts out;
  for (std::int64_t k = 0; k < a.count(); ++k) out.emplace_back(chars(a.unsafeAt(k).first), a.unsafeAt(k).second);
  return out;
}
std::u32string charsOfView(const std::u32string_view& v) { return std::u32string(v); }
Texts viewTexts(const zv::MatchTextArray<std::u32string_view>& a) { return textsOf(a, &charsOfView); }

// Every element of every match array cut from the whole input.
std::vector<Texts> cutFromWhole(const std::vector<zv::MatchArray>& ms, std::u32string_view s) {
  std::vector<Texts> out;
  for (const auto& m : ms) {
    Texts t;
    for (std::int64_t k = 0; k < m.count(); ++k) {
      const Span sp = m.unsafeAt(k);
      t.emplace_back(sp.second <= 0 ? std::u32string() : std::u32string(s.substr(sp.first, sp.second)), sp);
    }
    out.push_back(t);
  }
  return out;
}

TEST(StringFrontEnd, OneUnparsablePatternFailsEveryWay) {
  const std::u32string bad = U"a)";
  const std::string text = "parseRegex for Text.Regex.ZOVI.String failed:" + parserText(bad);
  const std::string died = "Explict error in module Text.Regex.ZOVI.String : Text.Regex.ZOVI.String died: " + text;
  const auto c = zs::compile(defaultCompOpt, defaultExecOpt, bad);
  ASSERT_TRUE(c.isLeft());
  EXPECT_EQ(c.left(), text);
  EXPECT_EQ(suite_test::errorText([&] { zs::makeRegex(bad); }), died);
  EXPECT_EQ(suite_test::errorText([&] { zs::makeRegexOpts(defaultCompOpt, defaultExecOpt, bad); }), died);
  const auto m = zs::makeRegexM<FailF>(bad);
  ASSERT_TRUE(m.isLeft());
  EXPECT_EQ(m.left(), text);
  const auto mo = zs::makeRegexOptsM<FailF>(defaultCompOpt, defaultExecOpt, bad);
  ASSERT_TRUE(mo.isLeft());
  EXPECT_EQ(mo.left(), text);
  EXPECT_FALSE(zs::makeRegexM<platform::MaybeF>(bad).has_value());
  // Through the class interface and the operators.
  using Maker = platform::RegexMaker<Regex, CompOption, zv::Common::ExecOption, std::u32string_view>;
  EXPECT_EQ(suite_test::errorText([&] { Maker::makeRegex(bad); }), died);
  EXPECT_EQ(suite_test::errorText([&] { zv::matchRegex<bool>(U"abc", bad); }), died);
  const auto op = zv::matchRegexM<FailF, std::u32string_view>(U"abc", bad);
  ASSERT_TRUE(op.isLeft());
  EXPECT_EQ(op.left(), text);
  // A good pattern compiles in every way.
  EXPECT_TRUE(zs::compile(defaultCompOpt, defaultExecOpt, U"a(b)").isRight());
  EXPECT_TRUE(zs::makeRegexM<FailF>(U"a(b)").isRight());
}

TEST(StringFrontEnd, EmptyMatchAtTheFront) {
  const Regex r = zs::makeRegex(U"x*");
  const std::u32string s = U"abc";
  const auto t = zs::matchOnceText(r, s);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(std::get<0>(*t), U"");
  EXPECT_EQ(viewTexts(std::get<1>(*t)), (Texts{{U"", {0, 0}}}));
  EXPECT_EQ(std::get<2>(*t), U"abc");
  const auto q = zs::regexec(r, s);
  ASSERT_TRUE(q.isRight() && q.right().has_value());
  EXPECT_EQ(*q.right(), (zv::Regexec<std::u32string_view>{U"", U"", U"abc", {}}));
  // On the empty input all three texts are empty.
  const auto e = zs::matchOnceText(r, U"");
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(std::get<0>(*e), U"");
  EXPECT_EQ(std::get<2>(*e), U"");
}

TEST(StringFrontEnd, GroupsThatTookNoPartAndMatchesThatEndTheInput) {
  const Regex r = zs::makeRegex(U"(a)|b");
  const std::u32string s = U"b";
  const auto t = zs::matchOnceText(r, s);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(viewTexts(std::get<1>(*t)), (Texts{{U"b", {0, 1}}, {U"", {-1, 0}}}));
  EXPECT_EQ(std::get<2>(*t), U"");  // the match ends the input
  const auto q = zs::regexec(r, s);
  ASSERT_TRUE(q.right().has_value());
  EXPECT_EQ(std::get<3>(*q.right()), (std::vector<std::u32string_view>{U""}));
  const auto all = zs::matchAllText(r, U"ab");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(viewTexts(all[0]), (Texts{{U"a", {0, 1}}, {U"a", {0, 1}}}));
  EXPECT_EQ(viewTexts(all[1]), (Texts{{U"b", {1, 1}}, {U"", {-1, 0}}}));
  const auto ex = zs::execute(r, s);
  ASSERT_TRUE(ex.isRight() && ex.right().has_value());
  EXPECT_EQ(ex.right()->unsafeAt(1), (Span{-1, 0}));
  // No match: every member says so.
  const Regex x = zs::makeRegex(U"x(y)");
  EXPECT_FALSE(zs::matchOnce(x, U"ab").has_value());
  EXPECT_TRUE(zs::matchAll(x, U"ab").empty());
  EXPECT_EQ(zs::matchCount(x, U"ab"), 0);
  EXPECT_FALSE(zs::matchTest(x, U"ab"));
  EXPECT_TRUE(zs::matchAllText(x, U"ab").empty());
  EXPECT_FALSE(zs::matchOnceText(x, U"ab").has_value());
  EXPECT_TRUE(zs::execute(x, U"ab").isRight() && !zs::execute(x, U"ab").right().has_value());
  EXPECT_TRUE(zs::regexec(x, U"ab").isRight() && !zs::regexec(x, U"ab").right().has_value());
  EXPECT_EQ(zs::match(x, U"ab"), U"");
  const auto mm = zs::matchM<FailF>(x, U"ab");
  ASSERT_TRUE(mm.isLeft());
  EXPECT_EQ(mm.left(), "regex failed to match");
}

TEST(StringFrontEnd, AllTextsEqualCutsFromTheWholeInputAndCountsEqualLists) {
  const std::vector<std::u32string> patterns = {U"a*", U"(a|b)", U"(a*)(b?)", U"b", U"(a)(b)?|c", U"x*$", U"^a|b"};
  const std::vector<std::u32string> inputs = {U"", U"baab", U"abcab", U"aaa", U"cbbc"};
  for (const auto& p : patterns) {
    for (const bool capture : {true, false}) {
      const Regex r = zs::makeRegexOpts(defaultCompOpt, zv::Common::ExecOption{capture}, p);
      for (const auto& s : inputs) {
        SCOPED_TRACE(std::string(p.begin(), p.end()) + " on " + std::string(s.begin(), s.end()));
        const auto all = zs::matchAll(r, s);
        EXPECT_EQ(zs::matchCount(r, s), static_cast<std::int64_t>(all.size()));
        std::vector<Texts> got;
        for (const auto& m : zs::matchAllText(r, s)) got.push_back(viewTexts(m));
        EXPECT_EQ(got, cutFromWhole(all, s));
        EXPECT_EQ(zs::matchTest(r, s), !all.empty());
      }
    }
  }
}

TEST(StringFrontEnd, TextsAreViewsOfTheInput) {
  const std::u32string s = U"xxabyy";
  const Regex r = zs::makeRegex(U"a(b)");
  const auto t = zs::matchOnceText(r, s);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(std::get<0>(*t).data(), s.data());
  EXPECT_EQ(std::get<1>(*t).unsafeAt(0).first.data(), s.data() + 2);
  EXPECT_EQ(std::get<1>(*t).unsafeAt(1).first.data(), s.data() + 3);
  EXPECT_EQ(std::get<2>(*t).data(), s.data() + 4);
  EXPECT_EQ(zs::match(r, s).data(), s.data() + 2);
}

TEST(Operators, GenericResults) {
  EXPECT_EQ(zv::matchRegex<std::u32string_view>(U"abc", U"b"), U"b");
  EXPECT_EQ(zv::matchRegex<std::u32string_view>(U"abc", U"x"), U"");
  EXPECT_TRUE(zv::matchRegex<bool>(U"abc", U"b"));
  EXPECT_FALSE(zv::matchRegex<bool>(U"abc", std::u32string(U"^b")));
  EXPECT_EQ(zv::matchRegex<std::int64_t>(U"abab", U"ab"), 2);
  EXPECT_EQ(zv::matchRegex<std::vector<std::u32string_view>>(U"a1b22c", U"[0-9]+"),
            (std::vector<std::u32string_view>{U"1", U"22"}));
  // matchRegexM: the texts, or the failure of no match.
  const auto found = zv::matchRegexM<FailF, std::u32string_view>(U"abc", U"b+");
  ASSERT_TRUE(found.isRight());
  EXPECT_EQ(found.right(), U"b");
  for (const auto& none : {zv::matchRegexM<FailF, bool>(U"abc", U"x").isLeft(),
                           zv::matchRegexM<FailF, std::int64_t>(U"abc", U"x").isLeft(),
                           zv::matchRegexM<FailF, std::vector<std::u32string_view>>(U"abc", U"x").isLeft()})
    EXPECT_TRUE(none);
  EXPECT_EQ((zv::matchRegexM<FailF, bool>(U"abc", U"x").left()), "regex failed to match");
  EXPECT_EQ((zv::matchRegexM<FailF, std::int64_t>(U"aa", U"a").right()), 2);
  EXPECT_FALSE((zv::matchRegexM<platform::MaybeF, std::u32string_view>(U"abc", U"x").has_value()));
}

// Texts of a temporary character string would outlive it: refused; counts are fine.
template <class Target, class S>
concept MatchesTemporary = requires(S s) { zv::matchRegex<Target>(std::move(s), U"a"); };
static_assert(!MatchesTemporary<std::u32string_view, std::u32string>);
static_assert(!MatchesTemporary<std::vector<std::u32string_view>, std::u32string>);
static_assert(MatchesTemporary<bool, std::u32string>);

TEST(Operators, VersionIsThePackageVersion) {
  std::string joined;
  for (std::int64_t n : zv::version) joined += (joined.empty() ? "" : ".") + std::to_string(n);
  EXPECT_EQ(joined, zv::packageVersion);
}

// Counted repetitions of groups and of wide brackets reach DFA states of
// hundreds of NFA states, each new at every input element: each is built in
// time of its own size (the states of its prefixes were built on the way
// before, at a cost that grew with the square of its size).
TEST(StringFrontEnd, LargeStatesOfCountedRepetitionsAreBuiltInTimeOfTheirSize) {
  const auto spans = [](const std::optional<zv::MatchArray>& m) {
    std::vector<Span> out;
    if (m)
      for (std::int64_t k = 0; k < m->count(); ++k) out.push_back(m->unsafeAt(k));
    return out;
  };
  const std::u32string as(128, U'a');
  EXPECT_EQ(spans(zs::matchOnce(zs::makeRegex(U"(a{1,16}){1,16}"), as)), (std::vector<Span>{{0, 128}, {112, 16}}));
  EXPECT_EQ(spans(zs::matchOnce(zs::makeRegex(U"(a{1,8}){1,8}"), std::u32string(70, U'a'))),
            (std::vector<Span>{{0, 64}, {56, 8}}));
  const Regex wide = zs::makeRegex(U"[a-z]{1,255}[0-9]{1,255}");
  std::u32string letters;
  for (int i = 0; i < 256; ++i) letters += static_cast<char32_t>(U'a' + i % 26);
  EXPECT_FALSE(zs::matchTest(wide, letters));
  EXPECT_EQ(spans(zs::matchOnce(wide, letters.substr(0, 200) + U"0123456789")), (std::vector<Span>{{0, 210}}));
  EXPECT_EQ(spans(zs::matchOnce(wide, U"#" + letters.substr(0, 255) + U"42")), (std::vector<Span>{{1, 257}}));
}

}  // namespace

// ---- the six front ends together}  // namespace

// ---- the six front ends together ----------------------------------------------------------

namespace {

using platform::ByteString;
using platform::LazyByteString;
using platform::LazyText;
using platform::Seq;
using PText = platform::Text;

std::u32string charsOf(std::u32string_view s) { return std::u32string(s); }
std::u32string charsOf(const Seq<char32_t>& s) { return std::u32string(s.begin(), s.end()); }
std::u32string charsOf(const ByteString& s) { return std::u32string(s.data(), s.data() + s.length()); }
std::u32string charsOf(const LazyByteString& s) { return charsOf(s.toStrict()); }
std::u32string charsOf(const PText& s) { return s.unpack(); }
std::u32string charsOf(const LazyText& s) { return s.unpack(); }

// Each kind made from characters (codes below 256 for the byte kinds).
template <class S>
S kindOf(const std::u32string& s);
template <>
std::u32string_view kindOf(const std::u32string& s) { return s; }
template <>
Seq<char32_t> kindOf(const std::u32string& s) { return ostrel_test::seqOf(s); }
template <>
ByteString kindOf(const std::u32string& s) { return ostrel_test::bytesOf(s); }
template <>
LazyByteString kindOf(const std::u32string& s) { return ostrel_test::chunkedOf(s); }
template <>
PText kindOf(const std::u32string& s) { return PText::pack(s); }
template <>
LazyText kindOf(const std::u32string& s) { return ostrel_test::lazyTextOf(s); }

template <class S>
using Maker = platform::RegexMaker<Regex, CompOption, zv::Common::ExecOption, S>;
template <class S>
using Like = platform::RegexLike<Regex, S>;

template <class S>
Texts textsOfKind(const zv::MatchTextArray<S>& a) {
  Texts out;
  for (std::int64_t k = 0; k < a.count(); ++k) out.emplace_back(charsOf(a.unsafeAt(k).first), a.unsafeAt(k).second);
  return out;
}
std::vector<std::vector<Span>> spansOf(const std::vector<zv::MatchArray>& ms) {
  std::vector<std::vector<Span>> out;
  for (const auto& m : ms) {
    std::vector<Span> e;
    for (std::int64_t k = 0; k < m.count(); ++k) e.push_back(m.unsafeAt(k));
    out.push_back(e);
  }
  return out;
}

// What one kind answers for a regex and an input, in characters.
struct Answers {
  std::vector<std::vector<Span>> all;
  std::int64_t count;
  bool test;
  std::vector<Texts> allText;
  std::optional<std::tuple<std::u32string, Texts, std::u32string>> once;
  std::optional<std::tuple<std::u32string, std::u32string, std::u32string, std::vector<std::u32string>>> exec;
  std::u32string match;
  bool operator==(const Answers&) const = default;
};

template <class S>
Answers answersOf(const Regex& r, const std::u32string& chars) {
  const S s = kindOf<S>(chars);
  Answers a;
  a.all = spansOf(Like<S>::matchAll(r, s));
  a.count = Like<S>::matchCount(r, s);
  a.test = Like<S>::matchTest(r, s);
  for (const auto& m : Like<S>::matchAllText(r, s)) a.allText.push_back(textsOfKind<S>(m));
  if (auto t = Like<S>::matchOnceText(r, s))
    a.once.emplace(charsOf(std::get<0>(*t)), textsOfKind<S>(std::get<1>(*t)), charsOf(std::get<2>(*t)));
  auto q = platform::RegexContext<Regex, S, S>::match(r, s);
  a.match = charsOf(q);
  const auto once = Like<S>::matchOnce(r, s);
  EXPECT_EQ(once.has_value(), !a.all.empty());
  if (once) {
    EXPECT_EQ(spansOf({*once}).front(), a.all.front());
  }
  if (auto q = zv::detail::FrontEnd<S>::regexec(r, s)) {
    std::vector<std::u32string> groups;
    for (const S& g : std::get<3>(*q)) groups.push_back(charsOf(g));
    a.exec.emplace(charsOf(std::get<0>(*q)), charsOf(std::get<1>(*q)), charsOf(std::get<2>(*q)), groups);
  }
  return a;
}

template <class... S>
std::vector<Answers> answersOfEach(const Regex& r, const std::u32string& chars) {
  return {answersOf<S>(r, chars)...};
}

TEST(FrontEnds, EveryKindGivesTheSameAnswersAndCountsEqualLists) {
  const std::vector<std::u32string> patterns = {U"a*",      U"(a)|b",   U"(a*)(b?)", U"b(c)",      U"(a|b)*c",
                                                U"x*$",     U"^a|b",    U"\u00f1+",  U"(a)(b)?|c", U"((a)|(b))+",
                                                U"^(a|b)*", U"^b$"};
  const std::vector<std::u32string> inputs = {U"", U"b", U"abc", U"baab", U"a\u00f1\u00f1b", U"cbbcab", U"aaa", U"ab\nba"};
  for (const auto& p : patterns) {
    // Single-line options make the patterns that begin with ^ front-anchored.
    for (const auto& [opts, capture] : {std::pair{defaultCompOpt, true}, std::pair{defaultCompOpt, false},
                                        std::pair{zv::Common::blankCompOpt, true}, std::pair{zv::Common::blankCompOpt, false}}) {
      const Regex r = zs::makeRegexOpts(opts, zv::Common::ExecOption{capture}, p);
      for (const auto& s : inputs) {
        SCOPED_TRACE(platform::show(p) + " on " + platform::show(s) + (opts.multiline ? " multi-line" : " single-line"));
        const auto each = answersOfEach<std::u32string_view, Seq<char32_t>, ByteString, LazyByteString, PText, LazyText>(r, s);
        const Answers& first = each.front();
        EXPECT_EQ(first.count, static_cast<std::int64_t>(first.all.size()));
        EXPECT_EQ(first.test, !first.all.empty());
        std::vector<Texts> cut;
        for (const auto& spans : first.all) {
          Texts t;
          for (const Span& sp : spans) t.emplace_back(sp.second <= 0 ? U"" : s.substr(sp.first, sp.second), sp);
          cut.push_back(t);
        }
        EXPECT_EQ(first.allText, cut);
        for (std::size_t k = 1; k < each.size(); ++k) EXPECT_EQ(each[k], first) << "kind " << k;
      }
    }
  }
}

TEST(FrontEnds, EveryMemberFailsWithItsTexts) {
  const std::u32string bad = U"(a";
  const std::string parser = parserText(bad);
  const std::string str = "parseRegex for Text.Regex.ZOVI.String failed:" + parser;
  auto check = [&]<class S>(const char* module, const std::string& makerText) {
    SCOPED_TRACE(module);
    const S p = kindOf<S>(bad);
    const auto c = zv::detail::FrontEnd<S>::compile(defaultCompOpt, defaultExecOpt, p);
    ASSERT_TRUE(c.isLeft());
    EXPECT_EQ(c.left(), "parseRegex for " + std::string(module) + " failed:" + parser);
    const auto m = Maker<S>::template makeRegexM<FailF>(p);
    ASSERT_TRUE(m.isLeft());
    EXPECT_EQ(m.left(), makerText);
    const auto mo = Maker<S>::template makeRegexOptsM<FailF>(defaultCompOpt, defaultExecOpt, p);
    ASSERT_TRUE(mo.isLeft());
    EXPECT_EQ(mo.left(), makerText);
    EXPECT_EQ(suite_test::errorText([&] { Maker<S>::makeRegex(p); }), "makeRegexOpts failed");
    EXPECT_EQ(suite_test::errorText([&] { Maker<S>::makeRegexOpts(defaultCompOpt, defaultExecOpt, p); }),
              "makeRegexOpts failed");
    // the fixed text, with the reason kept beside it
    try {
      Maker<S>::makeRegex(p);
      ADD_FAILURE() << "no error";
    } catch (const zv::MakeRegexError& e) {
      EXPECT_EQ(e.text(), "makeRegexOpts failed");
      EXPECT_EQ(e.reason(), makerText);
      EXPECT_EQ(std::string(e.what()), "makeRegexOpts failed: " + makerText);
    }
    // No match: the empty value and the failure of matchM.
    const Regex x = Maker<S>::makeRegex(kindOf<S>(U"x"));
    EXPECT_EQ(charsOf(platform::RegexContext<Regex, S, S>::match(x, kindOf<S>(U"ab"))), U"");
    const auto mm = platform::RegexContext<Regex, S, S>::template matchM<FailF>(x, kindOf<S>(U"ab"));
    ASSERT_TRUE(mm.isLeft());
    EXPECT_EQ(mm.left(), "regex failed to match");
  };
  check.operator()<Seq<char32_t>>("Text.Regex.ZOVI.Sequence", "parseRegex for Text.Regex.ZOVI.Sequence failed:" + parser);
  check.operator()<ByteString>("Text.Regex.ZOVI.ByteString", str);
  check.operator()<LazyByteString>("Text.Regex.ZOVI.ByteString.Lazy", str);
  check.operator()<PText>("Text.Regex.ZOVI.Text", str);
  check.operator()<LazyText>("Text.Regex.ZOVI.Text.Lazy", str);
}

// A pattern that parses but passes one of the compiler's limits: compile
// gives the compiler's text in its Left, the M forms hand it to fail, and
// makeRegex raises the front end's MakeRegexError with it as the reason. Each refusal costs seconds of work under
// the sanitizers, so each way of compiling is asked once: compile of the
// character and lazy text kinds, the M form of a kind compiled through the
// characters and of the sequence (its own steps), and makeRegex.
TEST(FrontEnds, EveryMemberGivesACompilerRefusalAsItsFailure) {
  const std::u32string nested = U"((((a{0,9}){0,9}){0,9}){0,9})";
  const auto c = zs::compile(defaultCompOpt, defaultExecOpt, nested);
  ASSERT_TRUE(c.isLeft());
  const std::string text = c.left();
  EXPECT_EQ(text.rfind("patternToRegex: the pattern is too large to compile (", 0), 0u) << text;
  const auto lazy = zv::detail::FrontEnd<LazyText>::compile(defaultCompOpt, defaultExecOpt, kindOf<LazyText>(nested));
  ASSERT_TRUE(lazy.isLeft());
  EXPECT_EQ(lazy.left(), text);
  const auto viaChars = Maker<ByteString>::template makeRegexM<FailF>(kindOf<ByteString>(nested));
  ASSERT_TRUE(viaChars.isLeft());
  EXPECT_EQ(viaChars.left(), text);
  const auto own = Maker<Seq<char32_t>>::template makeRegexOptsM<FailF>(defaultCompOpt, defaultExecOpt,
                                                                         kindOf<Seq<char32_t>>(nested));
  ASSERT_TRUE(own.isLeft());
  EXPECT_EQ(own.left(), text);
  EXPECT_EQ(suite_test::errorText([&] { zs::makeRegex(nested); }),
            "Explict error in module Text.Regex.ZOVI.String : Text.Regex.ZOVI.String died: " + text);

  // the limit on one attempt's width, checked after the NFA is built: the
  // sequence's makers, which compile by their own steps, refuse it too
  const std::u32string wide = U"(a{1,17}){1,17}";
  const auto w = zs::compile(defaultCompOpt, defaultExecOpt, wide);
  ASSERT_TRUE(w.isLeft());
  EXPECT_EQ(w.left().rfind("patternToRegex: the pattern is too large to compile (one attempt may stand in 273 ", 0), 0u)
      << w.left();
  const auto wideOwn = Maker<Seq<char32_t>>::template makeRegexM<FailF>(kindOf<Seq<char32_t>>(wide));
  ASSERT_TRUE(wideOwn.isLeft());
  EXPECT_EQ(wideOwn.left(), w.left());
  try {
    Maker<Seq<char32_t>>::makeRegex(kindOf<Seq<char32_t>>(wide));
    ADD_FAILURE() << "no error";
  } catch (const zv::MakeRegexError& e) {
    EXPECT_EQ(e.text(), "makeRegexOpts failed");
    EXPECT_EQ(e.reason(), w.left());
  }

  // the limit of the conversion to the core pattern
  const auto resets = zs::compile(defaultCompOpt, defaultExecOpt, U"(ab){0,3000}");
  ASSERT_TRUE(resets.isLeft());
  EXPECT_EQ(resets.left().rfind("patternToQ: the pattern needs more than ", 0), 0u) << resets.left();
}

// Every way a throwing maker fails raises the one MakeRegexError: a pattern
// that does not parse and one too large to compile, through makeRegex,
// makeRegexOpts, the maker class and the one-step operator, for all six
// kinds; its reason is what the M forms hand to fail.
TEST(FrontEnds, EveryThrowingMakerRaisesMakeRegexError) {
  const std::string died = "Explict error in module Text.Regex.ZOVI.String : Text.Regex.ZOVI.String died: ";
  auto raised = [](auto&& make) -> std::optional<zv::MakeRegexError> {
    try {
      make();
    } catch (const zv::MakeRegexError& e) {
      return e;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a MakeRegexError: " << e.what();
      return std::nullopt;
    }
    ADD_FAILURE() << "no error";
    return std::nullopt;
  };
  auto check = [&]<class S>(const std::u32string& pattern) {
    SCOPED_TRACE(platform::show(pattern));
    const S p = kindOf<S>(pattern);
    const auto m = Maker<S>::template makeRegexM<FailF>(p);
    ASSERT_TRUE(m.isLeft());
    const std::string reason = m.left();
    const bool chars = std::is_same_v<S, std::u32string_view>;
    for (const auto& e : {raised([&] { Maker<S>::makeRegex(p); }),
                          raised([&] { Maker<S>::makeRegexOpts(defaultCompOpt, defaultExecOpt, p); }),
                          raised([&] { zv::matchRegex<bool>(kindOf<S>(U"ab"), p); })}) {
      ASSERT_TRUE(e.has_value());
      EXPECT_EQ(e->reason(), reason);
      EXPECT_EQ(e->text(), chars ? died + reason : std::string("makeRegexOpts failed"));
      EXPECT_EQ(std::string(e->what()), chars ? died + reason : "makeRegexOpts failed: " + reason);
    }
  };
  const auto large = zs::makeRegexM<FailF>(U"(a{1,32}){1,32}");
  ASSERT_TRUE(large.isLeft());
  EXPECT_EQ(large.left().rfind("patternToRegex: the pattern is too large to compile (", 0), 0u) << large.left();
  for (const std::u32string pattern : {U"(a", U"(a{1,32}){1,32}"}) {
    check.operator()<std::u32string_view>(pattern);
    check.operator()<Seq<char32_t>>(pattern);
    check.operator()<ByteString>(pattern);
    check.operator()<LazyByteString>(pattern);
    check.operator()<PText>(pattern);
    check.operator()<LazyText>(pattern);
  }
}

TEST(FrontEnds, StrictTextCountsCharactersAndCutsViews) {
  namespace zt = Text::Regex::ZOVI::Text;
  const PText s = PText::pack(U"a\u00f1b");
  const auto t = zt::matchOnceText(zt::makeRegex(PText::pack(U"\u00f1")), s);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(std::get<0>(*t), PText::pack(U"a"));
  EXPECT_EQ(textsOfKind<PText>(std::get<1>(*t)), (Texts{{U"\u00f1", {1, 1}}}));
  EXPECT_EQ(std::get<2>(*t), PText::pack(U"b"));
  // Views of the input's storage: the same array, at the storage offsets.
  const PText& m = std::get<1>(*t).unsafeAt(0).first;
  EXPECT_EQ(m.array().data(), s.array().data());
  EXPECT_EQ(m.offset(), s.offset() + 1);
  EXPECT_EQ(m.codeUnits(), 2);
  EXPECT_EQ(std::get<2>(*t).offset(), s.offset() + 3);
  // All matches of a slice of a longer text, groups inside, in one pass.
  const PText whole = PText::pack(U"\u00e9\u00e9x\u00f1\u00f1y\u00f1z");
  const PText in = whole.drop(1);
  const auto all = zt::matchAllText(zt::makeRegex(PText::pack(U"(\u00f1)+|x")), in);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(textsOfKind<PText>(all[1]), (Texts{{U"\u00f1\u00f1", {2, 2}}, {U"\u00f1", {3, 1}}}));
  EXPECT_EQ(all[2].unsafeAt(0).first.array().data(), whole.array().data());
}

TEST(FrontEnds, BytesMatchByTheirCodesAlone) {
  namespace zb = Text::Regex::ZOVI::ByteString;
  const Regex e9 = zb::makeRegex(ByteString::pack("\xE9"));
  std::vector<std::uint8_t> every(256);
  for (int b = 0; b < 256; ++b) every[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
  const auto at = zb::matchAll(e9, ByteString::pack(every));
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0].unsafeAt(0), (Span{0xE9, 1}));
  EXPECT_FALSE(zb::matchTest(e9, ByteString::pack("\xC3\xA9")));  // é in UTF-8 is two other bytes
  const Regex utf8 = zb::makeRegex(ByteString::pack("\xC3\xA9"));
  const ByteString in = ByteString::pack("x\xC3\xA9");
  const auto m = zb::matchOnce(utf8, in);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->unsafeAt(0), (Span{1, 2}));
  EXPECT_FALSE(zb::matchTest(utf8, ByteString::pack("\xE9")));
  EXPECT_EQ(zb::match(utf8, in).data(), in.data() + 1);  // a view of the buffer
}

TEST(FrontEnds, LazyKindsWalkAcrossChunks) {
  namespace zl = Text::Regex::ZOVI::ByteString::Lazy;
  namespace zu = Text::Regex::ZOVI::Text::Lazy;
  const LazyByteString bytes =
      LazyByteString::fromChunks({ByteString::pack("ab"), ByteString::pack("cd"), ByteString::pack("e")});
  const auto b = zl::matchAllText(zl::makeRegex(LazyByteString::fromStrict(ByteString::pack("bcd"))), bytes);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(textsOfKind<LazyByteString>(b[0]), (Texts{{U"bcd", {1, 3}}}));
  const LazyText text = LazyText::fromChunks({PText::pack(U"ab"), PText::pack(U"cd"), PText::pack(U"e")});
  const auto t = zu::matchAllText(zu::makeRegex(LazyText::pack(U"bcd")), text);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(textsOfKind<LazyText>(t[0]), (Texts{{U"bcd", {1, 3}}}));
  // Groups and empty matches across boundaries, against cuts of the whole.
  const LazyText split = LazyText::fromChunks({PText::pack(U"aab"), PText::pack(U"ba"), PText::pack(U"ab")});
  const Regex r = zu::makeRegex(LazyText::pack(U"(a|b)(b*)|x*"));
  std::vector<Texts> got;
  for (const auto& m : zu::matchAllText(r, split)) got.push_back(textsOfKind<LazyText>(m));
  std::vector<Texts> want;
  for (const auto& m : zs::matchAllText(r, U"aabbaab")) want.push_back(viewTexts(m));
  EXPECT_EQ(got, want);
}

TEST(FrontEnds, ARegexServesEveryKindWhicheverMemberCompiledIt) {
  const std::u32string p = U"(b|c)+";
  const std::string listing = zv::ZOVI::examineDFA(zs::makeRegex(p));
  const auto c = Text::Regex::ZOVI::Sequence::compile(defaultCompOpt, defaultExecOpt, kindOf<Seq<char32_t>>(p));
  ASSERT_TRUE(c.isRight());
  std::vector<Regex> made = {Maker<Seq<char32_t>>::makeRegex(kindOf<Seq<char32_t>>(p)),
                             Maker<ByteString>::makeRegex(kindOf<ByteString>(p)),
                             Maker<LazyByteString>::makeRegex(kindOf<LazyByteString>(p)),
                             Maker<PText>::makeRegex(kindOf<PText>(p)), Maker<LazyText>::makeRegex(kindOf<LazyText>(p)),
                             c.right()};
  for (const Regex& r : made) {
    EXPECT_EQ(zv::ZOVI::examineDFA(r), listing);
    EXPECT_EQ(answersOf<PText>(r, U"abcbd"), answersOf<std::u32string_view>(zs::makeRegex(p), U"abcbd"));
  }
  EXPECT_EQ(zv::matchRegex<std::int64_t>(PText::pack(U"abcbd"), kindOf<ByteString>(p)), 1);
  EXPECT_EQ(zv::matchRegex<PText>(PText::pack(U"abcbd"), Seq<char32_t>(kindOf<Seq<char32_t>>(p))), PText::pack(U"bcb"));
}

// The engines keep their working records with the regex between calls; a
// regex shared by threads gives every call its own (or a fresh one), so the
// answers of calls at once are those of calls one after the other. Eight
// threads put every question to one regex per pattern, many times over.
TEST(FrontEnds, ARegexSharedByThreadsAnswersEveryCallAsAlone) {
  namespace zb = Text::Regex::ZOVI::ByteString;
  // The first match's spans (none: no match), the count, the yes/no.
  using Answers = std::tuple<std::vector<Span>, std::int64_t, bool>;
  const std::vector<std::string> inputs = {"2021-03-04 x=1 error code 500", "no digits here", "",
                                           std::string(300, 'a') + " key=value 1999-12-31", "warn code 7 y=zz"};
  for (const char* p : {"([0-9]{4})-([0-9]{2})-([0-9]{2})", "([a-z_]+)=([a-z0-9]+)", "(error|warn(ing)?) code ([0-9]+)"}) {
    const Regex r = zb::makeRegex(ByteString::pack(p));
    auto ask = [&](const std::string& in) {
      const ByteString b = ByteString::pack(in);
      std::vector<Span> once;
      if (const auto m = zb::matchOnce(r, b))
        for (std::int64_t k = 0; k < m->count(); ++k) once.push_back(m->unsafeAt(k));
      return Answers{once, zb::matchCount(r, b), zb::matchTest(r, b)};
    };
    std::vector<Answers> want;
    for (const std::string& in : inputs) want.push_back(ask(in));
    std::vector<int> wrong(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&, t] {
        for (int k = 0; k < 200; ++k) {
          const std::size_t i = static_cast<std::size_t>(k + t) % inputs.size();
          if (ask(inputs[i]) != want[i]) ++wrong[static_cast<std::size_t>(t)];
        }
      });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong, std::vector<int>(8, 0)) << p;
  }
}

// The yes/no tester keeps with each thread the table of the regex it tested
// last: a thread moving between regexes, and regexes made and let go one
// after another (each may take the memory of the one before), answer as
// fresh ones do.
TEST(FrontEnds, YesNoFollowsTheRegexAskedOnOneThread) {
  namespace zb = Text::Regex::ZOVI::ByteString;
  const ByteString digits = ByteString::pack("year 1999"), words = ByteString::pack("no digits");
  const Regex number = zb::makeRegex(ByteString::pack("[0-9]+"));
  const Regex letters = zb::makeRegex(ByteString::pack("^[a-z ]+$"));
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(zb::matchTest(number, digits));
    EXPECT_FALSE(zb::matchTest(letters, digits));
    EXPECT_FALSE(zb::matchTest(number, words));
    EXPECT_TRUE(zb::matchTest(letters, words));
  }
  for (int k = 0; k < 40; ++k) {
    const bool even = k % 2 == 0;
    const Regex r = zb::makeRegex(ByteString::pack(even ? "[0-9]+" : "^[a-z ]+$"));
    EXPECT_EQ(zb::matchTest(r, digits), even) << k;
    EXPECT_EQ(zb::matchTest(r, words), !even) << k;
  }
}

// The yes/no walk over bytes passes over stretches where a match cannot
// begin (a byte that leaves the start, and with it the byte after) sixteen
// at a time, with the last block read back from the end; strings of every
// length around that, over the bytes that matter, answer as a first match.
TEST(FrontEnds, YesNoOnBytesAnswersAsAFirstMatchAroundItsSkips) {
  namespace zb = Text::Regex::ZOVI::ByteString;
  struct Case {
    const char* pattern;
    bool caseSensitive;
    std::string_view alphabet;
  };
  const Case cases[] = {
      {"(error|warn(ing)?) code ([0-9]+)", false, "eErRwWaAnig cod7"},
      {"ab|ba", true, "abx"},
      {"e(r|e)x", true, "erxw"},
      {"(19|20)[0-9]", true, "1209x"},
      {"xy*z", true, "xyzq"},
      {"a[^b]c", true, "abc"},
  };
  std::uint32_t seed = 7;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (const Case& c : cases) {
    CompOption o = defaultCompOpt;
    o.caseSensitive = c.caseSensitive;
    const Regex r = zb::makeRegexOpts(o, defaultExecOpt, ByteString::pack(c.pattern));
    for (int k = 0; k < 1500; ++k) {
      std::string s(next() % 50, ' ');
      for (char& ch : s) ch = c.alphabet[next() % c.alphabet.size()];
      const ByteString b = ByteString::pack(s);
      EXPECT_EQ(zb::matchTest(r, b), zb::matchOnce(r, b).has_value()) << c.pattern << " on \"" << s << '"';
    }
  }
}

}  // namespace

}  // namespace front_end_test
