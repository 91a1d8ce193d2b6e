// Language/Haskell/Quillet/Datatype/Generic.hpp — the generic representation
// views of the seven records, on the same building blocks as the syntax
// records' views (platform/GenericRep.hpp).
//
//   namespace D = Language::Haskell::Quillet::Datatype;
//   namespace G = D::Generic;
//   G::Rep<D::FieldStrictness> r = G::from(D::unpackedAnnot);   // Unpack :*: Strict
//   D::FieldStrictness back = G::to<D::FieldStrictness>(r);     // == D::unpackedAnnot
//   G::from(D::DatatypeVariant::TypeData);                       // R1 (R1 (R1 U1))
//   G::datatype<D::Strictness>().module;                         // "Language.Haskell.Quillet.Datatype"
//   G::selector<D::ConstructorInfo>(1, 2).name;                  // "constructorVars"
//
// A type's n constructors split into a left group of n/2 (rounded down) and
// a right group of the rest, each group split again, down to one
// constructor; a constructor's fields split the same way into pairs; no
// fields give `U1`. The metadata is given as values: the type (its name,
// module "Language.Haskell.Quillet.Datatype", dovrin's package identifier,
// never a newtype), each constructor (prefix; records for `DatatypeInfo`,
// `ConstructorInfo` and `FieldStrictness`) and each field (its selector name
// in the three records, lazy, no unpacking). Constructor and field numbers
// count from 1; others throw std::out_of_range.
//
// The conversions are compiled in the library.
//
// Thread-safety: pure functions; representations are immutable values.
#pragma once

#include <Language/Haskell/Quillet/Datatype/Records.hpp>
#include <Language/Haskell/Quillet/Syntax/Generic.hpp>

#include <cstddef>
#include <string_view>

#define DOVRIN_GENERIC_TYPES(X) \
  X(DatatypeInfo) X(ConstructorInfo) X(FieldStrictness) X(Unpackedness) X(Strictness) X(ConstructorVariant) X(DatatypeVariant)

namespace Language::Haskell::Quillet {
// The records take their shapes from the syntax views' machinery; their
// metadata values are dovrin's own (`Datatype::Generic::datatype`), so the
// syntax views' metadata types are left empty for them.
#define DOVRIN_GENERIC_VIEW(T)                                               \
  template <>                                                                \
  struct Syntax::Generic::detail::ViewName<Datatype::T> {                    \
    static constexpr std::string_view name = #T;                             \
  };                                                                         \
  template <>                                                                \
  struct Syntax::Generic::DatatypeMeta<Datatype::T> {};
DOVRIN_GENERIC_TYPES(DOVRIN_GENERIC_VIEW)
#undef DOVRIN_GENERIC_VIEW
}  // namespace Language::Haskell::Quillet

namespace Language::Haskell::Quillet::Datatype::Generic {

using platform::generic::Prod;
using platform::generic::Sum;
using platform::generic::U1;

/// The run-time representation of a record.
template <class T>
using Rep = Syntax::Generic::Rep<T>;

/// The value a representation describes.
template <class T>
T to(const Rep<T>& r);
/// The metadata of the type, of its constructor i and of field j of constructor i.
template <class T>
platform::generic::DatatypeInfo datatype();
template <class T>
platform::generic::ConstructorInfo constructor(std::size_t i);
template <class T>
platform::generic::SelectorInfo selector(std::size_t i, std::size_t j);

#define DOVRIN_GENERIC_DECLARE(T)                                                         \
  /** The representation of a value: its constructor's choices around its fields. */      \
  DOVRIN_API Rep<T> from(const T& x);                                                     \
  template <>                                                                             \
  DOVRIN_API T to<T>(const Rep<T>& r);                                                    \
  template <>                                                                             \
  DOVRIN_API platform::generic::DatatypeInfo datatype<T>();                               \
  template <>                                                                             \
  DOVRIN_API platform::generic::ConstructorInfo constructor<T>(std::size_t i);            \
  template <>                                                                             \
  DOVRIN_API platform::generic::SelectorInfo selector<T>(std::size_t i, std::size_t j);
DOVRIN_GENERIC_TYPES(DOVRIN_GENERIC_DECLARE)
#undef DOVRIN_GENERIC_DECLARE

}  // namespace Language::Haskell::Quillet::Datatype::Generic
