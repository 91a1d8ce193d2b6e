/*
 * Runs the strict reading functions against real files and real standard streams, where each call
 * must return the whole decoded text and leave its handle closed. Most tests write raw bytes to a
 * temporary file, then compare the text read, the handle state or the raised IOError. Tests of
 * standard input and output run in a forked child, because reading to the end closes a handle that
 * belongs to the whole process. A child reports through its exit code and a file of captured
 * output, so its body returns numbers instead of using gtest expectations.
 */
#include <System/IO/Strict.hpp>

#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace strict_i_o_test {

namespace {

namespace S = System::IO::Strict;

struct TempFile {
  std::string path;
  explicit TempFile(const std::string& bytes) {
    // mkstemp replaces the six X characters in place, so the array must be writable and path is
    // copied only after the call.
    char name[] = "/tmp/golbar-io-XXXXXX";
    const int fd = mkstemp(name);
    path = name;
    if (fd >= 0) {
      (void)!write(fd, bytes.data(), bytes.size());
      close(fd);
    }
  }
  ~TempFile() { std::remove(path.c_str()); }
  std::string bytes() const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // Inserting from an empty file sets failbit on ss, but str() still gives the empty string.
    ss << in.rdbuf();
    return ss.str();
  }
};

// Returns a copy of the error, so callers can examine it after the handler ends. Exceptions of
// other types pass through and fail the test.
platform::IOError ioErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::IOError& e) {
    return e;
  }
  ADD_FAILURE() << "no IOError raised";
  return platform::IOError(std::nullopt, platform::IOErrorType::OtherError, "", "");
}

TEST(StrictIO, HGetContentsReadsAllAndCloses) {
  TempFile f("h\xc3\xa9llo\nworld");
  platform::Handle h = platform::Handle::open(f.path, platform::IOMode::Read);
  EXPECT_EQ(S::hGetContents(h), U"h\u00e9llo\nworld");
  EXPECT_EQ(h.state(), platform::HandleState::Closed);
  // a second read fails, and so does any other read of the handle
  EXPECT_EQ(ioErrorOf([&] { S::hGetContents(h); }).description(), "handle is closed");
  char buf[4];
  EXPECT_EQ(ioErrorOf([&] { platform::hGetBuf(h, buf, 4); }).kind(), platform::IOErrorType::IllegalOperation);
}

TEST(StrictIO, ReadFileThenRewriteTheFile) {
  TempFile f("first");
  // The text must be complete before the path is opened for writing; a deferred read would see the
  // new content.
  const std::u32string got = S::readFile(platform::fromUtf8(f.path));
  platform::Handle w = platform::Handle::open(f.path, platform::IOMode::Write);
  platform::hPutStr(w, U"second");
  w.close();
  EXPECT_EQ(got, U"first");
  EXPECT_EQ(f.bytes(), "second");
  EXPECT_EQ(S::readFile(platform::fromUtf8(f.path)), U"second");
}

TEST(StrictIO, EmptyInputAndCharactersAcrossReadBoundaries) {
  TempFile empty("");
  platform::Handle h = platform::Handle::open(empty.path, platform::IOMode::Read);
  EXPECT_EQ(S::hGetContents(h), U"");
  EXPECT_TRUE(h.isClosed());
  // two-byte characters at every offset of the reader's 64 KiB reads
  std::string bytes = "x";
  std::u32string want = U"x";
  // After the leading x, each character starts at an odd offset. One therefore has its first byte
  // at 65535 and its second at 65536, split between two reads.
  for (int i = 0; i < 70000; ++i) bytes += "\xc3\xa9", want += U'\u00e9';
  TempFile big(bytes);
  EXPECT_EQ(S::readFile(platform::fromUtf8(big.path)), want);
}

TEST(StrictIO, RefusedHandlesAndFailedReads) {
  TempFile f("abc");
  // not readable: refused before anything is read, the handle stays open
  platform::Handle w = platform::Handle::open(f.path, platform::IOMode::Append);
  EXPECT_EQ(ioErrorOf([&] { S::hGetContents(w); }).description(), "handle is not open for reading");
  EXPECT_EQ(w.state(), platform::HandleState::Open);
  // semi-closed: the pending whole-contents read owns the rest
  platform::Handle r = platform::Handle::open(f.path, platform::IOMode::Read);
  platform::ContentsReader pending = platform::hGetContentsLazy(r);
  EXPECT_EQ(r.state(), platform::HandleState::SemiClosed);
  EXPECT_EQ(ioErrorOf([&] { S::hGetContents(r); }).description(), "handle is semi-closed");
  char buf[2];
  EXPECT_EQ(ioErrorOf([&] { platform::hGetBuf(r, buf, 2); }).description(), "handle is semi-closed");
  // The two refused reads above consumed nothing, so the pending reader still delivers all of abc.
  EXPECT_EQ(pending.next(), std::optional<std::u32string>(U"abc"));
  EXPECT_EQ(pending.next(), std::nullopt);
  EXPECT_TRUE(r.isClosed());
  // closing a semi-closed handle ends its pending contents
  platform::Handle c = platform::Handle::open(f.path, platform::IOMode::Read);
  platform::ContentsReader ended = platform::hGetContentsLazy(c);
  c.close();
  EXPECT_EQ(ended.next(), std::nullopt);

  // a decoding error stops the read, closes the handle and returns nothing
  TempFile bad("ok\xff!");
  platform::Handle b = platform::Handle::open(bad.path, platform::IOMode::Read);
  platform::IOError e = ioErrorOf([&] { S::hGetContents(b); });
  EXPECT_EQ(e.kind(), platform::IOErrorType::InvalidArgument);
  EXPECT_EQ(e.description(), "invalid byte sequence at offset 2");
  EXPECT_TRUE(b.isClosed());
  // The byte e2 opens a three-byte sequence but only 82 follows. The reported offset is that of
  // the opening byte, 2, not the end of the data at 4.
  TempFile cut("ab\xe2\x82");  // a character cut by the end of the input
  EXPECT_EQ(ioErrorOf([&] { S::readFile(platform::fromUtf8(cut.path)); }).description(),
            "invalid byte sequence at offset 2");

  EXPECT_EQ(ioErrorOf([] { S::readFile(U"/nonexistent/golbar/file"); }).kind(), platform::IOErrorType::NoSuchThing);
  // C file functions stop at a NUL, which would make this the path of the existing file f. The
  // call has to report the bad path instead of returning abc.
  EXPECT_EQ(ioErrorOf([&] { S::readFile(platform::fromUtf8(f.path) + U'\0' + U"x"); }).kind(),
            platform::IOErrorType::InvalidArgument);
}

// Runs `body` in a child process whose standard input reads `input` and
// whose standard output goes to a file; gives the exit code and the output.
std::pair<int, std::string> withStdio(const std::string& input, const std::function<int()>& body) {
  TempFile in(input), out("");
  // Text still buffered here would be copied into the child and flushed into the captured output.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    const int i = open(in.path.c_str(), O_RDONLY), o = open(out.path.c_str(), O_WRONLY | O_TRUNC);
    if (i < 0 || o < 0 || dup2(i, 0) < 0 || dup2(o, 1) < 0) _exit(100);
    int code = 101;
    try {
      code = body();
    } catch (...) {
      // An exception leaving the child would unwind into its copy of the test runner, so it
      // becomes an exit code.
      code = 102;
    }
    std::fflush(stdout);
    // Skips the destructors of in and out, which would remove files the parent still reads. Since
    // _exit does not flush stdio, the flush comes first.
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The output is read after the child has ended, while out still exists. A child killed by a
  // signal gives -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.bytes()};
}

TEST(StrictIO, InteractReadsAllInputAndAddsNoNewline) {
  auto [code, out] = withStdio("line one\nline two\n", [] {
    S::interact([](const std::u32string&) { return std::u32string(U"r\u00e9sult"); });
    // all of standard input was read, and the handle closed
    const bool closed = platform::stdinHandle().isClosed();
    // The input is two lines of 9 bytes, so its end is at 18. The function ignores its argument,
    // yet everything is read.
    const bool atEnd = lseek(0, 0, SEEK_CUR) == 18;
    return closed && atEnd ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, "r\xc3\xa9sult");

  auto [code2, out2] = withStdio("abc", [] {
    S::interact([](const std::u32string& in) { return in + in; });
    return 0;
  });
  EXPECT_EQ(code2, 0);
  EXPECT_EQ(out2, "abcabc");
}

TEST(StrictIO, GetContentsTwiceFailsAndFailedInteractWritesNothing) {
  auto [code, out] = withStdio("abc", [] {
    if (S::getContents() != U"abc") return 1;
    try {
      S::getContents();
    } catch (const platform::IOError& e) {
      return e.description() == "handle is closed" ? 0 : 2;
    }
    return 3;
  });
  EXPECT_EQ(code, 0);
  // The byte c0 never occurs in valid UTF-8, so decoding fails before the function can supply its
  // text.
  auto [code2, out2] = withStdio("bad \xc0 input", [] {
    try {
      S::interact([](const std::u32string&) { return std::u32string(U"never"); });
    } catch (const platform::IOError& e) {
      return e.kind() == platform::IOErrorType::InvalidArgument ? 0 : 2;
    }
    return 3;
  });
  EXPECT_EQ(code2, 0);
  EXPECT_EQ(out2, "");
}

}  // namespace

}  // namespace strict_i_o_test
