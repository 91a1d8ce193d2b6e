// platform/trans/WriterT.hpp — the writer transformer: an action of the inner
// monad M yielding a result and an output of the monoid W. `WriterT<W, M, A>`
// is the lazy variant, `WriterT<W, M, A, StrictVariant>` the strict one.
// The continuation-passing writer is platform/trans/WriterCPS.hpp.
//
//   using namespace platform;
//   using Wr = WriterT<std::vector<int>, IdentityF, Unit>;
//   Wr one = writer::tell<IdentityF>(std::vector<int>{1});
//   then(one, writer::tell<IdentityF>(std::vector<int>{2})).runWriterT.runIdentity.second;   // {1, 2}
//
// The left operand's output comes first. `loop` runs in the inner monad's
// loop, in constant stack, combining the outputs from the left.
// Thread-safety: values are immutable.
#pragma once

#include <platform/Foldable.hpp>
#include <platform/Contravariant.hpp>
#include <platform/trans/MonadTrans.hpp>

namespace platform {

// Keeps an output beside each result of an inner action, and builds its class instances from those
// of the inner type constructor M. The value is the inner action itself, not a function of earlier
// output, so nothing is passed in from the left: `bind` and `liftA2` join the two outputs
// afterwards, left before right, while `pure` and `lift` supply the empty output that such joins
// start from. Mapping and traversing carry the output along untouched, and folding ignores it. The
// contravariant instances at the end read M as a consumer of pairs; they combine no outputs and so
// ask for no monoid.
template <class W, class M, class A, class V = LazyVariant>
struct WriterT {
  // The only member, and public, so the type is an aggregate: the `return {...}` statements below
  // initialise this field directly.
  Ap<M, std::pair<A, W>> runWriterT;
  // Usable only when the inner action is itself comparable; otherwise the defaulted operator is
  // deleted, and the type still works without it.
  friend bool operator==(const WriterT&, const WriterT&) = default;
};
// The type constructor with only the result type left open; the instances below are specialised on
// it. V is part of it, so the two variants never mix within one `bind` or `liftA2`.
template <class W, class M, class V = LazyVariant>
struct WriterTF {
  template <class A>
  using ap = WriterT<W, M, A, V>;
};
// Leaves the inner monad open as well, which is the form `MonadTrans` is specialised on.
template <class W, class V = LazyVariant>
struct WriterTT {
  template <class M>
  using on = WriterTF<W, M, V>;
};
template <class W, class M, class A, class V>
struct TyConOf<WriterT<W, M, A, V>> {
  using type = WriterTF<W, M, V>;
  using arg = A;
};

/// The output alone.
template <class W, class M, class A, class V>
auto execWriterT(const WriterT<W, M, A, V>& m) {
  // Needs only a functor: M's structure stays and each pair in it is replaced by its second half.
  return Functor<M>::fmap([](const std::pair<A, W>& p) { return p.second; }, m.runWriterT);
}

namespace writer {
/// Writes w.
template <class M, class V = LazyVariant, class W>
WriterT<W, M, Unit, V> tell(W w) {
  // M stands first in the template list because no argument mentions it, while W is deduced; hence
  // calls such as `tell<IdentityF>(w)`. No monoid is needed to write a single output.
  return {Applicative<M>::pure(std::pair<Unit, W>(unit, std::move(w)))};
}
/// The result a with the output w.
template <class M, class V = LazyVariant, class A, class W>
WriterT<W, M, A, V> writer(A a, W w) {
  return {Applicative<M>::pure(std::pair<A, W>(std::move(a), std::move(w)))};
}
}  // namespace writer

template <class W, class M, class V>
struct Functor<WriterTF<W, M, V>, std::enable_if_t<IsFunctor<M>>> : FunctorDefaults<WriterTF<W, M, V>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const WriterT<W, M, A, V>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    // f is copied into the lambda because M may keep the function beyond this call. The output is
    // copied as it is, so this instance needs no monoid.
    return WriterT<W, M, B, V>{Functor<M>::fmap(
        [f = std::decay_t<Fn>(f)](const std::pair<A, W>& p) { return std::pair<B, W>(f(p.first), p.second); },
        m.runWriterT)};
  }
};
// An applicative M is enough here, since neither operand needs the other's output in order to run.
template <class W, class M, class V>
struct Applicative<WriterTF<W, M, V>, std::enable_if_t<IsApplicative<M> && IsMonoid<W>>>
    : ApplicativeDefaults<WriterTF<W, M, V>> {
  template <class A>
  static WriterT<W, M, A, V> pure(A a) {
    // The empty output is the identity of `combine`, so a `pure` on either side of another action
    // leaves that action's output unchanged.
    return {Applicative<M>::pure(std::pair<A, W>(std::move(a), Monoid<W>::mempty()))};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const WriterT<W, M, A, V>& x, const WriterT<W, M, C, V>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    return WriterT<W, M, B, V>{Applicative<M>::liftA2(
        [f = std::decay_t<Fn>(f)](const std::pair<A, W>& p, const std::pair<C, W>& q) {
          // The operand order matters for a monoid that does not commute: outputs {1} and {2} must
          // give {1, 2}, not {2, 1}.
          return std::pair<B, W>(f(p.first, q.first), Semigroup<W>::combine(p.second, q.second));
        },
        x.runWriterT, y.runWriterT)};
  }
};
template <class W, class M, class V>
struct Monad<WriterTF<W, M, V>, std::enable_if_t<IsMonad<M> && IsMonoid<W>>> : MonadDefaults<WriterTF<W, M, V>> {
  template <class A, class K>
  static auto bind(const WriterT<W, M, A, V>& m, K&& k) {
    using B = ArgOf<std::invoke_result_t<K&, const A&>>;
    // k sees only the result, never the output so far. It must return a writer with the same W and
    // M, as its action becomes the continuation of M's own bind.
    return WriterT<W, M, B, V>{Monad<M>::bind(m.runWriterT, [k = std::decay_t<K>(k)](const std::pair<A, W>& p) {
      // The earlier output is captured by copy, because M may apply this function after p is gone.
      // It goes in front of what k's action wrote. Three writes nested to the right give {1} +
      // ({2} + {3}), nested to the left ({1} + {2}) + {3}; these agree because `combine` is
      // associative.
      return Functor<M>::fmap(
          [w1 = p.second](const std::pair<B, W>& q) { return std::pair<B, W>(q.first, Semigroup<W>::combine(w1, q.second)); },
          k(p.first).runWriterT);
    })};
  }
  // A step returns a writer of `Step<A, B>`: `Left` holds the next seed, `Right` the final result.
  // The output so far travels with the seed in `In`, so M's loop carries all the state between
  // rounds.
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    using B = std::decay_t<decltype(std::declval<ArgOf<std::invoke_result_t<StepFn&, const A&>>&>().right())>;
    using In = std::pair<A, W>;
    using Out = std::pair<B, W>;
    // With a step that writes {n} and stops at 1, seed 0 runs as (0, {}), then Left (1, {0}), then
    // Right (b, {0, 1}).
    return WriterT<W, M, B, V>{Monad<M>::loop(
        [step = std::decay_t<StepFn>(step)](const In& in) {
          return Functor<M>::fmap(
              [w0 = in.second](const std::pair<Step<A, B>, W>& r) {
                // Joined before the branch, so the last round's output is kept too. Only one arm
                // of the conditional runs, so w is moved from once.
                W w = Semigroup<W>::combine(w0, r.second);
                return r.first.isLeft() ? Step<In, Out>(Left(In(r.first.left(), std::move(w))))
                                        : Step<In, Out>(Right(Out(r.first.right(), std::move(w))));
              },
              step(in.first).runWriterT);
        },
        In(std::move(seed), Monoid<W>::mempty()))};
  }
};
template <class W, class M, class V>
struct MonadFail<WriterTF<W, M, V>, std::enable_if_t<IsMonadFail<M> && IsMonoid<W>>> {
  template <class A>
  static WriterT<W, M, A, V> fail(const std::string& s) {
    // The failure is M's own, taken at the pair type; no output is attached to it here.
    return {MonadFail<M>::template fail<std::pair<A, W>>(s)};
  }
};
/// The two outputs are never combined: the kept alternative's pair is the result.
template <class W, class M, class V>
struct Alternative<WriterTF<W, M, V>, std::enable_if_t<IsAlternative<M> && IsMonoid<W>>> {
  template <class A>
  static WriterT<W, M, A, V> empty() {
    return {Alternative<M>::template empty<std::pair<A, W>>()};
  }
  template <class A>
  static WriterT<W, M, A, V> alt(const WriterT<W, M, A, V>& a, const WriterT<W, M, A, V>& b) {
    // M alone decides which alternative is kept, or whether both are.
    return {Alternative<M>::alt(a.runWriterT, b.runWriterT)};
  }
};
template <class W, class M, class V>
struct MonadPlus<WriterTF<W, M, V>, std::enable_if_t<IsMonadPlus<M> && IsMonoid<W>>>
    : MonadPlusDefaults<WriterTF<W, M, V>> {};
template <class W, class V>
struct MonadTrans<WriterTT<W, V>, std::enable_if_t<IsMonoid<W>>> {
  // X is the whole inner action; its constructor and result type are recovered from it, so callers
  // need not name them.
  template <class X>
  static auto lift(const X& m) {
    using A = ArgOf<X>;
    return WriterT<W, TyCon<X>, A, V>{
        Functor<TyCon<X>>::fmap([](const A& a) { return std::pair<A, W>(a, Monoid<W>::mempty()); }, m)};
  }
};
template <class W, class M, class V>
struct Foldable<WriterTF<W, M, V>, std::enable_if_t<IsFoldable<M>>> : FoldableDefaults<WriterTF<W, M, V>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const WriterT<W, M, A, V>& m) {
    // Only the results reach f. It is captured by reference, which holds as long as M's fold does
    // not keep the lambda beyond this call.
    return Foldable<M>::foldr([&f](const std::pair<A, W>& p, B acc) { return f(p.first, std::move(acc)); }, std::move(z),
                              m.runWriterT);
  }
};
template <class W, class M, class V>
struct Traversable<WriterTF<W, M, V>, std::enable_if_t<IsTraversable<M>>> : TraversableDefaults<WriterTF<W, M, V>> {
  // G comes first because it cannot be deduced from the arguments: callers name the applicative
  // that f returns into.
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const WriterT<W, M, A, V>& m) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    auto inner = Traversable<M>::template traverse<G>(
        [f = std::decay_t<Fn>(f)](const std::pair<A, W>& p) {
          // f yields only the new result inside G, so the old output is captured and paired with
          // it again there.
          return Functor<G>::fmap([w = p.second](const B& b) { return std::pair<B, W>(b, w); }, f(p.first));
        },
        m.runWriterT);
    // At this point `inner` is a G of M of pairs; the last map wraps each M action as a writer
    // without changing it.
    return Functor<G>::fmap([](const Ap<M, std::pair<B, W>>& x) { return WriterT<W, M, B, V>{x}; }, inner);
  }
};

// ---- over a consumer M of (result, output) pairs: both halves carry the same output -------

template <class W, class M, class V>
struct Contravariant<WriterTF<W, M, V>, std::enable_if_t<IsContravariant<M>>> : ContravariantDefaults<WriterTF<W, M, V>> {
  // A appears only in the return type, so callers must name it. f runs backwards, from the new
  // input A to the B that m consumes.
  template <class A, class Fn, class B>
  static WriterT<W, M, A, V> contramap(Fn&& f, const WriterT<W, M, B, V>& m) {
    return {detail::contramapFirst<M, A>(f, m.runWriterT)};
  }
};
template <class W, class M, class V>
struct Divisible<WriterTF<W, M, V>, std::enable_if_t<IsDivisible<M>>> {
  template <class A, class Fn, class B, class C>
  static WriterT<W, M, A, V> divide(Fn&& split, const WriterT<W, M, B, V>& x, const WriterT<W, M, C, V>& y) {
    // The output comes in with the consumed pair, so it is handed on to both consumers rather than
    // split or combined.
    return {detail::divideFirst<M, A>(split, x.runWriterT, y.runWriterT)};
  }
  template <class A>
  static WriterT<W, M, A, V> conquer() {
    return {Divisible<M>::template conquer<std::pair<A, W>>()};
  }
};
template <class W, class M, class V>
struct Decidable<WriterTF<W, M, V>, std::enable_if_t<IsDecidable<M>>> {
  template <class A, class Fn, class B, class C>
  static WriterT<W, M, A, V> choose(Fn&& pick, const WriterT<W, M, B, V>& x, const WriterT<W, M, C, V>& y) {
    // pick selects the consumer from the result half alone; the output plays no part in the
    // choice.
    return {detail::chooseFirst<M, A>(pick, x.runWriterT, y.runWriterT)};
  }
  template <class A, class Fn>
  static WriterT<W, M, A, V> lose(Fn&& f) {
    // The pair type is spelled out because f says nothing about W.
    return {detail::loseFirst<M, std::pair<A, W>>(f)};
  }
};

}  // namespace platform
