// Data/Bifunctor/Tannen.hpp — a one-argument functor around a two-argument
// functor: Tannen<F, P, A, B> holds one F (P A B), and acts as one
// two-argument functor in A and B (and as a functor in B), as an arrow when P
// is one and F is applicative, and Tannen F as a transformation of P.
//
//   namespace T = Data::Bifunctor::Tannen;
//   T::Tannen<platform::ListF, platform::PairF2, int, int> x{{{1, 2}, {3, 4}}};
//   platform::fmap([](int b) { return b + 1; }, x);     // Tannen [(1,3),(3,5)]
//   platform::bifoldMap(single, single, x);             // {1, 2, 3, 4}
//   platform::show(x);                                  // "Tannen {runTannen = [(1,2),(3,4)]}"
//
//   using Arrow = T::Tannen<platform::MaybeF, platform::FunctionA, int, int>;
//   platform::compose(Arrow{inc}, Arrow{dbl});          // Just (inc after dbl)
//
// Every method is one call of F's method with P's method inside it (the
// inner operation built once per call). The Foldable instance defines
// foldMap (F's foldMap of P's bifoldMap, mempty on the first side), so the
// Foldable methods see only the second-argument positions; Traversable
// copies the first-argument positions. The arrow methods of two operands
// combine the fields with F's liftA2 (the left operand first), the unary ones
// map P's method with F's fmap; `id` and `zeroArrow` are computed once per
// type and shared. No instance uses an Alternative of F.
//
// Tags: `TannenF2<F, P>` (two arguments), `TannenF<F, P, A>` (the functor in
// B), `TannenT<F>` (the transformer: `apT<P>` is TannenF2<F, P>) with
// BifunctorFunctor (F a functor), BifunctorMonad (a monad) and
// BifunctorComonad (a comonad).
//
// Thread-safety: values are immutable; the shared `id` and `zeroArrow`
// values are built once, safely, on first use.
#pragma once

#include <Control/Comonad/Comonad.hpp>
#include <Control/Comonad/Instances.hpp>
#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Conventions.hpp>
#include <Data/Bifunctor/Functor.hpp>
#include <Data/Bifunctor/Swap.hpp>
#include <Data/Bifunctor/detail/Composite.hpp>

#include <platform/Arrow.hpp>
#include <platform/Bifunctor.hpp>
#include <platform/Foldable1.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/Lifted.hpp>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Bifunctor::Tannen {

using platform::Ap;
using platform::Ap2;

// Layers the class methods of P inside those of F, so a value in a context can be mapped, folded,
// traversed, composed and printed through both layers at once. TyConOf and TyCon2Of lead from a
// value's type to a tag, and the class templates are specialised on those tags. An instance takes
// the field out, hands F's method a lambda that calls P's method, and puts the result back, either
// by naming the result type or through detail::wrap, which works out the new argument types. The
// one-argument comparison and lifted text instances fill in A's own operations and delegate to the
// two-argument ones.
template <class F, class P, class A, class B>
struct Tannen {
  // The single member of an aggregate, which is why instances can build results with plain braces
  // around an F value. With F a list and P the pair it is a list of pairs.
  Ap<F, Ap2<P, A, B>> runTannen;
  // Equality is the field's. When the field has no ==, as with functions, the defaulted operator
  // is deleted instead of breaking the struct, so such a Tannen can still be declared and
  // composed.
  friend bool operator==(const Tannen&, const Tannen&) = default;
  // The return type is deduced from the field's own <=>, so the ordering category (strong, weak or
  // partial) follows the field.
  friend auto operator<=>(const Tannen&, const Tannen&) = default;
};
// Holds no data. It fixes F and P and leaves both arguments open, so two-argument classes can be
// specialised on it, and ap2 puts the arguments back.
template <class F, class P>
struct TannenF2 {
  template <class A, class B>
  using ap2 = Tannen<F, P, A, B>;
};
// Fixes A as well, so an instance keyed on this tag can change B alone.
template <class F, class P, class A>
struct TannenF {
  template <class B>
  using ap = Tannen<F, P, A, B>;
};
/// Tannen F as a transformer of two-argument constructors.
template <class F>
struct TannenT {
  // The result is again a two-argument tag, so transformers stack: applying TannenT<F> to P and
  // then TannenT<G> to that gives TannenF2<G, TannenF2<F, P>>.
  template <class P>
  using apT = TannenF2<F, P>;
};

// Returns a reference into x, not a copy, so x has to stay alive for as long as the result is
// used.
template <class F, class P, class A, class B>
const Ap<F, Ap2<P, A, B>>& runTannen(const Tannen<F, P, A, B>& x) {
  return x.runTannen;
}

namespace detail {
// The four text instances (Show, Read, Show2, Read2) take the record's description from here,
// which keeps the written and the parsed form in step.
inline const Conventions::WrapperInfo& info() { return Conventions::wrapperInfo(Conventions::Wrapper::Tannen); }
/// Tannen around an F value of some P' a b (P' found from the value).
template <class F, class X>
auto wrap(X x) {
  using In = platform::ArgOf<X>;
  using T2 = platform::TyCon2Of<In>;
  // F must be named by the caller; the rest is read from X. ArgOf strips F, then TyCon2Of splits
  // what is inside: a list of pairs of int and bool gives the pair's tag, int and bool. A map that
  // changes the argument types, or P itself as bifmap does, therefore needs no result type spelled
  // out.
  return Tannen<F, typename T2::type, typename T2::first, typename T2::second>{std::move(x)};
}
}  // namespace detail

}  // namespace Data::Bifunctor::Tannen

namespace platform {

// The one-argument view: A moves into the tag and B is the argument, which leads class lookups to
// the instances keyed on TannenF.
template <class F, class P, class A, class B>
struct TyConOf<::Data::Bifunctor::Tannen::Tannen<F, P, A, B>> {
  using type = ::Data::Bifunctor::Tannen::TannenF<F, P, A>;
  using arg = B;
};
// The two-argument view of the same value. It also lets detail::wrap take apart an F whose
// contents are themselves Tannen values.
template <class F, class P, class A, class B>
struct TyCon2Of<::Data::Bifunctor::Tannen::Tannen<F, P, A, B>> {
  using type = ::Data::Bifunctor::Tannen::TannenF2<F, P>;
  using first = A;
  using second = B;
};

// ---- mapping -------------------------------------------------------------------------------------------

template <class F, class P>
struct Bifunctor<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsFunctor<F> && IsBifunctor<P>>> {
  // For a list of pairs, bimap with +1 and *2 turns [(1,2),(3,4)] into [(2,4),(4,8)]. F's shape
  // stays as it is, since the work goes through F's fmap alone.
  template <class Gn, class Hn, class A, class B>
  // g and h are copied in: an F that runs its functions later (IO) has them
  static auto bimap(Gn&& g, Hn&& h, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    // The lambda is not mutable, so its copies of g and h reach P as const lvalues. The result
    // types of g and h decide the new A and B, which wrap reads off the mapped field.
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(
        Functor<F>::fmap([g, h](const Ap2<P, A, B>& p) { return Bifunctor<P>::bimap(g, h, p); }, x.runTannen));
  }
  // Uses P's own first instead of bimap with an identity, so P decides how the second positions
  // are carried over. As in bimap, g is copied into the lambda.
  template <class Gn, class A, class B>
  static auto first(Gn&& g, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(
        Functor<F>::fmap([g](const Ap2<P, A, B>& p) { return Bifunctor<P>::first(g, p); }, x.runTannen));
  }
  // The mirror of first. The Functor instance below maps B with the same inner call, and the two
  // must stay in agreement, because fmap and second are the same operation on a bifunctor.
  template <class Hn, class A, class B>
  static auto second(Hn&& h, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(
        Functor<F>::fmap([h](const Ap2<P, A, B>& p) { return Bifunctor<P>::second(h, p); }, x.runTannen));
  }
};
template <class F, class P, class A>
struct Functor<::Data::Bifunctor::Tannen::TannenF<F, P, A>, std::enable_if_t<IsFunctor<F> && IsBifunctor<P>>>
    : FunctorDefaults<::Data::Bifunctor::Tannen::TannenF<F, P, A>> {
  // Calls P's second directly, so that the first-argument positions pass through without a
  // function being applied to them here.
  template <class Hn, class B>
  static auto fmap(Hn&& h, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(
        Functor<F>::fmap([h](const Ap2<P, A, B>& p) { return Bifunctor<P>::second(h, p); }, x.runTannen));
  }
};

// ---- folds ------------------------------------------------------------------------------------------------

template <class F, class P>
struct Bifoldable<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsFoldable<F> && IsBifoldable<P>>>
    : BifoldableDefaults<::Data::Bifunctor::Tannen::TannenF2<F, P>> {
  // g and h are captured by reference, unlike in bimap, so the lambda must not outlive this call.
  // An F with no elements gives the monoid's mempty.
  template <class Gn, class Hn, class A, class B>
  static auto bifoldMap(Gn&& g, Hn&& h, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    return Foldable<F>::foldMap([&g, &h](const Ap2<P, A, B>& p) { return Bifoldable<P>::bifoldMap(g, h, p); },
                                x.runTannen);
  }
};
template <class F, class P>
struct Bifoldable1<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsFoldable1<F> && IsBifoldable1<P>>>
    : Bifoldable1Defaults<::Data::Bifunctor::Tannen::TannenF2<F, P>> {
  // The non-empty variant: F and P each guarantee at least one element, so the results can be
  // joined with the semigroup operation and no mempty is needed.
  template <class Gn, class Hn, class A, class B>
  static auto bifoldMap1(Gn&& g, Hn&& h, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    return Foldable1<F>::foldMap1([&g, &h](const Ap2<P, A, B>& p) { return Bifoldable1<P>::bifoldMap1(g, h, p); },
                                  x.runTannen);
  }
};
/// F's foldMap of P's bifoldMap: mempty (one value for every position) on
/// the first side, h on the second.
template <class F, class P, class A>
struct Foldable<::Data::Bifunctor::Tannen::TannenF<F, P, A>, std::enable_if_t<IsFoldable<F> && IsBifoldable<P>>>
    : FoldableDefaults<::Data::Bifunctor::Tannen::TannenF<F, P, A>> {
  // M is the decayed result of h, so an h that returns a reference still gives a monoid type that
  // can be looked up and stored.
  template <class Hn, class B>
  static auto foldMap(Hn&& h, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    using M = std::decay_t<std::invoke_result_t<Hn&, const B&>>;
    // The init-capture builds mempty once per call, before any element is visited, while h is
    // borrowed for the length of the call.
    auto inner = [e = Monoid<M>::mempty(), &h](const Ap2<P, A, B>& p) {
      // Hands out a copy of e for a first position, so both sides give P's bifoldMap the same type
      // M. Folding [(1,2),(3,4)] into lists joins {}, {2}, {} and {4} into {2,4}.
      return Bifoldable<P>::bifoldMap([&e](const A&) { return e; }, h, p);
    };
    return Foldable<F>::foldMap(inner, x.runTannen);
  }
};

// ---- traversals ----------------------------------------------------------------------------------------------

template <class F, class P>
struct Bitraversable<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsTraversable<F> && IsBitraversable<P>>>
    : BitraversableDefaults<::Data::Bifunctor::Tannen::TannenF2<F, P>> {
  // H, the applicative whose effects are run, cannot be deduced from the arguments and is named by
  // the caller. With Maybe as H, one Nothing from g or h makes the whole result Nothing, while an
  // empty list as F gives Just of an empty Tannen.
  template <class H, class Gn, class Hn, class A, class B>
  static auto bitraverse(Gn&& g, Hn&& h, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    // Traversing F with P's bitraverse turns the field inside out, from F (P A B) to H (F (P C
    // D)). The lambda owns decayed copies of g and h, so they are still there for an H that runs
    // its effects later.
    auto inner = Traversable<F>::template traverse<H>(
        [g = std::decay_t<Gn>(g), h = std::decay_t<Hn>(h)](const Ap2<P, A, B>& p) {
          // The template keyword is required because bitraverse is a member template of a type
          // that depends on P.
          return Bitraversable<P>::template bitraverse<H>(g, h, p);
        },
        x.runTannen);
    using Field = ArgOf<decltype(inner)>;
    // The field lies inside H at this point, so wrapping has to happen through H's fmap. wrap
    // takes its argument by value, so y is copied here.
    return Functor<H>::fmap([](const Field& y) { return ::Data::Bifunctor::Tannen::detail::wrap<F>(y); }, inner);
  }
};
/// pure on the first side: the first-argument positions are copied.
template <class F, class P, class A>
struct Traversable<::Data::Bifunctor::Tannen::TannenF<F, P, A>, std::enable_if_t<IsTraversable<F> && IsBitraversable<P>>>
    : TraversableDefaults<::Data::Bifunctor::Tannen::TannenF<F, P, A>> {
  // Runs the effects of the second positions only. With Maybe as H and an h giving Just(b + 1),
  // [(1,2),(3,4)] becomes Just of [(1,3),(3,5)]; if h gives Nothing for 4, the result is Nothing.
  template <class H, class Hn, class B>
  static auto traverse(Hn&& h, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    // h is copied into the lambda for the same reason as in bitraverse: H may call it after this
    // function has returned.
    auto inner = Traversable<F>::template traverse<H>(
        [h = std::decay_t<Hn>(h)](const Ap2<P, A, B>& p) {
          // pure adds no effect, so using it for the A positions keeps H's effects down to those
          // of h, in the order in which F and P visit their elements.
          return Bitraversable<P>::template bitraverse<H>([](const A& a) { return Applicative<H>::pure(a); }, h, p);
        },
        x.runTannen);
    using Field = ArgOf<decltype(inner)>;
    // Same last step as in bitraverse: wrap is applied under H, because the finished field exists
    // only there.
    return Functor<H>::fmap([](const Field& y) { return ::Data::Bifunctor::Tannen::detail::wrap<F>(y); }, inner);
  }
};

// ---- lifted comparisons: P's inside F's ------------------------------------------------------------------------

template <class F, class P>
struct Eq2<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsEq1<F> && IsEq2<P>>> {
  // The operands share F and P but may differ in both arguments, so e1 compares an A with a C and
  // e2 a B with a D.
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x, const ::Data::Bifunctor::Tannen::Tannen<F, P, C, D>& y) {
    // F compares its own shape and asks the lambda about contents that stand opposite each other,
    // so lists of different lengths are unequal whatever e1 and e2 say.
    return Eq1<F>::liftEq([&](const Ap2<P, A, B>& a, const Ap2<P, C, D>& c) { return Eq2<P>::liftEq2(e1, e2, a, c); },
                          x.runTannen, y.runTannen);
  }
};
template <class F, class P>
struct Ord2<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsOrd1<F> && IsOrd2<P>>> {
  // The order is F's first and P's within it. For lists of pairs, [(1,9)] comes before [(2,0)],
  // because c1 decides on 1 and 2 before c2 sees 9 and 0.
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x, const ::Data::Bifunctor::Tannen::Tannen<F, P, C, D>& y) {
    return Ord1<F>::liftCompare(
        [&](const Ap2<P, A, B>& a, const Ap2<P, C, D>& c) { return Ord2<P>::liftCompare2(c1, c2, a, c); }, x.runTannen,
        y.runTannen);
  }
};
template <class F, class P, class A>
struct Eq1<::Data::Bifunctor::Tannen::TannenF<F, P, A>, std::enable_if_t<IsEq1<F> && IsEq2<P>>> {
  // Both operands have the same A, so its own equality serves for the first positions and e is
  // left for B against D. Going through Eq2 keeps the two instances consistent.
  template <class Eq, class B, class D>
  static bool liftEq(Eq&& e, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, D>& y) {
    return Eq2<::Data::Bifunctor::Tannen::TannenF2<F, P>>::liftEq2(EqOf<A>{}, e, x, y);
  }
};
template <class F, class P, class A>
struct Ord1<::Data::Bifunctor::Tannen::TannenF<F, P, A>, std::enable_if_t<IsOrd1<F> && IsOrd2<P>>> {
  // A's own comparison orders the first positions and c the second ones, with the traversal left
  // to the Ord2 instance above.
  template <class Cmp, class B, class D>
  static Ordering liftCompare(Cmp&& c, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, D>& y) {
    return Ord2<::Data::Bifunctor::Tannen::TannenF2<F, P>>::liftCompare2(CompareOf<A>{}, c, x, y);
  }
};

// ---- text: "Tannen {runTannen = x}" --------------------------------------------------------------------------------

template <class F, class P, class A, class B>
struct Show<::Data::Bifunctor::Tannen::Tannen<F, P, A, B>, std::enable_if_t<Showable<Ap<F, Ap2<P, A, B>>>>> {
  // The condition asks for the field as a whole to be showable, not for A and B separately. The
  // enclosing precedence d goes on unchanged to the record writer.
  static void showsPrec(std::string& out, int d, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    ::Data::Bifunctor::Conventions::showsRecord(ShowsPrecOf<Ap<F, Ap2<P, A, B>>>{}, ::Data::Bifunctor::Tannen::detail::info(), out, d,
                                                x.runTannen);
  }
};
template <class F, class P, class A, class B>
struct Read<::Data::Bifunctor::Tannen::Tannen<F, P, A, B>, std::enable_if_t<Readable<Ap<F, Ap2<P, A, B>>>>> {
  using T = ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>;
  using Field = Ap<F, Ap2<P, A, B>>;
  // The cursor is passed by value, so the caller's own position is not moved by an attempt that
  // fails.
  static Parses<T> readsPrec(int d, ReadCursor at) {
    // Passes the same description as showsPrec does; the lambda moves the parsed field into the
    // new Tannen.
    return ::Data::Bifunctor::Conventions::readsRecord(ReadsPrecOf<Field>{}, ::Data::Bifunctor::Tannen::detail::info(),
                                                       [](Field x) { return T{std::move(x)}; }, d, at);
  }
};
/// F's lifted writer at precedence 0 over P's lifted writers of the element functions.
template <class F, class P>
struct Show2<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsShow1<F> && IsShow2<P>>> : Show2Defaults<::Data::Bifunctor::Tannen::TannenF2<F, P>> {
  // Neither A nor B has to be showable here, since their text comes from the functions passed in:
  // for each argument, one that writes a single value at a precedence and one that writes a list.
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&& sl1, Sp2&& sp2, Sl2&& sl2, std::string& out, int d,
                             const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    // Packs the four element writers into one writer for a whole P value, which is what F's
    // one-argument method expects. It borrows them by reference, so it is used within this call.
    auto spP = [&](std::string& o, int p, const Ap2<P, A, B>& v) { Show2<P>::liftShowsPrec2(sp1, sl1, sp2, sl2, o, p, v); };
    // F may print its contents as a list instead of one by one, so it needs a list writer too;
    // this one leaves the list's form to P.
    auto slP = [&](std::string& o, const std::vector<Ap2<P, A, B>>& v) {
      Show2<P>::liftShowList2(sp1, sl1, sp2, sl2, o, v);
    };
    ::Data::Bifunctor::Conventions::showsRecord(
        [&](std::string& o, int p, const Ap<F, Ap2<P, A, B>>& v) { Show1<F>::liftShowsPrec(spP, slP, o, p, v); },
        ::Data::Bifunctor::Tannen::detail::info(), out, d, x.runTannen);
  }
};
template <class F, class P, class A>
struct Show1<::Data::Bifunctor::Tannen::TannenF<F, P, A>, std::enable_if_t<IsShow1<F> && IsShow2<P> && Showable<A>>>
    : Show1Defaults<::Data::Bifunctor::Tannen::TannenF<F, P, A>> {
  // sp and sl write the B positions. A must be Showable, because its writers are filled in from
  // its own instance.
  template <class Sp, class Sl, class B>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    // d is handed on as received, because the record form is applied in the Show2 method and must
    // not be applied twice.
    Show2<::Data::Bifunctor::Tannen::TannenF2<F, P>>::liftShowsPrec2(ShowsPrecOf<A>{}, ShowListOf<A>{}, sp, sl, out, d, x);
  }
};
template <class F, class P>
struct Read2<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsRead1<F> && IsRead2<P>>> : Read2Defaults<::Data::Bifunctor::Tannen::TannenF2<F, P>> {
  // A and B are not named by the caller but worked out from what the element parsers rp1 and rp2
  // produce.
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&& rl1, Rp2&& rp2, Rl2&& rl2, int d, ReadCursor at) {
    using A = ReadElem<Rp1>;
    using B = ReadElem<Rp2>;
    using Field = Ap<F, Ap2<P, A, B>>;
    // The reading counterpart of spP: one parser for a whole P value, built from the four element
    // parsers.
    auto rpP = [&](int p, ReadCursor c) { return Read2<P>::liftReadsPrec2(rp1, rl1, rp2, rl2, p, c); };
    // The counterpart of slP, for an F that reads its contents as a list.
    auto rlP = [&](ReadCursor c) { return Read2<P>::liftReadList2(rp1, rl1, rp2, rl2, c); };
    // Three levels meet here: the record form around the field, F's parser for the field, and P's
    // parsers for what F holds.
    return ::Data::Bifunctor::Conventions::liftReadsRecord(
        [&](int p, ReadCursor c) { return Read1<F>::liftReadsPrec(rpP, rlP, p, c); }, ::Data::Bifunctor::Tannen::detail::info(),
        [](Field x) { return ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>{std::move(x)}; }, d, at);
  }
};
template <class F, class P, class A>
struct Read1<::Data::Bifunctor::Tannen::TannenF<F, P, A>, std::enable_if_t<IsRead1<F> && IsRead2<P> && Readable<A>>>
    : Read1Defaults<::Data::Bifunctor::Tannen::TannenF<F, P, A>> {
  // rp and rl parse the B positions, and A's own parsers are filled in, hence the Readable<A> in
  // the condition.
  template <class Rp, class Rl>
  static auto liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    return Read2<::Data::Bifunctor::Tannen::TannenF2<F, P>>::liftReadsPrec2(ReadsPrecOf<A>{}, ReadListOf<A>{}, rp, rl, d, at);
  }
};

// ---- generic views -------------------------------------------------------------------------------------------------

template <class F, class P, class A, class B>
struct generic::Generic<::Data::Bifunctor::Tannen::Tannen<F, P, A, B>> {
  using T = ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>;
  using Rep = Ap<F, Ap2<P, A, B>>;
  // A constant, so that it can be passed as a template argument to RecordShape.
  static constexpr auto W = ::Data::Bifunctor::Conventions::Wrapper::Tannen;
  using Shape = ::Data::Bifunctor::Conventions::RecordShape<W, K1<Rep>>;
  // Gives a reference to the field without copying it; x must outlive its use.
  static const Rep& from(const T& x) { return x.runTannen; }
  // Copies r, so to(from(x)) is a separate value equal to x.
  static T to(const Rep& r) { return T{r}; }
};
/// The field as F composed with P A over the parameter; from1 and to1 go
/// through F's fmap.
template <class F, class P, class A>
struct generic::Generic1<::Data::Bifunctor::Tannen::TannenF<F, P, A>, std::enable_if_t<IsFunctor<F>>> {
  using PA = ::Data::Bifunctor::detail::Partial<P, A>;
  using Rep1F = Comp1F<F, Rec1F<PA>>;
  // The field's type with P A marked as the inner functor: a list of pairs is seen as Comp1 of a
  // list of Rec1 values.
  template <class B>
  using Rep1 = Comp1<F, Rec1F<PA>, B>;
  static constexpr auto W = ::Data::Bifunctor::Conventions::Wrapper::Tannen;
  template <class B>
  using Shape1 = ::Data::Bifunctor::Conventions::RecordShape<W, Rep1<B>>;
  // Every P value needs its own Rec1 around it, and those sit inside F, so the conversion is an
  // fmap and not a plain rewrap: [(1,2)] becomes Comp1 of [Rec1 (1,2)]. This is why the instance
  // requires F to be a functor.
  template <class B>
  static Rep1<B> from1(const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    return {Functor<F>::fmap([](const Ap2<P, A, B>& p) { return Rec1<PA, B>{p}; }, x.runTannen)};
  }
  // The inverse of from1: takes off the Comp1 and then maps the Rec1 away from each element.
  template <class B>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, A, B> to1(const Rep1<B>& r) {
    return {Functor<F>::fmap([](const Rec1<PA, B>& p) { return p.unRec1; }, r.unComp1)};
  }
};

// ---- category and arrows: F's pure, liftA2 (left operand first) and fmap over P's methods -------------------------------

template <class F, class P>
struct Category<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsApplicative<F> && IsCategory<P>>> {
  /// Computed once for each A and shared.
  template <class A>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, A, A> id() {
    // A function-local static in a template, so there is one value for each combination of F, P
    // and A. The function returns by value, so callers get a copy and not a reference to the
    // shared one.
    static const ::Data::Bifunctor::Tannen::Tannen<F, P, A, A> shared{Applicative<F>::pure(Category<P>::template id<A>())};
    return shared;
  }
  // Two orders are at work: h's arrow feeds g's, yet F's effects of g come first, because g is the
  // left operand of liftA2. With the usual list applicative, [g1,g2] and [h1,h2] give g1 h1, g1
  // h2, g2 h1, g2 h2.
  template <class A, class B, class D>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, A, D> compose(const ::Data::Bifunctor::Tannen::Tannen<F, P, B, D>& g, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& h) {
    return {Applicative<F>::liftA2([](const Ap2<P, B, D>& x, const Ap2<P, A, B>& y) { return Category<P>::compose(x, y); },
                                   g.runTannen, h.runTannen)};
  }
};
template <class F, class P>
struct Arrow<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsApplicative<F> && IsArrow<P>>> {
  // Goes through wrap because the argument types are known only from what P's arr returns for h;
  // pure then adds no effect of F.
  template <class H>
  static auto arr(H&& h) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(Applicative<F>::pure(Arrow<P>::arr(std::forward<H>(h))));
  }
  // D appears only in the result type, so the caller has to name it; that is why it is the first
  // template parameter. One operand means fmap is enough and F's effects are untouched.
  template <class D, class A, class B>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, std::pair<A, D>, std::pair<B, D>> first(const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& t) {
    return {Functor<F>::fmap([](const Ap2<P, A, B>& a) { return Arrow<P>::template first<D>(a); }, t.runTannen)};
  }
  // The mirror of first: the D that passes through stands on the left of the pair.
  template <class D, class A, class B>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, std::pair<D, A>, std::pair<D, B>> second(const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& t) {
    return {Functor<F>::fmap([](const Ap2<P, A, B>& a) { return Arrow<P>::template second<D>(a); }, t.runTannen)};
  }
  // Independent inputs and outputs: f's arrow works on the first half and g's on the second. With
  // Maybe as F, a Nothing in either operand makes the result Nothing.
  template <class A, class B, class A2, class B2>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, std::pair<A, A2>, std::pair<B, B2>> split(const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& f,
                                                                     const ::Data::Bifunctor::Tannen::Tannen<F, P, A2, B2>& g) {
    return {Applicative<F>::liftA2([](const Ap2<P, A, B>& x, const Ap2<P, A2, B2>& y) { return Arrow<P>::split(x, y); },
                                   f.runTannen, g.runTannen)};
  }
  // Both arrows receive the same A. Just inc and Just dbl give Just of an arrow that sends 3 to
  // (4,6).
  template <class A, class B, class B2>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, A, std::pair<B, B2>> fanout(const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& f,
                                                       const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B2>& g) {
    return {Applicative<F>::liftA2([](const Ap2<P, A, B>& x, const Ap2<P, A, B2>& y) { return Arrow<P>::fanout(x, y); },
                                   f.runTannen, g.runTannen)};
  }
};
template <class F, class P>
struct ArrowChoice<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsApplicative<F> && IsArrowChoice<P>>> {
  // The arrow acts on a Left, while a Right holding a D passes through. As in first, D has to be
  // named by the caller.
  template <class D, class A, class B>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, Either<A, D>, Either<B, D>> left(const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& t) {
    return {Functor<F>::fmap([](const Ap2<P, A, B>& a) { return ArrowChoice<P>::template left<D>(a); }, t.runTannen)};
  }
  // The mirror of left: the arrow acts on a Right and a Left passes through.
  template <class D, class A, class B>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, Either<D, A>, Either<D, B>> right(const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& t) {
    return {Functor<F>::fmap([](const Ap2<P, A, B>& a) { return ArrowChoice<P>::template right<D>(a); }, t.runTannen)};
  }
  // Which of the two arrows runs depends on the later input, but F's effects of f and g have both
  // been combined by then.
  template <class A, class B, class A2, class B2>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, Either<A, A2>, Either<B, B2>> choose(const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& f,
                                                               const ::Data::Bifunctor::Tannen::Tannen<F, P, A2, B2>& g) {
    return {Applicative<F>::liftA2(
        [](const Ap2<P, A, B>& x, const Ap2<P, A2, B2>& y) { return ArrowChoice<P>::choose(x, y); }, f.runTannen,
        g.runTannen)};
  }
  // Both arrows end in the same B, so the result is a plain B and no longer says which side the
  // input came from.
  template <class A, class A2, class B>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, Either<A, A2>, B> fanin(const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& f, const ::Data::Bifunctor::Tannen::Tannen<F, P, A2, B>& g) {
    return {Applicative<F>::liftA2(
        [](const Ap2<P, A, B>& x, const Ap2<P, A2, B>& y) { return ArrowChoice<P>::fanin(x, y); }, f.runTannen,
        g.runTannen)};
  }
};
template <class F, class P>
struct ArrowLoop<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsApplicative<F> && IsArrowLoop<P>>> {
  // The fed-back D is Lazy on both sides, so the arrow can be given it before it has been
  // computed. The loop is closed inside each P value on its own; F takes no part in the feedback.
  template <class B, class C, class D>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, B, C> loop(const ::Data::Bifunctor::Tannen::Tannen<F, P, std::pair<B, Lazy<D>>, std::pair<C, Lazy<D>>>& t) {
    using In = Ap2<P, std::pair<B, Lazy<D>>, std::pair<C, Lazy<D>>>;
    return {Functor<F>::fmap([](const In& a) { return ArrowLoop<P>::loop(a); }, t.runTannen)};
  }
};
template <class F, class P>
struct ArrowZero<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsApplicative<F> && IsArrowZero<P>>> {
  /// Computed once for each A and B and shared: F's pure of P's zeroArrow.
  template <class A, class B>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, A, B> zeroArrow() {
    // The zero lies in P, not in F: with Maybe as F this is Just of P's zeroArrow, not Nothing.
    static const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B> shared{Applicative<F>::pure(ArrowZero<P>::template zeroArrow<A, B>())};
    return shared;
  }
};
template <class F, class P>
struct ArrowPlus<::Data::Bifunctor::Tannen::TannenF2<F, P>, std::enable_if_t<IsApplicative<F> && IsArrowPlus<P>>> {
  // The choice between f and g is made by P, after F has combined both operands. With Maybe as F,
  // a Nothing on one side therefore makes the result Nothing and does not fall back to the other
  // operand.
  template <class A, class B>
  static ::Data::Bifunctor::Tannen::Tannen<F, P, A, B> plusA(const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& f, const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& g) {
    return {Applicative<F>::liftA2([](const Ap2<P, A, B>& x, const Ap2<P, A, B>& y) { return ArrowPlus<P>::plusA(x, y); },
                                   f.runTannen, g.runTannen)};
  }
};

}  // namespace platform

// ---- Biapplicative and Swap --------------------------------------------------------------------------------------------

namespace Data::Biapplicative {

/// bipure inside F's pure; <<*>> as F's <*> after F's fmap of P's <<*>>.
template <class F, class P>
struct Biapplicative<Bifunctor::Tannen::TannenF2<F, P>,
                     std::enable_if_t<platform::IsApplicative<F> && IsBiapplicative<P>>>
    : BiapplicativeDefaults<Bifunctor::Tannen::TannenF2<F, P>> {
  // a and b are taken by value and moved into P's bipure, so the caller's values are copied at
  // most on the way in.
  template <class A, class B>
  static Bifunctor::Tannen::Tannen<F, P, A, B> bipure(A a, B b) {
    return {platform::Applicative<F>::pure(Biapplicative<P>::bipure(std::move(a), std::move(b)))};
  }
  // With lists of pairs, [(inc, dbl)] applied to [(1,2),(3,4)] gives [(2,4),(4,8)].
  template <class FA, class FB, class A, class B>
  static auto biapply(const Bifunctor::Tannen::Tannen<F, P, FA, FB>& fs, const Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    // First step: every P of functions in fs becomes an ordinary function from P values to P
    // values, the form that F's apply expects on its left.
    auto partial = platform::Functor<F>::fmap(
        [](const platform::Ap2<P, FA, FB>& f) {
          // f is a reference to an element that F supplies, while the closure is used later by
          // apply, so it keeps its own copy.
          return [f](const platform::Ap2<P, A, B>& v) { return Biapplicative<P>::biapply(f, v); };
        },
        fs.runTannen);
    // F's effects of fs come before those of x. The result types of the functions set the new
    // arguments, so wrap works them out.
    return Bifunctor::Tannen::detail::wrap<F>(platform::Applicative<F>::apply(partial, x.runTannen));
  }
};

}  // namespace Data::Biapplicative

namespace Data::Bifunctor::Swap {

// P must have a Swap instance of its own; F only has to be a functor, since its structure is kept.
template <class F, class P>
struct Swap<Tannen::TannenF2<F, P>, std::enable_if_t<platform::IsFunctor<F> && IsSwap<P>>> {
  // The result type exchanges A and B: a list [(1,2)] of type A, B becomes [(2,1)] of type B, A.
  template <class A, class B>
  static Tannen::Tannen<F, P, B, A> swap(const Tannen::Tannen<F, P, A, B>& x) {
    return {platform::Functor<F>::fmap([](const platform::Ap2<P, A, B>& p) { return Swap<P>::swap(p); }, x.runTannen)};
  }
};

}  // namespace Data::Bifunctor::Swap

// ---- Tannen F as a transformation of two-argument functors ---------------------------------------------------------------

namespace Data::Bifunctor::Functor {

/// bifmap t: F's fmap of t over the field.
template <class F>
struct BifunctorFunctor<Tannen::TannenT<F>, std::enable_if_t<platform::IsFunctor<F>>> {
  // Returns a function that owns t. t has to accept P values of whatever argument types the
  // function is used with, and since it may return another two-argument type, wrap takes the new
  // tag from the mapped field.
  template <class T>
  static auto bifmap(T t) {
    return [t = std::move(t)](const auto& x) { return Tannen::detail::wrap<F>(platform::Functor<F>::fmap(t, x.runTannen)); };
  }
};
/// bireturn: F's return; bibind k: F's >>= with k's result unwrapped.
template <class F>
struct BifunctorMonad<Tannen::TannenT<F>, std::enable_if_t<platform::IsMonad<F>>>
    : BifunctorMonadDefaults<Tannen::TannenT<F>> {
  // Returns a function that puts a bare P value into F without effects; its argument types are
  // read from v on each use.
  static auto bireturn() {
    return [](const auto& v) { return Tannen::detail::wrap<F>(platform::Applicative<F>::pure(v)); };
  }
  template <class K>
  static auto bibind(K k) {
    // V is the type of what F holds, so k receives a P value as it stands, not a Tannen.
    return [k = std::move(k)](const auto& x) {
      using V = typename platform::TyConOf<std::decay_t<decltype(x.runTannen)>>::arg;
      // k returns a Tannen but F's bind expects an F value, so the inner wrapper is taken off;
      // bind then merges the two F layers and wrap adds a single Tannen. With Maybe as F, a
      // Nothing stays Nothing without k being called.
      return Tannen::detail::wrap<F>(platform::Monad<F>::bind(x.runTannen, [&k](const V& v) { return k(v).runTannen; }));
    };
  }
};
/// biextract: F's extract; biextend k: F's extend with each context wrapped as a Tannen.
template <class F>
struct BifunctorComonad<Tannen::TannenT<F>, std::enable_if_t<Control::Comonad::IsComonad<F>>>
    : BifunctorComonadDefaults<Tannen::TannenT<F>> {
  // The result is the bare P value, with no Tannen around it.
  static auto biextract() {
    return [](const auto& x) { return Control::Comonad::Comonad<F>::extract(x.runTannen); };
  }
  template <class K>
  static auto biextend(K k) {
    // X is the Tannen type of the input and W its field type; both are needed to rebuild a Tannen
    // for each context.
    return [k = std::move(k)](const auto& x) {
      using X = std::decay_t<decltype(x)>;
      using W = std::decay_t<decltype(x.runTannen)>;
      // extend offers k a whole F value for each position, while k expects a Tannen, hence X{w}.
      // k's results become F's new contents, and wrap finds their type.
      return Tannen::detail::wrap<F>(
          Control::Comonad::Comonad<F>::extend([&k](const W& w) { return k(X{w}); }, x.runTannen));
    };
  }
};

}  // namespace Data::Bifunctor::Functor
