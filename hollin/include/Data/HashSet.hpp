// Data/HashSet.hpp — the hash set for users (see Data/HashSet/Internal.hpp).
//
//   namespace S = Data::HashSet;
//   S::HashSet<std::u32string> s = S::fromList<std::u32string>({U"a", U"b"});
//   S::member(std::u32string(U"a"), S::union_(s, S::singleton(std::u32string(U"c"))));   // true
//
// Thread-safety: sets are immutable values; every operation is pure.
#pragma once

#include <Data/HashSet/Internal.hpp>

namespace Data::HashSet {

using Internal::HashSet;
using Internal::HashSetF;

using Internal::asMap;
using Internal::compare;
using Internal::delete_;
using Internal::difference;
using Internal::empty;
using Internal::filter;
using Internal::foldl;
using Internal::foldl_;
using Internal::foldr;
using Internal::foldr_;
using Internal::fromList;
using Internal::fromMap;
using Internal::insert;
using Internal::intersection;
using Internal::isSubsetOf;
using Internal::keysSet;
using Internal::liftCompare;
using Internal::liftEq;
using Internal::liftHashWithSalt;
using Internal::liftRnf;
using Internal::liftShowList;
using Internal::liftShowsPrec;
using Internal::map;
using Internal::member;
using Internal::null;
using Internal::rnf;
using Internal::singleton;
using Internal::size;
using Internal::toList;
using Internal::toMap;
using Internal::union_;
using Internal::unions;

}  // namespace Data::HashSet
