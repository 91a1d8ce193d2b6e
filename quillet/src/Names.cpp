// Names: construction, splitting, rendering, the built-in names.
#include <Language/Haskell/Quillet/Syntax/Names.hpp>

#include <platform/Error.hpp>
#include <platform/Unicode.hpp>

#include <string>

namespace Language::Haskell::Quillet::Syntax {

namespace {

// The identifier test: every dot-separated piece starts alphabetically or
// with one of "_[]()"; the rest of a piece up to the next dot is skipped.
bool isIdentifierText(std::u32string_view s) {
  std::size_t i = 0;
  for (;;) {
    // Reached with nothing left for empty text and for text that ends in a dot, such as "Data.",
    // where the next piece would be empty. Neither counts as an identifier.
    if (i >= s.size()) return false;
    char32_t c = s[i];
    if (!(platform::isAlpha(c) || c == U'_' || c == U'[' || c == U']' || c == U'(' || c == U')'))
      return false;
    // Jumping to the next dot means that each piece is judged by its first character alone.
    // "Data.Map.insert" passes, while "Data.Map.!" fails at its third piece.
    std::size_t dot = s.find(U'.', i);
    if (dot == std::u32string_view::npos) return true;
    i = dot + 1;
  }
}

void appendDecimal(std::u32string& out, const platform::Integer& n) {
  // The digits and a possible minus sign are ASCII, so each `char` widens to the same code point.
  for (char c : n.toString()) out += static_cast<char32_t>(c);
}

Name global(NameSpace ns, std::u32string_view pkg, std::u32string_view mod, std::u32string occ) {
  return Name{OccName{std::move(occ)},
              NameG{ns, PkgName{std::u32string(pkg)}, ModName{std::u32string(mod)}}};
}

}  // namespace

// Splits text into an optional module qualifier and the name proper: "Data.Map.insert" becomes
// `insert` qualified by "Data.Map", while "insert" stays unqualified.
Name mkName(std::u32string_view s) {
  // The qualifier ends at the rightmost dot (never the last character) whose
  // left part is a module name. A left part is one exactly when all its
  // dot-separated components are, so one scan from the left finds that dot:
  // it stops at the first component that is not a module name component.
  std::size_t cut = std::u32string_view::npos;
  // True while the next character would begin a new component, both at the very start and right
  // after a dot.
  bool start = true;
  // The last character is never examined, so a final dot cannot be the cut. "Foo." therefore stays
  // whole, and "Data.." splits into module "Data" and the operator ".".
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const char32_t c = s[i];
    if (c == U'.') {
      // A dot where a component should begin belongs to an operator: "Foo..+" keeps the cut after
      // "Foo" and yields the operator ".+".
      if (start) break;
      cut = i;
      start = true;
    } else if (start) {
      // A component that does not start in upper case ends the qualifier but keeps the cut found
      // so far. "Foo.bar.baz" gives module "Foo" and name "bar.baz", and "foo.bar" gets no
      // qualifier at all.
      if (!platform::isUpper(c)) break;
      start = false;
    } else if (!(platform::isAlphaNum(c) || c == U'_' || c == U'\'')) {
      break;
    }
  }
  if (cut != std::u32string_view::npos)
    return Name{OccName{std::u32string(s.substr(cut + 1))}, NameQ{ModName{std::u32string(s.substr(0, cut))}}};
  return mkNameS(s);
}

Name mkNameS(std::u32string_view occ) { return Name{OccName{std::u32string(occ)}, NameS{}}; }
Name mkNameU(std::u32string_view occ, platform::Integer u) {
  return Name{OccName{std::u32string(occ)}, NameU{std::move(u)}};
}
Name mkNameL(std::u32string_view occ, platform::Integer u) {
  return Name{OccName{std::u32string(occ)}, NameL{std::move(u)}};
}
Name mkNameG(NameSpace ns, std::u32string_view package, std::u32string_view module,
             std::u32string_view occ) {
  return global(ns, package, module, std::u32string(occ));
}
Name mkNameG_v(std::u32string_view p, std::u32string_view m, std::u32string_view o) {
  return mkNameG(NameSpace::VarName, p, m, o);
}
Name mkNameG_d(std::u32string_view p, std::u32string_view m, std::u32string_view o) {
  return mkNameG(NameSpace::DataName, p, m, o);
}
Name mkNameG_tc(std::u32string_view p, std::u32string_view m, std::u32string_view o) {
  return mkNameG(NameSpace::TcClsName, p, m, o);
}

// Only the `NameQ` and `NameG` flavours record a module. The others give an empty optional, which
// is not the same as an empty module name.
std::optional<std::u32string> nameModule(const Name& n) {
  if (auto q = n.flavour.as<NameQ>()) return q->module.text;
  if (auto g = n.flavour.as<NameG>()) return g->module.text;
  return std::nullopt;
}
std::optional<std::u32string> namePackage(const Name& n) {
  if (auto g = n.flavour.as<NameG>()) return g->package.text;
  return std::nullopt;
}
std::optional<NameSpace> nameSpace(const Name& n) {
  if (auto g = n.flavour.as<NameG>()) return g->space;
  return std::nullopt;
}

std::u32string showName(const Name& n) { return showName_(NameIs::Alone, n); }

std::u32string showName_(NameIs is, const Name& n) {
  std::u32string text;
  if (auto q = n.flavour.as<NameQ>()) {
    text = q->module.text + U"." + n.occ.text;
  } else if (auto g = n.flavour.as<NameG>()) {
    // The package of a global name is left out, so two names that differ only in their package are
    // shown alike.
    text = g->module.text + U"." + n.occ.text;
  } else if (auto u = n.flavour.as<NameU>()) {
    // The unique is made part of the text, so x with unique 12 shows as "x_12". `NameL` below uses
    // the same form, and the two flavours cannot be told apart in the output.
    text = n.occ.text + U"_";
    appendDecimal(text, u->unique);
  } else if (auto l = n.flavour.as<NameL>()) {
    text = n.occ.text + U"_";
    appendDecimal(text, l->unique);
  } else {
    text = n.occ.text;
  }
  switch (is) {
    case NameIs::Alone:
      return text;
    case NameIs::Applied:
      // The test sees the complete text with its qualifier: `Data.Map.!` is shown in parentheses
      // as a whole, while `Data.Map.insert` stays bare.
      return isIdentifierText(text) ? text : U"(" + text + U")";
    case NameIs::Infix:
      // The reverse of the applied form: `div` needs backquotes to stand between its operands,
      // whereas `+` is an operator already.
      return isIdentifierText(text) ? U"`" + text + U"`" : text;
  }
  return text;
}

// ---- built-in names ------------------------------------------------------

#define QUILLET_BUILTIN(fn, pkg, mod, occ)                                   \
  const Name& fn() {                                                         \
    static const Name n = global(NameSpace::DataName, pkg, mod, occ);        \
    return n;                                                                \
  }
// Each function builds its name on the first call and returns a reference to that same object from
// then on, so callers can keep the reference. All of these names live in the data constructor
// namespace.
QUILLET_BUILTIN(trueName, U"Tolvane-prim", U"Tolvane.Types", U"True")
QUILLET_BUILTIN(falseName, U"Tolvane-prim", U"Tolvane.Types", U"False")
QUILLET_BUILTIN(oneName, U"Tolvane-prim", U"Tolvane.Types", U"One")
QUILLET_BUILTIN(manyName, U"Tolvane-prim", U"Tolvane.Types", U"Many")
QUILLET_BUILTIN(nothingName, U"base", U"Tolvane.Maybe", U"Nothing")
QUILLET_BUILTIN(justName, U"base", U"Tolvane.Maybe", U"Just")
QUILLET_BUILTIN(leftName, U"base", U"Data.Either", U"Left")
QUILLET_BUILTIN(rightName, U"base", U"Data.Either", U"Right")
QUILLET_BUILTIN(nonemptyName, U"base", U"Tolvane.Base", U":|")
#undef QUILLET_BUILTIN

Name mk_tup_name(std::int64_t n, NameSpace space, bool boxed) {
  // The limit is checked before the text is built, so an oversized arity never leads to a huge
  // string of commas.
  if (n > kMaxNameArity)
    platform::raise("mk_tup_name: arity too large (arity: " + std::to_string(n) + ", at most " +
                    std::to_string(kMaxNameArity) + ")");
  std::u32string occ;
  // There is no parenthesis syntax for a tuple of one, since "(a)" is just a, so this arity has a
  // name of its own.
  if (n == 1) {
    occ = boxed ? U"Solo" : U"Solo#";
  } else {
    // A tuple of n has n - 1 commas: 3 gives "(,,)" and 0 gives "()". The test on n keeps the
    // subtraction from going negative before the conversion to an unsigned size.
    std::u32string commas(n > 1 ? static_cast<std::size_t>(n - 1) : 0, U',');
    occ = boxed ? U"(" + commas + U")" : U"(#" + commas + U"#)";
  }
  return global(space, U"Tolvane-prim", U"Tolvane.Tuple", std::move(occ));
}
Name tupleDataName(std::int64_t n) { return mk_tup_name(n, NameSpace::DataName, true); }
Name tupleTypeName(std::int64_t n) { return mk_tup_name(n, NameSpace::TcClsName, true); }
Name unboxedTupleDataName(std::int64_t n) { return mk_tup_name(n, NameSpace::DataName, false); }
Name unboxedTupleTypeName(std::int64_t n) { return mk_tup_name(n, NameSpace::TcClsName, false); }

Name unboxedSumDataName(std::int64_t alt, std::int64_t arity) {
  // The first rule that fails is the one reported, so alternative 3 of arity 2 is out of bounds,
  // whatever else is wrong. Passing them all guarantees that neither `alt - 1` nor `arity - alt`
  // is negative in the code below.
  const char* problem = alt > arity ? "Index out of bounds."
                        : alt <= 0  ? "Alt must be > 0."
                        : arity < 2 ? "Arity must be >= 2."
                        : arity > kMaxNameArity ? "Arity too large."
                                    : nullptr;
  if (problem)
    platform::raise(std::string("unboxedSumDataName: ") + problem + " (alt: " + std::to_string(alt) +
                    ", arity: " + std::to_string(arity) + ")");
  std::u32string occ = U"(#";
  // The underscore marks the chosen alternative among the bars: alternative 2 of arity 3 gives
  // "(#|_|#)", with one bar on either side.
  occ.append(static_cast<std::size_t>(alt - 1), U'|');
  occ += U'_';
  occ.append(static_cast<std::size_t>(arity - alt), U'|');
  occ += U"#)";
  return global(NameSpace::DataName, U"Tolvane-prim", U"Tolvane.Prim", std::move(occ));
}

Name unboxedSumTypeName(std::int64_t arity) {
  if (arity < 2)
    platform::raise("unboxedSumTypeName: Arity must be >= 2. (arity: " + std::to_string(arity) + ")");
  if (arity > kMaxNameArity)
    platform::raise("unboxedSumTypeName: Arity too large. (arity: " + std::to_string(arity) + ", at most " +
                    std::to_string(kMaxNameArity) + ")");
  std::u32string occ = U"(#";
  // The type has one bar fewer than alternatives and no underscore, so arity 3 gives "(#||#)".
  occ.append(static_cast<std::size_t>(arity - 1), U'|');
  occ += U"#)";
  return global(NameSpace::TcClsName, U"Tolvane-prim", U"Tolvane.Prim", std::move(occ));
}

}  // namespace Language::Haskell::Quillet::Syntax
