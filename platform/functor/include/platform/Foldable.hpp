// platform/Foldable.hpp — Foldable, Bifoldable and Traversable, with their
// instances for optional values, Either, lists, NonEmpty, identity and constant.
//
// An instance of Foldable gives `foldr` (a right fold whose step receives an
// element and the fold of everything after it) or `foldMap`; the mixin
// `FoldableDefaults<F>` gives every other method of the class record, in its
// order: fold, foldMap, foldMap_, foldr, foldr_, foldl, foldl_, foldr1, foldl1,
// toList, null, length, elem, maximum, minimum, sum, product. An instance must
// define at least one of foldr and foldMap (each default calls the other).
//
//   platform::foldr([](int x, std::string acc) { return acc + char('0' + x); }, std::string(),
//                   std::vector<int>{1, 2, 3});                       // "321"
//   platform::maximum(std::vector<int>{});                            // throws "maximum: empty structure"
//   platform::traverse([](int x) { return half(x); }, xs);            // optional<vector<int>>
//
// C++ folds are strict: a step is called for every element even where its
// result no longer depends on the rest (`elem`, `null`). `maximum` keeps the
// value held so far when it is >= the next one (so the first of equal
// maxima), `minimum` when it is <= the next one.
//
// `traverse(f, t)` finds the applicative from f's result type. Over a monad
// the list traversal runs through the monad's loop, in constant stack for any
// length; over an applicative that is no monad it combines with liftA2 from
// the left. Effects run in element order.
//
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Classes.hpp>
#include <platform/Node.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

/// The error texts of the folds without a start value on an empty structure.
inline constexpr const char* kFoldr1Empty = "foldr1: empty structure";
inline constexpr const char* kFoldl1Empty = "foldl1: empty structure";
inline constexpr const char* kMaximumEmpty = "maximum: empty structure";
inline constexpr const char* kMinimumEmpty = "minimum: empty structure";

namespace detail {
/// Throws platform::Error with `text` and no call site.
[[noreturn]] PLATFORM_FUNCTOR_API void raiseEmpty(const char* text);
}  // namespace detail

template <class F, class = void>
struct Foldable;
template <class F, class = void>
struct Traversable;
template <class P, class = void>
struct Bifoldable;

template <class F>
concept IsFoldable = requires(const Ap<F, detail::ProbeA>& t, detail::ProbeB (*step)(const detail::ProbeA&,
                                                                                     detail::ProbeB)) {
  { Foldable<F>::foldr(step, detail::ProbeB{}, t) } -> std::same_as<detail::ProbeB>;
  { Foldable<F>::toList(t) } -> std::same_as<std::vector<detail::ProbeA>>;
  { Foldable<F>::length(t) } -> std::same_as<std::int64_t>;
};
template <class F>
concept IsTraversable =
    IsFunctor<F> && IsFoldable<F> &&
    requires(const Ap<F, detail::ProbeA>& t, std::optional<detail::ProbeB> (*f)(const detail::ProbeA&)) {
      { Traversable<F>::template traverse<MaybeF>(f, t) } -> std::same_as<std::optional<Ap<F, detail::ProbeB>>>;
    };

namespace detail {
/// Functions from a type to itself under composition: foldr from foldMap.
/// A composition is a shared tree of the functions; applying it walks the
/// tree with a work list (the rightmost function first), so a fold of any
/// length runs in constant stack, and the tree is freed iteratively.
template <class B>
struct Endo {
  struct Part : Node {
    std::function<B(B)> fn;          // a leaf, or
    Ref<const Part> outer, inner;    // outer after inner
  };
  Ref<const Part> part;  // null: the identity

  static Endo of(std::function<B(B)> f) {
    auto p = makeRef<Part>();
    p->fn = std::move(f);
    return {Ref<const Part>(std::move(p))};
  }
  B appEndo(B b) const {
    std::vector<const Part*> todo;
    if (part) todo.push_back(part.get());
    while (!todo.empty()) {
      const Part* p = todo.back();
      todo.pop_back();
      if (p->fn) {
        b = p->fn(std::move(b));
      } else {
        todo.push_back(p->outer.get());
        todo.push_back(p->inner.get());
      }
    }
    return b;
  }
};
}  // namespace detail
template <class B>
struct Semigroup<detail::Endo<B>> : SemigroupDefaults<detail::Endo<B>> {
  static detail::Endo<B> combine(const detail::Endo<B>& f, const detail::Endo<B>& g) {
    if (!f.part) return g;
    if (!g.part) return f;
    auto p = makeRef<typename detail::Endo<B>::Part>();
    p->outer = f.part;
    p->inner = g.part;
    return {Ref<const typename detail::Endo<B>::Part>(std::move(p))};
  }
};
template <class B>
struct Monoid<detail::Endo<B>> : MonoidDefaults<detail::Endo<B>> {
  static detail::Endo<B> mempty() { return {}; }
};

template <class F>
struct FoldableDefaults {
  using Self = Foldable<F>;

  template <class T>
  static auto fold(const T& t) {
    return Self::foldMap([](const auto& m) { return m; }, t);
  }
  /// f of each element, combined grouped to the right, mempty at the end.
  /// Values that may grow (not trivially copyable, not regrouped freely) are
  /// kept, f called in foldr's order as ever, and handed to mconcat, which
  /// groups the same way and builds a concatenation in one pass.
  template <class Fn, class T>
  static auto foldMap(Fn&& f, const T& t) {
    using M = std::decay_t<std::invoke_result_t<Fn&, const ArgOf<T>&>>;
    if constexpr (std::is_trivially_copyable_v<M> || AssociatesExactly<M>) {
      return Self::foldr([&f](const ArgOf<T>& a, M acc) { return Semigroup<M>::combine(f(a), acc); },
                         Monoid<M>::mempty(), t);
    } else {
      std::vector<M> ms = Self::foldr(
          [&f](const ArgOf<T>& a, std::vector<M> acc) {
            acc.push_back(f(a));
            return acc;
          },
          std::vector<M>{}, t);
      std::reverse(ms.begin(), ms.end());
      return Monoid<M>::mconcat(ms);
    }
  }
  /// foldMap from the left, each step finished before the next.
  template <class Fn, class T>
  static auto foldMap_(Fn&& f, const T& t) {
    using M = std::decay_t<std::invoke_result_t<Fn&, const ArgOf<T>&>>;
    return Self::foldl_([&f](M acc, const ArgOf<T>& a) { return Semigroup<M>::combine(acc, f(a)); },
                        Monoid<M>::mempty(), t);
  }
  template <class Fn, class B, class T>
  static B foldr(Fn&& f, B z, const T& t) {
    using A = ArgOf<T>;
    detail::Endo<B> e =
        Self::foldMap([&f](const A& a) { return detail::Endo<B>::of([&f, a](B b) { return f(a, std::move(b)); }); }, t);
    return e.appEndo(std::move(z));
  }
  template <class Fn, class B, class T>
  static B foldr_(Fn&& f, B z, const T& t) {
    return Self::foldr(std::forward<Fn>(f), std::move(z), t);
  }
  template <class Fn, class B, class T>
  static B foldl(Fn&& f, B z, const T& t) {
    for (const auto& a : Self::toList(t)) z = f(std::move(z), a);
    return z;
  }
  template <class Fn, class B, class T>
  static B foldl_(Fn&& f, B z, const T& t) {
    return Self::foldl(std::forward<Fn>(f), std::move(z), t);
  }
  template <class Fn, class T>
  static ArgOf<T> foldr1(Fn&& f, const T& t) {
    std::vector<ArgOf<T>> xs = Self::toList(t);
    if (xs.empty()) detail::raiseEmpty(kFoldr1Empty);
    ArgOf<T> acc = std::move(xs.back());
    for (std::size_t i = xs.size() - 1; i-- > 0;) acc = f(xs[i], std::move(acc));
    return acc;
  }
  template <class Fn, class T>
  static ArgOf<T> foldl1(Fn&& f, const T& t) {
    std::vector<ArgOf<T>> xs = Self::toList(t);
    if (xs.empty()) detail::raiseEmpty(kFoldl1Empty);
    ArgOf<T> acc = std::move(xs.front());
    for (std::size_t i = 1; i < xs.size(); ++i) acc = f(std::move(acc), xs[i]);
    return acc;
  }
  template <class T>
  static std::vector<ArgOf<T>> toList(const T& t) {
    std::vector<ArgOf<T>> out = Self::foldr(
        [](const ArgOf<T>& a, std::vector<ArgOf<T>> acc) {
          acc.push_back(a);
          return acc;
        },
        std::vector<ArgOf<T>>{}, t);
    std::reverse(out.begin(), out.end());
    return out;
  }
  template <class T>
  static bool null(const T& t) {
    return Self::foldr([](const ArgOf<T>&, bool) { return false; }, true, t);
  }
  template <class T>
  static std::int64_t length(const T& t) {
    return Self::foldl_([](std::int64_t n, const ArgOf<T>&) { return n + 1; }, std::int64_t{0}, t);
  }
  template <class X, class T>
  static bool elem(const X& x, const T& t) {
    return Self::foldr([&x](const ArgOf<T>& a, bool found) { return found || x == a; }, false, t);
  }
  template <class T>
  static ArgOf<T> maximum(const T& t) {
    std::vector<ArgOf<T>> xs = Self::toList(t);
    if (xs.empty()) detail::raiseEmpty(kMaximumEmpty);
    std::size_t held = 0;
    for (std::size_t i = 1; i < xs.size(); ++i)
      if (!(xs[held] >= xs[i])) held = i;
    return std::move(xs[held]);
  }
  template <class T>
  static ArgOf<T> minimum(const T& t) {
    std::vector<ArgOf<T>> xs = Self::toList(t);
    if (xs.empty()) detail::raiseEmpty(kMinimumEmpty);
    std::size_t held = 0;
    for (std::size_t i = 1; i < xs.size(); ++i)
      if (!(xs[held] <= xs[i])) held = i;
    return std::move(xs[held]);
  }
  template <class T>
  static ArgOf<T> sum(const T& t) {
    using A = ArgOf<T>;
    return Self::foldl_([](A acc, const A& a) { return A(acc + a); }, A(0), t);
  }
  template <class T>
  static ArgOf<T> product(const T& t) {
    using A = ArgOf<T>;
    return Self::foldl_([](A acc, const A& a) { return A(acc * a); }, A(1), t);
  }
};

// ---- free functions ---------------------------------------------------------------


template <class T>
  requires IsFoldable<TyCon<T>>
auto fold(const T& t) {
  return Foldable<TyCon<T>>::fold(t);
}
template <class Fn, class T>
  requires IsFoldable<TyCon<T>>
auto foldMap(Fn&& f, const T& t) {
  return Foldable<TyCon<T>>::foldMap(std::forward<Fn>(f), t);
}
template <class Fn, class T>
  requires IsFoldable<TyCon<T>>
auto foldMap_(Fn&& f, const T& t) {
  return Foldable<TyCon<T>>::foldMap_(std::forward<Fn>(f), t);
}
template <class Fn, class B, class T>
  requires IsFoldable<TyCon<T>>
B foldr(Fn&& f, B z, const T& t) {
  return Foldable<TyCon<T>>::foldr(std::forward<Fn>(f), std::move(z), t);
}
template <class Fn, class B, class T>
  requires IsFoldable<TyCon<T>>
B foldr_(Fn&& f, B z, const T& t) {
  return Foldable<TyCon<T>>::foldr_(std::forward<Fn>(f), std::move(z), t);
}
template <class Fn, class B, class T>
  requires IsFoldable<TyCon<T>>
B foldl(Fn&& f, B z, const T& t) {
  return Foldable<TyCon<T>>::foldl(std::forward<Fn>(f), std::move(z), t);
}
template <class Fn, class B, class T>
  requires IsFoldable<TyCon<T>>
B foldl_(Fn&& f, B z, const T& t) {
  return Foldable<TyCon<T>>::foldl_(std::forward<Fn>(f), std::move(z), t);
}
template <class Fn, class T>
  requires IsFoldable<TyCon<T>>
auto foldr1(Fn&& f, const T& t) {
  return Foldable<TyCon<T>>::foldr1(std::forward<Fn>(f), t);
}
template <class Fn, class T>
  requires IsFoldable<TyCon<T>>
auto foldl1(Fn&& f, const T& t) {
  return Foldable<TyCon<T>>::foldl1(std::forward<Fn>(f), t);
}
template <class T>
  requires IsFoldable<TyCon<T>>
auto toList(const T& t) {
  return Foldable<TyCon<T>>::toList(t);
}
template <class T>
  requires IsFoldable<TyCon<T>>
bool null(const T& t) {
  return Foldable<TyCon<T>>::null(t);
}
template <class T>
  requires IsFoldable<TyCon<T>>
std::int64_t length(const T& t) {
  return Foldable<TyCon<T>>::length(t);
}
template <class X, class T>
  requires IsFoldable<TyCon<T>>
bool elem(const X& x, const T& t) {
  return Foldable<TyCon<T>>::elem(x, t);
}
template <class T>
  requires IsFoldable<TyCon<T>>
auto maximum(const T& t) {
  return Foldable<TyCon<T>>::maximum(t);
}
template <class T>
  requires IsFoldable<TyCon<T>>
auto minimum(const T& t) {
  return Foldable<TyCon<T>>::minimum(t);
}
template <class T>
  requires IsFoldable<TyCon<T>>
auto sum(const T& t) {
  return Foldable<TyCon<T>>::sum(t);
}
template <class T>
  requires IsFoldable<TyCon<T>>
auto product(const T& t) {
  return Foldable<TyCon<T>>::product(t);
}

// ---- Foldable instances --------------------------------------------------------------

template <>
struct Foldable<ListF> : FoldableDefaults<ListF> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const std::vector<A>& xs) {
    for (std::size_t i = xs.size(); i-- > 0;) z = f(xs[i], std::move(z));
    return z;
  }
  template <class Fn, class B, class A>
  static B foldl(Fn&& f, B z, const std::vector<A>& xs) {
    for (const A& x : xs) z = f(std::move(z), x);
    return z;
  }
  template <class A>
  static std::vector<A> toList(const std::vector<A>& xs) {
    return xs;
  }
  template <class A>
  static std::int64_t length(const std::vector<A>& xs) {
    return static_cast<std::int64_t>(xs.size());
  }
};
template <>
struct Foldable<NonEmptyF> : FoldableDefaults<NonEmptyF> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const NonEmpty<A>& xs) {
    for (std::size_t i = xs.tail.size(); i-- > 0;) z = f(xs.tail[i], std::move(z));
    return f(xs.head, std::move(z));
  }
  template <class A>
  static std::vector<A> toList(const NonEmpty<A>& xs) {
    return xs.toVector();
  }
};
template <>
struct Foldable<MaybeF> : FoldableDefaults<MaybeF> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const std::optional<A>& x) {
    return x ? B(f(*x, std::move(z))) : z;
  }
};
template <class E>
struct Foldable<EitherF<E>> : FoldableDefaults<EitherF<E>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Either<E, A>& x) {
    return x.isRight() ? B(f(x.right(), std::move(z))) : z;
  }
};
template <>
struct Foldable<IdentityF> : FoldableDefaults<IdentityF> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Identity<A>& x) {
    return f(x.runIdentity, std::move(z));
  }
};
template <class C>
struct Foldable<ConstF<C>> : FoldableDefaults<ConstF<C>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&&, B z, const Const<C, A>&) {
    return z;
  }
};

// ---- Bifoldable ------------------------------------------------------------------------

/// Two-argument constructors back to their tags.
template <class T>
struct TyCon2Of;
template <class A, class B>
struct TyCon2Of<Either<A, B>> {
  using type = EitherF2;
  using first = A;
  using second = B;
};
template <class A, class B>
struct TyCon2Of<std::pair<A, B>> {
  using type = PairF2;
  using first = A;
  using second = B;
};
template <class X>
using TyCon2 = typename TyCon2Of<std::remove_cvref_t<X>>::type;

template <class P>
concept IsBifoldable = requires(const typename P::template ap2<detail::ProbeA, detail::ProbeB>& p,
                                detail::ProbeB (*f)(const detail::ProbeA&, detail::ProbeB),
                                detail::ProbeB (*g)(const detail::ProbeB&, detail::ProbeB)) {
  { Bifoldable<P>::bifoldr(f, g, detail::ProbeB{}, p) } -> std::same_as<detail::ProbeB>;
};

/// An instance gives bifoldr or bifoldMap (each default calls the other);
/// the rest of the record (bifold, bifoldMap, bifoldr, bifoldl) follows.
template <class P>
struct BifoldableDefaults {
  using Self = Bifoldable<P>;
  /// bifoldMap into function composition, applied to z.
  template <class Fn, class Gn, class C, class T>
  static C bifoldr(Fn&& f, Gn&& g, C z, const T& p) {
    using E = detail::Endo<C>;
    E e = Self::bifoldMap(
        [&f](const auto& a) { return E::of([&f, a](C c) { return C(f(a, std::move(c))); }); },
        [&g](const auto& b) { return E::of([&g, b](C c) { return C(g(b, std::move(c))); }); }, p);
    return e.appEndo(std::move(z));
  }
  template <class T>
  static auto bifold(const T& p) {
    auto id = [](const auto& m) { return m; };
    return Self::bifoldMap(id, id, p);
  }
  template <class Fn, class Gn, class T>
  static auto bifoldMap(Fn&& f, Gn&& g, const T& p) {
    using A = typename TyCon2Of<T>::first;
    using M = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return Self::bifoldr([&f](const auto& a, M acc) { return Semigroup<M>::combine(f(a), acc); },
                         [&g](const auto& b, M acc) { return Semigroup<M>::combine(g(b), acc); },
                         Monoid<M>::mempty(), p);
  }
  /// Left fold: f on first components, g on second ones, in order.
  template <class Fn, class Gn, class C, class T>
  static C bifoldl(Fn&& f, Gn&& g, C z, const T& p) {
    using A = typename TyCon2Of<T>::first;
    using B = typename TyCon2Of<T>::second;
    using Item = Either<A, B>;
    std::vector<Item> items = Self::bifoldr(
        [](const A& a, std::vector<Item> acc) {
          acc.push_back(Item(Left(a)));
          return acc;
        },
        [](const B& b, std::vector<Item> acc) {
          acc.push_back(Item(Right(b)));
          return acc;
        },
        std::vector<Item>{}, p);
    for (std::size_t i = items.size(); i-- > 0;)
      z = items[i].isLeft() ? C(f(std::move(z), items[i].left())) : C(g(std::move(z), items[i].right()));
    return z;
  }
};
template <>
struct Bifoldable<EitherF2> : BifoldableDefaults<EitherF2> {
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldr(Fn&& f, Gn&& g, C z, const Either<A, B>& e) {
    return e.isLeft() ? C(f(e.left(), std::move(z))) : C(g(e.right(), std::move(z)));
  }
};
template <>
struct Bifoldable<PairF2> : BifoldableDefaults<PairF2> {
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldr(Fn&& f, Gn&& g, C z, const std::pair<A, B>& p) {
    return f(p.first, g(p.second, std::move(z)));
  }
};

template <class T>
  requires IsBifoldable<TyCon2<T>>
auto bifold(const T& p) {
  return Bifoldable<TyCon2<T>>::bifold(p);
}
template <class Fn, class Gn, class T>
  requires IsBifoldable<TyCon2<T>>
auto bifoldMap(Fn&& f, Gn&& g, const T& p) {
  return Bifoldable<TyCon2<T>>::bifoldMap(f, g, p);
}
template <class Fn, class Gn, class C, class T>
  requires IsBifoldable<TyCon2<T>>
C bifoldr(Fn&& f, Gn&& g, C z, const T& p) {
  return Bifoldable<TyCon2<T>>::bifoldr(f, g, std::move(z), p);
}
template <class Fn, class Gn, class C, class T>
  requires IsBifoldable<TyCon2<T>>
C bifoldl(Fn&& f, Gn&& g, C z, const T& p) {
  return Bifoldable<TyCon2<T>>::bifoldl(f, g, std::move(z), p);
}

// ---- Traversable -------------------------------------------------------------------------

/// An instance gives traverse<G>(f, t); sequenceA, mapM and sequence follow.
template <class F>
struct TraversableDefaults {
  template <class T>
  static auto sequenceA(const T& t) {
    using G = TyCon<ArgOf<T>>;
    return Traversable<F>::template traverse<G>([](const auto& g) { return g; }, t);
  }
  template <class G, class Fn, class T>
  static auto mapM(Fn&& f, const T& t) {
    return Traversable<F>::template traverse<G>(std::forward<Fn>(f), t);
  }
  template <class T>
  static auto sequence(const T& t) {
    return sequenceA(t);
  }
};

namespace detail {
/// The traversal's accumulator: a shared reversed list (freed iteratively).
template <class B>
struct Cons : Node {
  Cons(B h, Ref<const Cons> t) : head(std::move(h)), tail(std::move(t)) {}
  B head;
  Ref<const Cons> tail;
};
template <class B>
std::vector<B> consToVector(const Ref<const Cons<B>>& c, std::size_t n) {
  std::vector<B> out;
  out.reserve(n);
  for (const Cons<B>* p = c.get(); p; p = p->tail.get()) out.push_back(p->head);
  std::reverse(out.begin(), out.end());
  return out;
}

template <class G, class B, class Fn, class A>
auto traverseVector(Fn&& f, const std::vector<A>& xs) {
  if constexpr (IsMonad<G>) {
    using Acc = std::pair<std::size_t, Ref<const Cons<B>>>;
    using S = Step<Acc, std::vector<B>>;
    auto step = [f = std::decay_t<Fn>(f), xs](const Acc& acc) -> Ap<G, S> {
      const std::size_t i = acc.first;
      if (i == xs.size()) return Applicative<G>::pure(S(Right(consToVector(acc.second, i))));
      return Functor<G>::fmap(
          [i, tail = acc.second](const B& b) {
            return S(Left(Acc(i + 1, makeRef<const Cons<B>>(b, tail))));
          },
          f(xs[i]));
    };
    return Monad<G>::loop(step, Acc(0, nullptr));
  } else {
    // One liftA2 per element, left to right, as a fold would: the elements
    // so far are a shared reversed list, so each step adds one cell however
    // often G calls the function, and the last step makes the vector.
    using Acc = Ref<const Cons<B>>;
    using R = Ap<G, std::vector<B>>;
    const std::size_t n = xs.size();
    if (n == 0) return R(Applicative<G>::pure(std::vector<B>{}));
    Ap<G, Acc> acc = Applicative<G>::pure(Acc());
    for (std::size_t i = 0; i + 1 < n; ++i)
      acc = Applicative<G>::liftA2([](const Acc& t, const B& b) { return makeRef<const Cons<B>>(b, t); }, acc,
                                   f(xs[i]));
    return R(Applicative<G>::liftA2(
        [n](const Acc& t, const B& b) { return consToVector(makeRef<const Cons<B>>(b, t), n); }, acc,
        f(xs[n - 1])));
  }
}
}  // namespace detail

template <>
struct Traversable<ListF> : TraversableDefaults<ListF> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const std::vector<A>& xs) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    return detail::traverseVector<G, B>(std::forward<Fn>(f), xs);
  }
};
template <>
struct Traversable<NonEmptyF> : TraversableDefaults<NonEmptyF> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const NonEmpty<A>& xs) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    return Functor<G>::fmap([](const std::vector<B>& v) { return detail::fromVector(std::vector<B>(v)); },
                            detail::traverseVector<G, B>(std::forward<Fn>(f), xs.toVector()));
  }
};
template <>
struct Traversable<MaybeF> : TraversableDefaults<MaybeF> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const std::optional<A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    if (!x) return Applicative<G>::pure(std::optional<B>());
    return Functor<G>::fmap([](const B& b) { return std::optional<B>(b); }, f(*x));
  }
};
template <class E>
struct Traversable<EitherF<E>> : TraversableDefaults<EitherF<E>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Either<E, A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    if (x.isLeft()) return Applicative<G>::pure(Either<E, B>(Left(x.left())));
    return Functor<G>::fmap([](const B& b) { return Either<E, B>(Right(b)); }, f(x.right()));
  }
};
template <>
struct Traversable<IdentityF> : TraversableDefaults<IdentityF> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Identity<A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    return Functor<G>::fmap([](const B& b) { return Identity<B>{b}; }, f(x.runIdentity));
  }
};
template <class C>
struct Traversable<ConstF<C>> : TraversableDefaults<ConstF<C>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&&, const Const<C, A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    return Applicative<G>::pure(Const<C, B>{x.getConst});
  }
};

template <class Fn, class T>
  requires IsTraversable<TyCon<T>>
auto traverse(Fn&& f, const T& t) {
  using G = TyCon<std::invoke_result_t<Fn&, const ArgOf<T>&>>;
  return Traversable<TyCon<T>>::template traverse<G>(std::forward<Fn>(f), t);
}
template <class T>
  requires IsTraversable<TyCon<T>>
auto sequenceA(const T& t) {
  return Traversable<TyCon<T>>::sequenceA(t);
}
template <class Fn, class T>
  requires IsTraversable<TyCon<T>>
auto mapM(Fn&& f, const T& t) {
  return platform::traverse(std::forward<Fn>(f), t);
}
template <class T>
  requires IsTraversable<TyCon<T>>
auto sequence(const T& t) {
  return Traversable<TyCon<T>>::sequence(t);
}

}  // namespace platform
