// Reflective records of names, types, binders and the term and declaration
// group: unfolding by constructor index, the records every type hands over
// with its fields, the shared index error and the folds of queries.
#include "DataRecords.hpp"

#include <Language/Haskell/Quillet/Syntax/DataBinder.hpp>

#include <platform/DataMonad.hpp>

#include <gtest/gtest.h>

// The tests live in the helpers' namespace: batched with other test
// sources, a using-directive would carry the helpers' names into them.
namespace quillet_data_test {

// Each expected text reads from the inside out: the constructor, then its first field, with the
// last field outermost. Constructor indices count from one, and an index outside the range selects
// the last constructor, whether it is zero, negative or too large.
TEST(SyntaxDataRecursive, UnfoldPicksTheConstructorOfEachIndex) {
  // The unfolds run while the table is being built, so an exception from one ends the test before
  // any row is compared.
  struct Case {
    std::string got, want;
  };
  // Shared by the last index of Exp, 32, and by 33, 0 and -1, which fall back to it.
  const std::string projection = "k(NonEmpty (List Char),z(ProjectionE))";
  // ImplicitParamBindD has index 25, the last of Dec, so 26, 0 and -1 give this text as well.
  const std::string implicitBind = "k(Exp,k(List Char,z(ImplicitParamBindD)))";
  const std::string implicitT = "k(Type,k(List Char,z(ImplicitParamT)))";
  // The fields are stored as name space, package, module. The text shows them reversed because the
  // module is applied last.
  const std::string nameG = "k(ModName,k(PkgName,k(NameSpace,z(NameG))))";
  const std::string recGadt = "k(Type,k(List (Tuple3 Name Bang Type),k(List Name,z(RecGadtC))))";
  // Besides the fallback, the rows pin down the index of constructors in the middle of a type and
  // the static type of their fields, such as the optional and list wrappers, which appear although
  // no value exists.
  const Case cases[] = {
      {unfold<S::Exp>(31), "k(List Char,k(Exp,z(GetFieldE)))"},
      {unfold<S::Exp>(32), projection},
      {unfold<S::Exp>(33), projection},
      {unfold<S::Exp>(0), projection},
      {unfold<S::Exp>(-1), projection},
      {unfold<S::Exp>(6), "k(Maybe Exp,k(Exp,k(Maybe Exp,z(InfixE))))"},
      {unfold<S::Exp>(14), "k(Int,k(Int,k(Exp,z(UnboxedSumE))))"},
      {unfold<S::Exp>(19), "k(List Stmt,k(Maybe ModName,z(DoE)))"},
      {unfold<S::Dec>(24), "k(Type,k(Name,z(PatSynSigD)))"},
      {unfold<S::Dec>(25), implicitBind},
      {unfold<S::Dec>(26), implicitBind},
      {unfold<S::Dec>(0), implicitBind},
      {unfold<S::Dec>(-1), implicitBind},
      {unfold<S::Dec>(3),
       "k(List DerivClause,k(List Con,k(Maybe Type,k(List (TyVarBndr Unit),k(Name,k(List Type,z(DataD)))))))"},
      {unfold<S::Dec>(16),
       "k(List DerivClause,k(Con,k(Maybe Type,k(Type,k(Maybe (List (TyVarBndr Unit)),k(List Type,"
       "z(NewtypeInstD)))))))"},
      {unfold<S::Type>(28), implicitT},
      {unfold<S::Type>(0), implicitT},
      {unfold<S::Type>(-1), implicitT},
      {unfold<S::Type>(1000), implicitT},
      {unfold<S::Type>(1), "k(Type,k(List Type,k(List (TyVarBndr Specificity),z(ForallT))))"},
      {unfold<S::Type>(2), "k(Type,k(List (TyVarBndr Unit),z(ForallVisT)))"},
      {unfold<S::Type>(16), "k(Int,z(UnboxedSumT))"},
      {unfold<S::Type>(17), "z(ArrowT)"},
      {unfold<S::Type>(27), "z(WildCardT)"},
      {unfold<S::Type>(26), "k(TyLit,z(LitT))"},
      {unfold<S::NameFlavour>(1), "z(NameS)"},
      {unfold<S::NameFlavour>(2), "k(ModName,z(NameQ))"},
      {unfold<S::NameFlavour>(3), "k(Integer,z(NameU))"},
      {unfold<S::NameFlavour>(4), "k(Integer,z(NameL))"},
      {unfold<S::NameFlavour>(5), nameG},
      {unfold<S::NameFlavour>(0), nameG},
      {unfold<S::NameFlavour>(6), nameG},
      {unfold<S::NameFlavour>(-1), nameG},
      {unfold<S::Pragma>(7), "k(List Char,k(Int,z(LineP)))"},
      {unfold<S::Pragma>(8), "k(Maybe Name,k(List Name,z(CompleteP)))"},
      {unfold<S::Pragma>(9), "k(Maybe Name,k(List Name,z(CompleteP)))"},
      {unfold<S::Pragma>(5),
       "k(Phases,k(Exp,k(Exp,k(List RuleBndr,k(Maybe (List (TyVarBndr Unit)),k(List Char,z(RuleP)))))))"},
      {unfold<S::Info>(8), "k(Maybe Dec,k(Type,k(Name,z(VarI))))"},
      {unfold<S::Info>(9), "k(Type,k(Name,z(TyVarI)))"},
      {unfold<S::Info>(10), "k(Type,k(Name,z(TyVarI)))"},
      {unfold<S::Info>(5), "k(Bool,k(Int,k(Name,z(PrimTyConI))))"},
      {unfold<S::PatSynDir>(1), "z(Unidir)"},
      {unfold<S::PatSynDir>(2), "z(ImplBidir)"},
      {unfold<S::PatSynDir>(3), "k(List Clause,z(ExplBidir))"},
      {unfold<S::PatSynDir>(4), "k(List Clause,z(ExplBidir))"},
      {unfold<S::PatSynDir>(0), "k(List Clause,z(ExplBidir))"},
      {unfold<S::Con>(4), "k(Con,k(List Type,k(List (TyVarBndr Specificity),z(ForallC))))"},
      {unfold<S::Con>(3), "k(Tuple2 Bang Type,k(Name,k(Tuple2 Bang Type,z(InfixC))))"},
      {unfold<S::Con>(6), recGadt},
      {unfold<S::Con>(0), recGadt},
      {unfold<S::Con>(7), recGadt},
      {unfold<S::Con>(-1), recGadt},
      {unfold<S::TyVarBndrSpec>(1), "k(Specificity,k(Name,z(PlainTV)))"},
      {unfold<S::TyVarBndrSpec>(2), "k(Type,k(Specificity,k(Name,z(KindedTV))))"},
      {unfold<S::TyVarBndrSpec>(0), "k(Type,k(Specificity,k(Name,z(KindedTV))))"},
      {unfold<S::TyVarBndrUnit>(5), "k(Type,k(Unit,k(Name,z(KindedTV))))"},
      {unfold<S::TyVarBndrUnit>(1), "k(Unit,k(Name,z(PlainTV)))"},
      {unfold<S::AnnLookup>(1), "k(Module,z(AnnLookupModule))"},
      {unfold<S::AnnLookup>(0), "k(Name,z(AnnLookupName))"},
      {unfold<S::AnnLookup>(3), "k(Name,z(AnnLookupName))"},
      {unfold<S::FamilyResultSig>(1), "z(NoSig)"},
      {unfold<S::FamilyResultSig>(-1), "k(TyVarBndr Unit,z(TyVarSig))"},
      {unfold<S::DocLoc>(3), "k(Int,k(Name,z(ArgDoc)))"},
      {unfold<S::DocLoc>(7), "k(Type,z(InstDoc))"},
      {unfold<S::DerivStrategy>(3), "z(NewtypeStrategy)"},
      {unfold<S::DerivStrategy>(99), "k(Type,z(ViaStrategy))"},
      {unfold<S::Foreign>(1), "k(Type,k(Name,k(List Char,k(Safety,k(Callconv,z(ImportF))))))"},
      {unfold<S::Foreign>(0), "k(Type,k(Name,k(List Char,k(Callconv,z(ExportF)))))"},
      {unfold<S::AnnTarget>(7), "k(Name,z(ValueAnnotation))"},
      {unfold<S::PatSynArgs>(2), "k(Name,k(Name,z(InfixPatSyn)))"},
      {unfold<S::PatSynArgs>(4), "k(List Name,z(RecordPatSyn))"},
      {unfold<S::Stmt>(4), "k(List (List Stmt),z(ParS))"},
      {unfold<S::Stmt>(6), "k(List Stmt,z(RecS))"},
      {unfold<S::Pat>(13), "z(WildP)"},
      {unfold<S::Pat>(18), "k(Pat,k(Exp,z(ViewP)))"},
      {unfold<S::Body>(0), "k(Exp,z(NormalB))"},
      {unfold<S::Guard>(1), "k(Exp,z(NormalG))"},
      {unfold<S::Guard>(2), "k(List Stmt,z(PatG))"},
      {unfold<S::Body>(1), "k(List (Tuple2 Guard Exp),z(GuardedB))"},
      {unfold<S::Range>(5), "k(Exp,k(Exp,k(Exp,z(FromThenToR))))"},
  };
  // A mismatch does not stop the loop, so one run reports all differing rows.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);

  // A type with one constructor never looks at the descriptor: another
  // type's, or one that is not algebraic.
  const Constr varE = S::toConstr(e);
  // The constructor of an integer value, whose data type has no list of constructors to choose
  // from.
  const Constr integral = toConstr(std::int64_t(3));
  // Here the constructor passed in belongs to a foreign type, yet the unfold yields the record's
  // own constructor: Clause comes out although varE belongs to Exp.
  const Case single[] = {
      {unfoldWith(dataOf<S::Clause>(), varE), "k(List Dec,k(Body,k(List Pat,z(Clause))))"},
      {unfoldWith(dataOf<S::Match>(), integral), "k(List Dec,k(Body,k(Pat,z(Match))))"},
      {unfoldWith(dataOf<S::Name>(), integral), "k(NameFlavour,k(OccName,z(Name)))"},
      {unfoldWith(dataOf<S::TySynEqn>(), varE), "k(Type,k(Type,k(Maybe (List (TyVarBndr Unit)),z(TySynEqn))))"},
      {unfoldWith(dataOf<S::DerivClause>(), integral), "k(List Type,k(Maybe DerivStrategy,z(DerivClause)))"},
      {unfoldWith(dataOf<S::TypeFamilyHead>(), varE),
       "k(Maybe InjectivityAnn,k(FamilyResultSig,k(List (TyVarBndr Unit),k(Name,z(TypeFamilyHead)))))"},
      {unfoldWith(dataOf<S::FunDep>(), integral), "k(List Name,k(List Name,z(FunDep)))"},
      {unfoldWith(dataOf<S::InjectivityAnn>(), integral), "k(List Name,k(Name,z(InjectivityAnn)))"},
  };
  for (const Case& c : single) EXPECT_EQ(c.got, c.want);
  // ... while one with several cannot choose by a descriptor that is not
  for (const Data* d : {&dataOf<S::Exp>(), &dataOf<S::Dec>(), &dataOf<S::Type>(), &dataOf<S::NameFlavour>(),
                        &dataOf<S::TyVarBndrSpec>(), &dataOf<S::Info>(), &dataOf<S::PatSynDir>()})
    EXPECT_THROW(unfoldWith(*d, integral), platform::Error) << rep(*d);

  // gfoldl hands over each field with its record, whatever the field holds
  EXPECT_EQ(fold(S::Type(S::InfixT{t, n, t})), "k(Type,k(Name,k(Type,z(InfixT))))");
  // Absent operands are still handed over, with the record for Maybe Exp. The records depend on
  // the constructor and not on what its fields contain.
  EXPECT_EQ(fold(S::Exp(S::InfixE{std::nullopt, e, std::nullopt})), "k(Maybe Exp,k(Exp,k(Maybe Exp,z(InfixE))))");
  // Four of the six fields are empty here, and all six still appear in the text.
  EXPECT_EQ(fold(S::Dec(S::NewtypeD{{}, n, {}, std::nullopt, con, {}})),
            "k(List DerivClause,k(Con,k(Maybe Type,k(List (TyVarBndr Unit),k(Name,k(List Type,z(NewtypeD)))))))");
  // Without fields the step function has nothing to do and the text is the bare constructor.
  EXPECT_EQ(fold(S::Type(S::StarT{})), "z(StarT)");
  EXPECT_EQ(fold(S::Pat(S::WildP{})), "z(WildP)");
}


namespace {

// One value of a type with its checks: the records gmapQ reports are those
// gmapQi and gfoldl report, the value is rebuilt from its fields by gunfold
// at its own constructor and by gmapT, and every index beyond the fields
// raises the shared index error.
struct Row {
  // The constructor name expected from the value, which also labels failures.
  std::string name;
  // Points at the shared record of the value's static type and does not own it.
  const Data* d;
  // Type-erased so that values of many types fit in one array.
  std::any x;
  // The field count of this value's constructor, not of the type: NameS has 0 and NameG has 3
  // within NameFlavour.
  std::size_t fields;
  // Two std::any cannot be compared directly, so the row carries the comparison for its own type.
  bool (*same)(const std::any&, const std::any&);
};

// Record, stored value and comparison are all chosen by the deduced T, so they agree. Callers
// therefore wrap an alternative in its sum type, as in S::Type(S::StarT{}); a bare S::StarT would
// ask for a record of StarT itself.
template <class T>
Row row(std::string name, const T& x, std::size_t fields) {
  return Row{std::move(name), &dataOf<T>(), std::any(x), fields, &sameValue<T>};
}

// The records from gmapQ serve as the reference. The other ways of walking the fields are held
// against them, then the value is taken apart and put together again, and last its constructor is
// matched with the type's descriptor.
void check(const Row& r) {
  const Data& d = *r.d;
  const std::any& a = r.x;
  std::vector<const Data*> recs;
  for (const std::any& q : d.gmapQ(d, recordOf, a)) recs.push_back(std::any_cast<const Data*>(q));
  // This has to be an ASSERT: the loop below reads recs up to r.fields, and a shorter list would
  // be read past its end.
  ASSERT_EQ(recs.size(), r.fields) << r.name;
  std::vector<const Data*> folded;
  // The fold is run for its side effect. Its accumulator stays an empty std::any and the result is
  // dropped, while the step notes the address of each field's record in the order visited.
  d.gfoldl(
      d, [&](const Data& f, const std::any&, const std::any&) { folded.push_back(&f); return std::any(); },
      [](const Partial&) { return std::any(); }, a);
  // Compares addresses and order together, so equal-looking but separate records would fail.
  EXPECT_EQ(folded, recs) << r.name;
  for (std::size_t i = 0; i < r.fields; ++i)
    EXPECT_EQ(std::any_cast<const Data*>(d.gmapQi(d, std::int64_t(i), recordOf, a)), recs[i]) << r.name;
  // The field count is the first index past the end: 1 for VarE, and already 0 for a constructor
  // without fields such as StarT.
  EXPECT_TRUE(isIndexError([&] { d.gmapQi(d, std::int64_t(r.fields), recordOf, a); })) << r.name;
  // A negative index must raise the same error, not wrap around or reach the first field.
  EXPECT_TRUE(isIndexError([&] { d.gmapQi(d, -1, recordOf, a); })) << r.name;

  // rebuilt from its own fields through the constructor function
  const Constr c = d.toConstr(d, a);
  // An identity query copies the field values out in field order, ready to be fed back below.
  std::vector<std::any> values = d.gmapQ(d, [](const Data&, const std::any& v) { return v; }, a);
  // gunfold passes the step no value, so this counter picks the next one. It works because the
  // fields are visited in the order gmapQ listed them.
  std::size_t next = 0;
  // The accumulator is the partial application itself. It starts as the bare constructor function
  // and takes one argument per step, so for a three-field value such as CondE it is complete after
  // values[2].
  std::any built = d.gunfold(
      d,
      [&](const Data&, const std::any& acc) {
        return std::any(std::any_cast<const Partial&>(acc).apply(values[next++]));
      },
      [](const Partial& p) { return std::any(p); }, c);
  // Reads the finished value, which needs all arguments applied, and compares it with the original
  // by content, since it is a newly built one.
  EXPECT_TRUE(r.same(std::any_cast<const Partial&>(built).value(), a)) << r.name;
  // Mapping the identity over the fields must give back an equal value.
  EXPECT_TRUE(r.same(d.gmapT(d, [](const Data&, const std::any& v) { return v; }, a), a)) << r.name;

  // The descriptor depends on the type alone, so an empty value is enough to ask for it.
  const DataType dt = d.dataTypeOf(d, {});
  // Compares nodes, meaning the constructor must refer to the very same descriptor and not to an
  // equal copy.
  EXPECT_EQ(c.dataType().node(), dt.node()) << r.name;
  // Constructor indices start at one and the list at zero, hence the subtraction: index 1 is found
  // in slot 0.
  EXPECT_EQ(dt.constrs()[std::size_t(constrIndex(c) - 1)].node(), c.node()) << r.name;
  EXPECT_EQ(platform::toUtf8(c.name()), r.name);
  // The two-parameter cast finds nothing, and that includes the binder rows PlainTV and KindedTV,
  // because TyVarBndr takes one parameter.
  EXPECT_FALSE(d.dataCast2(d, S::tyVarBndrTypeRep(), [](const Data&) { return std::any(); })) << r.name;
}

}  // namespace

TEST(SyntaxDataRecursive, EveryTypeHandsOverItsFieldsAndRaisesTheSharedIndexError) {
  // Differs from e so that swapped fields would show: in CondE{e, e2, e} the middle one can be
  // told from its neighbours.
  const S::Exp e2 = S::LitE{S::IntegerL{2}};
  // The number in a row is the field count of the constructor shown. Counts run from 0, where even
  // index 0 is an error, up to 6 for DataD, DataInstD and RuleP. Optional and list fields occur
  // both empty and filled, so the rebuild covers both.
  const Row rows[] = {
      row("Name", n, 2),
      row("NameS", S::NameFlavour(S::NameS{}), 0),
      row("NameU", S::NameFlavour(S::NameU{7}), 1),
      row("NameG", S::NameFlavour(S::NameG{S::NameSpace::DataName, {U"p"}, {U"M"}}), 3),
      row("AnnLookupName", S::AnnLookup(S::AnnLookupName{n}), 1),
      row("AnnLookupModule", S::AnnLookup(S::AnnLookupModule{S::Module{{U"p"}, {U"M"}}}), 1),
      row("ForallT", S::Type(S::ForallT{{kindedSpec}, {t}, t}), 3),
      row("UInfixT", S::Type(S::UInfixT{t, n, t}), 3),
      row("ImplicitParamT", S::Type(S::ImplicitParamT{U"x", t}), 2),
      row("StarT", S::Type(S::StarT{}), 0),
      row("PromotedTupleT", S::Type(S::PromotedTupleT{2}), 1),
      row("PlainTV", plain, 2),
      row("KindedTV", kindedSpec, 3),
      row("TyVarSig", S::FamilyResultSig(S::TyVarSig{plain}), 1),
      row("NoSig", S::FamilyResultSig(S::NoSig{}), 0),
      row("TySynEqn", S::TySynEqn{std::vector<S::TyVarBndrUnit>{plain}, t, t}, 3),
      row("ArgDoc", S::DocLoc(S::ArgDoc{n, 2}), 2),
      row("ModuleDoc", S::DocLoc(S::ModuleDoc{}), 0),
      row("VarE", e, 1),
      row("InfixE", S::Exp(S::InfixE{e, e2, std::nullopt}), 3),
      row("UnboxedSumE", S::Exp(S::UnboxedSumE{e, 2, 3}), 3),
      row("CondE", S::Exp(S::CondE{e, e2, e}), 3),
      row("MultiIfE", S::Exp(S::MultiIfE{{{S::Guard(S::NormalG{e}), e2}}}), 1),
      row("DoE", S::Exp(S::DoE{S::ModName{U"M"}, {S::Stmt(S::NoBindS{e})}}), 2),
      row("RecConE", S::Exp(S::RecConE{n, {{m, e}}}), 2),
      row("TupE", S::Exp(S::TupE{{e, std::nullopt}}), 1),
      row("ProjectionE", S::Exp(S::ProjectionE{{U"a", {U"b"}}}), 1),
      row("LamCasesE", S::Exp(S::LamCasesE{{clause}}), 1),
      row("Match", S::Match{p, body, {dec}}, 3),
      row("Clause", clause, 3),
      row("GuardedB", S::Body(S::GuardedB{{{S::Guard(S::PatG{{}}), e}}}), 1),
      row("PatG", S::Guard(S::PatG{{S::Stmt(S::BindS{p, e})}}), 1),
      row("ParS", S::Stmt(S::ParS{{{S::Stmt(S::NoBindS{e})}}}), 1),
      row("FromThenToR", S::Range(S::FromThenToR{e, e2, e}), 3),
      row("WildP", S::Pat(S::WildP{}), 0),
      row("ConP", S::Pat(S::ConP{n, {t}, {p}}), 3),
      row("RecP", S::Pat(S::RecP{n, {{m, p}}}), 2),
      row("ViewP", S::Pat(S::ViewP{e, p}), 2),
      row("DataD", S::Dec(S::DataD{{t}, n, {plain}, t, {con}, {deriv}}), 6),
      row("DataInstD", S::Dec(S::DataInstD{{}, std::nullopt, t, std::nullopt, {con}, {}}), 6),
      row("InstanceD", S::Dec(S::InstanceD{S::Overlap::Overlaps, {t}, t, {dec}}), 4),
      row("InfixD", S::Dec(S::InfixD{S::Fixity{9, S::FixityDirection::InfixR}, n}), 2),
      row("RoleAnnotD", S::Dec(S::RoleAnnotD{n, {S::Role::NominalR}}), 2),
      row("StandaloneDerivD", S::Dec(S::StandaloneDerivD{std::nullopt, {}, t}), 3),
      row("ClosedTypeFamilyD",
          S::Dec(S::ClosedTypeFamilyD{S::TypeFamilyHead{n, {plain}, S::NoSig{}, std::nullopt},
                                      {S::TySynEqn{std::nullopt, t, t}}}),
          2),
      row("ImplicitParamBindD", S::Dec(S::ImplicitParamBindD{U"x", e}), 2),
      row("NormalC", con, 2),
      row("RecC", S::Con(S::RecC{n, {{m, bang, t}}}), 2),
      row("InfixC", S::Con(S::InfixC{{bang, t}, n, {bang, t}}), 3),
      row("ForallC", S::Con(S::ForallC{{kindedSpec}, {}, con}), 3),
      row("GadtC", S::Con(S::GadtC{{n}, {{bang, t}}, t}), 3),
      row("ImportF", S::Foreign(S::ImportF{S::Callconv::CCall, S::Safety::Safe, U"sin", n, t}), 5),
      row("ExportF", S::Foreign(S::ExportF{S::Callconv::CApi, U"f", n, t}), 4),
      row("TypedRuleVar", S::RuleBndr(S::TypedRuleVar{n, t}), 2),
      row("DerivClause", deriv, 2),
      row("ViaStrategy", S::DerivStrategy(S::ViaStrategy{t}), 1),
      row("AnyclassStrategy", S::DerivStrategy(S::AnyclassStrategy{}), 0),
      row("TypeFamilyHead", S::TypeFamilyHead{n, {}, S::KindSig{t}, S::InjectivityAnn{m, {n}}}, 4),
      row("InjectivityAnn", S::InjectivityAnn{m, {n}}, 2),
      row("InfixPatSyn", S::PatSynArgs(S::InfixPatSyn{n, m}), 2),
      row("RecordPatSyn", S::PatSynArgs(S::RecordPatSyn{{n}}), 1),
      row("FunDep", S::FunDep{{n}, {m}}, 2),
      row("ImplBidir", S::PatSynDir(S::ImplBidir{}), 0),
      row("ExplBidir", S::PatSynDir(S::ExplBidir{{clause}}), 1),
      row("RuleP", S::Pragma(S::RuleP{U"r", std::nullopt, {S::RuleBndr(S::RuleVar{n})}, e, e2, S::AllPhases{}}), 6),
      row("SpecialiseP", S::Pragma(S::SpecialiseP{n, t, S::Inline::Inlinable, S::FromPhase{1}}), 4),
      row("CompleteP", S::Pragma(S::CompleteP{{n}, m}), 2),
      row("TypeAnnotation", S::AnnTarget(S::TypeAnnotation{n}), 1),
      row("ModuleAnnotation", S::AnnTarget(S::ModuleAnnotation{}), 0),
      row("PrimTyConI", S::Info(S::PrimTyConI{n, 2, true}), 3),
      row("VarI", S::Info(S::VarI{n, t, dec}), 3),
      row("ClassI", S::Info(S::ClassI{dec, {dec}}), 2),
  };
  for (const Row& r : rows) check(r);
}

// Uses combining functions that are sensitive to order and grouping, so a fold from the wrong end
// gives a different result.
TEST(SyntaxDataRecursive, QueriesFoldInFieldOrder) {
  const Data& d = dataOf<S::Exp>();
  const S::Exp sig = S::SigE{e, t};
  // Tells fields apart by the address of their record: 1 for an expression, 2 for anything else.
  // SigE{e, t} therefore answers 1, then 2.
  GenericQ oneTwo = [](const Data& f, const std::any&) {
    return std::any(std::int64_t(&f == &dataOf<S::Exp>() ? 1 : 2));
  };
  // Subtraction shows the direction of a fold. The seed and both answers must be std::int64_t, as
  // the casts accept no other integer type.
  Combine minus = [](const std::any& a, const std::any& b) {
    return std::any(std::any_cast<std::int64_t>(a) - std::any_cast<std::int64_t>(b));
  };
  // From the left: (100 - 1) - 2 = 97.
  EXPECT_EQ(std::any_cast<std::int64_t>(d.gmapQl(d, minus, std::int64_t(100), oneTwo, sig)), 97);
  // From the right, with the answer as first operand: 1 - (2 - 100) = 99.
  EXPECT_EQ(std::any_cast<std::int64_t>(d.gmapQr(d, minus, std::int64_t(100), oneTwo, sig)), 99);
  // one field, a list of expressions: not the `Exp` record
  EXPECT_EQ(std::any_cast<std::int64_t>(d.gmapQl(d, minus, std::int64_t(100), oneTwo, S::Exp(S::ListE{}))), 98);
  // With one answer of 2 the two folds still differ by operand order: 100 - 2 = 98 from the left
  // and 2 - 100 = -98 from the right.
  EXPECT_EQ(std::any_cast<std::int64_t>(d.gmapQr(d, minus, std::int64_t(100), oneTwo, S::Exp(S::ListE{}))), -98);

  // gmapQl puts each answer after the seed: consing in front reverses
  const Data& info = dataOf<S::Info>();
  // Answers with the printed type, so the final list can be read as field names of PrimTyConI:
  // Name, Int, Bool.
  GenericQ which = [](const Data& f, const std::any&) { return std::any(rep(f)); };
  // Puts the newest answer in front: [Name], then [Int, Name], then [Bool, Int, Name].
  Combine cons = [](const std::any& acc, const std::any& x) {
    // Works on a copy, because the accumulator arrives as a const std::any.
    auto v = std::any_cast<std::vector<std::string>>(acc);
    v.insert(v.begin(), std::any_cast<std::string>(x));
    return std::any(v);
  };
  EXPECT_EQ(std::any_cast<std::vector<std::string>>(
                info.gmapQl(info, cons, std::vector<std::string>{}, which, S::Info(S::PrimTyConI{n, 2, false}))),
            (std::vector<std::string>{"Bool", "Int", "Name"}));
}


}  // namespace quillet_data_test
