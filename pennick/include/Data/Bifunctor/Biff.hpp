// Data/Bifunctor/Biff.hpp — a one-argument functor on each argument of a
// two-argument functor: Biff<P, F, G, A, B> holds one P (F A) (G B), and
// acts as one two-argument functor in A and B (and as a functor in B).
//
//   namespace B = Data::Bifunctor::Biff;
//   using P = platform::PairF2;
//   B::Biff<P, platform::MaybeF, platform::ListF, int, int> x{{std::optional(1), {2, 3}}};
//   platform::bimap([](int a) { return a + 1; }, [](int b) { return b * 10; }, x);  // Biff (Just 2, [20,30])
//   platform::toList(x);                                                          // {2, 3}: the G side only
//   platform::show(x);                                 // "Biff {runBiff = (Just 1,[2,3])}"
//
// Every method is one call of P's method with F's and G's methods inside it
// (the inner operation built once per call): the functions for the first
// argument go to F's method and P's first slot, those for the second to G's
// method and P's second slot. The Foldable instance defines foldMap (P's
// bifoldMap, the first-argument positions giving mempty), so every Foldable
// method sees only the elements inside the G values; Traversable copies the
// F values unchanged. `swap` exists where F and G are the same tag.
//
// Tags: `BiffF2<P, F, G>` (two arguments), `BiffF<P, F, G, A>` (the functor
// in B). Instances: Eq, Ord (the field's), Show, Read (record form), the
// lifted Eq1/Ord1/Show1/Read1 and Eq2/Ord2/Show2/Read2, Functor, Foldable,
// Traversable, Bifunctor, Bifoldable, Bifoldable1, Bitraversable,
// Biapplicative, Swap, Generic and Generic1 (the field as a composition).
//
// Thread-safety: values are immutable; all functions are pure.
#pragma once

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Conventions.hpp>
#include <Data/Bifunctor/Swap.hpp>
#include <Data/Bifunctor/detail/Composite.hpp>

#include <platform/Bifunctor.hpp>
#include <platform/Foldable1.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/Lifted.hpp>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Bifunctor::Biff {

using platform::Ap;
using platform::Ap2;

// An aggregate with one field and no constructors, so a Biff is built by bracing a finished field
// value, as the instances below do. P, F and G are tags and are not stored. For PairF2, MaybeF,
// ListF, int and int, the field is a pair of an optional int and a vector of int.
template <class P, class F, class G, class A, class B>
struct Biff {
  Ap2<P, Ap<F, A>, Ap<G, B>> runBiff;
  // Both operators compare the whole field with its own operators. If the field type cannot be
  // compared, they are deleted rather than an error, so Biff can still be used without them.
  friend bool operator==(const Biff&, const Biff&) = default;
  friend auto operator<=>(const Biff&, const Biff&) = default;
};
// An empty tag that names Biff before A and B are known. The two-argument instances are
// specialised on it, and ap2 turns it back into a concrete type.
template <class P, class F, class G>
struct BiffF2 {
  template <class A, class B>
  using ap2 = Biff<P, F, G, A, B>;
};
// The same with A already fixed, for the one-argument instances. Since A is part of the tag, these
// instances can change B but must leave A as it is.
template <class P, class F, class G, class A>
struct BiffF {
  template <class B>
  using ap = Biff<P, F, G, A, B>;
};

// Returns a reference into x, not a copy, so the result is valid only while x lives.
template <class P, class F, class G, class A, class B>
const Ap2<P, Ap<F, A>, Ap<G, B>>& runBiff(const Biff<P, F, G, A, B>& x) {
  return x.runBiff;
}

namespace detail {
// Show, Show2, Read and Read2 all take their record description from here, so written and parsed
// text rely on the same one.
inline const Conventions::WrapperInfo& info() { return Conventions::wrapperInfo(Conventions::Wrapper::Biff); }
// The element type after mapping. Fn is tested as an lvalue because the function is passed on as
// one and may be called many times. Decay drops references and const: a function returning const
// int& gives int, so the new Biff holds values.
template <class Fn, class A>
using Res = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
// For functions used in traversals, whose result is wrapped in an applicative: this takes the
// wrapped type. A function from int to an optional char gives char.
template <class Fn, class A>
using ResArg = platform::ArgOf<std::invoke_result_t<Fn&, const A&>>;
}  // namespace detail

}  // namespace Data::Bifunctor::Biff

namespace platform {

// Splits a Biff type into its tag and last argument: Biff<P, F, G, int, char> gives BiffF<P, F, G,
// int> and char. Applying the tag's ap to arg must give the same Biff type back, or the instances
// would be chosen for the wrong type.
template <class P, class F, class G, class A, class B>
struct TyConOf<::Data::Bifunctor::Biff::Biff<P, F, G, A, B>> {
  using type = ::Data::Bifunctor::Biff::BiffF<P, F, G, A>;
  using arg = B;
};
// The split at both arguments: the same Biff<P, F, G, int, char> gives BiffF2<P, F, G>, int and
// char.
template <class P, class F, class G, class A, class B>
struct TyCon2Of<::Data::Bifunctor::Biff::Biff<P, F, G, A, B>> {
  using type = ::Data::Bifunctor::Biff::BiffF2<P, F, G>;
  using first = A;
  using second = B;
};

// ---- mapping -------------------------------------------------------------------------------------

template <class P, class F, class G>
struct Bifunctor<::Data::Bifunctor::Biff::BiffF2<P, F, G>,
                 std::enable_if_t<IsBifunctor<P> && IsFunctor<F> && IsFunctor<G>>> {
  // Two layers of mapping: P's bimap reaches each F or G value, and the lambda then maps inside
  // it. The lambdas hold h and k by reference, so they must not be kept beyond this call.
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& h, Gn&& k, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    using C = ::Data::Bifunctor::Biff::detail::Res<Fn, A>;
    using D = ::Data::Bifunctor::Biff::detail::Res<Gn, B>;
    return ::Data::Bifunctor::Biff::Biff<P, F, G, C, D>{
        Bifunctor<P>::bimap([&h](const Ap<F, A>& fa) { return Functor<F>::fmap(h, fa); },
                            [&k](const Ap<G, B>& gb) { return Functor<G>::fmap(k, gb); }, x.runBiff)};
  }
  // Only P's first is used, so the G values pass through without G's fmap and B keeps its type.
  template <class Fn, class A, class B>
  static auto first(Fn&& h, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    using C = ::Data::Bifunctor::Biff::detail::Res<Fn, A>;
    return ::Data::Bifunctor::Biff::Biff<P, F, G, C, B>{
        Bifunctor<P>::first([&h](const Ap<F, A>& fa) { return Functor<F>::fmap(h, fa); }, x.runBiff)};
  }
  // The mirror of first: A keeps its type and F's fmap is not called.
  template <class Gn, class A, class B>
  static auto second(Gn&& k, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    using D = ::Data::Bifunctor::Biff::detail::Res<Gn, B>;
    return ::Data::Bifunctor::Biff::Biff<P, F, G, A, D>{
        Bifunctor<P>::second([&k](const Ap<G, B>& gb) { return Functor<G>::fmap(k, gb); }, x.runBiff)};
  }
};
/// fmap is P's second with G's fmap: F is never used.
template <class P, class F, class G, class A>
struct Functor<::Data::Bifunctor::Biff::BiffF<P, F, G, A>, std::enable_if_t<IsBifunctor<P> && IsFunctor<G>>>
    : FunctorDefaults<::Data::Bifunctor::Biff::BiffF<P, F, G, A>> {
  // Calls P's second directly and not second of the BiffF2 instance above, because that instance
  // also requires F to be a functor. This one works for an F with no Functor instance.
  template <class Fn, class B>
  static auto fmap(Fn&& k, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    using D = ::Data::Bifunctor::Biff::detail::Res<Fn, B>;
    return ::Data::Bifunctor::Biff::Biff<P, F, G, A, D>{
        Bifunctor<P>::second([&k](const Ap<G, B>& gb) { return Functor<G>::fmap(k, gb); }, x.runBiff)};
  }
};

// ---- folds ---------------------------------------------------------------------------------------------

template <class P, class F, class G>
struct Bifoldable<::Data::Bifunctor::Biff::BiffF2<P, F, G>,
                  std::enable_if_t<IsBifoldable<P> && IsFoldable<F> && IsFoldable<G>>>
    : BifoldableDefaults<::Data::Bifunctor::Biff::BiffF2<P, F, G>> {
  // Each F value is folded to one result with h and each G value with k, and P's bifoldMap joins
  // these results, so h and k must produce the same monoid. For (Just 1, [2,3]) and sums, the F
  // side gives 1, the G side 5, and the total is 6.
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& h, Gn&& k, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    return Bifoldable<P>::bifoldMap([&h](const Ap<F, A>& fa) { return Foldable<F>::foldMap(h, fa); },
                                    [&k](const Ap<G, B>& gb) { return Foldable<G>::foldMap(k, gb); }, x.runBiff);
  }
};
// All three layers must be Foldable1, because there is no mempty to fall back on if one of them
// were empty.
template <class P, class F, class G>
struct Bifoldable1<::Data::Bifunctor::Biff::BiffF2<P, F, G>,
                   std::enable_if_t<IsBifoldable1<P> && IsFoldable1<F> && IsFoldable1<G>>>
    : Bifoldable1Defaults<::Data::Bifunctor::Biff::BiffF2<P, F, G>> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap1(Fn&& h, Gn&& k, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    return Bifoldable1<P>::bifoldMap1([&h](const Ap<F, A>& fa) { return Foldable1<F>::foldMap1(h, fa); },
                                      [&k](const Ap<G, B>& gb) { return Foldable1<G>::foldMap1(k, gb); }, x.runBiff);
  }
};
/// P's bifoldMap: mempty (one value for every position) on the first side,
/// G's foldMap on the second.
template <class P, class F, class G, class A>
struct Foldable<::Data::Bifunctor::Biff::BiffF<P, F, G, A>, std::enable_if_t<IsBifoldable<P> && IsFoldable<G>>>
    : FoldableDefaults<::Data::Bifunctor::Biff::BiffF<P, F, G, A>> {
  // The monoid type M comes from the result of k, since nothing else in the call names it. For
  // (Just 1, [2,3]) and sums, the first side gives 0 and the second 5, so the result is 5.
  template <class Fn, class B>
  static auto foldMap(Fn&& k, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    using M = ::Data::Bifunctor::Biff::detail::Res<Fn, B>;
    // The mempty is stored in the lambda and copied out for each F value, whose contents are not
    // looked at. This is why F needs no Foldable instance here.
    return Bifoldable<P>::bifoldMap([e = Monoid<M>::mempty()](const Ap<F, A>&) { return e; },
                                    [&k](const Ap<G, B>& gb) { return Foldable<G>::foldMap(k, gb); }, x.runBiff);
  }
};

// ---- traversals ------------------------------------------------------------------------------------------

template <class P, class F, class G>
struct Bitraversable<::Data::Bifunctor::Biff::BiffF2<P, F, G>,
                     std::enable_if_t<IsBitraversable<P> && IsTraversable<F> && IsTraversable<G>>>
    : BitraversableDefaults<::Data::Bifunctor::Biff::BiffF2<P, F, G>> {
  // H, the applicative, has to be named by the caller. C and D are the types found inside the H
  // results of h and k.
  template <class H, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& h, Gn&& k, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    using C = ::Data::Bifunctor::Biff::detail::ResArg<Fn, A>;
    using D = ::Data::Bifunctor::Biff::detail::ResArg<Gn, B>;
    // The lambdas keep their own copies of h and k, unlike the references in bimap. An H value may
    // do its work later, for example when it is itself a function, and by then references to the
    // caller's functions could be dead.
    auto inner = Bitraversable<P>::template bitraverse<H>(
        [h = std::decay_t<Fn>(h)](const Ap<F, A>& fa) { return Traversable<F>::template traverse<H>(h, fa); },
        [k = std::decay_t<Gn>(k)](const Ap<G, B>& gb) { return Traversable<G>::template traverse<H>(k, gb); },
        x.runBiff);
    using Field = Ap2<P, Ap<F, C>, Ap<G, D>>;
    // The Biff is put back on inside H, because the rebuilt field exists only there. With optional
    // as H, if h gives nothing for one element, the whole result is nothing and this lambda does
    // not run.
    return Functor<H>::fmap([](const Field& y) { return ::Data::Bifunctor::Biff::Biff<P, F, G, C, D>{y}; }, inner);
  }
};
/// P's bitraverse with pure on the first side: the F values are copied unchanged.
template <class P, class F, class G, class A>
struct Traversable<::Data::Bifunctor::Biff::BiffF<P, F, G, A>,
                   std::enable_if_t<IsBitraversable<P> && IsTraversable<G>>>
    : TraversableDefaults<::Data::Bifunctor::Biff::BiffF<P, F, G, A>> {
  // Only G has to be traversable. Effects come from k alone, as pure adds none for the F values.
  template <class H, class Fn, class B>
  static auto traverse(Fn&& k, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    using D = ::Data::Bifunctor::Biff::detail::ResArg<Fn, B>;
    // As in bitraverse, k is copied so that an H value which runs later does not refer to the
    // caller's function.
    auto inner = Bitraversable<P>::template bitraverse<H>(
        [](const Ap<F, A>& fa) { return Applicative<H>::pure(fa); },
        [k = std::decay_t<Fn>(k)](const Ap<G, B>& gb) { return Traversable<G>::template traverse<H>(k, gb); },
        x.runBiff);
    using Field = Ap2<P, Ap<F, A>, Ap<G, D>>;
    return Functor<H>::fmap([](const Field& y) { return ::Data::Bifunctor::Biff::Biff<P, F, G, A, D>{y}; }, inner);
  }
};

// ---- lifted comparisons: F's and G's, inside P's -------------------------------------------------------

template <class P, class F, class G>
struct Eq2<::Data::Bifunctor::Biff::BiffF2<P, F, G>, std::enable_if_t<IsEq2<P> && IsEq1<F> && IsEq1<G>>> {
  // The two sides may hold different element types: e1 compares an A with a C, and e2 a B with a
  // D. No operator== on the elements is needed.
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x,
                      const ::Data::Bifunctor::Biff::Biff<P, F, G, C, D>& y) {
    return Eq2<P>::liftEq2([&e1](const Ap<F, A>& a, const Ap<F, C>& c) { return Eq1<F>::liftEq(e1, a, c); },
                           [&e2](const Ap<G, B>& b, const Ap<G, D>& d) { return Eq1<G>::liftEq(e2, b, d); },
                           x.runBiff, y.runBiff);
  }
};
template <class P, class F, class G>
struct Ord2<::Data::Bifunctor::Biff::BiffF2<P, F, G>, std::enable_if_t<IsOrd2<P> && IsOrd1<F> && IsOrd1<G>>> {
  // P decides how the two partial orderings combine. For a pair the first side counts first: (Just
  // 1, [2]) against (Just 1, [3]) is equal on the F side, so c2 decides and the result is less.
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x,
                               const ::Data::Bifunctor::Biff::Biff<P, F, G, C, D>& y) {
    return Ord2<P>::liftCompare2(
        [&c1](const Ap<F, A>& a, const Ap<F, C>& c) { return Ord1<F>::liftCompare(c1, a, c); },
        [&c2](const Ap<G, B>& b, const Ap<G, D>& d) { return Ord1<G>::liftCompare(c2, b, d); }, x.runBiff, y.runBiff);
  }
};
// Unlike fmap, this needs Eq1 for F too, since the F values also take part in the comparison.
template <class P, class F, class G, class A>
struct Eq1<::Data::Bifunctor::Biff::BiffF<P, F, G, A>, std::enable_if_t<IsEq2<P> && IsEq1<F> && IsEq1<G>>> {
  template <class Eq, class B, class D>
  static bool liftEq(Eq&& e, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x,
                     const ::Data::Bifunctor::Biff::Biff<P, F, G, A, D>& y) {
    // A is the same on both sides, so its own equality fills the first slot and the caller's
    // function goes to the second.
    return Eq2<::Data::Bifunctor::Biff::BiffF2<P, F, G>>::liftEq2(EqOf<A>{}, e, x, y);
  }
};
template <class P, class F, class G, class A>
struct Ord1<::Data::Bifunctor::Biff::BiffF<P, F, G, A>, std::enable_if_t<IsOrd2<P> && IsOrd1<F> && IsOrd1<G>>> {
  template <class Cmp, class B, class D>
  static Ordering liftCompare(Cmp&& c, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x,
                              const ::Data::Bifunctor::Biff::Biff<P, F, G, A, D>& y) {
    // The first slot uses the order of A itself. Swapping the two functions would compare the
    // wrong side.
    return Ord2<::Data::Bifunctor::Biff::BiffF2<P, F, G>>::liftCompare2(CompareOf<A>{}, c, x, y);
  }
};

// ---- text: "Biff {runBiff = x}" -------------------------------------------------------------------------------

template <class P, class F, class G, class A, class B>
struct Show<::Data::Bifunctor::Biff::Biff<P, F, G, A, B>, std::enable_if_t<Showable<Ap2<P, Ap<F, A>, Ap<G, B>>>>> {
  // Uses the field type's complete Show instance. The precedence d is handed to the record writer,
  // not directly to the field.
  static void showsPrec(std::string& out, int d, const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    ::Data::Bifunctor::Conventions::showsRecord(ShowsPrecOf<Ap2<P, Ap<F, A>, Ap<G, B>>>{},
                                                ::Data::Bifunctor::Biff::detail::info(), out, d, x.runBiff);
  }
};
template <class P, class F, class G, class A, class B>
struct Read<::Data::Bifunctor::Biff::Biff<P, F, G, A, B>, std::enable_if_t<Readable<Ap2<P, Ap<F, A>, Ap<G, B>>>>> {
  using T = ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>;
  using Field = Ap2<P, Ap<F, A>, Ap<G, B>>;
  // The field is parsed by its own reader and then moved into the Biff, so the field value is not
  // copied at this step.
  static Parses<T> readsPrec(int d, ReadCursor at) {
    return ::Data::Bifunctor::Conventions::readsRecord(ReadsPrecOf<Field>{}, ::Data::Bifunctor::Biff::detail::info(),
                                                       [](Field x) { return T{std::move(x)}; }, d, at);
  }
};
/// P's lifted writer given F's and G's lifted writers over the element functions.
template <class P, class F, class G>
struct Show2<::Data::Bifunctor::Biff::BiffF2<P, F, G>, std::enable_if_t<IsShow2<P> && IsShow1<F> && IsShow1<G>>>
    : Show2Defaults<::Data::Bifunctor::Biff::BiffF2<P, F, G>> {
  // Each argument comes with two writers: sp writes one element at a given precedence, and sl
  // writes a whole list of them. Both are needed, because a functor may show its elements one by
  // one or as a list.
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&& sl1, Sp2&& sp2, Sl2&& sl2, std::string& out, int d,
                             const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    // The four writers lift the element writers by one layer, from A to F A and from B to G B,
    // which are the element types P sees.
    auto spF = [&](std::string& o, int p, const Ap<F, A>& v) { Show1<F>::liftShowsPrec(sp1, sl1, o, p, v); };
    // Used when P itself shows a list of F values. Without it P could not respect F's own way of
    // writing lists.
    auto slF = [&](std::string& o, const std::vector<Ap<F, A>>& v) { Show1<F>::liftShowList(sp1, sl1, o, v); };
    auto spG = [&](std::string& o, int p, const Ap<G, B>& v) { Show1<G>::liftShowsPrec(sp2, sl2, o, p, v); };
    auto slG = [&](std::string& o, const std::vector<Ap<G, B>>& v) { Show1<G>::liftShowList(sp2, sl2, o, v); };
    ::Data::Bifunctor::Conventions::showsRecord(
        [&](std::string& o, int p, const Ap2<P, Ap<F, A>, Ap<G, B>>& v) {
          // Here p is the precedence the record writer asks for at the field, while d belongs to
          // the record as a whole. Passing d instead could put brackets in the wrong place.
          Show2<P>::liftShowsPrec2(spF, slF, spG, slG, o, p, v);
        },
        ::Data::Bifunctor::Biff::detail::info(), out, d, x.runBiff);
  }
};
// A must be Showable because its values are still written. Only the writers for B come from the
// caller.
template <class P, class F, class G, class A>
struct Show1<::Data::Bifunctor::Biff::BiffF<P, F, G, A>,
             std::enable_if_t<IsShow2<P> && IsShow1<F> && IsShow1<G> && Showable<A>>>
    : Show1Defaults<::Data::Bifunctor::Biff::BiffF<P, F, G, A>> {
  template <class Sp, class Sl, class B>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d,
                            const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    Show2<::Data::Bifunctor::Biff::BiffF2<P, F, G>>::liftShowsPrec2(ShowsPrecOf<A>{}, ShowListOf<A>{}, sp, sl, out, d,
                                                                    x);
  }
};
/// P's lifted reader given F's and G's lifted readers over the element readers.
template <class P, class F, class G>
struct Read2<::Data::Bifunctor::Biff::BiffF2<P, F, G>, std::enable_if_t<IsRead2<P> && IsRead1<F> && IsRead1<G>>>
    : Read2Defaults<::Data::Bifunctor::Biff::BiffF2<P, F, G>> {
  // No argument is a Biff here, so the element types are recovered from the types of the two
  // element readers.
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&& rl1, Rp2&& rp2, Rl2&& rl2, int d, ReadCursor at) {
    using A = ReadElem<Rp1>;
    using B = ReadElem<Rp2>;
    using Field = Ap2<P, Ap<F, A>, Ap<G, B>>;
    // The same lifting as in liftShowsPrec2, in the reading direction: each element reader pair
    // becomes a reader pair for F A or G B.
    auto rpF = [&](int p, ReadCursor c) { return Read1<F>::liftReadsPrec(rp1, rl1, p, c); };
    auto rlF = [&](ReadCursor c) { return Read1<F>::liftReadList(rp1, rl1, c); };
    auto rpG = [&](int p, ReadCursor c) { return Read1<G>::liftReadsPrec(rp2, rl2, p, c); };
    auto rlG = [&](ReadCursor c) { return Read1<G>::liftReadList(rp2, rl2, c); };
    // The lambda refers to the four local readers, so parsing has to be finished with them when
    // this function returns.
    return ::Data::Bifunctor::Conventions::liftReadsRecord(
        [&](int p, ReadCursor c) { return Read2<P>::liftReadsPrec2(rpF, rlF, rpG, rlG, p, c); },
        ::Data::Bifunctor::Biff::detail::info(),
        [](Field x) { return ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>{std::move(x)}; }, d, at);
  }
};
template <class P, class F, class G, class A>
struct Read1<::Data::Bifunctor::Biff::BiffF<P, F, G, A>,
             std::enable_if_t<IsRead2<P> && IsRead1<F> && IsRead1<G> && Readable<A>>>
    : Read1Defaults<::Data::Bifunctor::Biff::BiffF<P, F, G, A>> {
  template <class Rp, class Rl>
  static auto liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    // Readers for A come from its own Read instance and go first; the caller's pair reads B.
    return Read2<::Data::Bifunctor::Biff::BiffF2<P, F, G>>::liftReadsPrec2(ReadsPrecOf<A>{}, ReadListOf<A>{}, rp, rl,
                                                                           d, at);
  }
};

// ---- generic views ---------------------------------------------------------------------------------------------

template <class P, class F, class G, class A, class B>
struct generic::Generic<::Data::Bifunctor::Biff::Biff<P, F, G, A, B>> {
  using T = ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>;
  using Rep = Ap2<P, Ap<F, A>, Ap<G, B>>;
  static constexpr auto W = ::Data::Bifunctor::Conventions::Wrapper::Biff;
  using Shape = ::Data::Bifunctor::Conventions::RecordShape<W, K1<Rep>>;
  // Gives a reference into x without copying, so x must outlive it. The reverse, to, copies the
  // field, and going there and back gives an equal value.
  static const Rep& from(const T& x) { return x.runBiff; }
  static T to(const Rep& r) { return T{r}; }
};
/// The field as P (F A) composed with G over the parameter; from1 and to1 go
/// through the Functor of P (F A).
template <class P, class F, class G, class A>
struct generic::Generic1<::Data::Bifunctor::Biff::BiffF<P, F, G, A>,
                         std::enable_if_t<IsFunctor<::Data::Bifunctor::detail::Partial<P, Ap<F, A>>>>> {
  using PF = ::Data::Bifunctor::detail::Partial<P, Ap<F, A>>;
  using Rep1F = Comp1F<PF, Rec1F<G>>;
  // Comp1 marks the nesting: the outer functor is P with its first argument fixed at F A, and the
  // inner one is G, wrapped as Rec1.
  template <class B>
  using Rep1 = Comp1<PF, Rec1F<G>, B>;
  static constexpr auto W = ::Data::Bifunctor::Conventions::Wrapper::Biff;
  template <class B>
  using Shape1 = ::Data::Bifunctor::Conventions::RecordShape<W, Rep1<B>>;
  // The field already has the right nesting, but each G value must become a Rec1 to match Rep1.
  // Mapping over P (F A) does this and leaves the F values alone.
  template <class B>
  static Rep1<B> from1(const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    return {Functor<PF>::fmap([](const Ap<G, B>& g) { return Rec1<G, B>{g}; }, x.runBiff)};
  }
  // Undoes from1 by taking each G value out of its Rec1, so to1 of from1 gives back an equal Biff.
  template <class B>
  static ::Data::Bifunctor::Biff::Biff<P, F, G, A, B> to1(const Rep1<B>& r) {
    return {Functor<PF>::fmap([](const Rec1<G, B>& g) { return g.unRec1; }, r.unComp1)};
  }
};

}  // namespace platform

// ---- Biapplicative and Swap --------------------------------------------------------------------------------------

namespace Data::Biapplicative {

/// bipure through F's and G's pure; <<*>> as P's <<*>> after P's bimap of F's
/// and G's <*>.
template <class P, class F, class G>
struct Biapplicative<Bifunctor::Biff::BiffF2<P, F, G>,
                     std::enable_if_t<IsBiapplicative<P> && platform::IsApplicative<F> && platform::IsApplicative<G>>>
    : BiapplicativeDefaults<Bifunctor::Biff::BiffF2<P, F, G>> {
  // The values are wrapped from the inside out, first by F or G and then by P. With PairF2, MaybeF
  // and ListF, bipure of 1 and 2 holds (Just 1, [2]).
  template <class A, class B>
  static Bifunctor::Biff::Biff<P, F, G, A, B> bipure(A a, B b) {
    return {Biapplicative<P>::bipure(platform::Applicative<F>::pure(std::move(a)),
                                     platform::Applicative<G>::pure(std::move(b)))};
  }
  // Works in two steps, since P's biapply expects plain functions but fs holds F and G values full
  // of functions. With (Just (+1), [(*2),(*3)]) applied to (Just 1, [10,20]), the result holds
  // (Just 2, [20,40,30,60]).
  template <class FA, class FB, class A, class B>
  static auto biapply(const Bifunctor::Biff::Biff<P, F, G, FA, FB>& fs, const Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    using C = std::decay_t<std::invoke_result_t<const FA&, const A&>>;
    using D = std::decay_t<std::invoke_result_t<const FB&, const B&>>;
    // After this step applied is a P whose entries are functions from F A to F C and from G B to G
    // D.
    auto applied = platform::Bifunctor<P>::bimap(
        [](const platform::Ap<F, FA>& ff) {
          // The returned function stays in applied and is called only by the later biapply, so it
          // holds its own copy of ff. A reference to the lambda's parameter might no longer be
          // valid then.
          return [ff](const platform::Ap<F, A>& fa) { return platform::Applicative<F>::apply(ff, fa); };
        },
        [](const platform::Ap<G, FB>& gg) {
          return [gg](const platform::Ap<G, B>& gb) { return platform::Applicative<G>::apply(gg, gb); };
        },
        fs.runBiff);
    // P pairs the lifted functions with the values in x, and F's and G's apply run inside that
    // call.
    return Bifunctor::Biff::Biff<P, F, G, C, D>{Biapplicative<P>::biapply(applied, x.runBiff)};
  }
};

}  // namespace Data::Biapplicative

namespace Data::Bifunctor::Swap {

/// F and G the same constructor: the F value and the G value change places.
template <class P, class F>
struct Swap<Biff::BiffF2<P, F, F>, std::enable_if_t<IsSwap<P>>> {
  // A and B change places in the result type while the tags stay. This fits only because both
  // sides use F: P (F A) (F B) turned round is P (F B) (F A). For a pair, (Just 1, Just 'x')
  // becomes (Just 'x', Just 1), with no use of F's fmap.
  template <class A, class B>
  static Biff::Biff<P, F, F, B, A> swap(const Biff::Biff<P, F, F, A, B>& x) {
    return {Swap<P>::swap(x.runBiff)};
  }
};

}  // namespace Data::Bifunctor::Swap
