// Out-of-line parts of the strict these-values: the shared reflective descriptors.
#include <Data/Strict/These.hpp>

namespace Data::Strict::These {

platform::data::DataType detail::theseDataType() {
  // Built on the first call and reused by later ones; the constructors are listed in the order
  // kThis, kThat, kThese.
  static const platform::data::DataType dt = platform::data::mkDataType(
      "Data.Strict.These.These", {platform::data::ConstrSpec{kThis}, platform::data::ConstrSpec{kThat},
                                  platform::data::ConstrSpec{kThese}});
  return dt;
}
platform::data::TypeRep detail::theseTyConRep() {
  // kThese names the type here and a constructor above, so changing it alters both descriptors.
  static const platform::data::TyConRecord tc{packageId(), kModule, kThese, 2};
  static const platform::data::TypeRep r = platform::data::mkTrCon(tc);
  return r;
}

}  // namespace Data::Strict::These
