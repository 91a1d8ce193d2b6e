// Data/Bifunctor/Flip.hpp — a two-argument functor with its arguments exchanged.
//
// `Flip<P, A, B>` holds one `Ap2<P, B, A>` (its field `runFlip`): every
// two-argument operation of Flip p is p's own with the two sides exchanged
// (Flip's `first` is p's `second`, and the reverse), and the one-argument
// operations of Flip p a (Functor, Foldable, Traversable) act on p's first
// argument, so code written for a functor's last argument reaches its first.
//
//   namespace F = Data::Bifunctor::Flip;
//   auto v = F::makeFlip(std::pair(1, U'c'));                     // Flip<PairF2, char32_t, int>
//   platform::fmap([](int x) { return x + 1; }, v).runFlip;       // (2, U'c')
//   platform::toList(v);                                          // {1}: the U'c' is no element
//   platform::show(v);                                            // "Flip {runFlip = (1,'c')}"
//
// Instances: Bifunctor (bimap, first, second), Bifoldable (bifoldMap),
// Bifoldable1, Bitraversable, Biapplicative (bipure, biapply), Functor,
// Foldable (foldMap), Traversable, Eq1/Ord1/Show1/Read1 and the 2 forms,
// Assoc and Swap, BifunctorFunctor (`FlipT`), Eq/Ord (the field's), Show/Read
// (the record form) and the generic view. Every other method is the class
// default over these, so the folds reach p only through its `bifoldMap` and
// the biapplicative defaults through its `bimap` and `biapply`.
//
// Thread-safety: values are immutable; all functions are pure.
#pragma once

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Assoc.hpp>
#include <Data/Bifunctor/Conventions.hpp>
#include <Data/Bifunctor/Functor.hpp>
#include <Data/Bifunctor/GenericMeta.hpp>
#include <Data/Bifunctor/Swap.hpp>

#include <platform/Foldable1.hpp>
#include <platform/Lifted.hpp>

#include <type_traits>
#include <utility>

namespace Data::Bifunctor::Flip {

/// p with its arguments exchanged: Flip p a b holds a p b a.
template <class P, class A, class B>
struct Flip {
  platform::Ap2<P, B, A> runFlip;
  friend bool operator==(const Flip&, const Flip&) = default;
  friend auto operator<=>(const Flip&, const Flip&) = default;
};

/// Flip p as a two-argument constructor, Flip p a as a one-argument one.
template <class P>
struct FlipF2 {
  template <class A, class B>
  using ap2 = Flip<P, A, B>;
};
template <class P, class A>
struct FlipF {
  template <class B>
  using ap = Flip<P, A, B>;
};
/// Flip itself, a transformer of two-argument constructors.
struct FlipT {
  template <class P>
  using apT = FlipF2<P>;
};

/// Flip of a p value, its tag taken from the value's type.
template <class X>
auto makeFlip(X x) {
  using I = platform::TyCon2Of<std::decay_t<X>>;
  return Flip<typename I::type, typename I::second, typename I::first>{std::move(x)};
}

namespace detail {
/// Flip over p of a p value.
template <class P, class X>
auto wrap(X x) {
  using I = platform::TyCon2Of<std::decay_t<X>>;
  return Flip<P, typename I::second, typename I::first>{std::move(x)};
}
inline const Conventions::WrapperInfo& info() { return Conventions::wrapperInfo(Conventions::Wrapper::Flip); }
}  // namespace detail

}  // namespace Data::Bifunctor::Flip

template <class P, class A, class B>
struct platform::TyConOf<Data::Bifunctor::Flip::Flip<P, A, B>> {
  using type = Data::Bifunctor::Flip::FlipF<P, A>;
  using arg = B;
};
template <class P, class A, class B>
struct platform::TyCon2Of<Data::Bifunctor::Flip::Flip<P, A, B>> {
  using type = Data::Bifunctor::Flip::FlipF2<P>;
  using first = A;
  using second = B;
};

namespace platform {

// ---- two-argument classes: p's methods with the sides exchanged -------------------------------

template <class P>
  requires IsBifunctor<P>
struct Bifunctor<Data::Bifunctor::Flip::FlipF2<P>> : BifunctorDefaults<Data::Bifunctor::Flip::FlipF2<P>> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    return Data::Bifunctor::Flip::detail::wrap<P>(Bifunctor<P>::bimap(g, f, x.runFlip));
  }
  /// p's own second, not its bimap.
  template <class Fn, class A, class B>
  static auto first(Fn&& f, const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    return Data::Bifunctor::Flip::detail::wrap<P>(Bifunctor<P>::second(f, x.runFlip));
  }
  template <class Gn, class A, class B>
  static auto second(Gn&& g, const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    return Data::Bifunctor::Flip::detail::wrap<P>(Bifunctor<P>::first(g, x.runFlip));
  }
};

template <class P>
  requires IsBifoldable<P>
struct Bifoldable<Data::Bifunctor::Flip::FlipF2<P>> : BifoldableDefaults<Data::Bifunctor::Flip::FlipF2<P>> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& f, Gn&& g, const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    return Bifoldable<P>::bifoldMap(g, f, x.runFlip);
  }
};

template <class P>
  requires IsBifoldable1<P>
struct Bifoldable1<Data::Bifunctor::Flip::FlipF2<P>> : Bifoldable1Defaults<Data::Bifunctor::Flip::FlipF2<P>> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap1(Fn&& f, Gn&& g, const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    return Bifoldable1<P>::bifoldMap1(g, f, x.runFlip);
  }
};

template <class P>
  requires IsBitraversable<P>
struct Bitraversable<Data::Bifunctor::Flip::FlipF2<P>> : BitraversableDefaults<Data::Bifunctor::Flip::FlipF2<P>> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    return Functor<G>::fmap([](const auto& r) { return Data::Bifunctor::Flip::detail::wrap<P>(r); },
                            Bitraversable<P>::template bitraverse<G>(g, f, x.runFlip));
  }
};

// ---- one-argument classes over Flip's last argument, p's first --------------------------------------

template <class P, class A>
  requires IsBifunctor<P>
struct Functor<Data::Bifunctor::Flip::FlipF<P, A>> : FunctorDefaults<Data::Bifunctor::Flip::FlipF<P, A>> {
  template <class Fn, class B>
  static auto fmap(Fn&& f, const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    return Data::Bifunctor::Flip::detail::wrap<P>(Bifunctor<P>::first(f, x.runFlip));
  }
};

template <class P, class A>
  requires IsBifoldable<P>
struct Foldable<Data::Bifunctor::Flip::FlipF<P, A>> : FoldableDefaults<Data::Bifunctor::Flip::FlipF<P, A>> {
  /// p's second positions give mempty.
  template <class Fn, class B>
  static auto foldMap(Fn&& f, const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    using M = std::decay_t<std::invoke_result_t<Fn&, const B&>>;
    return Bifoldable<P>::bifoldMap(f, [](const A&) { return Monoid<M>::mempty(); }, x.runFlip);
  }
};

template <class P, class A>
  requires IsBitraversable<P>
struct Traversable<Data::Bifunctor::Flip::FlipF<P, A>> : TraversableDefaults<Data::Bifunctor::Flip::FlipF<P, A>> {
  /// p's second positions rebuilt unchanged by the applicative's pure.
  template <class G, class Fn, class B>
  static auto traverse(Fn&& f, const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    return Functor<G>::fmap([](const auto& r) { return Data::Bifunctor::Flip::detail::wrap<P>(r); },
                            Bitraversable<P>::template bitraverse<G>(
                                f, [](const A& a) { return Applicative<G>::pure(a); }, x.runFlip));
  }
};

// ---- lifted comparisons and text -----------------------------------------------------------------------

template <class P>
  requires IsEq2<P>
struct Eq2<Data::Bifunctor::Flip::FlipF2<P>> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const Data::Bifunctor::Flip::Flip<P, A, B>& x,
                      const Data::Bifunctor::Flip::Flip<P, C, D>& y) {
    return Eq2<P>::liftEq2(e2, e1, x.runFlip, y.runFlip);
  }
};
template <class P>
  requires IsOrd2<P>
struct Ord2<Data::Bifunctor::Flip::FlipF2<P>> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const Data::Bifunctor::Flip::Flip<P, A, B>& x,
                               const Data::Bifunctor::Flip::Flip<P, C, D>& y) {
    return Ord2<P>::liftCompare2(c2, c1, x.runFlip, y.runFlip);
  }
};
template <class P>
  requires IsShow2<P>
struct Show2<Data::Bifunctor::Flip::FlipF2<P>> : Show2Defaults<Data::Bifunctor::Flip::FlipF2<P>> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&& sl1, Sp2&& sp2, Sl2&& sl2, std::string& out, int d,
                             const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    auto field = [&](std::string& o, int p, const Ap2<P, B, A>& v) { Show2<P>::liftShowsPrec2(sp2, sl2, sp1, sl1, o, p, v); };
    Data::Bifunctor::Conventions::showsRecord(field, Data::Bifunctor::Flip::detail::info(), out, d, x.runFlip);
  }
};
template <class P>
  requires IsRead2<P>
struct Read2<Data::Bifunctor::Flip::FlipF2<P>> : Read2Defaults<Data::Bifunctor::Flip::FlipF2<P>> {
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&& rl1, Rp2&& rp2, Rl2&& rl2, int d, ReadCursor at) {
    using A = ReadElem<Rp1>;
    using B = ReadElem<Rp2>;
    auto field = [&](int p, ReadCursor c) { return Read2<P>::liftReadsPrec2(rp2, rl2, rp1, rl1, p, c); };
    auto cons = [](Ap2<P, B, A> v) { return Data::Bifunctor::Flip::Flip<P, A, B>{std::move(v)}; };
    return Data::Bifunctor::Conventions::liftReadsRecord(field, Data::Bifunctor::Flip::detail::info(), cons, d, at);
  }
};

/// At a fixed first argument a: the two-level methods with a's own operation first.
template <class P, class A>
  requires IsEq2<P>
struct Eq1<Data::Bifunctor::Flip::FlipF<P, A>> {
  template <class Eq, class B, class D>
  static bool liftEq(Eq&& eq, const Data::Bifunctor::Flip::Flip<P, A, B>& x, const Data::Bifunctor::Flip::Flip<P, A, D>& y) {
    return Eq2<Data::Bifunctor::Flip::FlipF2<P>>::liftEq2(EqOf<A>{}, eq, x, y);
  }
};
template <class P, class A>
  requires IsOrd2<P>
struct Ord1<Data::Bifunctor::Flip::FlipF<P, A>> {
  template <class Cmp, class B, class D>
  static Ordering liftCompare(Cmp&& cmp, const Data::Bifunctor::Flip::Flip<P, A, B>& x,
                              const Data::Bifunctor::Flip::Flip<P, A, D>& y) {
    return Ord2<Data::Bifunctor::Flip::FlipF2<P>>::liftCompare2(CompareOf<A>{}, cmp, x, y);
  }
};
template <class P, class A>
  requires IsShow2<P>
struct Show1<Data::Bifunctor::Flip::FlipF<P, A>> : Show1Defaults<Data::Bifunctor::Flip::FlipF<P, A>> {
  template <class Sp, class Sl, class B>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    Show2<Data::Bifunctor::Flip::FlipF2<P>>::liftShowsPrec2(ShowsPrecOf<A>{}, ShowListOf<A>{}, sp, sl, out, d, x);
  }
};
template <class P, class A>
  requires IsRead2<P>
struct Read1<Data::Bifunctor::Flip::FlipF<P, A>> : Read1Defaults<Data::Bifunctor::Flip::FlipF<P, A>> {
  template <class Rp, class Rl>
  static auto liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    return Read2<Data::Bifunctor::Flip::FlipF2<P>>::liftReadsPrec2(ReadsPrecOf<A>{}, ReadListOf<A>{}, rp, rl, d, at);
  }
};

// ---- the derived text of Flip p a b ----------------------------------------------------------------------

template <class P, class A, class B>
  requires Showable<Ap2<P, B, A>>
struct Show<Data::Bifunctor::Flip::Flip<P, A, B>> {
  static void showsPrec(std::string& out, int d, const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    Data::Bifunctor::Conventions::showsRecord(ShowsPrecOf<Ap2<P, B, A>>{}, Data::Bifunctor::Flip::detail::info(), out, d,
                                              x.runFlip);
  }
};
template <class P, class A, class B>
struct Read<Data::Bifunctor::Flip::Flip<P, A, B>> {
  static Parses<Data::Bifunctor::Flip::Flip<P, A, B>> readsPrec(int d, ReadCursor at) {
    auto cons = [](Ap2<P, B, A> v) { return Data::Bifunctor::Flip::Flip<P, A, B>{std::move(v)}; };
    return Data::Bifunctor::Conventions::readsRecord(ReadsPrecOf<Ap2<P, B, A>>{}, Data::Bifunctor::Flip::detail::info(),
                                                     cons, d, at);
  }
};

template <class P, class A, class B>
struct generic::Generic<Data::Bifunctor::Flip::Flip<P, A, B>> {
  using T = Data::Bifunctor::Flip::Flip<P, A, B>;
  using Rep = Ap2<P, B, A>;
  using Shape = Data::Bifunctor::Conventions::RecordShape<Data::Bifunctor::Conventions::Wrapper::Flip, K1<Rep>>;
  static Rep from(const T& x) { return x.runFlip; }
  static T to(const Rep& r) { return T{r}; }
};

}  // namespace platform

// ---- biapplicative, associativity, swap, transformation ---------------------------------------------------

template <class P>
  requires Data::Biapplicative::IsBiapplicative<P>
struct Data::Biapplicative::Biapplicative<Data::Bifunctor::Flip::FlipF2<P>>
    : Data::Biapplicative::BiapplicativeDefaults<Data::Bifunctor::Flip::FlipF2<P>> {
  template <class A, class B>
  static Data::Bifunctor::Flip::Flip<P, A, B> bipure(A a, B b) {
    return {Biapplicative<P>::bipure(std::move(b), std::move(a))};
  }
  /// The functions already sit in p's matching positions.
  template <class F, class G, class A, class B>
  static auto biapply(const Data::Bifunctor::Flip::Flip<P, F, G>& fs, const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    return Data::Bifunctor::Flip::detail::wrap<P>(Biapplicative<P>::biapply(fs.runFlip, x.runFlip));
  }
};

/// Three operations of p each: unwrap the inner Flips, regroup, wrap again.
template <class P>
  requires Data::Bifunctor::Assoc::IsAssoc<P>
struct Data::Bifunctor::Assoc::Assoc<Data::Bifunctor::Flip::FlipF2<P>> {
  template <class A, class B, class C>
  static auto assoc(const Data::Bifunctor::Flip::Flip<P, Data::Bifunctor::Flip::Flip<P, A, B>, C>& x) {
    namespace F = Data::Bifunctor::Flip;
    auto inner = platform::Bifunctor<P>::second([](const F::Flip<P, A, B>& w) { return w.runFlip; }, x.runFlip);
    auto regrouped = Assoc<P>::unassoc(inner);
    auto wrapped = platform::Bifunctor<P>::first([](const auto& q) { return F::detail::wrap<P>(q); }, regrouped);
    return F::detail::wrap<P>(std::move(wrapped));
  }
  template <class A, class B, class C>
  static auto unassoc(const Data::Bifunctor::Flip::Flip<P, A, Data::Bifunctor::Flip::Flip<P, B, C>>& x) {
    namespace F = Data::Bifunctor::Flip;
    auto inner = platform::Bifunctor<P>::first([](const F::Flip<P, B, C>& w) { return w.runFlip; }, x.runFlip);
    auto regrouped = Assoc<P>::assoc(inner);
    auto wrapped = platform::Bifunctor<P>::second([](const auto& q) { return F::detail::wrap<P>(q); }, regrouped);
    return F::detail::wrap<P>(std::move(wrapped));
  }
};

template <class P>
  requires Data::Bifunctor::Swap::IsSwap<P>
struct Data::Bifunctor::Swap::Swap<Data::Bifunctor::Flip::FlipF2<P>> {
  template <class A, class B>
  static Data::Bifunctor::Flip::Flip<P, B, A> swap(const Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    return {Swap<P>::swap(x.runFlip)};
  }
};

/// bifmap t: t applied to the field, unevaluated by the instance itself.
template <>
struct Data::Bifunctor::Functor::BifunctorFunctor<Data::Bifunctor::Flip::FlipT> {
  template <class NT>
  static auto bifmap(NT t) {
    return [t = std::move(t)](const auto& x) { return Data::Bifunctor::Flip::makeFlip(t(x.runFlip)); };
  }
};
