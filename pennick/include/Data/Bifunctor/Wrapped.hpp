// Data/Bifunctor/Wrapped.hpp — any two-argument functor as a one-argument
// functor, foldable and traversable over its last argument.
//
// `WrappedBifunctor<P, A, B>` holds one `Ap2<P, A, B>` (its field
// `unwrapBifunctor`). Its one-argument instances are built from p's
// two-argument classes alone: the first argument is never mapped, gives
// nothing to folds and runs no effects in traversals. p's two-argument
// classes pass through unchanged.
//
//   namespace W = Data::Bifunctor::Wrapped;
//   auto v = W::wrapBifunctor(std::pair(1, 2));
//   platform::fmap([](int x) { return x + 1; }, v).unwrapBifunctor;   // (1, 3)
//   platform::length(W::wrapBifunctor(platform::Either<int, int>(platform::Left(5))));  // 0
//   platform::show(v);                     // "WrapBifunctor {unwrapBifunctor = (1,2)}"
//
// Instances: Bifunctor (bimap, and p's own first and second), Biapplicative
// (bipure, biapply), Bifoldable (bifoldMap), Bifoldable1, Bitraversable,
// Functor (fmap: p's second), Foldable (foldMap), Traversable, Eq1/Ord1/
// Show1/Read1 and the 2 forms, Eq/Ord (the field's), Show/Read (the record
// form), the generic views. Every other method is the class default.
//
// Thread-safety: values are immutable; all functions are pure.
#pragma once

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Conventions.hpp>
#include <Data/Bifunctor/GenericMeta.hpp>

#include <platform/Foldable1.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/Lifted.hpp>

#include <type_traits>
#include <utility>

namespace Data::Bifunctor::Wrapped {

// Puts a single two-argument value behind a type whose last argument alone is open, and gives both
// views of it. Instances keyed on WrappedF2 unwrap, call P's method and, where the result is again
// a P value, wrap it. Instances keyed on WrappedF settle what happens to the first argument, then
// go straight to P (mapping, folding, traversing) or to the WrappedF2 instance (comparisons and
// lifted text). TyConOf and TyCon2Of lead from a value to one tag or the other.
template <class P, class A, class B>
struct WrappedBifunctor {
  // Holds the P value as it is, with no extra layer, so wrapping and unwrapping change the type
  // and not the contents.
  platform::Ap2<P, A, B> unwrapBifunctor;
  // Compares the fields; for a field type without == the operator is deleted and the struct
  // remains usable.
  friend bool operator==(const WrappedBifunctor&, const WrappedBifunctor&) = default;
  // Takes its ordering category from the field's <=>.
  friend auto operator<=>(const WrappedBifunctor&, const WrappedBifunctor&) = default;
};

// An empty tag with both arguments open, on which the two-argument classes are specialised.
template <class P>
struct WrappedF2 {
  template <class A, class B>
  using ap2 = WrappedBifunctor<P, A, B>;
};
// With A fixed in the tag, the one-argument classes can reach B and nothing else.
template <class P, class A>
struct WrappedF {
  template <class B>
  using ap = WrappedBifunctor<P, A, B>;
};

/// The constructor `WrapBifunctor`, its tag taken from the value's type.
template <class X>
auto wrapBifunctor(X x) {
  using I = platform::TyCon2Of<std::decay_t<X>>;
  // The type tells everything: a pair of int and bool gives the pair's tag, int and bool, so the
  // caller names nothing. x is taken by value and moved into the field.
  return WrappedBifunctor<typename I::type, typename I::first, typename I::second>{std::move(x)};
}

namespace detail {
template <class P, class X>
auto wrap(X x) {
  using I = platform::TyCon2Of<std::decay_t<X>>;
  // Unlike wrapBifunctor, the caller names P and just the two arguments are looked up. Results of
  // P's methods therefore keep the tag they started with, while A and B follow the mapped types.
  return WrappedBifunctor<P, typename I::first, typename I::second>{std::move(x)};
}
// Gives the text instances one common description, so that writing and reading agree on the record
// form.
inline const Conventions::WrapperInfo& info() {
  return Conventions::wrapperInfo(Conventions::Wrapper::WrappedBifunctor);
}
}  // namespace detail

}  // namespace Data::Bifunctor::Wrapped

// Leads one-argument class lookups, such as the one for fmap, to WrappedF with B as the argument.
template <class P, class A, class B>
struct platform::TyConOf<Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>> {
  using type = Data::Bifunctor::Wrapped::WrappedF<P, A>;
  using arg = B;
};
// Leads two-argument lookups to WrappedF2, so a wrapped value can itself be wrapped again or stand
// in for a P.
template <class P, class A, class B>
struct platform::TyCon2Of<Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>> {
  using type = Data::Bifunctor::Wrapped::WrappedF2<P>;
  using first = A;
  using second = B;
};

namespace platform {

// ---- p's two-argument classes, passed through ----------------------------------------------------

template <class P>
  requires IsBifunctor<P>
struct Bifunctor<Data::Bifunctor::Wrapped::WrappedF2<P>> {
  // f and g are passed on as lvalues and no closure is built around them here. On the pair (1,2),
  // +1 and *2 give (2,4).
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    return Data::Bifunctor::Wrapped::detail::wrap<P>(Bifunctor<P>::bimap(f, g, x.unwrapBifunctor));
  }
  // Uses P's first, so P itself carries the B positions over.
  template <class Fn, class A, class B>
  static auto first(Fn&& f, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    return Data::Bifunctor::Wrapped::detail::wrap<P>(Bifunctor<P>::first(f, x.unwrapBifunctor));
  }
  // The same inner call as fmap below, which keeps the two views of mapping B in agreement.
  template <class Gn, class A, class B>
  static auto second(Gn&& g, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    return Data::Bifunctor::Wrapped::detail::wrap<P>(Bifunctor<P>::second(g, x.unwrapBifunctor));
  }
};
template <class P>
  requires IsBifoldable<P>
struct Bifoldable<Data::Bifunctor::Wrapped::WrappedF2<P>> : BifoldableDefaults<Data::Bifunctor::Wrapped::WrappedF2<P>> {
  // The result is a monoid value and not a P, so nothing is wrapped again.
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& f, Gn&& g, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    return Bifoldable<P>::bifoldMap(f, g, x.unwrapBifunctor);
  }
};
template <class P>
  requires IsBifoldable1<P>
struct Bifoldable1<Data::Bifunctor::Wrapped::WrappedF2<P>> : Bifoldable1Defaults<Data::Bifunctor::Wrapped::WrappedF2<P>> {
  // Needs no mempty, because a Bifoldable1 P holds at least one element.
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap1(Fn&& f, Gn&& g, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    return Bifoldable1<P>::bifoldMap1(f, g, x.unwrapBifunctor);
  }
};
template <class P>
  requires IsBitraversable<P>
struct Bitraversable<Data::Bifunctor::Wrapped::WrappedF2<P>>
    : BitraversableDefaults<Data::Bifunctor::Wrapped::WrappedF2<P>> {
  // G is the applicative and has to be named by the caller, as no argument reveals it.
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    // P's result lies inside G, so the wrapper is added through G's fmap; r is a const reference
    // and is copied into wrap.
    return Functor<G>::fmap([](const auto& r) { return Data::Bifunctor::Wrapped::detail::wrap<P>(r); },
                            Bitraversable<P>::template bitraverse<G>(f, g, x.unwrapBifunctor));
  }
};

// ---- the last-argument view ------------------------------------------------------------------------

template <class P, class A>
  requires IsBifunctor<P>
struct Functor<Data::Bifunctor::Wrapped::WrappedF<P, A>> : FunctorDefaults<Data::Bifunctor::Wrapped::WrappedF<P, A>> {
  // Mapping the last argument is P's second. On an Either that holds a Left, f is not called and
  // the value keeps its contents under the new type.
  template <class Fn, class B>
  static auto fmap(Fn&& f, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    return Data::Bifunctor::Wrapped::detail::wrap<P>(Bifunctor<P>::second(f, x.unwrapBifunctor));
  }
};
template <class P, class A>
  requires IsBifoldable<P>
struct Foldable<Data::Bifunctor::Wrapped::WrappedF<P, A>> : FoldableDefaults<Data::Bifunctor::Wrapped::WrappedF<P, A>> {
  /// The first positions give mempty.
  template <class Fn, class B>
  static auto foldMap(Fn&& f, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    using M = std::decay_t<std::invoke_result_t<Fn&, const B&>>;
    // M comes from f's result, so both functions return the same type. The pair (1,2) gives mempty
    // joined with f(2); a Left(5) gives mempty without calling f.
    return Bifoldable<P>::bifoldMap([](const A&) { return Monoid<M>::mempty(); }, f, x.unwrapBifunctor);
  }
};
template <class P, class A>
  requires IsBitraversable<P>
struct Traversable<Data::Bifunctor::Wrapped::WrappedF<P, A>>
    : TraversableDefaults<Data::Bifunctor::Wrapped::WrappedF<P, A>> {
  /// The first positions rebuilt unchanged by the applicative's pure.
  template <class G, class Fn, class B>
  static auto traverse(Fn&& f, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    // pure contributes no effect, so G's effects are those of f alone. With Maybe as G, the pair
    // (1,2) and an f that gives Just 3 yield Just (1,3), while a Left(5) yields Just of itself
    // without f being called.
    return Functor<G>::fmap([](const auto& r) { return Data::Bifunctor::Wrapped::detail::wrap<P>(r); },
                            Bitraversable<P>::template bitraverse<G>(
                                [](const A& a) { return Applicative<G>::pure(a); }, f, x.unwrapBifunctor));
  }
};

// ---- lifted comparisons and text -------------------------------------------------------------------

template <class P>
  requires IsEq2<P>
struct Eq2<Data::Bifunctor::Wrapped::WrappedF2<P>> {
  // The operands share P but may differ in both arguments: e1 compares an A with a C, and e2 a B
  // with a D.
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x,
                      const Data::Bifunctor::Wrapped::WrappedBifunctor<P, C, D>& y) {
    return Eq2<P>::liftEq2(e1, e2, x.unwrapBifunctor, y.unwrapBifunctor);
  }
};
template <class P>
  requires IsOrd2<P>
struct Ord2<Data::Bifunctor::Wrapped::WrappedF2<P>> {
  // How the two comparisons are ranked is up to P; a pair looks at c2 only if c1 finds the first
  // components equal.
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x,
                               const Data::Bifunctor::Wrapped::WrappedBifunctor<P, C, D>& y) {
    return Ord2<P>::liftCompare2(c1, c2, x.unwrapBifunctor, y.unwrapBifunctor);
  }
};
template <class P>
  requires IsShow2<P>
struct Show2<Data::Bifunctor::Wrapped::WrappedF2<P>> : Show2Defaults<Data::Bifunctor::Wrapped::WrappedF2<P>> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&& sl1, Sp2&& sp2, Sl2&& sl2, std::string& out, int d,
                             const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    // Bundles the four element writers into one for the field, in the shape the record writer
    // calls: output, precedence, value. It borrows them by reference, so it must not outlive this
    // call.
    auto field = [&](std::string& o, int p, const Ap2<P, A, B>& v) { Show2<P>::liftShowsPrec2(sp1, sl1, sp2, sl2, o, p, v); };
    // Adds the constructor and field name around what the writer above produces, using d to settle
    // the outer precedence.
    Data::Bifunctor::Conventions::showsRecord(field, Data::Bifunctor::Wrapped::detail::info(), out, d, x.unwrapBifunctor);
  }
};
template <class P>
  requires IsRead2<P>
struct Read2<Data::Bifunctor::Wrapped::WrappedF2<P>> : Read2Defaults<Data::Bifunctor::Wrapped::WrappedF2<P>> {
  // The argument types are taken from what the element parsers rp1 and rp2 yield.
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&& rl1, Rp2&& rp2, Rl2&& rl2, int d, ReadCursor at) {
    using A = ReadElem<Rp1>;
    using B = ReadElem<Rp2>;
    // The reading counterpart of the writer in Show2, with the precedence supplied by the record
    // parser.
    auto field = [&](int p, ReadCursor c) { return Read2<P>::liftReadsPrec2(rp1, rl1, rp2, rl2, p, c); };
    // Runs on a parsed field; v is taken by value so that it can be moved into the wrapper.
    auto cons = [](Ap2<P, A, B> v) { return Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>{std::move(v)}; };
    return Data::Bifunctor::Conventions::liftReadsRecord(field, Data::Bifunctor::Wrapped::detail::info(), cons, d, at);
  }
};
template <class P, class A>
  requires IsEq2<P>
struct Eq1<Data::Bifunctor::Wrapped::WrappedF<P, A>> {
  // The operands have the same A, so A's own equality is filled in and eq is left to compare B
  // with D.
  template <class Eq, class B, class D>
  static bool liftEq(Eq&& eq, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x,
                     const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, D>& y) {
    return Eq2<Data::Bifunctor::Wrapped::WrappedF2<P>>::liftEq2(EqOf<A>{}, eq, x, y);
  }
};
template <class P, class A>
  requires IsOrd2<P>
struct Ord1<Data::Bifunctor::Wrapped::WrappedF<P, A>> {
  // A's own comparison goes in for the first positions; cmp orders B against D.
  template <class Cmp, class B, class D>
  static Ordering liftCompare(Cmp&& cmp, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x,
                              const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, D>& y) {
    return Ord2<Data::Bifunctor::Wrapped::WrappedF2<P>>::liftCompare2(CompareOf<A>{}, cmp, x, y);
  }
};
template <class P, class A>
  requires IsShow2<P>
struct Show1<Data::Bifunctor::Wrapped::WrappedF<P, A>> : Show1Defaults<Data::Bifunctor::Wrapped::WrappedF<P, A>> {
  // Supplies A's own writers and leaves the record form to the Show2 instance, so that it is
  // written once.
  template <class Sp, class Sl, class B>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d,
                            const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    Show2<Data::Bifunctor::Wrapped::WrappedF2<P>>::liftShowsPrec2(ShowsPrecOf<A>{}, ShowListOf<A>{}, sp, sl, out, d, x);
  }
};
template <class P, class A>
  requires IsRead2<P>
struct Read1<Data::Bifunctor::Wrapped::WrappedF<P, A>> : Read1Defaults<Data::Bifunctor::Wrapped::WrappedF<P, A>> {
  // Supplies A's own parsers, while rp and rl read the B positions.
  template <class Rp, class Rl>
  static auto liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    return Read2<Data::Bifunctor::Wrapped::WrappedF2<P>>::liftReadsPrec2(ReadsPrecOf<A>{}, ReadListOf<A>{}, rp, rl, d, at);
  }
};

template <class P, class A, class B>
  requires Showable<Ap2<P, A, B>>
struct Show<Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>> {
  // Asks for the whole field to be showable, so P decides what it needs of A and B.
  static void showsPrec(std::string& out, int d, const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    Data::Bifunctor::Conventions::showsRecord(ShowsPrecOf<Ap2<P, A, B>>{}, Data::Bifunctor::Wrapped::detail::info(), out,
                                              d, x.unwrapBifunctor);
  }
};
template <class P, class A, class B>
struct Read<Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>> {
  static Parses<Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>> readsPrec(int d, ReadCursor at) {
    // Tells the record parser how to turn a parsed field into the result.
    auto cons = [](Ap2<P, A, B> v) { return Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>{std::move(v)}; };
    return Data::Bifunctor::Conventions::readsRecord(ReadsPrecOf<Ap2<P, A, B>>{}, Data::Bifunctor::Wrapped::detail::info(),
                                                     cons, d, at);
  }
};

template <class P, class A, class B>
struct generic::Generic<Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>> {
  using T = Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>;
  using Rep = Ap2<P, A, B>;
  using Shape =
      Data::Bifunctor::Conventions::RecordShape<Data::Bifunctor::Conventions::Wrapper::WrappedBifunctor, K1<Rep>>;
  // Returns a copy of the field, so the result does not depend on x staying alive.
  static Rep from(const T& x) { return x.unwrapBifunctor; }
  static T to(const Rep& r) { return T{r}; }
};
/// Over the last argument: the parameter under the functor p a.
template <class P, class A>
struct generic::Generic1<Data::Bifunctor::Wrapped::WrappedF<P, A>> {
  using PA = TyCon<Ap2<P, A, platform::detail::ProbeA>>;
  using Rep1F = generic::Rec1F<PA>;
  // PA is found by applying P to A and a probe type and taking the one-argument tag of the result;
  // the probe itself does not show up in the tag.
  template <class B>
  using Rep1 = generic::Rec1<PA, B>;
  template <class B>
  using Shape1 =
      Data::Bifunctor::Conventions::RecordShape<Data::Bifunctor::Conventions::Wrapper::WrappedBifunctor, Rep1<B>>;
  // There is a single P value and no outer functor, so one Rec1 around the field is enough and no
  // mapping is needed.
  template <class B>
  static Rep1<B> from1(const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    return {x.unwrapBifunctor};
  }
  // The inverse of from1: takes the field out of its Rec1 and copies it into a new wrapper.
  template <class B>
  static Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B> to1(const Rep1<B>& r) {
    return {r.unRec1};
  }
};

}  // namespace platform

template <class P>
  requires Data::Biapplicative::IsBiapplicative<P>
struct Data::Biapplicative::Biapplicative<Data::Bifunctor::Wrapped::WrappedF2<P>>
    : Data::Biapplicative::BiapplicativeDefaults<Data::Bifunctor::Wrapped::WrappedF2<P>> {
  // P decides where a and b go; both are moved on, and the result type is fixed by their types.
  template <class A, class B>
  static Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B> bipure(A a, B b) {
    return {Biapplicative<P>::bipure(std::move(a), std::move(b))};
  }
  // fs holds functions in both positions. For pairs, (inc, dbl) applied to (1,2) gives (2,4).
  template <class F, class G, class A, class B>
  static auto biapply(const Data::Bifunctor::Wrapped::WrappedBifunctor<P, F, G>& fs,
                      const Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    // Wraps under the same P; the new argument types are the functions' results, which wrap reads
    // from the value.
    return Data::Bifunctor::Wrapped::detail::wrap<P>(Biapplicative<P>::biapply(fs.unwrapBifunctor, x.unwrapBifunctor));
  }
};
