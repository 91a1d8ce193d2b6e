// Data/Functor/Bind/Class.hpp — application and sequencing without a unit:
// the classes `Apply` (`ap`, the served language's `<.>`, with `apRight`
// `.>`, `apLeft` `<.` and `liftF2`) and `Bind` (`bind` `>>-`, `join`), with
// their instances for the platform's base types.
//
// `Apply` is the platform's `Applicative` without `pure`, and `Bind` its
// `Monad` without `return`, so types with no unit can be instances: keyed
// maps (application intersects the keys), non-empty structures, pairs and
// constants over a semigroup, complex numbers. Both are traits over the
// platform class framework's tags (platform/Classes.hpp), with the
// platform's `Functor<F>` as superclass of `Apply<F>` and `Apply<F>` as
// superclass of `Bind<F>`; the concepts `IsApply<F>` and `IsBind<F>` check
// the instance and its superclasses.
//
//   namespace C = Data::Functor::Bind::Class;
//   C::liftF2([](int a, int b) { return a + b; }, std::optional<int>(1), std::optional<int>(2));  // 3
//   C::bind(std::vector<int>{1, 2}, [](int x) { return std::vector<int>{x, 10 * x}; });       // 1 10 2 20
//   C::apRight(platform::Complex<int>{1, 2}, platform::Complex<int>{3, 4});                 // 3 :+ 4
//
// Writing an instance: inherit the defaults and give at least one of `ap`
// and `liftF2`, and at least one of `bind` and `join`:
//
//   template <> struct C::Apply<MyF> : C::ApplyDefaults<MyF> {
//     template <class Fn, class A, class B> static auto liftF2(Fn&& f, const My<A>& a, const My<B>& b) {...}
//   };
//   template <> struct C::Bind<MyF> : C::BindDefaults<MyF> {
//     template <class A, class K> static auto bind(const My<A>& m, K&& k) {...}
//   };
//
// The defaults of each pair are defined through each other and deduce their
// result types from each other, so an instance that gives neither member of
// a pair does not compile: the loop is caught at compile time, never run.
// Every default goes through the instance's own operations (`ap`,
// `bind`) and the platform `fmap` of the tag, never through an operation
// of an underlying type with the same name.
//
// The instances of this header: the one-field wrappers `Identity`, `Dual`,
// `Sum`, `Product`, `Min`, `Max`, the semigroups `First` and `Last`, `Down`,
// optional values and the optional `monoid::First`/`monoid::Last`, `IO`,
// lists, functions from a fixed type, `Proxy`, `Tagged`, `ZipList` (Apply
// only), `Either`, pairs over a semigroup, `Const` and `Constant` over a
// semigroup (Apply only) and `Complex`. Their sibling headers give the rest:
// Class/Containers.hpp (`Map`, `IntMap`, `Seq`, `Tree`, `NonEmpty`),
// Class/HashMap.hpp (hollin's `HashMap`), Class/Q.hpp (quillet's `Q`),
// Class/Generic.hpp (the generic representation blocks and the monoid
// wrapper `Alt`), Class/Wrapped.hpp (`WrappedApplicative`, `MaybeApply`).
// Data/Functor/Apply.hpp includes all of them.
//
// Strictness: the suite is strict, so every operand is built before a call;
// what an instance "does not evaluate" it simply does not look at (a
// `Left` first operand makes `ap` ignore the second, `Const`'s `liftF2`
// never calls its function, `Proxy` looks at nothing). Where a `Left` or a
// constant is "the argument itself" and the result's type differs from the
// argument's, it is a copy of the argument's value in the result's type.
//
// Word names of the operators (docs/names.md): `<.>` ap, `.>` apRight, `<.`
// apLeft, `>>-` bind. Call the free functions qualified: the platform's
// `bind` and `join` have the same names and would be found as well.
//
// Thread-safety: all operations are pure; functions handed in are copied
// into the closures of lazy results (IO, functions) and called, never
// stored, by the others.
#pragma once

#include <platform/Arrow.hpp>
#include <platform/Bifunctor.hpp>
#include <platform/Classes.hpp>
#include <platform/IO.hpp>
#include <platform/Num.hpp>
#include <platform/Wrappers.hpp>
#include <platform/combinators/Constant.hpp>
#include <platform/combinators/ZipList.hpp>
#include <varnis/export.hpp>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Data::Functor::Bind::Class {

using platform::Ap;
using platform::ArgOf;
using platform::TyCon;

template <class F, class = void>
struct Apply;
template <class F, class = void>
struct Bind;

namespace detail {
using platform::detail::ProbeA;
using platform::detail::ProbeA2;
using platform::detail::ProbeB;
using platform::detail::ProbeFn;
using platform::detail::ProbeK;

/// The element type a callable gives for an element.
template <class Fn, class... A>
using Res = std::decay_t<std::invoke_result_t<Fn&, const A&...>>;
}  // namespace detail

template <class F>
concept IsApply = platform::IsFunctor<F> &&
                  requires(const Ap<F, detail::ProbeA>& x, const Ap<F, detail::ProbeB>& y,
                           const Ap<F, detail::ProbeFn>& ff, detail::ProbeA2<F> g) {
                    { Apply<F>::ap(ff, x) } -> std::same_as<Ap<F, detail::ProbeB>>;
                    { Apply<F>::apRight(x, y) } -> std::same_as<Ap<F, detail::ProbeB>>;
                    { Apply<F>::apLeft(x, y) } -> std::same_as<Ap<F, detail::ProbeA>>;
                    { Apply<F>::liftF2(g, x, x) } -> std::same_as<Ap<F, detail::ProbeB>>;
                  };
template <class F>
concept IsBind = IsApply<F> && requires(const Ap<F, detail::ProbeA>& m, const Ap<F, Ap<F, detail::ProbeA>>& mm,
                                        detail::ProbeK<F> k) {
  { Bind<F>::bind(m, k) } -> std::same_as<Ap<F, detail::ProbeB>>;
  { Bind<F>::join(mm) } -> std::same_as<Ap<F, detail::ProbeA>>;
};

// ---- the defaults --------------------------------------------------------------------------------

namespace detail {
// The functions the defaults put inside a structure: plain objects, copyable
// and assignable (a container may assign its elements), sharing the
// combining function rather than copying it into every element.
struct IdFn {
  template <class Y>
  Y operator()(const Y& y) const {
    return y;
  }
};
template <class X>
struct ConstFn {
  X x;
  template <class Y>
  X operator()(const Y&) const {
    return x;
  }
};
template <class Fn, class X>
struct Partial {
  std::shared_ptr<const Fn> f;
  X x;
  template <class Y>
  auto operator()(const Y& y) const {
    return (*f)(x, y);
  }
};
template <class Fn>
struct Curry {
  std::shared_ptr<const Fn> f;
  template <class X>
  Partial<Fn, X> operator()(const X& x) const {
    return {f, x};
  }
};
template <class Fn>
Curry<std::decay_t<Fn>> curry(Fn&& f) {
  return {std::make_shared<const std::decay_t<Fn>>(std::forward<Fn>(f))};
}
struct ToIdFn {
  template <class X>
  IdFn operator()(const X&) const {
    return {};
  }
};
struct ToConstFn {
  template <class X>
  ConstFn<X> operator()(const X& x) const {
    return {x};
  }
};
/// Applies its argument to x.
template <class X>
struct ApplyTo {
  X x;
  template <class G>
  auto operator()(const G& g) const {
    return g(x);
  }
};
struct ApplyFn {
  template <class G, class X>
  auto operator()(const G& g, const X& x) const {
    return g(x);
  }
};
}  // namespace detail

/// ap = liftF2 id; liftF2 f a b = fmap f a <.> b; a .> b = fmap (const id) a <.> b;
/// a <. b = fmap const a <.> b.
template <class F>
struct ApplyDefaults {
  template <class FF, class X>
  static auto ap(const FF& ff, const X& x) {
    return Apply<F>::liftF2(detail::ApplyFn{}, ff, x);
  }
  template <class Fn, class X, class Y>
  static auto liftF2(Fn&& f, const X& a, const Y& b) {
    return Apply<F>::ap(platform::Functor<F>::fmap(detail::curry(std::forward<Fn>(f)), a), b);
  }
  template <class X, class Y>
  static auto apRight(const X& a, const Y& b) {
    return Apply<F>::ap(platform::Functor<F>::fmap(detail::ToIdFn{}, a), b);
  }
  template <class X, class Y>
  static auto apLeft(const X& a, const Y& b) {
    return Apply<F>::ap(platform::Functor<F>::fmap(detail::ToConstFn{}, a), b);
  }
};

/// bind m k = join (fmap k m); join m = m >>- id.
template <class F>
struct BindDefaults {
  template <class X, class K>
  static auto bind(const X& m, K&& k) {
    return Bind<F>::join(platform::Functor<F>::fmap(std::forward<K>(k), m));
  }
  template <class MM>
  static auto join(const MM& mm) {
    return Bind<F>::bind(mm, [](const auto& m) { return m; });
  }
};

// ---- the class operations ----------------------------------------------------------------------

/// `<.>`: the functions of ff applied to the values of x.
template <class FF, class X>
  requires IsApply<TyCon<X>>
auto ap(const FF& ff, const X& x) {
  return Apply<TyCon<X>>::ap(ff, x);
}
/// `.>`: both structures, the second's values.
template <class X, class Y>
  requires IsApply<TyCon<X>>
auto apRight(const X& a, const Y& b) {
  return Apply<TyCon<X>>::apRight(a, b);
}
/// `<.`: both structures, the first's values.
template <class X, class Y>
  requires IsApply<TyCon<X>>
auto apLeft(const X& a, const Y& b) {
  return Apply<TyCon<X>>::apLeft(a, b);
}
template <class Fn, class X, class Y>
  requires IsApply<TyCon<X>>
auto liftF2(Fn&& f, const X& a, const Y& b) {
  return Apply<TyCon<X>>::liftF2(std::forward<Fn>(f), a, b);
}
/// `>>-`.
template <class X, class K>
  requires IsBind<TyCon<X>>
auto bind(const X& m, K&& k) {
  return Bind<TyCon<X>>::bind(m, std::forward<K>(k));
}
template <class MM>
  requires IsBind<TyCon<MM>>
auto join(const MM& mm) {
  return Bind<TyCon<MM>>::join(mm);
}

/// `<&>`: fmap with its arguments exchanged; any Functor.
template <class X, class Fn>
  requires platform::IsFunctor<TyCon<X>>
auto returning(const X& x, Fn&& f) {
  return platform::Functor<TyCon<X>>::fmap(std::forward<Fn>(f), x);
}
/// A `<.>` for any Bind: each function of fs (first value's effects first)
/// mapped over xs.
template <class FF, class X>
  requires IsBind<TyCon<X>>
auto apDefault(const FF& fs, const X& xs) {
  using F = TyCon<X>;
  return Bind<F>::bind(fs, [xs](const auto& g) { return platform::Functor<F>::fmap(g, xs); });
}

// ---- instances through the platform's Applicative and Monad ---------------------------------------

namespace detail {
/// The platform's `<*>`, `*>`, `<*`; liftF2 the class default.
template <class F>
struct ApplyViaApply : ApplyDefaults<F> {
  template <class FF, class X>
  static auto ap(const FF& ff, const X& x) {
    return platform::Applicative<F>::apply(ff, x);
  }
  template <class X, class Y>
  static auto apRight(const X& a, const Y& b) {
    return platform::Applicative<F>::then(a, b);
  }
  template <class X, class Y>
  static auto apLeft(const X& a, const Y& b) {
    return platform::Applicative<F>::keepLeft(a, b);
  }
};
/// `<.>`, `.>`, `<.` and `liftF2` are the platform's `<*>`, `*>`, `<*`, `liftA2`.
template <class F>
struct ApplyViaApplicative : ApplyViaApply<F> {
  template <class Fn, class X, class Y>
  static auto liftF2(Fn&& f, const X& a, const Y& b) {
    return platform::Applicative<F>::liftA2(std::forward<Fn>(f), a, b);
  }
};
/// `>>-` is the platform's `>>=`, `join` its join.
template <class F>
struct BindViaMonad {
  template <class X, class K>
  static auto bind(const X& m, K&& k) {
    return platform::Monad<F>::bind(m, std::forward<K>(k));
  }
  template <class MM>
  static auto join(const MM& mm) {
    return platform::Monad<F>::join(mm);
  }
};

/// The one-field wrappers of this class family (Solo has no instance).
template <template <class> class W>
inline constexpr bool kSemigroupWrapper = !std::is_same_v<W<int>, platform::Solo<int>>;
}  // namespace detail

template <>
struct Apply<platform::IdentityF> : detail::ApplyViaApplicative<platform::IdentityF> {};
template <>
struct Bind<platform::IdentityF> : detail::BindViaMonad<platform::IdentityF> {};
template <template <class> class W>
  requires detail::kSemigroupWrapper<W>
struct Apply<platform::NewtypeF<W>> : detail::ApplyViaApplicative<platform::NewtypeF<W>> {};
template <template <class> class W>
  requires detail::kSemigroupWrapper<W>
struct Bind<platform::NewtypeF<W>> : detail::BindViaMonad<platform::NewtypeF<W>> {};
/// The platform's `<*>`, `*>`, `<*`, `liftA2`; operands handed to `ap` as
/// rvalues are passed on as such (the function may take over the value).
template <>
struct Apply<platform::MaybeF> : detail::ApplyViaApplicative<platform::MaybeF> {
  template <class FF, class X>
  static auto ap(FF&& ff, X&& x) {
    using B = std::decay_t<decltype((*std::forward<FF>(ff))(*std::forward<X>(x)))>;
    if (!ff || !x) return std::optional<B>();
    return std::optional<B>((*std::forward<FF>(ff))(*std::forward<X>(x)));
  }
};
template <>
struct Bind<platform::MaybeF> : detail::BindViaMonad<platform::MaybeF> {};
/// Runs the first action, then the second.
template <>
struct Apply<platform::IOF> : detail::ApplyViaApplicative<platform::IOF> {};
template <>
struct Bind<platform::IOF> : detail::BindViaMonad<platform::IOF> {};
/// Every combination, the first list's element varying slowest (one nested loop).
template <>
struct Apply<platform::ListF> : detail::ApplyViaApplicative<platform::ListF> {};
template <>
struct Bind<platform::ListF> : detail::BindViaMonad<platform::ListF> {};
/// For an argument r: f (a r) (b r); bind m k r = k (m r) r.
template <class R>
struct Apply<platform::FunctionF<R>> : detail::ApplyViaApplicative<platform::FunctionF<R>> {};
template <class R>
struct Bind<platform::FunctionF<R>> : detail::BindViaMonad<platform::FunctionF<R>> {};
template <>
struct Apply<platform::ProxyF> : detail::ApplyViaApplicative<platform::ProxyF> {};
template <>
struct Bind<platform::ProxyF> : detail::BindViaMonad<platform::ProxyF> {};
template <class S>
struct Apply<platform::TaggedF<S>> : detail::ApplyViaApplicative<platform::TaggedF<S>> {};
template <class S>
struct Bind<platform::TaggedF<S>> : detail::BindViaMonad<platform::TaggedF<S>> {};
/// Position by position, as long as the shorter list; no Bind.
template <>
struct Apply<platform::ZipListF> : detail::ApplyViaApply<platform::ZipListF> {};

// ---- the optional monoids First and Last: those of the optional value -------------------------------

namespace detail {
template <class Tag>
struct OptionalWrapper;
template <>
struct OptionalWrapper<platform::FirstMF> {
  template <class A>
  static const std::optional<A>& get(const platform::monoid::First<A>& x) {
    return x.getFirst;
  }
  template <class A>
  static platform::monoid::First<A> wrap(std::optional<A> x) {
    return {std::move(x)};
  }
};
template <>
struct OptionalWrapper<platform::LastMF> {
  template <class A>
  static const std::optional<A>& get(const platform::monoid::Last<A>& x) {
    return x.getLast;
  }
  template <class A>
  static platform::monoid::Last<A> wrap(std::optional<A> x) {
    return {std::move(x)};
  }
};
template <class Tag>
inline constexpr bool kOptionalMonoid = std::is_same_v<Tag, platform::FirstMF> || std::is_same_v<Tag, platform::LastMF>;
template <class Tag>
using OptionalTag = std::enable_if_t<kOptionalMonoid<Tag>>;
}  // namespace detail

template <class Tag>
struct Apply<Tag, detail::OptionalTag<Tag>> {
  using W = detail::OptionalWrapper<Tag>;
  template <class FF, class X>
  static auto ap(const FF& ff, const X& x) {
    return wrapped(Apply<platform::MaybeF>::ap(W::get(ff), W::get(x)));
  }
  template <class X, class Y>
  static auto apRight(const X& a, const Y& b) {
    return wrapped(Apply<platform::MaybeF>::apRight(W::get(a), W::get(b)));
  }
  template <class X, class Y>
  static auto apLeft(const X& a, const Y& b) {
    return wrapped(Apply<platform::MaybeF>::apLeft(W::get(a), W::get(b)));
  }
  template <class Fn, class X, class Y>
  static auto liftF2(Fn&& f, const X& a, const Y& b) {
    return wrapped(Apply<platform::MaybeF>::liftF2(std::forward<Fn>(f), W::get(a), W::get(b)));
  }
  template <class A>
  static auto wrapped(std::optional<A> x) {
    return W::wrap(std::move(x));
  }
};
template <class Tag>
struct Bind<Tag, detail::OptionalTag<Tag>> : BindDefaults<Tag> {
  using W = detail::OptionalWrapper<Tag>;
  template <class X, class K>
  static auto bind(const X& m, K&& k) {
    using R = std::decay_t<std::invoke_result_t<K&, const ArgOf<X>&>>;
    return W::get(m) ? R(k(*W::get(m))) : R{};
  }
};

// ---- Either: the first Left wins ------------------------------------------------------------------

template <class E>
struct Apply<platform::EitherF<E>> {
  template <class FF, class A>
  static auto ap(const platform::Either<E, FF>& ff, const platform::Either<E, A>& x) {
    using B = detail::Res<FF, A>;
    if (ff.isLeft()) return platform::Either<E, B>(platform::Left(ff.left()));
    if (x.isLeft()) return platform::Either<E, B>(platform::Left(x.left()));
    return platform::Either<E, B>(platform::Right(ff.right()(x.right())));
  }
  template <class A, class B>
  static platform::Either<E, B> apRight(const platform::Either<E, A>& a, const platform::Either<E, B>& b) {
    if (a.isLeft()) return platform::Left(a.left());
    return b;
  }
  template <class A, class B>
  static platform::Either<E, A> apLeft(const platform::Either<E, A>& a, const platform::Either<E, B>& b) {
    if (a.isLeft()) return a;
    if (b.isLeft()) return platform::Left(b.left());
    return a;
  }
  template <class Fn, class A, class B>
  static auto liftF2(Fn&& f, const platform::Either<E, A>& a, const platform::Either<E, B>& b) {
    using C = detail::Res<Fn, A, B>;
    if (a.isLeft()) return platform::Either<E, C>(platform::Left(a.left()));
    if (b.isLeft()) return platform::Either<E, C>(platform::Left(b.left()));
    return platform::Either<E, C>(platform::Right(f(a.right(), b.right())));
  }
};
template <class E>
struct Bind<platform::EitherF<E>> {
  template <class A, class K>
  static auto bind(const platform::Either<E, A>& m, K&& k) {
    using R = detail::Res<K, A>;
    if (m.isLeft()) return R(platform::Left(m.left()));
    return R(k(m.right()));
  }
  template <class A>
  static platform::Either<E, A> join(const platform::Either<E, platform::Either<E, A>>& m) {
    if (m.isLeft()) return platform::Left(m.left());
    return m.right();
  }
};

// ---- pairs over a semigroup: the first components combined, first on the left ------------------------

template <class M>
  requires platform::IsSemigroup<M>
struct Apply<platform::PairF<M>> {
  template <class FF, class A>
  static auto ap(const std::pair<M, FF>& ff, const std::pair<M, A>& x) {
    return std::pair<M, detail::Res<FF, A>>(both(ff, x), ff.second(x.second));
  }
  template <class A, class B>
  static std::pair<M, B> apRight(const std::pair<M, A>& a, const std::pair<M, B>& b) {
    return {both(a, b), b.second};
  }
  template <class A, class B>
  static std::pair<M, A> apLeft(const std::pair<M, A>& a, const std::pair<M, B>& b) {
    return {both(a, b), a.second};
  }
  template <class Fn, class A, class B>
  static auto liftF2(Fn&& f, const std::pair<M, A>& a, const std::pair<M, B>& b) {
    return std::pair<M, detail::Res<Fn, A, B>>(both(a, b), f(a.second, b.second));
  }
  template <class A, class B>
  static M both(const std::pair<M, A>& a, const std::pair<M, B>& b) {
    return platform::Semigroup<M>::combine(a.first, b.first);
  }
};
/// k is applied once; its first component is combined on the right.
template <class M>
  requires platform::IsSemigroup<M>
struct Bind<platform::PairF<M>> {
  template <class A, class K>
  static auto bind(const std::pair<M, A>& p, K&& k) {
    using R = detail::Res<K, A>;
    R image = k(p.second);
    return R(platform::Semigroup<M>::combine(p.first, image.first), std::move(image.second));
  }
  template <class A>
  static std::pair<M, A> join(const std::pair<M, std::pair<M, A>>& p) {
    return {platform::Semigroup<M>::combine(p.first, p.second.first), p.second.second};
  }
};

// ---- constants over a semigroup: the two constants combined, the function never called --------------

namespace detail {
template <class Tag>
struct ConstantWrapper;
template <class C>
struct ConstantWrapper<platform::ConstF<C>> {
  template <class A>
  static const C& get(const platform::Const<C, A>& x) {
    return x.getConst;
  }
  template <class A>
  static platform::Const<C, A> make(C c) {
    return {std::move(c)};
  }
};
template <class C>
struct ConstantWrapper<platform::ConstantF<C>> {
  template <class A>
  static const C& get(const platform::Constant<C, A>& x) {
    return x.getConstant;
  }
  template <class A>
  static platform::Constant<C, A> make(C c) {
    return {std::move(c)};
  }
};
template <class Tag, class = void>
struct IsConstantOverSemigroup : std::false_type {};
template <class C>
struct IsConstantOverSemigroup<platform::ConstF<C>, std::enable_if_t<platform::IsSemigroup<C>>> : std::true_type {};
template <class C>
struct IsConstantOverSemigroup<platform::ConstantF<C>, std::enable_if_t<platform::IsSemigroup<C>>> : std::true_type {};
}  // namespace detail

template <class Tag>
struct Apply<Tag, std::enable_if_t<detail::IsConstantOverSemigroup<Tag>::value>> {
  using W = detail::ConstantWrapper<Tag>;
  template <class FF, class A>
  static auto ap(const Ap<Tag, FF>& a, const Ap<Tag, A>& b) {
    return combined<detail::Res<FF, A>>(a, b);
  }
  template <class A, class B>
  static Ap<Tag, B> apRight(const Ap<Tag, A>& a, const Ap<Tag, B>& b) {
    return combined<B>(a, b);
  }
  template <class A, class B>
  static Ap<Tag, A> apLeft(const Ap<Tag, A>& a, const Ap<Tag, B>& b) {
    return combined<A>(a, b);
  }
  template <class Fn, class A, class B>
  static auto liftF2(Fn&&, const Ap<Tag, A>& a, const Ap<Tag, B>& b) {
    return combined<detail::Res<Fn, A, B>>(a, b);
  }
  template <class R, class X, class Y>
  static Ap<Tag, R> combined(const X& a, const Y& b) {
    using C = std::decay_t<decltype(W::get(a))>;
    return W::template make<R>(platform::Semigroup<C>::combine(W::get(a), W::get(b)));
  }
};

// ---- complex numbers: component by component, the real part first -----------------------------------

template <>
struct Apply<platform::ComplexF> {
  template <class FF, class A>
  static auto ap(const platform::Complex<FF>& ff, const platform::Complex<A>& x) {
    auto re = ff.realPart(x.realPart);
    return platform::Complex<decltype(re)>{std::move(re), ff.imagPart(x.imagPart)};
  }
  template <class A, class B>
  static platform::Complex<B> apRight(const platform::Complex<A>&, const platform::Complex<B>& b) {
    return b;
  }
  template <class A, class B>
  static platform::Complex<A> apLeft(const platform::Complex<A>& a, const platform::Complex<B>&) {
    return a;
  }
  template <class Fn, class A, class B>
  static auto liftF2(Fn&& f, const platform::Complex<A>& a, const platform::Complex<B>& b) {
    auto re = f(a.realPart, b.realPart);
    return platform::Complex<decltype(re)>{std::move(re), f(a.imagPart, b.imagPart)};
  }
};
/// The diagonal: the real part of the real part's image, the imaginary part of the imaginary part's.
template <>
struct Bind<platform::ComplexF> {
  template <class A, class K>
  static auto bind(const platform::Complex<A>& m, K&& k) {
    auto re = k(m.realPart).realPart;
    return platform::Complex<decltype(re)>{std::move(re), k(m.imagPart).imagPart};
  }
  template <class A>
  static platform::Complex<A> join(const platform::Complex<platform::Complex<A>>& m) {
    return {m.realPart.realPart, m.imagPart.imagPart};
  }
};

}  // namespace Data::Functor::Bind::Class
