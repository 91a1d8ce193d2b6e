// The type representations of the transformer classes.
#include <Control/Comonad.hpp>
#include <Control/Comonad/Hoist/Class.hpp>
#include <Control/Comonad/Trans/Class.hpp>
#include <Data/Functor/Composition.hpp>

namespace {
constexpr platform::data::TyConRecord comonadTransTc{"morrek", "Control.Comonad.Trans.Class", "ComonadTrans", 1};
constexpr platform::data::TyConRecord comonadHoistTc{"morrek", "Control.Comonad.Hoist.Class", "ComonadHoist", 1};
}  // namespace

namespace Control::Comonad::Trans::Class {
platform::data::TypeRep comonadTransClassRep() {
  static const platform::data::TypeRep r = platform::data::mkTrCon(comonadTransTc);
  return r;
}
}  // namespace Control::Comonad::Trans::Class

namespace Control::Comonad::Hoist::Class {
platform::data::TypeRep comonadHoistClassRep() {
  static const platform::data::TypeRep r = platform::data::mkTrCon(comonadHoistTc);
  return r;
}
}  // namespace Control::Comonad::Hoist::Class
