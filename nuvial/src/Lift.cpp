// Lifting identifiers: the constructor applied to the two word literals;
// and the package identifier the lifted name carries.
#include <Data/UUID/Types/Internal/Lift.hpp>
#include <Data/UUID/Types/Internal/Package.hpp>

#include <platform/Package.hpp>

namespace Data::UUID::Types::Internal {

namespace S = Language::Haskell::Quillet::Syntax;

const std::string& packageId() {
  static const std::string id = platform::packageIdentifier(packageName, packageVersion);
  return id;
}

const S::Name& uuidConName() {
  static const S::Name n = [] {
    const std::string& id = packageId();
    return S::mkNameG_d(std::u32string(id.begin(), id.end()), U"Data.UUID.Types.Internal", U"UUID");
  }();
  return n;
}

namespace {
const S::Exp& uuidConE() {
  static const S::Exp e = S::ConE{uuidConName()};
  return e;
}
S::Exp wordLiteral(std::uint64_t w) { return S::LitE{S::IntegerL{platform::Integer(w)}}; }
}  // namespace

}  // namespace Data::UUID::Types::Internal

namespace Language::Haskell::Quillet::Syntax {

using ::Data::UUID::Types::Internal::UUID;

// Each step bound to the one before: the constructor, the high literal, the
// first application, the low literal, the second application.
Q<Exp> Lift<UUID>::lift(const UUID& u) {
  const std::uint64_t hi = u.high, lo = u.low;
  return bind(pure(::Data::UUID::Types::Internal::uuidConE()), [hi, lo](Exp e0) {
    return bind(return_(::Data::UUID::Types::Internal::wordLiteral(hi)), [e0, lo](Exp l1) {
      return bind(pure(Exp(AppE{e0, l1})), [lo](Exp e1) {
        return bind(return_(::Data::UUID::Types::Internal::wordLiteral(lo)),
                    [e1](Exp l2) { return pure(Exp(AppE{e1, l2})); });
      });
    });
  });
}

Code<UUID> Lift<UUID>::liftTyped(const UUID& u) { return unsafeCodeCoerce<UUID>(lift(u)); }

}  // namespace Language::Haskell::Quillet::Syntax
