#include <platform/Error.hpp>
#include <platform/Lazy.hpp>

#include <mutex>
#include <unordered_map>

namespace platform::detail {

void throwLazyLoop() { throw Error("<<loop>>"); }

namespace {
// Who waits for whom: each blocked thread and the runner field of the
// computation it waits for. Only threads about to block take the lock; a
// computation's runner is read live, so a computation that has ended (its
// runner cleared) breaks every chain through it.
struct WaitGraph {
  std::mutex m;
  std::unordered_map<std::thread::id, const Runner*> waits;
};
WaitGraph& graph() {
  static auto* g = new WaitGraph;  // never destroyed: threads may wait during exit
  return *g;
}
}  // namespace

bool beginWait(const Runner& runner) {
  const std::thread::id me = std::this_thread::get_id();
  WaitGraph& g = graph();
  std::lock_guard lock(g.m);
  // Each thread waits for at most one computation, so following the chain
  // from the runner either ends or comes back to this thread; a cycle that
  // does not pass through this thread was refused to its last member.
  std::thread::id t = runner.load(std::memory_order_acquire);
  while (t != std::thread::id{}) {
    if (t == me) return false;
    auto it = g.waits.find(t);
    if (it == g.waits.end()) break;
    t = it->second->load(std::memory_order_acquire);
  }
  g.waits[me] = &runner;
  return true;
}

void endWait() noexcept {
  WaitGraph& g = graph();
  std::lock_guard lock(g.m);
  g.waits.erase(std::this_thread::get_id());
}

LazyBase::~LazyBase() = default;

// Only cells made with a computation are ever computed or dropped; these
// serve the evaluated ones.
void LazyBase::compute() {}
void LazyBase::dropThunk() noexcept {}

void LazyBase::evaluate() {
  // A retrying cell runs its computation on every forcing thread until one
  // value is kept (its store keeps the first); failures pass through.
  if (retrying_) {
    if (!done()) compute();
    return;
  }
  std::unique_lock lock(m_);
  for (;;) {
    switch (state_.load(std::memory_order_relaxed)) {
      case Done:
        return;
      case Failed:
        std::rethrow_exception(error_);
      case Running: {
        if (!beginWait(runner_)) {
          lock.unlock();
          throwLazyLoop();
        }
        cv_.wait(lock);
        endWait();
        continue;
      }
      case Suspended: {
        state_.store(Running, std::memory_order_relaxed);
        runner_.store(std::this_thread::get_id(), std::memory_order_release);
        lock.unlock();
        try {
          compute();  // the value is stored before the cell is Done
          lock.lock();
          state_.store(Done, std::memory_order_release);
        } catch (...) {
          if (!lock.owns_lock()) lock.lock();
          error_ = std::current_exception();
          state_.store(Failed, std::memory_order_release);
        }
        runner_.store(std::thread::id{}, std::memory_order_release);
        cv_.notify_all();
        dropThunk();
        continue;
      }
    }
  }
}

}  // namespace platform::detail
