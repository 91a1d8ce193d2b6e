// Data/Bifunctor/Biap.hpp — numbers, bounds, semigroups and monoids lifted
// side by side through a biapplicative.
//
// `Biap<Bi, A, B>` holds one `Ap2<Bi, A, B>` (its field `getBiap`). Its Num,
// Bounded, Semigroup and Monoid instances combine through Bi's Biapplicative:
// adding two values adds side by side (`biliftA2` of the two `+`), a literal
// is the same number on both sides (`bipure`), `negate`, `abs` and `signum`
// are Bi's `bimap`; `-` is the class default x + negate y. Every other class
// answers as the wrapped type does, method by method.
//
//   namespace B = Data::Bifunctor::Biap;
//   using P = B::Biap<platform::PairF2, std::int64_t, double>;
//   platform::Num<P>::fromInteger(platform::Integer(std::int64_t{3})).getBiap;   // (3, 3.0)
//   using V = std::vector<int>;
//   platform::combine(B::makeBiap(std::pair(V{1}, V{2})), B::makeBiap(std::pair(V{3}, V{4})));  // ([1,3], [2,4])
//   platform::show(B::makeBiap(std::pair(1, 2)));                   // "Biap {getBiap = (1,2)}"
//
// Instances through the biapplicative: Num, Bounded, Semigroup (sconcat and
// stimes the class defaults), Monoid (mconcat a right fold from mempty);
// over pairs and tuples sconcat and mconcat are each position's own, which
// group the same way in one pass (linear for lists and texts, where the
// right fold would copy the growing rest once per element).
// Delegating: Eq, Ord, Enum (every method of the class); Functor, Foldable
// (every method, none a default), Applicative, Alternative, Monad, MonadFail,
// MonadPlus, Eq1, Ord1 of Biap bi a; Bifunctor, Bifoldable, Biapplicative,
// Eq2, Ord2 of Biap bi. Traversable and Bitraversable rewrap the wrapped
// traversal's result through the applicative's fmap. Show/Read: the record
// form; the generic views. No lifted text instances.
//
// Thread-safety: values are immutable; all functions are pure.
#pragma once

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Conventions.hpp>
#include <Data/Bifunctor/GenericMeta.hpp>

#include <platform/Bounded.hpp>
#include <platform/Enum.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/Lifted.hpp>
#include <platform/Num.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Bifunctor::Biap {

namespace detail {
/// Whether bi's biliftA2 combines its values position by position (pairs,
/// and tuples with their leading components), so that a fold of many values
/// is the fold of each position.
template <class Bi>
inline constexpr bool byPosition = std::is_same_v<Bi, platform::PairF2>;
template <class... L>
inline constexpr bool byPosition<platform::TupleF2<L...>> = true;
/// The tuple (or pair) of fold(column) for each position, where column is
/// the vector of that position's components of at(0), ..., at(n - 1), n >= 1
/// for a fold without a unit.
template <class R, class At, class Fold, std::size_t... I>
R foldColumns(std::size_t n, At&& at, Fold&& fold, std::index_sequence<I...>) {
  auto column = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) {
    std::vector<std::tuple_element_t<J, R>> c;
    c.reserve(n);
    for (std::size_t i = 0; i < n; ++i) c.push_back(std::get<J>(at(i)));
    return c;
  };
  return R(fold(column(std::integral_constant<std::size_t, I>{}))...);
}
template <class R, class At, class Fold>
R foldPositions(std::size_t n, At&& at, Fold&& fold) {
  return foldColumns<R>(n, at, fold, std::make_index_sequence<std::tuple_size_v<R>>{});
}
}  // namespace detail

template <class Bi, class A, class B>
struct Biap {
  platform::Ap2<Bi, A, B> getBiap;
  friend bool operator==(const Biap&, const Biap&) = default;
  friend auto operator<=>(const Biap&, const Biap&) = default;
};

template <class Bi>
struct BiapF2 {
  template <class A, class B>
  using ap2 = Biap<Bi, A, B>;
};
template <class Bi, class A>
struct BiapF {
  template <class B>
  using ap = Biap<Bi, A, B>;
};

/// The constructor `Biap`, its tag taken from the value's type.
template <class X>
auto makeBiap(X x) {
  using I = platform::TyCon2Of<std::decay_t<X>>;
  return Biap<typename I::type, typename I::first, typename I::second>{std::move(x)};
}

namespace detail {
template <class Bi, class X>
auto wrap(X x) {
  using I = platform::TyCon2Of<std::decay_t<X>>;
  return Biap<Bi, typename I::first, typename I::second>{std::move(x)};
}
/// Biap over bi with the first argument A of a bi a value.
template <class Bi, class A, class X>
Biap<Bi, A, platform::ArgOf<X>> wrap1(X x) {
  return {std::move(x)};
}
/// The wrapped type's one-argument tag: bi a.
template <class Bi, class A>
using Inner = platform::TyCon<platform::Ap2<Bi, A, platform::detail::ProbeA>>;
/// The unwrapped results of a function giving Biap values.
template <class K>
struct Unwrapped {
  const K& k;
  template <class X>
  auto operator()(const X& x) const {
    return k(x).getBiap;
  }
};
/// An enumeration cursor over the wrapped type, its elements wrapped.
template <class Bi, class A, class B, class C>
struct Cursor {
  C inner;
  std::optional<std::pair<Biap<Bi, A, B>, Cursor>> uncons() const {
    auto n = inner.uncons();
    if (!n) return std::nullopt;
    return std::pair<Biap<Bi, A, B>, Cursor>(Biap<Bi, A, B>{n->first}, Cursor{n->second});
  }
};
template <class Bi, class A, class B, class C>
Cursor<Bi, A, B, C> cursor(C c) {
  return {std::move(c)};
}
inline const Conventions::WrapperInfo& info() { return Conventions::wrapperInfo(Conventions::Wrapper::Biap); }
}  // namespace detail

}  // namespace Data::Bifunctor::Biap

template <class Bi, class A, class B>
struct platform::TyConOf<Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using type = Data::Bifunctor::Biap::BiapF<Bi, A>;
  using arg = B;
};
template <class Bi, class A, class B>
struct platform::TyCon2Of<Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using type = Data::Bifunctor::Biap::BiapF2<Bi>;
  using first = A;
  using second = B;
};

namespace platform {

// ---- through the biapplicative ------------------------------------------------------------------------

template <class Bi, class A, class B>
  requires Data::Biapplicative::IsBiapplicative<Bi> && IsNum<A> && IsNum<B>
struct Num<Data::Bifunctor::Biap::Biap<Bi, A, B>> : NumDefaults<Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using T = Data::Bifunctor::Biap::Biap<Bi, A, B>;
  using BA = Data::Biapplicative::Biapplicative<Bi>;
  static T plus(const T& x, const T& y) {
    return {BA::biliftA2([](const A& a, const A& b) { return Num<A>::plus(a, b); },
                         [](const B& a, const B& b) { return Num<B>::plus(a, b); }, x.getBiap, y.getBiap)};
  }
  static T times(const T& x, const T& y) {
    return {BA::biliftA2([](const A& a, const A& b) { return Num<A>::times(a, b); },
                         [](const B& a, const B& b) { return Num<B>::times(a, b); }, x.getBiap, y.getBiap)};
  }
  static T negate(const T& x) {
    return {Bifunctor<Bi>::bimap([](const A& a) { return Num<A>::negate(a); }, [](const B& b) { return Num<B>::negate(b); },
                                 x.getBiap)};
  }
  static T abs(const T& x) {
    return {Bifunctor<Bi>::bimap([](const A& a) { return Num<A>::abs(a); }, [](const B& b) { return Num<B>::abs(b); },
                                 x.getBiap)};
  }
  static T signum(const T& x) {
    return {Bifunctor<Bi>::bimap([](const A& a) { return Num<A>::signum(a); }, [](const B& b) { return Num<B>::signum(b); },
                                 x.getBiap)};
  }
  static T fromInteger(const Integer& n) { return {BA::bipure(Num<A>::fromInteger(n), Num<B>::fromInteger(n))}; }
  // minus: the default, x + negate y.
};

template <class Bi, class A, class B>
  requires Data::Biapplicative::IsBiapplicative<Bi> && IsBounded<A> && IsBounded<B>
struct Bounded<Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using T = Data::Bifunctor::Biap::Biap<Bi, A, B>;
  static T minBound() { return {Data::Biapplicative::Biapplicative<Bi>::bipure(Bounded<A>::minBound(), Bounded<B>::minBound())}; }
  static T maxBound() { return {Data::Biapplicative::Biapplicative<Bi>::bipure(Bounded<A>::maxBound(), Bounded<B>::maxBound())}; }
};

template <class Bi, class A, class B>
  requires Data::Biapplicative::IsBiapplicative<Bi> && IsSemigroup<A> && IsSemigroup<B>
struct Semigroup<Data::Bifunctor::Biap::Biap<Bi, A, B>> : SemigroupDefaults<Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using T = Data::Bifunctor::Biap::Biap<Bi, A, B>;
  static T combine(const T& x, const T& y) {
    return {Data::Biapplicative::Biapplicative<Bi>::biliftA2(
        [](const A& a, const A& b) { return Semigroup<A>::combine(a, b); },
        [](const B& a, const B& b) { return Semigroup<B>::combine(a, b); }, x.getBiap, y.getBiap)};
  }
  /// x1 <> (x2 <> (... <> xn)). Over pairs and tuples, whose biliftA2
  /// combines position by position, that is each position's own sconcat
  /// (same grouping, one pass for the concatenating semigroups instead of a
  /// copy of the growing rest per element); over any other bi the default.
  static T sconcat(const NonEmpty<T>& xs) {
    if constexpr (Data::Bifunctor::Biap::detail::byPosition<Bi>) {
      auto at = [&xs](std::size_t i) -> const Ap2<Bi, A, B>& { return i == 0 ? xs.head.getBiap : xs.tail[i - 1].getBiap; };
      auto fold = [](auto column) {
        using C = typename decltype(column)::value_type;
        return Semigroup<C>::sconcat(NonEmpty<C>{column.front(), {column.begin() + 1, column.end()}});
      };
      return {Data::Bifunctor::Biap::detail::foldPositions<Ap2<Bi, A, B>>(xs.tail.size() + 1, at, fold)};
    } else {
      return SemigroupDefaults<T>::sconcat(xs);
    }
  }
};
template <class Bi, class A, class B>
  requires Data::Biapplicative::IsBiapplicative<Bi> && IsMonoid<A> && IsMonoid<B>
struct Monoid<Data::Bifunctor::Biap::Biap<Bi, A, B>> : MonoidDefaults<Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  static Data::Bifunctor::Biap::Biap<Bi, A, B> mempty() {
    return {Data::Biapplicative::Biapplicative<Bi>::bipure(Monoid<A>::mempty(), Monoid<B>::mempty())};
  }
  /// The right fold of <> from mempty; over pairs and tuples each
  /// position's own mconcat (as sconcat above), over any other bi the default.
  static Data::Bifunctor::Biap::Biap<Bi, A, B> mconcat(const std::vector<Data::Bifunctor::Biap::Biap<Bi, A, B>>& xs) {
    if constexpr (Data::Bifunctor::Biap::detail::byPosition<Bi>) {
      return {Data::Bifunctor::Biap::detail::foldPositions<Ap2<Bi, A, B>>(
          xs.size(), [&xs](std::size_t i) -> const Ap2<Bi, A, B>& { return xs[i].getBiap; },
          [](auto column) { return Monoid<typename decltype(column)::value_type>::mconcat(column); })};
    } else {
      return MonoidDefaults<Data::Bifunctor::Biap::Biap<Bi, A, B>>::mconcat(xs);
    }
  }
};

// ---- as the wrapped type ----------------------------------------------------------------------------------

template <class Bi, class A, class B>
  requires IsEnumStep<Ap2<Bi, A, B>>
struct Enum<Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using T = Data::Bifunctor::Biap::Biap<Bi, A, B>;
  using E = Enum<Ap2<Bi, A, B>>;
  template <class C>
  static auto wrapped(C c) {
    return Data::Bifunctor::Biap::detail::cursor<Bi, A, B>(std::move(c));
  }
  static T succ(const T& x) { return {E::succ(x.getBiap)}; }
  static T pred(const T& x) { return {E::pred(x.getBiap)}; }
  static T toEnum(std::int64_t n) { return {E::toEnum(n)}; }
  static std::int64_t fromEnum(const T& x) { return E::fromEnum(x.getBiap); }
  static auto enumFrom(const T& x) { return wrapped(E::enumFrom(x.getBiap)); }
  static auto enumFromThen(const T& x, const T& y) { return wrapped(E::enumFromThen(x.getBiap, y.getBiap)); }
  static auto enumFromTo(const T& x, const T& y) { return wrapped(E::enumFromTo(x.getBiap, y.getBiap)); }
  static auto enumFromThenTo(const T& x, const T& y, const T& z) {
    return wrapped(E::enumFromThenTo(x.getBiap, y.getBiap, z.getBiap));
  }
};

template <class Bi, class A>
  requires IsFunctor<Data::Bifunctor::Biap::detail::Inner<Bi, A>>
struct Functor<Data::Bifunctor::Biap::BiapF<Bi, A>> {
  using I = Functor<Data::Bifunctor::Biap::detail::Inner<Bi, A>>;
  template <class Fn, class B>
  static auto fmap(Fn&& f, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return Data::Bifunctor::Biap::detail::wrap1<Bi, A>(I::fmap(f, x.getBiap));
  }
  template <class C, class B>
  static auto replace(const C& c, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return Data::Bifunctor::Biap::detail::wrap1<Bi, A>(I::replace(c, x.getBiap));
  }
};

/// Every method the wrapped type's own.
template <class Bi, class A>
  requires IsFoldable<Data::Bifunctor::Biap::detail::Inner<Bi, A>>
struct Foldable<Data::Bifunctor::Biap::BiapF<Bi, A>> {
  using I = Foldable<Data::Bifunctor::Biap::detail::Inner<Bi, A>>;
  template <class B>
  using T = Data::Bifunctor::Biap::Biap<Bi, A, B>;
  template <class B>
  static auto fold(const T<B>& x) { return I::fold(x.getBiap); }
  template <class Fn, class B>
  static auto foldMap(Fn&& f, const T<B>& x) { return I::foldMap(f, x.getBiap); }
  template <class Fn, class B>
  static auto foldMap_(Fn&& f, const T<B>& x) { return I::foldMap_(f, x.getBiap); }
  template <class Fn, class C, class B>
  static C foldr(Fn&& f, C z, const T<B>& x) { return I::foldr(f, std::move(z), x.getBiap); }
  template <class Fn, class C, class B>
  static C foldr_(Fn&& f, C z, const T<B>& x) { return I::foldr_(f, std::move(z), x.getBiap); }
  template <class Fn, class C, class B>
  static C foldl(Fn&& f, C z, const T<B>& x) { return I::foldl(f, std::move(z), x.getBiap); }
  template <class Fn, class C, class B>
  static C foldl_(Fn&& f, C z, const T<B>& x) { return I::foldl_(f, std::move(z), x.getBiap); }
  template <class Fn, class B>
  static auto foldr1(Fn&& f, const T<B>& x) { return I::foldr1(f, x.getBiap); }
  template <class Fn, class B>
  static auto foldl1(Fn&& f, const T<B>& x) { return I::foldl1(f, x.getBiap); }
  template <class B>
  static std::vector<B> toList(const T<B>& x) { return I::toList(x.getBiap); }
  template <class B>
  static bool null(const T<B>& x) { return I::null(x.getBiap); }
  template <class B>
  static std::int64_t length(const T<B>& x) { return I::length(x.getBiap); }
  template <class X, class B>
  static bool elem(const X& e, const T<B>& x) { return I::elem(e, x.getBiap); }
  template <class B>
  static auto maximum(const T<B>& x) { return I::maximum(x.getBiap); }
  template <class B>
  static auto minimum(const T<B>& x) { return I::minimum(x.getBiap); }
  template <class B>
  static auto sum(const T<B>& x) { return I::sum(x.getBiap); }
  template <class B>
  static auto product(const T<B>& x) { return I::product(x.getBiap); }
};

template <class Bi, class A>
  requires IsApplicative<Data::Bifunctor::Biap::detail::Inner<Bi, A>>
struct Applicative<Data::Bifunctor::Biap::BiapF<Bi, A>> {
  using I = Applicative<Data::Bifunctor::Biap::detail::Inner<Bi, A>>;
  template <class B>
  static Data::Bifunctor::Biap::Biap<Bi, A, B> pure(B b) {
    return {I::pure(std::move(b))};
  }
  template <class FF, class B>
  static auto apply(const Data::Bifunctor::Biap::Biap<Bi, A, FF>& ff, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return Data::Bifunctor::Biap::detail::wrap1<Bi, A>(I::apply(ff.getBiap, x.getBiap));
  }
  template <class Fn, class B, class C>
  static auto liftA2(Fn&& f, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x, const Data::Bifunctor::Biap::Biap<Bi, A, C>& y) {
    return Data::Bifunctor::Biap::detail::wrap1<Bi, A>(I::liftA2(f, x.getBiap, y.getBiap));
  }
  template <class X, class Y>
  static Y then(const X& x, const Y& y) {
    return {I::then(x.getBiap, y.getBiap)};
  }
  template <class X, class Y>
  static X keepLeft(const X& x, const Y& y) {
    return {I::keepLeft(x.getBiap, y.getBiap)};
  }
};
template <class Bi, class A>
  requires IsAlternative<Data::Bifunctor::Biap::detail::Inner<Bi, A>>
struct Alternative<Data::Bifunctor::Biap::BiapF<Bi, A>> {
  using I = Alternative<Data::Bifunctor::Biap::detail::Inner<Bi, A>>;
  template <class B>
  static Data::Bifunctor::Biap::Biap<Bi, A, B> empty() {
    return {I::template empty<B>()};
  }
  template <class X>
  static X alt(const X& x, const X& y) {
    return {I::alt(x.getBiap, y.getBiap)};
  }
};
template <class Bi, class A>
  requires IsMonad<Data::Bifunctor::Biap::detail::Inner<Bi, A>>
struct Monad<Data::Bifunctor::Biap::BiapF<Bi, A>> : MonadDefaults<Data::Bifunctor::Biap::BiapF<Bi, A>> {
  using I = Monad<Data::Bifunctor::Biap::detail::Inner<Bi, A>>;
  template <class B, class K>
  static auto bind(const Data::Bifunctor::Biap::Biap<Bi, A, B>& m, K&& k) {
    return Data::Bifunctor::Biap::detail::wrap1<Bi, A>(I::bind(m.getBiap, Data::Bifunctor::Biap::detail::Unwrapped<K>{k}));
  }
  template <class StepFn, class B>
  static auto loop(StepFn&& step, B b) {
    return Data::Bifunctor::Biap::detail::wrap1<Bi, A>(I::loop(Data::Bifunctor::Biap::detail::Unwrapped<StepFn>{step}, std::move(b)));
  }
};
template <class Bi, class A>
  requires IsMonadFail<Data::Bifunctor::Biap::detail::Inner<Bi, A>>
struct MonadFail<Data::Bifunctor::Biap::BiapF<Bi, A>> {
  template <class B>
  static Data::Bifunctor::Biap::Biap<Bi, A, B> fail(const std::string& s) {
    return {MonadFail<Data::Bifunctor::Biap::detail::Inner<Bi, A>>::template fail<B>(s)};
  }
};
template <class Bi, class A>
  requires IsMonadPlus<Data::Bifunctor::Biap::detail::Inner<Bi, A>>
struct MonadPlus<Data::Bifunctor::Biap::BiapF<Bi, A>> {
  using I = MonadPlus<Data::Bifunctor::Biap::detail::Inner<Bi, A>>;
  template <class B>
  static Data::Bifunctor::Biap::Biap<Bi, A, B> mzero() {
    return {I::template mzero<B>()};
  }
  template <class X>
  static X mplus(const X& x, const X& y) {
    return {I::mplus(x.getBiap, y.getBiap)};
  }
};
template <class Bi, class A>
  requires IsEq1<Data::Bifunctor::Biap::detail::Inner<Bi, A>>
struct Eq1<Data::Bifunctor::Biap::BiapF<Bi, A>> {
  template <class Eq, class B, class D>
  static bool liftEq(Eq&& eq, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x, const Data::Bifunctor::Biap::Biap<Bi, A, D>& y) {
    return Eq1<Data::Bifunctor::Biap::detail::Inner<Bi, A>>::liftEq(eq, x.getBiap, y.getBiap);
  }
};
template <class Bi, class A>
  requires IsOrd1<Data::Bifunctor::Biap::detail::Inner<Bi, A>>
struct Ord1<Data::Bifunctor::Biap::BiapF<Bi, A>> {
  template <class Cmp, class B, class D>
  static Ordering liftCompare(Cmp&& cmp, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x,
                              const Data::Bifunctor::Biap::Biap<Bi, A, D>& y) {
    return Ord1<Data::Bifunctor::Biap::detail::Inner<Bi, A>>::liftCompare(cmp, x.getBiap, y.getBiap);
  }
};
/// The wrapped traverse, rewrapped by the applicative's fmap.
template <class Bi, class A>
  requires IsTraversable<Data::Bifunctor::Biap::detail::Inner<Bi, A>>
struct Traversable<Data::Bifunctor::Biap::BiapF<Bi, A>> : TraversableDefaults<Data::Bifunctor::Biap::BiapF<Bi, A>> {
  template <class G, class Fn, class B>
  static auto traverse(Fn&& f, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return Functor<G>::fmap([](const auto& r) { return Data::Bifunctor::Biap::detail::wrap1<Bi, A>(r); },
                            Traversable<Data::Bifunctor::Biap::detail::Inner<Bi, A>>::template traverse<G>(f, x.getBiap));
  }
};

template <class Bi>
  requires IsBifunctor<Bi>
struct Bifunctor<Data::Bifunctor::Biap::BiapF2<Bi>> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return Data::Bifunctor::Biap::detail::wrap<Bi>(Bifunctor<Bi>::bimap(f, g, x.getBiap));
  }
  template <class Fn, class A, class B>
  static auto first(Fn&& f, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return Data::Bifunctor::Biap::detail::wrap<Bi>(Bifunctor<Bi>::first(f, x.getBiap));
  }
  template <class Gn, class A, class B>
  static auto second(Gn&& g, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return Data::Bifunctor::Biap::detail::wrap<Bi>(Bifunctor<Bi>::second(g, x.getBiap));
  }
};
template <class Bi>
  requires IsBifoldable<Bi>
struct Bifoldable<Data::Bifunctor::Biap::BiapF2<Bi>> {
  template <class A, class B>
  static auto bifold(const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return Bifoldable<Bi>::bifold(x.getBiap);
  }
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& f, Gn&& g, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return Bifoldable<Bi>::bifoldMap(f, g, x.getBiap);
  }
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldr(Fn&& f, Gn&& g, C z, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return Bifoldable<Bi>::bifoldr(f, g, std::move(z), x.getBiap);
  }
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldl(Fn&& f, Gn&& g, C z, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return Bifoldable<Bi>::bifoldl(f, g, std::move(z), x.getBiap);
  }
};
template <class Bi>
  requires IsBitraversable<Bi>
struct Bitraversable<Data::Bifunctor::Biap::BiapF2<Bi>> : BitraversableDefaults<Data::Bifunctor::Biap::BiapF2<Bi>> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return Functor<G>::fmap([](const auto& r) { return Data::Bifunctor::Biap::detail::wrap<Bi>(r); },
                            Bitraversable<Bi>::template bitraverse<G>(f, g, x.getBiap));
  }
};
template <class Bi>
  requires IsEq2<Bi>
struct Eq2<Data::Bifunctor::Biap::BiapF2<Bi>> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x,
                      const Data::Bifunctor::Biap::Biap<Bi, C, D>& y) {
    return Eq2<Bi>::liftEq2(e1, e2, x.getBiap, y.getBiap);
  }
};
template <class Bi>
  requires IsOrd2<Bi>
struct Ord2<Data::Bifunctor::Biap::BiapF2<Bi>> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x,
                               const Data::Bifunctor::Biap::Biap<Bi, C, D>& y) {
    return Ord2<Bi>::liftCompare2(c1, c2, x.getBiap, y.getBiap);
  }
};

template <class Bi, class A, class B>
  requires Showable<Ap2<Bi, A, B>>
struct Show<Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  static void showsPrec(std::string& out, int d, const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    Data::Bifunctor::Conventions::showsRecord(ShowsPrecOf<Ap2<Bi, A, B>>{}, Data::Bifunctor::Biap::detail::info(), out, d,
                                              x.getBiap);
  }
};
template <class Bi, class A, class B>
struct Read<Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  static Parses<Data::Bifunctor::Biap::Biap<Bi, A, B>> readsPrec(int d, ReadCursor at) {
    auto cons = [](Ap2<Bi, A, B> v) { return Data::Bifunctor::Biap::Biap<Bi, A, B>{std::move(v)}; };
    return Data::Bifunctor::Conventions::readsRecord(ReadsPrecOf<Ap2<Bi, A, B>>{}, Data::Bifunctor::Biap::detail::info(),
                                                     cons, d, at);
  }
};

template <class Bi, class A, class B>
struct generic::Generic<Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using T = Data::Bifunctor::Biap::Biap<Bi, A, B>;
  using Rep = Ap2<Bi, A, B>;
  using Shape = Data::Bifunctor::Conventions::RecordShape<Data::Bifunctor::Conventions::Wrapper::Biap, K1<Rep>>;
  static Rep from(const T& x) { return x.getBiap; }
  static T to(const Rep& r) { return T{r}; }
};
/// Over the last argument: the parameter under the functor bi a.
template <class Bi, class A>
struct generic::Generic1<Data::Bifunctor::Biap::BiapF<Bi, A>> {
  using I = Data::Bifunctor::Biap::detail::Inner<Bi, A>;
  using Rep1F = generic::Rec1F<I>;
  template <class B>
  using Rep1 = generic::Rec1<I, B>;
  template <class B>
  using Shape1 = Data::Bifunctor::Conventions::RecordShape<Data::Bifunctor::Conventions::Wrapper::Biap, Rep1<B>>;
  template <class B>
  static Rep1<B> from1(const Data::Bifunctor::Biap::Biap<Bi, A, B>& x) {
    return {x.getBiap};
  }
  template <class B>
  static Data::Bifunctor::Biap::Biap<Bi, A, B> to1(const Rep1<B>& r) {
    return {r.unRec1};
  }
};

}  // namespace platform

/// Every method bi's own.
template <class Bi>
  requires Data::Biapplicative::IsBiapplicative<Bi>
struct Data::Biapplicative::Biapplicative<Data::Bifunctor::Biap::BiapF2<Bi>> {
  template <class A, class B>
  static Data::Bifunctor::Biap::Biap<Bi, A, B> bipure(A a, B b) {
    return {Biapplicative<Bi>::bipure(std::move(a), std::move(b))};
  }
  template <class FS, class X>
  static auto biapply(const FS& fs, const X& x) {
    return Data::Bifunctor::Biap::detail::wrap<Bi>(Biapplicative<Bi>::biapply(fs.getBiap, x.getBiap));
  }
  template <class Fn, class Gn, class X, class Y>
  static auto biliftA2(Fn&& f, Gn&& g, const X& x, const Y& y) {
    return Data::Bifunctor::Biap::detail::wrap<Bi>(Biapplicative<Bi>::biliftA2(f, g, x.getBiap, y.getBiap));
  }
  template <class X, class Y>
  static Y bithen(const X& x, const Y& y) {
    return {Biapplicative<Bi>::bithen(x.getBiap, y.getBiap)};
  }
  template <class X, class Y>
  static X bikeepLeft(const X& x, const Y& y) {
    return {Biapplicative<Bi>::bikeepLeft(x.getBiap, y.getBiap)};
  }
};
