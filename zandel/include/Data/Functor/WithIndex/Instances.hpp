// Data/Functor/WithIndex/Instances.hpp — the indexed classes (imap, the
// indexed folds, itraverse) of tagged values, one-element tuples and hash
// maps.
//
// `platform::Tagged<S, A>` and `platform::Solo<A>` are indexed by `Unit`
// (their one element); `HashMap<K, V>` by the key. The boxed vector's
// instances (index from 0) are the platform's own (platform/Vector.hpp)
// and are used as they are.
//
//   using Data::HashMap::Internal::HashMap;
//   platform::imap([](platform::Unit, int x) { return x + 1; }, platform::Tagged<char, int>{1});   // Tagged 2
//   platform::ifoldr([](const std::string& k, int, std::vector<std::string> r) { r.insert(r.begin(), k); return r; },
//                    std::vector<std::string>{}, m);    // the keys in map order
//   platform::itraverse([](const std::string&, int v) { return std::optional<int>(v); }, m);   // Just m, same shape
//
// Map order: depth first from the root; a branch's children from array
// position 0 up, a collision node's entries from position 0 up. Every fold
// and the traversal visit the entries in that order. `itraverse` rebuilds
// the trie with the same bitmaps, hashes, keys and child positions, each
// node's children or entries written into a fresh array in position order.
//
// Thread-safety: all functions are pure.
#pragma once

#include <zandel/export.hpp>

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Array.hpp>

#include <platform/Classes.hpp>
#include <platform/Error.hpp>
#include <platform/Foldable.hpp>
#include <platform/Semigroup.hpp>
#include <platform/Vector.hpp>
#include <platform/WithIndex.hpp>
#include <platform/Wrappers.hpp>

#include <cstddef>
#include <span>
#include <vector>

namespace Data::Functor::WithIndex::Instances::detail {

/// The traversal's array builder was handed fewer or more elements than
/// slots (an internal fault, never a read of an unfilled slot).
[[noreturn]] ZANDEL_API void unfilledSlots(std::size_t filled, std::size_t n);

namespace HM = ::Data::HashMap::Internal;

/// The entries of m in map order, f(key, value) each: hollin's record
/// walk, which reads a branch's inline leaves in runs.
template <class K, class V, class Fn>
void walk(const HM::HashMap<K, V>& m, Fn& f) {
  HM::detail::forEachRecord(m, [&f](const HM::L<K, V>& r) { f(r.key, r.value); });
}

/// go c0 <> (go c1 <> (... <> mempty)).
template <class M, class K, class V, class Fn>
M foldMapNode(const HM::HashMap<K, V>& m, Fn& f, const M& empty) {
  auto right = [&](auto&& items, auto&& one) {
    M acc = empty;
    for (std::size_t i = items.size(); i-- > 0;) acc = platform::Semigroup<M>::combine(one(items[i]), acc);
    return acc;
  };
  switch (m.kind()) {
    case HM::Kind::Empty:
      return empty;
    case HM::Kind::Leaf:
      return f(m.leaf().key, m.leaf().value);
    case HM::Kind::BitmapIndexed:
    case HM::Kind::Full:
      return right(m.children(), [&](const HM::HashMap<K, V>& c) { return foldMapNode<M>(c, f, empty); });
    case HM::Kind::Collision:
      return right(m.records(), [&](const HM::L<K, V>& r) { return M(f(r.key, r.value)); });
  }
  return empty;
}

/// The elements' actions in position order, their results written into a
/// fresh array of the same length (xs: a span of records or a branch's
/// children). The results so far are gathered by the platform's list
/// traversal, one step per element, so a collision node of many entries
/// costs linear time, not a copy of the results so far per entry.
template <class G, class E, class Xs, class Act>
platform::Ap<G, HM::Array::Array<E>> traverseArray(const Xs& xs, const Act& act) {
  using X = std::decay_t<decltype(*std::begin(xs))>;
  const std::size_t n = xs.size();
  return platform::Functor<G>::fmap(
      [n](const std::vector<E>& items) {
        if (items.size() != n) unfilledSlots(items.size(), n);
        // a fresh array of n filler slots, written from position 0 up
        return HM::Array::fromList<E>(std::int64_t(n), std::vector<HM::Array::Elem<E>>(items.begin(), items.end()));
      },
      platform::Traversable<platform::ListF>::template traverse<G>(act, std::vector<X>(xs.begin(), xs.end())));
}

template <class G, class K, class V, class W, class Fn>
struct Rebuild {
  using Out = HM::HashMap<K, W>;
  const Fn& f;
  platform::Ap<G, Out> empty;
  platform::Ap<G, Out> operator()(const HM::HashMap<K, V>& m) const {
    switch (m.kind()) {
      case HM::Kind::Empty:
        return empty;
      case HM::Kind::Leaf: {
        auto h = m.hash();
        K k = m.leaf().key;
        return platform::Functor<G>::fmap([h, k](const W& w) { return Out::Leaf(h, HM::L<K, W>{k, w}); },
                                          f(m.leaf().key, m.leaf().value));
      }
      case HM::Kind::BitmapIndexed: {
        auto b = m.bitmap();
        return platform::Functor<G>::fmap([b](const HM::Array::Array<Out>& a) { return Out::BitmapIndexed(b, a); },
                                          traverseArray<G, Out>(m.children(), *this));
      }
      case HM::Kind::Full:
        return platform::Functor<G>::fmap([](const HM::Array::Array<Out>& a) { return Out::Full(a); },
                                          traverseArray<G, Out>(m.children(), *this));
      case HM::Kind::Collision: {
        auto h = m.hash();
        auto entry = [this](const HM::L<K, V>& r) {
          K k = r.key;
          return platform::Functor<G>::fmap([k](const W& w) { return HM::L<K, W>{k, w}; }, f(r.key, r.value));
        };
        return platform::Functor<G>::fmap(
            [h](const HM::Array::Array<HM::L<K, W>>& a) { return Out::Collision(h, a); },
            traverseArray<G, HM::L<K, W>>(m.records(), entry));
      }
    }
    return empty;
  }
};

}  // namespace Data::Functor::WithIndex::Instances::detail

namespace platform {

// ---- tagged values and one-element tuples: index Unit -----------------------------------------------

namespace detail {
/// The indexed classes of a one-field wrapper W from its field and its
/// rewrapping.
template <class Tag, class Field, class Wrap>
struct OneFieldWithIndex {
  using Index = Unit;
  template <class Fn, class T>
  static auto imap(Fn&& f, const T& t) {
    return Wrap{}(f(unit, Field{}(t)));
  }
  template <class Fn, class T>
  static auto ifoldMap(Fn&& f, const T& t) {
    return f(unit, Field{}(t));
  }
  template <class Fn, class B, class T>
  static B ifoldr(Fn&& f, B z, const T& t) {
    return f(unit, Field{}(t), std::move(z));
  }
  template <class Fn, class B, class T>
  static B ifoldl(Fn&& f, B z, const T& t) {
    return f(unit, std::move(z), Field{}(t));
  }
  template <class Fn, class B, class T>
  static B ifoldr_(Fn&& f, B z, const T& t) {
    return ifoldr(f, std::move(z), t);
  }
  template <class Fn, class B, class T>
  static B ifoldl_(Fn&& f, B z, const T& t) {
    return ifoldl(f, std::move(z), t);
  }
  template <class G, class Fn, class T>
  static auto itraverse(Fn&& f, const T& t) {
    return Functor<G>::fmap([](const auto& b) { return Wrap{}(b); }, f(unit, Field{}(t)));
  }
};
template <class S>
struct TaggedField {
  template <class B>
  const B& operator()(const Tagged<S, B>& t) const {
    return t.unTagged;
  }
};
template <class S>
struct TaggedWrap {
  template <class B>
  Tagged<S, B> operator()(B b) const {
    return Tagged<S, B>{std::move(b)};
  }
};
struct SoloField {
  template <class B>
  const B& operator()(const Solo<B>& t) const {
    return t.getSolo;
  }
};
struct SoloWrap {
  template <class B>
  Solo<B> operator()(B b) const {
    return Solo<B>{std::move(b)};
  }
};
template <class S>
using TaggedWithIndex = OneFieldWithIndex<TaggedF<S>, TaggedField<S>, TaggedWrap<S>>;
using SoloWithIndex = OneFieldWithIndex<NewtypeF<Solo>, SoloField, SoloWrap>;
}  // namespace detail

template <class S>
struct FunctorWithIndex<TaggedF<S>> : detail::TaggedWithIndex<S> {};
template <class S>
struct FoldableWithIndex<TaggedF<S>> : detail::TaggedWithIndex<S> {};
template <class S>
struct TraversableWithIndex<TaggedF<S>> : detail::TaggedWithIndex<S> {};
template <>
struct FunctorWithIndex<NewtypeF<Solo>> : detail::SoloWithIndex {};
template <>
struct FoldableWithIndex<NewtypeF<Solo>> : detail::SoloWithIndex {};
template <>
struct TraversableWithIndex<NewtypeF<Solo>> : detail::SoloWithIndex {};

// ---- hash maps: index the key, map order -------------------------------------------------------------

template <class K>
struct FunctorWithIndex<::Data::HashMap::Internal::HashMapF<K>> {
  using Index = K;
  template <class Fn, class V>
  static auto imap(Fn&& f, const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    return ::Data::HashMap::Internal::mapWithKey(f, m);
  }
};
template <class K>
struct FoldableWithIndex<::Data::HashMap::Internal::HashMapF<K>> {
  template <class V>
  using HMap = ::Data::HashMap::Internal::HashMap<K, V>;
  template <class Fn, class V>
  static auto ifoldMap(Fn&& f, const HMap<V>& m) {
    using M = std::decay_t<std::invoke_result_t<Fn&, const K&, const V&>>;
    if constexpr (std::is_trivially_copyable_v<M> || AssociatesExactly<M>) {
      const M empty = Monoid<M>::mempty();
      return ::Data::Functor::WithIndex::Instances::detail::foldMapNode<M>(m, f, empty);
    } else {
      // A value that may grow (a list, a text): the results in map order to
      // mconcat, which groups them to the right and builds a concatenation
      // in one pass, where combining node by node copies the results so far
      // once per entry of a collision node.
      std::vector<M> ms;
      auto collect = [&](const K& k, const V& v) { ms.push_back(f(k, v)); };
      ::Data::Functor::WithIndex::Instances::detail::walk(m, collect);
      return Monoid<M>::mconcat(ms);
    }
  }
  /// The map's own right fold (deferred when f takes the rest as a Lazy).
  template <class Fn, class B, class V>
  static B ifoldr(Fn&& f, B z, const HMap<V>& m) {
    return ::Data::HashMap::Internal::foldrWithKey(f, std::move(z), m);
  }
  template <class Fn, class B, class V>
  static B ifoldl(Fn&& f, B z, const HMap<V>& m) {
    auto step = [&](const K& k, const V& v) { z = f(k, std::move(z), v); };
    ::Data::Functor::WithIndex::Instances::detail::walk(m, step);
    return z;
  }
  template <class Fn, class B, class V>
  static B ifoldr_(Fn&& f, B z, const HMap<V>& m) {
    std::vector<std::pair<const K*, const V*>> items;
    auto collect = [&](const K& k, const V& v) { items.emplace_back(&k, &v); };
    ::Data::Functor::WithIndex::Instances::detail::walk(m, collect);
    for (std::size_t i = items.size(); i-- > 0;) z = f(*items[i].first, *items[i].second, std::move(z));
    return z;
  }
  template <class Fn, class B, class V>
  static B ifoldl_(Fn&& f, B z, const HMap<V>& m) {
    return ifoldl(f, std::move(z), m);
  }
};
template <class K>
struct TraversableWithIndex<::Data::HashMap::Internal::HashMapF<K>> {
  template <class G, class Fn, class V>
  static auto itraverse(Fn&& f, const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    using W = ArgOf<std::decay_t<std::invoke_result_t<Fn&, const K&, const V&>>>;
    using Go = ::Data::Functor::WithIndex::Instances::detail::Rebuild<G, K, V, W, std::decay_t<Fn>>;
    Go go{f, Applicative<G>::pure(::Data::HashMap::Internal::HashMap<K, W>::Empty())};
    return go(m);
  }
};

}  // namespace platform
