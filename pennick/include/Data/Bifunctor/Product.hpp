// Data/Bifunctor/Product.hpp — two two-argument functors side by side:
// Product<P, Q, A, B> holds a P A B and a Q A B (the constructor `Pair`, the
// P value first). Every instance works on the P value first and on the Q
// value second: comparisons decide on the P value and look at the Q value
// only on a tie, folds and traversals visit the P value's elements first,
// text shows and reads the P value first. When P and Q are categories or
// arrows, so is the product, every method done to both apart.
//
//   namespace PR = Data::Bifunctor::Product;
//   auto x = PR::Pair(platform::Either<int, char32_t>(platform::Left(1)), std::pair(2, U'c'));
//   platform::show(x);                                  // "Pair (Left 1) (2,'c')"
//   platform::bimap(f, g, x);                           // Pair (bimap f g l) (bimap f g r)
//   auto arrows = PR::Pair(std::function<int(int)>(inc), std::function<int(int)>(dbl));
//   platform::compose(arrows, arrows);                  // Pair (inc . inc) (dbl . dbl)
//
// The Foldable instance defines foldr, foldMap and null: fold, elem, foldl,
// foldr' and foldl1 reach the components through their foldMap; toList,
// length, foldl', foldMap', sum, product, maximum, minimum and foldr1
// through their foldr; null calls theirs. `traverse` combines the two
// traversals with liftA2, `bitraverse` with fmap then <*>. Product P, as a
// transformation of its second functor (`ProductT<P>`), is a
// BifunctorFunctor and a BifunctorComonad (biextract gives the Q value).
//
// Tags: `ProductF2<P, Q>`, `ProductF<P, Q, A>` (the functor in B),
// `ProductT<P>`. Values are plain structs: a copy copies both fields.
//
// Thread-safety: values are immutable; all functions are pure.
#pragma once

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

#include <compare>
#include <string>
#include <type_traits>
#include <utility>

namespace Data::Bifunctor::Product {

using platform::Ap;
using platform::Ap2;

// P and Q are tags; Ap2 turns each into a concrete type at the same A and B, so both fields always
// agree on their arguments. The struct is an aggregate and the code below builds it with braces in
// field order, so swapping the fields would break every such construction along with the P-first
// ordering.
template <class P, class Q, class A, class B>
struct Product {
  Ap2<P, A, B> first;   // the P value
  Ap2<Q, A, B> second;  // the Q value

  /// The P values first; the Q values only when those are equal.
  friend bool operator==(const Product&, const Product&) = default;
  // The result takes the weaker category of the two fields: a strong ordering next to a partial
  // one gives std::partial_ordering. An unordered P comparison also satisfies c != 0, so it is
  // returned as it is and the Q values are not compared.
  friend auto operator<=>(const Product& x, const Product& y)
    requires std::three_way_comparable<Ap2<P, A, B>> && std::three_way_comparable<Ap2<Q, A, B>>
  {
    using O = std::common_comparison_category_t<std::compare_three_way_result_t<Ap2<P, A, B>>,
                                                std::compare_three_way_result_t<Ap2<Q, A, B>>>;
    if (auto c = x.first <=> y.first; c != 0) return O(c);
    return O(x.second <=> y.second);
  }
  /// The P values' comparison, and on a tie the Q values' <; <=, > and >= through <.
  friend bool operator<(const Product& x, const Product& y)
    requires std::three_way_comparable<Ap2<P, A, B>> && std::three_way_comparable<Ap2<Q, A, B>>
  {
    auto c = x.first <=> y.first;
    if (c < 0) return true;
    if (c > 0) return false;
    return x.second < y.second;
  }
  // Being declared outright, this is chosen over a form rewritten from <=>. It negates <, so it
  // can differ from <=> on partially ordered fields: with equal P values and Q values of which
  // neither is less, <= is true while <=> reports unordered.
  friend bool operator<=(const Product& x, const Product& y)
    requires std::three_way_comparable<Ap2<P, A, B>> && std::three_way_comparable<Ap2<Q, A, B>>
  {
    return !(y < x);
  }
  // The operands are swapped rather than the logic repeated, so operator< stays the one place that
  // decides the order.
  friend bool operator>(const Product& x, const Product& y)
    requires std::three_way_comparable<Ap2<P, A, B>> && std::three_way_comparable<Ap2<Q, A, B>>
  {
    return y < x;
  }
  friend bool operator>=(const Product& x, const Product& y)
    requires std::three_way_comparable<Ap2<P, A, B>> && std::three_way_comparable<Ap2<Q, A, B>>
  {
    return !(x < y);
  }
};
// An empty tag that names the pair of functors with both arguments still open. The two-argument
// class instances below are specialised on it, and ap2 gives back the value type; TyCon2Of goes
// the other way, from a value type to this tag.
template <class P, class Q>
struct ProductF2 {
  template <class A, class B>
  using ap2 = Product<P, Q, A, B>;
};
// The same tag with A already fixed, so that only B is left open. Functor, Foldable, Traversable
// and the one-argument lifted classes are keyed on it, which is why they act on B alone.
template <class P, class Q, class A>
struct ProductF {
  template <class B>
  using ap = Product<P, Q, A, B>;
};
/// Product P as a transformer of its second functor.
template <class P>
struct ProductT {
  // The result is the tag ProductF2<P, Q> and not a value type, because A and B are still open at
  // this point.
  template <class Q>
  using apT = ProductF2<P, Q>;
};

namespace detail {
// The writers and readers below take the constructor name from entry 0 of this record's
// constructors, so a change to that entry reaches the text written and the text read together.
inline const Conventions::WrapperInfo& info() { return Conventions::wrapperInfo(Conventions::Wrapper::Product); }
}  // namespace detail

/// The constructor: the P value, then the Q value (P and Q found from them).
template <class X, class Y>
  requires std::is_same_v<typename platform::TyCon2Of<X>::first, typename platform::TyCon2Of<Y>::first> &&
           std::is_same_v<typename platform::TyCon2Of<X>::second, typename platform::TyCon2Of<Y>::second>
auto Pair(X x, Y y) {
  using T = platform::TyCon2Of<X>;
  // A and B are taken from X alone, which is sound because the constraint has already matched them
  // with Y's. The match is exact and nothing is converted: Either<int, char32_t> pairs with
  // std::pair<int, char32_t>, but std::pair<int, char> beside it is rejected.
  return Product<typename T::type, platform::TyCon2<Y>, typename T::first, typename T::second>{std::move(x),
                                                                                             std::move(y)};
}

}  // namespace Data::Bifunctor::Product

namespace platform {

// Takes a value type apart for the one-argument classes: A goes into the tag and B is the
// argument, so an fmap on a Product finds the ProductF instance and changes B only.
template <class P, class Q, class A, class B>
struct TyConOf<::Data::Bifunctor::Product::Product<P, Q, A, B>> {
  using type = ::Data::Bifunctor::Product::ProductF<P, Q, A>;
  using arg = B;
};
// The two-argument reading of the same type. Pair and the transformations at the end of the file
// rely on it to recover P, Q, A and B from a value whose type was only deduced.
template <class P, class Q, class A, class B>
struct TyCon2Of<::Data::Bifunctor::Product::Product<P, Q, A, B>> {
  using type = ::Data::Bifunctor::Product::ProductF2<P, Q>;
  using first = A;
  using second = B;
};

// ---- one-argument classes, in B ---------------------------------------------------------------------------

template <class P, class Q, class A>
struct Functor<::Data::Bifunctor::Product::ProductF<P, Q, A>, std::enable_if_t<IsFunctor<::Data::Bifunctor::detail::Partial<P, A>> &&
                                                       IsFunctor<::Data::Bifunctor::detail::Partial<Q, A>>>>
    : FunctorDefaults<::Data::Bifunctor::Product::ProductF<P, Q, A>> {
  using PA = ::Data::Bifunctor::detail::Partial<P, A>;
  using QA = ::Data::Bifunctor::detail::Partial<Q, A>;
  // h is handed on as an lvalue and never forwarded, because it is used for both components;
  // forwarding it to the first could leave a moved-from function for the second. D is computed
  // from a call on an lvalue Fn& for the same reason.
  template <class Fn, class B>
  static auto fmap(Fn&& h, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    using D = std::decay_t<std::invoke_result_t<Fn&, const B&>>;
    // Held in a local so that the P value is mapped in a statement of its own, before h reaches
    // the Q value. A function with side effects therefore sees the P elements first.
    auto l = Functor<PA>::fmap(h, x.first);
    return ::Data::Bifunctor::Product::Product<P, Q, A, D>{std::move(l), Functor<QA>::fmap(h, x.second)};
  }
  /// The components' own <$.
  template <class D, class B>
  static ::Data::Bifunctor::Product::Product<P, Q, A, D> replace(const D& v, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    // Goes through each component's replace instead of fmap with a constant function, so a
    // component that defines a cheaper replace keeps its benefit. Both read the same v.
    auto l = Functor<PA>::replace(v, x.first);
    return {std::move(l), Functor<QA>::replace(v, x.second)};
  }
};
// Exists only when P and Q, each with A filled in, are foldable. The methods not written here come
// from FoldRoads, which reaches the components through the foldMap, foldr and null below, so those
// three must agree on which elements there are and in what order.
template <class P, class Q, class A>
struct Foldable<::Data::Bifunctor::Product::ProductF<P, Q, A>, std::enable_if_t<IsFoldable<::Data::Bifunctor::detail::Partial<P, A>> &&
                                                        IsFoldable<::Data::Bifunctor::detail::Partial<Q, A>>>>
    : ::Data::Bifunctor::detail::FoldRoads<::Data::Bifunctor::Product::ProductF<P, Q, A>> {
  using PA = ::Data::Bifunctor::detail::Partial<P, A>;
  using QA = ::Data::Bifunctor::detail::Partial<Q, A>;
  /// The P value's elements, then the Q value's (whose fold is the start value).
  template <class Fn, class C, class B>
  static C foldr(Fn&& h, C z, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    // The inner call runs first and its result becomes the start value of the outer one. With 1 in
    // the P value, 2 in the Q value, h as subtraction and z = 10, the Q fold gives 2 - 10 = -8 and
    // the P fold 1 - (-8) = 9. z is used once, so it can be moved.
    return Foldable<PA>::foldr(h, Foldable<QA>::foldr(h, std::move(z), x.second), x.first);
  }
  template <class Fn, class B>
  static auto foldMap(Fn&& h, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    // Both components are folded before anything is combined, so there is no early exit here even
    // when the left result would already settle the answer.
    auto l = Foldable<PA>::foldMap(h, x.first);
    auto r = Foldable<QA>::foldMap(h, x.second);
    // The operand order matters for a semigroup that is not commutative: lists [1] from P and [2]
    // from Q must give [1,2]. The instance is picked from the type of l, so h has to yield the
    // same result type for both components.
    return Semigroup<decltype(l)>::combine(l, r);
  }
  /// The Q value is looked at only when the P value holds nothing.
  template <class B>
  static bool null(const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    // For Pair (Left 1) (2,'c') the Either holds no B, so the pair is asked next; it holds 'c' and
    // the answer is false.
    return Foldable<PA>::null(x.first) && Foldable<QA>::null(x.second);
  }
};
// H, the applicative, is given explicitly by the caller, while D is read from what h returns: an h
// giving H of D leads to a product at D.
template <class P, class Q, class A>
struct Traversable<::Data::Bifunctor::Product::ProductF<P, Q, A>, std::enable_if_t<IsTraversable<::Data::Bifunctor::detail::Partial<P, A>> &&
                                                           IsTraversable<::Data::Bifunctor::detail::Partial<Q, A>>>>
    : TraversableDefaults<::Data::Bifunctor::Product::ProductF<P, Q, A>> {
  using PA = ::Data::Bifunctor::detail::Partial<P, A>;
  using QA = ::Data::Bifunctor::detail::Partial<Q, A>;
  /// liftA2 of Pair over the two traversals, the P value's effects first.
  template <class H, class Fn, class B>
  static auto traverse(Fn&& h, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    using D = ArgOf<std::invoke_result_t<Fn&, const B&>>;
    // The two traversals are separate H values at this point. Building l first makes h visit the P
    // elements first, and passing l before r to liftA2 keeps the effects in that same order; both
    // orders have to be kept.
    auto l = Traversable<PA>::template traverse<H>(h, x.first);
    auto r = Traversable<QA>::template traverse<H>(h, x.second);
    // The lambda copies u and v instead of moving them, since an applicative may call it several
    // times with the same value. With lists, two outcomes for P and three for Q give six products.
    return Applicative<H>::liftA2(
        [](const Ap2<P, A, D>& u, const Ap2<Q, A, D>& v) { return ::Data::Bifunctor::Product::Product<P, Q, A, D>{u, v}; }, l, r);
  }
};

// ---- two-argument classes --------------------------------------------------------------------------------------

template <class P, class Q>
struct Bifunctor<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsBifunctor<P> && IsBifunctor<Q>>> {
  // Both functions go to both components, because either one may hold an A, a B or both. On Pair
  // (Left 1) (2,'c') h is called on 1 and on 2, and k only on 'c'. As in fmap, h and k stay
  // lvalues so that they can be used twice.
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& h, Gn&& k, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    using C = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    using D = std::decay_t<std::invoke_result_t<Gn&, const B&>>;
    auto l = Bifunctor<P>::bimap(h, k, x.first);
    return ::Data::Bifunctor::Product::Product<P, Q, C, D>{std::move(l), Bifunctor<Q>::bimap(h, k, x.second)};
  }
  // Uses the components' own first rather than bimap with an identity, so no function is called on
  // the B values and their type is carried over unchanged.
  template <class Fn, class A, class B>
  static auto first(Fn&& h, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    using C = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    auto l = Bifunctor<P>::first(h, x.first);
    return ::Data::Bifunctor::Product::Product<P, Q, C, B>{std::move(l), Bifunctor<Q>::first(h, x.second)};
  }
  // The mirror of first: A is kept as it is, and only the B values in the two components pass
  // through k.
  template <class Gn, class A, class B>
  static auto second(Gn&& k, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    using D = std::decay_t<std::invoke_result_t<Gn&, const B&>>;
    auto l = Bifunctor<P>::second(k, x.first);
    return ::Data::Bifunctor::Product::Product<P, Q, A, D>{std::move(l), Bifunctor<Q>::second(k, x.second)};
  }
};
template <class P, class Q>
struct Bifoldable<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsBifoldable<P> && IsBifoldable<Q>>>
    : BifoldableDefaults<::Data::Bifunctor::Product::ProductF2<P, Q>> {
  // Elements of both kinds fold into one result type, so h and k must produce the same semigroup.
  // Within a component the order of A and B elements is that component's own; this method only
  // puts the whole P result before the whole Q result.
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& h, Gn&& k, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    auto l = Bifoldable<P>::bifoldMap(h, k, x.first);
    auto r = Bifoldable<Q>::bifoldMap(h, k, x.second);
    return Semigroup<decltype(l)>::combine(l, r);
  }
};
template <class P, class Q>
struct Bifoldable1<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsBifoldable1<P> && IsBifoldable1<Q>>>
    : Bifoldable1Defaults<::Data::Bifunctor::Product::ProductF2<P, Q>> {
  // Both P and Q must be Bifoldable1, so each side yields a result without needing an empty value,
  // and a plain semigroup is enough to join them.
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap1(Fn&& h, Gn&& k, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    auto l = Bifoldable1<P>::bifoldMap1(h, k, x.first);
    auto r = Bifoldable1<Q>::bifoldMap1(h, k, x.second);
    return Semigroup<decltype(l)>::combine(l, r);
  }
};
template <class P, class Q>
struct Bitraversable<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsBitraversable<P> && IsBitraversable<Q>>>
    : BitraversableDefaults<::Data::Bifunctor::Product::ProductF2<P, Q>> {
  /// fmap of Pair over the P value's traversal, then <*> with the Q value's.
  template <class H, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& h, Gn&& k, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    using C = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    using D = ArgOf<std::invoke_result_t<Gn&, const B&>>;
    // l is an H holding functions: each takes a Q value and completes the product with a P value
    // already in place. The apply below then feeds it the Q traversal's results.
    auto l = Functor<H>::fmap(
        [](const Ap2<P, C, D>& u) {
          // u is captured by value because the returned function outlives this call, while u
          // itself is only a reference to the argument of the outer lambda.
          return [u](const Ap2<Q, C, D>& v) { return ::Data::Bifunctor::Product::Product<P, Q, C, D>{u, v}; };
        },
        Bitraversable<P>::template bitraverse<H>(h, k, x.first));
    // The functions are the left operand, so the P value's effects come before the Q value's; in
    // an H that can fail, such as an optional value, a failure in P is the one met first.
    return Applicative<H>::apply(l, Bitraversable<Q>::template bitraverse<H>(h, k, x.second));
  }
};

// ---- lifted classes: the P values, then the Q values --------------------------------------------------------------

template <class P, class Q>
struct Eq2<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsEq2<P> && IsEq2<Q>>> {
  // The two products may differ in their arguments: e1 compares an A with a C and e2 a B with a D,
  // while P and Q must be the same on both sides. The && leaves the Q values uncompared once the P
  // values differ.
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x, const ::Data::Bifunctor::Product::Product<P, Q, C, D>& y) {
    return Eq2<P>::liftEq2(e1, e2, x.first, y.first) && Eq2<Q>::liftEq2(e1, e2, x.second, y.second);
  }
};
template <class P, class Q>
struct Ord2<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsOrd2<P> && IsOrd2<Q>>> {
  // Lexicographic order: LT or GT from the P values is returned at once, and only EQ passes the
  // decision to the Q values. It has to agree with liftEq2, giving EQ where that gives true.
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x, const ::Data::Bifunctor::Product::Product<P, Q, C, D>& y) {
    Ordering o = Ord2<P>::liftCompare2(c1, c2, x.first, y.first);
    return o == Ordering::EQ ? Ord2<Q>::liftCompare2(c1, c2, x.second, y.second) : o;
  }
};
template <class P, class Q, class A>
struct Eq1<::Data::Bifunctor::Product::ProductF<P, Q, A>, std::enable_if_t<IsEq2<P> && IsEq2<Q>>> {
  // Fills in A's own equality for the first argument and leaves e for B against D, then defers to
  // the two-argument form so that the P-then-Q rule is written once.
  template <class Eq, class B, class D>
  static bool liftEq(Eq&& e, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x, const ::Data::Bifunctor::Product::Product<P, Q, A, D>& y) {
    return Eq2<::Data::Bifunctor::Product::ProductF2<P, Q>>::liftEq2(EqOf<A>{}, e, x, y);
  }
};
template <class P, class Q, class A>
struct Ord1<::Data::Bifunctor::Product::ProductF<P, Q, A>, std::enable_if_t<IsOrd2<P> && IsOrd2<Q>>> {
  // The same reduction for ordering: A is compared by its own order, c handles B against D, and
  // liftCompare2 settles which component decides.
  template <class Cmp, class B, class D>
  static Ordering liftCompare(Cmp&& c, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x, const ::Data::Bifunctor::Product::Product<P, Q, A, D>& y) {
    return Ord2<::Data::Bifunctor::Product::ProductF2<P, Q>>::liftCompare2(CompareOf<A>{}, c, x, y);
  }
};

// ---- text: "Pair x y" --------------------------------------------------------------------------------------------------

template <class P, class Q, class A, class B>
struct Show<::Data::Bifunctor::Product::Product<P, Q, A, B>, std::enable_if_t<Showable<Ap2<P, A, B>> && Showable<Ap2<Q, A, B>>>> {
  // Each component is written by its own Show instance, and d is the precedence of the
  // surroundings, passed on so that the text can be parenthesised inside a larger term. In the
  // example at the top, Left 1 is parenthesised as an argument while the pair brings its own
  // parentheses.
  static void showsPrec(std::string& out, int d, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    ::Data::Bifunctor::Conventions::showsPrefix2(ShowsPrecOf<Ap2<P, A, B>>{}, ShowsPrecOf<Ap2<Q, A, B>>{},
                                                 ::Data::Bifunctor::Product::detail::info().constructors[0], out, d, x.first, x.second);
  }
};
template <class P, class Q, class A, class B>
struct Read<::Data::Bifunctor::Product::Product<P, Q, A, B>, std::enable_if_t<Readable<Ap2<P, A, B>> && Readable<Ap2<Q, A, B>>>> {
  using T = ::Data::Bifunctor::Product::Product<P, Q, A, B>;
  // Returns a collection of parses and not a single value, so input that does not fit is reported
  // through that result.
  static Parses<T> readsPrec(int d, ReadCursor at) {
    return readsData<T>(
        [](std::u32string_view kw, ReadCursor c) {
          // The field readers are given in the order the writer puts the fields out, P then Q;
          // changing one side without the other would stop written text from reading back. The
          // fields arrive by value and are moved into T.
          return readsBinaryWith(ReadsPrecOf<Ap2<P, A, B>>{}, ReadsPrecOf<Ap2<Q, A, B>>{},
                                 ::Data::Bifunctor::Product::detail::info().constructors[0],
                                 [](Ap2<P, A, B> x, Ap2<Q, A, B> y) { return T{std::move(x), std::move(y)}; }, kw, c);
        },
        d, at);
  }
};
template <class P, class Q>
struct Show2<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsShow2<P> && IsShow2<Q>>> : Show2Defaults<::Data::Bifunctor::Product::ProductF2<P, Q>> {
  // The four writers cover single elements and lists of A and of B. Both components receive all
  // four, since either may hold both kinds of element, and p is the precedence that showsPrefix2
  // asks for at that field.
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&& sl1, Sp2&& sp2, Sl2&& sl2, std::string& out, int d,
                             const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    ::Data::Bifunctor::Conventions::showsPrefix2(
        [&](std::string& o, int p, const Ap2<P, A, B>& v) { Show2<P>::liftShowsPrec2(sp1, sl1, sp2, sl2, o, p, v); },
        [&](std::string& o, int p, const Ap2<Q, A, B>& v) { Show2<Q>::liftShowsPrec2(sp1, sl1, sp2, sl2, o, p, v); },
        ::Data::Bifunctor::Product::detail::info().constructors[0], out, d, x.first, x.second);
  }
};
// Showable<A> is required here, unlike in Show2, because the caller supplies writers for B only
// and those for A have to come from A itself.
template <class P, class Q, class A>
struct Show1<::Data::Bifunctor::Product::ProductF<P, Q, A>, std::enable_if_t<IsShow2<P> && IsShow2<Q> && Showable<A>>>
    : Show1Defaults<::Data::Bifunctor::Product::ProductF<P, Q, A>> {
  // sp and sl take the second pair of positions, which belongs to B; putting them first would
  // apply B's writers to the A values.
  template <class Sp, class Sl, class B>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    Show2<::Data::Bifunctor::Product::ProductF2<P, Q>>::liftShowsPrec2(ShowsPrecOf<A>{}, ShowListOf<A>{}, sp, sl, out, d, x);
  }
};
template <class P, class Q>
struct Read2<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsRead2<P> && IsRead2<Q>>> : Read2Defaults<::Data::Bifunctor::Product::ProductF2<P, Q>> {
  // No value is passed in, so A and B can only be found from the element types of rp1 and rp2.
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&& rl1, Rp2&& rp2, Rl2&& rl2, int d, ReadCursor at) {
    using A = ReadElem<Rp1>;
    using B = ReadElem<Rp2>;
    using T = ::Data::Bifunctor::Product::Product<P, Q, A, B>;
    return readsData<T>(
        [&](std::u32string_view kw, ReadCursor c) {
          // These readers hold references to rp1, rl1, rp2 and rl2, so they are meant to be used
          // up while this call is running and must not be kept for later.
          return readsBinaryWith([&](int p, ReadCursor e) { return Read2<P>::liftReadsPrec2(rp1, rl1, rp2, rl2, p, e); },
                                 [&](int p, ReadCursor e) { return Read2<Q>::liftReadsPrec2(rp1, rl1, rp2, rl2, p, e); },
                                 ::Data::Bifunctor::Product::detail::info().constructors[0],
                                 [](Ap2<P, A, B> x, Ap2<Q, A, B> y) { return T{std::move(x), std::move(y)}; }, kw, c);
        },
        d, at);
  }
};
template <class P, class Q, class A>
struct Read1<::Data::Bifunctor::Product::ProductF<P, Q, A>, std::enable_if_t<IsRead2<P> && IsRead2<Q> && Readable<A>>>
    : Read1Defaults<::Data::Bifunctor::Product::ProductF<P, Q, A>> {
  // Completes the set of readers with A's own single and list readers, the counterpart of
  // liftShowsPrec, and leaves the parsing to Read2.
  template <class Rp, class Rl>
  static auto liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    return Read2<::Data::Bifunctor::Product::ProductF2<P, Q>>::liftReadsPrec2(ReadsPrecOf<A>{}, ReadListOf<A>{}, rp, rl, d, at);
  }
};

// ---- generic views: one constructor, two unnamed fields ---------------------------------------------------------------------

template <class P, class Q, class A, class B>
struct generic::Generic<::Data::Bifunctor::Product::Product<P, Q, A, B>> {
  using T = ::Data::Bifunctor::Product::Product<P, Q, A, B>;
  using Rep = Prod<Ap2<P, A, B>, Ap2<Q, A, B>>;
  // One constant selects the datatype, constructor and field descriptions together, so the three
  // layers of Shape describe the same wrapper.
  static constexpr auto W = ::Data::Bifunctor::Conventions::Wrapper::Product;
  using Field = ::Data::Bifunctor::Conventions::SelectorMeta<W>;
  using Shape = M1<DatatypeLevel, ::Data::Bifunctor::Conventions::DatatypeMeta<W>,
                   M1<ConstructorLevel, ::Data::Bifunctor::Conventions::ConstructorMeta<W, 0>,
                      Prod<M1<FieldLevel, Field, K1<Ap2<P, A, B>>>, M1<FieldLevel, Field, K1<Ap2<Q, A, B>>>>>>;
  // left is the P value and right the Q value. from and to must keep this pairing so that
  // to(from(x)) gives x back; both copy the fields.
  static Rep from(const T& x) { return {x.first, x.second}; }
  static T to(const Rep& r) { return {r.left, r.right}; }
};
/// Each field the parameter under P A (respectively Q A).
template <class P, class Q, class A>
struct generic::Generic1<::Data::Bifunctor::Product::ProductF<P, Q, A>> {
  using PA = ::Data::Bifunctor::detail::Partial<P, A>;
  using QA = ::Data::Bifunctor::detail::Partial<Q, A>;
  using Rep1F = ProdF<Rec1F<PA>, Rec1F<QA>>;
  // The concrete type at a given B, while Rep1F above is the tag for the same structure with B
  // open; the two must be changed together.
  template <class B>
  using Rep1 = Prod<Rec1<PA, B>, Rec1<QA, B>>;
  static constexpr auto W = ::Data::Bifunctor::Conventions::Wrapper::Product;
  using Field = ::Data::Bifunctor::Conventions::SelectorMeta<W>;
  // Rep1 with the descriptions wrapped around it: datatype, then constructor 0, then one layer for
  // each field. Its nesting has to match Rep1, with P on the left.
  template <class B>
  using Shape1 = M1<DatatypeLevel, ::Data::Bifunctor::Conventions::DatatypeMeta<W>,
                    M1<ConstructorLevel, ::Data::Bifunctor::Conventions::ConstructorMeta<W, 0>,
                       Prod<M1<FieldLevel, Field, Rec1<PA, B>>, M1<FieldLevel, Field, Rec1<QA, B>>>>>;
  template <class B>
  static Rep1<B> from1(const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    // The inner braces wrap each field in its own Rec1 and the outer ones build the Prod.
    return {{x.first}, {x.second}};
  }
  template <class B>
  static ::Data::Bifunctor::Product::Product<P, Q, A, B> to1(const Rep1<B>& r) {
    // Undoes from1 by taking the fields out of their Rec1 layers, in the same left and right
    // positions.
    return {r.left.unRec1, r.right.unRec1};
  }
};

// ---- category and arrows: each method the components' own of the same name ---------------------------------------------------

template <class P, class Q>
struct Category<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsCategory<P> && IsCategory<Q>>> {
  // A has to be written by the caller because there is no argument to deduce it from; both
  // components get the identity at the same A.
  template <class A>
  static ::Data::Bifunctor::Product::Product<P, Q, A, A> id() {
    return {Category<P>::template id<A>(), Category<Q>::template id<A>()};
  }
  // h runs first and g second, as the types show: h goes from A to B and g from B to D. With inc
  // and dbl in arrows, compose(arrows, arrows) takes 3 to 5 in the P component and to 12 in the Q
  // component; the components never feed each other.
  template <class A, class B, class D>
  static ::Data::Bifunctor::Product::Product<P, Q, A, D> compose(const ::Data::Bifunctor::Product::Product<P, Q, B, D>& g, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& h) {
    return {Category<P>::compose(g.first, h.first), Category<Q>::compose(g.second, h.second)};
  }
};
template <class P, class Q>
struct Arrow<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsArrow<P> && IsArrow<Q>>> {
  /// Both arrows share the function h.
  template <class H>
  static auto arr(H&& h) {
    // The argument types of the product are read from the finished P arrow, so l has to exist
    // before the return type can be named. h is passed as an lvalue because the Q arrow is built
    // from it as well.
    auto l = Arrow<P>::arr(h);
    using X = decltype(l);
    return ::Data::Bifunctor::Product::Product<P, Q, SourceOf<X>, TargetOf<X>>{std::move(l), Arrow<Q>::arr(h)};
  }
  // D appears nowhere in t, so the caller names it and it is passed on explicitly to both
  // components. With inc as an arrow, (3, y) becomes (4, y): the D half travels along unchanged.
  template <class D, class A, class B>
  static ::Data::Bifunctor::Product::Product<P, Q, std::pair<A, D>, std::pair<B, D>> first(const ::Data::Bifunctor::Product::Product<P, Q, A, B>& t) {
    return {Arrow<P>::template first<D>(t.first), Arrow<Q>::template first<D>(t.second)};
  }
  template <class D, class A, class B>
  static ::Data::Bifunctor::Product::Product<P, Q, std::pair<D, A>, std::pair<D, B>> second(const ::Data::Bifunctor::Product::Product<P, Q, A, B>& t) {
    return {Arrow<P>::template second<D>(t.first), Arrow<Q>::template second<D>(t.second)};
  }
  // Pairs up by component and not by operand: f's P arrow is joined with g's P arrow, and likewise
  // for Q. In each result f's half works on the A and g's on the A2.
  template <class A, class B, class A2, class B2>
  static ::Data::Bifunctor::Product::Product<P, Q, std::pair<A, A2>, std::pair<B, B2>> split(const ::Data::Bifunctor::Product::Product<P, Q, A, B>& f,
                                                                      const ::Data::Bifunctor::Product::Product<P, Q, A2, B2>& g) {
    return {Arrow<P>::split(f.first, g.first), Arrow<Q>::split(f.second, g.second)};
  }
  // Unlike split, both operands start from the same A, so a single input goes to both and their
  // results are paired.
  template <class A, class B, class B2>
  static ::Data::Bifunctor::Product::Product<P, Q, A, std::pair<B, B2>> fanout(const ::Data::Bifunctor::Product::Product<P, Q, A, B>& f,
                                                        const ::Data::Bifunctor::Product::Product<P, Q, A, B2>& g) {
    return {Arrow<P>::fanout(f.first, g.first), Arrow<Q>::fanout(f.second, g.second)};
  }
};
template <class P, class Q>
struct ArrowChoice<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsArrowChoice<P> && IsArrowChoice<Q>>> {
  // Only a Left value goes through the arrow; a Right holding a D passes through. D cannot be
  // deduced from t and is named by the caller.
  template <class D, class A, class B>
  static ::Data::Bifunctor::Product::Product<P, Q, Either<A, D>, Either<B, D>> left(const ::Data::Bifunctor::Product::Product<P, Q, A, B>& t) {
    return {ArrowChoice<P>::template left<D>(t.first), ArrowChoice<Q>::template left<D>(t.second)};
  }
  template <class D, class A, class B>
  static ::Data::Bifunctor::Product::Product<P, Q, Either<D, A>, Either<D, B>> right(const ::Data::Bifunctor::Product::Product<P, Q, A, B>& t) {
    return {ArrowChoice<P>::template right<D>(t.first), ArrowChoice<Q>::template right<D>(t.second)};
  }
  // Joins matching components as split does, but on Either: a Left input goes to f's arrow and a
  // Right input to g's, and the output keeps the side it came from.
  template <class A, class B, class A2, class B2>
  static ::Data::Bifunctor::Product::Product<P, Q, Either<A, A2>, Either<B, B2>> choose(const ::Data::Bifunctor::Product::Product<P, Q, A, B>& f,
                                                                const ::Data::Bifunctor::Product::Product<P, Q, A2, B2>& g) {
    return {ArrowChoice<P>::choose(f.first, g.first), ArrowChoice<Q>::choose(f.second, g.second)};
  }
  // Both arrows must end in the same B, because the result no longer tells which side the input
  // came from.
  template <class A, class A2, class B>
  static ::Data::Bifunctor::Product::Product<P, Q, Either<A, A2>, B> fanin(const ::Data::Bifunctor::Product::Product<P, Q, A, B>& f, const ::Data::Bifunctor::Product::Product<P, Q, A2, B>& g) {
    return {ArrowChoice<P>::fanin(f.first, g.first), ArrowChoice<Q>::fanin(f.second, g.second)};
  }
};
template <class P, class Q>
struct ArrowLoop<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsArrowLoop<P> && IsArrowLoop<Q>>> {
  // The D output is fed back as the D input, so it is wrapped in Lazy: the arrow has to be able to
  // start before that value is known. Each component closes its own loop, and the fed-back values
  // of P and Q are separate.
  template <class B, class C, class D>
  static ::Data::Bifunctor::Product::Product<P, Q, B, C> loop(const ::Data::Bifunctor::Product::Product<P, Q, std::pair<B, Lazy<D>>, std::pair<C, Lazy<D>>>& t) {
    return {ArrowLoop<P>::loop(t.first), ArrowLoop<Q>::loop(t.second)};
  }
};
template <class P, class Q>
struct ArrowZero<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsArrowZero<P> && IsArrowZero<Q>>> {
  // With no arguments to deduce from, A and B are given explicitly and passed on the same way to
  // both components.
  template <class A, class B>
  static ::Data::Bifunctor::Product::Product<P, Q, A, B> zeroArrow() {
    return {ArrowZero<P>::template zeroArrow<A, B>(), ArrowZero<Q>::template zeroArrow<A, B>()};
  }
};
template <class P, class Q>
struct ArrowPlus<::Data::Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsArrowPlus<P> && IsArrowPlus<Q>>> {
  // How two arrows are merged is up to P and Q separately, so the two components may follow
  // different rules; operand order is kept for both.
  template <class A, class B>
  static ::Data::Bifunctor::Product::Product<P, Q, A, B> plusA(const ::Data::Bifunctor::Product::Product<P, Q, A, B>& f, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& g) {
    return {ArrowPlus<P>::plusA(f.first, g.first), ArrowPlus<Q>::plusA(f.second, g.second)};
  }
};

}  // namespace platform

// ---- Biapplicative, Swap and the transformations ---------------------------------------------------------------------------

namespace Data::Biapplicative {

template <class P, class Q>
struct Biapplicative<Bifunctor::Product::ProductF2<P, Q>, std::enable_if_t<IsBiapplicative<P> && IsBiapplicative<Q>>>
    : BiapplicativeDefaults<Bifunctor::Product::ProductF2<P, Q>> {
  template <class A, class B>
  static Bifunctor::Product::Product<P, Q, A, B> bipure(A a, B b) {
    // a and b are copied for the P value here and moved for the Q value on the next line. The
    // copying use has to stay first, or P would be built from moved-from values.
    auto l = Biapplicative<P>::bipure(a, b);
    return {std::move(l), Biapplicative<Q>::bipure(std::move(a), std::move(b))};
  }
  // fs holds functions in both components and each is applied to the values in the matching
  // component of x. With pairs, (inc, dbl) applied to (1, 2) gives (2, 4). The functions are
  // reached through const references, so they must be callable as const.
  template <class FA, class FB, class A, class B>
  static auto biapply(const Bifunctor::Product::Product<P, Q, FA, FB>& fs,
                      const Bifunctor::Product::Product<P, Q, A, B>& x) {
    using C = std::decay_t<std::invoke_result_t<const FA&, const A&>>;
    using D = std::decay_t<std::invoke_result_t<const FB&, const B&>>;
    auto l = Biapplicative<P>::biapply(fs.first, x.first);
    return Bifunctor::Product::Product<P, Q, C, D>{std::move(l), Biapplicative<Q>::biapply(fs.second, x.second)};
  }
};

}  // namespace Data::Biapplicative

namespace Data::Bifunctor::Swap {

/// Each component swapped in its place.
template <class P, class Q>
struct Swap<Product::ProductF2<P, Q>, std::enable_if_t<IsSwap<P> && IsSwap<Q>>> {
  // Only A and B trade places; the P value stays first. Pair (Left 1) (2,'c') becomes Pair (Right
  // 1) ('c',2).
  template <class A, class B>
  static Product::Product<P, Q, B, A> swap(const Product::Product<P, Q, A, B>& x) {
    auto l = Swap<P>::swap(x.first);
    return {std::move(l), Swap<Q>::swap(x.second)};
  }
};

}  // namespace Data::Bifunctor::Swap

namespace Data::Bifunctor::Functor {

/// bifmap t keeps the P value and maps the Q value.
template <class P>
struct BifunctorFunctor<Product::ProductT<P>> {
  // The returned function owns its copy of t, so it can outlive this call. It is a const call, so
  // t must be callable as const, and t has to accept the Q value at whatever A and B the product
  // has.
  template <class T>
  static auto bifmap(T t) {
    return [t = std::move(t)](const auto& x) {
      using X = std::decay_t<decltype(x)>;
      auto y = t(x.second);
      using T2 = platform::TyCon2Of<decltype(y)>;
      // Only the new second functor is read from y; A and B still come from x. t may therefore
      // change Q to another functor but has to leave both arguments as they were.
      return Product::Product<P, typename T2::type, typename platform::TyCon2Of<X>::first,
                              typename platform::TyCon2Of<X>::second>{x.first, std::move(y)};
    };
  }
};
/// biextract gives the Q value; biextend t hands t the whole product.
template <class P>
struct BifunctorComonad<Product::ProductT<P>> {
  // Returns a copy of the Q value and not a reference into x, so the result stays valid when x is
  // a temporary.
  static auto biextract() {
    return [](const auto& x) { return x.second; };
  }
  template <class T>
  static auto biextend(T t) {
    return [t = std::move(t)](const auto& w) {
      using X = std::decay_t<decltype(w)>;
      // t sees the P value too, which is the difference from bifmap, where it gets only the Q
      // value. With biextract as t, y is w's own Q value and the result equals w.
      auto y = t(w);
      using T2 = platform::TyCon2Of<decltype(y)>;
      return Product::Product<P, typename T2::type, typename platform::TyCon2Of<X>::first,
                              typename platform::TyCon2Of<X>::second>{w.first, std::move(y)};
    };
  }
  static auto biduplicate() {
    return [](const auto& w) {
      using X = std::decay_t<decltype(w)>;
      using T2 = platform::TyCon2Of<X>;
      // T2::type is the tag of w itself, so the second field is the whole product: Pair l r
      // becomes Pair l (Pair l r), with l copied into both levels. Taking biextract of the result
      // gives w back.
      return Product::Product<P, typename T2::type, typename T2::first, typename T2::second>{w.first, w};
    };
  }
};

}  // namespace Data::Bifunctor::Functor
