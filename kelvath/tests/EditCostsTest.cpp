/*
 * Checks how a cost record is recognised as the default and how prices are looked up in it. Tests
 * copy the shared default record and change a field, so the shared one keeps its unit costs.
 * Lookups return a constant unchanged or apply the stored function, whose exceptions reach the
 * caller.
 */
#include <Text/EditDistance/EditCosts.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace edit_costs_test {

using namespace Text::EditDistance::EditCosts;

TEST(EditCosts, DefaultRecordIsRecognised) {
  EXPECT_TRUE(isDefaultEditCosts(defaultEditCosts()));
  EXPECT_EQ(&defaultEditCosts(), &defaultEditCosts());  // built once
  EXPECT_EQ(deletionCost(defaultEditCosts(), U'x'), 1);
  EXPECT_EQ(transpositionCost(defaultEditCosts(), U'x', U'y'), 1);
}

TEST(EditCosts, NonDefaultRecords) {
  EditCosts tr2 = defaultEditCosts();
  tr2.transpositionCosts = ConstantCost{2};
  EXPECT_FALSE(isDefaultEditCosts(tr2));

  EditCosts varOne = defaultEditCosts();
  varOne.deletionCosts = VariableCost<char32_t>{[](char32_t) { return std::int64_t{1}; }};
  EXPECT_FALSE(isDefaultEditCosts(varOne));  // a function never counts as default

  // The test stops at the first non-default field: a later function is never called.
  EditCosts early = defaultEditCosts();
  early.deletionCosts = ConstantCost{0};
  EXPECT_FALSE(isDefaultEditCosts(early));
}

TEST(EditCosts, LookupsUseConstantsOrApplyFunctions) {
  // Counts calls of the substitution function: two lookups must make exactly two calls, with no
  // extra or saved ones.
  int calls = 0;
  EditCosts k{ConstantCost{5}, ConstantCost{-3},
              VariableCost<CharPair>{[&](const CharPair& p) {
                ++calls;
                return p == CharPair{U'a', U'b'} ? std::int64_t{1} : std::int64_t{10};
              }},
              VariableCost<CharPair>{[](const CharPair& p) -> std::int64_t { return p.first * 1000 + p.second; }}};
  EXPECT_EQ(deletionCost(k, U'\U0001F600'), 5);
  EXPECT_EQ(insertionCost(k, U'q'), -3);  // negative constants come back unchanged
  EXPECT_EQ(substitutionCost(k, U'a', U'b'), 1);
  EXPECT_EQ(substitutionCost(k, U'b', U'a'), 10);  // the pair keeps the argument order
  EXPECT_EQ(calls, 2);
  // 2 * 1000 + 3 = 2003; swapped arguments would give 3002.
  EXPECT_EQ(transpositionCost(k, 2, 3), 2003);
  // The constructor index tells the alternatives apart: 0 for a constant, 1 for a function.
  EXPECT_EQ(k.deletionCosts.ctor(), 0u);
  EXPECT_EQ(k.substitutionCosts.ctor(), 1u);
}

TEST(EditCosts, FunctionFailurePassesThrough) {
  EditCosts k = defaultEditCosts();
  k.insertionCosts = VariableCost<char32_t>{[](char32_t) -> std::int64_t { throw std::runtime_error("no"); }};
  // The failure belongs to the insertion field alone; the deletion price of the same record still
  // works.
  EXPECT_THROW(insertionCost(k, U'a'), std::runtime_error);
  EXPECT_EQ(deletionCost(k, U'a'), 1);
}

}  // namespace edit_costs_test
