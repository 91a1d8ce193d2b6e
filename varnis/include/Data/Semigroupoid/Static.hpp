// Data/Semigroupoid/Static.hpp — static arrows: a structure F of functions
// from A to B, whose effects do not depend on the input (it reaches only the
// functions inside).
//
//   namespace St = Data::Semigroupoid::Static;
//   using Fn = std::function<int(int)>;
//   St::Static<platform::MaybeF, int, int> inc{Fn([](int x) { return x + 1; })}, dbl{Fn([](int x) { return x * 2; })};
//   (*Data::Semigroupoid::o(inc, dbl).runStatic)(5);                    // 11
//   platform::arr<St::StaticA<platform::MaybeF>>([](int x) { return -x; }).runStatic;   // Just (negate)
//
// As a functor in B (tag `StaticF<F, A>`) the functions combine pointwise:
// Functor over a Functor F; Apply over an Apply F (`ap` gives x to (p x)
// (q x), `apRight` keeps the second argument's functions, `apLeft` the
// first's, `liftF2` h gives x to h (p x) (q x), each through F's own `ap`);
// Applicative over an Applicative F (through F's `apply`); Alt over an Alt F
// (F's `<!>`; `some` and `many` the class defaults, through this
// Applicative) and Plus over a Plus F (F's `zero`); Extend over an
// Extend F when A is a semigroup, and the morrek Comonad over a Comonad F
// when A is a monoid (`extract` applies F's extracted function to `mempty`;
// extending hands k, at each position, functions that see the outer
// accumulated value on the left of `<>`). As an arrow type (tag
// `StaticA<F>`) the functions compose: Semigroupoid over an Apply, the
// platform's Category, Arrow and ArrowChoice over an Applicative (the
// function arrow's own first, second, split, fanout, left, right, choose
// and fanin, inside F), ArrowZero and ArrowPlus over an Alternative.
// Wherever two structures combine, the first argument's effects come first
// (it is the left operand of F's operation).
//
// Thread-safety: values are immutable; the functions inside are shared.
#pragma once

#include <Control/Comonad/Comonad.hpp>
#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Extend.hpp>
#include <Data/Functor/Plus.hpp>
#include <Data/Semigroupoid.hpp>

#include <platform/Arrow.hpp>

#include <functional>
#include <type_traits>
#include <utility>

namespace Data::Semigroupoid::Static {

using platform::Ap;

template <class F, class A, class B>
struct Static {
  Ap<F, std::function<B(A)>> runStatic;
};
/// Static arrows from A, a functor in their target.
template <class F, class A>
struct StaticF {
  template <class B>
  using ap = Static<F, A, B>;
};
/// Static arrows over F, a two-argument constructor (source, target).
template <class F>
struct StaticA {
  template <class A, class B>
  using ap2 = Static<F, A, B>;
};

namespace detail {
/// F's `ap` of the Apply class, or `apply` of the platform's Applicative.
struct ViaApply {
  template <class F, class FF, class X>
  static auto ap(const FF& ff, const X& x) {
    return Functor::Bind::Class::Apply<F>::ap(ff, x);
  }
};
struct ViaApplicative {
  template <class F, class FF, class X>
  static auto ap(const FF& ff, const X& x) {
    return platform::Applicative<F>::apply(ff, x);
  }
};
/// A structure of functions R (std::function values) back in a Static.
template <class F, class R, class X>
Static<F, platform::SourceOf<R>, platform::TargetOf<R>> wrap(X x) {
  return {std::move(x)};
}
/// F's operation on u mapped by p to (q to g(p, q)), and v: each result function is g(p, q).
template <class Via, class G, class F, class A1, class B1, class A2, class B2>
auto combine(G g, const Static<F, A1, B1>& u, const Static<F, A2, B2>& v) {
  using P = std::function<B1(A1)>;
  using Q = std::function<B2(A2)>;
  using R = std::invoke_result_t<G&, const P&, const Q&>;
  auto curried = platform::Functor<F>::fmap([g](const P& p) { return [g, p](const Q& q) { return g(p, q); }; }, u.runStatic);
  return wrap<F, R>(Via::template ap<F>(curried, v.runStatic));
}
/// The function arrow's op on each function.
template <class Op, class F, class A, class B>
auto eachArrow(Op op, const Static<F, A, B>& u) {
  using R = std::invoke_result_t<Op&, const std::function<B(A)>&>;
  return wrap<F, R>(platform::Functor<F>::fmap([op](const std::function<B(A)>& p) { return op(p); }, u.runStatic));
}
/// Pointwise application: the function x to (p x) (q x).
template <class A, class FF, class B>
auto pointwiseFn() {
  using C = std::decay_t<std::invoke_result_t<const FF&, const B&>>;
  return [](const std::function<FF(A)>& p, const std::function<B(A)>& q) {
    return std::function<C(A)>([p, q](A x) {
      FF f = p(x);
      return f(q(std::move(x)));
    });
  };
}
template <class Via, class F, class A, class FF, class B>
auto pointwise(const Static<F, A, FF>& u, const Static<F, A, B>& v) {
  return combine<Via>(pointwiseFn<A, FF, B>(), u, v);
}
/// x to h (p x) (q x).
template <class Via, class F, class H, class A, class B, class C>
auto lift2(H h, const Static<F, A, B>& u, const Static<F, A, C>& v) {
  using D = std::decay_t<std::invoke_result_t<H&, const B&, const C&>>;
  return combine<Via>(
      [h](const std::function<B(A)>& p, const std::function<C(A)>& q) {
        return std::function<D(A)>([h, p, q](A x) {
          B b = p(x);
          return h(b, q(std::move(x)));
        });
      },
      u, v);
}
/// Both structures' effects, the second's functions.
template <class Via, class F, class A, class B, class C>
Static<F, A, C> keepSecond(const Static<F, A, B>& u, const Static<F, A, C>& v) {
  return combine<Via>([](const std::function<B(A)>&, const std::function<C(A)>& q) { return q; }, u, v);
}
/// Both structures' effects, the first's functions.
template <class Via, class F, class A, class B, class C>
Static<F, A, B> keepFirst(const Static<F, A, B>& u, const Static<F, A, C>& v) {
  return combine<Via>([](const std::function<B(A)>& p, const std::function<C(A)>&) { return p; }, u, v);
}
/// x to p (q x): q applied first.
template <class Via, class F, class A, class B, class C>
Static<F, A, C> composeArrows(const Static<F, B, C>& u, const Static<F, A, B>& v) {
  return combine<Via>(
      [](const std::function<C(B)>& p, const std::function<B(A)>& q) {
        return std::function<C(A)>([p, q](A x) { return p(q(std::move(x))); });
      },
      u, v);
}
/// The function arrow's op on each pair of functions, through F's `apply`.
template <class Op, class U, class V>
auto functionArrows(Op op, const U& u, const V& v) {
  return combine<ViaApplicative>([op](const auto& p, const auto& q) { return op(p, q); }, u, v);
}
/// extend (with the structure's own extension `ext` and the source's combination `join`):
/// k at each position, given functions that see the outer value m1 on the left of join.
template <class F, class A, class B, class Ext, class Join, class K>
auto extendWith(Ext ext, Join join, K k, const Static<F, A, B>& s) {
  using R = std::decay_t<std::invoke_result_t<K&, const Static<F, A, B>&>>;
  auto at = [k, join](const Ap<F, std::function<B(A)>>& w) {
    return std::function<R(A)>([k, join, w](A m1) {
      return k(Static<F, A, B>{platform::Functor<F>::fmap(
          [join, m1](const std::function<B(A)>& h) {
            return std::function<B(A)>([join, m1, h](A m2) { return h(join(m1, std::move(m2))); });
          },
          w)});
    });
  };
  return Static<F, A, R>{ext(at, s.runStatic)};
}
}  // namespace detail

}  // namespace Data::Semigroupoid::Static

namespace platform {

template <class F, class A, class B>
struct TyConOf<Data::Semigroupoid::Static::Static<F, A, B>> {
  using type = Data::Semigroupoid::Static::StaticF<F, A>;
  using arg = B;
};
template <class F, class A, class B>
struct TyCon2Of<Data::Semigroupoid::Static::Static<F, A, B>> {
  using type = Data::Semigroupoid::Static::StaticA<F>;
  using first = A;
  using second = B;
};

template <class F, class A>
struct Functor<Data::Semigroupoid::Static::StaticF<F, A>, std::enable_if_t<IsFunctor<F>>> {
  template <class Fn, class B>
  static auto fmap(Fn&& h, const Data::Semigroupoid::Static::Static<F, A, B>& s) {
    using C = std::decay_t<std::invoke_result_t<Fn&, const B&>>;
    return Data::Semigroupoid::Static::Static<F, A, C>{Functor<F>::fmap(
        [h = std::decay_t<Fn>(h)](const std::function<B(A)>& p) {
          return std::function<C(A)>([h, p](A x) { return h(p(std::move(x))); });
        },
        s.runStatic)};
  }
  template <class C, class B>
  static Data::Semigroupoid::Static::Static<F, A, C> replace(const C& y, const Data::Semigroupoid::Static::Static<F, A, B>& s) {
    return {Functor<F>::fmap([y](const std::function<B(A)>&) { return std::function<C(A)>([y](A) { return y; }); },
                             s.runStatic)};
  }
};
/// Through F's apply: as the Apply instance, with F's `<*>` in place of `<.>`.
template <class F, class A>
struct Applicative<Data::Semigroupoid::Static::StaticF<F, A>, std::enable_if_t<IsApplicative<F>>> {
  template <class B>
  static Data::Semigroupoid::Static::Static<F, A, B> pure(B y) {
    return {Applicative<F>::pure(std::function<B(A)>([y = std::move(y)](A) { return y; }))};
  }
  template <class X, class Y>
  static auto apply(const X& u, const Y& v) {
    return Data::Semigroupoid::Static::detail::pointwise<Data::Semigroupoid::Static::detail::ViaApplicative>(u, v);
  }
  template <class H, class X, class Y>
  static auto liftA2(H&& h, const X& u, const Y& v) {
    return Data::Semigroupoid::Static::detail::lift2<Data::Semigroupoid::Static::detail::ViaApplicative>(
        std::decay_t<H>(h), u, v);
  }
  template <class X, class Y>
  static auto then(const X& u, const Y& v) {
    return Data::Semigroupoid::Static::detail::keepSecond<Data::Semigroupoid::Static::detail::ViaApplicative>(u, v);
  }
  template <class X, class Y>
  static auto keepLeft(const X& u, const Y& v) {
    return Data::Semigroupoid::Static::detail::keepFirst<Data::Semigroupoid::Static::detail::ViaApplicative>(u, v);
  }
};

template <class F>
struct Category<Data::Semigroupoid::Static::StaticA<F>, std::enable_if_t<IsApplicative<F>>> {
  template <class A>
  static Data::Semigroupoid::Static::Static<F, A, A> id() {
    return {Applicative<F>::pure(Category<FunctionA>::template id<A>())};
  }
  template <class U, class V>
  static auto compose(const U& u, const V& v) {
    return Data::Semigroupoid::Static::detail::composeArrows<Data::Semigroupoid::Static::detail::ViaApplicative>(u, v);
  }
};
template <class F>
struct Arrow<Data::Semigroupoid::Static::StaticA<F>, std::enable_if_t<IsApplicative<F>>> {
  template <class H>
  static auto arr(H&& h) {
    auto fn = Arrow<FunctionA>::arr(std::forward<H>(h));
    return Data::Semigroupoid::Static::detail::wrap<F, decltype(fn)>(Applicative<F>::pure(std::move(fn)));
  }
  template <class D, class U>
  static auto first(const U& u) {
    return Data::Semigroupoid::Static::detail::eachArrow(
        [](const auto& p) { return Arrow<FunctionA>::template first<D>(p); }, u);
  }
  template <class D, class U>
  static auto second(const U& u) {
    return Data::Semigroupoid::Static::detail::eachArrow(
        [](const auto& p) { return Arrow<FunctionA>::template second<D>(p); }, u);
  }
  template <class U, class V>
  static auto split(const U& u, const V& v) {
    return Data::Semigroupoid::Static::detail::functionArrows(
        [](const auto& p, const auto& q) { return Arrow<FunctionA>::split(p, q); }, u, v);
  }
  template <class U, class V>
  static auto fanout(const U& u, const V& v) {
    return Data::Semigroupoid::Static::detail::functionArrows(
        [](const auto& p, const auto& q) { return Arrow<FunctionA>::fanout(p, q); }, u, v);
  }
};
template <class F>
struct ArrowChoice<Data::Semigroupoid::Static::StaticA<F>, std::enable_if_t<IsApplicative<F>>> {
  template <class D, class U>
  static auto left(const U& u) {
    return Data::Semigroupoid::Static::detail::eachArrow(
        [](const auto& p) { return ArrowChoice<FunctionA>::template left<D>(p); }, u);
  }
  template <class D, class U>
  static auto right(const U& u) {
    return Data::Semigroupoid::Static::detail::eachArrow(
        [](const auto& p) { return ArrowChoice<FunctionA>::template right<D>(p); }, u);
  }
  template <class U, class V>
  static auto choose(const U& u, const V& v) {
    return Data::Semigroupoid::Static::detail::functionArrows(
        [](const auto& p, const auto& q) { return ArrowChoice<FunctionA>::choose(p, q); }, u, v);
  }
  template <class U, class V>
  static auto fanin(const U& u, const V& v) {
    return Data::Semigroupoid::Static::detail::functionArrows(
        [](const auto& p, const auto& q) { return ArrowChoice<FunctionA>::fanin(p, q); }, u, v);
  }
};
template <class F>
struct ArrowZero<Data::Semigroupoid::Static::StaticA<F>, std::enable_if_t<IsAlternative<F>>> {
  template <class A, class B>
  static Data::Semigroupoid::Static::Static<F, A, B> zeroArrow() {
    return {Alternative<F>::template empty<std::function<B(A)>>()};
  }
};
/// F's choice, the first argument on the left.
template <class F>
struct ArrowPlus<Data::Semigroupoid::Static::StaticA<F>, std::enable_if_t<IsAlternative<F>>> {
  template <class A, class B>
  static Data::Semigroupoid::Static::Static<F, A, B> plusA(const Data::Semigroupoid::Static::Static<F, A, B>& u,
                                                           const Data::Semigroupoid::Static::Static<F, A, B>& v) {
    return {Alternative<F>::alt(u.runStatic, v.runStatic)};
  }
};

}  // namespace platform

namespace Data::Functor::Bind::Class {
/// Pointwise through F's own `ap`.
template <class F, class A>
struct Apply<Semigroupoid::Static::StaticF<F, A>, std::enable_if_t<IsApply<F>>> {
  template <class X, class Y>
  static auto ap(const X& u, const Y& v) {
    return Semigroupoid::Static::detail::pointwise<Semigroupoid::Static::detail::ViaApply>(u, v);
  }
  template <class H, class X, class Y>
  static auto liftF2(H&& h, const X& u, const Y& v) {
    return Semigroupoid::Static::detail::lift2<Semigroupoid::Static::detail::ViaApply>(std::decay_t<H>(h), u, v);
  }
  template <class X, class Y>
  static auto apRight(const X& u, const Y& v) {
    return Semigroupoid::Static::detail::keepSecond<Semigroupoid::Static::detail::ViaApply>(u, v);
  }
  template <class X, class Y>
  static auto apLeft(const X& u, const Y& v) {
    return Semigroupoid::Static::detail::keepFirst<Semigroupoid::Static::detail::ViaApply>(u, v);
  }
};
}  // namespace Data::Functor::Bind::Class

namespace Data::Functor::Alt {
/// F's choice of the two structures, the first on the left; some and many the class defaults.
template <class F, class A>
struct Alt<Semigroupoid::Static::StaticF<F, A>, std::enable_if_t<IsAlt<F>>> : AltDefaults<Semigroupoid::Static::StaticF<F, A>> {
  template <class B>
  static Semigroupoid::Static::Static<F, A, B> alt(const Semigroupoid::Static::Static<F, A, B>& u,
                                                   const Semigroupoid::Static::Static<F, A, B>& v) {
    return {Alt<F>::alt(u.runStatic, v.runStatic)};
  }
  /// F's deferred choice on the deferred structures: what F leaves unforced stays so.
  template <class B>
  static Semigroupoid::Static::Static<F, A, B> altDeferred(const platform::Lazy<Semigroupoid::Static::Static<F, A, B>>& u,
                                                           const platform::Lazy<Semigroupoid::Static::Static<F, A, B>>& v) {
    using W = Ap<F, std::function<B(A)>>;
    return {Alt<F>::altDeferred(platform::Lazy<W>::defer([u] { return u.force().runStatic; }),
                                platform::Lazy<W>::defer([v] { return v.force().runStatic; }))};
  }
};
}  // namespace Data::Functor::Alt

namespace platform {
/// `<*>` with a deferred right operand (some and many): F's own deferred application decides whether v is needed.
template <class F, class A>
struct DeferredApply<Data::Semigroupoid::Static::StaticF<F, A>, std::enable_if_t<platform::IsApplicative<F>>>
    : DeferredApplyDefaults<Data::Semigroupoid::Static::StaticF<F, A>> {
  template <class FF, class B>
  static auto apply(const Data::Semigroupoid::Static::Static<F, A, FF>& u,
                    const platform::Lazy<Data::Semigroupoid::Static::Static<F, A, B>>& lv) {
    using P = std::function<FF(A)>;
    using Q = std::function<B(A)>;
    auto g = Data::Semigroupoid::Static::detail::pointwiseFn<A, FF, B>();
    using R = std::invoke_result_t<decltype(g)&, const P&, const Q&>;
    auto curried = platform::Functor<F>::fmap([g](const P& p) { return [g, p](const Q& q) { return g(p, q); }; }, u.runStatic);
    return Data::Semigroupoid::Static::detail::wrap<F, R>(DeferredApply<F>::apply(
        curried, platform::Lazy<platform::Ap<F, Q>>::defer([lv] { return lv.force().runStatic; })));
  }
};
}  // namespace platform

namespace Data::Functor::Plus {
template <class F, class A>
struct Plus<Semigroupoid::Static::StaticF<F, A>, std::enable_if_t<IsPlus<F>>> {
  template <class B>
  static Semigroupoid::Static::Static<F, A, B> zero() {
    return {Plus<F>::template zero<std::function<B(A)>>()};
  }
};
}  // namespace Data::Functor::Plus

namespace Data::Functor::Extend {
/// F's extended, the outer value on the left of A's `<>`; duplicated is extended of the identity.
template <class F, class A>
struct Extend<Semigroupoid::Static::StaticF<F, A>, std::enable_if_t<IsExtend<F> && platform::IsSemigroup<A>>>
    : ExtendDefaults<Semigroupoid::Static::StaticF<F, A>> {
  template <class K, class B>
  static auto extended(K&& k, const Semigroupoid::Static::Static<F, A, B>& s) {
    return Semigroupoid::Static::detail::extendWith(
        [](const auto& g, const auto& w) { return Extend<F>::extended(g, w); },
        [](const A& a, const A& b) { return platform::Semigroup<A>::combine(a, b); }, std::decay_t<K>(k), s);
  }
};
}  // namespace Data::Functor::Extend

namespace Control::Comonad {
/// extract: F's extracted function at mempty; extend through F's extend and A's mappend;
/// duplicate is extend of the identity.
template <class F, class A>
struct Comonad<Data::Semigroupoid::Static::StaticF<F, A>, std::enable_if_t<IsComonad<F> && platform::IsMonoid<A>>>
    : ComonadDefaults<Data::Semigroupoid::Static::StaticF<F, A>> {
  template <class B>
  static B extract(const Data::Semigroupoid::Static::Static<F, A, B>& s) {
    return Comonad<F>::extract(s.runStatic)(platform::Monoid<A>::mempty());
  }
  template <class K, class B>
  static auto extend(K&& k, const Data::Semigroupoid::Static::Static<F, A, B>& s) {
    return Data::Semigroupoid::Static::detail::extendWith(
        [](const auto& g, const auto& w) { return Comonad<F>::extend(g, w); },
        [](const A& a, const A& b) { return platform::Monoid<A>::mappend(a, b); }, std::decay_t<K>(k), s);
  }
};
}  // namespace Control::Comonad

namespace Data::Semigroupoid {
/// x to p (q x), through F's `ap`.
template <class F>
struct Semigroupoid<Static::StaticA<F>, std::enable_if_t<Functor::Bind::Class::IsApply<F>>> {
  template <class U, class V>
  static auto o(const U& u, const V& v) {
    return Static::detail::composeArrows<Static::detail::ViaApply>(u, v);
  }
};
}  // namespace Data::Semigroupoid
