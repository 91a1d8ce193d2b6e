// The lifted classes: each lifted show is the plain show, each lifted reader
// reads it back, the lifted comparisons agree with the plain ones.
#include <platform/Lifted.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lifted_test {

using namespace platform;

// The show functions append to the string they are given, so these helpers start with an empty one
// and return just the text of x.
template <class X>
std::string plainShow(int d, const X& x) {
  std::string out;
  showsPrec(out, d, x);
  return out;
}
template <class X>
std::string liftedShow(int d, const X& x) {
  std::string out;
  showsPrec1(out, d, x);
  return out;
}
template <class X>
std::string liftedShow2(int d, const X& x) {
  std::string out;
  showsPrec2(out, d, x);
  return out;
}
/// The values read at precedence d that use the whole text.
template <class X, class Reader>
std::vector<X> readAll(const std::string& text, int d, Reader&& reader) {
  std::u32string t = detail::fromUtf8Text(text);
  detail::ReadState st(t);
  std::vector<X> out;
  // A reader returns a list of pairs, a value and the rest of the input. Parses that leave text
  // over are dropped, but duplicates are kept, so a comparison with a one-element vector also
  // proves that the whole text can be read in just one way.
  for (auto& [x, rest] : reader(d, ReadCursor(st, 0)))
    if (atEnd(rest)) out.push_back(x);
  return out;
}

/// Show1 agrees with Show at 0, 10 and 11; the plain reader and the lifted
/// one read the text back; the lifted one wants parentheses above 10.
template <class X, bool Prefix, bool TwoLevels = false>
void roundTrip(const X& x) {
  SCOPED_TRACE(plainShow(0, x));
  // Precedence 10 is that of function application and 11 that of its arguments, so a constructor
  // with an argument gains parentheses between the two: "Just 4" becomes "(Just 4)".
  for (int d : {0, 10, 11}) {
    const std::string text = plainShow(d, x);
    EXPECT_EQ(liftedShow(d, x), text) << d;
    // TwoLevels is set for types with two type parameters, such as Either or a pair, which also
    // have the two-argument lifted functions; the branch must be discarded at compile time for the
    // others.
    if constexpr (TwoLevels) {
      EXPECT_EQ(liftedShow2(d, x), text) << d;
    }
    EXPECT_EQ(readAll<X>(text, d, [](int p, ReadCursor c) { return platform::readsPrec<X>(p, c); }),
              std::vector<X>{x});
    EXPECT_EQ(readAll<X>(text, d, [](int p, ReadCursor c) { return readsPrec1<X>(p, c); }), std::vector<X>{x});
    if constexpr (TwoLevels) {
      EXPECT_EQ(readAll<X>(text, d, [](int p, ReadCursor c) { return readsPrec2<X>(p, c); }), std::vector<X>{x});
    }
  }
  const std::string bare = plainShow(0, x);
  const auto lifted = [](int p, ReadCursor c) { return readsPrec1<X>(p, c); };
  // Prefix says whether the text shown at 0 must be refused at 11. It is true for "Just (-3)" and
  // for the infix form of NonEmpty, false for Nothing, lists and pairs, which need no parentheses.
  EXPECT_EQ(readAll<X>(bare, 11, lifted).empty(), Prefix);
  // Redundant parentheses are accepted: two pairs read back to the same single value.
  EXPECT_EQ(readAll<X>("((" + bare + "))", 11, lifted), std::vector<X>{x});
}

TEST(Lifted, ShowsAndReadsAsThePlainInstances) {
  roundTrip<std::optional<std::int64_t>, true>(std::optional<std::int64_t>(-3));
  roundTrip<std::optional<std::int64_t>, false>(std::nullopt);
  roundTrip<std::vector<std::int64_t>, false>({1, -2, 3});
  roundTrip<NonEmpty<std::int64_t>, true>(NonEmpty<std::int64_t>{-1, {2}});
  roundTrip<Either<std::u32string, std::int64_t>, true, true>(Right(std::int64_t{-7}));
  roundTrip<Either<std::u32string, std::int64_t>, true, true>(Left(std::u32string(U"e")));
  roundTrip<std::pair<bool, std::int64_t>, false, true>({true, -1});
  roundTrip<Identity<std::int64_t>, true>(Identity<std::int64_t>{-5});
  roundTrip<Const<std::u32string, std::int64_t>, true, true>(Const<std::u32string, std::int64_t>{U"c"});
  roundTrip<std::optional<std::optional<std::int64_t>>, true>(std::optional<std::int64_t>(4));
}

TEST(Lifted, ListFormsAndElementFunctions) {
  std::string out;
  // The element function prints the number only when called at precedence 11 and "?" otherwise,
  // and the list function prints just a count. The output thus shows which of the two was called,
  // and at what precedence.
  auto sp = [](std::string& o, int d, std::int64_t x) { o += d == 11 ? "<" + std::to_string(x) + ">" : "?"; };
  auto sl = [](std::string& o, const std::vector<std::int64_t>& xs) { o += "#" + std::to_string(xs.size()); };
  liftShowList(sp, sl, out, std::vector<std::optional<std::int64_t>>{std::nullopt, 2});
  EXPECT_EQ(out, "[Nothing,Just <2>]");
  out.clear();
  // The head is shown at a precedence other than 11, hence "?", and the tail {2, 3} goes to the
  // list function as a whole, hence "#2". The outer precedence 6 is high enough to add the
  // parentheses.
  liftShowsPrec(sp, sl, out, 6, NonEmpty<std::int64_t>{1, {2, 3}});
  EXPECT_EQ(out, "(? :| #2)");
  auto text = detail::fromUtf8Text("[Just 1, Nothing]");
  detail::ReadState st(text);
  auto lists = liftReadList<MaybeF>(ReadsPrecOf<std::int64_t>{}, ReadListOf<std::int64_t>{}, ReadCursor(st, 0));
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].first, (std::vector<std::optional<std::int64_t>>{1, std::nullopt}));
}

TEST(Lifted, ComparisonsAgreeWithThePlainOnes) {
  // The set includes an empty list, a proper prefix ({1} and {1, 2}) and lists differing at the
  // first or second element. Every ordered pair is compared, so each list also meets itself.
  const std::vector<std::vector<std::int64_t>> lists{{}, {1}, {1, 2}, {2}, {1, 1, 5}};
  for (const auto& a : lists)
    for (const auto& b : lists) {
      EXPECT_EQ(eq1(a, b), a == b);
      EXPECT_EQ(compare1(a, b), compare(a, b));
      const std::optional<std::int64_t> x = a.empty() ? std::nullopt : std::optional<std::int64_t>(a[0]);
      const std::optional<std::int64_t> y = b.empty() ? std::nullopt : std::optional<std::int64_t>(b[0]);
      EXPECT_EQ(compare1(x, y), compare(x, y));
      // The parity of the length picks the side: {1} becomes Left(1) and {1, 2} becomes Right(2),
      // so the pairs mix equal and different sides.
      const Either<std::int64_t, std::int64_t> e = a.size() % 2 ? Either<std::int64_t, std::int64_t>(Left(a.size()))
                                                                : Either<std::int64_t, std::int64_t>(Right(a.size()));
      const Either<std::int64_t, std::int64_t> f = b.size() % 2 ? Either<std::int64_t, std::int64_t>(Left(b.size()))
                                                                : Either<std::int64_t, std::int64_t>(Right(b.size()));
      EXPECT_EQ(compare2(e, f), compare(e, f));
      EXPECT_EQ(eq2(e, f), e == f);
    }
  // Different element types on the two sides.
  EXPECT_TRUE(liftEq([](std::int64_t a, const std::string& b) { return std::to_string(a) == b; },
                     std::vector<std::int64_t>{1, 2}, std::vector<std::string>{"1", "2"}));
  // The first function calls 9 and 0 equal, so the second components decide. Its operands are
  // swapped, so 1 against 2 is compared as 2 against 1, which gives GT.
  EXPECT_EQ(liftCompare2([](int, int) { return Ordering::EQ; }, [](int a, int b) { return compare(b, a); },
                         std::pair<int, int>(9, 1), std::pair<int, int>(0, 2)),
            Ordering::GT);
}

TEST(Lifted, DeepEvaluationVisitsEveryElement) {
  int seen = 0;
  auto count = [&seen](const auto&) { ++seen; };
  liftRnf(count, std::vector<int>{1, 2, 3});
  liftRnf(count, NonEmpty<int>{1, {2}});
  liftRnf2(count, count, std::pair<int, int>(1, 2));
  liftRnf(count, std::optional<int>());
  // Three from the vector, two from the NonEmpty, two from the pair and none from the empty
  // optional.
  EXPECT_EQ(seen, 7);
  // Creating the deferred value raises nothing; the error appears when deep evaluation forces it
  // inside the vector.
  Lazy<std::vector<int>> bad = Lazy<std::vector<int>>::defer([]() -> std::vector<int> { raise("deferred failure"); });
  EXPECT_THROW(rnf(std::vector<Lazy<std::vector<int>>>{bad}), Error);
  EXPECT_EQ(deepseq(std::pair<int, std::string>(1, "x"), 5), 5);
}

// NonEmpty's tail is evaluated as a list of its own elements, also where it
// shares a longer array: only those are forced.
TEST(Lifted, DeepEvaluationOfSharedTails) {
  using L = Lazy<std::vector<int>>;
  const L bad = L::defer([]() -> std::vector<int> { raise("deferred failure"); });
  const L good = L::defer([] { return std::vector<int>{1}; });
  const NonEmpty<L> xs{good, {good, bad}};
  EXPECT_THROW(rnf(xs), Error);
  EXPECT_THROW(rnf(xs.tail), Error);
  // The suffix still contains the failing element, the last of the three, and the pair must pass
  // evaluation on to it.
  EXPECT_THROW(rnf(std::pair<int, NonEmpty<L>>(1, xs.suffix(2))), Error);
  // The slice holds just the first tail element, which is good. Evaluation that ran on into the
  // array behind it would reach bad and throw.
  const NonEmpty<L> front{good, xs.tail.slice(0, 1)};
  EXPECT_EQ(deepseq(std::pair<int, NonEmpty<L>>(1, front), 5), 5);
  EXPECT_EQ(deepseq(xs.tail.slice(0, 1), 6), 6);
}

}  // namespace lifted_test
