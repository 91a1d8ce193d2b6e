// platform/trans/ReaderT.hpp — the reader transformer: a function from an
// environment of type R to an action of the inner monad M.
//
//   using namespace platform;
//   auto m = platform::bind(reader::ask<int, MaybeF>(), [](int e) {
//     return pure<ReaderTF<int, MaybeF>>(e * 2);
//   });
//   runReaderT(m, 5);                                    // optional(10)
//
// Both operands of every combination see the same environment. Building a
// value runs nothing; `runReaderT` runs it. `loop` runs in the inner monad's
// loop, in constant stack. Over `Identity` a value is a node of a step graph
// (platform/detail/Sequenced.hpp): binds nested to any depth, on either
// side, run on a small C++ stack. Over another inner monad a bind runs the
// inner monad's bind, and nests as that one does.
// Thread-safety: values are immutable and shared.
#pragma once

#include <platform/Contravariant.hpp>
#include <platform/detail/Sequenced.hpp>
#include <platform/trans/MonadTrans.hpp>

namespace platform {

template <class R, class M, class A>
class ReaderT {
 public:
  using Run = detail::SharedFn<Ap<M, A>(const R&)>;
  /// Over Identity: held as a node of a step graph whose context is the environment.
  static constexpr bool kSequenced = std::is_same_v<M, IdentityF>;
  using Node = detail::SeqRef<const R*, A>;
  template <class F>
    requires std::is_invocable_r_v<Ap<M, A>, const F&, const R&>
  explicit ReaderT(F run) : run_(make(std::move(run))) {}
  explicit ReaderT(Node node)
    requires kSequenced
      : run_(std::move(node)) {}
  Ap<M, A> run(const R& r) const {
    if constexpr (kSequenced) {
      const R* env = &r;
      return Ap<M, A>{detail::runSeq(*run_, env)};
    } else {
      return run_(r);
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
      return detail::seqLeaf<const R*, A>([f = std::move(f)](const R*& r) { return Ap<M, A>(f(*r)).runIdentity; });
    else
      return Run(std::move(f));
  }
  std::conditional_t<kSequenced, Node, Run> run_;
};
template <class R, class M>
struct ReaderTF {
  template <class A>
  using ap = ReaderT<R, M, A>;
};
template <class R, class M>
struct BindTimingOf<ReaderTF<R, M>> : BindsLater {};
template <class R>
struct ReaderTT {
  template <class M>
  using on = ReaderTF<R, M>;
};
template <class R, class M, class A>
struct TyConOf<ReaderT<R, M, A>> {
  using type = ReaderTF<R, M>;
  using arg = A;
};

template <class R, class M, class A>
Ap<M, A> runReaderT(const ReaderT<R, M, A>& m, const R& r) {
  return m.run(r);
}

namespace reader {
/// The environment as the result.
template <class R, class M>
ReaderT<R, M, R> ask() {
  return ReaderT<R, M, R>([](const R& r) { return Applicative<M>::pure(r); });
}
/// f of the environment as the result.
template <class R, class M, class Fn>
auto asks(Fn f) {
  using A = std::decay_t<std::invoke_result_t<Fn&, const R&>>;
  return ReaderT<R, M, A>([f = std::move(f)](const R& r) { return Applicative<M>::pure(A(f(r))); });
}
/// Runs m in the environment f gives from the current one.
template <class Fn, class R, class M, class A>
ReaderT<R, M, A> local(Fn f, const ReaderT<R, M, A>& m) {
  return ReaderT<R, M, A>([f = std::move(f), m](const R& r) { return m.run(R(f(r))); });
}
}  // namespace reader

template <class R, class M>
struct Functor<ReaderTF<R, M>, std::enable_if_t<IsFunctor<M>>> : FunctorDefaults<ReaderTF<R, M>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ReaderT<R, M, A>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    if constexpr (ReaderT<R, M, B>::kSequenced)
      return ReaderT<R, M, B>(detail::seqMap(m.node(), [f = std::decay_t<Fn>(f)](const A& a) { return B(f(a)); }));
    else
      return ReaderT<R, M, B>([f = std::decay_t<Fn>(f), m](const R& r) { return Functor<M>::fmap(f, m.run(r)); });
  }
};
template <class R, class M>
struct Applicative<ReaderTF<R, M>, std::enable_if_t<IsApplicative<M>>> : ApplicativeDefaults<ReaderTF<R, M>> {
  template <class A>
  static ReaderT<R, M, A> pure(A a) {
    if constexpr (ReaderT<R, M, A>::kSequenced)
      return ReaderT<R, M, A>(detail::seqPure<const R*>(std::move(a)));
    else
      return ReaderT<R, M, A>([a = std::move(a)](const R&) { return Applicative<M>::pure(a); });
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const ReaderT<R, M, A>& x, const ReaderT<R, M, C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    if constexpr (ReaderT<R, M, B>::kSequenced)
      return ReaderT<R, M, B>(
          detail::seqMap2(x.node(), y.node(), [f = std::decay_t<Fn>(f)](const A& a, const C& c) { return B(f(a, c)); }));
    else
      return ReaderT<R, M, B>(
          [f = std::decay_t<Fn>(f), x, y](const R& r) { return Applicative<M>::liftA2(f, x.run(r), y.run(r)); });
  }
};
template <class R, class M>
struct Monad<ReaderTF<R, M>, std::enable_if_t<IsMonad<M>>> : MonadDefaults<ReaderTF<R, M>> {
  template <class A, class K>
  static auto bind(const ReaderT<R, M, A>& m, K&& k) -> ReaderT<R, M, detail::BindValue<K, A>> {
    using B = ArgOf<std::invoke_result_t<K&, const A&>>;
    if constexpr (ReaderT<R, M, B>::kSequenced)
      return ReaderT<R, M, B>(
          detail::seqBind(m.node(), [k = std::decay_t<K>(k)](const A& a) { return ReaderT<R, M, B>(k(a)).node(); }));
    else
      return ReaderT<R, M, B>([m, k = std::decay_t<K>(k)](const R& r) {
        return Monad<M>::bind(m.run(r), [k, r](const A& a) { return k(a).run(r); });
      });
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) -> ReaderT<R, M, detail::LoopValue<StepFn, A>> {
    using B = std::decay_t<decltype(std::declval<ArgOf<std::invoke_result_t<StepFn&, const A&>>&>().right())>;
    return ReaderT<R, M, B>([step = std::decay_t<StepFn>(step), seed = std::move(seed)](const R& r) {
      return Monad<M>::loop([step, r](const A& a) { return step(a).run(r); }, seed);
    });
  }
};
template <class R, class M>
struct MonadFail<ReaderTF<R, M>, std::enable_if_t<IsMonadFail<M>>> {
  template <class A>
  static ReaderT<R, M, A> fail(const std::string& s) {
    return ReaderT<R, M, A>([s](const R&) { return MonadFail<M>::template fail<A>(s); });
  }
};
template <class R, class M>
struct Alternative<ReaderTF<R, M>, std::enable_if_t<IsAlternative<M>>> {
  template <class A>
  static ReaderT<R, M, A> empty() {
    return ReaderT<R, M, A>([](const R&) { return Alternative<M>::template empty<A>(); });
  }
  template <class A>
  static ReaderT<R, M, A> alt(const ReaderT<R, M, A>& a, const ReaderT<R, M, A>& b) {
    return ReaderT<R, M, A>([a, b](const R& r) { return Alternative<M>::alt(a.run(r), b.run(r)); });
  }
};
template <class R, class M>
struct MonadPlus<ReaderTF<R, M>, std::enable_if_t<IsMonadPlus<M>>> : MonadPlusDefaults<ReaderTF<R, M>> {};
template <class R>
struct MonadTrans<ReaderTT<R>> {
  template <class X>
  static auto lift(const X& m) {
    return ReaderT<R, TyCon<X>, ArgOf<X>>([m](const R&) { return m; });
  }
};

// ---- over a consumer M: both consumers see the same environment ----------------------

template <class R, class M>
struct Contravariant<ReaderTF<R, M>, std::enable_if_t<IsContravariant<M>>> : ContravariantDefaults<ReaderTF<R, M>> {
  template <class A, class Fn, class B>
  static ReaderT<R, M, A> contramap(Fn&& f, const ReaderT<R, M, B>& m) {
    return ReaderT<R, M, A>(
        [f = std::decay_t<Fn>(f), m](const R& r) { return Contravariant<M>::template contramap<A>(f, m.run(r)); });
  }
};
template <class R, class M>
struct Divisible<ReaderTF<R, M>, std::enable_if_t<IsDivisible<M>>> {
  template <class A, class Fn, class B, class C>
  static ReaderT<R, M, A> divide(Fn&& split, const ReaderT<R, M, B>& x, const ReaderT<R, M, C>& y) {
    return ReaderT<R, M, A>([split = std::decay_t<Fn>(split), x, y](const R& r) {
      return Divisible<M>::template divide<A>(split, x.run(r), y.run(r));
    });
  }
  template <class A>
  static ReaderT<R, M, A> conquer() {
    return ReaderT<R, M, A>([](const R&) { return Divisible<M>::template conquer<A>(); });
  }
};
template <class R, class M>
struct Decidable<ReaderTF<R, M>, std::enable_if_t<IsDecidable<M>>> {
  template <class A, class Fn, class B, class C>
  static ReaderT<R, M, A> choose(Fn&& pick, const ReaderT<R, M, B>& x, const ReaderT<R, M, C>& y) {
    return ReaderT<R, M, A>([pick = std::decay_t<Fn>(pick), x, y](const R& r) {
      return Decidable<M>::template choose<A>(pick, x.run(r), y.run(r));
    });
  }
  template <class A, class Fn>
  static ReaderT<R, M, A> lose(Fn&& f) {
    return ReaderT<R, M, A>([f = std::decay_t<Fn>(f)](const R&) { return Decidable<M>::template lose<A>(f); });
  }
};

}  // namespace platform
