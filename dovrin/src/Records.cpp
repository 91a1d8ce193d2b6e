// The records' derived equality, ordering and printing as data (by the
// syntax records' engines), their shared nullary values, `datatypeType`,
// the reading of `DatatypeVariant` and the package identifier.
#include <Language/Haskell/Quillet/Datatype/Package.hpp>
#include <Language/Haskell/Quillet/Datatype/Records.hpp>
#include <Language/Haskell/Quillet/Syntax/detail/Engine.hpp>

#include <platform/Package.hpp>

#include <array>
#include <string_view>

namespace D = Language::Haskell::Quillet::Datatype;

// ---- the records' steps in the engines' work lists ------------------------------

namespace Language::Haskell::Quillet::Syntax::detail {

// Plugs the records into the syntax engines for comparing and printing, and defines the operators
// and platform instances that start those engines. Each of the four types supplies a cmpRecord and
// a showRecordStep: the plain records by way of the product helpers, ConstructorVariant by way of
// the variant ones. All the isRecord specialisations and step declarations come before the first
// definition, so that engine templates instantiated further down see every record, including one
// nested in another. The rest builds a record's applied type, caches the package identifier and
// reads DatatypeVariant.
#define DOVRIN_ENGINE_STEPS(T)                                        \
  template <>                                                         \
  inline constexpr bool isRecord<Datatype::T> = true;                 \
  int cmpRecord(Cmp& c, const Datatype::T& a, const Datatype::T& b);  \
  void showRecordStep(Printer& pr, const Datatype::T& v, int p);
DOVRIN_ENGINE_STEPS(DatatypeInfo)
DOVRIN_ENGINE_STEPS(ConstructorInfo)
DOVRIN_ENGINE_STEPS(FieldStrictness)
DOVRIN_ENGINE_STEPS(ConstructorVariant)
#undef DOVRIN_ENGINE_STEPS

#define DOVRIN_PRODUCT_STEPS(T)                                                                 \
  int cmpRecord(Cmp& c, const Datatype::T& a, const Datatype::T& b) { return cmpProduct(c, a, b); } \
  void showRecordStep(Printer& pr, const Datatype::T& v, int p) { showProduct(pr, v, p); }
DOVRIN_PRODUCT_STEPS(DatatypeInfo)
DOVRIN_PRODUCT_STEPS(ConstructorInfo)
DOVRIN_PRODUCT_STEPS(FieldStrictness)
#undef DOVRIN_PRODUCT_STEPS

int cmpRecord(Cmp& c, const Datatype::ConstructorVariant& a, const Datatype::ConstructorVariant& b) {
  // The null pointer stands for no object; its type alone hands the list of constructors to the
  // helper.
  return cmpVariant(c, a, b, static_cast<CtorsOf<Datatype::ConstructorVariant>::type*>(nullptr));
}
void showRecordStep(Printer& pr, const Datatype::ConstructorVariant& v, int p) {
  showVariant(pr, v, p, static_cast<CtorsOf<Datatype::ConstructorVariant>::type*>(nullptr));
}

// Explicit instantiation emits the node members for both variants in this translation unit.
template struct VariantNode<Datatype::ConstructorVariant>;
template struct VariantNode<Datatype::TypeArg>;
template <>
const VariantNode<Datatype::ConstructorVariant>* nullaryNode<Datatype::ConstructorVariant>(std::size_t index) noexcept {
  return sharedNullary<Datatype::ConstructorVariant>(index,
                                                     static_cast<CtorsOf<Datatype::ConstructorVariant>::type*>(nullptr));
}

}  // namespace Language::Haskell::Quillet::Syntax::detail

namespace Language::Haskell::Quillet::Datatype {

namespace SD = Syntax::detail;

bool operator==(const DatatypeInfo& a, const DatatypeInfo& b) { return SD::compareTop(a, b, true) == 0; }
bool operator==(const ConstructorInfo& a, const ConstructorInfo& b) { return SD::compareTop(a, b, true) == 0; }
bool operator==(const FieldStrictness& a, const FieldStrictness& b) { return SD::compareTop(a, b, true) == 0; }
// Ordering passes false where equality passes true, and uses the sign of the result rather than
// just the test for zero. DatatypeInfo and ConstructorInfo get equality only.
std::strong_ordering operator<=>(const FieldStrictness& a, const FieldStrictness& b) {
  return SD::toStrong(SD::compareTop(a, b, false));
}
bool operator==(const ConstructorVariant& a, const ConstructorVariant& b) { return SD::compareTop(a, b, true) == 0; }
std::strong_ordering operator<=>(const ConstructorVariant& a, const ConstructorVariant& b) {
  return SD::toStrong(SD::compareTop(a, b, false));
}

// ---- the type of a data type ------------------------------------------------------------

Type datatypeType(const DatatypeInfo& info) {
  // Applies the constructor from left to right: T with [a, (b :: *)] becomes (T a) b. Without
  // instance types the bare constructor is returned.
  Type t = Syntax::ConT{info.datatypeName};
  for (const Type& arg : info.datatypeInstTypes) {
    const auto* sig = arg.as<Syntax::SigT>();
    // Only a signature at the top of an argument is removed; those deeper inside stay.
    t = Syntax::AppT{std::move(t), sig ? sig->type : arg};
  }
  return t;
}

// ---- the package identifier -----------------------------------------------------------

const std::string& packageId() {
  // Built on the first call and then shared; initialisation of a local static is safe under
  // concurrent calls.
  static const std::string id = platform::packageIdentifier(packageName, packageVersion);
  return id;
}

}  // namespace Language::Haskell::Quillet::Datatype

// ---- printing as data -----------------------------------------------------------------

#define DOVRIN_DEFINE_SHOW(T)                                                                \
  void platform::Show<D::T>::showsPrec(std::string& out, int p, const D::T& v) {             \
    ::Language::Haskell::Quillet::Syntax::detail::showTop(out, p, v);                         \
  }
DOVRIN_DEFINE_SHOW(DatatypeInfo)
DOVRIN_DEFINE_SHOW(ConstructorInfo)
DOVRIN_DEFINE_SHOW(FieldStrictness)
DOVRIN_DEFINE_SHOW(ConstructorVariant)
#undef DOVRIN_DEFINE_SHOW

// ---- reading DatatypeVariant ----------------------------------------------------------

platform::Parses<D::DatatypeVariant> platform::Read<D::DatatypeVariant>::readsPrec(int p, ReadCursor at) {
  return parens<D::DatatypeVariant>(p, at, [](int q, ReadCursor c) {
    Parses<D::DatatypeVariant> out;
    // Every constructor name is tried and all parses are collected, so input that matches none
    // gives an empty result, not an error.
    for (std::size_t k = 0; k < ctorCount(D::DatatypeVariant{}); ++k) {
      // Relies on the enumerators being numbered from 0 without gaps, in the order ctorName and
      // ctorCount assume.
      const auto v = static_cast<D::DatatypeVariant>(k);
      append(out, readCon<D::DatatypeVariant>(q, c, ctorName(v), [v] { return v; }));
    }
    return out;
  });
}
