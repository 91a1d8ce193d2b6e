// platform/combinators/ZipList.hpp — lists combined position by position.
//
//   using namespace platform;
//   ZipList<int> xs{{1, 2, 3}}, ys{{10, 20}};
//   liftA2(plus, xs, ys).getZipList;                         // {11, 22}: the shorter list ends it
//   liftA2(plus, pure<ZipListF>(100), xs).getZipList;        // {101, 102, 103}
//
// `pure(x)` is the endless list of x: held as no items and `forever` = x
// (every position past the items holds `forever`). Combining two lists stops
// at the end of the shorter; combining two endless lists is endless. Choice
// keeps the first list and continues it with the second's elements past
// its length. The folds and traversals need a finite list; on an endless
// one they throw platform::Error with kZipListEndless.
// Thread-safety: values are immutable.
#pragma once

#include <platform/Error.hpp>
#include <platform/detail/Wrapper.hpp>

#include <algorithm>

namespace platform {

inline constexpr const char* kZipListEndless = "ZipList: an endless list cannot be folded";

template <class A>
struct ZipList {
  std::vector<A> getZipList;
  /// Present for an endless list: the value at every position past the items.
  std::optional<A> forever = std::nullopt;
  friend bool operator==(const ZipList&, const ZipList&) = default;
};
struct ZipListF {
  template <class A>
  using ap = ZipList<A>;
};
template <class A>
struct TyConOf<ZipList<A>> {
  using type = ZipListF;
  using arg = A;
};

template <>
struct Functor<ZipListF> : FunctorDefaults<ZipListF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ZipList<A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return ZipList<B>{Functor<ListF>::fmap(f, x.getZipList), x.forever ? std::optional<B>(f(*x.forever)) : std::nullopt};
  }
};
template <>
struct Applicative<ZipListF> : ApplicativeDefaults<ZipListF> {
  template <class A>
  static ZipList<A> pure(A a) {
    return {{}, std::optional<A>(std::move(a))};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const ZipList<A>& x, const ZipList<C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    const std::size_t nx = x.getZipList.size(), ny = y.getZipList.size();
    const std::size_t n = x.forever && y.forever ? std::max(nx, ny)
                          : x.forever           ? ny
                          : y.forever           ? nx
                                                : std::min(nx, ny);
    ZipList<B> out;
    out.getZipList.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
      out.getZipList.push_back(f(i < nx ? x.getZipList[i] : *x.forever, i < ny ? y.getZipList[i] : *y.forever));
    if (x.forever && y.forever) out.forever.emplace(f(*x.forever, *y.forever));
    return out;
  }
};
template <>
struct Alternative<ZipListF> {
  template <class A>
  static ZipList<A> empty() {
    return {};
  }
  /// xs, then ys past the length of xs.
  template <class A>
  static ZipList<A> alt(const ZipList<A>& a, const ZipList<A>& b) {
    if (a.forever) return a;
    ZipList<A> out = a;
    for (std::size_t i = a.getZipList.size(); i < b.getZipList.size(); ++i) out.getZipList.push_back(b.getZipList[i]);
    out.forever = b.forever;
    return out;
  }
};

namespace detail {
template <class A>
const std::vector<A>& finiteItems(const ZipList<A>& x) {
  if (x.forever) raise(kZipListEndless);
  return x.getZipList;
}
}  // namespace detail

template <>
struct Foldable<ZipListF> : FoldableDefaults<ZipListF> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const ZipList<A>& x) {
    return Foldable<ListF>::foldr(std::forward<Fn>(f), std::move(z), detail::finiteItems(x));
  }
  template <class Fn, class B, class A>
  static B foldl(Fn&& f, B z, const ZipList<A>& x) {
    return Foldable<ListF>::foldl(std::forward<Fn>(f), std::move(z), detail::finiteItems(x));
  }
  template <class A>
  static std::vector<A> toList(const ZipList<A>& x) {
    return detail::finiteItems(x);
  }
  template <class A>
  static std::int64_t length(const ZipList<A>& x) {
    return static_cast<std::int64_t>(detail::finiteItems(x).size());
  }
};
template <>
struct Traversable<ZipListF> : TraversableDefaults<ZipListF> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const ZipList<A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    return Functor<G>::fmap([](const std::vector<B>& v) { return ZipList<B>{v, std::nullopt}; },
                            Traversable<ListF>::template traverse<G>(std::forward<Fn>(f), detail::finiteItems(x)));
  }
};

}  // namespace platform
