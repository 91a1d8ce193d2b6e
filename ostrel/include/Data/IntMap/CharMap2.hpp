// Data/IntMap/CharMap2.hpp — maps keyed by characters, stored as the
// platform's IntMap of code points.
//
// `CharMap<V>` is a record of one field, `unCharMap`, the IntMap itself:
// wrapping and unwrapping cost nothing, and a holder may index the integer
// map directly. Every operation forwards to the IntMap's operation of the
// same name with the character's code point as key; keys handed back (to a
// caller's function, or in key and pair lists) are the characters of the
// stored integers, unchecked.
//
//   using namespace Data::IntMap::CharMap2;
//   CharMap<int> m = fromList<int>({{U'a', 1}, {U'b', 2}});
//   lookup(U'a', m);          // 1
//   platform::show(m);        // "CharMap {unCharMap = fromList [(97,1),(98,2)]}"
//
// Thread-safety: maps are immutable; any thread may use any map at any time.
#pragma once

#include <Data/IntMap/detail/KeyedMap.hpp>

namespace Data::IntMap::CharMap2 {

struct CharKeys {
  using Key = char32_t;
  using Out = char32_t;
  static constexpr std::int64_t in(char32_t c) noexcept { return static_cast<std::int64_t>(c); }
  static constexpr char32_t out(std::int64_t i) noexcept { return static_cast<char32_t>(i); }
  static constexpr std::string_view name = "CharMap";
  static constexpr std::string_view field = "unCharMap";
};

template <class V>
using CharMap = detail::KeyedMap<CharKeys, V>;

template <class V>
CharMap<V> charMap(platform::IntMap<V> m) noexcept {
  return CharMap<V>{std::move(m)};
}
template <class V>
const platform::IntMap<V>& unCharMap(const CharMap<V>& m) noexcept {
  return m.un;
}

#define OSTREL_KEYED_OPS                                                                              \
  using detail::km::at, detail::km::null, detail::km::size, detail::km::member, detail::km::notMember,  \
      detail::km::lookup, detail::km::findWithDefault, detail::km::insert, detail::km::insertWith,     \
      detail::km::insertWithKey, detail::km::insertLookupWithKey, detail::km::delete_,                 \
      detail::km::adjust, detail::km::adjustWithKey, detail::km::update, detail::km::updateWithKey,    \
      detail::km::updateLookupWithKey, detail::km::union_, detail::km::unionWith,                      \
      detail::km::unionWithKey, detail::km::unions, detail::km::unionsWith, detail::km::without,       \
      detail::km::difference, detail::km::differenceWith, detail::km::differenceWithKey,               \
      detail::km::intersection, detail::km::intersectionWith, detail::km::intersectionWithKey,         \
      detail::km::map, detail::km::mapWithKey, detail::km::mapAccum, detail::km::mapAccumWithKey,      \
      detail::km::fold, detail::km::foldWithKey, detail::km::elems, detail::km::keys,                  \
      detail::km::keysSet, detail::km::assocs, detail::km::toList, detail::km::toAscList,              \
      detail::km::filter, detail::km::filterWithKey, detail::km::partition,                            \
      detail::km::partitionWithKey, detail::km::mapMaybe, detail::km::mapMaybeWithKey,                 \
      detail::km::mapEither, detail::km::mapEitherWithKey, detail::km::split, detail::km::splitLookup, \
      detail::km::isSubmapOf, detail::km::isSubmapOfBy, detail::km::isProperSubmapOf,                  \
      detail::km::isProperSubmapOfBy, detail::km::showTree, detail::km::showTreeWith

OSTREL_KEYED_OPS;

template <class V>
using Pairs = std::vector<std::pair<char32_t, V>>;

template <class V> CharMap<V> empty() { return {}; }
template <class V> CharMap<V> singleton(char32_t k, const V& v) { return charMap(platform::intmap::singleton(CharKeys::in(k), V(v))); }
template <class V> CharMap<V> fromList(const Pairs<V>& ps) { return detail::km::fromList<CharKeys, V>(ps); }
template <class V, class F> CharMap<V> fromListWith(F f, const Pairs<V>& ps) { return detail::km::fromListWith<CharKeys>(f, ps); }
template <class V, class F> CharMap<V> fromListWithKey(F f, const Pairs<V>& ps) { return detail::km::fromListWithKey<CharKeys>(f, ps); }
template <class V> CharMap<V> fromAscList(const Pairs<V>& ps) { return detail::km::fromAscList<CharKeys, V>(ps); }
template <class V, class F> CharMap<V> fromAscListWith(F f, const Pairs<V>& ps) { return detail::km::fromAscListWith<CharKeys>(f, ps); }
template <class V, class F> CharMap<V> fromAscListWithKey(F f, const Pairs<V>& ps) { return detail::km::fromAscListWithKey<CharKeys>(f, ps); }
template <class V> CharMap<V> fromDistinctAscList(const Pairs<V>& ps) { return detail::km::fromDistinctAscList<CharKeys, V>(ps); }

}  // namespace Data::IntMap::CharMap2
