// Data/Strict/Tuple.hpp — strict pairs: `Pair<A, B>`, two finished
// components side by side (the constructor `:!:`, infix at precedence 2).
//
// A pair is a plain value with the public components `first` and `second`;
// `Pair{a, b}` builds one (`a :!: b`). Copies copy the components (which
// are themselves shared values where their types are).
//
//   namespace P = Data::Strict::Tuple;
//   P::Pair<std::int64_t, std::int64_t> p{1, 2};
//   platform::show(p);                                   // "1 :!: 2"
//   platform::show(P::Pair{p, std::int64_t{3}});         // "(1 :!: 2) :!: 3"
//   platform::read<P::Pair<std::int64_t, std::int64_t>>("(1 :!: 2)");
//   platform::index(std::pair{P::Pair{0, 0}, P::Pair{1, 2}}, P::Pair{1, 1});   // 4, row-major
//   for (auto q : P::zipView(xs, ys)) ...                // lazy, as long as the shorter
//
// Instances: equality and ordering (lexicographic, `compare`, `maxOf`/
// `minOf` with the tie rule), `platform::Bounded`, `platform::Ix` (row-major,
// the first component most significant; a size past the signed 64-bit range
// raises instead of wrapping), semigroup and monoid (componentwise;
// `mconcat` through the components' `mappend`), functor, fold and traversal
// over the second component (tag `PairF<E>`), the two-argument classes
// (tag `PairF2`), dulvey's `Assoc` and `Swap`, the lifted classes, `Show`
// and `Read` ("a :!: b", each side at precedence 3, parenthesised above 2;
// the lifted printers and readers only above 3), `Binary` (the two
// components back to back, no tag), `Hashable` (the components chained),
// `NFData`, the generic views and the reflective record.
//
// Thread-safety: plain values; concurrent reads are safe.
#pragma once

#include <Data/Bifunctor/Assoc.hpp>
#include <Data/Bifunctor/Swap.hpp>
#include <Data/Strict/detail/Common.hpp>
#include <Data/Strict/detail/Order.hpp>

#include <platform/Binary.hpp>
#include <platform/Bounded.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/Hashable1.hpp>
#include <platform/Ix.hpp>
#include <platform/Lifted.hpp>

#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

namespace Data::Strict::Tuple {

/// `a :!: b`: both components finished values.
template <class A, class B>
struct Pair {
  using first_type = A;
  using second_type = B;
  A first;
  B second;

  // Componentwise, the first components first.
  friend bool operator==(const Pair& x, const Pair& y)
    requires std::equality_comparable<A> && std::equality_comparable<B>
  {
    return x.first == y.first && x.second == y.second;
  }
  // Lexicographic: the first components decide, a tie passes to the second.
  // The first components compare by `<=>` (or `<` both ways, for a type with
  // only `<`), and a result that is neither less nor greater (unordered
  // included) is a tie, as in `compare`; the second ones by their `<`.
  friend bool operator<(const Pair& x, const Pair& y)
    requires Strict::detail::Orderable<A> && requires(const B& b) { { b < b } -> std::convertible_to<bool>; }
  {
    const auto c = Strict::detail::cmp3(x.first, y.first);
    if (Strict::detail::decides(c)) return c < 0;
    return bool(x.second < y.second);
  }
  friend bool operator>(const Pair& x, const Pair& y)
    requires requires { y < x; }
  {
    return y < x;
  }
  friend bool operator<=(const Pair& x, const Pair& y)
    requires requires { y < x; }
  {
    return !(y < x);
  }
  friend bool operator>=(const Pair& x, const Pair& y)
    requires requires { y < x; }
  {
    return !(x < y);
  }
  friend auto operator<=>(const Pair& x, const Pair& y)
    requires Strict::detail::Orderable<A> && Strict::detail::Orderable<B>
  {
    using C = std::common_comparison_category_t<Strict::detail::Cmp3<A>, Strict::detail::Cmp3<B>>;
    if (auto c = Strict::detail::cmp3(x.first, y.first); Strict::detail::decides(c)) return C(c);
    return C(Strict::detail::cmp3(x.second, y.second));
  }
};
template <class A, class B>
Pair(A, B) -> Pair<A, B>;

/// The tags: the pair over its second component, and the two-argument constructor.
template <class E>
struct PairF {
  template <class B>
  using ap = Pair<E, B>;
};
struct PairF2 {
  template <class A, class B>
  using ap2 = Pair<A, B>;
};

// ---- functions ------------------------------------------------------------------------------------

template <class A, class B>
const A& fst(const Pair<A, B>& p) noexcept {
  return p.first;
}
template <class A, class B>
const B& snd(const Pair<A, B>& p) noexcept {
  return p.second;
}
/// b :!: a.
template <class A, class B>
Pair<B, A> swap(const Pair<A, B>& p) {
  return {p.second, p.first};
}
/// f of the pair a :!: b.
template <class F, class A, class B>
auto curry(F&& f, A a, B b) {
  return f(Pair<A, B>{std::move(a), std::move(b)});
}
/// f of the two components, the first first.
template <class F, class A, class B>
auto uncurry(F&& f, const Pair<A, B>& p) {
  return f(p.first, p.second);
}
/// The pairs of the elements at the same positions, as long as the shorter list.
template <class A, class B>
std::vector<Pair<A, B>> zip(const std::vector<A>& xs, const std::vector<B>& ys) {
  std::vector<Pair<A, B>> out;
  const std::size_t n = std::min(xs.size(), ys.size());
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back({xs[i], ys[i]});
  return out;
}
/// The first components and the second components, each in order.
template <class A, class B>
std::pair<std::vector<A>, std::vector<B>> unzip(const std::vector<Pair<A, B>>& ps) {
  std::pair<std::vector<A>, std::vector<B>> out;
  out.first.reserve(ps.size());
  out.second.reserve(ps.size());
  for (const auto& p : ps) {
    out.first.push_back(p.first);
    out.second.push_back(p.second);
  }
  return out;
}

/// The lazy `zip`: a view over two input ranges that builds each pair when
/// it is reached and stops at the end of the shorter one (which may be
/// unbounded). Its iterators are input iterators; borrowed ranges must
/// outlive the view.
template <std::ranges::input_range R1, std::ranges::input_range R2>
class ZipView : public std::ranges::view_interface<ZipView<R1, R2>> {
 public:
  using value_type = Pair<std::ranges::range_value_t<R1>, std::ranges::range_value_t<R2>>;
  ZipView(R1 a, R2 b) : a_(std::move(a)), b_(std::move(b)) {}

  class iterator {
   public:
    using value_type = ZipView::value_type;
    using difference_type = std::ptrdiff_t;
    using iterator_concept = std::input_iterator_tag;
    iterator() = default;
    value_type operator*() const { return value_type{*i_, *j_}; }
    iterator& operator++() {
      ++i_;
      ++j_;
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& it, std::default_sentinel_t) { return it.i_ == it.ie_ || it.j_ == it.je_; }

   private:
    friend class ZipView;
    iterator(ZipView* v)
        : i_(std::ranges::begin(v->a_)), ie_(std::ranges::end(v->a_)), j_(std::ranges::begin(v->b_)),
          je_(std::ranges::end(v->b_)) {}
    std::ranges::iterator_t<R1> i_{};
    std::ranges::sentinel_t<R1> ie_{};
    std::ranges::iterator_t<R2> j_{};
    std::ranges::sentinel_t<R2> je_{};
  };
  iterator begin() { return iterator(this); }
  std::default_sentinel_t end() const noexcept { return {}; }

 private:
  R1 a_;
  R2 b_;
};
template <std::ranges::viewable_range R1, std::ranges::viewable_range R2>
auto zipView(R1&& a, R2&& b) {
  return ZipView<std::views::all_t<R1>, std::views::all_t<R2>>(std::views::all(std::forward<R1>(a)),
                                                               std::views::all(std::forward<R2>(b)));
}

/// The first components' comparison, then on a tie the second components'.
template <class A, class B>
platform::Ordering compare(const Pair<A, B>& x, const Pair<A, B>& y) {
  if (platform::Ordering o = Strict::detail::order(x.first, y.first); o != platform::Ordering::EQ) return o;
  return Strict::detail::order(x.second, y.second);
}
/// `max`: y when x <= y, else x (so y on a tie).
template <class A, class B>
const Pair<A, B>& maxOf(const Pair<A, B>& x, const Pair<A, B>& y) {
  return x <= y ? y : x;
}
/// `min`: x when x <= y, else y (so x on a tie).
template <class A, class B>
const Pair<A, B>& minOf(const Pair<A, B>& x, const Pair<A, B>& y) {
  return x <= y ? x : y;
}

namespace detail {
inline constexpr char kPair[] = "Pair", kModule[] = "Data.Strict.Tuple", kCon[] = ":!:";
using Con = Strict::detail::ConMeta<kCon, platform::generic::Fixity::Infix, 2>;
using Strict::detail::Field;

/// The shared descriptors: "Data.Strict.Tuple.Pair" with ":!:" (infix,
/// index 1), and the type constructor "Pair" of "Data.Strict.Tuple".
GOLBAR_API platform::data::DataType pairDataType();
GOLBAR_API platform::data::TypeRep pairTyConRep();

template <class A, class B>
struct PairShape {
  using P = Pair<A, B>;
  static std::size_t ctorOf(const std::any&) { return 0; }
  static std::vector<std::any> fieldsOf(const std::any& x) {
    const auto& p = std::any_cast<const P&>(x);
    return {std::any(p.first), std::any(p.second)};
  }
  static std::any build(std::size_t, std::vector<std::any>&& f) {
    return P{std::any_cast<const A&>(f[0]), std::any_cast<const B&>(f[1])};
  }
  static const platform::data::AlgShape& shape() {
    using Ref = platform::data::AlgShape::DataRef;
    static const platform::data::AlgShape s{
        &pairDataType,
        &Strict::detail::typeRep2<&pairTyConRep, A, B>,
        {{Ref{&platform::data::dataOf<A>(), nullptr}, Ref{&platform::data::dataOf<B>(), nullptr}}},
        &ctorOf,
        &fieldsOf,
        &build};
    return s;
  }
};

/// The text form with `sa` and `sb` at precedence 3, parenthesised when d > limit.
template <class Sa, class Sb, class A, class B>
void showPair(Sa& sa, Sb& sb, std::string& out, int d, int limit, const Pair<A, B>& p) {
  platform::showParen(out, d > limit, [&] {
    sa(out, 3, p.first);
    out += " :!: ";
    sb(out, 3, p.second);
  });
}
}  // namespace detail

}  // namespace Data::Strict::Tuple

// ---- instances of the platform's classes ------------------------------------------------------------

template <class A, class B>
struct platform::TyConOf<::Data::Strict::Tuple::Pair<A, B>> {
  using type = ::Data::Strict::Tuple::PairF<A>;
  using arg = B;
};
template <class A, class B>
struct platform::TyCon2Of<::Data::Strict::Tuple::Pair<A, B>> {
  using type = ::Data::Strict::Tuple::PairF2;
  using first = A;
  using second = B;
};

template <>
struct platform::Eq2<::Data::Strict::Tuple::PairF2> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const ::Data::Strict::Tuple::Pair<A, B>& x, const ::Data::Strict::Tuple::Pair<C, D>& y) {
    return e1(x.first, y.first) && e2(x.second, y.second);
  }
};
template <>
struct platform::Ord2<::Data::Strict::Tuple::PairF2> {
  template <class C1, class C2, class A, class B, class C, class D>
  static platform::Ordering liftCompare2(C1&& c1, C2&& c2, const ::Data::Strict::Tuple::Pair<A, B>& x,
                                         const ::Data::Strict::Tuple::Pair<C, D>& y) {
    if (platform::Ordering o = c1(x.first, y.first); o != platform::Ordering::EQ) return o;
    return c2(x.second, y.second);
  }
};
template <class E>
struct platform::Eq1<::Data::Strict::Tuple::PairF<E>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const ::Data::Strict::Tuple::Pair<E, A>& x, const ::Data::Strict::Tuple::Pair<E, B>& y) {
    return platform::Eq2<::Data::Strict::Tuple::PairF2>::liftEq2(platform::EqOf<E>{}, eq, x, y);
  }
};
template <class E>
struct platform::Ord1<::Data::Strict::Tuple::PairF<E>> {
  template <class Cmp, class A, class B>
  static platform::Ordering liftCompare(Cmp&& cmp, const ::Data::Strict::Tuple::Pair<E, A>& x,
                                        const ::Data::Strict::Tuple::Pair<E, B>& y) {
    return platform::Ord2<::Data::Strict::Tuple::PairF2>::liftCompare2(platform::CompareOf<E>{}, cmp, x, y);
  }
};

/// "a :!: b", parenthesised above precedence 3 (one level later than `Show`).
template <>
struct platform::Show2<::Data::Strict::Tuple::PairF2> : platform::Show2Defaults<::Data::Strict::Tuple::PairF2> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&&, Sp2&& sp2, Sl2&&, std::string& out, int d,
                             const ::Data::Strict::Tuple::Pair<A, B>& p) {
    ::Data::Strict::Tuple::detail::showPair(sp1, sp2, out, d, 3, p);
  }
};
template <class E>
struct platform::Show1<::Data::Strict::Tuple::PairF<E>> : platform::Show1Defaults<::Data::Strict::Tuple::PairF<E>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&&, std::string& out, int d, const ::Data::Strict::Tuple::Pair<E, A>& p) {
    platform::ShowsPrecOf<E> se;
    ::Data::Strict::Tuple::detail::showPair(se, sp, out, d, 3, p);
  }
};
/// "a :!: b", parenthesised above precedence 2.
template <platform::Showable A, platform::Showable B>
struct platform::Show<::Data::Strict::Tuple::Pair<A, B>> {
  static void showsPrec(std::string& out, int d, const ::Data::Strict::Tuple::Pair<A, B>& p) {
    platform::ShowsPrecOf<A> sa;
    platform::ShowsPrecOf<B> sb;
    ::Data::Strict::Tuple::detail::showPair(sa, sb, out, d, 2, p);
  }
};

/// The lifted reader: parentheses required above precedence 3; the first
/// component at 3, the symbol ":!:", the second at 3.
template <>
struct platform::Read2<::Data::Strict::Tuple::PairF2> : platform::Read2Defaults<::Data::Strict::Tuple::PairF2> {
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&&, Rp2&& rp2, Rl2&&, int d, platform::ReadCursor at) {
    using A = platform::ReadElem<Rp1>;
    using B = platform::ReadElem<Rp2>;
    using R = ::Data::Strict::Tuple::Pair<A, B>;
    return platform::parens<R>(d, at, [&](int p, platform::ReadCursor c) {
      platform::Parses<R> out;
      if (p > 3) return out;
      for (auto& [a, mid] : rp1(3, c)) {
        std::optional<platform::ReadCursor> op = platform::expectSymbol(mid, ":!:");
        if (!op) continue;
        for (auto& [b, rest] : rp2(3, *op)) out.emplace_back(R{a, std::move(b)}, rest);
      }
      return out;
    });
  }
};
template <class E>
struct platform::Read1<::Data::Strict::Tuple::PairF<E>> : platform::Read1Defaults<::Data::Strict::Tuple::PairF<E>> {
  template <class Rp, class Rl>
  static platform::Parses<::Data::Strict::Tuple::Pair<E, platform::ReadElem<Rp>>> liftReadsPrec(Rp&& rp, Rl&& rl, int d,
                                                                                             platform::ReadCursor at) {
    return platform::Read2<::Data::Strict::Tuple::PairF2>::liftReadsPrec2(platform::ReadsPrecOf<E>{},
                                                                          platform::ReadListOf<E>{}, rp, rl, d, at);
  }
};
/// Any number of parentheses; bare only up to precedence 2.
template <platform::Readable A, platform::Readable B>
struct platform::Read<::Data::Strict::Tuple::Pair<A, B>> {
  using R = ::Data::Strict::Tuple::Pair<A, B>;
  static platform::Parses<R> readsPrec(int d, platform::ReadCursor at) {
    return platform::parens<R>(d, at, [](int p, platform::ReadCursor c) {
      return platform::readInfixCon<R, A, B>(p, c, 2, ":!:", [](A a, B b) { return R{std::move(a), std::move(b)}; });
    });
  }
};

template <platform::IsBounded A, platform::IsBounded B>
struct platform::Bounded<::Data::Strict::Tuple::Pair<A, B>> {
  static ::Data::Strict::Tuple::Pair<A, B> minBound() { return {platform::Bounded<A>::minBound(), platform::Bounded<B>::minBound()}; }
  static ::Data::Strict::Tuple::Pair<A, B> maxBound() { return {platform::Bounded<A>::maxBound(), platform::Bounded<B>::maxBound()}; }
};

/// Row-major over (l1 :!: l2, u1 :!: u2): the first component is the outer,
/// slower one. Offsets and sizes are exact: one that leaves the signed
/// 64-bit range raises "Ix: range size does not fit in Int".
template <platform::IxType A, platform::IxType B>
struct platform::Ix<::Data::Strict::Tuple::Pair<A, B>> {
  using P = ::Data::Strict::Tuple::Pair<A, B>;
  static std::vector<P> range(const P& l, const P& u) {
    std::vector<P> out;
    const std::vector<A> outer = platform::Ix<A>::range(l.first, u.first);
    if (outer.empty()) return out;
    const std::vector<B> inner = platform::Ix<B>::range(l.second, u.second);  // computed once, shared by the rows
    out.reserve(outer.size() * inner.size());
    for (const A& a : outer)
      for (const B& b : inner) out.push_back(P{a, b});
    return out;
  }
  static bool inRange(const P& l, const P& u, const P& i) {
    return platform::Ix<A>::inRange(l.first, u.first, i.first) && platform::Ix<B>::inRange(l.second, u.second, i.second);
  }
  /// j2 + s2 * j1, computed in that order.
  static std::int64_t unsafeIndex(const P& l, const P& u, const P& i) {
    const std::int64_t j2 = platform::Ix<B>::unsafeIndex(l.second, u.second, i.second);
    const std::int64_t s2 = platform::Ix<B>::rangeSize(l.second, u.second);
    const std::int64_t j1 = platform::Ix<A>::unsafeIndex(l.first, u.first, i.first);
    return platform::ix_detail::addSize(j2, platform::ix_detail::mulSize(s2, j1));
  }
  /// The offset of the upper pair plus one when it lies in range, else 0.
  static std::int64_t rangeSize(const P& l, const P& u) {
    if (!inRange(l, u, u)) return 0;
    return platform::ix_detail::addSize(unsafeIndex(l, u, u), 1);
  }
};

template <platform::IsSemigroup A, platform::IsSemigroup B>
struct platform::Semigroup<::Data::Strict::Tuple::Pair<A, B>>
    : platform::SemigroupDefaults<::Data::Strict::Tuple::Pair<A, B>> {
  using P = ::Data::Strict::Tuple::Pair<A, B>;
  static P combine(const P& x, const P& y) {
    A a = platform::Semigroup<A>::combine(x.first, y.first);
    return P{std::move(a), platform::Semigroup<B>::combine(x.second, y.second)};
  }
};
/// `mconcat` folds from the right with the components' `mappend`, ending in
/// their identities.
template <platform::IsMonoid A, platform::IsMonoid B>
struct platform::Monoid<::Data::Strict::Tuple::Pair<A, B>> {
  using P = ::Data::Strict::Tuple::Pair<A, B>;
  static P mempty() {
    A a = platform::Monoid<A>::mempty();
    return P{std::move(a), platform::Monoid<B>::mempty()};
  }
  static P mappend(const P& x, const P& y) {
    A a = platform::Monoid<A>::mappend(x.first, y.first);
    return P{std::move(a), platform::Monoid<B>::mappend(x.second, y.second)};
  }
  static P mconcat(const std::vector<P>& xs) {
    P acc = mempty();
    for (std::size_t i = xs.size(); i-- > 0;) acc = mappend(xs[i], acc);
    return acc;
  }
};

template <class E>
struct platform::Functor<::Data::Strict::Tuple::PairF<E>> : platform::FunctorDefaults<::Data::Strict::Tuple::PairF<E>> {
  template <class Fn, class B>
  static auto fmap(Fn&& f, const ::Data::Strict::Tuple::Pair<E, B>& p) {
    return ::Data::Strict::Tuple::Pair<E, std::decay_t<std::invoke_result_t<Fn&, const B&>>>{p.first, f(p.second)};
  }
};
/// The one element is the second component; the first rides along.
template <class E>
struct platform::Foldable<::Data::Strict::Tuple::PairF<E>> : platform::FoldableDefaults<::Data::Strict::Tuple::PairF<E>> {
  template <class B>
  using P = ::Data::Strict::Tuple::Pair<E, B>;
  template <class Fn, class B>
  static auto foldMap(Fn&& f, const P<B>& p) {
    return f(p.second);
  }
  template <class B>
  static B fold(const P<B>& p) {
    return p.second;
  }
  template <class Fn, class C, class B>
  static C foldr(Fn&& f, C z, const P<B>& p) {
    return f(p.second, std::move(z));
  }
  template <class Fn, class C, class B>
  static C foldl(Fn&& f, C z, const P<B>& p) {
    return f(std::move(z), p.second);
  }
  template <class Fn, class B>
  static B foldr1(Fn&&, const P<B>& p) {
    return p.second;
  }
  template <class Fn, class B>
  static B foldl1(Fn&&, const P<B>& p) {
    return p.second;
  }
  template <class B>
  static B maximum(const P<B>& p) {
    return p.second;
  }
  template <class B>
  static B minimum(const P<B>& p) {
    return p.second;
  }
  template <class B>
  static std::vector<B> toList(const P<B>& p) {
    return {p.second};
  }
  template <class B>
  static bool null(const P<B>&) {
    return false;
  }
  template <class B>
  static std::int64_t length(const P<B>&) {
    return 1;
  }
  template <class X, class B>
  static bool elem(const X& x, const P<B>& p) {
    return bool(x == p.second);
  }
  /// zero + b (a negative zero sums to positive zero).
  template <class B>
  static B sum(const P<B>& p) {
    return B(B(0) + p.second);
  }
  template <class B>
  static B product(const P<B>& p) {
    return B(B(1) * p.second);
  }
};
template <class E>
struct platform::Traversable<::Data::Strict::Tuple::PairF<E>>
    : platform::TraversableDefaults<::Data::Strict::Tuple::PairF<E>> {
  template <class G, class Fn, class B>
  static auto traverse(Fn&& f, const ::Data::Strict::Tuple::Pair<E, B>& p) {
    using D = platform::detail::ResArg<Fn, B>;
    return platform::Functor<G>::fmap([a = p.first](const D& d) { return ::Data::Strict::Tuple::Pair<E, D>{a, d}; },
                                      f(p.second));
  }
};

template <>
struct platform::Bifunctor<::Data::Strict::Tuple::PairF2> : platform::BifunctorDefaults<::Data::Strict::Tuple::PairF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const ::Data::Strict::Tuple::Pair<A, B>& p) {
    auto a = f(p.first);
    return ::Data::Strict::Tuple::Pair<decltype(a), platform::detail::Res<Gn, B>>{std::move(a), g(p.second)};
  }
};
/// Both components, the first before the second.
template <>
struct platform::Bifoldable<::Data::Strict::Tuple::PairF2>
    : platform::BifoldableDefaults<::Data::Strict::Tuple::PairF2> {
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldr(Fn&& f, Gn&& g, C z, const ::Data::Strict::Tuple::Pair<A, B>& p) {
    return f(p.first, g(p.second, std::move(z)));
  }
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldl(Fn&& f, Gn&& g, C z, const ::Data::Strict::Tuple::Pair<A, B>& p) {
    return g(f(std::move(z), p.first), p.second);
  }
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& f, Gn&& g, const ::Data::Strict::Tuple::Pair<A, B>& p) {
    using M = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return platform::Monoid<M>::mappend(f(p.first), g(p.second));
  }
  template <class M>
  static M bifold(const ::Data::Strict::Tuple::Pair<M, M>& p) {
    return platform::Monoid<M>::mappend(p.first, p.second);
  }
};
template <>
struct platform::Bitraversable<::Data::Strict::Tuple::PairF2>
    : platform::BitraversableDefaults<::Data::Strict::Tuple::PairF2> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const ::Data::Strict::Tuple::Pair<A, B>& p) {
    using C = platform::detail::ResArg<Fn, A>;
    using D = platform::detail::ResArg<Gn, B>;
    auto fa = f(p.first);  // the first component's effects first
    auto gb = g(p.second);
    return platform::Applicative<G>::liftA2([](const C& c, const D& d) { return ::Data::Strict::Tuple::Pair<C, D>{c, d}; },
                                            fa, gb);
  }
};

template <>
struct Data::Bifunctor::Assoc::Assoc<::Data::Strict::Tuple::PairF2> {
  template <class A, class B, class C>
  static auto assoc(const ::Data::Strict::Tuple::Pair<::Data::Strict::Tuple::Pair<A, B>, C>& x) {
    using In = ::Data::Strict::Tuple::Pair<B, C>;
    return ::Data::Strict::Tuple::Pair<A, In>{x.first.first, In{x.first.second, x.second}};
  }
  template <class A, class B, class C>
  static auto unassoc(const ::Data::Strict::Tuple::Pair<A, ::Data::Strict::Tuple::Pair<B, C>>& x) {
    using In = ::Data::Strict::Tuple::Pair<A, B>;
    return ::Data::Strict::Tuple::Pair<In, C>{In{x.first, x.second.first}, x.second.second};
  }
};
template <>
struct Data::Bifunctor::Swap::Swap<::Data::Strict::Tuple::PairF2> {
  template <class A, class B>
  static ::Data::Strict::Tuple::Pair<B, A> swap(const ::Data::Strict::Tuple::Pair<A, B>& p) {
    return ::Data::Strict::Tuple::swap(p);
  }
};

/// The two components back to back, with no tag.
template <platform::IsBinary A, platform::IsBinary B>
struct platform::Binary<::Data::Strict::Tuple::Pair<A, B>> : platform::BinaryDefaults<::Data::Strict::Tuple::Pair<A, B>> {
  using P = ::Data::Strict::Tuple::Pair<A, B>;
  static platform::Builder put(const P& p) { return append(platform::Binary<A>::put(p.first), platform::Binary<B>::put(p.second)); }
  static platform::Get<P> get() {
    return platform::liftA2([](const A& a, const B& b) { return P{a, b}; }, platform::Binary<A>::get(),
                            platform::Binary<B>::get());
  }
};

/// The first component hashed into the salt, the second into the result.
template <>
struct platform::Hashable2<::Data::Strict::Tuple::PairF2> {
  template <class H1, class H2, class A, class B>
  static std::int64_t liftHashWithSalt2(H1&& h1, H2&& h2, std::int64_t s, const ::Data::Strict::Tuple::Pair<A, B>& p) {
    return h2(h1(s, p.first), p.second);
  }
};
template <class E>
struct platform::Hashable1<::Data::Strict::Tuple::PairF<E>> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t s, const ::Data::Strict::Tuple::Pair<E, A>& p) {
    return h(platform::Hashable<E>::hashWithSalt(s, p.first), p.second);
  }
};
template <platform::IsHashable A, platform::IsHashable B>
struct platform::Hashable<::Data::Strict::Tuple::Pair<A, B>> : platform::HashableDefaults<::Data::Strict::Tuple::Pair<A, B>> {
  static std::int64_t hashWithSalt(std::int64_t s, const ::Data::Strict::Tuple::Pair<A, B>& p) {
    return platform::Hashable<B>::hashWithSalt(platform::Hashable<A>::hashWithSalt(s, p.first), p.second);
  }
};

template <>
struct platform::NFData2<::Data::Strict::Tuple::PairF2> {
  template <class F1, class F2, class A, class B>
  static platform::Unit liftRnf2(F1&& f1, F2&& f2, const ::Data::Strict::Tuple::Pair<A, B>& p) {
    f1(p.first);
    f2(p.second);
    return platform::unit;
  }
};
template <class E>
struct platform::NFData1<::Data::Strict::Tuple::PairF<E>> {
  template <class F, class A>
  static platform::Unit liftRnf(F&& f, const ::Data::Strict::Tuple::Pair<E, A>& p) {
    return platform::NFData2<::Data::Strict::Tuple::PairF2>::liftRnf2(platform::detail::DeepRnf{}, f, p);
  }
};
template <class A, class B>
struct platform::NFData<::Data::Strict::Tuple::Pair<A, B>> {
  static platform::Unit rnf(const ::Data::Strict::Tuple::Pair<A, B>& p) {
    return platform::NFData2<::Data::Strict::Tuple::PairF2>::liftRnf2(platform::detail::DeepRnf{},
                                                                      platform::detail::DeepRnf{}, p);
  }
};

/// One constructor (":!:", infix), no choice: the product of the two fields.
template <class A, class B>
struct platform::generic::Generic<::Data::Strict::Tuple::Pair<A, B>> {
  using T = ::Data::Strict::Tuple::Pair<A, B>;
  using Shape = M1<DatatypeLevel,
                   ::Data::Strict::detail::TypeMeta<::Data::Strict::Tuple::detail::kPair, ::Data::Strict::Tuple::detail::kModule>,
                   M1<ConstructorLevel, ::Data::Strict::Tuple::detail::Con,
                      Prod<::Data::Strict::Tuple::detail::Field<A>, ::Data::Strict::Tuple::detail::Field<B>>>>;
  using Rep = Strip<Shape>;
  static Rep from(const T& p) { return {p.first, p.second}; }
  static T to(const Rep& r) { return T{r.left, r.right}; }
};
/// The first field constant, the second the parameter.
template <class E>
struct platform::generic::Generic1<::Data::Strict::Tuple::PairF<E>> {
  using Rep1F = ProdF<K1F<E>, Par1F>;
  template <class A>
  using Rep1 = Prod<E, Par1<A>>;
  template <class A>
  static Rep1<A> from1(const ::Data::Strict::Tuple::Pair<E, A>& p) {
    return {p.first, Par1<A>{p.second}};
  }
  template <class A>
  static ::Data::Strict::Tuple::Pair<E, A> to1(const Rep1<A>& r) {
    return {r.left, r.right.unPar1};
  }
};

/// The reflective record: one constructor ":!:" (infix, index 1, no labels).
template <platform::data::HasData A, platform::data::HasData B>
struct platform::data::DataOf<::Data::Strict::Tuple::Pair<A, B>> {
  static const platform::data::Data& get() {
    static const platform::data::Data d = ::Data::Strict::detail::withCast2<&::Data::Strict::Tuple::detail::pairTyConRep>(
        platform::data::algebraicData(::Data::Strict::Tuple::detail::PairShape<A, B>::shape()));
    return d;
  }
};
