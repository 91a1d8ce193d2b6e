// The generic metadata of the wrapper types, read from their text entries.
#include <Data/Bifunctor/detail/Composite.hpp>

namespace Data::Bifunctor::detail {

namespace G = platform::generic;

G::DatatypeInfo datatypeInfo(Conventions::Wrapper w) {
  // The names and the newtype flag come from the wrapper's row in the Conventions table, and the
  // package key is the one its type records carry, so metadata and type records agree on where a
  // type belongs.
  const Conventions::WrapperInfo& i = Conventions::wrapperInfo(w);
  return {i.datatype, i.module, Conventions::packageKey(), i.newtype};
}

G::ConstructorInfo constructorInfo(Conventions::Wrapper w, int c) {
  const Conventions::WrapperInfo& i = Conventions::wrapperInfo(w);
  // Only Product's constructor holds two components; both constructors of Sum and those of all the
  // newtypes hold one.
  const std::size_t fields = w == Conventions::Wrapper::Product ? 2 : 1;
  // Only c == 1 selects the second name, and any other c gives the first: Sum with 1 yields R2,
  // with 0 yields L2.
  return {i.constructors[c == 1 ? 1 : 0], G::Fixity::Prefix, i.newtype, fields};
}

G::SelectorInfo selectorInfo(Conventions::Wrapper w) {
  const Conventions::WrapperInfo& i = Conventions::wrapperInfo(w);
  std::optional<std::string_view> name;
  // Exactly the table rows marked newtype have a field name. Product and Sum keep nullopt, so an
  // empty name is not mistaken for a selector.
  if (i.newtype) name = i.field;
  return {name, G::SourceUnpackedness::NoSourceUnpackedness, G::SourceStrictness::NoSourceStrictness,
          G::DecidedStrictness::DecidedLazy};
}

}  // namespace Data::Bifunctor::detail
