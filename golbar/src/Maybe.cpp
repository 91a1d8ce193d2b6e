// Out-of-line parts of the strict optional values: the package identifier,
// the `fromJust` failure and the shared reflective descriptors.
#include <Data/Strict/Maybe.hpp>
#include <Data/Strict/Package.hpp>

#include <platform/Error.hpp>
#include <platform/Hashable.hpp>
#include <platform/Package.hpp>

namespace Data::Strict {

const std::string& packageId() {
  static const std::string id = platform::packageIdentifier(packageName, packageVersion);
  return id;
}

}  // namespace Data::Strict

namespace Data::Strict::Maybe {

void detail::fromJustNothing() {
  // The entry of the `error` call in this module's own source; the caller's
  // stack is not taken, so it never names the caller.
  throw platform::Error("Data.Strict.Maybe.fromJust: Nothing",
                        platform::CallSite("error", packageId(), "Data.Strict.Maybe", "src/Data/Strict/Maybe", 112,
                                           21, 112, 26));
}

platform::data::DataType detail::maybeDataType() {
  static const platform::data::DataType dt =
      platform::data::mkDataType("Data.Strict.Maybe.Maybe", {platform::data::ConstrSpec{"Nothing"},
                                                             platform::data::ConstrSpec{"Just"}});
  return dt;
}

platform::data::TypeRep detail::maybeTyConRep() {
  static const platform::data::TyConRecord tc{packageId(), "Data.Strict.Maybe", "Maybe", 1};
  static const platform::data::TypeRep r = platform::data::mkTrCon(tc);
  return r;
}

platform::generic::DatatypeInfo Generic::DatatypeMeta::info() {
  return platform::generic::DatatypeInfo{"Maybe", "Data.Strict.Maybe", packageId(), false};
}

}  // namespace Data::Strict::Maybe
