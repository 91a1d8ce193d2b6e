// platform/GenericClasses.hpp — the generic representations as type
// constructors, with their Functor, Foldable, Foldable1 and Traversable, and the
// one-parameter views (Generic1) of the platform's own constructors:
// optional values, lists, non-empty lists, Identity and the rose tree.
//
// A representation over a parameter is built from the tags below:
//   U1F, V1F           no field / no constructor
//   Par1F              the parameter itself          (Par1<A>)
//   K1F<C>             a field of type C             (C)
//   Rec1F<F>           F applied to the parameter    (Rec1<F, A>)
//   Comp1F<F, G>       F of G of the parameter       (Comp1<F, G, A>)
//   SumF<X, Y>         a choice                      (Sum<Ap<X, A>, Ap<Y, A>>)
//   ProdF<X, Y>        a pair of fields              (Prod<Ap<X, A>, Ap<Y, A>>)
// `Generic1<F>::Rep1F` names the tag of F's representation, so generic code
// maps, folds and traverses a value through `from1` and back with `to1`:
//
//   using G = platform::generic::Generic1<platform::ListF>;
//   auto r = platform::generic::from1(std::vector<int>{1, 2});    // Sum<U1, Prod<Par1<int>, Rec1<ListF, int>>>
//   platform::Functor<G::Rep1F>::fmap(inc, r);                    // the representation of {2, 3}
//   platform::generic::to1<platform::ListF>(r);                   // {1, 2}
//
// The representation of one layer holds the rest of the value as it is (a
// `Rec1` of the tail), so no walk here goes deeper than one layer.
//
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Foldable.hpp>
#include <platform/Foldable1.hpp>
#include <platform/GenericRep.hpp>
#include <platform/Tree.hpp>

namespace platform::generic {

struct U1F {
  template <class A>
  using ap = U1;
};
struct V1F {
  template <class A>
  using ap = V1;
};
struct Par1F {
  template <class A>
  using ap = Par1<A>;
};
template <class C>
struct K1F {
  template <class A>
  using ap = C;
};
template <class F>
struct Rec1F {
  template <class A>
  using ap = Rec1<F, A>;
};
template <class F, class G>
struct Comp1F {
  template <class A>
  using ap = Comp1<F, G, A>;
};
template <class X, class Y>
struct SumF {
  template <class A>
  using ap = Sum<typename X::template ap<A>, typename Y::template ap<A>>;
};
template <class X, class Y>
struct ProdF {
  template <class A>
  using ap = Prod<typename X::template ap<A>, typename Y::template ap<A>>;
};

namespace detail {
/// The blocks whose parameter shows in their type (so that a value's type
/// gives back its tag): Par1, Rec1, Comp1, and pairs and choices of them.
template <class X>
struct Block1 {
  static constexpr bool is = false;
};
template <class A>
struct Block1<Par1<A>> {
  static constexpr bool is = true;
  using tag = Par1F;
  using arg = A;
};
template <class F, class A>
struct Block1<Rec1<F, A>> {
  static constexpr bool is = true;
  using tag = Rec1F<F>;
  using arg = A;
};
template <class F, class G, class A>
struct Block1<Comp1<F, G, A>> {
  static constexpr bool is = true;
  using tag = Comp1F<F, G>;
  using arg = A;
};
template <class X, class Y>
  requires(Block1<X>::is && Block1<Y>::is)
struct Block1<Prod<X, Y>> {
  static constexpr bool is = std::is_same_v<typename Block1<X>::arg, typename Block1<Y>::arg>;
  using tag = ProdF<typename Block1<X>::tag, typename Block1<Y>::tag>;
  using arg = typename Block1<X>::arg;
};
template <class X, class Y>
  requires(Block1<X>::is && Block1<Y>::is)
struct Block1<Sum<X, Y>> {
  static constexpr bool is = std::is_same_v<typename Block1<X>::arg, typename Block1<Y>::arg>;
  using tag = SumF<typename Block1<X>::tag, typename Block1<Y>::tag>;
  using arg = typename Block1<X>::arg;
};
}  // namespace detail

/// A value whose instances are borrowed from its representation (the
/// classes that do so give them over this type); no run-time cost.
template <class A>
struct Generically {
  A value;
};
/// The same for a type constructor F applied to A.
template <class F, class A>
struct Generically1 {
  typename F::template ap<A> value;
};

template <class F>
concept IsGeneric1 = requires(const typename F::template ap<int>& x) {
  typename Generic1<F>::Rep1F;
  { Generic1<F>::from1(x) } -> std::same_as<typename Generic1<F>::template Rep1<int>>;
  { Generic1<F>::to1(Generic1<F>::from1(x)) } -> std::same_as<typename F::template ap<int>>;
};

template <class X>
  requires IsGeneric1<TyCon<X>>
auto from1(const X& x) {
  return Generic1<TyCon<X>>::from1(x);
}
template <class F, class R>
  requires IsGeneric1<F>
auto to1(const R& r) {
  return Generic1<F>::to1(r);
}

}  // namespace platform::generic

namespace platform {

/// A representation block's type back to its tag (where the parameter shows in it).
template <class X>
  requires generic::detail::Block1<X>::is
struct TyConOf<X> {
  using type = typename generic::detail::Block1<X>::tag;
  using arg = typename generic::detail::Block1<X>::arg;
};

// ---- the representations as functors ----------------------------------------------------------

template <>
struct Functor<generic::U1F> : FunctorDefaults<generic::U1F> {
  template <class Fn>
  static generic::U1 fmap(Fn&&, generic::U1 u) {
    return u;
  }
};
/// V1 has no values: its fmap is never reached.
template <>
struct Functor<generic::V1F> : FunctorDefaults<generic::V1F> {
  template <class Fn>
  static generic::V1 fmap(Fn&&, const generic::V1& v) {
    return v;
  }
};
template <class C>
struct Functor<generic::K1F<C>> : FunctorDefaults<generic::K1F<C>> {
  template <class Fn>
  static C fmap(Fn&&, const C& c) {
    return c;
  }
};
template <>
struct Functor<generic::Par1F> : FunctorDefaults<generic::Par1F> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const generic::Par1<A>& p) {
    return generic::Par1<std::decay_t<std::invoke_result_t<Fn&, const A&>>>{f(p.unPar1)};
  }
};
template <class F>
struct Functor<generic::Rec1F<F>> : FunctorDefaults<generic::Rec1F<F>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const generic::Rec1<F, A>& r) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return generic::Rec1<F, B>{Functor<F>::fmap(f, r.unRec1)};
  }
};
template <class F, class G>
struct Functor<generic::Comp1F<F, G>> : FunctorDefaults<generic::Comp1F<F, G>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const generic::Comp1<F, G, A>& c) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return generic::Comp1<F, G, B>{
        Functor<F>::fmap([&f](const Ap<G, A>& g) { return Functor<G>::fmap(f, g); }, c.unComp1)};
  }
};
template <class X, class Y>
struct Functor<generic::SumF<X, Y>> : FunctorDefaults<generic::SumF<X, Y>> {
  template <class Fn, class L, class R>
  static auto fmap(Fn&& f, const generic::Sum<L, R>& s) {
    using L2 = decltype(Functor<X>::fmap(f, std::declval<const L&>()));
    using R2 = decltype(Functor<Y>::fmap(f, std::declval<const R&>()));
    return s.isL1() ? generic::Sum<L2, R2>::L1(Functor<X>::fmap(f, *s.l1()))
                    : generic::Sum<L2, R2>::R1(Functor<Y>::fmap(f, *s.r1()));
  }
};
template <class X, class Y>
struct Functor<generic::ProdF<X, Y>> : FunctorDefaults<generic::ProdF<X, Y>> {
  template <class Fn, class L, class R>
  static auto fmap(Fn&& f, const generic::Prod<L, R>& p) {
    auto l = Functor<X>::fmap(f, p.left);
    return generic::Prod<decltype(l), decltype(Functor<Y>::fmap(f, p.right))>{std::move(l), Functor<Y>::fmap(f, p.right)};
  }
};

/// The folds visit the parameter's occurrences left to right.
template <>
struct Foldable<generic::U1F> : FoldableDefaults<generic::U1F> {
  template <class Fn, class B>
  static B foldr(Fn&&, B z, generic::U1) {
    return z;
  }
};
template <class C>
struct Foldable<generic::K1F<C>> : FoldableDefaults<generic::K1F<C>> {
  template <class Fn, class B>
  static B foldr(Fn&&, B z, const C&) {
    return z;
  }
};
template <>
struct Foldable<generic::Par1F> : FoldableDefaults<generic::Par1F> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const generic::Par1<A>& p) {
    return f(p.unPar1, std::move(z));
  }
};
template <class F>
struct Foldable<generic::Rec1F<F>> : FoldableDefaults<generic::Rec1F<F>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const generic::Rec1<F, A>& r) {
    return Foldable<F>::foldr(f, std::move(z), r.unRec1);
  }
};
template <class F, class G>
struct Foldable<generic::Comp1F<F, G>> : FoldableDefaults<generic::Comp1F<F, G>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const generic::Comp1<F, G, A>& c) {
    return Foldable<F>::foldr([&f](const Ap<G, A>& g, B acc) { return Foldable<G>::foldr(f, std::move(acc), g); },
                              std::move(z), c.unComp1);
  }
};
template <class X, class Y>
struct Foldable<generic::SumF<X, Y>> : FoldableDefaults<generic::SumF<X, Y>> {
  template <class Fn, class B, class L, class R>
  static B foldr(Fn&& f, B z, const generic::Sum<L, R>& s) {
    return s.isL1() ? Foldable<X>::foldr(f, std::move(z), *s.l1()) : Foldable<Y>::foldr(f, std::move(z), *s.r1());
  }
};
template <class X, class Y>
struct Foldable<generic::ProdF<X, Y>> : FoldableDefaults<generic::ProdF<X, Y>> {
  template <class Fn, class B, class L, class R>
  static B foldr(Fn&& f, B z, const generic::Prod<L, R>& p) {
    return Foldable<X>::foldr(f, Foldable<Y>::foldr(f, std::move(z), p.right), p.left);
  }
};

/// Traversals visit the parameter's occurrences left to right.
template <>
struct Traversable<generic::U1F> : TraversableDefaults<generic::U1F> {
  template <class G, class Fn>
  static auto traverse(Fn&&, generic::U1 u) {
    return Applicative<G>::pure(u);
  }
};
template <class C>
struct Traversable<generic::K1F<C>> : TraversableDefaults<generic::K1F<C>> {
  template <class G, class Fn>
  static auto traverse(Fn&&, const C& c) {
    return Applicative<G>::pure(c);
  }
};
template <>
struct Traversable<generic::Par1F> : TraversableDefaults<generic::Par1F> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const generic::Par1<A>& p) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    return Functor<G>::fmap([](const B& b) { return generic::Par1<B>{b}; }, f(p.unPar1));
  }
};
template <class F>
struct Traversable<generic::Rec1F<F>> : TraversableDefaults<generic::Rec1F<F>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const generic::Rec1<F, A>& r) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    return Functor<G>::fmap([](const Ap<F, B>& x) { return generic::Rec1<F, B>{x}; },
                            Traversable<F>::template traverse<G>(f, r.unRec1));
  }
};
template <class F, class H>
struct Traversable<generic::Comp1F<F, H>> : TraversableDefaults<generic::Comp1F<F, H>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const generic::Comp1<F, H, A>& c) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    auto inner = [&f](const Ap<H, A>& h) { return Traversable<H>::template traverse<G>(f, h); };
    return Functor<G>::fmap([](const Ap<F, Ap<H, B>>& x) { return generic::Comp1<F, H, B>{x}; },
                            Traversable<F>::template traverse<G>(inner, c.unComp1));
  }
};
template <class X, class Y>
struct Traversable<generic::SumF<X, Y>> : TraversableDefaults<generic::SumF<X, Y>> {
  template <class G, class Fn, class L, class R>
  static auto traverse(Fn&& f, const generic::Sum<L, R>& s) {
    using L2 = ArgOf<decltype(Traversable<X>::template traverse<G>(f, std::declval<const L&>()))>;
    using R2 = ArgOf<decltype(Traversable<Y>::template traverse<G>(f, std::declval<const R&>()))>;
    using S = generic::Sum<L2, R2>;
    if (s.isL1()) return Functor<G>::fmap([](const L2& l) { return S::L1(l); }, Traversable<X>::template traverse<G>(f, *s.l1()));
    return Functor<G>::fmap([](const R2& r) { return S::R1(r); }, Traversable<Y>::template traverse<G>(f, *s.r1()));
  }
};
template <class X, class Y>
struct Traversable<generic::ProdF<X, Y>> : TraversableDefaults<generic::ProdF<X, Y>> {
  template <class G, class Fn, class L, class R>
  static auto traverse(Fn&& f, const generic::Prod<L, R>& p) {
    auto l = Traversable<X>::template traverse<G>(f, p.left);  // the left occurrences' effects first
    auto r = Traversable<Y>::template traverse<G>(f, p.right);
    using L2 = ArgOf<decltype(l)>;
    using R2 = ArgOf<decltype(r)>;
    return Applicative<G>::liftA2([](const L2& a, const R2& b) { return generic::Prod<L2, R2>{a, b}; }, l, r);
  }
};

/// Non-empty folds of the representations that hold at least one occurrence.
template <>
struct Foldable1<generic::Par1F> : Foldable1Defaults<generic::Par1F> {};
template <class F>
  requires IsFoldable1<F>
struct Foldable1<generic::Rec1F<F>> : Foldable1Defaults<generic::Rec1F<F>> {};
template <class F, class H>
  requires IsFoldable1<F> && IsFoldable1<H>
struct Foldable1<generic::Comp1F<F, H>> : Foldable1Defaults<generic::Comp1F<F, H>> {};
template <class X, class Y>
  requires IsFoldable1<X> && IsFoldable1<Y>
struct Foldable1<generic::SumF<X, Y>> : Foldable1Defaults<generic::SumF<X, Y>> {};
template <class X, class Y>
  requires IsFoldable1<X> && IsFoldable1<Y>
struct Foldable1<generic::ProdF<X, Y>> : Foldable1Defaults<generic::ProdF<X, Y>> {};

// ---- the platform's constructors -------------------------------------------------------------------

/// Nothing | Just the parameter.
template <>
struct generic::Generic1<MaybeF> {
  using Rep1F = SumF<U1F, Par1F>;
  template <class A>
  using Rep1 = Sum<U1, Par1<A>>;
  template <class A>
  static Rep1<A> from1(const std::optional<A>& x) {
    return x ? Rep1<A>::R1(Par1<A>{*x}) : Rep1<A>::L1(U1{});
  }
  template <class A>
  static std::optional<A> to1(const Rep1<A>& r) {
    return r.isL1() ? std::optional<A>() : std::optional<A>(r.r1()->unPar1);
  }
};
/// [] | the head and the rest of the list.
template <>
struct generic::Generic1<ListF> {
  using Rep1F = SumF<U1F, ProdF<Par1F, Rec1F<ListF>>>;
  template <class A>
  using Rep1 = Sum<U1, Prod<Par1<A>, Rec1<ListF, A>>>;
  template <class A>
  static Rep1<A> from1(const std::vector<A>& xs) {
    if (xs.empty()) return Rep1<A>::L1(U1{});
    return Rep1<A>::R1({Par1<A>{xs.front()}, Rec1<ListF, A>{std::vector<A>(xs.begin() + 1, xs.end())}});
  }
  template <class A>
  static std::vector<A> to1(const Rep1<A>& r) {
    if (r.isL1()) return {};
    std::vector<A> out;
    out.reserve(1 + r.r1()->right.unRec1.size());
    out.push_back(r.r1()->left.unPar1);
    out.insert(out.end(), r.r1()->right.unRec1.begin(), r.r1()->right.unRec1.end());
    return out;
  }
};
/// The head and the tail list.
template <>
struct generic::Generic1<NonEmptyF> {
  using Rep1F = ProdF<Par1F, Rec1F<ListF>>;
  template <class A>
  using Rep1 = Prod<Par1<A>, Rec1<ListF, A>>;
  template <class A>
  static Rep1<A> from1(const NonEmpty<A>& xs) {
    return {Par1<A>{xs.head}, Rec1<ListF, A>{xs.tail}};
  }
  template <class A>
  static NonEmpty<A> to1(const Rep1<A>& r) {
    return NonEmpty<A>{r.left.unPar1, r.right.unRec1};
  }
};
template <>
struct generic::Generic1<IdentityF> {
  using Rep1F = Par1F;
  template <class A>
  using Rep1 = Par1<A>;
  template <class A>
  static Rep1<A> from1(const Identity<A>& x) {
    return {x.runIdentity};
  }
  template <class A>
  static Identity<A> to1(const Rep1<A>& r) {
    return {r.unPar1};
  }
};
/// The label, and the forest as a list of trees (`[] :.: Rec1 Tree`).
template <>
struct generic::Generic1<TreeF> {
  using Rep1F = ProdF<Par1F, Comp1F<ListF, TreeF>>;
  template <class A>
  using Rep1 = Prod<Par1<A>, Comp1<ListF, TreeF, A>>;
  template <class A>
  static Rep1<A> from1(const Tree<A>& t) {
    return {Par1<A>{t.rootLabel()}, Comp1<ListF, TreeF, A>{t.subForest()}};
  }
  template <class A>
  static Tree<A> to1(const Rep1<A>& r) {
    return Tree<A>::node(r.left.unPar1, r.right.unComp1);
  }
};

}  // namespace platform
