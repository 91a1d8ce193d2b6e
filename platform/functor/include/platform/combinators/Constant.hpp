// platform/combinators/Constant.hpp — a functor that holds a value of type C
// and none of its element type (the transformers' counterpart of Const).
//
//   using namespace platform;
//   Constant<std::string, int> c{"held"};
//   fmap([](int x) { return x + 1; }, c).getConstant;       // "held": nothing is mapped
//   liftA2(plus, Constant<std::string, int>{"a"}, Constant<std::string, int>{"b"}).getConstant;   // "ab"
//
// Applicative combines the held values of a monoid C, the first on the
// left; the folds see no element; as a consumer, divide combines the held
// values and never calls its split. As a two-argument constructor
// (`ConstantF2`) it is a Bifunctor, Bifoldable and Bitraversable in its
// held value.
// Thread-safety: values are immutable.
#pragma once

#include <platform/detail/Wrapper.hpp>

namespace platform {

template <class C, class A>
struct Constant {
  C getConstant;
  friend bool operator==(const Constant&, const Constant&) = default;
};
template <class C>
struct ConstantF {
  template <class A>
  using ap = Constant<C, A>;
};
template <class C, class A>
struct TyConOf<Constant<C, A>> {
  using type = ConstantF<C>;
  using arg = A;
};
/// As a two-argument constructor: the held value is the first position.
struct ConstantF2 {
  template <class C, class A>
  using ap2 = Constant<C, A>;
};
template <class C, class A>
struct TyCon2Of<Constant<C, A>> {
  using type = ConstantF2;
  using first = C;
  using second = A;
};

template <class C>
struct Functor<ConstantF<C>> : FunctorDefaults<ConstantF<C>> {
  template <class Fn, class A>
  static auto fmap(Fn&&, const Constant<C, A>& x) {
    return Constant<C, std::decay_t<std::invoke_result_t<Fn&, const A&>>>{x.getConstant};
  }
};
template <class C>
struct Applicative<ConstantF<C>, std::enable_if_t<IsMonoid<C>>> : ApplicativeDefaults<ConstantF<C>> {
  template <class A>
  static Constant<C, A> pure(A) {
    return {Monoid<C>::mempty()};
  }
  template <class Fn, class A, class D>
  static auto liftA2(Fn&&, const Constant<C, A>& x, const Constant<C, D>& y) {
    return Constant<C, std::decay_t<std::invoke_result_t<Fn&, const A&, const D&>>>{
        Semigroup<C>::combine(x.getConstant, y.getConstant)};
  }
};
template <class C>
struct Foldable<ConstantF<C>> : FoldableDefaults<ConstantF<C>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&&, B z, const Constant<C, A>&) {
    return z;
  }
};
template <class C>
struct Traversable<ConstantF<C>> : TraversableDefaults<ConstantF<C>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&&, const Constant<C, A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    return Applicative<G>::pure(Constant<C, B>{x.getConstant});
  }
};
template <class C>
struct Contravariant<ConstantF<C>> : ContravariantDefaults<ConstantF<C>> {
  template <class A, class Fn, class B>
  static Constant<C, A> contramap(Fn&&, const Constant<C, B>& x) {
    return {x.getConstant};
  }
};
template <class C>
struct Divisible<ConstantF<C>, std::enable_if_t<IsMonoid<C>>> {
  template <class A, class Fn, class B, class D>
  static Constant<C, A> divide(Fn&&, const Constant<C, B>& x, const Constant<C, D>& y) {
    return {Semigroup<C>::combine(x.getConstant, y.getConstant)};
  }
  template <class A>
  static Constant<C, A> conquer() {
    return {Monoid<C>::mempty()};
  }
};

// ---- the lifted classes: the held values alone -----------------------------------------------

template <class C>
struct Eq1<ConstantF<C>, std::enable_if_t<std::equality_comparable<C>>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&&, const Constant<C, A>& x, const Constant<C, B>& y) {
    return x.getConstant == y.getConstant;
  }
};
template <class C>
struct Ord1<ConstantF<C>, std::enable_if_t<std::three_way_comparable<C>>> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&&, const Constant<C, A>& x, const Constant<C, B>& y) {
    return compare(x.getConstant, y.getConstant);
  }
};
/// "Constant c".
template <class C>
struct Show1<ConstantF<C>> : Show1Defaults<ConstantF<C>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&&, Sl&&, std::string& out, int d, const Constant<C, A>& x) {
    showsUnaryWith(ShowsPrecOf<C>{}, "Constant", out, d, x.getConstant);
  }
};

// ---- the two-argument classes: only the first position holds a value ---------------------

template <>
struct Bifunctor<ConstantF2> : BifunctorDefaults<ConstantF2> {
  template <class Fn, class Gn, class C, class A>
  static auto bimap(Fn&& f, Gn&&, const Constant<C, A>& x) {
    return Constant<detail::Res<Fn, C>, detail::Res<Gn, A>>{f(x.getConstant)};
  }
};
template <>
struct Bifoldable<ConstantF2> : BifoldableDefaults<ConstantF2> {
  template <class Fn, class Gn, class Z, class C, class A>
  static Z bifoldr(Fn&& f, Gn&&, Z z, const Constant<C, A>& x) {
    return f(x.getConstant, std::move(z));
  }
};
template <>
struct Bitraversable<ConstantF2> : BitraversableDefaults<ConstantF2> {
  template <class G, class Fn, class Gn, class C, class A>
  static auto bitraverse(Fn&& f, Gn&&, const Constant<C, A>& x) {
    using D = detail::ResArg<Fn, C>;
    using B = detail::ResArg<Gn, A>;
    return Functor<G>::fmap([](const D& d) { return Constant<D, B>{d}; }, f(x.getConstant));
  }
};

}  // namespace platform
