// Lifting a short text: `fromString` applied to its string literal.
#include <Data/Text/Short/Lift.hpp>
#include <Data/Text/Short/Package.hpp>

namespace Data::Text::Short::Internal {

namespace S = Language::Haskell::Quillet::Syntax;

const S::Name& fromStringName() {
  static const S::Name n = [] {
    const std::string& id = packageId();
    return S::mkNameG_v(std::u32string(id.begin(), id.end()), U"Data.Text.Short.Internal", U"fromString");
  }();
  return n;
}

}  // namespace Data::Text::Short::Internal

namespace Language::Haskell::Quillet::Syntax {

using ::Data::Text::Short::Internal::ShortText;

// The name expression first, then the literal, then the application, each
// step sequenced through the quotation monad.
Q<Exp> Lift<ShortText>::lift(const ShortText& t) {
  std::u32string chars = ::Data::Text::Short::Internal::toString(t);
  return bind(pure(Exp(VarE{::Data::Text::Short::Internal::fromStringName()})), [chars = std::move(chars)](Exp f) {
    return bind(return_(Exp(LitE{StringL{chars}})), [f](Exp lit) { return pure(Exp(AppE{f, lit})); });
  });
}

Code<ShortText> Lift<ShortText>::liftTyped(const ShortText& t) {
  return unsafeCodeCoerce<ShortText>(bind(lift(t), [](Exp e) { return return_(std::move(e)); }));
}

}  // namespace Language::Haskell::Quillet::Syntax
