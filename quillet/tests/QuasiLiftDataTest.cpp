// Generic lifting through reflective descriptions: heads, literals, the
// override, patterns and the error texts.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>
#include <Language/Haskell/Quillet/Syntax/Lift.hpp>
#include <Language/Haskell/Quillet/Syntax/LiftData.hpp>

#include <platform/Show.hpp>

#include <gtest/gtest.h>

namespace S = Language::Haskell::Quillet::Syntax;
namespace R = platform::reflect;

namespace quasi_lift_data_test {

namespace {

// A user type with both a reflective description and a hand-written lift.
struct Point {
  std::int64_t x;
  std::optional<char32_t> c;
};
// A type whose constructors have unusual name texts.
struct Odd {
  // Serves as the constructor's name text, so a test chooses the kind of head by choosing the
  // string.
  std::u32string text;
};

std::string expOf(const S::Q<S::Exp>& q) { return platform::show(S::runQIO(q)); }
std::string patOf(const S::Q<S::Pat>& q) { return platform::show(S::runQIO(q)); }
const auto none = [](const auto&) { return std::optional<S::Q<S::Exp>>(); };
// An empty optional declines the value, which leaves dataToPatQ to its generic rule.
const auto noPat = [](const auto&) { return std::optional<S::Q<S::Pat>>(); };

}  // namespace

}  // namespace quasi_lift_data_test

// The specializations stand at global scope, between two blocks of the test namespace, because a
// template cannot be specialized from inside an unrelated namespace.
template <>
struct R::Data<quasi_lift_data_test::Point> {
  using Point = quasi_lift_data_test::Point;
  static R::Constr toConstr(const Point&) { return R::Constr::algebraic(U"Point"); }
  template <class F>
  static void fields(const Point& p, F&& f) {
    // The visiting order is the argument order: x must come before c, or the result would no
    // longer equal the hand-written lift.
    f(p.x);
    f(p.c);
  }
  // Package and module become part of the head's name, so they must match those given to mkNameG_d
  // in the hand-written lift below.
  static R::TyCon typeRepTyCon() { return R::TyCon{U"main", U"Geometry", U"Point"}; }
};
template <>
struct S::Lift<quasi_lift_data_test::Point> : S::LiftByExp<quasi_lift_data_test::Point> {
  using Point = quasi_lift_data_test::Point;
  static S::Q<S::Exp> lift(const Point& p) {
    auto con = S::pure(S::Exp(S::ConE{S::mkNameG_d(U"main", U"Geometry", U"Point")}));
    auto app = [](S::Exp f, S::Exp a) { return S::Exp(S::AppE{std::move(f), std::move(a)}); };
    // Applies one argument at a time: the inner liftA2 builds AppE(Point, x) and the outer one
    // wraps it as AppE(AppE(Point, x), c).
    return S::liftA2(app, S::liftA2(app, con, S::lift(p.x)), S::lift(p.c));
  }
};
template <>
struct R::Data<quasi_lift_data_test::Odd> : R::detail::NoFields {
  using Odd = quasi_lift_data_test::Odd;
  static R::Constr toConstr(const Odd& o) { return R::Constr::algebraic(o.text); }
  static R::TyCon typeRepTyCon() { return R::TyCon{U"pkg", U"M", U"Odd"}; }
};

namespace quasi_lift_data_test {

TEST(LiftData, LiteralsListsTuplesAndConstructors) {
  EXPECT_EQ(expOf(S::liftData(std::int64_t(5))), "LitE (IntegerL 5)");
  EXPECT_EQ(expOf(S::liftData(U'x')), "LitE (CharL 'x')");
  EXPECT_EQ(expOf(S::liftData(2.5)), "LitE (RationalL (5 % 2))");
  // A list becomes a chain of cons cells, 1 : (2 : []), where S::lift would give a single ListE.
  EXPECT_EQ(expOf(S::liftData(std::vector<std::int64_t>{1, 2})),
            "AppE (AppE (ConE Tolvane.Types.:) (LitE (IntegerL 1))) (AppE (AppE (ConE Tolvane.Types.:) (LitE "
            "(IntegerL 2))) (ConE Tolvane.Types.[]))");
  EXPECT_EQ(expOf(S::liftData(std::u32string(U"ab"))),
            "AppE (AppE (ConE Tolvane.Types.:) (LitE (CharL 'a'))) (AppE (AppE (ConE Tolvane.Types.:) (LitE "
            "(CharL 'b'))) (ConE Tolvane.Types.[]))");
  EXPECT_EQ(expOf(S::liftData(std::pair<std::int64_t, char32_t>{1, U'a'})),
            "AppE (AppE (ConE Tolvane.Tuple.(,)) (LitE (IntegerL 1))) (LitE (CharL 'a'))");
  EXPECT_EQ(expOf(S::liftData(std::optional<char32_t>(U'x'))), "AppE (ConE Tolvane.Maybe.Just) (LitE (CharL 'x'))");
  // the heads are the built-in names
  EXPECT_EQ(S::runQIO(S::liftData(std::optional<int>())), S::Exp(S::ConE{S::nothingName()}));
  // The built-in text loses its parentheses, and the package x and module Y passed in are ignored
  // in favour of the built-in ones.
  EXPECT_EQ(S::constrHeadName(U"(:)", R::TyCon{U"x", U"Y", U"Z"}), S::mkNameG_d(U"Tolvane-prim", U"Tolvane.Types", U":"));
}

TEST(LiftData, ANestedValueLiftsAsItsHandWrittenLift) {
  const std::vector<Point> ps = {{1, U'a'}, {-2, std::nullopt}};
  for (const Point& p : ps) EXPECT_EQ(S::runQIO(S::liftData(p)), S::runQIO(S::lift(p)));
  // Gives two Just layers around the point, so generic lifting has to recurse through both before
  // it reaches Point.
  const std::optional<std::optional<Point>> nested = std::optional<Point>(Point{3, U'z'});
  EXPECT_EQ(S::runQIO(S::liftData(nested)), S::runQIO(S::lift(nested)));
}

TEST(LiftData, HeadRulesAndErrors) {
  struct Case {
    std::u32string text;
    S::NameSpace space;
  };
  // In these cases the first character decides: a colon or an upper-case letter gives a data name,
  // as does an empty text, while an underscore, a lower-case letter, another symbol or a letter
  // without case gives a variable name.
  const std::vector<Case> cases = {
      {U":|", S::NameSpace::DataName}, {U"Cons", S::NameSpace::DataName}, {U"", S::NameSpace::DataName},
      {U"_x", S::NameSpace::VarName},  {U"foo", S::NameSpace::VarName},   {U"+", S::NameSpace::VarName},
      {U"\u05d0", S::NameSpace::VarName},  // an other letter
  };
  for (const Case& c : cases) {
    S::Name n = S::constrHeadName(c.text, R::TyCon{U"pkg", U"M", U"Odd"});
    EXPECT_EQ(n, S::mkNameG(c.space, U"pkg", U"M", c.text));
  }
  EXPECT_EQ(expOf(S::liftData(Odd{U"foo"})), "VarE M.foo");
  EXPECT_EQ(patOf(S::dataToPatQ(noPat, Odd{U":|"})), "ConP M.:| [] []");
  try {
    // Just is a valid pattern head, so the failure comes from the inner value, whose lower-case
    // text yields a variable name.
    S::runQIO(S::dataToPatQ(noPat, std::optional<Odd>(Odd{U"foo"})));
    FAIL() << "no error";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "Can't construct a pattern from name M.foo");
  }
  // the error is raised when the computation runs, not when it is built
  S::Q<S::Exp> bad = S::dataToExpQ(
      [](const auto& v) -> std::optional<S::Q<S::Exp>> {
        // The override is instantiated for the type of each value it meets, so the test must be if
        // constexpr. The plain name has no namespace to tell a constructor from a variable, which
        // is what makes expHead fail.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, char32_t>)
          return S::detail::expHead(S::mkName(U"plain"));
        return std::nullopt;
      },
      U'c');
  try {
    S::runQIO(bad);
    FAIL() << "no error";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "Can't construct an expression from name plain");
  }
}

TEST(LiftData, PatternsAndOverrides) {
  EXPECT_EQ(patOf(S::dataToPatQ(noPat, std::optional<char32_t>(U'x'))), "ConP Tolvane.Maybe.Just [] [LitP (CharL 'x')]");
  EXPECT_EQ(patOf(S::dataToPatQ(noPat, std::vector<int>{})), "ConP Tolvane.Types.[] [] []");
  // an override for every character replaces each one inside a larger value
  auto upper = [](const auto& v) -> std::optional<S::Q<S::Exp>> {
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, char32_t>)
      return S::pure(S::Exp(S::VarE{S::mkName(U"ch")}));
    return std::nullopt;
  };
  // The string itself is not a char32_t, so the override declines it and the traversal goes on to
  // its one character, which becomes VarE ch. The list cells, the pair and the integer keep their
  // generic form.
  EXPECT_EQ(expOf(S::dataToExpQ(upper, std::pair<std::u32string, std::int64_t>{U"a", 1})),
            "AppE (AppE (ConE Tolvane.Tuple.(,)) (AppE (AppE (ConE Tolvane.Types.:) (VarE ch)) (ConE "
            "Tolvane.Types.[]))) (LitE (IntegerL 1))");
  (void)none;
}

}  // namespace quasi_lift_data_test
