// platform/detail/AppendMonoid.hpp — the semigroup and monoid of a type with
// `append(a, b)`, a static `concat(xs)` and an empty default value: the byte
// strings, texts and builders of the platform.
#pragma once

#include <platform/Semigroup.hpp>

#include <vector>

namespace platform::detail {

template <class S>
struct AppendSemigroup : SemigroupDefaults<S> {
  static S combine(const S& a, const S& b) { return append(a, b); }
  /// One concatenation for the whole list.
  static S sconcat(const NonEmpty<S>& xs) {
    std::vector<S> all;
    all.reserve(xs.tail.size() + 1);
    all.push_back(xs.head);
    all.insert(all.end(), xs.tail.begin(), xs.tail.end());
    return S::concat(all);
  }
};
template <class S>
struct AppendMonoid : MonoidDefaults<S> {
  static S mempty() { return S(); }
  static S mconcat(const std::vector<S>& xs) { return S::concat(xs); }
};

}  // namespace platform::detail

/// Declares the semigroup and monoid instances of `T` from its append.
#define PLATFORM_APPEND_MONOID(T)                                                     \
  template <>                                                                         \
  struct platform::Semigroup<T> : platform::detail::AppendSemigroup<T> {};            \
  template <>                                                                         \
  struct platform::Monoid<T> : platform::detail::AppendMonoid<T> {}
