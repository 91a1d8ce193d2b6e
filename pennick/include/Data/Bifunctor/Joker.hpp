// Data/Bifunctor/Joker.hpp — a one-argument functor as a two-argument one
// that uses only its second argument.
//
// `Joker<G, A, B>` holds one `Ap<G, B>` (its field `runJoker`) and no A:
// every operation on the second argument is g's own on the field; every
// function given for the first argument is ignored, never called, and
// `first` gives the value itself back. The one-argument instances of
// Joker g a are g's, and every fold other than foldMap is the class default
// over g's foldMap (`length` counts through it).
//
//   namespace K = Data::Bifunctor::Joker;
//   auto v = K::makeJoker<platform::Unit>(std::vector<int>{1, 2});
//   platform::bimap(h, [](int x) { return x + 1; }, v).runJoker;     // {2, 3}; h is never called
//   platform::sum(v);                                                // 3
//   platform::show(v);                                               // "Joker {runJoker = [1,2]}"
//
// `showsPrecJoker(sp, out, d, x)` and `readsPrecJoker(rp, d, at)` write and
// read the record form with a given writer and reader of the field; the
// lifted text instances are built on them.
//
// Instances: Bifunctor, Bifoldable, Bifoldable1, Bitraversable,
// Biapplicative (bipure, biapply), Functor, Foldable (foldMap), Foldable1
// (foldMap1), Traversable, Eq1/Ord1/Show1/Read1 (nothing asked of a) and the
// 2 forms, Eq/Ord (the field's), Show/Read (the record form), the generic views.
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

namespace Data::Bifunctor::Joker {

template <class G, class A, class B>
struct Joker {
  platform::Ap<G, B> runJoker;
  friend bool operator==(const Joker&, const Joker&) = default;
  friend auto operator<=>(const Joker&, const Joker&) = default;
};

template <class G>
struct JokerF2 {
  template <class A, class B>
  using ap2 = Joker<G, A, B>;
};
template <class G, class A>
struct JokerF {
  template <class B>
  using ap = Joker<G, A, B>;
};

/// Joker of a g value with the first argument A, g taken from the value's type.
template <class A, class X>
auto makeJoker(X x) {
  return Joker<platform::TyCon<X>, A, platform::ArgOf<X>>{std::move(x)};
}

namespace detail {
template <class Fn, class A>
using Res = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
using Data::Bifunctor::detail::Phantom;
using Data::Bifunctor::detail::PhantomArg;
inline const Conventions::WrapperInfo& info() { return Conventions::wrapperInfo(Conventions::Wrapper::Joker); }
}  // namespace detail

/// The record form "Joker {runJoker = ...}", the field by sp(out, 0, field);
/// in parentheses when d > 10.
template <class Sp, class G, class A, class B>
void showsPrecJoker(Sp&& sp, std::string& out, int d, const Joker<G, A, B>& x) {
  Conventions::showsRecord(sp, detail::info(), out, d, x.runJoker);
}
/// The plain parser of the record form, the field by rp(0, cursor) (a reader
/// of g b); parentheses required when d > 10. Every parse, with the rest.
template <class A, class Rp>
auto readsPrecJoker(Rp&& rp, int d, platform::ReadCursor at) {
  using GB = platform::ReadElem<Rp>;
  auto cons = [](GB v) { return Joker<platform::TyCon<GB>, A, platform::ArgOf<GB>>{std::move(v)}; };
  return Conventions::liftReadsRecord(rp, detail::info(), cons, d, at);
}

}  // namespace Data::Bifunctor::Joker

template <class G, class A, class B>
struct platform::TyConOf<Data::Bifunctor::Joker::Joker<G, A, B>> {
  using type = Data::Bifunctor::Joker::JokerF<G, A>;
  using arg = B;
};
template <class G, class A, class B>
struct platform::TyCon2Of<Data::Bifunctor::Joker::Joker<G, A, B>> {
  using type = Data::Bifunctor::Joker::JokerF2<G>;
  using first = A;
  using second = B;
};

namespace platform {

// ---- two-argument classes: the second argument through g -----------------------------------------------

template <class G>
  requires IsFunctor<G>
struct Bifunctor<Data::Bifunctor::Joker::JokerF2<G>> {
  template <class Hn, class Kn, class A, class B>
  static auto bimap(Hn&&, Kn&& k, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    using D = Data::Bifunctor::Joker::detail::Res<Kn, B>;
    return Data::Bifunctor::Joker::Joker<G, Data::Bifunctor::Joker::detail::Phantom<Hn, A>, D>{Functor<G>::fmap(k, x.runJoker)};
  }
  /// The same field: h is not called and g's fmap is not used.
  template <class Hn, class A, class B>
  static auto first(Hn&&, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    return Data::Bifunctor::Joker::Joker<G, Data::Bifunctor::Joker::detail::Phantom<Hn, A>, B>{x.runJoker};
  }
  template <class Kn, class A, class B>
  static auto second(Kn&& k, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    using D = Data::Bifunctor::Joker::detail::Res<Kn, B>;
    return Data::Bifunctor::Joker::Joker<G, A, D>{Functor<G>::fmap(k, x.runJoker)};
  }
};
template <class G>
  requires IsFoldable<G>
struct Bifoldable<Data::Bifunctor::Joker::JokerF2<G>> : BifoldableDefaults<Data::Bifunctor::Joker::JokerF2<G>> {
  template <class Hn, class Kn, class A, class B>
  static auto bifoldMap(Hn&&, Kn&& k, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    return Foldable<G>::foldMap(k, x.runJoker);
  }
};
template <class G>
  requires IsFoldable1<G>
struct Bifoldable1<Data::Bifunctor::Joker::JokerF2<G>> : Bifoldable1Defaults<Data::Bifunctor::Joker::JokerF2<G>> {
  template <class Hn, class Kn, class A, class B>
  static auto bifoldMap1(Hn&&, Kn&& k, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    return Foldable1<G>::foldMap1(k, x.runJoker);
  }
};
template <class G>
  requires IsTraversable<G>
struct Bitraversable<Data::Bifunctor::Joker::JokerF2<G>> : BitraversableDefaults<Data::Bifunctor::Joker::JokerF2<G>> {
  template <class App, class Hn, class Kn, class A, class B>
  static auto bitraverse(Hn&&, Kn&& k, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    using C = Data::Bifunctor::Joker::detail::PhantomArg<Hn, A>;
    using D = ArgOf<std::invoke_result_t<Kn&, const B&>>;
    return Functor<App>::fmap([](const Ap<G, D>& r) { return Data::Bifunctor::Joker::Joker<G, C, D>{r}; },
                              Traversable<G>::template traverse<App>(k, x.runJoker));
  }
};

// ---- Joker g a: g's own operations on the field ------------------------------------------------------

template <class G, class A>
  requires IsFunctor<G>
struct Functor<Data::Bifunctor::Joker::JokerF<G, A>> : FunctorDefaults<Data::Bifunctor::Joker::JokerF<G, A>> {
  template <class Kn, class B>
  static auto fmap(Kn&& k, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    using D = Data::Bifunctor::Joker::detail::Res<Kn, B>;
    return Data::Bifunctor::Joker::Joker<G, A, D>{Functor<G>::fmap(k, x.runJoker)};
  }
};
/// foldMap is g's; every other method the default over it.
template <class G, class A>
  requires IsFoldable<G>
struct Foldable<Data::Bifunctor::Joker::JokerF<G, A>> : FoldableDefaults<Data::Bifunctor::Joker::JokerF<G, A>> {
  template <class Kn, class B>
  static auto foldMap(Kn&& k, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    return Foldable<G>::foldMap(k, x.runJoker);
  }
};
template <class G, class A>
  requires IsFoldable1<G>
struct Foldable1<Data::Bifunctor::Joker::JokerF<G, A>> : Foldable1Defaults<Data::Bifunctor::Joker::JokerF<G, A>> {
  template <class Kn, class B>
  static auto foldMap1(Kn&& k, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    return Foldable1<G>::foldMap1(k, x.runJoker);
  }
};
template <class G, class A>
  requires IsTraversable<G>
struct Traversable<Data::Bifunctor::Joker::JokerF<G, A>> : TraversableDefaults<Data::Bifunctor::Joker::JokerF<G, A>> {
  template <class App, class Kn, class B>
  static auto traverse(Kn&& k, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    using D = ArgOf<std::invoke_result_t<Kn&, const B&>>;
    return Functor<App>::fmap([](const Ap<G, D>& r) { return Data::Bifunctor::Joker::Joker<G, A, D>{r}; },
                              Traversable<G>::template traverse<App>(k, x.runJoker));
  }
};

// ---- lifted comparisons and text: g's one-argument forms, the second argument's functions ---------------

template <class G>
  requires IsEq1<G>
struct Eq2<Data::Bifunctor::Joker::JokerF2<G>> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&&, E2&& e2, const Data::Bifunctor::Joker::Joker<G, A, B>& x,
                      const Data::Bifunctor::Joker::Joker<G, C, D>& y) {
    return Eq1<G>::liftEq(e2, x.runJoker, y.runJoker);
  }
};
template <class G>
  requires IsOrd1<G>
struct Ord2<Data::Bifunctor::Joker::JokerF2<G>> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&&, C2&& c2, const Data::Bifunctor::Joker::Joker<G, A, B>& x,
                               const Data::Bifunctor::Joker::Joker<G, C, D>& y) {
    return Ord1<G>::liftCompare(c2, x.runJoker, y.runJoker);
  }
};
template <class G>
  requires IsShow1<G>
struct Show2<Data::Bifunctor::Joker::JokerF2<G>> : Show2Defaults<Data::Bifunctor::Joker::JokerF2<G>> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&&, Sl1&&, Sp2&& sp2, Sl2&& sl2, std::string& out, int d,
                             const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    auto field = [&](std::string& o, int p, const Ap<G, B>& v) { Show1<G>::liftShowsPrec(sp2, sl2, o, p, v); };
    Data::Bifunctor::Joker::showsPrecJoker(field, out, d, x);
  }
};
template <class G>
  requires IsRead1<G>
struct Read2<Data::Bifunctor::Joker::JokerF2<G>> : Read2Defaults<Data::Bifunctor::Joker::JokerF2<G>> {
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&&, Rl1&&, Rp2&& rp2, Rl2&& rl2, int d, ReadCursor at) {
    auto field = [&](int p, ReadCursor c) { return Read1<G>::liftReadsPrec(rp2, rl2, p, c); };
    return Data::Bifunctor::Joker::readsPrecJoker<ReadElem<Rp1>>(field, d, at);
  }
};
/// Nothing is asked of a: it occurs nowhere in the value.
template <class G, class A>
  requires IsEq1<G>
struct Eq1<Data::Bifunctor::Joker::JokerF<G, A>> {
  template <class Eq, class B, class D>
  static bool liftEq(Eq&& eq, const Data::Bifunctor::Joker::Joker<G, A, B>& x, const Data::Bifunctor::Joker::Joker<G, A, D>& y) {
    return Eq1<G>::liftEq(eq, x.runJoker, y.runJoker);
  }
};
template <class G, class A>
  requires IsOrd1<G>
struct Ord1<Data::Bifunctor::Joker::JokerF<G, A>> {
  template <class Cmp, class B, class D>
  static Ordering liftCompare(Cmp&& cmp, const Data::Bifunctor::Joker::Joker<G, A, B>& x,
                              const Data::Bifunctor::Joker::Joker<G, A, D>& y) {
    return Ord1<G>::liftCompare(cmp, x.runJoker, y.runJoker);
  }
};
template <class G, class A>
  requires IsShow1<G>
struct Show1<Data::Bifunctor::Joker::JokerF<G, A>> : Show1Defaults<Data::Bifunctor::Joker::JokerF<G, A>> {
  template <class Sp, class Sl, class B>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    auto field = [&](std::string& o, int p, const Ap<G, B>& v) { Show1<G>::liftShowsPrec(sp, sl, o, p, v); };
    Data::Bifunctor::Joker::showsPrecJoker(field, out, d, x);
  }
};
template <class G, class A>
  requires IsRead1<G>
struct Read1<Data::Bifunctor::Joker::JokerF<G, A>> : Read1Defaults<Data::Bifunctor::Joker::JokerF<G, A>> {
  template <class Rp, class Rl>
  static auto liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    auto field = [&](int p, ReadCursor c) { return Read1<G>::liftReadsPrec(rp, rl, p, c); };
    return Data::Bifunctor::Joker::readsPrecJoker<A>(field, d, at);
  }
};

template <class G, class A, class B>
  requires Showable<Ap<G, B>>
struct Show<Data::Bifunctor::Joker::Joker<G, A, B>> {
  static void showsPrec(std::string& out, int d, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    Data::Bifunctor::Conventions::showsRecord(ShowsPrecOf<Ap<G, B>>{}, Data::Bifunctor::Joker::detail::info(), out, d,
                                              x.runJoker);
  }
};
template <class G, class A, class B>
struct Read<Data::Bifunctor::Joker::Joker<G, A, B>> {
  static Parses<Data::Bifunctor::Joker::Joker<G, A, B>> readsPrec(int d, ReadCursor at) {
    auto cons = [](Ap<G, B> v) { return Data::Bifunctor::Joker::Joker<G, A, B>{std::move(v)}; };
    return Data::Bifunctor::Conventions::readsRecord(ReadsPrecOf<Ap<G, B>>{}, Data::Bifunctor::Joker::detail::info(), cons,
                                                     d, at);
  }
};

template <class G, class A, class B>
struct generic::Generic<Data::Bifunctor::Joker::Joker<G, A, B>> {
  using T = Data::Bifunctor::Joker::Joker<G, A, B>;
  using Rep = Ap<G, B>;
  using Shape = Data::Bifunctor::Conventions::RecordShape<Data::Bifunctor::Conventions::Wrapper::Joker, K1<Rep>>;
  static Rep from(const T& x) { return x.runJoker; }
  static T to(const Rep& r) { return T{r}; }
};
/// Over the last argument: the parameter under g.
template <class G, class A>
struct generic::Generic1<Data::Bifunctor::Joker::JokerF<G, A>> {
  using Rep1F = generic::Rec1F<G>;
  template <class B>
  using Rep1 = generic::Rec1<G, B>;
  template <class B>
  using Shape1 = Data::Bifunctor::Conventions::RecordShape<Data::Bifunctor::Conventions::Wrapper::Joker, Rep1<B>>;
  template <class B>
  static Rep1<B> from1(const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    return {x.runJoker};
  }
  template <class B>
  static Data::Bifunctor::Joker::Joker<G, A, B> to1(const Rep1<B>& r) {
    return {r.unRec1};
  }
};

}  // namespace platform

/// g's pure and apply; the other methods are the defaults through bimap (g's fmap) and biapply.
template <class G>
  requires platform::IsApplicative<G>
struct Data::Biapplicative::Biapplicative<Data::Bifunctor::Joker::JokerF2<G>>
    : Data::Biapplicative::BiapplicativeDefaults<Data::Bifunctor::Joker::JokerF2<G>> {
  template <class A, class B>
  static Data::Bifunctor::Joker::Joker<G, A, B> bipure(A, B b) {
    return {platform::Applicative<G>::pure(std::move(b))};
  }
  template <class H, class K, class A, class B>
  static auto biapply(const Data::Bifunctor::Joker::Joker<G, H, K>& fs, const Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    using C = Data::Bifunctor::Joker::detail::Phantom<const H, A>;
    using D = std::decay_t<std::invoke_result_t<const K&, const B&>>;
    return Data::Bifunctor::Joker::Joker<G, C, D>{platform::Applicative<G>::apply(fs.runJoker, x.runJoker)};
  }
};
