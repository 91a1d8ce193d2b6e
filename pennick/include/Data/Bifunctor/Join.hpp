// Data/Bifunctor/Join.hpp — a two-argument functor used on its diagonal.
//
// `Join<P, A>` holds one `Ap2<P, A, A>` (its field `runJoin`); as a
// one-argument functor every operation passes the same function to both of
// p's positions, so code written for the one-argument classes works on a
// pair of two values of one type, an Either of one type on both sides, ...
//
//   namespace J = Data::Bifunctor::Join;
//   auto v = J::makeJoin(std::pair(1, 2));                        // Join<PairF2, int>
//   platform::fmap([](int x) { return x + 1; }, v).runJoin;       // (2, 3)
//   platform::sum(v);                                             // 3: both positions count
//   platform::show(v);                                            // "Join {runJoin = (1,2)}"
//
// Instances: Functor (fmap), Applicative (pure, apply, then, keepLeft, from
// p's biapplicative), Foldable (foldMap), Foldable1 (foldMap1), Traversable
// (traverse), Eq1/Ord1/Show1/Read1, Eq/Ord (the field's), Show/Read (the
// record form) and the generic view. Every other method is the class default
// over these: the folds reach p only through its `bifoldMap`, and `liftA2`
// goes through p's `bimap` and `biapply`.
//
// Thread-safety: values are immutable; all functions are pure.
#pragma once

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Conventions.hpp>
#include <Data/Bifunctor/GenericMeta.hpp>

#include <platform/Foldable1.hpp>
#include <platform/Lifted.hpp>

#include <type_traits>
#include <utility>

namespace Data::Bifunctor::Join {

/// p with one type in both arguments: Join p a holds a p a a.
template <class P, class A>
struct Join {
  platform::Ap2<P, A, A> runJoin;
  friend bool operator==(const Join&, const Join&) = default;
  friend auto operator<=>(const Join&, const Join&) = default;
};

/// Join p as a one-argument constructor.
template <class P>
struct JoinF {
  template <class A>
  using ap = Join<P, A>;
};

/// Join of a p value with one type on both sides, its tag taken from the value's type.
template <class X>
auto makeJoin(X x) {
  using I = platform::TyCon2Of<std::decay_t<X>>;
  static_assert(std::is_same_v<typename I::first, typename I::second>, "Join holds one type on both sides");
  return Join<typename I::type, typename I::first>{std::move(x)};
}

namespace detail {
template <class P, class X>
auto wrap(X x) {
  return Join<P, typename platform::TyCon2Of<std::decay_t<X>>::first>{std::move(x)};
}
inline const Conventions::WrapperInfo& info() { return Conventions::wrapperInfo(Conventions::Wrapper::Join); }
}  // namespace detail

}  // namespace Data::Bifunctor::Join

template <class P, class A>
struct platform::TyConOf<Data::Bifunctor::Join::Join<P, A>> {
  using type = Data::Bifunctor::Join::JoinF<P>;
  using arg = A;
};

namespace platform {

template <class P>
  requires IsBifunctor<P>
struct Functor<Data::Bifunctor::Join::JoinF<P>> : FunctorDefaults<Data::Bifunctor::Join::JoinF<P>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Data::Bifunctor::Join::Join<P, A>& x) {
    return Data::Bifunctor::Join::detail::wrap<P>(Bifunctor<P>::bimap(f, f, x.runJoin));
  }
};

template <class P>
  requires Data::Biapplicative::IsBiapplicative<P>
struct Applicative<Data::Bifunctor::Join::JoinF<P>> : ApplicativeDefaults<Data::Bifunctor::Join::JoinF<P>> {
  using BA = Data::Biapplicative::Biapplicative<P>;
  template <class A>
  static Data::Bifunctor::Join::Join<P, A> pure(A a) {
    A b = a;
    return {BA::bipure(std::move(a), std::move(b))};
  }
  template <class FF, class A>
  static auto apply(const Data::Bifunctor::Join::Join<P, FF>& ff, const Data::Bifunctor::Join::Join<P, A>& x) {
    return Data::Bifunctor::Join::detail::wrap<P>(BA::biapply(ff.runJoin, x.runJoin));
  }
  template <class A, class B>
  static Data::Bifunctor::Join::Join<P, B> then(const Data::Bifunctor::Join::Join<P, A>& x,
                                                const Data::Bifunctor::Join::Join<P, B>& y) {
    return {BA::bithen(x.runJoin, y.runJoin)};
  }
  template <class A, class B>
  static Data::Bifunctor::Join::Join<P, A> keepLeft(const Data::Bifunctor::Join::Join<P, A>& x,
                                                    const Data::Bifunctor::Join::Join<P, B>& y) {
    return {BA::bikeepLeft(x.runJoin, y.runJoin)};
  }
};

template <class P>
  requires IsBifoldable<P>
struct Foldable<Data::Bifunctor::Join::JoinF<P>> : FoldableDefaults<Data::Bifunctor::Join::JoinF<P>> {
  template <class Fn, class A>
  static auto foldMap(Fn&& f, const Data::Bifunctor::Join::Join<P, A>& x) {
    return Bifoldable<P>::bifoldMap(f, f, x.runJoin);
  }
};

template <class P>
  requires IsBifoldable1<P>
struct Foldable1<Data::Bifunctor::Join::JoinF<P>> : Foldable1Defaults<Data::Bifunctor::Join::JoinF<P>> {
  template <class Fn, class A>
  static auto foldMap1(Fn&& f, const Data::Bifunctor::Join::Join<P, A>& x) {
    return Bifoldable1<P>::bifoldMap1(f, f, x.runJoin);
  }
};

template <class P>
  requires IsBitraversable<P>
struct Traversable<Data::Bifunctor::Join::JoinF<P>> : TraversableDefaults<Data::Bifunctor::Join::JoinF<P>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Data::Bifunctor::Join::Join<P, A>& x) {
    return Functor<G>::fmap([](const auto& r) { return Data::Bifunctor::Join::detail::wrap<P>(r); },
                            Bitraversable<P>::template bitraverse<G>(f, f, x.runJoin));
  }
};

template <class P>
  requires IsEq2<P>
struct Eq1<Data::Bifunctor::Join::JoinF<P>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const Data::Bifunctor::Join::Join<P, A>& x, const Data::Bifunctor::Join::Join<P, B>& y) {
    return Eq2<P>::liftEq2(eq, eq, x.runJoin, y.runJoin);
  }
};
template <class P>
  requires IsOrd2<P>
struct Ord1<Data::Bifunctor::Join::JoinF<P>> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const Data::Bifunctor::Join::Join<P, A>& x,
                              const Data::Bifunctor::Join::Join<P, B>& y) {
    return Ord2<P>::liftCompare2(cmp, cmp, x.runJoin, y.runJoin);
  }
};
template <class P>
  requires IsShow2<P>
struct Show1<Data::Bifunctor::Join::JoinF<P>> : Show1Defaults<Data::Bifunctor::Join::JoinF<P>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const Data::Bifunctor::Join::Join<P, A>& x) {
    auto field = [&](std::string& o, int p, const Ap2<P, A, A>& v) { Show2<P>::liftShowsPrec2(sp, sl, sp, sl, o, p, v); };
    Data::Bifunctor::Conventions::showsRecord(field, Data::Bifunctor::Join::detail::info(), out, d, x.runJoin);
  }
};
template <class P>
  requires IsRead2<P>
struct Read1<Data::Bifunctor::Join::JoinF<P>> : Read1Defaults<Data::Bifunctor::Join::JoinF<P>> {
  template <class Rp, class Rl>
  static auto liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    using A = ReadElem<Rp>;
    auto field = [&](int p, ReadCursor c) { return Read2<P>::liftReadsPrec2(rp, rl, rp, rl, p, c); };
    auto cons = [](Ap2<P, A, A> v) { return Data::Bifunctor::Join::Join<P, A>{std::move(v)}; };
    return Data::Bifunctor::Conventions::liftReadsRecord(field, Data::Bifunctor::Join::detail::info(), cons, d, at);
  }
};

template <class P, class A>
  requires Showable<Ap2<P, A, A>>
struct Show<Data::Bifunctor::Join::Join<P, A>> {
  static void showsPrec(std::string& out, int d, const Data::Bifunctor::Join::Join<P, A>& x) {
    Data::Bifunctor::Conventions::showsRecord(ShowsPrecOf<Ap2<P, A, A>>{}, Data::Bifunctor::Join::detail::info(), out, d,
                                              x.runJoin);
  }
};
template <class P, class A>
struct Read<Data::Bifunctor::Join::Join<P, A>> {
  static Parses<Data::Bifunctor::Join::Join<P, A>> readsPrec(int d, ReadCursor at) {
    auto cons = [](Ap2<P, A, A> v) { return Data::Bifunctor::Join::Join<P, A>{std::move(v)}; };
    return Data::Bifunctor::Conventions::readsRecord(ReadsPrecOf<Ap2<P, A, A>>{}, Data::Bifunctor::Join::detail::info(),
                                                     cons, d, at);
  }
};

template <class P, class A>
struct generic::Generic<Data::Bifunctor::Join::Join<P, A>> {
  using T = Data::Bifunctor::Join::Join<P, A>;
  using Rep = Ap2<P, A, A>;
  using Shape = Data::Bifunctor::Conventions::RecordShape<Data::Bifunctor::Conventions::Wrapper::Join, K1<Rep>>;
  static Rep from(const T& x) { return x.runJoin; }
  static T to(const Rep& r) { return T{r}; }
};

}  // namespace platform
