// The type representations of the two classes.
#include <Data/Bifunctor/Assoc.hpp>
#include <Data/Bifunctor/Swap.hpp>

namespace {
// Each class record is built on the first call from a constant constructor description and kept in
// a function-local static, whose initialisation the language makes thread-safe.
constexpr platform::data::TyConRecord assocTc{"dulvey", "Data.Bifunctor.Assoc", "Assoc", 1};
constexpr platform::data::TyConRecord swapTc{"dulvey", "Data.Bifunctor.Swap", "Swap", 1};
// Both classes range over a two-argument constructor, so one literal serves both and returned
// views stay valid throughout.
constexpr std::string_view kindText = "(Type -> Type -> Type) -> Constraint";
}  // namespace

namespace Data::Bifunctor::Assoc {
platform::data::TypeRep assocClassRep() {
  static const platform::data::TypeRep r = platform::data::mkTrCon(assocTc);
  return r;
}
std::string_view assocClassKind() { return kindText; }
}  // namespace Data::Bifunctor::Assoc

namespace Data::Bifunctor::Swap {
platform::data::TypeRep swapClassRep() {
  static const platform::data::TypeRep r = platform::data::mkTrCon(swapTc);
  return r;
}
std::string_view swapClassKind() { return kindText; }
}  // namespace Data::Bifunctor::Swap
