// platform/combinators/Sum.hpp — the sum of two functors (namespace
// platform::functor, beside the monoid wrapper platform::Sum): `InL` holds
// an F-value, `InR` a G-value, of the same element type.
//
//   using namespace platform;
//   using S = functor::Sum<ListF, MaybeF, int>;
//   fmap([](int x) { return x + 1; }, S::InL({1, 2}));      // InL {2, 3}
//   toList(S::InR(std::optional<int>(5)));                 // {5}
//
// Functor, the folds and Contravariant work on the side that is present.
// Thread-safety: values are immutable.
#pragma once

#include <platform/detail/Wrapper.hpp>

#include <variant>

namespace platform {
namespace functor {

// Holds either an F-structure or a G-structure, with the variant's index recording which. An
// instance below tests isLeft(), runs the matching functor's operation on that side and, where the
// result is again a Sum, rewraps it on the same side, so no operation moves a value across.
// Comparisons take two Sums and settle differing sides before reading any content. That order
// matters, because reading the absent side throws.
template <class F, class G, class A>
class Sum {
 public:
  static Sum InL(Ap<F, A> x) { return Sum(std::in_place_index<0>, std::move(x)); }
  static Sum InR(Ap<G, A> y) { return Sum(std::in_place_index<1>, std::move(y)); }
  // The test to make before left() or right(); the variant has two alternatives, so false means
  // InR.
  bool isLeft() const noexcept { return v_.index() == 0; }
  // Throws std::bad_variant_access on an InR, as right() does on an InL. The reference lives as
  // long as this Sum.
  const Ap<F, A>& left() const { return std::get<0>(v_); }
  const Ap<G, A>& right() const { return std::get<1>(v_); }
  // Compares the side first: in a Sum<ListF, ListF, int>, InL {1} and InR {1} are unequal although
  // their payloads match.
  friend bool operator==(const Sum&, const Sum&) = default;

 private:
  // Selecting by index rather than by type keeps construction well defined when F and G are the
  // same functor and both alternatives have one type.
  template <std::size_t I, class X>
  Sum(std::in_place_index_t<I> i, X&& x) : v_(i, std::forward<X>(x)) {}
  std::variant<Ap<F, A>, Ap<G, A>> v_;
};
template <class F, class G>
struct SumF {
  template <class A>
  using ap = Sum<F, G, A>;
};

}  // namespace functor

// Recovers the constructor SumF<F, G> and the element type from a full Sum, so generic code can
// find the instances below.
template <class F, class G, class A>
struct TyConOf<functor::Sum<F, G, A>> {
  using type = functor::SumF<F, G>;
  using arg = A;
};

template <class F, class G>
struct Functor<functor::SumF<F, G>, std::enable_if_t<IsFunctor<F> && IsFunctor<G>>>
    : FunctorDefaults<functor::SumF<F, G>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const functor::Sum<F, G, A>& x) {
    using S = functor::Sum<F, G, std::decay_t<std::invoke_result_t<Fn&, const A&>>>;
    // Only the held side is evaluated, and the side survives even without elements: an InR with an
    // empty optional maps to an InR with an empty optional.
    return x.isLeft() ? S::InL(Functor<F>::fmap(f, x.left())) : S::InR(Functor<G>::fmap(f, x.right()));
  }
};
template <class F, class G>
struct Foldable<functor::SumF<F, G>, std::enable_if_t<IsFoldable<F> && IsFoldable<G>>>
    : FoldableDefaults<functor::SumF<F, G>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const functor::Sum<F, G, A>& x) {
    // z is moved in both arms, but only one of them runs. InR (5) with plus and z = 1 gives 6.
    return x.isLeft() ? Foldable<F>::foldr(f, std::move(z), x.left()) : Foldable<G>::foldr(f, std::move(z), x.right());
  }
};
template <class F, class G>
struct Traversable<functor::SumF<F, G>, std::enable_if_t<IsTraversable<F> && IsTraversable<G>>>
    : TraversableDefaults<functor::SumF<F, G>> {
  // H is named by the caller, as the arguments do not determine it.
  template <class H, class Fn, class A>
  static auto traverse(Fn&& f, const functor::Sum<F, G, A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    using S = functor::Sum<F, G, B>;
    // The side is put back inside H by mapping InL over the traversal's result. If optional is H
    // and f yields nothing for an element, the outcome is an empty optional, not an InL.
    if (x.isLeft())
      return Functor<H>::fmap([](const Ap<F, B>& l) { return S::InL(l); }, Traversable<F>::template traverse<H>(f, x.left()));
    // Must deduce the same return type as the branch above, an H-value of S, because the function
    // returns auto.
    return Functor<H>::fmap([](const Ap<G, B>& r) { return S::InR(r); }, Traversable<G>::template traverse<H>(f, x.right()));
  }
};
// Needs the class from both functors, because either may be the one present; a Product manages
// with one non-empty half.
template <class F, class G>
struct Foldable1<functor::SumF<F, G>, std::enable_if_t<IsFoldable1<F> && IsFoldable1<G>>>
    : Foldable1Defaults<functor::SumF<F, G>> {};
template <class F, class G>
struct Contravariant<functor::SumF<F, G>, std::enable_if_t<IsContravariant<F> && IsContravariant<G>>>
    : ContravariantDefaults<functor::SumF<F, G>> {
  template <class A, class Fn, class B>
  static functor::Sum<F, G, A> contramap(Fn&& f, const functor::Sum<F, G, B>& x) {
    using S = functor::Sum<F, G, A>;
    // f is adapted only to the consumer that is held. A is given explicitly since it cannot be
    // deduced from the arguments.
    return x.isLeft() ? S::InL(Contravariant<F>::template contramap<A>(f, x.left()))
                      : S::InR(Contravariant<G>::template contramap<A>(f, x.right()));
  }
};

// ---- the lifted classes: InL before InR, then the side's own --------------------------------

template <class F, class G>
struct Eq1<functor::SumF<F, G>, std::enable_if_t<IsEq1<F> && IsEq1<G>>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const functor::Sum<F, G, A>& x, const functor::Sum<F, G, B>& y) {
    // Guards the next line, which reads the same side of both operands.
    if (x.isLeft() != y.isLeft()) return false;
    return x.isLeft() ? Eq1<F>::liftEq(eq, x.left(), y.left()) : Eq1<G>::liftEq(eq, x.right(), y.right());
  }
};
template <class F, class G>
struct Ord1<functor::SumF<F, G>, std::enable_if_t<IsOrd1<F> && IsOrd1<G>>> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const functor::Sum<F, G, A>& x, const functor::Sum<F, G, B>& y) {
    // The side outranks the content: InL {9} is LT against InR (1). Past this line both operands
    // are on the same side.
    if (x.isLeft() != y.isLeft()) return x.isLeft() ? Ordering::LT : Ordering::GT;
    return x.isLeft() ? Ord1<F>::liftCompare(cmp, x.left(), y.left()) : Ord1<G>::liftCompare(cmp, x.right(), y.right());
  }
};
/// "InL x" or "InR y".
template <class F, class G>
struct Show1<functor::SumF<F, G>, std::enable_if_t<IsShow1<F> && IsShow1<G>>> : Show1Defaults<functor::SumF<F, G>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const functor::Sum<F, G, A>& x) {
    // The constructor name written out matches the held side, and the lambda hands that side's
    // printer the precedence it is given, along with sp and sl.
    if (x.isLeft())
      showsUnaryWith([&](std::string& o, int p, const Ap<F, A>& l) { Show1<F>::liftShowsPrec(sp, sl, o, p, l); }, "InL",
                     out, d, x.left());
    else
      showsUnaryWith([&](std::string& o, int p, const Ap<G, A>& r) { Show1<G>::liftShowsPrec(sp, sl, o, p, r); }, "InR",
                     out, d, x.right());
  }
};

}  // namespace platform
