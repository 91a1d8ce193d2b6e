// The reflective descriptors of maps and the `gunfold` failure.
#include <Data/HashMap/Internal/Data.hpp>
#include <Data/HashMap/Internal/Package.hpp>

namespace Data::HashMap::Internal {

namespace PD = platform::data;

// Each descriptor is a function-local static, built on the first call, so static initialisers
// elsewhere may call these in any order.
PD::DataType hashMapDataType() {
  static const PD::DataType dt = PD::mkDataType("Data.HashMap.Internal.HashMap", {PD::ConstrSpec{"fromList"}});
  return dt;
}

PD::Constr fromListConstr() {
  // Taken from the data type's own list, so position 0 there has to stay "fromList".
  static const PD::Constr c = hashMapDataType().constrs()[0];
  return c;
}

PD::TypeRep hashMapTyConRep() {
  // The last field counts type arguments: key and value, hence 2.
  static const PD::TyConRecord tc{packageId(), "Data.HashMap.Internal", "HashMap", 2};
  static const PD::TypeRep r = PD::mkTrCon(tc);
  return r;
}

void detail::gunfoldError() {
  throw platform::Error("gunfold", platform::CallSite{"error", packageId(), "Data.HashMap.Internal",
                                                      "./Data/HashMap/Internal", 303, 14, 303, 19});
}

}  // namespace Data::HashMap::Internal
