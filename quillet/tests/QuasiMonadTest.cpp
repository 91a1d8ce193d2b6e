// The quotation monad and the compile-time operations, run against the
// stand-in host so that every request and its order can be checked.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace quasi_monad_test {

namespace S = Language::Haskell::Quillet::Syntax;
using platform::Unit;
using platform::unit;
using Ops = std::vector<std::string>;

namespace {

// A computation that reports its tag as a warning and gives the tag.
S::Q<std::u32string> tagged(std::u32string tag) {
  // replace runs the report and gives tag in place of its result, so the host's reports show which
  // computations ran and in what order.
  return S::replace(tag, S::reportWarning(tag));
}

std::vector<std::u32string> reportTexts(const S::StandInHost& h) {
  std::vector<std::u32string> out;
  for (const auto& [isError, text] : h.reports()) out.push_back(text);
  return out;
}

std::string readFile(const std::u32string& path) {
  // Binary mode keeps line ends and encoded characters as they were written. A file that cannot be
  // opened reads as an empty string.
  std::ifstream in(platform::toUtf8(path), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(QMonad, SequencingRunsLeftToRightAndKeepsTheRightResult) {
  S::StandInHost h;
  EXPECT_EQ(S::runQ(h, S::then(tagged(U"a"), tagged(U"b"))), U"b");
  EXPECT_EQ(S::runQ(h, S::keepLeft(tagged(U"c"), tagged(U"d"))), U"c");
  auto cat = [](std::u32string x, std::u32string y) { return x + y; };
  EXPECT_EQ(S::runQ(h, S::liftA2(cat, tagged(U"e"), tagged(U"f"))), U"ef");
  // The mapped result is itself a function, which apply then calls with the second result. The
  // inner lambda copies x because it is called after the outer one has returned.
  auto fn = S::fmap([](std::u32string x) { return std::function<std::u32string(std::u32string)>(
                                                [x](std::u32string y) { return x + U"+" + y; }); },
                    tagged(U"g"));
  EXPECT_EQ(S::runQ(h, S::apply(fn, tagged(U"h"))), U"g+h");
  EXPECT_EQ(reportTexts(h), (std::vector<std::u32string>{U"a", U"b", U"c", U"d", U"e", U"f", U"g", U"h"}));
}

TEST(QMonad, BindRunsTheContinuationOnTheSameHost) {
  S::StandInHost h;
  auto q = S::bind(S::newName(U"x"), [](S::Name x) {
    return S::bind(S::newName(U"y"), [x](S::Name y) { return S::pure(std::make_pair(x, y)); });
  });
  auto [x, y] = S::runQ(h, q);
  EXPECT_EQ(x, S::mkNameU(U"x", 0));
  EXPECT_EQ(y, S::mkNameU(U"y", 1));
  EXPECT_EQ(h.operations(), (Ops{"qNewName", "qNewName"}));
}

TEST(QMonad, OneComputationRunsIndependentlyOnTwoHosts) {
  S::Q<S::Name> q = S::then(S::reportWarning(U"w"), S::newName(U"v"));
  S::StandInHost h1, h2;
  // Uses up number 0 on the first host, so that the same q gives v with 1 there and with 0 on the
  // second: the counter belongs to the host, not to the computation.
  S::runQ(h1, S::newName(U"skip"));
  EXPECT_EQ(S::runQ(h1, q), S::mkNameU(U"v", 1));
  EXPECT_EQ(S::runQ(h2, q), S::mkNameU(U"v", 0));
  EXPECT_EQ(h1.operations(), (Ops{"qNewName", "qReport", "qNewName"}));
  EXPECT_EQ(h2.operations(), (Ops{"qReport", "qNewName"}));
}

TEST(QMonad, FailReportsAsErrorThenFailsWithTheFixedText) {
  S::StandInHost h;
  try {
    S::runQ(h, S::fail<int>(U"my message"));
    FAIL() << "no failure";
  } catch (const S::UserError& e) {
    EXPECT_EQ(e.text(), "Q monad failure");
  }
  EXPECT_EQ(h.operations(), (Ops{"qReport", "fail"}));
  EXPECT_EQ(h.reports(), (std::vector<std::pair<bool, std::u32string>>{{true, U"my message"}}));
  // Request 0 is the report that carries the user's message; request 1 is the host's own fail,
  // which gets the fixed text instead.
  EXPECT_EQ(h.requests()[1].texts, std::vector<std::u32string>{U"Q monad failure"});
}

TEST(QMonad, RecoverRunsTheHandlerOnlyWhenTheMainComputationFails) {
  S::StandInHost h;
  EXPECT_EQ(S::runQ(h, S::recover(tagged(U"handler"), tagged(U"main"))), U"main");
  // The main branch leaves two reports before failing, the warning half and the error x from fail.
  EXPECT_EQ(S::runQ(h, S::recover(tagged(U"handler"), S::then(tagged(U"half"), S::fail<std::u32string>(U"x")))),
            U"handler");
  // the failed branch's reports are dropped with its failure
  EXPECT_EQ(reportTexts(h), (std::vector<std::u32string>{U"main", U"handler"}));
  // a failed reification caught by recover, as introspection does
  auto lookup = S::recover(S::pure(std::optional<S::Info>()), S::fmap([](S::Info i) { return std::optional(i); },
                                                                       S::reify(S::mkName(U"Missing"))));
  EXPECT_FALSE(S::runQ(h, lookup).has_value());
}

namespace {
// A knot: a stream whose tail is the deferred stream itself.
struct Stream {
  int head;
  // Optional so that the test can empty it: the node holds a deferred value that leads back to the
  // node, and shared pointers in a cycle would not free themselves.
  std::optional<platform::Lazy<std::shared_ptr<Stream>>> tail;
};
}  // namespace

TEST(QMonad, MfixTiesAKnotThroughTheHostsRunIO) {
  S::StandInHost h;
  auto ones = S::mfix<std::shared_ptr<Stream>>([](const platform::Lazy<std::shared_ptr<Stream>>& self) {
    // self is stored without being forced, which is what makes the knot possible, since its value
    // exists only after this body has finished.
    return S::then(S::reportWarning(U"body"), S::pure(std::make_shared<Stream>(Stream{1, self})));
  });
  std::shared_ptr<Stream> s = S::runQ(h, ones);
  // Two input/output requests come before the body's report and one after it, when the body's
  // result is known.
  EXPECT_EQ(h.operations(), (Ops{"qRunIO", "qRunIO", "qReport", "qRunIO"}));
  std::shared_ptr<Stream> next = s->tail->force();
  EXPECT_EQ(next.get(), s.get());
  EXPECT_EQ(next->tail->force()->head, 1);
  s->tail.reset();  // break the cycle
}

TEST(QMonad, MfixDemandingItsArgumentTooEarlyFailsWithoutBlocking) {
  S::StandInHost h;
  // The body needs its own result to compute it. On the thread that runs the body no wait could
  // end, so force throws instead.
  auto bad = S::mfix<int>([](const platform::Lazy<int>& self) { return S::pure(self.force() + 1); });
  EXPECT_THROW(S::runQ(h, bad), S::FixIOException);
  // the same computation may run again, with a cell of its own
  EXPECT_THROW(S::runQ(h, bad), S::FixIOException);
}

// Read from another thread while the body still runs, the deferred value
// waits for the body's result; an early read on the body's own thread fails
// but leaves the value readable once the body is done.
TEST(QMonad, MfixValueReadFromAnotherThreadWaitsForTheResult) {
  S::StandInHost h;
  // Assigned inside the body and joined after the run; a joinable std::thread that is destroyed
  // ends the program.
  std::thread reader;
  std::atomic<int> seen{0};
  std::atomic<bool> earlyFailed{false};
  std::optional<platform::Lazy<int>> kept;
  auto knot = S::mfix<int>([&](const platform::Lazy<int>& self) {
    kept.emplace(self);
    // The exception is caught here so that the body can go on and give a result, which kept must
    // then yield.
    try {
      self.force();
    } catch (const S::FixIOException&) {
      earlyFailed = true;
    }
    // The thread takes its own copy of self, since the reference may end with the call of the
    // body, and refers to seen, which outlives the thread thanks to the join.
    reader = std::thread([self, &seen] {
      // self is unfilled for at least the body's sleep below.
      const int v = self.force();
      seen = v;
    });
    // Gives the reader time to reach force while there is no result yet. A reader that starts
    // later still gets 42, just without waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return S::pure(41 + 1);
  });
  EXPECT_EQ(S::runQ(h, knot), 42);
  reader.join();
  EXPECT_TRUE(earlyFailed.load());
  EXPECT_EQ(seen.load(), 42);
  EXPECT_EQ(kept->force(), 42);  // the early failure did not stick
}

// A body that fails ends the wait of another thread with FixIOException.
TEST(QMonad, MfixWaitingReaderFailsWhenTheBodyFails) {
  S::StandInHost h;
  std::thread reader;
  std::atomic<bool> readerFailed{false};
  auto knot = S::mfix<int>([&](const platform::Lazy<int>& self) -> S::Q<int> {
    // A local of the body, shared by reference. The reader writes it once, and the body does not
    // leave before it has seen that write.
    std::atomic<bool> started{false};
    reader = std::thread([self, &readerFailed, &started] {
      started = true;
      // The exception must be caught inside the thread, since one that leaves a thread's function
      // ends the program.
      try {
        self.force();
      } catch (const S::FixIOException&) {
        readerFailed = true;
      }
    });
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    throw platform::Error("body failed");
  });
  // The two sides see different errors: the caller of runQ gets the body's own platform::Error,
  // the waiting thread a FixIOException.
  EXPECT_THROW(S::runQ(h, knot), platform::Error);
  reader.join();
  EXPECT_TRUE(readerFailed.load());
}

TEST(QMonad, SemigroupAndMonoidRunInOrderAndNestToTheRight) {
  S::StandInHost h;
  // The brackets make the nesting visible in the result; plain joining would give the same text
  // for either grouping.
  auto op = [](std::u32string a, std::u32string b) { return U"(" + a + U" " + b + U")"; };
  EXPECT_EQ(S::runQ(h, S::append(tagged(U"a"), tagged(U"b"), op)), U"(a b)");
  EXPECT_EQ(S::runQ(h, S::sconcat(platform::NonEmpty<S::Q<std::u32string>>{tagged(U"1"), {tagged(U"2"), tagged(U"3")}}, op)),
            U"(1 (2 3))");
  EXPECT_EQ(S::runQ(h, S::mconcat<std::u32string>({}, op, U"e")), U"e");
  // The start value takes part even with one element, which is combined with e rather than
  // returned as it is.
  EXPECT_EQ(S::runQ(h, S::mconcat<std::u32string>({tagged(U"x")}, op, U"e")), U"(x e)");
  EXPECT_EQ(S::runQ(h, S::mconcat<std::u32string>({tagged(U"x"), tagged(U"y")}, op, U"e")), U"(x (y e))");
  EXPECT_EQ(S::runQ(h, S::mempty(std::u32string(U"e"))), U"e");
  // x appears twice because two mconcat calls ran it; e leaves no report, being a plain value.
  EXPECT_EQ(reportTexts(h), (std::vector<std::u32string>{U"a", U"b", U"1", U"2", U"3", U"x", U"x", U"y"}));

  S::StandInHost h2;
  auto cat = [](std::u32string a, std::u32string b) { return a + b; };
  // The computation itself is run three times, as the three reports show, instead of one result
  // being joined three times.
  EXPECT_EQ(S::runQ(h2, S::stimes(3, tagged(U"r"), cat)), U"rrr");
  EXPECT_EQ(h2.reports().size(), 3u);
  // Thrown by the call itself, with no host involved: without an identity element there is no
  // answer for a count of zero.
  EXPECT_THROW(S::stimes(0, tagged(U"r"), cat), platform::Error);
}

TEST(QMonad, SequenceQKeepsTheOrderOfTheComputations) {
  S::StandInHost h;
  EXPECT_TRUE(S::runQ(h, S::sequenceQ<S::Q, std::u32string>({})).empty());
  EXPECT_TRUE(h.requests().empty());
  auto all = S::sequenceQ<S::Q>(std::vector{tagged(U"1"), tagged(U"2"), tagged(U"3")});
  EXPECT_EQ(S::runQ(h, all), (std::vector<std::u32string>{U"1", U"2", U"3"}));
  EXPECT_EQ(reportTexts(h), (std::vector<std::u32string>{U"1", U"2", U"3"}));
  // any monad: input/output actions too
  std::string trace;
  // trace grows when an action runs, not when it is built, so it shows the order of execution. The
  // action keeps its own c but shares trace.
  auto io = [&](char c) { return S::IO<char>([&trace, c] { trace += c; return c; }); };
  EXPECT_EQ(S::sequenceQ<S::IO>(std::vector{io('p'), io('q')}).run(), (std::vector<char>{'p', 'q'}));
  EXPECT_EQ(trace, "pq");
}

TEST(CompileTimeOperations, ForwardEachRequestWithItsArguments) {
  S::StandInHost h;
  const S::Name t = S::mkName(U"T");
  // The answer is stored for type names only, so the same text looked up as a value name finds
  // nothing and gives nullopt.
  h.setLookup(true, U"Maybe", t);
  h.setFixity(t, S::Fixity{5, S::FixityDirection::InfixR});
  h.setType(t, S::ConT{t});
  h.setRoles(t, {S::Role::NominalR, S::Role::PhantomR});
  h.setConStrictness(t, {S::DecidedStrictness::DecidedStrict});
  h.setModuleInfo(S::Module{{U"p"}, {U"M"}}, S::ModuleInfo{{S::Module{{U"p"}, {U"N"}}}});
  h.setLocation(S::Loc{U"A.hs", U"p", U"M", {1, 1}, {2, 5}});
  h.setPackageRoot(U"/root");
  h.enableExtension(U"GADTs");
  h.addAnnotation(typeid(int), S::AnnLookupName{t}, std::any(7));
  h.setInfo(t, S::PrimTyConI{t, 2, true});

  EXPECT_EQ(S::runQ(h, S::lookupTypeName(U"Maybe")), std::optional(t));
  EXPECT_EQ(S::runQ(h, S::lookupValueName(U"Maybe")), std::nullopt);
  EXPECT_EQ(S::runQ(h, S::reify(t)), S::Info(S::PrimTyConI{t, 2, true}));
  EXPECT_EQ(S::runQ(h, S::reifyFixity(t))->precedence, 5);
  EXPECT_EQ(S::runQ(h, S::reifyType(t)), S::Type(S::ConT{t}));
  EXPECT_EQ(S::runQ(h, S::reifyRoles(t)), (std::vector{S::Role::NominalR, S::Role::PhantomR}));
  EXPECT_EQ(S::runQ(h, S::reifyConStrictness(t)), std::vector{S::DecidedStrictness::DecidedStrict});
  EXPECT_EQ(S::runQ(h, S::reifyModule(S::Module{{U"p"}, {U"M"}})).modules.size(), 1u);
  EXPECT_EQ(S::runQ(h, S::location()).loc_filename, U"A.hs");
  EXPECT_EQ(S::runQ(h, S::getPackageRoot()), U"/root");
  EXPECT_EQ(S::runQ(h, S::reifyAnnotations<int>(S::AnnLookupName{t})), std::vector{7});
  EXPECT_TRUE(S::runQ(h, S::isExtEnabled(U"GADTs")));
  EXPECT_EQ(S::runQ(h, S::extsEnabled()), std::vector<std::u32string>{U"GADTs"});
  S::runQ(h, S::addDependentFile(U"dep.txt"));
  S::runQ(h, S::addCorePlugin(U"Plugin"));
  S::runQ(h, S::addTopDecls({}));
  // Must come before the first getDoc, which reads back what was stored; no documentation was set
  // for the module, so that query gives nullopt.
  S::runQ(h, S::putDoc(S::DeclDoc{t}, U"docs"));
  EXPECT_EQ(S::runQ(h, S::getDoc(S::DeclDoc{t})), std::optional<std::u32string>(U"docs"));
  EXPECT_EQ(S::runQ(h, S::getDoc(S::ModuleDoc{})), std::nullopt);
  // One entry for each call above, in the same order; the set-up calls on the host add none.
  EXPECT_EQ(h.operations(),
            (Ops{"qLookupName", "qLookupName", "qReify", "qReifyFixity", "qReifyType", "qReifyRoles",
                 "qReifyConStrictness", "qReifyModule", "qLocation", "qGetPackageRoot", "qReifyAnnotations",
                 "qIsExtEnabled", "qExtsEnabled", "qAddDependentFile", "qAddCorePlugin", "qAddTopDecls", "qPutDoc",
                 "qGetDoc", "qGetDoc"}));
  EXPECT_EQ(h.requests()[0].flag, std::optional(true));
  EXPECT_EQ(h.requests()[1].flag, std::optional(false));
  EXPECT_EQ(h.dependentFiles(), std::vector<std::u32string>{U"dep.txt"});
  EXPECT_EQ(h.corePlugins(), std::vector<std::u32string>{U"Plugin"});

  // a question the tables cannot answer fails
  EXPECT_THROW(S::runQ(h, S::reify(S::mkName(U"Missing"))), S::UserError);
}

TEST(CompileTimeOperations, ReportSeverities) {
  S::StandInHost h;
  S::runQ(h, S::then(S::reportWarning(U"w"), S::then(S::reportError(U"e"), S::report(false, U"r"))));
  EXPECT_EQ(h.reports(), (std::vector<std::pair<bool, std::u32string>>{{false, U"w"}, {true, U"e"}, {false, U"r"}}));
}

TEST(CompileTimeOperations, PerModuleStateAndFinalizers) {
  S::StandInHost h;
  EXPECT_EQ(S::runQ(h, S::getQ<int>()), std::nullopt);
  // The state is kept by type: 42 replaces 41, while the string stored next has its own slot and
  // leaves the int as it is.
  S::runQ(h, S::then(S::putQ(41), S::putQ(42)));
  S::runQ(h, S::putQ(std::u32string(U"text")));
  EXPECT_EQ(S::runQ(h, S::getQ<int>()), std::optional(42));
  EXPECT_EQ(S::runQ(h, S::getQ<std::u32string>()), std::optional<std::u32string>(U"text"));

  S::runQ(h, S::addModFinalizer(S::reportWarning(U"finalizing")));
  EXPECT_TRUE(h.reports().empty());  // registered, not run
  h.runModFinalizers();
  EXPECT_EQ(reportTexts(h), std::vector<std::u32string>{U"finalizing"});
}

TEST(CompileTimeOperations, MakeRelativeToProject) {
  struct Case {
    std::u32string root, path, expected;
    bool asksRoot;
  };
  // An absolute path comes back unchanged without a question to the host. Other paths are joined
  // with one slash: a root that ends in a slash gets no second one, and an empty root or an empty
  // path gets none at all.
  const std::vector<Case> cases = {
      {U"/src/pkg", U"/etc/x", U"/etc/x", false}, {U"/src/pkg", U"//x", U"//x", false},
      {U"/src/pkg", U"data/f", U"/src/pkg/data/f", true}, {U"/src/pkg/", U"f", U"/src/pkg/f", true},
      {U"", U"f", U"f", true}, {U"/src/pkg", U"", U"/src/pkg", true},
  };
  for (const Case& c : cases) {
    S::StandInHost h;
    h.setPackageRoot(c.root);
    EXPECT_EQ(S::runQ(h, S::makeRelativeToProject(c.path)), c.expected) << platform::toUtf8(c.path);
    EXPECT_EQ(h.operations(), c.asksRoot ? Ops{"qGetPackageRoot"} : Ops{});
  }
}

TEST(CompileTimeOperations, AddForeignSourceAsksWritesAndRegistersInOrder) {
  const std::vector<std::pair<S::ForeignSourceLanguage, std::string>> suffixes = {
      {S::ForeignSourceLanguage::CSource, "c"},          {S::ForeignSourceLanguage::CxxSource, "cpp"},
      {S::ForeignSourceLanguage::ObjectiveCSource, "m"}, {S::ForeignSourceLanguage::ObjectiveCxxSource, "mm"},
      {S::ForeignSourceLanguage::AssemblerSource, "s"},  {S::ForeignSourceLanguage::PrebuiltObject, "a"},
  };
  for (const auto& [lang, suffix] : suffixes) {
    S::StandInHost h;
    S::runQ(h, S::addForeignSource(lang, U"int caf\u00e9 = 1;\n"));
    // The order follows from the data: the write needs the path, and registration must wait until
    // the file has its content. This is an ASSERT because the lines below index into these
    // records.
    ASSERT_EQ(h.operations(), (Ops{"qAddTempFile", "qRunIO", "qAddForeignFilePath"}));
    EXPECT_EQ(h.requests()[0].texts[0], platform::fromUtf8(suffix));
    ASSERT_EQ(h.foreignFiles().size(), 1u);
    const auto& [lang2, path] = h.foreignFiles()[0];
    EXPECT_EQ(lang2, lang);
    EXPECT_EQ(path, h.tempFiles().at(0));
    const std::string p = platform::toUtf8(path);
    // Compares the last characters, one more than the suffix has, to include the dot: four for
    // .cpp.
    EXPECT_EQ(p.substr(p.size() - suffix.size() - 1), "." + suffix);
    // U+00E9 is stored as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(readFile(path), "int caf\xc3\xa9 = 1;\n");
  }
  // addForeignFile is the same operation; a second write replaces the content
  S::StandInHost h;
  S::runQ(h, S::addForeignFile(S::ForeignSourceLanguage::CSource, U"short"));
  EXPECT_EQ(readFile(h.tempFiles().at(0)), "short");
}

TEST(CompileTimeOperations, AddForeignSourceStopsAtTheFirstFailure) {
  // a host whose temporary files cannot be written: the registration never happens
  struct NoTempFiles : S::StandInHost {
    std::u32string qAddTempFile(const std::u32string& suffix) override {
      // The base call is made for its record in the operations; the path it gives is dropped for
      // one that cannot be written.
      S::StandInHost::qAddTempFile(suffix);
      return U"/nonexistent-directory/for/quillet.c";
    }
  } h;
  EXPECT_THROW(S::runQ(h, S::addForeignSource(S::ForeignSourceLanguage::CSource, U"x")), S::UserError);
  EXPECT_EQ(h.operations(), (Ops{"qAddTempFile", "qRunIO"}));
  EXPECT_TRUE(h.foreignFiles().empty());
}

TEST(CompileTimeOperations, IsInstanceAndNewDeclarationGroup) {
  S::StandInHost h;
  const S::Name show = S::mkName(U"Show");
  EXPECT_FALSE(S::runQ(h, S::isInstance(show, {S::ConT{S::mkName(U"Int")}})));
  // The host answers by class: the entry's head is the bare Show, yet it is returned for Int and
  // for an empty list of types.
  h.addInstance(show, S::Dec(S::InstanceD{std::nullopt, {}, S::ConT{show}, {}}));
  EXPECT_TRUE(S::runQ(h, S::isInstance(show, {S::ConT{S::mkName(U"Int")}})));
  EXPECT_EQ(S::runQ(h, S::reifyInstances(show, {})).size(), 1u);
  EXPECT_EQ(h.operations(), (Ops{"qReifyInstances", "qReifyInstances", "qReifyInstances"}));
  // Leaves the request list empty, so that the check below speaks for newDeclarationGroup alone.
  h.clearRequests();
  EXPECT_TRUE(S::runQ(h, S::newDeclarationGroup()).empty());
  EXPECT_TRUE(h.requests().empty());
}

TEST(HostInterface, DefaultRunIOIsTheHostsLiftIO) {
  struct LiftingHost : S::StandInHost {
    int lifts = 0;
    void liftIO(const std::function<void()>& io) override {
      ++lifts;
      io();
    }
    void qRunIO(const std::function<void()>& io) override { S::Quasi::qRunIO(io); }
  } h;
  EXPECT_EQ(S::runQ(h, S::runIO(S::IO<int>([] { return 3; }))), 3);
  EXPECT_EQ(h.lifts, 1);
  S::Quote& q = h;
  EXPECT_EQ(q.newName(U"n"), S::mkNameU(U"n", 0));  // newName is qNewName
  EXPECT_EQ(h.operations(), Ops{"qNewName"});
}

TEST(HostInterface, StandInTempFilesAreFreshAndRemoved) {
  // Kept outside the block so that the paths can be checked after the host's destructor has
  // removed the files.
  std::vector<std::u32string> paths;
  {
    S::StandInHost h;
    auto a = S::runQ(h, S::addTempFile(U"c"));
    auto b = S::runQ(h, S::addTempFile(U"c"));
    EXPECT_NE(a, b);
    paths = {a, b};
    EXPECT_TRUE(std::ifstream(platform::toUtf8(a)).good());
    EXPECT_THROW(S::runQ(h, S::addTempFile(U"../x")), S::UserError);
  }
  for (const auto& p : paths) EXPECT_FALSE(std::ifstream(platform::toUtf8(p)).good());
}

TEST(HostInterface, StandInReifiesFromGivenDeclarations) {
  S::StandInHost h;
  const S::Name t = S::mkName(U"T"), cls = S::mkName(U"C"), mk = S::mkName(U"MkT");
  const S::Dec data = S::DataD{{}, t, {}, std::nullopt, {S::Con(S::NormalC{mk, {}})}, {}};
  const S::Dec klass = S::ClassD{{}, cls, {}, {}, {}};
  // The instance head is C applied to T, which lets the host list it under class C and find it for
  // the type T.
  const S::Dec inst = S::InstanceD{std::nullopt, {}, S::AppT{S::ConT{cls}, S::ConT{t}}, {}};
  h.addDeclaration(data);
  h.addDeclaration(klass);
  h.addDeclaration(inst);
  h.addDeclaration(S::RoleAnnotD{t, {S::Role::NominalR}});
  EXPECT_EQ(S::runQ(h, S::reify(t)), S::Info(S::TyConI{data}));
  EXPECT_EQ(S::runQ(h, S::reify(cls)), S::Info(S::ClassI{klass, {inst}}));
  EXPECT_TRUE(S::runQ(h, S::isInstance(cls, {S::ConT{t}})));
  EXPECT_EQ(S::runQ(h, S::reifyRoles(t)), std::vector{S::Role::NominalR});
  EXPECT_EQ(h.declarations().size(), 4u);
  // a constructor is described as a compiler does, with its type and parent
  EXPECT_EQ(S::runQ(h, S::reify(mk)), S::Info(S::DataConI{mk, S::ConT{t}, t}));
  EXPECT_THROW(S::runQ(h, S::reify(S::mkName(U"Missing"))), S::UserError);
}

// A type and its constructor of the same text keep their own answers: a
// plain name finds the type first, a namespaced name its own namespace.
TEST(HostInterface, StandInKeepsATypeAndItsConstructorOfOneText) {
  S::StandInHost h;
  const S::Name w = S::mkName(U"W"), a = S::mkName(U"a"), unW = S::mkName(U"unW");
  // Stands for newtype W a = W { unW :: a }, with one Name used for both the type and the
  // constructor.
  const S::Dec decl = S::NewtypeD{{}, w, {S::PlainTV{a, unit}}, std::nullopt,
                                  S::RecC{w, {{unW, S::Bang{S::SourceUnpackedness::NoSourceUnpackedness,
                                                            S::SourceStrictness::NoSourceStrictness},
                                               S::VarT{a}}}},
                                  {}};
  h.addDeclaration(decl);
  const S::Type wa = S::AppT{S::ConT{w}, S::VarT{a}};
  // The type of the constructor is forall a. a -> W a; the arrow is applied to its two sides one
  // at a time, AppT(AppT(->, a), W a).
  const S::Type conType = S::ForallT{{S::PlainTV{a, S::Specificity::SpecifiedSpec}}, {}, S::AppT{S::AppT{S::ArrowT{}, S::VarT{a}}, wa}};
  const S::Info type = S::TyConI{decl}, con = S::DataConI{w, conType, w};
  EXPECT_EQ(S::runQ(h, S::reify(w)), type);
  // Though declared with a plain name, W is also found by a namespaced one: mkNameG_tc gives the
  // type, mkNameG_d the constructor.
  EXPECT_EQ(S::runQ(h, S::reify(S::mkNameG_tc(U"main", U"Main", U"W"))), type);
  EXPECT_EQ(S::runQ(h, S::reify(S::mkNameG_d(U"main", U"Main", U"W"))), con);
  EXPECT_TRUE(S::runQ(h, S::reify(unW)).as<S::VarI>());
  EXPECT_THROW(S::runQ(h, S::reify(S::mkNameG_d(U"main", U"Main", U"V"))), S::UserError);
  // declared by namespaced names, each is its own entry
  S::StandInHost g;
  const S::Name vt = S::mkNameG_tc(U"p", U"M", U"V"), vd = S::mkNameG_d(U"p", U"M", U"V");
  const S::Dec vdecl = S::DataD{{}, vt, {}, std::nullopt, {S::Con(S::NormalC{vd, {}})}, {}};
  g.addDeclaration(vdecl);
  EXPECT_EQ(S::runQ(g, S::reify(vt)), S::Info(S::TyConI{vdecl}));
  EXPECT_EQ(S::runQ(g, S::reify(vd)), S::Info(S::DataConI{vd, S::ConT{vt}, vt}));
}

}  // namespace quasi_monad_test
