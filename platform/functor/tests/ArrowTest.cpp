// Functions as a monad, the arrow classes for functions and Kleisli arrows,
// and numbers.
#include <platform/Arrow.hpp>
#include <platform/Num.hpp>

#include <gtest/gtest.h>

namespace arrow_test {

using namespace platform;
using IntFn = std::function<std::int64_t(std::int64_t)>;
using Half = Kleisli<MaybeF, std::int64_t, std::int64_t>;

TEST(FunctionMonad, ReadsOneSharedArgument) {
  const IntFn twice = [](std::int64_t x) { return x * 2; };
  // The mapped function runs on the result of twice: 5 becomes 10, then 11.
  EXPECT_EQ(fmap([](std::int64_t x) { return x + 1; }, twice)(5), 11);
  // A pure function ignores its argument, so 0 has no effect on the 7.
  EXPECT_EQ(pure<FunctionF<std::int64_t>>(std::int64_t{7})(0), 7);
  // Both functions receive the same 3, giving 6 - 3 = 3. Subtraction would also show swapped
  // operands.
  EXPECT_EQ(liftA2([](std::int64_t a, std::int64_t b) { return a - b; }, twice, IntFn([](std::int64_t x) { return x; }))(3), 3);
  // The argument is read twice: twice turns 4 into d = 8, then the returned function gets the same
  // 4 and gives 8 + 4 = 12.
  auto both = bind(twice, [](std::int64_t d) { return IntFn([d](std::int64_t x) { return d + x; }); });
  EXPECT_EQ(both(4), 12);
  // The loop runs any number of steps in constant stack, each step reading the argument.
  auto count = loop([](std::int64_t n) {
    return std::function<Step<std::int64_t, std::int64_t>(std::int64_t)>([n](std::int64_t limit) {
      // Left carries the next counter into another round, and Right ends the loop with its value.
      // A limit of zero or less would end at once with 0.
      return n < limit ? Step<std::int64_t, std::int64_t>(Left(n + 1)) : Step<std::int64_t, std::int64_t>(Right(n));
    });
  }, std::int64_t{0});
  EXPECT_EQ(count(1000000), 1000000);
}

TEST(Arrow, FunctionMethodsAndDefaults) {
  const IntFn inc = [](std::int64_t x) { return x + 1; };
  const std::function<bool(std::int64_t)> even = [](std::int64_t x) { return x % 2 == 0; };
  // andThen runs its left operand first: 1 becomes 2, which is even.
  EXPECT_EQ(andThen(inc, even)(1), true);
  // compose runs its right operand first: 2 becomes 3, which is odd.
  EXPECT_EQ(compose(even, inc)(2), false);
  EXPECT_EQ((id<FunctionA, std::int64_t>()(9)), 9);
  EXPECT_EQ(first<bool>(inc)(std::pair<std::int64_t, bool>(1, true)), (std::pair<std::int64_t, bool>(2, true)));
  EXPECT_EQ(second<bool>(inc)(std::pair<bool, std::int64_t>(true, 1)), (std::pair<bool, std::int64_t>(true, 2)));
  // split gives each function its own component, while fanout below gives the same input to both.
  EXPECT_EQ(split(inc, even)(std::pair<std::int64_t, std::int64_t>(1, 1)), (std::pair<std::int64_t, bool>(2, false)));
  EXPECT_EQ(fanout(inc, even)(3), (std::pair<std::int64_t, bool>(4, false)));
  using E = Either<std::int64_t, bool>;
  EXPECT_EQ(left<bool>(inc)(E(Left(std::int64_t{1}))), E(Left(std::int64_t{2})));
  // A Right is not the arrow's business and comes back unchanged.
  EXPECT_EQ(left<bool>(inc)(E(Right(true))), E(Right(true)));
  // The Right value goes to the second function, so true is negated to false and even is not
  // consulted.
  EXPECT_EQ(fanin(even, std::function<bool(bool)>([](bool b) { return !b; }))(E(Right(true))), false);
  auto apply = app<FunctionA, std::int64_t, std::int64_t>();
  EXPECT_EQ(apply(std::pair<IntFn, std::int64_t>(inc, 4)), 5);
  // The defaults, reached through an arrow giving only arr, first and left.
  EXPECT_EQ(ArrowDefaults<FunctionA>::second<bool>(inc)(std::pair<bool, std::int64_t>(false, 5)),
            (std::pair<bool, std::int64_t>(false, 6)));
  EXPECT_EQ(ArrowDefaults<FunctionA>::fanout(inc, even)(2), (std::pair<std::int64_t, bool>(3, true)));
  using E2 = Either<std::int64_t, std::int64_t>;
  // choose keeps the side and applies that side's function. Right(3) goes through even and becomes
  // Right(false), so the two sides may end with different types.
  auto viaDefault = ArrowChoiceDefaults<FunctionA>::choose(inc, even);
  EXPECT_EQ(viaDefault(E2(Right(std::int64_t{3}))), (Either<std::int64_t, bool>(Right(false))));
  EXPECT_EQ(ArrowChoiceDefaults<FunctionA>::fanin(inc, inc)(E2(Left(std::int64_t{3}))), 4);
  // left through +++, first through ***.
  EXPECT_EQ(ArrowChoiceDefaults<FunctionA>::left<bool>(inc)(E(Left(std::int64_t{1}))), E(Left(std::int64_t{2})));
  EXPECT_EQ(ArrowChoiceDefaults<FunctionA>::left<bool>(inc)(E(Right(false))), E(Right(false)));
  EXPECT_EQ(ArrowDefaults<FunctionA>::first<bool>(inc)(std::pair<std::int64_t, bool>(1, true)),
            (std::pair<std::int64_t, bool>(2, true)));
}

TEST(Arrow, LoopFeedsTheSecondComponentBack) {
  using In = std::pair<std::int64_t, Lazy<std::int64_t>>;
  const std::function<In(In)> f = [](In p) { return In(p.first + 1, p.second); };
  // Here the fed-back value is defined only as itself, which does no harm because the result 1 + 1
  // never forces it.
  EXPECT_EQ(loop(f)(1), 2);
  // The knot: the result reads the fed-back value once the arrow has given it.
  using Out = std::pair<Lazy<std::int64_t>, Lazy<std::int64_t>>;
  const std::function<Out(In)> knot = [](In p) {
    Lazy<std::int64_t> d = p.second;
    const std::int64_t b = p.first;
    // The sum is deferred because d has no value until knot has returned this pair. Forcing it
    // later reads the 10 given as the second component and adds b = 3, giving 13.
    return Out(Lazy<std::int64_t>::defer([d, b] { return d.force() + b; }), Lazy<std::int64_t>(std::int64_t{10}));
  };
  EXPECT_EQ(loop(knot)(3).force(), 13);
  // A fed-back value defined as itself is a loop when forced.
  const std::function<Out(In)> self = [](In p) {
    Lazy<std::int64_t> d = p.second;
    // The second component is d itself, so forcing the result asks for a value whose definition is
    // that same value.
    return Out(Lazy<std::int64_t>::defer([d] { return d.force(); }), d);
  };
  EXPECT_THROW(loop(self)(3).force(), Error);
  // Forcing the fed-back value before the arrow gave it is a loop, not a hang.
  const std::function<In(In)> tooEarly = [](In p) { return In(p.first + p.second.force(), p.second); };
  // Caught by hand rather than with EXPECT_THROW so that the message can be compared too. FAIL
  // covers the case where nothing is thrown.
  try {
    loop(tooEarly)(1);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "<<loop>>");
  }
}

TEST(Arrow, KleisliArrowsRunTheirEffects) {
  // An odd number has no half and yields nullopt, which is the failing effect the checks below
  // rely on.
  const Half half{[](std::int64_t x) { return x % 2 == 0 ? std::optional<std::int64_t>(x / 2) : std::nullopt; }};
  auto quarter = andThen(half, half);
  // Both steps succeed: 8 becomes 4, then 2.
  EXPECT_EQ(quarter(8), std::optional<std::int64_t>(2));
  // The first step gives 3, which is odd, so the second step fails the whole chain.
  EXPECT_EQ(quarter(6), std::nullopt);
  EXPECT_EQ((first<bool>(half)(std::pair<std::int64_t, bool>(4, true))), (std::optional<std::pair<std::int64_t, bool>>({2, true})));
  EXPECT_EQ(fanout(half, half)(4), (std::optional<std::pair<std::int64_t, std::int64_t>>({2, 2})));
  EXPECT_EQ(arr<KleisliA<MaybeF>>([](std::int64_t x) { return x + 1; })(1), std::optional<std::int64_t>(2));
  using E = Either<std::int64_t, std::int64_t>;
  EXPECT_EQ(fanin(half, half)(E(Right(std::int64_t{3}))), std::nullopt);
  // The value stays on its side: Left(2) becomes Left(1) inside the optional.
  EXPECT_EQ(choose(half, half)(E(Left(std::int64_t{2}))), std::optional<E>(E(Left(std::int64_t{1}))));
  using Many = Kleisli<ListF, std::int64_t, std::int64_t>;
  const Many around{[](std::int64_t x) { return std::vector<std::int64_t>{x - 1, x + 1}; }};
  // zeroArrow yields no results, so only the 4 and 6 of around remain.
  EXPECT_EQ(plusA(around, zeroArrow<KleisliA<ListF>, std::int64_t, std::int64_t>())(5), (std::vector<std::int64_t>{4, 6}));
  // The results are joined in operand order and duplicates are kept.
  EXPECT_EQ(plusA(around, around)(0), (std::vector<std::int64_t>{-1, 1, -1, 1}));
}

TEST(Arrow, LeftThroughAppRunsTheArrowOnLeftOnly) {
  using E = Either<std::int64_t, char>;
  // Captured by reference, so copies of twice still add to one counter. It ends at 1 because the
  // Right input does not run the arrow.
  int calls = 0;
  IntFn twice = [&calls](std::int64_t x) { ++calls; return 2 * x; };
  auto l = leftApp<char>(twice);
  EXPECT_EQ(l(E(Left(std::int64_t{4}))), (Either<std::int64_t, char>(Left(std::int64_t{8}))));
  EXPECT_EQ(l(E(Right('d'))), (Either<std::int64_t, char>(Right('d'))));
  EXPECT_EQ(calls, 1);
}

TEST(Num, WrapsAndLiftsThroughWrappers) {
  EXPECT_EQ(Num<std::int64_t>::plus(INT64_MAX, 1), INT64_MIN);
  // Only the low 8 bits are kept: 300 - 256 = 44.
  EXPECT_EQ(Num<std::int8_t>::fromInteger(Integer(std::int64_t{300})), 44);
  // 16-bit products wrap in their own width (no overflow of the promoted int).
  EXPECT_EQ(Num<std::int16_t>::times(-1, -1), 1);
  // 65535 * 65535 = 4294836225 does not fit a 32-bit int. Modulo 65536 it is 1.
  EXPECT_EQ(Num<std::uint16_t>::times(0xFFFF, 0xFFFF), 1);
  // The true product 32768 is one above INT16_MAX and wraps back to -32768. Negating the same
  // value below wraps likewise.
  EXPECT_EQ(Num<std::int16_t>::times(INT16_MIN, -1), INT16_MIN);
  EXPECT_EQ(Num<std::int16_t>::negate(INT16_MIN), INT16_MIN);
  EXPECT_EQ(Num<Sum<std::int64_t>>::times(Sum<std::int64_t>{3}, Sum<std::int64_t>{4}), Sum<std::int64_t>{12});
  EXPECT_EQ(Num<Down<double>>::negate(Down<double>{1.5}).getDown, -1.5);
  EXPECT_EQ(Num<Identity<Integer>>::fromInteger(Integer(std::int64_t{5})).runIdentity, Integer(std::int64_t{5}));
  const Complex<double> z{3, 4};
  // The magnitude is the square root of 9 + 16, placed in the real part with a zero imaginary
  // part.
  EXPECT_EQ(Num<Complex<double>>::abs(z), (Complex<double>{5, 0}));
  // The real part is 9 - 16 = -7 and the imaginary part 12 + 12 = 24.
  EXPECT_EQ(Num<Complex<double>>::times(z, z), (Complex<double>{-7, 24}));
  // Zero needs its own case, since dividing it by its magnitude would be 0/0.
  EXPECT_EQ(Num<Complex<double>>::signum(Complex<double>{0, 0}), (Complex<double>{0, 0}));
  EXPECT_EQ(realPart(z), 3);
  EXPECT_EQ(imagPart(z), 4);
  EXPECT_EQ(show(z), "3.0 :+ 4.0");
  // Two sets of parentheses are expected: one around the negative component, one around the whole
  // infix value as the argument of Just.
  EXPECT_EQ(show(std::optional<Complex<double>>(Complex<double>{-1, 2})), "Just ((-1.0) :+ 2.0)");
  EXPECT_EQ(read<Complex<double>>("(-1.0) :+ 2.5"), (Complex<double>{-1, 2.5}));
  EXPECT_EQ(fmap([](double x) { return x * 2; }, z), (Complex<double>{6, 8}));
}

}  // namespace arrow_test
