// The deriver's entry points against the stand-in host: the worked examples
// as trees and as printed text, the trivial bodies, the derived forms, every
// refusal's text, the options' text forms, and generated code over random
// declarations.
#include <Data/Bifunctor/Quillet.hpp>
#include <Data/Bifunctor/Quillet/Internal.hpp>
#include <Data/Bifunctor/Quillet/detail/Deriver.hpp>

#include <Language/Haskell/Quillet/Datatype/Reify.hpp>
#include <Language/Haskell/Quillet/Ppr.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <platform/Error.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>
#include <platform/Utf8.hpp>

#include <suite_test/SmallStack.hpp>
#include <suite_test/SyntaxFixtures.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace quillet_derive_test {

namespace B = Data::Bifunctor::Quillet;
namespace I = Data::Bifunctor::Quillet::Internal;
namespace X = Data::Bifunctor::Quillet::detail;
namespace S = Language::Haskell::Quillet::Syntax;
namespace F = suite_test::fixtures;
using S::Exp;
using S::Name;
using S::Type;

// ---- names as the examples write them ----

/// The tree with every generated name made plain (its occurrence text) and
/// every global name unqualified, so that it prints as the examples do.
struct PlainNames {
  // Names with a unique number or a global origin are rebuilt from their base text. Other
  // flavours, such as those the tests make with mkName, are returned as they are.
  static Name name(const Name& n) {
    if (n.flavour.as<S::NameU>() || n.flavour.as<S::NameG>()) return S::mkNameS(S::nameBase(n));
    return n;
  }
  // Rebuilds the forms that can contain a name and returns the rest unchanged, such as a tuple
  // type or the star kind.
  static Type type(const Type& t) {
    if (const auto* a = t.as<S::AppT>()) return S::AppT{type(a->fun), type(a->arg)};
    if (const auto* c = t.as<S::ConT>()) return S::ConT{name(c->name)};
    if (const auto* v = t.as<S::VarT>()) return S::VarT{name(v->name)};
    if (const auto* s = t.as<S::SigT>()) return S::SigT{type(s->type), type(s->kind)};
    return t;
  }
  static S::Pat pat(const S::Pat& p) {
    if (const auto* v = p.as<S::VarP>()) return S::VarP{name(v->name)};
    if (const auto* c = p.as<S::ConP>()) {
      std::vector<S::Pat> ps;
      for (const S::Pat& q : c->pats) ps.push_back(pat(q));
      // Type arguments of the pattern are carried over as they stand; only the constructor and the
      // nested patterns are renamed.
      return S::ConP{name(c->con), c->types, ps};
    }
    return p;
  }
  // Rebuilds the tree from the leaves up. An expression form that has no branch here, such as a
  // literal, is returned with its names untouched, so a new form in the generated code would need
  // its own branch to print plainly.
  static Exp exp(const Exp& e) {
    if (const auto* v = e.as<S::VarE>()) return S::VarE{name(v->name)};
    if (const auto* c = e.as<S::ConE>()) return S::ConE{name(c->name)};
    if (const auto* a = e.as<S::AppE>()) return S::AppE{exp(a->fun), exp(a->arg)};
    if (const auto* i = e.as<S::InfixE>()) {
      // Either operand of an infix expression may be absent, as in an operator section, so each is
      // converted only when it is there.
      std::optional<Exp> l, r;
      if (i->left) l = exp(*i->left);
      if (i->right) r = exp(*i->right);
      return S::InfixE{l, exp(i->op), r};
    }
    if (const auto* l = e.as<S::LamE>()) {
      std::vector<S::Pat> ps;
      for (const S::Pat& p : l->pats) ps.push_back(pat(p));
      return S::LamE{ps, exp(l->body)};
    }
    if (const auto* c = e.as<S::CaseE>()) {
      std::vector<S::Match> ms;
      for (const S::Match& m : c->matches) ms.push_back(match(m));
      return S::CaseE{exp(c->scrutinee), ms};
    }
    return e;
  }
  static S::Body body(const S::Body& b) {
    if (const auto* n = b.as<S::NormalB>()) return S::NormalB{exp(n->exp)};
    return b;
  }
  static S::Match match(const S::Match& m) { return S::Match{pat(m.pat), body(m.body), m.decs}; }
  // Function and instance declarations are the ones rewritten. An instance recurses into its own
  // methods, while its overlap mark is kept.
  static S::Dec dec(const S::Dec& d) {
    if (const auto* f = d.as<S::FunD>()) {
      std::vector<S::Clause> cs;
      for (const S::Clause& c : f->clauses) {
        std::vector<S::Pat> ps;
        for (const S::Pat& p : c.pats) ps.push_back(pat(p));
        cs.push_back(S::Clause{ps, body(c.body), c.decs});
      }
      return S::FunD{name(f->name), cs};
    }
    if (const auto* i = d.as<S::InstanceD>()) {
      std::vector<Type> cx;
      for (const Type& t : i->context) cx.push_back(type(t));
      std::vector<S::Dec> ds;
      for (const S::Dec& x : i->decs) ds.push_back(dec(x));
      return S::InstanceD{i->overlap, cx, type(i->head), ds};
    }
    return d;
  }
};

// For text comparison only. Plain names can coincide after the rewriting, for example an outer and
// an inner _arg1, so the tree comparisons in the tests work on the original names.
std::string printed(const Exp& e) { return Language::Haskell::Quillet::Ppr::pprint(PlainNames::exp(e)); }
std::string printed(const std::vector<S::Dec>& ds) {
  std::vector<S::Dec> plain;
  for (const S::Dec& d : ds) plain.push_back(PlainNames::dec(d));
  return Language::Haskell::Quillet::Ppr::pprint(plain);
}

// ---- expected trees ----

/// Builds expected trees with the generated names the host hands out: the
/// k-th fresh name of a run is `NameU` base + k.
struct Expect {
  // The position of the run's first fresh name in the host's numbering; the offsets used in the
  // tests count from here.
  std::int64_t base = 0;
  // With base 10, asking for g at offset 1 gives the name g numbered 11. Text and number must both
  // match the order in which the deriver asked.
  Name u(const std::u32string& occ, std::int64_t k) const { return S::mkNameU(occ, platform::Integer(base + k)); }
};
Exp v(const Name& n) { return S::VarE{n}; }
Exp c(const Name& n) { return S::ConE{n}; }
// Application nests to the left: f with x and y becomes (f x) y. With no arguments the function
// itself comes back.
Exp ap(Exp f, const std::vector<Exp>& xs) {
  for (const Exp& x : xs) f = S::AppE{f, x};
  return f;
}
Exp infix(Exp l, const Name& op, Exp r) { return S::InfixE{l, v(op), r}; }
// Puts the parameters into one lambda with several patterns. Nested single-parameter lambdas would
// be a different tree and would not compare equal.
Exp lam(const std::vector<Name>& ps, Exp body) {
  std::vector<S::Pat> pats;
  for (const Name& p : ps) pats.push_back(S::VarP{p});
  return S::LamE{pats, body};
}
// One case alternative whose fields are plain variables, with no type arguments, guards or local
// declarations.
S::Match alt(const Name& con, const std::vector<Name>& vs, Exp rhs) {
  std::vector<S::Pat> pats;
  for (const Name& x : vs) pats.push_back(S::VarP{x});
  return S::Match{S::ConP{con, {}, pats}, S::NormalB{rhs}, {}};
}
Exp caseOf(Exp x, std::vector<S::Match> ms) { return S::CaseE{x, ms}; }
Name nm(const std::u32string& s) { return S::mkName(s); }
const Name& pair2() {
  // Built once and shared; the reference returned stays valid for the rest of the program.
  static const Name n = S::tupleDataName(2);
  return n;
}

/// The index of the first fresh name with this base, counted among all the
/// fresh names of the host's requests.
std::int64_t firstFresh(const S::StandInHost& h, const std::u32string& text) {
  // Other requests, such as reifying a type, do not advance the count. After f, g, z and value the
  // answer for value is 3.
  std::int64_t k = 0;
  for (const auto& r : h.requests()) {
    if (r.operation != "qNewName") continue;
    if (r.texts.at(0) == text) return k;
    ++k;
  }
  // Means the text was never asked for. Expected names built on it would carry numbers one too
  // low, so a tree comparison would fail rather than pass by chance.
  return -1;
}
// The texts in the order requested, including names the generated code ends up not using. That
// makes it a check on the numbering itself.
std::vector<std::u32string> freshBases(const S::StandInHost& h) {
  std::vector<std::u32string> out;
  for (const auto& r : h.requests())
    if (r.operation == "qNewName") out.push_back(r.texts.at(0));
  return out;
}

void declareBasics(S::StandInHost& h) {
  // The constructor is given no field because the tests only need Int as a type without variables.
  h.addDeclaration(F::dataD(U"Int", {}, {F::normalC(U"I#", {})}));
  h.addDeclaration(F::dataD(U"Maybe", {F::tv(U"a")}, {F::normalC(U"Nothing", {}), F::normalC(U"Just", {F::var(U"a")})}));
  h.addDeclaration(F::dataD(U"Either", {F::tv(U"a"), F::tv(U"b")},
                            {F::normalC(U"Left", {F::var(U"a")}), F::normalC(U"Right", {F::var(U"b")})}));
}

Type tuple(const std::vector<Type>& ts) {
  // The arity in the tuple constructor comes from the list, so the type is always applied to
  // exactly as many arguments as it takes.
  return F::app(S::TupleT{static_cast<std::int64_t>(ts.size())}, ts);
}

/// The type P and its constructor P (global names, so that the host tells them apart).
Name typeP() { return S::mkNameG_tc(U"main", U"Main", U"P"); }
Name conP() { return S::mkNameG_d(U"main", U"Main", U"P"); }
/// data P a b = P a b
void declareP(S::StandInHost& h) {
  // The constructor's fields carry no strictness or unpacking marks, and the data type has no
  // context, kind signature or deriving clause.
  h.addDeclaration(S::DataD{{}, typeP(), {F::tv(U"a"), F::tv(U"b")}, std::nullopt,
                            {S::NormalC{conP(), F::plainFields({F::var(U"a"), F::var(U"b")})}}, {}});
}
/// data T a b = K Int a (Maybe b) (Either Int b) (a, b)
void declareK(S::StandInHost& h) {
  declareBasics(h);
  h.addDeclaration(F::dataD(
      U"T", {F::tv(U"a"), F::tv(U"b")},
      {F::normalC(U"K", {F::con(U"Int"), F::var(U"a"), F::app(F::con(U"Maybe"), {F::var(U"b")}),
                         F::app(F::con(U"Either"), {F::con(U"Int"), F::var(U"b")}),
                         tuple({F::var(U"a"), F::var(U"b")})})}));
}

/// Runs the computation; a failure through `Q` fails the test with its report.
template <class A>
A run(S::StandInHost& h, const S::Q<A>& q) {
  try {
    // Most tests expect success and come through here. Tests that expect a refusal call the host
    // directly or use the failure report helper.
    return S::runQ(h, q);
  } catch (const S::UserError&) {
    ADD_FAILURE() << "failed: " << (h.reports().empty() ? "<no report>" : platform::toUtf8(h.reports().back().second));
    // Rethrown because there is no value to return; the failure recorded above already holds the
    // host's last message.
    throw;
  }
}

// ---- the worked example of one constructor with two fields ----

TEST(QuilletDerive, BifunctorOfP) {
  S::StandInHost h;
  declareP(h);
  const std::vector<S::Dec> ds = run(h, B::deriveBifunctor(typeP()));
  // The number of f is looked up instead of assumed, so the offsets hold wherever the run's
  // numbering starts.
  Expect x{firstFresh(h, U"f")};
  // Offset 2 is left out on purpose: the deriver draws a name z for every method, and bimap does
  // not use it.
  const Name f = x.u(U"f", 0), g = x.u(U"g", 1), value = x.u(U"value", 3), a1 = x.u(U"_arg1", 4),
             a2 = x.u(U"_arg2", 5);
  const Exp body = caseOf(v(value), {alt(conP(), {a1, a2}, ap(c(conP()), {ap(v(f), {v(a1)}), ap(v(g), {v(a2)})}))});
  // The real body is the first argument of a constant function and the parameters follow it again.
  // Each parameter is therefore mentioned even when the body itself ignores it.
  const Exp method = lam({f, g, value}, ap(v(I::bimapConstValName()), {body, v(f), v(g), v(value)}));
  const S::Dec expected = S::InstanceD{
      std::nullopt, {}, S::AppT{S::ConT{I::bifunctorTypeName()}, S::ConT{typeP()}},
      {S::FunD{I::bimapValName(), {S::Clause{{}, S::NormalB{method}, {}}}}}};
  ASSERT_EQ(ds.size(), 1u);
  // placeholder
  EXPECT_EQ(ds[0], expected);
  // The fresh names of the lambda, then the roles, then the constructor's names.
  std::vector<std::string> order;
  // Keeps only the name and role requests, which shows how the two kinds interleave. The roles are
  // read after the lambda's names and before the constructor's.
  for (const auto& r : h.requests())
    if (r.operation == "qNewName" || r.operation == "qReifyRoles")
      order.push_back(r.operation == "qNewName" ? platform::toUtf8(r.texts.at(0)) : "roles");
  EXPECT_EQ(order, (std::vector<std::string>{"f", "g", "z", "value", "roles", "_arg1", "_arg2"}));
  // The printer's layout: braces around the declarations and alternatives.
  EXPECT_EQ(printed(ds), R"(instance Bifunctor P
    where {bimap = \f g value -> bimapConst (case value of
                                             {P _arg1 _arg2 -> P (f _arg1) (g _arg2)}) f g value})");
}

TEST(QuilletDerive, BifoldableOfPHoldsBothMethodsWithTheirOwnNames) {
  S::StandInHost h;
  declareP(h);
  const std::vector<S::Dec> ds = run(h, B::deriveBifoldable(typeP()));
  Expect x{firstFresh(h, U"f")};
  // bifoldr: f g z value, _arg1 _arg2, then the unused b1 b2; bifoldMap the same from 8.
  const Name f = x.u(U"f", 0), g = x.u(U"g", 1), z = x.u(U"z", 2), value = x.u(U"value", 3), a1 = x.u(U"_arg1", 4),
             a2 = x.u(U"_arg2", 5);
  // The first method used eight names, offsets 0 to 7, so the second starts at 8. Its own unused z
  // takes offset 10, which is why value is at 11.
  const Name f2 = x.u(U"f", 8), g2 = x.u(U"g", 9), value2 = x.u(U"value", 11), c1 = x.u(U"_arg1", 12),
             c2 = x.u(U"_arg2", 13);
  // The right fold nests the fields: the second field is folded into z first, and that result is
  // the accumulator for the first field.
  const Exp foldr = lam({f, g, z, value},
                        ap(v(I::bifoldrConstValName()),
                           {caseOf(v(value), {alt(conP(), {a1, a2}, ap(v(f), {v(a1), ap(v(g), {v(a2), v(z)})}))}),
                            v(f), v(g), v(z), v(value)}));
  // The monoidal method has no z among its parameters, although a name was drawn for it.
  const Exp foldMap =
      lam({f2, g2, value2},
          ap(v(I::bifoldMapConstValName()),
             {caseOf(v(value2), {alt(conP(), {c1, c2},
                                     ap(v(I::mappendValName()), {ap(v(f2), {v(c1)}), ap(v(g2), {v(c2)})}))}),
              v(f2), v(g2), v(value2)}));
  const S::Dec expected = S::InstanceD{
      std::nullopt, {}, S::AppT{S::ConT{I::bifoldableTypeName()}, S::ConT{typeP()}},
      {S::FunD{I::bifoldrValName(), {S::Clause{{}, S::NormalB{foldr}, {}}}},
       S::FunD{I::bifoldMapValName(), {S::Clause{{}, S::NormalB{foldMap}, {}}}}}};
  ASSERT_EQ(ds.size(), 1u);
  EXPECT_EQ(ds[0], expected);
  // The list covers both methods in full, so an extra or missing request in the first would show
  // here as well as in the shifted numbers of the second.
  EXPECT_EQ(freshBases(h), (std::vector<std::u32string>{U"f", U"g", U"z", U"value", U"_arg1", U"_arg2", U"b1", U"b2",
                                                        U"f", U"g", U"z", U"value", U"_arg1", U"_arg2", U"b1", U"b2"}));
  EXPECT_EQ(printed(ds), R"(instance Bifoldable P
    where {bifoldr = \f g z value -> bifoldrConst (case value of
                                                   {P _arg1
                                                      _arg2 -> f _arg1 (g _arg2 z)}) f g z value;
           bifoldMap = \f g value -> bifoldMapConst (case value of
                                                     {P _arg1
                                                        _arg2 -> mappend (f _arg1) (g _arg2)}) f g value})");
}


TEST(QuilletDerive, BifoldOfPIsTheFoldMapAppliedToIdTwice) {
  S::StandInHost h;
  declareP(h);
  const Exp e = run(h, B::makeBifold(typeP()));
  Expect x{firstFresh(h, U"f")};
  const Name f = x.u(U"f", 0), g = x.u(U"g", 1), value = x.u(U"value", 3), a1 = x.u(U"_arg1", 4),
             a2 = x.u(U"_arg2", 5);
  const Exp foldMap =
      lam({f, g, value},
          ap(v(I::bifoldMapConstValName()),
             {caseOf(v(value), {alt(conP(), {a1, a2}, ap(v(I::mappendValName()), {ap(v(f), {v(a1)}), ap(v(g), {v(a2)})}))}),
              v(f), v(g), v(value)}));
  // The fold map is applied to the identity twice, once for each argument type, and no outer
  // lambda is added. The names therefore keep the numbers they have in the fold map alone.
  EXPECT_EQ(e, ap(foldMap, {v(I::idValName()), v(I::idValName())}));
  EXPECT_EQ(printed(e), R"((\f g value -> bifoldMapConst (case value of
                               {P _arg1 _arg2 -> mappend (f _arg1) (g _arg2)}) f g value) id id)");
}

TEST(QuilletDerive, BifoldlAndBimapMWrapTheInnerExpression) {
  {
    S::StandInHost h;
    declareP(h);
    const Exp e = run(h, B::makeBifoldl(typeP()));
    Expect x{firstFresh(h, U"f")};
    // The outer lambda asks for its four names first, so the fold map inside it starts again at
    // offset 4.
    const Name f = x.u(U"f", 0), g = x.u(U"g", 1), z = x.u(U"z", 2), t = x.u(U"t", 3);
    // Offset 6 belongs to the inner z, which the monoidal fold does not use.
    const Name f2 = x.u(U"f", 4), g2 = x.u(U"g", 5), value = x.u(U"value", 7), a1 = x.u(U"_arg1", 8),
               a2 = x.u(U"_arg2", 9);
    const Exp m = lam({f2, g2, value},
                      ap(v(I::bifoldMapConstValName()),
                         {caseOf(v(value), {alt(conP(), {a1, a2}, ap(v(I::mappendValName()),
                                                                     {ap(v(f2), {v(a1)}), ap(v(g2), {v(a2)})}))}),
                          v(f2), v(g2), v(value)}));
    // Each function becomes a step on the accumulator. Flipping puts the element first, Endo makes
    // the step composable, and Dual reverses the order of composition so that the leftmost element
    // is applied first.
    auto d = [](const Name& n) {
      return infix(c(I::dualDataName()), I::composeValName(),
                   infix(c(I::endoDataName()), I::composeValName(), ap(v(I::flipValName()), {v(n)})));
    };
    // Once unwrapped, the combined step is applied to z, which is what turns the monoidal fold
    // into a left fold.
    EXPECT_EQ(e, lam({f, g, z, t}, ap(v(I::appEndoValName()),
                                      {ap(v(I::getDualValName()), {ap(m, {d(f), d(g), v(t)})}), v(z)})));
    EXPECT_EQ(printed(e), R"(\f g z t -> appEndo (getDual ((\f g value -> bifoldMapConst (case value of
                                                             {P _arg1
                                                                _arg2 -> mappend (f _arg1) (g _arg2)}) f g value) (Dual . (Endo . flip f)) (Dual . (Endo . flip g)) t)) z)");
  }
  {
    S::StandInHost h;
    declareP(h);
    const Exp e = run(h, B::makeBimapM(typeP()));
    Expect x{firstFresh(h, U"f")};
    const Name f = x.u(U"f", 0), g = x.u(U"g", 1);
    // The outer lambda takes only f and g, so the inner names begin at offset 2. The inner z at 4
    // goes unused.
    const Name f2 = x.u(U"f", 2), g2 = x.u(U"g", 3), value = x.u(U"value", 5), a1 = x.u(U"_arg1", 6),
               a2 = x.u(U"_arg2", 7), b1 = x.u(U"b1", 8), b2 = x.u(U"b2", 9);
    // The constructor is rebuilt through a lambda over the results b1 and b2, whose names are
    // drawn after the pattern's.
    const Exp rebuild = lam({b1, b2}, ap(c(conP()), {v(b1), v(b2)}));
    const Exp t = lam({f2, g2, value},
                      ap(v(I::bitraverseConstValName()),
                         {caseOf(v(value), {alt(conP(), {a1, a2}, ap(v(I::liftA2ValName()),
                                                                     {rebuild, ap(v(f2), {v(a1)}), ap(v(g2), {v(a2)})}))}),
                          v(f2), v(g2), v(value)}));
    auto w = [](const Name& n) { return infix(c(I::wrapMonadDataName()), I::composeValName(), v(n)); };
    // The effects run through the wrapper that turns a monad into an applicative. The two
    // functions are wrapped on the way in, and the composition on the outside removes the wrapper
    // from the result.
    EXPECT_EQ(e, lam({f, g}, infix(v(I::unwrapMonadValName()), I::composeValName(), ap(t, {w(f), w(g)}))));
    EXPECT_EQ(printed(e), R"(\f g -> unwrapMonad . (\f g value -> bitraverseConst (case value of
                                                      {P _arg1
                                                         _arg2 -> liftA2 (\b1 b2 -> P b1 b2) (f _arg1) (g _arg2)}) f g value) (WrapMonad . f) (WrapMonad . g))");
  }
}

// ---- the worked example of five fields ----

struct KNames {
  Name t = nm(U"T"), k = nm(U"K");
};

/// The alternative of the one constructor in a made expression.
const S::Match& onlyAlternative(const Exp& e) {
  // \params -> const BODY p1 .. pn: down the applications to the one of the constant.
  const Exp* cur = &e.as<S::LamE>()->body;
  while (!cur->as<S::AppE>()->fun.as<S::VarE>()) cur = &cur->as<S::AppE>()->fun;
  // The walk stops where the function is a plain variable, and the argument there is the body. It
  // relies on that body being a case with at least one alternative, and the reference points into
  // the expression passed in, which must outlive it.
  return cur->as<S::AppE>()->arg.as<S::CaseE>()->matches.at(0);
}

std::string printedMatch(const S::Match& m) {
  // The alternative is wrapped in a case again because the printer is given whole expressions. The
  // scrutinee name is chosen to match the one in the examples.
  return Language::Haskell::Quillet::Ppr::pprint(PlainNames::exp(S::CaseE{v(nm(U"value")), {m}}));
}

TEST(QuilletDerive, FiveFieldsUnderBimap) {
  S::StandInHost h;
  declareK(h);
  const Exp e = run(h, B::makeBimap(nm(U"T")));
  Expect x{firstFresh(h, U"f")};
  const Name f = x.u(U"f", 0), g = x.u(U"g", 1);
  std::vector<Name> a;
  // Offsets 4 to 8 follow the four lambda names. The digit is made by adding to the character 0,
  // which gives one-digit names and is enough for five fields.
  for (int i = 1; i <= 5; ++i) a.push_back(x.u(U"_arg" + std::u32string(1, U'0' + i), 3 + i));
  // Under bimap the names inside the fields come after the pattern's names, since the fields are
  // rebuilt once the pattern exists. The folds below do it the other way round.
  const Name n = x.u(U"_n", 9), t1 = x.u(U"_arg1", 10), t2 = x.u(U"_arg2", 11);
  // The fields show one rule each. Int is copied, a goes through f, Maybe b is mapped with fmap,
  // Either Int b uses bimap with an identity lambda for its Int, and the tuple is opened by a case
  // of its own.
  const S::Match expected = alt(
      nm(U"K"), a,
      ap(c(nm(U"K")), {v(a[0]), ap(v(f), {v(a[1])}), ap(v(I::fmapValName()), {v(g), v(a[2])}),
                       ap(v(I::bimapValName()), {lam({n}, v(n)), v(g), v(a[3])}),
                       caseOf(v(a[4]), {alt(pair2(), {t1, t2}, ap(c(pair2()), {ap(v(f), {v(t1)}), ap(v(g), {v(t2)})}))})}));
  EXPECT_EQ(onlyAlternative(e), expected);
  EXPECT_EQ(printedMatch(onlyAlternative(e)), R"(case value of
{K _arg1
   _arg2
   _arg3
   _arg4
   _arg5 -> K _arg1 (f _arg2) (fmap g _arg3) (bimap (\_n -> _n) g _arg4) (case _arg5 of
                                                                          {(,) _arg1
                                                                               _arg2 -> (,) (f _arg1) (g _arg2)})})");
}

TEST(QuilletDerive, FiveFieldsUnderBifoldMap) {
  S::StandInHost h;
  declareK(h);
  const Exp e = run(h, B::makeBifoldMap(nm(U"T")));
  Expect x{firstFresh(h, U"f")};
  const Name f = x.u(U"f", 0), g = x.u(U"g", 1);
  // The fields' results first (Int's lambda 4, Either's inner lambda 5, the tuple's 6..10), then the pattern.
  const Name n5 = x.u(U"_n", 5), n6 = x.u(U"_n", 6), t1 = x.u(U"_arg1", 7), t2 = x.u(U"_arg2", 8);
  // The pattern's names start at 11: the tuple also drew b1 and b2 at offsets 9 and 10, which a
  // fold has no use for.
  std::vector<Name> a;
  for (int i = 1; i <= 5; ++i) a.push_back(x.u(U"_arg" + std::u32string(1, U'0' + i), 10 + i));
  const Name mappend = I::mappendValName();
  // The tuple becomes a function that is applied to the field later, because the field's variable
  // does not exist yet when this part is built.
  const Exp tupleFn = lam({n6}, caseOf(v(n6), {alt(pair2(), {t1, t2}, ap(v(mappend), {ap(v(f), {v(t1)}), ap(v(g), {v(t2)})}))}));
  // The Int field contributes nothing and is left out instead of adding an empty value. The other
  // four are joined from the right, so the last mappend holds the Either and the tuple.
  const S::Match expected = alt(
      nm(U"K"), a,
      ap(v(mappend),
         {ap(v(f), {v(a[1])}),
          ap(v(mappend),
             {ap(v(I::foldMapValName()), {v(g), v(a[2])}),
              ap(v(mappend), {ap(v(I::bifoldMapValName()), {lam({n5}, v(I::memptyValName())), v(g), v(a[3])}),
                              ap(tupleFn, {v(a[4])})})})}));
  EXPECT_EQ(onlyAlternative(e), expected);
  // Twenty-one names in all: four for the lambda, seven for the fields and ten for the
  // constructor's pattern and results.
  EXPECT_EQ(freshBases(h), (std::vector<std::u32string>{U"f", U"g", U"z", U"value", U"_n", U"_n", U"_n", U"_arg1",
                                                        U"_arg2", U"b1", U"b2", U"_arg1", U"_arg2", U"_arg3", U"_arg4",
                                                        U"_arg5", U"b1", U"b2", U"b3", U"b4", U"b5"}));
  EXPECT_EQ(printedMatch(onlyAlternative(e)), R"(case value of
{K _arg1
   _arg2
   _arg3
   _arg4
   _arg5 -> mappend (f _arg2) (mappend (foldMap g _arg3) (mappend (bifoldMap (\_n -> mempty) g _arg4) ((\_n -> case _n of
                                                                                                               {(,) _arg1
                                                                                                                    _arg2 -> mappend (f _arg1) (g _arg2)}) _arg5)))})");
}

TEST(QuilletDerive, FiveFieldsUnderBifoldr) {
  S::StandInHost h;
  declareK(h);
  const Exp e = run(h, B::makeBifoldr(nm(U"T")));
  Expect x{firstFresh(h, U"f")};
  const Name f = x.u(U"f", 0), g = x.u(U"g", 1), z = x.u(U"z", 2);
  // Offsets 4 and 5 went to the Int field, whose fold is dropped from the result. Each field
  // function takes two names here, the value and the accumulator.
  const Name m1 = x.u(U"_n1", 6), m2 = x.u(U"n2", 7);                                // Maybe b
  const Name e1 = x.u(U"_n1", 8), e2 = x.u(U"n2", 9), i1 = x.u(U"_n1", 10), i2 = x.u(U"n2", 11);  // Either Int b
  const Name p1 = x.u(U"_n1", 12), p2 = x.u(U"n2", 13), t1 = x.u(U"_arg1", 14), t2 = x.u(U"_arg2", 15);
  std::vector<Name> a;
  // The tuple's unused b1 and b2 fill offsets 16 and 17, so the first pattern variable is at 18.
  for (int i = 1; i <= 5; ++i) a.push_back(x.u(U"_arg" + std::u32string(1, U'0' + i), 17 + i));
  // The lambda takes the value first and the accumulator second, while foldr wants them the other
  // way round after the function. The swap lets fields of different shapes be chained alike.
  const Exp maybeFn = lam({m1, m2}, ap(v(I::foldrValName()), {v(g), v(m2), v(m1)}));
  // The Int side of the Either gets a lambda that returns its accumulator untouched, so a Left
  // adds nothing to the fold.
  const Exp eitherFn = lam({e1, e2}, ap(v(I::bifoldrValName()), {lam({i1, i2}, v(i2)), v(g), v(e2), v(e1)}));
  const Exp tupleFn =
      lam({p1, p2}, caseOf(v(p1), {alt(pair2(), {t1, t2}, ap(v(f), {v(t1), ap(v(g), {v(t2), v(p2)})}))}));
  // Each field receives the result of everything to its right as its accumulator, and the last one
  // receives z. The Int in the first position is skipped.
  const S::Match expected =
      alt(nm(U"K"), a,
          ap(v(f), {v(a[1]), ap(maybeFn, {v(a[2]), ap(eitherFn, {v(a[3]), ap(tupleFn, {v(a[4]), v(z)})})})}));
  EXPECT_EQ(onlyAlternative(e), expected);
  EXPECT_EQ(printedMatch(onlyAlternative(e)), R"(case value of
{K _arg1
   _arg2
   _arg3
   _arg4
   _arg5 -> f _arg2 ((\_n1 n2 -> foldr g n2 _n1) _arg3 ((\_n1 n2 -> bifoldr (\_n1 n2 -> n2) g n2 _n1) _arg4 ((\_n1 n2 -> case _n1 of
                                                                                                                         {(,) _arg1
                                                                                                                              _arg2 -> f _arg1 (g _arg2 n2)}) _arg5 z)))})");
}

TEST(QuilletDerive, FiveFieldsUnderBitraverse) {
  S::StandInHost h;
  declareK(h);
  const Exp e = run(h, B::makeBitraverse(nm(U"T")));
  Expect x{firstFresh(h, U"f")};
  const Name f = x.u(U"f", 0), g = x.u(U"g", 1);
  // The Int field and the Int side of the Either need no lambda under a traversal, so the tuple's
  // function already takes offset 4.
  const Name n = x.u(U"_n", 4), t1 = x.u(U"_arg1", 5), t2 = x.u(U"_arg2", 6), c1 = x.u(U"b1", 7), c2 = x.u(U"b2", 8);
  std::vector<Name> a, b;
  for (int i = 1; i <= 5; ++i) a.push_back(x.u(U"_arg" + std::u32string(1, U'0' + i), 8 + i));
  // A result name is drawn for each of the five fields, at offsets 14 to 18, although b1 is not
  // used because the Int is not traversed.
  for (int i = 1; i <= 5; ++i) b.push_back(x.u(U"b" + std::u32string(1, U'0' + i), 13 + i));
  const Name ap2 = I::apValName();
  const Exp tupleFn = lam({n}, caseOf(v(n), {alt(pair2(), {t1, t2},
                                                 ap(v(I::liftA2ValName()), {lam({c1, c2}, ap(c(pair2()), {v(c1), v(c2)})),
                                                                            ap(v(f), {v(t1)}), ap(v(g), {v(t2)})}))}));
  // Only the four traversed fields are parameters. The Int is captured directly from the pattern
  // variable, so no effect has to be made for it.
  const Exp rebuild = lam({b[1], b[2], b[3], b[4]}, ap(c(nm(U"K")), {v(a[0]), v(b[1]), v(b[2]), v(b[3]), v(b[4])}));
  // The first two effects go in through liftA2, and further ones are added with the apply
  // operator, nested to the left. This keeps the effects in field order.
  const Exp lifted = ap(v(I::liftA2ValName()), {rebuild, ap(v(f), {v(a[1])}), ap(v(I::traverseValName()), {v(g), v(a[2])})});
  const S::Match expected =
      alt(nm(U"K"), a,
          infix(infix(lifted, ap2, ap(v(I::bitraverseValName()), {v(I::pureValName()), v(g), v(a[3])})), ap2,
                ap(tupleFn, {v(a[4])})));
  EXPECT_EQ(onlyAlternative(e), expected);
  EXPECT_EQ(printedMatch(onlyAlternative(e)), R"(case value of
{K _arg1
   _arg2
   _arg3
   _arg4
   _arg5 -> (liftA2 (\b2 b3 b4 b5 -> K _arg1 b2 b3 b4 b5) (f _arg2) (traverse g _arg3) <*> bitraverse pure g _arg4) <*> (\_n -> case _n of
                                                                                                                                {(,) _arg1
                                                                                                                                     _arg2 -> liftA2 (\b1 b2 -> (,) b1 b2) (f _arg1) (g _arg2)}) _arg5})");
}

// ---- trivial bodies ----

struct TrivialRow {
  const char* what;
  std::u32string type;  // V: no constructors, phantom roles; W: no constructors, representational
  // Whether the option asking for an empty case is set. The rows show that it changes only bimap
  // and bitraverse, and only for the type whose roles are not phantom.
  bool emptyCase;
  B::BiFun fun;
  // Receives the run's own z and value names, since their numbers are known only after the deriver
  // has run.
  std::function<Exp(const Name& z, const Name& value)> body;
  std::string text;
};

TEST(QuilletDerive, TrivialBodies) {
  const Name pure = I::pureValName();
  // Nothing of the last two types is stored in a phantom type, so the value can be converted in
  // place without looking at it.
  auto coerce = [](const Name&, const Name& value) { return ap(v(I::coerceValName()), {v(value)}); };
  // Evaluates the value first and raises an error naming the method if that ever returns. There is
  // no constructor to match, so no ordinary result could be built.
  auto forcing = [](const char32_t* method) {
    return [method](const Name&, const Name& value) {
      return ap(v(I::seqValName()),
                {v(value), ap(v(I::errorValName()), {S::LitE{S::StringL{std::u32string(U"Void ") + method}}})});
    };
  };
  // A case without alternatives. It forces the value and needs no error text.
  auto empty = [](const Name&, const Name& value) { return caseOf(v(value), {}); };
  auto zOf = [](const Name& z, const Name&) { return v(z); };
  auto mempty = [](const Name&, const Name&) { return v(I::memptyValName()); };
  // A traversal must return its result inside the effect, so the same bodies are reused under
  // pure.
  auto pureOf = [pure](std::function<Exp(const Name&, const Name&)> b) {
    return [pure, b](const Name& z, const Name& value) { return ap(v(pure), {b(z, value)}); };
  };
  // Phantom roles win over the empty case option, as the second row shows. The folds give z or the
  // empty value in each row, whatever the roles or the option, because there is nothing to visit.
  const std::vector<TrivialRow> rows = {
      {"phantom bimap", U"V", false, B::BiFun::Bimap, coerce, R"(\f g value -> bimapConst (coerce value) f g value)"},
      {"phantom bimap, empty case asked", U"V", true, B::BiFun::Bimap, coerce,
       R"(\f g value -> bimapConst (coerce value) f g value)"},
      {"phantom bitraverse", U"V", false, B::BiFun::Bitraverse, pureOf(coerce),
       R"(\f g value -> bitraverseConst (pure (coerce value)) f g value)"},
      {"phantom bifoldr", U"V", false, B::BiFun::Bifoldr, zOf, R"(\f g z value -> bifoldrConst z f g z value)"},
      {"phantom bifoldMap", U"V", true, B::BiFun::BifoldMap, mempty,
       R"(\f g value -> bifoldMapConst mempty f g value)"},
      {"no constructors, bimap", U"W", false, B::BiFun::Bimap, forcing(U"bimap"),
       R"(\f g value -> bimapConst (seq value (error "Void bimap")) f g value)"},
      {"no constructors, bitraverse", U"W", false, B::BiFun::Bitraverse, pureOf(forcing(U"bitraverse")),
       R"(\f g value -> bitraverseConst (pure (seq value (error "Void bitraverse"))) f g value)"},
      {"empty case, bimap", U"W", true, B::BiFun::Bimap, empty, R"(\f g value -> bimapConst (case value of
                          {}) f g value)"},
      {"empty case, bitraverse", U"W", true, B::BiFun::Bitraverse, pureOf(empty),
       R"(\f g value -> bitraverseConst (pure (case value of
                                     {})) f g value)"},
      {"no constructors, bifoldr", U"W", false, B::BiFun::Bifoldr, zOf, R"(\f g z value -> bifoldrConst z f g z value)"},
      {"empty case, bifoldr", U"W", true, B::BiFun::Bifoldr, zOf, R"(\f g z value -> bifoldrConst z f g z value)"},
      {"empty case, bifoldMap", U"W", true, B::BiFun::BifoldMap, mempty,
       R"(\f g value -> bifoldMapConst mempty f g value)"},
  };
  for (const TrivialRow& row : rows) {
    SCOPED_TRACE(row.what);
    S::StandInHost h;
    h.addDeclaration(F::dataD(U"V", {F::tv(U"a"), F::tv(U"b")}, {}));
    h.addDeclaration(F::dataD(U"W", {F::tv(U"a"), F::tv(U"b")}, {}));
    // Without this, a type with no constructors would count as phantom like V, and the rows about
    // forcing and empty cases would not be reached.
    h.setRoles(nm(U"W"), {S::Role::RepresentationalR, S::Role::RepresentationalR});
    // Goes through the internal entry point because it takes the options along with the method,
    // which the rows vary.
    const Exp e = run(h, X::makeBiFunExpr(row.fun, B::Options{row.emptyCase}, nm(row.type)));
    Expect x{firstFresh(h, U"f")};
    const Name f = x.u(U"f", 0), g = x.u(U"g", 1), z = x.u(U"z", 2), value = x.u(U"value", 3);
    std::vector<Name> params{f, g};
    // The name z is drawn for each method but appears as a parameter only in the right fold, so
    // the offsets above stay the same for every row.
    if (row.fun == B::BiFun::Bifoldr) params.push_back(z);
    params.push_back(value);
    std::vector<Exp> args{row.body(z, value)};
    for (const Name& p : params) args.push_back(v(p));
    // Each method has its own constant function, which takes the body followed by that method's
    // parameters.
    const Name& constant = row.fun == B::BiFun::Bimap       ? I::bimapConstValName()
                           : row.fun == B::BiFun::Bifoldr   ? I::bifoldrConstValName()
                           : row.fun == B::BiFun::BifoldMap ? I::bifoldMapConstValName()
                                                            : I::bitraverseConstValName();
    EXPECT_EQ(e, lam(params, ap(v(constant), args)));
    EXPECT_EQ(printed(e), row.text);
    // Just the four lambda names: with no constructor to match, no further name may be asked for.
    EXPECT_EQ(freshBases(h), (std::vector<std::u32string>{U"f", U"g", U"z", U"value"}));
  }
}

TEST(QuilletDerive, APhantomLastParameterBesideAnotherIsNoShortcut) {
  S::StandInHost h;
  // Here b is not used but a is, so converting in place would skip f. The ordinary case has to be
  // generated.
  h.addDeclaration(F::dataD(U"Q", {F::tv(U"a"), F::tv(U"b")}, {F::normalC(U"MkQ", {F::var(U"a")})}));
  EXPECT_EQ(printed(run(h, B::makeBimap(nm(U"Q")))), R"(\f g value -> bimapConst (case value of
                          {MkQ _arg1 -> MkQ (f _arg1)}) f g value)");
  // A single traversed field is lifted with fmap; liftA2 needs at least two.
  EXPECT_EQ(printed(run(h, B::makeBitraverse(nm(U"Q")))), R"(\f g value -> bitraverseConst (case value of
                               {MkQ _arg1 -> fmap (\b1 -> MkQ b1) (f _arg1)}) f g value)");
}

TEST(QuilletDerive, ConstructorsWithoutFieldsAndWithUnmappedFields) {
  S::StandInHost h;
  declareBasics(h);
  // The four constructors cover no fields, one mapped field of two, no mapped field at all, and a
  // mapped position in the middle of a triple.
  h.addDeclaration(F::dataD(U"U", {F::tv(U"a"), F::tv(U"b")},
                            {F::normalC(U"U0", {}), F::normalC(U"U1", {F::con(U"Int"), F::var(U"b")}),
                             F::normalC(U"U2", {F::con(U"Int"), F::con(U"Int")}),
                             F::normalC(U"U3", {tuple({F::con(U"Int"), F::var(U"b"), F::con(U"Int")})})}));
  // Fields without a mapped variable are passed through directly, at the top level and inside the
  // triple alike.
  EXPECT_EQ(printed(run(h, B::makeBimap(nm(U"U")))), R"(\f g value -> bimapConst (case value of
                          {U0 -> U0;
                           U1 _arg1 _arg2 -> U1 _arg1 (g _arg2);
                           U2 _arg1 _arg2 -> U2 _arg1 _arg2;
                           U3 _arg1 -> U3 (case _arg1 of
                                           {(,,) _arg1
                                                 _arg2
                                                 _arg3 -> (,,) _arg1 (g _arg2) _arg3})}) f g value)");
  // A constructor with nothing to visit must return z itself, so that the accumulator survives.
  EXPECT_EQ(printed(run(h, B::makeBifoldr(nm(U"U")))), R"(\f g z value -> bifoldrConst (case value of
                              {U0 -> z;
                               U1 _arg1 _arg2 -> g _arg2 z;
                               U2 _arg1 _arg2 -> z;
                               U3 _arg1 -> (\_n1 n2 -> case _n1 of
                                                       {(,,) _arg1
                                                             _arg2
                                                             _arg3 -> g _arg2 n2}) _arg1 z}) f g z value)");
  // With nothing to visit the result is the empty value, and with a single field there is no
  // mappend around it.
  EXPECT_EQ(printed(run(h, B::makeBifoldMap(nm(U"U")))), R"(\f g value -> bifoldMapConst (case value of
                              {U0 -> mempty;
                               U1 _arg1 _arg2 -> g _arg2;
                               U2 _arg1 _arg2 -> mempty;
                               U3 _arg1 -> (\_n -> case _n of
                                                   {(,,) _arg1
                                                         _arg2
                                                         _arg3 -> g _arg2}) _arg1}) f g value)");
  // The number of traversed fields decides the form: none gives pure around the rebuilt
  // constructor, and one gives fmap with a lambda over that field alone. The numbering of the
  // lambda's variable follows the field, so U1 uses b2.
  EXPECT_EQ(printed(run(h, B::makeBitraverse(nm(U"U")))), R"(\f g value -> bitraverseConst (case value of
                               {U0 -> pure U0;
                                U1 _arg1 _arg2 -> fmap (\b2 -> U1 _arg1 b2) (g _arg2);
                                U2 _arg1 _arg2 -> pure (U2 _arg1 _arg2);
                                U3 _arg1 -> fmap (\b1 -> U3 b1) ((\_n -> case _n of
                                                                         {(,,) _arg1
                                                                               _arg2
                                                                               _arg3 -> fmap (\b2 -> (,,) _arg1 b2 _arg3) (g _arg2)}) _arg1)}) f g value)");
}

TEST(QuilletDerive, AnUnboxedTupleFieldIsMatchedWithItsOwnConstructor) {
  S::StandInHost h;
  declareBasics(h);
  // Only the second position of the tuple is Int. The first must be mapped, which forces the
  // deriver to open the tuple with a case.
  h.addDeclaration(F::dataD(U"UT", {F::tv(U"a"), F::tv(U"b")},
                            {F::normalC(U"MkUT", {F::app(S::UnboxedTupleT{2}, {F::var(U"b"), F::con(U"Int")})})}));
  // The two makers place that case differently: bimap puts it directly under the constructor, the
  // fold inside a lambda applied to the field.
  for (auto make : {B::makeBimap, B::makeBifoldMap}) {
    const Exp e = run(h, make(nm(U"UT")));
    // The field's own case is the first case below the constructor's alternative.
    std::vector<const Exp*> todo{&onlyAlternative(e).body.as<S::NormalB>()->exp};
    std::optional<Name> matched;
    // A stack stands in for recursion, and the search ends at the first case found. Lambdas and
    // applications are followed because either may enclose the case.
    while (!todo.empty() && !matched) {
      const Exp* cur = todo.back();
      todo.pop_back();
      if (const auto* c = cur->as<S::CaseE>()) matched = c->matches.at(0).pat.as<S::ConP>()->con;
      // The function is pushed last and so looked at first. In the fold this leads into the lambda
      // before the variable it is applied to.
      if (const auto* a = cur->as<S::AppE>()) todo.insert(todo.end(), {&a->arg, &a->fun});
      if (const auto* l = cur->as<S::LamE>()) todo.push_back(&l->body);
    }
    // An ordinary tuple constructor here would be a different name, and the pattern would not fit
    // the field's type.
    EXPECT_EQ(matched, S::unboxedTupleDataName(2));
  }
}

// ---- refusals ----

/// Declarations the refusals use: T3 of three parameters, the bad types.
void declareRefused(S::StandInHost& h) {
  declareBasics(h);
  // With three parameters, the first argument lies outside the last two. The rows about misplaced
  // variables depend on that.
  h.addDeclaration(F::dataD(U"T3", {F::tv(U"x"), F::tv(U"y"), F::tv(U"z")}, {F::normalC(U"MkT3", {})}));
  h.addDeclaration(F::dataD(U"Show", {F::tv(U"s")}, {}));
  h.addDeclaration(F::dataD(U"One", {F::tv(U"a")}, {F::normalC(U"MkOne", {F::var(U"a")})}));
  // One of the last two parameters, f, is not of plain kind, so dropping both cannot leave a type
  // that fits the class.
  h.addDeclaration(F::dataD(U"H", {F::tv(U"a"), F::ktv(U"f", F::starKind(1)), F::tv(U"b")},
                            {F::normalC(U"MkH", {F::var(U"b")})}));
  // The context constrains b, one of the two parameters an instance would have to leave open.
  h.addDeclaration(F::dataD(U"DC", {F::tv(U"a"), F::tv(U"b")}, {F::normalC(U"MkDC", {F::var(U"a"), F::var(U"b")})},
                            std::nullopt, {F::app(F::con(U"Show"), {F::var(U"b")})}));
  h.addDeclaration(F::dataFamilyD(U"Fam", {F::tv(U"x"), F::tv(U"y"), F::tv(U"z")}));
  // The last two arguments are the same variable, so the instance cannot be written with both of
  // them removed.
  h.addDeclaration(F::dataInstD(F::app(F::con(U"Fam"), {F::con(U"Int"), F::var(U"a"), F::var(U"a")}),
                                {F::normalC(U"FamK", {F::var(U"a")})}));
  // The variable b sits in the first argument of T3, where no mapping function can reach it.
  h.addDeclaration(F::dataD(U"M", {F::tv(U"a"), F::tv(U"b")},
                            {F::normalC(U"MkM", {F::app(F::con(U"T3"), {F::var(U"b"), F::con(U"Int"), F::con(U"Int")})})}));
  // The two function types differ in where b stands: in Fn it is the result, in Co it is the
  // argument. Only bimap tells them apart, since folds refuse any function field.
  h.addDeclaration(F::dataD(U"Fn", {F::tv(U"a"), F::tv(U"b")}, {F::normalC(U"MkFn", {F::arrow(F::con(U"Int"), F::var(U"b"))})}));
  h.addDeclaration(F::dataD(U"Co", {F::tv(U"a"), F::tv(U"b")}, {F::normalC(U"MkCo", {F::arrow(F::var(U"b"), F::con(U"Int"))})}));
  h.addDeclaration(F::dataD(
      U"Ex", {F::tv(U"a"), F::tv(U"b")},
      {F::forallC({}, {F::app(F::con(U"Show"), {F::var(U"b")})}, F::normalC(U"MkEx", {F::var(U"b")}))}));
  // The leftmost failing field decides under the folds; the bimap fields fail as they are rebuilt.
  const Type misplaced = F::app(F::con(U"T3"), {F::var(U"b"), F::con(U"Int"), F::con(U"Int")});
  // L1 has the misplaced variable first and the function second, and L2 has them reversed. The
  // message therefore shows which field was looked at first.
  h.addDeclaration(F::dataD(U"L1", {F::tv(U"a"), F::tv(U"b")},
                            {F::normalC(U"MkL1", {misplaced, F::arrow(F::con(U"Int"), F::var(U"b"))})}));
  h.addDeclaration(F::dataD(U"L2", {F::tv(U"a"), F::tv(U"b")},
                            {F::normalC(U"MkL2", {F::arrow(F::var(U"b"), F::con(U"Int")), misplaced})}));
}

struct RefusalRow {
  const char* what;
  // A function rather than a ready computation, so each row builds its request when the loop
  // reaches it.
  std::function<S::Q<platform::Unit>()> run;
  // Compared in full, including the quotation marks, line breaks and tabs.
  std::u32string text;
};

template <class A>
std::function<S::Q<platform::Unit>()> ignoring(std::function<S::Q<A>()> q) {
  // Runs the computation for its effects and drops the result. That gives expression makers and
  // instance derivers one type, so they can share a table.
  return [q] { return S::then(q(), S::pure(platform::unit)); };
}
// The name is kept as a pointer, so it must outlive the returned function; the tests pass string
// literals, which do.
std::function<S::Q<platform::Unit>()> expr(S::Q<Exp> (*make)(Name), const char32_t* name) {
  return ignoring<Exp>([make, name] { return make(nm(name)); });
}
std::function<S::Q<platform::Unit>()> decs(S::Q<std::vector<S::Dec>> (*make)(Name), const char32_t* name) {
  return ignoring<std::vector<S::Dec>>([make, name] { return make(nm(name)); });
}

TEST(QuilletDerive, RefusalsReachTheReportLogWithTheirTexts) {
  const std::u32string kindBifunctor =
      U"Cannot derive well-kinded instance of form \u2018Bifunctor (One ...)\u2018\n\tClass Bifunctor expects an "
      U"argument of kind * -> * -> *";
  const std::u32string misplaced =
      U"Constructor \u2018MkM\u2018 must only use its last two type variable(s) within the last two argument(s) of a "
      U"data type";
  const std::u32string notPolymorphic =
      U"Constructor \u2018MkEx\u2018 must be truly polymorphic in the last argument(s) of the data type";
  // Names may be those of a type or of one of its constructors, as in the rows using Fn and MkFn.
  // The derived forms report under the class they rest on, so bisequence complains about
  // Bitraversable.
  const std::vector<RefusalRow> rows = {
      {"one parameter, instance", decs(B::deriveBifunctor, U"One"), kindBifunctor},
      {"one parameter, expression", expr(B::makeBimap, U"One"), kindBifunctor},
      {"one parameter, fold", expr(B::makeBifoldMap, U"One"),
       U"Cannot derive well-kinded instance of form \u2018Bifoldable (One ...)\u2018\n\tClass Bifoldable expects an "
       U"argument of kind * -> * -> *"},
      {"one parameter, derived form", expr(B::makeBisequence, U"One"),
       U"Cannot derive well-kinded instance of form \u2018Bitraversable (One ...)\u2018\n\tClass Bitraversable "
       U"expects an argument of kind * -> * -> *"},
      {"dropped argument of kind * -> *", decs(B::deriveBifunctor, U"H"),
       U"Cannot derive well-kinded instance of form \u2018Bifunctor (H ...)\u2018\n\tClass Bifunctor expects an "
       U"argument of kind * -> * -> *"},
      {"datatype context", decs(B::deriveBifoldable, U"DC"),
       // The instance type as the printer writes it: its class qualified.
       U"Can't make a derived instance of \u2018Data.Bifoldable.Bifoldable DC\u2018:\n\tData type \u2018DC\u2018 must not have a class "
       U"context involving the last type argument(s)"},
      {"family instance, equal last arguments", expr(B::makeBimap, U"FamK"),
       U"Cannot eta-reduce to an instance of form \n\tinstance (...) => Data.Bifunctor.Bifunctor (Fam Int)"},
      {"misplaced, bimap", expr(B::makeBimap, U"M"), misplaced},
      {"misplaced, bifoldr", expr(B::makeBifoldr, U"M"), misplaced},
      {"misplaced, bifoldMap", expr(B::makeBifoldMap, U"M"), misplaced},
      {"misplaced, bitraverse", decs(B::deriveBitraversable, U"M"), misplaced},
      {"function field, bifoldMap", expr(B::makeBifoldMap, U"MkFn"),
       U"Constructor \u2018MkFn\u2018 must not contain function types"},
      {"function field, bitraverse", expr(B::makeBitraverse, U"Fn"),
       U"Constructor \u2018MkFn\u2018 must not contain function types"},
      {"contravariant, bimap", expr(B::makeBimap, U"Co"),
       U"Constructor \u2018MkCo\u2018 must not use the last type variable(s) in a function argument"},
      {"contravariant under a fold is a function field", expr(B::makeBifoldr, U"Co"),
       U"Constructor \u2018MkCo\u2018 must not contain function types"},
      {"leftmost field decides a fold", expr(B::makeBifoldMap, U"L1"),
       U"Constructor \u2018MkL1\u2018 must only use its last two type variable(s) within the last two argument(s) of a "
       U"data type"},
      {"leftmost field decides a fold, function first", expr(B::makeBitraverse, U"L2"),
       U"Constructor \u2018MkL2\u2018 must not contain function types"},
      {"bimap rebuilds left to right", expr(B::makeBimap, U"L2"),
       U"Constructor \u2018MkL2\u2018 must not use the last type variable(s) in a function argument"},
      {"existential context, bifunctor", decs(B::deriveBifunctor, U"Ex"), notPolymorphic},
      {"existential context, bitraversable", decs(B::deriveBitraversable, U"Ex"), notPolymorphic},
      {"existential context, bimap", expr(B::makeBimap, U"Ex"), notPolymorphic},
      {"existential context, bitraverse", expr(B::makeBitraverse, U"Ex"), notPolymorphic},
      {"existential context, bimapM", expr(B::makeBimapM, U"Ex"), notPolymorphic},
      {"existential context, bisequenceA", expr(B::makeBisequenceA, U"Ex"), notPolymorphic},
      {"existential context, bisequence", expr(B::makeBisequence, U"Ex"), notPolymorphic},
  };
  for (const RefusalRow& row : rows) {
    SCOPED_TRACE(row.what);
    // A new host for each row, so that the last report can only come from that row.
    S::StandInHost h;
    declareRefused(h);
    EXPECT_EQ(F::failureReport(h, row.run()), row.text);
    // Stops this test before the next line reads the last report, which would not exist in an
    // empty log.
    ASSERT_FALSE(h.reports().empty());
    EXPECT_TRUE(h.reports().back().first);  // reported as an error
  }
}

// A fold only reads the fields and never rebuilds the constructor, so a constraint on b does not
// get in its way. The same type is refused above for bimap and the traversals.
TEST(QuilletDerive, ExistentialContextsDoNotStopTheFolds) {
  S::StandInHost h;
  declareRefused(h);
  EXPECT_EQ(run(h, B::deriveBifoldable(nm(U"Ex"))).size(), 1u);
  for (auto make : {B::makeBifoldr, B::makeBifoldMap, B::makeBifold, B::makeBifoldl}) EXPECT_NO_THROW(run(h, make(nm(U"Ex"))));
  // A function field is allowed under bimap when b is its result: the new function calls the old
  // one and passes what it returns to g. The Int argument needs no mapping.
  EXPECT_EQ(printed(run(h, B::makeBimap(nm(U"Fn")))), R"(\f g value -> bimapConst (case value of
                          {MkFn _arg1 -> MkFn (\_n -> g (_arg1 _n))}) f g value)");
}

TEST(QuilletDerive, TypeDataIsRefusedAfterTheKindChecks) {
  S::StandInHost h;
  // Calls the step that builds the instance head directly, so the declaration variant can be given
  // by hand without a declaration of that kind in the host.
  const auto head = [](std::vector<Type> ts) {
    return X::makeInstanceHead(B::BiClass::Bifunctor, nm(U"TD"), {}, std::move(ts),
                               Language::Haskell::Quillet::Datatype::DatatypeVariant::TypeData);
  };
  // Two plain parameters pass the kind check, so the refusal is about the kind of declaration.
  EXPECT_EQ(F::failureReport(h, head({F::var(U"a"), F::var(U"b")})),
            U"Cannot derive instance for \u2018TD\u2018, which is a \u2018type data\u2018 declaration");
  // With one parameter the kind check fails first, although the declaration would be refused
  // anyway. This fixes the order of the two checks.
  EXPECT_EQ(F::failureReport(h, head({F::var(U"b")})),
            U"Cannot derive well-kinded instance of form \u2018Bifunctor (TD ...)\u2018\n\tClass Bifunctor expects an "
            U"argument of kind * -> * -> *");
}

TEST(QuilletDerive, InstanceHeadsOfRemainingParameters) {
  S::StandInHost h;
  declareBasics(h);
  // data R f g c a b = R (f a) (g a b) c b, with f :: * -> *, g :: * -> * -> *, c :: *
  h.addDeclaration(F::dataD(
      U"R", {F::ktv(U"f", F::starKind(1)), F::ktv(U"g", F::starKind(2)), F::tv(U"c"), F::tv(U"a"), F::tv(U"b")},
      {F::normalC(U"MkR", {F::app(F::var(U"f"), {F::var(U"a")}), F::app(F::var(U"g"), {F::var(U"a"), F::var(U"b")}),
                           F::var(U"c"), F::var(U"b")})}));
  // The first two fields apply the type's own parameters, so the instance can only work if those
  // parameters are themselves traversable.
  const std::vector<S::Dec> ds = run(h, B::deriveBitraversable(nm(U"R")));
  const auto* inst = ds.at(0).as<S::InstanceD>();
  ASSERT_NE(inst, nullptr);
  // The constraint follows the parameter's kind: one argument asks for Traversable and two for
  // Bitraversable. The plain parameter c gets none.
  EXPECT_EQ(inst->context, (std::vector<Type>{I::applyClass(I::traversableTypeName(), nm(U"f")),
                                              I::applyClass(I::bitraversableTypeName(), nm(U"g"))}));
  // The head keeps the first three parameters and leaves out a and b, which the class supplies.
  EXPECT_EQ(inst->head, Type(S::AppT{S::ConT{I::bitraversableTypeName()},
                                     F::app(F::con(U"R"), {F::var(U"f"), F::var(U"g"), F::var(U"c")})}));
  // In the printed text, f and g name both type parameters and functions. The third field is
  // unmapped, so the rebuilding lambda goes from b2 to b4 and uses _arg3 directly.
  EXPECT_EQ(printed(ds), R"(instance (Traversable f, Bitraversable g) => Bitraversable (R f
                                                              g
                                                              c)
    where {bitraverse = \f g value -> bitraverseConst (case value of
                                                       {MkR _arg1
                                                            _arg2
                                                            _arg3
                                                            _arg4 -> liftA2 (\b1 b2 b4 -> MkR b1 b2 _arg3 b4) (traverse f _arg1) (bitraverse f g _arg2) <*> g _arg4}) f g value})");
}

TEST(QuilletDerive, AFamilyInstanceKeepsItsSignaturesWithKindVariablesMadeStar) {
  // data instance DF (f :: k -> *) (a :: j) b = DFK (f a) b
  S::StandInHost h;
  declareBasics(h);
  h.addDeclaration(F::dataFamilyD(U"DF", {F::tv(U"x"), F::tv(U"y"), F::tv(U"z")}));
  // The kind of f mentions a kind variable k, which must not survive into the instance head.
  const Type f = S::SigT{F::var(U"f"), F::arrow(F::var(U"k"), S::StarT{})};
  // The second argument carries a signature too, with kind variable j. It is one of the two
  // arguments dropped, and the signature must not keep it from being recognised as a variable.
  h.addDeclaration(F::dataInstD(F::app(F::con(U"DF"), {f, S::SigT{F::var(U"a"), F::var(U"j")}, F::var(U"b")}),
                                {F::normalC(U"DFK", {F::app(F::var(U"f"), {F::var(U"a")}), F::var(U"b")})}));
  h.setRoles(nm(U"DF"), {S::Role::NominalR, S::Role::NominalR, S::Role::NominalR});
  // The deriver is given the constructor's name, which identifies the instance among those of the
  // family.
  const std::vector<S::Dec> ds = run(h, B::deriveBifunctor(nm(U"DFK")));
  const auto* inst = ds.at(0).as<S::InstanceD>();
  ASSERT_NE(inst, nullptr);
  // Once k has become the star kind, f takes one plain argument, so it can be asked to be a
  // Functor.
  EXPECT_EQ(inst->context, std::vector<Type>{I::applyClass(I::functorTypeName(), nm(U"f"))});
  // The signature on f stays in the head with its kind now written as * -> *. The two last
  // arguments are gone.
  EXPECT_EQ(inst->head, Type(S::AppT{S::ConT{I::bifunctorTypeName()},
                                     S::AppT{F::con(U"DF"), S::SigT{F::var(U"f"), F::starKind(1)}}}));
  EXPECT_EQ(printed(ds), R"(instance Functor f => Bifunctor (DF (f :: * -> *))
    where {bimap = \f g value -> bimapConst (case value of
                                             {DFK _arg1
                                                  _arg2 -> DFK (fmap f _arg1) (g _arg2)}) f g value})");
}

TEST(QuilletDerive, ASynonymInTheLastPositionsOfAFamilyInstanceIsMapped) {
  // data instance G Int a (Id b) = GK a b: the head is checked on the expanded
  // types, and the variable map is keyed on them too.
  S::StandInHost h;
  declareBasics(h);
  // The synonym stands for its own argument, so Id b is just b once expanded.
  h.addDeclaration(F::tySynD(U"Id", {F::tv(U"x")}, F::var(U"x")));
  h.addDeclaration(F::dataFamilyD(U"G", {F::tv(U"x"), F::tv(U"y"), F::tv(U"z")}));
  h.addDeclaration(F::dataInstD(F::app(F::con(U"G"), {F::con(U"Int"), F::var(U"a"), F::app(F::con(U"Id"), {F::var(U"b")})}),
                                {F::normalC(U"GK", {F::var(U"a"), F::var(U"b")})}));
  h.setRoles(nm(U"G"), {S::Role::NominalR, S::Role::NominalR, S::Role::NominalR});
  // The record keeps the instance types as written.
  const auto info = S::runQ(h, Language::Haskell::Quillet::Datatype::reifyDatatype(nm(U"GK")));
  // Makes sure the case is a real one: the last type is still the synonym applied to b, not a bare
  // variable. Code that used the types as recorded would not find b.
  ASSERT_EQ(info.datatypeInstTypes.size(), 3u);
  EXPECT_FALSE(I::isTyVar(info.datatypeInstTypes.back()));
  // The second field goes through g, so b was found behind the synonym. The Int stays in the head
  // as the remaining argument.
  EXPECT_EQ(printed(run(h, B::deriveBifunctor(nm(U"GK")))), R"(instance Bifunctor (G Int)
    where {bimap = \f g value -> bimapConst (case value of
                                             {GK _arg1 _arg2 -> GK (f _arg1) (g _arg2)}) f g value})");
  // The expression makers must resolve the synonym as well, not only the instance deriver.
  EXPECT_EQ(printed(run(h, B::makeBifoldMap(nm(U"GK")))), R"(\f g value -> bifoldMapConst (case value of
                              {GK _arg1 _arg2 -> mappend (f _arg1) (g _arg2)}) f g value)");
}

// ---- internal impossibilities ----

TEST(QuilletDerive, InternalErrorsCarryTheirCallSites) {
  S::StandInHost h;
  declareP(h);
  const Language::Haskell::Quillet::Datatype::DatatypeInfo info =
      S::runQ(h, Language::Haskell::Quillet::Datatype::reifyDatatype(typeP()));
  try {
    // The first of the two last types is Int instead of a variable. The public entry points check
    // the types before this step, so the error is reached by calling it directly.
    S::runQ(h, X::makeBiFunForCons(B::BiFun::Bimap, B::defaultOptions(), typeP(), {F::con(U"Int"), F::var(U"b")},
                                   info.datatypeCons));
    ADD_FAILURE() << "no error";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "Not a type variable!");
    ASSERT_TRUE(e.callSite().has_value());
    // The whole call site is compared, positions included, so these values are part of what
    // callers see and must not follow changes in the layout of the C++ source.
    EXPECT_EQ(*e.callSite(), (platform::CallSite{"error", I::packageId(), "Data.Bifunctor.Quillet.Internal",
                                                 "src/Data/Bifunctor/Quillet/Internal", 216, 25, 216, 30}));
  }
  // Not needed before the constructors are looked at: the phantom and empty bodies build without it.
  h.addDeclaration(F::dataD(U"V", {F::tv(U"a"), F::tv(U"b")}, {}));
  // The same kind of bad types, but with an empty constructor list. The error must not appear,
  // since no field is ever looked up.
  EXPECT_NO_THROW(S::runQ(h, X::makeBiFunForCons(B::BiFun::Bimap, B::defaultOptions(), nm(U"V"),
                                                 {F::con(U"Int"), F::con(U"Int")}, {})));
  // Both values must be refused, and the message ends with the number that was passed.
  for (std::int64_t n : {0, 3}) {
    try {
      X::mapFunctionName(n);
      ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), "Unsupported arity: " + std::to_string(n));
      ASSERT_TRUE(e.callSite().has_value());
      EXPECT_EQ(*e.callSite(), (platform::CallSite{"error", I::packageId(), "Data.Bifunctor.Quillet",
                                                   "src/Data/Bifunctor/Quillet", 1009, 14, 1009, 19}));
    }
  }
}

TEST(QuilletDerive, TheMapSizeGuardsADirectCall) {
  // Both last instance types the same variable: one map entry, so bimap refuses each constructor.
  S::StandInHost h;
  declareP(h);
  const auto info = S::runQ(h, Language::Haskell::Quillet::Datatype::reifyDatatype(typeP()));
  // The public makers turn down equal last arguments earlier, as the FamK row shows, so this guard
  // is seen only when the step is called directly. The text is the one used for constrained
  // constructors.
  EXPECT_EQ(F::failureReport(h, X::makeBiFunForCons(B::BiFun::Bimap, B::defaultOptions(), typeP(),
                                                    {F::var(U"a"), F::var(U"a")}, info.datatypeCons)),
            U"Constructor \u2018P\u2018 must be truly polymorphic in the last argument(s) of the data type");
}

// ---- options ----

TEST(QuilletDerive, OptionsShowAndReadBack) {
  using B::Options;
  // The field's value is written in the reader's form, with a capital letter, rather than as a C++
  // boolean.
  EXPECT_EQ(platform::show(B::defaultOptions()), "Options {emptyCaseBehavior = False}");
  std::string out;
  // Printing adds parentheses from precedence 11 upwards, and 10 is the last level without them.
  platform::showsPrec(out, 11, Options{true});
  EXPECT_EQ(out, "(Options {emptyCaseBehavior = True})");
  out.clear();
  platform::showsPrec(out, 10, Options{false});
  EXPECT_EQ(out, "Options {emptyCaseBehavior = False}");
  out.clear();
  // Elements are separated by a comma with no space, and none of them gets parentheses inside the
  // list.
  platform::showList(out, std::vector<Options>{Options{false}, Options{true}});
  EXPECT_EQ(out, "[Options {emptyCaseBehavior = False},Options {emptyCaseBehavior = True}]");
  EXPECT_EQ(platform::read<Options>(std::string_view("Options {emptyCaseBehavior = False}")), B::defaultOptions());
  // Spaces are allowed around every token, and both the record and its field value may stand in
  // parentheses.
  EXPECT_EQ(platform::read<Options>(std::string_view(" ( Options { emptyCaseBehavior = ( True ) } ) ")), Options{true});
  EXPECT_EQ(platform::read<Options>(std::string_view("((Options {emptyCaseBehavior=True}))")), Options{true});
  // Counts the parses that use up the text apart from trailing spaces. A result of 1 shows that
  // the text is accepted and also that it is not ambiguous.
  auto complete = [](int d, std::u32string_view text) {
    int n = 0;
    for (const auto& [o, rest] : platform::readsPrec<Options>(d, text))
      if (rest.find_first_not_of(U' ') == std::u32string_view::npos) ++n;
    return n;
  };
  // Reading is more lenient than printing: record syntax is accepted bare at 11, where the printer
  // would add parentheses. From 12 on they are required.
  EXPECT_EQ(complete(11, U"Options {emptyCaseBehavior = True}"), 1);
  EXPECT_EQ(complete(12, U"Options {emptyCaseBehavior = True}"), 0);
  EXPECT_EQ(complete(12, U"(Options {emptyCaseBehavior = True})"), 1);
  // The field must hold one of the two truth values by name, so a number gives no parse, and
  // readMaybe reports that as an absent result.
  EXPECT_EQ(platform::readMaybe<Options>(std::string_view("Options {emptyCaseBehavior = 1}")), std::nullopt);
  EXPECT_EQ(platform::read<std::vector<Options>>(std::string_view("[Options {emptyCaseBehavior = True}]")),
            std::vector<Options>{Options{true}});
  // The order follows the field, with False before True.
  EXPECT_LT(Options{false}, Options{true});
  EXPECT_NE(Options{false}, Options{true});
}

// ---- generated code over random declarations ----

/// Checks that an expression binds only fresh names, each once, and uses
/// only its binders in scope, the type's constructors, tuple constructors
/// and the quoted global names.
struct ScopeCheck {
  // Constructors of the type under test; tuple constructors are recognised separately by their
  // origin.
  std::set<Name> constructors;
  std::set<Name> globals;
  // Collects binders over the whole expression and never shrinks, unlike the scopes passed along
  // the walk. This is what catches a name bound in two separate branches.
  std::set<Name> bound;
  // Findings are gathered instead of raised, so one failing expression shows everything wrong with
  // it.
  std::vector<std::string> problems;

  ScopeCheck(const std::vector<Name>& cons) : constructors(cons.begin(), cons.end()) {
    // The global names generated code may refer to. A helper newly used by the deriver has to be
    // added here, or the random test reports it as an unknown name.
    for (const Name& n :
         {I::functorTypeName(), I::foldableTypeName(), I::traversableTypeName(), I::bifunctorTypeName(),
          I::bifoldableTypeName(), I::bitraversableTypeName(), I::wrapMonadDataName(), I::dualDataName(),
          I::endoDataName(), I::fmapValName(), I::foldrValName(), I::foldMapValName(), I::traverseValName(),
          I::bimapValName(), I::bifoldrValName(), I::bifoldMapValName(), I::bitraverseValName(), I::pureValName(),
          I::apValName(), I::liftA2ValName(), I::mappendValName(), I::memptyValName(), I::composeValName(),
          I::flipValName(), I::idValName(), I::errorValName(), I::coerceValName(), I::seqValName(),
          I::unwrapMonadValName(), I::appEndoValName(), I::getDualValName(), I::bimapConstValName(),
          I::bifoldrConstValName(), I::bifoldMapConstValName(), I::bitraverseConstValName()})
      globals.insert(n);
  }
  void problem(const std::string& what, const Name& n) { problems.push_back(what + " " + platform::toUtf8(S::showName(n))); }
  bool isTupleCon(const Name& n) const {
    // Goes by package and module rather than by arity, so pairs and triples are both accepted. A
    // name with no package or module does not match.
    return S::namePackage(n) == std::u32string(U"Tolvane-prim") && S::nameModule(n) == std::u32string(U"Tolvane.Tuple");
  }
  // Records both problems independently: a name can be stale and also bound twice. It enters the
  // scope either way, so one bad binder does not cause a second complaint at each use.
  void bind(const Name& n, std::set<Name>& scope) {
    if (!n.flavour.as<S::NameU>()) problem("binds a name not fresh:", n);
    if (!bound.insert(n).second) problem("binds twice:", n);
    scope.insert(n);
  }
  void pat(const S::Pat& p, std::set<Name>& scope) {
    if (const auto* v = p.as<S::VarP>()) return bind(v->name, scope);
    if (const auto* c = p.as<S::ConP>()) {
      // The nested patterns are still walked after an unknown constructor, so their variables are
      // in scope for the body.
      if (!constructors.count(c->con) && !isTupleCon(c->con)) problem("matches an unknown constructor", c->con);
      for (const S::Pat& q : c->pats) pat(q, scope);
      return;
    }
    problems.push_back("unexpected pattern");
  }
  void exp(const Exp& e, const std::set<Name>& scope) {
    if (const auto* v = e.as<S::VarE>()) {
      // A variable is fine if it is bound around this point or is one of the known globals. A
      // binder from a neighbouring branch is in neither set and is reported.
      if (!scope.count(v->name) && !globals.count(v->name)) problem("uses", v->name);
    } else if (const auto* c = e.as<S::ConE>()) {
      if (!constructors.count(c->name) && !isTupleCon(c->name) && !globals.count(c->name)) problem("builds", c->name);
    } else if (const auto* a = e.as<S::AppE>()) {
      exp(a->fun, scope);
      exp(a->arg, scope);
    } else if (const auto* i = e.as<S::InfixE>()) {
      if (i->left) exp(*i->left, scope);
      exp(i->op, scope);
      if (i->right) exp(*i->right, scope);
    } else if (const auto* l = e.as<S::LamE>()) {
      // The lambda works on a copy, so its parameters disappear again when the walk returns to the
      // surrounding expression.
      std::set<Name> inner = scope;
      for (const S::Pat& p : l->pats) pat(p, inner);
      exp(l->body, inner);
    } else if (const auto* k = e.as<S::CaseE>()) {
      exp(k->scrutinee, scope);
      for (const S::Match& m : k->matches) {
        // Each alternative gets its own copy of the outer scope, so the variables of one pattern
        // are not visible in the next.
        std::set<Name> inner = scope;
        pat(m.pat, inner);
        // Relies on alternatives having a plain body without guards, which is the form the trees
        // compared above have.
        exp(m.body.as<S::NormalB>()->exp, inner);
      }
    } else if (!e.as<S::LitE>()) {
      problems.push_back("unexpected expression");
    }
  }
};

// Produces random field types from one generator. The sequence depends on the seed and on the
// order of the calls, so adding a choice changes all later declarations.
struct FieldGrammar {
  std::mt19937 rng;
  // Gives a number from 0 to n - 1; n must be at least 1.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  Type field(int depth) {
    const int leaves = 4;
    // At depth 0 only the four leaves can be chosen, which ends the recursion. Above that there
    // are eleven choices, so a leaf still comes up in four cases out of eleven on average.
    const int choice = depth <= 0 ? pick(leaves) : pick(leaves + 7);
    switch (choice) {
      case 0: return F::con(U"Int");
      case 1: return F::var(U"a");
      case 2: return F::var(U"b");
      // A parameter that is not among the last two, so it has to be carried through unmapped like
      // Int.
      case 3: return F::var(U"c");
      case 4: return F::app(F::con(U"Maybe"), {field(depth - 1)});
      case 5: return F::app(F::con(U"Either"), {field(depth - 1), field(depth - 1)});
      case 6: return tuple({field(depth - 1), field(depth - 1)});
      case 7: return tuple({field(depth - 1), field(depth - 1), field(depth - 1)});
      // Function types make both outcomes possible: under bimap they may be mapped or refused,
      // depending on where a and b fall.
      case 8: return F::arrow(field(depth - 1), field(depth - 1));
      // The first argument of T3 is out of reach for the mapping, so a or b there leads to a
      // refusal, while in the third it is allowed.
      case 9: return F::app(F::con(U"T3"), {field(depth - 1), F::con(U"Int"), field(depth - 1)});
      // A synonym for Maybe, so the deriver has to expand it before it can choose a mapping.
      default: return F::app(F::con(U"Syn"), {field(depth - 1)});
    }
  }
};

TEST(QuilletDerive, RandomDeclarationsBindOnlyFreshNames) {
  // The fixed seed makes a run repeatable with the same standard library. The standard fixes the
  // engine's output but not the distribution's, so another library may draw other declarations.
  FieldGrammar gen{std::mt19937(77)};
  // The only reasons a random field may be refused. Matching a part of the text is enough, since
  // the constructor's name varies.
  const std::set<std::u32string> fieldTexts = {U"must only use its last two type variable(s)", U"must not contain function types",
                                               U"must not use the last type variable(s) in a function argument"};
  int succeeded = 0, refused = 0;
  for (int round = 0; round < 60; ++round) {
    std::vector<S::Con> cons;
    std::vector<Name> conNames;
    // One to three constructors, each with no fields up to three, so empty constructors are
    // covered as well.
    const int nCons = 1 + gen.pick(3);
    for (int k = 0; k < nCons; ++k) {
      std::vector<Type> fields;
      const int nFields = gen.pick(4);
      for (int i = 0; i < nFields; ++i) fields.push_back(gen.field(3));
      const std::u32string name = U"C" + std::u32string(1, U'0' + k);
      conNames.push_back(nm(name));
      cons.push_back(F::normalC(name, fields));
    }
    // Each declaration goes through seven makers, which makes 420 runs over the 60 rounds.
    for (auto make : {B::makeBimap, B::makeBifoldr, B::makeBifoldMap, B::makeBitraverse, B::makeBifoldl,
                      B::makeBimapM, B::makeBisequenceA}) {
      // A new host for every run keeps the reports and the declaration of RT apart from those of
      // other runs.
      S::StandInHost h;
      declareRefused(h);
      h.addDeclaration(F::tySynD(U"Syn", {F::tv(U"x")}, F::app(F::con(U"Maybe"), {F::var(U"x")})));
      // The parameter c stands before a and b, so it stays in the instance type and is not mapped.
      h.addDeclaration(F::dataD(U"RT", {F::tv(U"c"), F::tv(U"a"), F::tv(U"b")}, cons));
      try {
        // Calls the host directly because a refusal is a valid outcome here, and the helper above
        // would count it as a test failure.
        const Exp e = S::runQ(h, make(nm(U"RT")));
        ScopeCheck check(conNames);
        // Starts with an empty scope: a finished expression may not refer to any local name it
        // does not bind itself.
        check.exp(e, {});
        EXPECT_EQ(check.problems, std::vector<std::string>{}) << printed(e);
        ++succeeded;
      } catch (const S::UserError&) {
        // A refusal leaves its message in the log before the exception arrives, so the last entry
        // belongs to this run.
        const std::u32string& text = h.reports().back().second;
        bool known = false;
        for (const std::u32string& t : fieldTexts) known = known || text.find(t) != std::u32string::npos;
        EXPECT_TRUE(known) << platform::toUtf8(text);
        ++refused;
      }
    }
  }
  // Guards against a test that passes without testing much. If nearly every declaration were
  // refused, or hardly any, one of these two limits would fail.
  EXPECT_GT(succeeded, 100);
  EXPECT_GT(refused, 20);
}

// ---- deep field types ----

TEST(QuilletDerive, DeepFieldTypes) {
  // On a 256 KiB stack, where a walk recursing once per level would fail:
  // the fold, the case records' results, running them, and freeing them.
  suite_test::onSmallStack([] {
    const int depth = 10000;
    Type t = F::var(U"b");
    // Wraps b in Maybe ten thousand times. The loop replaces the type with a version that holds
    // the previous one, so the nesting grows by one level per pass.
    for (int i = 0; i < depth; ++i) t = F::app(F::con(U"Maybe"), {t});
    S::StandInHost h;
    declareBasics(h);
    // The second field uses a, so both argument types occur and the deep field sits beside an
    // ordinary one.
    h.addDeclaration(F::dataD(U"D", {F::tv(U"a"), F::tv(U"b")}, {F::normalC(U"MkD", {t, F::var(U"a")})}));
    for (auto make : {B::makeBimap, B::makeBifoldr, B::makeBifoldMap, B::makeBitraverse}) {
      const Exp e = S::runQ(h, make(nm(U"D")));
      // The nodes of the result, counted without recursion.
      int nodes = 0;
      // Holds pointers into the expression, which stay valid because it is not changed while they
      // are in use.
      std::vector<const Exp*> todo{&e};
      while (!todo.empty()) {
        const Exp* cur = todo.back();
        todo.pop_back();
        ++nodes;
        // Each form pushes its direct parts and a leaf pushes nothing. The list grows on the heap,
        // so the depth of the tree does not matter for the stack.
        if (const auto* a = cur->as<S::AppE>()) {
          todo.push_back(&a->fun);
          todo.push_back(&a->arg);
        } else if (const auto* l = cur->as<S::LamE>()) {
          todo.push_back(&l->body);
        } else if (const auto* c = cur->as<S::CaseE>()) {
          todo.push_back(&c->scrutinee);
          // Only the bodies of the alternatives are followed; patterns are not counted.
          for (const S::Match& m : c->matches) todo.push_back(&m.body.as<S::NormalB>()->exp);
        } else if (const auto* i = cur->as<S::InfixE>()) {
          todo.push_back(&i->op);
          if (i->left) todo.push_back(&*i->left);
          if (i->right) todo.push_back(&*i->right);
        }
      }
      // Every Maybe level adds at least an application and the name of the mapping function, so
      // 10000 levels need 20000 nodes or more. A result that had lost part of the nesting would
      // fall short.
      EXPECT_GE(nodes, 2 * depth);
    }
  });
}

}  // namespace quillet_derive_test
