// platform/TypeEquality.hpp — evidence about types: `TypeEq<A, B>` (the
// served language's `:~:`, constructor `Refl`) and `HTypeEq<A, B>` (`:~~:`,
// `HRefl`) exist only for A and B the same type; `Coercion<A, B>` exists only
// for types of one representation, and converts between them.
//
//   using namespace platform;
//   TypeEq<int, int> e = refl<int>();                  // refl<int, long>() does not compile
//   castWith(e, 3);                                    // 3, as the second type
//   Coercion<Identity<int>, int> c = coercion<Identity<int>, int>();
//   coerceWith(c, Identity<int>{4});                   // 4
//   coerceWith(sym(c), 5);                             // Identity{5}
//   trans(c, sym(c));                                  // Coercion<Identity<int>, Identity<int>>
//
// Representations. Two types are coercible when they are the same type,
// or when one is a one-field wrapper of the other, or both wrap one type:
// a wrapper opts in by specialising `NewtypeOf<W>` (`rep`, `wrap`,
// `unwrap`); Identity does here. All evidence values of one type are equal.
// Thread-safety: values are immutable.
#pragma once

#include <platform/Classes.hpp>

#include <compare>
#include <functional>
#include <memory>
#include <type_traits>

namespace platform {

/// `:~:`: A and B are the same type.
template <class A, class B>
class TypeEq {
 public:
  /// `Refl`.
  static constexpr TypeEq refl()
    requires std::is_same_v<A, B>
  {
    return TypeEq();
  }
  friend constexpr bool operator==(TypeEq, TypeEq) noexcept { return true; }
  friend constexpr std::strong_ordering operator<=>(TypeEq, TypeEq) noexcept { return std::strong_ordering::equal; }

 private:
  constexpr TypeEq() = default;
};
/// `:~~:`: A and B are the same type, of whatever kind (in C++, types are of one kind).
template <class A, class B>
class HTypeEq {
 public:
  /// `HRefl`.
  static constexpr HTypeEq hrefl()
    requires std::is_same_v<A, B>
  {
    return HTypeEq();
  }
  friend constexpr bool operator==(HTypeEq, HTypeEq) noexcept { return true; }
  friend constexpr std::strong_ordering operator<=>(HTypeEq, HTypeEq) noexcept { return std::strong_ordering::equal; }

 private:
  constexpr HTypeEq() = default;
};

template <class A>
constexpr TypeEq<A, A> refl() {
  return TypeEq<A, A>::refl();
}
template <class A>
constexpr HTypeEq<A, A> hrefl() {
  return HTypeEq<A, A>::hrefl();
}
// Evidence exists only for A = B (= C), so each result is `Refl` again.
template <class A, class B>
constexpr TypeEq<B, A> sym(TypeEq<A, B>) {
  return TypeEq<B, A>::refl();
}
template <class A, class B, class C>
constexpr TypeEq<A, C> trans(TypeEq<A, B>, TypeEq<B, C>) {
  return TypeEq<A, C>::refl();
}
template <class A, class B>
constexpr HTypeEq<B, A> sym(HTypeEq<A, B>) {
  return HTypeEq<B, A>::hrefl();
}
template <class A, class B, class C>
constexpr HTypeEq<A, C> trans(HTypeEq<A, B>, HTypeEq<B, C>) {
  return HTypeEq<A, C>::hrefl();
}
/// The value as the second type.
template <class A, class B>
B castWith(TypeEq<A, B>, A a) {
  return a;
}

/// Specialise for a one-field wrapper W: `using rep = R; static R unwrap(const W&); static W wrap(R)`.
template <class W, class = void>
struct NewtypeOf;
template <class A>
struct NewtypeOf<Identity<A>> {
  using rep = A;
  static A unwrap(const Identity<A>& x) { return x.runIdentity; }
  static Identity<A> wrap(A a) { return {std::move(a)}; }
};

namespace detail {
template <class W>
concept IsNewtype = requires { typename NewtypeOf<W>::rep; };
template <class W>
struct RepOf {
  using type = W;
};
template <IsNewtype W>
struct RepOf<W> {
  using type = typename NewtypeOf<W>::rep;
};
/// The value as its representation (itself, or what it wraps), and back.
template <class W>
typename RepOf<W>::type toRep(const W& w) {
  if constexpr (IsNewtype<W>)
    return NewtypeOf<W>::unwrap(w);
  else
    return w;
}
template <class W>
W fromRep(typename RepOf<W>::type r) {
  if constexpr (IsNewtype<W>)
    return NewtypeOf<W>::wrap(std::move(r));
  else
    return r;
}
}  // namespace detail

/// A and B have one representation.
template <class A, class B>
concept Coercible = std::is_same_v<A, B> || std::is_same_v<typename detail::RepOf<A>::type, B> ||
                    std::is_same_v<A, typename detail::RepOf<B>::type> ||
                    std::is_same_v<typename detail::RepOf<A>::type, typename detail::RepOf<B>::type>;

/// Evidence that A and B have one representation, with the two conversions.
template <class A, class B>
class Coercion {
 public:
  /// `Coercion`: only for coercible types.
  static Coercion make()
    requires Coercible<A, B>
  {
    return Coercion(std::make_shared<const Fns>(Fns{&convert<A, B>, &convert<B, A>}));
  }
  B coerce(const A& a) const { return fns_->to(a); }
  A uncoerce(const B& b) const { return fns_->from(b); }
  friend bool operator==(const Coercion&, const Coercion&) noexcept { return true; }
  friend std::strong_ordering operator<=>(const Coercion&, const Coercion&) noexcept {
    return std::strong_ordering::equal;
  }

 private:
  template <class, class>
  friend class Coercion;
  template <class X, class Y>
  friend Coercion<Y, X> sym(const Coercion<X, Y>&);
  template <class X, class Y, class Z>
  friend Coercion<X, Z> trans(const Coercion<X, Y>&, const Coercion<Y, Z>&);

  struct Fns {
    std::function<B(const A&)> to;
    std::function<A(const B&)> from;
  };
  template <class X, class Y>
  static Y convert(const X& x) {
    if constexpr (std::is_same_v<X, Y>)
      return x;
    else if constexpr (std::is_same_v<typename detail::RepOf<X>::type, Y>)
      return detail::toRep(x);
    else if constexpr (std::is_same_v<X, typename detail::RepOf<Y>::type>)
      return detail::fromRep<Y>(x);
    else
      return detail::fromRep<Y>(detail::toRep(x));
  }
  explicit Coercion(std::shared_ptr<const Fns> fns) : fns_(std::move(fns)) {}
  std::shared_ptr<const Fns> fns_;
};

template <class A, class B>
  requires Coercible<A, B>
Coercion<A, B> coercion() {
  return Coercion<A, B>::make();
}
template <class A, class B>
Coercion<B, A> sym(const Coercion<A, B>& c) {
  using Back = typename Coercion<B, A>::Fns;
  return Coercion<B, A>(
      std::make_shared<const Back>(Back{[c](const B& b) { return c.uncoerce(b); }, [c](const A& a) { return c.coerce(a); }}));
}
template <class A, class B, class C>
Coercion<A, C> trans(const Coercion<A, B>& f, const Coercion<B, C>& g) {
  using Both = typename Coercion<A, C>::Fns;
  return Coercion<A, C>(std::make_shared<const Both>(
      Both{[f, g](const A& a) { return g.coerce(f.coerce(a)); }, [f, g](const C& c) { return f.uncoerce(g.uncoerce(c)); }}));
}
/// The value as the second type.
template <class A, class B>
B coerceWith(const Coercion<A, B>& c, const A& a) {
  return c.coerce(a);
}

// ---- the evidence types as two-argument constructors (arrow types) ------------------------

template <class T>
struct TyCon2Of;
struct TypeEqA {
  template <class A, class B>
  using ap2 = TypeEq<A, B>;
};
struct HTypeEqA {
  template <class A, class B>
  using ap2 = HTypeEq<A, B>;
};
struct CoercionA {
  template <class A, class B>
  using ap2 = Coercion<A, B>;
};
template <class A, class B>
struct TyCon2Of<TypeEq<A, B>> {
  using type = TypeEqA;
  using first = A;
  using second = B;
};
template <class A, class B>
struct TyCon2Of<HTypeEq<A, B>> {
  using type = HTypeEqA;
  using first = A;
  using second = B;
};
template <class A, class B>
struct TyCon2Of<Coercion<A, B>> {
  using type = CoercionA;
  using first = A;
  using second = B;
};

}  // namespace platform
