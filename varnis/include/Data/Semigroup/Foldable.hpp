// Data/Semigroup/Foldable.hpp — folds of non-empty structures that need
// only a semigroup, an Apply or an Alt: a fold with a separator
// (`intercalateMap1`), the effects of every element joined by `apRight`
// (`traverse1_`, `for1_`, `sequenceA1_`), choice over all elements
// (`asum1`), a monoidal fold through the Foldable (`foldMapDefault1`), and
// the generic folds (`gfold1`, `gfoldMap1`, `gtoNonEmpty`).
//
//   namespace SF = Data::Semigroup::Foldable;
//   auto one = [](int x) { return std::vector<int>{x}; };
//   SF::intercalateMap1(std::vector<int>{0}, one, platform::NonEmpty<int>{1, {2, 3}});   // 1 0 2 0 3
//   SF::traverse1_(print, xs);                                                          // IO Unit, in order
//   SF::asum1(platform::NonEmpty<std::optional<int>>{std::nullopt, {1, 2}});              // Just 1
//
// The auxiliary semigroups are wrappers of their value: `JoinWith<A>`
// (a function from a joiner to A; x <> y puts the joiner between x's and
// y's results, x j <> (j <> y j)), `Act<X>` (an action X of an Apply,
// combined by `apRight`, the left's effects first) and `Alt_<X>` (combined
// by `alt`). Their `sconcat` groups to the right. `Act` is defined again,
// as a separate type, in Data/Semigroup/Bifoldable.hpp.
//
// `intercalateMap1` gives k x1 <> (j <> (k x2 <> (j <> ... k xn))), the
// images in `toNonEmpty` order grouped to the right as the structures'
// `foldMap1` groups them: it hands the images and separators to the
// semigroup's `sconcat` (same grouping) instead of building a chain of
// `JoinWith` closures, whose application would nest once per element; so it
// runs in constant stack at any length, and in linear time for lists and
// strings.
//
// Thread-safety: all functions are pure; a `JoinWith` holds its function
// shared.
#pragma once

#include <Data/Functor/Alt.hpp>
#include <Data/Functor/Bind/Class.hpp>
#include <platform/Foldable1.hpp>
#include <platform/GenericClasses.hpp>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace Data::Semigroup::Foldable {

using platform::ArgOf;
using platform::TyCon;

/// A function from a joiner to a value (`joinee`).
template <class A>
struct JoinWith {
  std::function<A(const A&)> joinee;
};
/// An action of an Apply (`getAct`).
template <class X>
struct Act {
  X getAct;
};
/// A value of an Alt (`getAlt_`).
template <class X>
struct Alt_ {
  X getAlt_;
};

}  // namespace Data::Semigroup::Foldable

template <class A>
  requires platform::IsSemigroup<A>
struct platform::Semigroup<Data::Semigroup::Foldable::JoinWith<A>>
    : platform::SemigroupDefaults<Data::Semigroup::Foldable::JoinWith<A>> {
  using J = Data::Semigroup::Foldable::JoinWith<A>;
  static J combine(const J& x, const J& y) {
    return {[x, y](const A& j) {
      return platform::Semigroup<A>::combine(x.joinee(j), platform::Semigroup<A>::combine(j, y.joinee(j)));
    }};
  }
};
namespace Data::Semigroup::Foldable::detail {
/// The semigroup of an action wrapper T (`getAct`): both effects, the
/// left's first, keeping the right's result. Shared by both `Act` types.
template <class T>
struct ActSemigroup : platform::SemigroupDefaults<T> {
  static T combine(const T& x, const T& y) {
    using X = decltype(x.getAct);
    return {Data::Functor::Bind::Class::Apply<platform::TyCon<X>>::apRight(x.getAct, y.getAct)};
  }
  /// a1 .> (a2 .> (... .> an)). Over a pair (a writer) that is the logs'
  /// sconcat beside the last value, one pass for logs that are lists.
  static T sconcat(const platform::NonEmpty<T>& xs) {
    using X = decltype(xs.head.getAct);
    if constexpr (IsPair<X>::value) {
      using W = typename X::first_type;
      platform::NonEmpty<W> logs{xs.head.getAct.first, {}};
      logs.tail.reserve(xs.tail.size());
      for (const T& x : xs.tail) logs.tail.push_back(x.getAct.first);
      const X& last = xs.tail.empty() ? xs.head.getAct : xs.tail.back().getAct;
      return {X(platform::Semigroup<W>::sconcat(logs), last.second)};
    } else {
      return platform::SemigroupDefaults<T>::sconcat(xs);
    }
  }

 private:
  template <class X>
  struct IsPair : std::false_type {};
  template <class W, class A>
  struct IsPair<std::pair<W, A>> : std::true_type {};
};
/// The elements of a Foldable1 in order, without a copy for a NonEmpty.
template <class T, class Fn>
void forEach1(const T& t, Fn&& fn) {
  if constexpr (std::is_same_v<platform::TyCon<T>, platform::NonEmptyF>) {
    fn(t.head);
    for (const auto& x : t.tail) fn(x);
  } else {
    const auto xs = platform::Foldable1<platform::TyCon<T>>::toNonEmpty(t);
    fn(xs.head);
    for (const auto& x : xs.tail) fn(x);
  }
}
}  // namespace Data::Semigroup::Foldable::detail

template <class X>
  requires Data::Functor::Bind::Class::IsApply<platform::TyCon<X>>
struct platform::Semigroup<Data::Semigroup::Foldable::Act<X>>
    : Data::Semigroup::Foldable::detail::ActSemigroup<Data::Semigroup::Foldable::Act<X>> {};
template <class X>
  requires Data::Functor::Alt::IsAlt<platform::TyCon<X>>
struct platform::Semigroup<Data::Semigroup::Foldable::Alt_<X>>
    : platform::SemigroupDefaults<Data::Semigroup::Foldable::Alt_<X>> {
  using T = Data::Semigroup::Foldable::Alt_<X>;
  static T combine(const T& x, const T& y) { return {Data::Functor::Alt::Alt<platform::TyCon<X>>::alt(x.getAlt_, y.getAlt_)}; }
  static T sconcat(const platform::NonEmpty<T>& xs) {
    platform::NonEmpty<X> values{xs.head.getAlt_, {}};
    values.tail.reserve(xs.tail.size());
    for (const T& x : xs.tail) values.tail.push_back(x.getAlt_);
    return {Data::Functor::Alt::altConcat(values)};
  }
};

namespace Data::Semigroup::Foldable {

/// k x1 <> (j <> (k x2 <> (j <> ... <> k xn))); j unused for one element.
/// The pieces go through platform::RightFold: combined as they come where M
/// associates exactly, else handed to M's sconcat, which groups to the right
/// the same way and lets a concatenating semigroup build the result in one pass.
template <class M, class K, class T>
  requires platform::IsFoldable1<TyCon<T>>
M intercalateMap1(const M& j, K&& k, const T& t) {
  std::optional<platform::RightFold<M>> pieces;
  detail::forEach1(t, [&](const ArgOf<T>& x) {
    if (!pieces) {
      pieces.emplace(k(x));
    } else {
      pieces->add(j);
      pieces->add(k(x));
    }
  });
  return std::move(*pieces).result();
}

/// Unit <$ (k x1 .> (k x2 .> ... k xn)), through foldMap1 with Act.
template <class K, class T>
  requires platform::IsFoldable1<TyCon<T>>
auto traverse1_(K&& k, const T& t) {
  using X = std::decay_t<std::invoke_result_t<K&, const ArgOf<T>&>>;
  Act<X> all = platform::Foldable1<TyCon<T>>::foldMap1([&k](const ArgOf<T>& a) { return Act<X>{k(a)}; }, t);
  return platform::Functor<TyCon<X>>::replace(platform::Unit{}, all.getAct);
}
template <class T, class K>
auto for1_(const T& t, K&& k) {
  return traverse1_(std::forward<K>(k), t);
}
template <class T>
auto sequenceA1_(const T& t) {
  return traverse1_([](const ArgOf<T>& x) { return x; }, t);
}
/// Every element combined with `alt`, in foldMap1's order and grouping.
template <class T>
  requires platform::IsFoldable1<TyCon<T>>
ArgOf<T> asum1(const T& t) {
  using X = ArgOf<T>;
  if constexpr (std::is_same_v<TyCon<T>, platform::NonEmptyF>) return Data::Functor::Alt::altConcat(t);
  else return platform::Foldable1<TyCon<T>>::foldMap1([](const X& x) { return Alt_<X>{x}; }, t).getAlt_;
}
/// The Foldable's foldMap into k's monoid.
template <class K, class T>
  requires platform::IsFoldable1<TyCon<T>> && platform::IsMonoid<std::decay_t<std::invoke_result_t<K&, const ArgOf<T>&>>>
auto foldMapDefault1(K&& k, const T& t) {
  return platform::Foldable<TyCon<T>>::foldMap(std::forward<K>(k), t);
}

/// fold1, foldMap1 and toNonEmpty through the one-parameter view.
template <class T>
auto gfold1(const T& t) {
  using G = platform::generic::Generic1<TyCon<T>>;
  return platform::Foldable1<typename G::Rep1F>::fold1(G::from1(t));
}
template <class K, class T>
auto gfoldMap1(K&& k, const T& t) {
  using G = platform::generic::Generic1<TyCon<T>>;
  return platform::Foldable1<typename G::Rep1F>::foldMap1(std::forward<K>(k), G::from1(t));
}
template <class T>
auto gtoNonEmpty(const T& t) {
  using G = platform::generic::Generic1<TyCon<T>>;
  return platform::Foldable1<typename G::Rep1F>::toNonEmpty(G::from1(t));
}

}  // namespace Data::Semigroup::Foldable
