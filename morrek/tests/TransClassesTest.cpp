/*
 * Checks lowering and hoisting on IdentityT, a wrapper that adds nothing of its own, so a result
 * shows the class functions alone. Lowering must return the wrapped NonEmpty unchanged, and
 * hoisting must swap it for an Identity in both type and value. The last test reads the run-time
 * representations of the two classes and compares their names, modules and package.
 */
#include <Control/Comonad.hpp>
#include <Control/Comonad/Hoist/Class.hpp>
#include <Control/Comonad/Package.hpp>
#include <Control/Comonad/Trans/Class.hpp>

#include <gtest/gtest.h>

namespace TransClassesTest {

using platform::Identity;
using platform::IdentityT;
using platform::NonEmpty;

TEST(ComonadTrans, LowerGivesTheWrappedValue) {
  IdentityT<platform::NonEmptyF, int> x{NonEmpty<int>{1, {2}}};
  EXPECT_EQ(Control::Comonad::Trans::Class::lower<platform::IdentityTT>(x), (NonEmpty<int>{1, {2}}));
}

TEST(ComonadHoist, CohoistExchangesTheComonadUnderneath) {
  IdentityT<platform::NonEmptyF, int> x{NonEmpty<int>{4, {5}}};
  auto toIdentity = [](const auto& ne) { return Identity<std::decay_t<decltype(ne.head)>>{ne.head}; };
  auto y = Control::Comonad::Hoist::Class::cohoist<platform::IdentityTT>(toIdentity, x);
  static_assert(std::is_same_v<decltype(y), IdentityT<platform::IdentityF, int>>);
  EXPECT_EQ(y.runIdentityT, Identity<int>{4});
  EXPECT_EQ(Control::Comonad::extract(y), 4);
}

TEST(ComonadTrans, TypeRepresentationsNameTheClasses) {
  auto t = Control::Comonad::Trans::Class::comonadTransClassRep();
  auto h = Control::Comonad::Hoist::Class::comonadHoistClassRep();
  // A failure has to end the test here, because the lines below dereference this pointer.
  ASSERT_NE(t.tyCon(), nullptr);
  EXPECT_EQ(t.tyCon()->name, "ComonadTrans");
  EXPECT_EQ(t.tyCon()->module, "Control.Comonad.Trans.Class");
  EXPECT_EQ(h.tyCon()->name, "ComonadHoist");
  EXPECT_EQ(h.tyCon()->module, "Control.Comonad.Hoist.Class");
  EXPECT_EQ(h.tyCon()->package, Control::Comonad::packageId());
  EXPECT_EQ(t.tyCon()->package, Control::Comonad::packageId());
}

}  // namespace TransClassesTest
