// A table keyed by the address of a shared tree node, open-addressed in one
// array: the memo of a walk that meets repeated subtrees, without a
// separately allocated entry per node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Text::Regex::ZOVI::detail {

template <class K, class V>
class AddressTable {
 public:
  /// The value kept for k, or null.
  const V* find(const K* k) const noexcept {
    const auto& slot = slots_[slotOf(k)];
    return slot.first == k ? &slot.second : nullptr;
  }
  bool has(const K* k) const noexcept { return find(k) != nullptr; }
  /// The value kept for k, which must be there.
  const V& at(const K* k) const noexcept { return slots_[slotOf(k)].second; }
  /// Keeps v for k (replacing what k had).
  void put(const K* k, V v) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    auto& slot = slots_[slotOf(k)];
    if (slot.first != k) ++count_;
    slot = {k, std::move(v)};
  }
  std::size_t size() const noexcept { return count_; }

 private:
  using Slot = std::pair<const K*, V>;
  std::size_t slotOf(const K* k) const noexcept {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(k) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
    while (slots_[i].first && slots_[i].first != k) i = (i + 1) & mask;
    return i;
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (auto& e : old)
      if (e.first) slots_[slotOf(e.first)] = std::move(e);
  }
  std::vector<Slot> slots_ = std::vector<Slot>(16);  // a power of two, at most half full
  std::size_t count_ = 0;
};

}  // namespace Text::Regex::ZOVI::detail
