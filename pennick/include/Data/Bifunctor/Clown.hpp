// Data/Bifunctor/Clown.hpp — a one-argument functor as a two-argument one
// that uses only its first argument.
//
// `Clown<F, A, B>` holds one `Ap<F, A>` (its field `runClown`) and no B:
// mapping, folding and traversing the first argument reach f's elements;
// every function given for the second argument is ignored, never called.
// As a one-argument functor over B, Clown f a holds no element at all: its
// fmap and traverse give the value itself back, its folds see nothing.
//
//   namespace C = Data::Bifunctor::Clown;
//   auto v = C::makeClown<platform::Unit>(std::vector<int>{1, 2});
//   platform::bimap([](int x) { return x + 1; }, h, v).runClown;     // {2, 3}; h is never called
//   platform::length(v);                                             // 0
//   platform::show(v);                                               // "Clown {runClown = [1,2]}"
//
// Instances: Bifunctor (bimap, first, second), Bifoldable (bifoldMap),
// Bifoldable1, Bitraversable, Biapplicative (bipure, biapply: the other
// methods through f's fmap and apply), the constant Functor, Foldable and
// Traversable of Clown f a, Eq1/Ord1/Show1/Read1 and the 2 forms, Eq/Ord
// (the field's), Show/Read (the record form), the generic views.
//
// Thread-safety: values are immutable; all functions are pure.
#pragma once

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Conventions.hpp>
#include <Data/Bifunctor/GenericMeta.hpp>
#include <Data/Bifunctor/detail/Phantom.hpp>

#include <platform/Foldable1.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/Lifted.hpp>

#include <type_traits>
#include <utility>

namespace Data::Bifunctor::Clown {

template <class F, class A, class B>
struct Clown {
  platform::Ap<F, A> runClown;
  friend bool operator==(const Clown&, const Clown&) = default;
  friend auto operator<=>(const Clown&, const Clown&) = default;
};

template <class F>
struct ClownF2 {
  template <class A, class B>
  using ap2 = Clown<F, A, B>;
};
template <class F, class A>
struct ClownF {
  template <class B>
  using ap = Clown<F, A, B>;
};

/// Clown of an f value with the second argument B, f taken from the value's type.
template <class B, class X>
auto makeClown(X x) {
  return Clown<platform::TyCon<X>, platform::ArgOf<X>, B>{std::move(x)};
}

namespace detail {
template <class Fn, class A>
using Res = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
using Data::Bifunctor::detail::Phantom;
using Data::Bifunctor::detail::PhantomArg;
inline const Conventions::WrapperInfo& info() { return Conventions::wrapperInfo(Conventions::Wrapper::Clown); }
}  // namespace detail

}  // namespace Data::Bifunctor::Clown

template <class F, class A, class B>
struct platform::TyConOf<Data::Bifunctor::Clown::Clown<F, A, B>> {
  using type = Data::Bifunctor::Clown::ClownF<F, A>;
  using arg = B;
};
template <class F, class A, class B>
struct platform::TyCon2Of<Data::Bifunctor::Clown::Clown<F, A, B>> {
  using type = Data::Bifunctor::Clown::ClownF2<F>;
  using first = A;
  using second = B;
};

namespace platform {

// ---- two-argument classes: the first argument through f ---------------------------------------------

template <class F>
  requires IsFunctor<F>
struct Bifunctor<Data::Bifunctor::Clown::ClownF2<F>> {
  template <class Gn, class Hn, class A, class B>
  static auto bimap(Gn&& g, Hn&&, const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    using C = Data::Bifunctor::Clown::detail::Res<Gn, A>;
    return Data::Bifunctor::Clown::Clown<F, C, Data::Bifunctor::Clown::detail::Phantom<Hn, B>>{Functor<F>::fmap(g, x.runClown)};
  }
  template <class Gn, class A, class B>
  static auto first(Gn&& g, const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    using C = Data::Bifunctor::Clown::detail::Res<Gn, A>;
    return Data::Bifunctor::Clown::Clown<F, C, B>{Functor<F>::fmap(g, x.runClown)};
  }
  /// The same field: h is not called and f's fmap is not used.
  template <class Hn, class A, class B>
  static auto second(Hn&&, const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    return Data::Bifunctor::Clown::Clown<F, A, Data::Bifunctor::Clown::detail::Phantom<Hn, B>>{x.runClown};
  }
};
template <class F>
  requires IsFoldable<F>
struct Bifoldable<Data::Bifunctor::Clown::ClownF2<F>> : BifoldableDefaults<Data::Bifunctor::Clown::ClownF2<F>> {
  template <class Gn, class Hn, class A, class B>
  static auto bifoldMap(Gn&& g, Hn&&, const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    return Foldable<F>::foldMap(g, x.runClown);
  }
};
template <class F>
  requires IsFoldable1<F>
struct Bifoldable1<Data::Bifunctor::Clown::ClownF2<F>> : Bifoldable1Defaults<Data::Bifunctor::Clown::ClownF2<F>> {
  template <class Gn, class Hn, class A, class B>
  static auto bifoldMap1(Gn&& g, Hn&&, const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    return Foldable1<F>::foldMap1(g, x.runClown);
  }
};
template <class F>
  requires IsTraversable<F>
struct Bitraversable<Data::Bifunctor::Clown::ClownF2<F>> : BitraversableDefaults<Data::Bifunctor::Clown::ClownF2<F>> {
  template <class G, class Gn, class Hn, class A, class B>
  static auto bitraverse(Gn&& g, Hn&&, const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    using C = ArgOf<std::invoke_result_t<Gn&, const A&>>;
    using D = Data::Bifunctor::Clown::detail::PhantomArg<Hn, B>;
    return Functor<G>::fmap([](const Ap<F, C>& r) { return Data::Bifunctor::Clown::Clown<F, C, D>{r}; },
                            Traversable<F>::template traverse<G>(g, x.runClown));
  }
};

// ---- Clown f a: no element of the last argument ------------------------------------------------------

/// fmap and <$ give the value itself back (retyped); nothing is called.
template <class F, class A>
struct Functor<Data::Bifunctor::Clown::ClownF<F, A>> {
  template <class Gn, class B>
  static auto fmap(Gn&&, const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    return Data::Bifunctor::Clown::Clown<F, A, Data::Bifunctor::Clown::detail::Phantom<Gn, B>>{x.runClown};
  }
  template <class C, class B>
  static Data::Bifunctor::Clown::Clown<F, A, C> replace(const C&, const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    return {x.runClown};
  }
};
/// foldMap is mempty; the other methods are the defaults over it.
template <class F, class A>
struct Foldable<Data::Bifunctor::Clown::ClownF<F, A>> : FoldableDefaults<Data::Bifunctor::Clown::ClownF<F, A>> {
  template <class Gn, class B>
  static auto foldMap(Gn&&, const Data::Bifunctor::Clown::Clown<F, A, B>&) {
    return Monoid<Data::Bifunctor::Clown::detail::Res<Gn, B>>::mempty();
  }
};
/// traverse is pure of the value itself; g is never called.
template <class F, class A>
struct Traversable<Data::Bifunctor::Clown::ClownF<F, A>> : TraversableDefaults<Data::Bifunctor::Clown::ClownF<F, A>> {
  template <class G, class Gn, class B>
  static auto traverse(Gn&&, const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    using D = Data::Bifunctor::Clown::detail::PhantomArg<Gn, B>;
    return Applicative<G>::pure(Data::Bifunctor::Clown::Clown<F, A, D>{x.runClown});
  }
};

// ---- lifted comparisons and text: f's one-argument forms, the first argument's functions -----------------

template <class F>
  requires IsEq1<F>
struct Eq2<Data::Bifunctor::Clown::ClownF2<F>> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&&, const Data::Bifunctor::Clown::Clown<F, A, B>& x,
                      const Data::Bifunctor::Clown::Clown<F, C, D>& y) {
    return Eq1<F>::liftEq(e1, x.runClown, y.runClown);
  }
};
template <class F>
  requires IsOrd1<F>
struct Ord2<Data::Bifunctor::Clown::ClownF2<F>> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&&, const Data::Bifunctor::Clown::Clown<F, A, B>& x,
                               const Data::Bifunctor::Clown::Clown<F, C, D>& y) {
    return Ord1<F>::liftCompare(c1, x.runClown, y.runClown);
  }
};
template <class F>
  requires IsShow1<F>
struct Show2<Data::Bifunctor::Clown::ClownF2<F>> : Show2Defaults<Data::Bifunctor::Clown::ClownF2<F>> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&& sl1, Sp2&&, Sl2&&, std::string& out, int d,
                             const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    auto field = [&](std::string& o, int p, const Ap<F, A>& v) { Show1<F>::liftShowsPrec(sp1, sl1, o, p, v); };
    Data::Bifunctor::Conventions::showsRecord(field, Data::Bifunctor::Clown::detail::info(), out, d, x.runClown);
  }
};
template <class F>
  requires IsRead1<F>
struct Read2<Data::Bifunctor::Clown::ClownF2<F>> : Read2Defaults<Data::Bifunctor::Clown::ClownF2<F>> {
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&& rl1, Rp2&&, Rl2&&, int d, ReadCursor at) {
    using A = ReadElem<Rp1>;
    using B = ReadElem<Rp2>;
    auto field = [&](int p, ReadCursor c) { return Read1<F>::liftReadsPrec(rp1, rl1, p, c); };
    auto cons = [](Ap<F, A> v) { return Data::Bifunctor::Clown::Clown<F, A, B>{std::move(v)}; };
    return Data::Bifunctor::Conventions::liftReadsRecord(field, Data::Bifunctor::Clown::detail::info(), cons, d, at);
  }
};
/// At a fixed a: f's lifted forms with a's own operation; the given one is ignored.
template <class F, class A>
  requires IsEq1<F>
struct Eq1<Data::Bifunctor::Clown::ClownF<F, A>> {
  template <class Eq, class B, class D>
  static bool liftEq(Eq&&, const Data::Bifunctor::Clown::Clown<F, A, B>& x, const Data::Bifunctor::Clown::Clown<F, A, D>& y) {
    return Eq1<F>::liftEq(EqOf<A>{}, x.runClown, y.runClown);
  }
};
template <class F, class A>
  requires IsOrd1<F>
struct Ord1<Data::Bifunctor::Clown::ClownF<F, A>> {
  template <class Cmp, class B, class D>
  static Ordering liftCompare(Cmp&&, const Data::Bifunctor::Clown::Clown<F, A, B>& x,
                              const Data::Bifunctor::Clown::Clown<F, A, D>& y) {
    return Ord1<F>::liftCompare(CompareOf<A>{}, x.runClown, y.runClown);
  }
};
template <class F, class A>
  requires IsShow1<F>
struct Show1<Data::Bifunctor::Clown::ClownF<F, A>> : Show1Defaults<Data::Bifunctor::Clown::ClownF<F, A>> {
  template <class Sp, class Sl, class B>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    Show2<Data::Bifunctor::Clown::ClownF2<F>>::liftShowsPrec2(ShowsPrecOf<A>{}, ShowListOf<A>{}, sp, sl, out, d, x);
  }
};
template <class F, class A>
  requires IsRead1<F>
struct Read1<Data::Bifunctor::Clown::ClownF<F, A>> : Read1Defaults<Data::Bifunctor::Clown::ClownF<F, A>> {
  template <class Rp, class Rl>
  static auto liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    return Read2<Data::Bifunctor::Clown::ClownF2<F>>::liftReadsPrec2(ReadsPrecOf<A>{}, ReadListOf<A>{}, rp, rl, d, at);
  }
};

template <class F, class A, class B>
  requires Showable<Ap<F, A>>
struct Show<Data::Bifunctor::Clown::Clown<F, A, B>> {
  static void showsPrec(std::string& out, int d, const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    Data::Bifunctor::Conventions::showsRecord(ShowsPrecOf<Ap<F, A>>{}, Data::Bifunctor::Clown::detail::info(), out, d,
                                              x.runClown);
  }
};
template <class F, class A, class B>
struct Read<Data::Bifunctor::Clown::Clown<F, A, B>> {
  static Parses<Data::Bifunctor::Clown::Clown<F, A, B>> readsPrec(int d, ReadCursor at) {
    auto cons = [](Ap<F, A> v) { return Data::Bifunctor::Clown::Clown<F, A, B>{std::move(v)}; };
    return Data::Bifunctor::Conventions::readsRecord(ReadsPrecOf<Ap<F, A>>{}, Data::Bifunctor::Clown::detail::info(), cons,
                                                     d, at);
  }
};

template <class F, class A, class B>
struct generic::Generic<Data::Bifunctor::Clown::Clown<F, A, B>> {
  using T = Data::Bifunctor::Clown::Clown<F, A, B>;
  using Rep = Ap<F, A>;
  using Shape = Data::Bifunctor::Conventions::RecordShape<Data::Bifunctor::Conventions::Wrapper::Clown, K1<Rep>>;
  static Rep from(const T& x) { return x.runClown; }
  static T to(const Rep& r) { return T{r}; }
};
/// Over the last argument, which the field does not mention: a plain field.
/// `to1` names the parameter it rebuilds at: `to1<B>(r)`.
template <class F, class A>
struct generic::Generic1<Data::Bifunctor::Clown::ClownF<F, A>> {
  using Rep1F = generic::K1F<Ap<F, A>>;
  template <class B>
  using Rep1 = Ap<F, A>;
  template <class B>
  using Shape1 = Data::Bifunctor::Conventions::RecordShape<Data::Bifunctor::Conventions::Wrapper::Clown, K1<Ap<F, A>>>;
  template <class B>
  static Rep1<B> from1(const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    return x.runClown;
  }
  template <class B = int>
  static Data::Bifunctor::Clown::Clown<F, A, B> to1(const Ap<F, A>& r) {
    return {r};
  }
};

}  // namespace platform

/// f's pure and apply; the other methods are the defaults through bimap (f's fmap) and biapply.
template <class F>
  requires platform::IsApplicative<F>
struct Data::Biapplicative::Biapplicative<Data::Bifunctor::Clown::ClownF2<F>>
    : Data::Biapplicative::BiapplicativeDefaults<Data::Bifunctor::Clown::ClownF2<F>> {
  template <class A, class B>
  static Data::Bifunctor::Clown::Clown<F, A, B> bipure(A a, B) {
    return {platform::Applicative<F>::pure(std::move(a))};
  }
  template <class G, class H, class A, class B>
  static auto biapply(const Data::Bifunctor::Clown::Clown<F, G, H>& fs, const Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    using C = std::decay_t<std::invoke_result_t<const G&, const A&>>;
    using D = Data::Bifunctor::Clown::detail::Phantom<const H, B>;
    return Data::Bifunctor::Clown::Clown<F, C, D>{platform::Applicative<F>::apply(fs.runClown, x.runClown)};
  }
};
