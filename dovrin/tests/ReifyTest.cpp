// The stand-in host's answers from declarations, and reification through
// it: dispatch, parent search, selectors and the lookups.
#include <Language/Haskell/Quillet/Datatype.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <suite_test/ErrorText.hpp>
#include <suite_test/SyntaxFixtures.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reify_test {

namespace D = Language::Haskell::Quillet::Datatype;
namespace S = Language::Haskell::Quillet::Syntax;
namespace F = suite_test::fixtures;
using F::app;
using F::arrows;
using F::con;
using F::nm;
using F::var;
using Ops = std::vector<std::string>;

using F::failureReport;

const S::Type intT = con(U"Int");
const S::Type a = var(U"a"), b = var(U"b");

// data T a = K a Int | forall b. Show b => L b | R { f :: a }
// data G a where G1 :: Int -> G Int
// data family DF (a :: Bool) :: * -> *;  data instance DF x = D1 | D2 { g :: Int };  newtype instance DF Int = N Int
// class C a where m :: a -> Int
const S::Dec declT = F::dataD(U"T", {F::tv(U"a")},
                              {F::normalC(U"K", {a, intT}),
                               F::forallC({F::stv(U"b")}, {app(con(U"Show"), {b})}, F::normalC(U"L", {b})),
                               F::recC(U"R", {{U"f", a}})});
const S::Dec declG = F::dataD(U"G", {F::tv(U"a")}, {F::gadtC({U"G1"}, {intT}, app(con(U"G"), {intT}))});
const S::Dec declDF = F::dataFamilyD(U"DF", {F::ktv(U"a", con(U"Bool"))}, F::starKind(1));
const S::Dec instX = F::dataInstD(app(con(U"DF"), {var(U"x")}), {F::normalC(U"D1", {}), F::recC(U"D2", {{U"g", intT}})});
const S::Dec instInt = F::newtypeInstD(app(con(U"DF"), {intT}), F::normalC(U"N", {intT}));
const S::Dec declC = S::ClassD{{}, nm(U"C"), {F::tv(U"a")}, {}, {F::sigD(U"m", F::arrow(a, intT))}};

struct Host : S::StandInHost {
  Host() {
    for (const S::Dec& d : {declT, declG, declDF, instX, instInt, declC}) addDeclaration(d);
    addDeclaration(F::tySynD(U"Syn", {}, intT));
    addDeclaration(S::OpenTypeFamilyD{S::TypeFamilyHead{nm(U"TF"), {}, S::NoSig{}, std::nullopt}});
    addDeclaration(F::sigD(U"fun", F::arrow(app(con(U"T"), {intT}), intT)));
    addDeclaration(F::sigD(U"onFamily", F::arrow(app(con(U"DF"), {intT}), intT)));
    addDeclaration(F::sigD(U"constant", intT));
    addDeclaration(F::dataD(U"Int", {}, {}));
    setInfo(nm(U"Prim"), S::PrimTyConI{nm(U"Prim"), 0, true});
    setInfo(nm(U"Pat"), S::PatSynI{nm(U"Pat"), intT});
    setInfo(nm(U"tv"), S::TyVarI{nm(U"tv"), S::StarT{}});
  }
};

S::Type forallSpec(std::vector<S::TyVarBndrSpec> bs, std::vector<S::Type> ctx, S::Type body) {
  return S::ForallT{std::move(bs), std::move(ctx), std::move(body)};
}

// ---- the host ----

TEST(StandInHostAnswers, FromDeclarations) {
  Host h;
  struct Case {
    const char32_t* name;
    S::Info info;
  };
  const std::vector<Case> cases = {
      {U"K", S::DataConI{nm(U"K"), forallSpec({F::stv(U"a")}, {}, arrows({a, intT}, app(con(U"T"), {a}))), nm(U"T")}},
      {U"L", S::DataConI{nm(U"L"), forallSpec({F::stv(U"a"), F::stv(U"b")}, {app(con(U"Show"), {b})},
                                              F::arrow(b, app(con(U"T"), {a}))),
                         nm(U"T")}},
      {U"f", S::VarI{nm(U"f"), forallSpec({F::stv(U"a")}, {}, F::arrow(app(con(U"T"), {a}), a)), std::nullopt}},
      {U"G1", S::DataConI{nm(U"G1"), F::arrow(intT, app(con(U"G"), {intT})), nm(U"G")}},
      {U"D2", S::DataConI{nm(U"D2"), forallSpec({F::stv(U"x")}, {}, F::arrow(intT, app(con(U"DF"), {var(U"x")}))),
                          nm(U"DF")}},
      {U"N", S::DataConI{nm(U"N"), F::arrow(intT, app(con(U"DF"), {intT})), nm(U"DF")}},
      {U"DF", S::FamilyI{declDF, {instX, instInt}}},
      {U"m", S::ClassOpI{nm(U"m"), forallSpec({F::stv(U"a")}, {app(con(U"C"), {a})}, F::arrow(a, intT)), nm(U"C")}},
      {U"constant", S::VarI{nm(U"constant"), intT, std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(S::runQ(h, S::reify(nm(c.name))), c.info) << platform::show(c.info);
}

TEST(StandInHostAnswers, FixitiesRolesAndRecovery) {
  Host h;
  h.addDeclaration(F::infixD(5, S::FixityDirection::InfixR, U"K"));
  EXPECT_EQ(S::runQ(h, S::reifyFixity(nm(U"K"))), std::optional(S::Fixity{5, S::FixityDirection::InfixR}));
  EXPECT_EQ(S::runQ(h, S::reifyFixity(nm(U"L"))), std::nullopt);  // known, no declaration
  EXPECT_THROW(S::runQ(h, S::reifyFixity(nm(U"Unknown"))), S::UserError);

  // data P a b c = P b | forall. Show c => Q c ; data Q' a where Q1 :: Q' Int
  h.addDeclaration(F::dataD(U"P", {F::tv(U"a"), F::tv(U"b"), F::tv(U"c")},
                            {F::normalC(U"P", {b}), F::forallC({}, {app(con(U"Show"), {var(U"c")})},
                                                                 F::normalC(U"Q", {var(U"c")}))}));
  h.addDeclaration(F::dataD(U"Q'", {F::tv(U"a"), F::tv(U"b")},
                            {F::gadtC({U"Q1"}, {var(U"y")}, app(con(U"Q'"), {intT, var(U"y")}))}));
  using R = S::Role;
  EXPECT_EQ(S::runQ(h, S::reifyRoles(nm(U"P"))), (std::vector{R::PhantomR, R::RepresentationalR, R::NominalR}));
  EXPECT_EQ(S::runQ(h, S::reifyRoles(nm(U"Q'"))), (std::vector{R::NominalR, R::RepresentationalR}));
  h.addDeclaration(S::RoleAnnotD{nm(U"P"), {R::NominalR, R::NominalR, R::NominalR}});
  EXPECT_EQ(S::runQ(h, S::reifyRoles(nm(U"P"))), (std::vector{R::NominalR, R::NominalR, R::NominalR}));

  // the failed branch's reports go with it
  S::StandInHost r;
  S::runQ(r, S::recover(S::reportWarning(U"handler"), S::then(S::reportWarning(U"main"), S::fail(U"x"))));
  EXPECT_EQ(r.reports(), (std::vector<std::pair<bool, std::u32string>>{{false, U"handler"}}));
}

// ---- reification ----

TEST(Reification, DispatchFailures) {
  struct Case {
    const char32_t* name;
    std::u32string message;
  };
  const std::vector<Case> cases = {
      {U"C", U"reifyDatatype: Class not supported"},
      {U"TF", U"reifyDatatype: Type families not supported"},
      {U"DF", U"reifyDatatype: Use a value constructor to reify a data family instance"},
      {U"Prim", U"reifyDatatype: Primitive type not supported"},
      {U"m", U"reifyDatatype: Expected a type constructor"},
      {U"Pat", U"reifyDatatype: Expected a type constructor"},
      {U"tv", U"reifyDatatype: Expected a type constructor"},
      {U"Syn", U"normalizeDecFor: DataD or NewtypeD required"},
      {U"onFamily", U"PANIC: reifyRecordType lost the instance"},
      {U"constant", U"reifyRecordType: Not a record selector type: constant :: ConT Int"},
  };
  for (const Case& c : cases) {
    Host h;
    EXPECT_EQ(failureReport(h, D::reifyDatatype(nm(c.name))), c.message);
  }
  Host h;
  EXPECT_EQ(failureReport(h, D::normalizeInfo(S::ClassI{declC, {}})), U"normalizeInfo: Class not supported");
  h.setInfo(nm(U"Odd"), S::DataConI{nm(U"Odd"), intT, nm(U"C")});
  EXPECT_EQ(failureReport(h, D::reifyDatatype(nm(U"Odd"))), U"PANIC: reifyParent unexpected parent");
  // a host failure passes through unchanged
  EXPECT_THROW(S::runQ(h, D::reifyDatatype(nm(U"Missing"))), S::UserError);
}

TEST(Reification, NamesLeadToTheirType) {
  Host h;
  const D::DatatypeInfo t = S::runQ(h, D::reifyDatatype(nm(U"T")));
  EXPECT_EQ(t.datatypeVars, std::vector<S::TyVarBndrUnit>{F::ktv(U"a", S::StarT{})});
  EXPECT_EQ(t.datatypeCons.size(), 3u);
  for (const char32_t* n : {U"K", U"f", U"fun"}) EXPECT_EQ(S::runQ(h, D::reifyDatatype(nm(n))), t);
  EXPECT_EQ(S::runQ(h, D::normalizeInfo(S::DataConI{nm(U"K"), intT, nm(U"T")})), t);  // the parent is reified
  // the caller's own declaration is not defaulted
  EXPECT_EQ(S::runQ(h, D::normalizeInfo(S::TyConI{declT})).datatypeVars, std::vector<S::TyVarBndrUnit>{F::tv(U"a")});

  EXPECT_EQ(S::runQ(h, D::reifyConstructor(nm(U"L"))).constructorVars,
            std::vector<S::TyVarBndrUnit>{F::ktv(U"b", S::StarT{})});
  EXPECT_EQ(S::runQ(h, D::reifyRecord(nm(U"f"))).constructorName, nm(U"R"));
}

// newtype W a = W { unW :: a }, all plain names: the type and its
// constructor share their text, and every road leads to the newtype.
TEST(Reification, ATypeAndItsConstructorOfOneText) {
  S::StandInHost h;
  h.addDeclaration(F::newtypeD(U"W", {F::tv(U"a")}, F::recC(U"W", {{U"unW", a}})));
  const D::DatatypeInfo w = S::runQ(h, D::reifyDatatype(nm(U"W")));
  EXPECT_EQ(w.datatypeName, nm(U"W"));
  EXPECT_EQ(w.datatypeVariant, D::DatatypeVariant::Newtype);
  ASSERT_EQ(w.datatypeCons.size(), 1u);
  EXPECT_EQ(w.datatypeCons[0].constructorName, nm(U"W"));
  EXPECT_EQ(S::runQ(h, D::reifyDatatype(nm(U"unW"))), w);
  EXPECT_EQ(S::runQ(h, D::reifyDatatype(S::mkNameG_d(U"main", U"Main", U"W"))), w);
}

TEST(Reification, FamilyInstancesThroughTheirConstructors) {
  Host h;
  h.clearRequests();
  const D::DatatypeInfo x = S::runQ(h, D::reifyDatatype(nm(U"D1")));
  // every instance restored first (one fresh name each for the arrow of the family's kind), then every
  // one normalised (no kinds, no GADT constructors: nothing asked)
  EXPECT_EQ(h.operations(), (Ops{"qReify", "qReify", "qNewName", "qNewName"}));
  EXPECT_EQ(x.datatypeVariant, D::DatatypeVariant::DataInstance);
  EXPECT_EQ(x.datatypeName, nm(U"DF"));
  // the bare variable got the family binder's kind
  ASSERT_EQ(x.datatypeInstTypes.size(), 1u);
  EXPECT_EQ(x.datatypeInstTypes[0], S::Type(S::SigT{var(U"x"), con(U"Bool")}));
  EXPECT_EQ(x.datatypeVars[0], F::ktv(U"x", con(U"Bool")));
  EXPECT_EQ(x.datatypeCons.size(), 2u);

  const D::DatatypeInfo n = S::runQ(h, D::reifyDatatype(nm(U"N")));
  EXPECT_EQ(n.datatypeVariant, D::DatatypeVariant::NewtypeInstance);
  EXPECT_EQ(n.datatypeInstTypes[0], intT);
  EXPECT_EQ(S::runQ(h, D::reifyDatatype(nm(U"g"))).datatypeCons, x.datatypeCons);
}

TEST(Reification, Lookups) {
  Host h;
  const D::DatatypeInfo t = S::runQ(h, D::reifyDatatype(nm(U"T")));
  EXPECT_EQ(suite_test::errorText([&] { D::lookupByConstructorName(nm(U"G1"), t); }),
            "Datatype T does not have a constructor named G1");
  EXPECT_EQ(suite_test::errorText([&] { D::lookupByRecordName(nm(U"g"), t); }),
            "Datatype T does not have any constructors with a record selector named g");
  // raised as the entry point runs: the parent's record lacks the constructor
  h.setInfo(nm(U"Stray"), S::DataConI{nm(U"Stray"), intT, nm(U"T")});
  EXPECT_EQ(suite_test::errorText([&] { S::runQ(h, D::reifyConstructor(nm(U"Stray"))); }),
            "Datatype T does not have a constructor named Stray");
  // a selector shared by two constructors: the first
  h.addDeclaration(F::dataD(U"Two", {}, {F::recC(U"A", {{U"s", intT}}), F::recC(U"B", {{U"s", intT}})}));
  EXPECT_EQ(S::runQ(h, D::reifyRecord(nm(U"s"))).constructorName, nm(U"A"));
}

}  // namespace reify_test
