// Out-of-line parts of the strict sums and pairs: the partial functions'
// failures, the shared reflective descriptors and the generic metadata.
#include <Data/Strict/Either.hpp>
#include <Data/Strict/Tuple.hpp>

#include <platform/Error.hpp>

namespace Data::Strict {

platform::generic::DatatypeInfo detail::datatypeInfo(const char* name, const char* module) {
  return platform::generic::DatatypeInfo{name, module, packageId(), false};
}

}  // namespace Data::Strict

namespace Data::Strict::Either {

// Each failure is built once and raised again as it is; the entry is that of
// the `error` call in this module's own source, never the caller's.
void detail::fromLeftRight() {
  static const platform::Error e("Data.Strict.Either.fromLeft: Right",
                                 platform::CallSite("error", packageId(), "Data.Strict.Either", "src/Data/Strict/Either",
                                                    119, 21, 119, 26));
  throw e;
}
void detail::fromRightLeft() {
  static const platform::Error e("Data.Strict.Either.fromRight: Left",
                                 platform::CallSite("error", packageId(), "Data.Strict.Either", "src/Data/Strict/Either",
                                                    125, 23, 125, 28));
  throw e;
}

platform::data::DataType detail::eitherDataType() {
  static const platform::data::DataType dt = platform::data::mkDataType(
      "Data.Strict.Either.Either", {platform::data::ConstrSpec{"Left"}, platform::data::ConstrSpec{"Right"}});
  return dt;
}
platform::data::TypeRep detail::eitherTyConRep() {
  static const platform::data::TyConRecord tc{packageId(), "Data.Strict.Either", "Either", 2};
  static const platform::data::TypeRep r = platform::data::mkTrCon(tc);
  return r;
}

}  // namespace Data::Strict::Either

namespace Data::Strict::Tuple {

platform::data::DataType detail::pairDataType() {
  static const platform::data::DataType dt = platform::data::mkDataType(
      "Data.Strict.Tuple.Pair", {platform::data::ConstrSpec{":!:", {}, platform::data::Fixity::Infix}});
  return dt;
}
platform::data::TypeRep detail::pairTyConRep() {
  static const platform::data::TyConRecord tc{packageId(), "Data.Strict.Tuple", "Pair", 2};
  static const platform::data::TypeRep r = platform::data::mkTrCon(tc);
  return r;
}

}  // namespace Data::Strict::Tuple
