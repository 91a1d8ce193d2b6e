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
  // A number is described by its own value and not by a named constructor; the sign is kept, and
  // 2.5 becomes the exact fraction 5/2.
  EXPECT_EQ(toConstr(-4).rep, ConstrRep::Integer);
  EXPECT_EQ(toConstr(-4).integer, platform::Integer(-4));
  EXPECT_EQ(toConstr(2.5).fractional, platform::Rational(5, 2));
  EXPECT_EQ(toConstr(U'x').character, U'x');
  // fields in order: a list cell gives its head, then the rest
  auto kinds = gmapQ<int>(std::vector<int>{7, 8}, [](const auto& f) {
    return static_cast<int>(toConstr(f).rep);
  });
  // Two entries for the two fields of one cell: 7 is an integer, and the rest {8} is a list and so
  // algebraic.
  EXPECT_EQ(kinds, (std::vector<int>{int(ConstrRep::Integer), int(ConstrRep::Algebraic)}));
  EXPECT_EQ(typeRepTyCon(std::optional<int>()).module, U"Tolvane.Maybe");
}

// NonEmpty's tail is described as the list it is: cells of its own elements.
TEST(Reflect, SharedTailsAsLists) {
  const platform::SharedVector<int> whole{6, 7, 8};
  const auto rest = whole.slice(1);
  EXPECT_EQ(toConstr(rest).name, U"(:)");
  EXPECT_EQ(toConstr(whole.slice(3)).name, U"[]");
  EXPECT_EQ(typeRepTyCon(rest).name, typeRepTyCon(std::vector<int>{}).name);
  std::vector<int> heads;  // walks the cells: head, then the rest
  // Each pass replaces at with the tail of its cell, so the loop ends once the tail is empty: {7,
  // 8}, {8}, {}.
  for (platform::SharedVector<int> at = rest; !at.empty();) {
    platform::SharedVector<int> next;
    gmapQ<int>(at, [&](const auto& f) {
      // The lambda is instantiated for both field types, and the branch must be chosen at compile
      // time because a list can't be pushed as a head, nor an int assigned to next.
      if constexpr (std::is_same_v<std::decay_t<decltype(f)>, int>)
        heads.push_back(f);
      else
        next = f;
      // gmapQ<int> collects an int per field; the value is unused here.
      return 0;
    });
    at = next;
  }
  EXPECT_EQ(heads, (std::vector<int>{7, 8}));
  const platform::NonEmpty<int> ne{6, {7, 8}};
  EXPECT_EQ(gmapQ<int>(ne.suffix(1), [](const auto& f) { return int(toConstr(f).rep); }),
            (std::vector<int>{int(ConstrRep::Integer), int(ConstrRep::Algebraic)}));
}

TEST(Reflect, OperatorCharacters) {
  // The last character lies beyond ASCII, so it is accepted by the symbol test and not by the
  // fixed list.
  for (char32_t c : std::u32string(U"!#$%&*+./<=>?@\\^|-~:\u2200"))
    EXPECT_TRUE(okSymChar(c)) << std::uint32_t(c);
  // Brackets, quotes, comma, semicolon and underscore are punctuation too, but below 0x80 only the
  // fixed list counts. The accented letter is beyond ASCII and is neither symbol nor punctuation.
  for (char32_t c : std::u32string(U"a_(),;[]`{}\"'1 Z\u00e9"))
    EXPECT_FALSE(okSymChar(c)) << std::uint32_t(c);
}

}  // namespace reflect_test
