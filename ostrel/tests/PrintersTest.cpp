#include <Text/Regex/ZOVI/Common.hpp>

#include <gtest/gtest.h>

namespace printers_test {

namespace {

using namespace Text::Regex::ZOVI::Common;
namespace cm = Data::IntMap::CharMap2;
namespace es = Data::IntSet::EnumSet2;
using platform::show;

// Joins the strings with newlines and drops the last one, so {"a", "b"} gives "a\nb". An empty
// string in the list becomes a blank line. The list must not be empty, because pop_back() needs a
// character to remove.
std::string lines(std::initializer_list<std::string> ls) {
  std::string out;
  for (const auto& l : ls) {
    out += l;
    out += '\n';
  }
  out.pop_back();
  return out;
}
// Only platform::Error is caught; another exception type escapes and fails the test. A call that
// throws nothing gives "no error", which then shows up in the failed comparison.
std::string errorText(auto&& f) {
  try {
    f();
  } catch (const platform::Error& e) {
    return e.text();
  }
  return "no error";
}

const TagUpdate U = PreUpdate(TagTask::TagTask);
const TagUpdate V = PostUpdate(TagTask::SetGroupStopTask);
// Written out by hand, so the text of a TagUpdate is checked too. It and Jt below come from
// show(), so there the layout tests check only where the instructions are placed.
const std::string Ut = "PreUpdate TagTask", Vt = "PostUpdate SetGroupStopTask";
const Instructions I{{{0, SetPost}}, std::nullopt};
const Instructions J{{{3, SetVal(-1)}}, std::nullopt};
const std::string It = show(I), Jt = show(J);

QT emptyQT() { return Simple({}, {}, {}); }

TEST(Printers, QnfaLayout) {
  NfaMoves toSix = platform::intmap::fromList<std::vector<StateEntry>>({{6, {StateEntry{DoPa{1}, {{2, V}}}}}});
  QNFA q{5, Simple({{2, U}}, cm::fromList<NfaMoves>({{U'x', toSix}}), {})};
  EXPECT_EQ(show(q), lines({"QNFA {q_id = 5", "     ,q_qt = {qt_win=[(2," + Ut + ")]",
                            ", qt_trans=[('x',[(6,[(#1,[(2," + Vt + ")])])])]", ", qt_other=[]}", "}"}));
}

TEST(Printers, TestingQtLayoutIndentsBothBranches) {
  QT t = Testing(WhichTest::Test_BOL, es::fromList<DoPa>({DoPa{1}}), emptyQT(), emptyQT());
  // Nine is the width of "{Testing ", so both branches line up under the first character after it.
  const std::string nine(9, ' ');
  EXPECT_EQ(showQT(t), lines({"{Testing Test_BOL [#1]", nine + "{qt_win=[]", nine + ", qt_trans=[]", nine + ", qt_other=[]}",
                              nine + "{qt_win=[]", nine + ", qt_trans=[]", nine + ", qt_other=[]}}"}));
  // showsPrec appends to the string it is given. At precedence 11 a QT still gets no parentheses,
  // unlike the DFA in SimpleDtLayout.
  std::string at11;
  platform::showsPrec(at11, 11, t);
  EXPECT_EQ(at11, showQT(t));
}

TEST(Printers, SimpleDtLayout) {
  StateGraph g;
  DT leaf = Simple_({}, {}, Transition(DFA(), DFA(), {}));
  DFA none = g.adopt({}, leaf);
  DFA s12 = g.adopt(platform::intset::fromList({1, 2}), leaf);
  DFA s2 = g.adopt(platform::intset::fromList({2}), leaf);
  // Outer key 1, inner key 0 and the pair (#3, J) come out flattened as "(1,0,(#3,...))".
  DTrans how = platform::intmap::fromList<platform::IntMap<std::pair<DoPa, Instructions>>>(
      {{1, platform::intmap::fromList<std::pair<DoPa, Instructions>>({{0, {DoPa{3}, J}}})}});
  DT d = Simple_(platform::intmap::fromList<Instructions>({{0, I}}), cm::fromList<Transition>({{U'a', Transition(s12, s2, how)}}),
                 Transition(none, none, {}));
  // Eight is the width of "Simple' ", which puts each leading comma under the opening brace.
  const std::string eight(8, ' ');
  // Each win and transition entry ends with its own newline and the next field starts on a new
  // line, hence the blank lines. The set {1,2} prints after MANY and {2} after SINGLE, in the
  // order given to Transition.
  EXPECT_EQ(showDT(d), lines({"Simple' { dt_win =   (0," + It + ")", "", eight + ", dt_trans = ",
                              "  ('a', MANY fromList [1,2], SINGLE fromList [2], ", "  (1,0,(#3," + Jt + "))", ")", "",
                              eight + ", dt_other = (MANY fromList [], SINGLE fromList [], ", "No DTrans)", eight + "}"}));
  // The single quote as a key, and the DFA wrapper at both precedences.
  DT quote = Simple_({}, cm::fromList<Transition>({{U'\'', Transition(none, none, {})}}), Transition(none, none, {}));
  const std::string quoteItem = "\n  ('\\'', MANY fromList [], SINGLE fromList [], \nNo DTrans)\n";
  EXPECT_TRUE(showDT(quote).find(quoteItem) != std::string::npos) << showDT(quote);
  DFA top = g.adopt(platform::intset::fromList({0}), leaf);
  std::string at11;
  platform::showsPrec(at11, 11, top);
  EXPECT_EQ(show(top), "DFA {d_id = fromList [0], d_dt = " + showDT(leaf) + "}");
  const std::string bare = show(top);
  // Dropping the first and last characters must leave the bare text; the two checks below prove
  // that those characters are the parentheses.
  EXPECT_EQ(at11.substr(1, at11.size() - 2), bare);
  EXPECT_EQ(at11.front(), '(');
  EXPECT_EQ(at11.back(), ')');
}

TEST(Printers, TestingDtLayoutStepsTenColumns) {
  StateGraph g;
  DT leaf = Simple_({}, {}, Transition(DFA(), DFA(), {}));
  DFA none = g.adopt({}, leaf);
  DT simple = Simple_({}, {}, Transition(none, none, {}));
  DT t = Testing_(WhichTest::Test_EOL, es::fromList<DoPa>({DoPa{2}}), simple, simple);
  // A nested DT is shifted by ten columns: its commas move from 8 to 18, and "No DTrans)", which
  // starts at column 0 in SimpleDtLayout, moves to 10.
  const std::string nine(9, ' '), ten(10, ' '), eighteen(18, ' ');
  EXPECT_EQ(showDT(t), lines({"Testing' { dt_test = Test_EOL", nine + ", dt_dopas = EnumSet {unEnumSet = fromList [2]}",
                              nine + ", dt_a = Simple' { dt_win = No win", eighteen + ", dt_trans = No (Char,Transition)",
                              eighteen + ", dt_other = (MANY fromList [], SINGLE fromList [], ", ten + "No DTrans)",
                              eighteen + "}", nine + ", dt_b = Simple' { dt_win = No win",
                              eighteen + ", dt_trans = No (Char,Transition)",
                              eighteen + ", dt_other = (MANY fromList [], SINGLE fromList [], ", ten + "No DTrans)",
                              eighteen + "}", nine + "}"}));
}

TEST(Printers, SeeDTransSpawnsAndOrdersNegativeKeysFirst) {
  EXPECT_EQ(seeDTrans({}), "No DTrans");
  using Src = platform::IntMap<std::pair<DoPa, Instructions>>;
  // Keys are given out of order at both levels, and the output must be in signed order: -2 before
  // 4, and -7 before 5. Key 4 holds an empty map, which prints as "SPAWN".
  DTrans t = platform::intmap::fromList<Src>(
      {{4, Src{}}, {-2, platform::intmap::fromList<std::pair<DoPa, Instructions>>({{5, {DoPa{1}, I}}, {-7, {DoPa{2}, I}}})}});
  EXPECT_EQ(seeDTrans(t), "  (-2,-7,(#2," + It + "))\n  (-2,5,(#1," + It + "))\n  (4,\"SPAWN\")\n");
}

TEST(Helpers, ErrorsAndSmallFunctions) {
  EXPECT_EQ(errorText([] { common_error("M", "boom"); }), "Explict error in module M : boom");
  auto m = platform::intmap::fromList<int>({{1, 10}});
  EXPECT_EQ(look(1, m), 10);
  EXPECT_EQ(errorText([&] { look(7, m); }), "Explict error in module Text.Regex.DFA.Common : key 7 not found in look");
  // Only adjacent repeats collapse, so the final 1 survives although 1 was seen before.
  EXPECT_EQ(norep(std::vector<int>{1, 1, 2, 2, 2, 1}), (std::vector<int>{1, 2, 1}));
  EXPECT_TRUE(norep(std::vector<int>{}).empty());
  // Each element is compared with the last one kept, not with its neighbour: 2 is dropped as close
  // to 1, then 3 is compared with 1 and stays.
  EXPECT_EQ(norepBy([](int a, int b) { return b - a <= 1 && a - b <= 1; }, std::vector<int>{1, 2, 3}), (std::vector<int>{1, 3}));
  EXPECT_EQ(indent({}), "");
  EXPECT_EQ(indent({"", "a"}), "  \n  a\n");
  EXPECT_TRUE(noWin({}));
  EXPECT_FALSE(noWin({{1, U}}));
  EXPECT_EQ(flipOrder(platform::Ordering::LT), platform::Ordering::GT);
  EXPECT_EQ(flipOrder(platform::Ordering::EQ), platform::Ordering::EQ);
  EXPECT_EQ(on([](int a, int b) { return a - b; }, [](int x) { return x * 10; }, 3, 1), 20);
  EXPECT_EQ(mapSnd([](int x) { return x + 1; }, std::vector<std::pair<char, int>>{{'a', 1}}),
            (std::vector<std::pair<char, int>>{{'a', 2}}));
  EXPECT_EQ(thd3(std::tuple{1, 'b', 3.0}), 3.0);
}

TEST(Helpers, QtEqualityIgnoresDopasOnly) {
  QT a = Testing(WhichTest::Test_BOL, es::fromList<DoPa>({DoPa{1}}), emptyQT(), emptyQT());
  // Differs from a only in its DoPa, 9 instead of 1, and must still compare equal; c keeps the
  // DoPa but changes the test, and must not.
  QT b = Testing(WhichTest::Test_BOL, es::fromList<DoPa>({DoPa{9}}), emptyQT(), emptyQT());
  QT c = Testing(WhichTest::Test_EOL, es::fromList<DoPa>({DoPa{1}}), emptyQT(), emptyQT());
  QT win = Simple({{1, U}}, {}, {});
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a != c);
  EXPECT_TRUE(emptyQT() != a);
  EXPECT_TRUE(win != emptyQT());
  EXPECT_TRUE(win == Simple({{1, U}}, {}, {}));
  EXPECT_TRUE(Simple({{1, U}}, {}, {}) != Simple({{1, V}}, {}, {}));
}

}  // namespace

}  // namespace printers_test
