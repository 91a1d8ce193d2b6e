// platform/trans/StateT.hpp — the state transformer: a function from a state
// of type S to an action of the inner monad M yielding a result and the next
// state. `StateT<S, M, A>` is the lazy variant, `StateT<S, M, A,
// StrictVariant>` the strict one (distinct types, alike in this strict suite).
//
//   using namespace platform;
//   using St = StateTF<int, IdentityF>;
//   auto succ = StateT<int, IdentityF, int>([](int s) { return Identity<std::pair<int, int>>{{s + 1, s + 1}}; });
//   runStateT(platform::bind(succ, [](int a) { return pure<St>(a * 10); }), 3).runIdentity;   // {40, 4}
//
// The left operand of `apply`, `liftA2` and `bind` runs first; the right one
// runs from the state it left. `loop` runs in the inner monad's loop, in
// constant stack. Over `Identity` a value is a node of a step graph
// (platform/detail/Sequenced.hpp), as a `State` is: binds nested to any
// depth, on either side, run on a small C++ stack. Over another inner monad
// a bind runs the inner monad's bind, and nests as that one does.
// Thread-safety: values are immutable and shared.
#pragma once

#include <platform/Contravariant.hpp>
#include <platform/detail/Sequenced.hpp>
#include <platform/trans/MonadTrans.hpp>

namespace platform {

template <class S, class M, class A, class V = LazyVariant>
class StateT {
 public:
  using Result = Ap<M, std::pair<A, S>>;
  /// Over Identity: held as a node of a step graph.
  static constexpr bool kSequenced = std::is_same_v<M, IdentityF>;
  template <class F>
    requires std::is_invocable_r_v<Result, const F&, S>
  explicit StateT(F run) : run_(make(std::move(run))) {}
  explicit StateT(detail::SeqRef<S, A> node)
    requires kSequenced
      : run_(std::move(node)) {}
  Result run(S s) const {
    if constexpr (kSequenced) {
      A a = detail::runSeq(*run_, s);
      return Result{std::pair<A, S>(std::move(a), std::move(s))};
    } else {
      return run_(std::move(s));
    }
  }
  const detail::SeqRef<S, A>& node() const
    requires kSequenced
  {
    return run_;
  }
  /// The same computation under the other variant: the function is shared, not wrapped.
  template <class V2>
  explicit StateT(const StateT<S, M, A, V2>& other) : run_(other.run_) {}

 private:
  template <class, class, class, class>
  friend class StateT;
  template <class F>
  static auto make(F f) {
    if constexpr (kSequenced)
      return detail::seqStep<S, A>([f = std::move(f)](S s) { return Result(f(std::move(s))).runIdentity; });
    else
      return detail::SharedFn<Result(S)>(std::move(f));
  }
  std::conditional_t<kSequenced, detail::SeqRef<S, A>, detail::SharedFn<Result(S)>> run_;
};
template <class S, class M, class V = LazyVariant>
struct StateTF {
  template <class A>
  using ap = StateT<S, M, A, V>;
};
template <class S, class M, class V>
struct BindTimingOf<StateTF<S, M, V>> : BindsLater {};
template <class S, class V = LazyVariant>
struct StateTT {
  template <class M>
  using on = StateTF<S, M, V>;
};
template <class S, class M, class A, class V>
struct TyConOf<StateT<S, M, A, V>> {
  using type = StateTF<S, M, V>;
  using arg = A;
};

template <class S, class M, class A, class V>
auto runStateT(const StateT<S, M, A, V>& m, S s) {
  return m.run(std::move(s));
}
template <class S, class M, class A, class V>
auto evalStateT(const StateT<S, M, A, V>& m, S s) {
  return Functor<M>::fmap([](const std::pair<A, S>& p) { return p.first; }, m.run(std::move(s)));
}
template <class S, class M, class A, class V>
auto execStateT(const StateT<S, M, A, V>& m, S s) {
  return Functor<M>::fmap([](const std::pair<A, S>& p) { return p.second; }, m.run(std::move(s)));
}

namespace statet {
/// The state as the result.
template <class S, class M, class V = LazyVariant>
StateT<S, M, S, V> get() {
  return StateT<S, M, S, V>([](S s) { return Applicative<M>::pure(std::pair<S, S>(s, s)); });
}
/// Replaces the state.
template <class M, class V = LazyVariant, class S>
StateT<S, M, Unit, V> put(S s) {
  return StateT<S, M, Unit, V>([s](S) { return Applicative<M>::pure(std::pair<Unit, S>(unit, s)); });
}
/// Applies f to the state.
template <class S, class M, class V = LazyVariant, class Fn>
StateT<S, M, Unit, V> modify(Fn f) {
  return StateT<S, M, Unit, V>(
      [f = std::move(f)](S s) { return Applicative<M>::pure(std::pair<Unit, S>(unit, S(f(std::move(s))))); });
}
}  // namespace statet

template <class S, class M, class V>
struct Functor<StateTF<S, M, V>, std::enable_if_t<IsFunctor<M>>> : FunctorDefaults<StateTF<S, M, V>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const StateT<S, M, A, V>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    if constexpr (StateT<S, M, B, V>::kSequenced)
      return StateT<S, M, B, V>(detail::seqMap(m.node(), [f = std::decay_t<Fn>(f)](const A& a) { return B(f(a)); }));
    else
      return StateT<S, M, B, V>([f = std::decay_t<Fn>(f), m](S s) {
        return Functor<M>::fmap([f](const std::pair<A, S>& p) { return std::pair<B, S>(f(p.first), p.second); },
                                m.run(std::move(s)));
      });
  }
};
template <class S, class M, class V>
struct Applicative<StateTF<S, M, V>, std::enable_if_t<IsMonad<M>>> : ApplicativeDefaults<StateTF<S, M, V>> {
  template <class A>
  static StateT<S, M, A, V> pure(A a) {
    if constexpr (StateT<S, M, A, V>::kSequenced)
      return StateT<S, M, A, V>(detail::seqPure<S>(std::move(a)));
    else
      return StateT<S, M, A, V>([a = std::move(a)](S s) { return Applicative<M>::pure(std::pair<A, S>(a, std::move(s))); });
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const StateT<S, M, A, V>& x, const StateT<S, M, C, V>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    if constexpr (StateT<S, M, B, V>::kSequenced)
      return StateT<S, M, B, V>(
          detail::seqMap2(x.node(), y.node(), [f = std::decay_t<Fn>(f)](const A& a, const C& c) { return B(f(a, c)); }));
    else
      return StateT<S, M, B, V>([f = std::decay_t<Fn>(f), x, y](S s) {
        return Monad<M>::bind(x.run(std::move(s)), [f, y](const std::pair<A, S>& p) {
          return Functor<M>::fmap(
              [f, a = p.first](const std::pair<C, S>& q) { return std::pair<B, S>(f(a, q.first), q.second); },
              y.run(p.second));
        });
      });
  }
};
template <class S, class M, class V>
struct Monad<StateTF<S, M, V>, std::enable_if_t<IsMonad<M>>> : MonadDefaults<StateTF<S, M, V>> {
  template <class A, class K>
  static auto bind(const StateT<S, M, A, V>& m, K&& k) -> StateT<S, M, detail::BindValue<K, A>, V> {
    using B = ArgOf<std::invoke_result_t<K&, const A&>>;
    if constexpr (StateT<S, M, B, V>::kSequenced)
      return StateT<S, M, B, V>(
          detail::seqBind(m.node(), [k = std::decay_t<K>(k)](const A& a) { return StateT<S, M, B, V>(k(a)).node(); }));
    else
      return StateT<S, M, B, V>([m, k = std::decay_t<K>(k)](S s) {
        return Monad<M>::bind(m.run(std::move(s)), [k](const std::pair<A, S>& p) { return k(p.first).run(p.second); });
      });
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) -> StateT<S, M, detail::LoopValue<StepFn, A>, V> {
    using B = std::decay_t<decltype(std::declval<ArgOf<std::invoke_result_t<StepFn&, const A&>>&>().right())>;
    using In = std::pair<A, S>;
    using Out = std::pair<B, S>;
    return StateT<S, M, B, V>([step = std::decay_t<StepFn>(step), seed = std::move(seed)](S s) {
      return Monad<M>::loop(
          [step](const In& in) {
            return Functor<M>::fmap(
                [](const std::pair<Step<A, B>, S>& r) {
                  return r.first.isLeft() ? Step<In, Out>(Left(In(r.first.left(), r.second)))
                                          : Step<In, Out>(Right(Out(r.first.right(), r.second)));
                },
                step(in.first).run(in.second));
          },
          In(seed, std::move(s)));
    });
  }
};
template <class S, class M, class V>
struct MonadFail<StateTF<S, M, V>, std::enable_if_t<IsMonadFail<M>>> {
  template <class A>
  static StateT<S, M, A, V> fail(const std::string& text) {
    return StateT<S, M, A, V>([text](S) { return MonadFail<M>::template fail<std::pair<A, S>>(text); });
  }
};
template <class S, class M, class V>
struct Alternative<StateTF<S, M, V>, std::enable_if_t<IsMonadPlus<M>>> {
  template <class A>
  static StateT<S, M, A, V> empty() {
    return StateT<S, M, A, V>([](S) { return Alternative<M>::template empty<std::pair<A, S>>(); });
  }
  /// Both alternatives start from the same state.
  template <class A>
  static StateT<S, M, A, V> alt(const StateT<S, M, A, V>& a, const StateT<S, M, A, V>& b) {
    return StateT<S, M, A, V>([a, b](S s) { return Alternative<M>::alt(a.run(s), b.run(s)); });
  }
};
template <class S, class M, class V>
struct MonadPlus<StateTF<S, M, V>, std::enable_if_t<IsMonadPlus<M>>> : MonadPlusDefaults<StateTF<S, M, V>> {};
template <class S, class V>
struct MonadTrans<StateTT<S, V>> {
  template <class X>
  static auto lift(const X& m) {
    using M = TyCon<X>;
    using A = ArgOf<X>;
    return StateT<S, M, A, V>([m](S s) {
      return Functor<M>::fmap([s](const A& a) { return std::pair<A, S>(a, s); }, m);
    });
  }
};

// ---- over a consumer M of (result, state) pairs: both halves carry the same state ---------

template <class S, class M, class V>
struct Contravariant<StateTF<S, M, V>, std::enable_if_t<IsContravariant<M>>> : ContravariantDefaults<StateTF<S, M, V>> {
  template <class A, class Fn, class B>
  static StateT<S, M, A, V> contramap(Fn&& f, const StateT<S, M, B, V>& m) {
    return StateT<S, M, A, V>([f = std::decay_t<Fn>(f), m](S s) { return detail::contramapFirst<M, A>(f, m.run(std::move(s))); });
  }
};
/// Both consumers are built from the same incoming state.
template <class S, class M, class V>
struct Divisible<StateTF<S, M, V>, std::enable_if_t<IsDivisible<M>>> {
  template <class A, class Fn, class B, class C>
  static StateT<S, M, A, V> divide(Fn&& split, const StateT<S, M, B, V>& x, const StateT<S, M, C, V>& y) {
    return StateT<S, M, A, V>([split = std::decay_t<Fn>(split), x, y](S s) {
      return detail::divideFirst<M, A>(split, x.run(s), y.run(s));
    });
  }
  template <class A>
  static StateT<S, M, A, V> conquer() {
    return StateT<S, M, A, V>([](S) { return Divisible<M>::template conquer<std::pair<A, S>>(); });
  }
};
template <class S, class M, class V>
struct Decidable<StateTF<S, M, V>, std::enable_if_t<IsDecidable<M>>> {
  template <class A, class Fn, class B, class C>
  static StateT<S, M, A, V> choose(Fn&& pick, const StateT<S, M, B, V>& x, const StateT<S, M, C, V>& y) {
    return StateT<S, M, A, V>([pick = std::decay_t<Fn>(pick), x, y](S s) {
      return detail::chooseFirst<M, A>(pick, x.run(s), y.run(s));
    });
  }
  template <class A, class Fn>
  static StateT<S, M, A, V> lose(Fn&& f) {
    return StateT<S, M, A, V>([f = std::decay_t<Fn>(f)](S) { return detail::loseFirst<M, std::pair<A, S>>(f); });
  }
};

}  // namespace platform
