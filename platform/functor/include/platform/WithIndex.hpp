// platform/WithIndex.hpp — the indexed classes: FunctorWithIndex (`imap`),
// FoldableWithIndex (`ifoldMap`, `ifoldr`, `ifoldl`, `ifoldr_`, `ifoldl_`)
// and TraversableWithIndex (`itraverse`), where each element comes with its
// position; and `itraverseListOff`, the indexed list traversal from a given
// first index.
//
// Each instance names its index type `Index`: std::int64_t for lists and
// NonEmpty (0 for the first element), Unit for optional values and
// Identity, the first component's type for pairs.
//
//   platform::imap([](std::int64_t i, char c) { return std::string(i, c); }, std::vector<char>{'a', 'b'});  // "", "b"
//   platform::ifoldr([](std::int64_t i, int x, int acc) { return acc + i * x; }, 0, std::vector<int>{5, 6});  // 6
//   platform::itraverseListOff(10, [](std::int64_t i, int x) { return std::optional<std::int64_t>(i + x); }, xs);
//
// An instance of FoldableWithIndex gives ifoldr or ifoldMap (each default
// calls the other, the right fold through function composition in constant
// stack); `ifoldl`, `ifoldr_`, `ifoldl_` follow from ifoldr. Effects of
// itraverse run in element order.
//
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Bifunctor.hpp>

#include <cstdint>
#include <vector>

namespace platform {

// These primaries have no body, so F has an indexed class only where a specialisation defines one.
// For any other F, naming a member such as `Index` fails substitution, which makes the concepts
// below false instead of stopping the build.
template <class F, class = void>
struct FunctorWithIndex;
template <class F, class = void>
struct FoldableWithIndex;
template <class F, class = void>
struct TraversableWithIndex;

// The index type is read from FunctorWithIndex even for folds and traversals, so a foldable or
// traversable instance also needs a functor instance for the same F, and all must use that one
// index type.
template <class F>
using IndexOf = typename FunctorWithIndex<F>::Index;

namespace detail {
// Callback for the concept check of imap. It is named only inside a requires expression, which
// looks at types, so its body does not run there.
template <class I>
struct ProbeIFn {
  ProbeB operator()(const I&, const ProbeA&) const { return {}; }
};
// The step of a right fold takes index, element, accumulator in that order; a left fold takes
// index, accumulator, element instead.
template <class I>
struct ProbeIStep {
  ProbeB operator()(const I&, const ProbeA&, ProbeB b) const { return b; }
};
// The optional is the applicative that the traversable check tries, to match `itraverse<MaybeF>`
// below.
template <class I>
struct ProbeITrav {
  std::optional<ProbeB> operator()(const I&, const ProbeA&) const { return {}; }
};
}  // namespace detail

// An instance passes when imap, given a callback on the declared index type, returns exactly F
// applied to the callback's result type; a different container or a reference return fails.
template <class F>
concept IsFunctorWithIndex = IsFunctor<F> && requires(const Ap<F, detail::ProbeA>& t) {
  typename FunctorWithIndex<F>::Index;
  { FunctorWithIndex<F>::imap(detail::ProbeIFn<IndexOf<F>>{}, t) } -> std::same_as<Ap<F, detail::ProbeB>>;
};
// Only ifoldr is checked. An instance that writes just ifoldMap still passes, through the ifoldr
// it inherits from the defaults.
template <class F>
concept IsFoldableWithIndex = IsFoldable<F> && requires(const Ap<F, detail::ProbeA>& t) {
  typename FunctorWithIndex<F>::Index;
  { FoldableWithIndex<F>::ifoldr(detail::ProbeIStep<IndexOf<F>>{}, detail::ProbeB{}, t) } -> std::same_as<detail::ProbeB>;
};
// Requires the two other indexed classes and the plain Traversable as well, so code constrained by
// this concept may use imap and ifoldr on the same structure.
template <class F>
concept IsTraversableWithIndex =
    IsFunctorWithIndex<F> && IsFoldableWithIndex<F> && IsTraversable<F> && requires(const Ap<F, detail::ProbeA>& t) {
      {
        TraversableWithIndex<F>::template itraverse<MaybeF>(detail::ProbeITrav<IndexOf<F>>{}, t)
      } -> std::same_as<std::optional<Ap<F, detail::ProbeB>>>;
    };

// Base for instances. Calls go through Self, the specialisation itself, so a member written there
// hides the default and is also picked up by the other defaults. An instance must write ifoldr or
// ifoldMap, or the two would call each other without end.
template <class F>
struct FoldableWithIndexDefaults {
  using Self = FoldableWithIndex<F>;
  using I = IndexOf<F>;
  // Maps each element with its index and combines from the right, starting from mempty, so an
  // empty structure gives mempty and f(i, a) stands to the left of everything after it.
  template <class Fn, class T>
  static auto ifoldMap(Fn&& f, const T& t) {
    using M = std::decay_t<std::invoke_result_t<Fn&, const I&, const ArgOf<T>&>>;
    return Self::ifoldr([&f](const I& i, const ArgOf<T>& a, M acc) { return Semigroup<M>::combine(f(i, a), acc); },
                        Monoid<M>::mempty(), t);
  }
  template <class Fn, class B, class T>
  static B ifoldr(Fn&& f, B z, const T& t) {
    using E = detail::Endo<B>;
    // Turns each element into a function from accumulator to accumulator and lets ifoldMap compose
    // them. Index and element are copied into the function because it runs after the mapping
    // callback has returned; f is held by reference, which is enough as the composed function is
    // applied before this call ends.
    E e = Self::ifoldMap(
        [&f](const I& i, const ArgOf<T>& a) { return E::of([&f, i, a](B b) { return B(f(i, a, std::move(b))); }); }, t);
    return e.appEndo(std::move(z));
  }
  /// f(i, acc, a) from the first element on.
  template <class Fn, class B, class T>
  static B ifoldl(Fn&& f, B z, const T& t) {
    using Item = std::pair<I, ArgOf<T>>;
    // The right fold reaches the last element first, so the items are stored in reverse. For a
    // structure holding 5, 6 the vector is (1, 6), (0, 5).
    std::vector<Item> items = Self::ifoldr(
        [](const I& i, const ArgOf<T>& a, std::vector<Item> acc) {
          acc.emplace_back(i, a);
          return acc;
        },
        std::vector<Item>{}, t);
    // Walking the reversed items from the back restores element order: (0, 5) is applied before
    // (1, 6). The test `k-- > 0` lets the unsigned counter stop at zero without wrapping, also
    // when there are no items.
    for (std::size_t k = items.size(); k-- > 0;) z = f(items[k].first, std::move(z), items[k].second);
    return z;
  }
  // The underscore forms add no evaluation of their own: the accumulator is an ordinary value
  // computed at each step, so they forward to ifoldr and ifoldl.
  template <class Fn, class B, class T>
  static B ifoldr_(Fn&& f, B z, const T& t) {
    return Self::ifoldr(std::forward<Fn>(f), std::move(z), t);
  }
  template <class Fn, class B, class T>
  static B ifoldl_(Fn&& f, B z, const T& t) {
    return Self::ifoldl(std::forward<Fn>(f), std::move(z), t);
  }
};

// ---- free functions -------------------------------------------------------------------------------

template <class Fn, class T>
  requires IsFunctorWithIndex<TyCon<T>>
auto imap(Fn&& f, const T& t) {
  // f is passed as an lvalue in these free functions, matching the `Fn&` with which the instances
  // compute result types; a callable with state keeps one state for the whole walk.
  return FunctorWithIndex<TyCon<T>>::imap(f, t);
}
template <class Fn, class T>
  requires IsFoldableWithIndex<TyCon<T>>
auto ifoldMap(Fn&& f, const T& t) {
  return FoldableWithIndex<TyCon<T>>::ifoldMap(f, t);
}
template <class Fn, class B, class T>
  requires IsFoldableWithIndex<TyCon<T>>
B ifoldr(Fn&& f, B z, const T& t) {
  return FoldableWithIndex<TyCon<T>>::ifoldr(f, std::move(z), t);
}
template <class Fn, class B, class T>
  requires IsFoldableWithIndex<TyCon<T>>
B ifoldl(Fn&& f, B z, const T& t) {
  return FoldableWithIndex<TyCon<T>>::ifoldl(f, std::move(z), t);
}
template <class Fn, class B, class T>
  requires IsFoldableWithIndex<TyCon<T>>
B ifoldr_(Fn&& f, B z, const T& t) {
  return FoldableWithIndex<TyCon<T>>::ifoldr_(f, std::move(z), t);
}
template <class Fn, class B, class T>
  requires IsFoldableWithIndex<TyCon<T>>
B ifoldl_(Fn&& f, B z, const T& t) {
  return FoldableWithIndex<TyCon<T>>::ifoldl_(f, std::move(z), t);
}
template <class Fn, class T>
  requires IsTraversableWithIndex<TyCon<T>>
auto itraverse(Fn&& f, const T& t) {
  using G = TyCon<std::invoke_result_t<Fn&, const IndexOf<TyCon<T>>&, const ArgOf<T>&>>;
  // The applicative G is deduced from the result type of f, then named explicitly because the
  // instance cannot deduce it from its arguments.
  return TraversableWithIndex<TyCon<T>>::template itraverse<G>(f, t);
}

/// f(off + k, xs[k]) for each element in order, the effects in that order;
/// the applicative is that of f's result.
template <class Fn, class A>
auto itraverseListOff(std::int64_t off, Fn&& f, const std::vector<A>& xs) {
  using R = std::invoke_result_t<Fn&, std::int64_t, const A&>;
  using G = TyCon<R>;
  using B = ArgOf<R>;
  // Pairs every element with its index first, so the plain list traversal can do the rest: off 10
  // and xs {5, 6} give (10, 5), (11, 6). This copies each element once, so A must be copyable.
  std::vector<std::pair<std::int64_t, A>> indexed;
  indexed.reserve(xs.size());
  for (std::size_t k = 0; k < xs.size(); ++k) indexed.emplace_back(off + std::int64_t(k), xs[k]);
  return detail::traverseVector<G, B>([&f](const std::pair<std::int64_t, A>& p) { return f(p.first, p.second); },
                                      indexed);
}

// ---- lists and non-empty lists: positions from 0 -----------------------------------------------------

template <>
struct FunctorWithIndex<ListF> {
  using Index = std::int64_t;
  template <class Fn, class A>
  static auto imap(Fn&& f, const std::vector<A>& xs) {
    // The decay makes the output own plain values even when f returns a reference or a const type.
    std::vector<std::decay_t<std::invoke_result_t<Fn&, const Index&, const A&>>> out;
    out.reserve(xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k) out.push_back(f(Index(k), xs[k]));
    return out;
  }
};
template <>
struct FoldableWithIndex<ListF> : FoldableWithIndexDefaults<ListF> {
  template <class Fn, class B, class A>
  static B ifoldr(Fn&& f, B z, const std::vector<A>& xs) {
    // Counts down so that the accumulator reaches element k already holding the fold of all later
    // ones. Moving z into f avoids copying a large accumulator at each step.
    for (std::size_t k = xs.size(); k-- > 0;) z = f(std::int64_t(k), xs[k], std::move(z));
    return z;
  }
  // Replaces the default left fold, which would first gather all items into a vector; a list can
  // be walked forward directly.
  template <class Fn, class B, class A>
  static B ifoldl(Fn&& f, B z, const std::vector<A>& xs) {
    for (std::size_t k = 0; k < xs.size(); ++k) z = f(std::int64_t(k), std::move(z), xs[k]);
    return z;
  }
};
template <>
struct TraversableWithIndex<ListF> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const std::vector<A>& xs) {
    // G is not passed on: itraverseListOff deduces it again from f, so an explicit G must agree
    // with the result type of f.
    return itraverseListOff(0, f, xs);
  }
};

template <>
struct FunctorWithIndex<NonEmptyF> {
  using Index = std::int64_t;
  template <class Fn, class A>
  static auto imap(Fn&& f, const NonEmpty<A>& xs) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const Index&, const A&>>;
    // The head is mapped before the tail, so f sees index 0 first.
    NonEmpty<B> out{f(Index(0), xs.head), {}};
    out.tail.reserve(xs.tail.size());
    // Tail positions are shifted by one because the head holds index 0: tail[0] has index 1.
    for (std::size_t k = 0; k < xs.tail.size(); ++k) out.tail.push_back(f(Index(k + 1), xs.tail[k]));
    return out;
  }
};
template <>
struct FoldableWithIndex<NonEmptyF> : FoldableWithIndexDefaults<NonEmptyF> {
  template <class Fn, class B, class A>
  static B ifoldr(Fn&& f, B z, const NonEmpty<A>& xs) {
    // The tail is folded from its end and the head comes last, with index 0. There is no empty
    // case, so f runs at least once.
    for (std::size_t k = xs.tail.size(); k-- > 0;) z = f(std::int64_t(k + 1), xs.tail[k], std::move(z));
    return f(std::int64_t(0), xs.head, std::move(z));
  }
};
template <>
struct TraversableWithIndex<NonEmptyF> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const NonEmpty<A>& xs) {
    using B = ArgOf<std::invoke_result_t<Fn&, std::int64_t, const A&>>;
    // Traverses as a plain list, then rebuilds the NonEmpty inside G. The input has a head and a
    // traversal keeps the length, so fromVector receives at least one element.
    return Functor<G>::fmap([](const std::vector<B>& v) { return detail::fromVector(std::vector<B>(v)); },
                            itraverseListOff(0, f, xs.toVector()));
  }
};

// ---- optional values and Identity: the unit index; pairs: the first component ----------------------------

template <>
struct FunctorWithIndex<MaybeF> {
  using Index = Unit;
  template <class Fn, class A>
  static auto imap(Fn&& f, const std::optional<A>& x) {
    // The index is always `unit`, since an optional has a single position and nothing to tell
    // apart.
    return Functor<MaybeF>::fmap([&f](const A& a) { return f(unit, a); }, x);
  }
};
template <>
struct FoldableWithIndex<MaybeF> : FoldableWithIndexDefaults<MaybeF> {
  template <class Fn, class B, class A>
  static B ifoldr(Fn&& f, B z, const std::optional<A>& x) {
    // An empty optional returns z untouched and f is not called. The cast to B gives both branches
    // of the conditional one type.
    return x ? B(f(unit, *x, std::move(z))) : z;
  }
};
template <>
struct TraversableWithIndex<MaybeF> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const std::optional<A>& x) {
    return Traversable<MaybeF>::template traverse<G>([&f](const A& a) { return f(unit, a); }, x);
  }
};
template <>
struct FunctorWithIndex<IdentityF> {
  using Index = Unit;
  template <class Fn, class A>
  static auto imap(Fn&& f, const Identity<A>& x) {
    return Identity<std::decay_t<std::invoke_result_t<Fn&, const Unit&, const A&>>>{f(unit, x.runIdentity)};
  }
};
template <>
struct FoldableWithIndex<IdentityF> : FoldableWithIndexDefaults<IdentityF> {
  template <class Fn, class B, class A>
  static B ifoldr(Fn&& f, B z, const Identity<A>& x) {
    return f(unit, x.runIdentity, std::move(z));
  }
};
template <>
struct TraversableWithIndex<IdentityF> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const Identity<A>& x) {
    return Traversable<IdentityF>::template traverse<G>([&f](const A& a) { return f(unit, a); }, x);
  }
};
template <class X>
struct FunctorWithIndex<PairF<X>> {
  using Index = X;
  template <class Fn, class A>
  static auto imap(Fn&& f, const std::pair<X, A>& p) {
    // The first component is both the index given to f and part of the result, where it is copied
    // unchanged.
    return std::pair<X, std::decay_t<std::invoke_result_t<Fn&, const X&, const A&>>>(p.first, f(p.first, p.second));
  }
};
template <class X>
struct FoldableWithIndex<PairF<X>> : FoldableWithIndexDefaults<PairF<X>> {
  template <class Fn, class B, class A>
  static B ifoldr(Fn&& f, B z, const std::pair<X, A>& p) {
    return f(p.first, p.second, std::move(z));
  }
};
template <class X>
struct TraversableWithIndex<PairF<X>> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const std::pair<X, A>& p) {
    // The plain pair traversal passes only the second component, so the lambda holds p by
    // reference to supply the first as index.
    return Traversable<PairF<X>>::template traverse<G>([&f, &p](const A& a) { return f(p.first, a); }, p);
  }
};

}  // namespace platform
