// Data/IntMap/EnumMap2.hpp — maps keyed by enumerable values, stored as the
// platform's IntMap of enumeration numbers.
//
// `EnumMap<E, V>` is a record of one field, `unEnumMap`, the IntMap itself.
// Keys go in through `Data::Enum<E>::fromEnum`; keys handed back are
// `Data::EnumKey<E>` values, which call `toEnum` only when examined, so a
// function that ignores its key never converts it. Everything runs in
// ascending signed order of the integers: negative enumeration numbers first.
//
//   using namespace Data::IntMap::EnumMap2;
//   EnumMap<Color, int> m = fromList<Color, int>({{Color::Red, 1}});
//   assocs(m)[0].first.get();   // Color::Red
//   platform::show(m);          // "EnumMap {unEnumMap = fromList [(0,1)]}"
//
// Thread-safety: maps are immutable; any thread may use any map at any time.
#pragma once

#include <Data/IntMap/CharMap2.hpp>
#include <Data/detail/Enum.hpp>

namespace Data::IntMap::EnumMap2 {

template <class E>
struct EnumKeys {
  using Key = E;
  using Out = EnumKey<E>;
  static std::int64_t in(const E& e) { return Enum<E>::fromEnum(e); }
  static EnumKey<E> out(std::int64_t i) noexcept { return EnumKey<E>(i); }
  static constexpr std::string_view name = "EnumMap";
  static constexpr std::string_view field = "unEnumMap";
};

template <class E, class V>
using EnumMap = detail::KeyedMap<EnumKeys<E>, V>;

template <class E, class V>
EnumMap<E, V> enumMap(platform::IntMap<V> m) noexcept {
  return EnumMap<E, V>{std::move(m)};
}
template <class E, class V>
const platform::IntMap<V>& unEnumMap(const EnumMap<E, V>& m) noexcept {
  return m.un;
}

OSTREL_KEYED_OPS;

template <class E, class V>
using Pairs = std::vector<std::pair<E, V>>;

template <class E, class V> EnumMap<E, V> empty() { return {}; }
template <class E, class V> EnumMap<E, V> singleton(const E& k, const V& v) { return enumMap<E>(platform::intmap::singleton(EnumKeys<E>::in(k), V(v))); }
template <class E, class V> EnumMap<E, V> fromList(const Pairs<E, V>& ps) { return detail::km::fromList<EnumKeys<E>, V>(ps); }
template <class E, class V, class F> EnumMap<E, V> fromListWith(F f, const Pairs<E, V>& ps) { return detail::km::fromListWith<EnumKeys<E>>(f, ps); }
template <class E, class V, class F> EnumMap<E, V> fromListWithKey(F f, const Pairs<E, V>& ps) { return detail::km::fromListWithKey<EnumKeys<E>>(f, ps); }
template <class E, class V> EnumMap<E, V> fromAscList(const Pairs<E, V>& ps) { return detail::km::fromAscList<EnumKeys<E>, V>(ps); }
template <class E, class V, class F> EnumMap<E, V> fromAscListWith(F f, const Pairs<E, V>& ps) { return detail::km::fromAscListWith<EnumKeys<E>>(f, ps); }
template <class E, class V, class F> EnumMap<E, V> fromAscListWithKey(F f, const Pairs<E, V>& ps) { return detail::km::fromAscListWithKey<EnumKeys<E>>(f, ps); }
template <class E, class V> EnumMap<E, V> fromDistinctAscList(const Pairs<E, V>& ps) { return detail::km::fromDistinctAscList<EnumKeys<E>, V>(ps); }

}  // namespace Data::IntMap::EnumMap2

/// Folding over an EnumMap's values, in ascending key order (CharMap has none).
template <class E>
struct platform::Foldable<platform::KeyedMapF<::Data::IntMap::EnumMap2::EnumKeys<E>>>
    : platform::detail::ContainerFoldable<platform::KeyedMapF<::Data::IntMap::EnumMap2::EnumKeys<E>>,
                                          platform::detail::KeyedMapOps> {};
