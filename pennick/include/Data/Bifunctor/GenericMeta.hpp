// Data/Bifunctor/GenericMeta.hpp — the generic metadata of the wrapper types:
// datatype, constructor and selector entries read from the wrappers' text
// table (Data/Bifunctor/Conventions.hpp), and the shape of a one-field
// wrapper's generic view.
//
//   using S = Data::Bifunctor::Conventions::RecordShape<Wrapper::Flip, std::pair<int, char>>;
//   Data::Bifunctor::Conventions::DatatypeMeta<Wrapper::Flip>::info().module;   // "Data.Bifunctor.Flip"
//
// Thread-safety: the entries are computed from immutable tables.
#pragma once

#include <Data/Bifunctor/Conventions.hpp>

#include <platform/GenericRep.hpp>

#include <cstddef>
#include <optional>

namespace Data::Bifunctor::Conventions {

/// The datatype entry: name, module, this library's package key, newtype flag.
template <Wrapper W>
struct DatatypeMeta {
  static platform::generic::DatatypeInfo info() {
    const WrapperInfo& i = wrapperInfo(W);
    return {i.datatype, i.module, packageKey(), i.newtype};
  }
};
/// Constructor c of W: prefix, a record for the newtype wrappers.
template <Wrapper W, int C = 0>
struct ConstructorMeta {
  static platform::generic::ConstructorInfo info() {
    const WrapperInfo& i = wrapperInfo(W);
    return {i.constructors[C], platform::generic::Fixity::Prefix, i.newtype,
            W == Wrapper::Product ? std::size_t{2} : std::size_t{1}};
  }
};
/// A field: named by the wrapper's field for the record forms; no source
/// unpackedness or strictness, decided lazy.
template <Wrapper W>
struct SelectorMeta {
  static platform::generic::SelectorInfo info() {
    const WrapperInfo& i = wrapperInfo(W);
    return {i.newtype ? std::optional<std::string_view>(i.field) : std::nullopt,
            platform::generic::SourceUnpackedness::NoSourceUnpackedness,
            platform::generic::SourceStrictness::NoSourceStrictness,
            platform::generic::DecidedStrictness::DecidedLazy};
  }
};

/// The generic shape of a newtype wrapper whose one field is represented by X.
template <Wrapper W, class X>
using RecordShape = platform::generic::M1<
    platform::generic::DatatypeLevel, DatatypeMeta<W>,
    platform::generic::M1<platform::generic::ConstructorLevel, ConstructorMeta<W>,
                          platform::generic::M1<platform::generic::FieldLevel, SelectorMeta<W>, X>>>;

}  // namespace Data::Bifunctor::Conventions
