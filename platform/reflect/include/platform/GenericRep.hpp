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
// between copies (an atomic count of the cell's holders) and may be copied,
// read and dropped by any number of threads.
#pragma once

#include <platform/Node.hpp>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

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

namespace detail {

/// The cell of a choice: the held representation in a node of its own, one
/// small class per representation type. Its last handle frees it through
/// the node work list, so a chain of choices nested through their fields
/// is freed one cell after another, in constant stack.
template <class X>
using SumCell = platform::ValueNode<X>;

/// What a choice holds, whatever its sides: its cell and the side it
/// holds. The tests of the side are shared by every choice.
class SumBase {
 public:
  bool isL1() const noexcept { return cell_ && !right_; }
  bool isR1() const noexcept { return cell_ && right_; }

 protected:
  SumBase(const platform::Node* held, bool right) noexcept : cell_(held), right_(right) {}
  const platform::Node* cell() const noexcept { return cell_.get(); }

 private:
  platform::Ref<const platform::Node> cell_;  // the held side's SumCell
  bool right_;
};

}  // namespace detail

/// A binary choice: holds either a left (`L1`) or a right (`R1`)
/// representation, in an immutable cell shared by copies.
template <class A, class B>
class Sum : private detail::SumBase {
 public:
  static Sum L1(A a) { return Sum(new detail::SumCell<A>(std::move(a)), false); }
  static Sum R1(B b) { return Sum(new detail::SumCell<B>(std::move(b)), true); }

  using detail::SumBase::isL1;
  using detail::SumBase::isR1;
  /// The held representation of that side, or null when the other side is held.
  const A* l1() const noexcept {
    return isL1() ? &static_cast<const detail::SumCell<A>*>(cell())->value : nullptr;
  }
  const B* r1() const noexcept {
    return isR1() ? &static_cast<const detail::SumCell<B>*>(cell())->value : nullptr;
  }

  friend bool operator==(const Sum& x, const Sum& y) {
    if (x.isL1()) return y.isL1() && *x.l1() == *y.l1();
    return x.isR1() && y.isR1() && *x.r1() == *y.r1();
  }
  /// Every left alternative before every right one.
  friend auto operator<=>(const Sum& x, const Sum& y)
    requires std::three_way_comparable<A> && std::three_way_comparable<B>
  {
    using O = std::common_comparison_category_t<std::compare_three_way_result_t<A>,
                                                std::compare_three_way_result_t<B>>;
    if (x.isL1() && y.isL1()) return O(*x.l1() <=> *y.l1());
    if (x.isR1() && y.isR1()) return O(*x.r1() <=> *y.r1());
    return x.isL1() ? O(std::strong_ordering::less) : O(std::strong_ordering::greater);
  }

 private:
  Sum(const platform::Node* held, bool right) noexcept : detail::SumBase(held, right) {}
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
