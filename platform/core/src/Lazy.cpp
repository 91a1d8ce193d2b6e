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

}  // namespace platform::detail
