// The pattern tree: printing as data, the bracket set's text form,
// showPattern, equality, the decoders and the repetition rewrite.
#include <Text/Regex/ZOVI/Pattern.hpp>
#include <gtest/gtest.h>
#include <platform/Error.hpp>
#include <suite_test/ErrorText.hpp>
#include <suite_test/SmallStack.hpp>

#include <string>
#include <vector>

namespace pattern_test {

namespace {

using namespace Text::Regex::ZOVI::Pattern;
using Text::Regex::ZOVI::Common::DoPa;
namespace os = platform::ordset;

// The position is part of a character's identity: it is printed as getDoPa and compared by ==.
// Expected trees must therefore repeat the positions of a (1) and b (2).
Pattern ch(char32_t c, std::int64_t pos = 1) { return PChar{DoPa{pos}, c}; }
const Pattern a = ch(U'a');
const Pattern b = ch(U'b', 2);
const Pattern E = PEmpty{};
// A group without a number, printed as PGroup Nothing. The rewrite puts this kind around the
// sequences it builds.
Pattern grp(Pattern p) { return PGroup{std::nullopt, std::move(p)}; }
Pattern orP(std::vector<Pattern> ps) { return POr{std::move(ps)}; }
Pattern cat(std::vector<Pattern> ps) { return PConcat{std::move(ps)}; }
Pattern nc(Pattern p) { return PNonCapture{std::move(p)}; }

// Fills only the character part; the other three stay absent, which isn't the same as present but
// empty.
PatternSet chars(std::u32string cs) {
  PatternSet s;
  s.chars = os::fromList(std::vector<char32_t>(cs.begin(), cs.end()));
  return s;
}
std::string setText(const PatternSet& s) { return platform::show(s); }

TEST(PatternShow, DataForm) {
  PatternSet cls;
  // Given as digit, alpha but expected as alpha, digit, since the set orders its members.
  cls.classes = os::fromList(std::vector<PatternSetCharacterClass>{{U"digit"}, {U"alpha"}});
  // The second column is the surrounding precedence: at 11 a constructor with arguments gets
  // parentheses, at 0 it doesn't. Arguments follow the same rule, so a negative bound prints as
  // (-1) while PEmpty stays bare.
  const struct {
    Pattern p;
    int prec;
    const char* text;
  } cases[] = {
      {PStar{true, a}, 0, "PStar True (PChar {getDoPa = #1, getPatternChar = 'a'})"},
      {PEscape{DoPa{3}, U'\''}, 0, "PEscape {getDoPa = #3, getPatternChar = '\\''}"},
      {PChar{DoPa{1}, U'"'}, 0, "PChar {getDoPa = #1, getPatternChar = '\"'}"},
      {PChar{DoPa{1}, U'\x7f'}, 11, "(PChar {getDoPa = #1, getPatternChar = '\\DEL'})"},
      {grp(a), 0, "PGroup Nothing (PChar {getDoPa = #1, getPatternChar = 'a'})"},
      {PGroup{2, E}, 11, "(PGroup (Just 2) PEmpty)"},
      {PBound{-1, 5, PDot{DoPa{4}}}, 0, "PBound (-1) (Just 5) (PDot {getDoPa = #4})"},
      {PBound{2, std::nullopt, PCarat{DoPa{1}}}, 0, "PBound 2 Nothing (PCarat {getDoPa = #1})"},
      {orP({cat({a}), E}), 0, "POr [PConcat [PChar {getDoPa = #1, getPatternChar = 'a'}],PEmpty]"},
      {PAny{DoPa{2}, chars(U"abcde")}, 0, "PAny {getDoPa = #2, getPatternSet = \"a-e\"\"\"\"\"\"\"}"},
      {PAnyNot{DoPa{1}, cls}, 0,
       "PAnyNot {getDoPa = #1, getPatternSet = \"\"\"[:\\\"alpha\\\":][:\\\"digit\\\":]\"\"\"\"\"}"},
      {nc(PNonEmpty{PDollar{DoPa{9}}}), 0, "PNonCapture (PNonEmpty (PDollar {getDoPa = #9}))"},
  };
  for (const auto& c : cases) {
    std::string out;
    platform::showsPrec(out, c.prec, c.p);
    EXPECT_EQ(out, c.text);
  }
}

// The text is four quoted strings in a row: characters, classes, collating elements and
// equivalence classes. An absent part still prints its pair of quotes, so the empty set gives
// eight quotes.
TEST(PatternShow, SetTextForm) {
  PatternSet all;
  all.classes = os::fromList(std::vector<PatternSetCharacterClass>{{U"alpha"}});
  all.collatingElements = os::fromList(std::vector<PatternSetCollatingElement>{{U"ch"}});
  all.equivalenceClasses = os::fromList(std::vector<PatternSetEquivalenceClass>{{U"e"}});
  // Four or more consecutive characters shrink to a range: abcd becomes a-d, while abc and xyz are
  // spelled out. A ] moves to the front and a - goes behind all four strings, so the set of -, ]
  // and a starts with ]a and ends with the dash.
  const struct {
    PatternSet s;
    const char* text;
  } cases[] = {
      {PatternSet{}, "\"\"\"\"\"\"\"\""},
      {chars(U"abcde"), "\"a-e\"\"\"\"\"\"\""},
      {chars(U"abcxyz"), "\"abcxyz\"\"\"\"\"\"\""},
      {chars(U"abcdxyz"), "\"a-dxyz\"\"\"\"\"\"\""},
      {chars(U"aceg"), "\"aceg\"\"\"\"\"\"\""},
      {chars(U"abc"), "\"abc\"\"\"\"\"\"\""},
      {chars(U"-]a"), "\"]a\"\"\"\"\"\"\"-"},
      {chars(U"\\\"\n"), "\"\\n\\\"\\\\\"\"\"\"\"\"\""},
      {chars(U"\x80\x81\x82\x83\x31"), "\"1\\128-\\131\"\"\"\"\"\"\""},
      {all, "\"\"\"[:\\\"alpha\\\":]\"\"[.\\\"ch\\\".]\"\"[=\\\"e\\\"=]\""},
  };
  for (const auto& c : cases) EXPECT_EQ(setText(c.s), c.text);
  EXPECT_EQ(platform::show(PatternSetCharacterClass{U"alpha"}), "[:\"alpha\":]");
}

TEST(PatternShow, ShowPattern) {
  // The text doesn't determine the tree. The flag of PStar, PNonCapture and PNonEmpty leave no
  // trace, and PPlus over a sequence prints as ab+ without parentheses. An empty POr or PConcat
  // prints nothing, whereas PEmpty prints ().
  const struct {
    Pattern p;
    const char* text;
  } cases[] = {
      {PBound{2, 2, a}, "a{2}"},
      {PBound{2, std::nullopt, a}, "a{2,}"},
      {PBound{2, 5, a}, "a{2,5}"},
      {PBound{0, 0, a}, "a{0}"},
      {PBound{-3, -1, a}, "a{-3,-1}"},
      {PGroup{1, orP({a, b})}, "(a|b)"},
      {orP({}), ""},
      {cat({}), ""},
      {E, "()"},
      {PStar{false, a}, "a*"},
      {PStar{true, a}, "a*"},
      {nc(a), "a"},
      {PNonEmpty{PQuest{a}}, "a?"},
      {PPlus{cat({a, b})}, "ab+"},
      {PEscape{DoPa{1}, U'b'}, "\\b"},
      {cat({PCarat{DoPa{1}}, PDot{DoPa{2}}, PDollar{DoPa{3}}, ch(U'\u00e9')}), "^.$\u00e9"},
      {PAny{DoPa{1}, chars(U"abcde")}, "[\"a-e\"\"\"\"\"\"\"]"},
      {PAnyNot{DoPa{1}, PatternSet{}}, "[^\"\"\"\"\"\"\"\"]"},
  };
  for (const auto& c : cases) EXPECT_EQ(showPattern(c.p), c.text);
}

TEST(PatternEquality, StructuralAndField) {
  // Both sets hold no characters, but one lacks the part and the other has an empty one, and
  // equality tells them apart.
  PatternSet none, emptyChars;
  emptyChars.chars = platform::Set<char32_t>();
  EXPECT_FALSE(none == emptyChars);
  EXPECT_FALSE(Pattern(PAny{DoPa{1}, none}) == Pattern(PAny{DoPa{1}, emptyChars}));
  EXPECT_FALSE(Pattern(PAny{DoPa{1}, none}) == Pattern(PAnyNot{DoPa{1}, none}));
  EXPECT_TRUE(orP({a, b}) == orP({ch(U'a'), ch(U'b', 2)}));
  EXPECT_FALSE(orP({a, b}) == orP({a, ch(U'b', 3)}));  // DoPa differs
  EXPECT_FALSE(orP({a, b}) == orP({a}));
  EXPECT_FALSE(Pattern(PStar{true, a}) == Pattern(PStar{false, a}));
  EXPECT_FALSE(Pattern(PBound{1, 2, a}) == Pattern(PBound{1, std::nullopt, a}));
  EXPECT_FALSE(Pattern(PGroup{1, a}) == grp(a));
  // A default-constructed pattern is PEmpty, the constructor with index 0.
  EXPECT_TRUE(Pattern() == E);
  EXPECT_EQ(E.ctor(), 0u);
  EXPECT_EQ(Pattern(PNonEmpty{a}).ctor(), 16u);
  EXPECT_EQ(Pattern(PChar{DoPa{1}, U'x'}).ctor(), 14u);
}

TEST(PatternFields, AccessorsAndTheirErrors) {
  EXPECT_EQ(getDoPa(PDollar{DoPa{7}}), DoPa{7});
  EXPECT_EQ(getPatternChar(PEscape{DoPa{1}, U'q'}), U'q');
  EXPECT_EQ(getPatternSet(PAnyNot{DoPa{1}, chars(U"x")}), chars(U"x"));
  // The group has no position of its own, and the one in its body isn't used instead: the selector
  // fails.
  EXPECT_EQ(suite_test::errorText([] { (void)getDoPa(grp(a)); }), "No match in record selector getDoPa");
  EXPECT_EQ(suite_test::errorText([] { (void)getPatternSet(a); }), "No match in record selector getPatternSet");
  EXPECT_EQ(suite_test::errorText([] { (void)getPatternChar(PDot{DoPa{1}}); }),
            "No match in record selector getPatternChar");
}

TEST(PatternDecode, CharacterClasses) {
  // The counts follow from ASCII: alnum is 26 + 26 + 10 = 62, word adds the underscore for 63,
  // graph is alnum plus the 32 of punct, and print adds the space for 95. Names are
  // case-sensitive, and an unknown or empty name gives an empty string.
  const struct {
    const char32_t* name;
    std::size_t count;
  } cases[] = {{U"alnum", 62}, {U"alpha", 52}, {U"punct", 32}, {U"graph", 94}, {U"print", 95},
               {U"word", 63},  {U"xdigit", 22}, {U"cntrl", 33}, {U"space", 6},  {U"blank", 2},
               {U"digit", 10}, {U"lower", 26}, {U"upper", 26}, {U"Alpha", 0},  {U"foo", 0},
               {U"", 0}};
  for (const auto& c : cases) {
    std::u32string m = decodeCharacterClass({c.name});
    EXPECT_EQ(m.size(), c.count) << platform::show(std::u32string(c.name));
    // Sorted with no equal neighbours means strictly ascending, so no character is listed twice.
    EXPECT_TRUE(std::is_sorted(m.begin(), m.end()) && std::adjacent_find(m.begin(), m.end()) == m.end());
  }
  EXPECT_EQ(decodeCharacterClass({U"space"}), U"\t\n\v\f\r ");
  EXPECT_EQ(decodeCharacterClass({U"punct"}).substr(0, 3), U"!\"#");
}

TEST(PatternDecode, PatternSet) {
  PatternSet s = chars(U"z");
  s.classes = os::fromList(std::vector<PatternSetCharacterClass>{{U"digit"}, {U"foo"}});
  s.collatingElements = os::fromList(std::vector<PatternSetCollatingElement>{{U"ch"}});
  s.equivalenceClasses = os::fromList(std::vector<PatternSetEquivalenceClass>{{U"e"}, {U"xz"}});
  // The unknown class foo and the collating element ch add nothing: neither c nor h appears. An
  // equivalence class adds each of its characters, so xz gives x and z, and the z already there
  // isn't repeated.
  EXPECT_EQ(os::toList(decodePatternSet(s)), (std::vector<char32_t>{U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
                                                                    U'8', U'9', U'e', U'x', U'z'}));
  EXPECT_TRUE(os::null(decodePatternSet(PatternSet{})));
}

TEST(PatternRewrite, Simplify) {
  const Pattern c = ch(U'c', 3);
  // In a POr the first PEmpty stays in its place and later ones go; in a PConcat all of them go. A
  // list left with one item becomes that item, and an empty list becomes PEmpty. A numbered group
  // around PEmpty is kept, as is PQuest, while PStar and PNonCapture around it collapse.
  const struct {
    Pattern in, out;
  } cases[] = {
      {orP({a, E, b, E}), orP({a, E, b})},
      {orP({E, E, a}), orP({E, a})},
      {orP({orP({a, b}), c}), orP({a, b, c})},
      {orP({orP({orP({a})}), c}), orP({orP({a}), c})},  // one level only
      {orP({}), E},
      {orP({a}), a},
      {cat({cat({a, b}), E, c}), cat({a, b, c})},
      {cat({E}), E},
      {PGroup{1, E}, PGroup{1, E}},
      {PStar{false, E}, E},
      {nc(E), E},
      {PQuest{E}, PQuest{E}},
  };
  // Comparing the printed data form covers positions and flags as well, and a failure shows both
  // trees.
  for (const auto& k : cases) EXPECT_EQ(platform::show(simplify_(k.in)), platform::show(k.out));
  EXPECT_FALSE(notPEmpty(E));
  // Only the top constructor counts: an empty POr isn't PEmpty here, although simplify_ turns it
  // into one.
  EXPECT_TRUE(notPEmpty(orP({})));
}

TEST(PatternRewrite, StarTransCases) {
  const Pattern g = PGroup{1, a};
  const Pattern c = PCarat{DoPa{1}};
  // Stands for the optional tail of a bounded repetition, with the empty branch first; PQuest
  // instead puts it last.
  const Pattern opt = orP({E, a});  // emptyOr a
  // In an exact count every copy but the last is wrapped in PNonCapture, so {3} gives nc(a),
  // nc(a), a. An upper bound nests its optional copies: {1,3} becomes a followed by (empty or
  // a(empty or a)). An impossible range such as {3,2} or a negative maximum gives PEmpty.
  // Repeating ^ adds nothing, so {3,5} of it is just ^, and with a minimum of 0 it becomes ^ or
  // empty.
  const struct {
    Pattern in, out;
  } cases[] = {
      {PQuest{a}, orP({a, E})},
      {PQuest{orP({a, b})}, orP({a, b, E})},
      {PPlus{a}, grp(cat({a, PStar{false, a}}))},
      {PStar{true, a}, PStar{true, a}},
      {PStar{false, a}, PStar{false, a}},
      {PBound{0, 0, a}, E},
      {PBound{3, 2, a}, E},
      {PBound{-1, std::nullopt, a}, E},
      {PBound{1, 1, a}, grp(a)},
      {PBound{2, 2, a}, grp(cat({nc(a), a}))},
      {PBound{3, 3, a}, grp(cat({nc(a), nc(a), a}))},
      {PBound{0, std::nullopt, a}, PStar{true, a}},
      {PBound{1, std::nullopt, a}, grp(cat({a, PStar{false, a}}))},
      {PBound{2, std::nullopt, a}, grp(cat({nc(a), a, PStar{false, a}}))},
      {PBound{0, 1, a}, orP({a, E})},
      {PBound{0, 2, a}, orP({cat({a, grp(opt)}), E})},
      {PBound{1, 2, a}, grp(cat({a, opt}))},
      {PBound{2, 3, a}, grp(cat({nc(a), a, opt}))},
      {PBound{1, 3, a}, grp(cat({a, orP({E, cat({a, grp(opt)})})}))},
      {PBound{2, 2, g}, grp(cat({nc(g), g}))},
      {PBound{1, 2, g}, grp(cat({g, orP({E, g})}))},
      {PBound{2, 2, cat({a, b})}, grp(cat({nc(cat({a, b})), grp(cat({a, b}))}))},
      {PPlus{c}, c},
      {PStar{true, c}, orP({c, E})},
      {PStar{false, c}, E},
      {PBound{2, std::nullopt, c}, c},
      {PBound{3, 5, c}, c},
      {PBound{0, std::nullopt, c}, orP({c, E})},
      {PBound{0, 5, c}, orP({c, E})},
      {PStar{true, E}, E},
      {PStar{false, E}, E},
      {PPlus{E}, E},
      {nc(PQuest{a}), nc(PQuest{a})},  // dfsPattern does not enter PNonCapture
      {cat({PQuest{a}, PPlus{PQuest{b}}}),
       cat({orP({a, E}), grp(cat({grp(orP({b, E})), PStar{false, orP({b, E})}}))})},
  };
  for (const auto& k : cases) {
    const Pattern out = starTrans(k.in);
    EXPECT_EQ(platform::show(out), platform::show(k.out)) << showPattern(k.in);
    // The rewrite must not raise the figure that rewrittenSize gives for a tree, so the value for
    // the input also bounds that for the result.
    EXPECT_LE(rewrittenSize(out), rewrittenSize(k.in)) << showPattern(k.in);
  }
}

TEST(PatternRewrite, StarTransSharesRepeatedBodies) {
  const Pattern body = PGroup{1, cat({a, b})};
  // Nothing inside body needs rewriting, so its node survives and can be shared among the three
  // copies. The pointer comparisons below would fail if the rewrite cloned it, even though the
  // trees would print alike.
  const Pattern out = starTrans(PBound{3, 3, body});
  const auto& xs = out.as<PGroup>()->body.as<PConcat>()->items;
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_EQ(xs[0].node(), xs[1].node());                        // one PNonCapture node, listed twice
  EXPECT_EQ(xs[0].as<PNonCapture>()->body.node(), body.node());  // over the body itself
  EXPECT_EQ(xs[2].node(), body.node());
}

// starTrans skips the trees it keeps and simplifies a list straight from its
// rewritten items: it must give what the plain walk of its step gives, for
// lists that splice, drop PEmpty or shrink to one item, in every context.
TEST(PatternRewrite, StarTransAgreesWithThePlainWalkOfItsStep) {
  // The slow reference: dfsPattern applies this to one node at a time, children first, so
  // simplify_ runs on every rewritten node.
  const auto step = [](const Pattern& n) { return simplify_(starTrans_(n)); };
  const Pattern c = PCarat{DoPa{3}};
  const std::vector<Pattern> trees = {
      a, E, c, cat({a, b}), orP({a, b}), cat({a}), orP({a}), cat({}), orP({}), cat({a, E}), cat({E, E}),
      orP({E, a}), orP({a, E, E}), orP({E, E}), cat({a, cat({b, a})}), orP({a, orP({b, E}), E}),
      orP({cat({a, b}), cat({b})}), cat({orP({a, b}), orP({a})}), grp(cat({a})), PGroup{1, orP({cat({a, b})})},
      PStar{true, a}, PStar{false, c}, PStar{true, cat({c, E})}, PStar{false, grp(a)}, nc(E), nc(a), nc(cat({a})),
      PNonEmpty{cat({a})}, PNonEmpty{a}, PQuest{cat({a, b})}, PPlus{orP({a})}, PBound{2, 3, cat({a, E})},
      cat({PBound{1, 1, cat({a})}, PQuest{E}}), orP({PStar{true, E}, a}), cat({PPlus{E}, a}),
  };
  // Each tree is also placed inside other nodes, because what happens to it depends on its parent:
  // a PConcat splices into a PConcat but not into a POr, and PNonCapture keeps its body unvisited.
  for (const Pattern& t : trees)
    for (const Pattern& x : std::vector<Pattern>{t, cat({t, a}), cat({a, t, b}), orP({t}), orP({t, t}), grp(t),
                                                 PStar{true, t}, nc(t)}) {
      const Pattern fast = starTrans(x);
      EXPECT_EQ(platform::show(fast), platform::show(dfsPattern(step, x))) << platform::show(x);
      // A tree the rewrite keeps comes back as the same node.
      if (platform::show(fast) == platform::show(x)) {
        // Equal text means that the rewrite changed nothing, and then no new node may be
        // allocated, even at the root.
        EXPECT_EQ(fast.node(), x.node()) << platform::show(x);
      }
    }
}

TEST(PatternRewrite, DfsPatternOrderAndSharing) {
  std::vector<std::string> seen;
  const Pattern shared = PQuest{a};
  // The same node hangs in two places, directly and inside the group, to show that the walk
  // handles it once.
  const Pattern tree = cat({shared, PGroup{1, shared}, nc(PPlus{b})});
  const Pattern out = dfsPattern(
      [&](const Pattern& p) {
        seen.push_back(showPattern(p));
        return p;
      },
      tree);
  // Children before parents; the shared node once; PNonCapture not entered.
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "a?", "(a?)", "b+", "a?(a?)b+"}));
  EXPECT_EQ(out.node(), tree.node());  // unchanged children keep the node
}

// A large bound rewrites into a chain far deeper than the stack allows to
// recurse: building, rewriting, comparing, printing and freeing stay flat.
TEST(PatternRewrite, DeepTreesUseConstantStack) {
  suite_test::onSmallStack([] {
    // Each of the 100000 optional copies nests inside the one before, so the result is about that
    // deep. All the trees are locals of this lambda, so they are also freed on the small stack.
    const Pattern big = PBound{0, 100000, a};
    const Pattern out = starTrans(big);
    EXPECT_LE(rewrittenSize(out), rewrittenSize(big));
    // The second tree is built from its own leaf, so the two share no rewritten copies and the
    // comparison has to go all the way down. The next line repeats it with a different character.
    EXPECT_TRUE(out == starTrans(PBound{0, 100000, ch(U'a')}));
    EXPECT_FALSE(out == starTrans(PBound{0, 100000, ch(U'b')}));
    const std::string text = platform::show(out);
    EXPECT_EQ(text.substr(0, 14), "POr [PConcat [");
    const std::string shown = showPattern(out);
    // The start of the nested form: one a, then a group offering empty or the next a. For {0,2}
    // the whole text would be a(()|a)|().
    EXPECT_EQ(shown.substr(0, 6), "a(()|a");
    // Two separate leaves, so that the chains grown from them have no node in common.
    Pattern chain = a, other = ch(U'a');
    for (int i = 0; i < 100000; ++i) {
      chain = PGroup{i, chain};
      other = PGroup{i, other};
    }
    // Each of the 100000 groups adds two parentheses around the single a: 2 * 100000 + 1.
    EXPECT_EQ(showPattern(chain).size(), 200001u);
    // There is nothing to rewrite in chain, and comparing it with other means walking every level,
    // group numbers included.
    EXPECT_TRUE(starTrans(chain) == other);
  });
}

}  // namespace

}  // namespace pattern_test
