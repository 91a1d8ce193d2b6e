// Data/HashSet/Internal/Lift.hpp — lifting a set into syntax.
//
// A set lifts to its newtype constructor applied to its map's lifting,
// `AppE (ConE HashSet) m`, so splicing it rebuilds the very trie (same
// shape, stored hashes and collision order) without hashing an element:
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Exp e = S::runQIO(S::lift(Data::HashSet::Internal::fromList<std::int64_t>({1})));
//   // AppE (ConE HashSet) (AppE (AppE (ConE Leaf) (LitE (IntegerL 1))) ...)
//
// Thread-safety: pure functions returning immutable computations.
#pragma once

#include <Data/HashMap/Internal/Lift.hpp>
#include <Data/HashSet/Internal.hpp>

namespace Data::HashSet::Internal::detail {
/// The global data-constructor name "HashSet" of "Data.HashSet.Internal".
HOLLIN_API const Language::Haskell::Quillet::Syntax::Name& hashSetConName();
/// `AppE (ConE HashSet) map`.
HOLLIN_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> liftSet(
    const Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp>& map);
}  // namespace Data::HashSet::Internal::detail

namespace Language::Haskell::Quillet::Syntax {

template <Liftable A>
struct Lift<Data::HashSet::Internal::HashSet<A>> : LiftByCode<Data::HashSet::Internal::HashSet<A>> {
  using Set = Data::HashSet::Internal::HashSet<A>;
  using Map = Data::HashMap::Internal::HashMap<A, platform::Unit>;
  static Code<Set> liftTyped(const Set& s) {
    return unsafeCodeCoerce<Set>(Data::HashSet::Internal::detail::liftSet(unTypeCode(Lift<Map>::liftTyped(s.asMap))));
  }
};

}  // namespace Language::Haskell::Quillet::Syntax
