// platform/Contravariant.hpp — consumers: the classes Contravariant,
// Divisible and Decidable, and the consumer types Op, Predicate,
// Comparison and Equivalence, with the instances for Const and Proxy
// (platform/Wrappers.hpp gives Proxy itself).
//
// A contravariant functor F is a consumer: an F<A> takes in A's. Where a
// functor maps its results forward, `contramap(f, c)` feeds c through f
// first. Divisible consumers split their input: `divide(split, cb, cc)`
// gives each half of `split(a)` to its consumer; `conquer` accepts anything.
// Decidable consumers choose: `choose(pick, cb, cc)` gives `pick(a)`'s Left
// to cb, its Right to cc; `lose(f)` is the consumer of a type without values.
//
//   using namespace platform;
//   Comparison<Person> byAge = contramap([](const Person& p) { return p.age; }, defaultComparison<int>());
//   Comparison<Person> byAgeThenName =
//       divide([](const Person& p) { return std::pair(p.age, p.name); }, defaultComparison<int>(),
//              defaultComparison<std::string>());                      // lexicographic
//   Predicate<int> small = predicate([](int x) { return x < 10; });
//   auto either = choose<Either<int, std::string>>([](const auto& e) { return e; }, small, nonEmpty);
//
// The input type of the consumer `contramap`, `divide` and `choose` build
// is f's parameter type; for a generic lambda give it: `contramap<Person>(f, c)`.
//
// Results: `divide` of Predicate and Equivalence is the conjunction, of
// Comparison the lexicographic comparison (the second only on EQ), of
// Op<R> the semigroup combination of both results, first on the left, of
// Const the combination of the held values (f is never called); `conquer`
// gives true, EQ, mempty. `choose` of Comparison orders every Left before
// every Right; of Equivalence, values on different sides are inequivalent.
//
// How an instance is written: static member templates taking the new
// input type first, `template <class A, class Fn, class B> static F<A>
// contramap(Fn&&, const F<B>&)`, and likewise `divide<A>`, `conquer<A>`,
// `lose<A>`, `choose<A>`; `ContravariantDefaults` gives `replaceContra`
// (`>$`: feed a fixed value).
// Thread-safety: consumers are immutable and shared; calling one is safe on
// any number of threads when the functions inside are.
#pragma once

#include <platform/Classes.hpp>
#include <platform/Void.hpp>
#include <platform/detail/SharedFn.hpp>

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform {

template <class F, class = void>
struct Contravariant;
template <class F, class = void>
struct Divisible;
template <class F, class = void>
struct Decidable;

namespace detail {
struct ProbeSplit {
  std::pair<ProbeA, ProbeB> operator()(const ProbeB&) const;
};
struct ProbePick {
  Either<ProbeA, ProbeB> operator()(const ProbeB&) const;
};
struct ProbeLose {
  Void operator()(const ProbeA&) const;
};
struct ProbeBack {
  ProbeA operator()(const ProbeB&) const;
};

/// The parameter type of a callable that is not a template.
template <class Fn>
struct FnParam : FnParam<decltype(&std::remove_cvref_t<Fn>::operator())> {};
template <class R, class A>
struct FnParam<R (*)(A)> {
  using type = std::remove_cvref_t<A>;
};
template <class R, class A>
struct FnParam<R(A)> {
  using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct FnParam<R (C::*)(A) const> {
  using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct FnParam<R (C::*)(A)> {
  using type = std::remove_cvref_t<A>;
};
template <class R, class A>
struct FnParam<std::function<R(A)>> {
  using type = std::remove_cvref_t<A>;
};
/// The input type: the one given, else f's parameter type (only then looked
/// up, so a generic lambda works with the type given).
struct DeduceInput {};
template <class A, class Fn>
struct InputOfT {
  using type = A;
};
template <class Fn>
struct InputOfT<DeduceInput, Fn> {
  using type = typename FnParam<std::remove_cvref_t<Fn>>::type;
};
template <class A, class Fn>
using InputOf = typename InputOfT<A, Fn>::type;
}  // namespace detail

template <class F>
concept IsContravariant = requires(const Ap<F, detail::ProbeA>& x, detail::ProbeBack f) {
  { Contravariant<F>::template contramap<detail::ProbeB>(f, x) } -> std::same_as<Ap<F, detail::ProbeB>>;
};
template <class F>
concept IsDivisible = IsContravariant<F> && requires(const Ap<F, detail::ProbeA>& x, const Ap<F, detail::ProbeB>& y,
                                                     detail::ProbeSplit split) {
  { Divisible<F>::template divide<detail::ProbeB>(split, x, y) } -> std::same_as<Ap<F, detail::ProbeB>>;
  { Divisible<F>::template conquer<detail::ProbeA>() } -> std::same_as<Ap<F, detail::ProbeA>>;
};
template <class F>
concept IsDecidable = IsDivisible<F> && requires(const Ap<F, detail::ProbeA>& x, const Ap<F, detail::ProbeB>& y,
                                                 detail::ProbePick pick, detail::ProbeLose l) {
  { Decidable<F>::template choose<detail::ProbeB>(pick, x, y) } -> std::same_as<Ap<F, detail::ProbeB>>;
  { Decidable<F>::template lose<detail::ProbeA>(l) } -> std::same_as<Ap<F, detail::ProbeA>>;
};

template <class F>
struct ContravariantDefaults {
  /// `>$`: the consumer of any A that feeds b to x.
  template <class A, class B, class X>
  static auto replaceContra(const B& b, const X& x) {
    return Contravariant<F>::template contramap<A>([b](const A&) { return b; }, x);
  }
};

// ---- free functions ----------------------------------------------------------------------

template <class A = detail::DeduceInput, class Fn, class X>
  requires IsContravariant<TyCon<X>>
auto contramap(Fn&& f, const X& x) {
  return Contravariant<TyCon<X>>::template contramap<detail::InputOf<A, Fn>>(std::forward<Fn>(f), x);
}
/// `>$`.
template <class A, class B, class X>
  requires IsContravariant<TyCon<X>>
auto replaceContra(const B& b, const X& x) {
  return Contravariant<TyCon<X>>::template replaceContra<A>(b, x);
}
template <class A = detail::DeduceInput, class Fn, class X, class Y>
  requires IsDivisible<TyCon<X>>
auto divide(Fn&& split, const X& x, const Y& y) {
  return Divisible<TyCon<X>>::template divide<detail::InputOf<A, Fn>>(std::forward<Fn>(split), x, y);
}
/// The consumer of pairs: the first component to x, the second to y.
template <class X, class Y>
  requires IsDivisible<TyCon<X>>
auto divided(const X& x, const Y& y) {
  using P = std::pair<ArgOf<X>, ArgOf<Y>>;
  return Divisible<TyCon<X>>::template divide<P>([](const P& p) { return p; }, x, y);
}
template <class F, class A>
  requires IsDivisible<F>
Ap<F, A> conquer() {
  return Divisible<F>::template conquer<A>();
}
template <class A = detail::DeduceInput, class Fn, class X, class Y>
  requires IsDecidable<TyCon<X>>
auto choose(Fn&& pick, const X& x, const Y& y) {
  return Decidable<TyCon<X>>::template choose<detail::InputOf<A, Fn>>(std::forward<Fn>(pick), x, y);
}
/// The consumer of Either: Left to x, Right to y.
template <class X, class Y>
  requires IsDecidable<TyCon<X>>
auto chosen(const X& x, const Y& y) {
  using E = Either<ArgOf<X>, ArgOf<Y>>;
  return Decidable<TyCon<X>>::template choose<E>([](const E& e) { return e; }, x, y);
}
template <class F, class A = detail::DeduceInput, class Fn>
  requires IsDecidable<F>
auto lose(Fn&& f) {
  return Decidable<F>::template lose<detail::InputOf<A, Fn>>(std::forward<Fn>(f));
}
/// The consumer of Void.
template <class F>
  requires IsDecidable<F>
Ap<F, Void> lost() {
  return Decidable<F>::template lose<Void>([](const Void& v) -> Void { return absurd<Void>(v); });
}

// ---- the consumer types -------------------------------------------------------------------

namespace detail {
/// A shared function of one consumed value (two for the relations), held
/// in a node so that long chains of consumers are released without recursion.
template <class Sig>
using ConsumerFn = SharedFn<Sig>;
template <class Sig, class Fn>
ConsumerFn<Sig> consumerFn(Fn&& f) {
  return ConsumerFn<Sig>(std::forward<Fn>(f));
}
}  // namespace detail

/// A function to R, seen as a consumer of A (the served language's `Op`).
template <class R, class A>
struct Op {
  detail::ConsumerFn<R(const A&)> fn;
  R getOp(const A& a) const { return fn(a); }
  R operator()(const A& a) const { return fn(a); }
};
template <class A>
struct Predicate {
  detail::ConsumerFn<bool(const A&)> fn;
  bool getPredicate(const A& a) const { return fn(a); }
  bool operator()(const A& a) const { return fn(a); }
};
template <class A>
struct Comparison {
  detail::ConsumerFn<Ordering(const A&, const A&)> fn;
  Ordering getComparison(const A& a, const A& b) const { return fn(a, b); }
  Ordering operator()(const A& a, const A& b) const { return fn(a, b); }
};
template <class A>
struct Equivalence {
  detail::ConsumerFn<bool(const A&, const A&)> fn;
  bool getEquivalence(const A& a, const A& b) const { return fn(a, b); }
  bool operator()(const A& a, const A& b) const { return fn(a, b); }
};

template <class R, class A = detail::DeduceInput, class Fn>
auto op(Fn&& f) {
  using In = detail::InputOf<A, Fn>;
  return Op<R, In>{detail::consumerFn<R(const In&)>(std::forward<Fn>(f))};
}
template <class A = detail::DeduceInput, class Fn>
auto predicate(Fn&& f) {
  using In = detail::InputOf<A, Fn>;
  return Predicate<In>{detail::consumerFn<bool(const In&)>(std::forward<Fn>(f))};
}
template <class A, class Fn>
Comparison<A> comparison(Fn&& f) {
  return {detail::consumerFn<Ordering(const A&, const A&)>(std::forward<Fn>(f))};
}
template <class A, class Fn>
Equivalence<A> equivalence(Fn&& f) {
  return {detail::consumerFn<bool(const A&, const A&)>(std::forward<Fn>(f))};
}
/// `<=>` and `==` as a Comparison and an Equivalence.
template <class A>
Comparison<A> defaultComparison() {
  return comparison<A>([](const A& a, const A& b) { return compare(a, b); });
}
template <class A>
Equivalence<A> defaultEquivalence() {
  return equivalence<A>([](const A& a, const A& b) { return a == b; });
}

template <class R>
struct OpF {
  template <class A>
  using ap = Op<R, A>;
};
struct PredicateF {
  template <class A>
  using ap = Predicate<A>;
};
struct ComparisonF {
  template <class A>
  using ap = Comparison<A>;
};
struct EquivalenceF {
  template <class A>
  using ap = Equivalence<A>;
};
template <class R, class A>
struct TyConOf<Op<R, A>> {
  using type = OpF<R>;
  using arg = A;
};
template <class A>
struct TyConOf<Predicate<A>> {
  using type = PredicateF;
  using arg = A;
};
template <class A>
struct TyConOf<Comparison<A>> {
  using type = ComparisonF;
  using arg = A;
};
template <class A>
struct TyConOf<Equivalence<A>> {
  using type = EquivalenceF;
  using arg = A;
};

// Semigroups: pointwise combination; Comparison through Ordering's (the first non-EQ).
template <class R, class A>
struct Semigroup<Op<R, A>, std::enable_if_t<IsSemigroup<R>>> : SemigroupDefaults<Op<R, A>> {
  static Op<R, A> combine(const Op<R, A>& x, const Op<R, A>& y) {
    return op<R, A>([x, y](const A& a) { return Semigroup<R>::combine(x(a), y(a)); });
  }
};
template <class R, class A>
struct Monoid<Op<R, A>, std::enable_if_t<IsMonoid<R>>> : MonoidDefaults<Op<R, A>> {
  static Op<R, A> mempty() {
    return op<R, A>([](const A&) { return Monoid<R>::mempty(); });
  }
};
template <class A>
struct Semigroup<Predicate<A>> : SemigroupDefaults<Predicate<A>> {
  static Predicate<A> combine(const Predicate<A>& x, const Predicate<A>& y) {
    return predicate<A>([x, y](const A& a) { return x(a) && y(a); });
  }
};
template <class A>
struct Monoid<Predicate<A>> : MonoidDefaults<Predicate<A>> {
  static Predicate<A> mempty() {
    return predicate<A>([](const A&) { return true; });
  }
};
template <class A>
struct Semigroup<Comparison<A>> : SemigroupDefaults<Comparison<A>> {
  static Comparison<A> combine(const Comparison<A>& x, const Comparison<A>& y) {
    return comparison<A>([x, y](const A& a, const A& b) {
      Ordering o = x(a, b);
      return o == Ordering::EQ ? y(a, b) : o;
    });
  }
};
template <class A>
struct Monoid<Comparison<A>> : MonoidDefaults<Comparison<A>> {
  static Comparison<A> mempty() {
    return comparison<A>([](const A&, const A&) { return Ordering::EQ; });
  }
};
template <class A>
struct Semigroup<Equivalence<A>> : SemigroupDefaults<Equivalence<A>> {
  static Equivalence<A> combine(const Equivalence<A>& x, const Equivalence<A>& y) {
    return equivalence<A>([x, y](const A& a, const A& b) { return x(a, b) && y(a, b); });
  }
};
template <class A>
struct Monoid<Equivalence<A>> : MonoidDefaults<Equivalence<A>> {
  static Equivalence<A> mempty() {
    return equivalence<A>([](const A&, const A&) { return true; });
  }
};

template <class R>
struct Contravariant<OpF<R>> : ContravariantDefaults<OpF<R>> {
  template <class A, class Fn, class B>
  static Op<R, A> contramap(Fn&& f, const Op<R, B>& x) {
    return op<R, A>([f = std::decay_t<Fn>(f), x](const A& a) { return x(f(a)); });
  }
};
/// Splits the input, then combines the two results, the first on the left.
template <class R>
struct Divisible<OpF<R>, std::enable_if_t<IsMonoid<R>>> {
  template <class A, class Fn, class B, class C>
  static Op<R, A> divide(Fn&& split, const Op<R, B>& x, const Op<R, C>& y) {
    return op<R, A>([split = std::decay_t<Fn>(split), x, y](const A& a) {
      auto [b, c] = split(a);
      return Semigroup<R>::combine(x(b), y(c));
    });
  }
  template <class A>
  static Op<R, A> conquer() {
    return Monoid<Op<R, A>>::mempty();
  }
};
template <class R>
struct Decidable<OpF<R>, std::enable_if_t<IsMonoid<R>>> {
  template <class A, class Fn, class B, class C>
  static Op<R, A> choose(Fn&& pick, const Op<R, B>& x, const Op<R, C>& y) {
    return op<R, A>([pick = std::decay_t<Fn>(pick), x, y](const A& a) {
      auto e = pick(a);
      return e.isLeft() ? x(e.left()) : y(e.right());
    });
  }
  template <class A, class Fn>
  static Op<R, A> lose(Fn&& f) {
    return op<R, A>([f = std::decay_t<Fn>(f)](const A& a) -> R { return absurd<R>(f(a)); });
  }
};

template <>
struct Contravariant<PredicateF> : ContravariantDefaults<PredicateF> {
  template <class A, class Fn, class B>
  static Predicate<A> contramap(Fn&& f, const Predicate<B>& x) {
    return predicate<A>([f = std::decay_t<Fn>(f), x](const A& a) { return x(f(a)); });
  }
};
template <>
struct Divisible<PredicateF> {
  template <class A, class Fn, class B, class C>
  static Predicate<A> divide(Fn&& split, const Predicate<B>& x, const Predicate<C>& y) {
    return predicate<A>([split = std::decay_t<Fn>(split), x, y](const A& a) {
      auto [b, c] = split(a);
      return x(b) && y(c);
    });
  }
  template <class A>
  static Predicate<A> conquer() {
    return Monoid<Predicate<A>>::mempty();
  }
};
template <>
struct Decidable<PredicateF> {
  template <class A, class Fn, class B, class C>
  static Predicate<A> choose(Fn&& pick, const Predicate<B>& x, const Predicate<C>& y) {
    return predicate<A>([pick = std::decay_t<Fn>(pick), x, y](const A& a) {
      auto e = pick(a);
      return e.isLeft() ? x(e.left()) : y(e.right());
    });
  }
  template <class A, class Fn>
  static Predicate<A> lose(Fn&& f) {
    return predicate<A>([f = std::decay_t<Fn>(f)](const A& a) -> bool { return absurd<bool>(f(a)); });
  }
};

template <>
struct Contravariant<ComparisonF> : ContravariantDefaults<ComparisonF> {
  template <class A, class Fn, class B>
  static Comparison<A> contramap(Fn&& f, const Comparison<B>& x) {
    return comparison<A>([f = std::decay_t<Fn>(f), x](const A& a, const A& b) { return x(f(a), f(b)); });
  }
};
/// Lexicographic: the first halves, then on EQ the second halves.
template <>
struct Divisible<ComparisonF> {
  template <class A, class Fn, class B, class C>
  static Comparison<A> divide(Fn&& split, const Comparison<B>& x, const Comparison<C>& y) {
    return comparison<A>([split = std::decay_t<Fn>(split), x, y](const A& a1, const A& a2) {
      auto [b1, c1] = split(a1);
      auto [b2, c2] = split(a2);
      Ordering o = x(b1, b2);
      return o == Ordering::EQ ? y(c1, c2) : o;
    });
  }
  template <class A>
  static Comparison<A> conquer() {
    return Monoid<Comparison<A>>::mempty();
  }
};
/// Every Left orders before every Right; two of a side by that side's comparison.
template <>
struct Decidable<ComparisonF> {
  template <class A, class Fn, class B, class C>
  static Comparison<A> choose(Fn&& pick, const Comparison<B>& x, const Comparison<C>& y) {
    return comparison<A>([pick = std::decay_t<Fn>(pick), x, y](const A& a1, const A& a2) {
      auto e1 = pick(a1);
      auto e2 = pick(a2);
      if (e1.isLeft() != e2.isLeft()) return e1.isLeft() ? Ordering::LT : Ordering::GT;
      return e1.isLeft() ? x(e1.left(), e2.left()) : y(e1.right(), e2.right());
    });
  }
  template <class A, class Fn>
  static Comparison<A> lose(Fn&& f) {
    return comparison<A>([f = std::decay_t<Fn>(f)](const A& a, const A&) -> Ordering { return absurd<Ordering>(f(a)); });
  }
};

template <>
struct Contravariant<EquivalenceF> : ContravariantDefaults<EquivalenceF> {
  template <class A, class Fn, class B>
  static Equivalence<A> contramap(Fn&& f, const Equivalence<B>& x) {
    return equivalence<A>([f = std::decay_t<Fn>(f), x](const A& a, const A& b) { return x(f(a), f(b)); });
  }
};
template <>
struct Divisible<EquivalenceF> {
  template <class A, class Fn, class B, class C>
  static Equivalence<A> divide(Fn&& split, const Equivalence<B>& x, const Equivalence<C>& y) {
    return equivalence<A>([split = std::decay_t<Fn>(split), x, y](const A& a1, const A& a2) {
      auto [b1, c1] = split(a1);
      auto [b2, c2] = split(a2);
      return x(b1, b2) && y(c1, c2);
    });
  }
  template <class A>
  static Equivalence<A> conquer() {
    return Monoid<Equivalence<A>>::mempty();
  }
};
/// Values on different sides are inequivalent.
template <>
struct Decidable<EquivalenceF> {
  template <class A, class Fn, class B, class C>
  static Equivalence<A> choose(Fn&& pick, const Equivalence<B>& x, const Equivalence<C>& y) {
    return equivalence<A>([pick = std::decay_t<Fn>(pick), x, y](const A& a1, const A& a2) {
      auto e1 = pick(a1);
      auto e2 = pick(a2);
      if (e1.isLeft() != e2.isLeft()) return false;
      return e1.isLeft() ? x(e1.left(), e2.left()) : y(e1.right(), e2.right());
    });
  }
  template <class A, class Fn>
  static Equivalence<A> lose(Fn&& f) {
    return equivalence<A>([f = std::decay_t<Fn>(f)](const A& a, const A&) -> bool { return absurd<bool>(f(a)); });
  }
};

// ---- consumers of a value travelling with others -----------------------------------------

namespace detail {
/// The tuple t with its first component replaced by v.
template <class V, class A, class S>
std::pair<V, S> withFirst(const std::pair<A, S>& t, V v) {
  return {std::move(v), t.second};
}
template <class V, class A, class... R>
std::tuple<V, R...> withFirst(const std::tuple<A, R...>& t, V v) {
  return std::apply([&v](const A&, const R&... r) { return std::tuple<V, R...>(std::move(v), r...); }, t);
}
template <class T, class V>
using WithFirst = decltype(withFirst(std::declval<const T&>(), std::declval<V>()));

/// The consumer x of tuples (B, ...), fed (A, ...) with f applied to the first component.
template <class M, class A, class Fn, class X>
auto contramapFirst(const Fn& f, const X& x) {
  using In = WithFirst<ArgOf<X>, A>;
  return Contravariant<M>::template contramap<In>([f](const In& t) { return withFirst(t, f(std::get<0>(t))); }, x);
}
/// Each half of split's pair for t's first component, with t's other components (split applied once).
template <class Fn, class T>
auto splitFirst(const Fn& split, const T& t) {
  auto [b, c] = split(std::get<0>(t));
  auto first = withFirst(t, std::move(b));
  return std::pair(std::move(first), withFirst(t, std::move(c)));
}
/// t on the side pick gives its first component, that side's value with t's other components.
template <class L, class R, class Fn, class T>
Either<L, R> pickFirst(const Fn& pick, const T& t) {
  auto e = pick(std::get<0>(t));
  return e.isLeft() ? Either<L, R>(Left(withFirst(t, e.left()))) : Either<L, R>(Right(withFirst(t, e.right())));
}
/// Each half of the split first component goes on with the same other components.
template <class M, class A, class Fn, class X, class Y>
auto divideFirst(const Fn& split, const X& x, const Y& y) {
  using In = WithFirst<ArgOf<X>, A>;
  return Divisible<M>::template divide<In>([split](const In& t) { return splitFirst(split, t); }, x, y);
}
template <class M, class A, class Fn, class X, class Y>
auto chooseFirst(const Fn& pick, const X& x, const Y& y) {
  using In = WithFirst<ArgOf<X>, A>;
  return Decidable<M>::template choose<In>(
      [pick](const In& t) { return pickFirst<ArgOf<X>, ArgOf<Y>>(pick, t); }, x, y);
}
template <class M, class In, class Fn>
auto loseFirst(const Fn& f) {
  return Decidable<M>::template lose<In>([f](const In& t) { return f(std::get<0>(t)); });
}

/// The splits of the optional, Either and list transformers: an absent
/// input is absent for both halves, a Left is the same Left for both, a list
/// gives two lists of its length and order; split is applied once per value.
template <class B, class C, class Fn, class A>
std::pair<std::optional<B>, std::optional<C>> splitOptional(const Fn& split, const std::optional<A>& o) {
  if (!o) return {};
  auto [b, c] = split(*o);
  return {std::move(b), std::move(c)};
}
template <class B, class C, class Fn, class E, class A>
std::pair<Either<E, B>, Either<E, C>> splitEither(const Fn& split, const Either<E, A>& e) {
  if (e.isLeft()) return {Left(e.left()), Left(e.left())};
  auto [b, c] = split(e.right());
  return {Right(std::move(b)), Right(std::move(c))};
}
template <class B, class C, class Fn, class A>
std::pair<std::vector<B>, std::vector<C>> splitList(const Fn& split, const std::vector<A>& xs) {
  std::pair<std::vector<B>, std::vector<C>> out;
  out.first.reserve(xs.size());
  out.second.reserve(xs.size());
  for (const A& a : xs) {
    auto [b, c] = split(a);
    out.first.push_back(std::move(b));
    out.second.push_back(std::move(c));
  }
  return out;
}
/// The Left images of the list, and the Right ones, each in order; pick is applied once per element.
template <class B, class C, class Fn, class A>
std::pair<std::vector<B>, std::vector<C>> partitionList(const Fn& pick, const std::vector<A>& xs) {
  std::pair<std::vector<B>, std::vector<C>> out;
  for (const A& a : xs) {
    auto e = pick(a);
    if (e.isLeft())
      out.first.push_back(std::move(e.left()));
    else
      out.second.push_back(std::move(e.right()));
  }
  return out;
}
}  // namespace detail

// ---- Const: the held value, the element type a phantom ----------------------------------

template <class C>
struct Contravariant<ConstF<C>> : ContravariantDefaults<ConstF<C>> {
  template <class A, class Fn, class B>
  static Const<C, A> contramap(Fn&&, const Const<C, B>& x) {
    return {x.getConst};
  }
};
/// The held values combined, the first on the left; the split is never called.
template <class C>
struct Divisible<ConstF<C>, std::enable_if_t<IsMonoid<C>>> {
  template <class A, class Fn, class B, class D>
  static Const<C, A> divide(Fn&&, const Const<C, B>& x, const Const<C, D>& y) {
    return {Semigroup<C>::combine(x.getConst, y.getConst)};
  }
  template <class A>
  static Const<C, A> conquer() {
    return {Monoid<C>::mempty()};
  }
};

// ---- Proxy: accepts anything, holds nothing ----------------------------------------------

template <class T>
struct Proxy;
struct ProxyF;
template <>
struct Contravariant<ProxyF> : ContravariantDefaults<ProxyF> {
  template <class A, class Fn, class B>
  static Proxy<A> contramap(Fn&&, const Proxy<B>&) {
    return {};
  }
};
template <>
struct Divisible<ProxyF> {
  template <class A, class Fn, class B, class C>
  static Proxy<A> divide(Fn&&, const Proxy<B>&, const Proxy<C>&) {
    return {};
  }
  template <class A>
  static Proxy<A> conquer() {
    return {};
  }
};
template <>
struct Decidable<ProxyF> {
  template <class A, class Fn, class B, class C>
  static Proxy<A> choose(Fn&&, const Proxy<B>&, const Proxy<C>&) {
    return {};
  }
  template <class A, class Fn>
  static Proxy<A> lose(Fn&&) {
    return {};
  }
};

// ---- Op as a two-argument constructor (an arrow type) -------------------------------------

template <class T>
struct TyCon2Of;
/// `Op a b` as an arrow from a to b: a function from b to a.
struct OpA {
  template <class A, class B>
  using ap2 = Op<A, B>;
};
template <class R, class A>
struct TyCon2Of<Op<R, A>> {
  using type = OpA;
  using first = R;
  using second = A;
};

}  // namespace platform
