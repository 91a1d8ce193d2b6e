// Data/Bifunctor/Sum.hpp — the sum of two two-argument functors:
// Sum<P, Q, A, B> holds either a P A B (`L2`) or a Q A B (`R2`). Every
// method looks at the constructor and hands the one field to the matching
// functor's own method; a result that is again a Sum keeps the constructor.
//
//   namespace S = Data::Bifunctor::Sum;
//   auto x = S::L2<platform::EitherF2>(std::pair(1, 2));     // Sum<PairF2, EitherF2, int, int>
//   platform::show(x);                                        // "L2 (1,2)"
//   Data::Bifunctor::Swap::swap(x);                           // L2 (2,1): never an R2
//   x < S::R2<platform::PairF2>(platform::Either<int, int>(platform::Left(0)));   // true: L2 first
//
// A Sum is a handle to its field, shared by copies; `identical` tells
// whether two handles share one field. `first`, `second` and `<$` call the
// components' own methods (not their bimap or fmap); the Foldable instance
// defines foldMap, foldr and null as the component's own, the other
// Foldable methods reaching the field by the two roads of Product (see
// Data/Bifunctor/Product.hpp). Sum P, as a transformation of its second
// functor (`SumT<P>`), is a BifunctorFunctor and a BifunctorMonad with R2 as
// unit; bifmap, bibind and bijoin on an L2 return the given field itself.
//
// Tags: `SumF2<P, Q>`, `SumF<P, Q, A>` (the functor in B), `SumT<P>`.
//
// Thread-safety: values are immutable and may be shared between threads.
#pragma once

#include <Data/Bifunctor/Conventions.hpp>
#include <Data/Bifunctor/Functor.hpp>
#include <Data/Bifunctor/Swap.hpp>
#include <Data/Bifunctor/detail/Composite.hpp>

#include <platform/Bifunctor.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/Lifted.hpp>

#include <compare>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Data::Bifunctor::Sum {

using platform::Ap2;

// A Sum keeps no separate tag: exactly one of the two pointers is set, and which one it is names
// the constructor. The class instances further down rest on that rule, because they test isL2 once
// and then dereference the matching pointer without another check. Nothing changes a field after
// construction, so copies can share it.
template <class P, class Q, class A, class B>
class Sum {
 public:
  using Left = Ap2<P, A, B>;
  using Right = Ap2<Q, A, B>;

  // Moves the value into a new shared allocation, so two calls with equal values give Sums that
  // compare equal but are not identical.
  static Sum L2(Left x) { return Sum(std::make_shared<const Left>(std::move(x)), nullptr); }
  static Sum R2(Right y) { return Sum(nullptr, std::make_shared<const Right>(std::move(y))); }
  /// An L2 over a field held elsewhere (shared, not copied).
  static Sum L2(std::shared_ptr<const Left> x) { return Sum(std::move(x), nullptr); }
  // The pointer is stored as given and must not be null. With both pointers null, isL2 is false,
  // so comparisons and class methods would take the R2 branch and dereference r_.
  static Sum R2(std::shared_ptr<const Right> y) { return Sum(nullptr, std::move(y)); }

  // Only l_ is consulted, and the rest of the code treats a false answer as R2 without asking
  // isR2.
  bool isL2() const noexcept { return l_ != nullptr; }
  bool isR2() const noexcept { return r_ != nullptr; }
  /// The field of that constructor, or null.
  const Left* l2() const noexcept { return l_.get(); }
  // The address stays valid only while some handle still owns the field. Keep a Sum or the shared
  // pointer alive for as long as it is used.
  const Right* r2() const noexcept { return r_.get(); }
  // Lets a Sum with a different second functor be built around the same field. That works because
  // Left depends on P, A and B but not on Q; bifmap, bibind and bijoin rely on it.
  const std::shared_ptr<const Left>& sharedL2() const noexcept { return l_; }
  const std::shared_ptr<const Right>& sharedR2() const noexcept { return r_; }
  /// Whether both hold the same field (not merely an equal one).
  bool identical(const Sum& o) const noexcept { return l_ == o.l_ && r_ == o.r_; }

  /// Different constructors are unequal; the same ones compare their fields.
  friend bool operator==(const Sum& x, const Sum& y) {
    // This test must come first. Once it passes, both sides have the same constructor, so the two
    // pointers dereferenced next are both set.
    if (x.isL2() != y.isL2()) return false;
    // Fields are compared by value even when both handles share one field, so a field type whose
    // == is not reflexive, as with a NaN inside, can make a Sum unequal to itself.
    return x.isL2() ? *x.l_ == *y.l_ : *x.r_ == *y.r_;
  }
  /// Every L2 before every R2.
  friend auto operator<=>(const Sum& x, const Sum& y)
    requires std::three_way_comparable<Left> && std::three_way_comparable<Right>
  {
    using O = std::common_comparison_category_t<std::compare_three_way_result_t<Left>,
                                                std::compare_three_way_result_t<Right>>;
    if (x.isL2() != y.isL2()) return x.isL2() ? O(std::strong_ordering::less) : O(std::strong_ordering::greater);
    return x.isL2() ? O(*x.l_ <=> *y.l_) : O(*x.r_ <=> *y.r_);
  }
  /// <=, > and >= through <.
  friend bool operator<(const Sum& x, const Sum& y)
    requires std::three_way_comparable<Left> && std::three_way_comparable<Right>
  {
    if (x.isL2() != y.isL2()) return x.isL2();
    return x.isL2() ? *x.l_ < *y.l_ : *x.r_ < *y.r_;
  }
  // Defined here so that the compiler does not rewrite it from <=>. When neither field is less
  // than the other, as with an unordered pair, both x <= y and x >= y are true, even though <=>
  // reports unordered.
  friend bool operator<=(const Sum& x, const Sum& y)
    requires std::three_way_comparable<Left> && std::three_way_comparable<Right>
  {
    return !(y < x);
  }
  // The arguments are exchanged, so R2 > L2 becomes L2 < R2, which is true whatever the fields
  // hold.
  friend bool operator>(const Sum& x, const Sum& y)
    requires std::three_way_comparable<Left> && std::three_way_comparable<Right>
  {
    return y < x;
  }
  friend bool operator>=(const Sum& x, const Sum& y)
    requires std::three_way_comparable<Left> && std::three_way_comparable<Right>
  {
    return !(x < y);
  }

 private:
  // Private so that the factories are the only way in; each passes nullptr for the side it does
  // not build, which keeps the one-pointer rule.
  Sum(std::shared_ptr<const Left> l, std::shared_ptr<const Right> r) : l_(std::move(l)), r_(std::move(r)) {}
  // Pointers to const: copying a Sum copies two handles and never the field, and no holder can
  // alter what another one sees.
  std::shared_ptr<const Left> l_;
  std::shared_ptr<const Right> r_;
};
// The class instances are keyed on this tag, since Sum itself also needs A and B. Applying ap2 to
// two types gives the concrete value type back.
template <class P, class Q>
struct SumF2 {
  template <class A, class B>
  using ap2 = Sum<P, Q, A, B>;
};
// Fixes the first argument as well, leaving B open, which is the form the one-argument classes
// such as Functor and Foldable take.
template <class P, class Q, class A>
struct SumF {
  template <class B>
  using ap = Sum<P, Q, A, B>;
};
/// Sum P as a transformer of its second functor.
template <class P>
struct SumT {
  // Takes a functor tag and gives a functor tag, not a value type: SumT<P> applied to Q is
  // SumF2<P, Q>.
  template <class Q>
  using apT = SumF2<P, Q>;
};

/// The constructors with P (for L2) or Q (for R2) found from the field.
template <class Q, class X>
auto L2(X x) {
  using T = platform::TyCon2Of<X>;
  // The field's type supplies P, A and B, but nothing in it tells what Q is, so the caller must
  // name Q. A pair of ints yields PairF2, int and int, and L2<EitherF2> then completes Sum<PairF2,
  // EitherF2, int, int>.
  return Sum<typename T::type, Q, typename T::first, typename T::second>::L2(std::move(x));
}
template <class P, class Y>
auto R2(Y y) {
  using T = platform::TyCon2Of<Y>;
  // The mirror case: the explicit argument is P here, while Q, A and B come from the field.
  // R2<PairF2> on an Either<int, int> gives the same Sum type as L2<EitherF2> on a pair of ints,
  // so the two results can be compared.
  return Sum<P, typename T::type, typename T::first, typename T::second>::R2(std::move(y));
}

namespace detail {
// The constructor names used for both showing and reading come from here, with index 0 for L2 and
// index 1 for R2. Text written by Show and text accepted by Read agree because they share this
// order.
inline const Conventions::WrapperInfo& info() { return Conventions::wrapperInfo(Conventions::Wrapper::Sum); }
/// l(field) on an L2, r(field) on an R2.
template <class S, class L, class R>
decltype(auto) match(const S& s, L&& l, R&& r) {
  // Only the chosen function runs. Both calls must have types that the conditional operator can
  // unite, and with decltype(auto) a reference comes back as a reference when both functions
  // return the same lvalue type.
  return s.isL2() ? l(*s.l2()) : r(*s.r2());
}
}  // namespace detail

}  // namespace Data::Bifunctor::Sum

namespace platform {

// Splits off the last argument only, so a Sum seen as a one-argument functor has B as its element
// and A as part of the functor.
template <class P, class Q, class A, class B>
struct TyConOf<::Data::Bifunctor::Sum::Sum<P, Q, A, B>> {
  using type = ::Data::Bifunctor::Sum::SumF<P, Q, A>;
  using arg = B;
};
// Splits off both arguments. This is also what lets a Sum be the field of another Sum through the
// L2 and R2 helpers, with SumF2<P, Q> found as the inner functor.
template <class P, class Q, class A, class B>
struct TyCon2Of<::Data::Bifunctor::Sum::Sum<P, Q, A, B>> {
  using type = ::Data::Bifunctor::Sum::SumF2<P, Q>;
  using first = A;
  using second = B;
};

// ---- one-argument classes, in B ------------------------------------------------------------------------------

template <class P, class Q, class A>
struct Functor<::Data::Bifunctor::Sum::SumF<P, Q, A>, std::enable_if_t<IsFunctor<::Data::Bifunctor::detail::Partial<P, A>> &&
                                                   IsFunctor<::Data::Bifunctor::detail::Partial<Q, A>>>>
    : FunctorDefaults<::Data::Bifunctor::Sum::SumF<P, Q, A>> {
  using PA = ::Data::Bifunctor::detail::Partial<P, A>;
  using QA = ::Data::Bifunctor::detail::Partial<Q, A>;
  // The element type of the result is what h returns for a const B&, decayed, and it is fixed
  // before the constructor is looked at. Both branches therefore build the same S, and each
  // component's fmap must yield a field of that S.
  template <class Fn, class B>
  static auto fmap(Fn&& h, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    using S = ::Data::Bifunctor::Sum::Sum<P, Q, A, std::decay_t<std::invoke_result_t<Fn&, const B&>>>;
    return x.isL2() ? S::L2(Functor<PA>::fmap(h, *x.l2())) : S::R2(Functor<QA>::fmap(h, *x.r2()));
  }
  /// The components' own <$.
  template <class D, class B>
  static ::Data::Bifunctor::Sum::Sum<P, Q, A, D> replace(const D& v, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    using S = ::Data::Bifunctor::Sum::Sum<P, Q, A, D>;
    // Goes to the component's replace instead of fmap with a constant function, so a component
    // that defines its own version keeps its behaviour inside a Sum.
    return x.isL2() ? S::L2(Functor<PA>::replace(v, *x.l2())) : S::R2(Functor<QA>::replace(v, *x.r2()));
  }
};
/// foldMap, foldr and null are the component's own.
template <class P, class Q, class A>
struct Foldable<::Data::Bifunctor::Sum::SumF<P, Q, A>, std::enable_if_t<IsFoldable<::Data::Bifunctor::detail::Partial<P, A>> &&
                                                    IsFoldable<::Data::Bifunctor::detail::Partial<Q, A>>>>
    : ::Data::Bifunctor::detail::FoldRoads<::Data::Bifunctor::Sum::SumF<P, Q, A>> {
  using PA = ::Data::Bifunctor::detail::Partial<P, A>;
  using QA = ::Data::Bifunctor::detail::Partial<Q, A>;
  template <class Fn, class C, class B>
  static C foldr(Fn&& h, C z, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    // Moving z in both branches is fine because the conditional operator evaluates just one of
    // them.
    return x.isL2() ? Foldable<PA>::foldr(h, std::move(z), *x.l2()) : Foldable<QA>::foldr(h, std::move(z), *x.r2());
  }
  template <class Fn, class B>
  static auto foldMap(Fn&& h, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    // The two components' foldMap results must have a common type, since the constructor is known
    // only at run time.
    return x.isL2() ? Foldable<PA>::foldMap(h, *x.l2()) : Foldable<QA>::foldMap(h, *x.r2());
  }
  template <class B>
  static bool null(const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    return x.isL2() ? Foldable<PA>::null(*x.l2()) : Foldable<QA>::null(*x.r2());
  }
};
template <class P, class Q, class A>
struct Traversable<::Data::Bifunctor::Sum::SumF<P, Q, A>, std::enable_if_t<IsTraversable<::Data::Bifunctor::detail::Partial<P, A>> &&
                                                       IsTraversable<::Data::Bifunctor::detail::Partial<Q, A>>>>
    : TraversableDefaults<::Data::Bifunctor::Sum::SumF<P, Q, A>> {
  using PA = ::Data::Bifunctor::detail::Partial<P, A>;
  using QA = ::Data::Bifunctor::detail::Partial<Q, A>;
  // H is the effect and is given explicitly by the caller. ArgOf takes the element type out of
  // what h returns, so S is a Sum of plain values and not of effects.
  template <class H, class Fn, class B>
  static auto traverse(Fn&& h, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    using S = ::Data::Bifunctor::Sum::Sum<P, Q, A, ArgOf<std::invoke_result_t<Fn&, const B&>>>;
    // The component does the traversal and produces all the effects; the fmap over H only puts the
    // constructor back on the finished field. Both returns must have the same type, as the return
    // type is deduced from them.
    if (x.isL2())
      return Functor<H>::fmap([](const typename S::Left& v) { return S::L2(v); },
                              Traversable<PA>::template traverse<H>(h, *x.l2()));
    return Functor<H>::fmap([](const typename S::Right& v) { return S::R2(v); },
                            Traversable<QA>::template traverse<H>(h, *x.r2()));
  }
};

// ---- two-argument classes ---------------------------------------------------------------------------------------

template <class P, class Q>
struct Bifunctor<::Data::Bifunctor::Sum::SumF2<P, Q>, std::enable_if_t<IsBifunctor<P> && IsBifunctor<Q>>> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& h, Gn&& k, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    using S = ::Data::Bifunctor::Sum::Sum<P, Q, std::decay_t<std::invoke_result_t<Fn&, const A&>>, std::decay_t<std::invoke_result_t<Gn&, const B&>>>;
    // h and k are passed on as lvalues, not forwarded, so a component may call them as often as it
    // has elements.
    return x.isL2() ? S::L2(Bifunctor<P>::bimap(h, k, *x.l2())) : S::R2(Bifunctor<Q>::bimap(h, k, *x.r2()));
  }
  template <class Fn, class A, class B>
  static auto first(Fn&& h, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    using S = ::Data::Bifunctor::Sum::Sum<P, Q, std::decay_t<std::invoke_result_t<Fn&, const A&>>, B>;
    // B passes through unchanged, so the result type needs only what h returns. P and Q must each
    // offer a first of their own.
    return x.isL2() ? S::L2(Bifunctor<P>::first(h, *x.l2())) : S::R2(Bifunctor<Q>::first(h, *x.r2()));
  }
  template <class Gn, class A, class B>
  static auto second(Gn&& k, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    using S = ::Data::Bifunctor::Sum::Sum<P, Q, A, std::decay_t<std::invoke_result_t<Gn&, const B&>>>;
    return x.isL2() ? S::L2(Bifunctor<P>::second(k, *x.l2())) : S::R2(Bifunctor<Q>::second(k, *x.r2()));
  }
};
template <class P, class Q>
struct Bifoldable<::Data::Bifunctor::Sum::SumF2<P, Q>, std::enable_if_t<IsBifoldable<P> && IsBifoldable<Q>>>
    : BifoldableDefaults<::Data::Bifunctor::Sum::SumF2<P, Q>> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& h, Gn&& k, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    return x.isL2() ? Bifoldable<P>::bifoldMap(h, k, *x.l2()) : Bifoldable<Q>::bifoldMap(h, k, *x.r2());
  }
};
template <class P, class Q>
struct Bitraversable<::Data::Bifunctor::Sum::SumF2<P, Q>, std::enable_if_t<IsBitraversable<P> && IsBitraversable<Q>>>
    : BitraversableDefaults<::Data::Bifunctor::Sum::SumF2<P, Q>> {
  template <class H, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& h, Gn&& k, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    using S = ::Data::Bifunctor::Sum::Sum<P, Q, ArgOf<std::invoke_result_t<Fn&, const A&>>, ArgOf<std::invoke_result_t<Gn&, const B&>>>;
    // Same plan as traverse, with h for the A elements and k for the B elements: the component
    // runs the effects, then the constructor is restored under H.
    if (x.isL2())
      return Functor<H>::fmap([](const typename S::Left& v) { return S::L2(v); },
                              Bitraversable<P>::template bitraverse<H>(h, k, *x.l2()));
    return Functor<H>::fmap([](const typename S::Right& v) { return S::R2(v); },
                            Bitraversable<Q>::template bitraverse<H>(h, k, *x.r2()));
  }
};

// ---- lifted classes: the constructors first, then the component's own --------------------------------------------------

template <class P, class Q>
struct Eq2<::Data::Bifunctor::Sum::SumF2<P, Q>, std::enable_if_t<IsEq2<P> && IsEq2<Q>>> {
  // The two Sums may have different element types, so e1 compares an A with a C and e2 a B with a
  // D. P and Q are the same on both sides, which is why the fields can be matched up at all.
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x, const ::Data::Bifunctor::Sum::Sum<P, Q, C, D>& y) {
    // Guards the dereferences below: with unlike constructors, one of *x.l2() and *y.l2() would go
    // through a null pointer.
    if (x.isL2() != y.isL2()) return false;
    return x.isL2() ? Eq2<P>::liftEq2(e1, e2, *x.l2(), *y.l2()) : Eq2<Q>::liftEq2(e1, e2, *x.r2(), *y.r2());
  }
};
template <class P, class Q>
struct Ord2<::Data::Bifunctor::Sum::SumF2<P, Q>, std::enable_if_t<IsOrd2<P> && IsOrd2<Q>>> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x, const ::Data::Bifunctor::Sum::Sum<P, Q, C, D>& y) {
    // Unlike constructors settle the order without calling c1 or c2. An L2 against an R2 is LT and
    // the reverse is GT, in line with operator<.
    if (x.isL2() != y.isL2()) return x.isL2() ? Ordering::LT : Ordering::GT;
    return x.isL2() ? Ord2<P>::liftCompare2(c1, c2, *x.l2(), *y.l2()) : Ord2<Q>::liftCompare2(c1, c2, *x.r2(), *y.r2());
  }
};
template <class P, class Q, class A>
struct Eq1<::Data::Bifunctor::Sum::SumF<P, Q, A>, std::enable_if_t<IsEq2<P> && IsEq2<Q>>> {
  template <class Eq, class B, class D>
  static bool liftEq(Eq&& e, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x, const ::Data::Bifunctor::Sum::Sum<P, Q, A, D>& y) {
    // The fixed argument A has the same type on both sides, so its own equality fills the first
    // slot, and the caller's e handles B against D.
    return Eq2<::Data::Bifunctor::Sum::SumF2<P, Q>>::liftEq2(EqOf<A>{}, e, x, y);
  }
};
template <class P, class Q, class A>
struct Ord1<::Data::Bifunctor::Sum::SumF<P, Q, A>, std::enable_if_t<IsOrd2<P> && IsOrd2<Q>>> {
  template <class Cmp, class B, class D>
  static Ordering liftCompare(Cmp&& c, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x, const ::Data::Bifunctor::Sum::Sum<P, Q, A, D>& y) {
    // A is ordered by its own comparison and the given c is used only for the second argument; the
    // constructor order comes from liftCompare2.
    return Ord2<::Data::Bifunctor::Sum::SumF2<P, Q>>::liftCompare2(CompareOf<A>{}, c, x, y);
  }
};

// ---- text: "L2 x", "R2 y" -----------------------------------------------------------------------------------------------

template <class P, class Q, class A, class B>
struct Show<::Data::Bifunctor::Sum::Sum<P, Q, A, B>, std::enable_if_t<Showable<Ap2<P, A, B>> && Showable<Ap2<Q, A, B>>>> {
  static void showsPrec(std::string& out, int d, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    const auto& con = ::Data::Bifunctor::Sum::detail::info().constructors;
    if (x.isL2())
      ::Data::Bifunctor::Conventions::showsPrefix1(ShowsPrecOf<Ap2<P, A, B>>{}, con[0], out, d, *x.l2());
    else
      ::Data::Bifunctor::Conventions::showsPrefix1(ShowsPrecOf<Ap2<Q, A, B>>{}, con[1], out, d, *x.r2());
  }
};
/// L2's alternative first, then R2's.
template <class P, class Q, class A, class B>
struct Read<::Data::Bifunctor::Sum::Sum<P, Q, A, B>, std::enable_if_t<Readable<Ap2<P, A, B>> && Readable<Ap2<Q, A, B>>>> {
  using T = ::Data::Bifunctor::Sum::Sum<P, Q, A, B>;
  static Parses<T> readsPrec(int d, ReadCursor at) {
    return readsData<T>(
        [](std::u32string_view kw, ReadCursor c) {
          const auto& con = ::Data::Bifunctor::Sum::detail::info().constructors;
          Parses<T> out = readsUnaryWith(ReadsPrecOf<Ap2<P, A, B>>{}, con[0], [](Ap2<P, A, B> x) { return T::L2(std::move(x)); }, kw, c);
          // Parses of both alternatives are kept in one list, so finding an L2 does not stop the
          // search for an R2. The indices must match those in showsPrec for shown text to read
          // back.
          append(out, readsUnaryWith(ReadsPrecOf<Ap2<Q, A, B>>{}, con[1], [](Ap2<Q, A, B> y) { return T::R2(std::move(y)); }, kw, c));
          return out;
        },
        d, at);
  }
};
template <class P, class Q>
struct Show2<::Data::Bifunctor::Sum::SumF2<P, Q>, std::enable_if_t<IsShow2<P> && IsShow2<Q>>> : Show2Defaults<::Data::Bifunctor::Sum::SumF2<P, Q>> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&& sl1, Sp2&& sp2, Sl2&& sl2, std::string& out, int d,
                             const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    const auto& con = ::Data::Bifunctor::Sum::detail::info().constructors;
    // The lambda bundles the four element printers into the single field printer that showsPrefix1
    // takes. The precedence p comes from showsPrefix1 and is the one for the field, while d is
    // that of the whole Sum.
    if (x.isL2())
      ::Data::Bifunctor::Conventions::showsPrefix1(
          [&](std::string& o, int p, const Ap2<P, A, B>& v) { Show2<P>::liftShowsPrec2(sp1, sl1, sp2, sl2, o, p, v); }, con[0], out, d,
          *x.l2());
    else
      ::Data::Bifunctor::Conventions::showsPrefix1(
          [&](std::string& o, int p, const Ap2<Q, A, B>& v) { Show2<Q>::liftShowsPrec2(sp1, sl1, sp2, sl2, o, p, v); }, con[1], out, d,
          *x.r2());
  }
};
template <class P, class Q, class A>
struct Show1<::Data::Bifunctor::Sum::SumF<P, Q, A>, std::enable_if_t<IsShow2<P> && IsShow2<Q> && Showable<A>>>
    : Show1Defaults<::Data::Bifunctor::Sum::SumF<P, Q, A>> {
  template <class Sp, class Sl, class B>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    // A's own printers fill the first pair of slots, which is why this instance asks for
    // Showable<A> on top of Show2 for P and Q.
    Show2<::Data::Bifunctor::Sum::SumF2<P, Q>>::liftShowsPrec2(ShowsPrecOf<A>{}, ShowListOf<A>{}, sp, sl, out, d, x);
  }
};
template <class P, class Q>
struct Read2<::Data::Bifunctor::Sum::SumF2<P, Q>, std::enable_if_t<IsRead2<P> && IsRead2<Q>>> : Read2Defaults<::Data::Bifunctor::Sum::SumF2<P, Q>> {
  // There is no value to deduce the element types from, so ReadElem takes them from the parsers'
  // own types.
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&& rl1, Rp2&& rp2, Rl2&& rl2, int d, ReadCursor at) {
    using T = ::Data::Bifunctor::Sum::Sum<P, Q, ReadElem<Rp1>, ReadElem<Rp2>>;
    return readsData<T>(
        [&](std::u32string_view kw, ReadCursor c) {
          const auto& con = ::Data::Bifunctor::Sum::detail::info().constructors;
          // p and e are the precedence and position at which the field itself is read, not the
          // outer d and at.
          Parses<T> out = readsUnaryWith([&](int p, ReadCursor e) { return Read2<P>::liftReadsPrec2(rp1, rl1, rp2, rl2, p, e); },
                                         con[0], [](typename T::Left x) { return T::L2(std::move(x)); }, kw, c);
          append(out, readsUnaryWith([&](int p, ReadCursor e) { return Read2<Q>::liftReadsPrec2(rp1, rl1, rp2, rl2, p, e); },
                                     con[1], [](typename T::Right y) { return T::R2(std::move(y)); }, kw, c));
          return out;
        },
        d, at);
  }
};
template <class P, class Q, class A>
struct Read1<::Data::Bifunctor::Sum::SumF<P, Q, A>, std::enable_if_t<IsRead2<P> && IsRead2<Q> && Readable<A>>>
    : Read1Defaults<::Data::Bifunctor::Sum::SumF<P, Q, A>> {
  template <class Rp, class Rl>
  static auto liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    // Mirrors Show1: A is read with its own parsers, and rp and rl serve the second argument.
    return Read2<::Data::Bifunctor::Sum::SumF2<P, Q>>::liftReadsPrec2(ReadsPrecOf<A>{}, ReadListOf<A>{}, rp, rl, d, at);
  }
};

// ---- generic views: L2 the left alternative, R2 the right one --------------------------------------------------------------

template <class P, class Q, class A, class B>
struct generic::Generic<::Data::Bifunctor::Sum::Sum<P, Q, A, B>> {
  using T = ::Data::Bifunctor::Sum::Sum<P, Q, A, B>;
  using Rep = generic::Sum<Ap2<P, A, B>, Ap2<Q, A, B>>;
  static constexpr auto W = ::Data::Bifunctor::Conventions::Wrapper::Sum;
  using Field = ::Data::Bifunctor::Conventions::SelectorMeta<W>;
  using Shape =
      M1<DatatypeLevel, ::Data::Bifunctor::Conventions::DatatypeMeta<W>,
         generic::Sum<M1<ConstructorLevel, ::Data::Bifunctor::Conventions::ConstructorMeta<W, 0>, M1<FieldLevel, Field, K1<Ap2<P, A, B>>>>,
                      M1<ConstructorLevel, ::Data::Bifunctor::Conventions::ConstructorMeta<W, 1>, M1<FieldLevel, Field, K1<Ap2<Q, A, B>>>>>>;
  // The left alternative of the view stands for L2 and the right one for R2, the same order as in
  // Shape, where they carry constructor indices 0 and 1.
  static Rep from(const T& x) { return x.isL2() ? Rep::L1(*x.l2()) : Rep::R1(*x.r2()); }
  // Builds a Sum over a newly allocated field, so a round trip through from and to does not give a
  // handle identical to the first.
  static T to(const Rep& r) { return r.isL1() ? T::L2(*r.l1()) : T::R2(*r.r1()); }
};
template <class P, class Q, class A>
struct generic::Generic1<::Data::Bifunctor::Sum::SumF<P, Q, A>> {
  using PA = ::Data::Bifunctor::detail::Partial<P, A>;
  using QA = ::Data::Bifunctor::detail::Partial<Q, A>;
  using Rep1F = SumF<Rec1F<PA>, Rec1F<QA>>;
  template <class B>
  using Rep1 = generic::Sum<Rec1<PA, B>, Rec1<QA, B>>;
  static constexpr auto W = ::Data::Bifunctor::Conventions::Wrapper::Sum;
  using Field = ::Data::Bifunctor::Conventions::SelectorMeta<W>;
  // Laid out as Shape above, but the fields are Rec1 over the partly applied functors instead of
  // K1, which keeps B visible as the parameter.
  template <class B>
  using Shape1 =
      M1<DatatypeLevel, ::Data::Bifunctor::Conventions::DatatypeMeta<W>,
         generic::Sum<M1<ConstructorLevel, ::Data::Bifunctor::Conventions::ConstructorMeta<W, 0>, M1<FieldLevel, Field, Rec1<PA, B>>>,
                      M1<ConstructorLevel, ::Data::Bifunctor::Conventions::ConstructorMeta<W, 1>, M1<FieldLevel, Field, Rec1<QA, B>>>>>;
  template <class B>
  static Rep1<B> from1(const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x) {
    // The inner braces wrap the field in Rec1, and to1 takes it out again through unRec1.
    return x.isL2() ? Rep1<B>::L1({*x.l2()}) : Rep1<B>::R1({*x.r2()});
  }
  template <class B>
  static ::Data::Bifunctor::Sum::Sum<P, Q, A, B> to1(const Rep1<B>& r) {
    using T = ::Data::Bifunctor::Sum::Sum<P, Q, A, B>;
    return r.isL1() ? T::L2(r.l1()->unRec1) : T::R2(r.r1()->unRec1);
  }
};

}  // namespace platform

namespace Data::Bifunctor::Swap {

/// The arguments exchanged inside the field; the constructor stays.
template <class P, class Q>
struct Swap<Sum::SumF2<P, Q>, std::enable_if_t<IsSwap<P> && IsSwap<Q>>> {
  template <class A, class B>
  static Sum::Sum<P, Q, B, A> swap(const Sum::Sum<P, Q, A, B>& x) {
    using S = Sum::Sum<P, Q, B, A>;
    // Only A and B trade places in the type; P and Q keep their positions, so an L2 field is still
    // a P, now over B and A.
    return x.isL2() ? S::L2(Swap<P>::swap(*x.l2())) : S::R2(Swap<Q>::swap(*x.r2()));
  }
};

}  // namespace Data::Bifunctor::Swap

namespace Data::Bifunctor::Functor {

/// bifmap t: an L2 keeps its field itself; an R2's field goes through t.
template <class P>
struct BifunctorFunctor<Sum::SumT<P>> {
  template <class T>
  static auto bifmap(T t) {
    // The decltype below never runs t or dereferences r2(), so it is harmless on an L2. Still, t
    // must accept a Q field, because the result type is worked out from it even when x is an L2.
    return [t = std::move(t)](const auto& x) {
      using X = std::decay_t<decltype(x)>;
      using Y = std::decay_t<decltype(t(*x.r2()))>;
      using S = Sum::Sum<P, platform::TyCon2<Y>, typename platform::TyCon2Of<X>::first,
                         typename platform::TyCon2Of<X>::second>;
      // The shared pointer fits the new type because P, A and B are unchanged and only the second
      // functor differs. For an L2, t is not called.
      return x.isL2() ? S::L2(x.sharedL2()) : S::R2(t(*x.r2()));
    };
  }
};
/// R2 is the unit; bibind k hands an R2's field to k, and leaves an L2's field itself.
template <class P>
struct BifunctorMonad<Sum::SumT<P>> {
  static auto bireturn() {
    return [](const auto& y) { return Sum::R2<P>(y); };
  }
  template <class K>
  static auto bibind(K k) {
    return [k = std::move(k)](const auto& x) {
      using S = std::decay_t<decltype(k(*x.r2()))>;
      // k must return a Sum with the same P, A and B as x. Otherwise S::L2 would not accept x's
      // shared field, and the two branches would have no common type.
      return x.isL2() ? S::L2(x.sharedL2()) : k(*x.r2());
    };
  }
  /// An L2 keeps its field; R2 s gives s.
  static auto bijoin() {
    return [](const auto& x) {
      using S = typename std::decay_t<decltype(x)>::Right;
      // Here x is a Sum whose second functor is itself a Sum over P, so its R2 field is already
      // the result. R2 (L2 v) and L2 v both give L2 v. Returning *x.r2() copies just the inner
      // handle, so its field stays shared too.
      return x.isL2() ? S::L2(x.sharedL2()) : *x.r2();
    };
  }
};

}  // namespace Data::Bifunctor::Functor
