// The declaration printer, bodies and guards, pragmas and reified
// information.
#include "PprInternal.hpp"

namespace Language::Haskell::Quillet::Ppr {

using namespace PprLib;
using tok::t;

namespace deep {

namespace {

Deep<std::vector<Doc>> binderDocs(const std::vector<S::TyVarBndrUnit>& bs) {
  return deep::each([](const S::TyVarBndrUnit& b) { return pprTyVarBndr(b); }, bs);
}
// Keeps the binders on one line, unlike `sepBinders`, which lets them go below each other when
// they do not fit.
Deep<Doc> binders(const std::vector<S::TyVarBndrUnit>& bs) {
  std::vector<Doc> ds = co_await binderDocs(bs);
  co_return hsep(std::move(ds));
}
Deep<Doc> sepBinders(const std::vector<S::TyVarBndrUnit>& bs) {
  std::vector<Doc> ds = co_await binderDocs(bs);
  co_return sep(std::move(ds));
}
// An absent kind becomes the empty document, so the caller can join it without leaving a stray
// blank or `::`.
Deep<Doc> optKind(const std::optional<S::Type>& k) {
  if (!k) co_return empty();
  Doc d = co_await ppr(*k);
  co_return besideSpace(dcolon(), d);
}

// The parts one after the other, with a blank between two that are not empty.
Doc all(const std::vector<Doc>& parts) {
  Doc d;
  for (const Doc& p : parts) d = besideSpace(d, p);
  return d;
}

// Looks through any number of `ForallC` wrappers by pointer, without copying a constructor,
// because the wrapper itself does not tell which syntax is needed.
bool isGadt(const S::Con& c) {
  const S::Con* cur = &c;
  while (auto f = cur->as<S::ForallC>()) cur = &f->con;
  return cur->is<S::GadtC>() || cur->is<S::RecGadtC>();
}

// The prefix of an instance declaration: the `instance` word, which is empty inside a class or
// instance body, followed by the explicit binders if there are any.
Deep<Doc> dataInstancePrefix(const Doc& instanceKw, const std::optional<std::vector<S::TyVarBndrUnit>>& bs) {
  Doc d = co_await ppr_bndrs(bs);
  co_return besideSpace(instanceKw, d);
}

}  // namespace

// Shared layout for data and newtype declarations and for their instances. Without `name`, `args`
// is taken as the complete head, which is how the instance forms pass their head type.
Deep<Doc> ppr_typedef(std::string_view keyword, const Doc& prefix, const std::vector<S::Type>& cxt,
                      const std::optional<Name>& name, const Doc& args, const std::optional<S::Type>& kind,
                      const std::vector<S::Con>& cons, const std::vector<S::DerivClause>& derivs) {
  static const Doc where = t("where"), eq = char_(U'=');
  // `all_of` is true for an empty list, so the first test is needed: a type without constructors
  // would otherwise be printed with a trailing `where`.
  bool gadt = !cons.empty() && std::all_of(cons.begin(), cons.end(), isGadt);
  Doc head = name ? besideSpace(pprName_(NameIs::Applied, *name), args) : args;
  Doc c = co_await pprCxt(cxt);
  Doc k = co_await optKind(kind);
  Doc d = besideSpace(besideSpace(besideSpace(besideSpace(text(keyword), prefix), c), head), k);
  d = besideSpace(d, gadt ? where : empty());
  std::vector<Doc> lines = co_await deep::each(cons);
  // Constructors in ordinary syntax get `=` before the first and a bar before each later one, as
  // in `data T = A | B`. GADT constructors stand bare under the `where`.
  if (!gadt)
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = besideSpace(i == 0 ? eq : bar(), lines[i]);
  std::vector<Doc> ds = co_await deep::each([](const S::DerivClause& dc) { return ppr_deriv_clause(dc); }, derivs);
  Doc derivPart = derivs.empty() ? empty() : nest(nestDepth, vcat(std::move(ds)));
  // `sep` puts head, constructors and deriving clauses on one line if they fit and below each
  // other if not; the nesting shows only in the second case.
  co_return sep({d, nest(nestDepth, vcat(std::move(lines))), derivPart});
}

// Prints nested declarations with `top` false, so that associated families and instances lose the
// words that are allowed only at top level. An empty list yields an empty document and no `where`.
Deep<Doc> where_clause(const std::vector<S::Dec>& ds) {
  static const Doc where = t("where");
  if (ds.empty()) co_return empty();
  Doc d = co_await deep::sepWith(tok::semiDoc(), [](const S::Dec& x) { return ppr_dec(false, x); }, ds);
  // Explicit braces and semicolons keep the output independent of layout, however the lines inside
  // are broken.
  co_return nest(nestDepth, besideSpace(where, braces(d)));
}

// Prints one guarded alternative; `eqDoc` is the `=` or `->` that `pprBody` has chosen for all of
// them.
Deep<Doc> pprGuarded(const Doc& eqDoc, const std::pair<S::Guard, S::Exp>& g) {
  Doc rhs = co_await ppr(g.second);
  if (auto n = g.first.as<S::NormalG>()) {
    Doc c = co_await ppr(n->exp);
    co_return besideSpace(besideSpace(besideSpace(bar(), c), eqDoc), rhs);
  }
  // A guard that is not a `NormalG` is taken to be a `PatG` without a test. Its statements are
  // stacked with commas between them, and the right side goes on a line below.
  std::vector<Doc> ss = co_await deep::each(g.first.as<S::PatG>()->stmts);
  co_return above(besideSpace(bar(), vcat(punctuate(comma(), std::move(ss)))),
                  nest(nestDepth, besideSpace(eqDoc, rhs)));
}

// `eqFlag` selects `=` for definitions and `->` for case alternatives, and the choice holds for a
// plain body as well as for every guard.
Deep<Doc> pprBody(bool eqFlag, const S::Body& b) {
  Doc sepDoc = eqFlag ? equals() : arrow();
  if (auto n = b.as<S::NormalB>()) {
    Doc d = co_await ppr(n->exp);
    co_return besideSpace(sepDoc, d);
  }
  std::vector<Doc> gs;
  for (const auto& g : b.as<S::GuardedB>()->alts) gs.push_back(co_await pprGuarded(sepDoc, g));
  co_return nest(nestDepth, vcat(std::move(gs)));
}

// Tests the alternatives of a declaration one by one and returns from the first that matches.
// `top` is false inside a class or instance body, where associated types are written without
// `family` or `instance`.
Deep<Doc> ppr_dec(bool top, const S::Dec& dec) {
  static const Doc kwClass = t("class"), kwInstance = t("instance"), kwType = t("type"), kwDefault = t("default"),
                   kwData = t("data"), kwFamily = t("family"), kwTypeFamily = t("type family"), kwWhere = t("where"),
                   kwRole = t("type role"), kwDeriving = t("deriving"), kwPattern = t("pattern"), back = t("<-");
  // At top level a type instance prints as `type instance F Int = Bool`, and inside an instance
  // body as `type F Int = Bool`.
  Doc instanceKw = top ? kwInstance : empty();
  if (auto x = dec.as<S::FunD>()) {
    std::vector<Doc> cs = co_await deep::each([](const S::Clause& c) { return pprClause(true, c); }, x->clauses);
    // A clause does not know which function it belongs to, so the name is put in front of each one
    // here.
    for (Doc& c : cs) c = besideSpace(pprPrefixOcc(x->name), c);
    co_return vcat(std::move(cs));
  }
  if (auto x = dec.as<S::ValD>()) {
    Doc p = co_await ppr(x->pat);
    Doc b = co_await pprBody(true, x->body);
    Doc w = co_await where_clause(x->decs);
    co_return above(besideSpace(p, b), w);
  }
  if (auto x = dec.as<S::DataD>()) {
    Doc bs = co_await binders(x->binders);
    // `ppr_typedef` takes its documents by reference and reads them while this coroutine is
    // suspended, so they are locals that outlive the call.
    const Doc none = empty();
    co_return co_await ppr_typedef("data", none, x->context, x->name, bs, x->kind, x->cons, x->derivs);
  }
  if (auto x = dec.as<S::NewtypeD>()) {
    Doc bs = co_await sepBinders(x->binders);
    // The shared layout expects a list of constructors, so the single one is wrapped. The list is
    // a local for the same reason as the document after it.
    const std::vector<S::Con> cons{x->con};
    const Doc none = empty();
    co_return co_await ppr_typedef("newtype", none, x->context, x->name, bs, x->kind, cons, x->derivs);
  }
  if (auto x = dec.as<S::TySynD>()) {
    Doc bs = co_await binders(x->binders);
    const Doc none = empty();
    co_return co_await ppr_tySyn(none, x->name, bs, x->type);
  }
  if (auto x = dec.as<S::ClassD>()) {
    Doc c = co_await pprCxt(x->context);
    Doc bs = co_await binders(x->binders);
    Doc head = besideSpace(
        besideSpace(besideSpace(besideSpace(kwClass, c), pprName_(NameIs::Applied, x->name)), bs),
        Ppr::ppr_list(x->funDeps));
    Doc w = co_await where_clause(x->decs);
    co_return above(head, w);
  }
  if (auto x = dec.as<S::InstanceD>()) {
    Doc c = co_await pprCxt(x->context);
    Doc h = co_await ppr(x->head);
    Doc head = besideSpace(besideSpace(besideSpace(kwInstance, x->overlap ? ppr_overlap(*x->overlap) : empty()), c), h);
    Doc w = co_await where_clause(x->decs);
    co_return above(head, w);
  }
  if (auto x = dec.as<S::SigD>()) {
    Doc ty = co_await ppr(x->type);
    co_return besideSpace(besideSpace(pprPrefixOcc(x->name), dcolon()), ty);
  }
  if (auto x = dec.as<S::KiSigD>()) {
    Doc k = co_await ppr(x->kind);
    co_return besideSpace(besideSpace(besideSpace(kwType, pprName_(NameIs::Applied, x->name)), dcolon()), k);
  }
  if (auto x = dec.as<S::ForeignD>()) co_return co_await ppr(x->foreign);
  if (auto x = dec.as<S::InfixD>()) co_return pprFixity(x->name, x->fixity);
  if (auto x = dec.as<S::DefaultD>()) {
    Doc ts = co_await deep::commaSep(x->types);
    co_return besideSpace(kwDefault, parens(ts));
  }
  if (auto x = dec.as<S::PragmaD>()) co_return co_await ppr(x->pragma);
  if (auto x = dec.as<S::DataFamilyD>()) {
    Doc bs = co_await binders(x->binders);
    Doc k = co_await optKind(x->kind);
    // `family` is written at top level only: `data family F a` there, but `data F a` inside a
    // class.
    co_return besideSpace(
        besideSpace(besideSpace(besideSpace(kwData, top ? kwFamily : empty()), pprName_(NameIs::Applied, x->name)), bs),
        k);
  }
  if (auto x = dec.as<S::DataInstD>()) {
    Doc prefix = co_await dataInstancePrefix(instanceKw, x->binders);
    Doc h = co_await ppr(x->head);
    const std::optional<Name> noName;
    // The head already contains the family and its arguments, so no name is passed and the head
    // goes in as `args`.
    co_return co_await ppr_typedef("data", prefix, x->context, noName, h, x->kind, x->cons, x->derivs);
  }
  if (auto x = dec.as<S::NewtypeInstD>()) {
    Doc prefix = co_await dataInstancePrefix(instanceKw, x->binders);
    Doc h = co_await ppr(x->head);
    const std::vector<S::Con> cons{x->con};
    const std::optional<Name> noName;
    co_return co_await ppr_typedef("newtype", prefix, x->context, noName, h, x->kind, cons, x->derivs);
  }
  if (auto x = dec.as<S::TySynInstD>()) {
    Doc prefix = co_await dataInstancePrefix(instanceKw, x->eqn.binders);
    Doc l = co_await ppr(x->eqn.lhs);
    const std::optional<Name> noName;
    co_return co_await ppr_tySyn(prefix, noName, l, x->eqn.rhs);
  }
  if (auto x = dec.as<S::OpenTypeFamilyD>()) {
    Doc h = co_await ppr_tf_head(x->head);
    co_return besideSpace(besideSpace(kwType, top ? kwFamily : empty()), h);
  }
  if (auto x = dec.as<S::ClosedTypeFamilyD>()) {
    std::vector<Doc> eqs = co_await deep::each([](const S::TySynEqn& e) { return pprTySynEqn(e); }, x->eqns);
    Doc h = co_await ppr_tf_head(x->head);
    // There is no test of `top` here, because a closed family can be declared only at top level,
    // so `type family` is right every time.
    co_return hang(besideSpace(besideSpace(kwTypeFamily, h), kwWhere), nestDepth, vcat(std::move(eqs)));
  }
  if (auto x = dec.as<S::RoleAnnotD>()) {
    std::vector<Doc> rs;
    // Roles are printed by the plain function. The `Ppr::` qualifier is needed since an
    // unqualified `ppr` in this scope finds the coroutine versions first.
    for (auto r : x->roles) rs.push_back(Ppr::ppr(r));
    co_return besideSpace(hsep({kwRole, pprName_(NameIs::Applied, x->name)}), hsep(std::move(rs)));
  }
  if (auto x = dec.as<S::StandaloneDerivD>()) {
    // The strategy goes between `deriving` and `instance`, as in `deriving stock instance Show T`.
    // Left empty, it takes no space in the `hsep` below.
    Doc s = empty();
    if (x->strategy) s = co_await ppr_deriv_strategy(*x->strategy);
    Doc c = co_await pprCxt(x->context);
    Doc h = co_await ppr(x->head);
    co_return hsep({kwDeriving, s, kwInstance, c, h});
  }
  if (auto x = dec.as<S::DefaultSigD>()) {
    Doc ty = co_await ppr(x->type);
    co_return hsep({kwDefault, pprPrefixOcc(x->name), dcolon(), ty});
  }
  if (auto x = dec.as<S::PatSynD>()) {
    Doc head;
    // An infix synonym is printed between its two arguments, as in `pattern x :> y`; the other
    // forms put the name first and print their arguments after it.
    if (auto i = x->args.as<S::InfixPatSyn>())
      head = besideSpace(besideSpace(pprName(i->left), pprName_(NameIs::Infix, x->name)), pprName(i->right));
    else
      head = besideSpace(pprName_(NameIs::Applied, x->name), Ppr::ppr(x->args));
    // Just the implicitly bidirectional form uses `=`. The one-way and the explicitly
    // bidirectional forms both use `<-`, and the latter adds its builder clauses after a `where`.
    Doc word = x->dir.is<S::ImplBidir>() ? equals() : back;
    Doc rhs = co_await ppr(x->pat);
    if (auto e = x->dir.as<S::ExplBidir>()) {
      std::vector<Doc> cs = co_await deep::each(e->clauses);
      rhs = hang(besideSpace(rhs, kwWhere), nestDepth, besideSpace(pprName_(NameIs::Applied, x->name), vcat(std::move(cs))));
    }
    co_return besideSpace(besideSpace(besideSpace(kwPattern, head), word), rhs);
  }
  if (auto x = dec.as<S::PatSynSigD>()) co_return co_await pprPatSynSig(x->name, x->type);
  // The last alternative is taken without a test, so a new kind of declaration has to be handled
  // above this line.
  auto x = dec.as<S::ImplicitParamBindD>();
  Doc e = co_await ppr(x->exp);
  co_return hsep({text(U"?" + x->name), equals(), e});
}
Deep<Doc> ppr(const S::Dec& d) { return ppr_dec(true, d); }

// ---- pragmas ---------------------------------------------------------------------

Deep<Doc> ppr(const S::Pragma& pr) {
  static const Doc open = t("{-#"), close = t("#-}"), opaque = t("{-# OPAQUE"), spec = t("{-# SPECIALISE"),
                   specInst = t("{-# SPECIALISE instance"), rules = t("{-# RULES"), ann = t("{-# ANN"),
                   kwModule = t("module"), kwType = t("type"), line = t("{-# LINE"), complete = t("{-# COMPLETE"),
                   forall = t("forall"), dot = char_(U'.'), eq = char_(U'=');
  // `all` joins the parts and skips empty ones, so an optional phase or match setting that prints
  // as nothing leaves no double blank.
  if (auto x = pr.as<S::InlineP>())
    co_return all({open, Ppr::ppr(x->inlining), Ppr::ppr(x->ruleMatch), Ppr::ppr(x->phases),
                   pprName_(NameIs::Applied, x->name), close});
  if (auto x = pr.as<S::OpaqueP>()) co_return all({opaque, pprName_(NameIs::Applied, x->name), close});
  if (auto x = pr.as<S::SpecialiseP>()) {
    Doc ty = co_await ppr(x->type);
    // The type may move to its own line, indented by 2, when it does not fit beside the name.
    co_return all({spec, x->inlining ? Ppr::ppr(*x->inlining) : empty(), Ppr::ppr(x->phases),
                   sep({besideSpace(pprName_(NameIs::Applied, x->name), dcolon()), nest(2, ty)}), close});
  }
  if (auto x = pr.as<S::SpecialiseInstP>()) {
    Doc ty = co_await ppr(x->type);
    co_return all({specInst, ty, close});
  }
  if (auto x = pr.as<S::RuleP>()) {
    Doc tyForall, termForall;
    // Present but empty type binders count as given, so they still print a `forall`.
    if (x->typeBinders) {
      std::vector<Doc> bs = co_await binderDocs(*x->typeBinders);
      tyForall = besideSpace(besideSpace(forall, fsep(std::move(bs))), dot);
    }
    // With type binders the second `forall` is printed even if there are no term binders, because
    // a single `forall` in a rule is read as binding terms. Type binder a alone gives two
    // quantifiers, the second one empty.
    if (x->typeBinders || !x->binders.empty()) {
      std::vector<Doc> bs = co_await deep::each(x->binders);
      termForall = besideSpace(besideSpace(forall, fsep(std::move(bs))), dot);
    }
    Doc l = co_await ppr(x->lhs);
    Doc r = co_await ppr(x->rhs);
    co_return sep({all({rules, pprString(x->name), Ppr::ppr(x->phases)}), nest(4, all({tyForall, termForall, l})),
                   nest(4, all({eq, r, close}))});
  }
  if (auto x = pr.as<S::AnnP>()) {
    // The module is the default target, and the two tests below replace it for a type or a value.
    // The word `type` is what keeps a type apart from a constructor of the same name.
    Doc target = kwModule;
    if (auto ta = x->target.as<S::TypeAnnotation>()) target = besideSpace(kwType, pprName_(NameIs::Applied, ta->name));
    if (auto va = x->target.as<S::ValueAnnotation>()) target = pprName_(NameIs::Applied, va->name);
    Doc e = co_await ppr(x->exp);
    co_return all({ann, target, e, close});
  }
  if (auto x = pr.as<S::LineP>()) {
    std::string file;
    // The file name is written as a string literal, so quotes and backslashes in it are escaped.
    platform::showStringLiteral(file, x->file);
    co_return all({line, int_(x->line), text(file), close});
  }
  auto x = pr.as<S::CompleteP>();
  std::vector<Doc> ns;
  for (const auto& n : x->names) ns.push_back(pprName_(NameIs::Applied, n));
  // The type is optional: `{-# COMPLETE A, B :: T #-}` with it, and the same without the `:: T`
  // part if it is absent.
  co_return all({complete, fsep(punctuate(comma(), std::move(ns))),
                 x->type ? besideSpace(dcolon(), pprName_(NameIs::Applied, *x->type)) : empty(), close});
}

// ---- reified information -----------------------------------------------------------

Deep<Doc> ppr(const S::Info& info) {
  static const Doc classOp = t("Class op from"), conFrom = t("Constructor from"), prim = t("Primitive"),
                   unlifted = t("unlifted"), tyCon = t("type constructor"), arity = t("arity"),
                   tyVar = t("Type variable");
  // The declaration is printed as at top level, with the known instances listed below it;
  // `FamilyI` does the same for families.
  if (auto x = info.as<S::ClassI>()) {
    Doc d = co_await ppr_dec(true, x->dec);
    Doc is = co_await deep::ppr_list(x->instances);
    co_return above(d, is);
  }
  if (auto x = info.as<S::ClassOpI>()) {
    Doc s = co_await ppr_sig(x->name, x->type);
    // `beside` attaches the colon directly to the class name, while `besideSpace` puts a blank
    // before the signature.
    co_return besideSpace(beside(besideSpace(classOp, pprName(x->cls)), colon()), s);
  }
  if (auto x = info.as<S::TyConI>()) co_return co_await ppr_dec(true, x->dec);
  if (auto x = info.as<S::FamilyI>()) {
    Doc d = co_await ppr_dec(true, x->dec);
    Doc is = co_await deep::ppr_list(x->instances);
    co_return above(d, is);
  }
  if (auto x = info.as<S::PrimTyConI>())
    co_return besideSpace(besideSpace(besideSpace(besideSpace(prim, x->unlifted ? unlifted : empty()), tyCon),
                                      quotes(pprName(x->name))),
                          parens(besideSpace(arity, int_(x->arity))));
  if (auto x = info.as<S::DataConI>()) {
    Doc s = co_await ppr_sig(x->name, x->type);
    co_return besideSpace(beside(besideSpace(conFrom, pprName(x->parent)), colon()), s);
  }
  if (auto x = info.as<S::PatSynI>()) co_return co_await pprPatSynSig(x->name, x->type);
  if (auto x = info.as<S::VarI>()) {
    Doc s = co_await ppr_sig(x->name, x->type);
    Doc d = empty();
    // A variable's declaration may be absent, in which case only its signature is printed.
    if (x->dec) d = co_await ppr_dec(true, *x->dec);
    co_return vcat({s, d});
  }
  // The remaining alternative is a type variable, taken without a test and shown together with the
  // type it stands for.
  auto x = info.as<S::TyVarI>();
  Doc ty = co_await ppr(x->type);
  co_return besideSpace(besideSpace(besideSpace(tyVar, pprName(x->name)), equals()), ty);
}

}  // namespace deep

// ---- the printers as plain functions ---------------------------------------------

Doc ppr_typedef(std::string_view keyword, const Doc& prefix, const std::vector<S::Type>& cxt,
                const std::optional<Name>& name, const Doc& args, const std::optional<S::Type>& kind,
                const std::vector<S::Con>& cons, const std::vector<S::DerivClause>& derivs) {
  // `run` drives the coroutine to its end before returning, so the reference parameters have to
  // stay valid only for the duration of this call. The other plain functions below rely on the
  // same rule.
  return deep::ppr_typedef(keyword, prefix, cxt, name, args, kind, cons, derivs).run();
}
Doc ppr_data(const Doc& prefix, const std::vector<S::Type>& cxt, const std::optional<Name>& name, const Doc& args,
             const std::optional<S::Type>& kind, const std::vector<S::Con>& cons,
             const std::vector<S::DerivClause>& derivs) {
  return ppr_typedef("data", prefix, cxt, name, args, kind, cons, derivs);
}
Doc ppr_newtype(const Doc& prefix, const std::vector<S::Type>& cxt, const std::optional<Name>& name,
                const Doc& args, const std::optional<S::Type>& kind, const S::Con& con,
                const std::vector<S::DerivClause>& derivs) {
  // The braces build a temporary list around the constructor, which lasts until the call has
  // returned its document.
  return ppr_typedef("newtype", prefix, cxt, name, args, kind, {con}, derivs);
}
Doc where_clause(const std::vector<S::Dec>& ds) { return deep::where_clause(ds).run(); }
Doc pprGuarded(const Doc& eqDoc, const std::pair<S::Guard, S::Exp>& g) { return deep::pprGuarded(eqDoc, g).run(); }
Doc pprBody(bool eqFlag, const S::Body& b) { return deep::pprBody(eqFlag, b).run(); }
Doc ppr_dec(bool top, const S::Dec& d) { return deep::ppr_dec(top, d).run(); }
// A declaration printed by itself counts as top level, so family and instance words are included.
Doc ppr(const S::Dec& d) { return deep::ppr_dec(true, d).run(); }
std::string pprint(const std::vector<S::Dec>& ds) {
  // Each declaration is turned into a document when `showVcat` asks for its index, so the
  // documents need not all be gathered in a list beforehand.
  return PprLib::showVcat(ds.size(), [&ds](std::size_t i) { return ppr(ds[i]); });
}
Doc ppr(const S::Pragma& p) { return deep::ppr(p).run(); }
Doc ppr(const S::Info& i) { return deep::ppr(i).run(); }

}  // namespace Language::Haskell::Quillet::Ppr
