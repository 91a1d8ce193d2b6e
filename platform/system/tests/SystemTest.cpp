/*
 * Runs the platform library's path, directory, process and handle calls against the real file
 * system and real child programs. Test files and small shell scripts are built in a TempDir,
 * started through run(), and judged by exact output, exit code and error kind. Steps that change
 * the working directory, PATH or signal handling run inside suite_test::inChildProcess and hand
 * back one string to compare, because such settings belong to a whole process and would otherwise
 * carry over into later tests.
 */
#include <platform/Directory.hpp>
#include <platform/FilePath.hpp>
#include <platform/Handle.hpp>
#include <platform/Process.hpp>
#include <platform/Utf8.hpp>
#include <suite_test/ChildProcess.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::fromUtf8;
using platform::toUtf8;

// A fresh directory, removed with everything in it at the end.
struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp overwrites the six X's in place, so the template has to be a writable string rather
    // than a literal.
    std::string tmpl = (fs::temp_directory_path() / "system-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  // Writes the bytes as given and returns the full path; the directory part of `rel` must already
  // exist. The temporary stream closes at the end of its statement, so the content is on file
  // before the mode is set and before a script is started. Setting the mode explicitly makes it
  // independent of the umask.
  std::string write(const std::string& rel, const std::string& content, fs::perms mode = fs::perms(0644)) const {
    const std::string p = path + "/" + rel;
    std::ofstream(p, std::ios::binary) << content;
    fs::permissions(p, mode);
    return p;
  }
  std::string script(const std::string& rel, const std::string& body) const {
    return write(rel, "#!/bin/sh\n" + body, fs::perms(0755));
  }
};

platform::ProcessResult run(const std::string& program, std::vector<std::u32string> args = {},
                            const std::string& input = "", platform::ProcessOptions o = {}) {
  return platform::readProcessWithExitCode(fromUtf8(program), args, fromUtf8(input), o);
}

TEST(FilePath, Combine) {
  // An absolute second path replaces the first, an empty first path adds no separator, and an
  // empty second path still leaves one: "a" with "" gives "a/".
  struct Case {
    std::u32string a, b, joined;
  } cases[] = {
      {U"/src", U".git", U"/src/.git"},  {U"/src/", U"HEAD", U"/src/HEAD"}, {U"/src", U"/etc/x", U"/etc/x"},
      {U"", U"HEAD", U"HEAD"},           {U"", U"", U""},                   {U"a", U"", U"a/"},
      {U"a/b", U"refs/heads/m", U"a/b/refs/heads/m"},                       {U"/", U"x", U"/x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toUtf8(platform::filepath::combine(c.a, c.b)), toUtf8(c.joined)) << toUtf8(c.a) << " " << toUtf8(c.b);
}

TEST(Directory, ExistenceTestsAnswerFalseOnAnyError) {
  TempDir t;
  const std::string file = t.write("f", "x");
  fs::create_directory(t.path + "/d");
  fs::create_symlink(t.path + "/d", t.path + "/link");
  fs::create_symlink(t.path + "/nowhere", t.path + "/dangling");
  // Links are followed, so a link to a directory counts as one and a dangling link as nothing. A
  // "file" is whatever exists and is not a directory, hence /dev/null. The NUL case needs the
  // explicit length 3; a path cut at the NUL would name the temporary directory itself and wrongly
  // answer true.
  struct Case {
    std::u32string path;
    bool dir, file;
  } cases[] = {
      {fromUtf8(t.path + "/d"), true, false},         {fromUtf8(file), false, true},
      {fromUtf8(t.path + "/link"), true, false},      {fromUtf8(t.path + "/dangling"), false, false},
      {fromUtf8(t.path + "/missing"), false, false},  {fromUtf8(file + "/below"), false, false},
      {U"", false, false},                            {fromUtf8(t.path) + std::u32string(U"\0/f", 3), false, false},
      {U"/dev/null", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::doesDirectoryExist(c.path), c.dir) << toUtf8(c.path);
    EXPECT_EQ(platform::doesFileExist(c.path), c.file) << toUtf8(c.path);
  }
}

TEST(Directory, CurrentDirectory) {
  TempDir t;
  fs::create_directory(t.path + "/gone");
  const std::string out = suite_test::inChildProcess([&] {
    std::string r;
    if (::chdir(t.path.c_str()) != 0) return std::string("no chdir");
    r += toUtf8(platform::getCurrentDirectory()) + "\n";
    // Removing the directory the process stands in leaves it without a path, which makes the next
    // getCurrentDirectory fail.
    if (::chdir("gone") != 0 || ::rmdir((t.path + "/gone").c_str()) != 0) return std::string("no rmdir");
    try {
      platform::getCurrentDirectory();
      r += "no error";
    } catch (const platform::IOError& e) {
      r += e.location();
    }
    return r;
  });
  // The temporary path may itself run through symbolic links, while the system reports the
  // resolved one, so the expected value is made canonical first.
  EXPECT_EQ(out, fs::canonical(t.path).string() + "\ngetCurrentDirectory");
}

TEST(Directory, FindExecutableSkipsEmptyAndRelativeEntries) {
  TempDir t;
  fs::create_directories(t.path + "/a");
  fs::create_directories(t.path + "/b");
  fs::create_directories(t.path + "/rel");
  t.write("a/tool", "not executable");        // a regular file without execute permission
  fs::create_directory(t.path + "/a/sub");    // a directory is never an executable
  const std::string tool = t.script("b/tool", "exit 0\n");
  // This script and the one in rel are decoys: a search that took an empty or relative PATH entry
  // as a place to look would find them and change the answer.
  t.script("tool", "exit 0\n");               // in the current directory
  t.script("rel/tool", "exit 0\n");
  const std::string out = suite_test::inChildProcess([&] {
    if (::chdir(t.path.c_str()) != 0) return std::string("no chdir");
    std::string r;
    // Sets PATH, searches, and appends the path found or "-", then ";". The results build up in
    // call order, so the expected string must list them in the same order.
    auto find = [&](const char* path, const char32_t* name) {
      ::setenv("PATH", path, 1);
      auto found = platform::findExecutable(name);
      r += (found ? toUtf8(*found) : "-") + ";";
    };
    find((t.path + "/a:" + t.path + "/b").c_str(), U"tool");
    find((":" + t.path + "/b").c_str(), U"tool");        // the empty entry is not "."
    find("rel::.", U"tool");                             // only relative entries
    find((t.path + "/b/").c_str(), U"tool");             // a trailing slash
    find((t.path + "/a").c_str(), U"sub");
    find((t.path + "/b").c_str(), U"b/tool");            // a name with a slash
    find((t.path + "/b").c_str(), U"");
    ::unsetenv("PATH");
    find("", U"tool");  // set to empty: nothing
    ::unsetenv("PATH");
    // An unset PATH is a different case from an empty one; it must not fall back on some default
    // search path.
    r += platform::findExecutable(U"tool") ? "found" : "-";
    return r;
  });
  EXPECT_EQ(out, tool + ";" + tool + ";-;" + tool + ";-;-;-;-;-");
}

TEST(Process, StatusOutputsAndArgumentsExactly) {
  TempDir t;
  // Each argument is printed with a closing "|", so boundaries stay visible: the empty third
  // argument shows up as "||". The text with $(...) and ";" must come back unchanged, which shows
  // that no shell reads the arguments on the way.
  const std::string echo = t.script("echo", "printf '%s|' \"$@\"; printf 'warn' >&2; exit 3\n");
  platform::ProcessResult r = run(echo, {U"a b", U"$(touch x); rm *", U"", U"caf\u00e9"});
  EXPECT_EQ(r.exitCode, platform::ExitCode{3});
  EXPECT_FALSE(r.exitCode.success());
  EXPECT_EQ(toUtf8(r.out), "a b|$(touch x); rm *||caf\u00e9|");
  EXPECT_EQ(toUtf8(r.err), "warn");
  EXPECT_FALSE(fs::exists(t.path + "/x"));

  // The script kills its own shell. Death by a signal is reported as the negated signal number,
  // here -9, which keeps it apart from ordinary exit codes.
  const std::string killed = t.script("killed", "kill -9 $$\n");
  EXPECT_EQ(run(killed).exitCode, platform::ExitCode{-SIGKILL});
  EXPECT_TRUE(run("/bin/true").exitCode.success());
}

TEST(Process, InputAndChattyOutputsDoNotBlock) {
  TempDir t;
  // Much more than a pipe holds, in both directions at once.
  std::string big;
  // These lines come to 428890 bytes. If the parent wrote all of them before reading, cat would
  // stall on its full output pipe and the parent on the full input pipe.
  for (int i = 0; i < 40000; ++i) big += "line " + std::to_string(i) + "\n";
  // The error output starts only after cat has finished, while the shell still holds standard
  // output open. A parent that read one stream to its end before the other would hang here. tr
  // turns the zero bytes into letters.
  const std::string both = t.script("both", "cat; cat /dev/null; head -c 300000 /dev/zero | tr '\\0' e >&2\n");
  platform::ProcessResult r = run(both, {}, big);
  EXPECT_EQ(toUtf8(r.out), big);
  EXPECT_EQ(r.err.size(), 300000u);

  // Only the first line kept, the rest read and dropped; error output dropped.
  r = run(both, {}, "first\r\nsecond\n", {platform::Capture::FirstLine, platform::Capture::Drop});
  // The line ends at the line feed alone, so the carriage return before it is kept.
  EXPECT_EQ(toUtf8(r.out), "first\r");
  EXPECT_EQ(r.err, U"");
  // Without a line feed the whole output counts as the first line.
  r = run(both, {}, "no line feed", {platform::Capture::FirstLine, platform::Capture::Whole});
  EXPECT_EQ(toUtf8(r.out), "no line feed");

  // A child that never reads its input: no SIGPIPE here, a plain result.
  const std::string deaf = t.script("deaf", "exec 0<&-; echo done\n");
  // The large input matters: a short one could fit in the pipe before the child closes its end,
  // and the failing write would never be met.
  r = run(deaf, {}, big);
  EXPECT_TRUE(r.exitCode.success());
  EXPECT_EQ(toUtf8(r.out), "done\n");
}

TEST(Process, OnlyTheStandardDescriptorsReachTheChild) {
  // The child holds 0, 1, 2, whatever this process holds open without
  // close-on-exec (what the test runner handed down), and the descriptor ls
  // opens on the directory it lists (the lowest free one): none of the pipes.
  std::set<int> inherited{0, 1, 2};
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(e.path().filename().string());
    // Descriptors marked close-on-exec vanish when the child program starts, so they are not
    // expected in its listing.
    const int flags = ::fcntl(fd, F_GETFD);
    if (fd > 2 && flags >= 0 && !(flags & FD_CLOEXEC)) inherited.insert(fd);
  }
  // A newly opened descriptor takes the lowest free number: with 0, 1, 2 and 5 inherited, ls gets
  // 3 for its directory.
  int lowestFree = 0;
  while (inherited.count(lowestFree)) ++lowestFree;
  inherited.insert(lowestFree);
  std::set<std::string> expected;
  for (int fd : inherited) expected.insert(std::to_string(fd));
  platform::ProcessResult r = run("/bin/ls", {U"/proc/self/fd"});
  std::set<std::string> seen;
  std::istringstream lines(toUtf8(r.out));
  for (std::string l; std::getline(lines, l);) seen.insert(l);
  EXPECT_EQ(seen, expected);
  // And the parent keeps none of its pipe ends after a run.
  auto count = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()); };
  // The descriptor that the listing itself opens is counted both before and after, so it cancels
  // out. The failed start is included because the error path has pipe ends to close too.
  const auto before = count();
  for (int i = 0; i < 5; ++i) run("/bin/true");
  EXPECT_THROW(run("/nonexistent/program"), platform::IOError);
  EXPECT_EQ(count(), before);
}

TEST(Process, FailuresToStartAndBadTextThrow) {
  TempDir t;
  const std::string plain = t.write("plain", "#!/bin/sh\nexit 0\n");
  // The file exists and is executable, but the system reports a missing interpreter as "no such
  // file", the same kind as for a missing program.
  const std::string badInterpreter = t.write("bad", "#!/nonexistent/sh\n", fs::perms(0755));
  // Octal 351 is the byte 0xE9, which in UTF-8 opens a three-byte sequence. Nothing follows it, so
  // decoding the whole output must fail although the program itself succeeds.
  const std::string latin1 = t.script("latin1", "printf 'ok\\n\\351'\n");
  // The argument with a NUL has to be refused: passed on as a C string it would reach the program
  // as just "a".
  struct Case {
    std::string program;
    std::vector<std::u32string> args;
    platform::IOErrorType kind;
  } cases[] = {
      {t.path + "/missing", {}, platform::IOErrorType::NoSuchThing},
      {plain, {}, platform::IOErrorType::PermissionDenied},
      {badInterpreter, {}, platform::IOErrorType::NoSuchThing},
      {"/bin/true", {std::u32string(U"a\0b", 3)}, platform::IOErrorType::InvalidArgument},
      {latin1, {}, platform::IOErrorType::InvalidArgument},
  };
  for (const Case& c : cases) {
    try {
      run(c.program, c.args);
      ADD_FAILURE() << c.program << ": no error";
    } catch (const platform::IOError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.text();
      // The error names the program even when the fault lies in an argument or in the output.
      EXPECT_EQ(e.filename(), c.program) << e.text();
    }
  }
  // The bytes after the first line are not decoded when only that line is kept.
  EXPECT_EQ(toUtf8(run(latin1, {}, "", {platform::Capture::FirstLine, platform::Capture::Drop}).out), "ok");
}

TEST(Process, InterruptedCallsAreRetried) {
  // A signal handler without SA_RESTART, fired every millisecond while the
  // child runs, interrupts poll, read and waitpid over and over.
  TempDir t;
  const std::string slow = t.script("slow", "sleep 0.2; echo slept; sleep 0.1\n");
  const std::string out = suite_test::inChildProcess([&] {
    struct sigaction sa {};
    // An empty handler is needed rather than SIG_IGN, because an ignored signal does not interrupt
    // system calls.
    sa.sa_handler = [](int) {};
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    ::sigaction(SIGALRM, &sa, nullptr);
    // Both the first shot and the interval are 1000 microseconds, so a run of about 0.3 seconds
    // sees some 300 signals. A child process does not inherit the timer, so the script's sleeps
    // are left alone.
    itimerval every{{0, 1000}, {0, 1000}};
    ::setitimer(ITIMER_REAL, &every, nullptr);
    platform::ProcessResult r = run(slow);
    itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    return toUtf8(r.out) + std::to_string(r.exitCode.code);
  });
  EXPECT_EQ(out, "slept\n0");
}

}  // namespace

namespace {

// The byte transfers check the handle's mode as the text ones do, and a path
// with a NUL byte opens nothing (the system would open the shorter path).
TEST(Handle, TransfersCheckTheModeAndNulPathsOpenNothing) {
  TempDir t;
  const std::string file = t.write("f", "abc");
  const std::string shorter = t.write("g", "kept");
  // Turns an action into the kind and description of its IOError. An action that returns normally
  // gives OtherError and "no error", which matches none of the expected pairs.
  auto kindAndText = [](auto&& action) {
    try {
      action();
    } catch (const platform::IOError& e) {
      return std::make_pair(e.kind(), e.description());
    }
    return std::make_pair(platform::IOErrorType::OtherError, std::string("no error"));
  };
  char buf[4];
  platform::Handle w = platform::Handle::open(t.path + "/w", platform::IOMode::Write);
  platform::Handle r = platform::Handle::open(file, platform::IOMode::Read);
  struct Case {
    const char* what;
    std::function<void()> action;
    std::string description;
  } cases[] = {
      {"read of a write handle", [&] { platform::hGetBuf(w, buf, 2); }, "handle is not open for reading"},
      {"write of a read handle", [&] { platform::hPutBuf(r, "x", 1); }, "handle is not open for writing"},
  };
  for (const Case& c : cases) {
    auto [kind, text] = kindAndText(c.action);
    EXPECT_EQ(kind, platform::IOErrorType::IllegalOperation) << c.what;
    EXPECT_EQ(text, c.description) << c.what;
  }
  // Four bytes are asked for and the file holds three, so the count comes back short instead of
  // failing.
  EXPECT_EQ(platform::hGetBuf(r, buf, 4), 3);  // the refused write left the handle usable

  // The file "g" exists, so a path cut at the NUL would open it instead of failing. Both modes are
  // tried, and the last check reads "g" again to see that its contents survived.
  for (platform::IOMode mode : {platform::IOMode::Read, platform::IOMode::Write}) {
    auto [kind, text] = kindAndText([&] { platform::Handle::open(shorter + std::string("\0x", 2), mode); });
    EXPECT_EQ(kind, platform::IOErrorType::InvalidArgument);
    EXPECT_EQ(text, "file name holds a NUL character");
  }
  // The whole text survives as a C string: the NUL shows as "\0".
  try {
    platform::Handle::open(shorter + std::string("\0x", 2), platform::IOMode::Read);
  } catch (const platform::IOError& e) {
    EXPECT_STREQ(e.what(), (shorter + "\\0x: openFile: invalid argument (file name holds a NUL character)").c_str());
    // Unlike what(), filename() gives back the raw bytes, the NUL included.
    EXPECT_EQ(e.filename(), shorter + std::string("\0x", 2));
  }
  std::ifstream in(shorter);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

// Read-write is an output mode: a missing file is made, an existing one
// keeps its contents and is read from its start.
TEST(Handle, ReadWriteMakesAMissingFileAndKeepsAnExistingOne) {
  TempDir t;
  char buf[8];
  {
    // The inner scope destroys this handle before the file is read back through a separate stream,
    // which must then see all four bytes.
    platform::Handle h = platform::Handle::open(t.path + "/new", platform::IOMode::ReadWrite);
    EXPECT_EQ(platform::hGetBuf(h, buf, 8), 0);
    platform::hPutBuf(h, "made", 4);
  }
  std::ifstream made(t.path + "/new");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(made), {}), "made");
  const std::string old = t.write("old", "0123");
  platform::Handle h = platform::Handle::open(old, platform::IOMode::ReadWrite);
  // ASSERT leaves the test on a short read, so the next line never compares bytes of `buf` that
  // were not filled.
  ASSERT_EQ(platform::hGetBuf(h, buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "01");
  // Only the file itself is made, not the directories leading to it.
  EXPECT_THROW(platform::Handle::open(t.path + "/no/such/dir", platform::IOMode::ReadWrite), platform::IOError);
}

}  // namespace
