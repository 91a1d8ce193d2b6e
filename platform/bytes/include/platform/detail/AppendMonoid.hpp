// platform/detail/AppendMonoid.hpp — the semigroup and monoid of a type with
// `append(a, b)`, a static `concat(xs)` and an empty default value: the byte
// strings, texts and builders of the platform. `stimes` of a type with a
// static `replicate(n, x)` sizes the result first (a total that does not fit
// fails as `replicate` fails) and copies once.
#pragma once

#include <platform/Semigroup.hpp>

#include <concepts>
#include <cstdint>
#include <vector>

namespace platform::detail {

/// Repetition by a `replicate(n, x)` that sizes the result before it
/// allocates: the counts `stimes` refuses first, then one copy for 1.
template <class S, class Replicate>
S stimesByReplicate(std::int64_t n, const S& x, Replicate&& replicate) {
  if (n < 1) raiseStimes(false);
  return n == 1 ? x : replicate(n, x);
}

template <class S>
struct AppendSemigroup : SemigroupDefaults<S> {
  static S combine(const S& a, const S& b) { return append(a, b); }
  /// By the type's static `replicate` when it has one (one allocation of
  /// the checked total size), else by repeated appends.
  static S stimes(std::int64_t n, const S& x) {
    if constexpr (requires { { S::replicate(n, x) } -> std::same_as<S>; })
      return stimesByReplicate(n, x, [](std::int64_t k, const S& y) { return S::replicate(k, y); });
    else
      return SemigroupDefaults<S>::stimes(n, x);
  }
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
