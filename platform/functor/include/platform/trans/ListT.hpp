// platform/trans/ListT.hpp — the list transformer: an action of the inner
// monad M yielding a list of results.
//
//   using namespace platform;
//   ListT<IdentityF, int> xs{Identity<std::vector<int>>{{1, 2}}};
//   platform::bind(xs, [](int x) { return ListT<IdentityF, int>{Identity<std::vector<int>>{{x, x * 10}}}; })
//       .runListT.runIdentity;                                   // {1, 10, 2, 20}
//
// `apply` gives every function applied to every value, functions first;
// `alt` concatenates (both operands always run). Like the served language's
// type, it is a monad only over commutative inner monads. `loop` explores
// the continuations depth first in the inner monad's loop, in constant
// stack.
// Thread-safety: as the inner monad's values.
#pragma once

#include <platform/Foldable.hpp>
#include <platform/Contravariant.hpp>
#include <platform/trans/MonadTrans.hpp>

namespace platform {

// The field is one inner action yielding the whole list, so M's effects belong to the list and not
// to single elements. An empty list is an ordinary outcome of M, meaning no results.
template <class M, class A>
struct ListT {
  Ap<M, std::vector<A>> runListT;
  friend bool operator==(const ListT&, const ListT&) = default;
};
// Names the transformer with the element type left open; the class instances below are keyed on
// it, and TyConOf leads from a ListT value back to it.
template <class M>
struct ListTF {
  template <class A>
  using ap = ListT<M, A>;
};
struct ListTT {
  template <class M>
  using on = ListTF<M>;
};
template <class M, class A>
struct TyConOf<ListT<M, A>> {
  using type = ListTF<M>;
  using arg = A;
};

template <class M>
struct Functor<ListTF<M>, std::enable_if_t<IsFunctor<M>>> : FunctorDefaults<ListTF<M>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ListT<M, A>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    // Two maps are nested: M's over the action, the list's over its result. f is copied into the
    // closure so that an M that defers its work does not depend on the caller's object.
    return ListT<M, B>{Functor<M>::fmap(
        [f = std::decay_t<Fn>(f)](const std::vector<A>& xs) { return Functor<ListF>::fmap(f, xs); }, m.runListT)};
  }
};
template <class M>
struct Applicative<ListTF<M>, std::enable_if_t<IsApplicative<M>>> : ApplicativeDefaults<ListTF<M>> {
  template <class A>
  static ListT<M, A> pure(A a) {
    return {Applicative<M>::pure(Applicative<ListF>::pure(std::move(a)))};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const ListT<M, A>& x, const ListT<M, C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    // M combines the two actions once, whatever the length of the first list, while bind below
    // runs one action per element. This is why an applicative M is enough here.
    return ListT<M, B>{Applicative<M>::liftA2(
        [f = std::decay_t<Fn>(f)](const std::vector<A>& as, const std::vector<C>& cs) {
          return Applicative<ListF>::liftA2(f, as, cs);
        },
        x.runListT, y.runListT)};
  }
};

namespace detail {
/// The list transformer loop's state: continuations still to explore (the
/// next on top) and the results so far (newest first), both shared lists.
template <class A, class B>
struct ListTLoop {
  // A Left entry is a seed still to be stepped, a Right entry a finished result waiting its turn;
  // null means nothing is left to explore.
  Ref<const Cons<Step<A, B>>> pending;
  Ref<const Cons<B>> out;
  // The length of out: it must grow by one with each result pushed there, as consToVector receives
  // both together.
  std::size_t count = 0;
};
}  // namespace detail

template <class M>
struct Monad<ListTF<M>, std::enable_if_t<IsMonad<M>>> : MonadDefaults<ListTF<M>> {
  template <class A, class K>
  static auto bind(const ListT<M, A>& m, K&& k) {
    using B = ArgOf<std::invoke_result_t<K&, const A&>>;
    // The list from m is traversed in M, running k(a) for each element in order, and the resulting
    // lists are then joined. With {3, 4} and a k yielding {a, a + 1}, bss is {{3, 4}, {4, 5}} and
    // out is {3, 4, 4, 5}. For an empty list k is not called and the result is empty.
    return ListT<M, B>{Monad<M>::bind(m.runListT, [k = std::decay_t<K>(k)](const std::vector<A>& as) {
      return Functor<M>::fmap(
          [](const std::vector<std::vector<B>>& bss) {
            std::vector<B> out;
            for (const auto& bs : bss) out.insert(out.end(), bs.begin(), bs.end());
            return out;
          },
          Traversable<ListF>::template traverse<M>([k](const A& a) { return k(a).runListT; }, as));
    })};
  }
  // Each turn of M's loop handles one pending entry, so branching grows the shared lists and not
  // the call stack. If step(1) yields {Left(2), Right(5)} and step(2) yields {Right(7)}, the seed
  // 1 gives {7, 5}: the branch from 2 is finished before the 5 beside it is taken.
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    using St = ArgOf<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<St&>().right())>;
    using L = detail::ListTLoop<A, B>;
    using S2 = Step<L, std::vector<B>>;
    L start{makeRef<const detail::Cons<St>>(St(Left(std::move(seed))), nullptr), nullptr, 0};
    return ListT<M, B>{Monad<M>::loop(
        [step = std::decay_t<StepFn>(step)](const L& l) -> Ap<M, S2> {
          // With nothing pending, Right ends the inner loop. A search that found no result arrives
          // here with a null out and count 0.
          if (!l.pending) return Applicative<M>::pure(S2(Right(detail::consToVector(l.out, l.count))));
          const St& top = l.pending->head;
          // A finished result moves from pending to out without calling step. Taking it only when
          // it reaches the top keeps the results in depth-first order.
          if (top.isRight())
            return Applicative<M>::pure(
                S2(Left(L{l.pending->tail, makeRef<const detail::Cons<B>>(top.right(), l.out), l.count + 1})));
          // The closure holds its own references to the remaining entries and the results, so it
          // stays valid after l is gone, and each branch of an M with several outcomes continues
          // from the same unchanged lists.
          return Functor<M>::fmap(
              [rest = l.pending->tail, out = l.out, count = l.count](const std::vector<St>& results) {
                Ref<const detail::Cons<St>> p = rest;
                // Pushing from the back leaves results[0] on top: {a, b} over a rest of {c}
                // becomes a, b, c. An empty list pushes nothing, which drops this branch and goes
                // on with the rest. The test comes before the decrement takes effect in the body,
                // so the unsigned index stops cleanly at 0.
                for (std::size_t i = results.size(); i-- > 0;) p = makeRef<const detail::Cons<St>>(results[i], p);
                return S2(Left(L{p, out, count}));
              },
              step(top.left()).runListT);
        },
        std::move(start))};
  }
};
template <class M>
struct MonadFail<ListTF<M>, std::enable_if_t<IsMonad<M>>> {
  template <class A>
  static ListT<M, A> fail(const std::string&) {
    // The text is dropped, and M itself does not fail: it yields an empty list, the same value as
    // empty().
    return {Applicative<M>::pure(std::vector<A>())};
  }
};
template <class M>
struct Alternative<ListTF<M>, std::enable_if_t<IsApplicative<M>>> {
  template <class A>
  static ListT<M, A> empty() {
    return {Applicative<M>::pure(std::vector<A>())};
  }
  template <class A>
  static ListT<M, A> alt(const ListT<M, A>& a, const ListT<M, A>& b) {
    // Unlike MaybeT's choice, a non-empty first list does not skip the second action. Duplicates
    // stay: {1, 2} and {2} give {1, 2, 2}.
    return {Applicative<M>::liftA2(
        [](const std::vector<A>& x, const std::vector<A>& y) { return Semigroup<std::vector<A>>::combine(x, y); },
        a.runListT, b.runListT)};
  }
};
template <class M>
struct MonadPlus<ListTF<M>, std::enable_if_t<IsMonad<M>>> : MonadPlusDefaults<ListTF<M>> {};
template <>
struct MonadTrans<ListTT> {
  template <class X>
  static auto lift(const X& m) {
    using A = ArgOf<X>;
    // The braces matter: they build a list holding a, where parentheses with an integer a would
    // build a list of that length.
    return ListT<TyCon<X>, A>{Functor<TyCon<X>>::fmap([](const A& a) { return std::vector<A>{a}; }, m)};
  }
};
template <class M>
struct Foldable<ListTF<M>, std::enable_if_t<IsFoldable<M>>> : FoldableDefaults<ListTF<M>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const ListT<M, A>& m) {
    // M's fold walks the lists and the inner fold their elements, with one accumulator threaded
    // through both. Over a list M holding {1, 2} and {3}, f meets 3, then 2, then 1. f can be
    // captured by reference because the fold finishes within this call.
    return Foldable<M>::foldr(
        [&f](const std::vector<A>& xs, B acc) { return Foldable<ListF>::foldr(f, std::move(acc), xs); }, std::move(z),
        m.runListT);
  }
};
template <class M>
struct Traversable<ListTF<M>, std::enable_if_t<IsTraversable<M>>> : TraversableDefaults<ListTF<M>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const ListT<M, A>& m) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    // Both layers are traversed in G, which gives a G of plain inner actions; the map after it
    // only puts the ListT wrapper back on.
    auto inner = Traversable<M>::template traverse<G>(
        [f = std::decay_t<Fn>(f)](const std::vector<A>& xs) { return Traversable<ListF>::template traverse<G>(f, xs); },
        m.runListT);
    return Functor<G>::fmap([](const Ap<M, std::vector<B>>& x) { return ListT<M, B>{x}; }, inner);
  }
};

// ---- over a consumer M of lists: each half gets a list as long as the input -------------

template <class M>
struct Contravariant<ListTF<M>, std::enable_if_t<IsContravariant<M>>> : ContravariantDefaults<ListTF<M>> {
  template <class A, class Fn, class B>
  static ListT<M, A> contramap(Fn&& f, const ListT<M, B>& m) {
    // The direction is reversed: m consumes lists of B, so an incoming list of A is converted
    // element by element before m sees it.
    return {Contravariant<M>::template contramap<std::vector<A>>(
        [f = std::decay_t<Fn>(f)](const std::vector<A>& xs) { return Functor<ListF>::fmap(f, xs); }, m.runListT)};
  }
};
template <class M>
struct Divisible<ListTF<M>, std::enable_if_t<IsDivisible<M>>> {
  template <class A, class Fn, class B, class C>
  static ListT<M, A> divide(Fn&& split, const ListT<M, B>& x, const ListT<M, C>& y) {
    // With a split of n into (n, -n), the input {1, 2} reaches x as {1, 2} and y as {-1, -2}.
    return {Divisible<M>::template divide<std::vector<A>>(
        [split = std::decay_t<Fn>(split)](const std::vector<A>& xs) { return detail::splitList<B, C>(split, xs); },
        x.runListT, y.runListT)};
  }
  template <class A>
  static ListT<M, A> conquer() {
    return {Divisible<M>::template conquer<std::vector<A>>()};
  }
};

/// The Left images of the list to the first consumer, the Right ones to the second, each in order.
template <class M>
struct Decidable<ListTF<M>, std::enable_if_t<IsDivisible<M> && IsContravariant<M>>> {
  template <class A, class Fn, class B, class C>
  static ListT<M, A> choose(Fn&& pick, const ListT<M, B>& x, const ListT<M, C>& y) {
    // One list can hold elements of both kinds, so this uses M's divide and not its choose. Both
    // consumers are given a list, perhaps an empty one: if pick sends odd numbers left, {1, 2, 3}
    // becomes {1, 3} for x and {2} for y.
    return {Divisible<M>::template divide<std::vector<A>>(
        [pick = std::decay_t<Fn>(pick)](const std::vector<A>& xs) { return detail::partitionList<B, C>(pick, xs); },
        x.runListT, y.runListT)};
  }
  template <class A, class Fn>
  static ListT<M, A> lose(Fn&&) {
    return {Divisible<M>::template conquer<std::vector<A>>()};  // only the empty list reaches it
  }
};
}  // namespace platform
