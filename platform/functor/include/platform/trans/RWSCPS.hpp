// platform/trans/RWSCPS.hpp — the continuation-passing reader-writer-state
// transformer: a function of an environment R, a state S and the output W
// written so far to an action of the inner monad M yielding a triple of
// result, new state and the output written by then.
//
//   using namespace platform;
//   auto m = cpsrws::tell<int, int, IdentityF>(std::vector<int>{1});
//   runCpsRWST(then(m, m), 0, 0).runIdentity;           // {unit, 0, {1, 1}}
//
// `Functor`, `Applicative` and `Monad` need no monoid (the output passes on
// from the left operand to the right); `mkRWST` and `unRWST` convert
// between the value and its run function and do no work. Over `Identity` a
// value is a node of a step graph (platform/detail/Sequenced.hpp) with the
// environment, the state and the output so far as its context: binds nested
// to any depth, on either side, run on a small C++ stack. Over another inner
// monad a bind runs the inner monad's bind, and nests as that one does.
// Thread-safety: values are immutable and shared.
#pragma once

#include <platform/detail/Sequenced.hpp>
#include <platform/trans/MonadTrans.hpp>

#include <tuple>

namespace platform {

namespace detail {
/// The context of a continuation-passing RWST's step graph.
template <class R, class S, class W>
struct CpsRwsContext {
  const R* env;
  S state;
  W out;
};
}  // namespace detail

template <class R, class W, class S, class M, class A>
class CpsRWST {
 public:
  using Result = Ap<M, std::tuple<A, S, W>>;
  /// Over Identity: held as a node of a step graph.
  static constexpr bool kSequenced = std::is_same_v<M, IdentityF>;
  using Node = detail::SeqRef<detail::CpsRwsContext<R, S, W>, A>;
  template <class F>
    requires std::is_invocable_r_v<Result, const F&, const R&, S, W>
  explicit CpsRWST(F run) : run_(make(std::move(run))) {}
  explicit CpsRWST(Node node)
    requires kSequenced
      : run_(std::move(node)) {}
  Result run(const R& r, S s, W w) const {
    if constexpr (kSequenced) {
      detail::CpsRwsContext<R, S, W> c{&r, std::move(s), std::move(w)};
      A a = detail::runSeq(*run_, c);
      return Result{std::tuple<A, S, W>(std::move(a), std::move(c.state), std::move(c.out))};
    } else {
      return run_(r, std::move(s), std::move(w));
    }
  }
  const Node& node() const
    requires kSequenced
  {
    return run_;
  }

 private:
  template <class F>
  static auto make(F f) {
    if constexpr (kSequenced)
      return detail::seqLeaf<detail::CpsRwsContext<R, S, W>, A>([f = std::move(f)](detail::CpsRwsContext<R, S, W>& c) {
        std::tuple<A, S, W> t = Result(f(*c.env, std::move(c.state), std::move(c.out))).runIdentity;
        c.state = std::move(std::get<1>(t));
        c.out = std::move(std::get<2>(t));
        return std::move(std::get<0>(t));
      });
    else
      return detail::SharedFn<Result(const R&, S, W)>(std::move(f));
  }
  std::conditional_t<kSequenced, Node, detail::SharedFn<Result(const R&, S, W)>> run_;
};
template <class R, class W, class S, class M>
struct CpsRWSTF {
  template <class A>
  using ap = CpsRWST<R, W, S, M, A>;
};
template <class R, class W, class S, class M>
struct BindTimingOf<CpsRWSTF<R, W, S, M>> : BindsLater {};
template <class R, class W, class S>
struct CpsRWSTT {
  template <class M>
  using on = CpsRWSTF<R, W, S, M>;
};
template <class R, class W, class S, class M, class A>
struct TyConOf<CpsRWST<R, W, S, M, A>> {
  using type = CpsRWSTF<R, W, S, M>;
  using arg = A;
};

template <class R, class W, class S, class M, class A, class F>
CpsRWST<R, W, S, M, A> mkRWST(F f) {
  return CpsRWST<R, W, S, M, A>(std::move(f));
}
template <class R, class W, class S, class M, class A>
auto unRWST(const CpsRWST<R, W, S, M, A>& m) {
  return [m](const R& r, S s, W w) { return m.run(r, std::move(s), std::move(w)); };
}
/// Runs from the empty output.
template <class R, class W, class S, class M, class A>
auto runCpsRWST(const CpsRWST<R, W, S, M, A>& m, const R& r, S s) {
  return m.run(r, std::move(s), Monoid<W>::mempty());
}

namespace cpsrws {
template <class R, class S, class M, class W>
CpsRWST<R, W, S, M, Unit> tell(W w) {
  return CpsRWST<R, W, S, M, Unit>([w](const R&, S s, W w0) {
    return Applicative<M>::pure(std::tuple<Unit, S, W>(unit, std::move(s), Semigroup<W>::combine(w0, w)));
  });
}
}  // namespace cpsrws

template <class R, class W, class S, class M>
struct Functor<CpsRWSTF<R, W, S, M>, std::enable_if_t<IsFunctor<M>>> : FunctorDefaults<CpsRWSTF<R, W, S, M>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const CpsRWST<R, W, S, M, A>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    if constexpr (CpsRWST<R, W, S, M, B>::kSequenced)
      return CpsRWST<R, W, S, M, B>(detail::seqMap(m.node(), [f = std::decay_t<Fn>(f)](const A& a) { return B(f(a)); }));
    else
      return CpsRWST<R, W, S, M, B>([f = std::decay_t<Fn>(f), m](const R& r, S s, W w) {
        return Functor<M>::fmap(
            [f](const std::tuple<A, S, W>& t) { return std::tuple<B, S, W>(f(std::get<0>(t)), std::get<1>(t), std::get<2>(t)); },
            m.run(r, std::move(s), std::move(w)));
      });
  }
};
template <class R, class W, class S, class M>
struct Monad<CpsRWSTF<R, W, S, M>, std::enable_if_t<IsMonad<M>>> : MonadDefaults<CpsRWSTF<R, W, S, M>> {
  template <class A, class K>
  static auto bind(const CpsRWST<R, W, S, M, A>& m, K&& k) -> CpsRWST<R, W, S, M, detail::BindValue<K, A>> {
    using B = ArgOf<std::invoke_result_t<K&, const A&>>;
    if constexpr (CpsRWST<R, W, S, M, B>::kSequenced)
      return CpsRWST<R, W, S, M, B>(
          detail::seqBind(m.node(), [k = std::decay_t<K>(k)](const A& a) { return CpsRWST<R, W, S, M, B>(k(a)).node(); }));
    else
      return CpsRWST<R, W, S, M, B>([m, k = std::decay_t<K>(k)](const R& r, S s, W w) {
        return Monad<M>::bind(m.run(r, std::move(s), std::move(w)), [k, r](const std::tuple<A, S, W>& t) {
          return k(std::get<0>(t)).run(r, std::get<1>(t), std::get<2>(t));
        });
      });
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) -> CpsRWST<R, W, S, M, detail::LoopValue<StepFn, A>> {
    using B = std::decay_t<decltype(std::declval<ArgOf<std::invoke_result_t<StepFn&, const A&>>&>().right())>;
    using In = std::tuple<A, S, W>;
    using Out = std::tuple<B, S, W>;
    return CpsRWST<R, W, S, M, B>([step = std::decay_t<StepFn>(step), seed = std::move(seed)](const R& r, S s, W w) {
      return Monad<M>::loop(
          [step, r](const In& in) {
            return Functor<M>::fmap(
                [](const std::tuple<Step<A, B>, S, W>& t) {
                  const auto& st = std::get<0>(t);
                  return st.isLeft() ? Step<In, Out>(Left(In(st.left(), std::get<1>(t), std::get<2>(t))))
                                     : Step<In, Out>(Right(Out(st.right(), std::get<1>(t), std::get<2>(t))));
                },
                step(std::get<0>(in)).run(r, std::get<1>(in), std::get<2>(in)));
          },
          In(seed, std::move(s), std::move(w)));
    });
  }
};
template <class R, class W, class S, class M>
struct Applicative<CpsRWSTF<R, W, S, M>, std::enable_if_t<IsMonad<M>>> : ApplicativeDefaults<CpsRWSTF<R, W, S, M>> {
  template <class A>
  static CpsRWST<R, W, S, M, A> pure(A a) {
    if constexpr (CpsRWST<R, W, S, M, A>::kSequenced)
      return CpsRWST<R, W, S, M, A>(detail::seqPure<detail::CpsRwsContext<R, S, W>>(std::move(a)));
    else
      return CpsRWST<R, W, S, M, A>([a = std::move(a)](const R&, S s, W w) {
        return Applicative<M>::pure(std::tuple<A, S, W>(a, std::move(s), std::move(w)));
      });
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const CpsRWST<R, W, S, M, A>& x, const CpsRWST<R, W, S, M, C>& y) {
    return Monad<CpsRWSTF<R, W, S, M>>::bind(x, [f = std::decay_t<Fn>(f), y](const A& a) {
      return Functor<CpsRWSTF<R, W, S, M>>::fmap([f, a](const C& c) { return f(a, c); }, y);
    });
  }
};
template <class R, class W, class S, class M>
struct MonadFail<CpsRWSTF<R, W, S, M>, std::enable_if_t<IsMonadFail<M>>> {
  template <class A>
  static CpsRWST<R, W, S, M, A> fail(const std::string& text) {
    return CpsRWST<R, W, S, M, A>([text](const R&, S, W) { return MonadFail<M>::template fail<std::tuple<A, S, W>>(text); });
  }
};
template <class R, class W, class S, class M>
struct Alternative<CpsRWSTF<R, W, S, M>, std::enable_if_t<IsMonadPlus<M>>> {
  template <class A>
  static CpsRWST<R, W, S, M, A> empty() {
    return CpsRWST<R, W, S, M, A>([](const R&, S, W) { return Alternative<M>::template empty<std::tuple<A, S, W>>(); });
  }
  template <class A>
  static CpsRWST<R, W, S, M, A> alt(const CpsRWST<R, W, S, M, A>& a, const CpsRWST<R, W, S, M, A>& b) {
    return CpsRWST<R, W, S, M, A>(
        [a, b](const R& r, S s, W w) { return Alternative<M>::alt(a.run(r, s, w), b.run(r, s, w)); });
  }
};
template <class R, class W, class S, class M>
struct MonadPlus<CpsRWSTF<R, W, S, M>, std::enable_if_t<IsMonadPlus<M>>> : MonadPlusDefaults<CpsRWSTF<R, W, S, M>> {};
template <class R, class W, class S>
struct MonadTrans<CpsRWSTT<R, W, S>> {
  template <class X>
  static auto lift(const X& m) {
    using A = ArgOf<X>;
    return CpsRWST<R, W, S, TyCon<X>, A>([m](const R&, S s, W w) {
      return Functor<TyCon<X>>::fmap([s, w](const A& a) { return std::tuple<A, S, W>(a, s, w); }, m);
    });
  }
};

}  // namespace platform
