/*
 * Runs a child process over three pipes, serving them from one poll loop until the parent's ends
 * are all closed, and then reaps it. The strings are checked and encoded before a pipe is made;
 * SpawnSetup carries the dup2 actions, and Child takes the pid as soon as the spawn succeeds. The
 * loop feeds the input and hands each chunk it reads to a Sink, whose bytes are decoded after the
 * wait. Cleanup rests on destructors, so a throw from failWith closes the descriptors and kills a
 * child not yet waited for.
 */
#include <platform/File.hpp>
#include <platform/Handle.hpp>
#include <platform/Process.hpp>
#include <platform/Utf8.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

extern char** environ;

namespace platform {

namespace {

// The error number is a parameter because the posix_spawn functions return it instead of setting
// errno.
[[noreturn]] void failWith(const std::string& program, const char* location, int e) {
  throw IOError(std::nullopt,
                e == ENOENT ? IOErrorType::NoSuchThing
                : e == EACCES || e == EPERM ? IOErrorType::PermissionDenied
                : e == EMFILE || e == ENFILE || e == EAGAIN || e == ENOMEM ? IOErrorType::ResourceExhausted
                : IOErrorType::OtherError,
                location, std::strerror(e), e, program);
}

// A descriptor owned by the parent; closed once.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      close();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  ~Fd() { close(); }
  int get() const noexcept { return fd_; }
  bool open() const noexcept { return fd_ >= 0; }
  void close() noexcept {
    if (fd_ >= 0) ::close(fd_);  // no retry on EINTR: on Linux the descriptor is gone either way
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// A close-on-exec pipe whose ends are above the standard descriptors, so
// that the child's dup2 onto 0, 1 and 2 never meets an end of its own.
void makePipe(Fd& readEnd, Fd& writeEnd, const std::string& program) {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) failWith(program, "createPipe", errno);
  Fd r(p[0]), w(p[1]);
  for (Fd* f : {&r, &w}) {
    if (f->get() > 2) continue;
    // If descriptor 0 was closed in this process, pipe2 can return 0 and 3; the 0 is then
    // duplicated to the lowest free number from 3 up, say 4, and the assignment below closes the
    // original.
    const int moved = ::fcntl(f->get(), F_DUPFD_CLOEXEC, 3);
    if (moved < 0) failWith(program, "createPipe", errno);
    *f = Fd(moved);
  }
  readEnd = std::move(r);
  writeEnd = std::move(w);
}

// Blocks SIGPIPE on this thread while the child's input is written, and
// takes back a SIGPIPE that the writes raised, so that a child that stops
// reading gives EPIPE instead of ending this process.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE pending before the writes is not ours to take, so the destructor then leaves it
    // pending.
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe, &old_);
  }
  ~SigpipeGuard() {
    if (!wasPending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        // The zero timeout takes the pending signal without waiting. This must come before the old
        // mask is restored, or the signal would be delivered at that moment.
        const timespec zero{0, 0};
        while (sigtimedwait(&pipe, nullptr, &zero) < 0 && errno == EINTR) {
        }
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t old_;
  bool wasPending_ = false;
};

// What is kept of one output.
struct Sink {
  Capture mode;
  std::string bytes;
  bool lineEnded = false;  // FirstLine: the line feed has been seen
  void take(const char* p, std::size_t n) {
    if (mode == Capture::Drop || lineEnded) return;
    if (mode == Capture::FirstLine) {
      // For a chunk "ab\ncd", n becomes 2 and "ab" is kept. A chunk without a line feed is
      // appended whole, so a first line may span several reads. The cut cannot split a character,
      // as UTF-8 uses the line feed byte for nothing else.
      if (const void* lf = std::memchr(p, '\n', n)) {
        n = static_cast<std::size_t>(static_cast<const char*>(lf) - p);
        lineEnded = true;
      }
    }
    bytes.append(p, n);
  }
};

// The child process until it is reaped: a guard that kills and reaps it
// when an exception leaves before the normal wait.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    // After wait() pid_ is -1 and nothing happens here; kill with -1 would signal every process
    // this one may signal. The kill comes first because waitpid would otherwise last until the
    // child ended by itself.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      int status;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ExitCode wait(const std::string& program) {
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    const int e = errno;
    // Cleared even when waitpid failed, so that the destructor never signals a number the system
    // may have given to another process.
    pid_ = -1;
    if (r < 0) failWith(program, "waitForProcess", e);
    if (WIFEXITED(status)) return ExitCode{WEXITSTATUS(status)};
    // A child ended by SIGKILL (9) gives -9, which cannot collide with an exit status of 0 to 255.
    if (WIFSIGNALED(status)) return ExitCode{-WTERMSIG(status)};
    return ExitCode{1};
  }

 private:
  pid_t pid_;
};

// The spawn attributes and file actions, destroyed on every path.
struct SpawnSetup {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  // Set after each successful init, since destroying an object that was never initialised is
  // undefined.
  bool attrInit = false, actionsInit = false;
  ~SpawnSetup() {
    if (actionsInit) posix_spawn_file_actions_destroy(&actions);
    if (attrInit) posix_spawnattr_destroy(&attr);
  }
};

}  // namespace

ProcessResult readProcessWithExitCode(const std::u32string& program, const std::vector<std::u32string>& args,
                                      const std::u32string& input, ProcessOptions options) {
  const std::string prog = toUtf8(program);
  if (program.empty() || program.find(U'\0') != std::u32string::npos)
    throw IOError(std::nullopt, IOErrorType::InvalidArgument, "readCreateProcessWithExitCode",
                  "the program name is empty or holds a NUL character", std::nullopt, prog);
  std::vector<std::string> argBytes;
  argBytes.reserve(args.size() + 1);
  argBytes.push_back(prog);
  for (const std::u32string& a : args) {
    if (a.find(U'\0') != std::u32string::npos)
      throw IOError(std::nullopt, IOErrorType::InvalidArgument, "readCreateProcessWithExitCode",
                    "an argument holds a NUL character", std::nullopt, prog);
    argBytes.push_back(toUtf8(a));
  }
  std::vector<char*> argv;
  // Pointers are taken once argBytes is complete, because growth could move the strings; argBytes
  // must stay unchanged until the spawn.
  for (std::string& a : argBytes) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string in = toUtf8(input);

  Fd inR, inW, outR, outW, errR, errW;
  makePipe(inR, inW, prog);
  makePipe(outR, outW, prog);
  makePipe(errR, errW, prog);

  SpawnSetup setup;
  int rc = posix_spawnattr_init(&setup.attr);
  if (rc != 0) failWith(prog, "createProcess", rc);
  setup.attrInit = true;
  // A blocked signal mask and an ignored SIGPIPE would both survive exec, so both are reset for
  // the child.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&setup.attr, &none);
  posix_spawnattr_setsigdefault(&setup.attr, &defaults);
  posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  rc = posix_spawn_file_actions_init(&setup.actions);
  if (rc != 0) failWith(prog, "createProcess", rc);
  setup.actionsInit = true;
  // The copies made by dup2 lack the close-on-exec flag, so 0, 1 and 2 survive exec while the
  // original pipe ends close.
  if ((rc = posix_spawn_file_actions_adddup2(&setup.actions, inR.get(), 0)) != 0 ||
      (rc = posix_spawn_file_actions_adddup2(&setup.actions, outW.get(), 1)) != 0 ||
      (rc = posix_spawn_file_actions_adddup2(&setup.actions, errW.get(), 2)) != 0)
    failWith(prog, "createProcess", rc);

  pid_t pid = -1;
  rc = posix_spawn(&pid, prog.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
  if (rc != 0) failWith(prog, "createProcess", rc);
  Child child(pid);
  // While this process held outW or errW, the reads below would never see end of file; while it
  // held inR, a child that closed its input would not cause EPIPE.
  inR.close();
  outW.close();
  errW.close();

  Sink out{options.out, {}, false}, err{options.err, {}, false};
  std::size_t written = 0;
  if (in.empty()) inW.close();
  {
    SigpipeGuard sigpipe;
    // A blocking write larger than the free pipe space could wait for a child that is itself
    // waiting for its output to be read.
    if (inW.open() && ::fcntl(inW.get(), F_SETFL, ::fcntl(inW.get(), F_GETFL) | O_NONBLOCK) < 0)
      failWith(prog, "hPutStr", errno);
    char buf[1 << 16];
    while (outR.open() || errR.open() || inW.open()) {
      pollfd fds[3];
      // Maps each poll slot to its descriptor, as closed ones are left out: with outR closed, errR
      // is slot 0 and inW slot 1.
      Fd* owners[3];
      nfds_t n = 0;
      for (Fd* f : {&outR, &errR}) {
        if (!f->open()) continue;
        fds[n] = pollfd{f->get(), POLLIN, 0};
        owners[n++] = f;
      }
      if (inW.open()) {
        fds[n] = pollfd{inW.get(), POLLOUT, 0};
        owners[n++] = &inW;
      }
      if (::poll(fds, n, -1) < 0) {
        if (errno == EINTR) continue;
        failWith(prog, "readCreateProcessWithExitCode", errno);
      }
      for (nfds_t i = 0; i < n; ++i) {
        // Hang-up and error events count too; the read or write that follows turns them into end
        // of file or an error number.
        if (fds[i].revents == 0) continue;
        Fd& f = *owners[i];
        if (&f == &inW) {
          const ssize_t w = ::write(f.get(), in.data() + written, in.size() - written);
          if (w < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            if (errno != EPIPE) failWith(prog, "hPutStr", errno);
            f.close();  // the child closed its input: the rest is not wanted
            continue;
          }
          // A write may be partial: if 65536 of 100000 bytes are accepted, the next one starts at
          // offset 65536 with 34464 left.
          written += static_cast<std::size_t>(w);
          if (written == in.size()) f.close();
          continue;
        }
        const ssize_t r = ::read(f.get(), buf, sizeof buf);
        if (r < 0) {
          if (errno == EINTR || errno == EAGAIN) continue;
          failWith(prog, "hGetContents", errno);
        }
        // Zero means that no process holds the write end any more, including processes the child
        // started.
        if (r == 0) {
          f.close();
          continue;
        }
        (&f == &outR ? out : err).take(buf, static_cast<std::size_t>(r));
      }
    }
  }
  ProcessResult result;
  // Waiting before decoding means that output which is not UTF-8 throws only after the child has
  // been reaped.
  result.exitCode = child.wait(prog);
  result.out = decodeUtf8OrThrow(out.bytes, "hGetContents", prog);
  result.err = decodeUtf8OrThrow(err.bytes, "hGetContents", prog);
  return result;
}

}  // namespace platform
