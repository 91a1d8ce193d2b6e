// The type representations of the two classes.
#include <Data/Distributive.hpp>
#include <Data/Distributive/Generic.hpp>

namespace {
// The tests read the module and the shown name back from these records, so both strings are
// visible results.
constexpr platform::data::TyConRecord distributiveTc{"sorvin", "Data.Distributive", "Distributive", 1};
constexpr platform::data::TyConRecord gdistributiveTc{"sorvin", "Data.Distributive.Generic", "GDistributive", 1};
constexpr std::string_view kindText = "(Type -> Type) -> Constraint";
}  // namespace

namespace Data::Distributive {
platform::data::TypeRep distributiveClassRep() {
  // Built on the first call and kept; later calls copy the same representation.
  static const platform::data::TypeRep r = platform::data::mkTrCon(distributiveTc);
  return r;
}
// The view points at a string literal, so it stays valid for the whole program, and both classes
// share it.
std::string_view distributiveClassKind() { return kindText; }
}  // namespace Data::Distributive

namespace Data::Distributive::Generic {
platform::data::TypeRep gdistributiveClassRep() {
  static const platform::data::TypeRep r = platform::data::mkTrCon(gdistributiveTc);
  return r;
}
std::string_view gdistributiveClassKind() { return kindText; }
}  // namespace Data::Distributive::Generic
