// Text/EditDistance/EditCosts.hpp — what each edit operation costs.
//
// An `EditCosts` record prices the four edits the distances know: deleting a
// character of the first string, inserting a character of the second,
// substituting one character for another and transposing two adjacent
// characters. Each price is either one constant (`ConstantCost`) or a
// function of the characters involved (`VariableCost`). The record whose four
// prices are all `ConstantCost{1}` is `defaultEditCosts()`; the distance front
// ends recognise it with `isDefaultEditCosts` and then take the fast unit-cost
// algorithms.
//
//   using namespace Text::EditDistance::EditCosts;
//   EditCosts costs = defaultEditCosts();
//   costs.substitutionCosts = VariableCost<CharPair>{[](CharPair p) {
//     return p.first == U'a' && p.second == U'e' ? 0 : 2;   // a -> e is free
//   }};
//   substitutionCost(costs, U'a', U'e');   // 0
//
// Costs are signed 64-bit integers; zero and negative prices are accepted and
// used as they are. A cost function may throw: the exception reaches the
// caller of the distance unchanged.
//
// Thread-safety: all values are immutable once built (copies share a cost
// function); any thread may use any record, provided the cost functions
// themselves may be called from several threads.
#pragma once

#include <kelvath/export.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Text::EditDistance::EditCosts {

/// The pair of characters a substitution or transposition is priced from:
/// (character of the first string, character of the second).
using CharPair = std::pair<char32_t, char32_t>;

/// The first alternative of `Costs`: one price for every operation of its kind.
struct ConstantCost {
  std::int64_t value;
  friend bool operator==(const ConstantCost&, const ConstantCost&) = default;
};

/// The second alternative of `Costs`: a price computed from the characters.
template <class A>
struct VariableCost {
  template <class F>
    requires std::is_invocable_r_v<std::int64_t, const F&, const A&>
  VariableCost(F f)  // NOLINT(google-explicit-constructor): built like a constructor
      : function(std::make_shared<const std::function<std::int64_t(const A&)>>(std::move(f))) {}

  std::int64_t operator()(const A& a) const { return (*function)(a); }

  std::shared_ptr<const std::function<std::int64_t(const A&)>> function;
};

/// The price of one kind of edit on values of type `A` (`char32_t` for
/// deletion and insertion, `CharPair` for substitution and transposition).
template <class A>
class Costs {
 public:
  Costs(ConstantCost c) : constant_(c.value) {}                      // NOLINT(google-explicit-constructor)
  Costs(VariableCost<A> v) : function_(std::move(v.function)) {}  // NOLINT(google-explicit-constructor)

  /// 0 for `ConstantCost`, 1 for `VariableCost`.
  std::size_t ctor() const noexcept { return function_ ? 1 : 0; }
  /// The constant, or null for a `VariableCost`.
  const ConstantCost* constant() const noexcept { return function_ ? nullptr : &constant_; }

  /// The price of `a`: the constant, or the function applied to `a`.
  std::int64_t operator()(const A& a) const {
    if (!function_) return constant_.value;
    return (*function_)(a);
  }

 private:
  ConstantCost constant_{0};
  std::shared_ptr<const std::function<std::int64_t(const A&)>> function_;
};

/// The four prices, in this order.
struct EditCosts {
  Costs<char32_t> deletionCosts;
  Costs<char32_t> insertionCosts;
  Costs<CharPair> substitutionCosts;
  Costs<CharPair> transpositionCosts;
};

/// The record whose four prices are all `ConstantCost{1}`.
KELVATH_API const EditCosts& defaultEditCosts();

/// The deletion price of `c`.
KELVATH_API std::int64_t deletionCost(const EditCosts& costs, char32_t c);
/// The insertion price of `c`.
KELVATH_API std::int64_t insertionCost(const EditCosts& costs, char32_t c);
/// The substitution price of the pair (c1, c2), in that order.
KELVATH_API std::int64_t substitutionCost(const EditCosts& costs, char32_t c1, char32_t c2);
/// The transposition price of the pair (c1, c2), in that order.
KELVATH_API std::int64_t transpositionCost(const EditCosts& costs, char32_t c1, char32_t c2);

/// Whether every price is the constant 1 (a `VariableCost` never is, whatever
/// its function returns). The fields are examined in the order deletion,
/// insertion, substitution, transposition.
KELVATH_API bool isDefaultEditCosts(const EditCosts& costs);

}  // namespace Text::EditDistance::EditCosts
