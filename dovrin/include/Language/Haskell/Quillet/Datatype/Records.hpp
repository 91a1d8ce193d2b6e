// Language/Haskell/Quillet/Datatype/Records.hpp — the uniform records of a
// data type's declaration: one `DatatypeInfo` per declaration holding one
// `ConstructorInfo` per data constructor, whatever syntax declared it (plain,
// record, infix, existential, GADT, newtype, data or newtype family
// instance), with their variants and field strictness.
//
//   namespace D = Language::Haskell::Quillet::Datatype;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   D::ConstructorInfo just{S::mkName(U"Just"), {}, {}, {S::Type(S::VarT{a})},
//                           {D::notStrictAnnot}, D::NormalConstructor{}};
//   D::DatatypeInfo maybe{{}, S::mkName(U"Maybe"), {S::PlainTV{a, platform::unit}},
//                         {S::Type(S::VarT{a})}, D::DatatypeVariant::Datatype, {nothing, just}};
//   D::datatypeType(maybe);          // AppT (ConT Maybe) (VarT a)
//   platform::show(D::Lazy);         // "Lazy"
//   maybe == maybe;                  // true: equality is structural
//
// The records are described once, like the syntax records (QUILLET_FIELDS,
// QUILLET_ENUM, a constructor list); their equality, ordering (the five
// smaller types only), printing as data, generic views
// (<Language/Haskell/Quillet/Datatype/Generic.hpp>) and reflective records
// (<Language/Haskell/Quillet/Datatype/Data.hpp>) are derived from that
// description by the syntax records' engines and compiled in the library.
// `DatatypeVariant` also reads back from its printed text.
//
// Values are immutable and shared: a record holds its fields by value, and
// the syntax values inside share their nodes; copying is cheap.
//
// Thread-safety: every value is immutable and may be read, copied, compared
// and printed by any number of threads; all functions are pure.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>

#include <dovrin/export.hpp>

#include <platform/Read.hpp>
#include <platform/Show.hpp>

#include <compare>
#include <cstddef>
#include <string>
#include <vector>

namespace Language::Haskell::Quillet::Datatype {

using Syntax::Name;
using Syntax::Type;
using Syntax::TyVarBndrSpec;
using Syntax::TyVarBndrUnit;

// ---- enumerations ------------------------------------------------------------

/// Whether a field is unpacked, as declared.
QUILLET_ENUM(Unpackedness, UnspecifiedUnpackedness, NoUnpack, Unpack)
/// Whether a field is strict, as declared.
QUILLET_ENUM(Strictness, UnspecifiedStrictness, Lazy, Strict)
/// Which form of declaration a data type came from. Normalisation never
/// gives `TypeData`; the value lets callers express and test for it.
QUILLET_ENUM(DatatypeVariant, Datatype, Newtype, DataInstance, NewtypeInstance, TypeData)

inline constexpr Unpackedness UnspecifiedUnpackedness = Unpackedness::UnspecifiedUnpackedness;
inline constexpr Unpackedness NoUnpack = Unpackedness::NoUnpack;
inline constexpr Unpackedness Unpack = Unpackedness::Unpack;
inline constexpr Strictness UnspecifiedStrictness = Strictness::UnspecifiedStrictness;
inline constexpr Strictness Lazy = Strictness::Lazy;
inline constexpr Strictness Strict = Strictness::Strict;

// ---- field strictness ----------------------------------------------------------

/// The unpacking and strictness declared for one field.
struct FieldStrictness {
  Unpackedness fieldUnpackedness;
  Strictness fieldStrictness;
  static constexpr bool recordNotation = true;
  QUILLET_FIELDS(FieldStrictness, fieldUnpackedness, fieldStrictness)
};

/// A strict field: `FieldStrictness UnspecifiedUnpackedness Strict`.
inline constexpr FieldStrictness isStrictAnnot{Unpackedness::UnspecifiedUnpackedness, Strictness::Strict};
/// A field without annotations.
inline constexpr FieldStrictness notStrictAnnot{Unpackedness::UnspecifiedUnpackedness,
                                                Strictness::UnspecifiedStrictness};
/// An unpacked strict field.
inline constexpr FieldStrictness unpackedAnnot{Unpackedness::Unpack, Strictness::Strict};

// ---- constructor variants --------------------------------------------------------

class ConstructorVariant;
/// Written prefix: `C a b`.
struct NormalConstructor {
  QUILLET_FIELDS(NormalConstructor)
};
/// Written infix: `a :+ b`.
struct InfixConstructor {
  QUILLET_FIELDS(InfixConstructor)
};
/// Written in record syntax: the record field names, in field order.
struct RecordConstructor {
  std::vector<Name> names;
  QUILLET_FIELDS(RecordConstructor, names)
};

}  // namespace Language::Haskell::Quillet::Datatype

template <>
struct Language::Haskell::Quillet::Syntax::detail::CtorsOf<Language::Haskell::Quillet::Datatype::ConstructorVariant> {
  using type = Ctors<Datatype::NormalConstructor, Datatype::InfixConstructor, Datatype::RecordConstructor>;
};

namespace Language::Haskell::Quillet::Datatype {

/// How a constructor is written: `NormalConstructor`, `InfixConstructor` or
/// `RecordConstructor` (with its field names). A handle like the syntax
/// records: `ConstructorVariant v = RecordConstructor{{x, y}};`,
/// `v.ctor()` (from 1), `v.as<RecordConstructor>()`.
class ConstructorVariant : public Syntax::detail::Handle<ConstructorVariant> {
 public:
  using Handle::Handle;
};

// ---- the records -------------------------------------------------------------------

/// One data constructor, normalised.
struct ConstructorInfo {
  /// The data constructor.
  Name constructorName;
  /// Its own (existentially quantified) type variables.
  std::vector<TyVarBndrUnit> constructorVars;
  /// Its context, equality constraints from normalisation included.
  std::vector<Type> constructorContext;
  /// The field types, in declaration order.
  std::vector<Type> constructorFields;
  /// One entry per field, in the same order.
  std::vector<FieldStrictness> constructorStrictness;
  /// How the constructor is written.
  ConstructorVariant constructorVariant;
  static constexpr bool recordNotation = true;
  QUILLET_FIELDS(ConstructorInfo, constructorName, constructorVars, constructorContext, constructorFields,
                 constructorStrictness, constructorVariant)
};

/// One data type declaration, normalised.
struct DatatypeInfo {
  /// The datatype context, as declared.
  std::vector<Type> datatypeContext;
  /// The type constructor (the family's name for a family instance).
  Name datatypeName;
  /// The type variables in scope in the whole declaration, kind variables included.
  std::vector<TyVarBndrUnit> datatypeVars;
  /// The type arguments the constructor is taken at, one per visible parameter.
  std::vector<Type> datatypeInstTypes;
  /// Which form of declaration it came from.
  DatatypeVariant datatypeVariant;
  /// The data constructors, in declaration order.
  std::vector<ConstructorInfo> datatypeCons;
  static constexpr bool recordNotation = true;
  QUILLET_FIELDS(DatatypeInfo, datatypeContext, datatypeName, datatypeVars, datatypeInstTypes, datatypeVariant,
                 datatypeCons)
};

/// The type of the data type at its instance types: `ConT` of the name
/// applied (left-nested `AppT`) to each instance type, with one outer kind
/// signature removed from each (`SigT t k` contributes t).
DOVRIN_API Type datatypeType(const DatatypeInfo& info);

// ---- one argument of a type application ----------------------------------------------

class TypeArg;
/// An ordinary visible type argument.
struct TANormal {
  Type type;
  QUILLET_FIELDS(TANormal, type)
};
/// A visible kind application (`@k`).
struct TyArg {
  Type kind;
  QUILLET_FIELDS(TyArg, kind)
};

}  // namespace Language::Haskell::Quillet::Datatype

template <>
struct Language::Haskell::Quillet::Syntax::detail::CtorsOf<Language::Haskell::Quillet::Datatype::TypeArg> {
  using type = Ctors<Datatype::TANormal, Datatype::TyArg>;
};

namespace Language::Haskell::Quillet::Datatype {

/// One argument of a type application: `TANormal` or `TyArg`.
class TypeArg : public Syntax::detail::Handle<TypeArg> {
 public:
  using Handle::Handle;
};

// ---- equality and ordering (derived, compiled in the library) ----------------------------

// Equality is structural, field by field in declaration order, stopping at
// the first unequal field. The five smaller types also order: constructor
// position first, then the fields in order (names by flavour, then text;
// lists lexicographically); the enumerations compare as C++ enumerations
// do, in declaration order. `platform::maxOf` / `platform::minOf` give the
// second and the first argument on a tie. `DatatypeInfo` and
// `ConstructorInfo` have no ordering.
DOVRIN_API bool operator==(const DatatypeInfo& a, const DatatypeInfo& b);
DOVRIN_API bool operator==(const ConstructorInfo& a, const ConstructorInfo& b);
DOVRIN_API bool operator==(const FieldStrictness& a, const FieldStrictness& b);
DOVRIN_API std::strong_ordering operator<=>(const FieldStrictness& a, const FieldStrictness& b);
DOVRIN_API bool operator==(const ConstructorVariant& a, const ConstructorVariant& b);
DOVRIN_API std::strong_ordering operator<=>(const ConstructorVariant& a, const ConstructorVariant& b);

}  // namespace Language::Haskell::Quillet::Datatype

namespace Language::Haskell::Quillet::Syntax::detail {
extern template struct DOVRIN_API VariantNode<Datatype::ConstructorVariant>;
extern template struct DOVRIN_API VariantNode<Datatype::TypeArg>;
template <>
DOVRIN_API const VariantNode<Datatype::ConstructorVariant>* nullaryNode<Datatype::ConstructorVariant>(
    std::size_t) noexcept;
}  // namespace Language::Haskell::Quillet::Syntax::detail

// ---- printing as data and reading -------------------------------------------------------

// Records print in record notation ("FieldStrictness {fieldUnpackedness =
// Unpack, fieldStrictness = Strict}"), fields at precedence 0, in
// parentheses from precedence 11; `RecordConstructor` prints as
// "RecordConstructor [x,y]" (parenthesised from precedence 11); the
// enumerations and the two other variants print their names at every
// precedence. Names print as `showName` renders them.
#define DOVRIN_DECLARE_SHOW(T)                                                          \
  template <>                                                                           \
  struct platform::Show<::Language::Haskell::Quillet::Datatype::T> {                     \
    DOVRIN_API static void showsPrec(std::string& out, int p,                           \
                                     const ::Language::Haskell::Quillet::Datatype::T& v); \
  };
DOVRIN_DECLARE_SHOW(DatatypeInfo)
DOVRIN_DECLARE_SHOW(ConstructorInfo)
DOVRIN_DECLARE_SHOW(FieldStrictness)
DOVRIN_DECLARE_SHOW(ConstructorVariant)
#undef DOVRIN_DECLARE_SHOW

/// Reads one of the five names "Datatype", "Newtype", "DataInstance",
/// "NewtypeInstance", "TypeData" as a whole identifier, in any number of
/// parentheses, at every precedence; lists read in "[...]" form.
template <>
struct platform::Read<::Language::Haskell::Quillet::Datatype::DatatypeVariant> {
  DOVRIN_API static Parses<::Language::Haskell::Quillet::Datatype::DatatypeVariant> readsPrec(int p, ReadCursor at);
};
