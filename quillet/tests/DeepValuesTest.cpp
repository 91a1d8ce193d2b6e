// Deep values compare, print and are freed without deep recursion, also on
// a thread with a small stack.
#include <Language/Haskell/Quillet/Syntax.hpp>

#include <platform/Show.hpp>

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <suite_test/SmallStack.hpp>

namespace deep_values_test {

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

// Text is appended after what the string holds, whether it goes straight in
// (the string has room) or through the thread's buffer (it has not), and a
// print after a large one leaves nothing of it behind.
TEST(DeepValues, PrintsAppendAfterTheTextThere) {
  const S::Exp big = leftSpine(S::VarE{S::mkName(U"f")});
  const S::Exp small = S::AppE{S::VarE{S::mkName(U"f")}, S::VarE{S::mkName(U"x")}};
  const std::string text = platform::show(big);
  std::string before = "before ";
  platform::showsPrec(before, 0, big);
  EXPECT_EQ(before, "before " + text);
  EXPECT_EQ(platform::show(small), "AppE (VarE f) (VarE x)");
  std::string roomy;
  roomy.reserve(4 * text.size());
  roomy = "x";
  platform::showsPrec(roomy, 11, small);
  platform::showsPrec(roomy, 11, big);
  EXPECT_EQ(roomy, "x(AppE (VarE f) (VarE x))(" + text + ")");
  std::string tight = "y";
  platform::showsPrec(tight, 11, small);
  EXPECT_EQ(tight, "y(AppE (VarE f) (VarE x))");
}

// Syntax values held by a thread-local object made before the thread first
// compares or frees a value are compared and freed by its destructor after
// the thread's own work stacks are gone.
TEST(DeepValues, CompareAndFreeInThreadLocalDestructors) {
  struct Holder {
    std::optional<S::Exp> a, b;
    bool equal = false, less = false;
    ~Holder() {
      if (!a) return;
      equal = *a == *b;
      less = *a < *b;
      EXPECT_FALSE(equal);
      EXPECT_TRUE(less);
      a.reset();
      b.reset();
    }
  };
  std::thread([] {
    thread_local Holder holder;
    S::Exp f = S::VarE{S::mkName(U"f")};
    S::Exp x = S::VarE{S::mkName(U"x")}, y = S::VarE{S::mkName(U"y")};
    S::Exp e1 = f, e2 = f;
    for (int i = 0; i < 1000; ++i) {
      e1 = S::AppE{e1, x};
      e2 = S::AppE{e2, i == 999 ? y : x};
    }
    holder.a = e1;
    holder.b = e2;
    EXPECT_FALSE(e1 == e2);  // the thread's own stacks come to life here
    EXPECT_FALSE(platform::show(e1).empty());
  }).join();
}

}  // namespace

}  // namespace deep_values_test
