// Data/HashMap/Strict.hpp — the value-strict map for users: every value it
// stores is forced first (see Data/HashMap/Internal/Strict.hpp); lookups,
// deletion, the set operations that store no new value, filtering, folds
// and views are the ones of the lazy map.
//
//   namespace M = Data::HashMap::Strict;
//   M::HashMap<std::u32string, std::int64_t> m = M::fromList<std::u32string, std::int64_t>({{U"a", 1}});
//   m = M::insertWith([](std::int64_t n, std::int64_t o) { return n + o; }, std::u32string(U"a"), std::int64_t(2), m);
//   M::lookup(std::u32string(U"a"), m);   // 3
//
// Thread-safety: maps are immutable values; every operation is pure.
#pragma once

#include <Data/HashMap/Internal/Strict.hpp>

namespace Data::HashMap::Strict {

using Internal::HashMap;
using Internal::L;

using Internal::at;
using Internal::atMaybe;
using Internal::compose;
using Internal::delete_;
using Internal::difference;
using Internal::elems;
using Internal::empty;
using Internal::filter;
using Internal::filterWithKey;
using Internal::findWithDefault;
using Internal::foldl;
using Internal::foldl_;
using Internal::foldlWithKey;
using Internal::foldlWithKey_;
using Internal::foldMapWithKey;
using Internal::foldr;
using Internal::foldr_;
using Internal::foldrWithKey;
using Internal::foldrWithKey_;
using Internal::intersection;
using Internal::isSubmapOf;
using Internal::isSubmapOfBy;
using Internal::keys;
using Internal::lookup;
using Internal::lookupDefault;
using Internal::member;
using Internal::null;
using Internal::size;
using Internal::toList;
using Internal::union_;
using Internal::unions;

using Internal::Strict::adjust;
using Internal::Strict::alter;
using Internal::Strict::alterF;
using Internal::Strict::differenceWith;
using Internal::Strict::fromList;
using Internal::Strict::fromListWith;
using Internal::Strict::fromListWithKey;
using Internal::Strict::insert;
using Internal::Strict::insertWith;
using Internal::Strict::intersectionWith;
using Internal::Strict::intersectionWithKey;
using Internal::Strict::map;
using Internal::Strict::mapMaybe;
using Internal::Strict::mapMaybeWithKey;
using Internal::Strict::mapWithKey;
using Internal::Strict::singleton;
using Internal::Strict::traverse;
using Internal::Strict::traverseWithKey;
using Internal::Strict::unionWith;
using Internal::Strict::unionWithKey;
using Internal::Strict::update;

}  // namespace Data::HashMap::Strict
