// Deep values compare, print and are freed without deep recursion, also on
// a thread with a small stack.
#include <Language/Haskell/Quillet/Syntax.hpp>

#include <platform/Show.hpp>

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>
#include <suite_test/SmallStack.hpp>

namespace S = Language::Haskell::Quillet::Syntax;

namespace {

constexpr int kDepth = 100000;

using suite_test::onSmallStack;

// AppT c (AppT c (... innermost)) — nested in the last field.
S::Type rightChain(const S::Type& innermost) {
  S::Type c = S::ConT{S::mkName(U"c")};
  S::Type t = innermost;
  for (int i = 0; i < kDepth; ++i) t = S::AppT{c, t};
  return t;
}
// AppE (AppE (... f) x) x — the left spine of an application to many arguments.
S::Exp leftSpine(const S::Exp& head) {
  S::Exp x = S::VarE{S::mkName(U"x")};
  S::Exp e = head;
  for (int i = 0; i < kDepth; ++i) e = S::AppE{e, x};
  return e;
}

void exerciseDeepValues() {
  {
    S::Type a = rightChain(S::VarT{S::mkName(U"a")});
    S::Type a2 = rightChain(S::VarT{S::mkName(U"a")});
    S::Type b = rightChain(S::VarT{S::mkName(U"b")});
    EXPECT_TRUE(a == a2);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b);
    EXPECT_EQ(&platform::maxOf(a, a2), &a2);
    std::string text = platform::show(a);
    EXPECT_EQ(text.substr(0, 21), "AppT (ConT c) (AppT (");
    EXPECT_EQ(text.size(), 16u * kDepth + 6);
    EXPECT_TRUE(text.ends_with("(VarT a)" + std::string(kDepth - 1, ')')));
  }
  {
    S::Exp f = leftSpine(S::VarE{S::mkName(U"f")});
    S::Exp g = leftSpine(S::VarE{S::mkName(U"g")});
    EXPECT_TRUE(f != g);
    EXPECT_TRUE(f < g);
    EXPECT_TRUE(f == leftSpine(S::VarE{S::mkName(U"f")}));
    std::string text = platform::show(f);
    EXPECT_TRUE(text.starts_with("AppE (AppE (AppE ("));
    EXPECT_TRUE(text.ends_with("(VarE x)) (VarE x)"));
    EXPECT_NE(text.find("(AppE (VarE f) (VarE x)) (VarE x))"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 9), " (VarE x)");
  }
  {
    // A long list at the bottom of a deep chain of declarations.
    std::vector<S::Exp> items(kDepth, S::Exp(S::LitE{S::IntegerL{1}}));
    S::Exp e = S::ListE{items};
    for (int i = 0; i < kDepth; ++i) e = S::LetE{{S::ValD{S::WildP{}, S::NormalB{e}, {}}}, S::ListE{}};
    EXPECT_TRUE(e == e);
    EXPECT_FALSE(e < e);
  }
}

TEST(DeepValues, HundredThousandDeepChains) { exerciseDeepValues(); }

TEST(DeepValues, OnASmallStack) { onSmallStack(exerciseDeepValues); }

}  // namespace
