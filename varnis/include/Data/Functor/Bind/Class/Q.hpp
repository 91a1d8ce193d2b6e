// Data/Functor/Bind/Class/Q.hpp — Apply and Bind for quillet's quotation
// monad `Q`, with its tag `QF` in the platform class framework.
//
// `ap` runs the first computation against the host, then the second, and
// applies the first result to the second: the first computation's requests
// reach the host first. `bind` is `Q`'s own bind; `join` runs the outer
// computation, then the computation it gave, against the same host.
//
//   namespace C = Data::Functor::Bind::Class;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   auto q = C::apRight(S::reportWarning(U"first"), S::reportWarning(U"second"));
//   S::runQ(host, q);                        // the host sees "first", then "second"
//
// Thread-safety: computations are immutable values; running one is as
// thread-safe as its host.
#pragma once

#include <Data/Functor/Bind/Class.hpp>
#include <Language/Haskell/Quillet/Syntax/Names.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>

namespace Data::Functor::Bind::Class {

/// The quotation monad as a type constructor.
struct QF {
  template <class A>
  using ap = ::Language::Haskell::Quillet::Syntax::Q<A>;
};

}  // namespace Data::Functor::Bind::Class

namespace platform {
template <class A>
struct TyConOf<::Language::Haskell::Quillet::Syntax::Q<A>> {
  using type = ::Data::Functor::Bind::Class::QF;
  using arg = A;
};
/// Q's own fmap.
template <>
struct Functor<::Data::Functor::Bind::Class::QF> : FunctorDefaults<::Data::Functor::Bind::Class::QF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ::Language::Haskell::Quillet::Syntax::Q<A>& q) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return ::Language::Haskell::Quillet::Syntax::fmap([f = std::decay_t<Fn>(f)](const A& a) -> B { return f(a); }, q);
  }
};
}  // namespace platform

namespace Data::Functor::Bind::Class {

template <>
struct Apply<QF> : ApplyDefaults<QF> {
  template <class FF, class A>
  static ::Language::Haskell::Quillet::Syntax::Q<detail::Res<FF, A>> ap(const ::Language::Haskell::Quillet::Syntax::Q<FF>& qf,
                                                                    const ::Language::Haskell::Quillet::Syntax::Q<A>& qa) {
    return ::Language::Haskell::Quillet::Syntax::liftA2(
        [](const FF& f, const A& a) -> detail::Res<FF, A> { return f(a); }, qf, qa);
  }
};
template <>
struct Bind<QF> {
  template <class A, class K, class R = detail::Res<K, A>>
  static R bind(const ::Language::Haskell::Quillet::Syntax::Q<A>& q, K&& k) {
    return ::Language::Haskell::Quillet::Syntax::bind(q, [k = std::decay_t<K>(k)](const A& a) -> R { return k(a); });
  }
  template <class A>
  static ::Language::Haskell::Quillet::Syntax::Q<A> join(
      const ::Language::Haskell::Quillet::Syntax::Q<::Language::Haskell::Quillet::Syntax::Q<A>>& qq) {
    using QA = ::Language::Haskell::Quillet::Syntax::Q<A>;
    return ::Language::Haskell::Quillet::Syntax::bind(qq, [](const QA& inner) { return inner; });
  }
};

}  // namespace Data::Functor::Bind::Class
