// The type printer in its three positions, quantifiers, contexts and
// binders; constructors, fields and deriving clauses; signatures, foreign
// declarations, rule binders, family heads and pattern-synonym types.
#include "PprInternal.hpp"

namespace Language::Haskell::Quillet::Ppr {

using namespace PprLib;
using tok::t;

namespace {

const Doc& forallKw() {
  static const Doc d = t("forall");
  return d;
}
const Doc& dotChar() {
  static const Doc d = char_(U'.');
  return d;
}
// Zero or a negative n gives an empty document, which the tuple printers below rely on for small
// arities.
Doc commas(std::int64_t n) {
  std::vector<Doc> ds;
  for (std::int64_t i = 0; i < n; ++i) ds.push_back(comma());
  return hcat(std::move(ds));
}
// Matches promoted constructors only; a ConT of the same name is no match.
bool isName(const S::Type& ty, const Name& n) {
  auto p = ty.as<S::PromotedT>();
  return p && p->name == n;
}
bool allNormal(const std::vector<TypeArg>& as) {
  // An empty list counts as normal.
  return std::all_of(as.begin(), as.end(), [](const TypeArg& a) { return !a.isKind; });
}
std::vector<S::Type> typesOf(const std::vector<TypeArg>& as) {
  std::vector<S::Type> ts;
  // Drops the isKind mark, so callers check allNormal first.
  for (const TypeArg& a : as) ts.push_back(a.type);
  return ts;
}
Doc gadtHead(const std::vector<Name>& ns) { return besideSpace(commaSepApplied(ns), dcolon()); }
Doc entity(const std::u32string& e) {
  std::string out;
  platform::showStringLiteral(out, e);
  return text(out);
}
// A function type is a nest of applications: `a -> b` is AppT of AppT of ArrowT to a, then to b,
// and the form with a multiplicity has one application more. Both are recognised by looking down
// the function side, and only when fully applied.
bool funArgNeedsParens(const S::Type& ty) {
  if (ty.is<S::ForallT>() || ty.is<S::ForallVisT>() || ty.is<S::SigT>()) return true;
  if (auto a = ty.as<S::AppT>()) {
    if (auto a2 = a->fun.as<S::AppT>()) {
      if (a2->fun.is<S::ArrowT>()) return true;
      if (auto a3 = a2->fun.as<S::AppT>(); a3 && a3->fun.is<S::MulArrowT>()) return true;
    }
  }
  return false;
}

}  // namespace

namespace deep {

namespace {

Deep<Doc> starAware(const S::Type& ty, bool parend) {
  // The star gets its parentheses in both positions, so that as an argument it does not read as an
  // operator.
  static const Doc star = t("(*)");
  if (isStarT(ty)) co_return star;
  if (parend) co_return co_await pprParendType(ty);
  co_return co_await ppr(ty);
}

// A function type `a -> b` (or `a %m -> b`, `a ~ b`): the argument, the
// operator and the result.
Deep<Doc> arrowLike(const S::Type& arg, const Doc& op, const S::Type& result) {
  // The argument and the result are treated differently because arrows group to the right: `(a ->
  // b) -> c` keeps its parentheses, while `a -> (b -> c)` prints as `a -> b -> c`.
  Doc a = co_await pprFunArgType(arg);
  Doc r = co_await ppr(result);
  // The operator is joined to the argument, so when the type breaks over two lines it stays at the
  // end of the first.
  co_return sep({besideSpace(a, op), r});
}

}  // namespace

// ---- 4.103 ---------------------------------------------------------------------
//
// The printers of the three positions dispatch on the constructor: a leaf is
// printed at once, a node by a small computation of its own.

namespace {

// The pointer leads into the caller's type, which has to stay alive until the computation has run.
// The same goes for the other printers here that take pointers or references.
Deep<Doc> forallType(const S::ForallT* f) {
  Doc q = co_await deep::pprForall_(ForallVisFlag::ForallInvis, f->binders, f->context);
  Doc b = co_await ppr(f->body);
  co_return sep({q, b});
}
Deep<Doc> forallVisType(const S::ForallVisT* f) {
  // Held in the computation's own frame, so the reference passed on stays good while the binders
  // are printed.
  const std::vector<S::Type> noCxt;
  Doc q = co_await deep::pprForall_(ForallVisFlag::ForallVis, f->binders, noCxt);
  Doc b = co_await ppr(f->body);
  co_return sep({q, b});
}
Deep<Doc> splitApp(const S::Type& ty) {
  // The split head and arguments live in this frame for as long as pprTyApp works on them. That is
  // why the last step is awaited here rather than returned as a bare computation.
  const auto [head, args] = split(ty);
  co_return co_await deep::pprTyApp(head, args);
}
// The application with another head (the one-tuple's name).
Deep<Doc> retagged(const S::Type head, const std::vector<TypeArg>& args) { co_return co_await deep::pprTyApp(head, args); }
// Expects exactly three arguments: the multiplicity, the argument type and the result. The
// promoted one-name prints as `%1 ->`, the many-name as a plain arrow, and any other multiplicity
// m as `%m ->`.
Deep<Doc> mulArrow(const std::vector<TypeArg>& args) {
  static const Doc arrowT = t("->"), linear = t("%1 ->"), pct = t("%");
  const S::Type& m = args[0].type;
  Doc op = arrowT;
  if (isName(m, S::oneName())) {
    op = linear;
  } else if (!isName(m, S::manyName())) {
    Doc md = co_await ppr(m);
    op = besideSpace(beside(pct, md), arrowT);
  }
  co_return co_await arrowLike(args[1].type, op, args[2].type);
}
Deep<Doc> listType(const S::Type& elem) {
  Doc d = co_await ppr(elem);
  co_return brackets(d);
}
Deep<Doc> tupleType(const std::vector<TypeArg>& args, bool promoted) {
  static const Doc promotedOpen = t("'(");
  // A local copy, since commaSep keeps a reference to the list while it runs.
  const std::vector<S::Type> ts = typesOf(args);
  Doc d = co_await deep::commaSep(ts);
  co_return promoted ? beside(beside(promotedOpen, d), rparen()) : parens(d);
}
Deep<Doc> prefixApp(const S::Type& head, const std::vector<TypeArg>& args) {
  // The arguments are awaited before the head, but this does not affect the numbering of generated
  // names, which follows the finished document from left to right.
  std::vector<Doc> ds = co_await deep::each([](const TypeArg& a) { return deep::pprParendTypeArg(a); }, args);
  Doc h = co_await pprParendType(head);
  co_return besideSpace(h, sep(std::move(ds)));
}

Deep<Doc> sigType(const S::SigT* s) {
  Doc a = co_await ppr(s->type);
  Doc k = co_await ppr(s->kind);
  co_return parens(besideSpace(besideSpace(a, dcolon()), k));
}
// Takes the inner computation by value, so this frame owns it until it is done.
Deep<Doc> inParens(Deep<Doc> inner) {
  Doc d = co_await std::move(inner);
  co_return parens(d);
}
// Parentheses as written: the inner type is printed inside the computation,
// so that a chain of them does not nest calls.
Deep<Doc> parensType(const S::ParensT* p) {
  Doc d = co_await ppr(p->type);
  co_return parens(d);
}
Deep<Doc> implicitParamType(const S::ImplicitParamT* ip) {
  // No parentheses are added here; ppr_cxt_preds supplies them when this is the sole constraint.
  Doc d = co_await ppr(ip->type);
  co_return besideSpace(besideSpace(text(U"?" + ip->name), dcolon()), d);
}
// An application in argument position: a tuple and a list are atomic.
Deep<Doc> parendApp(const S::Type& ty) {
  const auto [head, args] = split(ty);
  // Only a tuple with as many arguments as its arity brings its own parentheses. The arguments are
  // printed as TypeArgs, so a kind argument keeps its `@`.
  if (auto tu = head.as<S::TupleT>(); tu && static_cast<std::int64_t>(args.size()) == tu->arity) {
    Doc d = co_await deep::commaSep(args);
    co_return parens(d);
  }
  if (head.is<S::ListT>() && args.size() == 1 && !args[0].isKind) co_return co_await deep::pprTyApp(head, args);
  // Goes through ppr and not back to this function: ppr splits the application, and with arguments
  // present it ends in one of the applied forms.
  Doc d = co_await ppr(ty);
  co_return parens(d);
}

}  // namespace

Deep<Doc> ppr(const S::Type& ty) {
  // Static because the computation returned below keeps a reference to it after this function has
  // returned.
  static const std::vector<TypeArg> noArgs;
  if (auto f = ty.as<S::ForallT>()) return forallType(f);
  if (auto f = ty.as<S::ForallVisT>()) return forallVisType(f);
  // A type applied to nothing is its own head.
  if (!ty.is<S::AppT>() && !ty.is<S::AppKindT>()) return deep::pprTyApp(ty, noArgs);
  return splitApp(ty);
}

Deep<Doc> pprTyApp(const S::Type& head, const std::vector<TypeArg>& args) {
  // Static for the same reason as noArgs in ppr: this function is no coroutine itself, and
  // arrowLike holds on to the operator by reference.
  static const Doc arrowT = t("->"), tildeT = t("~");
  // The replacement head is a temporary, so retagged takes its head by value; args are still the
  // caller's.
  if (auto tu = head.as<S::TupleT>(); tu && tu->arity == 1) return retagged(S::ConT{S::tupleTypeName(1)}, args);
  if (auto tu = head.as<S::PromotedTupleT>(); tu && tu->arity == 1)
    return retagged(S::PromotedT{S::tupleDataName(1)}, args);
  // The special notations have no place for an `@k` argument, so one such argument sends the type
  // to the prefix form.
  const bool normal = allNormal(args);
  // The count must match exactly. An arrow with a single argument falls through to prefixApp and
  // prints as `(->) a`.
  if (head.is<S::ArrowT>() && args.size() == 2 && normal) return arrowLike(args[0].type, arrowT, args[1].type);
  if (head.is<S::MulArrowT>() && args.size() == 3 && normal) return mulArrow(args);
  if (head.is<S::EqualityT>() && args.size() == 2 && normal) return arrowLike(args[0].type, tildeT, args[1].type);
  if (head.is<S::ListT>() && args.size() == 1 && normal) return listType(args[0].type);
  if (auto tu = head.as<S::TupleT>(); tu && normal && static_cast<std::int64_t>(args.size()) == tu->arity)
    return tupleType(args, false);
  if (auto tu = head.as<S::PromotedTupleT>(); tu && normal && static_cast<std::int64_t>(args.size()) == tu->arity)
    return tupleType(args, true);
  // A bare head needs no application. pprParendType sends only AppT and AppKindT back towards
  // pprTyApp, and split leaves neither as a head, so the two do not chase each other.
  if (args.empty()) return pprParendType(head);
  return prefixApp(head, args);
}

Deep<Doc> pprParendType(const S::Type& ty) {
  // The fixed texts are built once; the leaf cases below return them without starting a nested
  // print.
  static const Doc unit = t("()"), hashOpen = t("(# "), hashClose = t(" #)"), fnArrow = t("(->)"), fun = t("FUN"),
                   eq = t("(~)"), list = t("[]"), pUnit = t("'()"), pOpen = t("'("), pNil = t("'[]"),
                   pCons = t("'(:)"), star = char_(U'*'), constraint = t("Constraint"), wild = char_(U'_'),
                   quote = t("'");
  if (auto v = ty.as<S::VarT>()) return pprName_(NameIs::Applied, v->name);
  if (auto c = ty.as<S::ConT>()) return pprName_(NameIs::Applied, c->name);
  if (auto p = ty.as<S::PromotedT>()) return beside(quote, pprName_(NameIs::Applied, p->name));
  if (auto tu = ty.as<S::TupleT>()) {
    if (tu->arity == 0) return unit;
    if (tu->arity == 1) return pprName_(NameIs::Applied, S::tupleTypeName(1));
    // A bare tuple constructor shows one comma fewer than its arity: arity 3 gives `(,,)`. Arities
    // 0 and 1 have no such form and are settled above.
    return parens(commas(tu->arity - 1));
  }
  // Arities 0 and 1 give no commas between the marks.
  if (auto u = ty.as<S::UnboxedTupleT>()) return beside(beside(hashOpen, commas(u->arity - 1)), hashClose);
  if (auto u = ty.as<S::UnboxedSumT>()) {
    std::vector<Doc> bs;
    // Arity 3 gives two bars. Comparing i + 1 with the arity leaves the list empty for arity 0 and
    // 1.
    for (std::int64_t i = 0; i + 1 < u->arity; ++i) bs.push_back(bar());
    return beside(beside(hashOpen, hcat(std::move(bs))), hashClose);
  }
  if (ty.is<S::ArrowT>()) return fnArrow;
  if (ty.is<S::MulArrowT>()) return fun;
  if (ty.is<S::EqualityT>()) return eq;
  if (ty.is<S::ListT>()) return list;
  if (auto p = ty.as<S::PromotedTupleT>()) {
    if (p->arity == 0) return pUnit;
    if (p->arity == 1) return beside(quote, pprName_(NameIs::Applied, S::tupleDataName(1)));
    return beside(beside(pOpen, commas(p->arity - 1)), rparen());
  }
  if (ty.is<S::PromotedNilT>()) return pNil;
  if (ty.is<S::PromotedConsT>()) return pCons;
  if (ty.is<S::StarT>()) return star;
  if (ty.is<S::ConstraintT>()) return constraint;
  if (auto l = ty.as<S::LitT>()) return pprTyLit(l->lit);
  if (ty.is<S::WildCardT>()) return wild;
  // Listed apart from the wrapped forms below because sigType already adds its own parentheses.
  if (auto s = ty.as<S::SigT>()) return sigType(s);
  // An infix type that reaches this point through ppr is wrapped too; the bare form comes only
  // from calling pprInfixT directly.
  if (ty.is<S::InfixT>() || ty.is<S::UInfixT>() || ty.is<S::PromotedInfixT>() || ty.is<S::PromotedUInfixT>())
    return inParens(pprInfixT(ty));
  // Parentheses as written are printed as written.
  if (auto p = ty.as<S::ParensT>()) return parensType(p);
  if (auto ip = ty.as<S::ImplicitParamT>()) return implicitParamType(ip);
  // ppr hands both quantified forms to their own printers, so this does not come back here.
  if (ty.is<S::ForallT>() || ty.is<S::ForallVisT>()) return inParens(ppr(ty));
  return parendApp(ty);  // AppT, AppKindT
}

Deep<Doc> pprFunArgType(const S::Type& ty) {
  // Printed with ppr, not pprParendType, so an application stays bare: `f a -> b` and not `(f a)
  // -> b`.
  Doc d = co_await ppr(ty);
  co_return funArgNeedsParens(ty) ? parens(d) : d;
}

Deep<Doc> pprInfixT(const S::Type& ty) {
  static const Doc none = t(""), quote = t("'");
  // These point into ty, which must outlive the awaits below.
  const S::Type *l, *r;
  const Name* op;
  bool flat, promoted;
  if (auto i = ty.as<S::InfixT>()) {
    l = &i->left, op = &i->op, r = &i->right, flat = false, promoted = false;
  } else if (auto i = ty.as<S::UInfixT>()) {
    l = &i->left, op = &i->op, r = &i->right, flat = true, promoted = false;
  } else if (auto i = ty.as<S::PromotedInfixT>()) {
    l = &i->left, op = &i->op, r = &i->right, flat = false, promoted = true;
  } else if (auto i = ty.as<S::PromotedUInfixT>()) {
    l = &i->left, op = &i->op, r = &i->right, flat = true, promoted = true;
  } else {
    // Ends the descent through flat operands: anything that is not infix goes to the general
    // printer.
    co_return co_await ppr(ty);
  }
  Doc ld, rd;
  if (flat) {
    // The unresolved forms recurse here directly, so a chain prints without grouping: `a + b * c`.
    // The resolved forms go through ppr, which wraps a nested infix operand, as in `(a + b) * c`.
    ld = co_await pprInfixT(*l);
    rd = co_await pprInfixT(*r);
  } else {
    ld = co_await ppr(*l);
    rd = co_await ppr(*r);
  }
  co_return besideSpace(besideSpace(ld, beside(promoted ? quote : none, pprName_(NameIs::Infix, *op))), rd);
}

Deep<Doc> ppr(const TypeArg& a) {
  static const Doc at = char_(U'@');
  Doc d = co_await starAware(a.type, false);
  // A kind argument prints as `@k`, an ordinary one as it stands.
  co_return a.isKind ? beside(at, d) : d;
}
Deep<Doc> pprParendTypeArg(const TypeArg& a) {
  static const Doc at = char_(U'@');
  Doc d = co_await starAware(a.type, true);
  co_return a.isKind ? beside(at, d) : d;
}
Deep<Doc> pprVisibleTypeArg(const S::Type& ty) {
  static const Doc at = char_(U'@');
  // Does not pass through starAware, unlike the two TypeArg printers above.
  Doc d = co_await pprParendType(ty);
  co_return beside(at, d);
}

namespace {
template <class Flag>
Deep<Doc> forallWith(ForallVisFlag f, const std::vector<S::TyVarBndr<Flag>>& bs, const std::vector<S::Type>& cxt) {
  Doc c = co_await pprCxt(cxt);
  // Without binders there is no `forall` and no separator, just the context, which may itself be
  // empty.
  if (bs.empty()) co_return c;
  std::vector<Doc> ds = co_await deep::each([](const S::TyVarBndr<Flag>& b) { return pprTyVarBndr(b); }, bs);
  // arrow() returns a value and dotChar() a reference, so the choice yields a temporary; binding
  // it to a const reference keeps it alive to the end of the function.
  const Doc& sepDoc = f == ForallVisFlag::ForallVis ? arrow() : dotChar();
  // With binders a and b and the context Eq a this gives `forall a b . Eq a =>`. An empty context
  // is dropped by the join and leaves no trailing space.
  co_return besideSpace(besideSpace(besideSpace(forallKw(), hsep(std::move(ds))), sepDoc), c);
}
template <class Flag>
Deep<Doc> bndr(const S::TyVarBndr<Flag>& b, bool inferred) {
  // A plain binder prints as `a` and a kinded one as `(a :: k)`. An inferred one has braces, which
  // for a kinded binder replace the parentheses.
  if (auto p = b.template as<S::PlainTV<Flag>>()) {
    Doc n = pprName(p->name);
    co_return inferred ? braces(n) : n;
  }
  // A binder that is not plain is taken to be kinded without a test.
  auto k = b.template as<S::KindedTV<Flag>>();
  Doc kd = co_await ppr(k->kind);
  Doc inner = besideSpace(besideSpace(pprName(k->name), dcolon()), kd);
  co_return inferred ? braces(inner) : parens(inner);
}
}  // namespace

Deep<Doc> pprForall_(ForallVisFlag f, const std::vector<S::TyVarBndrSpec>& bs, const std::vector<S::Type>& cxt) {
  return forallWith(f, bs, cxt);
}
Deep<Doc> pprForall_(ForallVisFlag f, const std::vector<S::TyVarBndrUnit>& bs, const std::vector<S::Type>& cxt) {
  return forallWith(f, bs, cxt);
}

Deep<Doc> pprCxt(const std::vector<S::Type>& cxt) {
  static const Doc implies = t("=>");
  // Returns before the arrow is added, so an empty context leaves no lone `=>`.
  if (cxt.empty()) co_return empty();
  Doc d = co_await ppr_cxt_preds(cxt);
  co_return besideSpace(d, implies);
}
Deep<Doc> ppr_cxt_preds(const std::vector<S::Type>& cxt) {
  if (cxt.empty()) co_return empty();
  if (cxt.size() == 1) {
    const S::Type& p = cxt[0];
    Doc d = co_await ppr(p);
    // A single constraint stands bare, as in `Eq a`, except for a quantified or implicit-parameter
    // one, whose extent would otherwise be unclear. Two or more share one pair of parentheses.
    co_return parensIf(p.is<S::ForallT>() || p.is<S::ImplicitParamT>(), d);
  }
  Doc d = co_await deep::commaSep(cxt);
  co_return parens(d);
}

// These binders carry no specificity, so braces do not arise.
Deep<Doc> pprTyVarBndr(const S::TyVarBndrUnit& b) { return bndr(b, false); }
Deep<Doc> pprTyVarBndr(const S::TyVarBndrSpec& b) {
  auto p = b.as<S::PlainTV<S::Specificity>>();
  // The flag sits in whichever of the two alternatives the binder holds.
  S::Specificity s = p ? p->flag : b.as<S::KindedTV<S::Specificity>>()->flag;
  return bndr(b, s == S::Specificity::InferredSpec);
}

// ---- 4.104 ---------------------------------------------------------------------

Deep<Doc> pprBangType(const BangType& bt) {
  const auto& [b, ty] = bt;
  // Qualified because plain ppr inside this namespace finds the awaitable printers first, while
  // this mark is a leaf with an ordinary printer.
  Doc unpack = Ppr::ppr(b.unpackedness);
  Doc d = co_await pprParendType(ty);
  if (b.strictness == S::SourceStrictness::NoSourceStrictness) co_return besideSpace(unpack, d);
  co_return beside(besideSpace(unpack, Ppr::ppr(b.strictness)), d);
}
Deep<Doc> pprVarBangType(const VarBangType& v) {
  const auto& [n, b, ty] = v;
  // Repacked as a pair for pprBangType and kept in this frame while that runs.
  const BangType bt{b, ty};
  Doc d = co_await pprBangType(bt);
  co_return besideSpace(besideSpace(pprName_(NameIs::Applied, n), dcolon()), d);
}
namespace {
Deep<Doc> fieldList(const std::vector<VarBangType>& fs) {
  Doc d = co_await deep::commaSepWith([](const VarBangType& v) { return pprVarBangType(v); }, fs);
  co_return braces(d);
}
}  // namespace
Deep<Doc> pprRecFields(const std::vector<VarBangType>& fs, const S::Type& result) {
  Doc f = co_await fieldList(fs);
  Doc r = co_await ppr(result);
  co_return besideSpace(besideSpace(f, arrow()), r);
}
Deep<Doc> pprGadtRHS(const std::vector<BangType>& fs, const S::Type& result) {
  Doc r = co_await ppr(result);
  // A constructor without fields has no arrows, just its result type.
  if (fs.empty()) co_return r;
  static const Doc spaceArrow = beside(space(), arrow());
  // The separator puts an arrow after each field but the last, and the line below adds the last
  // one before the result: fields Int and Bool with result T give `Int -> Bool -> T`.
  Doc f = co_await deep::sepWith(spaceArrow, [](const BangType& bt) { return pprBangType(bt); }, fs);
  co_return besideSpace(besideSpace(f, arrow()), r);
}

Deep<Doc> ppr(const S::Con& c) {
  if (auto n = c.as<S::NormalC>()) {
    std::vector<Doc> ds = co_await deep::each([](const BangType& bt) { return pprBangType(bt); }, n->bangTypes);
    // With no fields the list is empty and the name stands alone.
    co_return besideSpace(pprName_(NameIs::Applied, n->name), sep(std::move(ds)));
  }
  if (auto r = c.as<S::RecC>()) {
    Doc f = co_await fieldList(r->varBangTypes);
    co_return besideSpace(pprName_(NameIs::Applied, r->name), f);
  }
  if (auto i = c.as<S::InfixC>()) {
    Doc l = co_await pprBangType(i->left);
    Doc r = co_await pprBangType(i->right);
    co_return besideSpace(besideSpace(l, pprName_(NameIs::Infix, i->name)), r);
  }
  if (auto f = c.as<S::ForallC>()) {
    Doc q = co_await deep::pprForall_(ForallVisFlag::ForallInvis, f->binders, f->context);
    // In GADT form the quantifier comes after the names, as in `C :: forall a . a -> T a`. So the
    // two GADT constructors are unpacked here instead of being printed whole behind the
    // quantifier.
    if (auto g = f->con.as<S::GadtC>()) {
      Doc rhs = co_await pprGadtRHS(g->bangTypes, g->result);
      co_return besideSpace(besideSpace(gadtHead(g->names), q), rhs);
    }
    if (auto g = f->con.as<S::RecGadtC>()) {
      Doc rhs = co_await pprRecFields(g->varBangTypes, g->result);
      co_return besideSpace(besideSpace(gadtHead(g->names), q), rhs);
    }
    // Other constructors follow the quantifier: `forall a . C a`.
    Doc inner = co_await ppr(f->con);
    co_return besideSpace(q, inner);
  }
  if (auto g = c.as<S::GadtC>()) {
    Doc rhs = co_await pprGadtRHS(g->bangTypes, g->result);
    co_return besideSpace(gadtHead(g->names), rhs);
  }
  // The remaining case is taken to be RecGadtC without a test; a new constructor form must be
  // handled before it.
  auto g = c.as<S::RecGadtC>();
  Doc rhs = co_await pprRecFields(g->varBangTypes, g->result);
  co_return besideSpace(gadtHead(g->names), rhs);
}

Deep<Doc> ppr_deriv_strategy(const S::DerivStrategy& s) {
  static const Doc stock = t("stock"), anyclass = t("anyclass"), newtype = t("newtype"), via = t("via");
  if (s.is<S::StockStrategy>()) co_return stock;
  if (s.is<S::AnyclassStrategy>()) co_return anyclass;
  if (s.is<S::NewtypeStrategy>()) co_return newtype;
  Doc d = co_await pprParendType(s.as<S::ViaStrategy>()->type);
  co_return besideSpace(via, d);
}
Deep<Doc> ppr_deriv_clause(const S::DerivClause& c) {
  static const Doc deriving = t("deriving");
  // The strategy fills one of these and the other stays empty, to vanish in the join. Via goes
  // after the classes, as in `deriving Eq via T`; the others go before them, as in `deriving
  // newtype Eq`.
  Doc before, after;
  if (c.strategy) {
    Doc d = co_await ppr_deriv_strategy(*c.strategy);
    (c.strategy->is<S::ViaStrategy>() ? after : before) = d;
  }
  Doc classes = co_await ppr_cxt_preds(c.classes);
  co_return besideSpace(besideSpace(besideSpace(deriving, before), classes), after);
}

// ---- 4.105 ---------------------------------------------------------------------

Deep<Doc> ppr_sig(const Name& v, const S::Type& ty) {
  Doc d = co_await ppr(ty);
  co_return besideSpace(besideSpace(pprName_(NameIs::Applied, v), dcolon()), d);
}

Deep<Doc> ppr(const S::Foreign& f) {
  if (auto i = f.as<S::ImportF>()) {
    static const Doc kw = t("foreign import");
    // An import has a safety word between the calling convention and the entity string; the export
    // below has none.
    Doc d = besideSpace(besideSpace(besideSpace(kw, showtextl(i->callconv)), showtextl(i->safety)), entity(i->entity));
    Doc ty = co_await ppr(i->type);
    co_return besideSpace(besideSpace(besideSpace(d, pprName_(NameIs::Applied, i->name)), dcolon()), ty);
  }
  static const Doc kw = t("foreign export");
  const auto& e = *f.as<S::ExportF>();
  Doc d = besideSpace(besideSpace(kw, showtextl(e.callconv)), entity(e.entity));
  Doc ty = co_await ppr(e.type);
  co_return besideSpace(besideSpace(besideSpace(d, pprName_(NameIs::Applied, e.name)), dcolon()), ty);
}

Deep<Doc> ppr(const S::RuleBndr& b) {
  if (auto v = b.as<S::RuleVar>()) co_return pprName(v->name);
  auto tv = b.as<S::TypedRuleVar>();
  Doc d = co_await ppr(tv->type);
  // The parentheses keep a typed variable apart from the binders next to it.
  co_return parens(besideSpace(besideSpace(pprName(tv->name), dcolon()), d));
}

Deep<Doc> ppr_tySyn(const Doc& prefix, const std::optional<Name>& name, const Doc& args, const S::Type& rhs) {
  static const Doc type = t("type");
  // Without a name, args is expected to hold the whole left side.
  Doc head = name ? besideSpace(pprName_(NameIs::Applied, *name), args) : args;
  Doc r = co_await ppr(rhs);
  // An empty prefix drops out, giving `type T a = rhs`; otherwise it follows the keyword.
  co_return besideSpace(besideSpace(besideSpace(besideSpace(type, prefix), head), equals()), r);
}

Deep<Doc> ppr(const S::FamilyResultSig& r) {
  if (auto k = r.as<S::KindSig>()) {
    Doc d = co_await ppr(k->kind);
    co_return besideSpace(dcolon(), d);
  }
  if (auto v = r.as<S::TyVarSig>()) {
    Doc d = co_await pprTyVarBndr(v->binder);
    co_return besideSpace(equals(), d);
  }
  // No signature gives an empty document, which ppr_tf_head joins without a trace.
  co_return empty();
}

Deep<Doc> ppr_tf_head(const S::TypeFamilyHead& h) {
  std::vector<Doc> bs = co_await deep::each([](const S::TyVarBndrUnit& b) { return pprTyVarBndr(b); }, h.binders);
  Doc res = co_await ppr(h.result);
  Doc d = besideSpace(besideSpace(pprName_(NameIs::Applied, h.name), hsep(std::move(bs))), res);
  co_return besideSpace(d, h.injectivity ? Ppr::ppr(*h.injectivity) : empty());
}

namespace {
template <class Flag>
Deep<Doc> bndrsWith(const std::optional<std::vector<S::TyVarBndr<Flag>>>& bs) {
  // No binder list and an empty one differ: the first prints nothing, the second still prints
  // `forall.`.
  if (!bs) co_return empty();
  std::vector<Doc> ds = co_await deep::each([](const S::TyVarBndr<Flag>& b) { return pprTyVarBndr(b); }, *bs);
  // The dot touches the last binder here, giving `forall a b.`, whereas forallWith sets it off
  // with a space.
  co_return beside(besideSpace(forallKw(), sep(std::move(ds))), dotChar());
}
}  // namespace
Deep<Doc> ppr_bndrs(const std::optional<std::vector<S::TyVarBndrUnit>>& bs) { return bndrsWith(bs); }
Deep<Doc> ppr_bndrs(const std::optional<std::vector<S::TyVarBndrSpec>>& bs) { return bndrsWith(bs); }

Deep<Doc> pprTySynEqn(const S::TySynEqn& e) {
  // Empty when the equation has no explicit binders, so the line then starts at its left side.
  Doc b = co_await ppr_bndrs(e.binders);
  Doc l = co_await ppr(e.lhs);
  Doc r = co_await ppr(e.rhs);
  co_return besideSpace(besideSpace(besideSpace(b, l), equals()), r);
}

// Looks at two directly nested quantifiers, the outer with the required constraints and the inner
// with the provided ones. The cases below keep an empty context visible where leaving it out would
// make one set read as the other. Any other type prints as usual.
Deep<Doc> pprPatSynType(const S::Type& ty) {
  static const Doc noCxt = t("() =>");
  if (auto outer = ty.as<S::ForallT>()) {
    if (auto inner = outer->body.as<S::ForallT>()) {
      if (inner->binders.empty() && inner->context.empty())
      {
        // The inner quantifier adds nothing, so its body moves up under the outer one. The merged
        // type lives in this frame while it is printed.
        const S::Type merged = S::ForallT{outer->binders, outer->context, inner->body};
        co_return co_await ppr(merged);
      }
      // The outer level would print as nothing, and the inner context would then look like the
      // outer one; `() =>` holds its place.
      if (outer->binders.empty() && outer->context.empty()) {
        Doc b = co_await ppr(outer->body);
        co_return besideSpace(noCxt, b);
      }
      // The outer level has binders but no context, giving `forall a . () =>` before the inner
      // type.
      if (outer->context.empty()) {
        std::vector<Doc> ds =
            co_await deep::each([](const S::TyVarBndrSpec& b) { return pprTyVarBndr(b); }, outer->binders);
        Doc b = co_await ppr(outer->body);
        co_return besideSpace(besideSpace(besideSpace(besideSpace(forallKw(), hsep(std::move(ds))), dotChar()), noCxt),
                              b);
      }
    }
  }
  co_return co_await ppr(ty);
}
Deep<Doc> pprPatSynSig(const Name& n, const S::Type& ty) {
  static const Doc pattern = t("pattern");
  Doc d = co_await pprPatSynType(ty);
  co_return besideSpace(besideSpace(besideSpace(pattern, pprName_(NameIs::Applied, n)), dcolon()), d);
}

}  // namespace deep

// ---- the printers as plain functions ---------------------------------------------

Doc ppr(const S::Type& ty) { return deep::ppr(ty).run(); }
// The computation keeps references to the arguments, which is fine here because run() finishes
// before the wrapper returns. The same holds for the wrappers that follow.
Doc pprTyApp(const S::Type& head, const std::vector<TypeArg>& args) { return deep::pprTyApp(head, args).run(); }
Doc pprParendType(const S::Type& ty) { return deep::pprParendType(ty).run(); }
Doc pprFunArgType(const S::Type& ty) { return deep::pprFunArgType(ty).run(); }
Doc pprInfixT(const S::Type& ty) { return deep::pprInfixT(ty).run(); }
Doc ppr(const TypeArg& a) { return deep::ppr(a).run(); }
Doc pprParendTypeArg(const TypeArg& a) { return deep::pprParendTypeArg(a).run(); }
Doc pprVisibleTypeArg(const S::Type& ty) { return deep::pprVisibleTypeArg(ty).run(); }
Doc pprForall_(ForallVisFlag f, const std::vector<S::TyVarBndrSpec>& bs, const std::vector<S::Type>& cxt) {
  return deep::pprForall_(f, bs, cxt).run();
}
Doc pprForall_(ForallVisFlag f, const std::vector<S::TyVarBndrUnit>& bs, const std::vector<S::Type>& cxt) {
  return deep::pprForall_(f, bs, cxt).run();
}
// The visibility is fixed by the binder type: these carry a specificity and print with a dot,
// those of pprForallVis do not and print with an arrow.
Doc pprForall(const std::vector<S::TyVarBndrSpec>& bs, const std::vector<S::Type>& cxt) {
  return deep::pprForall_(ForallVisFlag::ForallInvis, bs, cxt).run();
}
Doc pprForallVis(const std::vector<S::TyVarBndrUnit>& bs, const std::vector<S::Type>& cxt) {
  return deep::pprForall_(ForallVisFlag::ForallVis, bs, cxt).run();
}
Doc pprCxt(const std::vector<S::Type>& cxt) { return deep::pprCxt(cxt).run(); }
Doc ppr_cxt_preds(const std::vector<S::Type>& cxt) { return deep::ppr_cxt_preds(cxt).run(); }
Doc pprTyVarBndr(const S::TyVarBndrUnit& b) { return deep::pprTyVarBndr(b).run(); }
Doc pprTyVarBndr(const S::TyVarBndrSpec& b) { return deep::pprTyVarBndr(b).run(); }
// For binders ppr is another name for pprTyVarBndr, so that generic list printers can take them.
Doc ppr(const S::TyVarBndrUnit& b) { return deep::pprTyVarBndr(b).run(); }
Doc ppr(const S::TyVarBndrSpec& b) { return deep::pprTyVarBndr(b).run(); }
Doc pprBangType(const BangType& bt) { return deep::pprBangType(bt).run(); }
Doc pprVarBangType(const VarBangType& v) { return deep::pprVarBangType(v).run(); }
Doc pprRecFields(const std::vector<VarBangType>& fs, const S::Type& result) {
  return deep::pprRecFields(fs, result).run();
}
Doc pprGadtRHS(const std::vector<BangType>& fs, const S::Type& result) { return deep::pprGadtRHS(fs, result).run(); }
Doc ppr(const S::Con& c) { return deep::ppr(c).run(); }
Doc ppr_deriv_strategy(const S::DerivStrategy& s) { return deep::ppr_deriv_strategy(s).run(); }
Doc ppr_deriv_clause(const S::DerivClause& c) { return deep::ppr_deriv_clause(c).run(); }
Doc ppr_sig(const Name& v, const S::Type& ty) { return deep::ppr_sig(v, ty).run(); }
Doc ppr(const S::Foreign& f) { return deep::ppr(f).run(); }
Doc ppr(const S::RuleBndr& b) { return deep::ppr(b).run(); }
Doc ppr_tySyn(const Doc& prefix, const std::optional<Name>& name, const Doc& args, const S::Type& rhs) {
  return deep::ppr_tySyn(prefix, name, args, rhs).run();
}
Doc ppr(const S::FamilyResultSig& r) { return deep::ppr(r).run(); }
Doc ppr_tf_head(const S::TypeFamilyHead& h) { return deep::ppr_tf_head(h).run(); }
Doc ppr_bndrs(const std::optional<std::vector<S::TyVarBndrUnit>>& bs) { return deep::ppr_bndrs(bs).run(); }
Doc ppr_bndrs(const std::optional<std::vector<S::TyVarBndrSpec>>& bs) { return deep::ppr_bndrs(bs).run(); }
Doc pprTySynEqn(const S::TySynEqn& e) { return deep::pprTySynEqn(e).run(); }
Doc pprPatSynType(const S::Type& ty) { return deep::pprPatSynType(ty).run(); }
Doc pprPatSynSig(const Name& n, const S::Type& ty) { return deep::pprPatSynSig(n, ty).run(); }

}  // namespace Language::Haskell::Quillet::Ppr
