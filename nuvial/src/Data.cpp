// The reflective instance of identifiers: an atom named by its text.
#include <Data/UUID/Types/Internal/Data.hpp>
#include <Data/UUID/Types/Internal/Package.hpp>

namespace Data::UUID::Types::Internal {

namespace PD = platform::data;

PD::DataType uuidType() {
  static const PD::DataType dt = PD::mkNoRepType("Data.UUID.Types.UUID");
  return dt;
}

namespace {

platform::CallSite errorSite() {
  return platform::CallSite{"error", packageId(), "Data.UUID.Types.Internal", "src/Data/UUID/Types/Internal", 0, 0};
}

// The cast throws std::bad_any_cast unless `x` holds exactly a UUID; the reference points into
// `x`, so it must not outlive it.
const UUID& valueOf(const std::any& x) { return std::any_cast<const UUID&>(x); }

PD::TypeRep typeRep(const PD::Data&) {
  static const PD::TypeRep r = [] {
    // Static as well, so the record outlives the initialiser that passes it to `mkTrCon`.
    static const PD::TyConRecord tc{packageId(), "Data.UUID.Types.Internal", "UUID"};
    return PD::mkTrCon(tc);
  }();
  return r;
}
PD::Constr toConstr(const PD::Data&, const std::any& x) {
  // The Error is only built here, not thrown. The name follows the value, so `nil` gives
  // 00000000-0000-0000-0000-000000000000 and unequal identifiers get different names.
  return PD::mkConstrFailingFixity(uuidType(), toString(valueOf(x)), {}, platform::Error("fixity", errorSite()));
}
std::any gfoldl(const PD::Data& self, const PD::FoldK&, const PD::FoldZ& z, const std::any& x) {
  // The whole value goes to `z` already complete, paired with its constructor; the step function
  // has no field to be applied to.
  return z(PD::Partial(x, toConstr(self, x)));
}
std::any gunfold(const PD::Data&, const PD::UnfoldK&, const PD::FoldZ&, const PD::Constr&) {
  throw platform::Error("gunfold", errorSite());
}
PD::DataType dataTypeOf(const PD::Data&, const std::any&) { return uuidType(); }
std::optional<std::any> noCast(const PD::Data&, const PD::TypeRep&, const PD::Cast1&) { return std::nullopt; }
std::any gmapT(const PD::Data&, const PD::GenericT&, const std::any& x) { return x; }
// Serves both the left and the right query slot: with nothing to combine, the direction cannot
// matter.
std::any gmapQlr(const PD::Data&, const PD::Combine&, const std::any& r, const PD::GenericQ&, const std::any&) {
  return r;
}
std::vector<std::any> gmapQ(const PD::Data&, const PD::GenericQ&, const std::any&) { return {}; }
// No return follows, so this relies on `raiseGmapQiIndexError` never coming back.
std::any gmapQi(const PD::Data&, std::int64_t, const PD::GenericQ&, const std::any&) { PD::raiseGmapQiIndexError(); }
std::any gmapM(const PD::Data&, const PD::MonadDict& m, const PD::GenericM&, const std::any& x) { return m.ret(x); }
// One operation for both failing maps: no field can succeed.
std::any gmapMpo(const PD::Data&, const PD::MonadPlusDict& m, const PD::GenericM&, const std::any&) {
  return m.mzero();
}

}  // namespace
}  // namespace Data::UUID::Types::Internal

namespace platform::data {

const Data& DataOf<::Data::UUID::Types::Internal::UUID>::get() {
  namespace I = ::Data::UUID::Types::Internal;
  // Filled by position, so the entries must keep the order of the fields of `Data`; `noCast`,
  // `gmapQlr` and `gmapMpo` each take two neighbouring slots.
  static const Data d{&I::typeRep, &I::gfoldl,  &I::gunfold, &I::toConstr, &I::dataTypeOf,
                      &I::noCast,  &I::noCast,  &I::gmapT,   &I::gmapQlr,  &I::gmapQlr,
                      &I::gmapQ,   &I::gmapQi,  &I::gmapM,   &I::gmapMpo,  &I::gmapMpo,
                      nullptr};
  return d;
}

}  // namespace platform::data
