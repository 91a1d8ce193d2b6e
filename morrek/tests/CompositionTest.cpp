/*
 * Checks that wrapping an optional list with compose and unwrapping it with decompose undo each
 * other in both orders, for a filled list, an empty list and no list at all.
 */
#include <Data/Functor/Composition.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace CompositionTest {

using namespace Data::Functor::Composition;
using V = std::optional<std::vector<int>>;
using C = platform::Compose<platform::MaybeF, platform::ListF, int>;

TEST(Composition, ComposeAndDecomposeAreInverse) {
  for (const V& v : {V(std::vector<int>{1, 2}), V(std::vector<int>{}), V()}) {
    C c = compose<platform::Compose, platform::MaybeF, platform::ListF>(v);
    EXPECT_EQ(c.getCompose, v);
    EXPECT_EQ(decompose(c), v);
    EXPECT_EQ((compose<platform::Compose, platform::MaybeF, platform::ListF>(decompose(c))), c);
  }
}

}  // namespace CompositionTest
