// platform/trans/ContT.hpp — the continuation transformer: a function that
// takes the final continuation (a result to an action of M yielding R) and
// gives an action of M yielding R.
//
//   using namespace platform;
//   using C = ContT<int, IdentityF, int>;
//   C twice([](const C::Cont& k) { return Identity<int>{k(1).runIdentity + k(2).runIdentity}; });
//   runContT(fmap([](int x) { return x * 10; }, twice), [](int x) { return Identity<int>{x}; });   // 30
//
// Nothing runs until the value is given its final continuation; in `apply`
// the right operand runs once each time the left one calls its continuation.
// `callCC` gives the current continuation as an escape. The classes need
// nothing of M. `loop` hands each iteration to the continuation of the one
// before: its stack stays flat where M's actions are run later by M's own
// runner (IO), and grows by a frame per iteration where the continuation is
// called at once (Identity).
// Thread-safety: values are immutable and shared.
#pragma once

#include <platform/trans/MonadTrans.hpp>

namespace platform {

template <class R, class M, class A>
class ContT {
 public:
  using Cont = detail::SharedFn<Ap<M, R>(const A&)>;
  template <class F>
    requires std::is_invocable_r_v<Ap<M, R>, const F&, const Cont&>
  explicit ContT(F run) : run_(std::move(run)) {}
  Ap<M, R> run(const Cont& k) const { return run_(k); }

 private:
  detail::SharedFn<Ap<M, R>(const Cont&)> run_;
};
template <class R, class M>
struct ContTF {
  template <class A>
  using ap = ContT<R, M, A>;
};
template <class R, class M>
struct BindTimingOf<ContTF<R, M>> : BindsLater {};
template <class R>
struct ContTT {
  template <class M>
  using on = ContTF<R, M>;
};
template <class R, class M, class A>
struct TyConOf<ContT<R, M, A>> {
  using type = ContTF<R, M>;
  using arg = A;
};

template <class R, class M, class A, class K>
Ap<M, R> runContT(const ContT<R, M, A>& m, K k) {
  return m.run(typename ContT<R, M, A>::Cont(std::move(k)));
}
/// Runs with `pure` as the final continuation.
template <class R, class M>
Ap<M, R> evalContT(const ContT<R, M, R>& m) {
  return runContT(m, [](const R& r) { return Applicative<M>::pure(r); });
}

namespace cont {
/// f receives the escape: calling it with a value ends the computation f
/// built with that value, handed to the continuation of callCC.
template <class R, class M, class A, class B, class Fn>
ContT<R, M, A> callCC(Fn f) {
  return ContT<R, M, A>([f = std::move(f)](const typename ContT<R, M, A>::Cont& k) {
    auto escape = [k](const A& a) { return ContT<R, M, B>([k, a](const typename ContT<R, M, B>::Cont&) { return k(a); }); };
    return f(escape).run(k);
  });
}
}  // namespace cont

template <class R, class M>
struct Functor<ContTF<R, M>> : FunctorDefaults<ContTF<R, M>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ContT<R, M, A>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return ContT<R, M, B>([f = std::decay_t<Fn>(f), m](const typename ContT<R, M, B>::Cont& c) {
      return m.run(typename ContT<R, M, A>::Cont([f, c](const A& a) { return c(f(a)); }));
    });
  }
};
template <class R, class M>
struct Monad<ContTF<R, M>> : MonadDefaults<ContTF<R, M>> {
  template <class A, class K>
  static auto bind(const ContT<R, M, A>& m, K&& k) {
    using B = ArgOf<std::invoke_result_t<K&, const A&>>;
    return ContT<R, M, B>([m, k = std::decay_t<K>(k)](const typename ContT<R, M, B>::Cont& c) {
      return m.run(typename ContT<R, M, A>::Cont([k, c](const A& a) { return k(a).run(c); }));
    });
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    using St = ArgOf<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<St&>().right())>;
    using Cb = typename ContT<R, M, B>::Cont;
    struct Go {
      std::decay_t<StepFn> step;
      Ap<M, R> operator()(const std::shared_ptr<const Go>& self, const A& a, const Cb& c) const {
        return step(a).run(typename ContT<R, M, St>::Cont([self, c](const St& s) {
          return s.isLeft() ? (*self)(self, s.left(), c) : c(s.right());
        }));
      }
    };
    auto go = std::make_shared<const Go>(Go{std::decay_t<StepFn>(step)});
    return ContT<R, M, B>([go, seed = std::move(seed)](const Cb& c) { return (*go)(go, seed, c); });
  }
};
template <class R, class M>
struct Applicative<ContTF<R, M>> : ApplicativeDefaults<ContTF<R, M>> {
  template <class A>
  static ContT<R, M, A> pure(A a) {
    return ContT<R, M, A>([a = std::move(a)](const typename ContT<R, M, A>::Cont& c) { return c(a); });
  }
  /// The right operand runs once each time the left one calls its continuation.
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const ContT<R, M, A>& x, const ContT<R, M, C>& y) {
    return Monad<ContTF<R, M>>::bind(x, [f = std::decay_t<Fn>(f), y](const A& a) {
      return Functor<ContTF<R, M>>::fmap([f, a](const C& c) { return f(a, c); }, y);
    });
  }
};
template <class R>
struct MonadTrans<ContTT<R>> {
  template <class X>
  static auto lift(const X& m) {
    using M = TyCon<X>;
    using A = ArgOf<X>;
    return ContT<R, M, A>([m](const typename ContT<R, M, A>::Cont& c) { return Monad<M>::bind(m, c); });
  }
};

}  // namespace platform
