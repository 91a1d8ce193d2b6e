// platform/Process.hpp — running a program to its end and collecting what
// it wrote.
//
// `readProcessWithExitCode(program, args, input)` starts the file `program`
// with the argument vector `args` (the program's own name comes first, as
// argv[0]; `args` follow), the working directory and environment of this
// process, and pipes for its standard input, output and error output. It
// writes `input` (as UTF-8) to the child's standard input and closes it,
// reads both outputs until the child closes them, waits for the child and
// gives its exit status and the outputs decoded from UTF-8.
//
//   platform::ProcessResult r = platform::readProcessWithExitCode(
//       U"/usr/bin/git", {U"rev-parse", U"HEAD"}, U"", {platform::Capture::FirstLine, platform::Capture::Drop});
//   if (r.exitCode.success()) use(r.out);
//
// How it runs:
//  - the file is started with posix_spawn: no shell, no search path (give
//    an absolute path, as `findExecutable` answers), nothing in `program`
//    or `args` is interpreted; a NUL character in either throws;
//  - the pipes are close-on-exec, so no other child inherits them, and the
//    child receives exactly its three standard descriptors from them; the
//    child starts with no blocked signals and SIGPIPE at its default;
//  - input and both outputs are served together (poll), so a child that
//    writes much to either output before it reads cannot block; a child
//    that stops reading its input does not raise SIGPIPE here;
//  - interrupted system calls are retried; every descriptor is closed and
//    the child reaped on every path, also when an exception leaves (the
//    child is then killed first).
// There is no timeout: a child that never ends is waited for.
//
// Each output is kept as `Capture` says: whole, only its first line (the
// bytes before the first line feed; the rest is read and dropped, so a
// chatty child costs no memory), or not at all. What is kept is decoded
// strictly; bytes that are not UTF-8 throw `IOError`.
//
// Failures throw `IOError` naming the program: it cannot be started (no
// such file, not executable), a pipe cannot be made, a system call fails.
// A child that ends with a non-zero status, or is killed, is a result.
//
// Thread-safety: a plain function; several threads may run programs at once.
#pragma once

#include <platform_system/export.hpp>

#include <string>
#include <vector>

namespace platform {

/// The exit status of a process: 0 is success; any other code is failure
/// (a child killed by a signal has the negative signal number).
struct ExitCode {
  int code = 0;
  bool success() const noexcept { return code == 0; }
  friend bool operator==(const ExitCode&, const ExitCode&) = default;
};

/// How much of an output is kept.
enum class Capture { Whole, FirstLine, Drop };

struct ProcessOptions {
  Capture out = Capture::Whole;
  Capture err = Capture::Whole;
};

struct ProcessResult {
  ExitCode exitCode;
  std::u32string out;
  std::u32string err;
};

/// Runs the program to its end; see the file comment.
PLATFORM_SYSTEM_API ProcessResult readProcessWithExitCode(const std::u32string& program,
                                                          const std::vector<std::u32string>& args,
                                                          const std::u32string& input, ProcessOptions options = {});

}  // namespace platform
