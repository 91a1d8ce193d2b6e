// The printer's frame: separators, locations and modules, strictness marks,
// operator names and bracket forms, and the small syntax types.
#include "PprInternal.hpp"

#include <platform/Reflect.hpp>

namespace Language::Haskell::Quillet::Ppr {

using namespace PprLib;

// A kind argument has no type to give back, so callers must expect an empty result.
std::optional<S::Type> fromTANormal(const TypeArg& a) {
  if (a.isKind) return std::nullopt;
  return a.type;
}

// Takes a type application apart into its head and its arguments in written order. The outermost
// argument is met first: T a b yields b, then a, and the reversal restores a, b with T as the
// head. Kind arguments keep their place among the types.
std::pair<S::Type, std::vector<TypeArg>> split(const S::Type& t) {
  std::vector<TypeArg> args;
  S::Type cur = t;
  for (;;) {
    if (auto app = cur.as<S::AppT>()) {
      args.push_back(TANormal(app->arg));
      // app points into cur, so the function part is copied out before cur is overwritten.
      // Assigning it directly would replace the node while it is still being read.
      S::Type next = app->fun;
      cur = next;
    } else if (auto k = cur.as<S::AppKindT>()) {
      args.push_back(TyArg(k->kind));
      S::Type next = k->type;
      cur = next;
    } else {
      break;
    }
  }
  std::reverse(args.begin(), args.end());
  return {cur, std::move(args)};
}

bool isStarT(const S::Type& t) { return t.is<S::StarT>(); }

Doc parensIf(bool b, const Doc& d) { return b ? parens(d) : d; }

Doc commaSepApplied(const std::vector<Name>& ns) {
  return commaSepWith([](const Name& n) { return pprName_(NameIs::Applied, n); }, ns);
}

// ---- 4.102 ---------------------------------------------------------------------

Doc ppr(const Name& n) { return pprName(n); }

// The form is package:module:(line,column)-(line,column), for instance main:M:(3,1)-(3,9).
Doc ppr(const S::Loc& l) {
  return hcat({text(l.loc_package), colon(), text(l.loc_module), colon(),
               parens(beside(beside(int_(l.loc_start.first), comma()), int_(l.loc_start.second))), text("-"),
               parens(beside(beside(int_(l.loc_end.first), comma()), int_(l.loc_end.second)))});
}
Doc ppr(const S::Module& m) { return besideSpace(text(m.package.text), text(m.name.text)); }
Doc ppr(const S::ModuleInfo& m) { return besideSpace(text("Module"), ppr_list(m.modules)); }

Doc ppr(S::SourceStrictness s) {
  switch (s) {
    case S::SourceStrictness::NoSourceStrictness: return empty();
    case S::SourceStrictness::SourceLazy: return tok::tilde();
    case S::SourceStrictness::SourceStrict: return tok::bang();
  }
  // Reached only by a value outside the enumeration; it keeps the function from ending without a
  // result. The other switches here close the same way.
  return empty();
}
Doc ppr(S::SourceUnpackedness u) {
  static const Doc noUnpack = text("{-# NOUNPACK #-}"), unpack = text("{-# UNPACK #-}");
  switch (u) {
    case S::SourceUnpackedness::NoSourceUnpackedness: return empty();
    case S::SourceUnpackedness::SourceNoUnpack: return noUnpack;
    case S::SourceUnpackedness::SourceUnpack: return unpack;
  }
  return empty();
}
Doc ppr(const S::Bang& b) { return besideSpace(ppr(b.unpackedness), ppr(b.strictness)); }
Doc ppr(S::DecidedStrictness s) {
  static const Doc unpack = text("{-# UNPACK #-} !");
  switch (s) {
    case S::DecidedStrictness::DecidedLazy: return empty();
    case S::DecidedStrictness::DecidedStrict: return tok::bang();
    case S::DecidedStrictness::DecidedUnpack: return unpack;
  }
  return empty();
}

// ---- 4.107 ---------------------------------------------------------------------

bool isSymOcc(const Name& n) {
  const auto& occ = S::nameBase(n);
  // An empty name counts as symbolic, and the early return also protects the access to occ[0]
  // below.
  if (occ.empty()) return true;
  // The first character decides. Names that begin with a colon are excluded, so pprPrefixOcc wraps
  // + as (+) but leaves :+: bare.
  return platform::reflect::okSymChar(occ[0]) && occ[0] != U':';
}
Doc pprPrefixOcc(const Name& n) { return parensIf(isSymOcc(n), pprName(n)); }
Doc bar() {
  static const Doc d = char_(U'|');
  return d;
}
Doc quoteParens(const Doc& d) {
  static const Doc open = text("'(");
  return beside(beside(open, d), rparen());
}
Doc hashParens(const Doc& d) {
  // The inner spaces are needed because unboxedSumBars sets bars directly against them, and # next
  // to | would be read as one operator.
  static const Doc open = text("(# "), close = text(" #)");
  return beside(beside(open, d), close);
}
namespace {
// A count of zero or less gives no bars, which is what the first and the last alternative of a sum
// need on their outer side.
Doc bars(std::int64_t k) {
  std::vector<Doc> ds;
  for (std::int64_t i = 0; i < k; ++i) ds.push_back(bar());
  return hsep(std::move(ds));
}
}  // namespace
// alt counts from 1, and the bars on both sides add up to arity - 1. Alternative 2 of 4 has one
// bar before d and two after it: (# |d| | #).
Doc unboxedSumBars(const Doc& d, std::int64_t alt, std::int64_t arity) {
  return hashParens(beside(beside(bars(alt - 1), d), bars(arity - alt)));
}

// ---- 4.108 ---------------------------------------------------------------------

Doc pprTyLit(const S::TyLit& l) {
  if (auto n = l.as<S::NumTyLit>()) return integer(n->n);
  if (auto s = l.as<S::StrTyLit>()) {
    std::string out;
    // Literals are written in their source form with quotes and escapes, so a quote inside the
    // string cannot end it early.
    platform::showStringLiteral(out, s->s);
    return text(out);
  }
  std::string out;
  // What is neither a number nor a string is taken to be a character and dereferenced unchecked.
  platform::showCharLiteral(out, l.as<S::CharTyLit>()->c);
  return text(out);
}
Doc ppr(const S::TyLit& l) { return pprTyLit(l); }

Doc pprFixity(const Name& n, const S::Fixity& f) {
  // infixl 9 is what Haskell assumes for an operator without a declaration, so nothing is printed.
  // Both parts must match: infixr 9 still appears.
  if (f.precedence == 9 && f.direction == S::FixityDirection::InfixL) return empty();
  static const Doc l = text("infixl"), r = text("infixr"), none = text("infix");
  const Doc& kw = f.direction == S::FixityDirection::InfixL   ? l
                  : f.direction == S::FixityDirection::InfixR ? r
                                                              : none;
  return besideSpace(besideSpace(kw, int_(f.precedence)), pprName_(NameIs::Infix, n));
}

namespace {
Doc names(const std::vector<Name>& ns) {
  std::vector<Doc> ds;
  for (const Name& n : ns) ds.push_back(pprName(n));
  return hsep(std::move(ds));
}
}  // namespace

Doc ppr(const S::FunDep& f) { return besideSpace(besideSpace(names(f.from), arrow()), names(f.to)); }
Doc ppr_list(const std::vector<S::FunDep>& fs) {
  // Without this test an empty list would leave a lone bar behind the class head.
  if (fs.empty()) return empty();
  return besideSpace(bar(), commaSep(fs));
}

Doc ppr(const S::PatSynArgs& a) {
  if (auto p = a.as<S::PrefixPatSyn>()) {
    std::vector<Doc> ds;
    for (const Name& n : p->args) ds.push_back(pprName(n));
    return sep(std::move(ds));
  }
  if (auto i = a.as<S::InfixPatSyn>()) return besideSpace(pprName(i->left), pprName(i->right));
  // The remaining form is the record one, whose selectors are listed in braces; the prefix and
  // infix forms print bare names.
  const auto& r = *a.as<S::RecordPatSyn>();
  return braces(commaSepApplied(r.selectors));
}
Doc ppr(const S::PatSynDir& d) {
  static const Doc back = text("<-");
  // Only the implicit two-way form uses the equals sign. Every other direction prints the arrow,
  // and any further clauses are not printed here.
  return d.is<S::ImplBidir>() ? equals() : back;
}
// The result comes first and determines the parameters after the arrow, as in | r -> a b.
Doc ppr(const S::InjectivityAnn& a) {
  return besideSpace(besideSpace(besideSpace(bar(), pprName(a.result)), arrow()), names(a.params));
}

Doc ppr(S::Role r) {
  static const Doc n = text("nominal"), rep = text("representational"), ph = text("phantom"), inf = char_(U'_');
  switch (r) {
    case S::Role::NominalR: return n;
    case S::Role::RepresentationalR: return rep;
    case S::Role::PhantomR: return ph;
    case S::Role::InferR: return inf;
  }
  return empty();
}
Doc ppr_overlap(S::Overlap o) {
  switch (o) {
    case S::Overlap::Overlappable: return text("{-# OVERLAPPABLE #-}");
    case S::Overlap::Overlapping: return text("{-# OVERLAPPING #-}");
    case S::Overlap::Overlaps: return text("{-# OVERLAPS #-}");
    case S::Overlap::Incoherent: return text("{-# INCOHERENT #-}");
  }
  return empty();
}
Doc ppr(S::Inline i) {
  switch (i) {
    case S::Inline::NoInline: return text("NOINLINE");
    case S::Inline::Inline: return text("INLINE");
    case S::Inline::Inlinable: return text("INLINABLE");
  }
  return empty();
}
Doc ppr(S::RuleMatch m) { return m == S::RuleMatch::ConLike ? text("CONLIKE") : empty(); }
// FromPhase 1 prints as [1] and BeforePhase 1 as [~1]. Any other value means no restriction to
// show and gives an empty document.
Doc ppr(const S::Phases& p) {
  if (auto f = p.as<S::FromPhase>()) return brackets(int_(f->phase));
  if (auto b = p.as<S::BeforePhase>()) return brackets(beside(tok::tilde(), int_(b->phase)));
  return empty();
}

}  // namespace Language::Haskell::Quillet::Ppr
