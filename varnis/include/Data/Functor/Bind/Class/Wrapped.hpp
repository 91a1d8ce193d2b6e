// Data/Functor/Bind/Class/Wrapped.hpp — the two bridges between `Apply` and
// the platform's `Applicative`.
//
// `WrappedApplicative<F, A>` makes any platform Applicative F an Apply (and
// keeps its Functor, Applicative and Alternative): `ap`, `apRight` and
// `apLeft` are F's `<*>`, `*>` and `<*`; liftF2 is the class default (F's
// fmap, then F's `<*>`).
//
// `MaybeApply<F, A>` goes the other way: it adds a unit to any Apply F. Its
// field `runMaybeApply` is an `Either`: `Left` holds an F-value (effects and
// structure), `Right` a plain value (no effects: the unit), so MaybeApply F
// is a platform Applicative with `pure` = `Right`. With it an Apply can run
// the platform's traversals: `traverse1Maybe`.
//
//   namespace C = Data::Functor::Bind::Class;
//   using M = C::MaybeApply<platform::MapF<int>, int>;
//   M plain{platform::Right(1)};                              // no keys needed
//   M keyed{platform::Left(platform::ordmap::fromList<int, int>({{7, 2}}))};
//   C::Apply<C::MaybeApplyF<platform::MapF<int>>>::liftF2(std::plus<>{}, plain, keyed);  // Left (fromList [(7,3)])
//   C::traverse1Maybe([](int x) { return someMap(x); }, std::vector<int>{1, 2});
//
// Both wrappers are plain structs of their one field: wrapping and
// unwrapping cost a copy of the field and nothing else. Neither has a Bind.
//
// Word names (docs/names.md): `<.*>` applyToMaybeApply, `<*.>` applyMaybeApply.
// Thread-safety: all operations are pure.
#pragma once

#include <Control/Comonad/Comonad.hpp>
#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Extend.hpp>

#include <platform/Foldable.hpp>

namespace Data::Functor::Bind::Class {

/// An Applicative F seen as an Apply.
template <class F, class A>
struct WrappedApplicative {
  Ap<F, A> unwrapApplicative;
  friend bool operator==(const WrappedApplicative&, const WrappedApplicative&) = default;
};
template <class F>
struct WrappedApplicativeF {
  template <class A>
  using ap = WrappedApplicative<F, A>;
};
/// An Apply F with a unit: Left an F-value, Right a plain value.
template <class F, class A>
struct MaybeApply {
  platform::Either<Ap<F, A>, A> runMaybeApply;
  friend bool operator==(const MaybeApply&, const MaybeApply&) = default;
};
template <class F>
struct MaybeApplyF {
  template <class A>
  using ap = MaybeApply<F, A>;
};

template <class F, class A>
const Ap<F, A>& unwrapApplicative(const WrappedApplicative<F, A>& w) {
  return w.unwrapApplicative;
}
template <class F, class A>
const platform::Either<Ap<F, A>, A>& runMaybeApply(const MaybeApply<F, A>& m) {
  return m.runMaybeApply;
}

}  // namespace Data::Functor::Bind::Class

namespace platform {

template <class F, class A>
struct TyConOf<::Data::Functor::Bind::Class::WrappedApplicative<F, A>> {
  using type = ::Data::Functor::Bind::Class::WrappedApplicativeF<F>;
  using arg = A;
};
template <class F, class A>
struct TyConOf<::Data::Functor::Bind::Class::MaybeApply<F, A>> {
  using type = ::Data::Functor::Bind::Class::MaybeApplyF<F>;
  using arg = A;
};

// ---- WrappedApplicative: F's own operations -----------------------------------------------------

/// fmap is F's; `<$` x is F's fmap of the function that gives x (not F's own `<$`).
template <class F>
struct Functor<::Data::Functor::Bind::Class::WrappedApplicativeF<F>, std::enable_if_t<IsFunctor<F>>>
    : FunctorDefaults<::Data::Functor::Bind::Class::WrappedApplicativeF<F>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ::Data::Functor::Bind::Class::WrappedApplicative<F, A>& w) {
    auto r = Functor<F>::fmap(std::forward<Fn>(f), w.unwrapApplicative);
    return ::Data::Functor::Bind::Class::WrappedApplicative<F, ArgOf<decltype(r)>>{std::move(r)};
  }
};
/// pure, `<*>`, `*>`, `<*` are F's; liftA2 is F's fmap, then F's `<*>`.
template <class F>
struct Applicative<::Data::Functor::Bind::Class::WrappedApplicativeF<F>, std::enable_if_t<IsApplicative<F>>> {
  template <class B>
  using W = ::Data::Functor::Bind::Class::WrappedApplicative<F, B>;
  template <class A>
  static W<A> pure(A a) {
    return {Applicative<F>::pure(std::move(a))};
  }
  template <class FF, class A>
  static auto apply(const W<FF>& ff, const W<A>& x) {
    return wrap(Applicative<F>::apply(ff.unwrapApplicative, x.unwrapApplicative));
  }
  template <class A, class B>
  static W<B> then(const W<A>& a, const W<B>& b) {
    return {Applicative<F>::then(a.unwrapApplicative, b.unwrapApplicative)};
  }
  template <class A, class B>
  static W<A> keepLeft(const W<A>& a, const W<B>& b) {
    return {Applicative<F>::keepLeft(a.unwrapApplicative, b.unwrapApplicative)};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& g, const W<A>& a, const W<B>& b) {
    auto curried = Functor<F>::fmap(::Data::Functor::Bind::Class::detail::curry(std::forward<Fn>(g)), a.unwrapApplicative);
    return wrap(Applicative<F>::apply(curried, b.unwrapApplicative));
  }
  template <class X>
  static auto wrap(X x) {
    return W<ArgOf<X>>{std::move(x)};
  }
};
template <class F>
struct Alternative<::Data::Functor::Bind::Class::WrappedApplicativeF<F>, std::enable_if_t<IsAlternative<F>>> {
  template <class A>
  static ::Data::Functor::Bind::Class::WrappedApplicative<F, A> empty() {
    return {Alternative<F>::template empty<A>()};
  }
  template <class A>
  static ::Data::Functor::Bind::Class::WrappedApplicative<F, A> alt(
      const ::Data::Functor::Bind::Class::WrappedApplicative<F, A>& a,
      const ::Data::Functor::Bind::Class::WrappedApplicative<F, A>& b) {
    return {Alternative<F>::alt(a.unwrapApplicative, b.unwrapApplicative)};
  }
};

// ---- MaybeApply: Left carries F, Right is the unit ------------------------------------------------

template <class F>
struct Functor<::Data::Functor::Bind::Class::MaybeApplyF<F>, std::enable_if_t<IsFunctor<F>>> {
  template <class B>
  using M = ::Data::Functor::Bind::Class::MaybeApply<F, B>;
  template <class Fn, class A>
  static auto fmap(Fn&& g, const M<A>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    if (m.runMaybeApply.isLeft()) return M<B>{Left(Functor<F>::fmap(g, m.runMaybeApply.left()))};
    return M<B>{Right(g(m.runMaybeApply.right()))};
  }
  /// Left: F's fmap of the function that gives x; Right: Right x.
  template <class B, class A>
  static M<B> replace(const B& x, const M<A>& m) {
    if (m.runMaybeApply.isLeft()) return {Left(Functor<F>::fmap([x](const A&) { return x; }, m.runMaybeApply.left()))};
    return {Right(x)};
  }
};

}  // namespace platform

namespace Data::Functor::Bind::Class {

/// `<.>`, `.>`, `<.` are F's `<*>`, `*>`, `<*`; liftF2 the class default.
template <class F>
  requires platform::IsApplicative<F>
struct Apply<WrappedApplicativeF<F>> : detail::ApplyViaApply<WrappedApplicativeF<F>> {};

/// The evaluation table of `<.>`: Left/Left applies with F's `<.>`, a Right
/// on either side maps over the other side's Left, Right/Right applies plainly.
template <class F>
  requires IsApply<F>
struct Apply<MaybeApplyF<F>> : ApplyDefaults<MaybeApplyF<F>> {
  template <class B>
  using M = MaybeApply<F, B>;
  template <class FF, class A>
  static auto ap(const M<FF>& ff, const M<A>& x) {
    using B = detail::Res<FF, A>;
    const auto& f = ff.runMaybeApply;
    const auto& a = x.runMaybeApply;
    if (f.isLeft()) {
      if (a.isLeft()) return M<B>{platform::Left(Apply<F>::ap(f.left(), a.left()))};
      return M<B>{platform::Left(platform::Functor<F>::fmap(detail::ApplyTo<A>{a.right()}, f.left()))};
    }
    if (a.isLeft()) return M<B>{platform::Left(platform::Functor<F>::fmap(f.right(), a.left()))};
    return M<B>{platform::Right(f.right()(a.right()))};
  }
  /// A Right first operand gives the second; else `.>` of F, or the plain value put over the first.
  template <class A, class B>
  static M<B> apRight(const M<A>& x, const M<B>& y) {
    if (x.runMaybeApply.isRight()) return y;
    if (y.runMaybeApply.isLeft()) return {platform::Left(Apply<F>::apRight(x.runMaybeApply.left(), y.runMaybeApply.left()))};
    return {platform::Left(platform::Functor<F>::replace(y.runMaybeApply.right(), x.runMaybeApply.left()))};
  }
  /// The second operand decides first: a Right gives the first operand.
  template <class A, class B>
  static M<A> apLeft(const M<A>& x, const M<B>& y) {
    if (y.runMaybeApply.isRight()) return x;
    if (x.runMaybeApply.isLeft()) return {platform::Left(Apply<F>::apLeft(x.runMaybeApply.left(), y.runMaybeApply.left()))};
    return {platform::Left(platform::Functor<F>::replace(x.runMaybeApply.right(), y.runMaybeApply.left()))};
  }
};

}  // namespace Data::Functor::Bind::Class

namespace platform {
/// pure is Right; `<*>`, `*>`, `<*` are the Apply's `<.>`, `.>`, `<.`.
template <class F>
struct Applicative<::Data::Functor::Bind::Class::MaybeApplyF<F>,
                   std::enable_if_t<::Data::Functor::Bind::Class::IsApply<F>>> {
  using Tag = ::Data::Functor::Bind::Class::MaybeApplyF<F>;
  using Ap1 = ::Data::Functor::Bind::Class::Apply<Tag>;
  template <class A>
  static ::Data::Functor::Bind::Class::MaybeApply<F, A> pure(A a) {
    return {Right(std::move(a))};
  }
  template <class FF, class X>
  static auto apply(const FF& ff, const X& x) {
    return Ap1::ap(ff, x);
  }
  template <class X, class Y>
  static auto then(const X& a, const Y& b) {
    return Ap1::apRight(a, b);
  }
  template <class X, class Y>
  static auto keepLeft(const X& a, const Y& b) {
    return Ap1::apLeft(a, b);
  }
  template <class Fn, class X, class Y>
  static auto liftA2(Fn&& g, const X& a, const Y& b) {
    return Ap1::liftF2(std::forward<Fn>(g), a, b);
  }
};
}  // namespace platform

namespace Data::Functor::Extend {
/// Left: F's extended, each position wrapped as a Left; Right: the value itself at the one position.
template <class F>
  requires IsExtend<F>
struct Extend<::Data::Functor::Bind::Class::MaybeApplyF<F>> : ExtendDefaults<::Data::Functor::Bind::Class::MaybeApplyF<F>> {
  template <class B>
  using M = ::Data::Functor::Bind::Class::MaybeApply<F, B>;
  template <class Fn, class A>
  static auto extended(Fn&& h, const M<A>& w) {
    using B = detail::Res<Fn, M<A>>;
    if (w.runMaybeApply.isLeft())
      return M<B>{platform::Left(Extend<F>::extended(
          [h](const Ap<F, A>& fa) { return h(M<A>{platform::Left(fa)}); }, w.runMaybeApply.left()))};
    return M<B>{platform::Right(h(w))};
  }
};
}  // namespace Data::Functor::Extend

namespace Control::Comonad {
/// extract: F's extract of a Left, the value of a Right; extend as Extend's, with F's extend.
template <class F>
struct Comonad<::Data::Functor::Bind::Class::MaybeApplyF<F>, std::enable_if_t<IsComonad<F>>>
    : ComonadDefaults<::Data::Functor::Bind::Class::MaybeApplyF<F>> {
  template <class B>
  using M = ::Data::Functor::Bind::Class::MaybeApply<F, B>;
  template <class A>
  static A extract(const M<A>& w) {
    if (w.runMaybeApply.isLeft()) return Comonad<F>::extract(w.runMaybeApply.left());
    return w.runMaybeApply.right();
  }
  template <class Fn, class A>
  static auto extend(Fn&& h, const M<A>& w) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const M<A>&>>;
    if (w.runMaybeApply.isLeft())
      return M<B>{platform::Left(
          Comonad<F>::extend([h](const Ap<F, A>& fa) { return h(M<A>{platform::Left(fa)}); }, w.runMaybeApply.left()))};
    return M<B>{platform::Right(h(w))};
  }
};
}  // namespace Control::Comonad

namespace Data::Functor::Bind::Class {

/// `<.*>`: ff applied to a MaybeApply: F's `<.>` for a Left, F's fmap of "apply to x" for Right x.
template <class FFs, class F, class A>
  requires IsApply<F> && std::same_as<TyCon<FFs>, F>
auto applyToMaybeApply(const FFs& ff, const MaybeApply<F, A>& m) {
  if (m.runMaybeApply.isLeft()) return Apply<F>::ap(ff, m.runMaybeApply.left());
  return platform::Functor<F>::fmap(detail::ApplyTo<A>{m.runMaybeApply.right()}, ff);
}
/// `<*.>`: a MaybeApply of functions applied to fa: F's `<.>` for a Left, F's fmap g for Right g.
template <class FF, class F, class FA>
  requires IsApply<F> && std::same_as<TyCon<FA>, F>
auto applyMaybeApply(const MaybeApply<F, FF>& m, const FA& fa) {
  if (m.runMaybeApply.isLeft()) return Apply<F>::ap(m.runMaybeApply.left(), fa);
  return platform::Functor<F>::fmap(m.runMaybeApply.right(), fa);
}
/// Traverses t with the platform's traversal in the Applicative MaybeApply F, each
/// element x as Left (g x): Right of the rebuilt structure when t holds no element.
template <class Fn, class T>
  requires platform::IsTraversable<TyCon<T>>
auto traverse1Maybe(Fn&& g, const T& t) {
  using FB = detail::Res<Fn, ArgOf<T>>;
  using F = TyCon<FB>;
  using B = ArgOf<FB>;
  static_assert(IsApply<F>, "traverse1Maybe: the function's results have no Apply instance");
  return platform::Traversable<TyCon<T>>::template traverse<MaybeApplyF<F>>(
      [&g](const ArgOf<T>& x) { return MaybeApply<F, B>{platform::Left(FB(g(x)))}; }, t);
}

}  // namespace Data::Functor::Bind::Class
