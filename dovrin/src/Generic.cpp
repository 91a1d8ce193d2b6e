// The records' generic views, by the syntax views' machinery.
#include <Language/Haskell/Quillet/Datatype/Generic.hpp>
#include <Language/Haskell/Quillet/Datatype/Package.hpp>

namespace Language::Haskell::Quillet::Datatype::Generic {

// Joins the records to the generic views of Syntax::Generic. A value goes through from into its
// Rep and comes back through to, while datatype, constructor and selector describe the type, a
// constructor by index i, and a field by the indices i and j. Four of the five just forward;
// datatype is put together here, so it reports this library's module name and package identifier
// along with the name held by ViewName. from is an overload chosen by its argument, and the others
// are specialisations keyed by T.
#define DOVRIN_GENERIC_DEFINE(T)                                                                        \
  Rep<T> from(const T& x) { return Syntax::Generic::from(x); }                                          \
  template <>                                                                                           \
  T to<T>(const Rep<T>& r) {                                                                            \
    return Syntax::Generic::to<T>(r);                                                                   \
  }                                                                                                     \
  template <>                                                                                           \
  platform::generic::DatatypeInfo datatype<T>() {                                                       \
    return {Syntax::Generic::detail::ViewName<T>::name, "Language.Haskell.Quillet.Datatype", packageId(), \
            false};                                                                                     \
  }                                                                                                     \
  template <>                                                                                           \
  platform::generic::ConstructorInfo constructor<T>(std::size_t i) {                                    \
    return Syntax::Generic::constructor<T>(i);                                                          \
  }                                                                                                     \
  template <>                                                                                           \
  platform::generic::SelectorInfo selector<T>(std::size_t i, std::size_t j) {                           \
    return Syntax::Generic::selector<T>(i, j);                                                          \
  }
// A record gets these definitions by standing in this list; DOVRIN_DATA_TYPES is a separate one,
// so an entry there brings no generic view.
DOVRIN_GENERIC_TYPES(DOVRIN_GENERIC_DEFINE)
#undef DOVRIN_GENERIC_DEFINE

}  // namespace Language::Haskell::Quillet::Datatype::Generic
