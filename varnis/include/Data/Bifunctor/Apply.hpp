// Data/Bifunctor/Apply.hpp — the Biapply class with its instances and the
// operations derived from it: `bilift2`, `bilift3` and `biapFlipped` (the
// served language's `<<..>>`).
//
//   namespace BA = Data::Bifunctor::Apply;
//   BA::bilift2(std::plus<>{}, std::multiplies<>{}, std::pair(1, 2), std::pair(10, 20));   // (11, 40)
//   BA::biapFlipped(std::pair(1, 2), std::pair(f, g));                                     // (f 1, g 2)
//
// `bilift2(h, k, a, b)` maps a by bimap of the curried h and k, then
// combines with b by `biap`; `bilift3` combines the first two operands
// before the third. `biapFlipped(a, fs)` takes the values from a and the
// functions from fs, a staying the left operand (its leading components and
// effects first).
//
// Thread-safety: all operations are pure.
#pragma once

#include <Data/Functor/Apply.hpp>
#include <Data/Functor/Bind/Class/Biapply.hpp>

namespace Data::Bifunctor::Apply {

namespace BC = Data::Functor::Bind::Class;
using BC::biap;
using BC::biapLeft;
using BC::biapRight;
using BC::Biapply;
using BC::IsBiapply;

/// bimap h k a <<.>> b, h and k curried.
template <class H, class K, class X, class Y>
  requires IsBiapply<platform::TyCon2<X>>
auto bilift2(H&& h, K&& k, const X& a, const Y& b) {
  using P = platform::TyCon2<X>;
  return Biapply<P>::biap(
      platform::Bifunctor<P>::bimap(BC::detail::curry(std::forward<H>(h)), BC::detail::curry(std::forward<K>(k)), a), b);
}
/// (bimap h k a <<.>> b) <<.>> c, h and k curried in three steps.
template <class H, class K, class X, class Y, class Z>
  requires IsBiapply<platform::TyCon2<X>>
auto bilift3(H h, K k, const X& a, const Y& b, const Z& c) {
  using P = platform::TyCon2<X>;
  namespace FA = Data::Functor::Apply::detail;
  auto curried = platform::Bifunctor<P>::bimap(FA::curry3(std::move(h)), FA::curry3(std::move(k)), a);
  return Biapply<P>::biap(Biapply<P>::biap(curried, b), c);
}
/// `<<..>>`: bimap (\x f -> f x) (\y g -> g y) a <<.>> fs.
template <class X, class FF>
  requires IsBiapply<platform::TyCon2<X>>
auto biapFlipped(const X& a, const FF& fs) {
  using P = platform::TyCon2<X>;
  return Biapply<P>::biap(platform::Bifunctor<P>::bimap(BC::detail::ToApplyTo{}, BC::detail::ToApplyTo{}, a), fs);
}

}  // namespace Data::Bifunctor::Apply
