// Data/UUID/Types/Internal/Data.hpp — the reflective instance of
// identifiers (platform/Data.hpp): to generic code a UUID is an atom.
//
//   namespace PD = platform::data;
//   PD::constrName(PD::toConstr(u));                 // its 36-character text
//   PD::dataTypeName(PD::dataTypeOf(u));              // U"Data.UUID.Types.UUID"
//
// It has no fields: the folds apply only their unit, the maps give the value
// back, the queries give their start value or nothing, `gmapQi` fails at
// every index (the fromJust failure), the failing monadic maps give the
// monad's zero. `gunfold` raises "gunfold": the type cannot be rebuilt
// generically. Each `toConstr` makes a new descriptor named by the value's
// text whose fixity raises "fixity" when examined (and only then).
//
// Thread-safety: the type descriptor and the record are constants made on
// first use; every slot is pure.
#pragma once

#include <Data/UUID/Types/Internal.hpp>
#include <platform/Data.hpp>

namespace Data::UUID::Types::Internal {
/// The type descriptor: "Data.UUID.Types.UUID", without representation.
NUVIAL_API platform::data::DataType uuidType();
}  // namespace Data::UUID::Types::Internal

namespace platform::data {
template <>
struct DataOf<::Data::UUID::Types::Internal::UUID> {
  NUVIAL_API static const Data& get();
};
}  // namespace platform::data
