// platform/trans/WriterCPS.hpp — the continuation-passing writer: a function
// from the output written so far to an action of the inner monad M yielding
// a result and the output written by then.
//
//   using namespace platform;
//   using Wr = CpsWriterT<std::vector<int>, IdentityF, Unit>;
//   auto both = then(cpswriter::tell<IdentityF>(std::vector<int>{1}), cpswriter::tell<IdentityF>(std::vector<int>{2}));
//   runCpsWriterT(both).runIdentity.second;                   // {1, 2}
//
// `Functor`, `Applicative` and `Monad` need no monoid: the output passes on
// from the left operand to the right one; `tell` and running from the empty
// output need it. `mkWriterT` and `unWriterT` convert between the value and
// its run function and do no work. Over `Identity` a value is a node of a
// step graph (platform/detail/Sequenced.hpp) with the output so far as its
// context: binds nested to any depth, on either side, run on a small C++
// stack. Over another inner monad a bind runs the inner monad's bind, and
// nests as that one does.
// Thread-safety: values are immutable and shared.
#pragma once

#include <platform/detail/Sequenced.hpp>
#include <platform/trans/MonadTrans.hpp>

namespace platform {

template <class W, class M, class A>
class CpsWriterT {
 public:
  using Result = Ap<M, std::pair<A, W>>;
  /// Over Identity: held as a node of a step graph whose context is the output so far.
  static constexpr bool kSequenced = std::is_same_v<M, IdentityF>;
  using Node = detail::SeqRef<W, A>;
  template <class F>
    requires std::is_invocable_r_v<Result, const F&, W>
  explicit CpsWriterT(F run) : run_(make(std::move(run))) {}
  explicit CpsWriterT(Node node)
    requires kSequenced
      : run_(std::move(node)) {}
  /// Runs from the output so far w.
  Result run(W w) const {
    if constexpr (kSequenced) {
      A a = detail::runSeq(*run_, w);
      return Result{std::pair<A, W>(std::move(a), std::move(w))};
    } else {
      return run_(std::move(w));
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
      return detail::seqStep<W, A>([f = std::move(f)](W w) { return Result(f(std::move(w))).runIdentity; });
    else
      return detail::SharedFn<Result(W)>(std::move(f));
  }
  std::conditional_t<kSequenced, Node, detail::SharedFn<Result(W)>> run_;
};
template <class W, class M>
struct CpsWriterTF {
  template <class A>
  using ap = CpsWriterT<W, M, A>;
};
template <class W, class M>
struct BindTimingOf<CpsWriterTF<W, M>> : BindsLater {};
template <class W>
struct CpsWriterTT {
  template <class M>
  using on = CpsWriterTF<W, M>;
};
template <class W, class M, class A>
struct TyConOf<CpsWriterT<W, M, A>> {
  using type = CpsWriterTF<W, M>;
  using arg = A;
};

/// The value with run function f, and back; neither does any work.
template <class W, class M, class A, class F>
CpsWriterT<W, M, A> mkWriterT(F f) {
  return CpsWriterT<W, M, A>(std::move(f));
}
template <class W, class M, class A>
auto unWriterT(const CpsWriterT<W, M, A>& m) {
  return [m](W w) { return m.run(std::move(w)); };
}
/// Runs from the empty output.
template <class W, class M, class A>
auto runCpsWriterT(const CpsWriterT<W, M, A>& m) {
  return m.run(Monoid<W>::mempty());
}

namespace cpswriter {
template <class M, class W>
CpsWriterT<W, M, Unit> tell(W w) {
  return CpsWriterT<W, M, Unit>(
      [w](W w0) { return Applicative<M>::pure(std::pair<Unit, W>(unit, Semigroup<W>::combine(w0, w))); });
}
}  // namespace cpswriter

template <class W, class M>
struct Functor<CpsWriterTF<W, M>, std::enable_if_t<IsFunctor<M>>> : FunctorDefaults<CpsWriterTF<W, M>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const CpsWriterT<W, M, A>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    if constexpr (CpsWriterT<W, M, B>::kSequenced)
      return CpsWriterT<W, M, B>(detail::seqMap(m.node(), [f = std::decay_t<Fn>(f)](const A& a) { return B(f(a)); }));
    else
      return CpsWriterT<W, M, B>([f = std::decay_t<Fn>(f), m](W w) {
        return Functor<M>::fmap([f](const std::pair<A, W>& p) { return std::pair<B, W>(f(p.first), p.second); },
                                m.run(std::move(w)));
      });
  }
};
template <class W, class M>
struct Applicative<CpsWriterTF<W, M>, std::enable_if_t<IsMonad<M>>> : ApplicativeDefaults<CpsWriterTF<W, M>> {
  template <class A>
  static CpsWriterT<W, M, A> pure(A a) {
    if constexpr (CpsWriterT<W, M, A>::kSequenced)
      return CpsWriterT<W, M, A>(detail::seqPure<W>(std::move(a)));
    else
      return CpsWriterT<W, M, A>([a = std::move(a)](W w) { return Applicative<M>::pure(std::pair<A, W>(a, std::move(w))); });
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const CpsWriterT<W, M, A>& x, const CpsWriterT<W, M, C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    if constexpr (CpsWriterT<W, M, B>::kSequenced)
      return CpsWriterT<W, M, B>(
          detail::seqMap2(x.node(), y.node(), [f = std::decay_t<Fn>(f)](const A& a, const C& c) { return B(f(a, c)); }));
    else
      return CpsWriterT<W, M, B>([f = std::decay_t<Fn>(f), x, y](W w) {
        return Monad<M>::bind(x.run(std::move(w)), [f, y](const std::pair<A, W>& p) {
          return Functor<M>::fmap(
              [f, a = p.first](const std::pair<C, W>& q) { return std::pair<B, W>(f(a, q.first), q.second); },
              y.run(p.second));
        });
      });
  }
};
template <class W, class M>
struct Monad<CpsWriterTF<W, M>, std::enable_if_t<IsMonad<M>>> : MonadDefaults<CpsWriterTF<W, M>> {
  template <class A, class K>
  static auto bind(const CpsWriterT<W, M, A>& m, K&& k) -> CpsWriterT<W, M, detail::BindValue<K, A>> {
    using B = ArgOf<std::invoke_result_t<K&, const A&>>;
    if constexpr (CpsWriterT<W, M, B>::kSequenced)
      return CpsWriterT<W, M, B>(
          detail::seqBind(m.node(), [k = std::decay_t<K>(k)](const A& a) { return CpsWriterT<W, M, B>(k(a)).node(); }));
    else
      return CpsWriterT<W, M, B>([m, k = std::decay_t<K>(k)](W w) {
        return Monad<M>::bind(m.run(std::move(w)), [k](const std::pair<A, W>& p) { return k(p.first).run(p.second); });
      });
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) -> CpsWriterT<W, M, detail::LoopValue<StepFn, A>> {
    using B = std::decay_t<decltype(std::declval<ArgOf<std::invoke_result_t<StepFn&, const A&>>&>().right())>;
    using In = std::pair<A, W>;
    using Out = std::pair<B, W>;
    return CpsWriterT<W, M, B>([step = std::decay_t<StepFn>(step), seed = std::move(seed)](W w) {
      return Monad<M>::loop(
          [step](const In& in) {
            return Functor<M>::fmap(
                [](const std::pair<Step<A, B>, W>& r) {
                  return r.first.isLeft() ? Step<In, Out>(Left(In(r.first.left(), r.second)))
                                          : Step<In, Out>(Right(Out(r.first.right(), r.second)));
                },
                step(in.first).run(in.second));
          },
          In(seed, std::move(w)));
    });
  }
};
template <class W, class M>
struct MonadFail<CpsWriterTF<W, M>, std::enable_if_t<IsMonadFail<M>>> {
  template <class A>
  static CpsWriterT<W, M, A> fail(const std::string& s) {
    return CpsWriterT<W, M, A>([s](W) { return MonadFail<M>::template fail<std::pair<A, W>>(s); });
  }
};
/// Both alternatives start from the same output so far.
template <class W, class M>
struct Alternative<CpsWriterTF<W, M>, std::enable_if_t<IsMonadPlus<M>>> {
  template <class A>
  static CpsWriterT<W, M, A> empty() {
    return CpsWriterT<W, M, A>([](W) { return Alternative<M>::template empty<std::pair<A, W>>(); });
  }
  template <class A>
  static CpsWriterT<W, M, A> alt(const CpsWriterT<W, M, A>& a, const CpsWriterT<W, M, A>& b) {
    return CpsWriterT<W, M, A>([a, b](W w) { return Alternative<M>::alt(a.run(w), b.run(w)); });
  }
};
template <class W, class M>
struct MonadPlus<CpsWriterTF<W, M>, std::enable_if_t<IsMonadPlus<M>>> : MonadPlusDefaults<CpsWriterTF<W, M>> {};
template <class W>
struct MonadTrans<CpsWriterTT<W>> {
  template <class X>
  static auto lift(const X& m) {
    using A = ArgOf<X>;
    return CpsWriterT<W, TyCon<X>, A>(
        [m](W w) { return Functor<TyCon<X>>::fmap([w](const A& a) { return std::pair<A, W>(a, w); }, m); });
  }
};

}  // namespace platform
