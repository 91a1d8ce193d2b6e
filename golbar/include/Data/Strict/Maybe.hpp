// Data/Strict/Maybe.hpp — optional values whose element is always a
// finished value: `Maybe<A>`, a type of its own beside `std::optional`.
//
// `Nothing` is one shared value that is never allocated; `Just(x)` holds x
// in one shared immutable cell, so copies share the element and the
// operations that hand an argument back (`combine`, `maxOf`, `minOf`) give
// that very cell back, not a rebuilt equal one.
//
//   namespace M = Data::Strict::Maybe;
//   M::Maybe<std::int64_t> a = M::Just(std::int64_t{3}), b = M::Nothing;
//   M::fromMaybe(0, b);                              // 0
//   platform::show(M::Just(a));                      // "Just (Just 3)"
//   platform::read<M::Maybe<std::int64_t>>("(Just 3)");
//   platform::fmap([](std::int64_t x) { return x + 1; }, a);   // Just 4
//   M::fromJust(b);                                  // throws "Data.Strict.Maybe.fromJust: Nothing"
//   for (std::int64_t x : M::catMaybesView(someUnboundedRange)) ...   // lazy
//
// Instances, each with the served language's texts, bytes and numbers:
// equality and ordering (`==`, `<`, ..., `<=>`, `compare`, and `maxOf` /
// `minOf` with the tie rule: `maxOf` gives the second argument, `minOf` the
// first), `platform::Show`, `platform::Read`, `platform::Binary` (tag byte 0
// or 1, then the element; other tags fail with the platform decoder's
// "get(Maybe): tag out of range: N"), `platform::Hashable`, deep evaluation
// (`rnf`), the reflective record (`platform::data::DataOf`), semigroup and
// monoid, functor, fold and traversal of the class framework (tag `MaybeF`),
// the generic views (`from`/`to`, `from1`/`to1`), and the lifted forms of
// equality, ordering, printing, reading, hashing and deep evaluation that
// take the element's operation as a callable (`liftEq`, `liftCompare`,
// `liftShowsPrec`, `liftShowList`, `liftReadsPrec`, `liftReadList`,
// `liftHashWithSalt`, `liftRnf`).
//
// The list functions work on vectors (`catMaybes`, `mapMaybe`); the views
// `catMaybesView` and `mapMaybeView` walk any input range on demand, one
// element at a time, so they also run over unbounded input.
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

#include <Data/Strict/Package.hpp>
#include <Data/Strict/detail/Common.hpp>
#include <Data/Strict/detail/Order.hpp>
#include <golbar/export.hpp>

#include <platform/Binary.hpp>
#include <platform/Data.hpp>
#include <platform/Foldable.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/GenericRep.hpp>
#include <platform/Hashable.hpp>
#include <platform/Hashable1.hpp>
#include <platform/Lifted.hpp>
#include <platform/Read.hpp>
#include <platform/Semigroup.hpp>
#include <platform/Show.hpp>

#include <any>
#include <compare>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Strict::Maybe {

/// The type of `Nothing`, which converts to every `Maybe<A>`.
struct NothingT {
  explicit constexpr NothingT(int) noexcept {}
};
/// The absent value.
inline constexpr NothingT Nothing{0};

/// An optional value whose element, when present, is a finished value held
/// in one shared immutable cell.
template <class A>
class Maybe {
 public:
  using value_type = A;
  /// `Nothing`.
  Maybe() noexcept = default;
  Maybe(NothingT) noexcept {}

  /// `Just` of x (also the function `Just`).
  static Maybe just(A x) {
    Maybe m;
    m.p_ = Strict::detail::Shared<A>::make(std::move(x));
    return m;
  }

  bool isJust() const noexcept { return p_ != nullptr; }
  bool isNothing() const noexcept { return p_ == nullptr; }
  /// The element, or null for `Nothing`.
  const A* get() const noexcept { return p_.get(); }

  // Equality: different constructors are unequal; two `Just` values compare
  // their elements (the first on the left); `!=` is the negation.
  friend bool operator==(const Maybe& a, const Maybe& b)
    requires std::equality_comparable<A>
  {
    if (a.isJust() != b.isJust()) return false;
    return a.isNothing() || *a.p_ == *b.p_;
  }
  // Ordering: `Nothing` below every `Just`; two `Just` values by their
  // elements, each operator through the element's `<` as the served
  // language's derived ordering does (so `<=` is "not (b < a)").
  friend bool operator<(const Maybe& a, const Maybe& b)
    requires requires(const A& x) { { x < x } -> std::convertible_to<bool>; }
  {
    if (a.isNothing()) return b.isJust();
    return b.isJust() && bool(*a.p_ < *b.p_);
  }
  friend bool operator>(const Maybe& a, const Maybe& b)
    requires requires(const A& x) { { x < x } -> std::convertible_to<bool>; }
  {
    return b < a;
  }
  friend bool operator<=(const Maybe& a, const Maybe& b)
    requires requires(const A& x) { { x < x } -> std::convertible_to<bool>; }
  {
    return !(b < a);
  }
  friend bool operator>=(const Maybe& a, const Maybe& b)
    requires requires(const A& x) { { x < x } -> std::convertible_to<bool>; }
  {
    return !(a < b);
  }
  /// The element's three-way comparison for two `Just` values.
  friend auto operator<=>(const Maybe& a, const Maybe& b)
    requires std::three_way_comparable<A>
  {
    using C = std::compare_three_way_result_t<A>;
    if (a.isNothing()) return b.isNothing() ? C(std::strong_ordering::equal) : C(std::strong_ordering::less);
    if (b.isNothing()) return C(std::strong_ordering::greater);
    return *a.p_ <=> *b.p_;
  }

 private:
  Strict::detail::Shared<A> p_;
};

/// `Just`: the present value of x.
template <class A>
Maybe<std::decay_t<A>> Just(A&& x) {
  return Maybe<std::decay_t<A>>::just(std::decay_t<A>(std::forward<A>(x)));
}

/// The tag of the type constructor for the class framework.
struct MaybeF {
  template <class A>
  using ap = Maybe<A>;
};

namespace detail {
/// Throws "Data.Strict.Maybe.fromJust: Nothing" with its one call-stack entry.
[[noreturn]] GOLBAR_API void fromJustNothing();
}  // namespace detail

// ---- functions ---------------------------------------------------------------------------

/// The default for `Nothing`, else f of the element.
template <class B, class Fn, class A>
B maybe(B def, Fn&& f, const Maybe<A>& m) {
  return m.isJust() ? B(f(*m.get())) : def;
}
/// The default for `Nothing`, else the element (the type is the element's:
/// `fromMaybe(0, m)` for any numeric element).
template <class A>
A fromMaybe(std::type_identity_t<A> def, const Maybe<A>& m) {
  return m.isJust() ? *m.get() : def;
}
/// The element; `Nothing` throws "Data.Strict.Maybe.fromJust: Nothing".
template <class A>
const A& fromJust(const Maybe<A>& m) {
  if (m.isNothing()) detail::fromJustNothing();
  return *m.get();
}
template <class A>
bool isJust(const Maybe<A>& m) noexcept {
  return m.isJust();
}
template <class A>
bool isNothing(const Maybe<A>& m) noexcept {
  return m.isNothing();
}
/// `Nothing` for an empty list, else `Just` of the first element.
template <class A>
Maybe<A> listToMaybe(const std::vector<A>& xs) {
  return xs.empty() ? Maybe<A>() : Maybe<A>::just(xs.front());
}
/// No element or one.
template <class A>
std::vector<A> maybeToList(const Maybe<A>& m) {
  return m.isJust() ? std::vector<A>{*m.get()} : std::vector<A>{};
}
/// The elements of the present entries, in order.
template <class A>
std::vector<A> catMaybes(const std::vector<Maybe<A>>& xs) {
  std::vector<A> out;
  for (const Maybe<A>& m : xs)
    if (m.isJust()) out.push_back(*m.get());
  return out;
}
/// The elements of f's present results, in input order.
template <class Fn, class A>
auto mapMaybe(Fn&& f, const std::vector<A>& xs) {
  using R = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
  std::vector<typename R::value_type> out;
  for (const A& x : xs) {
    R r = f(x);
    if (r.isJust()) out.push_back(*r.get());
  }
  return out;
}

/// A view of the elements of f's present results over an input range,
/// computed on demand: each step applies f to successive inputs until one
/// gives a `Just` (f is called once per input). Its iterators are input
/// iterators; the range must outlive the view when it is borrowed.
template <std::ranges::input_range R, class Fn>
class MapMaybeView : public std::ranges::view_interface<MapMaybeView<R, Fn>> {
  using Result = std::decay_t<std::invoke_result_t<Fn&, std::ranges::range_reference_t<R>>>;

 public:
  using value_type = typename Result::value_type;
  MapMaybeView(R r, Fn f) : r_(std::move(r)), f_(std::move(f)) {}

  class iterator {
   public:
    using value_type = MapMaybeView::value_type;
    using difference_type = std::ptrdiff_t;
    using iterator_concept = std::input_iterator_tag;
    iterator() = default;
    const value_type& operator*() const { return *cur_.get(); }
    iterator& operator++() {
      ++it_;
      settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& i, std::default_sentinel_t) { return i.it_ == i.end_; }

   private:
    friend class MapMaybeView;
    iterator(MapMaybeView* v) : v_(v), it_(std::ranges::begin(v->r_)), end_(std::ranges::end(v->r_)) { settle(); }
    void settle() {
      for (; it_ != end_; ++it_) {
        cur_ = v_->f_(*it_);
        if (cur_.isJust()) return;
      }
      cur_ = Result();
    }
    MapMaybeView* v_ = nullptr;
    std::ranges::iterator_t<R> it_{};
    std::ranges::sentinel_t<R> end_{};
    Result cur_;
  };

  iterator begin() { return iterator(this); }
  std::default_sentinel_t end() const noexcept { return {}; }

 private:
  R r_;
  Fn f_;
};

/// The lazy `mapMaybe`: a view over `r` (kept by reference when an lvalue).
template <class Fn, std::ranges::viewable_range R>
auto mapMaybeView(Fn f, R&& r) {
  return MapMaybeView<std::views::all_t<R>, Fn>(std::views::all(std::forward<R>(r)), std::move(f));
}
/// The lazy `catMaybes`.
template <std::ranges::viewable_range R>
auto catMaybesView(R&& r) {
  auto id = [](const auto& m) { return m; };
  return MapMaybeView<std::views::all_t<R>, decltype(id)>(std::views::all(std::forward<R>(r)), id);
}

// ---- ordering helpers ------------------------------------------------------------------

/// The element's comparison for two `Just` values; `Nothing` first.
template <class A>
platform::Ordering compare(const Maybe<A>& a, const Maybe<A>& b) {
  if (a.isNothing()) return b.isNothing() ? platform::Ordering::EQ : platform::Ordering::LT;
  if (b.isNothing()) return platform::Ordering::GT;
  return Strict::detail::order(*a.get(), *b.get());
}
/// `max`: the first argument when b < a, else the second; with `Nothing`
/// on one side, the other argument itself.
template <class A>
Maybe<A> maxOf(const Maybe<A>& a, const Maybe<A>& b) {
  if (a.isNothing()) return b;
  if (b.isNothing()) return a;
  return *b.get() < *a.get() ? a : b;
}
/// `min`: the second argument when b < a, else the first; `Nothing` when
/// either side is `Nothing`.
template <class A>
Maybe<A> minOf(const Maybe<A>& a, const Maybe<A>& b) {
  if (a.isNothing() || b.isNothing()) return Maybe<A>();
  return *b.get() < *a.get() ? b : a;
}

// ---- lifted forms: the element's operation given as a callable ---------------------------

/// Equality with `eq(a, b)` on the elements.
template <class Eq, class A, class B>
bool liftEq(Eq&& eq, const Maybe<A>& a, const Maybe<B>& b) {
  if (a.isJust() != b.isJust()) return false;
  return a.isNothing() || bool(eq(*a.get(), *b.get()));
}
/// Ordering with `cmp(a, b)` (a `platform::Ordering`) on the elements.
template <class Cmp, class A, class B>
platform::Ordering liftCompare(Cmp&& cmp, const Maybe<A>& a, const Maybe<B>& b) {
  if (a.isNothing()) return b.isNothing() ? platform::Ordering::EQ : platform::Ordering::LT;
  if (b.isNothing()) return platform::Ordering::GT;
  return cmp(*a.get(), *b.get());
}
/// Printing with `sp(out, precedence, element)`: "Nothing", or "Just " and
/// the element at precedence 11, in parentheses when d >= 11.
template <class Sp, class A>
void liftShowsPrec(Sp&& sp, std::string& out, int d, const Maybe<A>& m) {
  if (m.isNothing()) {
    out += "Nothing";
    return;
  }
  if (d >= 11) out += '(';
  out += "Just ";
  sp(out, 11, *m.get());
  if (d >= 11) out += ')';
}
/// A list of values in the standard list syntax, each at precedence 0.
template <class Sp, class A>
void liftShowList(Sp&& sp, std::string& out, const std::vector<Maybe<A>>& ms) {
  out += '[';
  for (std::size_t i = 0; i < ms.size(); ++i) {
    if (i) out += ',';
    liftShowsPrec(sp, out, 0, ms[i]);
  }
  out += ']';
}
/// Reading with `rp(precedence, cursor)` (giving `platform::Parses<A>`):
/// at d > 10 the whole text must stand in parentheses, `Nothing` too;
/// inside, one token: "Just" then the element at precedence 11, or "Nothing".
template <class Rp>
auto liftReadsPrec(Rp&& rp, int d, platform::ReadCursor at) {
  using A = typename std::decay_t<std::invoke_result_t<Rp&, int, platform::ReadCursor>>::value_type::first_type;
  using R = Maybe<A>;
  return platform::parens<R>(d, at, [&rp](int p, platform::ReadCursor c) {
    platform::Parses<R> out;
    if (p > 10) return out;
    std::optional<platform::Lexeme> l = platform::lexToken(c);
    if (!l || l->kind != platform::LexKind::Ident) return out;
    if (l->text == U"Nothing") {
      out.emplace_back(R(), l->next);
    } else if (l->text == U"Just") {
      for (auto& [x, rest] : rp(11, l->next)) out.emplace_back(R::just(std::move(x)), rest);
    }
    return out;
  });
}
/// A list of values read with `liftReadsPrec` at precedence 0.
template <class Rp>
auto liftReadList(Rp&& rp, platform::ReadCursor at) {
  using A = typename std::decay_t<std::invoke_result_t<Rp&, int, platform::ReadCursor>>::value_type::first_type;
  return platform::readListWith<Maybe<A>>(at, [&rp](platform::ReadCursor c) { return liftReadsPrec(rp, 0, c); });
}
/// Hashing with `h(salt, element)`: the salt times 0x100000001b3, xor 0
/// (`Nothing`) or xor 0x5555555555555555 (`Just`, then the element hashed
/// with that salt).
template <class H, class A>
std::int64_t liftHashWithSalt(H&& h, std::int64_t s, const Maybe<A>& m) {
  if (m.isNothing()) return platform::mix(s, 0);
  return h(platform::mix(s, platform::hashPresentTag), *m.get());
}
/// Deep evaluation with `f(element)`.
template <class F, class A>
platform::Unit liftRnf(F&& f, const Maybe<A>& m) {
  if (m.isJust()) f(*m.get());
  return platform::unit;
}
/// Deep evaluation: the element's own `rnf` where it has one (found by
/// argument-dependent lookup); a value without one is finished already.
template <class A>
platform::Unit rnf(const Maybe<A>& m) {
  if (m.isJust()) {
    if constexpr (requires(const A& x) { rnf(x); }) rnf(*m.get());
  }
  return platform::unit;
}

// ---- generic views --------------------------------------------------------------------------

namespace Generic {
using platform::generic::Par1;
using platform::generic::Sum;
using platform::generic::U1;

/// The run-time representation: the left alternative for `Nothing` (no
/// fields), the right one for `Just` (its field).
template <class A>
using Rep = Sum<U1, A>;
/// The view over the type constructor: the element as the parameter.
template <class A>
using Rep1 = Sum<U1, Par1<A>>;

struct DatatypeMeta {
  GOLBAR_API static platform::generic::DatatypeInfo info();
};
template <std::size_t I>
struct ConstructorMeta {
  static constexpr platform::generic::ConstructorInfo info{I == 1 ? "Nothing" : "Just",
                                                           platform::generic::Fixity::Prefix, false, I == 1 ? 0u : 1u};
};
struct SelectorMeta {
  static constexpr platform::generic::SelectorInfo info{std::nullopt,
                                                        platform::generic::SourceUnpackedness::NoSourceUnpackedness,
                                                        platform::generic::SourceStrictness::SourceStrict,
                                                        platform::generic::DecidedStrictness::DecidedStrict};
};
/// The representation with its metadata wrappers.
template <class A>
using Shape = platform::generic::M1<
    platform::generic::DatatypeLevel, DatatypeMeta,
    Sum<platform::generic::M1<platform::generic::ConstructorLevel, ConstructorMeta<1>, U1>,
        platform::generic::M1<platform::generic::ConstructorLevel, ConstructorMeta<2>,
                              platform::generic::M1<platform::generic::FieldLevel, SelectorMeta,
                                                    platform::generic::K1<A>>>>>;

template <class A>
Rep<A> from(const Maybe<A>& m) {
  if (m.isJust()) return Rep<A>::R1(*m.get());
  static const Rep<A> nothing = Rep<A>::L1(U1{});  // the shared left alternative
  return nothing;
}
template <class A>
Maybe<A> to(const Rep<A>& r) {
  return r.isL1() ? Maybe<A>() : Maybe<A>::just(*r.r1());
}
template <class A>
Rep1<A> from1(const Maybe<A>& m) {
  if (m.isJust()) return Rep1<A>::R1(Par1<A>{*m.get()});
  static const Rep1<A> nothing = Rep1<A>::L1(U1{});
  return nothing;
}
template <class A>
Maybe<A> to1(const Rep1<A>& r) {
  return r.isL1() ? Maybe<A>() : Maybe<A>::just(r.r1()->unPar1);
}
}  // namespace Generic

// ---- the reflective record -------------------------------------------------------------------

namespace detail {
/// The shared descriptors: the type "Data.Strict.Maybe.Maybe" with
/// "Nothing" (index 1) and "Just" (index 2), and the unapplied type
/// constructor "Maybe" of "Data.Strict.Maybe" in golbar's package.
GOLBAR_API platform::data::DataType maybeDataType();
GOLBAR_API platform::data::TypeRep maybeTyConRep();

template <class E>
struct MaybeShape {
  static std::size_t ctorOf(const std::any& x) { return std::any_cast<const Maybe<E>&>(x).isJust() ? 1 : 0; }
  static std::vector<std::any> fieldsOf(const std::any& x) {
    const auto& m = std::any_cast<const Maybe<E>&>(x);
    if (m.isNothing()) return {};
    return {std::any(*m.get())};
  }
  static std::any build(std::size_t ctor, std::vector<std::any>&& f) {
    if (ctor == 0) return Maybe<E>();
    return Maybe<E>::just(std::any_cast<const E&>(f[0]));
  }
  static platform::data::TypeRep typeRep() {
    static const platform::data::TypeRep r = platform::data::mkTrApp(maybeTyConRep(), platform::data::typeRepOf<E>());
    return r;
  }
  static const platform::data::AlgShape& shape() {
    static const platform::data::AlgShape s{&maybeDataType,
                                            &typeRep,
                                            {{}, {platform::data::AlgShape::DataRef{&platform::data::dataOf<E>(), nullptr}}},
                                            &ctorOf,
                                            &fieldsOf,
                                            &build,
                                            &platform::data::dataOf<E>(),
                                            &maybeTyConRep};
    return s;
  }
};
}  // namespace detail

}  // namespace Data::Strict::Maybe

// ---- instances of the platform's classes ------------------------------------------------------

template <class A>
struct platform::TyConOf<::Data::Strict::Maybe::Maybe<A>> {
  using type = ::Data::Strict::Maybe::MaybeF;
  using arg = A;
};

/// "Nothing" at any precedence; "Just " and the element at 11, in
/// parentheses from precedence 11 on.
template <platform::Showable A>
struct platform::Show<::Data::Strict::Maybe::Maybe<A>> {
  static void showsPrec(std::string& out, int d, const ::Data::Strict::Maybe::Maybe<A>& m) {
    ::Data::Strict::Maybe::liftShowsPrec([](std::string& o, int p, const A& x) { platform::showsPrec(o, p, x); },
                                         out, d, m);
  }
};

/// The derived reader: any number of parentheses; "Nothing" at any
/// precedence, "Just" and the element at 11 only up to precedence 10.
template <platform::Readable A>
struct platform::Read<::Data::Strict::Maybe::Maybe<A>> {
  using M = ::Data::Strict::Maybe::Maybe<A>;
  static platform::Parses<M> readsPrec(int d, platform::ReadCursor at) {
    return platform::parens<M>(d, at, [](int p, platform::ReadCursor c) {
      platform::Parses<M> out = platform::readCon<M>(p, c, "Nothing", [] { return M(); });
      platform::append(out, platform::readCon<M, A>(p, c, "Just", [](A x) { return M::just(std::move(x)); }));
      return out;
    });
  }
};

/// Byte-compatible with the platform's optional value: 0, or 1 and the element.
template <platform::IsBinary A>
struct platform::Binary<::Data::Strict::Maybe::Maybe<A>> : platform::BinaryDefaults<::Data::Strict::Maybe::Maybe<A>> {
  using M = ::Data::Strict::Maybe::Maybe<A>;
  static platform::Builder put(const M& m) {
    if (m.isNothing()) return platform::Binary<std::optional<A>>::put(std::nullopt);
    return append(platform::putWord8(1), platform::Binary<A>::put(*m.get()));
  }
  static platform::Get<M> get() {
    return platform::fmap([](const std::optional<A>& o) { return o ? M::just(*o) : M(); },
                          platform::Binary<std::optional<A>>::get());
  }
};

/// Salt times 0x100000001b3, xor 0 or 0x5555555555555555; `hash` of
/// `Nothing` is 0xaf63bd4c8601b7df, of a `Just` the element hashed with
/// salt 0xfa36e819d354e28a.
template <platform::IsHashable A>
struct platform::Hashable<::Data::Strict::Maybe::Maybe<A>> {
  using M = ::Data::Strict::Maybe::Maybe<A>;
  static constexpr std::int64_t nothingHash = static_cast<std::int64_t>(0xaf63bd4c8601b7dfULL);
  static constexpr std::int64_t justSalt = static_cast<std::int64_t>(0xfa36e819d354e28aULL);
  static std::int64_t hashWithSalt(std::int64_t s, const M& m) {
    return ::Data::Strict::Maybe::liftHashWithSalt(
        [](std::int64_t salt, const A& x) { return platform::Hashable<A>::hashWithSalt(salt, x); }, s, m);
  }
  static std::int64_t hash(const M& m) {
    return m.isNothing() ? nothingHash : platform::Hashable<A>::hashWithSalt(justSalt, *m.get());
  }
};

/// `Nothing` gives the other side; a `Just` and `Nothing` give the `Just`
/// itself; two `Just` values a `Just` of the elements combined.
template <class A>
struct platform::Semigroup<::Data::Strict::Maybe::Maybe<A>, std::enable_if_t<platform::IsSemigroup<A>>>
    : platform::SemigroupDefaults<::Data::Strict::Maybe::Maybe<A>> {
  using M = ::Data::Strict::Maybe::Maybe<A>;
  static M combine(const M& a, const M& b) {
    if (a.isNothing()) return b;
    if (b.isNothing()) return a;
    return M::just(platform::Semigroup<A>::combine(*a.get(), *b.get()));
  }
};
template <class A>
struct platform::Monoid<::Data::Strict::Maybe::Maybe<A>, std::enable_if_t<platform::IsSemigroup<A>>>
    : platform::MonoidDefaults<::Data::Strict::Maybe::Maybe<A>> {
  static ::Data::Strict::Maybe::Maybe<A> mempty() { return {}; }
};

template <>
struct platform::Functor<::Data::Strict::Maybe::MaybeF> : platform::FunctorDefaults<::Data::Strict::Maybe::MaybeF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ::Data::Strict::Maybe::Maybe<A>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return m.isJust() ? ::Data::Strict::Maybe::Maybe<B>::just(f(*m.get())) : ::Data::Strict::Maybe::Maybe<B>();
  }
};

/// `Nothing` is empty, a `Just` holds its element.
template <>
struct platform::Foldable<::Data::Strict::Maybe::MaybeF>
    : ::Data::Strict::detail::ZeroOrOneFoldable<::Data::Strict::Maybe::MaybeF> {
  template <class A>
  static const A* element(const ::Data::Strict::Maybe::Maybe<A>& m) {
    return m.get();
  }
};

template <>
struct platform::Traversable<::Data::Strict::Maybe::MaybeF>
    : platform::TraversableDefaults<::Data::Strict::Maybe::MaybeF> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const ::Data::Strict::Maybe::Maybe<A>& m) {
    using B = platform::ArgOf<std::invoke_result_t<Fn&, const A&>>;
    using MB = ::Data::Strict::Maybe::Maybe<B>;
    if (m.isNothing()) return platform::Applicative<G>::pure(MB());
    return platform::Functor<G>::fmap([](const B& b) { return MB::just(b); }, f(*m.get()));
  }
};

/// The reflective record: gfoldl, gunfold (index 1 `Nothing`, any other
/// `Just`), gmapQi (index 0 on a `Just`; otherwise the platform's
/// "Maybe.fromJust: Nothing") and the rest from the platform's engine.
template <platform::data::HasData E>
struct platform::data::DataOf<::Data::Strict::Maybe::Maybe<E>> {
  static const platform::data::Data& get() {
    static const platform::data::Data d =
        platform::data::algebraicData(::Data::Strict::Maybe::detail::MaybeShape<E>::shape());
    return d;
  }
};

// ---- the lifted classes: the lifted forms above as instances ------------------------------------

template <>
struct platform::Eq1<::Data::Strict::Maybe::MaybeF> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const ::Data::Strict::Maybe::Maybe<A>& a, const ::Data::Strict::Maybe::Maybe<B>& b) {
    return ::Data::Strict::Maybe::liftEq(eq, a, b);
  }
};
template <>
struct platform::Ord1<::Data::Strict::Maybe::MaybeF> {
  template <class Cmp, class A, class B>
  static platform::Ordering liftCompare(Cmp&& cmp, const ::Data::Strict::Maybe::Maybe<A>& a,
                                        const ::Data::Strict::Maybe::Maybe<B>& b) {
    return ::Data::Strict::Maybe::liftCompare(cmp, a, b);
  }
};
template <>
struct platform::Show1<::Data::Strict::Maybe::MaybeF> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&&, std::string& out, int d, const ::Data::Strict::Maybe::Maybe<A>& m) {
    ::Data::Strict::Maybe::liftShowsPrec(sp, out, d, m);
  }
  template <class Sp, class Sl, class A>
  static void liftShowList(Sp&& sp, Sl&&, std::string& out, const std::vector<::Data::Strict::Maybe::Maybe<A>>& ms) {
    ::Data::Strict::Maybe::liftShowList(sp, out, ms);
  }
};
template <>
struct platform::Read1<::Data::Strict::Maybe::MaybeF> {
  template <class Rp, class Rl>
  static auto liftReadsPrec(Rp&& rp, Rl&&, int d, platform::ReadCursor at) {
    return ::Data::Strict::Maybe::liftReadsPrec(rp, d, at);
  }
  template <class Rp, class Rl>
  static auto liftReadList(Rp&& rp, Rl&&, platform::ReadCursor at) {
    return ::Data::Strict::Maybe::liftReadList(rp, at);
  }
};
template <>
struct platform::Hashable1<::Data::Strict::Maybe::MaybeF> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t s, const ::Data::Strict::Maybe::Maybe<A>& m) {
    return ::Data::Strict::Maybe::liftHashWithSalt(h, s, m);
  }
};
template <>
struct platform::NFData1<::Data::Strict::Maybe::MaybeF> {
  template <class F, class A>
  static platform::Unit liftRnf(F&& f, const ::Data::Strict::Maybe::Maybe<A>& m) {
    return ::Data::Strict::Maybe::liftRnf(f, m);
  }
};
template <class A>
struct platform::NFData<::Data::Strict::Maybe::Maybe<A>> {
  static platform::Unit rnf(const ::Data::Strict::Maybe::Maybe<A>& m) {
    return platform::NFData1<::Data::Strict::Maybe::MaybeF>::liftRnf(platform::detail::DeepRnf{}, m);
  }
};

// ---- the generic views as instances of the platform's classes ------------------------------------

template <class A>
struct platform::generic::Generic<::Data::Strict::Maybe::Maybe<A>> {
  using Shape = ::Data::Strict::Maybe::Generic::Shape<A>;
  using Rep = ::Data::Strict::Maybe::Generic::Rep<A>;
  static Rep from(const ::Data::Strict::Maybe::Maybe<A>& m) { return ::Data::Strict::Maybe::Generic::from(m); }
  static ::Data::Strict::Maybe::Maybe<A> to(const Rep& r) { return ::Data::Strict::Maybe::Generic::to(r); }
};
/// `Nothing` | the parameter.
template <>
struct platform::generic::Generic1<::Data::Strict::Maybe::MaybeF> {
  using Rep1F = SumF<U1F, Par1F>;
  template <class A>
  using Rep1 = ::Data::Strict::Maybe::Generic::Rep1<A>;
  template <class A>
  static Rep1<A> from1(const ::Data::Strict::Maybe::Maybe<A>& m) {
    return ::Data::Strict::Maybe::Generic::from1(m);
  }
  template <class A>
  static ::Data::Strict::Maybe::Maybe<A> to1(const Rep1<A>& r) {
    return ::Data::Strict::Maybe::Generic::to1(r);
  }
};
