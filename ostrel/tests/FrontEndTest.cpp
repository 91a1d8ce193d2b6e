// The front ends and the one-step operators: failure texts, the texts cut
// for matches and groups, counts against full lists, and the generic results.
#include <Text/Regex/ZOVI.hpp>
#include <Text/Regex/ZOVI/Package.hpp>
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <gtest/gtest.h>
#include <suite_test/ErrorText.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A failable result that keeps the failure's text: Either with the text on
// the left, failing into it.
struct FailF : platform::EitherF<std::string> {};
template <>
struct platform::Functor<FailF> : platform::Functor<platform::EitherF<std::string>> {};
template <>
struct platform::Applicative<FailF> : platform::Applicative<platform::EitherF<std::string>> {};
template <>
struct platform::Monad<FailF> : platform::Monad<platform::EitherF<std::string>> {};
template <>
struct platform::MonadFail<FailF> {
  template <class A>
  static platform::Either<std::string, A> fail(const std::string& s) {
    return platform::Left(s);
  }
};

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

}  // namespace
