/*
 * Checks writes, which pair an upper bound on their size with a poke that stores bytes at a
 * pointer and returns the pointer after the last one. The bound decides whether a buffer has room,
 * while the returned pointer decides how many bytes count, and many tests keep the two apart on
 * purpose. Writes are run directly with writeToByteString, or turned into builders with fromWrite
 * and its relatives and run through runOn and runStep. Further tests cover combining, where
 * results may share storage with their operands, so older values are run again after newer ones
 * were made from them.
 */
#include <Parvish/ByteString/Builder.hpp>
#include <Parvish/ByteString/Builder/Char/Utf8.hpp>
#include <Parvish/ByteString/Builder/Compat/Write.hpp>
#include <Parvish/ByteString/Builder/Int.hpp>
#include <Parvish/ByteString/Builder/Word.hpp>
#include <gtest/gtest.h>

#include "Harness.hpp"

#include <cstring>
#include <thread>

namespace write_test {

using namespace Parvish::ByteString::Builder;
using namespace Parvish::ByteString::Builder::Internal::Write;
using parvish_test::bytes;
using parvish_test::runOn;
using platform::BuildSignal;

namespace {

// A write of `n` bytes 'a', 'b', ... with a bound of `bound`.
auto lettersWrite(std::int64_t bound, int n) {
  // The bound and the letter count are independent, so a test can leave slack, as with (5, 3), or
  // overrun the bound, as with (1, 2). The poke keeps its own copy of n because it runs after this
  // function has returned.
  return Write(bound, Poke([n](std::uint8_t* p) {
                 for (int i = 0; i < n; ++i) *p++ = static_cast<std::uint8_t>('a' + i);
                 return p;
               }));
}

TEST(Write, IdentityWritesNothingAndNeedsNoRoom) {
  EXPECT_EQ(getBound(emptyWrite()), 0);
  auto r = runOn(fromWrite(emptyWrite()), 0);
  EXPECT_EQ(r.kind, BuildSignal::Kind::Done);
  EXPECT_EQ(r.written, "");
  EXPECT_EQ(writeToByteString(Write<>()).length(), 0);
}

TEST(Write, RoomIsTestedOnceAgainstTheBound) {
  // A bound equal to the free room runs in place; one more asks for a buffer.
  auto w = lettersWrite(5, 3);
  auto fits = runOn(fromWrite(w), 5);
  EXPECT_EQ(fits.kind, BuildSignal::Kind::Done);
  EXPECT_EQ(fits.written, "abc");
  // Four free bytes would hold the three letters, but the bound is 5 and the true length is
  // unknown until the poke runs. So the step writes nothing and asks for 5.
  auto full = runOn(fromWrite(w), 4);
  ASSERT_EQ(full.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(full.minSize, 5);
  EXPECT_EQ(full.written, "");
  auto resumed = parvish_test::runStep(full.next, 5);
  EXPECT_EQ(resumed.written, "abc");
}

TEST(Write, CombinationsAddBoundsAndKeepOrder) {
  auto w = append(lettersWrite(3, 2), lettersWrite(5, 1));
  // 3 + 5 = 8, although only "ab" and "a" are written. The slack of the first write leaves no gap
  // before the second.
  EXPECT_EQ(getBound(w), 8);
  EXPECT_EQ(parvish_test::str(writeToByteString(w)), "aba");
  // Erased forms combine the same way; mconcat runs a list in order.
  using W = Write<>;
  const std::vector<W> ws{Word::writeWord8(1), Word::writeWord16be(0x0203), Char::Utf8::writeChar(U'é')};
  const W all = platform::mconcat(ws);
  // 1 + 2 + 4 = 7: writeChar reserves four bytes for any character, and é uses two of them, so
  // five bytes come out.
  EXPECT_EQ(getBound(all), 7);
  EXPECT_EQ(parvish_test::str(writeToByteString(all)), bytes({1, 2, 3, 0xC3, 0xA9}));
  EXPECT_EQ(getBound(platform::stimes(3, W(Word::writeWord16le(0x0102)))), 6);
  EXPECT_EQ(parvish_test::str(writeToByteString(platform::stimes(3, W(Word::writeWord8(7))))), bytes({7, 7, 7}));
  EXPECT_EQ(getBound(platform::sconcat(platform::NonEmpty<W>{ws[0], {ws[1]}})), 3);
  // The pokes are listed in the opposite order to ws, which shows that the list order decides: 2,
  // 3, then 1.
  const Poke<> pk = platform::mconcat(std::vector<Poke<>>{ws[1].poke(), ws[0].poke()});
  std::uint8_t buf[3];
  EXPECT_EQ(pk(buf), buf + 3);
  EXPECT_EQ(std::string(buf, buf + 3), bytes({2, 3, 1}));
}

TEST(Write, CombiningOneAtATimeIsLinearAndRunsInConstantStack) {
  // 200,000 one-byte writes combined one by one, as a left fold, a right fold and a balanced
  // tree, each run into bytes and freed; erased pokes the same way.
  using W = Write<>;
  constexpr int n = 200000;
  std::string want(n, '\0');
  // The remainder stays below 251, so each value fits in one byte, and neighbouring bytes differ,
  // which exposes a lost or swapped write.
  for (int i = 0; i < n; ++i) want[i] = static_cast<char>(i % 251);
  auto one = [](int i) { return W(Word::writeWord8(static_cast<std::uint8_t>(i % 251))); };
  W leftFold = one(0);
  for (int i = 1; i < n; ++i) leftFold = platform::Semigroup<W>::combine(leftFold, one(i));
  W rightFold = one(n - 1);
  for (int i = n - 2; i >= 0; --i) rightFold = platform::Semigroup<W>::combine(one(i), rightFold);
  std::vector<W> level;
  for (int i = 0; i < n; ++i) level.push_back(one(i));
  // Each pass joins neighbours and halves the list, keeping the order from left to right.
  while (level.size() > 1) {
    std::vector<W> up;
    for (std::size_t i = 0; i + 1 < level.size(); i += 2) up.push_back(platform::Semigroup<W>::combine(level[i], level[i + 1]));
    // An odd element out goes up unpaired, and must come last because it holds the last bytes. A
    // level of 3125, for example, gives 1562 pairs plus this one.
    if (level.size() % 2) up.push_back(level.back());
    level = std::move(up);
  }
  // However the writes were grouped, the three results must agree in bound and in bytes.
  for (const W* w : {&leftFold, &rightFold, &level[0]}) {
    EXPECT_EQ(getBound(*w), n);
    EXPECT_EQ(parvish_test::str(writeToByteString(*w)), want);
  }
  // One value extended two ways: each result runs its own operand after the shared prefix.
  const W prefix = platform::Semigroup<W>::combine(one(1), one(2));
  const W withX = platform::Semigroup<W>::combine(prefix, one(3));
  const W withY = platform::Semigroup<W>::combine(prefix, one(4));
  // withY runs first although withX was made first. Had the second combine overwritten the operand
  // stored by the first, withX would give 1, 2, 4, and had either grown the prefix, the last check
  // would see a third byte.
  EXPECT_EQ(parvish_test::str(writeToByteString(withY)), bytes({1, 2, 4}));
  EXPECT_EQ(parvish_test::str(writeToByteString(withX)), bytes({1, 2, 3}));
  EXPECT_EQ(parvish_test::str(writeToByteString(prefix)), bytes({1, 2}));
  Poke<> pk = one(0).poke();
  for (int i = 1; i < n; ++i) pk = platform::Semigroup<Poke<>>::combine(pk, one(i).poke());
  std::vector<std::uint8_t> buf(n);
  EXPECT_EQ(pk(buf.data()), buf.data() + n);
  EXPECT_EQ(std::string(buf.begin(), buf.end()), want);
}

TEST(Write, GivenUpOperandsCombineLikeKeptOnes) {
  // A fold that gives up its accumulator extends the accumulator's own handle; values made
  // from it before, and a copy taken midway, keep their bytes.
  using W = Write<>;
  using S = platform::Semigroup<W>;
  constexpr int n = 100000;
  auto one = [](int i) { return W(Word::writeWord8(static_cast<std::uint8_t>(i % 251))); };
  std::string want;
  W w = one(0);
  want += '\0';
  W midway;
  std::string wantMidway;
  for (int i = 1; i < n; ++i) {
    W x = one(i);
    // Odd steps give up both operands and even steps keep x, so both forms of the right operand
    // are mixed within one run.
    w = i % 2 ? S::combine(std::move(w), std::move(x)) : S::combine(std::move(w), x);
    want += static_cast<char>(i % 251);
    // From here on midway shares its content with w, and the next step gives w up again. That step
    // may extend w but must leave midway at its 50001 bytes.
    if (i == n / 2) {
      midway = w;
      wantMidway = want;
    }
  }
  // Extends the older copy after w has gone on past it: the new byte 7 must follow midway's own
  // bytes and must not disturb w, which is checked next.
  const W fromMidway = S::combine(midway, one(7));
  EXPECT_EQ(getBound(w), n);
  EXPECT_EQ(parvish_test::str(writeToByteString(w)), want);
  EXPECT_EQ(parvish_test::str(writeToByteString(midway)), wantMidway);
  EXPECT_EQ(parvish_test::str(writeToByteString(fromMidway)), wantMidway + '\7');
  // Erased pokes the same way.
  Poke<> pk = one(1).poke();
  for (int i = 2; i <= 4; ++i) pk = platform::Semigroup<Poke<>>::combine(std::move(pk), one(i).poke());
  std::uint8_t buf[4];
  EXPECT_EQ(pk(buf), buf + 4);
  EXPECT_EQ(std::string(buf, buf + 4), bytes({1, 2, 3, 4}));
}

TEST(Write, AValueCombinedWithItselfOrWithWhatHoldsIt) {
  // A run combined with itself, or with a value that holds it, must not be stored inside its
  // own node (the node would keep itself alive: the leak check of the sanitized build sees it).
  using W = Write<>;
  using S = platform::Semigroup<W>;
  auto one = [](int i) { return W(Word::writeWord8(static_cast<std::uint8_t>(i))); };
  const W ab = S::combine(one(1), one(2));
  EXPECT_EQ(parvish_test::str(writeToByteString(S::combine(ab, ab))), bytes({1, 2, 1, 2}));
  // The holder runs 9, 1, 2 and contains ab, so putting it behind ab would close a cycle if it
  // were stored in ab's own node.
  const W holder = S::combine(one(9), ab);
  EXPECT_EQ(parvish_test::str(writeToByteString(S::combine(ab, holder))), bytes({1, 2, 9, 1, 2}));
  // This is a copy that shares with ab, so giving it up does not make it the sole owner, and the
  // right operand is the very same run.
  W given = ab;
  EXPECT_EQ(parvish_test::str(writeToByteString(S::combine(std::move(given), ab))), bytes({1, 2, 1, 2}));
  EXPECT_EQ(parvish_test::str(writeToByteString(platform::stimes(8, one(5)))), std::string(8, '\5'));
  // ab has a bound of 2, so 1000 repeats give 2000.
  EXPECT_EQ(getBound(platform::stimes(1000, ab)), 2000);
}

TEST(Write, ASharedValueExtendedFromManyThreads) {
  // Threads extending one shared value race for its node's next slot; each result runs the
  // prefix then its own operands.
  using W = Write<>;
  using S = platform::Semigroup<W>;
  auto one = [](int i) { return W(Word::writeWord8(static_cast<std::uint8_t>(i))); };
  const W prefix = S::combine(S::combine(one(1), one(2)), one(3));
  constexpr int threads = 4, rounds = 2000;
  // Each thread counts failures in its own element, so the counters need no lock, and they are
  // read after all threads have been joined.
  std::vector<int> bad(threads, 0);
  std::vector<std::thread> ts;
  for (int t = 0; t < threads; ++t)
    ts.emplace_back([&, t] {
      for (int r = 0; r < rounds; ++r) {
        // The operands depend on the thread: thread 2 expects 1, 2, 3, 12, 22. An operand stored
        // by another thread would therefore show up as a wrong byte.
        W w = S::combine(prefix, one(10 + t));
        w = S::combine(std::move(w), one(20 + t));
        if (parvish_test::str(writeToByteString(w)) != bytes({1, 2, 3, static_cast<std::uint8_t>(10 + t), static_cast<std::uint8_t>(20 + t)})) ++bad[t];
      }
    });
  for (auto& t : ts) t.join();
  for (int t = 0; t < threads; ++t) EXPECT_EQ(bad[t], 0) << "thread " << t;
  // The shared prefix itself must still end after 3, however often it was extended.
  EXPECT_EQ(parvish_test::str(writeToByteString(prefix)), bytes({1, 2, 3}));
}

TEST(Write, BadBoundsAreRefusedWhenBuilt) {
  // The errors come while the write is being built or combined, before any poke could run.
  EXPECT_THROW(lettersWrite(-1, 0), platform::Error);
  // The largest bound is accepted by itself. Adding even 1 would overflow the sum, which must
  // raise an error instead of wrapping to a negative bound that fits every buffer.
  const auto big = lettersWrite(INT64_MAX, 0);
  EXPECT_THROW(append(big, lettersWrite(1, 0)), platform::Error);
  EXPECT_THROW(platform::mconcat(std::vector<Write<>>{big, big}), platform::Error);
  // Zero repeats are an error even though Write has an identity that could stand for them.
  EXPECT_THROW(platform::stimes(0, Write<>()), platform::Error);
}

TEST(WriteDeathTest, PokePastItsBoundFailsTheDebugCheck) {
  // Two bytes under a bound of one: caught where the write runs (builds without NDEBUG).
  EXPECT_DEBUG_DEATH(runOn(fromWrite(lettersWrite(1, 2)), 10), "past its bound");
}

TEST(Write, ConditionalWritesTakeTheLargestBound) {
  auto two = [](const auto&) { return lettersWrite(2, 2); };
  auto six = [](const auto&) { return lettersWrite(6, 4); };
  auto big = [](int x) { return x > 10; };
  auto small = writeIf(big, two, six, 20);
  // The bound is the larger of 2 and 6, whichever branch is taken, because the condition is tested
  // when the poke runs. Here 20 > 10 picks the first branch.
  EXPECT_EQ(getBound(small), 6);
  EXPECT_EQ(parvish_test::str(writeToByteString(small)), "ab");  // advances by what it wrote
  EXPECT_EQ(parvish_test::str(writeToByteString(writeIf(big, two, six, 1))), "abcd");

  auto one = [](const auto&) { return lettersWrite(1, 1); };
  auto four = [](const auto&) { return lettersWrite(4, 4); };
  // The three writes are for less than, equal to and greater than 5, in that order, and the bound
  // is the largest of 1, 4 and 2.
  auto w = writeOrd(5, one, four, two);
  EXPECT_EQ(getBound(w(0)), 4);
  const struct {
    int x;
    const char* out;
  } cases[] = {{3, "a"}, {5, "abcd"}, {9, "ab"}};
  for (const auto& c : cases) EXPECT_EQ(parvish_test::str(writeToByteString(w(c.x))), c.out) << c.x;
  auto eq = writeEq(U'x', one, four);
  EXPECT_EQ(parvish_test::str(writeToByteString(eq(U'x'))), "a");
  EXPECT_EQ(parvish_test::str(writeToByteString(eq(U'y'))), "abcd");
}

TEST(Write, GetBoundNeedsNoValue) {
  EXPECT_EQ(getBound_("t", Word::writeWord32be), 4);
  EXPECT_EQ(getBound_("t", Char::Utf8::writeChar), 4);
  // A data-dependent bound (the generic lambda reads its argument) raises.
  auto dependent = [](const auto& x) { return lettersWrite(platform::force(x), 0); };
  try {
    getBound_<std::int64_t>("myCaller", dependent);
    FAIL() << "no error";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "getBound' called from myCaller: write bound is not data-independent.");
    // Tested with ASSERT because the lines below dereference the call site.
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(e.callSite()->function, "error");
    EXPECT_EQ(e.callSite()->module, "Parvish.ByteString.Builder.Internal.Write");
    EXPECT_EQ(e.callSite()->file, "./Parvish/ByteString/Builder/Internal/Write");
    // These positions are part of the expected error data and do not move when this file is
    // edited. The columns run from 24 up to 29, with the end just past the five letters of
    // "error".
    EXPECT_EQ(std::make_tuple(e.callSite()->line, e.callSite()->column, e.callSite()->endLine,
                              e.callSite()->endColumn),
              std::make_tuple(121, 24, 121, 29));
    EXPECT_EQ(e.callSite()->package.rfind("parvish", 0), 0u);
  }
  // The conditional writes read the value only in their poke.
  auto cond = [](const auto& x) {
    return writeIf([](int v) { return v > 0; }, Int::writeInt8, [](const auto&) { return lettersWrite(4, 4); }, x);
  };
  // The larger of one byte for writeInt8 and four letters. The condition is not evaluated, so no
  // value is missed.
  EXPECT_EQ(getBound_<std::int8_t>("t", cond), 4);
}

TEST(Write, LiftIORunsItsActionOncePerPokeRun) {
  int calls = 0;
  // The action returns 0x0101 on the first run and 0x0102 on the second, so the last byte shows
  // how often it has run. Asking for the bound does not run it.
  auto w = writeLiftIO(Word::writeWord16be, [&calls]() { return static_cast<std::uint16_t>(0x0100 + ++calls); });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(getBound(w), 2);
  EXPECT_EQ(parvish_test::str(writeToByteString(w)), bytes({1, 1}));
  EXPECT_EQ(parvish_test::str(toByteString(fromWrite(w))), bytes({1, 2}));
  EXPECT_EQ(calls, 2);
  try {
    // writeLiftIO needs the bound while it builds the write, so the error comes here, without the
    // write being run.
    writeLiftIO([](const auto& x) { return lettersWrite(platform::force(x), 0); }, [] { return std::int64_t{3}; });
    FAIL() << "no error";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "getBound' called from writeLiftIO: write bound is not data-independent.");
  }
}

TEST(Write, WriteListTestsEachElementAndResumesAtTheOneThatDidNotFit) {
  EXPECT_EQ(runOn(fromWriteList(Word::writeWord8, std::vector<std::uint8_t>{}), 0).kind, BuildSignal::Kind::Done);
  auto byLength = [](int n) { return lettersWrite(n, n); };
  // With 5 bytes free, the elements of 2 and 1 fit and leave 2. The next needs 4, so the step
  // stops with "aba" written and asks for 4, the need of that element alone and not of the rest of
  // the list.
  auto r = runOn(fromWriteList(byLength, std::vector<int>{2, 1, 4, 1}), 5);
  ASSERT_EQ(r.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(r.written, "aba");
  EXPECT_EQ(r.minSize, 4);
  EXPECT_EQ(parvish_test::runStep(r.next, 8).written, "abcda");
  // Storables: each element's own size.
  auto s = runOn(fromStorables(std::vector<std::uint64_t>{1, 2}), 12);
  EXPECT_EQ(s.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(s.written.size(), 8u);
  EXPECT_EQ(s.minSize, 8);
  EXPECT_EQ(getBound(writeStorable(std::uint32_t{7})), 4);
  // The low byte comes first, as a little-endian machine stores the value in memory.
  EXPECT_EQ(parvish_test::str(toByteString(fromStorable(std::uint16_t{0x0102}))), bytes({2, 1}));
}

TEST(Write, SingletonBuildsItsWriteWhenRun) {
  int built = 0;
  auto f = [&built](int n) {
    ++built;
    return lettersWrite(n, n);
  };
  auto b = fromWriteSingleton(f, 3);
  // Making the builder does not call f. The first run calls it to learn the bound, and the resumed
  // step goes on with that same write.
  EXPECT_EQ(built, 0);
  auto r = runOn(b, 2);
  ASSERT_EQ(r.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(parvish_test::runStep(r.next, 3).written, "abc");
  EXPECT_EQ(built, 1);  // reused after the buffer-full signal
}

TEST(Write, PrimitivesAsWrites) {
  auto fixed = Compat::Write::writePrimFixed(platform::prim::byte, std::uint8_t{0x41});
  EXPECT_EQ(getBound(fixed), 1);
  EXPECT_EQ(parvish_test::str(writeToByteString(fixed)), "A");
  auto bounded = Compat::Write::writePrimBounded(platform::prim::decimalInt, std::int64_t{-42});
  // The bound covers the longest 64-bit decimal, a sign and 19 digits, while -42 uses three bytes
  // of it.
  EXPECT_EQ(getBound(bounded), 20);
  EXPECT_EQ(parvish_test::str(writeToByteString(bounded)), "-42");
  std::uint8_t buf[8];
  EXPECT_EQ(Int::writeInt32le(1).poke()(buf), buf + 4);
}

}  // namespace

}  // namespace write_test
