// platform/DataMonad.hpp — the monadic maps of the reflective class over the
// monads of the class framework (platform/Classes.hpp).
//
// The instance records take a monad as erased operations; `monadDict<M>()`
// and `monadPlusDict<M>()` make them for a monad tag M whose actions over
// `std::any` are `Ap<M, std::any>`. The typed maps take and give actions of
// the monad itself:
//
//   using namespace platform::data;
//   // every field that is a machine integer, incremented; others refused
//   auto f = [](const Data& d, const std::any& v) -> std::optional<std::any> {
//     if (&d != &dataOf<std::int64_t>()) return std::nullopt;
//     return std::any(std::any_cast<std::int64_t>(v) + 1);
//   };
//   std::optional<std::pair<std::int64_t, std::int64_t>> r =
//       gmapMo<platform::MaybeF>(f, std::pair<std::int64_t, std::int64_t>{1, 1});   // {2, 1}
//
// Thread-safety: as the monad's own operations.
#pragma once

#include <platform/Classes.hpp>
#include <platform/Data.hpp>

namespace platform::data {

template <class M>
  requires platform::IsMonad<M>
MonadDict monadDict() {
  using A = platform::Ap<M, std::any>;
  return MonadDict{
      [](const std::any& m, const MonadDict::Continuation& k) -> std::any {
        return platform::Monad<M>::bind(std::any_cast<const A&>(m),
                                        [k](const std::any& a) -> A { return std::any_cast<A>(k(a)); });
      },
      [](const std::any& a) -> std::any { return A(platform::Applicative<M>::pure(a)); }};
}

template <class M>
  requires platform::IsMonadPlus<M>
MonadPlusDict monadPlusDict() {
  using A = platform::Ap<M, std::any>;
  return MonadPlusDict{
      monadDict<M>(), []() -> std::any { return A(platform::MonadPlus<M>::template mzero<std::any>()); },
      [](const std::any& a, const std::any& b) -> std::any {
        return A(platform::MonadPlus<M>::mplus(std::any_cast<const A&>(a), std::any_cast<const A&>(b)));
      }};
}

namespace detail {
template <class M, class F>
GenericM eraseM(F f) {
  return [f](const Data& d, const std::any& v) -> std::any { return platform::Ap<M, std::any>(f(d, v)); };
}
template <class M, class T>
platform::Ap<M, T> typed(const std::any& r) {
  return platform::Functor<M>::fmap([](const std::any& v) { return std::any_cast<T>(v); },
                                    std::any_cast<const platform::Ap<M, std::any>&>(r));
}
}  // namespace detail

/// Every field of x through f (an action of M per field), in field order.
template <class M, HasData T, class F>
platform::Ap<M, T> gmapM(F f, const T& x) {
  const Data& d = dataOf<T>();
  return detail::typed<M, T>(d.gmapM(d, monadDict<M>(), detail::eraseM<M>(std::move(f)), std::any(x)));
}
/// Every field offered to f; fails (mzero) unless f succeeded on one.
template <class M, HasData T, class F>
platform::Ap<M, T> gmapMp(F f, const T& x) {
  const Data& d = dataOf<T>();
  return detail::typed<M, T>(d.gmapMp(d, monadPlusDict<M>(), detail::eraseM<M>(std::move(f)), std::any(x)));
}
/// The fields offered to f until its first success; mzero without one.
template <class M, HasData T, class F>
platform::Ap<M, T> gmapMo(F f, const T& x) {
  const Data& d = dataOf<T>();
  return detail::typed<M, T>(d.gmapMo(d, monadPlusDict<M>(), detail::eraseM<M>(std::move(f)), std::any(x)));
}

}  // namespace platform::data
