/*
 * Looks up single edit costs in an EditCosts value and tells whether all four fields are the
 * constant 1, the test by which the front ends choose the bit-parallel algorithms.
 */
#include <Text/EditDistance/EditCosts.hpp>

namespace Text::EditDistance::EditCosts {

const EditCosts& defaultEditCosts() {
  static const EditCosts costs{ConstantCost{1}, ConstantCost{1}, ConstantCost{1}, ConstantCost{1}};
  return costs;
}

std::int64_t deletionCost(const EditCosts& costs, char32_t c) { return costs.deletionCosts(c); }
std::int64_t insertionCost(const EditCosts& costs, char32_t c) { return costs.insertionCosts(c); }
std::int64_t substitutionCost(const EditCosts& costs, char32_t c1, char32_t c2) {
  return costs.substitutionCosts(CharPair{c1, c2});
}
std::int64_t transpositionCost(const EditCosts& costs, char32_t c1, char32_t c2) {
  return costs.transpositionCosts(CharPair{c1, c2});
}

namespace {
template <class A>
bool isOne(const Costs<A>& c) {
  // A null constant() counts as not one, so a cost without a constant takes the slower path
  // whatever values it would return.
  const ConstantCost* k = c.constant();
  return k != nullptr && k->value == 1;
}
}  // namespace

bool isDefaultEditCosts(const EditCosts& costs) {
  return isOne(costs.deletionCosts) && isOne(costs.insertionCosts) && isOne(costs.substitutionCosts) &&
         isOne(costs.transpositionCosts);
}

}  // namespace Text::EditDistance::EditCosts
