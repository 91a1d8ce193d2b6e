// platform/Classes.hpp — classes over type constructors: Functor, Applicative,
// Monad (with its constant-stack loop), MonadFail, Alternative and MonadPlus.
//
// A type constructor is a tag type whose member alias template `ap` applies it
// (`ap2` for a two-argument constructor); a partly applied constructor fixes
// its leading arguments in the tag's own template parameters:
//
//   struct MaybeF { template <class A> using ap = std::optional<A>; };
//   template <class E> struct EitherF { template <class A> using ap = Either<E, A>; };
//
// A class is a traits template over the tag (`Functor<F>`); an instance is a
// specialisation with static member functions, and a concept per class
// (`IsFunctor<F>`, `IsMonad<F>`, ...) checks that the instance exists,
// superclasses included. `TyCon<X>` maps a value's type back to its tag, so
// the free functions find the instance from their argument; where the type
// shows only in the result, the tag is given: `pure<MaybeF>(1)`,
// `empty<ListF, int>()`.
//
//   fmap([](int x) { return x + 1; }, std::optional<int>(2));           // 3
//   apply(std::vector<Fn>{f, g}, std::vector<int>{1, 2});                 // f1 f2 g1 g2
//   bind(std::optional<int>(4), [](int x) { return half(x); });
//
// How a later library declares a class of its own, or gives instances:
//
//   // 1. a class: a traits template, a concept that names its superclasses,
//   //    a mixin of default methods calling only the instance's own methods.
//   template <class F> struct Extend;                       // no primary definition
//   template <class F> concept IsExtend = IsFunctor<F> && requires(...) { Extend<F>::duplicated(...); };
//   template <class F> struct ExtendDefaults { template <class X> static auto duplicated(const X& w) {...} };
//
//   // 2. an instance for a tag of this library, or for a tag of its own:
//   template <> struct Extend<platform::ListF> : ExtendDefaults<platform::ListF> {...};
//   struct TreeF { template <class A> using ap = Tree<A>; };
//   template <class A> struct platform::TyConOf<Tree<A>> { using type = TreeF; using arg = A; };
//   template <> struct platform::Functor<TreeF> : platform::FunctorDefaults<TreeF> {
//     template <class Fn, class A> static auto fmap(Fn&& f, const Tree<A>& t) {...}
//   };
//
// An instance with a context is a constrained partial specialisation
// (`template <class C> requires IsMonoid<C> struct Applicative<ConstF<C>>`).
//
// The monad loop. Besides `pure` and `bind`, every monad gives
//   loop(step, seed)   with  step : A -> M<Step<A, B>>
// which runs step on the seed, and again on every `Left` (continue with this
// value) it yields, until a `Right` (the result): the served language's
// recursion `go a = step a >>= either go pure` written as an iteration. Each
// instance runs it in constant stack whatever the number of iterations, so
// stream consumers and long traversals use it instead of nested binds (whose
// depth would be that of the C++ call stack). The list monad explores the
// continuations depth first, keeping the order of the recursive definition.
//
// Values are plain copies (std::optional, std::vector, ...); functions are
// taken by reference and called, never stored, except by the lazy instances
// (State, the parser) which keep them in shared immutable closures.
// Thread-safety: all operations are pure; concurrent use of shared values is safe.
#pragma once

#include <platform/Semigroup.hpp>
#include <platform/Values.hpp>

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// ---- tags and the reverse map ------------------------------------------------

// The orders of Identity and Const are written out, not defaulted: a
// defaulted `auto` operator<=> has its type deduced as soon as the class is
// instantiated (clang does so), which compares the member's type there and
// then, while a bind over Identity instantiates Identity<T> for types that
// have no order.

/// The identity functor's values.
template <class A>
struct Identity {
  A runIdentity;
  friend bool operator==(const Identity&, const Identity&) = default;
  friend auto operator<=>(const Identity& x, const Identity& y)
    requires requires(const A& a) { a <=> a; }
  {
    return x.runIdentity <=> y.runIdentity;
  }
};
/// A functor that keeps a C and ignores its element type.
template <class C, class A>
struct Const {
  C getConst;
  friend bool operator==(const Const&, const Const&) = default;
  friend auto operator<=>(const Const& x, const Const& y)
    requires requires(const C& c) { c <=> c; }
  {
    return x.getConst <=> y.getConst;
  }
};

struct MaybeF {
  template <class A>
  using ap = std::optional<A>;
};
template <class E>
struct EitherF {
  template <class A>
  using ap = Either<E, A>;
};
struct ListF {
  template <class A>
  using ap = std::vector<A>;
};
struct NonEmptyF {
  template <class A>
  using ap = NonEmpty<A>;
};
struct IdentityF {
  template <class A>
  using ap = Identity<A>;
};
template <class C>
struct ConstF {
  template <class A>
  using ap = Const<C, A>;
};
/// Two-argument constructors.
struct EitherF2 {
  template <class A, class B>
  using ap2 = Either<A, B>;
};
struct PairF2 {
  template <class A, class B>
  using ap2 = std::pair<A, B>;
};
/// Const as a two-argument constructor: the kept value's type first.
struct ConstF2 {
  template <class A, class B>
  using ap2 = Const<A, B>;
};

/// Specialise for each type constructor: `type` is its tag, `arg` the last argument.
template <class T>
struct TyConOf;
template <class A>
struct TyConOf<std::optional<A>> {
  using type = MaybeF;
  using arg = A;
};
template <class E, class A>
struct TyConOf<Either<E, A>> {
  using type = EitherF<E>;
  using arg = A;
};
template <class A>
struct TyConOf<std::vector<A>> {
  using type = ListF;
  using arg = A;
};
template <class A>
struct TyConOf<NonEmpty<A>> {
  using type = NonEmptyF;
  using arg = A;
};
template <class A>
struct TyConOf<Identity<A>> {
  using type = IdentityF;
  using arg = A;
};
template <class C, class A>
struct TyConOf<Const<C, A>> {
  using type = ConstF<C>;
  using arg = A;
};

/// The tag of a value's type, and the argument it is applied to.
template <class X>
using TyCon = typename TyConOf<std::remove_cvref_t<X>>::type;
template <class X>
using ArgOf = typename TyConOf<std::remove_cvref_t<X>>::arg;
template <class F, class A>
using Ap = typename F::template ap<A>;

/// The loop's step result: `Left` continues with a value, `Right` finishes.
template <class A, class B>
using Step = Either<A, B>;

// ---- the class traits (no primary definitions) --------------------------------

template <class F, class = void>
struct Functor;
template <class F, class = void>
struct Applicative;
template <class F, class = void>
struct Monad;
template <class F, class = void>
struct MonadFail;
template <class F, class = void>
struct Alternative;
template <class F, class = void>
struct MonadPlus;

namespace detail {
struct ProbeA {};
struct ProbeB {};
struct ProbeFn {
  ProbeB operator()(const ProbeA&) const { return {}; }
};
template <class F>
struct ProbeK {
  Ap<F, ProbeB> operator()(const ProbeA&) const;
};
template <class F>
struct ProbeStep {
  Ap<F, Step<ProbeA, ProbeB>> operator()(const ProbeA&) const;
};
template <class F>
struct ProbeA2 {
  ProbeB operator()(const ProbeA&, const ProbeA&) const { return {}; }
};
}  // namespace detail

template <class F>
concept IsFunctor = requires(const Ap<F, detail::ProbeA>& x, detail::ProbeFn f) {
  { Functor<F>::fmap(f, x) } -> std::same_as<Ap<F, detail::ProbeB>>;
  { Functor<F>::replace(detail::ProbeB{}, x) } -> std::same_as<Ap<F, detail::ProbeB>>;
};
template <class F>
concept IsApplicative =
    IsFunctor<F> && requires(const Ap<F, detail::ProbeA>& x, const Ap<F, detail::ProbeFn>& ff,
                             detail::ProbeA2<F> g) {
      { Applicative<F>::pure(detail::ProbeA{}) } -> std::same_as<Ap<F, detail::ProbeA>>;
      { Applicative<F>::apply(ff, x) } -> std::same_as<Ap<F, detail::ProbeB>>;
      { Applicative<F>::liftA2(g, x, x) } -> std::same_as<Ap<F, detail::ProbeB>>;
    };
template <class F>
concept IsMonad = IsApplicative<F> && requires(const Ap<F, detail::ProbeA>& m, detail::ProbeK<F> k,
                                               detail::ProbeStep<F> s) {
  { Monad<F>::bind(m, k) } -> std::same_as<Ap<F, detail::ProbeB>>;
  { Monad<F>::loop(s, detail::ProbeA{}) } -> std::same_as<Ap<F, detail::ProbeB>>;
};
template <class F>
concept IsMonadFail = IsMonad<F> && requires(const std::string& s) {
  { MonadFail<F>::template fail<detail::ProbeA>(s) } -> std::same_as<Ap<F, detail::ProbeA>>;
};
template <class F>
concept IsAlternative = IsApplicative<F> && requires(const Ap<F, detail::ProbeA>& x) {
  { Alternative<F>::template empty<detail::ProbeA>() } -> std::same_as<Ap<F, detail::ProbeA>>;
  { Alternative<F>::alt(x, x) } -> std::same_as<Ap<F, detail::ProbeA>>;
};
template <class F>
concept IsMonadPlus = IsMonad<F> && IsAlternative<F> && requires(const Ap<F, detail::ProbeA>& x) {
  { MonadPlus<F>::template mzero<detail::ProbeA>() } -> std::same_as<Ap<F, detail::ProbeA>>;
  { MonadPlus<F>::mplus(x, x) } -> std::same_as<Ap<F, detail::ProbeA>>;
};

/// When a monad's bind calls its continuation: `AtOnce` (the value is at
/// hand: Maybe, lists, Either), `Later` (the value runs afterwards: functions
/// of an input, IO, and the transformers over them) or `Unknown`, the
/// default, where code that depends on it finds out at run time. A monad's
/// header states it only where its type decides it; a transformer that binds
/// through its inner monad takes the inner monad's. Code that asks (`some`
/// and `many`, platform/SomeMany.hpp) compiles only the way the timing takes.
enum class BindTiming { Unknown, AtOnce, Later };
template <class F>
struct BindTimingOf {
  static constexpr BindTiming value = BindTiming::Unknown;
};
struct BindsAtOnce {
  static constexpr BindTiming value = BindTiming::AtOnce;
};
struct BindsLater {
  static constexpr BindTiming value = BindTiming::Later;
};
template <>
struct BindTimingOf<MaybeF> : BindsAtOnce {};
template <class E>
struct BindTimingOf<EitherF<E>> : BindsAtOnce {};
template <>
struct BindTimingOf<ListF> : BindsAtOnce {};
template <>
struct BindTimingOf<NonEmptyF> : BindsAtOnce {};
template <>
struct BindTimingOf<IdentityF> : BindsAtOnce {};

// ---- default methods, one mixin per class ----------------------------------------

template <class F>
struct FunctorDefaults {
  /// `<$`: every element replaced by b.
  template <class B, class X>
  static auto replace(const B& b, const X& x) {
    return Functor<F>::fmap([b](const auto&) { return b; }, x);
  }
};

/// An instance gives `pure` and one of `apply` or `liftA2`.
template <class F>
struct ApplicativeDefaults {
  template <class FF, class X>
  static auto apply(const FF& ff, const X& x) {
    return Applicative<F>::liftA2([](const auto& f, const auto& a) { return f(a); }, ff, x);
  }
  template <class Fn, class X, class Y>
  static auto liftA2(Fn&& f, const X& x, const Y& y) {
    // The partial applications may run after this call returns (an action, a function), so
    // they share one copy of f rather than refer to the argument.
    auto fn = std::make_shared<const std::decay_t<Fn>>(std::forward<Fn>(f));
    auto curried = Functor<F>::fmap(
        [fn](const ArgOf<X>& a) {
          return [fn, a](const ArgOf<Y>& b) { return (*fn)(a, b); };
        },
        x);
    return Applicative<F>::apply(curried, y);
  }
  /// `*>`: both effects, the second's results.
  template <class X, class Y>
  static auto then(const X& x, const Y& y) {
    return Applicative<F>::liftA2([](const auto&, const auto& b) { return b; }, x, y);
  }
  /// `<*`: both effects, the first's results.
  template <class X, class Y>
  static auto keepLeft(const X& x, const Y& y) {
    return Applicative<F>::liftA2([](const auto& a, const auto&) { return a; }, x, y);
  }
};

template <class F>
struct MonadDefaults {
  /// `join`: one layer of the monad removed.
  template <class MM>
  static auto join(const MM& mm) {
    return Monad<F>::bind(mm, [](const auto& m) { return m; });
  }
};

template <class F>
struct MonadPlusDefaults {
  template <class A>
  static Ap<F, A> mzero() {
    return Alternative<F>::template empty<A>();
  }
  template <class X>
  static X mplus(const X& a, const X& b) {
    return Alternative<F>::alt(a, b);
  }
};

// ---- the free functions ------------------------------------------------------------

template <class Fn, class X>
  requires IsFunctor<TyCon<X>>
auto fmap(Fn&& f, const X& x) {
  return Functor<TyCon<X>>::fmap(std::forward<Fn>(f), x);
}
/// `<$`.
template <class B, class X>
  requires IsFunctor<TyCon<X>>
auto replace(const B& b, const X& x) {
  return Functor<TyCon<X>>::replace(b, x);
}
template <class F, class A>
  requires IsApplicative<F>
Ap<F, std::decay_t<A>> pure(A&& a) {
  return Applicative<F>::pure(std::decay_t<A>(std::forward<A>(a)));
}
/// `<*>`.
template <class FF, class X>
  requires IsApplicative<TyCon<X>>
auto apply(const FF& ff, const X& x) {
  return Applicative<TyCon<X>>::apply(ff, x);
}
template <class Fn, class X, class Y>
  requires IsApplicative<TyCon<X>>
auto liftA2(Fn&& f, const X& x, const Y& y) {
  return Applicative<TyCon<X>>::liftA2(std::forward<Fn>(f), x, y);
}
/// `*>` (and `>>`).
template <class X, class Y>
  requires IsApplicative<TyCon<X>>
auto then(const X& x, const Y& y) {
  return Applicative<TyCon<X>>::then(x, y);
}
/// `<*`.
template <class X, class Y>
  requires IsApplicative<TyCon<X>>
auto keepLeft(const X& x, const Y& y) {
  return Applicative<TyCon<X>>::keepLeft(x, y);
}
/// `>>=`.
template <class X, class K>
  requires IsMonad<TyCon<X>>
auto bind(const X& m, K&& k) {
  return Monad<TyCon<X>>::bind(m, std::forward<K>(k));
}
/// `return`.
template <class F, class A>
  requires IsMonad<F>
Ap<F, std::decay_t<A>> return_(A&& a) {
  return Applicative<F>::pure(std::decay_t<A>(std::forward<A>(a)));
}
template <class MM>
  requires IsMonad<TyCon<MM>>
auto join(const MM& mm) {
  return Monad<TyCon<MM>>::join(mm);
}
/// The monad loop: step on the seed, again on each `Left`, until a `Right`.
template <class StepFn, class A>
  requires IsMonad<TyCon<std::invoke_result_t<StepFn&, const A&>>>
auto loop(StepFn&& step, A seed) {
  using F = TyCon<std::invoke_result_t<StepFn&, const A&>>;
  return Monad<F>::loop(std::forward<StepFn>(step), std::move(seed));
}
template <class F, class A>
  requires IsMonadFail<F>
Ap<F, A> fail(const std::string& text) {
  return MonadFail<F>::template fail<A>(text);
}
template <class F, class A>
  requires IsAlternative<F>
Ap<F, A> empty() {
  return Alternative<F>::template empty<A>();
}
/// `<|>`.
template <class X>
  requires IsAlternative<TyCon<X>>
X alt(const X& a, const X& b) {
  return Alternative<TyCon<X>>::alt(a, b);
}
template <class F, class A>
  requires IsMonadPlus<F>
Ap<F, A> mzero() {
  return MonadPlus<F>::template mzero<A>();
}
template <class X>
  requires IsMonadPlus<TyCon<X>>
X mplus(const X& a, const X& b) {
  return MonadPlus<TyCon<X>>::mplus(a, b);
}

// ---- optional values: the first absence stops everything -------------------------

template <>
struct Functor<MaybeF> : FunctorDefaults<MaybeF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const std::optional<A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return x ? std::optional<B>(f(*x)) : std::optional<B>();
  }
};
template <>
struct Applicative<MaybeF> : ApplicativeDefaults<MaybeF> {
  template <class A>
  static std::optional<A> pure(A a) {
    return std::optional<A>(std::move(a));
  }
  template <class FF, class A>
  static auto apply(const std::optional<FF>& ff, const std::optional<A>& x) {
    using B = std::decay_t<std::invoke_result_t<const FF&, const A&>>;
    return ff && x ? std::optional<B>((*ff)(*x)) : std::optional<B>();
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const std::optional<A>& x, const std::optional<C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    return x && y ? std::optional<B>(f(*x, *y)) : std::optional<B>();
  }
};
template <>
struct Monad<MaybeF> : MonadDefaults<MaybeF> {
  template <class A, class K>
  static auto bind(const std::optional<A>& m, K&& k) {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    return m ? R(k(*m)) : R();
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;  // optional<Step<A, B>>
    using B = std::decay_t<decltype(std::declval<R&>()->right())>;
    for (;;) {
      R r = step(a);
      if (!r) return std::optional<B>();
      if (r->isRight()) return std::optional<B>(std::move(r->right()));
      a = std::move(r->left());
    }
  }
};
template <>
struct MonadFail<MaybeF> {
  template <class A>
  static std::optional<A> fail(const std::string&) {
    return std::nullopt;
  }
};
template <>
struct Alternative<MaybeF> {
  template <class A>
  static std::optional<A> empty() {
    return std::nullopt;
  }
  template <class A>
  static std::optional<A> alt(const std::optional<A>& a, const std::optional<A>& b) {
    return a ? a : b;
  }
};
template <>
struct MonadPlus<MaybeF> : MonadPlusDefaults<MaybeF> {};

// ---- Either with its left type fixed: the first Left stops everything ---------------

template <class E>
struct Functor<EitherF<E>> : FunctorDefaults<EitherF<E>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Either<E, A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return x.isRight() ? Either<E, B>(Right(f(x.right()))) : Either<E, B>(Left(x.left()));
  }
};
template <class E>
struct Applicative<EitherF<E>> : ApplicativeDefaults<EitherF<E>> {
  template <class A>
  static Either<E, A> pure(A a) {
    return Right(std::move(a));
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Either<E, A>& x, const Either<E, C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    if (x.isLeft()) return Either<E, B>(Left(x.left()));
    if (y.isLeft()) return Either<E, B>(Left(y.left()));
    return Either<E, B>(Right(f(x.right(), y.right())));
  }
};
template <class E>
struct Monad<EitherF<E>> : MonadDefaults<EitherF<E>> {
  template <class A, class K>
  static auto bind(const Either<E, A>& m, K&& k) {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    return m.isRight() ? R(k(m.right())) : R(Left(m.left()));
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;  // Either<E, Step<A, B>>
    using B = std::decay_t<decltype(std::declval<R&>().right().right())>;
    for (;;) {
      R r = step(a);
      if (r.isLeft()) return Either<E, B>(Left(std::move(r.left())));
      if (r.right().isRight()) return Either<E, B>(Right(std::move(r.right().right())));
      a = std::move(r.right().left());
    }
  }
};

// ---- lists: every combination, in order ------------------------------------------------

namespace detail {
/// The list monad's loop: continuations explored depth first, in order.
template <class B, class StepFn, class A>
std::vector<B> listLoop(StepFn& step, A seed) {
  std::vector<B> out;
  std::vector<Step<A, B>> pending;
  auto push = [&pending](auto&& results) {
    for (std::size_t i = results.size(); i-- > 0;) pending.push_back(std::move(results[i]));
  };
  push(step(seed));
  while (!pending.empty()) {
    Step<A, B> s = std::move(pending.back());
    pending.pop_back();
    if (s.isRight())
      out.push_back(std::move(s.right()));
    else
      push(step(s.left()));
  }
  return out;
}
}  // namespace detail

template <>
struct Functor<ListF> : FunctorDefaults<ListF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const std::vector<A>& xs) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    std::vector<B> out;
    out.reserve(xs.size());
    for (const A& x : xs) out.push_back(f(x));
    return out;
  }
};
template <>
struct Applicative<ListF> : ApplicativeDefaults<ListF> {
  template <class A>
  static std::vector<A> pure(A a) {
    std::vector<A> v;
    v.push_back(std::move(a));
    return v;
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const std::vector<A>& xs, const std::vector<C>& ys) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    std::vector<B> out;
    out.reserve(xs.size() * ys.size());
    for (const A& x : xs)
      for (const C& y : ys) out.push_back(f(x, y));
    return out;
  }
};
template <>
struct Monad<ListF> : MonadDefaults<ListF> {
  template <class A, class K>
  static auto bind(const std::vector<A>& m, K&& k) {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    R out;
    for (const A& x : m) {
      R got = k(x);
      out.insert(out.end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
    }
    return out;
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<R&>()[0].right())>;
    return detail::listLoop<B>(step, std::move(a));
  }
};
template <>
struct MonadFail<ListF> {
  template <class A>
  static std::vector<A> fail(const std::string&) {
    return {};
  }
};
template <>
struct Alternative<ListF> {
  template <class A>
  static std::vector<A> empty() {
    return {};
  }
  template <class A>
  static std::vector<A> alt(const std::vector<A>& a, const std::vector<A>& b) {
    return Semigroup<std::vector<A>>::combine(a, b);
  }
};
template <>
struct MonadPlus<ListF> : MonadPlusDefaults<ListF> {};

// ---- non-empty lists -----------------------------------------------------------------------

namespace detail {
template <class A>
NonEmpty<A> fromVector(std::vector<A>&& v) {
  const SharedVector<A> all(std::move(v));  // the tail shares the array, no element moved
  return NonEmpty<A>{all[0], all.slice(1)};
}
}  // namespace detail

template <>
struct Functor<NonEmptyF> : FunctorDefaults<NonEmptyF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const NonEmpty<A>& xs) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    NonEmpty<B> out{f(xs.head), {}};
    out.tail.reserve(xs.tail.size());
    for (const A& x : xs.tail) out.tail.push_back(f(x));
    return out;
  }
};
template <>
struct Applicative<NonEmptyF> : ApplicativeDefaults<NonEmptyF> {
  template <class A>
  static NonEmpty<A> pure(A a) {
    return NonEmpty<A>{std::move(a), {}};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const NonEmpty<A>& xs, const NonEmpty<C>& ys) {
    return detail::fromVector(Applicative<ListF>::liftA2(f, xs.toVector(), ys.toVector()));
  }
};
template <>
struct Monad<NonEmptyF> : MonadDefaults<NonEmptyF> {
  template <class A, class K>
  static auto bind(const NonEmpty<A>& m, K&& k) {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    R out = k(m.head);
    for (const A& x : m.tail) {
      R got = k(x);
      out.tail.push_back(std::move(got.head));
      out.tail.append_range(std::as_const(got.tail));
    }
    return out;
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<R&>().head.right())>;
    auto asList = [&step](const A& x) { return step(x).toVector(); };
    return detail::fromVector(detail::listLoop<B>(asList, std::move(a)));
  }
};
template <class A>
struct Semigroup<NonEmpty<A>> : SemigroupDefaults<NonEmpty<A>> {
  static NonEmpty<A> combine(const NonEmpty<A>& a, const NonEmpty<A>& b) {
    NonEmpty<A> out = a;
    out.tail.push_back(b.head);
    out.tail.append_range(b.tail);
    return out;
  }
  /// One pass for the whole result.
  static NonEmpty<A> sconcat(const NonEmpty<NonEmpty<A>>& xs) {
    NonEmpty<A> out = xs.head;
    for (const NonEmpty<A>& x : xs.tail) {
      out.tail.push_back(x.head);
      out.tail.append_range(x.tail);
    }
    return out;
  }
};

// ---- identity and constant ------------------------------------------------------------------

template <>
struct Functor<IdentityF> : FunctorDefaults<IdentityF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Identity<A>& x) {
    return Identity<std::decay_t<std::invoke_result_t<Fn&, const A&>>>{f(x.runIdentity)};
  }
};
template <>
struct Applicative<IdentityF> : ApplicativeDefaults<IdentityF> {
  template <class A>
  static Identity<A> pure(A a) {
    return {std::move(a)};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Identity<A>& x, const Identity<C>& y) {
    return Identity<std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>>{
        f(x.runIdentity, y.runIdentity)};
  }
};
template <>
struct Monad<IdentityF> : MonadDefaults<IdentityF> {
  template <class A, class K>
  static auto bind(const Identity<A>& m, K&& k) {
    return k(m.runIdentity);
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<R&>().runIdentity.right())>;
    for (;;) {
      R r = step(a);
      if (r.runIdentity.isRight()) return Identity<B>{std::move(r.runIdentity.right())};
      a = std::move(r.runIdentity.left());
    }
  }
};

template <class C>
struct Functor<ConstF<C>> : FunctorDefaults<ConstF<C>> {
  template <class Fn, class A>
  static auto fmap(Fn&&, const Const<C, A>& x) {
    return Const<C, std::decay_t<std::invoke_result_t<Fn&, const A&>>>{x.getConst};
  }
};
/// Accumulates the monoid C; the element type is a phantom.
template <class C>
struct Applicative<ConstF<C>, std::enable_if_t<IsMonoid<C>>> : ApplicativeDefaults<ConstF<C>> {
  template <class A>
  static Const<C, A> pure(A) {
    return {Monoid<C>::mempty()};
  }
  template <class Fn, class A, class D>
  static auto liftA2(Fn&&, const Const<C, A>& x, const Const<C, D>& y) {
    return Const<C, std::decay_t<std::invoke_result_t<Fn&, const A&, const D&>>>{
        Semigroup<C>::combine(x.getConst, y.getConst)};
  }
};

}  // namespace platform
