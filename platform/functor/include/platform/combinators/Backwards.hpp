// platform/combinators/Backwards.hpp — an applicative with its effects run
// in the other order: the right operand's effects first, each result still
// the left operand's function applied to the right operand's value.
//
//   using namespace platform;
//   Backwards<ListF, Fn> fs{{f, g}};
//   Backwards<ListF, int> xs{{1, 2}};
//   platform::apply(fs, xs).forwards;                 // {f(1), g(1), f(2), g(2)}
//
// Functor, the folds (Foldable, Traversable, Foldable1), Alternative (the
// choice in the same order) and the consumer classes are the payload's own.
// The wrapper has its payload's layout; wrapping evaluates nothing.
// Thread-safety: as the payload's values.
#pragma once

#include <platform/detail/Wrapper.hpp>

namespace platform {

template <class F, class A>
struct Backwards {
  Ap<F, A> forwards;
  friend bool operator==(const Backwards&, const Backwards&) = default;
};
template <class F>
struct BackwardsF {
  template <class A>
  using ap = Backwards<F, A>;
};
template <class F, class A>
struct TyConOf<Backwards<F, A>> {
  using type = BackwardsF<F>;
  using arg = A;
};
template <class F>
struct detail::WrapperOf<BackwardsF<F>> {
  using inner = F;
  template <class A>
  static Backwards<F, A> wrap(Ap<F, A> x) {
    return {std::move(x)};
  }
  template <class A>
  static const Ap<F, A>& unwrap(const Backwards<F, A>& x) {
    return x.forwards;
  }
  static constexpr unsigned shared = kWrapFunctor | kWrapFolds | kWrapAlternative | kWrapContravariant | kWrapLifted;
  static constexpr const char* name = "Backwards";
};

template <class F>
struct Applicative<BackwardsF<F>, std::enable_if_t<IsApplicative<F>>> : ApplicativeDefaults<BackwardsF<F>> {
  template <class A>
  static Backwards<F, A> pure(A a) {
    return {Applicative<F>::pure(std::move(a))};
  }
  /// F's liftA2 with the operands exchanged: y's effects first.
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Backwards<F, A>& x, const Backwards<F, C>& y) {
    auto r = Applicative<F>::liftA2([f = std::decay_t<Fn>(f)](const C& c, const A& a) { return f(a, c); }, y.forwards,
                                    x.forwards);
    return Backwards<F, ArgOf<decltype(r)>>{std::move(r)};
  }
};

}  // namespace platform
