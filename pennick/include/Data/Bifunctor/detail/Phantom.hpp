// Data/Bifunctor/detail/Phantom.hpp — the new type of an argument that a
// wrapper holds no value of (Clown's second, Joker's first), from the
// function given for it, which is never called.
#pragma once

#include <platform/Classes.hpp>

#include <type_traits>

namespace Data::Bifunctor::detail {

/// The type a function given for the unused side would give (the phantom
/// argument's new type): its result where it takes an A, else A itself.
template <class Fn, class A>
struct PhantomT {
  using type = A;
};
template <class Fn, class A>
  requires std::is_invocable_v<Fn&, const A&>
struct PhantomT<Fn, A> {
  using type = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
};
template <class Fn, class A>
using Phantom = typename PhantomT<Fn, A>::type;
/// The same inside an applicative: the element of the function's result.
template <class Fn, class A>
struct PhantomArgT {
  using type = A;
};
template <class Fn, class A>
  requires std::is_invocable_v<Fn&, const A&> && requires { typename platform::ArgOf<std::invoke_result_t<Fn&, const A&>>; }
struct PhantomArgT<Fn, A> {
  using type = platform::ArgOf<std::invoke_result_t<Fn&, const A&>>;
};
template <class Fn, class A>
using PhantomArg = typename PhantomArgT<Fn, A>::type;

}  // namespace Data::Bifunctor::detail
