// Reflective descriptions of the standard types.
#include <platform/Reflect.hpp>

#include <gtest/gtest.h>

namespace reflect_test {

using namespace platform::reflect;

TEST(Reflect, ConstructorsFieldsAndTypeConstructors) {
  EXPECT_EQ(toConstr(std::optional<int>(3)).name, U"Just");
  EXPECT_EQ(toConstr(std::optional<int>()).name, U"Nothing");
  EXPECT_EQ(toConstr(std::vector<int>{}).name, U"[]");
  EXPECT_EQ(toConstr(std::vector<int>{1}).name, U"(:)");
  EXPECT_EQ(toConstr(std::tuple<int, int, int>{}).name, U"(,,)");
  EXPECT_EQ(toConstr(-4).rep, ConstrRep::Integer);
  EXPECT_EQ(toConstr(-4).integer, platform::Integer(-4));
  EXPECT_EQ(toConstr(2.5).fractional, platform::Rational(5, 2));
  EXPECT_EQ(toConstr(U'x').character, U'x');
  // fields in order: a list cell gives its head, then the rest
  auto kinds = gmapQ<int>(std::vector<int>{7, 8}, [](const auto& f) {
    return static_cast<int>(toConstr(f).rep);
  });
  EXPECT_EQ(kinds, (std::vector<int>{int(ConstrRep::Integer), int(ConstrRep::Algebraic)}));
  EXPECT_EQ(typeRepTyCon(std::optional<int>()).module, U"Tolvane.Maybe");
}

TEST(Reflect, OperatorCharacters) {
  for (char32_t c : std::u32string(U"!#$%&*+./<=>?@\\^|-~:\u2200"))
    EXPECT_TRUE(okSymChar(c)) << std::uint32_t(c);
  for (char32_t c : std::u32string(U"a_(),;[]`{}\"'1 Z\u00e9"))
    EXPECT_FALSE(okSymChar(c)) << std::uint32_t(c);
}

}  // namespace reflect_test
