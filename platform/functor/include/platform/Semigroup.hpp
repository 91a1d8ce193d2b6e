// platform/Semigroup.hpp — semigroups and monoids over plain types.
//
// A semigroup is a type with an associative `combine` (the served language's
// `<>`); a monoid adds its unit `mempty`. Both are traits over the type,
// specialised once per type; `SemigroupDefaults` and `MonoidDefaults` give
// the methods an instance may leave out:
//
//   struct Tally { int n; };
//   template <> struct platform::Semigroup<Tally> : platform::SemigroupDefaults<Tally> {
//     static Tally combine(const Tally& a, const Tally& b) { return {a.n + b.n}; }
//   };
//   template <> struct platform::Monoid<Tally> : platform::MonoidDefaults<Tally> {
//     static Tally mempty() { return {0}; }
//   };
//   platform::combine(Tally{1}, Tally{2});          // {3}
//   platform::stimes(5, Tally{2});                  // {10}, by repeated squaring
//   platform::mempty<Tally>();                      // {0}: the type shows only in the result
//
// Instances here: Unit, Ordering, std::string, std::u32string, std::vector
// (concatenation), std::optional<T> over a semigroup T (an absent side is the
// unit), and the wrappers Min, Max, Sum and Product.
//
// Repetition. `stimes(n, x)` combines n copies of x (by repeated squaring:
// O(log n) combinations); a count below 1 throws platform::Error with
// kStimesPositive. `stimesIdempotentMonoid(n, x)` is the repetition of a monoid
// whose combine of a value with itself gives the value: 0 gives mempty, any
// positive count gives x itself, a negative count throws kStimesNegative.
//
// Folding many values. `sconcat` groups to the right, x1 <> (x2 <> (... <>
// xn)); the concatenating instances build the result in one pass. An
// instance whose combine gives the same value under any grouping (sums,
// products, minima and maxima of integers, Unit, Ordering) says so with
// `static constexpr bool associatesExactly = true`; `RightFold<M>` then
// combines each value as it comes, and otherwise keeps the values and
// hands them to `sconcat` at the end, so a non-empty fold costs one combine
// per element and no quadratic copying of a growing result.
//
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Error.hpp>
#include <platform/Values.hpp>
#include <platform_functor/export.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

/// The texts of the counts that repetition refuses.
inline constexpr const char* kStimesPositive = "stimes: positive multiplier expected";
inline constexpr const char* kStimesNegative = "stimesIdempotentMonoid: negative multiplier";

namespace detail {
[[noreturn]] PLATFORM_FUNCTOR_API void raiseStimes(bool negativeOnly);
}  // namespace detail

template <class T, class = void>
struct Semigroup;  // specialise: static T combine(const T&, const T&)
template <class T, class = void>
struct Monoid;  // specialise: static T mempty()

template <class T>
concept IsSemigroup = requires(const T& a, const NonEmpty<T>& ne) {
  { Semigroup<T>::combine(a, a) } -> std::convertible_to<T>;
  { Semigroup<T>::sconcat(ne) } -> std::convertible_to<T>;
  { Semigroup<T>::stimes(std::int64_t{1}, a) } -> std::convertible_to<T>;
};
template <class T>
concept IsMonoid = IsSemigroup<T> && requires(const T& a, const std::vector<T>& xs) {
  { Monoid<T>::mempty() } -> std::convertible_to<T>;
  { Monoid<T>::mappend(a, a) } -> std::convertible_to<T>;
  { Monoid<T>::mconcat(xs) } -> std::convertible_to<T>;
};

/// `<>`.
template <IsSemigroup T>
T combine(const T& a, const T& b) {
  return Semigroup<T>::combine(a, b);
}
template <IsSemigroup T>
T sconcat(const NonEmpty<T>& xs) {
  return Semigroup<T>::sconcat(xs);
}
template <IsSemigroup T>
T stimes(std::int64_t n, const T& x) {
  return Semigroup<T>::stimes(n, x);
}
template <IsMonoid T>
T mempty() {
  return Monoid<T>::mempty();
}
template <IsMonoid T>
T mappend(const T& a, const T& b) {
  return Monoid<T>::mappend(a, b);
}
template <IsMonoid T>
T mconcat(const std::vector<T>& xs) {
  return Monoid<T>::mconcat(xs);
}

/// Whether combine gives the same value under any grouping of its operands
/// (the instance's `associatesExactly`), so that a fold may regroup freely.
template <class T>
concept AssociatesExactly = requires {
  requires Semigroup<T>::associatesExactly;
};

/// x1 <> (x2 <> (... <> xn)) of values given one at a time, in order: a
/// value that associates exactly is combined as it comes (one combine per
/// value, nothing kept); any other is kept and the whole goes to sconcat.
template <class M>
class RightFold {
 public:
  explicit RightFold(M first) : acc_(std::move(first)) {}
  void add(M m) {
    if constexpr (exact)
      acc_ = Semigroup<M>::combine(acc_, m);
    else
      rest_.push_back(std::move(m));
  }
  void reserve(std::size_t more) {
    if constexpr (!exact) rest_.reserve(more);
  }
  M result() && {
    if constexpr (exact)
      return std::move(acc_);
    else
      return Semigroup<M>::sconcat(NonEmpty<M>{std::move(acc_), std::move(rest_)});
  }

 private:
  static constexpr bool exact = AssociatesExactly<M>;
  struct None {};
  M acc_;
  [[no_unique_address]] std::conditional_t<exact, None, std::vector<M>> rest_;
};

/// Repeated squaring: n >= 1 copies of x combined, O(log n) combinations.
template <class T, class Combine>
T repeatBySquaring(std::int64_t n, T x, Combine&& op) {
  if (n < 1) detail::raiseStimes(false);
  while ((n & 1) == 0) {
    x = op(x, x);
    n >>= 1;
  }
  if (n == 1) return x;
  T acc = x;
  n >>= 1;
  x = op(x, x);
  for (;;) {
    if (n & 1) {
      acc = op(x, acc);
      if (n == 1) return acc;
    }
    n >>= 1;
    x = op(x, x);
  }
}

/// Default methods of a semigroup from its `combine`.
template <class T>
struct SemigroupDefaults {
  /// x1 <> (x2 <> (... <> xn)), grouped on the right.
  static T sconcat(const NonEmpty<T>& xs) {
    if (xs.tail.empty()) return xs.head;
    T acc = xs.tail.back();
    for (std::size_t i = xs.tail.size() - 1; i-- > 0;) acc = Semigroup<T>::combine(xs.tail[i], acc);
    return Semigroup<T>::combine(xs.head, acc);
  }
  static T stimes(std::int64_t n, const T& x) {
    return repeatBySquaring(n, x, [](const T& a, const T& b) { return Semigroup<T>::combine(a, b); });
  }
};

/// Default methods of a monoid from its `mempty` and the semigroup's combine.
template <class T>
struct MonoidDefaults {
  static T mappend(const T& a, const T& b) { return Semigroup<T>::combine(a, b); }
  /// The right fold of combine over the list, ending with mempty.
  static T mconcat(const std::vector<T>& xs) {
    T acc = Monoid<T>::mempty();
    for (std::size_t i = xs.size(); i-- > 0;) acc = Semigroup<T>::combine(xs[i], acc);
    return acc;
  }
};

/// Repetition for a monoid whose combine is idempotent (x <> x == x).
template <IsMonoid T>
T stimesIdempotentMonoid(std::int64_t n, const T& x) {
  if (n < 0) detail::raiseStimes(true);
  return n == 0 ? Monoid<T>::mempty() : x;
}

// ---- instances -----------------------------------------------------------

template <>
struct Semigroup<Unit> : SemigroupDefaults<Unit> {
  static constexpr bool associatesExactly = true;
  static Unit combine(Unit, Unit) { return unit; }
  static Unit stimes(std::int64_t n, Unit) {
    if (n < 1) detail::raiseStimes(false);
    return unit;
  }
};
template <>
struct Monoid<Unit> : MonoidDefaults<Unit> {
  static Unit mempty() { return unit; }
};

/// Lexicographic: the first result that is not EQ.
template <>
struct Semigroup<Ordering> : SemigroupDefaults<Ordering> {
  static constexpr bool associatesExactly = true;
  static Ordering combine(Ordering a, Ordering b) { return a == Ordering::EQ ? b : a; }
};
template <>
struct Monoid<Ordering> : MonoidDefaults<Ordering> {
  static Ordering mempty() { return Ordering::EQ; }
};

namespace detail {
template <class S>
struct ConcatSemigroup : SemigroupDefaults<S> {
  static S combine(const S& a, const S& b) {
    S out;
    out.reserve(a.size() + b.size());
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
  }
  /// One allocation for the whole result.
  static S sconcat(const NonEmpty<S>& xs) {
    S out = xs.head;
    for (const S& s : xs.tail) out.insert(out.end(), s.begin(), s.end());
    return out;
  }
};
template <class S>
struct ConcatMonoid : MonoidDefaults<S> {
  static S mempty() { return S(); }
  static S mconcat(const std::vector<S>& xs) {
    S out;
    for (const S& s : xs) out.insert(out.end(), s.begin(), s.end());
    return out;
  }
};
}  // namespace detail

template <>
struct Semigroup<std::string> : detail::ConcatSemigroup<std::string> {};
template <>
struct Monoid<std::string> : detail::ConcatMonoid<std::string> {};
template <>
struct Semigroup<std::u32string> : detail::ConcatSemigroup<std::u32string> {};
template <>
struct Monoid<std::u32string> : detail::ConcatMonoid<std::u32string> {};
template <class T>
struct Semigroup<std::vector<T>> : detail::ConcatSemigroup<std::vector<T>> {};
template <class T>
struct Monoid<std::vector<T>> : detail::ConcatMonoid<std::vector<T>> {};

/// Optional values over a semigroup: an absent side gives the other side.
template <class T>
struct Semigroup<std::optional<T>, std::enable_if_t<IsSemigroup<T>>>
    : SemigroupDefaults<std::optional<T>> {
  static std::optional<T> combine(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a) return b;
    if (!b) return a;
    return Semigroup<T>::combine(*a, *b);
  }
};
template <class T>
struct Monoid<std::optional<T>, std::enable_if_t<IsSemigroup<T>>>
    : MonoidDefaults<std::optional<T>> {
  static std::optional<T> mempty() { return std::nullopt; }
};

/// The smaller of two values (the first on a tie).
template <class T>
struct Min {
  T getMin;
  friend bool operator==(const Min&, const Min&) = default;
  friend auto operator<=>(const Min&, const Min&) = default;
};
/// The larger of two values (the second on a tie).
template <class T>
struct Max {
  T getMax;
  friend bool operator==(const Max&, const Max&) = default;
  friend auto operator<=>(const Max&, const Max&) = default;
};
/// Addition as a semigroup, 0 its unit.
template <class T>
struct Sum {
  T getSum;
  friend bool operator==(const Sum&, const Sum&) = default;
  friend auto operator<=>(const Sum&, const Sum&) = default;
};
/// Multiplication as a semigroup, 1 its unit.
template <class T>
struct Product {
  T getProduct;
  friend bool operator==(const Product&, const Product&) = default;
  friend auto operator<=>(const Product&, const Product&) = default;
};

template <class T>
struct Semigroup<Min<T>> : SemigroupDefaults<Min<T>> {
  /// Integers give one value under any grouping (ties among equal integers are indistinguishable).
  static constexpr bool associatesExactly = std::is_integral_v<T>;
  static Min<T> combine(const Min<T>& a, const Min<T>& b) { return {minOf(a.getMin, b.getMin)}; }
  static Min<T> stimes(std::int64_t n, const Min<T>& x) {
    if (n < 1) detail::raiseStimes(false);
    return x;
  }
};
template <class T>
struct Semigroup<Max<T>> : SemigroupDefaults<Max<T>> {
  /// Integers give one value under any grouping (ties among equal integers are indistinguishable).
  static constexpr bool associatesExactly = std::is_integral_v<T>;
  static Max<T> combine(const Max<T>& a, const Max<T>& b) { return {maxOf(a.getMax, b.getMax)}; }
  static Max<T> stimes(std::int64_t n, const Max<T>& x) {
    if (n < 1) detail::raiseStimes(false);
    return x;
  }
};
template <class T>
struct Semigroup<Sum<T>> : SemigroupDefaults<Sum<T>> {
  /// Integers give one value under any grouping (ties among equal integers are indistinguishable).
  static constexpr bool associatesExactly = std::is_integral_v<T>;
  static Sum<T> combine(const Sum<T>& a, const Sum<T>& b) { return {a.getSum + b.getSum}; }
};
template <class T>
struct Monoid<Sum<T>> : MonoidDefaults<Sum<T>> {
  static Sum<T> mempty() { return {T(0)}; }
};
template <class T>
struct Semigroup<Product<T>> : SemigroupDefaults<Product<T>> {
  /// Integers give one value under any grouping (ties among equal integers are indistinguishable).
  static constexpr bool associatesExactly = std::is_integral_v<T>;
  static Product<T> combine(const Product<T>& a, const Product<T>& b) {
    return {a.getProduct * b.getProduct};
  }
};
template <class T>
struct Monoid<Product<T>> : MonoidDefaults<Product<T>> {
  static Product<T> mempty() { return {T(1)}; }
};

}  // namespace platform
