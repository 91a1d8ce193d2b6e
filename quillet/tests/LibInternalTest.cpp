// The monadic syntax builders: the node each gives and the order in which
// its result runs the argument computations. Every argument computation
// here reports its label to the stand-in host before it yields, so the
// host's reports are the running order.
#include <Language/Haskell/Quillet/Lib/Internal.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <platform/Show.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lib_internal_test {

namespace I = Language::Haskell::Quillet::Lib::Internal;
namespace S = Language::Haskell::Quillet::Syntax;
using Labels = std::vector<std::u32string>;

namespace {

// Names go through mkName, so the expected nodes and the builders' arguments are made in the same
// way and compare equal.
S::Name n(const char32_t* s) { return S::mkName(s); }

// A computation that reports `label`, then yields `v`.
template <class T>
S::Q<T> lab(std::u32string label, T v) {
  // The label is reported on each run and before the value is yielded, so running a computation
  // twice leaves its label twice.
  return S::then(S::reportWarning(std::move(label)), S::pure(std::move(v)));
}
S::Exp ve(const char32_t* s) { return S::VarE{n(s)}; }
S::Pat vp(const char32_t* s) { return S::VarP{n(s)}; }
S::Type vt(const char32_t* s) { return S::VarT{n(s)}; }
// The short helpers from here to `body` reuse one string as both the label and the content of the
// node, so a mismatch in a case shows which argument went astray.
S::Q<S::Exp> e(const char32_t* s) { return lab(s, ve(s)); }
S::Q<S::Pat> p(const char32_t* s) { return lab(s, vp(s)); }
S::Q<S::Type> t(const char32_t* s) { return lab(s, vt(s)); }
// A context of exactly one type, the variable named by the label.
S::Q<I::Cxt> cx(const char32_t* s) { return lab(s, I::Cxt{vt(s)}); }
// The label serves as the signature's name and as its type variable, which is why the expected
// nodes below repeat it, as in SigD of m1 with type m1.
S::Q<S::Dec> d(const char32_t* s) { return lab(s, S::Dec(S::SigD{n(s), vt(s)})); }
S::Q<S::Stmt> st(const char32_t* s) { return lab(s, S::Stmt(S::NoBindS{ve(s)})); }
// A binder with the unit flag, the kind that declarations take; binders with a specificity are
// built separately in the cases.
S::Q<S::TyVarBndrUnit> tv(const char32_t* s) { return lab(s, S::TyVarBndrUnit(S::PlainTV<platform::Unit>{n(s), {}})); }
S::Q<S::Con> con(const char32_t* s) { return lab(s, S::Con(S::NormalC{n(s), {}})); }
S::Q<S::Body> body(const char32_t* s) { return lab(s, S::Body(S::NormalB{ve(s)})); }
// A computation that reports `label`, then fails.
template <class T>
S::Q<T> boom(const char32_t* label) {
  // The report comes before the failure, so the failing argument's own label still appears in the
  // running order.
  return S::then(S::reportWarning(label), S::fail<T>(U"broken"));
}

Labels labels(const S::StandInHost& h) {
  Labels out;
  // Reports flagged as errors are left out, so the result holds nothing but the labels that `lab`
  // and `boom` send as warnings.
  for (const auto& [isError, text] : h.reports())
    if (!isError) out.push_back(text);
  return out;
}

// Used in failure messages alone. Node types without a show instance fall back to a fixed text, so
// any comparable type can be used in a case.
template <class T>
std::string text(const T& v) {
  if constexpr (platform::Showable<T>) return platform::show(v);
  else return "(value)";
}

// The node type differs from case to case, so it is hidden inside `check`, and cases of different
// types fit in one vector.
struct Case {
  std::string name;
  std::function<void(S::StandInHost&)> check;  // runs the builder's result, compares the node
  // The labels expected from a single run, in order; empty when the builder has no computation
  // among its arguments or they are empty lists.
  Labels order;
};

// The template parameter comes from the computation and the expected value together, which is why
// the cases wrap nodes explicitly, for example S::Exp(...) around an AppE.
template <class T>
Case C(std::string name, S::Q<T> q, T want, Labels order) {
  // The computation and the expected node are captured by value, since the check runs long after
  // the arguments of this call are gone.
  return {name,
          [q, want, name](S::StandInHost& h) {
            // Only here is the builder's result run. Until then a case is a description, and
            // building the table reports nothing to any host.
            T got = S::runQ(h, q);
            EXPECT_TRUE(got == want) << name << ": got " << text(got) << ", want " << text(want);
          },
          std::move(order)};
}

// Differs from `lazy` in the strictness alone, so a builder that mixed up or lost the bang would
// give an unequal node.
const S::Bang strict{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::SourceStrict};
const S::Bang lazy{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::NoSourceStrictness};

}  // namespace

// One table covers the builders, pairing each node with its running order. The order is part of
// the contract, because a computation may report, make names or fail, so changing it changes what
// a program observes.
TEST(LibInternal, NodesAndRunningOrders) {
  using std::nullopt;
  using OQ = std::optional<S::Q<S::Exp>>;
  // Plain nodes shared by the expected values. They carry no label, so they cannot affect the
  // order being checked.
  const S::Exp a = ve(U"a"), b = ve(U"b"), c = ve(U"c"), op = ve(U"op");
  const S::Type ta = vt(U"a"), tb = vt(U"b");
  const S::Phases all = S::AllPhases{};
  // The running order often differs from the order of fields in the node. conP runs its patterns
  // before its types, classD runs its context last, instanceD runs its declarations before the
  // type, and valD runs its declarations before the body, whereas clause and match run the body
  // first. Absent and empty also stay distinct: tySynEqn with nullopt and with an empty binder
  // list give different nodes. Applications nest to the left, so appsE of a, b, c is (a b) c.
  const std::vector<Case> cases = {
      // literals, patterns, statements, ranges, bodies and guards
      C("litP runs nothing", I::litP(I::integerL(1)), S::Pat(S::LitP{S::IntegerL{1}}), {}),
      C("varP", I::varP(n(U"x")), vp(U"x"), {}),
      C("wildP", I::wildP(), S::Pat(S::WildP{}), {}),
      C("fieldPat: field first", I::fieldPat(n(U"f"), p(U"x")), I::FieldPat{n(U"f"), vp(U"x")}, {U"x"}),
      C("normalGE: guard first", I::normalGE(e(U"g"), e(U"x")), I::GuardedExp{S::NormalG{ve(U"g")}, ve(U"x")},
        {U"g", U"x"}),
      C("viewP: expression before pattern", I::viewP(e(U"v"), p(U"x")), S::Pat(S::ViewP{ve(U"v"), vp(U"x")}),
        {U"v", U"x"}),
      C("sigP: pattern before type", I::sigP(p(U"x"), t(U"t")), S::Pat(S::SigP{vp(U"x"), vt(U"t")}), {U"x", U"t"}),
      C("asP", I::asP(n(U"w"), p(U"x")), S::Pat(S::AsP{n(U"w"), vp(U"x")}), {U"x"}),
      C("infixP", I::infixP(p(U"l"), n(U":"), p(U"r")), S::Pat(S::InfixP{vp(U"l"), n(U":"), vp(U"r")}), {U"l", U"r"}),
      C("uInfixP", I::uInfixP(p(U"l"), n(U":"), p(U"r")), S::Pat(S::UInfixP{vp(U"l"), n(U":"), vp(U"r")}),
        {U"l", U"r"}),
      C("unboxedSumP", I::unboxedSumP(p(U"x"), 2, 3), S::Pat(S::UnboxedSumP{vp(U"x"), 2, 3}), {U"x"}),
      C("fromThenToR", I::fromThenToR(e(U"a"), e(U"b"), e(U"c")), S::Range(S::FromThenToR{a, b, c}),
        {U"a", U"b", U"c"}),
      C("bindS: pattern first", I::bindS(p(U"x"), e(U"a")), S::Stmt(S::BindS{vp(U"x"), a}), {U"x", U"a"}),
      C("parS list by list", I::parS({{st(U"s1"), st(U"s2")}, {st(U"s3")}}),
        S::Stmt(S::ParS{{{S::NoBindS{ve(U"s1")}, S::NoBindS{ve(U"s2")}}, {S::NoBindS{ve(U"s3")}}}}),
        {U"s1", U"s2", U"s3"}),
      C("parS of nothing", I::parS({}), S::Stmt(S::ParS{{}}), {}),
      C("listP empty", I::listP({}), S::Pat(S::ListP{{}}), {}),
      C("conP: patterns, then types", I::conP(n(U"K"), {t(U"t1"), t(U"t2")}, {p(U"p1"), p(U"p2")}),
        S::Pat(S::ConP{n(U"K"), {vt(U"t1"), vt(U"t2")}, {vp(U"p1"), vp(U"p2")}}), {U"p1", U"p2", U"t1", U"t2"}),
      C("clause", I::clause({p(U"x")}, body(U"b"), {d(U"w")}),
        S::Clause{{vp(U"x")}, S::NormalB{ve(U"b")}, {S::SigD{n(U"w"), vt(U"w")}}}, {U"x", U"b", U"w"}),
      C("match", I::match(p(U"x"), body(U"b"), {d(U"w")}),
        S::Match{vp(U"x"), S::NormalB{ve(U"b")}, {S::SigD{n(U"w"), vt(U"w")}}}, {U"x", U"b", U"w"}),
      C("patGE", I::patGE({st(U"s")}, e(U"x")), I::GuardedExp{S::PatG{{S::NoBindS{ve(U"s")}}}, ve(U"x")},
        {U"s", U"x"}),
      // expressions
      C("appsE of one is that computation", I::appsE({e(U"a")}), a, {U"a"}),
      C("appsE of three nests to the left", I::appsE({e(U"a"), e(U"b"), e(U"c")}),
        S::Exp(S::AppE{S::AppE{a, b}, c}), {U"a", U"b", U"c"}),
      C("appsEFold", I::appsEFold(e(U"a"), {e(U"b")}), S::Exp(S::AppE{a, b}), {U"a", U"b"}),
      C("infixApp", I::infixApp(e(U"a"), e(U"op"), e(U"b")), S::Exp(S::InfixE{a, op, b}), {U"a", U"op", U"b"}),
      C("sectionL", I::sectionL(e(U"a"), e(U"op")), S::Exp(S::InfixE{a, op, nullopt}), {U"a", U"op"}),
      C("sectionR: operator first", I::sectionR(e(U"op"), e(U"b")), S::Exp(S::InfixE{nullopt, op, b}),
        {U"op", U"b"}),
      C("infixE both absent", I::infixE(OQ(), e(U"op"), OQ()), S::Exp(S::InfixE{nullopt, op, nullopt}), {U"op"}),
      C("uInfixE: operator between", I::uInfixE(e(U"a"), e(U"op"), e(U"b")), S::Exp(S::UInfixE{a, op, b}),
        {U"a", U"op", U"b"}),
      C("getFieldE", I::getFieldE(e(U"a"), U"fld"), S::Exp(S::GetFieldE{a, U"fld"}), {U"a"}),
      C("dyn splits like mkName", I::dyn(U"Data.List.map"), S::Exp(S::VarE{S::mkName(U"Data.List.map")}), {}),
      C("stringE", I::stringE(U"hi"), S::Exp(S::LitE{S::StringL{U"hi"}}), {}),
      C("fromToE", I::fromToE(e(U"a"), e(U"b")), S::Exp(S::ArithSeqE{S::FromToR{a, b}}), {U"a", U"b"}),
      C("condE", I::condE(e(U"a"), e(U"b"), e(U"c")), S::Exp(S::CondE{a, b, c}), {U"a", U"b", U"c"}),
      C("tupE with a hole", I::tupE({e(U"a"), OQ(), e(U"b")}), S::Exp(S::TupE{{a, nullopt, b}}), {U"a", U"b"}),
      C("unboxedTupE", I::unboxedTupE({OQ(), e(U"a")}), S::Exp(S::UnboxedTupE{{nullopt, a}}), {U"a"}),
      C("tupE empty", I::tupE({}), S::Exp(S::TupE{{}}), {}),
      C("doE keeps its qualifier", I::doE(S::ModName{U"M"}, {st(U"s")}),
        S::Exp(S::DoE{S::ModName{U"M"}, {S::NoBindS{ve(U"s")}}}), {U"s"}),
      C("mdoE unqualified", I::mdoE(nullopt, {st(U"s")}), S::Exp(S::MDoE{nullopt, {S::NoBindS{ve(U"s")}}}), {U"s"}),
      C("lam1E is lamE of one", I::lam1E(p(U"x"), e(U"a")), S::Exp(S::LamE{{vp(U"x")}, a}), {U"x", U"a"}),
      C("letE: declarations, then body", I::letE({d(U"x")}, e(U"a")),
        S::Exp(S::LetE{{S::SigD{n(U"x"), vt(U"x")}}, a}), {U"x", U"a"}),
      C("caseE: scrutinee, then matches", I::caseE(e(U"a"), {I::match(p(U"x"), body(U"b"), {})}),
        S::Exp(S::CaseE{a, {S::Match{vp(U"x"), S::NormalB{b}, {}}}}), {U"a", U"x", U"b"}),
      C("recUpdE: record first", I::recUpdE(e(U"r"), {I::fieldExp(n(U"f"), e(U"a"))}),
        S::Exp(S::RecUpdE{ve(U"r"), {{n(U"f"), a}}}), {U"r", U"a"}),
      C("multiIfE", I::multiIfE({I::normalGE(e(U"g"), e(U"a"))}),
        S::Exp(S::MultiIfE{{{S::NormalG{ve(U"g")}, a}}}), {U"g", U"a"}),
      // declarations of one node, pragmas, deriving
      C("standaloneDerivD", I::standaloneDerivD(cx(U"c"), t(U"t")),
        S::Dec(S::StandaloneDerivD{nullopt, {vt(U"c")}, vt(U"t")}), {U"c", U"t"}),
      C("standaloneDerivWithStrategyD: strategy first",
        I::standaloneDerivWithStrategyD(lab(U"s", S::DerivStrategy(S::StockStrategy{})), cx(U"c"), t(U"t")),
        S::Dec(S::StandaloneDerivD{S::DerivStrategy(S::StockStrategy{}), {vt(U"c")}, vt(U"t")}), {U"s", U"c", U"t"}),
      C("derivClause empty", I::derivClause(nullopt, {}), S::DerivClause{nullopt, {}}, {}),
      C("pragSpecD", I::pragSpecD(n(U"f"), t(U"t"), all),
        S::Dec(S::PragmaD{S::SpecialiseP{n(U"f"), vt(U"t"), nullopt, all}}), {U"t"}),
      C("pragSpecInlD", I::pragSpecInlD(n(U"f"), t(U"t"), S::Inline::Inlinable, all),
        S::Dec(S::PragmaD{S::SpecialiseP{n(U"f"), vt(U"t"), S::Inline::Inlinable, all}}), {U"t"}),
      C("infixRD keeps the precedence", I::infixRD(12, n(U"+")),
        S::Dec(S::InfixD{S::Fixity{12, S::FixityDirection::InfixR}, n(U"+")}), {}),
      C("explBidir empty", I::explBidir({}), S::PatSynDir(S::ExplBidir{{}}), {}),
      C("infixPatSyn", I::infixPatSyn(n(U"l"), n(U"r")), S::PatSynArgs(S::InfixPatSyn{n(U"l"), n(U"r")}), {}),
      C("patSynD: arguments, direction, pattern",
        I::patSynD(n(U"P"), lab(U"args", S::PatSynArgs(S::PrefixPatSyn{{}})), lab(U"dir", S::PatSynDir(S::Unidir{})),
                   p(U"x")),
        S::Dec(S::PatSynD{n(U"P"), S::PrefixPatSyn{{}}, S::Unidir{}, vp(U"x")}), {U"args", U"dir", U"x"}),
      C("forImpD", I::forImpD(S::Callconv::CCall, S::Safety::Safe, U"sin", n(U"sin"), t(U"t")),
        S::Dec(S::ForeignD{S::ImportF{S::Callconv::CCall, S::Safety::Safe, U"sin", n(U"sin"), vt(U"t")}}), {U"t"}),
      // types, binders, strictness
      C("forallT with no binders", I::forallT({}, cx(U"c"), t(U"t")), S::Type(S::ForallT{{}, {vt(U"c")}, vt(U"t")}),
        {U"c", U"t"}),
      C("forallVisT", I::forallVisT({tv(U"a")}, t(U"t")),
        S::Type(S::ForallVisT{{S::PlainTV<platform::Unit>{n(U"a"), {}}}, vt(U"t")}), {U"a", U"t"}),
      C("plainTV: unit flag", I::plainTV(n(U"a")), S::TyVarBndrUnit(S::PlainTV<platform::Unit>{n(U"a"), {}}), {}),
      C("kindedInvisTV: specificity before kind", I::kindedInvisTV(n(U"a"), S::Specificity::InferredSpec, t(U"k")),
        S::TyVarBndrSpec(S::KindedTV<S::Specificity>{n(U"a"), S::Specificity::InferredSpec, vt(U"k")}), {U"k"}),
      C("varBangType: name first", I::varBangType(n(U"f"), lab(U"bt", I::BangType{strict, ta})),
        I::VarBangType{n(U"f"), strict, ta}, {U"bt"}),
      C("bangType: bang first", I::bangType(lab(U"b", strict), t(U"a")), I::BangType{strict, ta}, {U"b", U"a"}),
      C("unpacked", I::unpacked(),
        S::Bang{S::SourceUnpackedness::SourceUnpack, S::SourceStrictness::SourceStrict}, {}),
      C("notStrict", I::notStrict(), lazy, {}),
      C("infixT", I::infixT(t(U"a"), n(U"+"), t(U"b")), S::Type(S::InfixT{ta, n(U"+"), tb}), {U"a", U"b"}),
      C("classP of two types", I::classP(n(U"C"), {t(U"a"), t(U"b")}),
        S::Type(S::AppT{S::AppT{S::ConT{n(U"C")}, ta}, tb}), {U"a", U"b"}),
      C("classP of none", I::classP(n(U"C"), {}), S::Type(S::ConT{n(U"C")}), {}),
      C("equalP", I::equalP(t(U"a"), t(U"b")), S::Type(S::AppT{S::AppT{S::EqualityT{}, ta}, tb}), {U"a", U"b"}),
      // constructors, contexts, families
      C("normalC empty", I::normalC(n(U"K"), {}), S::Con(S::NormalC{n(U"K"), {}}), {}),
      C("infixC: left before right", I::infixC(lab(U"l", I::BangType{lazy, ta}), n(U":+"), lab(U"r", I::BangType{lazy, tb})),
        S::Con(S::InfixC{{lazy, ta}, n(U":+"), {lazy, tb}}), {U"l", U"r"}),
      C("gadtC keeps every name", I::gadtC({n(U"A"), n(U"B")}, {lab(U"f", I::BangType{lazy, ta})}, t(U"r")),
        S::Con(S::GadtC{{n(U"A"), n(U"B")}, {{lazy, ta}}, vt(U"r")}), {U"f", U"r"}),
      C("cxt", I::cxt({t(U"a"), t(U"b")}), I::Cxt{ta, tb}, {U"a", U"b"}),
      C("cxt empty", I::cxt({}), I::Cxt{}, {}),
      C("tySynEqn without binders", I::tySynEqn(nullopt, t(U"a"), t(U"b")), S::TySynEqn{nullopt, ta, tb},
        {U"a", U"b"}),
      C("tySynEqn with no binders", I::tySynEqn(std::vector<S::Q<S::TyVarBndrUnit>>{}, t(U"a"), t(U"b")),
        S::TySynEqn{std::vector<S::TyVarBndrUnit>{}, ta, tb}, {U"a", U"b"}),
      C("closedTypeFamilyD: equations last",
        I::closedTypeFamilyD(n(U"F"), {tv(U"a")}, lab(U"sig", S::FamilyResultSig(S::NoSig{})), nullopt,
                             {I::tySynEqn(nullopt, t(U"l"), t(U"r"))}),
        S::Dec(S::ClosedTypeFamilyD{
            S::TypeFamilyHead{n(U"F"), {S::PlainTV<platform::Unit>{n(U"a"), {}}}, S::NoSig{}, nullopt},
            {S::TySynEqn{nullopt, vt(U"l"), vt(U"r")}}}),
        {U"a", U"sig", U"l", U"r"}),
      // declarations over lists
      C("dataD with empty parts", I::dataD(cx(U"c"), n(U"T"), {}, nullopt, {}, {}),
        S::Dec(S::DataD{{vt(U"c")}, n(U"T"), {}, nullopt, {}, {}}), {U"c"}),
      C("dataD: kind after binders, before constructors",
        I::dataD(cx(U"c"), n(U"T"), {tv(U"a")}, t(U"k"), {con(U"K")}, {}),
        S::Dec(S::DataD{{vt(U"c")}, n(U"T"), {S::PlainTV<platform::Unit>{n(U"a"), {}}}, vt(U"k"),
                        {S::NormalC{n(U"K"), {}}}, {}}),
        {U"c", U"a", U"k", U"K"}),
      C("classD: binders, declarations, context", I::classD(cx(U"c"), n(U"C"), {tv(U"a")}, {}, {d(U"m1"), d(U"m2")}),
        S::Dec(S::ClassD{{vt(U"c")}, n(U"C"), {S::PlainTV<platform::Unit>{n(U"a"), {}}}, {},
                         {S::SigD{n(U"m1"), vt(U"m1")}, S::SigD{n(U"m2"), vt(U"m2")}}}),
        {U"a", U"m1", U"m2", U"c"}),
      C("instanceD: context, declarations, type", I::instanceD(cx(U"c"), t(U"t"), {d(U"m")}),
        S::Dec(S::InstanceD{nullopt, {vt(U"c")}, vt(U"t"), {S::SigD{n(U"m"), vt(U"m")}}}), {U"c", U"m", U"t"}),
      C("instanceWithOverlapD", I::instanceWithOverlapD(S::Overlap::Overlaps, cx(U"c"), t(U"t"), {d(U"m")}),
        S::Dec(S::InstanceD{S::Overlap::Overlaps, {vt(U"c")}, vt(U"t"), {S::SigD{n(U"m"), vt(U"m")}}}),
        {U"c", U"m", U"t"}),
      C("valD: pattern, declarations, body", I::valD(p(U"x"), body(U"b"), {d(U"w")}),
        S::Dec(S::ValD{vp(U"x"), S::NormalB{b}, {S::SigD{n(U"w"), vt(U"w")}}}), {U"x", U"w", U"b"}),
      C("dataInstD without binders", I::dataInstD(cx(U"c"), nullopt, t(U"h"), nullopt, {}, {}),
        S::Dec(S::DataInstD{{vt(U"c")}, nullopt, vt(U"h"), nullopt, {}, {}}), {U"c", U"h"}),
      C("newtypeInstD with no binders",
        I::newtypeInstD(cx(U"c"), std::vector<S::Q<S::TyVarBndrUnit>>{}, t(U"h"), nullopt, con(U"K"), {}),
        S::Dec(S::NewtypeInstD{{vt(U"c")}, std::vector<S::TyVarBndrUnit>{}, vt(U"h"), nullopt, S::NormalC{n(U"K"), {}},
                               {}}),
        {U"c", U"h", U"K"}),
      C("pragRuleD", I::pragRuleD(U"r", std::vector{tv(U"a")}, {lab(U"v", S::RuleBndr(S::RuleVar{n(U"v")}))},
                                  e(U"l"), e(U"r"), S::Phases(S::FromPhase{2})),
        S::Dec(S::PragmaD{S::RuleP{U"r", std::vector<S::TyVarBndrUnit>{S::PlainTV<platform::Unit>{n(U"a"), {}}},
                                   {S::RuleVar{n(U"v")}}, ve(U"l"), ve(U"r"), S::FromPhase{2}}}),
        {U"a", U"v", U"l", U"r"}),
      C("defaultD empty", I::defaultD({}), S::Dec(S::DefaultD{{}}), {}),
      C("funD", I::funD(n(U"f"), {I::clause({p(U"x")}, body(U"b"), {}), I::clause({}, body(U"c"), {})}),
        S::Dec(S::FunD{n(U"f"), {S::Clause{{vp(U"x")}, S::NormalB{b}, {}}, S::Clause{{}, S::NormalB{c}, {}}}}),
        {U"x", U"b", U"c"}),
  };
  // Each case gets its own host, so the labels read afterwards belong to this case alone.
  for (const Case& k : cases) {
    S::StandInHost h;
    k.check(h);
    // Must follow the check, because that is what runs the computation and fills the reports.
    EXPECT_EQ(labels(h), k.order) << k.name;
  }
}

// These builders return the node directly and not a computation, so the results are compared
// without a host.
TEST(LibInternal, PlainFunctionsBuildTheValueItself) {
  EXPECT_EQ(I::appK(I::conK(n(U"Maybe")), I::varK(n(U"k"))),
            S::Type(S::AppT{S::ConT{n(U"Maybe")}, S::VarT{n(U"k")}}));
  EXPECT_EQ(I::tupleK(2), S::Type(S::TupleT{2}));
  EXPECT_EQ(I::charPrimL(U'x'), S::Lit(S::CharPrimL{U'x'}));
  EXPECT_EQ(I::funDep({n(U"a")}, {n(U"b")}), (S::FunDep{{n(U"a")}, {n(U"b")}}));
  EXPECT_EQ(I::injectivityAnn(n(U"r"), {n(U"a")}), (S::InjectivityAnn{n(U"r"), {n(U"a")}}));
  EXPECT_EQ(I::valueAnnotation(n(U"f")), S::AnnTarget(S::ValueAnnotation{n(U"f")}));
  // The element goes to the front: 1 with {2, 3} gives {1, 2, 3}.
  EXPECT_EQ(I::listCons(1, std::vector{2, 3}), (std::vector{1, 2, 3}));
}

// A builder's result is a reusable description. Building it has no effect, and running it twice
// repeats the effects of its arguments.
TEST(LibInternal, ABuilderRunsNothingUntilRunAndEverythingOnEachRun) {
  S::StandInHost h;
  S::Q<S::Dec> q = I::classD(cx(U"c"), n(U"C"), {tv(U"a")}, {}, {d(U"m")});
  // Checked between building and running; a builder that ran an argument early would already have
  // left a request here.
  EXPECT_TRUE(h.requests().empty());
  S::runQ(h, q);
  S::runQ(h, q);
  // One run gives a, m, c, with the context last, and the second run gives the same three again
  // instead of a remembered result.
  EXPECT_EQ(labels(h), (Labels{U"a", U"m", U"c", U"a", U"m", U"c"}));
  // A separate host is needed because the first one already holds requests, and this check is that
  // emptyDocStep makes none at all.
  S::StandInHost empty;
  S::runQ(empty, I::emptyDocStep());
  EXPECT_TRUE(empty.requests().empty());
}

// Uses failure to confirm the order from another side: the labels seen are those up to and
// including the failing argument, and the later ones are missing.
TEST(LibInternal, AFailingArgumentStopsTheLaterOnes) {
  struct Failing {
    std::string name;
    // Takes the general Quasi interface, so the builders run here through the base type and not
    // the concrete host.
    std::function<void(S::Quasi&)> run;
    // The labels expected before the failure, ending with that of the failing computation itself.
    Labels ran;
  };
  // The failing argument is placed where its turn differs from its position in the call. In
  // instanceD the type is the second argument, yet the declarations m1 and m2, passed third, have
  // already run when it fails.
  const std::vector<Failing> cases = {
      {"bindS with a failing pattern never runs its expression",
       [](S::Quasi& h) { S::runQ(h, I::bindS(boom<S::Pat>(U"p"), e(U"x"))); }, {U"p"}},
      {"instanceD with a failing type has run its context and declarations",
       [](S::Quasi& h) { S::runQ(h, I::instanceD(cx(U"c"), boom<S::Type>(U"t"), {d(U"m1"), d(U"m2")})); },
       {U"c", U"m1", U"m2", U"t"}},
      {"classD with a failing context has run binders and declarations",
       [](S::Quasi& h) { S::runQ(h, I::classD(boom<I::Cxt>(U"c"), n(U"C"), {tv(U"a")}, {}, {d(U"m")})); },
       {U"a", U"m", U"c"}},
      {"conP with a failing pattern runs no type",
       [](S::Quasi& h) { S::runQ(h, I::conP(n(U"K"), {t(U"t")}, {p(U"p1"), boom<S::Pat>(U"p2"), p(U"p3")})); },
       {U"p1", U"p2"}},
      {"a failing list element stops the list",
       [](S::Quasi& h) { S::runQ(h, I::listE({e(U"a"), boom<S::Exp>(U"b"), e(U"c")})); }, {U"a", U"b"}},
      {"sectionL with a failing operand runs no operator",
       [](S::Quasi& h) { S::runQ(h, I::sectionL(boom<S::Exp>(U"l"), e(U"op"))); }, {U"l"}},
  };
  for (const Failing& k : cases) {
    S::StandInHost h;
    // The failure must come out of the run as a UserError; no builder may swallow it or yield a
    // partial node.
    EXPECT_THROW(k.run(h), S::UserError) << k.name;
    // The host is still usable after the throw, and the reports made before the failure are kept.
    EXPECT_EQ(labels(h), k.ran) << k.name;
  }
}

// Misuse of a builder is raised by the call itself and not when the result is run, so the error
// can point at the caller. The results here are discarded without being run.
TEST(LibInternal, ProgramErrorsAreRaisedAtTheCallWithTheCallSite) {
  // The offset of two counts from this statement, past the opening of the try block, to the appsE
  // call. Adding or removing a line in between makes the check of site.line fail.
  const std::uint_least32_t line = std::source_location::current().line() + 2;
  try {
    (void)I::appsE({});
    FAIL() << "appsE [] returned";
  } catch (const platform::Error& err) {
    // The text names the operation with an empty list, since there is no function to apply and so
    // no expression to give back.
    EXPECT_EQ(err.text(), "appsE []");
    // Asserted before the dereference below, so a missing call site ends the test instead of
    // reading an empty optional.
    ASSERT_TRUE(err.callSite().has_value());
    const platform::CallSite& site = *err.callSite();
    // The function, package, module and file are those of the library, while the line is that of
    // the call in this test.
    EXPECT_EQ(site.function, "error");
    EXPECT_EQ(site.package, "quillet");
    EXPECT_EQ(site.module, "Language.Haskell.Quillet.Lib.Internal");
    EXPECT_EQ(site.file, "libraries/quillet/Language/Haskell/Quillet/Lib/Internal");
    EXPECT_EQ(site.line, static_cast<int>(line));
    // The exact column is left open, because compilers may count it differently; it only has to be
    // present.
    EXPECT_GT(site.column, 0);
  }

  // 2 to the power 70 is 1180591620717411303424, which does not fit in 64 bits, so both the
  // accepted and the rejected large values need unbounded integers.
  const platform::Integer big = platform::Integer::pow(platform::Integer(2), 70);
  // Zero is the lowest accepted value. The rejected ones are -1 and the negated big number, whose
  // digits must appear in full in the message.
  const struct {
    platform::Integer n;
    const char* error;  // null: the node
  } cases[] = {
      {0, nullptr},
      {big, nullptr},
      {-1, "Negative type-level number: -1"},
      {platform::Integer(0) - big, "Negative type-level number: -1180591620717411303424"},
  };
  for (const auto& k : cases) {
    // Accepted rows end here with `continue`, so the code below deals solely with rows that must
    // raise an error.
    if (!k.error) {
      EXPECT_EQ(S::runQIO(I::numTyLit(k.n)), S::TyLit(S::NumTyLit{k.n}));
      continue;
    }
    try {
      (void)I::numTyLit(k.n);
      // Reached when the call returns normally. It records a failure and lets the remaining rows
      // run, unlike FAIL, which would leave the test.
      ADD_FAILURE() << "no error for " << k.error;
    } catch (const platform::Error& err) {
      EXPECT_EQ(err.text(), k.error);
      ASSERT_TRUE(err.callSite().has_value());
      EXPECT_EQ(err.callSite()->module, "Language.Haskell.Quillet.Lib.Internal");
    }
  }
}

// Guards against recursion over the argument list: a builder that nested one call per element
// could run out of stack at this length.
TEST(LibInternal, LongListsRunInALoop) {
  constexpr int count = 100000;
  // The same computation is repeated throughout, which is allowed because running it does not use
  // it up.
  std::vector<S::Q<S::Exp>> es(count, I::varE(n(U"x")));
  S::StandInHost h;
  // The list is passed by copy here, since it is needed again for listE below.
  S::Exp app = S::runQ(h, I::appsE(es));
  // Points into `app`, which has to stay alive while the loop walks down the function side of the
  // applications.
  const S::Exp* spine = &app;
  // Starts at one for the innermost function. A list of 3 gives two applications and so a depth of
  // 3; 100000 elements give 99999 applications and a depth of 100000.
  int depth = 1;
  while (auto a = spine->as<S::AppE>()) spine = &a->fun, ++depth;
  EXPECT_EQ(depth, count);
  // The last use of the list, so it can be moved. The result is one flat node, so only its length
  // is compared.
  S::Exp list = S::runQ(h, I::listE(std::move(es)));
  EXPECT_EQ(list.as<S::ListE>()->items.size(), static_cast<std::size_t>(count));
}

}  // namespace lib_internal_test
