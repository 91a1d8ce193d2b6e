// platform/Foldable1.hpp — non-empty folds: Foldable1 over structures that
// hold at least one element, folded with a semigroup (no unit needed), and
// Bifoldable1, its two-argument counterpart.
//
// An instance of Foldable1 (a Foldable too) may give `foldMap1`; the mixin
// `Foldable1Defaults<F>` gives `fold1` (foldMap1 with the identity) and
// `toNonEmpty` through foldMap1, and, where the instance leaves it out,
// `foldMap1` itself from the Foldable's elements in order. The images are combined grouped to the right,
// x1 <> (x2 <> (... <> xn)), and f is called on the elements in order; they
// go through platform::RightFold (combined as they come where the semigroup
// associates exactly, else handed to its `sconcat`), so a fold into lists or
// strings is linear and a fold into integer sums keeps no images.
// `Bifoldable1Defaults<P>` does the same for `bifoldMap1` and `bifold1` over
// the instance's Bifoldable order.
//
//   platform::foldMap1([](int x) { return platform::Max<int>{x}; }, platform::NonEmpty<int>{3, {9, 4}});  // Max 9
//   platform::toNonEmpty(platform::Identity<int>{7});                                                     // 7 :| []
//   platform::bifoldMap1(show, show, std::pair(1, 2));                                                    // "12"
//
// Instances: NonEmpty, Identity, pairs and tuples of 3 to 7 (their last
// component); Bifoldable1 for Either, pairs, tuples and Const.
//
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Bifunctor.hpp>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

/// The error of a non-empty fold over a structure that holds no element.
inline constexpr const char* kFoldMap1Empty = "foldMap1: empty structure";

template <class F, class = void>
struct Foldable1;
template <class P, class = void>
struct Bifoldable1;

template <class F>
concept IsFoldable1 = IsFoldable<F> && requires(const Ap<F, detail::ProbeA>& t, Min<int> (*f)(const detail::ProbeA&)) {
  { Foldable1<F>::foldMap1(f, t) } -> std::same_as<Min<int>>;
  { Foldable1<F>::toNonEmpty(t) } -> std::same_as<NonEmpty<detail::ProbeA>>;
};
template <class P>
concept IsBifoldable1 =
    IsBifoldable<P> && requires(const Ap2<P, detail::ProbeA, detail::ProbeB>& p, Min<int> (*f)(const detail::ProbeA&),
                                Min<int> (*g)(const detail::ProbeB&)) {
      { Bifoldable1<P>::bifoldMap1(f, g, p) } -> std::same_as<Min<int>>;
    };

namespace detail {
[[noreturn]] PLATFORM_FUNCTOR_API void raiseEmpty(const char* text);
/// x1 <> (x2 <> (... <> xn)) over non-empty images, without recursion; a
/// structure that holds no element after all is refused with a clear error.
template <class M>
M combineRight(std::vector<M>&& ms) {
  if (ms.empty()) raiseEmpty(kFoldMap1Empty);
  RightFold<M> acc(std::move(ms.front()));
  acc.reserve(ms.size() - 1);
  for (std::size_t i = 1; i < ms.size(); ++i) acc.add(std::move(ms[i]));
  return std::move(acc).result();
}
/// The same fold of images given one at a time (f called by the caller, in
/// order); nothing given is refused as an empty structure.
template <class M>
struct RightFoldOpt {
  std::optional<RightFold<M>> acc;
  void add(M m) {
    if (acc)
      acc->add(std::move(m));
    else
      acc.emplace(std::move(m));
  }
  M result() && {
    if (!acc) raiseEmpty(kFoldMap1Empty);
    return std::move(*acc).result();
  }
};
}  // namespace detail

template <class F>
struct Foldable1Defaults {
  template <class T>
  static auto fold1(const T& t) {
    return Foldable1<F>::foldMap1([](const auto& m) { return m; }, t);
  }
  template <class Fn, class T>
  static auto foldMap1(Fn&& f, const T& t) {
    using M = std::decay_t<std::invoke_result_t<Fn&, const ArgOf<T>&>>;
    detail::RightFoldOpt<M> acc;
    for (const auto& x : Foldable<F>::toList(t)) acc.add(f(x));
    return std::move(acc).result();
  }
  /// foldMap1 into function composition, each element's function adding it:
  /// the composition runs from the last element, so the list is reversed once.
  template <class T>
  static NonEmpty<ArgOf<T>> toNonEmpty(const T& t) {
    using A = ArgOf<T>;
    using E = detail::Endo<std::vector<A>>;
    E e = Foldable1<F>::foldMap1(
        [](const A& a) {
          return E::of([a](std::vector<A> v) {
            v.push_back(a);
            return v;
          });
        },
        t);
    std::vector<A> xs = e.appEndo({});
    std::reverse(xs.begin(), xs.end());
    return detail::fromVector(std::move(xs));
  }
};

template <class P>
struct Bifoldable1Defaults {
  template <class T>
  static auto bifold1(const T& p) {
    auto id = [](const auto& m) { return m; };
    return Bifoldable1<P>::bifoldMap1(id, id, p);
  }
  /// The images in the Bifoldable order, f and g called in that order.
  template <class Fn, class Gn, class T>
  static auto bifoldMap1(Fn&& f, Gn&& g, const T& p) {
    using A = typename TyCon2Of<T>::first;
    using M = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    detail::RightFoldOpt<M> acc = Bifoldable<P>::bifoldl(
        [&f](detail::RightFoldOpt<M> sofar, const auto& a) {
          sofar.add(f(a));
          return sofar;
        },
        [&g](detail::RightFoldOpt<M> sofar, const auto& b) {
          sofar.add(g(b));
          return sofar;
        },
        detail::RightFoldOpt<M>{}, p);
    return std::move(acc).result();
  }
};

// ---- free functions --------------------------------------------------------------------------

template <class Fn, class T>
  requires IsFoldable1<TyCon<T>>
auto foldMap1(Fn&& f, const T& t) {
  return Foldable1<TyCon<T>>::foldMap1(f, t);
}
template <class T>
  requires IsFoldable1<TyCon<T>>
auto fold1(const T& t) {
  return Foldable1<TyCon<T>>::fold1(t);
}
template <class T>
  requires IsFoldable1<TyCon<T>>
auto toNonEmpty(const T& t) {
  return Foldable1<TyCon<T>>::toNonEmpty(t);
}
template <class Fn, class Gn, class T>
  requires IsBifoldable1<TyCon2<T>>
auto bifoldMap1(Fn&& f, Gn&& g, const T& p) {
  return Bifoldable1<TyCon2<T>>::bifoldMap1(f, g, p);
}
template <class T>
  requires IsBifoldable1<TyCon2<T>>
auto bifold1(const T& p) {
  return Bifoldable1<TyCon2<T>>::bifold1(p);
}

// ---- instances ---------------------------------------------------------------------------------

template <>
struct Foldable1<NonEmptyF> : Foldable1Defaults<NonEmptyF> {
  template <class Fn, class A>
  static auto foldMap1(Fn&& f, const NonEmpty<A>& xs) {
    using M = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    RightFold<M> acc(f(xs.head));
    acc.reserve(xs.tail.size());
    for (const A& x : xs.tail) acc.add(f(x));
    return std::move(acc).result();
  }
  template <class A>
  static NonEmpty<A> toNonEmpty(const NonEmpty<A>& xs) {
    return xs;
  }
};
template <>
struct Foldable1<IdentityF> : Foldable1Defaults<IdentityF> {
  template <class Fn, class A>
  static auto foldMap1(Fn&& f, const Identity<A>& x) {
    return f(x.runIdentity);
  }
};
template <class X>
struct Foldable1<PairF<X>> : Foldable1Defaults<PairF<X>> {
  template <class Fn, class B>
  static auto foldMap1(Fn&& f, const std::pair<X, B>& p) {
    return f(p.second);
  }
};
template <class... L>
struct Foldable1<TupleF<L...>> : Foldable1Defaults<TupleF<L...>> {
  template <class Fn, class B>
  static auto foldMap1(Fn&& f, const std::tuple<L..., B>& t) {
    return f(std::get<sizeof...(L)>(t));
  }
};

template <>
struct Bifoldable1<EitherF2> : Bifoldable1Defaults<EitherF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap1(Fn&& f, Gn&& g, const Either<A, B>& e) {
    return e.isLeft() ? f(e.left()) : g(e.right());
  }
};
template <>
struct Bifoldable1<PairF2> : Bifoldable1Defaults<PairF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap1(Fn&& f, Gn&& g, const std::pair<A, B>& p) {
    auto a = f(p.first);
    return Semigroup<decltype(a)>::combine(a, g(p.second));
  }
};
template <class... L>
struct Bifoldable1<TupleF2<L...>> : Bifoldable1Defaults<TupleF2<L...>> {};
template <>
struct Bifoldable1<ConstF2> : Bifoldable1Defaults<ConstF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap1(Fn&& f, Gn&&, const Const<A, B>& c) {
    return f(c.getConst);
  }
};

}  // namespace platform
