/*
 * Checks the seven splices from the outside: their defaults without git, how the output becomes an
 * expression, the exact arguments git receives, and their use without a host that can register
 * files. The shared list of named splices drives the tests that must cover all seven; the others
 * pick splices by hand. The runs go through the fixture's child process, and the log of the fake
 * git shows which runs took place.
 */
#include "Fixture.hpp"

namespace splice_test {

namespace {

using namespace abrisk_test;

struct Named {
  const char* name;
  S::Q<S::Exp> splice;
};
// The order matters: the test of the argument vectors pairs this list with its own table by
// position.
const std::vector<Named>& splices() {
  static const std::vector<Named> all{
      {"gitHash", A::gitHash()},           {"gitBranch", A::gitBranch()},
      {"gitDescribe", A::gitDescribe()},   {"gitDirty", A::gitDirty()},
      {"gitDirtyTracked", A::gitDirtyTracked()}, {"gitCommitCount", A::gitCommitCount()},
      {"gitCommitDate", A::gitCommitDate()},
  };
  return all;
}
// Both dirty flags begin with this prefix and no other splice does.
bool isFlag(const std::string& name) { return name.starts_with("gitDirty"); }

TEST(Splices, WithoutGitTheDefaultsAndNothingElse) {
  Tree t;
  fs::create_directories(t.path("empty"));
  fs::create_directories(t.path("rel"));
  // Fake gits where an unsafe lookup would find them: in the current
  // directory (named by an empty entry or "."), below it, and off PATH.
  for (const char* where : {"git", "rel/git", "bin/git"}) t.git(where, Git{t.root, "abc\n", 0, ""});
  // A complete git directory, so a splice that went on after the failed lookup would show up
  // through its registrations.
  t.gitDir(".git", "0123abcd\n", true, true);
  // In turn: a directory without git, an empty entry in front of it, empty and relative entries
  // after it, and an empty PATH.
  for (const std::string& path : {t.path("empty"), ":" + t.path("empty"), t.path("empty") + "::rel:.", std::string()}) {
    for (const Named& s : splices()) {
      const Outcome o = runSplice(path, t.root, s.splice);
      EXPECT_EQ(o.result, isFlag(s.name) ? conFalse() : stringLit("UNKNOWN")) << s.name << " " << path;
      // The single request is the lookup.
      EXPECT_EQ(o.ops, std::vector<std::string>{"qRunIO"}) << s.name << " " << path;
      EXPECT_TRUE(o.files.empty()) << s.name;
    }
  }
  EXPECT_TRUE(t.runs().empty());  // no git ever started
}

// Varies the output and the exit status. A status of 1 gives the default even though a full date
// was written.
TEST(Splices, AnswerIsTheFirstLineOrTheDefault) {
  struct Case {
    S::Q<S::Exp> splice;
    std::string output;
    int code;
    std::string expected;
  } cases[] = {
      {A::gitHash(), "abc\r\nxyz", 0, stringLit("abc\r")},
      {A::gitBranch(), "one\ntwo", 0, stringLit("one")},
      {A::gitDescribe(), "", 0, stringLit("")},
      {A::gitCommitCount(), "42", 0, stringLit("42")},
      {A::gitCommitDate(), "Mon Jan 5 10:00:00 2026 +0100\n", 1, stringLit("UNKNOWN")},
      {A::gitHash(), "\xff\n", 0, stringLit("UNKNOWN")},             // not UTF-8: a failed run
      {A::gitHash(), "caf\xc3\xa9\n\xff", 0, stringLit("caf\u00e9")},  // only the first line is decoded
      {A::gitDirty(), "", 0, conFalse()},
      {A::gitDirty(), " M a\n?? b\n", 0, conTrue()},
      {A::gitDirty(), "\nlater", 0, conFalse()},
      {A::gitDirty(), "fatal: not a git repository\n", 128, conFalse()},
      {A::gitDirtyTracked(), " M a\n", 0, conTrue()},
      {A::gitDirtyTracked(), "", 0, conFalse()},
  };
  for (const Case& c : cases) {
    Tree t;
    // The discovery fails and the tree has no ".git", so nothing but the answer's run differs
    // between the cases.
    t.git("bin/git", Git{std::nullopt, c.output, c.code, ""});
    const Outcome o = runSplice(t.path("bin"), t.root, c.splice);
    EXPECT_EQ(o.result, c.expected) << platform::show(platform::fromUtf8(c.output));
    EXPECT_TRUE(o.files.empty());
  }
}

TEST(Splices, ArgumentVectors) {
  // The script ends each argument with "|", so "rev-parse|HEAD|" stands for two separate
  // arguments, not one with a space.
  const std::pair<const char*, const char*> expected[] = {
      {"gitHash", "rev-parse|HEAD|"},
      {"gitBranch", "rev-parse|--abbrev-ref|HEAD|"},
      {"gitDescribe", "describe|--long|--always|"},
      {"gitDirty", "status|--porcelain|"},
      {"gitDirtyTracked", "status|--porcelain|--untracked-files=no|"},
      {"gitCommitCount", "rev-list|HEAD|--count|"},
      {"gitCommitDate", "log|HEAD|-1|--format=%cd|"},
  };
  for (std::size_t i = 0; i < splices().size(); ++i) {
    Tree t;
    t.git("bin/git", Git{std::nullopt, "x\n", 0, ""});
    runSplice(t.path("bin"), t.root, splices()[i].splice);
    // Guards the pairing by position.
    EXPECT_EQ(splices()[i].name, std::string(expected[i].first));
    // Exactly two runs, the discovery first.
    EXPECT_EQ(t.runs(), (std::vector<std::string>{"rev-parse|--show-toplevel|", expected[i].second}))
        << splices()[i].name;
  }
}

TEST(Splices, DirectInterpreterCannotRegisterFiles) {
  Tree t;
  t.git("bin/git", Git{t.root, "abc\n", 0, ""});
  // HEAD holds a bare revision, so the first registration is attempted for HEAD itself.
  t.gitDir(".git", "0123abcd\n", false, false);
  // The recording host is ignored: `runQIO` runs the splice directly, where input and output work
  // but `addDependentFile` fails.
  auto viaInterpreter = [](S::StandInHost&) { return platform::show(S::runQIO(A::gitHash())); };
  Outcome o = runIn(t.path("bin"), t.root, viaInterpreter);
  EXPECT_EQ(o.result, "error: Quillet failure");
  EXPECT_EQ(o.stderrText, "Quillet error: Can't do `addDependentFile' in the IO monad\n");
  EXPECT_EQ(t.runs().size(), 1u);  // the answer's run never started

  // Outside a repository nothing is registered, so the interpreter answers.
  Tree outside;
  outside.git("bin/git", Git{std::nullopt, "abc\n", 0, ""});
  o = runIn(outside.path("bin"), outside.root, viaInterpreter);
  EXPECT_EQ(o.result, stringLit("abc"));
  EXPECT_EQ(o.stderrText, "");
}

}  // namespace

}  // namespace splice_test
