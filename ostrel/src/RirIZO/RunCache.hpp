// The records an engine keeps with a compiled expression between calls: its
// memo tables (steps worked out on first need, which depend on the DFA
// states alone) and its scratch, so that a call on a short input neither
// builds tables again nor asks for memory once the expression is warm.
//
// Each kind of record has a few slots in the expression's `RunCaches`. A
// call takes a record out of a slot (an atomic exchange) for the whole of
// its run, so a record is never used by two runs at once, and hands it back
// when the run ends; with every slot empty (the first calls, or more runs at
// once than slots) it makes a fresh record, and one handed back to full
// slots is let go. No lock is taken.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Text::Regex::ZOVI::Common::detail {

/// A record an engine keeps between calls.
struct RunMemo {
  virtual ~RunMemo() = default;
};

/// The kinds of record, one set of slots each.
enum class MemoKind : std::size_t { Capture, Plain, Test, Count };

struct RunCaches {
  static constexpr std::size_t kSlots = 4;
  RunCaches() = default;
  RunCaches(const RunCaches&) = delete;
  RunCaches& operator=(const RunCaches&) = delete;
  ~RunCaches() {
    for (auto& kind : slots)
      for (auto& s : kind) delete s.load(std::memory_order_relaxed);
  }
  /// A record of kind k left by an earlier run, or null.
  std::unique_ptr<RunMemo> take(MemoKind k) noexcept {
    for (auto& s : slots[static_cast<std::size_t>(k)])
      if (s.load(std::memory_order_relaxed))
        if (RunMemo* m = s.exchange(nullptr, std::memory_order_acquire)) return std::unique_ptr<RunMemo>(m);
    return nullptr;
  }
  /// Keeps `m` for a later run, or lets it go when every slot is full.
  void give(MemoKind k, std::unique_ptr<RunMemo> m) noexcept {
    for (auto& s : slots[static_cast<std::size_t>(k)]) {
      RunMemo* expected = nullptr;
      if (s.compare_exchange_strong(expected, m.get(), std::memory_order_release, std::memory_order_relaxed)) {
        m.release();
        return;
      }
    }
  }
  std::array<std::array<std::atomic<RunMemo*>, kSlots>, static_cast<std::size_t>(MemoKind::Count)> slots{};
  /// What the first match with groups learns over its first calls: how
  /// many walked the front alone, how many of them did without the general
  /// walk, and whether the front is no longer walked alone (relaxed: a
  /// stale count costs time only).
  std::atomic<std::uint32_t> frontTries{0}, frontUseful{0};
  std::atomic<bool> frontOff{false};
};

/// A record of type M (a RunMemo) borrowed from `r` for one run: one left
/// by an earlier run when `fits` says it was made for this expression, else
/// a fresh one made by `make`; handed back when the borrow ends, which must
/// be before `r` goes (a run borrows through the Regex it reads, alive
/// for the whole run).
template <class M>
class Borrowed {
 public:
  template <class Fits, class Make>
  Borrowed(const Regex& r, MemoKind k, Fits&& fits, Make&& make) : caches_(r.regex_runs.get()), kind_(k) {
    if (caches_)
      if (std::unique_ptr<RunMemo> m = caches_->take(k)) {
        auto* mine = static_cast<M*>(m.get());
        if (fits(*mine)) {
          m.release();
          memo_.reset(mine);
        }
      }
    if (!memo_) memo_ = make();
  }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
  ~Borrowed() {
    if (caches_ && memo_) caches_->give(kind_, std::move(memo_));
  }
  M& operator*() const noexcept { return *memo_; }
  M* operator->() const noexcept { return memo_.get(); }

 private:
  RunCaches* caches_;  // r's, alive while r is
  MemoKind kind_;
  std::unique_ptr<M> memo_;
};

}  // namespace Text::Regex::ZOVI::Common::detail
