/*
 * Tests a library of streams, each made of a seed and a step function that gives Done, Yield or
 * Skip inside a functor. The tests check pure streams in BoxF at two levels: trace walks the steps
 * by hand and shows where the skips fall, while elems uses the library's own toList and sees just
 * the elements. Effects are checked by running streams in a State monad over a log of strings, so
 * the order and number of steps become data to compare. Error tests catch the raised platform
 * error and compare its text and call stack. The last test draws random vectors and compares
 * pipelines with plain loops.
 */
#include <Data/Stream/Monadic.hpp>
#include <platform/Integer.hpp>
#include <platform/State.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

namespace S = Data::Stream::Monadic;
using S::BoxF;
using I = std::int64_t;
using Ints = std::vector<I>;
using Trace = std::vector<std::string>;

// Base case of the three overloads, which call one another for nested values. Their order matters:
// std::pair and std::tuple bring no lookup into this namespace, so a body finds just the overloads
// declared by that point.
std::string text(I x) { return std::to_string(x); }
template <class A, class B>
std::string text(const std::pair<A, B>& p) {
  return "(" + text(p.first) + "," + text(p.second) + ")";
}
template <class... X>
std::string text(const std::tuple<X...>& t) {
  std::string out;
  // The comma fold runs left to right, and out is tested before the append, so the first element
  // opens the bracket and later ones get a comma: 1, 10, 100 becomes "(1,10,100)".
  std::apply([&](const auto&... xs) { ((out += (out.empty() ? "(" : ",") + text(xs)), ...); }, t);
  return out + ")";
}

/// Every step value of a pure stream, as "S", "Y x" and "D".
template <class Str>
Trace trace(const Str& s, int limit = 100) {
  Trace out;
  // The optional lets the state be replaced by destroying and rebuilding it. States can hold
  // closures, which need not be assignable.
  std::optional<S::StateOf<Str>> st(s.seed);
  // The limit keeps a stream that never reaches Done from hanging the test. Such a trace has limit
  // entries and no closing "D", so a missing "D" in a failure message means the walk was cut off.
  for (int i = 0; i < limit; ++i) {
    auto r = s.step(*st).unBox;
    if (r.isDone()) {
      out.push_back("D");
      break;
    }
    // The element is read just for a yield; a skip carries a next state but no element.
    out.push_back(r.isSkip() ? "S" : "Y " + text(r.element()));
    st.emplace(r.state());
  }
  return out;
}

// Collects the elements through the library's toList, so skips leave no mark. Tests that care
// about the skips use trace instead.
template <class Str>
auto elems(const Str& s) {
  return S::unBox(S::toList(s));
}

// Lets a braced list stand inside EXPECT_EQ. The preprocessor splits macro arguments at commas
// inside braces but not inside parentheses, which is also why other expected vectors have an extra
// pair of parentheses.
Ints ints(std::initializer_list<I> xs) { return Ints(xs); }
// The auto result keeps the concrete stream type, which the combinators build on. list({}) gives
// an empty stream.
auto list(Ints xs) { return S::fromList<BoxF>(std::move(xs)); }
// Comparing the remainder with 0 works for negative numbers too, where an odd value gives -1.
const auto isEven = [](I x) { return x % 2 == 0; };

// ---- the step scripts of the operations -------------------------------------------------

TEST(StreamSteps, ScriptsOfTheOperations) {
  // Turns 1, 2 into the inner streams 1, 10 and 2, 20, so the script shows a skip on entering and
  // on leaving each inner stream.
  auto twice = [](I x) { return list({x, 10 * x}); };
  auto lessThan3 = [](I x) { return x < 3; };
  struct Case {
    const char* name;
    Trace got;
    Trace want;
  };
  // Skips mark changes of state without an element. In a zip, taking the left element is a skip
  // and the pair comes with the right one. So 3 by 2 shows a last "S" for the left 3 before the
  // right input ends, while 2 by 3 ends on the left at once. For drop 2 of three elements, two
  // skips discard and a third changes to passing elements through; drop 0 keeps just that last
  // skip. indexedR counts down before it yields, so 3 gives indices 2, 1, 0 and 0 goes on to -1,
  // -2.
  const Case cases[] = {
      {"filter even 1..5", trace(S::filter(isEven, S::enumFromTo_int<BoxF>(1, 5))),
       {"S", "Y 2", "S", "Y 4", "S", "D"}},
      {"concatMap", trace(S::concatMap(twice, list({1, 2}))),
       {"S", "Y 1", "Y 10", "S", "S", "Y 2", "Y 20", "S", "D"}},
      {"concatMap to empty inner", trace(S::concatMap([](I) { return list({}); }, list({7}))), {"S", "S", "D"}},
      {"zip 3 by 2", trace(S::zip(list({1, 2, 3}), list({10, 20}))),
       {"S", "Y (1,10)", "S", "Y (2,20)", "S", "D"}},
      {"zip 2 by 3", trace(S::zip(list({1, 2}), list({10, 20, 30}))), {"S", "Y (1,10)", "S", "Y (2,20)", "D"}},
      {"zip3", trace(S::zip3(list({1, 2}), list({10}), list({100, 200}))), {"S", "S", "Y (1,10,100)", "S", "D"}},
      {"zip4", trace(S::zip4(list({1}), list({2}), list({3}), list({4}))), {"S", "S", "S", "Y (1,2,3,4)", "D"}},
      {"zip5", trace(S::zip5(list({1}), list({2}), list({3}), list({4}), list({5}))),
       {"S", "S", "S", "S", "Y (1,2,3,4,5)", "D"}},
      {"zip6", trace(S::zip6(list({1}), list({2}), list({3}), list({4}), list({5}), list({6}))),
       {"S", "S", "S", "S", "S", "Y (1,2,3,4,5,6)", "D"}},
      {"drop 2", trace(S::drop(2, list({1, 2, 3}))), {"S", "S", "S", "Y 3", "D"}},
      {"drop 0", trace(S::drop(0, list({1}))), {"S", "Y 1", "D"}},
      {"drop -1", trace(S::drop(-1, list({1}))), {"S", "Y 1", "D"}},
      {"drop past the end", trace(S::drop(5, list({1, 2}))), {"S", "S", "D"}},
      {"dropWhile", trace(S::dropWhile(lessThan3, list({1, 2, 3, 1}))), {"S", "S", "S", "Y 3", "S", "Y 1", "D"}},
      {"dropWhile failing at once", trace(S::dropWhile(lessThan3, list({5}))), {"S", "Y 5", "D"}},
      {"takeWhile", trace(S::takeWhile(lessThan3, list({1, 2, 3, 1}))), {"Y 1", "Y 2", "D"}},
      {"scanl", trace(S::scanl(std::plus<I>(), I{0}, list({1, 2, 3}))), {"Y 0", "S", "Y 1", "Y 3", "Y 6", "D"}},
      {"scanl of empty", trace(S::scanl(std::plus<I>(), I{0}, list({}))), {"Y 0", "S", "D"}},
      {"postscanl", trace(S::postscanl(std::plus<I>(), I{0}, list({1, 2, 3}))), {"Y 1", "Y 3", "Y 6", "D"}},
      {"prescanl", trace(S::prescanl(std::plus<I>(), I{0}, list({1, 2, 3}))), {"Y 0", "Y 1", "Y 3", "D"}},
      {"scanl1", trace(S::scanl1(std::plus<I>(), list({1, 2, 3}))), {"Y 1", "Y 3", "Y 6", "D"}},
      {"scanl1 of empty", trace(S::scanl1(std::plus<I>(), list({}))), {"D"}},
      {"scan over a skip", trace(S::postscanl(std::plus<I>(), I{0}, S::filter(isEven, list({1, 2})))),
       {"S", "Y 2", "D"}},
      {"cons x empty", trace(S::cons(I{7}, S::empty<BoxF, I>())), {"Y 7", "S", "D"}},
      {"snoc empty x", trace(S::snoc(S::empty<BoxF, I>(), I{7})), {"S", "Y 7", "D"}},
      {"append", trace(S::append(list({}), list({1}))), {"S", "Y 1", "D"}},
      {"init", trace(S::init(list({1, 2, 3}))), {"S", "Y 1", "Y 2", "D"}},
      {"init of one", trace(S::init(list({1}))), {"S", "D"}},
      {"tail", trace(S::tail(list({1, 2}))), {"S", "Y 2", "D"}},
      {"uniq", trace(S::uniq(list({1, 1, 2, 2, 2, 1}))), {"Y 1", "S", "Y 2", "S", "S", "Y 1", "D"}},
      {"catMaybes",
       trace(S::catMaybes(S::fromList<BoxF>(std::vector<std::optional<I>>{std::nullopt, 5, std::nullopt}))),
       {"S", "Y 5", "S", "D"}},
      {"take 2", trace(S::take(2, list({1, 2, 3}))), {"Y 1", "Y 2", "D"}},
      {"take 0", trace(S::take(0, list({1}))), {"D"}},
      {"slice 2 3", trace(S::slice(2, 3, list({1, 2, 3, 4, 5, 6, 7}))), {"S", "S", "S", "Y 3", "Y 4", "Y 5", "D"}},
      {"slice 1 10 of three", trace(S::slice(1, 10, list({1, 2, 3}))), {"S", "S", "Y 2", "Y 3", "D"}},
      {"slice with length 0", trace(S::slice(1, 0, list({1, 2}))), {"D"}},
      {"indexed", trace(S::indexed(S::filter(isEven, list({1, 2, 4})))), {"S", "Y (0,2)", "Y (1,4)", "D"}},
      {"indexedR 3", trace(S::indexedR(3, list({5, 6, 7}))), {"Y (2,5)", "Y (1,6)", "Y (0,7)", "D"}},
      {"indexedR 0", trace(S::indexedR(0, list({5, 6}))), {"Y (-1,5)", "Y (-2,6)", "D"}},
      {"singleton", trace(S::singleton<BoxF>(I{4})), {"Y 4", "D"}},
      {"replicate", trace(S::replicate<BoxF>(2, I{4})), {"Y 4", "Y 4", "D"}},
      {"replicate -1", trace(S::replicate<BoxF>(-1, I{4})), {"D"}},
      {"generate", trace(S::generate<BoxF>(3, [](I i) { return i * i; })), {"Y 0", "Y 1", "Y 4", "D"}},
      {"flatten",
       trace(S::flatten([](I x) { return S::Box<I>{x}; },
                        [](I k) {
                          using St = S::Step<I, I>;
                          // The inner state k counts down to 0. Outer element 2 gives skip, 2, 1,
                          // skip; outer element 0 is Done at once and costs the two skips alone.
                          // Both branches are converted to St because the conditional needs one
                          // common type.
                          return S::Box<St>{k > 0 ? St(S::Yield(k, k - 1)) : St(S::Done)};
                        },
                        list({2, 0}))),
       {"S", "Y 2", "Y 1", "S", "S", "S", "D"}},
      {"mapMaybe", trace(S::mapMaybe([](I x) { return x > 1 ? std::optional<I>(-x) : std::nullopt; }, list({1, 2}))),
       {"S", "Y -2", "D"}},
      {"replace", trace(S::replace(I{9}, list({1, 2}))), {"Y 9", "Y 9", "D"}},
  };
  // The comparison is exact, so an operation that yields the right elements with one skip more or
  // less fails here, though elems would not notice.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// The pure consumers run loops of their own over lists, ranges, maps,
// filters, scans, zips and nested streams: they must call the user's
// functions in the order of the steps and stop where the steps would.
TEST(StreamSteps, PureLoopsFollowTheSteps) {
  // One call record shared by reference with the instrumented functions below. It has to be
  // cleared before each run that is compared, or calls from the run before would count.
  Trace calls;
  // The first n elements by stepping, and the calls made on the way.
  auto stepped = [&calls](const auto& s, std::size_t n) {
    calls.clear();
    Ints out;
    std::optional<S::StateOf<decltype(s)>> st(s.seed);
    // Stops as soon as n elements are out, without a further step, so the recorded calls are just
    // those needed to reach the nth element.
    while (out.size() < n) {
      auto r = s.step(*st).unBox;
      if (r.isDone()) break;
      if (r.isYield()) out.push_back(r.element());
      st.emplace(r.state());
    }
    // The pair holds a copy of the calls, so clearing the shared record afterwards leaves this
    // result alone.
    return std::pair(out, calls);
  };
  auto check = [&](const char* name, const auto& s) {
    // No stream here reaches this count, so the walk goes on to Done and gives the full reference
    // run.
    auto [all, allCalls] = stepped(s, std::numeric_limits<std::size_t>::max());
    calls.clear();
    EXPECT_EQ(elems(s), all) << name;
    EXPECT_EQ(calls, allCalls) << name;
    // The bound is inclusive: at k equal to the size, the index lies one past the end, the answer
    // must be nullopt, and the run must make the calls of a walk to Done.
    for (std::size_t k = 0; k <= all.size(); ++k) {
      // Reaching index k takes k + 1 elements, so index 0 is compared with the calls made up to
      // the first yield.
      auto [first, firstCalls] = stepped(s, k + 1);
      calls.clear();
      EXPECT_EQ(S::unBox(S::indexMaybe(s, static_cast<I>(k))), k < all.size() ? std::optional<I>(all[k]) : std::nullopt)
          << name << " " << k;
      EXPECT_EQ(calls, firstCalls) << name << " " << k;
    }
  };
  // Makes an identity function that records its tag and argument, such as "m4". The values pass
  // through unchanged, so the record alone tells when it ran.
  auto noted = [&calls](char what) {
    return [&calls, what](I x) {
      calls.push_back(what + text(x));
      return x;
    };
  };
  // Rejects multiples of three, 0 included. The call is recorded before the answer, so rejected
  // elements appear in the record as well.
  auto notThird = [&calls](I x) {
    calls.push_back('p' + text(x));
    return x % 3 != 0;
  };
  auto below = [&calls](I x) {
    calls.push_back('w' + text(x));
    return x < 2;
  };
  // Records the element and not the accumulator, which is enough to show when each side of a zip
  // advanced.
  auto sum = [&calls](I a, I x) {
    calls.push_back('a' + text(x));
    return a + x;
  };
  // Weighing the left argument by 10 makes swapped arguments visible in the result.
  auto pairUp = [&calls](I a, I b) {
    calls.push_back('z' + text(a));
    return 10 * a + b;
  };
  // The filter keeps 4, 2 and 5, whose inner ranges end at 1, 2 and 2, giving 1, 1, 2, 1, 2. The
  // record interleaves both levels: p4 i1 p3 p0 p2 i1 i2 p5 i1 i2.
  auto nested = S::concatMap([&](I x) { return S::map(noted('i'), S::enumFromTo_int<BoxF>(1, x % 3)); },
                             S::filter(notThird, list({4, 3, 0, 2, 5})));
  check("map over filter over a range", S::map(noted('m'), S::filter(notThird, S::enumFromTo_int<BoxF>(1, 7))));
  check("concatMap", nested);
  // The first element not below 2 is the third one. Its i2 and w2 are still recorded, but 5 must
  // not be tested by the inner filter any more.
  check("takeWhile over concatMap", S::takeWhile(below, nested));
  // The left side gives 1, 3, 6, 10. The right side filters down to 1, 2, 4, 8 and yields the sums
  // before each addition: 5, 6, 8, 12. The results are 15, 36, 68 and 112.
  check("zip of scans", S::zipWith(pairUp, S::postscanl(sum, I{0}, list({1, 2, 3, 4})),
                                   S::prescanl(sum, I{5}, S::filter(notThird, list({6, 1, 3, 2, 9, 4, 8})))));
}

// A stream built from any state reached by stepping gives the rest of the
// elements; ranges that end at the type's largest value, and ranges over
// every value of a small type, end where they should.
TEST(StreamSteps, RunsResumeFromEveryState) {
  // Walks the stream once and keeps every state on the way, then restarts from each of them. This
  // catches a fast loop that assumes it begins at the seed, for instance one that ignores an
  // element already held by a zip or a half-finished inner stream.
  auto check = [](const char* name, const auto& s, std::size_t size) {
    using Str = std::decay_t<decltype(s)>;
    using A = S::ElemOf<Str>;
    std::vector<S::StateOf<Str>> states{s.seed};
    // Runs parallel to states: before[j] counts the elements yielded before state j was reached.
    // After a skip and then a yield, the entries are 0, 0, 1.
    std::vector<std::size_t> before{0};
    std::vector<A> all;
    for (;;) {
      auto r = s.step(states.back()).unBox;
      if (r.isDone()) break;
      if (r.isYield()) all.push_back(r.element());
      states.push_back(r.state());
      before.push_back(all.size());
    }
    EXPECT_EQ(all.size(), size) << name;
    // The same step function with another seed must give the elements from before[j] onwards. The
    // state just before Done is included and may have nothing left to give.
    for (std::size_t j = 0; j < states.size(); ++j)
      EXPECT_EQ(elems(S::makeStream<BoxF, A>(s.step, states[j])), std::vector<A>(all.begin() + before[j], all.end()))
          << name << " from state " << j;
  };
  const I top = std::numeric_limits<I>::max();
  const auto all = [](auto) { return true; };
  // Widens both sides to I, so a range of bytes can be zipped with 64-bit values under one result
  // type.
  const auto pair = [](auto a, auto b) { return std::pair<I, I>(a, b); };
  check("filter over a range", S::filter(isEven, S::enumFromTo_int<BoxF>(-3, 6)), 5);
  // The largest value is odd, so top - 3 and top - 1 are the two even ones. The last number tested
  // is top itself, after which the cursor has no larger value to move to.
  check("filter over a range to the top", S::filter(isEven, S::enumFromTo_int<BoxF>(top - 4, top)), 2);
  check("filter over an empty range", S::filter(isEven, S::enumFromTo_int<BoxF>(6, 5)), 0);
  check("filter over a list", S::filter(isEven, list({1, 2, 4, 7, 8})), 3);
  // Every value of the type is at most 127, so a plain test of an int8 cursor against the bound
  // could not end this range. All 256 values must come out once.
  check("filter over every int8", S::filter(all, S::enumFromTo_small<BoxF>(std::int8_t{-128}, std::int8_t{127})), 256);
  check("filter over every uint8", S::filter(isEven, S::enumFromTo_small<BoxF>(std::uint8_t{0}, std::uint8_t{255})), 128);
  check("zip of two lists", S::zipWith(pair, list({1, 2, 3}), list({10, 20})), 2);
  check("zip of a list and a range to the top", S::zipWith(pair, list({1, 2, 3}), S::enumFromTo_int<BoxF>(top - 1, top)), 2);
  check("zip of a range and a longer list", S::zipWith(pair, S::enumFromTo_int<BoxF>(7, 9), list({1, 2, 3, 4})), 3);
  // The byte range ends first, after 256 pairs, though the other side has 300 elements.
  check("zip over every uint8", S::zipWith(pair, S::enumFromTo_small<BoxF>(std::uint8_t{0}, std::uint8_t{255}),
                                          S::enumFromTo_int<BoxF>(1, 300)), 256);
  check("zip with an empty list", S::zipWith(pair, S::enumFromTo_int<BoxF>(1, 3), list({})), 0);
  // The inner ranges for 1 to 6 have lengths 1, 2, 3, 0, 1 and 2, which adds up to 9 and includes
  // an empty one in the middle.
  check("concatMap of ranges", S::concatMap([](I x) { return S::enumFromTo_int<BoxF>(1, x % 4); }, S::enumFromTo_int<BoxF>(1, 6)), 9);
}

TEST(StreamSteps, ProducersAndRanges) {
  const I top = std::numeric_limits<I>::max();
  EXPECT_EQ(elems(S::enumFromTo_int<BoxF>(top - 1, top)), ints({top - 1, top}));
  EXPECT_EQ(elems(S::enumFromTo_int<BoxF>(5, 5)), ints({5}));
  EXPECT_EQ(elems(S::enumFromTo_int<BoxF>(6, 5)), ints({}));
  EXPECT_EQ(elems(S::enumFromTo_small<BoxF>(std::int8_t{120}, std::int8_t{127})).size(), 8u);
  // Unsigned subtraction wraps, so these bounds are the two largest 64-bit words.
  EXPECT_EQ(elems(S::enumFromTo_big_word<BoxF>(std::uint64_t{0} - 2, std::uint64_t{0} - 1)).size(), 2u);
  // A big integer counts with its own + and 1, past the largest machine integer too.
  using platform::Integer;
  const Integer bigTop(top);
  const std::vector<Integer> past{bigTop, bigTop + Integer(1), bigTop + Integer(2)};
  EXPECT_EQ(elems(S::enumFromTo_big_int<BoxF>(bigTop, bigTop + Integer(2))), past);
  EXPECT_EQ(S::unBox(S::length(S::filter([&](const Integer& x) { return bigTop < x; },
                                         S::enumFromTo_big_int<BoxF>(bigTop, bigTop + Integer(2))))),
            2);
  EXPECT_TRUE(elems(S::enumFromTo_big_int<BoxF>(Integer(2), Integer(1))).empty());
  EXPECT_EQ(elems(S::enumFromStepN<BoxF>(bigTop, Integer(1), 2)), (std::vector<Integer>{bigTop, bigTop + Integer(1)}));
  EXPECT_EQ(elems(S::enumFromTo_char<BoxF>(U'a', U'c')), (std::vector<char32_t>{U'a', U'b', U'c'}));
  EXPECT_TRUE(elems(S::enumFromTo_char<BoxF>(U'c', U'a')).empty());
  // The results fit a limit half a step past the upper bound: 3 is within 2.6 + 0.5 but not within
  // 2.4 + 0.5, and 1.1 is within 1.0 + 0.5. A NaN bound makes the comparison false at the start,
  // so that range is empty.
  EXPECT_EQ(elems(S::enumFromTo_double<BoxF>(1.0, 2.6)), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(elems(S::enumFromTo_double<BoxF>(1.0, 2.4)), (std::vector<double>{1, 2}));
  EXPECT_EQ(elems(S::enumFromTo_double<BoxF>(0.1, 1.0)), (std::vector<double>{0.1, 1.1}));
  EXPECT_TRUE(elems(S::enumFromTo_double<BoxF>(0.0, std::nan(""))).empty());
  EXPECT_EQ(elems(S::enumFromStepN<BoxF>(I{1}, I{2}, 3)), ints({1, 3, 5}));
  EXPECT_EQ(elems(S::enumFromStepN<BoxF>(I{1}, I{2}, 0)), ints({}));
  // Machine integers wrap round, and the sum after the last element is harmless.
  const I bottom = std::numeric_limits<I>::min();
  EXPECT_EQ(elems(S::enumFromStepN<BoxF>(top, I{1}, 1)), ints({top}));
  EXPECT_EQ(elems(S::enumFromStepN<BoxF>(top - 1, I{1}, 3)), ints({top - 1, top, bottom}));
  EXPECT_EQ(elems(S::enumFromStepN<BoxF>(bottom, I{-1}, 2)), ints({bottom, top}));
  EXPECT_EQ(elems(S::enumFromStepN<BoxF>(std::int32_t{2147483647}, std::int32_t{1}, 1)),
            (std::vector<std::int32_t>{2147483647}));
  EXPECT_EQ(elems(S::enumFromStepN<BoxF>(std::int8_t{127}, std::int8_t{1}, 2)), (std::vector<std::int8_t>{127, -128}));
  // The enumeration class: a lazy cursor, so a range up to the largest value costs nothing.
  EXPECT_EQ(elems(S::take(3, S::enumFromTo<BoxF>(top - 5, top))), ints({top - 5, top - 4, top - 3}));
  EXPECT_EQ(elems(S::enumFromTo<BoxF>(std::uint8_t{254}, std::uint8_t{255})), (std::vector<std::uint8_t>{254, 255}));
  EXPECT_EQ(elems(S::enumFromThenTo<BoxF>(I{1}, I{3}, I{10})), ints({1, 3, 5, 7, 9}));
  EXPECT_EQ(elems(S::enumFromThenTo<BoxF>(I{10}, I{7}, I{1})), ints({10, 7, 4, 1}));
  // The distance between the first two values is 128, which int8_t cannot hold, and neither can
  // the value after 0. The range must still end after two elements.
  EXPECT_EQ(elems(S::enumFromThenTo<BoxF>(std::int8_t{-128}, std::int8_t{0}, std::int8_t{127})),
            (std::vector<std::int8_t>{-128, 0}));
  EXPECT_EQ(elems(S::enumFromThenTo<BoxF>(1.0, 1.5, 2.0)), (std::vector<double>{1, 1.5, 2}));
  EXPECT_EQ(elems(S::enumFromTo<BoxF>(1.0, 2.6)), (std::vector<double>{1, 2, 3}));
  // The count is an upper limit: a longer list is cut, a shorter one ends by itself, and a
  // negative count acts as 0.
  EXPECT_EQ(elems(S::fromListN<BoxF>(2, ints({1, 2, 3}))), ints({1, 2}));
  EXPECT_EQ(elems(S::fromListN<BoxF>(9, ints({1, 2}))), ints({1, 2}));
  EXPECT_EQ(elems(S::fromListN<BoxF>(-1, ints({1, 2}))), ints({}));
  // Gives the current number and passes on its half: 8, 4, 2, 1, then nullopt at 0. With unfoldrN,
  // whichever comes first ends the stream, the count or the nullopt.
  auto halve = [](I n) { return n > 0 ? std::optional<std::pair<I, I>>({n, n / 2}) : std::nullopt; };
  EXPECT_EQ(elems(S::unfoldr<BoxF>(halve, I{8})), ints({8, 4, 2, 1}));
  EXPECT_EQ(elems(S::unfoldrN<BoxF>(2, halve, I{8})), ints({8, 4}));
  EXPECT_EQ(elems(S::unfoldrN<BoxF>(9, halve, I{2})), ints({2, 1}));
  // Runs on as a total across the checks below, so they depend on their order.
  int calls = 0;
  auto counted = [&calls](I n) {
    ++calls;
    return std::pair<I, I>(n, n + 1);
  };
  // Three elements take three calls, with none made to find the end. A count of 0 then makes no
  // call, so the total stays at 3.
  EXPECT_EQ(elems(S::unfoldrExactN<BoxF>(3, counted, I{0})), ints({0, 1, 2}));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(elems(S::unfoldrNM<BoxF>(0, [&](I n) { ++calls; return S::Box<std::optional<std::pair<I, I>>>{halve(n)}; }, I{1})),
            ints({}));
  EXPECT_EQ(calls, 3);
  auto dbl = [&calls](I x) {
    ++calls;
    return 2 * x;
  };
  // The seed is the first element, so n elements take n - 1 calls: none here and two for the next
  // line, which brings the total from 3 to 5.
  EXPECT_EQ(elems(S::iterateN<BoxF>(1, dbl, I{3})), ints({3}));
  EXPECT_EQ(elems(S::iterateN<BoxF>(3, dbl, I{3})), ints({3, 6, 12}));
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(elems(S::iterateN<BoxF>(0, dbl, I{3})), ints({}));
}

// ---- effects in a logging monad ----------------------------------------------------------------

using Log = std::vector<std::string>;
using LogF = platform::StateF<Log>;
template <class A>
using L = platform::State<Log, A>;

// Builds an action and logs nothing until it is run. The line is captured by value because the
// action outlives this call and may run more than once.
L<platform::Unit> say(std::string line) {
  return platform::state::modify<Log>([line](Log l) {
    l.push_back(line);
    return l;
  });
}
// Logs first and then gives x, so a log entry stands before whatever is done with the value.
template <class A>
L<A> sayThen(std::string line, A x) {
  return platform::then(say(std::move(line)), platform::pure<LogF>(std::move(x)));
}
/// A stream of the list's elements whose every step logs `name`.
auto logged(std::string name, Ints xs) {
  using St = S::Step<std::size_t, I>;
  // The step function is copied along with the stream; the shared pointer lets the copies use one
  // vector and keeps it alive for as long as one of them exists.
  auto data = std::make_shared<const Ints>(std::move(xs));
  return S::makeStream<LogF, I>(
      [name, data](std::size_t i) {
        // The Done step logs as well, so running n elements to the end leaves n + 1 entries. The
        // expected logs below count on this.
        return sayThen(name, i < data->size() ? St(S::Yield((*data)[i], i + 1)) : St(S::Done));
      },
      std::size_t{0});
}
// Starts from an empty log, so results of separate runs do not mix.
template <class A>
std::pair<A, Log> run(const L<A>& m) {
  auto [a, log] = platform::runState(m, Log{});
  return {a, log};
}

TEST(StreamEffects, OrdersOfEffects) {
  auto logF = [](const char* tag) {
    return [tag](I x, I y) { return sayThen(tag, x * y); };
  };
  struct Case {
    const char* name;
    Log got;
    Log want;
  };
  // The third left element is taken before the right input turns out to be finished, hence the
  // final "a", "b" without an "f".
  auto pairLog = run(S::toList(S::zipWithM(logF("f"), logged("a", {1, 2, 3}), logged("b", {10, 20})))).second;
  // The function needs the result of the rest first, so all four steps run, the last being Done,
  // before "f3".
  auto foldrLog = run(S::foldrM([](I x, I r) { return sayThen("f" + std::to_string(x), x + r); }, I{0},
                                logged("s", {1, 2, 3})))
                      .second;
  auto mapLog =
      run(S::mapM_([](I x) { return say("m" + std::to_string(x)); }, logged("s", {1, 2}))).second;
  auto genLog = run(S::toList(S::generateM<LogF>(3, [](I i) { return sayThen("g" + std::to_string(i), i); }))).second;
  auto takeLog = run(S::toList(S::take(2, logged("s", {1, 2, 3, 4, 5})))).second;
  // The left input is stepped first and is already Done, so the right one is not stepped at all.
  auto emptyFirst = run(S::toList(S::zip(logged("a", {}), logged("b", {1})))).second;
  auto iterLog =
      run(S::toList(S::iterateNM<LogF>(3, [](I x) { return sayThen("f", x + 1); }, I{0}))).second;
  auto zipDrain = run(S::zipWithM_(logF("f"), logged("a", {1, 2}), logged("b", {1, 2, 3, 4, 5}))).second;
  auto filterLog = run(S::toList(S::filterM([](I x) { return sayThen("p", x > 1); }, logged("s", {1, 2})))).second;
  // Ints(x, x) is x copies of x, so outer element 1 has an inner stream of one element with two
  // steps, and 0 has an empty one whose single step still logs "i".
  auto nestLog = run(S::toList(S::concatMapM([](I x) { return sayThen("k", logged("i", Ints(x, x))); },
                                             logged("o", {1, 0}))))
                     .second;
  auto scanLog = run(S::toList(S::scanlM([](I a, I x) { return sayThen("f", a + x); }, I{0}, logged("s", {1}))))
                     .second;
  const Case cases[] = {
      {"zipWithM", pairLog, {"a", "b", "f", "a", "b", "f", "a", "b"}},
      {"foldrM: every step, then f from the last back", foldrLog, {"s", "s", "s", "s", "f3", "f2", "f1"}},
      {"mapM_", mapLog, {"s", "m1", "s", "m2", "s"}},
      {"generateM", genLog, {"g0", "g1", "g2"}},
      {"take 2 runs the steps up to the second element", takeLog, {"s", "s"}},
      {"zip with an empty first input", emptyFirst, {"a"}},
      {"iterateNM 3", iterLog, {"f", "f"}},
      {"zipWithM_ over 2 and 5", zipDrain, {"a", "b", "f", "a", "b", "f", "a"}},
      {"filterM", filterLog, {"s", "p", "s", "p", "s"}},
      {"concatMapM", nestLog, {"o", "k", "i", "i", "o", "k", "i", "o"}},
      {"scanlM", scanLog, {"s", "f", "s"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  // Consuming again runs the effects again.
  auto s = logged("s", {1});
  // One element means two steps, so running the same stream twice gives four entries: a stream is
  // a description and keeps no position between runs.
  auto twice = platform::then(S::consume(s), S::consume(s));
  EXPECT_EQ(run(twice).second, (Log{"s", "s", "s", "s"}));
}

TEST(StreamEffects, ConsumersStopAsSoonAsTheAnswerIsKnown) {
  // With this logging stream, the number of "s" entries is the number of steps taken. One entry
  // for two elements shows that head stops at the first yield.
  EXPECT_EQ(run(S::head(logged("s", {1, 2}))), (std::pair<I, Log>(1, {"s"})));
  EXPECT_EQ(run(S::elem(I{2}, logged("s", {1, 2, 3}))), (std::pair<bool, Log>(true, {"s", "s"})));
  // Absence is known only at the end, so the Done step runs too.
  EXPECT_EQ(run(S::notElem(I{9}, logged("s", {1}))), (std::pair<bool, Log>(true, {"s", "s"})));
  EXPECT_EQ(run(S::null(logged("s", {1}))), (std::pair<bool, Log>(false, {"s"})));
  EXPECT_EQ(run(S::index(logged("s", {1, 2, 3}), 1)), (std::pair<I, Log>(2, {"s", "s"})));
  // Unlike index, a negative position is no error here. It matches no element, so the whole stream
  // runs, two yields and a Done, before the answer is nullopt.
  EXPECT_EQ(run(S::indexMaybe(logged("s", {1, 2}), -1)),
            (std::pair<std::optional<I>, Log>(std::nullopt, {"s", "s", "s"})));
  // The first pair already decides the order, so each input is stepped once.
  EXPECT_EQ(run(S::cmpBy([](I, I) { return platform::Ordering::LT; }, logged("a", {1, 2}), logged("b", {1, 2}))),
            (std::pair<platform::Ordering, Log>(platform::Ordering::LT, {"a", "b"})));
  auto flags = S::map([](I x) { return x != 0; }, logged("s", {1, 0, 1}));
  EXPECT_EQ(run(S::and_(flags)), (std::pair<bool, Log>(false, {"s", "s"})));
  EXPECT_EQ(run(S::or_(flags)), (std::pair<bool, Log>(true, {"s"})));
  // A long effectful stream runs in constant stack.
  auto many = S::makeStream<LogF, I>(
      [](I i) {
        using St = S::Step<I, I>;
        return platform::pure<LogF>(i < 1000000 ? St(S::Yield(i, i + 1)) : St(S::Done));
      },
      I{0});
  EXPECT_EQ(run(S::length(many)).first, 1000000);
}

// ---- errors ---------------------------------------------------------------------------------------

platform::CallSite at(const char* fn, int line, int from, int to) {
  return platform::CallSite(fn, "fennis", "Data.Stream.Monadic", "src/Data/Stream/Monadic.hs", line, from, line, to);
}

template <class F>
platform::Error caught(F f) {
  try {
    f();
  } catch (const platform::Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return platform::Error("none");
}

TEST(StreamErrors, MessagesAndCallStacks) {
  const platform::CallSite mine("caller", "main", "Main", "Main.hs", 1, 1, 1, 5);
  const platform::CallStack caller = platform::CallStack().push(mine);
  // One empty stream serves nearly every case, since each run begins again at its seed.
  auto none = list({});
  auto add = [](I a, I b) { return a + b; };
  auto addM = [](I a, I b) { return S::Box<I>{a + b}; };
  struct Case {
    const char* name;
    platform::Error error;
    std::string text;
    std::vector<platform::CallSite> stack;
  };
  // Stacks list the innermost call first. Where a caller is passed in, "error" sits directly on
  // top of it; the wrappers called without one show the inner function's call site instead, as
  // foldl1 does with foldl1M. init and tail return streams, so trace has to step them to reach the
  // error. The negative index is tried on an empty stream to show that the sign is checked before
  // the contents.
  const Case cases[] = {
      {"head", caught([&] { S::head(none, caller); }), "empty stream", {at("error", 274, 27, 32), mine}},
      {"last", caught([&] { S::last(S::filter(isEven, list({1})), caller); }), "empty stream",
       {at("error", 289, 27, 32), mine}},
      {"!! past the end", caught([&] { S::index(list({1}), 1, caller); }), "empty stream",
       {at("error", 314, 39, 44), mine}},
      {"!! negative", caught([&] { S::index(none, -3, caller); }), "negative index (-3)",
       {at("error", 303, 34, 39), mine}},
      {"init", caught([&] { trace(S::init(none, caller)); }), "empty stream", {at("error", 353, 44, 49), mine}},
      {"tail", caught([&] { trace(S::tail(none, caller)); }), "empty stream", {at("error", 373, 41, 46), mine}},
      {"foldl1M", caught([&] { S::foldl1M(addM, none, caller); }), "empty stream", {at("error", 947, 27, 32), mine}},
      {"foldl1M'", caught([&] { S::foldl1M_(addM, none, caller); }), "empty stream",
       {at("error", 995, 27, 32), mine}},
      {"foldr1M", caught([&] { S::foldr1M(addM, none, caller); }), "empty stream", {at("error", 1036, 27, 32), mine}},
      {"foldl1", caught([&] { S::foldl1(add, none); }), "empty stream",
       {at("error", 947, 27, 32), at("foldl1M", 934, 12, 19)}},
      {"fold1M", caught([&] { S::fold1M(addM, none); }), "empty stream",
       {at("error", 947, 27, 32), at("foldl1M", 952, 10, 17)}},
      {"foldl1'", caught([&] { S::foldl1_(add, none); }), "empty stream",
       {at("error", 995, 27, 32), at("foldl1M'", 981, 13, 21)}},
      {"fold1M'", caught([&] { S::fold1M_(addM, none); }), "empty stream",
       {at("error", 995, 27, 32), at("foldl1M'", 1000, 11, 19)}},
      {"foldr1", caught([&] { S::foldr1(add, none); }), "empty stream",
       {at("error", 1036, 27, 32), at("foldr1M", 1023, 12, 19)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.text(), c.text) << c.name;
    EXPECT_EQ(c.error.callStack().entries(), c.stack) << c.name;
  }
  EXPECT_EQ(S::emptyStream(), "empty stream");
  // A frozen stack comes back unchanged.
  const platform::CallStack frozen = caller.freeze();
  // The unfrozen caller gains an "error" entry in the cases above; here no entry may be added.
  EXPECT_EQ(caught([&] { S::head(none, frozen); }).callStack(), frozen);
  // The negative index is raised before any step runs.
  Log steps;
  // Its step records that it ran, so an empty record afterwards shows that the check came first.
  // With no element in the stream, a late check would leave an entry.
  auto watched = S::makeStream<BoxF, I>(
      [&steps](I) {
        steps.push_back("step");
        return S::Box<S::Step<I, I>>{S::Done};
      },
      I{0});
  caught([&] { S::index(watched, -1); });
  EXPECT_TRUE(steps.empty());
  // An empty stream of only skips also has no head.
  EXPECT_EQ(caught([&] { S::head(S::filter(isEven, list({1, 3}))); }).text(), "empty stream");
}

// ---- folds, searches and comparisons ------------------------------------------------------------

TEST(StreamFolds, ResultsOverSkipsAndEnds) {
  // Yields 2, 4, 6 with skips before and between them, so the folds must pass over skips without
  // touching the accumulator.
  auto s = S::filter(isEven, list({1, 2, 3, 4, 6}));
  // Subtraction is neither associative nor commutative, so the direction shows: from the left (((0
  // - 2) - 4) - 6) is -12, from the right 2 - (4 - (6 - 0)) is 4.
  auto sub = [](I a, I b) { return a - b; };
  EXPECT_EQ(S::unBox(S::foldl(sub, I{0}, s)), -12);
  EXPECT_EQ(S::unBox(S::foldl_(sub, I{0}, s)), -12);
  EXPECT_EQ(S::unBox(S::foldl1(sub, s)), -8);
  EXPECT_EQ(S::unBox(S::foldr(sub, I{0}, s)), 2 - (4 - (6 - 0)));
  EXPECT_EQ(S::unBox(S::foldr1(sub, s)), 2 - (4 - 6));
  EXPECT_EQ(S::unBox(S::foldr1(sub, list({5}))), 5);
  EXPECT_EQ(S::unBox(S::length(s)), 3);
  EXPECT_EQ(S::unBox(S::last(s)), 6);
  EXPECT_EQ(S::unBox(S::indexMaybe(s, 2)), std::optional<I>(6));
  EXPECT_EQ(S::unBox(S::indexMaybe(s, 3)), std::nullopt);
  // Positions count yields and not steps: 4 is the second element that passes the filter, so its
  // index is 1.
  EXPECT_EQ(S::unBox(S::findIndex([](I x) { return x == 4; }, s)), std::optional<I>(1));
  EXPECT_EQ(S::unBox(S::find([](I x) { return x > 3; }, s)), std::optional<I>(4));
  EXPECT_EQ(S::unBox(S::find([](I x) { return x > 9; }, s)), std::nullopt);
  // Over no elements, and_ is true and or_ is false, the neutral values of the two operations.
  EXPECT_TRUE(S::unBox(S::and_(S::empty<BoxF, bool>())));
  EXPECT_FALSE(S::unBox(S::or_(S::empty<BoxF, bool>())));
  EXPECT_TRUE(S::unBox(S::null(S::filter(isEven, list({1})))));
  // Lists of booleans (whose vector keeps bits).
  const std::vector<bool> flags{true, false, true};
  EXPECT_FALSE(S::unBox(S::and_(S::fromList<BoxF>(flags))));
  EXPECT_TRUE(S::unBox(S::or_(S::fromList<BoxF>(flags))));
  EXPECT_EQ(S::unBox(S::toList(S::filter([](bool b) { return b; }, S::fromList<BoxF>(flags)))),
            (std::vector<bool>{true, true}));
  EXPECT_EQ(S::unBox(S::toList(S::zip(S::fromList<BoxF>(flags), S::fromListN<BoxF>(2, flags)))),
            (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
  // A pure fold moves its accumulator on: one that grows is not copied at every element.
  struct Acc {
    int* copies;
    I sum = 0;
    Acc(int* c) : copies(c) {}
    Acc(const Acc& o) : copies(o.copies), sum(o.sum) { ++*copies; }
    // Has to be written out: the copy constructor declared above suppresses the implicit move, and
    // moves would then fall back to counted copies.
    Acc(Acc&&) = default;
    Acc& operator=(const Acc& o) {
      copies = o.copies, sum = o.sum, ++*copies;
      return *this;
    }
    Acc& operator=(Acc&&) = default;
  };
  // Takes the accumulator by value and returns the parameter, which is moved out implicitly. A
  // copy can thus come only from how the fold passes it in.
  const auto addL = [](Acc a, I x) {
    a.sum += x;
    return a;
  };
  const auto addR = [](I x, Acc a) {
    a.sum += x;
    return a;
  };
  const auto addM = [](Acc a, I x) {
    a.sum += x;
    // The explicit move is needed because the parameter is used to fill a box here and is not
    // itself the returned object, so no implicit move applies.
    return S::Box<Acc>{std::move(a)};
  };
  const auto addRM = [](I x, Acc a) {
    a.sum += x;
    return S::Box<Acc>{std::move(a)};
  };
  auto thousand = [] { return S::enumFromTo_int<BoxF>(1, 1000); };
  // Maps each number x to a fresh accumulator with sum x, for the folds that take their start
  // value from the stream.
  auto accs = [&](int* c) { return S::map([c, addL](I x) { return addL(Acc(c), x); }, thousand()); };
  // The element is taken by reference, so reading its sum adds no copy to the count.
  const auto plusAcc = [](Acc a, const Acc& x) {
    a.sum += x.sum;
    return a;
  };
  const auto plusAccM = [&](Acc a, const Acc& x) { return S::Box<Acc>{plusAcc(std::move(a), x)}; };
  struct Moved {
    const char* name;
    std::function<I(int*)> run;
  };
  const Moved moved[] = {
      {"foldl", [&](int* c) { return S::unBox(S::foldl(addL, Acc(c), thousand())).sum; }},
      {"foldl'", [&](int* c) { return S::unBox(S::foldl_(addL, Acc(c), thousand())).sum; }},
      {"foldlM", [&](int* c) { return S::unBox(S::foldlM(addM, Acc(c), thousand())).sum; }},
      {"foldr", [&](int* c) { return S::unBox(S::foldr(addR, Acc(c), thousand())).sum; }},
      {"foldrM", [&](int* c) { return S::unBox(S::foldrM(addRM, Acc(c), thousand())).sum; }},
      {"foldl1", [&](int* c) { return S::unBox(S::foldl1(plusAcc, accs(c))).sum; }},
      {"foldl1M", [&](int* c) { return S::unBox(S::foldl1M(plusAccM, accs(c))).sum; }},
  };
  for (const Moved& m : moved) {
    int copies = 0;
    // The sum of 1 to 1000 is 1000 * 1001 / 2 = 500500, so the fold also has to visit every
    // element.
    EXPECT_EQ(m.run(&copies), 500500) << m.name;
    // Leaves room for a few copies at the start or end, far below the thousand that one copy per
    // element would make.
    EXPECT_LE(copies, 4) << m.name;
  }
  // A right fold over a long stream does not recurse.
  EXPECT_EQ(S::unBox(S::foldr(std::plus<I>(), I{0}, S::enumFromTo_int<BoxF>(1, 1000000))), 500000500000);
}

TEST(StreamFolds, Comparisons) {
  auto eq = [](I a, I b) { return a == b; };
  auto cmp = [](I a, I b) { return platform::compare(a, b); };
  using O = platform::Ordering;
  struct Case {
    Ints a, b;
    bool equal;
    O order;
  };
  // The order is that of a dictionary: 3 against 2 decides at the second position, and a list that
  // is a prefix of the other comes first, as {1} does before {1, 0}.
  const Case cases[] = {
      {{}, {}, true, O::EQ},        {{}, {1}, false, O::LT},       {{1}, {}, false, O::GT},
      {{1, 2}, {1, 2}, true, O::EQ}, {{1, 3}, {1, 2}, false, O::GT}, {{1}, {1, 0}, false, O::LT},
  };
  // The stream a puts -1 before each element and filters it out again, so it has the elements of
  // c.a with extra skips. This needs the table's values to be 0 or more, or the filter would drop
  // them too.
  for (const Case& c : cases) {
    // Skips in the first input do not step the second.
    auto a = S::filter([](I x) { return x >= 0; }, S::concatMap([](I x) { return list({-1, x}); }, list(c.a)));
    EXPECT_EQ(S::unBox(S::eqBy(eq, a, list(c.b))), c.equal);
    EXPECT_EQ(S::unBox(S::cmpBy(cmp, a, list(c.b))), c.order);
  }
  // eq receives the first stream's element first.
  auto firstIsText = [](const std::string& a, I b) { return a == std::to_string(b); };
  EXPECT_TRUE(S::unBox(S::eqBy(firstIsText, S::fromList<BoxF>(std::vector<std::string>{"1"}), list({1}))));
}

// ---- the stream model's instances -------------------------------------------------------------------

TEST(StreamModel, BoxStepTransAndNames) {
  using platform::Functor;
  // The checks below all start from 3, with results that tell the sides apart: then keeps the 5 of
  // the second box, keepLeft the 3 of the first.
  S::Box<I> b{3};
  EXPECT_EQ(platform::fmap([](I x) { return x + 1; }, b).unBox, 4);
  EXPECT_EQ(platform::replace(I{7}, b).unBox, 7);
  EXPECT_EQ(platform::apply(S::Box<std::function<I(I)>>{[](I x) { return 2 * x; }}, b).unBox, 6);
  EXPECT_EQ(platform::liftA2(std::plus<I>(), b, S::Box<I>{4}).unBox, 7);
  EXPECT_EQ(platform::then(b, S::Box<I>{5}).unBox, 5);
  EXPECT_EQ(platform::keepLeft(b, S::Box<I>{5}).unBox, 3);
  EXPECT_EQ(platform::bind(b, [](I x) { return S::Box<I>{x * x}; }).unBox, 9);
  EXPECT_EQ(S::unBox(b), 3);
  // The content of a temporary box outlives it.
  Ints walked;
  // A range-for keeps alive the value that its expression returns, but before C++23 not the
  // temporaries used on the way. A reference into the temporary box would therefore dangle during
  // the loop.
  for (I x : S::unBox(S::toList(list({1, 2, 3})))) walked.push_back(x);
  EXPECT_EQ(walked, ints({1, 2, 3}));
  EXPECT_EQ(S::liftBox<platform::MaybeF>(b), std::optional<I>(3));

  using St = S::Step<int, I>;
  // Counts calls to show that mapping over a Skip or a Done does not touch the function, as
  // neither has an element.
  int calls = 0;
  auto f = [&calls](I x) {
    ++calls;
    return x * 10;
  };
  EXPECT_TRUE(platform::fmap(f, St(S::Skip(1))).isSkip());
  EXPECT_TRUE(platform::fmap(f, St(S::Done)).isDone());
  EXPECT_EQ(calls, 0);
  // The element comes first and the state second, while the type names the state first. The
  // distinct values 2 and 5 keep the two apart: fmap changes the element to 20 and leaves the
  // state at 5.
  St y = S::Yield(I{2}, 5);
  EXPECT_EQ(platform::fmap(f, y).element(), 20);
  EXPECT_EQ(platform::fmap(f, y).state(), 5);
  EXPECT_EQ(platform::replace(I{1}, y).element(), 1);
  EXPECT_EQ(y.tag(), S::StepTag::Yield);

  // trans: a pure stream run in the logging monad, each step passed through.
  auto inLog = S::trans<LogF>(
      [](const auto& boxed) { return sayThen("t", boxed.unBox); }, S::filter(isEven, list({1, 2})));
  // The filtered stream takes three steps, a skip, a yield and Done. Each passes through the given
  // function once, so "t" appears three times for one element.
  EXPECT_EQ(run(S::toList(inLog)), (std::pair<Ints, Log>({2}, {"t", "t", "t"})));

  EXPECT_EQ(S::TypeRepOf<S::Step>::tyCon.name, "Step");
  EXPECT_EQ(S::TypeRepOf<S::Stream>::tyCon.name, "Stream");
  EXPECT_EQ(S::TypeRepOf<S::Box>::tyCon.module, "Data.Stream.Monadic");
  EXPECT_EQ(S::TypeRepOf<S::DropWhile>::constructors[1], "'DropWhile_Yield");
  EXPECT_EQ(S::TypeRepOf<S::Step>::constructors[2], "'Done");
  auto d = S::DropWhile_Yield(I{4}, 9);
  EXPECT_EQ(d.tag(), (S::DropWhile<int, I>::Tag::Yield));
  EXPECT_EQ(d.element(), 4);
}

// ---- pure pipelines against the same computation on vectors ------------------------------------------

TEST(StreamProperties, PipelinesMatchVectors) {
  // A fixed seed, with plain remainders in place of library distributions, gives the same cases on
  // each run and platform, since the standard fixes this engine's output.
  std::mt19937_64 rng(51);
  for (int round = 0; round < 200; ++round) {
    // Lengths run from 0 to 11, so empty inputs and unequal pairs turn up among the rounds.
    Ints xs(rng() % 12);
    // The cast comes before the subtraction because the engine's numbers are unsigned and would
    // wrap below 0. Values run from -4 to 4, a narrow range that makes neighbouring duplicates
    // common.
    for (I& x : xs) x = static_cast<I>(rng() % 9) - 4;
    Ints ys(rng() % 12);
    for (I& y : ys) y = static_cast<I>(rng() % 9) - 4;
    // n runs from -2 to 11 and k from -1 to 3, so counts below 0 and past the end are both tried.
    I n = static_cast<I>(rng() % 14) - 2, k = static_cast<I>(rng() % 5) - 1;

    Ints want;
    for (I x : xs)
      if (x % 2 == 0) want.push_back(3 * x);
    EXPECT_EQ(elems(S::map([](I x) { return 3 * x; }, S::filter(isEven, list(xs)))), want);

    // Counts outside the vector are pulled to its ends: -2 takes nothing, and 11 of three elements
    // takes three. The explicit <I> is needed because the arguments have different types.
    Ints taken(xs.begin(), xs.begin() + std::clamp<I>(n, 0, xs.size()));
    EXPECT_EQ(elems(S::take(n, list(xs))), taken);
    Ints dropped(xs.begin() + std::clamp<I>(n, 0, xs.size()), xs.end());
    EXPECT_EQ(elems(S::drop(n, list(xs))), dropped);
    I from = std::clamp<I>(k, 0, xs.size());
    // A negative length acts as 0, and the end is held between from and the size. With k = 2, n =
    // 11 and five elements, the slice runs from 2 to 5.
    Ints sliced(xs.begin() + from, xs.begin() + std::clamp<I>(from + std::max<I>(n, 0), from, xs.size()));
    EXPECT_EQ(elems(S::slice(k, n, list(xs))), sliced);

    // sums starts with the seed 0, so it has one entry more than xs. That is the result of scanl;
    // postscanl leaves the seed out, hence the comparison from the second entry.
    Ints zipped, sums{0};
    for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) zipped.push_back(xs[i] * ys[i]);
    EXPECT_EQ(elems(S::zipWith(std::multiplies<I>(), list(xs), list(ys))), zipped);
    for (I x : xs) sums.push_back(sums.back() + x);
    EXPECT_EQ(elems(S::scanl(std::plus<I>(), I{0}, list(xs))), sums);
    EXPECT_EQ(elems(S::postscanl(std::plus<I>(), I{0}, list(xs))), Ints(sums.begin() + 1, sums.end()));

    Ints joined = xs;
    joined.insert(joined.end(), ys.begin(), ys.end());
    EXPECT_EQ(elems(S::append(list(xs), list(ys))), joined);
    Ints nested;
    for (I x : xs)
      for (I j = 0; j < std::abs(x); ++j) nested.push_back(x);
    // Each x is repeated as often as its absolute value, so a 0 gives an empty inner stream among
    // longer ones.
    EXPECT_EQ(elems(S::concatMap([](I x) { return S::replicate<BoxF>(std::abs(x), x); }, list(xs))), nested);

    Ints kept;
    // Ends at the first element not below k, or at the size if there is none. The same split point
    // gives both expected results, the rest for dropWhile and the prefix for takeWhile.
    std::size_t i = 0;
    while (i < xs.size() && xs[i] < k) ++i;
    kept.assign(xs.begin() + i, xs.end());
    EXPECT_EQ(elems(S::dropWhile([k](I x) { return x < k; }, list(xs))), kept);
    Ints prefix(xs.begin(), xs.begin() + i);
    EXPECT_EQ(elems(S::takeWhile([k](I x) { return x < k; }, list(xs))), prefix);

    // Drops an element only if it equals the one kept just before, so 1, 1, 2, 1 becomes 1, 2, 1.
    Ints unique;
    for (I x : xs)
      if (unique.empty() || unique.back() != x) unique.push_back(x);
    EXPECT_EQ(elems(S::uniq(list(xs))), unique);
    // init and tail raise an error on an empty stream, so empty rounds are left to the error
    // tests.
    if (!xs.empty()) {
      Ints init(xs.begin(), xs.end() - 1), tail(xs.begin() + 1, xs.end());
      EXPECT_EQ(elems(S::init(list(xs))), init);
      EXPECT_EQ(elems(S::tail(list(xs))), tail);
    }
    // Independent draws are seldom equal, so most rounds test a difference in value or length;
    // equal lists are covered by the table of comparisons.
    EXPECT_EQ(S::unBox(S::eqBy(std::equal_to<I>(), list(xs), list(ys))), xs == ys);
    EXPECT_EQ(S::unBox(S::cmpBy([](I a, I b) { return platform::compare(a, b); }, list(xs), list(ys))),
              platform::compare(xs, ys));
  }
}

}  // namespace
