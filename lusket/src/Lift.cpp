// Lifting the records: the constructor applied to its fields, left-nested,
// built with the quotation monad's bind and pure alone.
#include <Network/URI/Lift.hpp>
#include <Network/URI/Package.hpp>

namespace S = Language::Haskell::Quillet::Syntax;

namespace Network::URI {

namespace {

// Turns a record into a quotation that rebuilds it, by applying its constructor to one field at a
// time. The text encoder is a parameter and sets the two routes apart: lift passes stringLit,
// while liftTyped passes charList and coerces the result to typed code. Constructor names and
// expressions are built on first use and then shared.
S::Name constructorName(std::u32string_view occ) {
  const std::string& id = packageId();
  return S::mkNameG_d(std::u32string(id.begin(), id.end()), U"Network.URI", occ);
}

const S::Exp& uriCon() {
  static const S::Exp e = S::ConE{uriName()};
  return e;
}
const S::Exp& uriAuthCon() {
  static const S::Exp e = S::ConE{uriAuthName()};
  return e;
}
const S::Exp& nothingCon() {
  static const S::Exp e = S::ConE{S::nothingName()};
  return e;
}
const S::Exp& justCon() {
  static const S::Exp e = S::ConE{S::justName()};
  return e;
}

/// Runs the function part, then the argument part, and applies.
S::Q<S::Exp> app(S::Q<S::Exp> f, S::Q<S::Exp> x) {
  // The function expression is captured because the argument's result arrives only in the inner
  // step. Neither lambda is mutable, so x and fe are copied from the captures and stay intact.
  return S::bind(std::move(f), [x = std::move(x)](S::Exp fe) {
    return S::bind(x, [fe = std::move(fe)](S::Exp xe) { return S::pure(S::Exp(S::AppE{fe, std::move(xe)})); });
  });
}

S::Q<S::Exp> stringLit(const std::u32string& s) { return S::pure(S::Exp(S::LitE{S::StringL{s}})); }
S::Q<S::Exp> charList(const std::u32string& s) { return S::Lift<std::u32string>::lift(s); }

template <class Text>
S::Q<S::Exp> liftAuth(const URIAuth& a, Text text) {
  // The innermost app takes the first field, giving ((URIAuth userInfo) regName) port, so the
  // nesting must follow the order of the constructor's fields.
  return app(app(app(S::pure(uriAuthCon()), text(a.uriUserInfo)), text(a.uriRegName)), text(a.uriPort));
}

S::Q<S::Exp> liftAuthority(const std::optional<URIAuth>& a) {
  if (!a) return S::pure(nothingCon());
  // The authority's texts are string literals whichever encoder liftURI was given, so a typed lift
  // of a URI uses charList for its own four texts and stringLit in here.
  return app(S::pure(justCon()), liftAuth(*a, stringLit));
}

template <class Text>
S::Q<S::Exp> liftURI(const URI& u, Text text) {
  return app(app(app(app(app(S::pure(uriCon()), text(u.uriScheme)), liftAuthority(u.uriAuthority)),
                     text(u.uriPath)),
                 text(u.uriQuery)),
             text(u.uriFragment));
}

}  // namespace

const S::Name& uriName() {
  static const S::Name n = constructorName(U"URI");
  return n;
}
const S::Name& uriAuthName() {
  static const S::Name n = constructorName(U"URIAuth");
  return n;
}

}  // namespace Network::URI

namespace Language::Haskell::Quillet::Syntax {

Q<Exp> Lift<::Network::URI::URIAuth>::lift(const ::Network::URI::URIAuth& a) {
  return ::Network::URI::liftAuth(a, ::Network::URI::stringLit);
}
Code<::Network::URI::URIAuth> Lift<::Network::URI::URIAuth>::liftTyped(const ::Network::URI::URIAuth& a) {
  return unsafeCodeCoerce<::Network::URI::URIAuth>(::Network::URI::liftAuth(a, ::Network::URI::charList));
}
Q<Exp> Lift<::Network::URI::URI>::lift(const ::Network::URI::URI& u) {
  return ::Network::URI::liftURI(u, ::Network::URI::stringLit);
}
Code<::Network::URI::URI> Lift<::Network::URI::URI>::liftTyped(const ::Network::URI::URI& u) {
  // The type named in the coercion fits because liftURI applies the URI constructor to all five
  // fields.
  return unsafeCodeCoerce<::Network::URI::URI>(::Network::URI::liftURI(u, ::Network::URI::charList));
}

}  // namespace Language::Haskell::Quillet::Syntax
