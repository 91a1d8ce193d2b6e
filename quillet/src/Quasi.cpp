// The host interfaces' defaults and the exceptions of compile-time code.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Quasi.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>

#include <pthread.h>

#include <algorithm>
#include <cstdint>

namespace Language::Haskell::Quillet::Syntax {

UserError::~UserError() = default;

FixIOException::FixIOException()
    : platform::Error("mfix: the fixed point was demanded before it was computed") {}
FixIOException::~FixIOException() = default;

Quote::~Quote() = default;
Quasi::~Quasi() = default;

void Quasi::liftIO(const std::function<void()>& io) { io(); }

Name Quasi::newName(const std::u32string& s) { return qNewName(s); }

void Quasi::qRunIO(const std::function<void()>& io) { liftIO(io); }

platform::Deep<platform::Unit> Quasi::qRecoverStep(const RecoverStep& handler, const RecoverStep& main) {
  qRecover([&] { detail::runStep(handler()); }, [&] { detail::runStep(main()); });
  return platform::Deep<platform::Unit>(platform::unit);
}

namespace detail {
namespace {

// Runs going on on this thread, and the lowest address its stack may reach.
thread_local unsigned runDepth = 0;
thread_local std::uintptr_t stackFloor = 0;

// A nested run needs this much of the thread's stack left: an eighth of it,
// at least 32 KiB and at most 1 MiB.
std::uintptr_t findStackFloor() {
  pthread_attr_t attr;
  void* low = nullptr;
  std::size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  const bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
  pthread_attr_destroy(&attr);
  if (!known) return 0;
  const std::size_t reserve = std::clamp<std::size_t>(size / 8, std::size_t(32) << 10, std::size_t(1) << 20);
  return reinterpret_cast<std::uintptr_t>(low) + reserve;
}

}  // namespace

RunScope::RunScope() {
  if (runDepth > 0) {
    if (stackFloor == 0) stackFloor = findStackFloor();
    if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < stackFloor)
      platform::raise(
          "Q: runs of computations inside running computations are nested too deep for this thread's stack (a "
          "function given to Q runs a computation itself at every level; compose the levels with bind, or make "
          "the function with Q::fromDeep, to run them in constant depth)");
  }
  ++runDepth;
}

RunScope::~RunScope() { --runDepth; }

}  // namespace detail

}  // namespace Language::Haskell::Quillet::Syntax
