// Data/Strict/detail/Common.hpp — pieces the strict types share: the
// metadata blocks of their generic views, the two-parameter reflective cast
// and the callables of their payloads' own operations.
//
// Internal to golbar's headers. Thread-safety: constants and pure functions.
#pragma once

#include <Data/Strict/Package.hpp>
#include <golbar/export.hpp>

#include <platform/Data.hpp>
#include <platform/GenericRep.hpp>

#include <any>
#include <cstddef>
#include <optional>

namespace Data::Strict::detail {

/// The metadata of a field of a strict constructor: no selector, declared
/// strict, not unpacked.
struct StrictField {
  static constexpr platform::generic::SelectorInfo info{std::nullopt,
                                                        platform::generic::SourceUnpackedness::NoSourceUnpackedness,
                                                        platform::generic::SourceStrictness::SourceStrict,
                                                        platform::generic::DecidedStrictness::DecidedStrict};
};
/// The metadata of a data type of golbar (not a newtype).
GOLBAR_API platform::generic::DatatypeInfo datatypeInfo(const char* name, const char* module);
template <const char* Name, const char* Module>
struct TypeMeta {
  static platform::generic::DatatypeInfo info() { return datatypeInfo(Name, Module); }
};
/// The metadata of a constructor that is no record.
template <const char* Name, platform::generic::Fixity F, std::size_t Fields>
struct ConMeta {
  static constexpr platform::generic::ConstructorInfo info{Name, F, false, Fields};
};

/// `dataCast2` of a two-parameter type constructor: f's answer when the
/// requested constructor is this one (`TyCon()`), nothing otherwise.
template <platform::data::TypeRep (*TyCon)()>
std::optional<std::any> dataCast2(const platform::data::Data& self, const platform::data::TypeRep& t,
                                  const platform::data::Cast1& f) {
  if (!platform::data::sameTypeRep(t, TyCon())) return std::nullopt;
  return f(self);
}
/// A record of the engine with that cast in its `dataCast2` slot.
template <platform::data::TypeRep (*TyCon)()>
platform::data::Data withCast2(platform::data::Data d) {
  d.dataCast2 = &dataCast2<TyCon>;
  return d;
}

}  // namespace Data::Strict::detail
