// Data/HashMap/Internal/Lift.hpp — lifting the small arrays into syntax.
//
// An array of n elements lifts to the call of the array module's
// `fromList'` on the literal n and the list of the lifted elements, in
// index order:
//
//   namespace A = Data::HashMap::Internal::Array;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Exp e = S::runQIO(S::lift(A::fromList<std::int64_t>(2, {1, 2})));   // runQIO: Syntax/Interpreter.hpp
//   // AppE (AppE (VarE fromList') (LitE (IntegerL 2))) (ListE [LitE (IntegerL 1), LitE (IntegerL 2)])
//
// Lifting an array whose slot holds the filler raises the filler's error.
//
// A map lifts to the trie's own constructors applied to its stored words
// and arrays, so splicing it rebuilds the same nodes without hashing:
//
//   Empty                 ConE Empty
//   BitmapIndexed b a     AppE (AppE (ConE BitmapIndexed) (LitE (IntegerL b))) A
//   Leaf h r              AppE (AppE (ConE Leaf) (LitE (IntegerL h))) R
//   Full a                AppE (ConE Full) A
//   Collision h a         AppE (AppE (ConE Collision) (LitE (IntegerL h))) A
//
// with A an array's lifting as above and a leaf record `L k v` as
// InfixE (Just (AppE (ConE L) k')) (VarE $!) (Just v'). Words are written as
// non-negative literals (2^63 and above stay positive). Keys and values are
// lifted once each, in map order, each key before its value.
//
// Thread-safety: pure functions returning immutable computations.
#pragma once

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Array.hpp>
#include <Language/Haskell/Quillet/Syntax/Lift.hpp>

namespace Data::HashMap::Internal::detail {
/// The name of the array module's `fromList'`, global in hollin's package.
HOLLIN_API const Language::Haskell::Quillet::Syntax::Name& arrayFromListName();
/// `fromList' n` applied to the list expression of `items`.
HOLLIN_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> liftArray(
    std::uint64_t n, std::vector<Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp>> items);
/// The global name of a node constructor ("Empty" ... "Collision") or,
/// for `Kind` past the last, of the leaf record constructor "L".
HOLLIN_API const Language::Haskell::Quillet::Syntax::Name& nodeConName(int kind);
/// `L k $! v` from the key's and the value's liftings (the key's first).
HOLLIN_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> liftLeafRecord(
    const Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp>& key,
    const Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp>& value);
/// The node constructor applied to the word literal (not for `Full` and
/// `Empty`) and to the lifted array or record.
HOLLIN_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> liftNode(
    Kind kind, std::uint64_t word, const Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp>& inner);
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

template <Liftable K, Liftable V>
struct Lift<Data::HashMap::Internal::L<K, V>> : LiftByCode<Data::HashMap::Internal::L<K, V>> {
  using R = Data::HashMap::Internal::L<K, V>;
  static Code<R> liftTyped(const R& r) {
    return unsafeCodeCoerce<R>(Data::HashMap::Internal::detail::liftLeafRecord(Lift<K>::lift(r.key), Lift<V>::lift(r.value)));
  }
};

template <Liftable K, Liftable V>
struct Lift<Data::HashMap::Internal::HashMap<K, V>> : LiftByCode<Data::HashMap::Internal::HashMap<K, V>> {
  using M = Data::HashMap::Internal::HashMap<K, V>;
  using Kind = Data::HashMap::Internal::Kind;
  static Q<Exp> liftNode(const M& m) {
    namespace D = Data::HashMap::Internal::detail;
    switch (m.kind()) {
      case Kind::Empty:
        return D::liftNode(Kind::Empty, 0, pure(Exp(ConE{D::nodeConName(0)})));
      case Kind::Leaf:
        return D::liftNode(Kind::Leaf, m.hash(), Lift<Data::HashMap::Internal::L<K, V>>::lift(m.leaf()));
      case Kind::Collision: {
        std::vector<Q<Exp>> items;
        items.reserve(m.records().size());
        for (const auto& r : m.records()) items.push_back(Lift<Data::HashMap::Internal::L<K, V>>::lift(r));
        const std::uint64_t n = items.size();
        return D::liftNode(Kind::Collision, m.hash(), D::liftArray(n, std::move(items)));
      }
      default: {
        std::vector<Q<Exp>> items;
        items.reserve(m.children().size());
        for (const M& c : m.children()) items.push_back(liftNode(c));
        const std::uint64_t n = items.size();
        return D::liftNode(m.kind(), m.bitmap(), D::liftArray(n, std::move(items)));
      }
    }
  }
  static Code<M> liftTyped(const M& m) { return unsafeCodeCoerce<M>(liftNode(m)); }
};

}  // namespace Language::Haskell::Quillet::Syntax
