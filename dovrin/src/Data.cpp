// The records' reflective descriptors and instance records, derived by the
// syntax records' engine from the records' descriptions.
#include <Language/Haskell/Quillet/Datatype/Data.hpp>
#include <Language/Haskell/Quillet/Datatype/Generic.hpp>
#include <Language/Haskell/Quillet/Datatype/Package.hpp>
#include <Language/Haskell/Quillet/Syntax/detail/DataDerive.hpp>

namespace Language::Haskell::Quillet::Syntax::detail {
// Gives the records in DOVRIN_DATA_TYPES their data reflection by expanding three macros over that
// one list. The first specialises DataHome, from which the engine can learn a record's module and
// package. The second defines the record's own reflection functions on top of Describe, and the
// third defines the platform's DataOf getter on top of Derive. The DataHome specialisations have
// to stay first, because a specialisation must be declared before anything instantiates the
// template for that type.
#define DOVRIN_DATA_HOME(T)                                                                \
  template <>                                                                              \
  struct DataHome<Datatype::T> {                                                           \
    static constexpr std::string_view module = "Language.Haskell.Quillet.Datatype";        \
    static std::string_view package() noexcept { return Datatype::packageId(); }           \
  };
DOVRIN_DATA_TYPES(DOVRIN_DATA_HOME)
#undef DOVRIN_DATA_HOME
}  // namespace Language::Haskell::Quillet::Syntax::detail

namespace Language::Haskell::Quillet::Datatype {
// The pointer given to tyConRecord is unnamed and never read; it only picks the overload, so a
// null pointer of the right type is enough.
#define DOVRIN_DATA_DEFINE(T)                                                                                   \
  platform::data::DataType dataTypeOf(const T&) noexcept { return Syntax::detail::Describe<T>::dataType(); }   \
  platform::data::Constr toConstr(const T& x) noexcept { return Syntax::detail::Describe<T>::toConstr(x); }     \
  const platform::data::TyConRecord& tyConRecord(const T*) noexcept { return Syntax::detail::Describe<T>::tyCon(); }
DOVRIN_DATA_TYPES(DOVRIN_DATA_DEFINE)
#undef DOVRIN_DATA_DEFINE
}  // namespace Language::Haskell::Quillet::Datatype

// Expanded outside the library's namespaces, since it defines a member of a platform template.
#define DOVRIN_DATA_RECORD_OF(T)                                                                  \
  const platform::data::Data& platform::data::DataOf<::Language::Haskell::Quillet::Datatype::T>::get() { \
    return ::Language::Haskell::Quillet::Syntax::detail::Derive<::Language::Haskell::Quillet::Datatype::T>::data(); \
  }
DOVRIN_DATA_TYPES(DOVRIN_DATA_RECORD_OF)
#undef DOVRIN_DATA_RECORD_OF
