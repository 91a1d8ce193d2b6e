// Data/Strict/These.hpp — strict these-values: `These<A, B>` holds a
// value of A (`This`), a value of B (`That`), or one of each (`These_`),
// always finished values.
//
// The constructors are the payloads `This<A>{x}`, `That<B>{y}` and
// `These_<A, B>{x, y}`, which convert to every `These<A, B>` that fits
// (`These_` carries the underscore because the type owns the name
// `These`). A value is a one-pointer handle to an immutable shared node:
// copies share it, so an operation that hands an argument back gives the
// very same node.
//
//   namespace T = Data::Strict::These;
//   T::These<int, std::string> t = T::These_{1, std::string("a")};
//   T::these([](int) { return 0; }, [](const std::string&) { return 1; },
//            [](int, const std::string&) { return 2; }, t);             // 2
//   T::fromThese(0, std::string("z"), T::These<int, std::string>(T::This{5}));   // (5, "z")
//   auto [l, r] = T::partitionHereThere(std::vector<T::These<int, int>>{...});
//   T::partitionEithersNE(platform::NonEmpty<platform::Either<int, int>>{...});
//
// The partitions build their lists at once from a vector (every result
// list is complete when they return).
//
// Instances (<Data/Strict/detail/TheseInstances.hpp>, included here):
// equality and ordering (`This` < `That` < `These`, `compare`, `maxOf`/
// `minOf`), the semigroup of the payloads' semigroups, functor, fold and
// traversal over the second type (tag `TheseF<A>`), applicative and monad
// whose first-type payloads combine through A's semigroup (`pure` is
// `That`), the two-argument classes (tag `TheseF2`), dulvey's `Assoc` and
// `Swap`, the lifted classes, `Show`/`Read` ("This x", "That y", "These x
// y", parenthesised above 10), `Binary` (the bytes of the platform's lazy
// these-value: tag 0, 1 or 2, then the payloads), `Hashable` (salt times
// 0x100000001b3 xor the tag 0, 1 or 2), `NFData`, the generic views and the
// reflective record.
//
//   platform::show(T::These<std::int64_t, std::int64_t>(T::These_{1, -2}));  // "These 1 (-2)"
//   using TS = T::These<std::string, std::string>;
//   platform::combine(TS(T::This{std::string("a")}), TS(T::These_{std::string("b"), std::string("c")}));
//                                                   // These "ab" "c"
//   platform::bind(m, k);  platform::apply(fs, xs);  // first payloads combined through A's semigroup
//
// Depth: a value that holds values of its own kind through the strict types
// (a strict list `struct L { Maybe<Pair<int, L>> tail; }`, a chain of
// these-values) is freed in constant stack at any depth; walking it
// (comparing, printing, hashing) recurses through the element type's own
// instances.
//
// Thread-safety: values are immutable; any number of threads may read and
// copy them.
#pragma once

#include <Data/Strict/detail/Common.hpp>
#include <Data/Strict/detail/Order.hpp>

#include <platform/Values.hpp>

#include <compare>
#include <concepts>

#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Data::Strict::These {

/// The constructor `This`: a first-type payload.
template <class A>
struct This {
  A here;
};
template <class A>
This(A) -> This<A>;
/// The constructor `That`: a second-type payload.
template <class B>
struct That {
  B there;
};
template <class B>
That(B) -> That<B>;
/// The constructor `These`: one payload of each type, the first first.
template <class A, class B>
struct These_ {
  A here;
  B there;
};
template <class A, class B>
These_(A, B) -> These_<A, B>;

/// A value of A, a value of B, or one of each; constructors in the order
/// `This`, `That`, `These` (numbers 0, 1, 2 from `ctor()`).
template <class A, class B>
class These {
 public:
  using first_type = A;
  using second_type = B;
  enum class Ctor : std::uint8_t { This, That, These };

  template <class X>
    requires std::constructible_from<A, const X&>
  These(const This<X>& c) : n_(Strict::detail::Shared<Node>::make(std::in_place_index<0>, This<A>{A(c.here)})) {}
  template <class Y>
    requires std::constructible_from<B, const Y&>
  These(const That<Y>& c) : n_(Strict::detail::Shared<Node>::make(std::in_place_index<1>, That<B>{B(c.there)})) {}
  template <class X, class Y>
    requires std::constructible_from<A, const X&> && std::constructible_from<B, const Y&>
  These(const These_<X, Y>& c)
      : n_(Strict::detail::Shared<Node>::make(std::in_place_index<2>, These_<A, B>{A(c.here), B(c.there)})) {}

  Ctor ctor() const noexcept { return static_cast<Ctor>(n_->index()); }
  bool isThis() const noexcept { return n_->index() == 0; }
  bool isThat() const noexcept { return n_->index() == 1; }
  bool isThese() const noexcept { return n_->index() == 2; }
  /// The first-type payload (of `This` and `These`), or null.
  const A* here() const noexcept {
    if (auto* p = std::get_if<0>(n_.get())) return &p->here;
    if (auto* p = std::get_if<2>(n_.get())) return &p->here;
    return nullptr;
  }
  /// The second-type payload (of `That` and `These`), or null.
  const B* there() const noexcept {
    if (auto* p = std::get_if<1>(n_.get())) return &p->there;
    if (auto* p = std::get_if<2>(n_.get())) return &p->there;
    return nullptr;
  }
  /// Whether two values share one node (the same value, not an equal one).
  bool sameNode(const These& o) const noexcept { return n_ == o.n_; }

  // Equality: the same constructor and equal payloads, the first payloads first.
  friend bool operator==(const These& x, const These& y)
    requires std::equality_comparable<A> && std::equality_comparable<B>
  {
    if (x.ctor() != y.ctor()) return false;
    if (x.here() && !(*x.here() == *y.here())) return false;
    return !x.there() || bool(*x.there() == *y.there());
  }
  // Ordering: `This` < `That` < `These`; the payloads lexicographically.
  // `<` takes a single payload's `<`; of `These` the first payloads compare
  // by `<=>` (or `<` both ways, for a type with only `<`), and a result that
  // is neither less nor greater (unordered included) is a tie, as in
  // `compare`, passed to the second payloads' `<`.
  friend bool operator<(const These& x, const These& y)
    requires requires(const A& a, const B& b) {
      { a < a } -> std::convertible_to<bool>;
      { b < b } -> std::convertible_to<bool>;
    }
  {
    if (x.ctor() != y.ctor()) return x.ctor() < y.ctor();
    if (x.isThis()) return bool(*x.here() < *y.here());
    if (x.isThese()) {
      const auto c = Strict::detail::cmp3(*x.here(), *y.here());
      if (Strict::detail::decides(c)) return c < 0;
    }
    return bool(*x.there() < *y.there());
  }
  friend bool operator>(const These& x, const These& y)
    requires requires { y < x; }
  {
    return y < x;
  }
  friend bool operator<=(const These& x, const These& y)
    requires requires { y < x; }
  {
    return !(y < x);
  }
  friend bool operator>=(const These& x, const These& y)
    requires requires { y < x; }
  {
    return !(x < y);
  }
  friend auto operator<=>(const These& x, const These& y)
    requires Strict::detail::Orderable<A> && Strict::detail::Orderable<B>
  {
    using C = std::common_comparison_category_t<Strict::detail::Cmp3<A>, Strict::detail::Cmp3<B>>;
    if (x.ctor() != y.ctor()) return x.ctor() < y.ctor() ? C(std::strong_ordering::less) : C(std::strong_ordering::greater);
    if (x.isThis()) return C(Strict::detail::cmp3(*x.here(), *y.here()));
    if (x.isThese())
      if (auto c = Strict::detail::cmp3(*x.here(), *y.here()); Strict::detail::decides(c)) return C(c);
    return C(Strict::detail::cmp3(*x.there(), *y.there()));
  }

 private:
  using Node = std::variant<This<A>, That<B>, These_<A, B>>;
  Strict::detail::Shared<Node> n_;
};

// ---- case analysis and merging -------------------------------------------------------------

/// f of the `This` payload, g of the `That` payload, h of both.
template <class F, class G, class H, class A, class B>
auto these(F&& f, G&& g, H&& h, const These<A, B>& t) {
  using R = std::decay_t<std::invoke_result_t<F&, const A&>>;
  if (t.isThis()) return R(f(*t.here()));
  if (t.isThat()) return R(g(*t.there()));
  return R(h(*t.here(), *t.there()));
}
/// The payloads as a pair, the defaults where one is missing.
template <class A, class B>
std::pair<A, B> fromThese(const std::type_identity_t<A>& a, const std::type_identity_t<B>& b, const These<A, B>& t) {
  return {t.here() ? *t.here() : a, t.there() ? *t.there() : b};
}
/// A single payload as it is; both merged by f.
template <class F, class A>
A mergeThese(F&& f, const These<A, A>& t) {
  if (t.isThis()) return *t.here();
  if (t.isThat()) return *t.there();
  return f(*t.here(), *t.there());
}
/// f of the first payload, g of the second, merged by h when both exist.
template <class F, class G, class H, class A, class B>
auto mergeTheseWith(F&& f, G&& g, H&& h, const These<A, B>& t) {
  using C = std::decay_t<std::invoke_result_t<F&, const A&>>;
  if (t.isThis()) return C(f(*t.here()));
  if (t.isThat()) return C(g(*t.there()));
  C x = f(*t.here());
  C y = g(*t.there());
  return C(h(std::move(x), std::move(y)));
}

// ---- partitions (strict: every list complete on return) ---------------------------------------

/// The `This` payloads, the `That` payloads and the `These` payload pairs,
/// each in list order.
template <class A, class B>
std::tuple<std::vector<A>, std::vector<B>, std::vector<std::pair<A, B>>> partitionThese(
    const std::vector<These<A, B>>& ts) {
  std::tuple<std::vector<A>, std::vector<B>, std::vector<std::pair<A, B>>> out;
  for (const These<A, B>& t : ts) {
    if (t.isThis())
      std::get<0>(out).push_back(*t.here());
    else if (t.isThat())
      std::get<1>(out).push_back(*t.there());
    else
      std::get<2>(out).emplace_back(*t.here(), *t.there());
  }
  return out;
}
/// Every first-type payload and every second-type payload, in list order.
template <class A, class B>
std::pair<std::vector<A>, std::vector<B>> partitionHereThere(const std::vector<These<A, B>>& ts) {
  std::pair<std::vector<A>, std::vector<B>> out;
  for (const These<A, B>& t : ts) {
    if (const A* a = t.here()) out.first.push_back(*a);
    if (const B* b = t.there()) out.second.push_back(*b);
  }
  return out;
}
/// The `Left` payloads and the `Right` payloads of a non-empty list, as
/// non-empty lists: `This`, `That` or `These` as the kinds met require.
template <class A, class B>
These<platform::NonEmpty<A>, platform::NonEmpty<B>> partitionEithersNE(
    const platform::NonEmpty<platform::Either<A, B>>& xs) {
  std::vector<A> ls;
  std::vector<B> rs;
  auto take = [&](const platform::Either<A, B>& e) {
    if (e.isLeft())
      ls.push_back(e.left());
    else
      rs.push_back(e.right());
  };
  take(xs.head);
  for (const auto& e : xs.tail) take(e);
  auto ne = [](auto&& v) {
    using T = typename std::decay_t<decltype(v)>::value_type;
    return platform::NonEmpty<T>{std::move(v.front()), std::vector<T>(std::make_move_iterator(v.begin() + 1),
                                                                       std::make_move_iterator(v.end()))};
  };
  using R = These<platform::NonEmpty<A>, platform::NonEmpty<B>>;
  if (rs.empty()) return R(This{ne(ls)});
  if (ls.empty()) return R(That{ne(rs)});
  return R(These_{ne(ls), ne(rs)});
}

// ---- distributions over pairs ---------------------------------------------------------------

/// `This (p, q)` gives (`This p`, `This q`); `That z` gives one `That z`
/// twice (the same node); `These (p, q) z` gives (`These p z`, `These q z`).
template <class A, class B, class C>
std::pair<These<A, C>, These<B, C>> distrThesePair(const These<std::pair<A, B>, C>& t) {
  if (t.isThis()) return {These<A, C>(This{t.here()->first}), These<B, C>(This{t.here()->second})};
  if (t.isThat()) {
    if constexpr (std::is_same_v<A, B>) {
      These<A, C> one(That{*t.there()});
      return {one, one};
    } else {
      return {These<A, C>(That{*t.there()}), These<B, C>(That{*t.there()})};
    }
  }
  return {These<A, C>(These_{t.here()->first, *t.there()}), These<B, C>(These_{t.here()->second, *t.there()})};
}
/// The inverse: the two first-type payloads paired; where both sides carry
/// a second-type payload, the first side's.
template <class A, class B, class C>
These<std::pair<A, B>, C> undistrThesePair(const std::pair<These<A, C>, These<B, C>>& p) {
  using R = These<std::pair<A, B>, C>;
  const These<A, C>& s = p.first;
  const These<B, C>& t = p.second;
  if (s.isThat()) return R(That{*s.there()});
  if (s.isThis()) {
    if (t.isThis()) return R(This{std::pair<A, B>(*s.here(), *t.here())});
    if (t.isThat()) return R(That{*t.there()});
    return R(These_{std::pair<A, B>(*s.here(), *t.here()), *t.there()});
  }
  if (t.isThat()) return R(That{*s.there()});
  return R(These_{std::pair<A, B>(*s.here(), *t.here()), *s.there()});
}
/// (t, z): each payload paired with z.
template <class A, class B, class C>
These<std::pair<A, C>, std::pair<B, C>> distrPairThese(const std::pair<These<A, B>, C>& p) {
  using R = These<std::pair<A, C>, std::pair<B, C>>;
  const These<A, B>& t = p.first;
  if (t.isThis()) return R(This{std::pair<A, C>(*t.here(), p.second)});
  if (t.isThat()) return R(That{std::pair<B, C>(*t.there(), p.second)});
  return R(These_{std::pair<A, C>(*t.here(), p.second), std::pair<B, C>(*t.there(), p.second)});
}
/// The inverse: the payloads without their partners, and the partner of
/// the first-type payload where there are two.
template <class A, class B, class C>
std::pair<These<A, B>, C> undistrPairThese(const These<std::pair<A, C>, std::pair<B, C>>& t) {
  using R = These<A, B>;
  if (t.isThis()) return {R(This{t.here()->first}), t.here()->second};
  if (t.isThat()) return {R(That{t.there()->first}), t.there()->second};
  return {R(These_{t.here()->first, t.there()->first}), t.here()->second};
}

}  // namespace Data::Strict::These

// The instances: equality and ordering, the lifted classes, semigroup,
// functor, fold, traversal, applicative and monad over the second type,
// the two-argument classes, Assoc and Swap, text, binary, hashing, deep
// evaluation, generic views and the reflective record.
#include <Data/Strict/detail/TheseInstances.hpp>
