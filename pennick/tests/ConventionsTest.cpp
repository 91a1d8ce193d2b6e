// The conventions every wrapper type shares.
#include <Data/Bifunctor/Conventions.hpp>

#include <gtest/gtest.h>

namespace conventions_test {

namespace C = Data::Bifunctor::Conventions;

TEST(Conventions, PackageKey) { EXPECT_EQ(C::packageKey(), "pennick-5.6.1"); }

}  // namespace conventions_test
