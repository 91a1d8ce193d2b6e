// Data/Orphans.hpp — instances for platform types that the platform does not
// give itself:
//   - `Enum<Down<A>>` for an A that steps (`IsEnumStep`), is bounded and has
//     `==`: the order of A reversed. succ is A's pred and pred A's succ (with
//     A's failures at its ends, for bool "Enum.pred{Bool}: False has no
//     predecessor" and "Enum.succ{Bool}: True has no successor"); the Int
//     code of `Down x` is the complement of x's (-code - 1), so the codes of
//     Down values rise where A's fall. `enumFromTo` and `enumFromThenTo` count
//     over those codes without any step that overflows, also at Int's bounds;
//     `enumFrom(Down x)` runs from x towards A's smallest value.
//   - `==`, `!=` and `<=>` of `Generically1<F, A>` through F's representation
//     (`Generic1<F>`), and `max` / `min` with ties giving the second / first.
// The functor instances of 5-, 6- and 7-tuples in their last component are
// the platform's own (platform/Bifunctor.hpp, `TupleF<Lead...>`).
//
//   using platform::Down;
//   auto c = platform::Enum<Down<std::int64_t>>::enumFromThenTo(Down<std::int64_t>{10}, {8}, {3});
//   // Down 10, Down 8, Down 6, Down 4 (walked with uncons())
//
// Ranges are cursors (platform/Enum.hpp): nothing is computed until walked.
// Thread-safety: all functions are pure; cursors are plain values.
#pragma once

#include <corrith/export.hpp>

#include <platform/Bifunctor.hpp>
#include <platform/Bounded.hpp>
#include <platform/Enum.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/Wrappers.hpp>

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <utility>

namespace Data::Orphans {

/// The codes d1, d1 + 1, ..., dy (none when dy < d1), never stepping past dy.
CORRITH_API platform::CountedCursor<std::int64_t> codesFromTo(std::int64_t d1, std::int64_t dy);
/// The codes d1, d2, d1 + 2 (d2 - d1), ... bounded by dy in the direction from d1 to d2,
/// never stepping past the bound (also at Int's extremes).
CORRITH_API platform::CountedCursor<std::int64_t> codesFromThenTo(std::int64_t d1, std::int64_t d2, std::int64_t dy);

}  // namespace Data::Orphans

template <class A>
struct platform::Enum<platform::Down<A>,
                      std::enable_if_t<platform::IsEnumStep<A> && platform::IsBounded<A> && std::equality_comparable<A>>> {
  using D = platform::Down<A>;
  /// Int codes of Down values, each turned into its value when reached.
  struct CodeCursor {
    platform::CountedCursor<std::int64_t> codes;
    std::optional<std::pair<D, CodeCursor>> uncons() const {
      auto n = codes.uncons();
      if (!n) return std::nullopt;
      return std::pair<D, CodeCursor>(D{Enum<A>::toEnum(~n->first)}, CodeCursor{n->second});
    }
  };
  /// A's own range (or one value), each element read as a Down.
  struct ValueCursor {
    using Inner = decltype(Enum<A>::enumFromThen(std::declval<A>(), std::declval<A>()));
    std::optional<A> single;
    std::optional<Inner> inner;
    std::optional<std::pair<D, ValueCursor>> uncons() const {
      if (single) return std::pair<D, ValueCursor>(D{*single}, ValueCursor{});
      if (!inner) return std::nullopt;
      auto n = inner->uncons();
      if (!n) return std::nullopt;
      return std::pair<D, ValueCursor>(D{n->first}, ValueCursor{std::nullopt, n->second});
    }
  };

  static D succ(const D& x) { return D{Enum<A>::pred(x.getDown)}; }
  static D pred(const D& x) { return D{Enum<A>::succ(x.getDown)}; }
  static std::int64_t fromEnum(const D& x) { return ~Enum<A>::fromEnum(x.getDown); }
  static D toEnum(std::int64_t n) { return D{Enum<A>::toEnum(~n)}; }
  /// x down to A's smallest value.
  static ValueCursor enumFrom(const D& x) {
    if (x.getDown == platform::Bounded<A>::minBound()) return ValueCursor{x.getDown, std::nullopt};
    return ValueCursor{std::nullopt, Enum<A>::enumFromThen(x.getDown, Enum<A>::pred(x.getDown))};
  }
  /// A's x, y, ... in the direction the two give in A.
  static ValueCursor enumFromThen(const D& x, const D& y) {
    return ValueCursor{std::nullopt, Enum<A>::enumFromThen(x.getDown, y.getDown)};
  }
  static CodeCursor enumFromTo(const D& x, const D& y) {
    std::int64_t d1 = ~Enum<A>::fromEnum(x.getDown);
    std::int64_t dy = ~Enum<A>::fromEnum(y.getDown);
    return CodeCursor{Data::Orphans::codesFromTo(d1, dy)};
  }
  static CodeCursor enumFromThenTo(const D& x1, const D& x2, const D& y) {
    std::int64_t d1 = ~Enum<A>::fromEnum(x1.getDown);
    std::int64_t d2 = ~Enum<A>::fromEnum(x2.getDown);
    std::int64_t dy = ~Enum<A>::fromEnum(y.getDown);
    return CodeCursor{Data::Orphans::codesFromThenTo(d1, d2, dy)};
  }
};

namespace platform::generic {

/// Equal when the representations are (the representation's own == and !=).
template <class F, class A>
  requires IsGeneric1<F> && std::equality_comparable<typename Generic1<F>::template Rep1<A>>
bool operator==(const Generically1<F, A>& x, const Generically1<F, A>& y) {
  return Generic1<F>::from1(x.value) == Generic1<F>::from1(y.value);
}
template <class F, class A>
  requires IsGeneric1<F> && std::equality_comparable<typename Generic1<F>::template Rep1<A>>
bool operator!=(const Generically1<F, A>& x, const Generically1<F, A>& y) {
  return Generic1<F>::from1(x.value) != Generic1<F>::from1(y.value);
}
/// One comparison of the representations; <, <=, >, >= read its answer.
template <class F, class A>
  requires IsGeneric1<F> && std::three_way_comparable<typename Generic1<F>::template Rep1<A>>
auto operator<=>(const Generically1<F, A>& x, const Generically1<F, A>& y) {
  return Generic1<F>::from1(x.value) <=> Generic1<F>::from1(y.value);
}

}  // namespace platform::generic

namespace Data::Orphans {

/// x when it compares greater, y otherwise (so y on a tie).
template <class F, class A>
  requires platform::generic::IsGeneric1<F>
platform::generic::Generically1<F, A> max(const platform::generic::Generically1<F, A>& x,
                                          const platform::generic::Generically1<F, A>& y) {
  return (x <=> y) > 0 ? x : y;
}
/// y when x compares greater, x otherwise (so x on a tie).
template <class F, class A>
  requires platform::generic::IsGeneric1<F>
platform::generic::Generically1<F, A> min(const platform::generic::Generically1<F, A>& x,
                                          const platform::generic::Generically1<F, A>& y) {
  return (x <=> y) > 0 ? y : x;
}

}  // namespace Data::Orphans
