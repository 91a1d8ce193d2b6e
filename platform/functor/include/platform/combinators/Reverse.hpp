// platform/combinators/Reverse.hpp — a structure folded and traversed from
// its last element: folds see the elements last first, and a traversal runs
// the elements' effects last element first while the rebuilt structure keeps
// its elements in their order.
//
//   using namespace platform;
//   Reverse<ListF, int> r{{1, 2, 3}};
//   toList(r);                                                // {3, 2, 1}
//   platform::traverse(record, r);                            // records 3, 2, 1; gives Reverse{{1, 2, 3}}
//
// Functor, Applicative (the payload's order), Alternative and the consumer
// classes are the payload's own. The wrapper has its payload's layout.
// Thread-safety: as the payload's values.
#pragma once

#include <platform/combinators/Backwards.hpp>

#include <algorithm>

namespace platform {

template <class F, class A>
struct Reverse {
  Ap<F, A> getReverse;
  friend bool operator==(const Reverse&, const Reverse&) = default;
};
template <class F>
struct ReverseF {
  template <class A>
  using ap = Reverse<F, A>;
};
template <class F, class A>
struct TyConOf<Reverse<F, A>> {
  using type = ReverseF<F>;
  using arg = A;
};
template <class F>
struct detail::WrapperOf<ReverseF<F>> {
  using inner = F;
  template <class A>
  static Reverse<F, A> wrap(Ap<F, A> x) {
    return {std::move(x)};
  }
  template <class A>
  static const Ap<F, A>& unwrap(const Reverse<F, A>& x) {
    return x.getReverse;
  }
  static constexpr unsigned shared = kWrapFunctor | kWrapAlternative | kWrapContravariant | kWrapLifted;
  static constexpr const char* name = "Reverse";
};

template <class F>
struct Applicative<ReverseF<F>, std::enable_if_t<IsApplicative<F>>> : ApplicativeDefaults<ReverseF<F>> {
  template <class A>
  static Reverse<F, A> pure(A a) {
    return {Applicative<F>::pure(std::move(a))};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Reverse<F, A>& x, const Reverse<F, C>& y) {
    auto r = Applicative<F>::liftA2(std::forward<Fn>(f), x.getReverse, y.getReverse);
    return Reverse<F, ArgOf<decltype(r)>>{std::move(r)};
  }
};
template <class F>
struct Foldable<ReverseF<F>, std::enable_if_t<IsFoldable<F>>> : FoldableDefaults<ReverseF<F>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Reverse<F, A>& x) {
    return Foldable<F>::foldl([&f](B acc, const A& a) { return f(a, std::move(acc)); }, std::move(z), x.getReverse);
  }
  template <class Fn, class B, class A>
  static B foldl(Fn&& f, B z, const Reverse<F, A>& x) {
    return Foldable<F>::foldr([&f](const A& a, B acc) { return f(std::move(acc), a); }, std::move(z), x.getReverse);
  }
  template <class A>
  static std::vector<A> toList(const Reverse<F, A>& x) {
    std::vector<A> xs = Foldable<F>::toList(x.getReverse);
    std::reverse(xs.begin(), xs.end());
    return xs;
  }
};
/// F's traversal in the Backwards applicative: the last element's effect first.
template <class F>
struct Traversable<ReverseF<F>, std::enable_if_t<IsTraversable<F>>> : TraversableDefaults<ReverseF<F>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Reverse<F, A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    auto back = Traversable<F>::template traverse<BackwardsF<G>>(
        [f = std::decay_t<Fn>(f)](const A& a) { return Backwards<G, B>{f(a)}; }, x.getReverse);
    return Functor<G>::fmap([](const Ap<F, B>& y) { return Reverse<F, B>{y}; }, back.forwards);
  }
};
template <class F>
struct Foldable1<ReverseF<F>, std::enable_if_t<IsFoldable1<F>>> : Foldable1Defaults<ReverseF<F>> {};

}  // namespace platform
