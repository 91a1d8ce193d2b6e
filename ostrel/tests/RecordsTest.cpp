/*
 * Checks the records a compiled Regex is built from, without compiling any pattern: the option
 * presets, replacing execution options on a Regex, the partial accessors of the DT and QT trees,
 * and the transition slots. Tests that need states make their own StateGraph and adopt hand-built
 * leaves into it. Failing accessors are compared by the text of the error they throw.
 */
#include <Text/Regex/ZOVI/Common.hpp>

#include <gtest/gtest.h>

namespace records_test {

namespace {

using namespace Text::Regex::ZOVI::Common;

DT emptySimple(const StateGraph& g) {
  // A self-contained leaf: both destinations are a state with no NFA states.
  static const DT leaf = Simple_({}, {}, Transition(DFA(), DFA(), {}));
  DFA none = g.adopt({}, leaf);
  return Simple_({}, {}, Transition(none, none, {}));
}

// Returning normally gives "no error", so a missing throw shows up as a text mismatch; exceptions
// other than platform::Error pass through and fail the test.
std::string errorText(auto&& f) {
  try {
    f();
  } catch (const platform::Error& e) {
    return e.text();
  }
  return "no error";
}

TEST(Options, BlankDiffersFromDefaultOnlyInMultilineAndNewSyntax) {
  CompOption b = blankCompOpt, d = defaultCompOpt;
  EXPECT_NE(b, d);
  // Once these two fields are copied over, equality shows that no other compared field differs.
  b.multiline = d.multiline;
  b.newSyntax = d.newSyntax;
  EXPECT_EQ(b, d);
  EXPECT_FALSE(blankCompOpt.lastStarGreedy);
  EXPECT_FALSE(defaultCompOpt.lastStarGreedy);
  using RO = platform::RegexOptions<Regex, CompOption, ExecOption>;
  static_assert(platform::HasRegexOptions<Regex, CompOption, ExecOption>);
  EXPECT_EQ(RO::blankExecOpt(), defaultExecOpt);
  EXPECT_EQ(RO::blankCompOpt(), blankCompOpt);
}

TEST(Options, SetExecOptsSharesTheCompiledPartsAndLeavesItsArgument) {
  auto graph = std::make_shared<StateGraph>();
  Regex r;
  r.regex_dfa = graph->adopt(platform::intset::fromList({0}), emptySimple(*graph));
  r.regex_compOptions = defaultCompOpt;
  r.regex_execOptions = defaultExecOpt;
  Regex counted = platform::RegexOptions<Regex, CompOption, ExecOption>::setExecOpts(ExecOption{false}, r);
  EXPECT_FALSE(captureGroups(regex_execOptions(counted)));
  EXPECT_TRUE(captureGroups(regex_execOptions(r)));
  EXPECT_EQ(regex_dfa(counted), regex_dfa(r));
  // Comparing addresses proves both hold the same trie core, not merely an equal one.
  EXPECT_EQ(&regex_trie(counted).core(), &regex_trie(r).core());
  EXPECT_EQ(regex_compOptions(counted), defaultCompOpt);
}

TEST(Records, PartialAccessorsNameTheMissingField) {
  StateGraph g;
  DT simple = emptySimple(g);
  DT testing = Testing_(WhichTest::Test_BOL, {}, simple, simple);
  QT qs = Simple({}, {}, {});
  QT qtest = Testing(WhichTest::Test_EOL, {}, qs, qs);
  EXPECT_EQ(errorText([&] { (void)dt_test(simple); }), "No match in record selector dt_test");
  EXPECT_EQ(errorText([&] { (void)dt_win(testing); }), "No match in record selector dt_win");
  EXPECT_EQ(errorText([&] { (void)qt_win(qtest); }), "No match in record selector qt_win");
  EXPECT_EQ(errorText([&] { (void)qt_a(qs); }), "No match in record selector qt_a");
  EXPECT_EQ(dt_test(testing), WhichTest::Test_BOL);
  EXPECT_EQ(asTesting(qtest)->qt_test, WhichTest::Test_EOL);
}

TEST(Records, TransitionSlotsPublishOnceAndKeepTheFirstState) {
  StateGraph g;
  DFA a = g.adopt(platform::intset::fromList({1}), emptySimple(g));
  DFA b = g.adopt(platform::intset::fromList({2}), emptySimple(g));
  Transition t(DFA(), DFA(), {});
  EXPECT_FALSE(trans_many(t));
  EXPECT_EQ(t.cell().many.publish(a), a);
  // The slot already holds a, so offering b hands back a, and trans_many below reads id 1, not 2.
  // Callers must go on with the returned state, not the one they offered.
  EXPECT_EQ(t.cell().many.publish(b), a);
  EXPECT_EQ(platform::intset::toList(d_id(trans_many(t))), std::vector<std::int64_t>{1});
}

}  // namespace

}  // namespace records_test
