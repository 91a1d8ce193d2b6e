// The type representations of the classes, in morrek's package.
#include <Control/Comonad.hpp>
#include <Control/Comonad/Env/Class.hpp>
#include <Control/Comonad/Hoist/Class.hpp>
#include <Control/Comonad/Package.hpp>
#include <Control/Comonad/Store/Class.hpp>
#include <Control/Comonad/Traced/Class.hpp>
#include <Control/Comonad/Trans/Class.hpp>
#include <Data/Functor/Composition.hpp>

namespace Control::Comonad::Trans::Class {
// Each function here gives the representation of one class's bare type constructor, with no
// arguments applied. The first call builds the constructor record and then the representation made
// from it, both as function-local statics; later calls return copies of that stored value. The
// record has to come first because mkTrCon takes it, and C++ runs each initialisation once even
// when threads race.
platform::data::TypeRep comonadTransClassRep() {
  static const platform::data::TyConRecord tc{packageId(), "Control.Comonad.Trans.Class", "ComonadTrans", 1};
  static const platform::data::TypeRep r = platform::data::mkTrCon(tc);
  return r;
}
}  // namespace Control::Comonad::Trans::Class

namespace Control::Comonad::Hoist::Class {
platform::data::TypeRep comonadHoistClassRep() {
  static const platform::data::TyConRecord tc{packageId(), "Control.Comonad.Hoist.Class", "ComonadHoist", 1};
  static const platform::data::TypeRep r = platform::data::mkTrCon(tc);
  return r;
}
}  // namespace Control::Comonad::Hoist::Class

namespace Control::Comonad::Env::Class {
platform::data::TypeRep comonadEnvClassRep() {
  // Calling packageId() here builds the identifier on demand, so the record does not depend on the
  // order in which source files initialise their globals.
  static const platform::data::TyConRecord tc{packageId(), "Control.Comonad.Env.Class", "ComonadEnv", 2};
  static const platform::data::TypeRep r = platform::data::mkTrCon(tc);
  return r;
}
}  // namespace Control::Comonad::Env::Class

namespace Control::Comonad::Store::Class {
platform::data::TypeRep comonadStoreClassRep() {
  static const platform::data::TyConRecord tc{packageId(), "Control.Comonad.Store.Class", "ComonadStore", 2};
  static const platform::data::TypeRep r = platform::data::mkTrCon(tc);
  return r;
}
}  // namespace Control::Comonad::Store::Class

namespace Control::Comonad::Traced::Class {
platform::data::TypeRep comonadTracedClassRep() {
  // Statics are destroyed in reverse order, so tc outlives r.
  static const platform::data::TyConRecord tc{packageId(), "Control.Comonad.Traced.Class", "ComonadTraced", 2};
  static const platform::data::TypeRep r = platform::data::mkTrCon(tc);
  return r;
}
}  // namespace Control::Comonad::Traced::Class
