// Data/Strict/detail/Order.hpp — the payload comparison the strict types'
// orderings share.
//
// A payload type is ordered by `<=>` where it has one, else by its `<` both
// ways (as `std::pair` is), so a type with only `<` and `==` orders the
// strict types too. A payload comparison that is neither less nor greater
// (equal, equivalent, or `<=>`'s "unordered", as between NaNs) is a tie, as
// `platform::toOrdering` reads it: the next payload decides.
//
// Internal to golbar's headers. Thread-safety: pure functions.
#pragma once

#include <platform/Values.hpp>

#include <compare>
#include <concepts>
#include <utility>

namespace Data::Strict::detail {

/// A payload type the strict types can order.
template <class T>
concept Orderable = std::three_way_comparable<T> || requires(const T& a) {
  { a < a } -> std::convertible_to<bool>;
};

/// The three-way comparison of two payloads: `<=>`, else `<` both ways.
template <Orderable T>
constexpr auto cmp3(const T& a, const T& b) {
  if constexpr (std::three_way_comparable<T>) {
    return a <=> b;
  } else {
    return bool(a < b) ? std::weak_ordering::less : bool(b < a) ? std::weak_ordering::greater : std::weak_ordering::equivalent;
  }
}
template <class T>
using Cmp3 = decltype(cmp3(std::declval<const T&>(), std::declval<const T&>()));

/// The payloads' comparison as an `Ordering` (a tie, unordered included, is EQ).
template <Orderable T>
constexpr platform::Ordering order(const T& a, const T& b) {
  return platform::toOrdering(cmp3(a, b));
}
/// Whether a three-way result decides: less or greater.
template <class C>
constexpr bool decides(C c) noexcept {
  return c < 0 || c > 0;
}

}  // namespace Data::Strict::detail
