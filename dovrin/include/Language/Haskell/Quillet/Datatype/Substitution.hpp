// Language/Haskell/Quillet/Datatype/Substitution.hpp — substitution of types
// for type variables, free type variables, and three operations on them.
//
//   namespace D = Language::Haskell::Quillet::Datatype;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   D::Substitution s = platform::ordmap::singleton(b, S::Type(S::VarT{a}));
//   // forall a. a -> b   becomes   forall fa. fa -> a: the binder is renamed, not capturing a
//   S::Type r = D::applySubstitution(s, forallType);
//   D::freeVariables(S::Type(S::AppT{S::VarT{b}, S::VarT{a}}));     // [b, a]
//   D::quantifyType(S::Type(S::AppT{S::VarT{x}, S::VarT{y}}));       // forall x y. x y
//
// `TypeSubstitution<T>` is the class of values that substitutions apply to
// and whose free variables are listed: `Type` (also kinds and constraints),
// `ConstructorInfo`, and lists of any instance. Free-variable lists have no
// repetitions and list the variables by first occurrence, left to right,
// the kind variables of a quantifier's binders before its context and body.
//
// Substituting under a quantifier renames a binder that would capture a
// variable of the substituted types: to its name with "f" in front, again
// until the name is free of the substitution's types and of the quantified
// type itself (its context, its body and its other binders). Substitution
// into a `ConstructorInfo` leaves its own variables alone and does not
// rename them.
//
// Every walk runs on explicit work lists: types nested to any depth are
// substituted into and have their free variables listed in constant stack.
//
// Thread-safety: pure functions; `freshenFreeVariables` asks its host for
// fresh names.
#pragma once

#include <Language/Haskell/Quillet/Datatype/Records.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>

#include <platform/Map.hpp>

#include <vector>

namespace Language::Haskell::Quillet::Datatype {

/// A substitution: type variables to the types that replace their free
/// occurrences, ordered by the name ordering. The empty map changes nothing.
using Substitution = platform::Map<Name, Type>;

/// The class of values into which substitutions apply.
template <class T, class = void>
struct TypeSubstitution;

template <>
struct TypeSubstitution<Type> {
  DOVRIN_API static Type applySubstitution(const Substitution& s, const Type& t);
  DOVRIN_API static std::vector<Name> freeVariables(const Type& t);
};
template <>
struct TypeSubstitution<ConstructorInfo> {
  /// Every type of the record substituted, with the record's own variables
  /// left out of the substitution (and not renamed).
  DOVRIN_API static ConstructorInfo applySubstitution(const Substitution& s, const ConstructorInfo& c);
  DOVRIN_API static std::vector<Name> freeVariables(const ConstructorInfo& c);
};

template <class T>
concept IsTypeSubstitution = requires(const Substitution& s, const T& x) {
  { TypeSubstitution<T>::applySubstitution(s, x) } -> std::same_as<T>;
  { TypeSubstitution<T>::freeVariables(x) } -> std::same_as<std::vector<Name>>;
};

namespace detail {
/// The names in order with repetitions removed, first occurrences kept.
DOVRIN_API std::vector<Name> nubNames(std::vector<Name> names);
DOVRIN_API std::vector<Name> freeVariablesOfTypes(const std::vector<Type>& ts);
}  // namespace detail

/// Lists: each element substituted, order kept; the elements' free
/// variables concatenated in order, repetitions removed.
template <IsTypeSubstitution E>
struct TypeSubstitution<std::vector<E>> {
  static std::vector<E> applySubstitution(const Substitution& s, const std::vector<E>& xs) {
    std::vector<E> out;
    out.reserve(xs.size());
    for (const E& x : xs) out.push_back(TypeSubstitution<E>::applySubstitution(s, x));
    return out;
  }
  static std::vector<Name> freeVariables(const std::vector<E>& xs) {
    if constexpr (std::is_same_v<E, Type>) {
      return detail::freeVariablesOfTypes(xs);
    } else {
      std::vector<Name> all;
      for (const E& x : xs) {
        std::vector<Name> one = TypeSubstitution<E>::freeVariables(x);
        all.insert(all.end(), one.begin(), one.end());
      }
      return detail::nubNames(std::move(all));
    }
  }
};

template <IsTypeSubstitution T>
T applySubstitution(const Substitution& s, const T& x) {
  return TypeSubstitution<T>::applySubstitution(s, x);
}
template <IsTypeSubstitution T>
std::vector<Name> freeVariables(const T& x) {
  return TypeSubstitution<T>::freeVariables(x);
}

/// The free variables of the types as unit-flag binders, each after the
/// variables its kind mentions: `KindedTV` where a type writes a signature
/// directly on the variable (`SigT (VarT n) k`), `PlainTV` otherwise.
DOVRIN_API std::vector<TyVarBndrUnit> freeVariablesWellScoped(const std::vector<Type>& types);
/// The type closed over its free variables with one outer `forall` (new
/// binders in front of an existing outer quantifier's); a closed type as it is.
DOVRIN_API Type quantifyType(const Type& t);
/// The type with each free variable renamed to a fresh name of the same
/// text, the names asked for in ascending name order.
DOVRIN_API Syntax::Q<Type> freshenFreeVariables(Type t);

}  // namespace Language::Haskell::Quillet::Datatype
