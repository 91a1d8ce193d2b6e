// platform/trans/IdentityT.hpp — the identity transformer: an action of the
// inner monad M, wrapped, with M's own behaviour in every class.
//
//   using namespace platform;
//   IdentityT<MaybeF, int> x{std::optional<int>(2)};
//   fmap([](int n) { return n + 1; }, x).runIdentityT;     // optional(3)
//
// The wrapper has its payload's layout and wrapping evaluates nothing. Over a
// consumer M (Contravariant, Divisible, Decidable) it is a consumer too.
// Thread-safety: as the inner monad's values.
#pragma once

#include <platform/detail/Wrapper.hpp>
#include <platform/trans/MonadTrans.hpp>

namespace platform {

template <class M, class A>
struct IdentityT {
  Ap<M, A> runIdentityT;
  friend bool operator==(const IdentityT&, const IdentityT&) = default;
};
template <class M>
struct IdentityTF {
  template <class A>
  using ap = IdentityT<M, A>;
};
template <class M>
struct BindTimingOf<IdentityTF<M>> : BindTimingOf<M> {};
struct IdentityTT {
  template <class M>
  using on = IdentityTF<M>;
};
template <class M, class A>
struct TyConOf<IdentityT<M, A>> {
  using type = IdentityTF<M>;
  using arg = A;
};
/// Functor, the folds, Alternative and the consumer classes are M's own.
template <class M>
struct detail::WrapperOf<IdentityTF<M>> {
  using inner = M;
  template <class A>
  static IdentityT<M, A> wrap(Ap<M, A> x) {
    return {std::move(x)};
  }
  template <class A>
  static const Ap<M, A>& unwrap(const IdentityT<M, A>& x) {
    return x.runIdentityT;
  }
  static constexpr unsigned shared = kWrapFunctor | kWrapFolds | kWrapAlternative | kWrapContravariant | kWrapLifted;
  static constexpr const char* name = "IdentityT";
};

template <class M>
struct Applicative<IdentityTF<M>, std::enable_if_t<IsApplicative<M>>> : ApplicativeDefaults<IdentityTF<M>> {
  template <class A>
  static IdentityT<M, A> pure(A a) {
    return {Applicative<M>::pure(std::move(a))};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const IdentityT<M, A>& x, const IdentityT<M, C>& y) {
    auto r = Applicative<M>::liftA2(std::forward<Fn>(f), x.runIdentityT, y.runIdentityT);
    return IdentityT<M, ArgOf<decltype(r)>>{std::move(r)};
  }
};
template <class M>
struct Monad<IdentityTF<M>, std::enable_if_t<IsMonad<M>>> : MonadDefaults<IdentityTF<M>> {
  template <class A, class K>
  static auto bind(const IdentityT<M, A>& m, K&& k) {
    auto r = Monad<M>::bind(m.runIdentityT, [k = std::decay_t<K>(k)](const A& a) { return k(a).runIdentityT; });
    return IdentityT<M, ArgOf<decltype(r)>>{std::move(r)};
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    auto r = Monad<M>::loop([step = std::decay_t<StepFn>(step)](const A& a) { return step(a).runIdentityT; },
                            std::move(seed));
    return IdentityT<M, ArgOf<decltype(r)>>{std::move(r)};
  }
};
template <class M>
struct MonadFail<IdentityTF<M>, std::enable_if_t<IsMonadFail<M>>> {
  template <class A>
  static IdentityT<M, A> fail(const std::string& s) {
    return {MonadFail<M>::template fail<A>(s)};
  }
};
template <class M>
struct MonadPlus<IdentityTF<M>, std::enable_if_t<IsMonadPlus<M>>> : MonadPlusDefaults<IdentityTF<M>> {};
template <>
struct MonadTrans<IdentityTT> {
  template <class X>
  static auto lift(const X& m) {
    return IdentityT<TyCon<X>, ArgOf<X>>{m};
  }
};
}  // namespace platform
