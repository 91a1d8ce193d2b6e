// Data/HashMap/Internal/List.hpp — order-insensitive comparisons of two
// lists, as the map applies them to the records of two collision nodes.
//
//   namespace HL = Data::HashMap::Internal::List;
//   std::vector<int> a{1, 2, 3}, b{3, 1, 2};
//   HL::isPermutationBy([](int x, int y) { return x == y; }, a, b);   // true
//   HL::deleteBy([](int x, int y) { return x == y; }, 2, a);           // {1, 3}
//   HL::unorderedCompare([](int x, int y) { return platform::compare(x, y); }, a, b);  // EQ
//
// The relation or comparison always gets an element of the first list as
// its first argument (for `deleteBy`, the probe). `unorderedCompare` counts
// each element's rank key once (one call of c per pair of elements), so two
// lists of n elements cost n² calls, never n² log n.
//
// Thread-safety: pure functions.
#pragma once

#include <platform/Values.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Data::HashMap::Internal::List {

/// The list without its first element y with eq(x, y); absent when none.
template <class Eq, class X, class T>
std::optional<std::vector<T>> deleteBy(Eq&& eq, const X& x, const std::vector<T>& ys) {
  for (std::size_t i = 0; i < ys.size(); ++i)
    if (eq(x, ys[i])) {
      std::vector<T> out;
      out.reserve(ys.size() - 1);
      out.insert(out.end(), ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(i));
      out.insert(out.end(), ys.begin() + static_cast<std::ptrdiff_t>(i) + 1, ys.end());
      return out;
    }
  return std::nullopt;
}

/// Whether the two sequences pair off under f: heads that relate are paired;
/// otherwise x (the head of xs) pairs with the first later y' of ys with
/// f(x, y') and the head y with the first later x' of xs with f(x', y).
template <class F, class A, class B>
bool isPermutationBySpan(F&& f, std::span<const A> xs, std::span<const B> ys) {
  std::vector<const A*> px(xs.size());
  std::vector<const B*> py(ys.size());
  for (std::size_t i = 0; i < xs.size(); ++i) px[i] = &xs[i];
  for (std::size_t i = 0; i < ys.size(); ++i) py[i] = &ys[i];
  std::size_t i = 0;
  for (;;) {
    const bool endX = i >= px.size(), endY = i >= py.size();
    if (endX || endY) return endX && endY;
    const A& x = *px[i];
    const B& y = *py[i];
    if (f(x, y)) {
      ++i;
      continue;
    }
    std::size_t jx = i + 1;
    while (jx < px.size() && !f(*px[jx], y)) ++jx;
    if (jx == px.size()) return false;
    std::size_t jy = i + 1;
    while (jy < py.size() && !f(x, *py[jy])) ++jy;
    if (jy == py.size()) return false;
    px.erase(px.begin() + static_cast<std::ptrdiff_t>(jx));
    py.erase(py.begin() + static_cast<std::ptrdiff_t>(jy));
    ++i;
  }
}

template <class F, class A, class B>
bool isPermutationBy(F&& f, const std::vector<A>& xs, const std::vector<B>& ys) {
  return isPermutationBySpan(f, std::span<const A>(xs), std::span<const B>(ys));
}

/// Both sequences sorted stably by rank key (how many elements of the other
/// sequence an element exceeds, then minus how many exceed it), then
/// compared element by element with c; a sequence that ends first is less.
template <class C, class A, class B>
platform::Ordering unorderedCompareSpan(C&& c, std::span<const A> as, std::span<const B> bs) {
  using platform::Ordering;
  struct Rank {
    std::int64_t above = 0, below = 0;
    bool operator<(const Rank& o) const noexcept {
      return above != o.above ? above < o.above : -below < -o.below;
    }
  };
  std::vector<Rank> ra(as.size()), rb(bs.size());
  for (std::size_t i = 0; i < as.size(); ++i)
    for (std::size_t j = 0; j < bs.size(); ++j) {
      Ordering o = c(as[i], bs[j]);
      if (o == Ordering::GT) {
        ++ra[i].above;
        ++rb[j].below;
      } else if (o == Ordering::LT) {
        ++ra[i].below;
        ++rb[j].above;
      }
    }
  std::vector<std::size_t> oa(as.size()), ob(bs.size());
  for (std::size_t i = 0; i < oa.size(); ++i) oa[i] = i;
  for (std::size_t j = 0; j < ob.size(); ++j) ob[j] = j;
  std::stable_sort(ob.begin(), ob.end(), [&](std::size_t x, std::size_t y) { return rb[x] < rb[y]; });
  std::stable_sort(oa.begin(), oa.end(), [&](std::size_t x, std::size_t y) { return ra[x] < ra[y]; });
  for (std::size_t k = 0;; ++k) {
    const bool endA = k >= oa.size(), endB = k >= ob.size();
    if (endA && endB) return Ordering::EQ;
    if (endA) return Ordering::LT;
    if (endB) return Ordering::GT;
    Ordering o = c(as[oa[k]], bs[ob[k]]);
    if (o != Ordering::EQ) return o;
  }
}

template <class C, class A, class B>
platform::Ordering unorderedCompare(C&& c, const std::vector<A>& as, const std::vector<B>& bs) {
  return unorderedCompareSpan(c, std::span<const A>(as), std::span<const B>(bs));
}

}  // namespace Data::HashMap::Internal::List
