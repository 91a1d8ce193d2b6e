// Text/EditDistance/MonadUtilities.hpp — counted loops and left folds.
//
// Actions are plain calls in C++: they take effect when called, in statement
// order, so these work for any kind of effect the body or step performs.
//
//   std::vector<std::int64_t> log;
//   loopM_(1, 3, [&](std::int64_t i) { log.push_back(i); });          // 1, 2, 3
//   foldM([](int a, int x) { return a - x; }, 10, std::vector{1, 2, 3});   // 4
//
// Thread-safety: as safe as the body or step given to them.
#pragma once

#include <cstdint>
#include <utility>

namespace Text::EditDistance::MonadUtilities {

/// Runs `body(i)` for i = from, from + 1, ..., to, in that order; nothing when
/// from > to. The counter stops at `to` and never wraps, also when `to` is the
/// largest integer.
template <class Body>
void loopM_(std::int64_t from, std::int64_t to, Body&& body) {
  if (from > to) return;
  for (std::int64_t i = from;; ++i) {
    body(i);
    if (i == to) return;
  }
}

/// The left fold: a = step(a, x) for every element x in order, then a.
template <class Step, class Acc, class Range>
Acc foldM(Step&& step, Acc a, const Range& xs) {
  for (const auto& x : xs) a = step(std::move(a), x);
  return a;
}

/// The left fold handing its final accumulator to the continuation `k`.
template <class Step, class Acc, class Range, class K>
decltype(auto) foldMK(Step&& step, Acc a, const Range& xs, K&& k) {
  for (const auto& x : xs) a = step(std::move(a), x);
  return std::forward<K>(k)(std::move(a));
}

}  // namespace Text::EditDistance::MonadUtilities
