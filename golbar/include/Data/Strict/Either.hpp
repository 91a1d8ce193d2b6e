// Data/Strict/Either.hpp — sums whose payload is always a finished value:
// `Either<A, B>`, a type of its own beside `platform::Either`.
//
// The constructors are the payloads `Left<A>{x}` and `Right<B>{y}`, which
// convert to every `Either<A, B>` that fits. A value is a one-pointer handle
// to an immutable shared node: copies share it, and the operations that hand
// an argument back (`combine` with a `Right` first, `fmap` on a `Left`,
// `maxOf`, `minOf`, `assoc` on an inner value ...) give that very node back.
//
//   namespace E = Data::Strict::Either;
//   E::Either<std::int64_t, std::u32string> e = E::Left{std::int64_t{-1}};
//   platform::show(e);                                    // "Left (-1)"
//   E::either([](std::int64_t x) { return x; }, [](const std::u32string& s) { return std::int64_t(s.size()); }, e);
//   platform::combine(e, decltype(e)(E::Right{std::u32string(U"b")}));   // the first Right wins
//   platform::fmap([](const std::u32string& s) { return s + U"!"; }, e);  // the same Left
//   platform::bimap(f, g, e);  platform::bitraverse(f, g, e);        // both sides
//   E::fromRight(e);         // throws "Data.Strict.Either.fromRight: Left"
//   for (std::int64_t x : E::leftsView(someRange)) ...              // lazy
//
// Instances: equality and ordering (operators, `compare`, `maxOf`/`minOf`
// with the tie rule), `platform::Show` and `Read` ("Left x", "Right y",
// parenthesised from precedence 11), semigroup (the first `Right` wins; no
// monoid), functor, fold and traversal over the `Right` side (tag
// `EitherF<E>`), the two-argument classes over both sides (tag `EitherF2`),
// dulvey's `Assoc` and `Swap`, the lifted classes (`Eq1`/`Eq2`, `Ord1`/
// `Ord2`, `Show1`/`Show2`, `Read1`/`Read2`, `Hashable1`/`Hashable2`,
// `NFData1`/`NFData2`), `Binary` (the platform's sum form: tag 0 or 1, then
// the payload), `Hashable`, `NFData`, the generic views and the reflective
// record.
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

#include <Data/Bifunctor/Assoc.hpp>
#include <Data/Bifunctor/Swap.hpp>
#include <Data/Strict/Maybe.hpp>
#include <Data/Strict/detail/Common.hpp>
#include <Data/Strict/detail/Order.hpp>

#include <platform/Bifunctor.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/Hashable1.hpp>
#include <platform/Lifted.hpp>

#include <memory>
#include <utility>
#include <variant>

namespace Data::Strict::Either {

/// The constructor `Left`: a first-type payload.
template <class A>
struct Left {
  A value;
};
template <class A>
Left(A) -> Left<A>;
/// The constructor `Right`: a second-type payload.
template <class B>
struct Right {
  B value;
};
template <class B>
Right(B) -> Right<B>;

/// A value of A (`Left`) or of B (`Right`), held in one shared immutable node.
template <class A, class B>
class Either {
 public:
  using first_type = A;
  using second_type = B;

  template <class X>
    requires std::constructible_from<A, const X&>
  Either(const Left<X>& c) : n_(Strict::detail::Shared<Node>::make(std::in_place_index<0>, A(c.value))) {}
  template <class Y>
    requires std::constructible_from<B, const Y&>
  Either(const Right<Y>& c) : n_(Strict::detail::Shared<Node>::make(std::in_place_index<1>, B(c.value))) {}

  bool isLeft() const noexcept { return n_->index() == 0; }
  bool isRight() const noexcept { return n_->index() == 1; }
  /// The `Left` payload, or null.
  const A* left() const noexcept { return std::get_if<0>(n_.get()); }
  /// The `Right` payload, or null.
  const B* right() const noexcept { return std::get_if<1>(n_.get()); }
  /// Whether two values share one node (the same value, not an equal one).
  bool sameNode(const Either& o) const noexcept { return n_ == o.n_; }

  // Equality: the same constructor and equal payloads (the first on the left).
  friend bool operator==(const Either& x, const Either& y)
    requires std::equality_comparable<A> && std::equality_comparable<B>
  {
    if (x.isLeft() != y.isLeft()) return false;
    return x.isLeft() ? bool(*x.left() == *y.left()) : bool(*x.right() == *y.right());
  }
  // Ordering: every `Left` before every `Right`; the payloads by their `<`.
  friend bool operator<(const Either& x, const Either& y)
    requires requires(const A& a, const B& b) {
      { a < a } -> std::convertible_to<bool>;
      { b < b } -> std::convertible_to<bool>;
    }
  {
    if (x.isLeft() != y.isLeft()) return x.isLeft();
    return x.isLeft() ? bool(*x.left() < *y.left()) : bool(*x.right() < *y.right());
  }
  friend bool operator>(const Either& x, const Either& y)
    requires requires { y < x; }
  {
    return y < x;
  }
  friend bool operator<=(const Either& x, const Either& y)
    requires requires { y < x; }
  {
    return !(y < x);
  }
  friend bool operator>=(const Either& x, const Either& y)
    requires requires { y < x; }
  {
    return !(x < y);
  }
  friend auto operator<=>(const Either& x, const Either& y)
    requires std::three_way_comparable<A> && std::three_way_comparable<B>
  {
    using C = std::common_comparison_category_t<std::compare_three_way_result_t<A>, std::compare_three_way_result_t<B>>;
    if (x.isLeft() != y.isLeft()) return x.isLeft() ? C(std::strong_ordering::less) : C(std::strong_ordering::greater);
    return x.isLeft() ? C(*x.left() <=> *y.left()) : C(*x.right() <=> *y.right());
  }

 private:
  using Node = std::variant<A, B>;
  Strict::detail::Shared<Node> n_;
};

/// The tags for the class framework: the sum over its `Right` side, with the
/// `Left` type fixed, and the two-argument constructor.
template <class E>
struct EitherF {
  template <class A>
  using ap = Either<E, A>;
};
struct EitherF2 {
  template <class A, class B>
  using ap2 = Either<A, B>;
};

namespace detail {
/// "Data.Strict.Either.fromLeft: Right" and "Data.Strict.Either.fromRight:
/// Left", each with its one call-stack entry, built once.
[[noreturn]] GOLBAR_API void fromLeftRight();
[[noreturn]] GOLBAR_API void fromRightLeft();
}  // namespace detail

// ---- functions ---------------------------------------------------------------------------------

/// f of a `Left` payload, g of a `Right` payload.
template <class F, class G, class A, class B>
auto either(F&& f, G&& g, const Either<A, B>& e) {
  using R = std::decay_t<std::invoke_result_t<F&, const A&>>;
  return e.isLeft() ? R(f(*e.left())) : R(g(*e.right()));
}
template <class A, class B>
bool isLeft(const Either<A, B>& e) noexcept {
  return e.isLeft();
}
template <class A, class B>
bool isRight(const Either<A, B>& e) noexcept {
  return e.isRight();
}
/// The `Left` payload; a `Right` throws "Data.Strict.Either.fromLeft: Right".
template <class A, class B>
const A& fromLeft(const Either<A, B>& e) {
  if (e.isRight()) detail::fromLeftRight();
  return *e.left();
}
/// The `Right` payload; a `Left` throws "Data.Strict.Either.fromRight: Left".
template <class A, class B>
const B& fromRight(const Either<A, B>& e) {
  if (e.isLeft()) detail::fromRightLeft();
  return *e.right();
}
/// The `Left` payloads, in order.
template <class A, class B>
std::vector<A> lefts(const std::vector<Either<A, B>>& xs) {
  std::vector<A> out;
  for (const auto& e : xs)
    if (e.isLeft()) out.push_back(*e.left());
  return out;
}
/// The `Right` payloads, in order.
template <class A, class B>
std::vector<B> rights(const std::vector<Either<A, B>>& xs) {
  std::vector<B> out;
  for (const auto& e : xs)
    if (e.isRight()) out.push_back(*e.right());
  return out;
}
/// The `Left` payloads and the `Right` payloads, each in order.
template <class A, class B>
std::pair<std::vector<A>, std::vector<B>> partitionEithers(const std::vector<Either<A, B>>& xs) {
  std::pair<std::vector<A>, std::vector<B>> out;
  for (const auto& e : xs) {
    if (e.isLeft())
      out.first.push_back(*e.left());
    else
      out.second.push_back(*e.right());
  }
  return out;
}
/// The lazy `lefts`: a view over any input range of sums, each step walking
/// on to the next `Left` (the range is kept by reference when an lvalue).
template <std::ranges::viewable_range R>
auto leftsView(R&& r) {
  return Maybe::mapMaybeView(
      [](const auto& e) {
        using A = typename std::decay_t<decltype(e)>::first_type;
        return e.isLeft() ? Maybe::Maybe<A>::just(*e.left()) : Maybe::Maybe<A>();
      },
      std::forward<R>(r));
}
/// The lazy `rights`.
template <std::ranges::viewable_range R>
auto rightsView(R&& r) {
  return Maybe::mapMaybeView(
      [](const auto& e) {
        using B = typename std::decay_t<decltype(e)>::second_type;
        return e.isRight() ? Maybe::Maybe<B>::just(*e.right()) : Maybe::Maybe<B>();
      },
      std::forward<R>(r));
}

/// Every `Left` before every `Right`; the payloads by their comparison.
template <class A, class B>
platform::Ordering compare(const Either<A, B>& x, const Either<A, B>& y) {
  if (x.isLeft() != y.isLeft()) return x.isLeft() ? platform::Ordering::LT : platform::Ordering::GT;
  return x.isLeft() ? Strict::detail::order(*x.left(), *y.left()) : Strict::detail::order(*x.right(), *y.right());
}
/// `max`: x when y < x, else y (so y on a tie); an argument itself.
template <class A, class B>
Either<A, B> maxOf(const Either<A, B>& x, const Either<A, B>& y) {
  return y < x ? x : y;
}
/// `min`: y when y < x, else x (so x on a tie).
template <class A, class B>
Either<A, B> minOf(const Either<A, B>& x, const Either<A, B>& y) {
  return y < x ? y : x;
}

// ---- the generic views ------------------------------------------------------------------------------

namespace detail {
inline constexpr char kEither[] = "Either", kModule[] = "Data.Strict.Either", kLeft[] = "Left", kRight[] = "Right";
template <const char* Name>
using Con = Strict::detail::ConMeta<Name, platform::generic::Fixity::Prefix, 1>;
using Strict::detail::Field;
}  // namespace detail

// ---- the reflective record ------------------------------------------------------------------------------

namespace detail {
/// The shared descriptors: "Data.Strict.Either.Either" with "Left" (index
/// 1) and "Right" (index 2), and the type constructor "Either" of
/// "Data.Strict.Either" in golbar's package.
GOLBAR_API platform::data::DataType eitherDataType();
GOLBAR_API platform::data::TypeRep eitherTyConRep();

template <class A, class B>
struct EitherShape {
  using E = Either<A, B>;
  static std::size_t ctorOf(const std::any& x) { return std::any_cast<const E&>(x).isLeft() ? 0 : 1; }
  static std::vector<std::any> fieldsOf(const std::any& x) {
    const auto& e = std::any_cast<const E&>(x);
    return e.isLeft() ? std::vector<std::any>{std::any(*e.left())} : std::vector<std::any>{std::any(*e.right())};
  }
  static std::any build(std::size_t ctor, std::vector<std::any>&& f) {
    if (ctor == 0) return E(Left<A>{std::any_cast<const A&>(f[0])});
    return E(Right<B>{std::any_cast<const B&>(f[0])});
  }
  static const platform::data::AlgShape& shape() {
    using Ref = platform::data::AlgShape::DataRef;
    static const platform::data::AlgShape s{&eitherDataType,
                                            &Strict::detail::typeRep2<&eitherTyConRep, A, B>,
                                            {{Ref{&platform::data::dataOf<A>(), nullptr}},
                                             {Ref{&platform::data::dataOf<B>(), nullptr}}},
                                            &ctorOf,
                                            &fieldsOf,
                                            &build};
    return s;
  }
};
}  // namespace detail

}  // namespace Data::Strict::Either

// ---- instances of the platform's classes ------------------------------------------------------------------

template <class A, class B>
struct platform::TyConOf<::Data::Strict::Either::Either<A, B>> {
  using type = ::Data::Strict::Either::EitherF<A>;
  using arg = B;
};
template <class A, class B>
struct platform::TyCon2Of<::Data::Strict::Either::Either<A, B>> {
  using type = ::Data::Strict::Either::EitherF2;
  using first = A;
  using second = B;
};

template <>
struct platform::Eq2<::Data::Strict::Either::EitherF2> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const ::Data::Strict::Either::Either<A, B>& x,
                      const ::Data::Strict::Either::Either<C, D>& y) {
    if (x.isLeft() != y.isLeft()) return false;
    return x.isLeft() ? bool(e1(*x.left(), *y.left())) : bool(e2(*x.right(), *y.right()));
  }
};
template <>
struct platform::Ord2<::Data::Strict::Either::EitherF2> {
  template <class C1, class C2, class A, class B, class C, class D>
  static platform::Ordering liftCompare2(C1&& c1, C2&& c2, const ::Data::Strict::Either::Either<A, B>& x,
                                         const ::Data::Strict::Either::Either<C, D>& y) {
    if (x.isLeft() != y.isLeft()) return x.isLeft() ? platform::Ordering::LT : platform::Ordering::GT;
    return x.isLeft() ? c1(*x.left(), *y.left()) : c2(*x.right(), *y.right());
  }
};
template <class E>
struct platform::Eq1<::Data::Strict::Either::EitherF<E>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const ::Data::Strict::Either::Either<E, A>& x, const ::Data::Strict::Either::Either<E, B>& y) {
    return platform::Eq2<::Data::Strict::Either::EitherF2>::liftEq2(platform::EqOf<E>{}, eq, x, y);
  }
};
template <class E>
struct platform::Ord1<::Data::Strict::Either::EitherF<E>> {
  template <class Cmp, class A, class B>
  static platform::Ordering liftCompare(Cmp&& cmp, const ::Data::Strict::Either::Either<E, A>& x,
                                        const ::Data::Strict::Either::Either<E, B>& y) {
    return platform::Ord2<::Data::Strict::Either::EitherF2>::liftCompare2(platform::CompareOf<E>{}, cmp, x, y);
  }
};

/// "Left x" / "Right y", the payload at precedence 11, parenthesised from 11.
template <>
struct platform::Show2<::Data::Strict::Either::EitherF2> : platform::Show2Defaults<::Data::Strict::Either::EitherF2> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&&, Sp2&& sp2, Sl2&&, std::string& out, int d,
                             const ::Data::Strict::Either::Either<A, B>& x) {
    if (x.isLeft())
      platform::showsUnaryWith(sp1, "Left", out, d, *x.left());
    else
      platform::showsUnaryWith(sp2, "Right", out, d, *x.right());
  }
};
template <class E>
struct platform::Show1<::Data::Strict::Either::EitherF<E>> : platform::Show1Defaults<::Data::Strict::Either::EitherF<E>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const ::Data::Strict::Either::Either<E, A>& x) {
    platform::Show2<::Data::Strict::Either::EitherF2>::liftShowsPrec2(platform::ShowsPrecOf<E>{}, platform::ShowListOf<E>{},
                                                                      sp, sl, out, d, x);
  }
};
template <platform::Showable A, platform::Showable B>
struct platform::Show<::Data::Strict::Either::Either<A, B>> {
  static void showsPrec(std::string& out, int d, const ::Data::Strict::Either::Either<A, B>& x) {
    platform::showsPrec2(out, d, x);
  }
};

/// The lifted reader: parentheses required above precedence 10; one lexeme,
/// "Left" or "Right", then the payload at 11.
template <>
struct platform::Read2<::Data::Strict::Either::EitherF2> : platform::Read2Defaults<::Data::Strict::Either::EitherF2> {
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&&, Rp2&& rp2, Rl2&&, int d, platform::ReadCursor at) {
    using A = platform::ReadElem<Rp1>;
    using B = platform::ReadElem<Rp2>;
    using R = ::Data::Strict::Either::Either<A, B>;
    return platform::readsData<R>(
        [&](std::u32string_view kw, platform::ReadCursor c) {
          platform::Parses<R> out =
              platform::readsUnaryWith(rp1, "Left", [](A x) { return R(::Data::Strict::Either::Left<A>{std::move(x)}); }, kw, c);
          platform::append(out, platform::readsUnaryWith(
                                    rp2, "Right", [](B y) { return R(::Data::Strict::Either::Right<B>{std::move(y)}); }, kw, c));
          return out;
        },
        d, at);
  }
};
template <class E>
struct platform::Read1<::Data::Strict::Either::EitherF<E>> : platform::Read1Defaults<::Data::Strict::Either::EitherF<E>> {
  template <class Rp, class Rl>
  static platform::Parses<::Data::Strict::Either::Either<E, platform::ReadElem<Rp>>> liftReadsPrec(Rp&& rp, Rl&& rl, int d,
                                                                                              platform::ReadCursor at) {
    return platform::Read2<::Data::Strict::Either::EitherF2>::liftReadsPrec2(platform::ReadsPrecOf<E>{},
                                                                             platform::ReadListOf<E>{}, rp, rl, d, at);
  }
};
/// The derived reader: any number of parentheses; "Left" or "Right" and the
/// payload at 11, up to precedence 10.
template <platform::Readable A, platform::Readable B>
struct platform::Read<::Data::Strict::Either::Either<A, B>> {
  using R = ::Data::Strict::Either::Either<A, B>;
  static platform::Parses<R> readsPrec(int d, platform::ReadCursor at) {
    return platform::parens<R>(d, at, [](int p, platform::ReadCursor c) {
      platform::Parses<R> out =
          platform::readCon<R, A>(p, c, "Left", [](A x) { return R(::Data::Strict::Either::Left<A>{std::move(x)}); });
      platform::append(out, platform::readCon<R, B>(
                                p, c, "Right", [](B y) { return R(::Data::Strict::Either::Right<B>{std::move(y)}); }));
      return out;
    });
  }
};

/// The first `Right` wins; of two `Left` values the second.
template <class A, class B>
struct platform::Semigroup<::Data::Strict::Either::Either<A, B>>
    : platform::SemigroupDefaults<::Data::Strict::Either::Either<A, B>> {
  using E = ::Data::Strict::Either::Either<A, B>;
  static E combine(const E& x, const E& y) { return x.isLeft() ? y : x; }
  /// The first `Right`, or the last element when all are `Left`.
  static E sconcat(const platform::NonEmpty<E>& xs) {
    if (xs.head.isRight() || xs.tail.empty()) return xs.head;
    for (std::size_t i = 0; i + 1 < xs.tail.size(); ++i)
      if (xs.tail[i].isRight()) return xs.tail[i];
    return xs.tail.back();
  }
};

template <class E>
struct platform::Functor<::Data::Strict::Either::EitherF<E>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ::Data::Strict::Either::Either<E, A>& x) {
    using R = ::Data::Strict::Either::Either<E, std::decay_t<std::invoke_result_t<Fn&, const A&>>>;
    if constexpr (std::is_same_v<R, ::Data::Strict::Either::Either<E, A>>)
      if (x.isLeft()) return x;  // the same value
    if (x.isLeft()) return R(::Data::Strict::Either::Left<E>{*x.left()});
    return R(::Data::Strict::Either::Right<typename R::second_type>{f(*x.right())});
  }
  template <class V, class A>
  static auto replace(const V& v, const ::Data::Strict::Either::Either<E, A>& x) {
    return fmap([&v](const A&) { return v; }, x);
  }
};

/// A `Left` is empty, a `Right` holds its payload.
template <class E>
struct platform::Foldable<::Data::Strict::Either::EitherF<E>>
    : ::Data::Strict::detail::ZeroOrOneFoldable<::Data::Strict::Either::EitherF<E>> {
  template <class A>
  static const A* element(const ::Data::Strict::Either::Either<E, A>& x) {
    return x.right();
  }
};

template <class E>
struct platform::Traversable<::Data::Strict::Either::EitherF<E>>
    : platform::TraversableDefaults<::Data::Strict::Either::EitherF<E>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const ::Data::Strict::Either::Either<E, A>& x) {
    using B = platform::ArgOf<std::invoke_result_t<Fn&, const A&>>;
    using R = ::Data::Strict::Either::Either<E, B>;
    if (x.isLeft()) {
      if constexpr (std::is_same_v<R, ::Data::Strict::Either::Either<E, A>>)
        return platform::Applicative<G>::pure(x);
      else
        return platform::Applicative<G>::pure(R(::Data::Strict::Either::Left<E>{*x.left()}));
    }
    return platform::Functor<G>::fmap([](const B& b) { return R(::Data::Strict::Either::Right<B>{b}); }, f(*x.right()));
  }
};

template <>
struct platform::Bifunctor<::Data::Strict::Either::EitherF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const ::Data::Strict::Either::Either<A, B>& x) {
    using C = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    using D = std::decay_t<std::invoke_result_t<Gn&, const B&>>;
    using R = ::Data::Strict::Either::Either<C, D>;
    return x.isLeft() ? R(::Data::Strict::Either::Left<C>{f(*x.left())}) : R(::Data::Strict::Either::Right<D>{g(*x.right())});
  }
  /// A `Right` comes back as it is (the same value).
  template <class Fn, class A, class B>
  static auto first(Fn&& f, const ::Data::Strict::Either::Either<A, B>& x) {
    using C = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    using R = ::Data::Strict::Either::Either<C, B>;
    if constexpr (std::is_same_v<C, A>)
      if (x.isRight()) return x;
    return x.isLeft() ? R(::Data::Strict::Either::Left<C>{f(*x.left())}) : R(::Data::Strict::Either::Right<B>{*x.right()});
  }
  /// A `Left` comes back as it is.
  template <class Gn, class A, class B>
  static auto second(Gn&& g, const ::Data::Strict::Either::Either<A, B>& x) {
    return platform::Functor<::Data::Strict::Either::EitherF<A>>::fmap(g, x);
  }
};
/// `bifoldMap` is `either f g`: no monoid operation; `bifold` the payload.
template <>
struct platform::Bifoldable<::Data::Strict::Either::EitherF2>
    : platform::BifoldableDefaults<::Data::Strict::Either::EitherF2> {
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldr(Fn&& f, Gn&& g, C z, const ::Data::Strict::Either::Either<A, B>& x) {
    return x.isLeft() ? C(f(*x.left(), std::move(z))) : C(g(*x.right(), std::move(z)));
  }
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldl(Fn&& f, Gn&& g, C z, const ::Data::Strict::Either::Either<A, B>& x) {
    return x.isLeft() ? C(f(std::move(z), *x.left())) : C(g(std::move(z), *x.right()));
  }
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& f, Gn&& g, const ::Data::Strict::Either::Either<A, B>& x) {
    return ::Data::Strict::Either::either(f, g, x);
  }
  template <class A>
  static A bifold(const ::Data::Strict::Either::Either<A, A>& x) {
    return x.isLeft() ? *x.left() : *x.right();
  }
};
template <>
struct platform::Bitraversable<::Data::Strict::Either::EitherF2>
    : platform::BitraversableDefaults<::Data::Strict::Either::EitherF2> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const ::Data::Strict::Either::Either<A, B>& x) {
    using C = platform::detail::ResArg<Fn, A>;
    using D = platform::detail::ResArg<Gn, B>;
    using R = ::Data::Strict::Either::Either<C, D>;
    if (x.isLeft()) return platform::Functor<G>::fmap([](const C& c) { return R(::Data::Strict::Either::Left<C>{c}); }, f(*x.left()));
    return platform::Functor<G>::fmap([](const D& d) { return R(::Data::Strict::Either::Right<D>{d}); }, g(*x.right()));
  }
};

/// Re-nesting: the inner or outer value is reused where the Part allows.
template <>
struct Data::Bifunctor::Assoc::Assoc<::Data::Strict::Either::EitherF2> {
  template <class A, class B, class C>
  static auto assoc(const ::Data::Strict::Either::Either<::Data::Strict::Either::Either<A, B>, C>& x) {
    namespace S = ::Data::Strict::Either;
    using In = S::Either<B, C>;
    using R = S::Either<A, In>;
    if (x.isRight()) return R(S::Right<In>{In(S::Right<C>{*x.right()})});
    const auto& l = *x.left();
    return l.isLeft() ? R(S::Left<A>{*l.left()}) : R(S::Right<In>{In(S::Left<B>{*l.right()})});
  }
  template <class A, class B, class C>
  static auto unassoc(const ::Data::Strict::Either::Either<A, ::Data::Strict::Either::Either<B, C>>& x) {
    namespace S = ::Data::Strict::Either;
    using In = S::Either<A, B>;
    using R = S::Either<In, C>;
    if (x.isLeft()) return R(S::Left<In>{In(S::Left<A>{*x.left()})});
    const auto& r = *x.right();
    return r.isRight() ? R(S::Right<C>{*r.right()}) : R(S::Left<In>{In(S::Right<B>{*r.left()})});
  }
};
template <>
struct Data::Bifunctor::Swap::Swap<::Data::Strict::Either::EitherF2> {
  template <class A, class B>
  static ::Data::Strict::Either::Either<B, A> swap(const ::Data::Strict::Either::Either<A, B>& x) {
    namespace S = ::Data::Strict::Either;
    using R = S::Either<B, A>;
    return x.isLeft() ? R(S::Right<A>{*x.left()}) : R(S::Left<B>{*x.right()});
  }
};

/// The platform's sum form: tag 0 or 1, then the payload; decoded through
/// the platform's sum decoder ("get(Either): tag out of range: N").
template <platform::IsBinary A, platform::IsBinary B>
struct platform::Binary<::Data::Strict::Either::Either<A, B>>
    : platform::BinaryDefaults<::Data::Strict::Either::Either<A, B>> {
  using E = ::Data::Strict::Either::Either<A, B>;
  static platform::Builder put(const E& x) {
    return x.isLeft() ? append(platform::putWord8(0), platform::Binary<A>::put(*x.left()))
                      : append(platform::putWord8(1), platform::Binary<B>::put(*x.right()));
  }
  static platform::Get<E> get() {
    return platform::fmap(
        [](const platform::Either<A, B>& e) {
          return e.isLeft() ? E(::Data::Strict::Either::Left<A>{e.left()}) : E(::Data::Strict::Either::Right<B>{e.right()});
        },
        platform::Binary<platform::Either<A, B>>::get());
  }
};

/// Salt times 0x100000001b3, xor 0 (`Left`) or 0x5555555555555555 (`Right`);
/// `hash` uses the two salts precomputed from the default salt.
template <>
struct platform::Hashable2<::Data::Strict::Either::EitherF2> {
  template <class H1, class H2, class A, class B>
  static std::int64_t liftHashWithSalt2(H1&& h1, H2&& h2, std::int64_t s, const ::Data::Strict::Either::Either<A, B>& x) {
    return x.isLeft() ? h1(platform::mix(s, 0), *x.left()) : h2(platform::mix(s, platform::hashPresentTag), *x.right());
  }
};
template <class E>
struct platform::Hashable1<::Data::Strict::Either::EitherF<E>> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t s, const ::Data::Strict::Either::Either<E, A>& x) {
    return platform::Hashable2<::Data::Strict::Either::EitherF2>::liftHashWithSalt2(platform::HashWithSaltOf<E>{}, h, s, x);
  }
};
template <platform::IsHashable A, platform::IsHashable B>
struct platform::Hashable<::Data::Strict::Either::Either<A, B>> {
  using E = ::Data::Strict::Either::Either<A, B>;
  static constexpr std::int64_t leftSalt = platform::mix(platform::defaultSalt, 0);
  static constexpr std::int64_t rightSalt = platform::mix(platform::defaultSalt, platform::hashPresentTag);
  static std::int64_t hashWithSalt(std::int64_t s, const E& x) { return platform::hashWithSalt2(s, x); }
  static std::int64_t hash(const E& x) {
    return x.isLeft() ? platform::Hashable<A>::hashWithSalt(leftSalt, *x.left())
                      : platform::Hashable<B>::hashWithSalt(rightSalt, *x.right());
  }
};

template <>
struct platform::NFData2<::Data::Strict::Either::EitherF2> {
  template <class F1, class F2, class A, class B>
  static platform::Unit liftRnf2(F1&& f1, F2&& f2, const ::Data::Strict::Either::Either<A, B>& x) {
    if (x.isLeft())
      f1(*x.left());
    else
      f2(*x.right());
    return platform::unit;
  }
};
template <class E>
struct platform::NFData1<::Data::Strict::Either::EitherF<E>> {
  template <class F, class A>
  static platform::Unit liftRnf(F&& f, const ::Data::Strict::Either::Either<E, A>& x) {
    return platform::NFData2<::Data::Strict::Either::EitherF2>::liftRnf2(platform::detail::DeepRnf{}, f, x);
  }
};
template <class A, class B>
struct platform::NFData<::Data::Strict::Either::Either<A, B>> {
  static platform::Unit rnf(const ::Data::Strict::Either::Either<A, B>& x) {
    return platform::NFData2<::Data::Strict::Either::EitherF2>::liftRnf2(platform::detail::DeepRnf{},
                                                                         platform::detail::DeepRnf{}, x);
  }
};

/// A choice of two alternatives, `Left` first, each with one strict field.
template <class A, class B>
struct platform::generic::Generic<::Data::Strict::Either::Either<A, B>> {
  using T = ::Data::Strict::Either::Either<A, B>;
  using Shape = M1<DatatypeLevel,
                   ::Data::Strict::detail::TypeMeta<::Data::Strict::Either::detail::kEither,
                                                    ::Data::Strict::Either::detail::kModule>,
                   Sum<M1<ConstructorLevel, ::Data::Strict::Either::detail::Con<::Data::Strict::Either::detail::kLeft>,
                          ::Data::Strict::Either::detail::Field<A>>,
                       M1<ConstructorLevel, ::Data::Strict::Either::detail::Con<::Data::Strict::Either::detail::kRight>,
                          ::Data::Strict::Either::detail::Field<B>>>>;
  using Rep = Strip<Shape>;
  static Rep from(const T& x) { return x.isLeft() ? Rep::L1(*x.left()) : Rep::R1(*x.right()); }
  static T to(const Rep& r) {
    return r.isL1() ? T(::Data::Strict::Either::Left<A>{*r.l1()}) : T(::Data::Strict::Either::Right<B>{*r.r1()});
  }
};
/// The one-parameter view: the `Left` field constant, the `Right` field the parameter.
template <class E>
struct platform::generic::Generic1<::Data::Strict::Either::EitherF<E>> {
  using Rep1F = SumF<K1F<E>, Par1F>;
  template <class A>
  using Rep1 = Sum<E, Par1<A>>;
  template <class A>
  static Rep1<A> from1(const ::Data::Strict::Either::Either<E, A>& x) {
    return x.isLeft() ? Rep1<A>::L1(*x.left()) : Rep1<A>::R1(Par1<A>{*x.right()});
  }
  template <class A>
  static ::Data::Strict::Either::Either<E, A> to1(const Rep1<A>& r) {
    using T = ::Data::Strict::Either::Either<E, A>;
    return r.isL1() ? T(::Data::Strict::Either::Left<E>{*r.l1()}) : T(::Data::Strict::Either::Right<A>{r.r1()->unPar1});
  }
};

/// The reflective record: "Left" (index 1) and "Right" (index 2); `gunfold`
/// builds a `Right` for every index but 1; `dataCast2` casts when asked for
/// the sum's own type constructor.
template <platform::data::HasData A, platform::data::HasData B>
struct platform::data::DataOf<::Data::Strict::Either::Either<A, B>> {
  static const platform::data::Data& get() {
    static const platform::data::Data d = ::Data::Strict::detail::withCast2<&::Data::Strict::Either::detail::eitherTyConRep>(
        platform::data::algebraicData(::Data::Strict::Either::detail::EitherShape<A, B>::shape()));
    return d;
  }
};
