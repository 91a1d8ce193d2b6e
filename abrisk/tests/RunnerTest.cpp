/*
 * Checks which files `runRevisionQuery` registers, in what order it makes its requests and how its
 * steps fail. The Runner cases build a temporary tree with a shell script as git, run a
 * computation in a child process and compare what the recording host saw with what the layout
 * calls for. The child process is needed because PATH and the current directory belong to a whole
 * process. The script logs each start, so a case can also show that git did not run.
 */
#include "Fixture.hpp"

namespace runner_test {

namespace {

using namespace abrisk_test;

TEST(IndexUsed, EqualityAndTypeRepresentation) {
  using platform::reflect::Data;
  EXPECT_TRUE(A::IndexUsed::IdxUsed == A::IndexUsed::IdxUsed);
  EXPECT_TRUE(A::IndexUsed::IdxUsed != A::IndexUsed::IdxNotUsed);
  // `toConstr` chooses the name with a single comparison, so both values are checked to cover both
  // branches.
  EXPECT_EQ(platform::reflect::toConstr(A::IndexUsed::IdxUsed).name, U"IdxUsed");
  EXPECT_EQ(platform::reflect::toConstr(A::IndexUsed::IdxNotUsed).name, U"IdxNotUsed");
  const platform::reflect::TyCon tc = Data<A::IndexUsed>::typeRepTyCon();
  EXPECT_EQ(tc.module, U"Development.Abrisk");
  EXPECT_EQ(tc.name, U"IndexUsed");
}

// The registrations of the splices that use the index (gitDirty) and of
// those that do not (gitHash), for one repository layout.
struct Layout {
  const char* what;
  // Fills a fresh tree before the fake git is added to it.
  std::function<void(const Tree&)> make;
  // Both lists are in registration order and differ at most by the index entry.
  std::vector<std::string> dirty, hash;  // relative to the tree
};

// Runs one splice of each kind over every layout and compares the registrations exactly, so an
// extra file or a changed order fails as well as a missing one.
TEST(Runner, RegistersTheFilesTheAnswerDependsOn) {
  const Layout layouts[] = {
      {"branch HEAD, index, packed references",
       [](const Tree& t) { t.gitDir("repo/.git", "ref: refs/heads/main\n", true, true, {"refs/heads/main"}); },
       {"repo/.git/refs/heads/main", "repo/.git/index", "repo/.git/packed-refs"},
       {"repo/.git/refs/heads/main", "repo/.git/packed-refs"}},
      {"detached HEAD", [](const Tree& t) { t.gitDir("repo/.git", "0123abcd0123abcd\n", true, false); },
       {"repo/.git/HEAD", "repo/.git/index"}, {"repo/.git/HEAD"}},
      {"reference only packed",
       [](const Tree& t) { t.gitDir("repo/.git", "ref: refs/heads/gone\n", false, true); },
       {"repo/.git/packed-refs"}, {"repo/.git/packed-refs"}},
      {"HEAD ending in CR LF",
       [](const Tree& t) { t.gitDir("repo/.git", "ref: refs/heads/main\r\n", false, false, {"refs/heads/main"}); },
       {"repo/.git/refs/heads/main"}, {"repo/.git/refs/heads/main"}},
      {"HEAD without a line end",
       [](const Tree& t) { t.gitDir("repo/.git", "ref: refs/heads/main", false, false, {"refs/heads/main"}); },
       {"repo/.git/refs/heads/main"}, {"repo/.git/refs/heads/main"}},
      {"HEAD shorter than the prefix", [](const Tree& t) { t.gitDir("repo/.git", "ref", false, false); },
       {"repo/.git/HEAD"}, {"repo/.git/HEAD"}},
      {"no HEAD", [](const Tree& t) { fs::create_directories(t.path("repo/.git")); }, {}, {}},
      {".git file naming the git directory",
       [](const Tree& t) {
         // The git directory lies outside "repo", so the expected paths start with "store/wt". The
         // ".git" file holds an absolute path because the text after the prefix is used as
         // written.
         t.gitDir("store/wt", "ref: refs/heads/topic\n", true, false, {"refs/heads/topic"});
         t.write("repo/.git", "gitdir: " + t.path("store/wt") + "\n");
       },
       {"store/wt/refs/heads/topic", "store/wt/index"}, {"store/wt/refs/heads/topic"}},
      {".git file naming no directory",
       [](const Tree& t) { t.write("repo/.git", "gitdir: " + t.path("store/none") + "\n"); }, {}, {}},
      {".git file of another form", [](const Tree& t) { t.write("repo/.git", "gitdir:x"); }, {}, {}},
  };
  for (const Layout& l : layouts) {
    Tree t;
    // Needed for every layout, since the child process must be able to change into this directory.
    fs::create_directories(t.path("repo/src"));
    l.make(t);
    // The root comes from git; the compiler runs in a directory below it.
    t.git("bin/git", Git{t.path("repo"), "x\n", 0, ""});
    // Both runs can share the tree because the splices only read it.
    for (bool dirty : {true, false}) {
      const Outcome o = runSplice(t.path("bin"), t.path("repo/src"), dirty ? A::gitDirty() : A::gitHash());
      std::vector<std::string> expected;
      for (const std::string& f : dirty ? l.dirty : l.hash) expected.push_back(t.path(f));
      EXPECT_EQ(o.files, expected) << l.what << (dirty ? " (gitDirty)" : " (gitHash)");
      // The answer does not depend on the layout: the script writes "x", a non-empty line, so the
      // flag is `True` even where no git directory was found.
      EXPECT_EQ(o.result, dirty ? conTrue() : stringLit("x")) << l.what;
    }
  }
}

// Pins the whole sequence of host requests, first with the index in use and then without it.
TEST(Runner, StepsInOrder) {
  Tree t;
  t.gitDir(".git", "ref: refs/heads/main\n", true, true, {"refs/heads/main"});
  t.git("bin/git", Git{t.root, "x\n", 0, ""});
  Outcome o = runSplice(t.path("bin"), t.root, A::gitDirty());
  // The nine requests are the lookup, the git directory, HEAD and its registration, the index test
  // and its registration, the packed references test and its registration, and the answer.
  EXPECT_EQ(o.ops, (std::vector<std::string>{"qRunIO", "qRunIO", "qRunIO", "qAddDependentFile", "qRunIO",
                                             "qAddDependentFile", "qRunIO", "qAddDependentFile", "qRunIO"}));
  // Without the index flag the index is still tested, never registered.
  o = runIn(t.path("bin"), t.root, [](S::StandInHost& h) {
    // The single argument is not the discovery's pair, so the script treats it as an ordinary
    // query and writes "x".
    return platform::toUtf8(S::runQ(h, A::runRevisionQuery({U"x"}, U"d", A::IndexUsed::IdxNotUsed)));
  });
  EXPECT_EQ(o.result, "x");
  // Eight requests now: the two adjacent `qRunIO` entries after the first registration are the
  // index test, which registers nothing, and the packed references test.
  EXPECT_EQ(o.ops, (std::vector<std::string>{"qRunIO", "qRunIO", "qRunIO", "qAddDependentFile", "qRunIO", "qRunIO",
                                             "qAddDependentFile", "qRunIO"}));
  EXPECT_EQ(o.files, (std::vector<std::string>{t.path(".git/refs/heads/main"), t.path(".git/packed-refs")}));
}

TEST(Runner, OutsideARepository) {
  // The discovery fails, so the root is the current directory.
  Tree t;
  fs::create_directories(t.path("work"));
  t.git("bin/git", Git{std::nullopt, "fatal: not a git repository\n", 128, ""});
  Outcome o = runSplice(t.path("bin"), t.path("work"), A::gitDirty());
  // The script does write a line, but it exits with 128, so the text is ignored and does not turn
  // the flag to `True`.
  EXPECT_EQ(o.result, conFalse());
  EXPECT_TRUE(o.files.empty());
  o = runSplice(t.path("bin"), t.path("work"), A::gitHash());
  EXPECT_EQ(o.result, stringLit("UNKNOWN"));
  // The current directory's own .git is used when the discovery fails.
  t.gitDir("work/.git", "0123abcd\n", false, false);
  // Git still names no root, so the registered path can only come from the current directory. HEAD
  // holds a bare revision and is therefore registered itself.
  o = runSplice(t.path("bin"), t.path("work"), A::gitHash());
  EXPECT_EQ(o.files, std::vector<std::string>{t.path("work/.git/HEAD")});
}

TEST(Runner, GitRemovedAfterTheLookupGivesTheDefault) {
  Tree t;
  // The script deletes its own file during the discovery run, which falls between the lookup and
  // the answer's run. The path found by the lookup then names nothing, and the second start fails.
  t.git("bin/git", Git{std::nullopt, "abc\n", 0, "[ \"$1\" = rev-parse ] && [ \"$2\" = --show-toplevel ] && /bin/rm -f \"$0\"\n"});
  const Outcome o = runSplice(t.path("bin"), t.root, A::gitHash());
  EXPECT_EQ(o.result, stringLit("UNKNOWN"));
  // Only the discovery run was logged.
  EXPECT_EQ(t.runs().size(), 1u);
  EXPECT_FALSE(fs::exists(t.path("bin/git")));
}

TEST(Runner, UnguardedStepsFailWithTheStepAndThePath) {
  struct Case {
    const char* what;
    std::function<void(const Tree&)> make;
    // Both end up in the expected start of the message.
    std::string step, path;  // path relative to the tree
  } cases[] = {
      {"HEAD not UTF-8", [](const Tree& t) { t.gitDir(".git", "ref: \xff\n", false, false); }, "reading HEAD",
       ".git/HEAD"},
      {".git file not UTF-8", [](const Tree& t) { t.write(".git", "gitdir: \xfe"); }, "reading the .git file",
       ".git"},
      {"git cannot start",
       [](const Tree& t) {
         // Replaces the fake git with an executable file whose interpreter does not exist: the
         // lookup finds it, but it cannot be started.
         t.write("bin/git", "#!/nonexistent/interpreter\n");
         fs::permissions(t.path("bin/git"), fs::perms(0755));
       },
       "finding the work-tree root", "bin/git"},
  };
  for (const Case& c : cases) {
    Tree t;
    t.git("bin/git", Git{t.root, "x\n", 0, ""});
    // Must come after the fake git is written, because one case overwrites that script.
    c.make(t);
    const Outcome o = runSplice(t.path("bin"), t.root, A::gitHash());
    // Only the start is compared, since the rest is the text of the underlying cause.
    EXPECT_TRUE(o.result.starts_with("error: " + t.path(c.path) + ": runRevisionQuery (" + c.step + ")"))
        << c.what << ": " << o.result;
    // These steps all come before the first registration.
    EXPECT_TRUE(o.files.empty()) << c.what;
  }
  // The compiler's directory removed under it: no current directory.
  Tree t;
  fs::create_directories(t.path("gone"));
  t.git("bin/git", Git{std::nullopt, "x\n", 0, ""});
  const Outcome o = runIn(t.path("bin"), t.path("gone"), [&](S::StandInHost& h) {
    // Removed inside the body, once the child has already changed into it; removed earlier, the
    // change of directory itself would fail.
    fs::remove(t.path("gone"));
    return platform::show(S::runQ(h, A::gitHash()));
  });
  EXPECT_TRUE(o.result.starts_with("error: .: runRevisionQuery (the current directory)")) << o.result;
  // The current directory is asked for before the discovery run, so the log stays empty.
  EXPECT_TRUE(t.runs().empty());
}

}  // namespace

}  // namespace runner_test
