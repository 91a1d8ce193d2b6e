// platform/trans/MaybeT.hpp — the optional-result transformer: an action of
// the inner monad M yielding an optional result. The first absent result
// stops the computation; `alt` runs its second operand only after an absent
// first one.
//
//   using namespace platform;
//   MaybeT<ListF, int> none{std::vector<std::optional<int>>{std::nullopt}};
//   alt(none, pure<MaybeTF<ListF>>(2)).runMaybeT;                 // {optional(2)}
//
// `loop` runs in the inner monad's loop, in constant stack.
// Thread-safety: as the inner monad's values.
#pragma once

#include <platform/Foldable.hpp>
#include <platform/Contravariant.hpp>
#include <platform/trans/MonadTrans.hpp>

namespace platform {

// Absence is an ordinary result of the inner action and not a failure of M, so effects M has
// already performed stay in place when a computation stops.
template <class M, class A>
struct MaybeT {
  Ap<M, std::optional<A>> runMaybeT;
  friend bool operator==(const MaybeT&, const MaybeT&) = default;
};
template <class M>
struct MaybeTF {
  template <class A>
  using ap = MaybeT<M, A>;
};
// bind below is a single bind of M, so its timing is M's own.
template <class M>
struct BindTimingOf<MaybeTF<M>> : BindTimingOf<M> {};
struct MaybeTT {
  template <class M>
  using on = MaybeTF<M>;
};
template <class M, class A>
struct TyConOf<MaybeT<M, A>> {
  using type = MaybeTF<M>;
  using arg = A;
};

template <class M>
struct Functor<MaybeTF<M>, std::enable_if_t<IsFunctor<M>>> : FunctorDefaults<MaybeTF<M>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const MaybeT<M, A>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    // An absent result stays absent and f is not called. Both arms name std::optional<B> so that
    // the conditional has one type even when B differs from A.
    return MaybeT<M, B>{Functor<M>::fmap(
        [f = std::decay_t<Fn>(f)](const std::optional<A>& o) { return o ? std::optional<B>(f(*o)) : std::optional<B>(); },
        m.runMaybeT)};
  }
};
template <class M>
struct Monad<MaybeTF<M>, std::enable_if_t<IsMonad<M>>> : MonadDefaults<MaybeTF<M>> {
  template <class A, class K>
  static auto bind(const MaybeT<M, A>& m, K&& k) {
    using B = ArgOf<std::invoke_result_t<K&, const A&>>;
    // k runs only for a present value. Otherwise pure supplies an absent B, and none of the inner
    // effects k would have brought take place.
    return MaybeT<M, B>{Monad<M>::bind(m.runMaybeT, [k = std::decay_t<K>(k)](const std::optional<A>& o) {
      return o ? k(*o).runMaybeT : Applicative<M>::pure(std::optional<B>());
    })};
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    using St = ArgOf<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<St&>().right())>;
    // The step yields an optional holding a Step, while M's loop needs a Step whose final result
    // is an optional, so the closure turns the layers round. A present Left(3) goes round again
    // with 3, a present Right(8) ends with optional(8), and an absent result ends with an absent
    // one.
    return MaybeT<M, B>{Monad<M>::loop(
        [step = std::decay_t<StepFn>(step)](const A& a) {
          return Functor<M>::fmap(
              [](const std::optional<St>& o) {
                using S2 = Step<A, std::optional<B>>;
                // Absence has to become Right, since a Left would need a next seed and there is
                // none.
                if (!o) return S2(Right(std::optional<B>()));
                return o->isLeft() ? S2(Left(o->left())) : S2(Right(std::optional<B>(o->right())));
              },
              step(a).runMaybeT);
        },
        std::move(seed))};
  }
};
/// The left operand runs first; an absent result skips the right one.
template <class M>
struct Applicative<MaybeTF<M>, std::enable_if_t<IsMonad<M>>> : ApplicativeDefaults<MaybeTF<M>> {
  template <class A>
  static MaybeT<M, A> pure(A a) {
    return {Applicative<M>::pure(std::optional<A>(std::move(a)))};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const MaybeT<M, A>& x, const MaybeT<M, C>& y) {
    // Built on bind, which is why M must be a monad here. y is copied into the closure and its
    // action is used only once x has given a value; if y is then absent, fmap passes that on
    // without calling f.
    return Monad<MaybeTF<M>>::bind(x, [f = std::decay_t<Fn>(f), y](const A& a) {
      return Functor<MaybeTF<M>>::fmap([f, a](const C& c) { return f(a, c); }, y);
    });
  }
};
template <class M>
struct MonadFail<MaybeTF<M>, std::enable_if_t<IsMonad<M>>> {
  template <class A>
  static MaybeT<M, A> fail(const std::string&) {
    // The text is dropped; the value is the same as empty(), so alt recovers from it in the same
    // way.
    return {Applicative<M>::pure(std::optional<A>())};
  }
};
template <class M>
struct Alternative<MaybeTF<M>, std::enable_if_t<IsMonad<M>>> {
  template <class A>
  static MaybeT<M, A> empty() {
    return {Applicative<M>::pure(std::optional<A>())};
  }
  template <class A>
  static MaybeT<M, A> alt(const MaybeT<M, A>& a, const MaybeT<M, A>& b) {
    // The choice is made for each result of the first action. Over a list M, {absent, 1} with the
    // alternative {2} gives {2, 1}: only the absent entry is replaced. If both are absent, the
    // outcome is that of b.
    return {Monad<M>::bind(a.runMaybeT, [b](const std::optional<A>& o) {
      return o ? Applicative<M>::pure(o) : b.runMaybeT;
    })};
  }
};
template <class M>
struct MonadPlus<MaybeTF<M>, std::enable_if_t<IsMonad<M>>> : MonadPlusDefaults<MaybeTF<M>> {};
template <>
struct MonadTrans<MaybeTT> {
  template <class X>
  static auto lift(const X& m) {
    using A = ArgOf<X>;
    // Each result of m becomes a present one, so lifting an action never stops the computation by
    // itself.
    return MaybeT<TyCon<X>, A>{Functor<TyCon<X>>::fmap([](const A& a) { return std::optional<A>(a); }, m)};
  }
};
template <class M>
struct Foldable<MaybeTF<M>, std::enable_if_t<IsFoldable<M>>> : FoldableDefaults<MaybeTF<M>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const MaybeT<M, A>& m) {
    // An absent entry hands the accumulator on unchanged. Over a list M holding 1, absent and 3,
    // adding from 10 gives 13, then 13, then 14.
    return Foldable<M>::foldr([&f](const std::optional<A>& o, B acc) { return o ? B(f(*o, std::move(acc))) : acc; },
                              std::move(z), m.runMaybeT);
  }
};
template <class M>
struct Traversable<MaybeTF<M>, std::enable_if_t<IsTraversable<M>>> : TraversableDefaults<MaybeTF<M>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const MaybeT<M, A>& m) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    // M is traversed in G and so is each optional inside it; an absent one has no value to give to
    // f. The map after it restores the MaybeT wrapper.
    auto inner = Traversable<M>::template traverse<G>(
        [f = std::decay_t<Fn>(f)](const std::optional<A>& o) { return Traversable<MaybeF>::template traverse<G>(f, o); },
        m.runMaybeT);
    return Functor<G>::fmap([](const Ap<M, std::optional<B>>& x) { return MaybeT<M, B>{x}; }, inner);
  }
};

// ---- over a consumer M of optional values: an absent input reaches both halves ---------

template <class M>
struct Contravariant<MaybeTF<M>, std::enable_if_t<IsContravariant<M>>> : ContravariantDefaults<MaybeTF<M>> {
  template <class A, class Fn, class B>
  static MaybeT<M, A> contramap(Fn&& f, const MaybeT<M, B>& m) {
    // m is still run on an absent input, which reaches it as an absent B; only f is skipped.
    return {Contravariant<M>::template contramap<std::optional<A>>(
        [f = std::decay_t<Fn>(f)](const std::optional<A>& o) { return o ? std::optional<B>(f(*o)) : std::optional<B>(); },
        m.runMaybeT)};
  }
};
template <class M>
struct Divisible<MaybeTF<M>, std::enable_if_t<IsDivisible<M>>> {
  template <class A, class Fn, class B, class C>
  static MaybeT<M, A> divide(Fn&& split, const MaybeT<M, B>& x, const MaybeT<M, C>& y) {
    // Both consumers take part for every input, in contrast to choose below, which sends each
    // input to one of them.
    return {Divisible<M>::template divide<std::optional<A>>(
        [split = std::decay_t<Fn>(split)](const std::optional<A>& o) { return detail::splitOptional<B, C>(split, o); },
        x.runMaybeT, y.runMaybeT)};
  }
  template <class A>
  static MaybeT<M, A> conquer() {
    return {Divisible<M>::template conquer<std::optional<A>>()};
  }
};
/// An absent input goes to the first consumer.
template <class M>
struct Decidable<MaybeTF<M>, std::enable_if_t<IsDecidable<M>>> {
  template <class A, class Fn, class B, class C>
  static MaybeT<M, A> choose(Fn&& pick, const MaybeT<M, B>& x, const MaybeT<M, C>& y) {
    using E = Either<std::optional<B>, std::optional<C>>;
    // An optional has one value at most, so each input belongs to one side and M's own choose can
    // route it. If pick maps 5 to Right(50), y receives optional(50) and x receives nothing.
    return {Decidable<M>::template choose<std::optional<A>>(
        [pick = std::decay_t<Fn>(pick)](const std::optional<A>& o) {
          // The tag on the outside picks the consumer and the optional inside is what it gets.
          // Hence x must accept absent values, while y is only given present ones.
          if (!o) return E(Left(std::optional<B>()));
          auto e = pick(*o);
          return e.isLeft() ? E(Left(std::optional<B>(e.left()))) : E(Right(std::optional<C>(e.right())));
        },
        x.runMaybeT, y.runMaybeT)};
  }
  template <class A, class Fn>
  static MaybeT<M, A> lose(Fn&&) {
    // Even when A has no values, std::optional<A> still has the absent one, so this needs a
    // consumer that accepts input: M's conquer and not its lose. The function passed in is not
    // called.
    return {Divisible<M>::template conquer<std::optional<A>>()};  // only the absent value reaches it
  }
};

}  // namespace platform
