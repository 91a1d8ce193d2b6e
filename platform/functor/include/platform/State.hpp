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
// A `State<S, A>` is an immutable, shared computation from a state to a
// result and the next state; building one runs nothing, `runState` runs it.
// Binds, maps and pairings are nodes of a graph (platform/detail/Sequenced.hpp)
// that running walks with a stack of its own: a chain of a million binds,
// nested on the left or on the right, runs on a small C++ stack, as do
// `loop` and the traversals built on it.
// Thread-safety: values are immutable; running one on several threads is safe
// when the functions inside are.
#pragma once

#include <platform/Classes.hpp>
#include <platform/detail/CountedFn.hpp>
#include <platform/detail/Sequenced.hpp>

#include <concepts>
#include <type_traits>
#include <utility>

namespace platform {

template <class S, class A>
class State {
 public:
  /// A shared step function: copies share the one callable.
  using Run = detail::CountedFn<std::pair<A, S>(S)>;
  explicit State(Run run) : node_(detail::seqStep<S, A>(std::move(run))) {}
  /// A computation of any callable from S to (A, S), kept in one shared node.
  template <class F>
    requires(!std::same_as<std::decay_t<F>, State> && !std::same_as<std::decay_t<F>, Run> &&
             !std::same_as<std::decay_t<F>, detail::SeqRef<S, A>>)
  explicit State(F&& f) : node_(detail::seqStep<S, A>(std::decay_t<F>(std::forward<F>(f)))) {}
  /// The computation of a node of the step graph.
  explicit State(detail::SeqRef<S, A> node) : node_(std::move(node)) {}
  /// Runs the computation from state s: its result and the final state.
  std::pair<A, S> run(S s) const {
    A a = detail::runSeq(*node_, s);
    return std::pair<A, S>(std::move(a), std::move(s));
  }
  const detail::SeqRef<S, A>& node() const { return node_; }

 private:
  detail::SeqRef<S, A> node_;
};

template <class S>
struct StateF {
  template <class A>
  using ap = State<S, A>;
};
template <class S>
struct BindTimingOf<StateF<S>> : BindsLater {};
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
    return State<S, B>(detail::seqMap(m.node(), [f = std::decay_t<Fn>(f)](const A& a) { return B(f(a)); }));
  }
};
template <class S>
struct Applicative<StateF<S>> : ApplicativeDefaults<StateF<S>> {
  template <class A>
  static State<S, A> pure(A a) {
    return State<S, A>(detail::seqPure<S>(std::move(a)));
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const State<S, A>& x, const State<S, C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    return State<S, B>(
        detail::seqMap2(x.node(), y.node(), [f = std::decay_t<Fn>(f)](const A& a, const C& c) { return B(f(a, c)); }));
  }
};
template <class S>
struct Monad<StateF<S>> : MonadDefaults<StateF<S>> {
  template <class A, class K>
  static auto bind(const State<S, A>& m, K&& k) -> State<S, detail::BindValue<K, A>> {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    using B = ArgOf<R>;
    return State<S, B>(detail::seqBind(m.node(), [k = std::decay_t<K>(k)](const A& a) { return R(k(a)).node(); }));
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) -> State<S, detail::LoopValue<StepFn, A>> {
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
