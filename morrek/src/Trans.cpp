// The parameter-free parts of the transformers: the package identifier, the
// type constructors' records, the descriptors of EnvT and its gunfold slot.
#include <Control/Comonad/Package.hpp>
#include <Control/Comonad/Trans/Env/Data.hpp>
#include <Control/Comonad/Trans/Store.hpp>
#include <Control/Comonad/Trans/Traced.hpp>

#include <platform/Error.hpp>
#include <platform/Package.hpp>

namespace Control::Comonad {

// Builds the run-time type descriptions of the transformers on first use and keeps them in
// function-local statics. The package identifier made here goes into every type constructor record
// below, and the EnvT helpers combine those records and the data type into constructor look-up,
// unfolding and type application.
const std::string& packageId() {
  static const std::string id = platform::packageIdentifier("morrek", "0.1.0.0");
  return id;
}

}  // namespace Control::Comonad

namespace {
using platform::data::TyConRecord;
// The data type's qualified name below spells this module out again, so the two must change
// together.
constexpr const char* kEnvModule = "Control.Comonad.Trans.Env";
}  // namespace

namespace Control::Comonad::Trans::Env {

const TyConRecord& envTTyCon() {
  static const TyConRecord tc{packageId(), kEnvModule, "EnvT", 3};
  return tc;
}
const TyConRecord& envTPromotedTyCon() {
  static const TyConRecord tc{packageId(), kEnvModule, "'EnvT", 3};
  return tc;
}
platform::data::DataType envTDataType() {
  static const platform::data::DataType dt =
      platform::data::mkDataType("Control.Comonad.Trans.Env.EnvT", {platform::data::ConstrSpec{"EnvT"}});
  return dt;
}
platform::data::Constr envTConstr() {
  static const platform::data::Constr c = [] {
    for (const platform::data::Constr& k : envTDataType().constrs())
      if (k.name() == U"EnvT") return k;
    // Reached only if no constructor name matches, so the name here and the one in envTDataType
    // must agree.
    platform::raise("envTConstr: no constructor EnvT");
  }();
  return c;
}

std::any detail::envTGunfold(const platform::data::Data& self, const platform::data::UnfoldK& k,
                             const platform::data::FoldZ& z, const platform::data::Constr& c) {
  // A descriptor of another representation fails in the index look-up.
  if (platform::data::constrIndex(c) != 1)
    platform::raise("gunfold",
                    platform::CallSite("error", packageId(), kEnvModule, "src/Control/Comonad/Trans/Env", 124, 14, 124, 19));
  // The cast is unchecked: self.env must point to an AlgShape.
  const auto& shape = *static_cast<const platform::data::AlgShape*>(self.env);
  std::any acc = z(platform::data::Partial(&shape, 0));
  // Constructor index 1 matches fields[0]. Fields are fed in order, so two fields f0 and f1 give
  // k(f1(), k(f0(), z(p))).
  for (const auto& field : shape.fields[0]) acc = k(field(), acc);
  return acc;
}

// Rebuilds w by reapplying all but the last argument of wa to its constructor, then forms EnvT e
// w. For wa = T x y, w is T x.
platform::data::TypeRep detail::envTOver(const platform::data::TypeRep& e, const platform::data::TypeRep& wa) {
  // w is w a without its last argument.
  platform::data::TypeRep w = platform::data::mkTrCon(*wa.tyCon());
  const auto& args = wa.args();
  // Writing i + 1 < size avoids the unsigned wrap of size - 1 when there are no arguments; w then
  // stays the bare constructor.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) w = platform::data::mkTrApp(w, args[i]);
  return platform::data::mkTrApp(platform::data::mkTrApp(platform::data::mkTrCon(envTTyCon()), e), w);
}

}  // namespace Control::Comonad::Trans::Env

namespace Control::Comonad::Trans::Store {

const TyConRecord& storeTTyCon() {
  static const TyConRecord tc{packageId(), "Control.Comonad.Trans.Store", "StoreT", 3};
  return tc;
}
const TyConRecord& storeTPromotedTyCon() {
  static const TyConRecord tc{packageId(), "Control.Comonad.Trans.Store", "'StoreT", 3};
  return tc;
}

}  // namespace Control::Comonad::Trans::Store

namespace Control::Comonad::Trans::Traced {

const TyConRecord& tracedTTyCon() {
  static const TyConRecord tc{packageId(), "Control.Comonad.Trans.Traced", "TracedT", 3};
  return tc;
}
// The leading quote in the name is what sets this record apart from that of tracedTTyCon.
const TyConRecord& tracedTPromotedTyCon() {
  static const TyConRecord tc{packageId(), "Control.Comonad.Trans.Traced", "'TracedT", 3};
  return tc;
}

}  // namespace Control::Comonad::Trans::Traced
