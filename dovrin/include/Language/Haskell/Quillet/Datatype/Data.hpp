// Language/Haskell/Quillet/Datatype/Data.hpp — the reflective descriptors
// and instance records of the seven records (platform/Data.hpp), so that
// generic code folds over, rebuilds, maps and queries a normalised
// declaration down into the names and types inside it.
//
// Each type has one type descriptor, named "Language.Haskell.Quillet.Datatype."
// and its name, listing its constructors in declaration order (indexes from
// 1, all prefix); the constructors of the three records carry their field
// labels, the others none. Type representations name module
// "Language.Haskell.Quillet.Datatype" of dovrin's package.
//
//   namespace D = Language::Haskell::Quillet::Datatype;
//   using namespace platform::data;
//   constrIndex(D::toConstr(D::Lazy));                   // 2
//   dataTypeName(D::dataTypeOf(D::Lazy));                // U"Language.Haskell.Quillet.Datatype.Strictness"
//   const Data& d = dataOf<D::ConstructorInfo>();
//   d.gmapQ(d, query, std::any(info));                    // six results, the name's first
//
// Fields travel with the record of their static type: `Name`, `Type` and
// unit-flag binders with the syntax tree's records, lists with the
// platform's list record over the element's (one per element type,
// shared), the variants and `FieldStrictness` with the records here.
// `gunfold` takes the last constructor for every other index; `gmapQi` out
// of range raises the shared failure of `fromJust` with its call-site
// record (platform::data::gmapQiIndexError()). `dataCast1` and `dataCast2`
// never cast: none of the types has a parameter.
//
// Everything is compiled in the library; this header only declares.
//
// Thread-safety: descriptors and records are immutable constants, built on
// first use once, whichever threads ask.
#pragma once

#include <Language/Haskell/Quillet/Datatype/Records.hpp>
#include <Language/Haskell/Quillet/Syntax/Data.hpp>

#include <platform/Data.hpp>

#define DOVRIN_DATA_TYPES(X) \
  X(DatatypeInfo) X(ConstructorInfo) X(FieldStrictness) X(Unpackedness) X(Strictness) X(ConstructorVariant) X(DatatypeVariant)

namespace Language::Haskell::Quillet::Datatype {
#define DOVRIN_DATA_DESCRIBE(T)                                                \
  /** The type descriptor of T (the argument is not looked at). */             \
  DOVRIN_API platform::data::DataType dataTypeOf(const T&) noexcept;           \
  /** The descriptor of the value's constructor. */                            \
  DOVRIN_API platform::data::Constr toConstr(const T& x) noexcept;             \
  /** The type-constructor record: package, module and name. */               \
  DOVRIN_API const platform::data::TyConRecord& tyConRecord(const T*) noexcept;
DOVRIN_DATA_TYPES(DOVRIN_DATA_DESCRIBE)
#undef DOVRIN_DATA_DESCRIBE
}  // namespace Language::Haskell::Quillet::Datatype

#define DOVRIN_DATA_RECORD(T)                                                    \
  template <>                                                                    \
  struct platform::data::DataOf<::Language::Haskell::Quillet::Datatype::T> {     \
    DOVRIN_API static const Data& get();                                         \
  };
DOVRIN_DATA_TYPES(DOVRIN_DATA_RECORD)
#undef DOVRIN_DATA_RECORD
