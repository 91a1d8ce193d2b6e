// platform/State.hpp — the state monad: computations that thread a value of
// type S through a sequence of steps.
//
//   using namespace platform;
//   State<int, int> next = bind(state::get<int>(), [](int n) {
//     return then(state::put(n + 1), pure<StateF<int>>(n));
//   });
//   runState(next, 41);                                   // {41, 42}
//   evalState(loop(countDown, 1000000), 0);               // the loop: constant stack
//
// A `State<S, A>` is an immutable, shared function from a state to a result
// and the next state; building one runs nothing, `runState` runs it. Nested
// binds run nested (stack depth grows with the nesting); `loop` and the
// traversals built on it run any number of steps in constant stack.
// Thread-safety: values are immutable; running one on several threads is safe
// when the functions inside are.
#pragma once

#include <platform/Classes.hpp>
#include <platform/detail/CountedFn.hpp>

#include <concepts>
#include <type_traits>
#include <utility>

namespace platform {

template <class S, class A>
class State {
 public:
  /// The shared step function: copies share the one callable.
  using Run = detail::CountedFn<std::pair<A, S>(S)>;
  explicit State(Run run) : run_(std::move(run)) {}
  /// A computation of any callable from S to (A, S), kept in one counted cell.
  template <class F>
    requires(!std::same_as<std::decay_t<F>, State> && !std::same_as<std::decay_t<F>, Run>)
  explicit State(F&& f) : run_(std::forward<F>(f)) {}
  /// Runs the computation from state s: its result and the final state.
  std::pair<A, S> run(S s) const { return run_(std::move(s)); }

 private:
  Run run_;
};

template <class S>
struct StateF {
  template <class A>
  using ap = State<S, A>;
};
template <class S, class A>
struct TyConOf<State<S, A>> {
  using type = StateF<S>;
  using arg = A;
};

template <class S, class A>
std::pair<A, S> runState(const State<S, A>& m, S s) {
  return m.run(std::move(s));
}
template <class S, class A>
A evalState(const State<S, A>& m, S s) {
  return m.run(std::move(s)).first;
}
template <class S, class A>
S execState(const State<S, A>& m, S s) {
  return m.run(std::move(s)).second;
}

namespace state {
/// The current state as the result.
template <class S>
State<S, S> get() {
  return State<S, S>([](S s) { return std::pair<S, S>(s, s); });
}
/// Replaces the state.
template <class S>
State<S, Unit> put(S s) {
  return State<S, Unit>([s = std::move(s)](S) { return std::pair<Unit, S>(unit, s); });
}
/// Applies f to the state.
template <class S, class Fn>
State<S, Unit> modify(Fn f) {
  return State<S, Unit>([f = std::move(f)](S s) { return std::pair<Unit, S>(unit, f(std::move(s))); });
}
}  // namespace state

template <class S>
struct Functor<StateF<S>> : FunctorDefaults<StateF<S>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const State<S, A>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return State<S, B>([f = std::decay_t<Fn>(f), m](S s) {
      auto [a, s1] = m.run(std::move(s));
      return std::pair<B, S>(f(a), std::move(s1));
    });
  }
};
template <class S>
struct Applicative<StateF<S>> : ApplicativeDefaults<StateF<S>> {
  template <class A>
  static State<S, A> pure(A a) {
    return State<S, A>([a = std::move(a)](S s) { return std::pair<A, S>(a, std::move(s)); });
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const State<S, A>& x, const State<S, C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    return State<S, B>([f = std::decay_t<Fn>(f), x, y](S s) {
      auto [a, s1] = x.run(std::move(s));
      auto [c, s2] = y.run(std::move(s1));
      return std::pair<B, S>(f(a, c), std::move(s2));
    });
  }
};
template <class S>
struct Monad<StateF<S>> : MonadDefaults<StateF<S>> {
  template <class A, class K>
  static auto bind(const State<S, A>& m, K&& k) {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    using B = ArgOf<R>;
    return State<S, B>([m, k = std::decay_t<K>(k)](S s) {
      auto [a, s1] = m.run(std::move(s));
      return k(a).run(std::move(s1));
    });
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;  // State<S, Step<A, B>>
    using B = std::decay_t<decltype(std::declval<ArgOf<R>&>().right())>;
    return State<S, B>([step = std::decay_t<StepFn>(step), seed = std::move(seed)](S s) {
      A a = seed;
      for (;;) {
        auto [r, s1] = step(a).run(std::move(s));
        s = std::move(s1);
        if (r.isRight()) return std::pair<B, S>(std::move(r.right()), std::move(s));
        a = std::move(r.left());
      }
    });
  }
};

}  // namespace platform
