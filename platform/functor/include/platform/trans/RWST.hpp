// platform/trans/RWST.hpp — the reader-writer-state transformer: a function
// of an environment R and a state S to an action of the inner monad M
// yielding a triple of result, new state and output of the monoid W.
// `RWST<R, W, S, M, A>` is the lazy variant, `RWST<..., StrictVariant>` the
// strict one; the continuation-passing form is platform/trans/RWSCPS.hpp.
//
//   using namespace platform;
//   using Rws = RWSTF<int, std::vector<int>, int, IdentityF>;
//   auto m = rws::tell<int, int, IdentityF>(std::vector<int>{1});
//   runRWST(then(m, rws::tell<int, int, IdentityF>(std::vector<int>{2})), 0, 0).runIdentity;   // {unit, 0, {1, 2}}
//
// The left operand runs first; both see the same environment; outputs are
// combined left first. `loop` runs in the inner monad's loop. Over
// `Identity` a value is a node of a step graph (platform/detail/Sequenced.hpp)
// yielding its result and output, with the environment and the state as its
// context: binds nested to any depth, on either side, run on a small C++
// stack, their outputs combined exactly as the nested binds combine them.
// Over another inner monad a bind runs the inner monad's bind, and nests as
// that one does.
// Thread-safety: values are immutable and shared.
#pragma once

#include <platform/Contravariant.hpp>
#include <platform/detail/Sequenced.hpp>
#include <platform/trans/MonadTrans.hpp>

#include <tuple>

namespace platform {

namespace detail {
/// The context of an RWST's step graph: the environment and the state.
template <class R, class S>
struct RwsContext {
  const R* env;
  S state;
};
}  // namespace detail

template <class R, class W, class S, class M, class A, class V = LazyVariant>
class RWST {
 public:
  using Result = Ap<M, std::tuple<A, S, W>>;
  /// Over Identity: held as a node of a step graph yielding the result and the output.
  static constexpr bool kSequenced = std::is_same_v<M, IdentityF>;
  using Node = detail::SeqRef<detail::RwsContext<R, S>, std::pair<A, W>>;
  template <class F>
    requires std::is_invocable_r_v<Result, const F&, const R&, S>
  explicit RWST(F run) : run_(make(std::move(run))) {}
  explicit RWST(Node node)
    requires kSequenced
      : run_(std::move(node)) {}
  Result run(const R& r, S s) const {
    if constexpr (kSequenced) {
      detail::RwsContext<R, S> c{&r, std::move(s)};
      std::pair<A, W> p = detail::runSeq(*run_, c);
      return Result{std::tuple<A, S, W>(std::move(p.first), std::move(c.state), std::move(p.second))};
    } else {
      return run_(r, std::move(s));
    }
  }
  const Node& node() const
    requires kSequenced
  {
    return run_;
  }
  /// The same computation under the other variant: the function is shared, not wrapped.
  template <class V2>
  explicit RWST(const RWST<R, W, S, M, A, V2>& other) : run_(other.run_) {}

 private:
  template <class, class, class, class, class, class>
  friend class RWST;
  template <class F>
  static auto make(F f) {
    if constexpr (kSequenced)
      return detail::seqLeaf<detail::RwsContext<R, S>, std::pair<A, W>>([f = std::move(f)](detail::RwsContext<R, S>& c) {
        std::tuple<A, S, W> t = Result(f(*c.env, std::move(c.state))).runIdentity;
        c.state = std::move(std::get<1>(t));
        return std::pair<A, W>(std::move(std::get<0>(t)), std::move(std::get<2>(t)));
      });
    else
      return detail::SharedFn<Result(const R&, S)>(std::move(f));
  }
  std::conditional_t<kSequenced, Node, detail::SharedFn<Result(const R&, S)>> run_;
};
template <class R, class W, class S, class M, class V = LazyVariant>
struct RWSTF {
  template <class A>
  using ap = RWST<R, W, S, M, A, V>;
};
template <class R, class W, class S, class M, class V>
struct BindTimingOf<RWSTF<R, W, S, M, V>> : BindsLater {};
template <class R, class W, class S, class V = LazyVariant>
struct RWSTT {
  template <class M>
  using on = RWSTF<R, W, S, M, V>;
};
template <class R, class W, class S, class M, class A, class V>
struct TyConOf<RWST<R, W, S, M, A, V>> {
  using type = RWSTF<R, W, S, M, V>;
  using arg = A;
};

template <class R, class W, class S, class M, class A, class V>
auto runRWST(const RWST<R, W, S, M, A, V>& m, const R& r, S s) {
  return m.run(r, std::move(s));
}

namespace rws {
template <class R, class S, class M, class V = LazyVariant, class W>
RWST<R, W, S, M, Unit, V> tell(W w) {
  return RWST<R, W, S, M, Unit, V>(
      [w](const R&, S s) { return Applicative<M>::pure(std::tuple<Unit, S, W>(unit, std::move(s), w)); });
}
template <class R, class W, class S, class M, class V = LazyVariant>
  requires IsMonoid<W>
RWST<R, W, S, M, R, V> ask() {
  return RWST<R, W, S, M, R, V>(
      [](const R& r, S s) { return Applicative<M>::pure(std::tuple<R, S, W>(r, std::move(s), Monoid<W>::mempty())); });
}
template <class R, class W, class S, class M, class V = LazyVariant>
  requires IsMonoid<W>
RWST<R, W, S, M, S, V> get() {
  return RWST<R, W, S, M, S, V>(
      [](const R&, S s) { return Applicative<M>::pure(std::tuple<S, S, W>(s, s, Monoid<W>::mempty())); });
}
template <class R, class W, class M, class V = LazyVariant, class S>
  requires IsMonoid<W>
RWST<R, W, S, M, Unit, V> put(S s) {
  return RWST<R, W, S, M, Unit, V>(
      [s](const R&, S) { return Applicative<M>::pure(std::tuple<Unit, S, W>(unit, s, Monoid<W>::mempty())); });
}
}  // namespace rws

template <class R, class W, class S, class M, class V>
struct Functor<RWSTF<R, W, S, M, V>, std::enable_if_t<IsFunctor<M>>> : FunctorDefaults<RWSTF<R, W, S, M, V>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const RWST<R, W, S, M, A, V>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    if constexpr (RWST<R, W, S, M, B, V>::kSequenced)
      return RWST<R, W, S, M, B, V>(detail::seqMap(
          m.node(), [f = std::decay_t<Fn>(f)](const std::pair<A, W>& p) { return std::pair<B, W>(f(p.first), p.second); }));
    else
      return RWST<R, W, S, M, B, V>([f = std::decay_t<Fn>(f), m](const R& r, S s) {
        return Functor<M>::fmap(
            [f](const std::tuple<A, S, W>& t) { return std::tuple<B, S, W>(f(std::get<0>(t)), std::get<1>(t), std::get<2>(t)); },
            m.run(r, std::move(s)));
      });
  }
};
template <class R, class W, class S, class M, class V>
struct Monad<RWSTF<R, W, S, M, V>, std::enable_if_t<IsMonad<M> && IsMonoid<W>>> : MonadDefaults<RWSTF<R, W, S, M, V>> {
  template <class A, class K>
  static auto bind(const RWST<R, W, S, M, A, V>& m, K&& k) -> RWST<R, W, S, M, detail::BindValue<K, A>, V> {
    using B = ArgOf<std::invoke_result_t<K&, const A&>>;
    if constexpr (RWST<R, W, S, M, B, V>::kSequenced)
      return RWST<R, W, S, M, B, V>(detail::seqBindWith(
          m.node(), [k = std::decay_t<K>(k)](const std::pair<A, W>& p) { return RWST<R, W, S, M, B, V>(k(p.first)).node(); },
          [](const std::pair<A, W>& p, const std::pair<B, W>& q) {
            return std::pair<B, W>(q.first, Semigroup<W>::combine(p.second, q.second));
          }));
    else
      return RWST<R, W, S, M, B, V>([m, k = std::decay_t<K>(k)](const R& r, S s) {
        return Monad<M>::bind(m.run(r, std::move(s)), [k, r](const std::tuple<A, S, W>& t) {
          return Functor<M>::fmap(
              [w1 = std::get<2>(t)](const std::tuple<B, S, W>& u) {
                return std::tuple<B, S, W>(std::get<0>(u), std::get<1>(u), Semigroup<W>::combine(w1, std::get<2>(u)));
              },
              k(std::get<0>(t)).run(r, std::get<1>(t)));
        });
      });
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) -> RWST<R, W, S, M, detail::LoopValue<StepFn, A>, V> {
    using B = std::decay_t<decltype(std::declval<ArgOf<std::invoke_result_t<StepFn&, const A&>>&>().right())>;
    using In = std::tuple<A, S, W>;
    using Out = std::tuple<B, S, W>;
    return RWST<R, W, S, M, B, V>([step = std::decay_t<StepFn>(step), seed = std::move(seed)](const R& r, S s) {
      return Monad<M>::loop(
          [step, r](const In& in) {
            return Functor<M>::fmap(
                [w0 = std::get<2>(in)](const std::tuple<Step<A, B>, S, W>& t) {
                  const auto& st = std::get<0>(t);
                  W w = Semigroup<W>::combine(w0, std::get<2>(t));
                  return st.isLeft() ? Step<In, Out>(Left(In(st.left(), std::get<1>(t), std::move(w))))
                                     : Step<In, Out>(Right(Out(st.right(), std::get<1>(t), std::move(w))));
                },
                step(std::get<0>(in)).run(r, std::get<1>(in)));
          },
          In(seed, std::move(s), Monoid<W>::mempty()));
    });
  }
};
template <class R, class W, class S, class M, class V>
struct Applicative<RWSTF<R, W, S, M, V>, std::enable_if_t<IsMonad<M> && IsMonoid<W>>>
    : ApplicativeDefaults<RWSTF<R, W, S, M, V>> {
  template <class A>
  static RWST<R, W, S, M, A, V> pure(A a) {
    if constexpr (RWST<R, W, S, M, A, V>::kSequenced)
      return RWST<R, W, S, M, A, V>(
          detail::seqPure<detail::RwsContext<R, S>>(std::pair<A, W>(std::move(a), Monoid<W>::mempty())));
    else
      return RWST<R, W, S, M, A, V>([a = std::move(a)](const R&, S s) {
        return Applicative<M>::pure(std::tuple<A, S, W>(a, std::move(s), Monoid<W>::mempty()));
      });
  }
  /// The left operand first, then the right from the state it left.
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const RWST<R, W, S, M, A, V>& x, const RWST<R, W, S, M, C, V>& y) {
    return Monad<RWSTF<R, W, S, M, V>>::bind(x, [f = std::decay_t<Fn>(f), y](const A& a) {
      return Functor<RWSTF<R, W, S, M, V>>::fmap([f, a](const C& c) { return f(a, c); }, y);
    });
  }
};
template <class R, class W, class S, class M, class V>
struct MonadFail<RWSTF<R, W, S, M, V>, std::enable_if_t<IsMonadFail<M> && IsMonoid<W>>> {
  template <class A>
  static RWST<R, W, S, M, A, V> fail(const std::string& text) {
    return RWST<R, W, S, M, A, V>([text](const R&, S) { return MonadFail<M>::template fail<std::tuple<A, S, W>>(text); });
  }
};
template <class R, class W, class S, class M, class V>
struct Alternative<RWSTF<R, W, S, M, V>, std::enable_if_t<IsMonadPlus<M> && IsMonoid<W>>> {
  template <class A>
  static RWST<R, W, S, M, A, V> empty() {
    return RWST<R, W, S, M, A, V>([](const R&, S) { return Alternative<M>::template empty<std::tuple<A, S, W>>(); });
  }
  template <class A>
  static RWST<R, W, S, M, A, V> alt(const RWST<R, W, S, M, A, V>& a, const RWST<R, W, S, M, A, V>& b) {
    return RWST<R, W, S, M, A, V>([a, b](const R& r, S s) { return Alternative<M>::alt(a.run(r, s), b.run(r, s)); });
  }
};
template <class R, class W, class S, class M, class V>
struct MonadPlus<RWSTF<R, W, S, M, V>, std::enable_if_t<IsMonadPlus<M> && IsMonoid<W>>>
    : MonadPlusDefaults<RWSTF<R, W, S, M, V>> {};
template <class R, class W, class S, class V>
struct MonadTrans<RWSTT<R, W, S, V>, std::enable_if_t<IsMonoid<W>>> {
  template <class X>
  static auto lift(const X& m) {
    using A = ArgOf<X>;
    return RWST<R, W, S, TyCon<X>, A, V>([m](const R&, S s) {
      return Functor<TyCon<X>>::fmap([s](const A& a) { return std::tuple<A, S, W>(a, s, Monoid<W>::mempty()); }, m);
    });
  }
};

// ---- over a consumer M of (result, state, output) triples -----------------------------

template <class R, class W, class S, class M, class V>
struct Contravariant<RWSTF<R, W, S, M, V>, std::enable_if_t<IsContravariant<M>>>
    : ContravariantDefaults<RWSTF<R, W, S, M, V>> {
  template <class A, class Fn, class B>
  static RWST<R, W, S, M, A, V> contramap(Fn&& f, const RWST<R, W, S, M, B, V>& m) {
    return RWST<R, W, S, M, A, V>(
        [f = std::decay_t<Fn>(f), m](const R& r, S s) { return detail::contramapFirst<M, A>(f, m.run(r, std::move(s))); });
  }
};
/// Both consumers see the same environment and state; the triples they
/// receive carry the same state and output.
template <class R, class W, class S, class M, class V>
struct Divisible<RWSTF<R, W, S, M, V>, std::enable_if_t<IsDivisible<M>>> {
  template <class A, class Fn, class B, class C>
  static RWST<R, W, S, M, A, V> divide(Fn&& split, const RWST<R, W, S, M, B, V>& x, const RWST<R, W, S, M, C, V>& y) {
    return RWST<R, W, S, M, A, V>([split = std::decay_t<Fn>(split), x, y](const R& r, S s) {
      return detail::divideFirst<M, A>(split, x.run(r, s), y.run(r, s));
    });
  }
  template <class A>
  static RWST<R, W, S, M, A, V> conquer() {
    return RWST<R, W, S, M, A, V>([](const R&, S) { return Divisible<M>::template conquer<std::tuple<A, S, W>>(); });
  }
};
template <class R, class W, class S, class M, class V>
struct Decidable<RWSTF<R, W, S, M, V>, std::enable_if_t<IsDecidable<M>>> {
  template <class A, class Fn, class B, class C>
  static RWST<R, W, S, M, A, V> choose(Fn&& pick, const RWST<R, W, S, M, B, V>& x, const RWST<R, W, S, M, C, V>& y) {
    return RWST<R, W, S, M, A, V>([pick = std::decay_t<Fn>(pick), x, y](const R& r, S s) {
      return detail::chooseFirst<M, A>(pick, x.run(r, s), y.run(r, s));
    });
  }
  template <class A, class Fn>
  static RWST<R, W, S, M, A, V> lose(Fn&& f) {
    return RWST<R, W, S, M, A, V>(
        [f = std::decay_t<Fn>(f)](const R&, S) { return detail::loseFirst<M, std::tuple<A, S, W>>(f); });
  }
};

}  // namespace platform
