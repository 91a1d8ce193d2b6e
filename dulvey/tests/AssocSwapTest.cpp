// Re-bracketing and swapping: the instance tables, round trips on random values.
#include <Data/Bifunctor/Assoc.hpp>
#include <Data/Bifunctor/Swap.hpp>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <utility>

namespace AssocSwapTest {

namespace A = Data::Bifunctor::Assoc;
namespace S = Data::Bifunctor::Swap;
using platform::Either;
using platform::Left;
using platform::Right;

using Nested = Either<Either<int, std::string>, double>;
using Right3 = Either<int, Either<std::string, double>>;

// Checks the instances first at compile time, through the concepts, and then at run time, through
// the free functions that find the instance from their argument. Fixed tables pin down where each
// value lands, and random values check that the two re-bracketings undo each other. The last test
// compares the class records, which come from the library's compiled source rather than its
// headers.
static_assert(A::IsAssoc<platform::PairF2> && A::IsAssoc<platform::EitherF2> && A::IsAssoc<platform::ConstF2> &&
              A::IsAssoc<platform::TaggedF2>);
// One leading int makes a triple and five make a 7-tuple, the two ends of the tuple range.
static_assert(S::IsSwap<platform::PairF2> && S::IsSwap<platform::EitherF2> && S::IsSwap<platform::TupleF2<int>> &&
              S::IsSwap<platform::TupleF2<int, int, int, int, int>>);

TEST(Assoc, Pairs) {
  auto r = A::assoc(std::pair(std::pair(1, 2), 3));
  EXPECT_EQ(r, std::pair(1, std::pair(2, 3)));
  EXPECT_EQ(A::unassoc(r), std::pair(std::pair(1, 2), 3));
}

TEST(Assoc, EitherTable) {
  struct Case {
    Nested in;
    Right3 out;
  };
  // One row for each place a nested value can sit, so both directions run through every branch of
  // the Either instance.
  const Case cases[] = {
      {Nested(Left(Either<int, std::string>(Left(1)))), Right3(Left(1))},
      {Nested(Left(Either<int, std::string>(Right(std::string("two"))))),
       Right3(Right(Either<std::string, double>(Left(std::string("two")))))},
      {Nested(Right(3.5)), Right3(Right(Either<std::string, double>(Right(3.5))))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(A::assoc(c.in), c.out);
    EXPECT_EQ(A::unassoc(c.out), c.in);
  }
  // The example of the class: Left (Right 2) goes to Right (Left 2).
  using E = Either<Either<int, int>, int>;
  using R = Either<int, Either<int, int>>;
  EXPECT_EQ(A::assoc(E(Left(Either<int, int>(Right(2))))), R(Right(Either<int, int>(Left(2)))));
  EXPECT_EQ(A::unassoc(R(Right(Either<int, int>(Left(2))))), E(Left(Either<int, int>(Right(2)))));
}

TEST(Assoc, ConstAndTaggedCarryTheirValue) {
  // The outer braces build the outer Const and the inner ones the Const it keeps, so 7 sits two
  // layers deep; after assoc it sits one layer deep.
  platform::Const<platform::Const<int, char>, bool> c{{7}};
  auto ca = A::assoc(c);
  static_assert(std::is_same_v<decltype(ca), platform::Const<int, platform::Const<char, bool>>>);
  EXPECT_EQ(ca.getConst, 7);
  EXPECT_EQ(A::unassoc(ca), c);

  platform::Tagged<platform::Tagged<int, char>, std::string> t{"held"};
  auto ta = A::assoc(t);
  static_assert(std::is_same_v<decltype(ta), platform::Tagged<int, platform::Tagged<char, std::string>>>);
  EXPECT_EQ(ta.unTagged.unTagged, "held");
  EXPECT_EQ(A::unassoc(ta), t);
}

TEST(Assoc, RoundTripsOnRandomValues) {
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937_64 gen(72);
  std::uniform_int_distribution<int> pick(0, 2);
  std::uniform_int_distribution<int> any(-1000000, 1000000);
  using E = Either<Either<int, int>, int>;
  for (int i = 0; i < 500; ++i) {
    int v = any(gen);
    // The second draw happens only when the first is not 0, so the three shapes come up with
    // chances 1/3, 2/9 and 4/9.
    E e = pick(gen) == 0   ? E(Right(v))
          : pick(gen) == 1 ? E(Left(Either<int, int>(Left(v))))
                           : E(Left(Either<int, int>(Right(v))));
    EXPECT_EQ(A::unassoc(A::assoc(e)), e);
    // The order in which these arguments are drawn is unspecified, which is harmless because each
    // result is compared with its own input.
    auto p = std::pair(std::pair(any(gen), any(gen)), any(gen));
    EXPECT_EQ(A::unassoc(A::assoc(p)), p);
    auto q = std::pair(any(gen), std::pair(any(gen), any(gen)));
    EXPECT_EQ(A::assoc(A::unassoc(q)), q);
  }
}

TEST(Swap, Table) {
  EXPECT_EQ(S::swap(std::pair(1, std::string("b"))), std::pair(std::string("b"), 1));
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ(S::swap(Either<int, std::string>(Left(1))), (Either<std::string, int>(Right(1))));
  EXPECT_EQ(S::swap(Either<int, std::string>(Right(std::string("r")))),
            (Either<std::string, int>(Left(std::string("r")))));
  EXPECT_EQ(S::swap(std::tuple(1, 2, 'c')), std::tuple(1, 'c', 2));
  EXPECT_EQ(S::swap(std::tuple(1, 2, 3, 4)), std::tuple(1, 2, 4, 3));
  EXPECT_EQ(S::swap(std::tuple(1, 2, 3, 4, 5)), std::tuple(1, 2, 3, 5, 4));
  EXPECT_EQ(S::swap(std::tuple(1, 2, 3, 4, 5, 6)), std::tuple(1, 2, 3, 4, 6, 5));
  EXPECT_EQ(S::swap(std::tuple(1, 2, 3, 4, 5, 6, 7)), std::tuple(1, 2, 3, 4, 5, 7, 6));
  // swapping twice gives the value back
  auto t = std::tuple(std::string("a"), 2.5, 3, 'd', 5L);
  // The last two components differ in type, so the first swap gives a tuple ending in long, char
  // and only the second restores the type that the comparison needs.
  EXPECT_EQ(S::swap(S::swap(t)), t);
}

TEST(Classes, TypeRecords) {
  EXPECT_EQ(platform::data::showTypeRep(A::assocClassRep()), "Assoc");
  EXPECT_EQ(A::assocClassRep().tyCon()->module, "Data.Bifunctor.Assoc");
  EXPECT_EQ(S::swapClassRep().tyCon()->module, "Data.Bifunctor.Swap");
  EXPECT_EQ(A::assocClassKind(), "(Type -> Type -> Type) -> Constraint");
  // The kind texts are equal, so the records must tell the classes apart.
  EXPECT_FALSE(A::assocClassRep() == S::swapClassRep());
}

}  // namespace AssocSwapTest
