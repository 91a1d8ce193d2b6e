// The expression, pattern, clause, match and statement printers.
#include "PprInternal.hpp"

namespace Language::Haskell::Quillet::Ppr {

using namespace PprLib;
using tok::t;

namespace deep {

namespace {

Doc backquote(const Doc& d) {
  static const Doc q = char_(U'`');
  return beside(beside(q, d), q);
}

// No statements give an empty document and a single one prints bare, so only blocks of two or more
// get braces: one statement a gives do a, while a and b give do {a; b}, with the keyword added by
// doBlock.
Deep<Doc> stmtBlock(const std::vector<S::Stmt>& ss) {
  if (ss.empty()) co_return empty();
  if (ss.size() == 1) co_return co_await ppr(ss[0]);
  Doc d = co_await deep::semiSep(ss);
  co_return braces(d);
}

// A spine of applications: the head, then each argument in turn. A short
// spine (the usual one) is kept in the frame.
const S::Exp* spineNext(const S::Exp& e) {
  // Both forms of application step to the function side. The null result for any other expression
  // marks the head and ends both walks in appSpine.
  if (auto a = e.as<S::AppE>()) return &a->fun;
  if (auto a = e.as<S::AppTypeE>()) return &a->exp;
  return nullptr;
}
// The spine is walked twice, first to count it and then to store its nodes from the outside in.
// For f a b the nodes are (f a) b and f a, with cur left on f. The printing loop runs backwards,
// so it appends a and then b. The loop replaces one nested computation per argument, and
// parentheses are decided once for the whole spine.
Deep<Doc> appSpine(Precedence p, const S::Exp& e) {
  constexpr std::size_t kShort = 4;
  std::size_t n = 0;
  const S::Exp* cur = &e;
  for (const S::Exp* next; (next = spineNext(*cur)); cur = next) ++n;
  const S::Exp* few[kShort];
  std::vector<const S::Exp*> many;
  // The vector must reach its full size before data() is taken below, since a later resize could
  // move the storage that spine points to.
  if (n > kShort) many.resize(n);
  const S::Exp** spine = n > kShort ? many.data() : few;
  cur = &e;
  for (std::size_t i = 0; i < n; ++i) {
    spine[i] = cur;
    cur = spineNext(*cur);
  }
  // An application head cannot occur here because the walk has passed them all. An infix head
  // tests for opPrec and so gets its parentheses, as in (g . h) x.
  Doc d = co_await pprExp(opPrec, *cur);
  for (std::size_t i = n; i-- > 0;) {
    Doc arg;
    // Arguments print at appPrec, which makes a nested application wrap itself: f applied to g x
    // gives f (g x). The else branch can dereference AppTypeE because spineNext accepts no third
    // form.
    if (auto a = spine[i]->as<S::AppE>())
      arg = co_await pprExp(appPrec, a->arg);
    else
      arg = co_await pprVisibleTypeArg(spine[i]->as<S::AppTypeE>()->type);
    d = besideSpace(d, arg);
  }
  co_return parensIf(p >= appPrec, d);
}

// A chain of infix applications nested in the right operand. A short chain
// (the usual one) is kept in the frame.
Deep<Doc> infixChain(Precedence p, const S::Exp& e) {
  // Pointers into the caller's tree, not copies, so the tree must stay alive until the chain is
  // printed.
  struct Level {
    const S::Exp* left;
    const S::Exp* op;
  };
  constexpr std::size_t kShort = 4;
  Level few[kShort];
  std::vector<Level> many;
  std::size_t n = 0;
  // The first four levels go into few. From the fifth on, the vector holds the complete chain and
  // few is stale, which is why levels is chosen by n only after the walk.
  auto add = [&](Level l) {
    if (n < kShort) {
      few[n] = l;
    } else {
      // This runs once, on the fifth level, and must come before the push so that the outer levels
      // keep their places at the front.
      if (n == kShort) many.assign(few, few + kShort);
      many.push_back(l);
    }
    ++n;
  };
  const S::Exp* cur = &e;
  // The first node fixes the kind for the whole chain. A node of the other kind further right ends
  // the walk and prints as the last operand, because the two kinds follow different parenthesis
  // rules.
  const bool resolved = e.is<S::InfixE>();
  for (;;) {
    if (resolved) {
      auto i = cur->as<S::InfixE>();
      // A section on the right ends the chain here, before its missing operand could be
      // dereferenced. It is then printed through pprExp, which sends it to expInfixE.
      if (!i || !i->left || !i->right) break;
      add({&*i->left, &i->op});
      cur = &*i->right;
    } else {
      auto i = cur->as<S::UInfixE>();
      if (!i) break;
      add({&i->left, &i->op});
      cur = &i->right;
    }
  }
  const Level* levels = n > kShort ? many.data() : few;
  const Precedence operand = resolved ? opPrec : unopPrec;
  Doc d = co_await pprExp(operand, *cur);
  // The text is built from the right end outwards. For a + (b * c) the levels are {a, +} and {b,
  // *} and cur is c. The first pass makes (b * c), and the second puts a + in front of it.
  for (std::size_t i = n; i-- > 0;) {
    // The caller's precedence applies to the outermost level alone. Each inner level is the right
    // operand of the one before it and takes the operand precedence.
    const Precedence at = i == 0 ? p : operand;
    // A resolved chain wraps at opPrec itself, so its nesting shows as parentheses. An unresolved
    // one wraps only above unopPrec, so inner levels stay flat, as in a + b * c, and no grouping
    // is claimed that the tree leaves open.
    const bool wrap = resolved ? at >= opPrec : at > unopPrec;
    Doc left = co_await pprExp(operand, *levels[i].left);
    Doc op = co_await pprInfixExp(*levels[i].op);
    d = parensIf(wrap, besideSpace(besideSpace(left, op), d));
  }
  co_return d;
}

// A missing item prints as an empty document but still takes its place in the list, so the commas
// show which positions of a tuple section are open.
Deep<Doc> maybeItems(const std::vector<std::optional<S::Exp>>& items) {
  return deep::commaSepWith([](const std::optional<S::Exp>& i) { return pprMaybeExp(noPrec, i); }, items);
}

Deep<Doc> doBlock(Precedence p, const std::optional<S::ModName>& m, const Doc& kw, const std::vector<S::Stmt>& ss) {
  static const Doc dot = char_(U'.');
  // A qualified block joins module, dot and keyword without spaces, as in M.do.
  Doc q = m ? beside(text(m->text), dot) : empty();
  Doc b = co_await stmtBlock(ss);
  co_return parensIf(p > noPrec, besideSpace(beside(q, kw), b));
}

}  // namespace

Deep<Doc> pprMaybeExp(Precedence p, const std::optional<S::Exp>& e) {
  if (!e) co_return empty();
  co_return co_await pprExp(p, *e);
}

// Variables, constructors and unbound variables leave their infix form to pprName_. Anything else
// is printed whole between backquotes, and since those delimit it, noPrec is enough.
Deep<Doc> pprInfixExp(const S::Exp& e) {
  if (auto v = e.as<S::VarE>()) co_return pprName_(NameIs::Infix, v->name);
  if (auto c = e.as<S::ConE>()) co_return pprName_(NameIs::Infix, c->name);
  if (auto u = e.as<S::UnboundVarE>()) co_return pprName_(NameIs::Infix, u->name);
  Doc d = co_await pprExp(noPrec, e);
  co_return backquote(d);
}

namespace {
// The value prints at noPrec because a comma or the closing brace ends it, so even a lambda needs
// no parentheses here.
Deep<Doc> fieldExp(const std::pair<Name, S::Exp>& f) {
  Doc d = co_await pprExp(noPrec, f.second);
  co_return besideSpace(besideSpace(pprName_(NameIs::Applied, f.first), equals()), d);
}
// Prints one branch of a parallel statement; the ParS case of the statement printer joins the
// branches with bars.
Deep<Doc> commaStmts(const std::vector<S::Stmt>& ss) { return deep::commaSep(ss); }
Deep<Doc> fieldPat(const std::pair<Name, S::Pat>& f) {
  Doc d = co_await ppr(f.second);
  co_return besideSpace(besideSpace(pprName_(NameIs::Applied, f.first), equals()), d);
}
}  // namespace

// Construction and update share this list. The braces are left to the callers.
Deep<Doc> pprFields(const std::vector<std::pair<Name, S::Exp>>& fs) { return deep::commaSepWith(fieldExp, fs); }

namespace {

// A section: an operand missing.
Deep<Doc> expInfixE(Precedence, const S::InfixE* i) {
  // The parentheses are part of the section's syntax, so the caller's precedence is ignored and
  // both operands can print at noPrec. With neither operand present the result is the operator
  // alone in parentheses.
  Doc l = co_await pprMaybeExp(noPrec, i->left);
  Doc op = co_await pprInfixExp(i->op);
  Doc r = co_await pprMaybeExp(noPrec, i->right);
  co_return parens(besideSpace(besideSpace(l, op), r));
}

Deep<Doc> expParensE(Precedence, const S::ParensE* x) {
  Doc d = co_await pprExp(noPrec, x->exp);
  co_return parens(d);
}

Deep<Doc> expLamE(Precedence p, const S::LamE* x) {
  static const Doc lam = char_(U'\\');
  // Without patterns there is no lambda to print, so the body stands alone and must see the
  // caller's precedence to choose its own parentheses.
  if (x->pats.empty()) co_return co_await pprExp(p, x->body);
  // At appPrec a constructor pattern with arguments wraps itself, as in \(Just x) y -> b; bare,
  // its arguments would read as further parameters of the lambda.
  std::vector<Doc> ps = co_await deep::each([](const S::Pat& q) { return pprPat(appPrec, q); }, x->pats);
  Doc b = co_await ppr(x->body);
  co_return parensIf(p > noPrec, besideSpace(besideSpace(beside(lam, hsep(std::move(ps))), arrow()), b));
}

Deep<Doc> expLamCaseE(Precedence p, const S::LamCaseE* x) {
  static const Doc lamCase = t("\\case");
  Doc ms = co_await deep::semiSep(x->matches);
  co_return parensIf(p > noPrec, above(lamCase, braces(ms)));
}

Deep<Doc> expLamCasesE(Precedence p, const S::LamCasesE* x) {
  static const Doc lamCases = t("\\cases");
  // The false flag is the one case matches also pass to pprBody, while ordinary clauses pass true.
  Doc cs = co_await deep::sepWith(tok::semiDoc(), [](const S::Clause& c) { return pprClause(false, c); }, x->clauses);
  co_return parensIf(p > noPrec, above(lamCases, braces(cs)));
}

Deep<Doc> expTupE(Precedence p, const S::TupE* x) {
  // Parentheses around a single item would read as plain grouping, so a one-tuple prints as its
  // constructor applied to the item and follows the rules for applications. A single missing item
  // has nothing to apply and takes the general path.
  if (x->items.size() == 1 && x->items[0])
  {
    // The printer takes the expression by reference, so this temporary node has to live in the
    // frame of this computation until the await has finished.
    const S::Exp app = S::AppE{S::ConE{S::tupleDataName(1)}, *x->items[0]};
    co_return co_await pprExp(p, app);
  }
  Doc d = co_await maybeItems(x->items);
  co_return parens(d);
}

Deep<Doc> expUnboxedTupE(Precedence, const S::UnboxedTupE* x) {
  Doc d = co_await maybeItems(x->items);
  co_return hashParens(d);
}

Deep<Doc> expUnboxedSumE(Precedence, const S::UnboxedSumE* x) {
  Doc d = co_await ppr(x->exp);
  co_return unboxedSumBars(d, x->alt, x->arity);
}

Deep<Doc> expCondE(Precedence p, const S::CondE* x) {
  static const Doc kwIf = t("if");
  static const Doc kwThen = t("then");
  static const Doc kwElse = t("else");
  Doc c = co_await ppr(x->cond);
  Doc th = co_await ppr(x->thenExp);
  Doc el = co_await ppr(x->elseExp);
  // The three parts share a line if they fit and are stacked otherwise, with then and else
  // indented by one column.
  co_return parensIf(p > noPrec,
                     sep({besideSpace(kwIf, c), nest(1, besideSpace(kwThen, th)), nest(1, besideSpace(kwElse, el))}));
}

Deep<Doc> expMultiIfE(Precedence p, const S::MultiIfE* x) {
  static const Doc kwIf = t("if");
  static const Doc ifEmpty = t("if {}");
  if (x->alts.empty()) co_return parensIf(p > noPrec, ifEmpty);
  std::vector<Doc> lines;
  const Doc arrowDoc = arrow();
  for (std::size_t i = 0; i < x->alts.size(); ++i) {
    Doc g = co_await pprGuarded(arrowDoc, x->alts[i]);
    // The keyword stands before the first guard only. The indent of 3 is the width of "if " and
    // lines the later guards up below the first.
    lines.push_back(i == 0 ? besideSpace(kwIf, g) : nest(3, g));
  }
  co_return parensIf(p > noPrec, vcat(std::move(lines)));
}

Deep<Doc> expLetE(Precedence p, const S::LetE* x) {
  static const Doc kwLet = t("let");
  // The leading space makes this as wide as "let", so the body starts in the same column as the
  // declarations above it.
  static const Doc kwIn = t(" in");
  Doc decs = empty();
  // One declaration prints without braces and several are joined by semicolons inside them. With
  // none, decs stays empty and the keywords still appear.
  if (x->decs.size() == 1) {
    decs = co_await ppr(x->decs[0]);
  } else if (!x->decs.empty()) {
    Doc ds = co_await deep::semiSep(x->decs);
    decs = braces(ds);
  }
  Doc b = co_await ppr(x->body);
  co_return parensIf(p > noPrec, above(besideSpace(kwLet, decs), besideSpace(kwIn, b)));
}

Deep<Doc> expCaseE(Precedence p, const S::CaseE* x) {
  static const Doc kwCase = t("case");
  static const Doc kwOf = t("of");
  // The scrutinee stands between two keywords, so it prints at noPrec and needs no parentheses of
  // its own.
  Doc s = co_await ppr(x->scrutinee);
  Doc ms = co_await deep::semiSep(x->matches);
  co_return parensIf(p > noPrec, above(besideSpace(besideSpace(kwCase, s), kwOf), braces(ms)));
}

Deep<Doc> expCompE(Precedence, const S::CompE* x) {
  static const Doc emptyComp = t("<<Empty CompExp>>");
  static const Doc open = t("[");
  static const Doc close = t("]");
  // This placeholder text is not Haskell syntax. The test must come first because back() is
  // undefined on an empty vector.
  if (x->stmts.empty()) co_return emptyComp;
  // The last statement is the result and moves to the front: the statements x <- xs and x * 2
  // print as [x * 2 | x <- xs]. A lone statement prints in brackets without a bar.
  Doc last = co_await ppr(x->stmts.back());
  if (x->stmts.size() == 1) co_return beside(beside(open, last), close);
  // commaSep works on a whole vector, so the qualifiers are copied without the last statement. The
  // copy stays in this frame while it is being printed.
  std::vector<S::Stmt> quals(x->stmts.begin(), x->stmts.end() - 1);
  Doc qs = co_await deep::commaSep(quals);
  co_return beside(besideSpace(besideSpace(beside(open, last), bar()), qs), close);
}

Deep<Doc> expListE(Precedence, const S::ListE* x) {
  Doc d = co_await deep::commaSep(x->items);
  co_return brackets(d);
}

Deep<Doc> expSigE(Precedence p, const S::SigE* x) {
  // At sigPrec, forms that wrap above noPrec get parentheses, as in (\x -> x) :: t. Left bare, the
  // signature would attach to the body of the lambda.
  Doc d = co_await pprExp(sigPrec, x->exp);
  Doc ty = co_await ppr(x->type);
  co_return parensIf(p > noPrec, besideSpace(besideSpace(d, dcolon()), ty));
}

// Record braces bind tighter than application, so the result needs no parentheses even as an
// argument: f C{x = 1}.
Deep<Doc> expRecConE(Precedence, const S::RecConE* x) {
  Doc fs = co_await pprFields(x->fieldExps);
  co_return beside(pprName_(NameIs::Applied, x->con), braces(fs));
}

Deep<Doc> expRecUpdE(Precedence, const S::RecUpdE* x) {
  // For the same reason an application used as the record must be wrapped, as in (f x){y = 1}, or
  // the update would apply to x alone.
  Doc r = co_await pprExp(appPrec, x->record);
  Doc fs = co_await pprFields(x->fieldExps);
  co_return beside(r, braces(fs));
}

Deep<Doc> expStaticE(Precedence p, const S::StaticE* x) {
  static const Doc kwStatic = t("static");
  Doc d = co_await pprExp(appPrec, x->exp);
  // The keyword behaves like a function applied to one argument, so it wraps at appPrec just as
  // appSpine does.
  co_return parensIf(p >= appPrec, besideSpace(kwStatic, d));
}

Deep<Doc> expGetFieldE(Precedence, const S::GetFieldE* x) {
  // Field selection binds tighter than application, hence (f x).y for a field of the result.
  Doc r = co_await pprExp(appPrec, x->record);
  co_return beside(r, text(U"." + x->field));
}

}  // namespace

// One step per constructor: a leaf is printed at once, a node by its own
// small computation.
Deep<Doc> pprExp(Precedence p, const S::Exp& e) {
  // The two keywords go to doBlock by reference and may be read after this function has returned,
  // so they need static storage.
  static const Doc kwDo = t("do");
  static const Doc kwMdo = t("mdo");
  static const Doc dot = char_(U'.');
  // This function is not a coroutine itself; it hands back the computation of the chosen printer.
  // Those hold pointers into e, so the tree must outlive the returned value.
  if (auto v = e.as<S::VarE>()) return pprName_(NameIs::Applied, v->name);
  if (auto c = e.as<S::ConE>()) return pprName_(NameIs::Applied, c->name);
  if (auto l = e.as<S::LitE>()) return pprLit(p, l->lit);
  if (e.is<S::AppE>() || e.is<S::AppTypeE>()) return appSpine(p, e);
  // Only a node with both operands may start a chain; one that lacks either is a section.
  if (auto i = e.as<S::InfixE>()) return i->left && i->right ? infixChain(p, e) : expInfixE(p, i);
  if (e.is<S::UInfixE>()) return infixChain(p, e);
  if (auto x = e.as<S::ParensE>()) return expParensE(p, x);
  if (auto x = e.as<S::LamE>()) return expLamE(p, x);
  if (auto x = e.as<S::LamCaseE>()) return expLamCaseE(p, x);
  if (auto x = e.as<S::LamCasesE>()) return expLamCasesE(p, x);
  if (auto x = e.as<S::TupE>()) return expTupE(p, x);
  if (auto x = e.as<S::UnboxedTupE>()) return expUnboxedTupE(p, x);
  if (auto x = e.as<S::UnboxedSumE>()) return expUnboxedSumE(p, x);
  if (auto x = e.as<S::CondE>()) return expCondE(p, x);
  if (auto x = e.as<S::MultiIfE>()) return expMultiIfE(p, x);
  if (auto x = e.as<S::LetE>()) return expLetE(p, x);
  if (auto x = e.as<S::CaseE>()) return expCaseE(p, x);
  if (auto x = e.as<S::DoE>()) return doBlock(p, x->module, kwDo, x->stmts);
  if (auto x = e.as<S::MDoE>()) return doBlock(p, x->module, kwMdo, x->stmts);
  if (auto x = e.as<S::CompE>()) return expCompE(p, x);
  // The range printer supplies its own brackets, so the precedence is not needed.
  if (auto x = e.as<S::ArithSeqE>()) return ppr(x->range);
  if (auto x = e.as<S::ListE>()) return expListE(p, x);
  if (auto x = e.as<S::SigE>()) return expSigE(p, x);
  if (auto x = e.as<S::RecConE>()) return expRecConE(p, x);
  if (auto x = e.as<S::RecUpdE>()) return expRecUpdE(p, x);
  if (auto x = e.as<S::StaticE>()) return expStaticE(p, x);
  if (auto x = e.as<S::UnboundVarE>()) return pprName_(NameIs::Applied, x->name);
  if (auto x = e.as<S::LabelE>()) return beside(char_(U'#'), text(x->label));
  if (auto x = e.as<S::ImplicitParamVarE>()) return text(U"?" + x->name);
  if (auto x = e.as<S::GetFieldE>()) return expGetFieldE(p, x);
  // Any constructor not tested above is taken to be a projection and dereferenced without a check,
  // so a new one must be handled before this point. A head a with tail b prints as (.a.b).
  const auto& path = e.as<S::ProjectionE>()->path;
  std::vector<Doc> parts{beside(dot, text(path.head))};
  for (const auto& f : path.tail) parts.push_back(beside(dot, text(f)));
  return parens(hcat(std::move(parts)));
}

Deep<Doc> ppr(const S::Exp& e) { return pprExp(noPrec, e); }

Deep<Doc> ppr(const S::Range& r) {
  static const Doc dots = t("..");
  if (auto x = r.as<S::FromR>()) {
    Doc f = co_await ppr(x->from);
    // The space before the dots matters after a constructor: [False ..] is a range, but False..
    // would be read as a qualified operator.
    co_return brackets(besideSpace(f, dots));
  }
  if (auto x = r.as<S::FromThenR>()) {
    Doc f = co_await ppr(x->from);
    Doc th = co_await ppr(x->then);
    co_return brackets(besideSpace(besideSpace(beside(f, comma()), th), dots));
  }
  if (auto x = r.as<S::FromToR>()) {
    Doc f = co_await ppr(x->from);
    Doc to = co_await ppr(x->to);
    co_return brackets(besideSpace(besideSpace(f, dots), to));
  }
  // The one remaining form, with start, next and end, as in [1, 3 .. 9].
  auto x = r.as<S::FromThenToR>();
  Doc f = co_await ppr(x->from);
  Doc th = co_await ppr(x->then);
  Doc to = co_await ppr(x->to);
  co_return brackets(besideSpace(besideSpace(besideSpace(beside(f, comma()), th), dots), to));
}

// ---- patterns ------------------------------------------------------------------

Deep<Doc> pprPat(Precedence p, const S::Pat& pat) {
  static const Doc wild = char_(U'_'), at = t("@");
  if (auto x = pat.as<S::LitP>()) co_return pprLit(p, x->lit);
  if (auto x = pat.as<S::VarP>()) co_return pprName_(NameIs::Applied, x->name);
  if (auto x = pat.as<S::TupP>()) {
    // A one-tuple pattern takes the same route as the expression: it becomes a constructor
    // pattern, kept in this frame until it has been printed.
    if (x->pats.size() == 1) {
      const S::Pat con = S::ConP{S::tupleDataName(1), {}, std::vector<S::Pat>(1, x->pats[0])};
      co_return co_await pprPat(p, con);
    }
    Doc d = co_await deep::commaSep(x->pats);
    co_return parens(d);
  }
  if (auto x = pat.as<S::UnboxedTupP>()) {
    Doc d = co_await deep::commaSep(x->pats);
    co_return hashParens(d);
  }
  if (auto x = pat.as<S::UnboxedSumP>()) {
    Doc d = co_await ppr(x->pat);
    co_return unboxedSumBars(d, x->alt, x->arity);
  }
  if (auto x = pat.as<S::ConP>()) {
    std::vector<Doc> ts = co_await deep::each([](const S::Type& ty) { return pprVisibleTypeArg(ty); }, x->types);
    std::vector<Doc> ps = co_await deep::each([](const S::Pat& q) { return pprPat(appPrec, q); }, x->pats);
    // Type arguments come before the patterns. The parentheses depend on p alone, so a constructor
    // without arguments gets them too at appPrec.
    co_return parensIf(p >= appPrec, besideSpace(besideSpace(pprName_(NameIs::Applied, x->con), sep(std::move(ts))),
                                                 sep(std::move(ps))));
  }
  if (auto x = pat.as<S::InfixP>()) {
    // Both operands print at opPrec, so a nested infix pattern is wrapped on either side, as in a
    // : (b : c).
    Doc l = co_await pprPat(opPrec, x->left);
    Doc r = co_await pprPat(opPrec, x->right);
    co_return parensIf(p >= opPrec, besideSpace(besideSpace(l, pprName_(NameIs::Infix, x->con)), r));
  }
  if (auto x = pat.as<S::UInfixP>()) {
    // Operands at unopPrec do not reach the wrapping test below, so nested unresolved patterns
    // print flat, as in a : b : c.
    Doc l = co_await pprPat(unopPrec, x->left);
    Doc r = co_await pprPat(unopPrec, x->right);
    co_return parensIf(p > unopPrec, besideSpace(besideSpace(l, pprName_(NameIs::Infix, x->con)), r));
  }
  if (auto x = pat.as<S::ParensP>()) {
    Doc d = co_await ppr(x->pat);
    co_return parens(d);
  }
  if (auto x = pat.as<S::TildeP>()) {
    // The mark covers just the next atomic pattern, so a constructor with arguments is wrapped
    // inside it: ~(Just x). The bang and as-patterns below follow the same rule.
    Doc d = co_await pprPat(appPrec, x->pat);
    co_return parensIf(p > noPrec, beside(tok::tilde(), d));
  }
  if (auto x = pat.as<S::BangP>()) {
    Doc d = co_await pprPat(appPrec, x->pat);
    co_return parensIf(p > noPrec, beside(tok::bang(), d));
  }
  if (auto x = pat.as<S::AsP>()) {
    Doc d = co_await pprPat(appPrec, x->pat);
    co_return parensIf(p > noPrec, beside(beside(pprName_(NameIs::Alone, x->name), at), d));
  }
  if (pat.is<S::WildP>()) co_return wild;
  if (auto x = pat.as<S::RecP>()) {
    Doc fs = co_await deep::commaSepWith(fieldPat, x->fieldPats);
    // Record patterns are parenthesised whatever p is, unlike record expressions.
    co_return parens(besideSpace(pprName_(NameIs::Applied, x->con), braces(fs)));
  }
  if (auto x = pat.as<S::ListP>()) {
    Doc d = co_await deep::commaSep(x->pats);
    co_return brackets(d);
  }
  if (auto x = pat.as<S::SigP>()) {
    Doc d = co_await ppr(x->pat);
    Doc ty = co_await ppr(x->type);
    co_return parensIf(p > noPrec, besideSpace(besideSpace(d, dcolon()), ty));
  }
  // View patterns are what is left once all the tests above have failed. Their parentheses are
  // required syntax, so p plays no part.
  auto x = pat.as<S::ViewP>();
  Doc v = co_await pprExp(noPrec, x->view);
  Doc d = co_await ppr(x->pat);
  co_return parens(besideSpace(besideSpace(v, arrow()), d));
}
Deep<Doc> ppr(const S::Pat& p) { return pprPat(noPrec, p); }

Deep<Doc> pprClause(bool eqFlag, const S::Clause& c) {
  // Only the arguments are printed, each at appPrec; a function name has to come from the caller.
  // The where part goes below the body.
  std::vector<Doc> ps = co_await deep::each([](const S::Pat& q) { return pprPat(appPrec, q); }, c.pats);
  Doc b = co_await pprBody(eqFlag, c.body);
  Doc w = co_await where_clause(c.decs);
  co_return above(besideSpace(hsep(std::move(ps)), b), w);
}
Deep<Doc> ppr(const S::Clause& c) { return pprClause(true, c); }

Deep<Doc> pprMatchPat(const S::Pat& p) {
  Doc d = co_await pprPat(noPrec, p);
  // At noPrec a signature pattern comes out bare, and in x :: t -> e the arrow of the match would
  // be read as part of the type.
  co_return p.is<S::SigP>() ? parens(d) : d;
}
Deep<Doc> ppr(const S::Match& m) {
  Doc p = co_await pprMatchPat(m.pat);
  Doc b = co_await pprBody(false, m.body);
  Doc w = co_await where_clause(m.decs);
  co_return above(besideSpace(p, b), w);
}

// ---- statements ----------------------------------------------------------------

Deep<Doc> ppr(const S::Stmt& s) {
  static const Doc back = t("<-"), kwLet = t("let"), kwRec = t("rec");
  if (auto x = s.as<S::BindS>()) {
    Doc p = co_await ppr(x->pat);
    Doc e = co_await ppr(x->exp);
    co_return besideSpace(besideSpace(p, back), e);
  }
  if (auto x = s.as<S::LetS>()) {
    // The braces stay even around one declaration, unlike in expLetE. Statements may be joined by
    // semicolons, and without a closing brace the next one would read as another declaration of
    // this let.
    Doc d = co_await deep::semiSep(x->decs);
    co_return besideSpace(kwLet, braces(d));
  }
  if (auto x = s.as<S::NoBindS>()) co_return co_await ppr(x->exp);
  if (auto x = s.as<S::ParS>())
    co_return co_await deep::sepWith(tok::barDoc(), commaStmts, x->branches);
  Doc d = co_await deep::semiSep(s.as<S::RecS>()->stmts);
  co_return besideSpace(kwRec, braces(d));
}

}  // namespace deep

// ---- the printers as plain functions ---------------------------------------------

Doc pprMaybeExp(Precedence p, const std::optional<S::Exp>& e) { return deep::pprMaybeExp(p, e).run(); }
// These wrappers call run() in the same expression that creates the computation, so the references
// it holds into the caller's tree stay valid throughout. The printers above await each other
// instead.
Doc pprInfixExp(const S::Exp& e) { return deep::pprInfixExp(e).run(); }
Doc pprFields(const std::vector<std::pair<Name, S::Exp>>& fs) { return deep::pprFields(fs).run(); }
Doc pprExp(Precedence p, const S::Exp& e) { return deep::pprExp(p, e).run(); }
Doc ppr(const S::Exp& e) { return deep::pprExp(noPrec, e).run(); }
Doc ppr(const S::Range& r) { return deep::ppr(r).run(); }
Doc pprPat(Precedence p, const S::Pat& pat) { return deep::pprPat(p, pat).run(); }
Doc ppr(const S::Pat& p) { return deep::pprPat(noPrec, p).run(); }
Doc pprClause(bool eqFlag, const S::Clause& c) { return deep::pprClause(eqFlag, c).run(); }
Doc ppr(const S::Clause& c) { return deep::pprClause(true, c).run(); }
Doc pprMatchPat(const S::Pat& p) { return deep::pprMatchPat(p).run(); }
Doc ppr(const S::Match& m) { return deep::ppr(m).run(); }
Doc ppr(const S::Stmt& s) { return deep::ppr(s).run(); }

}  // namespace Language::Haskell::Quillet::Ppr
