// platform/Seq.hpp — a persistent sequence.
//
// `Seq<T>` is a finite sequence held as a weight-balanced tree ordered by
// position: appending at either end, the left and right views, splitting
// (take, drop, splitAt), concatenation and indexing each cost O(log n);
// length is O(1). Every operation returns a new sequence and shares the
// untouched part of its argument. Operations live in namespace `platform::seq`:
//
//   using namespace platform;
//   Seq<int> s = seq::snoc(seq::fromList({1, 2}), 3);   // the served language's |>
//   auto v = seq::viewl(s);                               // (1, fromList [2,3])
//   show(seq::drop(1, s));                                // "fromList [2,3]"
//
// Equality and ordering are lexicographic over the elements, as for lists.
// Thread-safety: sequences are immutable; concurrent use of one is safe.
#pragma once

#include <platform/Read.hpp>
#include <platform/Show.hpp>
#include <platform/detail/BalancedTree.hpp>

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

template <class T>
class Seq {
 public:
  using Tree = detail::wb::Tree<T>;
  using iterator = detail::wb::Iterator<T>;

  Seq() noexcept = default;
  explicit Seq(Tree root) noexcept : root_(std::move(root)) {}
  const Tree& root() const noexcept { return root_; }
  bool empty() const noexcept { return !root_; }
  iterator begin() const { return iterator(root_.get()); }
  iterator end() const { return iterator(); }

  friend bool operator==(const Seq& a, const Seq& b)
    requires std::equality_comparable<T>
  {
    if (detail::wb::size(a.root_) != detail::wb::size(b.root_)) return false;
    for (iterator i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (!(*i == *j)) return false;
    return true;
  }
  friend auto operator<=>(const Seq& a, const Seq& b)
    requires requires(const T& x) { x < x; }
  {
    using R = std::common_comparison_category_t<std::strong_ordering, detail::wb::Compare3<T>>;
    return detail::wb::lexicographic<R>(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const T& x, const T& y) -> R { return detail::wb::compare3(x, y); });
  }

 private:
  Tree root_;
};

namespace seq {

namespace wb = detail::wb;

template <class T>
Seq<T> empty() {
  return {};
}
template <class T>
Seq<T> singleton(const T& x) {
  return Seq<T>(wb::single<T>(x));
}
template <class T>
bool null(const Seq<T>& s) noexcept {
  return s.empty();
}
template <class T>
std::size_t length(const Seq<T>& s) noexcept {
  return wb::size(s.root());
}
/// `|>`: x appended at the end.
template <class T>
Seq<T> snoc(const Seq<T>& s, const T& x) {
  return Seq<T>(wb::insertMax(x, s.root()));
}
/// `<|`: x put in front.
template <class T>
Seq<T> cons(const T& x, const Seq<T>& s) {
  return Seq<T>(wb::insertMin(x, s.root()));
}
/// `><`: concatenation.
template <class T>
Seq<T> append(const Seq<T>& a, const Seq<T>& b) {
  return Seq<T>(wb::merge(a.root(), b.root()));
}
/// The left view: the first element and the rest, or nullopt when empty.
template <class T>
std::optional<std::pair<T, Seq<T>>> viewl(const Seq<T>& s) {
  if (s.empty()) return std::nullopt;
  return std::pair<T, Seq<T>>(wb::minElem(s.root().get()), Seq<T>(wb::deleteMin(s.root())));
}
template <class T>
std::optional<std::pair<T, Seq<T>>> uncons(const Seq<T>& s) {
  return viewl(s);
}
/// The right view: the elements before the last, and the last.
template <class T>
std::optional<std::pair<Seq<T>, T>> viewr(const Seq<T>& s) {
  if (s.empty()) return std::nullopt;
  return std::pair<Seq<T>, T>(Seq<T>(wb::deleteMax(s.root())), wb::maxElem(s.root().get()));
}
/// The first n elements (all of them when n >= length, none when n <= 0).
template <class T>
Seq<T> take(std::int64_t n, const Seq<T>& s) {
  if (n <= 0) return {};
  return Seq<T>(wb::splitAt(s.root(), static_cast<std::size_t>(n)).first);
}
/// All but the first n elements.
template <class T>
Seq<T> drop(std::int64_t n, const Seq<T>& s) {
  if (n <= 0) return s;
  return Seq<T>(wb::splitAt(s.root(), static_cast<std::size_t>(n)).second);
}
template <class T>
std::pair<Seq<T>, Seq<T>> splitAt(std::int64_t n, const Seq<T>& s) {
  if (n <= 0) return {Seq<T>(), s};
  auto [a, b] = wb::splitAt(s.root(), static_cast<std::size_t>(n));
  return {Seq<T>(std::move(a)), Seq<T>(std::move(b))};
}
/// The element at position i, or nullopt outside 0 .. length - 1.
template <class T>
std::optional<T> lookup(std::int64_t i, const Seq<T>& s) {
  if (i < 0 || static_cast<std::size_t>(i) >= length(s)) return std::nullopt;
  return wb::index(s.root().get(), static_cast<std::size_t>(i));
}
template <class T>
std::vector<T> toList(const Seq<T>& s) {
  return std::vector<T>(s.begin(), s.end());
}
/// Built in O(n) as a perfectly balanced tree.
template <class T>
Seq<T> fromList(const std::vector<T>& xs) {
  struct Build {
    const std::vector<T>& xs;
    wb::Tree<T> operator()(std::size_t lo, std::size_t hi) const {
      if (lo == hi) return {};
      std::size_t mid = lo + (hi - lo) / 2;
      wb::Tree<T> l = (*this)(lo, mid);
      return wb::node<T>(xs[mid], std::move(l), (*this)(mid + 1, hi));
    }
  };
  return Seq<T>(Build{xs}(0, xs.size()));
}
template <class T>
Seq<T> fromList(std::initializer_list<T> xs) {
  return fromList(std::vector<T>(xs));
}
/// The suffixes of s, longest first: s itself, then s without its first
/// element, ..., down to the empty sequence (length(s) + 1 of them).
template <class T>
Seq<Seq<T>> tails(const Seq<T>& s) {
  std::vector<Seq<T>> out;
  out.reserve(length(s) + 1);
  out.push_back(s);
  for (Seq<T> rest = s; !rest.empty();) {
    rest = Seq<T>(wb::deleteMin(rest.root()));
    out.push_back(rest);
  }
  return fromList(out);
}
template <class F, class T>
auto map(F&& f, const Seq<T>& s) {
  using B = std::decay_t<std::invoke_result_t<F&, const T&>>;
  return Seq<B>(wb::mapTree<B>(s.root(), f));
}
/// Right fold: f(element, acc), the first element outermost.
template <class F, class B, class T>
B foldr(F&& f, B z, const Seq<T>& s) {
  auto step = [&](const T& x) { z = f(x, std::move(z)); };
  wb::walk(s.root().get(), true, step);
  return z;
}
template <class F, class B, class T>
B foldl(F&& f, B z, const Seq<T>& s) {
  auto step = [&](const T& x) { z = f(std::move(z), x); };
  wb::walk(s.root().get(), false, step);
  return z;
}

}  // namespace seq

/// "fromList " and the elements in T's list form, in parentheses at 11 and above.
template <class T>
struct Show<Seq<T>> {
  static void showsPrec(std::string& o, int p, const Seq<T>& s) {
    showParen(o, p > 10, [&] {
      o += "fromList ";
      platform::showList(o, seq::toList(s));
    });
  }
};
template <class T>
struct Read<Seq<T>> {
  static Parses<Seq<T>> readsPrec(int d, ReadCursor at) {
    return parens<Seq<T>>(d, at, [](int p, ReadCursor c) {
      return readCon<Seq<T>, std::vector<T>>(p, c, "fromList", [](std::vector<T> xs) { return seq::fromList(xs); });
    });
  }
};

}  // namespace platform
