// platform/detail/Chunks.hpp — the shape shared by lazy byte strings and lazy
// texts: a sequence of non-empty strict chunks, each further chunk produced
// on demand.
//
// A value is the empty sequence, a chunk followed by a sequence, or a
// suspended computation of a sequence (a shared `Lazy` cell, run at most
// once). Cells are shared nodes, released through the platform's work list,
// so a chain of any length is freed without deep recursion.
//
// Thread-safety: values are immutable; forcing is thread-safe.
#pragma once

#include <platform/Lazy.hpp>
#include <platform/Node.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace platform::detail {

template <class S, class Self>
class Chunks {
 public:
  /// The empty sequence.
  Chunks() noexcept = default;

  /// `c` followed by `rest`; an empty `c` gives `rest` itself.
  static Self chunk(S c, Self rest) {
    if (c.null()) return rest;
    Self r;
    r.cell_ = makeRef<const Cell>(std::move(c), std::move(rest));
    return r;
  }
  /// A sequence computed by `f()` (returning Self) when first inspected.
  template <class F>
  static Self defer(F&& f) {
    Self r;
    r.cell_ = makeRef<const Cell>(Lazy<Self>::defer(std::forward<F>(f)));
    return r;
  }
  /// The strict chunks in order; empty ones are dropped.
  static Self fromChunks(const std::vector<S>& cs) {
    Self r;
    for (auto i = cs.rbegin(); i != cs.rend(); ++i) r = chunk(*i, std::move(r));
    return r;
  }

  /// Nothing at the end, else the first (non-empty) chunk and the rest.
  /// Runs suspended computations up to the first chunk only.
  std::optional<std::pair<S, Self>> unconsChunk() const {
    Ref<const Cell> c = cell_;
    while (c && c->later) {
      Ref<const Cell> next = c->later->force().cell_;
      c = std::move(next);
    }
    if (!c) return std::nullopt;
    return std::pair<S, Self>(c->head, c->tail);
  }
  /// True when no chunk is left (runs suspended computations up to the first chunk).
  bool null() const { return !unconsChunk(); }
  /// Every chunk, in order (runs the whole sequence).
  std::vector<S> toChunks() const {
    std::vector<S> out;
    Self cur = self();
    while (auto u = cur.unconsChunk()) {
      out.push_back(std::move(u->first));
      cur = std::move(u->second);
    }
    return out;
  }

 protected:
  const Self& self() const { return static_cast<const Self&>(*this); }

 private:
  struct Cell : Node {
    Cell(S h, Self t) : head(std::move(h)), tail(std::move(t)) {}
    explicit Cell(Lazy<Self> l) : later(std::move(l)) {}
    S head;
    Self tail;
    std::optional<Lazy<Self>> later;
  };
  Ref<const Cell> cell_;
};

}  // namespace platform::detail
