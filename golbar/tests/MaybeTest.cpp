/*
 * Fixes the observable behaviour of the strict optional value, from building and comparing it to
 * its text, bytes, hashes, folds and reflective record. Most cases build 64-bit integer values
 * with the helper just, run one operation and compare with a literal result. Call counters and
 * throwing callbacks show when a function must not run, and comparing get() shows when an argument
 * itself is returned. The tests are independent of each other, but several keep a running counter,
 * so the order of statements inside a test matters.
 */
#include <Data/Strict/Maybe.hpp>

#include <platform/Utf8.hpp>

#include "Support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace maybe_test {

namespace {

using golbar_test_support::bytes;
using golbar_test_support::errorOf;
using golbar_test_support::hex;
using golbar_test_support::parses;

namespace M = Data::Strict::Maybe;
using I = std::int64_t;
using MI = M::Maybe<I>;

// Fixes the element type, so just(4) is an MI; M::Just(4) would take the element type from the int
// literal.
MI just(I x) { return M::Just(x); }

TEST(StrictMaybe, BuildingAndFunctions) {
  MI n = M::Nothing, j = just(4);
  EXPECT_TRUE(n.isNothing());
  EXPECT_TRUE(M::isJust(j));
  EXPECT_EQ(M::fromMaybe(I{9}, n), 9);
  EXPECT_EQ(M::fromMaybe(I{9}, j), 4);
  EXPECT_EQ(M::fromMaybe(9, n), 9);  // the default takes the element's type
  EXPECT_EQ(M::maybe(I{-1}, [](I x) { return x * 2; }, j), 8);
  // The callback throws, so this passes only if maybe leaves it uncalled for Nothing and returns
  // the default.
  EXPECT_EQ(M::maybe(I{-1}, [](I) -> I { throw std::logic_error("called"); }, n), -1);
  EXPECT_EQ(M::listToMaybe(std::vector<I>{}), n);
  // Only the first element is taken; the 8 is dropped.
  EXPECT_EQ(M::listToMaybe(std::vector<I>{7, 8}), just(7));
  EXPECT_EQ(M::maybeToList(j), std::vector<I>{4});
  EXPECT_TRUE(M::maybeToList(n).empty());
  // copies share the element cell
  MI copy = j;
  EXPECT_EQ(copy.get(), j.get());
}

TEST(StrictMaybe, FromJustNothingCarriesItsOneEntry) {
  EXPECT_EQ(M::fromJust(just(3)), 3);
  // fromJust has no value to return for Nothing and reports an error, which errorOf hands back for
  // inspection.
  platform::Error e = errorOf([] { M::fromJust(MI()); });
  EXPECT_EQ(e.text(), "Data.Strict.Maybe.fromJust: Nothing");
  ASSERT_EQ(e.callStack().entries().size(), 1u);
  const platform::CallSite& s = e.callStack().entries()[0];
  // The expected entry spans columns 21 to 26 of a single line, which is why 112 appears twice.
  // The position is compared exactly, like the text.
  EXPECT_EQ(s, platform::CallSite("error", Data::Strict::packageId(), "Data.Strict.Maybe", "src/Data/Strict/Maybe",
                                  112, 21, 112, 26));
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  // Together with the next check it requires the 15-character prefix to be followed by exactly 16
  // more characters.
  EXPECT_EQ(Data::Strict::packageId().rfind("golbar-0.1.0.0-", 0), 0u);
  EXPECT_EQ(Data::Strict::packageId().size(), std::string("golbar-0.1.0.0-").size() + 16);
}

TEST(StrictMaybe, EqualityAndOrdering) {
  EXPECT_EQ(MI(), MI());
  EXPECT_NE(MI(), just(0));
  EXPECT_NE(just(1), just(2));
  // Nothing sorts below a Just whatever the payload, even a negative one.
  EXPECT_LT(MI(), just(-100));
  EXPECT_EQ(M::compare(MI(), just(-100)), platform::Ordering::LT);
  EXPECT_EQ(M::compare(just(2), just(1)), platform::Ordering::GT);
  EXPECT_TRUE((just(1) <=> just(2)) < 0);
  // ties: maxOf gives the second argument, minOf the first, as cells
  MI a = just(5), b = just(5);
  // a and b both hold 5, so comparing the values would not show which argument was returned;
  // comparing get() does.
  EXPECT_EQ(M::maxOf(a, b).get(), b.get());
  EXPECT_EQ(M::minOf(a, b).get(), a.get());
  // Against Nothing the Just is the maximum from either position, and it comes back with its own
  // cell.
  EXPECT_EQ(M::maxOf(MI(), a).get(), a.get());
  EXPECT_EQ(M::maxOf(a, MI()).get(), a.get());
  EXPECT_TRUE(M::minOf(a, MI()).isNothing());
  // every operator goes through the element's `<`: for NaN, `<=` is "not (b < a)"
  auto nan = M::Just(std::nan(""));
  EXPECT_FALSE(nan < nan);
  // A plain double would give false here. Both `nan < nan` tests are false, so their negations,
  // `<=` and `>=`, are true, while `==` still follows the element and is false.
  EXPECT_TRUE(nan <= nan);
  EXPECT_TRUE(nan >= nan);
  EXPECT_FALSE(nan == nan);
}

TEST(StrictMaybe, ShowTexts) {
  EXPECT_EQ(platform::show(M::Just(just(1))), "Just (Just 1)");
  std::string s;
  platform::showsPrec(s, 11, just(1));
  EXPECT_EQ(s, "(Just 1)");
  // showsPrec appends to its argument, so the text of the previous check has to be cleared first.
  s.clear();
  platform::showsPrec(s, 11, MI());
  // Nothing has no argument to bind, so it is printed without parentheses even at 11.
  EXPECT_EQ(s, "Nothing");
  EXPECT_EQ(platform::show(just(-2)), "Just (-2)");
  EXPECT_EQ(platform::show(std::vector<MI>{MI(), just(3)}), "[Nothing,Just 3]");
  s.clear();
  // The given printer multiplies by 10, so Just 10 for a stored 1 proves that it, and not the
  // element's own printer, produced the payload. Nothing never reaches it.
  M::liftShowList([](std::string& o, int, I x) { o += std::to_string(x * 10); }, s, std::vector<MI>{just(1), MI()});
  EXPECT_EQ(s, "[Just 10,Nothing]");
}

TEST(StrictMaybe, ReadingByPrecedence) {
  struct Case {
    int prec;
    std::u32string text;
    bool reads;
  };
  const Case cases[] = {{0, U"Nothing", true},    {0, U"(Nothing)", true}, {0, U"Just 3", true},
                        {0, U"( Just 3 )", true}, {11, U"Just 3", false},  {11, U"Nothing", true},
                        {11, U"(Just 3)", true},  {0, U"Just", false},     {0, U"Just (-3)", true}};
  for (const Case& c : cases) {
    auto got = platform::readsPrec<MI>(c.prec, std::u32string_view(c.text));
    // A reader may return several parses, each with the text it left over. A case counts as read
    // only if at least one parse leaves nothing but spaces.
    bool complete = false;
    for (auto& [v, rest] : got) complete = complete || rest.find_first_not_of(U' ') == std::u32string_view::npos;
    EXPECT_EQ(complete, c.reads) << platform::toUtf8(c.text) << " at " << c.prec;
  }
  EXPECT_EQ(platform::read<MI>("Just (-3)"), just(-3));
  EXPECT_EQ(platform::read<std::vector<MI>>("[Nothing, Just 1]"), (std::vector<MI>{MI(), just(1)}));

  // the lifted reader: at 11 even Nothing needs parentheses
  auto elem = [](int p, platform::ReadCursor at) { return platform::readsPrec<I>(p, at); };
  auto lifted = [&](int d, std::u32string_view text) {
    // The state is local to one call, and the cursor starts at its position 0. Only parses that
    // reach the end of the text are collected, so a partial match does not count.
    platform::detail::ReadState st(text);
    std::vector<MI> whole;
    for (auto& [v, rest] : M::liftReadsPrec(elem, d, platform::ReadCursor(st, 0)))
      if (platform::atEnd(rest)) whole.push_back(v);
    return whole;
  };
  EXPECT_TRUE(lifted(11, U"Nothing").empty());
  EXPECT_EQ(lifted(11, U"(Nothing)"), std::vector<MI>{MI()});
  EXPECT_EQ(lifted(11, U"(Just 4)"), std::vector<MI>{just(4)});
  EXPECT_TRUE(lifted(11, U"Just 4").empty());
  EXPECT_EQ(lifted(0, U"Just 4"), std::vector<MI>{just(4)});
  EXPECT_TRUE(lifted(0, U"Other").empty());
  // In a list the elements are read with or without parentheses, so a bare Nothing and a
  // parenthesised Just may stand side by side.
  platform::detail::ReadState st(U"[Nothing,(Just 2)]");
  auto list = M::liftReadList(elem, platform::ReadCursor(st, 0));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first, (std::vector<MI>{MI(), just(2)}));
}

TEST(StrictMaybe, RandomValuesComeBackThroughTextAndBytes) {
  std::mt19937_64 rng(53);
  for (int i = 0; i < 200; ++i) {
    const I x = static_cast<I>(rng());
    // Nesting gives three shapes: Nothing, Just Nothing and Just (Just x). The first two must stay
    // distinct in both text and bytes. x is drawn every round, even when it goes unused.
    M::Maybe<MI> v = rng() % 3 == 0 ? M::Maybe<MI>() : M::Just(rng() % 2 ? just(x) : MI());
    EXPECT_EQ(platform::read<M::Maybe<MI>>(platform::show(v)), v);
    EXPECT_EQ(platform::decode<M::Maybe<MI>>(platform::encode(v)), v);
  }
}

TEST(StrictMaybe, BinaryForm) {
  EXPECT_EQ(hex(platform::encode(MI())), "00");
  // Tag byte 01 comes first, then the 32-bit payload as four big-endian bytes. Nothing is the tag
  // 00 alone.
  EXPECT_EQ(hex(platform::encode(M::Just(std::int32_t{5}))), "0100000005");
  // Eight bytes of length, here 2, are followed by one zero tag for each Nothing.
  EXPECT_EQ(hex(platform::runPut(platform::putList(std::vector<MI>{MI(), MI()}))), "00000000000000020000");
  // byte-compatible with the platform's optional value
  EXPECT_EQ(platform::encode(just(7)), platform::encode(std::optional<I>(7)));
  // The input is the single byte 2, which is neither of the two tags, so decoding fails at the tag
  // before any payload is needed.
  auto bad = platform::decodeOrFail<MI>(platform::LazyByteString::fromStrict(platform::ByteString::pack("\x02")));
  ASSERT_TRUE(bad.isLeft());
  EXPECT_EQ(bad.left().message, "get(Maybe): tag out of range: 2");
}

TEST(StrictMaybe, HashConstants) {
  // The constant is also the salt that the two-sided value's test expects for a Left payload, so
  // changing it affects both types.
  EXPECT_EQ(static_cast<std::uint64_t>(platform::hash(MI())), 0xaf63bd4c8601b7dfULL);
  EXPECT_EQ(platform::hash(MI()), platform::hashWithSalt(platform::defaultSalt, MI()));
  for (I s : {I{0}, I{1}, I{-7}, I{0x123456789}}) {
    // The multiplication is done unsigned because it may overflow: unsigned arithmetic wraps,
    // whereas signed overflow is undefined. For Nothing the product itself is the hash, so salt 0
    // gives 0.
    EXPECT_EQ(platform::hashWithSalt(s, MI()),
              static_cast<I>(static_cast<std::uint64_t>(s) * 1099511628211ULL));
    // For Just the product is also XORed with a tag, and the result becomes the salt for hashing
    // the payload.
    EXPECT_EQ(platform::hashWithSalt(s, just(42)),
              platform::hashWithSalt(
                  static_cast<I>((static_cast<std::uint64_t>(s) * 1099511628211ULL) ^ 0x5555555555555555ULL), I{42}));
  }
  EXPECT_EQ(platform::hash(just(42)), platform::hashWithSalt(static_cast<I>(0xfa36e819d354e28aULL), I{42}));
  EXPECT_EQ(platform::hash(just(42)), platform::hashWithSalt(platform::defaultSalt, just(42)));
  int calls = 0;
  // The hasher returns salt plus payload, which makes the salt it received visible: with 0 the
  // product is 0, the XOR leaves the bare tag, and adding 5 gives the expected sum.
  EXPECT_EQ(M::liftHashWithSalt([&](I s, I x) { return ++calls, s + x; }, 0, just(5)),
            static_cast<I>(0x5555555555555555ULL) + 5);
  // Nothing returns the mixed salt without calling the hasher, so the counter is still 1
  // afterwards.
  EXPECT_EQ(M::liftHashWithSalt([&](I s, I x) { return ++calls, s + x; }, 3, MI()), platform::mix(3, 0));
  EXPECT_EQ(calls, 1);
}

TEST(StrictMaybe, SemigroupReturnsArgumentsItself) {
  using S = M::Maybe<std::string>;
  S a = M::Just(std::string("a")), b = M::Just(std::string("b"));
  // Nothing is the neutral element on both sides, and the other argument comes back with its own
  // cell, not as a copy of the string.
  EXPECT_EQ(platform::combine(a, S()).get(), a.get());
  EXPECT_EQ(platform::combine(S(), b).get(), b.get());
  EXPECT_EQ(platform::combine(a, b), M::Just(std::string("ab")));
  EXPECT_TRUE(platform::mconcat(std::vector<S>{S(), S()}).isNothing());
  EXPECT_EQ(platform::mconcat(std::vector<S>{S(), a, S(), b}), M::Just(std::string("ab")));
  // Nothing is skipped and order is kept: a, Nothing, b, a joins to "aba".
  EXPECT_EQ(platform::sconcat(platform::NonEmpty<S>{a, {S(), b, a}}), M::Just(std::string("aba")));
  EXPECT_EQ(platform::stimes(3, a), M::Just(std::string("aaa")));
  // Repeating zero times is an error even though the type has an empty value that could have been
  // returned.
  EXPECT_EQ(errorOf([&] { platform::stimes(0, a); }).text(), platform::kStimesPositive);
  EXPECT_TRUE(platform::mempty<S>().isNothing());
}

TEST(StrictMaybe, FunctorAndTraversal) {
  int calls = 0;
  auto inc = [&](I x) { return ++calls, x + 1; };
  EXPECT_TRUE(platform::fmap(inc, MI()).isNothing());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(platform::fmap(inc, just(1)), just(2));
  // The replacement may have another type, so a Maybe of integers becomes a Maybe of strings.
  EXPECT_EQ(platform::replace(std::string("x"), just(1)), M::Just(std::string("x")));
  auto half = [](I x) { return x % 2 == 0 ? std::optional<I>(x / 2) : std::nullopt; };
  EXPECT_EQ(platform::traverse(half, just(4)), std::optional<MI>(just(2)));
  // One failing element makes the whole result empty. That differs from the next check, where
  // Nothing has no element to fail and the traversal succeeds with Nothing inside.
  EXPECT_EQ(platform::traverse(half, just(3)), std::nullopt);
  EXPECT_EQ(platform::traverse(half, MI()), std::optional<MI>(MI()));
  // The layers change places: a Just holding a list of two becomes a list of two Justs.
  EXPECT_EQ(platform::sequenceA(M::Just(std::vector<I>{1, 2})), (std::vector<MI>{just(1), just(2)}));
}

// An element type without any ordering: the one-element folds never compare.
struct Opaque {
  int v;
};
// An element with its own deep evaluation.
struct Deep {
  // A pointer, so copies of a Deep share one counter. It is not owned, and the counter must
  // outlive every Deep that refers to it.
  int* calls;
};
// Has to stay in the namespace of Deep, where argument-dependent lookup finds it from the
// library's templates. It can count through a const reference because only the pointer is const,
// not the int it points to.
platform::Unit rnf(const Deep& d) {
  ++*d.calls;
  return platform::unit;
}

TEST(StrictMaybe, Folds) {
  const struct {
    const char* text;
    std::function<void()> run;
  } empty[] = {{"foldr1: empty structure", [] { platform::foldr1([](I a, I) { return a; }, MI()); }},
               {"foldl1: empty structure", [] { platform::foldl1([](I a, I) { return a; }, MI()); }},
               {"maximum: empty structure", [] { platform::maximum(MI()); }},
               {"minimum: empty structure", [] { platform::minimum(MI()); }}};
  for (const auto& c : empty) {
    platform::Error e = errorOf(c.run);
    EXPECT_EQ(e.text(), c.text);
    EXPECT_TRUE(e.callStack().empty());
  }
  EXPECT_EQ(platform::maximum(M::Just(Opaque{3})).v, 3);
  EXPECT_EQ(platform::minimum(M::Just(Opaque{4})).v, 4);
  // Adding the payload to a starting 0 turns -0.0 into +0.0; handing the payload back unchanged
  // would leave the sign bit set.
  double s = platform::sum(M::Just(-0.0));
  EXPECT_FALSE(std::signbit(s));
  EXPECT_EQ(platform::product(just(6)), 6);
  // With no element the folds return their neutral values, 0 for the sum and 1 for the product.
  EXPECT_EQ(platform::sum(MI()), 0);
  EXPECT_EQ(platform::product(MI()), 1);
  EXPECT_EQ(platform::length(just(1)), 1);
  EXPECT_TRUE(platform::null(MI()));
  EXPECT_TRUE(platform::elem(I{2}, just(2)));
  EXPECT_FALSE(platform::elem(I{2}, MI()));
  // The function gets the element and the start value, so "z" with 1 appended gives "z1". For
  // Nothing the start value comes back unchanged.
  EXPECT_EQ(platform::foldr([](I x, std::string acc) { return acc + std::to_string(x); }, std::string("z"), just(1)),
            "z1");
  EXPECT_EQ(platform::foldl([](std::string acc, I x) { return acc + std::to_string(x); }, std::string("z"), MI()), "z");
  EXPECT_EQ(platform::foldMap([](I x) { return std::to_string(x); }, just(5)), "5");
  EXPECT_EQ(platform::toList(just(5)), std::vector<I>{5});
}

TEST(StrictMaybe, LiftedEqualityOrderingAndDeepEvaluation) {
  auto mod10 = [](I a, I b) { return a % 10 == b % 10; };
  EXPECT_TRUE(M::liftEq(mod10, just(13), just(3)));
  EXPECT_FALSE(M::liftEq(mod10, just(13), MI()));
  EXPECT_TRUE(M::liftEq(mod10, MI(), MI()));
  // Swapping the arguments reverses the order of payloads, so just(1) against just(2) gives GT.
  // Nothing still sorts first in the checks below, because the function decides only between two
  // Justs.
  auto rev = [](I a, I b) { return platform::compare(b, a); };
  EXPECT_EQ(M::liftCompare(rev, just(1), just(2)), platform::Ordering::GT);
  EXPECT_EQ(M::liftCompare(rev, MI(), just(2)), platform::Ordering::LT);
  EXPECT_EQ(M::liftCompare(rev, just(2), MI()), platform::Ordering::GT);
  int calls = 0;
  M::liftRnf([&](I) { ++calls; }, just(1));
  M::liftRnf([&](I) { ++calls; }, MI());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(M::rnf(just(1)), platform::unit);
  // The counter stands at 1 here. The Just passes its element to the element's own rnf and raises
  // it to 2; the empty value in the next line adds nothing.
  M::rnf(M::Just(Deep{&calls}));
  M::rnf(M::Maybe<Deep>());
  EXPECT_EQ(calls, 2);
}

TEST(StrictMaybe, ListFunctionsAndLazyViews) {
  std::vector<MI> xs{MI(), just(1), MI(), just(2)};
  EXPECT_EQ(M::catMaybes(xs), (std::vector<I>{1, 2}));
  // Filters and maps in one step: 1 and 3 give Nothing and disappear, 2 gives 1 and 4 gives 2.
  auto evenHalf = [](I x) { return x % 2 == 0 ? just(x / 2) : MI(); };
  EXPECT_EQ(M::mapMaybe(evenHalf, std::vector<I>{1, 2, 3, 4}), (std::vector<I>{1, 2}));
  std::vector<I> fromView;
  for (I x : M::catMaybesView(xs)) fromView.push_back(x);
  EXPECT_EQ(fromView, (std::vector<I>{1, 2}));

  // over unbounded input: each input is looked at once, only as far as asked
  int calls = 0;
  auto counted = [&](I x) { return ++calls, x % 3 == 0 ? just(x) : MI(); };
  std::vector<I> firsts;
  for (I x : M::mapMaybeView(counted, std::views::iota(I{1}))) {
    firsts.push_back(x);
    // The check follows the push, so the loop leaves at 9 without advancing the view. Checking
    // before the push would search on to 12 and raise the call count from 9 to 12.
    if (firsts.size() == 3) break;
  }
  EXPECT_EQ(firsts, (std::vector<I>{3, 6, 9}));
  EXPECT_EQ(calls, 9);
}

TEST(StrictMaybe, ReflectiveRecord) {
  namespace D = platform::data;
  // The record's functions take the record itself as their first argument, which is why d is
  // repeated in the calls below.
  const D::Data& d = D::dataOf<MI>();
  const D::DataType dt = D::dataTypeOf(MI());
  EXPECT_EQ(D::dataTypeName(dt), U"Data.Strict.Maybe.Maybe");
  ASSERT_EQ(D::dataTypeConstrs(dt).size(), 2u);
  EXPECT_EQ(D::constrName(D::toConstr(MI())), U"Nothing");
  EXPECT_EQ(D::constrName(D::toConstr(just(1))), U"Just");
  EXPECT_EQ(D::constrIndex(D::toConstr(just(1))), 2);
  EXPECT_EQ(D::constrFixity(D::indexConstr(dt, 1)), D::Fixity::Prefix);
  // The list holds field names, so it is empty for Just, which has a payload but no name for it.
  EXPECT_TRUE(D::constrFields(D::indexConstr(dt, 2)).empty());
  EXPECT_EQ(D::showTypeRep(D::typeRepOf<MI>()), "Maybe Int");
  EXPECT_EQ(D::typeRepOf<MI>().args().size(), 1u);
  const D::TyConRecord* tc = D::typeRepOf<MI>().tyCon();
  EXPECT_EQ(tc->module, "Data.Strict.Maybe");
  EXPECT_EQ(tc->package, Data::Strict::packageId());
  // dataCast1 hands the element's record to f for this type constructor only
  D::Cast1 name = [](const D::Data& e) { return std::any(D::showTypeRep(e.typeRep(e))); };
  auto cast = d.dataCast1(d, D::mkTrCon(*tc), name);
  ASSERT_TRUE(cast.has_value());
  EXPECT_EQ(std::any_cast<std::string>(*cast), "Int");
  EXPECT_FALSE(d.dataCast1(d, D::typeRepOf<std::optional<I>>(), name).has_value());

  // gunfold: index 1 builds Nothing without k; index 2 calls k once
  int ks = 0;
  // k supplies one constructor argument: it applies the partial constructor to 8 and returns the
  // next partial. z only wraps the starting partial.
  D::UnfoldK k = [&](const D::Data&, const std::any& p) {
    ++ks;
    return std::any(std::any_cast<const D::Partial&>(p).apply(std::any(I{8})));
  };
  D::FoldZ z = [](const D::Partial& p) { return std::any(p); };
  auto built = [&](std::int64_t i) {
    // gunfold returns a std::any that holds a Partial, and value() takes the finished MI out of
    // it.
    std::any r = d.gunfold(d, k, z, D::indexConstr(dt, i));
    return std::any_cast<MI>(std::any_cast<const D::Partial&>(r).value());
  };
  EXPECT_TRUE(built(1).isNothing());
  // ks is never reset, so the checks must follow the builds in this order: 0 after Nothing, then 1
  // after Just.
  EXPECT_EQ(ks, 0);
  EXPECT_EQ(built(2), just(8));
  EXPECT_EQ(ks, 1);
  // An integer literal's constructor has no index among alternatives, so gunfold cannot choose a
  // branch and fails. Only the start of the message is compared.
  const D::Constr literal = D::mkIntegralConstr(D::dataTypeOf(I{0}), platform::Integer(std::int64_t{1}));
  EXPECT_EQ(errorOf([&] { d.gunfold(d, k, z, literal); }).text().rfind("Data.Data.constrIndex is not supported", 0),
            0u);

  D::GenericQ q = [](const D::Data&, const std::any& v) { return std::any(std::any_cast<I>(v) + 1); };
  EXPECT_EQ(std::any_cast<I>(d.gmapQi(d, 0, q, std::any(just(4)))), 5);
  // Two ways to ask for a field that is absent: index 1 on a Just, whose only field is 0, and
  // index 0 on Nothing, which has none. Both must give the same error.
  for (auto [i, v] : {std::pair<std::int64_t, MI>{1, just(4)}, {0, MI()}}) {
    // The init-captures copy i and v, because a lambda could not capture structured bindings by
    // name before C++20.
    platform::Error e = errorOf([&, i = i, v = v] { d.gmapQi(d, i, q, std::any(v)); });
    // This text lacks the "Data.Strict." prefix that the strict fromJust reports, and its entry
    // has another line number, so the two expectations cannot be merged.
    EXPECT_EQ(e.text(), "Maybe.fromJust: Nothing");
    ASSERT_EQ(e.callStack().entries().size(), 1u);
    EXPECT_EQ(e.callStack().entries()[0].function, "fromJust");
    EXPECT_EQ(e.callStack().entries()[0].line, 370);
  }
  D::GenericT t = [](const D::Data&, const std::any& v) { return std::any(std::any_cast<I>(v) * 3); };
  // The transformation is applied to the payload and the constructor is rebuilt around the result:
  // 2 * 3 = 6. Nothing has no payload and passes through.
  EXPECT_EQ(D::gmapT(t, just(2)), just(6));
  EXPECT_TRUE(D::gmapT(t, MI()).isNothing());
  // Maybe takes one type argument, so the two-argument cast has no answer for it.
  EXPECT_FALSE(d.dataCast2(d, D::typeRepOf<MI>(), [](const D::Data&) { return std::any(); }).has_value());
}

TEST(StrictMaybe, GenericViews) {
  namespace G = M::Generic;
  G::Rep<I> r = G::from(just(3));
  ASSERT_TRUE(r.isR1());
  // r1() gives access to the right alternative and is dereferenced, so the ASSERT above must first
  // establish that the value is a Just.
  EXPECT_EQ(*r.r1(), 3);
  EXPECT_EQ(G::to(r), just(3));
  EXPECT_TRUE(G::to(G::from(MI())).isNothing());
  EXPECT_EQ(G::from(MI()).l1(), G::from(MI()).l1());  // one shared left alternative
  // The one-parameter view wraps the element, so it is read through unPar1, whereas the plain view
  // above holds it bare.
  EXPECT_EQ(G::from1(just(3)).r1()->unPar1, 3);
  EXPECT_EQ(G::to1(G::from1(just(3))), just(3));
  EXPECT_EQ(G::DatatypeMeta::info().name, "Maybe");
  EXPECT_EQ(G::DatatypeMeta::info().module, "Data.Strict.Maybe");
  // Constructor numbers start at 1 here too, so 2 is Just.
  EXPECT_EQ(G::ConstructorMeta<2>::info.name, "Just");
  EXPECT_EQ(G::SelectorMeta::info.decidedStrictness, platform::generic::DecidedStrictness::DecidedStrict);
}

}  // namespace

}  // namespace maybe_test
