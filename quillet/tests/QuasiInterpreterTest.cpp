// The direct input/output interpreter: fresh-name numbering across threads,
// the exact report and refusal lines on standard error, and the failures.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

namespace quasi_interpreter_test {

namespace S = Language::Haskell::Quillet::Syntax;
using platform::Unit;

namespace {

// Reads the number out of a generated name. The test fails with an exception if the name has
// another flavour, and the number has to fit in 64 bits, as the result of toInt64 is used
// unchecked.
std::int64_t uniqueOf(const S::Name& n) {
  const S::NameU* u = n.flavour.as<S::NameU>();
  if (!u) throw std::runtime_error("not a NameU name");
  return *u->unique.toInt64();
}

// Runs f with standard error captured; gives what was written and the text
// of the UserError that f threw ("" when it threw none).
std::pair<std::string, std::string> captured(const std::function<void()>& f) {
  // The capture starts before f and is read after the handler, so lines written before a throw are
  // kept along with the text of the failure.
  testing::internal::CaptureStderr();
  std::string failure;
  try {
    f();
  } catch (const S::UserError& e) {
    failure = e.text();
  }
  return {testing::internal::GetCapturedStderr(), failure};
}

}  // namespace

TEST(InterpreterDeathTest, FirstFreshNamesOfAProcessAreZeroAndOne) {
  // The counter belongs to the process, and other tests may already have taken numbers from it.
  // The threadsafe style starts the test program anew for the child, where the counter is still at
  // its beginning.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process
  // The child can report only through its exit status, so the comparison is turned into 0 or 1.
  EXPECT_EXIT(
      {
        S::Name a = S::newNameIO(U"a");
        S::Name b = S::runQIO(S::newName(U"whatever text"));
        bool ok = a == S::mkNameU(U"a", 0) && b == S::mkNameU(U"whatever text", 1);
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(Interpreter, EightThreadsTakeEachNumberExactlyOnce) {
  constexpr int threads = 8, each = 2000;
  // Other tests may have moved the counter, so the expected numbers are counted from this one.
  const std::int64_t before = uniqueOf(S::newNameIO(U"before"));
  // Each thread appends only to its own vector, which needs no lock because the outer vector does
  // not change size.
  std::vector<std::vector<std::int64_t>> got(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (int i = 0; i < each; ++i) got[t].push_back(uniqueOf(S::ioQuasi().qNewName(U"t")));
    });
  // All threads must be finished before their vectors are read.
  for (auto& th : pool) th.join();
  std::vector<std::int64_t> all;
  for (auto& v : got) {
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));  // each thread sees its own numbers increase
    all.insert(all.end(), v.begin(), v.end());
  }
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), std::size_t(threads * each));
  // After sorting, position i must hold before + 1 + i. A number given twice or left out would
  // shift the sequence, so this shows both uniqueness and the absence of gaps.
  for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], before + 1 + std::int64_t(i));
  // The threads took 8 * 2000 = 16000 numbers, so the next one is before + 16001.
  EXPECT_EQ(uniqueOf(S::newNameIO(U"after")), before + 1 + threads * each);
}

TEST(Interpreter, QuoteAndQuasiGiveNamesFromTheSameCounter) {
  // The same object seen through its Quote interface, so that newName is called as code knowing
  // only Quote would call it.
  S::Quote& quote = S::ioQuasi();
  std::int64_t a = uniqueOf(quote.newName(U"x"));
  std::int64_t b = uniqueOf(S::ioQuasi().qNewName(U"x"));
  std::int64_t c = uniqueOf(S::newNameIO(U"x"));
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, b + 1);
  // An empty base text is accepted and stays empty.
  EXPECT_EQ(S::nameBase(S::newNameIO(U"")), U"");
}

TEST(Interpreter, ReportsWriteOneLineWhateverTheSeverity) {
  // Errors and warnings give the same line, and neither throws. The character U+00E9 must come out
  // as its two UTF-8 bytes, C3 A9.
  for (bool isError : {true, false}) {
    auto [err, failure] = captured([&] { S::runQIO(S::report(isError, U"bad thing \u00e9")); });
    EXPECT_EQ(err, "Quillet error: bad thing \xc3\xa9\n");
    EXPECT_EQ(failure, "");
  }
  auto [warn, f1] = captured([] { S::runQIO(S::reportWarning(U"w")); });
  EXPECT_EQ(warn, "Quillet error: w\n");
  auto [error, f2] = captured([] { S::runQIO(S::reportError(U"e")); });
  EXPECT_EQ(error, "Quillet error: e\n");
}

TEST(Interpreter, EveryOtherRequestIsRefusedWithItsOwnLine) {
  S::IOQuasi& h = S::ioQuasi();
  const S::Name n = S::mkName(U"T");
  const S::DocLoc doc = S::DeclDoc{n};
  const S::AnnLookup ann = S::AnnLookupName{n};
  // Each row pairs a request with the word expected in its refusal. The word is not always the
  // method's name: qLocation is refused as "currentLocation" and qGetPackageRoot as
  // "getProjectRoot".
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"recover", [&] { h.qRecover([] {}, [] {}); }},
      {"lookupName", [&] { h.qLookupName(true, U"T"); }},
      {"reify", [&] { h.qReify(n); }},
      {"reifyFixity", [&] { h.qReifyFixity(n); }},
      {"reifyType", [&] { h.qReifyType(n); }},
      {"reifyInstances", [&] { h.qReifyInstances(n, {}); }},
      {"reifyRoles", [&] { h.qReifyRoles(n); }},
      {"reifyAnnotations", [&] { h.qReifyAnnotations(typeid(int), ann); }},
      {"reifyModule", [&] { h.qReifyModule(S::Module{{U"p"}, {U"M"}}); }},
      {"reifyConStrictness", [&] { h.qReifyConStrictness(n); }},
      {"currentLocation", [&] { h.qLocation(); }},
      {"getProjectRoot", [&] { h.qGetPackageRoot(); }},
      {"addDependentFile", [&] { h.qAddDependentFile(U"f"); }},
      {"addTempFile", [&] { h.qAddTempFile(U"c"); }},
      {"addTopDecls", [&] { h.qAddTopDecls({}); }},
      {"addForeignFilePath", [&] { h.qAddForeignFilePath(S::ForeignSourceLanguage::CSource, U"f"); }},
      {"addModFinalizer", [&] { h.qAddModFinalizer(S::pure(platform::unit)); }},
      {"addCorePlugin", [&] { h.qAddCorePlugin(U"P"); }},
      {"getQ", [&] { h.qGetQ(typeid(int)); }},
      {"putQ", [&] { h.qPutQ(typeid(int), std::any(1)); }},
      {"isExtEnabled", [&] { h.qIsExtEnabled(U"GADTs"); }},
      {"extsEnabled", [&] { h.qExtsEnabled(); }},
      {"putDoc", [&] { h.qPutDoc(doc, U"d"); }},
      {"getDoc", [&] { h.qGetDoc(doc); }},
  };
  // Guards the number of rows, so that one cannot be dropped unnoticed.
  ASSERT_EQ(cases.size(), 24u);
  for (const auto& [text, request] : cases) {
    // A refusal does two things in order: it writes its line to standard error, then throws
    // UserError with a text that is the same for every request.
    auto [err, failure] = captured(request);
    EXPECT_EQ(err, "Quillet error: Can't do `" + text + "' in the IO monad\n") << text;
    EXPECT_EQ(failure, "Quillet failure") << text;
  }
}

TEST(Interpreter, RefusalsThroughQFailAfterTheirLineAndLeaveTheCounterAlone) {
  const std::int64_t before = uniqueOf(S::newNameIO(U"n"));
  auto [err, failure] = captured([] { S::runQIO(S::location()); });
  EXPECT_EQ(err, "Quillet error: Can't do `currentLocation' in the IO monad\n");
  EXPECT_EQ(failure, "Quillet failure");
  // The refused request took no number, so the next name follows directly on before.
  EXPECT_EQ(uniqueOf(S::newNameIO(U"n")), before + 1);

  // recover is itself refused, so the failure inside cannot be caught.
  auto [err2, failure2] = captured([] { S::runQIO(S::recover(S::pure(1), S::fail<int>(U"inner"))); });
  EXPECT_EQ(err2, "Quillet error: Can't do `recover' in the IO monad\n");
  EXPECT_EQ(failure2, "Quillet failure");
}

TEST(Interpreter, FailReportsTheMessageThenFailsWithTheFixedText) {
  // The warning after the failure must not run, so only the line of the message is expected.
  auto [err, failure] = captured([] { S::runQIO(S::then(S::fail(U"no such type"), S::reportWarning(U"never"))); });
  EXPECT_EQ(err, "Quillet error: no such type\n");
  // The thrown text differs from that of a refusal, "Quillet failure"; the message itself appears
  // only on standard error.
  EXPECT_EQ(failure, "Q monad failure");
}

TEST(Interpreter, RunIOGivesTheActionsResultAndEffects) {
  // Counts the runs, since the result alone would not show whether the action ran twice.
  int effects = 0;
  int r = S::runQIO(S::runIO(S::IO<int>([&] {
    ++effects;
    return 42;
  })));
  EXPECT_EQ(r, 42);
  EXPECT_EQ(effects, 1);
}

TEST(Interpreter, MakeRelativeToProjectNeedsTheHostOnlyForRelativePaths) {
  // An absolute path comes back unchanged without asking for the project root, so nothing is
  // refused.
  auto [err, failure] = captured([] { EXPECT_EQ(S::runQIO(S::makeRelativeToProject(U"/abs/x")), U"/abs/x"); });
  EXPECT_EQ(err, "");
  EXPECT_EQ(failure, "");
  // A relative path needs the root, and that request is the one this interpreter refuses.
  auto [err2, failure2] = captured([] { S::runQIO(S::makeRelativeToProject(U"rel")); });
  EXPECT_EQ(err2, "Quillet error: Can't do `getProjectRoot' in the IO monad\n");
  EXPECT_EQ(failure2, "Quillet failure");
}

TEST(Interpreter, AddForeignSourceStopsAtTheRefusedTempFile) {
  // The source text needs a temporary file first; its refusal throws, so no later request gets to
  // write a line.
  auto [err, failure] = captured([] { S::runQIO(S::addForeignSource(S::ForeignSourceLanguage::CSource, U"int x;")); });
  EXPECT_EQ(err, "Quillet error: Can't do `addTempFile' in the IO monad\n");  // nothing after it
  EXPECT_EQ(failure, "Quillet failure");
}

}  // namespace quasi_interpreter_test
