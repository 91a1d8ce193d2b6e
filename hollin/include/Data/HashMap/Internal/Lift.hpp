// Data/HashMap/Internal/Lift.hpp — lifting the small arrays into syntax.
//
// An array of n elements lifts to the call of the array module's
// `fromList'` on the literal n and the list of the lifted elements, in
// index order:
//
//   namespace A = Data::HashMap::Internal::Array;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Exp e = S::runQIO(S::lift(A::fromList<std::int64_t>(2, {1, 2})));
//   // AppE (AppE (VarE fromList') (LitE (IntegerL 2))) (ListE [LitE (IntegerL 1), LitE (IntegerL 2)])
//
// Lifting an array whose slot holds the filler raises the filler's error.
// Thread-safety: pure functions returning immutable computations.
#pragma once

#include <Data/HashMap/Internal/Array.hpp>
#include <Language/Haskell/Quillet/Syntax/Lift.hpp>

namespace Data::HashMap::Internal::detail {
/// The name of the array module's `fromList'`, global in hollin's package.
HOLLIN_API const Language::Haskell::Quillet::Syntax::Name& arrayFromListName();
/// `fromList' n` applied to the list expression of `items`.
HOLLIN_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> liftArray(
    std::uint64_t n, std::vector<Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp>> items);
}  // namespace Data::HashMap::Internal::detail

namespace Language::Haskell::Quillet::Syntax {

template <Liftable T>
struct Lift<Data::HashMap::Internal::Array::Array<T>> : LiftByCode<Data::HashMap::Internal::Array::Array<T>> {
  using A = Data::HashMap::Internal::Array::Array<T>;
  static Code<A> liftTyped(const A& a) {
    std::vector<Q<Exp>> items;
    items.reserve(a.size());
    for (const auto& e : a) items.push_back(Lift<T>::lift(e.force()));
    return unsafeCodeCoerce<A>(Data::HashMap::Internal::detail::liftArray(a.size(), std::move(items)));
  }
};

}  // namespace Language::Haskell::Quillet::Syntax
