// The printer on very deep trees of every shape that nests: left-nested
// operator chains, cons chains, function types, lists, nested arguments,
// patterns, parenthesised types and kinds. Each prints in constant call
// depth, and its text has the shape a shallow one has.
#include <Language/Haskell/Quillet/Ppr.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <suite_test/SmallStack.hpp>

namespace deep_print_test {

namespace S = Language::Haskell::Quillet::Syntax;
namespace P = Language::Haskell::Quillet::Ppr;

namespace {

S::Name nm(const char32_t* s) { return S::mkName(s); }
S::Exp var(const char32_t* s) { return S::VarE{nm(s)}; }

std::string repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * n);
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct Shape {
  const char* name;
  std::function<std::string(int)> print;  // prints the shape nested n deep
  std::function<std::string(int)> text;   // the text expected of it
};

const S::Exp& x() {
  static const S::Exp e = var(U"x");
  return e;
}

std::vector<Shape> shapes() {
  return {
      {"left-nested InfixE",
       [](int n) {
         S::Exp e = x();
         for (int i = 0; i < n; ++i) e = S::InfixE{e, var(U"+"), x()};
         return P::pprint(e);
       },
       [](int n) { return repeat("(", n - 1) + "x + x" + repeat(") + x", n - 1); }},
      {"left-nested UInfixE",
       [](int n) {
         S::Exp e = x();
         for (int i = 0; i < n; ++i) e = S::UInfixE{e, var(U"+"), x()};
         return P::pprint(e);
       },
       [](int n) { return "x" + repeat(" + x", n); }},
      {"prefix cons chain",
       [](int n) {
         S::Exp e = S::ListE{};
         for (int i = 0; i < n; ++i) e = S::AppE{S::AppE{S::ConE{nm(U":")}, x()}, e};
         return P::pprint(e);
       },
       [](int n) { return repeat("(:) x (", n - 1) + "(:) x []" + repeat(")", n - 1); }},
      {"right-nested function type",
       [](int n) {
         S::Type a = S::VarT{nm(U"a")};
         S::Type t = a;
         for (int i = 0; i < n; ++i) t = S::AppT{S::AppT{S::ArrowT{}, a}, t};
         return P::pprint(t);
       },
       [](int n) { return repeat("a -> ", n) + "a"; }},
      {"nested ListE",
       [](int n) {
         S::Exp e = x();
         for (int i = 0; i < n; ++i) e = S::ListE{{e}};
         return P::pprint(e);
       },
       [](int n) { return repeat("[", n) + "x" + repeat("]", n); }},
      {"nested application arguments",
       [](int n) {
         S::Exp e = x();
         for (int i = 0; i < n; ++i) e = S::AppE{var(U"f"), e};
         return P::pprint(e);
       },
       [](int n) { return repeat("f (", n - 1) + "f x" + repeat(")", n - 1); }},
      {"nested constructor patterns",
       [](int n) {
         S::Pat p = S::WildP{};
         for (int i = 0; i < n; ++i) p = S::ConP{nm(U"J"), {}, {p}};
         return P::pprint(p);
       },
       [](int n) { return repeat("J (", n - 1) + "J _" + repeat(")", n - 1); }},
      {"nested parenthesised types",
       [](int n) {
         S::Type t = S::VarT{nm(U"a")};
         for (int i = 0; i < n; ++i) t = S::ParensT{t};
         return P::pprint(t);
       },
       [](int n) { return repeat("(", n) + "a" + repeat(")", n); }},
      {"nested kind signatures",
       [](int n) {
         S::Type t = S::StarT{};
         for (int i = 0; i < n; ++i) t = S::SigT{S::VarT{nm(U"a")}, t};
         return P::pprint(t);
       },
       [](int n) { return repeat("(a :: ", n) + "*" + repeat(")", n); }},
  };
}

constexpr int kLeftNestedArrowDepth = 5000;

std::string withoutBlanks(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

// Prints every shape n deep and checks its text: the one-line layout of the
// shallow trees, and, for deep ones (which no longer fit a line), the same
// text up to line breaks and indentation.
void printEveryShape(int n) {
  for (const Shape& s : shapes()) {
    const std::string got = s.print(n);
    const std::string want = s.text(n);
    EXPECT_LT(got.size(), 2 * want.size()) << s.name;
    EXPECT_TRUE(withoutBlanks(got) == withoutBlanks(want)) << s.name;
  }
}

TEST(DeepPrint, ShallowShapesPrintAsExpected) {
  for (const Shape& s : shapes())
    for (int n : {1, 2, 3, 7}) EXPECT_EQ(s.print(n), s.text(n)) << s.name << " at depth " << n;
}

// Deeper than any call stack holds with a frame or more per level.
TEST(DeepPrint, AHundredThousandLevelsOnASmallStack) {
  suite_test::onSmallStack([] { printEveryShape(100000); });
}

// A left-nested function type, ((a -> a) -> a) -> a: the layout puts each
// argument on lines of its own, one step further in, once it no longer fits
// a line, so the text grows with the square of the depth. It is printed at
// a depth whose text stays small, on the small stack (where a frame or more
// per level would not fit).
std::string leftNestedArrows(int n) {
  S::Type a = S::VarT{nm(U"a")};
  S::Type t = a;
  for (int i = 0; i < n; ++i) t = S::AppT{S::AppT{S::ArrowT{}, t}, a};
  return P::pprint(t);
}

TEST(DeepPrint, LeftNestedFunctionTypes) {
  auto want = [](int n) { return repeat("(", n - 1) + "a -> a" + repeat(") -> a", n - 1); };
  for (int n : {1, 2, 3, 7}) EXPECT_EQ(leftNestedArrows(n), want(n)) << "at depth " << n;
  const int deep = kLeftNestedArrowDepth;
  suite_test::onSmallStack([&] { EXPECT_TRUE(withoutBlanks(leftNestedArrows(deep)) == withoutBlanks(want(deep))); });
}

// About half a minute per shape under the sanitizers: run on demand with
// --gtest_also_run_disabled_tests.
TEST(DeepPrint, DISABLED_AMillionLevelsOnTheDefaultStack) {
  std::thread([] { printEveryShape(1000000); }).join();
}

}  // namespace

}  // namespace deep_print_test
