// Test helper: runs a body in a forked child process, for tests that change
// what the whole process shares (PATH and the rest of the environment, the
// current directory, signal handlers), so that the other cases of the same
// executable never see the change.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <functional>
#include <string>

namespace suite_test {

/// The text that `body` returns in a child process of its own. An exception
/// that leaves `body` gives "<exception: what>"; a child that ends any other
/// way than by returning gives "<child ended: status N>".
inline std::string inChildProcess(const std::function<std::string()>& body) {
  int p[2];
  if (::pipe(p) != 0) return "<no pipe>";
  const pid_t pid = ::fork();
  if (pid < 0) return "<no fork>";
  if (pid == 0) {
    ::close(p[0]);
    std::string out;
    try {
      out = body();
    } catch (const std::exception& e) {
      out = std::string("<exception: ") + e.what() + ">";
    } catch (...) {
      out = "<exception>";
    }
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t w = ::write(p[1], out.data() + done, out.size() - done);
      if (w <= 0) ::_exit(3);
      done += static_cast<std::size_t>(w);
    }
    ::_exit(0);  // no exit handlers, no second report of the parent's state
  }
  ::close(p[1]);
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t r = ::read(p[0], buf, sizeof buf);
    if (r > 0) out.append(buf, static_cast<std::size_t>(r));
    else if (r == 0 || errno != EINTR) break;
  }
  ::close(p[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<child ended: status " + std::to_string(status) + ">";
  return out;
}

}  // namespace suite_test
