// The small arrays: edits, folds, checked access, in-place rules, text and
// lifted forms.
#include <Data/HashMap/Internal/Array.hpp>
#include <Data/HashMap/Internal/Lift.hpp>
#include <Data/HashMap/Internal/Package.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace array_test {

namespace A = Data::HashMap::Internal::Array;
namespace S = Language::Haskell::Quillet::Syntax;
using Arr = A::Array<std::int64_t>;

namespace {
// Arrays are built from plain integers by `of`, put through one operation, and read back by
// `values`, which forces each element so that contents can be compared as ordinary vectors. Misuse
// and undefined slots are checked through the exact text of the error, and lifting through the
// syntax tree it yields.
std::vector<std::int64_t> values(const Arr& a) {
  std::vector<std::int64_t> out;
  for (const auto& e : a) out.push_back(e.force());
  return out;
}
// The count passed is the list's own size, so no slot is left to the undefined filler; tests that
// want one call `fromList` directly.
Arr of(std::vector<std::int64_t> xs) {
  std::vector<A::Elem<std::int64_t>> es(xs.begin(), xs.end());
  return A::fromList<std::int64_t>(static_cast<std::int64_t>(es.size()), es);
}
}  // namespace

TEST(Array, Edits) {
  Arr a = of({1, 2, 3});
  struct Case {
    const char* name;
    Arr got;
    std::vector<std::int64_t> want;
  };
  // The results are computed while the table is built, all from the same `a`, so an edit that
  // wrote in place would spoil later rows as well as the check after the loop.
  const std::vector<Case> cases = {
      {"snoc", A::snoc<std::int64_t>(a, 4), {1, 2, 3, 4}},
      {"insert front", A::insert<std::int64_t>(a, 0, 0), {0, 1, 2, 3}},
      {"insert at n is snoc", A::insert<std::int64_t>(a, 3, 4), {1, 2, 3, 4}},
      {"delete middle", A::delete_(a, 1), {1, 3}},
      {"delete the only element", A::delete_(of({7}), 0), {}},
      {"update", A::update<std::int64_t>(a, 2, 9), {1, 2, 9}},
      {"updateWith'", A::updateWith_(a, 0, [](std::int64_t x) { return x * 10; }), {10, 2, 3}},
      {"map", A::map([](std::int64_t x) { return x + 1; }, a), {2, 3, 4}},
      {"pair", A::pair<std::int64_t>(5, 6), {5, 6}},
      {"insert into singleton", A::insert<std::int64_t>(A::singleton<std::int64_t>(5), 1, 6), {5, 6}},
      {"trim", A::trim(A::thaw(a, 0, 3), 2), {1, 2}},
      {"thaw of a slice", A::unsafeFreeze(A::thaw(a, 1, 2)), {2, 3}},
      {"new 0", A::unsafeFreeze(A::new_<std::int64_t>(0, 1)), {}},
      {"new 2", A::unsafeFreeze(A::new_<std::int64_t>(2, 8)), {8, 8}},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since every row fails at the same line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(values(c.got), c.want);
  }
  EXPECT_EQ(values(a), (std::vector<std::int64_t>{1, 2, 3}));  // the argument is untouched
  A::MArray<std::int64_t> m = A::new_<std::int64_t>(4, 0);
  // From four zeros this gives 0,1,2,3: three elements of `a` land at offset 1, leaving slot 0
  // alone.
  A::copy(a, 0, m, 1, 3);
  // Slots 1..3 move to 0..2, giving 1,2,3,3. A copy running from the back would overwrite slot 1
  // before it was read.
  A::copyM(m, 1, m, 0, 3);  // overlapping, towards the front
  A::write<std::int64_t>(m, 3, 4);
  EXPECT_EQ(A::read(m, 2).force(), 3);
  // Shrinking to the present length, 4, must keep every element.
  EXPECT_EQ(values(A::unsafeFreeze(A::shrink(m, 4))), (std::vector<std::int64_t>{1, 2, 3, 4}));
}

TEST(Array, FoldsAndComparisons) {
  Arr a = of({1, 2, 3}), e = of({});
  // Subtraction is not associative, so a fold that grouped from the wrong end would give another
  // number.
  auto minus = [](std::int64_t x, std::int64_t y) { return x - y; };
  EXPECT_EQ(A::foldl(minus, std::int64_t(0), a), -6);    // ((0-1)-2)-3
  EXPECT_EQ(A::foldr(minus, std::int64_t(0), a), 2);     // 1-(2-(3-0))
  // With no elements the starting value comes back unchanged.
  EXPECT_EQ(A::foldl_(minus, std::int64_t(5), e), 5);
  EXPECT_EQ(A::foldr_(minus, std::int64_t(5), e), 5);
  auto show = [](std::int64_t x) { return std::to_string(x); };
  // The brackets record how the pieces were joined: to the right, and with "mempty" showing up
  // only when the array is empty.
  auto app = [](std::string x, std::string y) { return "(" + x + y + ")"; };
  EXPECT_EQ(A::foldMap(app, std::string("mempty"), show, a), "(1(23))");
  EXPECT_EQ(A::foldMap(app, std::string("mempty"), show, of({4})), "4");
  EXPECT_EQ(A::foldMap(app, std::string("mempty"), show, e), "mempty");
  int calls = 0;
  // The predicate would answer false, so true together with zero calls shows that it never ran.
  EXPECT_TRUE(A::all([&](std::int64_t) { return ++calls, false; }, e));
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(A::all([&](std::int64_t x) { return ++calls, x < 2; }, a));
  // 1 passes, 2 fails, and 3 is not looked at: the walk stops at the first failure.
  EXPECT_EQ(calls, 2);
  auto eq = [&](std::int64_t x, std::int64_t y) { return ++calls, x == y; };
  calls = 0;
  // Lengths 3 and 2 differ, which settles the answer before any element is compared; `calls` is
  // still 0 after the empty pair too.
  EXPECT_FALSE(A::sameArray1(eq, a, of({1, 2})));
  EXPECT_TRUE(A::sameArray1(eq, e, of({})));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(A::sameArray1(eq, a, of({1, 2, 3})));
  EXPECT_TRUE(A::unsafeSameArray(a, a));
  // Equal contents in a fresh block are not the same array: this comparison goes by identity, not
  // by value.
  EXPECT_FALSE(A::unsafeSameArray(a, A::unsafeFreeze(A::thaw(a, 0, 3))));
  EXPECT_EQ(values(A::traverseST([](std::int64_t x) { return x * x; }, a)), (std::vector<std::int64_t>{1, 4, 9}));
}

TEST(Array, TheFillerRaisesItsErrorWithItsCallSite) {
  // Three slots for two elements: slot 2 keeps the undefined filler, which raises only when it is
  // read.
  Arr a = A::fromList<std::int64_t>(3, {1, 2});
  EXPECT_EQ(A::length(a), 3);
  // Length and list conversion count the filler without forcing it, and `indexRaw` can inspect it.
  EXPECT_EQ(A::toList(a).size(), 3u);
  EXPECT_TRUE(A::indexRaw(a, 2).isUndefined());
  try {
    (void)A::index(a, 2);
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "Data.HashMap.Internal.Array: Undefined element");
    // An ASSERT, because the next check dereferences the optional.
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(*e.callSite(), (platform::CallSite{"error", Data::HashMap::Internal::packageId(),
                                                 "Data.HashMap.Internal.Array", "./Data/HashMap/Internal/Array", 437,
                                                 17, 437, 22}));
  }
  // This variant forces its elements while building, so the filler raises at once instead of
  // waiting for a read.
  EXPECT_THROW(A::fromList_<std::int64_t>(3, {1, 2, A::undefinedElem}), platform::Error);
  EXPECT_THROW(A::map([](std::int64_t x) { return x; }, a), platform::Error);
}

TEST(Array, MisuseIsAClearError) {
  Arr a = of({1, 2, 3});
  struct Case {
    const char* name;
    // Each call is wrapped so that it throws inside the loop's `try` and not while the table is
    // being built. The lambdas hold `a` by reference and must not outlive it.
    std::function<void()> run;
    std::string text;
  };
  // The brackets in the texts matter: reading from 3 elements allows 0..2, written [0..3), while
  // inserting may also go at the end, written [0..3]. Ranges are checked by their sum, so 2+2 = 4
  // exceeds 3.
  const std::vector<Case> cases = {
      {"index", [&] { (void)A::index(a, 3); }, "Data.HashMap.Internal.Array.index: index 3 out of range [0..3)"},
      {"negative index", [&] { (void)A::indexM(a, -1); }, "Data.HashMap.Internal.Array.indexM: index -1 out of range [0..3)"},
      {"insert past the end", [&] { (void)A::insert<std::int64_t>(a, 4, 0); },
       "Data.HashMap.Internal.Array.insert: index 4 out of range [0..3]"},
      {"delete of empty", [&] { (void)A::delete_(of({}), 0); }, "Data.HashMap.Internal.Array.delete: index 0 out of range [0..0)"},
      {"thaw slice", [&] { (void)A::thaw(a, 2, 2); }, "Data.HashMap.Internal.Array.thaw: range 2+2 outside [0..3)"},
      {"negative count", [&] { (void)A::new_<std::int64_t>(-1, 0); }, "Data.HashMap.Internal.Array.new: bad count -1"},
      {"list longer than the count", [&] { (void)A::fromList<std::int64_t>(1, {1, 2}); },
       "Data.HashMap.Internal.Array.fromList: list of 2 elements for 1 slots"},
      {"copy range", [&] { A::copy(a, 1, A::new_<std::int64_t>(4, 0), 0, 3); },
       "Data.HashMap.Internal.Array.copy: range 1+3 outside [0..3)"},
      {"unsafeThaw of a shared array", [&] { Arr b = a; (void)A::unsafeThaw(b); },
       "Data.HashMap.Internal.Array.unsafeThaw: array is shared"},
      {"unsafeUpdateM of a shared array", [&] { Arr b = a; A::unsafeUpdateM<std::int64_t>(b, 0, 5); },
       "Data.HashMap.Internal.Array.unsafeUpdateM: array is shared"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.run();
      // Records the failure and goes on, so one silent row does not hide the rest.
      ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), c.text);
    }
  }
  // A sole holder may thaw and write in place.
  Arr own = of({1, 2});
  // Nothing else holds this block, unlike in the shared rows above, where `b` is a second holder.
  A::unsafeUpdateM<std::int64_t>(own, 1, 7);
  EXPECT_EQ(values(own), (std::vector<std::int64_t>{1, 7}));
  A::MArray<std::int64_t> m = A::unsafeThaw(own);
  // The same block address proves that thawing handed over the storage without copying.
  EXPECT_EQ(m.block(), own.block());
}

TEST(Array, TextAndLiftedForms) {
  EXPECT_EQ(platform::show(of({})), "[]");
  EXPECT_EQ(platform::show(of({1, 2, 3})), "[1,2,3]");
  std::string s;
  // Precedence 11 is that of a function argument, where a bare -1 would need parentheses; inside
  // the list's brackets it gets none.
  platform::showsPrec(s, 11, of({-1}));
  EXPECT_EQ(s, "[-1]");

  const S::Name& fl = Data::HashMap::Internal::detail::arrayFromListName();
  EXPECT_EQ(S::nameBase(fl), U"fromList'");
  EXPECT_EQ(S::nameModule(fl), std::optional<std::u32string>(U"Data.HashMap.Internal.Array"));
  // Builds the expected tree by hand, `fromList'` applied to the count and then to the list, the
  // shape `liftArray` produces.
  auto call = [&](std::int64_t n, std::vector<S::Exp> items) {
    return S::Exp(S::AppE{S::AppE{S::VarE{fl}, S::LitE{S::IntegerL{platform::Integer(n)}}}, S::ListE{std::move(items)}});
  };
  EXPECT_EQ(S::runQIO(S::lift(of({}))), call(0, {}));
  EXPECT_EQ(S::runQIO(S::lift(of({1, 2}))),
            call(2, {S::LitE{S::IntegerL{platform::Integer(1)}}, S::LitE{S::IntegerL{platform::Integer(2)}}}));
  // The typed and untyped routes must yield the same expression.
  EXPECT_EQ(S::runQIO(S::unTypeCode(S::liftTyped(of({1, 2})))), S::runQIO(S::lift(of({1, 2}))));
  // The undefined third slot raises in `lift` itself, before any computation is run.
  EXPECT_THROW(S::lift(A::fromList<std::int64_t>(3, {1, 2})), platform::Error);
}

}  // namespace array_test
