// platform/GenericRep.hpp — the building blocks of generic representation
// views: binary choices between constructors, pairs of fields, the no-field
// unit, field leaves, and the metadata of types, constructors and fields.
//
// A library gives a type a view by mapping its values to a tree of these
// blocks and back; generic code then works on the blocks alone:
//
//   using namespace platform::generic;
//   using R = Sum<U1, Prod<int, bool>>;     // Nothing-like | pair of fields
//   R r = R::R1(Prod<int, bool>{1, true});
//   r.isR1();                               // true
//   r.r1()->left;                           // 1
//
// The metadata wrappers `M1<Level, Meta, X>` and field leaves `K1<F>` exist
// at the type level only; `Strip<X>` removes them, giving the run-time type.
// `V1` is the representation of a type without constructors (it has no
// values). In a view over a type constructor (`Generic1`), `Par1<A>` is an
// occurrence of the parameter, `Rec1<F, A>` one of F applied to it and
// `Comp1<F, G, A>` (`:.:`) one of F applied to G applied to it, F and G
// being type-constructor tags (`template <class A> using ap = ...`).
//
// A type opts in by specialising `Generic<T>` (`Rep`, `from`, `to`, and
// `Shape`, the representation with its metadata) or `Generic1<F>` over its
// tag (`Rep1<A>`, `from1`, `to1`, `Shape1<A>`); platform/GenericClasses.hpp
// gives the platform's own types, and the representations' Functor,
// Foldable and Traversable. Representations compare with `==` and `<=>`
// (an `L1` before every `R1`, pairs left to right), as the derived
// instances of the represented type do.
//
// Thread-safety: the blocks are immutable values; choices share their cell
// between copies and may be read by any number of threads.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace platform::generic {

// ---- enumerations of the metadata --------------------------------

/// How a constructor is written.
enum class Fixity : std::uint8_t { Prefix, Infix };
/// Unpacking of a field as written in its declaration.
enum class SourceUnpackedness : std::uint8_t { NoSourceUnpackedness, SourceNoUnpack, SourceUnpack };
/// Strictness of a field as written in its declaration.
enum class SourceStrictness : std::uint8_t { NoSourceStrictness, SourceLazy, SourceStrict };
/// Strictness of a field as the implementation holds it.
enum class DecidedStrictness : std::uint8_t { DecidedLazy, DecidedStrict, DecidedUnpack };

// ---- run-time building blocks --------------------------------------------------

/// The representation of a constructor without fields.
struct U1 {
  friend constexpr bool operator==(U1, U1) noexcept { return true; }
  friend constexpr std::strong_ordering operator<=>(U1, U1) noexcept { return std::strong_ordering::equal; }
};

/// The representation of a type without constructors: no value exists.
struct V1 {
  V1() = delete;
  friend constexpr bool operator==(const V1&, const V1&) noexcept { return true; }
  friend constexpr std::strong_ordering operator<=>(const V1&, const V1&) noexcept {
    return std::strong_ordering::equal;
  }
};

/// A pair of representations (`:*:`).
template <class A, class B>
struct Prod {
  A left;
  B right;
  friend bool operator==(const Prod&, const Prod&) = default;
  friend auto operator<=>(const Prod&, const Prod&) = default;
};

/// The type parameter's own occurrence in a one-parameter view (`Par1`),
/// for views over a type constructor (the served language's `Generic1`).
template <class A>
struct Par1 {
  A unPar1;
  friend bool operator==(const Par1&, const Par1&) = default;
  friend auto operator<=>(const Par1&, const Par1&) = default;
};

/// F applied to the parameter (`Rec1 f p`), F a type-constructor tag.
template <class F, class A>
struct Rec1 {
  typename F::template ap<A> unRec1;
  friend bool operator==(const Rec1&, const Rec1&) = default;
  friend auto operator<=>(const Rec1&, const Rec1&) = default;
};

/// F applied to G applied to the parameter (`(f :.: g) p`).
template <class F, class G, class A>
struct Comp1 {
  typename F::template ap<typename G::template ap<A>> unComp1;
  friend bool operator==(const Comp1&, const Comp1&) = default;
  friend auto operator<=>(const Comp1&, const Comp1&) = default;
};

/// A binary choice: holds either a left (`L1`) or a right (`R1`)
/// representation, in an immutable cell shared by copies.
template <class A, class B>
class Sum {
 public:
  static Sum L1(A a) {
    Sum s;
    s.l_ = std::make_shared<const A>(std::move(a));
    return s;
  }
  static Sum R1(B b) {
    Sum s;
    s.r_ = std::make_shared<const B>(std::move(b));
    return s;
  }

  bool isL1() const noexcept { return l_ != nullptr; }
  bool isR1() const noexcept { return r_ != nullptr; }
  /// The held representation of that side, or null when the other side is held.
  const A* l1() const noexcept { return l_.get(); }
  const B* r1() const noexcept { return r_.get(); }

  friend bool operator==(const Sum& x, const Sum& y) {
    if (x.l_) return y.l_ && *x.l_ == *y.l_;
    return x.r_ && y.r_ && *x.r_ == *y.r_;
  }
  /// Every left alternative before every right one.
  friend auto operator<=>(const Sum& x, const Sum& y)
    requires std::three_way_comparable<A> && std::three_way_comparable<B>
  {
    using O = std::common_comparison_category_t<std::compare_three_way_result_t<A>,
                                                std::compare_three_way_result_t<B>>;
    if (x.l_ && y.l_) return O(*x.l_ <=> *y.l_);
    if (x.r_ && y.r_) return O(*x.r_ <=> *y.r_);
    return x.l_ ? O(std::strong_ordering::less) : O(std::strong_ordering::greater);
  }

 private:
  Sum() = default;
  std::shared_ptr<const A> l_;
  std::shared_ptr<const B> r_;
};

// ---- type-level wrappers ---------------------------------------------------------

/// Metadata levels of `M1`.
struct DatatypeLevel;
struct ConstructorLevel;
struct FieldLevel;
/// A metadata wrapper: `Meta` carries the metadata of `Level`. Type level only.
template <class Level, class Meta, class X>
struct M1;
/// A field leaf holding a value of type `F`. Type level only.
template <class F>
struct K1;

// ---- metadata as values ------------------------------------------------------------

struct DatatypeInfo {
  std::string_view name;
  std::string_view module;
  std::string_view package;
  bool isNewtype;
};
struct ConstructorInfo {
  std::string_view name;
  Fixity fixity;
  bool isRecord;
  std::size_t fieldCount;
};
struct SelectorInfo {
  std::optional<std::string_view> name;  // the selector, for fields of a record constructor
  SourceUnpackedness sourceUnpackedness;
  SourceStrictness sourceStrictness;
  DecidedStrictness decidedStrictness;
};

namespace detail {

template <class X>
struct StripT {
  using type = X;  // U1
};
template <class L, class M, class X>
struct StripT<M1<L, M, X>> : StripT<X> {};
template <class F>
struct StripT<K1<F>> {
  using type = F;
};
template <class A, class B>
struct StripT<Sum<A, B>> {
  using type = Sum<typename StripT<A>::type, typename StripT<B>::type>;
};
template <class A, class B>
struct StripT<Prod<A, B>> {
  using type = Prod<typename StripT<A>::type, typename StripT<B>::type>;
};

}  // namespace detail

/// A representation type with the type-level wrappers removed.
template <class X>
using Strip = typename detail::StripT<X>::type;

// ---- the classes of types with a representation ----------------------------------------------

/// Specialise: `using Rep` (the run-time representation), `static Rep
/// from(const T&)`, `static T to(const Rep&)`, and `using Shape` (the
/// representation with its metadata, `Strip<Shape>` being `Rep`).
template <class T, class = void>
struct Generic;
/// Specialise over a type-constructor tag F: `template <class A> using
/// Rep1`, `from1`, `to1`, `Shape1<A>`, and `using Rep1F`, the tag of the
/// representation as a type constructor (platform/GenericClasses.hpp).
template <class F, class = void>
struct Generic1;

template <class T>
concept IsGeneric = requires(const T& x, const typename Generic<T>::Rep& r) {
  { Generic<T>::from(x) } -> std::convertible_to<typename Generic<T>::Rep>;
  { Generic<T>::to(r) } -> std::convertible_to<T>;
};

template <class T>
  requires IsGeneric<T>
typename Generic<T>::Rep from(const T& x) {
  return Generic<T>::from(x);
}
template <class T>
  requires IsGeneric<T>
T to(const typename Generic<T>::Rep& r) {
  return Generic<T>::to(r);
}

}  // namespace platform::generic
