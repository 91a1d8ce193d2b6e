// platform/Tree.hpp — the rose tree: a label and a forest of subtrees, with
// Functor, Applicative, Monad (with its loop), Foldable, Foldable1,
// Traversable, equality, order, the text form and deep evaluation.
//
//   using T = platform::Tree<int>;
//   T t = T::node(1, {T::node(2, {}), T::node(3, {T::node(4, {})})});
//   platform::toList(t);                                   // 1 2 3 4: the labels in pre-order
//   platform::fmap([](int x) { return x * 10; }, t);      // the same shape
//   platform::show(T::node(1, {}));                        // "Node {rootLabel = 1, subForest = []}"
//
// A tree is a one-pointer handle to an immutable shared node; copies share
// it. Every walk (map, bind, fold, traverse, compare, print, free) runs with
// a work list of its own, so a tree a million levels deep costs heap, never
// stack. `bind(t, k)` replaces each label x by k(x), whose subtrees come
// before the bound subtrees of x; folds and traversals visit labels in
// pre-order (a label before its subtrees, subtrees in order).
//
// Thread-safety: trees are immutable; any number of threads may read one.
#pragma once

#include <platform/Foldable1.hpp>
#include <platform/Lifted.hpp>
#include <platform/Node.hpp>
#include <platform/Show.hpp>

#include <compare>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

template <class A>
class Tree;

namespace detail {
template <class A>
struct TreeNode : Node {
  TreeNode(A l, std::vector<Tree<A>> f) : label(std::move(l)), forest(std::move(f)) {}
  A label;
  std::vector<Tree<A>> forest;
};
}  // namespace detail

template <class A>
class Tree {
 public:
  static Tree node(A label, std::vector<Tree> forest) {
    Tree t;
    t.n_ = makeRef<const detail::TreeNode<A>>(std::move(label), std::move(forest));
    return t;
  }
  const A& rootLabel() const noexcept { return n_->label; }
  const std::vector<Tree>& subForest() const noexcept { return n_->forest; }
  const detail::TreeNode<A>* get() const noexcept { return n_.get(); }

 private:
  Tree() = default;
  Ref<const detail::TreeNode<A>> n_;
};

struct TreeF {
  template <class A>
  using ap = Tree<A>;
};
template <class A>
struct TyConOf<Tree<A>> {
  using type = TreeF;
  using arg = A;
};

namespace detail {
/// Builds a tree bottom-up: visit(node) gives the new label, children are
/// built first; a work list instead of recursion.
template <class B, class A, class Label>
Tree<B> rebuildTree(const Tree<A>& t, Label&& label) {
  struct Frame {
    const TreeNode<A>* node;
    std::size_t next;
    std::vector<Tree<B>> kids;
  };
  std::vector<Frame> stack;
  stack.push_back({t.get(), 0, {}});
  stack.back().kids.reserve(t.subForest().size());
  for (;;) {
    Frame& f = stack.back();
    if (f.next < f.node->forest.size()) {
      const TreeNode<A>* c = f.node->forest[f.next++].get();
      stack.push_back({c, 0, {}});
      stack.back().kids.reserve(c->forest.size());
      continue;
    }
    Tree<B> built = Tree<B>::node(label(f.node->label), std::move(f.kids));
    stack.pop_back();
    if (stack.empty()) return built;
    stack.back().kids.push_back(std::move(built));
  }
}
/// The labels in pre-order.
template <class A>
std::vector<A> preorder(const Tree<A>& t) {
  std::vector<A> out;
  std::vector<const TreeNode<A>*> todo{t.get()};
  while (!todo.empty()) {
    const TreeNode<A>* n = todo.back();
    todo.pop_back();
    out.push_back(n->label);
    for (std::size_t i = n->forest.size(); i-- > 0;) todo.push_back(n->forest[i].get());
  }
  return out;
}
/// The shape of t with the labels taken from xs in pre-order.
template <class B, class A>
Tree<B> refill(const Tree<A>& t, const std::vector<B>& xs) {
  std::size_t nextPre = 0;
  // Pre-order numbers are handed out as nodes are first entered, which the
  // bottom-up rebuild does in pre-order too.
  struct Frame {
    const TreeNode<A>* node;
    std::size_t next;
    std::size_t pre;
    std::vector<Tree<B>> kids;
  };
  std::vector<Frame> stack;
  stack.push_back({t.get(), 0, nextPre++, {}});
  for (;;) {
    Frame& f = stack.back();
    if (f.next < f.node->forest.size()) {
      const TreeNode<A>* c = f.node->forest[f.next++].get();
      stack.push_back({c, 0, nextPre++, {}});
      continue;
    }
    Tree<B> built = Tree<B>::node(xs[f.pre], std::move(f.kids));
    stack.pop_back();
    if (stack.empty()) return built;
    stack.back().kids.push_back(std::move(built));
  }
}

/// The monad's bind and loop: each node's own result (head) is k(label),
/// or, in the loop, the tree the loop gives for a `Left` label; its
/// subtrees come first, then the node's bound subtrees. One work list.
template <class B, class A, class Head>
Tree<B> bindTree(const Tree<A>& t, Head&& head) {
  struct Frame {
    Tree<A> tree;  // keeps the node alive (the loop's step results are temporaries)
    std::size_t next;
    std::optional<Tree<B>> top;
    std::vector<Tree<B>> kids;
    bool forTop;  // this frame's result is its parent's head, not a kid
  };
  std::vector<Frame> stack;
  stack.push_back({t, 0, std::nullopt, {}, false});
  for (;;) {
    Frame& f = stack.back();
    const TreeNode<A>* n = f.tree.get();
    if (!f.top) {
      // head(label) gives either a finished tree or a new tree to bind first.
      auto h = head(n->label);
      if (h.isRight()) {
        f.top = std::move(h.right());
      } else {
        Tree<A> sub = std::move(h.left());
        stack.push_back({std::move(sub), 0, std::nullopt, {}, true});
      }
      continue;
    }
    if (f.next < n->forest.size()) {
      Tree<A> c = n->forest[f.next++];
      stack.push_back({std::move(c), 0, std::nullopt, {}, false});
      continue;
    }
    std::vector<Tree<B>> forest = f.top->subForest();
    forest.insert(forest.end(), std::make_move_iterator(f.kids.begin()), std::make_move_iterator(f.kids.end()));
    Tree<B> built = Tree<B>::node(f.top->rootLabel(), std::move(forest));
    const bool forTop = f.forTop;
    stack.pop_back();
    if (stack.empty()) return built;
    if (forTop)
      stack.back().top = std::move(built);
    else
      stack.back().kids.push_back(std::move(built));
  }
}
}  // namespace detail

template <>
struct Functor<TreeF> : FunctorDefaults<TreeF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Tree<A>& t) {
    return detail::rebuildTree<detail::Res<Fn, A>>(t, f);
  }
};
template <>
struct Monad<TreeF> : MonadDefaults<TreeF> {
  template <class A, class K>
  static auto bind(const Tree<A>& m, K&& k) {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    using B = ArgOf<R>;
    return detail::bindTree<B>(m, [&k](const A& a) { return Either<Tree<A>, R>(Right(k(a))); });
  }
  /// step on the seed; each `Left` label is replaced by the loop's tree
  /// from its value, each `Right` label b by a leaf b.
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;  // Tree<Step<A, B>>
    using S = ArgOf<R>;
    using B = std::decay_t<decltype(std::declval<S&>().right())>;
    return detail::bindTree<B>(step(a), [&step](const S& s) {
      if (s.isLeft()) return Either<R, Tree<B>>(Left(step(s.left())));
      return Either<R, Tree<B>>(Right(Tree<B>::node(s.right(), {})));
    });
  }
};
/// liftA2 f x y: bind x (\a -> fmap (f a) y).
template <>
struct Applicative<TreeF> : ApplicativeDefaults<TreeF> {
  template <class A>
  static Tree<A> pure(A a) {
    return Tree<A>::node(std::move(a), {});
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Tree<A>& x, const Tree<C>& y) {
    return Monad<TreeF>::bind(x, [&f, &y](const A& a) {
      return Functor<TreeF>::fmap([&f, &a](const C& c) { return f(a, c); }, y);
    });
  }
};
template <>
struct Foldable<TreeF> : FoldableDefaults<TreeF> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Tree<A>& t) {
    return Foldable<ListF>::foldr(f, std::move(z), detail::preorder(t));
  }
  template <class Fn, class B, class A>
  static B foldl(Fn&& f, B z, const Tree<A>& t) {
    return Foldable<ListF>::foldl(f, std::move(z), detail::preorder(t));
  }
  template <class A>
  static std::vector<A> toList(const Tree<A>& t) {
    return detail::preorder(t);
  }
};
template <>
struct Foldable1<TreeF> : Foldable1Defaults<TreeF> {};
template <>
struct Traversable<TreeF> : TraversableDefaults<TreeF> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Tree<A>& t) {
    using B = detail::ResArg<Fn, A>;
    return Functor<G>::fmap([t](const std::vector<B>& xs) { return detail::refill(t, xs); },
                            detail::traverseVector<G, B>(std::forward<Fn>(f), detail::preorder(t)));
  }
};

/// Labels, then subtrees in order; a work list of node pairs.
template <class A>
bool operator==(const Tree<A>& x, const Tree<A>& y) {
  std::vector<std::pair<const detail::TreeNode<A>*, const detail::TreeNode<A>*>> todo{{x.get(), y.get()}};
  while (!todo.empty()) {
    auto [a, b] = todo.back();
    todo.pop_back();
    if (a == b) continue;
    if (!(a->label == b->label) || a->forest.size() != b->forest.size()) return false;
    for (std::size_t i = a->forest.size(); i-- > 0;) todo.emplace_back(a->forest[i].get(), b->forest[i].get());
  }
  return true;
}
/// The derived order: the labels first, then the forests as lists.
template <class A>
std::weak_ordering operator<=>(const Tree<A>& x, const Tree<A>& y) {
  struct Frame {
    const std::vector<Tree<A>>* xs;
    const std::vector<Tree<A>>* ys;
    std::size_t i;
  };
  if (auto c = std::compare_weak_order_fallback(x.rootLabel(), y.rootLabel()); c != 0) return c;
  std::vector<Frame> stack{{&x.subForest(), &y.subForest(), 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.i == f.xs->size() || f.i == f.ys->size()) {
      if (f.xs->size() != f.ys->size()) return f.i == f.xs->size() ? std::weak_ordering::less : std::weak_ordering::greater;
      stack.pop_back();
      continue;
    }
    const Tree<A>& a = (*f.xs)[f.i];
    const Tree<A>& b = (*f.ys)[f.i];
    ++f.i;
    if (auto c = std::compare_weak_order_fallback(a.rootLabel(), b.rootLabel()); c != 0) return c;
    stack.push_back({&a.subForest(), &b.subForest(), 0});
  }
  return std::weak_ordering::equivalent;
}

/// "Node {rootLabel = x, subForest = [...]}", labels at precedence 0.
template <class A>
  requires Showable<A>
struct Show<Tree<A>> {
  static void showsPrec(std::string& out, int d, const Tree<A>& t) {
    struct Frame {
      const detail::TreeNode<A>* node;
      std::size_t next;
    };
    const bool paren = d >= 11;
    if (paren) out += '(';
    std::vector<Frame> stack{{t.get(), 0}};
    out += "Node {rootLabel = ";
    platform::showsPrec(out, 0, t.rootLabel());
    out += ", subForest = [";
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next == f.node->forest.size()) {
        out += "]}";
        stack.pop_back();
        continue;
      }
      if (f.next > 0) out += ',';
      const detail::TreeNode<A>* c = f.node->forest[f.next++].get();
      out += "Node {rootLabel = ";
      platform::showsPrec(out, 0, c->label);
      out += ", subForest = [";
      stack.push_back({c, 0});
    }
    if (paren) out += ')';
  }
};

/// Every label, in pre-order, on a work list.
template <>
struct NFData1<TreeF> {
  template <class Fn, class A>
  static Unit liftRnf(Fn&& f, const Tree<A>& t) {
    std::vector<const detail::TreeNode<A>*> todo{t.get()};
    while (!todo.empty()) {
      const detail::TreeNode<A>* n = todo.back();
      todo.pop_back();
      f(n->label);
      for (std::size_t i = n->forest.size(); i-- > 0;) todo.push_back(n->forest[i].get());
    }
    return unit;
  }
};
template <class A>
struct NFData<Tree<A>> : detail::NFDataVia1<Tree<A>> {};

}  // namespace platform
