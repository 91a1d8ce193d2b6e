// platform/ContainerClasses.hpp — the class instances of the containers.
//
// Tags, for the classes over type constructors of platform/Classes.hpp:
//   IntMapF    IntMap<_>      Functor (map over values), Foldable (values, ascending keys)
//   MapF<K>    Map<K, _>      Functor, Foldable
//   SetF       Set<_>         Foldable (members, ascending)
//   SeqF       Seq<_>         Functor, Foldable (elements in order)
// Semigroup and Monoid (platform/Semigroup.hpp): IntMap, Map, IntSet and Set
// combine by union, the left operand winning on a common key, with the empty
// container as unit; a repetition count of one or more gives the value
// itself and a count below one throws kStimesPositive. Seq combines by
// concatenation.
//
//   using namespace platform;
//   fmap([](int v) { return v * 2; }, intmap::singleton(-1, 4));     // fromList [(-1,8)]
//   foldr([](int v, int acc) { return v - acc; }, 0, m);             // values in key order
//   mconcat(std::vector<IntMap<char32_t>>{a, b});                    // union, a's values first
//
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Foldable.hpp>
#include <platform/IntSet.hpp>
#include <platform/Seq.hpp>
#include <platform/Set.hpp>

namespace platform {

struct IntMapF {
  template <class A>
  using ap = IntMap<A>;
};
template <class K>
struct MapF {
  template <class A>
  using ap = Map<K, A>;
};
struct SetF {
  template <class A>
  using ap = Set<A>;
};
struct SeqF {
  template <class A>
  using ap = Seq<A>;
};

template <class A>
struct TyConOf<IntMap<A>> {
  using type = IntMapF;
  using arg = A;
};
template <class K, class A>
struct TyConOf<Map<K, A>> {
  using type = MapF<K>;
  using arg = A;
};
template <class A>
struct TyConOf<Set<A>> {
  using type = SetF;
  using arg = A;
};
template <class A>
struct TyConOf<Seq<A>> {
  using type = SeqF;
  using arg = A;
};

namespace detail {
/// Foldable over a container whose namespace gives foldr, foldl and a size.
template <class F, class Ops>
struct ContainerFoldable : FoldableDefaults<F> {
  template <class Fn, class B, class T>
  static B foldr(Fn&& f, B z, const T& t) {
    return Ops::foldr(f, std::move(z), t);
  }
  template <class Fn, class B, class T>
  static B foldl(Fn&& f, B z, const T& t) {
    return Ops::foldl(f, std::move(z), t);
  }
  template <class Fn, class B, class T>
  static B foldl_(Fn&& f, B z, const T& t) {
    return Ops::foldl(f, std::move(z), t);
  }
  template <class T>
  static std::vector<ArgOf<T>> toList(const T& t) {
    auto step = [](std::vector<ArgOf<T>> acc, const ArgOf<T>& x) {
      acc.push_back(x);
      return acc;
    };
    return Ops::foldl(step, std::vector<ArgOf<T>>{}, t);
  }
  template <class T>
  static bool null(const T& t) {
    return t.empty();
  }
  template <class T>
  static std::int64_t length(const T& t) {
    return static_cast<std::int64_t>(Ops::size(t));
  }
};
struct IntMapOps {
  template <class Fn, class B, class V>
  static B foldr(Fn& f, B z, const IntMap<V>& m) {
    return intmap::foldr(f, std::move(z), m);
  }
  template <class Fn, class B, class V>
  static B foldl(Fn& f, B z, const IntMap<V>& m) {
    return intmap::foldl(f, std::move(z), m);
  }
  template <class V>
  static std::size_t size(const IntMap<V>& m) {
    return intmap::size(m);
  }
};
struct MapOps {
  template <class Fn, class B, class K, class V>
  static B foldr(Fn& f, B z, const Map<K, V>& m) {
    return ordmap::foldr(f, std::move(z), m);
  }
  template <class Fn, class B, class K, class V>
  static B foldl(Fn& f, B z, const Map<K, V>& m) {
    return ordmap::foldl(f, std::move(z), m);
  }
  template <class K, class V>
  static std::size_t size(const Map<K, V>& m) {
    return ordmap::size(m);
  }
};
struct SetOps {
  template <class Fn, class B, class T>
  static B foldr(Fn& f, B z, const Set<T>& s) {
    return ordset::foldr(f, std::move(z), s);
  }
  template <class Fn, class B, class T>
  static B foldl(Fn& f, B z, const Set<T>& s) {
    return ordset::foldl(f, std::move(z), s);
  }
  template <class T>
  static std::size_t size(const Set<T>& s) {
    return ordset::size(s);
  }
};
struct SeqOps {
  template <class Fn, class B, class T>
  static B foldr(Fn& f, B z, const Seq<T>& s) {
    return seq::foldr(f, std::move(z), s);
  }
  template <class Fn, class B, class T>
  static B foldl(Fn& f, B z, const Seq<T>& s) {
    return seq::foldl(f, std::move(z), s);
  }
  template <class T>
  static std::size_t size(const Seq<T>& s) {
    return seq::length(s);
  }
};

/// Union as a semigroup and monoid: idempotent, so repetition is the value itself.
template <class T, T (*Union)(const T&, const T&)>
struct UnionSemigroup : SemigroupDefaults<T> {
  static T combine(const T& a, const T& b) { return Union(a, b); }
  static T stimes(std::int64_t n, const T& x) {
    if (n < 1) raiseStimes(false);
    return x;
  }
};
template <class T>
struct EmptyMonoid : MonoidDefaults<T> {
  static T mempty() { return T(); }
};
}  // namespace detail

template <>
struct Functor<IntMapF> : FunctorDefaults<IntMapF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const IntMap<A>& m) {
    return intmap::map(f, m);
  }
};
template <class K>
struct Functor<MapF<K>> : FunctorDefaults<MapF<K>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Map<K, A>& m) {
    return ordmap::map(f, m);
  }
};
template <>
struct Functor<SeqF> : FunctorDefaults<SeqF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Seq<A>& s) {
    return seq::map(f, s);
  }
};

template <>
struct Foldable<IntMapF> : detail::ContainerFoldable<IntMapF, detail::IntMapOps> {};
template <class K>
struct Foldable<MapF<K>> : detail::ContainerFoldable<MapF<K>, detail::MapOps> {};
template <>
struct Foldable<SetF> : detail::ContainerFoldable<SetF, detail::SetOps> {};
template <>
struct Foldable<SeqF> : detail::ContainerFoldable<SeqF, detail::SeqOps> {};

template <class V>
struct Semigroup<IntMap<V>> : detail::UnionSemigroup<IntMap<V>, &intmap::union_<V>> {};
template <class V>
struct Monoid<IntMap<V>> : detail::EmptyMonoid<IntMap<V>> {};
template <>
struct Semigroup<IntSet> : detail::UnionSemigroup<IntSet, &intset::union_> {};
template <>
struct Monoid<IntSet> : detail::EmptyMonoid<IntSet> {};
template <class K, class V>
struct Semigroup<Map<K, V>> : detail::UnionSemigroup<Map<K, V>, &ordmap::union_<K, V>> {};
template <class K, class V>
struct Monoid<Map<K, V>> : detail::EmptyMonoid<Map<K, V>> {};
template <class T>
struct Semigroup<Set<T>> : detail::UnionSemigroup<Set<T>, &ordset::union_<T>> {};
template <class T>
struct Monoid<Set<T>> : detail::EmptyMonoid<Set<T>> {};
template <class T>
struct Semigroup<Seq<T>> : SemigroupDefaults<Seq<T>> {
  static Seq<T> combine(const Seq<T>& a, const Seq<T>& b) { return seq::append(a, b); }
};
template <class T>
struct Monoid<Seq<T>> : detail::EmptyMonoid<Seq<T>> {};

}  // namespace platform
