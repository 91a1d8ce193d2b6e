// Constructor and declaration normalisation against the stand-in host,
// with the host's request log showing what was asked, in order.
#include <Language/Haskell/Quillet/Datatype.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <suite_test/ErrorText.hpp>
#include <suite_test/SyntaxFixtures.hpp>

#include <gtest/gtest.h>

#include <platform/Utf8.hpp>

#include <string>
#include <vector>

namespace normalize_test {

namespace D = Language::Haskell::Quillet::Datatype;
namespace S = Language::Haskell::Quillet::Syntax;
namespace F = suite_test::fixtures;
using F::app;
using F::con;
using F::nm;
using F::var;
using Ops = std::vector<std::string>;

using F::failureReport;

// The fresh name the stand-in host gives as its n-th.
S::Name fresh(const char32_t* s, int n) { return S::mkNameU(s, platform::Integer(n)); }
// The number counts the fresh names of one host from zero, whatever their text. When "a" is asked
// for first and "e" second, the second is e with number 1, not e with number 0.
S::Type fvar(const char32_t* s, int n) { return S::VarT{fresh(s, n)}; }
// Keeps the order and any repeats of the fixity requests, so a lookup made twice shows up as two
// entries. It reads the first name of each such request.
std::vector<S::Name> askedFixities(const S::StandInHost& h) {
  std::vector<S::Name> out;
  for (const auto& r : h.requests())
    if (r.operation == "qReifyFixity") out.push_back(r.names[0]);
  return out;
}

const S::Type intT = con(U"Int");
const std::vector<D::FieldStrictness> twoPlain{D::notStrictAnnot, D::notStrictAnnot};

// The instance types are rebuilt from the base names of the binders as bare variables, so a
// binder's kind or number does not reach them. Tests that need a signature on an instance type
// call normalizeConFor themselves. The data type is fixed as T, so a GADT result must be headed by
// T or by a synonym for it.
std::vector<D::ConstructorInfo> normalize(S::StandInHost& h, const std::vector<S::TyVarBndrUnit>& binders,
                                          const S::Con& c, bool reified = false) {
  std::vector<S::Type> inst;
  for (const auto& b : binders) inst.push_back(var(S::nameBase(D::TyVarBndr::tvName(b))));
  return S::runQ(h, D::normalizeConFor(reified, nm(U"T"), binders, inst, c));
}

// ---- ordinary constructors ----

TEST(ConstructorNormalisation, OrdinaryForms) {
  S::StandInHost h;
  // Gives :+ a known fixity. The rows for :* depend on that operator having none, so do not
  // declare one for it here.
  h.addDeclaration(F::infixD(5, S::FixityDirection::InfixR, U":+"));
  const S::Bang unpackStrict{S::SourceUnpackedness::SourceUnpack, S::SourceStrictness::SourceStrict};
  struct Case {
    const char* what;
    S::Con in;
    D::ConstructorInfo out;
    // Empty for the prefix, infix and record rows, which must settle their variant without asking
    // the host. A normal constructor under a forall does ask, even when its name is K and not an
    // operator.
    std::vector<S::Name> fixities;  // asked for, in order
  };
  const S::Type ca = app(con(U"C"), {var(U"a")}), db = app(con(U"D"), {var(U"b")});
  // In the nested row the outer forall binds a with C a and the inner one binds b with D b, and
  // the result lists b before a and D b before C a. Under a forall, a normal constructor becomes
  // infix when its name is an operator with a known fixity and it has two fields; with three
  // fields :+ stays normal although its fixity was looked up.
  const std::vector<Case> cases = {
      {"prefix", F::normalC(U"K", {intT, var(U"a")}),
       {nm(U"K"), {}, {}, {intT, var(U"a")}, twoPlain, D::NormalConstructor{}}, {}},
      {"infix", S::InfixC{{unpackStrict, intT}, nm(U":+"), {F::noBang, intT}},
       {nm(U":+"), {}, {}, {intT, intT}, {D::unpackedAnnot, D::notStrictAnnot}, D::InfixConstructor{}}, {}},
      {"record", F::recC(U"R", {{U"x", intT}, {U"y", var(U"a")}}),
       {nm(U"R"), {}, {}, {intT, var(U"a")}, twoPlain, D::RecordConstructor{{nm(U"x"), nm(U"y")}}}, {}},
      {"record under forall", F::forallC({F::stv(U"b")}, {}, F::recC(U"R", {{U"x", var(U"b")}})),
       {nm(U"R"), {F::tv(U"b")}, {}, {var(U"b")}, {D::notStrictAnnot}, D::RecordConstructor{{nm(U"x")}}}, {}},
      {"nested foralls: innermost first",
       F::forallC({F::stv(U"a")}, {ca}, F::forallC({F::stv(U"b")}, {db}, F::normalC(U"K", {var(U"a"), var(U"b")}))),
       {nm(U"K"), {F::tv(U"b"), F::tv(U"a")}, {db, ca}, {var(U"a"), var(U"b")}, twoPlain, D::NormalConstructor{}},
       {nm(U"K")}},
      {"operator with a fixity under forall", F::forallC({}, {}, F::normalC(U":+", {intT, intT})),
       {nm(U":+"), {}, {}, {intT, intT}, twoPlain, D::InfixConstructor{}}, {nm(U":+")}},
      {"operator with three fields", F::forallC({}, {}, F::normalC(U":+", {intT, intT, intT})),
       {nm(U":+"), {}, {}, {intT, intT, intT}, {D::notStrictAnnot, D::notStrictAnnot, D::notStrictAnnot},
        D::NormalConstructor{}},
       {nm(U":+")}},
      // no fixity is known for :*: the lookup's failure counts as none
      {"operator without a fixity", F::forallC({}, {}, F::normalC(U":*", {intT, intT})),
       {nm(U":*"), {}, {}, {intT, intT}, twoPlain, D::NormalConstructor{}}, {nm(U":*")}},
  };
  for (const Case& c : cases) {
    // The host is shared by the rows, so without this the fixities asked for by earlier rows would
    // be counted again in the comparison below.
    h.clearRequests();
    EXPECT_EQ(normalize(h, {F::tv(U"a")}, c.in), std::vector<D::ConstructorInfo>{c.out}) << c.what;
    EXPECT_EQ(askedFixities(h), c.fixities) << c.what;
    // This matters most for the :* row: its lookup fails, and that failure must be absorbed
    // without leaving a message on the host.
    EXPECT_TRUE(h.reports().empty()) << c.what;
  }
}

// ---- GADT constructors ----

struct GadtHost : S::StandInHost {
  // S is a synonym with S x = T x, used to check that a constructor's result type is expanded
  // before its head is compared with T. Int and Maybe are data types without constructors, so
  // looking them up finds something that is not a synonym.
  GadtHost() {
    addDeclaration(F::tySynD(U"S", {F::tv(U"x")}, app(con(U"T"), {var(U"x")})));
    addDeclaration(F::dataD(U"Int", {}, {}));
    addDeclaration(F::dataD(U"Maybe", {F::tv(U"a")}, {}));
  }
};

// The result type of a GADT constructor is matched against the instance types. A variable met for
// the first time is replaced by the data type's own, and anything else becomes an equality in the
// context: K with result T Int gives a ~ Int, and K with result T x x for T a b sends x to a and
// then adds a ~ b.
TEST(ConstructorNormalisation, GadtMatchingAgainstTheInstanceTypes) {
  const S::Type a = var(U"a"), b = var(U"b");
  struct Case {
    const char* what;
    std::vector<S::TyVarBndrUnit> binders;
    S::Con in;
    D::ConstructorInfo out;
    // Texts passed to qNewName, in order. The constructor's variables are renamed before matching,
    // even without a written forall, and once per variable: x occurs twice in T x x but is asked
    // for once. This is what keeps a constructor's own a apart from the data type's a.
    Ops newNames;
  };
  const std::vector<Case> cases = {
      {"fixed argument", {F::tv(U"a")}, F::gadtC({U"K"}, {intT}, app(con(U"T"), {intT})),
       {nm(U"K"), {}, {D::equalPred(a, intT)}, {intT}, {D::notStrictAnnot}, D::NormalConstructor{}}, {}},
      {"repeated variable", {F::tv(U"a"), F::tv(U"b")}, F::gadtC({U"K"}, {}, app(con(U"T"), {var(U"x"), var(U"x")})),
       {nm(U"K"), {}, {D::equalPred(a, b)}, {}, {}, D::NormalConstructor{}}, {"x"}},
      {"same name as the data type's", {F::tv(U"a")},
       F::forallC({F::stv(U"a")}, {}, F::gadtC({U"K"}, {a}, app(con(U"T"), {a}))),
       {nm(U"K"), {}, {}, {a}, {D::notStrictAnnot}, D::NormalConstructor{}}, {"a"}},
      {"existential", {F::tv(U"a")},
       F::forallC({F::stv(U"e")}, {app(con(U"Show"), {var(U"e")})}, F::gadtC({U"K"}, {var(U"e")}, app(con(U"T"), {a}))),
       {nm(U"K"), {S::PlainTV{fresh(U"e", 1), platform::unit}}, {app(con(U"Show"), {fvar(U"e", 1)})}, {fvar(U"e", 1)}, {D::notStrictAnnot},
        D::NormalConstructor{}},
       {"a", "e"}},
      {"synonym result", {F::tv(U"a")}, F::gadtC({U"K"}, {}, app(con(U"S"), {a})),
       {nm(U"K"), {}, {}, {}, {}, D::NormalConstructor{}}, {"a"}},
  };
  for (const Case& c : cases) {
    // A new host for each row restarts the numbering of fresh names. The existential row needs
    // this, because it expects e to get number 1 after a has taken 0.
    GadtHost h;
    h.clearRequests();
    std::vector<D::ConstructorInfo> got = normalize(h, c.binders, c.in);
    // Stops the test here if the count is wrong, since the next lines index the first element.
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0], c.out) << c.what << "\n" << platform::show(got[0]);
    Ops asked;
    for (const auto& r : h.requests())
      if (r.operation == "qNewName") asked.push_back(platform::toUtf8(r.texts[0]));
    EXPECT_EQ(asked, c.newNames) << c.what;
  }
}

TEST(ConstructorNormalisation, GadtEffectsAndNames) {
  GadtHost h;
  h.addDeclaration(F::infixD(5, S::FixityDirection::InfixR, U":<"));
  // fresh names in ascending name order (a before b), whatever the binder order
  h.clearRequests();
  // One declaration with two constructor names must give two results that share the same
  // signature. The binders are written b then a so that the order of the requests can be told
  // apart from the binder order.
  const S::Con c = F::forallC({F::stv(U"b"), F::stv(U"a")}, {},
                              F::gadtC({U":<", U"K2"}, {var(U"a"), var(U"b")}, app(con(U"T"), {var(U"a")})));
  std::vector<D::ConstructorInfo> got = normalize(h, {F::tv(U"a")}, c);
  // Both renamings come before any lookup. Then follows one recovered qReify, and after it one
  // recovered fixity lookup for each of the two constructor names, K2 included.
  EXPECT_EQ(h.operations(), (Ops{"qNewName", "qNewName", "qRecover", "qReify", "qRecover", "qReifyFixity", "qRecover",
                                 "qReifyFixity"}));
  EXPECT_EQ(h.requests()[0].texts[0], U"a");
  EXPECT_EQ(h.requests()[1].texts[0], U"b");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].constructorName, nm(U":<"));
  // Both constructors have two fields, so the difference comes from the fixity: :< has one
  // declared above, while the lookup for K2 finds none and it stays normal.
  EXPECT_EQ(got[0].constructorVariant, D::ConstructorVariant(D::InfixConstructor{}));
  EXPECT_EQ(got[1].constructorName, nm(U"K2"));
  EXPECT_EQ(got[1].constructorVariant, D::ConstructorVariant(D::NormalConstructor{}));
  // a was matched with the data type's variable and disappears from the binders. b is not in the
  // result type, so it stays as an existential, under the second fresh name of this host.
  EXPECT_EQ(got[0].constructorVars, (std::vector<S::TyVarBndrUnit>{S::PlainTV{fresh(U"b", 1), platform::unit}}));
  EXPECT_EQ(got[0].constructorFields, (std::vector<S::Type>{var(U"a"), fvar(U"b", 1)}));

  // a record GADT asks for no fixity
  h.clearRequests();
  // The name :< has a declared fixity, so a lookup would succeed here; the empty log shows that
  // the record form decides the variant by itself.
  normalize(h, {F::tv(U"a")}, F::recGadtC({U":<"}, {{U"f", intT}}, app(con(U"T"), {var(U"a")})));
  EXPECT_TRUE(askedFixities(h).empty());

  // a result headed by another type
  EXPECT_EQ(failureReport(h, D::normalizeCon(nm(U"T"), {F::tv(U"a")}, {var(U"a")}, D::DatatypeVariant::Datatype,
                                       F::gadtC({U"K"}, {}, app(con(U"Maybe"), {intT})))),
            U"normalizeGadtC: Expected type constructor application");
}

TEST(ConstructorNormalisation, KindsOfMatchedVariables) {
  // data T (a :: k) where K :: forall j (x :: j). Proxy x -> T x
  GadtHost h;
  // k stands before a because the kind of a mentions it.
  const std::vector<S::TyVarBndrUnit> binders{F::tv(U"k"), F::ktv(U"a", var(U"k"))};
  // There are two binders but one instance type. The signature on a is where the kind k appears in
  // it, which the normalize helper above would have lost.
  const std::vector<S::Type> inst{S::SigT{var(U"a"), var(U"k")}};
  const S::Con k = F::forallC({F::stv(U"j"), F::sktv(U"x", var(U"j"))}, {},
                              F::gadtC({U"K"}, {app(con(U"Proxy"), {var(U"x")})}, app(con(U"T"), {var(U"x")})));
  std::vector<D::ConstructorInfo> got = S::runQ(h, D::normalizeConFor(false, nm(U"T"), binders, inst, k));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].constructorVars.empty());  // j is sent to k through x's kind
  // Sending j to k is a plain substitution and must not leave an equality between the two kinds in
  // the context.
  EXPECT_TRUE(got[0].constructorContext.empty());
  EXPECT_EQ(got[0].constructorFields, std::vector<S::Type>{app(con(U"Proxy"), {var(U"a")})});

  // a quantified kind met while the kinds are consulted
  const std::vector<S::TyVarBndrUnit> bad{F::ktv(U"a", S::ForallT{{F::stv(U"k")}, {}, var(U"k")})};
  // x has a kind of its own and is matched with a, so the two kinds have to be compared. The
  // instance type is a bare a, which leaves the binder as the one place holding the quantified
  // kind.
  const S::Con kx = F::forallC({F::sktv(U"x", S::StarT{})}, {}, F::gadtC({U"K"}, {}, app(con(U"T"), {var(U"x")})));
  EXPECT_EQ(suite_test::errorText([&] { S::runQ(h, D::normalizeConFor(false, nm(U"T"), bad, {var(U"a")}, kx)); }),
            "`forall` type used in data family pattern");
  // not consulted when nothing is matched
  EXPECT_NO_THROW(S::runQ(h, D::normalizeConFor(false, nm(U"T"), bad, {var(U"a")},
                                                F::gadtC({U"K"}, {}, app(con(U"T"), {intT})))));
}

TEST(ConstructorNormalisation, ReifiedBindersGetKinds) {
  S::StandInHost h;
  const S::Con c = F::forallC({F::stv(U"x")}, {}, F::recC(U"K", {{U"f", var(U"x")}}));
  // With the reified flag a binder without a kind is given the kind Type; without it the binder is
  // returned as written.
  EXPECT_EQ(normalize(h, {}, c, true)[0].constructorVars,
            std::vector<S::TyVarBndrUnit>{F::ktv(U"x", S::StarT{})});
  EXPECT_EQ(normalize(h, {}, c, false)[0].constructorVars, std::vector<S::TyVarBndrUnit>{F::tv(U"x")});
}

// ---- declarations ----

TEST(DeclarationNormalisation, BindersInstanceTypesAndKinds) {
  const S::Type a = var(U"a"), k = var(U"k"), star = S::StarT{};
  struct Case {
    const char* what;
    bool reified;
    S::Dec in;
    std::vector<S::TyVarBndrUnit> vars;
    std::vector<S::Type> inst;
    D::DatatypeVariant variant;
    // The complete log of the host, compared as a whole, so an additional lookup of any sort fails
    // the row.
    Ops requests;
  };
  using V = D::DatatypeVariant;
  // A kind variable that is free in a binder's kind becomes a binder itself and goes in front. A
  // kind signature adds one fresh binder named x per argument: Type -> Type -> Type gives two, and
  // forall k. k -> Type gives one of kind k without listing k. For F @Type a the kind argument is
  // left out and the instance types are just a.
  const std::vector<Case> cases = {
      {"plain", false, F::dataD(U"T", {F::tv(U"a")}, {}), {F::tv(U"a")}, {a}, V::Datatype, {}},
      {"plain, reified", true, F::dataD(U"T", {F::tv(U"a")}, {}), {F::ktv(U"a", star)}, {S::SigT{a, star}},
       V::Datatype, {}},
      {"kinded: kind variable first", false, F::dataD(U"T", {F::ktv(U"a", k)}, {}), {F::tv(U"k"), F::ktv(U"a", k)},
       {S::SigT{a, k}}, V::Datatype, {}},
      {"kind signature", false, F::dataD(U"T", {}, {}, F::starKind(2)),
       {F::ktv(U"x", star), F::ktv(U"x", star)}, {}, V::Datatype, {"qNewName", "qNewName"}},
      {"quantified kind signature", false, F::dataD(U"T", {}, {}, S::ForallT{{F::stv(U"k")}, {}, F::arrow(k, star)}),
       {F::ktv(U"x", k)}, {}, V::Datatype, {"qNewName"}},
      {"newtype instance", false, F::newtypeInstD(app(con(U"F"), {a}), F::normalC(U"N", {a})), {F::tv(U"a")}, {a},
       V::NewtypeInstance, {}},
      {"kind argument dropped", false, F::dataInstD(S::AppT{S::AppKindT{con(U"F"), star}, a}, {}), {F::tv(U"a")},
       {a}, V::DataInstance, {}},
  };
  for (const Case& c : cases) {
    S::StandInHost h;
    D::DatatypeInfo info = S::runQ(h, D::normalizeDecFor(c.reified, c.in));
    EXPECT_EQ(h.operations(), c.requests) << c.what;
    // fresh binders: compare texts, the host numbers them
    std::vector<S::TyVarBndrUnit> vars;
    // Replacing each name by its base text makes x with number 0 and x with number 1 both compare
    // as x. The kinds are still compared.
    for (const auto& b : info.datatypeVars)
      vars.push_back(D::TyVarBndr::mapTVName([](const S::Name& n) { return nm(S::nameBase(n)); }, b));
    EXPECT_EQ(vars, c.vars) << c.what;
    // Rows that ask for fresh names leave inst empty, since their instance types would contain
    // numbered names. They are skipped here, and the check after the loop covers one such type
    // with its number.
    if (!c.inst.empty() || c.requests.empty()) {
      EXPECT_EQ(info.datatypeInstTypes, c.inst) << c.what;
    }
    EXPECT_EQ(info.datatypeVariant, c.variant) << c.what;
  }
  // the instance types of extra binders are their signatures
  S::StandInHost h;
  D::DatatypeInfo info = S::runQ(h, D::normalizeDec(F::dataD(U"T", {}, {}, F::starKind(1))));
  EXPECT_EQ(info.datatypeInstTypes, (std::vector<S::Type>{S::SigT{fvar(U"x", 0), star}}));
}

TEST(DeclarationNormalisation, Failures) {
  struct Case {
    S::Dec in;
    std::u32string message;
  };
  // The first two rows are declarations of the wrong sort. The last two are instances whose head
  // is the variable f instead of a type constructor, and their message prints that head.
  const std::vector<Case> cases = {
      {F::tySynD(U"T", {}, intT), U"normalizeDecFor: DataD or NewtypeD required"},
      {S::ClassD{{}, nm(U"C"), {}, {}, {}}, U"normalizeDecFor: DataD or NewtypeD required"},
      {F::dataInstD(app(var(U"f"), {var(U"a")}), {}), U"Unexpected data instance head: f a"},
      {F::newtypeInstD(app(var(U"f"), {var(U"a")}), F::normalC(U"N", {})), U"Unexpected newtype instance head: f a"},
  };
  for (const Case& c : cases) {
    S::StandInHost h;
    EXPECT_EQ(failureReport(h, D::normalizeDecFor(true, c.in)), c.message);
  }
}

TEST(DeclarationNormalisation, ReifiedInstancesUseTheirOwnBinders) {
  // Two names with the same text that are not equal: one without a number and one numbered 7. The
  // head of the instance binds the first, the constructor mentions the second.
  const S::Name b = nm(U"b"), otherB = S::mkNameU(U"b", platform::Integer(7));
  const S::Type head = app(con(U"F"), {S::VarT{b}});
  const S::Con usesOther = F::normalC(U"K", {S::VarT{otherB}});
  auto inst = [&](std::vector<S::TyVarBndrUnit> binders) {
    return F::dataInstD(head, {usesOther}, binders);
  };
  S::StandInHost h;
  D::DatatypeInfo info = S::runQ(h, D::normalizeDecFor(true, inst({F::tv(U"b")})));
  // With the reified flag, a variable that no binder binds is matched to a binder by its text, so
  // b_7 in the field turns into b.
  EXPECT_EQ(info.datatypeCons[0].constructorFields, std::vector<S::Type>{S::VarT{b}});
  // the caller's own declaration is left as it is
  info = S::runQ(h, D::normalizeDecFor(false, inst({F::tv(U"b")})));
  EXPECT_EQ(info.datatypeCons[0].constructorFields, std::vector<S::Type>{S::VarT{otherB}});
  // The stray b_7 is not collected as an additional binder either.
  EXPECT_EQ(info.datatypeVars, std::vector<S::TyVarBndrUnit>{F::tv(U"b")});

  // A second binder with the text b. Now b_7 could stand for b or for b_9, and the match must fail
  // instead of picking one. In the last check z has the text of no binder at all, which is a
  // separate failure.
  const S::Name thirdB = S::mkNameU(U"b", platform::Integer(9));
  EXPECT_EQ(failureReport(h, D::normalizeDecFor(true, inst({F::tv(U"b"), S::PlainTV{thirdB, platform::unit}}))),
            U"Ambiguous free variable: b_7");
  EXPECT_EQ(failureReport(h, D::normalizeDecFor(true, F::dataInstD(head, {F::normalC(U"K", {var(U"z")})}, std::vector<S::TyVarBndrUnit>{F::tv(U"b")}))),
            U"Impossible free variable: z");
}

}  // namespace normalize_test
