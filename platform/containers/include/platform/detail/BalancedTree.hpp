// platform/detail/BalancedTree.hpp — the weight-balanced binary tree behind
// Map, Set and Seq.
//
// Every node records the size of its subtree. A tree is balanced when
// neither side of any node holds more than kDelta times the other (counting
// an empty side as 1 when the other is a single node); kRatio picks single
// or double rotations. Height stays O(log n), so the algorithms recurse.
// The primitives know nothing of keys: Map orders its elements by key, Seq
// by position, both through `link` (join with a middle element) and `merge`
// (join without one), which rebalance trees of any sizes.
#pragma once

#include <platform/Node.hpp>

#include <compare>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace platform::detail::wb {

inline constexpr std::size_t kDelta = 3;
inline constexpr std::size_t kRatio = 2;

template <class E>
struct BNode;
template <class E>
using Tree = Ref<const BNode<E>>;

template <class E>
struct BNode final : Node {
  template <class X>
  BNode(std::size_t n, X&& e, Tree<E> l, Tree<E> r)
      : size(n), elem(std::forward<X>(e)), left(std::move(l)), right(std::move(r)) {}
  std::size_t size;
  E elem;
  Tree<E> left, right;
};

template <class E>
std::size_t size(const Tree<E>& t) noexcept {
  return t ? t->size : 0;
}
template <class E, class X>
Tree<E> node(X&& e, Tree<E> l, Tree<E> r) {
  std::size_t n = size(l) + size(r) + 1;
  return Tree<E>(new BNode<E>(n, std::forward<X>(e), std::move(l), std::move(r)));
}
template <class E, class X>
Tree<E> single(X&& e) {
  return node<E>(std::forward<X>(e), Tree<E>(), Tree<E>());
}

/// A node over l and r, restored to balance by at most a double rotation;
/// for sides that were balanced before one of them changed by one element.
template <class E>
Tree<E> balance(const E& e, Tree<E> l, Tree<E> r) {
  std::size_t sl = size(l), sr = size(r);
  if (sl + sr <= 1) return node<E>(e, std::move(l), std::move(r));
  if (sr > kDelta * sl) {
    const BNode<E>& x = *r;
    if (size(x.left) < kRatio * size(x.right))
      return node<E>(x.elem, node<E>(e, std::move(l), x.left), x.right);
    const BNode<E>& y = *x.left;
    return node<E>(y.elem, node<E>(e, std::move(l), y.left), node<E>(x.elem, y.right, x.right));
  }
  if (sl > kDelta * sr) {
    const BNode<E>& x = *l;
    if (size(x.right) < kRatio * size(x.left))
      return node<E>(x.elem, x.left, node<E>(e, x.right, std::move(r)));
    const BNode<E>& y = *x.right;
    return node<E>(y.elem, node<E>(x.elem, x.left, y.left), node<E>(e, y.right, std::move(r)));
  }
  return node<E>(e, std::move(l), std::move(r));
}

template <class E>
Tree<E> insertMax(const E& e, const Tree<E>& t) {
  if (!t) return single<E>(e);
  return balance<E>(t->elem, t->left, insertMax(e, t->right));
}
template <class E>
Tree<E> insertMin(const E& e, const Tree<E>& t) {
  if (!t) return single<E>(e);
  return balance<E>(t->elem, insertMin(e, t->left), t->right);
}

/// l, e, r in this order, for any sizes of l and r.
template <class E>
Tree<E> link(const E& e, const Tree<E>& l, const Tree<E>& r) {
  if (!l) return insertMin(e, r);
  if (!r) return insertMax(e, l);
  if (kDelta * l->size < r->size) return balance<E>(r->elem, link(e, l, r->left), r->right);
  if (kDelta * r->size < l->size) return balance<E>(l->elem, l->left, link(e, l->right, r));
  return node<E>(e, l, r);
}

template <class E>
const E& minElem(const BNode<E>* t) noexcept {
  while (t->left) t = t->left.get();
  return t->elem;
}
template <class E>
const E& maxElem(const BNode<E>* t) noexcept {
  while (t->right) t = t->right.get();
  return t->elem;
}
/// The non-empty tree without its first (or last) element.
template <class E>
Tree<E> deleteMin(const Tree<E>& t) {
  if (!t->left) return t->right;
  return balance<E>(t->elem, deleteMin(t->left), t->right);
}
template <class E>
Tree<E> deleteMax(const Tree<E>& t) {
  if (!t->right) return t->left;
  return balance<E>(t->elem, t->left, deleteMax(t->right));
}

/// l then r, for sides that were balanced against each other.
template <class E>
Tree<E> glue(const Tree<E>& l, const Tree<E>& r) {
  if (!l) return r;
  if (!r) return l;
  if (l->size > r->size) return balance<E>(maxElem(l.get()), deleteMax(l), r);
  return balance<E>(minElem(r.get()), l, deleteMin(r));
}
/// l then r, for any sizes.
template <class E>
Tree<E> merge(const Tree<E>& l, const Tree<E>& r) {
  if (!l) return r;
  if (!r) return l;
  if (kDelta * l->size < r->size) return balance<E>(r->elem, merge(l, r->left), r->right);
  if (kDelta * r->size < l->size) return balance<E>(l->elem, l->left, merge(l->right, r));
  return glue(l, r);
}

/// The first i elements and the rest.
template <class E>
std::pair<Tree<E>, Tree<E>> splitAt(const Tree<E>& t, std::size_t i) {
  if (!t) return {};
  if (i == 0) return {Tree<E>(), t};
  if (i >= t->size) return {t, Tree<E>()};
  std::size_t sl = size(t->left);
  if (i <= sl) {
    auto [a, b] = splitAt(t->left, i);
    return {std::move(a), link(t->elem, b, t->right)};
  }
  auto [a, b] = splitAt(t->right, i - sl - 1);
  return {link(t->elem, t->left, a), std::move(b)};
}

/// The element at position i (< size).
template <class E>
const E& index(const BNode<E>* t, std::size_t i) noexcept {
  for (;;) {
    std::size_t sl = t->left ? t->left->size : 0;
    if (i < sl) {
      t = t->left.get();
    } else if (i == sl) {
      return t->elem;
    } else {
      i -= sl + 1;
      t = t->right.get();
    }
  }
}

/// The same shape with f(element) as every element.
template <class B, class E, class F>
Tree<B> mapTree(const Tree<E>& t, F& f) {
  if (!t) return {};
  Tree<B> l = mapTree<B>(t->left, f);
  B e = f(t->elem);
  return Tree<B>(new BNode<B>(t->size, std::move(e), std::move(l), mapTree<B>(t->right, f)));
}

/// In-order walk, ascending or descending.
template <class E, class F>
void walk(const BNode<E>* t, bool descending, F& f) {
  while (t) {
    walk(descending ? t->right.get() : t->left.get(), descending, f);
    f(t->elem);
    t = descending ? t->left.get() : t->right.get();
  }
}

/// In-order iteration with an explicit stack.
template <class E>
class Cursor {
 public:
  Cursor() = default;
  explicit Cursor(const BNode<E>* t) { descend(t); }
  const BNode<E>* get() const noexcept { return stack_.empty() ? nullptr : stack_.back(); }
  void next() {
    const BNode<E>* t = stack_.back();
    stack_.pop_back();
    descend(t->right.get());
  }

 private:
  void descend(const BNode<E>* t) {
    for (; t; t = t->left.get()) stack_.push_back(t);
  }
  std::vector<const BNode<E>*> stack_;
};

/// Ascending iterator over the elements.
template <class E>
class Iterator {
 public:
  using value_type = E;
  using difference_type = std::ptrdiff_t;
  using iterator_category = std::input_iterator_tag;
  using pointer = const E*;
  using reference = const E&;
  Iterator() = default;
  explicit Iterator(const BNode<E>* t) : c_(t) {}
  const E& operator*() const noexcept { return c_.get()->elem; }
  const E* operator->() const noexcept { return &c_.get()->elem; }
  Iterator& operator++() {
    c_.next();
    return *this;
  }
  void operator++(int) { c_.next(); }
  friend bool operator==(const Iterator& a, const Iterator& b) noexcept { return a.c_.get() == b.c_.get(); }

 private:
  Cursor<E> c_;
};

/// Three-way comparison through <=> where there is one, else through <.
template <class T>
auto compare3(const T& a, const T& b) {
  if constexpr (std::three_way_comparable<T>) {
    return a <=> b;
  } else {
    return a < b ? std::weak_ordering::less : b < a ? std::weak_ordering::greater : std::weak_ordering::equivalent;
  }
}
template <class T>
using Compare3 = decltype(compare3(std::declval<const T&>(), std::declval<const T&>()));

/// Lexicographic three-way comparison of two ascending sequences.
template <class R, class It, class Cmp>
R lexicographic(It i, It iend, It j, It jend, Cmp cmp) {
  for (; i != iend && j != jend; ++i, ++j) {
    R c = cmp(*i, *j);
    if (c != 0) return c;
  }
  if (i != iend) return R(std::strong_ordering::greater);
  if (j != jend) return R(std::strong_ordering::less);
  return R(std::strong_ordering::equal);
}

}  // namespace platform::detail::wb
