// Head names and the builders of generic lifting.
#include <Language/Haskell/Quillet/Syntax/LiftData.hpp>

#include <platform/Error.hpp>
#include <platform/Unicode.hpp>
#include <platform/Utf8.hpp>

namespace Language::Haskell::Quillet::Syntax {

namespace {
// Symbols are settled first: '+' starts a variable, ':' a constructor operator. Among the rest,
// underscore, lowercase letters and letters without case count as variables, so an uppercase
// letter gives false.
bool startsVariable(char32_t x) {
  if (platform::reflect::okSymChar(x)) return x != U':';
  if (x == U'_') return true;
  const auto cat = platform::generalCategory(x);
  return cat == platform::GeneralCategory::LowercaseLetter || cat == platform::GeneralCategory::OtherLetter;
}
}  // namespace

// The order of the tests matters. "(:)" also begins with a parenthesis and would land in the tuple
// module if the general test came first, and "[]" would otherwise be placed in the type's own
// module.
Name constrHeadName(const std::u32string& s, const platform::reflect::TyCon& tycon) {
  if (s == U"(:)") return mkNameG_d(U"Tolvane-prim", U"Tolvane.Types", U":");
  if (s == U"[]") return mkNameG_d(U"Tolvane-prim", U"Tolvane.Types", U"[]");
  // Other parenthesised names, such as "(,)", keep their parentheses in the resulting name.
  if (!s.empty() && s.front() == U'(') return mkNameG_d(U"Tolvane-prim", U"Tolvane.Tuple", s);
  // A head may be a function instead of a constructor. Giving it a variable name here makes
  // expHead build VarE rather than ConE.
  if (!s.empty() && startsVariable(s.front())) return mkNameG_v(tycon.package, tycon.module, s);
  return mkNameG_d(tycon.package, tycon.module, s);
}

namespace detail {

// Accepts only NameG names from the variable or data space. The check happens when the computation
// runs, so a bad name does not throw at the call.
Q<Exp> expHead(const Name& n) {
  return Q<Exp>([n](Quasi&) -> Exp {
    const NameG* g = n.flavour.as<NameG>();
    if (g && g->space == NameSpace::VarName) return VarE{n};
    if (g && g->space == NameSpace::DataName) return ConE{n};
    throw platform::Error("Can't construct an expression from name " + platform::toUtf8(showName(n)));
  });
}

// Applies from the left: head f with arguments a and b becomes (f a) b, and with no arguments the
// head comes back alone. The head runs first, then the arguments in order.
Q<Exp> expApply(Q<Exp> head, std::vector<Q<Exp>> args) {
  return Q<Exp>::fromDeep([head = std::move(head), args = std::move(args)](Quasi& h) -> platform::Deep<Exp> {
    Exp acc = co_await head.step(h);
    for (const Q<Exp>& a : args) {
      Exp e = co_await a.step(h);
      acc = AppE{std::move(acc), std::move(e)};
    }
    co_return acc;
  });
}

Q<Pat> patApply(const Name& n, std::vector<Q<Pat>> args) {
  return Q<Pat>::fromDeep([n, args = std::move(args)](Quasi& h) -> platform::Deep<Pat> {
    const NameG* g = n.flavour.as<NameG>();
    // A pattern needs a data constructor, so variable names that expHead accepts are refused here.
    // The test comes before the arguments run, so a bad name causes none of their effects.
    if (!g || g->space != NameSpace::DataName)
      throw platform::Error("Can't construct a pattern from name " + platform::toUtf8(showName(n)));
    std::vector<Pat> ps = co_await runEach(h, args);
    co_return Pat(ConP{n, {}, std::move(ps)});
  });
}

}  // namespace detail
}  // namespace Language::Haskell::Quillet::Syntax
