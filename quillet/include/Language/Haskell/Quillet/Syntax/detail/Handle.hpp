// Language/Haskell/Quillet/Syntax/detail/Handle.hpp — the one form every
// record type of the syntax tree takes. Not for direct inclusion.
//
// A type with several constructors is described once:
//   * one payload struct per constructor, its fields in order, ending with
//     QUILLET_FIELDS(Name, field1, field2, ...) — that gives the constructor
//     name, the field names and `fields()`, a tuple of references;
//   * the constructor list, in declaration order:
//       template <> struct CtorsOf<Exp> { using type = Ctors<VarE, ConE, ...>; };
//   * the handle, `class Exp : public Handle<Exp>`, one pointer to an
//     immutable, reference-counted node holding a std::variant of the payloads.
// Equality, ordering and printing as data are derived from these by the
// engines of the library (compiled there, not in users' files).
//
// A product (a type with one constructor) is a plain struct ending with
// QUILLET_FIELDS; an enumeration is an enum class described by QUILLET_ENUM.
#pragma once

#include <quillet/export.hpp>

#include <platform/Node.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

/// Ends a payload or product struct: its constructor name, its field names
/// (as written, comma separated) and `fields()`, its fields as references.
#define QUILLET_FIELDS(Ctor, ...)                                          \
  static constexpr std::string_view ctorName = #Ctor;                      \
  static constexpr std::string_view fieldNames = #__VA_ARGS__;             \
  auto fields() const noexcept { return std::tie(__VA_ARGS__); }

/// Declares an enumeration with its constructor names available at run time
/// (`ctorName(e)`, `ctorCount(e)`).
#define QUILLET_ENUM(Type, ...)                                                         \
  enum class Type : std::uint8_t { __VA_ARGS__ };                                       \
  constexpr std::string_view ctorName(Type v) noexcept {                                \
    return ::Language::Haskell::Quillet::Syntax::detail::nthName(                       \
        #__VA_ARGS__, static_cast<std::size_t>(v));                                     \
  }                                                                                     \
  constexpr std::size_t ctorCount(Type) noexcept {                                      \
    return ::Language::Haskell::Quillet::Syntax::detail::countNames(#__VA_ARGS__);      \
  }

namespace Language::Haskell::Quillet::Syntax {
namespace detail {

/// The i-th entry of a comma-separated list of identifiers ("A, B, C").
constexpr std::string_view nthName(std::string_view list, std::size_t i) noexcept {
  std::size_t pos = 0;
  for (;;) {
    while (pos < list.size() && (list[pos] == ' ' || list[pos] == ',')) ++pos;
    std::size_t end = pos;
    while (end < list.size() && list[end] != ',' && list[end] != ' ') ++end;
    if (i == 0 || end >= list.size()) return list.substr(pos, end - pos);
    --i;
    pos = end;
  }
}
constexpr std::size_t countNames(std::string_view list) noexcept {
  if (list.empty()) return 0;
  std::size_t n = 1;
  for (char c : list)
    if (c == ',') ++n;
  return n;
}

/// The constructors of a type, in declaration order.
template <class... Cs>
struct Ctors {
  static constexpr std::size_t size = sizeof...(Cs);
  template <class C>
  static constexpr bool has = (std::is_same_v<C, Cs> || ...);
  template <class C>
  static constexpr std::size_t indexOf = [] {
    std::size_t i = 0;
    (void)((std::is_same_v<C, Cs> || (++i, false)) || ...);
    return i;
  }();
  using Variant = std::variant<Cs...>;
};

/// Specialised per variant type: `using type = Ctors<...>;`.
template <class T>
struct CtorsOf;

/// Number of fields of a payload or product.
template <class C>
inline constexpr std::size_t arity = std::tuple_size_v<decltype(std::declval<const C&>().fields())>;

/// The node behind a handle: the payload of one constructor.
template <class T>
struct VariantNode final : platform::Node {
  using Variant = typename CtorsOf<T>::type::Variant;
  template <class C>
  VariantNode(std::in_place_type_t<C> tag, C&& c) : v(tag, std::move(c)) {}
  /// A new node holding the payload of constructor `index` (from 0) at
  /// `payload`, moved from: the variant's constructors for every payload are
  /// instantiated here, once per type, not in every source that builds a value.
  static const VariantNode* make(std::size_t index, void* payload);
  ~VariantNode() override;
  const Variant v;
};

template <class T, class C>
const VariantNode<T>* makeVariantNode(void* payload) {
  return new VariantNode<T>(std::in_place_type<C>, std::move(*static_cast<C*>(payload)));
}
template <class T, class... Cs>
const VariantNode<T>* makeVariantNodeAt(std::size_t index, void* payload, Ctors<Cs...>*) {
  static constexpr const VariantNode<T>* (*const table[])(void*) = {&makeVariantNode<T, Cs>...};
  return table[index](payload);
}

// Out of class and not inline: the library instantiates them once per type
// (see the `extern template` declarations after the records).
template <class T>
VariantNode<T>::~VariantNode() = default;
template <class T>
const VariantNode<T>* VariantNode<T>::make(std::size_t index, void* payload) {
  return makeVariantNodeAt<T>(index, payload, static_cast<typename CtorsOf<T>::type*>(nullptr));
}

/// The shared node of the nullary constructor with this index; defined by
/// the library for each of its types.
template <class T>
const VariantNode<T>* nullaryNode(std::size_t index) noexcept;

/// Base of every variant handle `T`: never null, immutable, shared.
template <class T>
class Handle {
 public:
  using Node = VariantNode<T>;
  using Ctors = typename CtorsOf<T>::type;
  using Variant = typename Ctors::Variant;

  /// Builds a value from one constructor's payload: `Exp e = AppE{f, x};`.
  /// A nullary constructor gives its one shared value.
  template <class C>
    requires(CtorsOf<T>::type::template has<C>)
  Handle(C c) {
    if constexpr (arity<C> == 0)
      node_ = platform::Ref<const Node>(nullaryNode<T>(Ctors::template indexOf<C>));
    else
      node_ = platform::Ref<const Node>(Node::make(Ctors::template indexOf<C>, &c));
  }

  /// The constructor number: the place in declaration order, from 1.
  std::size_t ctor() const noexcept { return node_->v.index() + 1; }
  /// The payload when the value was built with `C`, else null.
  template <class C>
  const C* as() const noexcept {
    return std::get_if<C>(&node_->v);
  }
  template <class C>
  bool is() const noexcept {
    return node_->v.index() == Ctors::template indexOf<C>;
  }
  /// The payloads as a std::variant, for std::visit.
  const Variant& variant() const noexcept { return node_->v; }
  /// The node itself (identity of shared values).
  const Node* node() const noexcept { return node_.get(); }

 private:
  platform::Ref<const Node> node_;
};

}  // namespace detail
}  // namespace Language::Haskell::Quillet::Syntax
