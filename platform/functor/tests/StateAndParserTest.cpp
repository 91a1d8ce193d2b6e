/*
 * Checks the state monad and the parser through what they return: a computation is built as a
 * value first, then a run function gives it a starting state or an input text. State runs are
 * compared by result, final state or both, so a lost or reordered update shows. Parser runs are
 * compared as lists of parses with their leftover text, and the order of the list counts too. The
 * last test drives loops of a million steps through both on a small stack.
 */
#include <platform/Foldable.hpp>
#include <platform/ReadP.hpp>
#include <platform/State.hpp>

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>
#include <suite_test/SmallStack.hpp>

namespace state_and_parser_test {

namespace {

using namespace platform;
namespace rp = platform::readp;

using suite_test::onSmallStack;

static_assert(IsMonad<StateF<int>> && !IsAlternative<StateF<int>> && IsMonadPlus<ReadPF> &&
              IsMonadFail<ReadPF>);

// The leftover text is a view, not a copy, so the input must outlive the results.
template <class A>
using Results = std::vector<std::pair<A, std::u32string_view>>;

TEST(State, GetPutModifyAndLaws) {
  State<int, int> next = platform::bind(state::get<int>(), [](int n) {
    return then(state::put(n + 1), pure<StateF<int>>(n * 10));
  });
  // From 4, get yields 4, put stores 5 and the result is 4 * 10, hence (40, 5).
  EXPECT_EQ(runState(next, 4), (std::pair<int, int>(40, 5)));
  EXPECT_EQ(execState(state::modify<int>([](int n) { return n * 3; }), 2), 6);
  auto k = [](int a) { return fmap([a](int s) { return a + s; }, state::get<int>()); };
  for (int s : {0, 7}) {
    EXPECT_EQ(runState(platform::bind(pure<StateF<int>>(1), k), s), runState(k(1), s));
    EXPECT_EQ(runState(platform::bind(next, [](int a) { return pure<StateF<int>>(a); }), s), runState(next, s));
    // Associativity: from 7, next gives 70 and leaves 8, the first k gives 78 and the second 86,
    // however the binds are grouped.
    EXPECT_EQ(runState(platform::bind(platform::bind(next, k), k), s),
              runState(platform::bind(next, [&](int a) { return platform::bind(k(a), k); }), s));
  }
  // Effects of a traversal run in element order.
  auto tick = [](int x) {
    // Each result carries the counter value its step saw: 3 is visited third, sees 2 and becomes
    // 302.
    return platform::bind(state::get<int>(), [x](int n) { return then(state::put(n + 1), pure<StateF<int>>(x * 100 + n)); });
  };
  EXPECT_EQ(runState(traverse(tick, std::vector<int>{1, 2, 3}), 0),
            (std::pair<std::vector<int>, int>({100, 201, 302}, 3)));
}

TEST(Parser, ChoicesAndSequencing) {
  auto ab = rp::string(U"ab");
  EXPECT_EQ(rp::run(ab, U"abc"), (Results<std::u32string>{{U"ab", U"c"}}));
  EXPECT_TRUE(rp::run(ab, U"a").empty());
  EXPECT_TRUE(rp::run(rp::get(), U"").empty());
  // Symmetric choice keeps every result, shortest first.
  auto a_or_ab = platform::alt(rp::string(U"ab"), rp::string(U"a"));
  EXPECT_EQ(rp::run(a_or_ab, U"abc"), (Results<std::u32string>{{U"a", U"bc"}, {U"ab", U"c"}}));
  EXPECT_EQ(rp::run(rp::orElse(rp::string(U"ab"), rp::string(U"a")), U"abc"),
            (Results<std::u32string>{{U"ab", U"c"}}));
  EXPECT_EQ(rp::run(rp::orElse(rp::string(U"x"), rp::string(U"a")), U"abc"),
            (Results<std::u32string>{{U"a", U"bc"}}));
  // The right side of a left-biased choice is never tried once the left succeeded,
  // even though what follows then fails.
  int rightTried = 0;
  // Counts its calls and yields no parse, so only the counter can tell whether the choice tried
  // it.
  ReadP<char32_t> right([&rightTried](std::u32string_view, std::size_t) {
    ++rightTried;
    return ReadPResults<char32_t>{};
  });
  auto biased = then(rp::orElse(rp::char_(U'a'), right), rp::char_(U'z'));
  EXPECT_TRUE(rp::run(biased, U"ab").empty());
  EXPECT_EQ(rightTried, 0);
  // many gives every length.
  auto as = rp::run(rp::many(rp::char_(U'a')), U"aaa");
  ASSERT_EQ(as.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(as[i].first.size(), i);
    EXPECT_EQ(as[i].second.size(), 3 - i);
  }
  EXPECT_EQ(rp::run(rp::many1(rp::char_(U'a')), U"b").size(), 0u);
  // A repetition that consumes nothing is not repeated forever.
  EXPECT_EQ(rp::run(rp::many(pure<ReadPF>(1)), U"x").size(), 1u);
  EXPECT_EQ(rp::run(rp::munch([](char32_t c) { return c == U'a'; }), U"aab"),
            (Results<std::u32string>{{U"aa", U"b"}}));
  EXPECT_TRUE((rp::run(fail<ReadPF, int>("no"), U"x").empty()));
}

TEST(Parser, NumberWithOptionalExponentGivesBothResults) {
  auto digits = rp::munch1([](char32_t c) { return c >= U'0' && c <= U'9'; });
  auto exponent = then(rp::char_(U'e'), digits);
  // munch1 takes the whole run of digits, so the only ambiguity left is the exponent: one parse
  // stops before the e, the other includes it.
  auto number = platform::bind(digits, [exponent](const std::u32string& d) {
    return platform::alt(fmap([d](const std::u32string& e) { return d + U"e" + e; }, exponent),
                         pure<ReadPF>(d));
  });
  EXPECT_EQ(rp::run(number, U"1e5"), (Results<std::u32string>{{U"1", U"e5"}, {U"1e5", U""}}));
  // The same parser as a reader of the reading library.
  detail::ReadState st(U" 12e3 rest");
  // Starts at offset 1, past the leading space, because number itself accepts only a digit first.
  ReadCursor at(st, 1);
  auto parses = rp::readWith(number, at);
  ASSERT_EQ(parses.size(), 2u);
  EXPECT_EQ(parses[1].first, U"12e3");
  EXPECT_EQ(parses[1].second.rest(), U" rest");
}

TEST(LoopOnASmallStack, StateAndParser) {
  onSmallStack([] {
    constexpr int n = 1000000;
    using S = Step<int, int>;
    // The state is raised before the step looks at i, so the final step n counts too: n + 1 steps
    // of 2 give 2000002.
    auto count = [](int i) {
      return fmap([i](int s) { return i == n ? S(Right(s)) : S(Left(i + 1)); },
                  then(state::modify<int>([](int s) { return s + 2; }), state::get<int>()));
    };
    EXPECT_EQ(evalState(loop(count, 0), 0), 2 * (n + 1));
    std::u32string text(n, U'a');
    // Step n finishes without reading, so exactly n characters are consumed and nothing is left
    // over.
    auto eat = [](int i) {
      return i == n ? pure<ReadPF>(S(Right(i))) : fmap([i](char32_t) { return S(Left(i + 1)); }, rp::char_(U'a'));
    };
    auto got = rp::run(loop(eat, 0), text);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, n);
    EXPECT_TRUE(got[0].second.empty());
  });
}

}  // namespace

}  // namespace state_and_parser_test
