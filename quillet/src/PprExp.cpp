// The expression, pattern, clause, match and statement printers.
#include "PprInternal.hpp"

namespace Language::Haskell::Quillet::Ppr {

using namespace PprLib;
using tok::t;

namespace {

Doc backquote(const Doc& d) {
  static const Doc q = char_(U'`');
  return beside(beside(q, d), q);
}

Doc stmtBlock(const std::vector<S::Stmt>& ss) {
  if (ss.empty()) return empty();
  if (ss.size() == 1) return ppr(ss[0]);
  return braces(semiSep(ss));
}

// A spine of applications, printed without recursion along it.
Doc appSpine(Precedence p, const S::Exp& e) {
  std::vector<const S::Exp*> spine;
  const S::Exp* cur = &e;
  for (;;) {
    if (auto a = cur->as<S::AppE>()) {
      spine.push_back(cur);
      cur = &a->fun;
    } else if (auto a = cur->as<S::AppTypeE>()) {
      spine.push_back(cur);
      cur = &a->exp;
    } else {
      break;
    }
  }
  Doc d = pprExp(opPrec, *cur);
  for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
    if (auto a = (*it)->as<S::AppE>())
      d = besideSpace(d, pprExp(appPrec, a->arg));
    else
      d = besideSpace(d, pprVisibleTypeArg((*it)->as<S::AppTypeE>()->type));
  }
  return parensIf(p >= appPrec, d);
}

// A chain of infix applications nested in the right operand.
Doc infixChain(Precedence p, const S::Exp& e) {
  struct Level {
    const S::Exp* left;
    const S::Exp* op;
  };
  std::vector<Level> levels;
  const S::Exp* cur = &e;
  bool resolved = e.is<S::InfixE>();
  for (;;) {
    if (resolved) {
      auto i = cur->as<S::InfixE>();
      if (!i || !i->left || !i->right) break;
      levels.push_back({&*i->left, &i->op});
      cur = &*i->right;
    } else {
      auto i = cur->as<S::UInfixE>();
      if (!i) break;
      levels.push_back({&i->left, &i->op});
      cur = &i->right;
    }
  }
  Precedence operand = resolved ? opPrec : unopPrec;
  Doc d = pprExp(operand, *cur);
  for (std::size_t i = levels.size(); i-- > 0;) {
    Precedence at = i == 0 ? p : operand;
    bool wrap = resolved ? at >= opPrec : at > unopPrec;
    d = parensIf(wrap, besideSpace(besideSpace(pprExp(operand, *levels[i].left), pprInfixExp(*levels[i].op)), d));
  }
  return d;
}

}  // namespace

Doc pprMaybeExp(Precedence p, const std::optional<S::Exp>& e) { return e ? pprExp(p, *e) : empty(); }

Doc pprInfixExp(const S::Exp& e) {
  if (auto v = e.as<S::VarE>()) return pprName_(NameIs::Infix, v->name);
  if (auto c = e.as<S::ConE>()) return pprName_(NameIs::Infix, c->name);
  if (auto u = e.as<S::UnboundVarE>()) return pprName_(NameIs::Infix, u->name);
  return backquote(pprExp(noPrec, e));
}

Doc pprFields(const std::vector<std::pair<Name, S::Exp>>& fs) {
  return commaSepWith(
      [](const std::pair<Name, S::Exp>& f) {
        return besideSpace(besideSpace(pprName_(NameIs::Applied, f.first), equals()), pprExp(noPrec, f.second));
      },
      fs);
}

Doc pprExp(Precedence p, const S::Exp& e) {
  static const Doc lam = char_(U'\\'), lamCase = t("\\case"), lamCases = t("\\cases"), kwIf = t("if"),
                   kwThen = t("then"), kwElse = t("else"), ifEmpty = t("if {}"), kwLet = t("let"), kwIn = t(" in"),
                   kwCase = t("case"), kwOf = t("of"), kwDo = t("do"), kwMdo = t("mdo"), emptyComp = t("<<Empty CompExp>>"),
                   open = t("["), close = t("]"), kwStatic = t("static"), dot = char_(U'.');
  if (auto v = e.as<S::VarE>()) return pprName_(NameIs::Applied, v->name);
  if (auto c = e.as<S::ConE>()) return pprName_(NameIs::Applied, c->name);
  if (auto l = e.as<S::LitE>()) return pprLit(p, l->lit);
  if (e.is<S::AppE>() || e.is<S::AppTypeE>()) return appSpine(p, e);
  if (auto i = e.as<S::InfixE>()) {
    if (i->left && i->right) return infixChain(p, e);
    return parens(besideSpace(besideSpace(pprMaybeExp(noPrec, i->left), pprInfixExp(i->op)),
                              pprMaybeExp(noPrec, i->right)));
  }
  if (e.is<S::UInfixE>()) return infixChain(p, e);
  if (auto x = e.as<S::ParensE>()) return parens(pprExp(noPrec, x->exp));
  if (auto x = e.as<S::LamE>()) {
    if (x->pats.empty()) return pprExp(p, x->body);
    std::vector<Doc> ps;
    for (const auto& q : x->pats) ps.push_back(pprPat(appPrec, q));
    return parensIf(p > noPrec, besideSpace(besideSpace(beside(lam, hsep(std::move(ps))), arrow()), ppr(x->body)));
  }
  if (auto x = e.as<S::LamCaseE>()) return parensIf(p > noPrec, above(lamCase, braces(semiSep(x->matches))));
  if (auto x = e.as<S::LamCasesE>())
    return parensIf(p > noPrec,
                    above(lamCases, braces(semiSepWith([](const S::Clause& c) { return pprClause(false, c); },
                                                       x->clauses))));
  if (auto x = e.as<S::TupE>()) {
    if (x->items.size() == 1 && x->items[0])
      return pprExp(p, S::AppE{S::ConE{S::tupleDataName(1)}, *x->items[0]});
    return parens(commaSepWith([](const std::optional<S::Exp>& i) { return pprMaybeExp(noPrec, i); }, x->items));
  }
  if (auto x = e.as<S::UnboxedTupE>())
    return hashParens(commaSepWith([](const std::optional<S::Exp>& i) { return pprMaybeExp(noPrec, i); }, x->items));
  if (auto x = e.as<S::UnboxedSumE>()) return unboxedSumBars(ppr(x->exp), x->alt, x->arity);
  if (auto x = e.as<S::CondE>())
    return parensIf(p > noPrec, sep({besideSpace(kwIf, ppr(x->cond)), nest(1, besideSpace(kwThen, ppr(x->thenExp))),
                                     nest(1, besideSpace(kwElse, ppr(x->elseExp)))}));
  if (auto x = e.as<S::MultiIfE>()) {
    if (x->alts.empty()) return parensIf(p > noPrec, ifEmpty);
    std::vector<Doc> lines{besideSpace(kwIf, pprGuarded(arrow(), x->alts[0]))};
    for (std::size_t i = 1; i < x->alts.size(); ++i) lines.push_back(nest(3, pprGuarded(arrow(), x->alts[i])));
    return parensIf(p > noPrec, vcat(std::move(lines)));
  }
  if (auto x = e.as<S::LetE>()) {
    Doc decs = x->decs.empty() ? empty() : x->decs.size() == 1 ? ppr(x->decs[0]) : braces(semiSep(x->decs));
    return parensIf(p > noPrec, above(besideSpace(kwLet, decs), besideSpace(kwIn, ppr(x->body))));
  }
  if (auto x = e.as<S::CaseE>())
    return parensIf(p > noPrec,
                    above(besideSpace(besideSpace(kwCase, ppr(x->scrutinee)), kwOf), braces(semiSep(x->matches))));
  auto doBlock = [&](const std::optional<S::ModName>& m, const Doc& kw, const std::vector<S::Stmt>& ss) {
    Doc q = m ? beside(text(m->text), dot) : empty();
    return parensIf(p > noPrec, besideSpace(beside(q, kw), stmtBlock(ss)));
  };
  if (auto x = e.as<S::DoE>()) return doBlock(x->module, kwDo, x->stmts);
  if (auto x = e.as<S::MDoE>()) return doBlock(x->module, kwMdo, x->stmts);
  if (auto x = e.as<S::CompE>()) {
    if (x->stmts.empty()) return emptyComp;
    std::vector<S::Stmt> quals(x->stmts.begin(), x->stmts.end() - 1);
    if (quals.empty()) return beside(beside(open, ppr(x->stmts.back())), close);
    return beside(besideSpace(besideSpace(beside(open, ppr(x->stmts.back())), bar()), commaSep(quals)), close);
  }
  if (auto x = e.as<S::ArithSeqE>()) return ppr(x->range);
  if (auto x = e.as<S::ListE>()) return brackets(commaSep(x->items));
  if (auto x = e.as<S::SigE>())
    return parensIf(p > noPrec, besideSpace(besideSpace(pprExp(sigPrec, x->exp), dcolon()), ppr(x->type)));
  if (auto x = e.as<S::RecConE>()) return beside(pprName_(NameIs::Applied, x->con), braces(pprFields(x->fieldExps)));
  if (auto x = e.as<S::RecUpdE>()) return beside(pprExp(appPrec, x->record), braces(pprFields(x->fieldExps)));
  if (auto x = e.as<S::StaticE>()) return parensIf(p >= appPrec, besideSpace(kwStatic, pprExp(appPrec, x->exp)));
  if (auto x = e.as<S::UnboundVarE>()) return pprName_(NameIs::Applied, x->name);
  if (auto x = e.as<S::LabelE>()) return beside(char_(U'#'), text(x->label));
  if (auto x = e.as<S::ImplicitParamVarE>()) return text(U"?" + x->name);
  if (auto x = e.as<S::GetFieldE>()) return beside(pprExp(appPrec, x->record), text(U"." + x->field));
  const auto& path = e.as<S::ProjectionE>()->path;
  std::vector<Doc> parts{beside(dot, text(path.head))};
  for (const auto& f : path.tail) parts.push_back(beside(dot, text(f)));
  return parens(hcat(std::move(parts)));
}

Doc ppr(const S::Exp& e) { return pprExp(noPrec, e); }

Doc ppr(const S::Range& r) {
  static const Doc dots = t("..");
  if (auto x = r.as<S::FromR>()) return brackets(besideSpace(ppr(x->from), dots));
  if (auto x = r.as<S::FromThenR>())
    return brackets(besideSpace(besideSpace(beside(ppr(x->from), comma()), ppr(x->then)), dots));
  if (auto x = r.as<S::FromToR>()) return brackets(besideSpace(besideSpace(ppr(x->from), dots), ppr(x->to)));
  auto x = r.as<S::FromThenToR>();
  return brackets(
      besideSpace(besideSpace(besideSpace(beside(ppr(x->from), comma()), ppr(x->then)), dots), ppr(x->to)));
}

// ---- patterns ------------------------------------------------------------------

Doc pprPat(Precedence p, const S::Pat& pat) {
  static const Doc wild = char_(U'_'), at = t("@");
  if (auto x = pat.as<S::LitP>()) return pprLit(p, x->lit);
  if (auto x = pat.as<S::VarP>()) return pprName_(NameIs::Applied, x->name);
  if (auto x = pat.as<S::TupP>()) {
    if (x->pats.size() == 1) return pprPat(p, S::ConP{S::tupleDataName(1), {}, {x->pats[0]}});
    return parens(commaSep(x->pats));
  }
  if (auto x = pat.as<S::UnboxedTupP>()) return hashParens(commaSep(x->pats));
  if (auto x = pat.as<S::UnboxedSumP>()) return unboxedSumBars(ppr(x->pat), x->alt, x->arity);
  if (auto x = pat.as<S::ConP>()) {
    std::vector<Doc> ts, ps;
    for (const auto& ty : x->types) ts.push_back(pprVisibleTypeArg(ty));
    for (const auto& q : x->pats) ps.push_back(pprPat(appPrec, q));
    return parensIf(p >= appPrec,
                    besideSpace(besideSpace(pprName_(NameIs::Applied, x->con), sep(std::move(ts))), sep(std::move(ps))));
  }
  if (auto x = pat.as<S::InfixP>())
    return parensIf(p >= opPrec, besideSpace(besideSpace(pprPat(opPrec, x->left), pprName_(NameIs::Infix, x->con)),
                                             pprPat(opPrec, x->right)));
  if (auto x = pat.as<S::UInfixP>())
    return parensIf(p > unopPrec, besideSpace(besideSpace(pprPat(unopPrec, x->left), pprName_(NameIs::Infix, x->con)),
                                              pprPat(unopPrec, x->right)));
  if (auto x = pat.as<S::ParensP>()) return parens(ppr(x->pat));
  if (auto x = pat.as<S::TildeP>()) return parensIf(p > noPrec, beside(tok::tilde(), pprPat(appPrec, x->pat)));
  if (auto x = pat.as<S::BangP>()) return parensIf(p > noPrec, beside(tok::bang(), pprPat(appPrec, x->pat)));
  if (auto x = pat.as<S::AsP>())
    return parensIf(p > noPrec, beside(beside(pprName_(NameIs::Alone, x->name), at), pprPat(appPrec, x->pat)));
  if (pat.is<S::WildP>()) return wild;
  if (auto x = pat.as<S::RecP>())
    return parens(besideSpace(pprName_(NameIs::Applied, x->con),
                              braces(commaSepWith(
                                  [](const std::pair<Name, S::Pat>& f) {
                                    return besideSpace(besideSpace(pprName_(NameIs::Applied, f.first), equals()),
                                                       ppr(f.second));
                                  },
                                  x->fieldPats))));
  if (auto x = pat.as<S::ListP>()) return brackets(commaSep(x->pats));
  if (auto x = pat.as<S::SigP>())
    return parensIf(p > noPrec, besideSpace(besideSpace(ppr(x->pat), dcolon()), ppr(x->type)));
  auto x = pat.as<S::ViewP>();
  return parens(besideSpace(besideSpace(pprExp(noPrec, x->view), arrow()), ppr(x->pat)));
}
Doc ppr(const S::Pat& p) { return pprPat(noPrec, p); }

Doc pprClause(bool eqFlag, const S::Clause& c) {
  std::vector<Doc> ps;
  for (const auto& q : c.pats) ps.push_back(pprPat(appPrec, q));
  return above(besideSpace(hsep(std::move(ps)), pprBody(eqFlag, c.body)), where_clause(c.decs));
}
Doc ppr(const S::Clause& c) { return pprClause(true, c); }

Doc pprMatchPat(const S::Pat& p) { return p.is<S::SigP>() ? parens(pprPat(noPrec, p)) : pprPat(noPrec, p); }
Doc ppr(const S::Match& m) {
  return above(besideSpace(pprMatchPat(m.pat), pprBody(false, m.body)), where_clause(m.decs));
}

// ---- statements ----------------------------------------------------------------

Doc ppr(const S::Stmt& s) {
  static const Doc back = t("<-"), kwLet = t("let"), kwRec = t("rec");
  if (auto x = s.as<S::BindS>()) return besideSpace(besideSpace(ppr(x->pat), back), ppr(x->exp));
  if (auto x = s.as<S::LetS>()) return besideSpace(kwLet, braces(semiSep(x->decs)));
  if (auto x = s.as<S::NoBindS>()) return ppr(x->exp);
  if (auto x = s.as<S::ParS>())
    return sepWith(bar(), [](const std::vector<S::Stmt>& b) { return commaSep(b); }, x->branches);
  return besideSpace(kwRec, braces(semiSep(s.as<S::RecS>()->stmts)));
}

}  // namespace Language::Haskell::Quillet::Ppr
