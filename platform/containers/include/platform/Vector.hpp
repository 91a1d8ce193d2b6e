// platform/Vector.hpp — a boxed vector: an immutable, shared array whose
// elements may be deferred, each a `Lazy` cell computed on first use.
//
//   using namespace platform;
//   Vector<int> v = vector::fromList({1, 2, 3});
//   Vector<int> w = fmap([](int x) { return expensive(x); }, v);   // nothing computed yet
//   vector::at(w, 1);                                              // computes expensive(2) only
//   Vector<int> g = vector::generate(1000000, [](std::int64_t i) { return int(i * i); });
//
// `fmap`, `imap` and `generate` defer every element; the folds, traversals,
// equality and ordering force the elements they look at, in index order.
// Applicative and Monad are the list ones (every combination, in order);
// the indexed classes (FunctorWithIndex ...) index by position from 0.
// The text form is "fromList [...]" (the elements forced). `at` on a
// position outside the vector throws platform::Error with
// kVectorIndex. Copies share the cells; a cell forced through one copy is
// forced for all.
// Thread-safety: vectors are immutable; cells may be forced from any
// number of threads at once.
#pragma once

#include <platform/Error.hpp>
#include <platform/Foldable.hpp>
#include <platform/Lazy.hpp>
#include <platform/Show.hpp>
#include <platform/WithIndex.hpp>

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace platform {

inline constexpr const char* kVectorIndex = "Data.Vector: index out of bounds";

template <class A>
class Vector {
 public:
  using Cells = std::vector<Lazy<A>>;
  Vector() : cells_(std::make_shared<const Cells>()) {}
  explicit Vector(Cells cells) : cells_(std::make_shared<const Cells>(std::move(cells))) {}

  std::int64_t size() const noexcept { return static_cast<std::int64_t>(cells_->size()); }
  bool empty() const noexcept { return cells_->empty(); }
  const Cells& cells() const noexcept { return *cells_; }
  /// The element at i, computed if it was deferred; no bounds check.
  const A& operator[](std::int64_t i) const { return (*cells_)[static_cast<std::size_t>(i)].force(); }

  friend bool operator==(const Vector& a, const Vector& b)
    requires std::equality_comparable<A>
  {
    if (a.size() != b.size()) return false;
    for (std::int64_t i = 0; i < a.size(); ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  }
  friend auto operator<=>(const Vector& a, const Vector& b)
    requires std::three_way_comparable<A>
  {
    for (std::int64_t i = 0; i < a.size() && i < b.size(); ++i)
      if (auto c = a[i] <=> b[i]; c != 0) return c;
    return std::compare_three_way_result_t<A>(a.size() <=> b.size());
  }

 private:
  std::shared_ptr<const Cells> cells_;
};

struct VectorF {
  template <class A>
  using ap = Vector<A>;
};
template <class A>
struct TyConOf<Vector<A>> {
  using type = VectorF;
  using arg = A;
};

namespace vector {
template <class A>
Vector<A> fromList(std::vector<A> xs) {
  typename Vector<A>::Cells cells;
  cells.reserve(xs.size());
  for (A& x : xs) cells.emplace_back(std::move(x));
  return Vector<A>(std::move(cells));
}
template <class A>
Vector<A> fromList(std::initializer_list<A> xs) {
  return fromList(std::vector<A>(xs));
}
/// The vector of n elements f(0) ... f(n - 1), each computed when first used.
template <class Fn>
auto generate(std::int64_t n, Fn f) {
  using A = std::decay_t<std::invoke_result_t<Fn&, std::int64_t>>;
  auto shared = std::make_shared<const Fn>(std::move(f));
  typename Vector<A>::Cells cells;
  cells.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  for (std::int64_t i = 0; i < n; ++i) cells.push_back(Lazy<A>::defer([shared, i] { return A((*shared)(i)); }));
  return Vector<A>(std::move(cells));
}
/// The element at i (the served language's `!`).
template <class A>
const A& at(const Vector<A>& v, std::int64_t i) {
  if (i < 0 || i >= v.size()) raise(kVectorIndex);
  return v[i];
}
template <class A>
std::optional<A> atMaybe(const Vector<A>& v, std::int64_t i) {
  return i < 0 || i >= v.size() ? std::nullopt : std::optional<A>(v[i]);
}
/// Every element, forced, in order.
template <class A>
std::vector<A> toList(const Vector<A>& v) {
  std::vector<A> out;
  out.reserve(v.cells().size());
  for (const Lazy<A>& c : v.cells()) out.push_back(c.force());
  return out;
}
}  // namespace vector

template <>
struct Functor<VectorF> : FunctorDefaults<VectorF> {
  /// Each element of the result is f of the element, computed when first used.
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Vector<A>& v) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    auto shared = std::make_shared<const std::decay_t<Fn>>(std::forward<Fn>(f));
    typename Vector<B>::Cells cells;
    cells.reserve(v.cells().size());
    for (const Lazy<A>& c : v.cells()) cells.push_back(Lazy<B>::defer([shared, c] { return B((*shared)(c.force())); }));
    return Vector<B>(std::move(cells));
  }
};
template <>
struct Applicative<VectorF> : ApplicativeDefaults<VectorF> {
  template <class A>
  static Vector<A> pure(A a) {
    return vector::fromList(std::vector<A>{std::move(a)});
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Vector<A>& x, const Vector<C>& y) {
    return vector::fromList(Applicative<ListF>::liftA2(std::forward<Fn>(f), vector::toList(x), vector::toList(y)));
  }
};
template <>
struct Monad<VectorF> : MonadDefaults<VectorF> {
  template <class A, class K>
  static auto bind(const Vector<A>& m, K&& k) {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    typename R::Cells cells;
    for (const Lazy<A>& c : m.cells()) {
      R got = k(c.force());
      cells.insert(cells.end(), got.cells().begin(), got.cells().end());
    }
    return R(std::move(cells));
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    auto asList = [&step](const A& x) { return vector::toList(step(x)); };
    return vector::fromList(Monad<ListF>::loop(asList, std::move(a)));
  }
};
template <>
struct Alternative<VectorF> {
  template <class A>
  static Vector<A> empty() {
    return {};
  }
  template <class A>
  static Vector<A> alt(const Vector<A>& a, const Vector<A>& b) {
    typename Vector<A>::Cells cells = a.cells();
    cells.insert(cells.end(), b.cells().begin(), b.cells().end());
    return Vector<A>(std::move(cells));
  }
};
template <>
struct MonadPlus<VectorF> : MonadPlusDefaults<VectorF> {};
template <class A>
struct Semigroup<Vector<A>> : SemigroupDefaults<Vector<A>> {
  static Vector<A> combine(const Vector<A>& a, const Vector<A>& b) { return Alternative<VectorF>::alt(a, b); }
};
template <class A>
struct Monoid<Vector<A>> : MonoidDefaults<Vector<A>> {
  static Vector<A> mempty() { return {}; }
};
template <>
struct Foldable<VectorF> : FoldableDefaults<VectorF> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Vector<A>& v) {
    for (std::int64_t i = v.size(); i-- > 0;) z = f(v[i], std::move(z));
    return z;
  }
  template <class Fn, class B, class A>
  static B foldl(Fn&& f, B z, const Vector<A>& v) {
    for (std::int64_t i = 0; i < v.size(); ++i) z = f(std::move(z), v[i]);
    return z;
  }
  template <class A>
  static std::vector<A> toList(const Vector<A>& v) {
    return vector::toList(v);
  }
  template <class A>
  static std::int64_t length(const Vector<A>& v) {
    return v.size();
  }
};
template <>
struct Traversable<VectorF> : TraversableDefaults<VectorF> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Vector<A>& v) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    return Functor<G>::fmap([](const std::vector<B>& xs) { return vector::fromList(xs); },
                            Traversable<ListF>::template traverse<G>(std::forward<Fn>(f), vector::toList(v)));
  }
};

template <>
struct FunctorWithIndex<VectorF> {
  using Index = std::int64_t;
  /// Each element of the result is f of its position and the element, computed when first used.
  template <class Fn, class A>
  static auto imap(Fn&& f, const Vector<A>& v) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const Index&, const A&>>;
    auto shared = std::make_shared<const std::decay_t<Fn>>(std::forward<Fn>(f));
    typename Vector<B>::Cells cells;
    cells.reserve(v.cells().size());
    for (std::size_t k = 0; k < v.cells().size(); ++k)
      cells.push_back(Lazy<B>::defer([shared, k, c = v.cells()[k]] { return B((*shared)(Index(k), c.force())); }));
    return Vector<B>(std::move(cells));
  }
};
template <>
struct FoldableWithIndex<VectorF> : FoldableWithIndexDefaults<VectorF> {
  template <class Fn, class B, class A>
  static B ifoldr(Fn&& f, B z, const Vector<A>& v) {
    for (std::int64_t i = v.size(); i-- > 0;) z = f(i, v[i], std::move(z));
    return z;
  }
  template <class Fn, class B, class A>
  static B ifoldl(Fn&& f, B z, const Vector<A>& v) {
    for (std::int64_t i = 0; i < v.size(); ++i) z = f(i, std::move(z), v[i]);
    return z;
  }
};
template <>
struct TraversableWithIndex<VectorF> {
  template <class G, class Fn, class A>
  static auto itraverse(Fn&& f, const Vector<A>& v) {
    using B = ArgOf<std::invoke_result_t<Fn&, const std::int64_t&, const A&>>;
    return Functor<G>::fmap([](const std::vector<B>& xs) { return vector::fromList(xs); },
                            itraverseListOff(0, std::forward<Fn>(f), vector::toList(v)));
  }
};

template <class A>
struct Show<Vector<A>> {
  static void showsPrec(std::string& o, int p, const Vector<A>& v) {
    showParen(o, p > 10, [&] {
      o += "fromList ";
      platform::showList(o, vector::toList(v));
    });
  }
};

}  // namespace platform
