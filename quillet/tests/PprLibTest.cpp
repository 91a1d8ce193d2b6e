// The printer's documents (renumbering of generated names) and its frame:
// separators, locations, modules, strictness, operator names and brackets.
#include <Language/Haskell/Quillet/Ppr.hpp>

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <suite_test/SmallStack.hpp>

namespace ppr_lib_test {

namespace S = Language::Haskell::Quillet::Syntax;
namespace L = Language::Haskell::Quillet::PprLib;
namespace P = Language::Haskell::Quillet::Ppr;
using L::Doc;

namespace {

// The cast names the exact integer type, because long long and std::int64_t are distinct types on
// some platforms.
S::Name u(const char32_t* occ, long long unique) { return S::mkNameU(occ, platform::Integer(static_cast<std::int64_t>(unique))); }
Doc t(const char* s) { return L::text(std::string_view(s)); }

TEST(PprLib, GeneratedNamesNumberInCompositionOrder) {
  // x and y have the same text but different uniques, so they must get different numbers. The size
  // of a unique plays no part: 9001 is met first and becomes 0.
  S::Name x = u(U"x", 9001), y = u(U"x", 42), z = u(U"z", 7);
  // Built right to left in C++; numbered left to right when run.
  Doc right = L::pprName(z);
  Doc middle = L::pprName(y);
  // Running left to right gives x 0, y 1, x again 0, z 2 and y again 1, this time in backquotes
  // because of the infix form.
  Doc d = L::hsep({L::pprName(x), middle, L::pprName(x), right, L::pprName_(S::NameIs::Infix, y)});
  EXPECT_EQ(L::show(d), "x_0 x_1 x_0 z_2 `x_1`");
  // Every rendering starts again at 0.
  EXPECT_EQ(L::show(L::besideSpace(L::pprName(z), d)), "z_0 x_1 x_2 x_1 z_0 `x_2`");
  // d was just rendered inside a larger document with other numbers. Getting the first text again
  // shows that a document keeps no numbers between renderings.
  EXPECT_EQ(L::show(d), "x_0 x_1 x_0 z_2 `x_1`");
  // Other flavours keep their text and take no number.
  EXPECT_EQ(L::show(L::hsep({L::pprName(S::mkNameL(U"l", 77)), L::pprName(S::mkName(U"M.f")), L::pprName(x)})),
            "l_77 M.f x_0");
  // The number belongs to the name, so it goes inside the parentheses.
  EXPECT_EQ(L::show(L::pprName_(S::NameIs::Applied, u(U"+", 5))), "(+_0)");
}

TEST(PprLib, RunningThreadsTheState) {
  S::Name a = u(U"a", 100), b = u(U"b", 200);
  Doc d = L::besideSpace(L::pprName(a), L::pprName(b));
  // Running by hand returns the state beside the layout, which L::show does not hand back.
  auto [layout, state] = d.runPprM(L::initialState());
  EXPECT_EQ(platform::doc::render(layout), "a_0 b_1");
  // Two names were numbered 0 and 1, so the counter holds the next free number.
  EXPECT_EQ(state.counter, platform::Integer(2));
  // From that state the names keep their numbers; a new one takes the next.
  auto [again, state2] = L::besideSpace(L::pprName(u(U"c", 1)), d).runPprM(state);
  EXPECT_EQ(platform::doc::render(again), "c_2 a_0 b_1");
  EXPECT_EQ(platform::doc::render(L::to_HPJ_Doc(d)), L::show(d));
  // isEmpty yields a computation rather than a plain boolean, so it too is run from a state and
  // its answer is the first of the pair.
  EXPECT_TRUE(L::isEmpty(L::empty()).runPprM(L::initialState()).first);
  EXPECT_FALSE(L::isEmpty(t("")).runPprM(L::initialState()).first);
  EXPECT_EQ(platform::show(std::vector<Doc>{t("a"), L::pprName(a)}), "[a,a_0]");
}

TEST(PprLib, FixedDocumentsAndJoins) {
  // The empty document vanishes from joins together with its separator, so "a" beside it has no
  // trailing space, yet brackets around it are still printed. punctuate puts the comma after each
  // element except the last. A negative numerator is bracketed, while a plain negative integer is
  // not.
  struct Case {
    Doc d;
    const char* expected;
  } cases[] = {
      {L::parens(L::empty()), "()"},
      {L::besideSpace(t("a"), L::empty()), "a"},
      {L::hsep({L::empty(), L::empty()}), ""},
      {L::vcat({L::empty()}), ""},
      {L::hcat(L::punctuate(L::comma(), {t("a"), t("b"), t("c")})), "a,b,c"},
      {L::hcat(L::punctuate(L::comma(), {t("a")})), "a"},
      {L::hcat(L::punctuate(L::comma(), {})), ""},
      {L::rational(platform::Rational(-3, 4)), "(-3) % 4"},
      {L::integer(-5), "-5"},
      {L::hcat({L::dcolon(), L::arrow(), L::semi(), L::equals(), L::brackets(L::empty()), L::braces(t("x"))}),
       "::->;=[]{x}"},
      {L::besideSpace(L::besideSpace(t("a"), t("")), t("b")), "a  b"},
      {L::hang(t("head"), 4, L::pprName(u(U"v", 3))), "head v_0"},
  };
  for (const Case& c : cases) EXPECT_EQ(L::show(c.d), c.expected);
}

TEST(PprFrame, SeparatorsLocationsModules) {
  // The file name, first in the Loc, is left out of the text; package, module, start and end
  // remain.
  EXPECT_EQ(P::pprint(S::Loc{U"A.hs", U"p", U"M", {3, 5}, {4, 1}}), "p:M:(3,5)-(4,1)");
  EXPECT_EQ(P::pprint(S::Module{S::PkgName{U""}, S::ModName{U"Data.List"}}), " Data.List");
  S::Module m{S::PkgName{U"base"}, S::ModName{U"Data.List"}};
  EXPECT_EQ(P::pprint(S::ModuleInfo{{}}), "Module");
  // Later modules line up under the first, so the second line starts with seven spaces, the width
  // of "Module ".
  EXPECT_EQ(P::pprint(S::ModuleInfo{{m, m}}), "Module base Data.List\n       base Data.List");
  EXPECT_EQ(L::show(P::commaSep(std::vector<S::Name>{})), "");
  EXPECT_EQ(L::show(P::commaSepApplied({S::mkName(U"a"), S::mkName(U"+")})), "a, (+)");
  // Thirty names of six letters with separators need 180 + 58 = 238 columns, too wide for one
  // line. The list then breaks after each comma instead of filling lines.
  std::vector<S::Name> long_(30, S::mkName(U"abcdef"));
  std::string broken = L::show(P::commaSep(long_));
  EXPECT_EQ(broken.substr(0, 14), "abcdef,\nabcdef");
  EXPECT_EQ(L::show(P::parensIf(false, L::empty())), "");
  EXPECT_EQ(L::show(P::parensIf(true, L::empty())), "()");
  EXPECT_EQ(P::pprint(std::vector<S::Name>{S::mkName(U"a"), S::mkName(U"b")}), "a\nb");
}

TEST(PprFrame, StrictnessMarks) {
  using U = S::SourceUnpackedness;
  using St = S::SourceStrictness;
  EXPECT_EQ(P::pprint(S::Bang{U::NoSourceUnpackedness, St::NoSourceStrictness}), "");
  EXPECT_EQ(P::pprint(S::Bang{U::SourceUnpack, St::SourceStrict}), "{-# UNPACK #-} !");
  EXPECT_EQ(P::pprint(S::Bang{U::NoSourceUnpackedness, St::SourceLazy}), "~");
  EXPECT_EQ(P::pprint(S::Bang{U::SourceNoUnpack, St::NoSourceStrictness}), "{-# NOUNPACK #-}");
  // Prints the same text as the source marks for unpack and strict together, since a field that is
  // unpacked is also strict.
  EXPECT_EQ(P::pprint(S::DecidedStrictness::DecidedUnpack), "{-# UNPACK #-} !");
  EXPECT_EQ(P::pprint(S::DecidedStrictness::DecidedLazy), "");
  EXPECT_EQ(platform::show(P::ForallVisFlag::ForallInvis), "ForallInvis");
}

TEST(PprFrame, SplitAndStar) {
  S::Type c = S::ConT{S::mkName(U"T")}, a = S::VarT{S::mkName(U"a")}, k = S::VarT{S::mkName(U"k")};
  // The outermost application holds the last argument, so split has to walk inwards and still
  // return the arguments in source order: a, the kind k, a.
  auto [head, args] = P::split(S::AppT{S::AppKindT{S::AppT{c, a}, k}, a});
  EXPECT_EQ(head, c);
  // ASSERT stops the test here if the count is wrong, before the indexing below could run past the
  // end.
  ASSERT_EQ(args.size(), 3u);
  EXPECT_FALSE(args[0].isKind);
  EXPECT_TRUE(args[1].isKind);
  EXPECT_EQ(P::fromTANormal(args[1]), std::nullopt);
  // Parentheses are a node of their own and stop the walk, so the whole type counts as the head.
  S::Type parened = S::ParensT{S::AppT{c, a}};
  EXPECT_TRUE(P::split(parened).second.empty());
  EXPECT_TRUE(P::isStarT(S::StarT{}));
  // The test goes by the kind of node, so a constructor merely named "*" does not count.
  EXPECT_FALSE(P::isStarT(S::ConT{S::mkName(U"*")}));
}

TEST(PprFrame, OperatorNamesAndBrackets) {
  EXPECT_EQ(L::show(P::pprPrefixOcc(S::mkName(U"+"))), "(+)");
  EXPECT_EQ(L::show(P::pprPrefixOcc(S::mkName(U"map"))), "map");
  // This function leaves an operator starting with a colon bare, unlike "+" above.
  EXPECT_EQ(L::show(P::pprPrefixOcc(S::mkName(U":+"))), ":+");
  EXPECT_EQ(L::show(P::pprPrefixOcc(S::mkNameS(U""))), "()");
  Doc x = t("x");
  EXPECT_EQ(L::show(P::unboxedSumBars(x, 1, 1)), "(# x #)");
  // Alternative 2 of 3 has 2 - 1 = 1 bar before x and 3 - 2 = 1 after. Alternatives count from 1.
  EXPECT_EQ(L::show(P::unboxedSumBars(x, 2, 3)), "(# |x| #)");
  EXPECT_EQ(L::show(P::unboxedSumBars(x, 1, 3)), "(# x| | #)");
  EXPECT_EQ(L::show(P::quoteParens(x)), "'(x)");
}

using suite_test::onSmallStack;

TEST(PprLib, DeepDocumentsOnASmallStack) {
  onSmallStack([] {
    Doc d = L::pprName(u(U"v", 1));
    // Each step wraps the previous document, so the name added last is outermost and gets number
    // 0. The innermost v comes last, after the 10000 w names 0 to 9999, and so gets 10000.
    for (int i = 0; i < 10000; ++i) d = L::sep({L::pprName(u(U"w", i + 2)), L::nest(0, d)});
    std::string out = L::show(d);
    EXPECT_EQ(out.substr(0, 8), "w_0\nw_1\n");
    // sep breaks only where its contents do not fit, so the innermost pair still shares one line.
    EXPECT_EQ(out.substr(out.size() - 14), "w_9999 v_10000");
  });
}

}  // namespace

}  // namespace ppr_lib_test
