// The work limit of one whole NFA construction.
//
// A capturing group repeated many times makes a tagged NFA whose transitions
// carry long update lists on many paths: its size, and the time to build it,
// grow with about the fourth power of the count (`(a|b*){0,80}c` would hold
// some 43 million updates). The whole-pattern construction counts the updates it
// copies into lists and stops with a clear error once they pass the limit,
// long before memory runs out. The step functions that run constructions of
// their own are not limited.
#pragma once

#include <cstdint>

namespace Text::Regex::ZOVI::detail {

/// Updates (and entries) one whole construction may copy: about a second of
/// work and some 200 MiB in an optimised build. `(a|b*){0,45}c` (an NFA of
/// 4.4 million updates) still compiles.
inline constexpr std::int64_t kMaxNfaWork = std::int64_t{1} << 23;  // 8,388,608

/// Installs the limit for the constructions run on this thread while it lives.
class NfaBudget {
 public:
  NfaBudget() noexcept;
  ~NfaBudget();
  NfaBudget(const NfaBudget&) = delete;
  NfaBudget& operator=(const NfaBudget&) = delete;

 private:
  NfaBudget* outer_;
  std::int64_t left_ = kMaxNfaWork;
  friend void spendNfaWork(std::int64_t n);
  friend std::int64_t nfaWorkLeft() noexcept;
};

/// Counts n against the limit of this thread's construction, if any; past
/// the limit raises "patternToRegex: the pattern is too large to compile ...".
void spendNfaWork(std::int64_t n);
/// What this thread's construction may still copy (0 without a limit).
std::int64_t nfaWorkLeft() noexcept;

}  // namespace Text::Regex::ZOVI::detail
