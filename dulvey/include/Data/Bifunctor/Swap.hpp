// Data/Bifunctor/Swap.hpp — exchanging the two arguments of a two-argument
// constructor.
//
// `Swap<P>` has the one method `swap`: p a b to p b a. Instances: pairs,
// Either, and tuples of 3 to 7 components, of which only the last two change
// places.
//
//   namespace S = Data::Bifunctor::Swap;
//   S::swap(std::pair(1, 'x'));                  // ('x', 1)
//   S::swap(std::tuple(1, 2, 3));                // (1, 3, 2)
//
// Thread-safety: all functions are pure.
#pragma once

#include <dulvey/export.hpp>

#include <platform/Bifunctor.hpp>
#include <platform/Data.hpp>

#include <concepts>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <utility>

namespace Data::Bifunctor::Swap {

template <class P, class = void>
struct Swap;

template <class P>
concept IsSwap = requires(const platform::Ap2<P, platform::detail::ProbeA, platform::detail::ProbeB>& x) {
  { Swap<P>::swap(x) } -> std::same_as<platform::Ap2<P, platform::detail::ProbeB, platform::detail::ProbeA>>;
};

/// The class's own record: its type representation and kind text.
DULVEY_API platform::data::TypeRep swapClassRep();
DULVEY_API std::string_view swapClassKind();

/// p a b to p b a.
template <class T>
  requires IsSwap<platform::TyCon2<T>>
auto swap(const T& x) {
  return Swap<platform::TyCon2<T>>::swap(x);
}

// ---- instances ---------------------------------------------------------------------------------

template <>
struct Swap<platform::PairF2> {
  template <class A, class B>
  static std::pair<B, A> swap(const std::pair<A, B>& x) {
    return {x.second, x.first};
  }
};
template <>
struct Swap<platform::EitherF2> {
  template <class A, class B>
  static platform::Either<B, A> swap(const platform::Either<A, B>& x) {
    using R = platform::Either<B, A>;
    return x.isLeft() ? R(platform::Right(x.left())) : R(platform::Left(x.right()));
  }
};

namespace detail {
template <class T, std::size_t... I>
auto swapLastTwo(const T& t, std::index_sequence<I...>) {
  constexpr std::size_t n = std::tuple_size_v<T>;
  return std::tuple<std::tuple_element_t<I, T>..., std::tuple_element_t<n - 1, T>, std::tuple_element_t<n - 2, T>>(
      std::get<I>(t)..., std::get<n - 1>(t), std::get<n - 2>(t));
}
}  // namespace detail

/// Tuples of 3 to 7: the last two components change places.
template <class... Lead>
struct Swap<platform::TupleF2<Lead...>> {
  template <class A, class B>
  static std::tuple<Lead..., B, A> swap(const std::tuple<Lead..., A, B>& x) {
    return detail::swapLastTwo(x, std::index_sequence_for<Lead...>{});
  }
};

}  // namespace Data::Bifunctor::Swap
