// Expressions, patterns, declarations, pragmas and reified information:
// printing as data, ordering, and a round trip of a mixed value.
#include "Support.hpp"

#include <Language/Haskell/Quillet/Syntax.hpp>

#include <platform/Show.hpp>

#include <gtest/gtest.h>

#include <compare>
#include <set>
#include <string>
#include <vector>

namespace expressions_declarations_test {

namespace S = Language::Haskell::Quillet::Syntax;

namespace {

using quillet_test::expectAscending;
using quillet_test::nm;
using quillet_test::showAt;

// The tests build small syntax values from the names and variable expressions held here, then
// check the text platform::show gives and the order the values take. Printing tests collect
// rendered text beside the expected text in a table and compare row by row, while ordering tests
// hand expectAscending a list written from smallest to largest. The last test joins expressions,
// patterns, types and declarations in one value and checks equality, order and text on it
// together. Each test makes its own Names, so no state passes between tests.
struct Names {
  S::Name f = nm(U"f"), g = nm(U"g"), x = nm(U"x"), y = nm(U"y"), plus = nm(U"+"), C = nm(U"C"), T = nm(U"T"),
          a = nm(U"a"), Eq = nm(U"Eq"), Int = nm(U"Int");
  // Members are initialised in declaration order, so these expressions must stay below the names
  // they are built from. Moved above, they would read names that have not been constructed yet.
  S::Exp vf = S::VarE{f}, vg = S::VarE{g}, vx = S::VarE{x}, vy = S::VarE{y};
};

// Each row renders its value while the table is being built, so the table holds finished strings
// and no syntax values. Wrapping a record as S::Exp, S::Stmt, S::Guard or S::Body makes the row go
// through the printing of the sum type and not of the bare record.
TEST(Expressions, PrintingAsData) {
  Names n;
  struct Case {
    std::string text;
    // Comparing this with the std::string in text goes by characters, not by pointer, because one
    // side of the comparison is a std::string.
    const char* expected;
  };
  // The number given to showAt is the surrounding precedence: VarE x stays bare at 10 and gains
  // parentheses at 11, the level of a constructor argument. Negative numbers in argument position
  // are wrapped the same way, so -1 prints as (-1) while 3 stays bare. In the StringL row the
  // character U+00C8 is decimal 200 and is followed by the digit 1; the \& between them keeps the
  // escape from being read as \2001.
  const std::vector<Case> cases = {
      {showAt(10, n.vx), "VarE x"},
      {showAt(11, n.vx), "(VarE x)"},
      {platform::show(S::Exp(S::AppE{n.vf, n.vx})), "AppE (VarE f) (VarE x)"},
      {platform::show(S::Exp(S::AppE{n.vf, S::AppE{n.vg, n.vx}})), "AppE (VarE f) (AppE (VarE g) (VarE x))"},
      {platform::show(S::Exp(S::ListE{})), "ListE []"},
      {platform::show(S::Exp(S::VarE{S::mkNameS(U"")})), "VarE "},
      {platform::show(std::vector<S::Exp>{n.vx, n.vf}), "[VarE x,VarE f]"},
      {platform::show(S::Exp(S::LitE{S::IntegerL{-3}})), "LitE (IntegerL (-3))"},
      {showAt(11, S::Exp(S::CondE{n.vx, n.vy, n.vf})), "(CondE (VarE x) (VarE y) (VarE f))"},
      {platform::show(S::Exp(S::InfixE{n.vx, S::VarE{n.plus}, std::nullopt})), "InfixE (Just (VarE x)) (VarE +) Nothing"},
      {platform::show(S::Exp(S::TupE{{n.vx, std::nullopt}})), "TupE [Just (VarE x),Nothing]"},
      {platform::show(S::Exp(S::UnboxedSumE{n.vx, 2, 3})), "UnboxedSumE (VarE x) 2 3"},
      {platform::show(S::Exp(S::UnboxedSumE{n.vx, -1, 3})), "UnboxedSumE (VarE x) (-1) 3"},
      {platform::show(S::Exp(S::LamE{{S::VarP{n.x}}, n.vx})), "LamE [VarP x] (VarE x)"},
      {platform::show(S::Exp(S::CaseE{n.vx, {S::Match{S::WildP{}, S::NormalB{n.vy}, {}}}})),
       "CaseE (VarE x) [Match WildP (NormalB (VarE y)) []]"},
      {platform::show(S::Exp(S::DoE{std::nullopt, {S::BindS{S::VarP{n.x}, n.vf}, S::NoBindS{n.vx}}})),
       "DoE Nothing [BindS (VarP x) (VarE f),NoBindS (VarE x)]"},
      {platform::show(S::Exp(S::DoE{S::ModName{U"M"}, {}})), "DoE (Just (ModName \"M\")) []"},
      {platform::show(S::Exp(S::MultiIfE{{{S::NormalG{n.vx}, n.vy}}})), "MultiIfE [(NormalG (VarE x),VarE y)]"},
      {platform::show(S::Exp(S::RecConE{n.C, {{n.f, n.vx}}})), "RecConE C [(f,VarE x)]"},
      {platform::show(S::Exp(S::ArithSeqE{S::FromThenToR{n.vx, n.vy, n.vf}})),
       "ArithSeqE (FromThenToR (VarE x) (VarE y) (VarE f))"},
      {platform::show(S::Exp(S::GetFieldE{n.vx, U"f"})), "GetFieldE (VarE x) \"f\""},
      {platform::show(S::Exp(S::ProjectionE{{U"f", {U"x"}}})), "ProjectionE (\"f\" :| [\"x\"])"},
      {platform::show(S::Exp(S::CompE{})), "CompE []"},
      {platform::show(S::Exp(S::TupE{})), "TupE []"},
      {platform::show(S::Exp(S::LitE{S::StringL{U"\u00c81"}})), "LitE (StringL \"\\200\\&1\")"},
      {platform::show(S::Stmt(S::ParS{{{S::NoBindS{n.vx}}, {}}})), "ParS [[NoBindS (VarE x)],[]]"},
      {platform::show(S::Guard(S::PatG{{S::LetS{{}}}})), "PatG [LetS []]"},
      {platform::show(S::Body(S::GuardedB{{{S::NormalG{n.vx}, n.vy}}})), "GuardedB [(NormalG (VarE x),VarE y)]"},
      {platform::show(S::Clause{{S::WildP{}}, S::NormalB{n.vx}, {}}), "Clause [WildP] (NormalB (VarE x)) []"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all the wrong rows. The
  // message shows both strings, which is enough to find the row.
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

// A record with a non-empty field: equality, ordering, printing and keying
// look at the list's own elements, also where its tail shares a longer
// array (a suffix of another list).
TEST(Expressions, ANonEmptyFieldComparesByItsElements) {
  using Path = platform::NonEmpty<std::u32string>;
  // suffix(n) drops the first n elements. From this list of w, x, y, z, suffix(1) is x, y, z,
  // suffix(2) is y, z and suffix(3) is z alone with an empty tail.
  const Path whole{U"w", {U"x", U"y", U"z"}};
  // These are built from their own literals, so a match with a suffix of whole has to come from
  // the elements and not from a shared array.
  const S::Exp x = S::ProjectionE{{U"x", {}}}, xy = S::ProjectionE{{U"x", {U"y"}}},
               xyz = S::ProjectionE{{U"x", {U"y", U"z"}}}, xz = S::ProjectionE{{U"x", {U"z"}}};
  // The comparison is lexicographic. x comes before xy because it is a prefix of it, and xyz comes
  // before xz although it is longer, because y against z at the second element settles it before
  // length matters.
  expectAscending<S::Exp>({x, xy, xyz, xz, S::ProjectionE{whole.suffix(2)}});  // "y" :| ["z"] last
  const S::Exp sliced = S::ProjectionE{whole.suffix(1)};  // "x" :| ["y","z"]
  EXPECT_EQ(sliced, xyz);
  // Equality and three-way comparison are checked separately, since ordered containers and sorting
  // rely on the ordering while EXPECT_EQ uses only ==. The two must agree on a sliced value.
  EXPECT_EQ(sliced <=> xyz, std::strong_ordering::equal);
  // The sliced value stands once on the right and once on the left, so its tail length is read
  // correctly from both sides: x, y is a proper prefix of x, y, z.
  EXPECT_EQ(xy <=> sliced, std::strong_ordering::less);
  EXPECT_EQ(sliced <=> xy, std::strong_ordering::greater);
  // With only z left the tail is empty, and it must equal a tail that was built empty, although
  // whole stores elements ahead of it.
  EXPECT_EQ(S::Exp(S::ProjectionE{whole.suffix(3)}), (S::Exp(S::ProjectionE{{U"z", {}}})));
  // Four values go in and two keys remain: sliced is a duplicate of xyz, and the last entry is a
  // duplicate of xy. A comparison that looked at the array's identity would leave more than two.
  const std::set<S::Exp> keys{xy, xyz, sliced, S::ProjectionE{{U"x", {U"y"}}}};
  EXPECT_EQ(keys.size(), 2u);
  // The dropped head w must not appear, and the tail must run exactly to z.
  EXPECT_EQ(platform::show(sliced), "ProjectionE (\"x\" :| [\"y\",\"z\"])");
  EXPECT_EQ(platform::show(S::Exp(S::ProjectionE{whole.suffix(3)})), "ProjectionE (\"z\" :| [])");
}

// The position of the constructor decides first, and fields are looked at from left to right only
// when the constructors match.
TEST(Expressions, OrderingByConstructorThenFields) {
  Names n;
  S::Exp op = S::VarE{n.plus};
  // Among the InfixE entries the left operand outranks the right one: an empty left with x on the
  // right still comes before x on the left with an empty right. VarE x and ConE x hold the same
  // name, so only their constructors separate them.
  expectAscending<S::Exp>({
      S::VarE{n.x},
      S::ConE{n.x},
      S::InfixE{std::nullopt, op, std::nullopt},  // the empty Maybe first
      S::InfixE{std::nullopt, op, n.vx},
      S::InfixE{n.vx, op, std::nullopt},
      S::InfixE{n.vx, op, n.vy},
      S::UInfixE{n.vx, op, n.vy},
      S::CompE{},
      S::ListE{},
      S::LabelE{U"x"},
      S::ImplicitParamVarE{U"x"},
  });
  // A DoE that carries a module name still sorts before an MDoE without one, because the
  // constructor is compared before the optional module.
  expectAscending<S::Exp>({S::DoE{std::nullopt, {}}, S::DoE{S::ModName{U"M"}, {}}, S::MDoE{std::nullopt, {}}});
  expectAscending<S::Exp>({S::TupE{}, S::UnboxedTupE{}});
  // A difference deep inside a let decides by the first differing field.
  auto let = [&](const S::Exp& inner) {
    // Only inner varies. The pattern, the applied function and the body of the let are the same in
    // all results, so a difference between two of them has to be found inside the application in
    // the bound declaration.
    return S::Exp(S::LetE{{S::ValD{S::VarP{n.x}, S::NormalB{S::AppE{n.vf, inner}}, {}}}, n.vx});
  };
  EXPECT_NE(let(n.vx), let(n.vy));
  EXPECT_LT(let(n.vx), let(n.vy));
  // The name is made afresh here, so equality must hold for equal contents and not just for the
  // same stored expression.
  EXPECT_EQ(let(n.vx), let(S::VarE{nm(U"x")}));
}

// A pattern without fields, such as WildP, prints without parentheses even at precedence 11,
// because there is no application to group.
TEST(Patterns, PrintingAndOrdering) {
  Names n;
  S::Pat wild = S::WildP{};
  EXPECT_EQ(platform::show(wild), "WildP");
  EXPECT_EQ(showAt(11, wild), "WildP");
  EXPECT_EQ(platform::show(S::Pat(S::ConP{n.C, {}, {S::VarP{n.x}, wild}})), "ConP C [] [VarP x,WildP]");
  EXPECT_EQ(platform::show(S::Pat(S::RecP{n.C, {{n.f, wild}}})), "RecP C [(f,WildP)]");
  EXPECT_EQ(platform::show(S::Pat(S::ViewP{n.vf, S::TildeP{S::VarP{n.x}}})), "ViewP (VarE f) (TildeP (VarP x))");
  // The two numbers show both cases side by side: -1 needs parentheses as a constructor argument
  // and 2 does not.
  EXPECT_EQ(platform::show(S::Pat(S::UnboxedSumP{wild, -1, 2})), "UnboxedSumP WildP (-1) 2");
  EXPECT_EQ(platform::show(S::Pat(S::LitP{S::CharL{U'\''}})), "LitP (CharL '\\'')");
  // Neighbours with the same fields, such as InfixP and UInfixP, are separated by constructor
  // alone. The two TupP entries share a constructor, so the empty list sorts before the list with
  // one element.
  expectAscending<S::Pat>({
      S::LitP{S::CharL{U'a'}},
      S::VarP{n.x},
      S::TupP{},
      S::TupP{{wild}},
      S::InfixP{wild, n.C, wild},
      S::UInfixP{wild, n.C, wild},
      S::AsP{n.x, S::VarP{n.x}},
      wild,  // number 13: after every AsP, before every RecP
      S::RecP{n.C, {}},
      S::ViewP{n.vf, wild},
  });
}

// Names print bare, while plain text fields print quoted: ImplicitParamBindD shows "x" in quotes,
// but SigD shows f without them.
TEST(Declarations, PrintingAsData) {
  Names n;
  S::Type Int = S::ConT{n.Int};
  // A Bang with neither annotation still prints both of its fields. Inside the NormalC row it is
  // the first half of a pair, where it needs no parentheses of its own.
  S::Bang plain{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::NoSourceStrictness};
  struct Case {
    std::string text;
    const char* expected;
  };
  // Optional fields must keep absent apart from present but empty: the two RuleP rows differ only
  // there and print Nothing and (Just []). The ExplBidir rows show that an empty list still counts
  // as a field, so that value is parenthesised at 11, whereas Unidir and ImplBidir are not.
  const std::vector<Case> cases = {
      {platform::show(S::Dec(S::SigD{n.f, Int})), "SigD f (ConT Int)"},
      {platform::show(S::Dec(S::DataD{{}, n.T, {S::PlainTV{n.a, platform::unit}}, std::nullopt, {}, {}})),
       "DataD [] T [PlainTV a ()] Nothing [] []"},
      {platform::show(S::Dec(S::InstanceD{std::nullopt, {}, S::AppT{S::ConT{n.Eq}, S::ConT{n.T}}, {}})),
       "InstanceD Nothing [] (AppT (ConT Eq) (ConT T)) []"},
      {platform::show(S::Dec(S::InstanceD{S::Overlap::Overlapping, {}, Int, {}})),
       "InstanceD (Just Overlapping) [] (ConT Int) []"},
      {platform::show(S::Dec(S::RoleAnnotD{n.T, {S::Role::NominalR}})), "RoleAnnotD T [NominalR]"},
      {platform::show(S::Dec(S::ValD{S::VarP{n.x}, S::NormalB{n.vy}, {S::ValD{S::WildP{}, S::NormalB{n.vx}, {}}}})),
       "ValD (VarP x) (NormalB (VarE y)) [ValD WildP (NormalB (VarE x)) []]"},
      {platform::show(S::Dec(S::NewtypeD{{}, n.T, {}, std::nullopt, S::NormalC{n.C, {{plain, Int}}}, {}})),
       "NewtypeD [] T [] Nothing (NormalC C [(Bang NoSourceUnpackedness NoSourceStrictness,ConT Int)]) []"},
      {platform::show(S::Dec(S::DataD{{}, n.T, {}, std::nullopt, {S::NormalC{n.C, {}}}, {}})),
       "DataD [] T [] Nothing [NormalC C []] []"},
      {platform::show(S::Dec(S::ImplicitParamBindD{U"x", n.vx})), "ImplicitParamBindD \"x\" (VarE x)"},
      {platform::show(S::Dec(S::InfixD{S::defaultFixity, n.plus})), "InfixD (Fixity 9 InfixL) +"},
      {platform::show(S::Dec(S::ForeignD{S::ImportF{S::Callconv::CCall, S::Safety::Safe, U"sin", n.f, Int}})),
       "ForeignD (ImportF CCall Safe \"sin\" f (ConT Int))"},
      {platform::show(S::Pragma(S::InlineP{n.f, S::Inline::NoInline, S::RuleMatch::FunLike, S::AllPhases{}})),
       "InlineP f NoInline FunLike AllPhases"},
      {platform::show(S::Pragma(S::SpecialiseP{n.f, Int, std::nullopt, S::FromPhase{2}})),
       "SpecialiseP f (ConT Int) Nothing (FromPhase 2)"},
      {platform::show(S::PatSynDir(S::ExplBidir{})), "ExplBidir []"},
      {showAt(11, S::PatSynDir(S::ExplBidir{})), "(ExplBidir [])"},
      {showAt(11, S::PatSynDir(S::Unidir{})), "Unidir"},
      {showAt(11, S::PatSynDir(S::ImplBidir{})), "ImplBidir"},
      {platform::show(S::PatSynArgs(S::PrefixPatSyn{{n.x, n.y}})), "PrefixPatSyn [x,y]"},
      {platform::show(S::Pragma(S::LineP{10, U"A.hs"})), "LineP 10 \"A.hs\""},
      {platform::show(S::Phases(S::FromPhase{-1})), "FromPhase (-1)"},
      {platform::show(S::Pragma(S::RuleP{U"r", std::nullopt, {}, n.vx, n.vx, S::AllPhases{}})),
       "RuleP \"r\" Nothing [] (VarE x) (VarE x) AllPhases"},
      {platform::show(S::Pragma(S::RuleP{U"r", std::vector<S::TyVarBndrUnit>{}, {}, n.vx, n.vx, S::AllPhases{}})),
       "RuleP \"r\" (Just []) [] (VarE x) (VarE x) AllPhases"},
      {platform::show(S::Pragma(S::CompleteP{{n.C}, n.T})), "CompleteP [C] (Just T)"},
      {platform::show(S::AnnTarget(S::ModuleAnnotation{})), "ModuleAnnotation"},
      {platform::show(S::RuleBndr(S::TypedRuleVar{n.x, Int})), "TypedRuleVar x (ConT Int)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(Declarations, Ordering) {
  Names n;
  S::Type Int = S::ConT{n.Int};
  // The two DataD entries have their names in falling order, T and then C, so the list only
  // ascends if the empty context is compared with the one holding Int before the names are
  // reached.
  expectAscending<S::Dec>({
      S::FunD{n.f, {}},
      S::ValD{S::WildP{}, S::NormalB{n.vx}, {}},
      S::DataD{{}, n.T, {}, std::nullopt, {}, {}},
      S::DataD{{Int}, n.C, {}, std::nullopt, {}, {}},  // the context decides first
      S::InstanceD{std::nullopt, {}, Int, {}},
      S::InstanceD{S::Overlap::Overlappable, {}, Int, {}},
      S::SigD{n.f, Int},  // 8 after InstanceD's 7
      S::ImplicitParamBindD{U"", n.vx},
  });
  expectAscending<S::Pragma>({S::InlineP{n.f, S::Inline::Inline, S::RuleMatch::ConLike, S::AllPhases{}},
                              S::LineP{10, U"b"}, S::CompleteP{{}, std::nullopt}});
  // Phase numbers count only within one constructor, so BeforePhase 0 comes after FromPhase 2.
  expectAscending<S::Phases>({S::AllPhases{}, S::FromPhase{0}, S::FromPhase{1}, S::FromPhase{2}, S::BeforePhase{0}});
  // The import has the later calling convention and the later text, yet it sorts first, because
  // ImportF precedes ExportF and the fields are not reached.
  expectAscending<S::Foreign>({S::ImportF{S::Callconv::JavaScript, S::Safety::Interruptible, U"z", n.f, Int},
                               S::ExportF{S::Callconv::CCall, U"a", n.f, Int}});
  // C sorts before T as a name, so this order also shows that the constructor is decided before
  // the name.
  expectAscending<S::AnnTarget>({S::ModuleAnnotation{}, S::TypeAnnotation{n.T}, S::ValueAnnotation{n.C}});
  // Two separately made values without fields must be equal through == and through <=> alike.
  EXPECT_EQ(S::PatSynDir(S::Unidir{}), S::PatSynDir(S::Unidir{}));
  EXPECT_EQ(S::PatSynDir(S::Unidir{}) <=> S::PatSynDir(S::Unidir{}), std::strong_ordering::equal);
}

// Info values wrap whole declarations and types, so these checks also run through the printing and
// ordering of the values nested in them.
TEST(ReifiedInfo, PrintingAndOrdering) {
  Names n;
  S::Type Int = S::ConT{n.Int};
  S::Dec sig = S::SigD{n.f, Int};
  EXPECT_EQ(platform::show(S::DocLoc(S::ModuleDoc{})), "ModuleDoc");
  EXPECT_EQ(platform::show(S::DocLoc(S::ArgDoc{n.f, 2})), "ArgDoc f 2");
  EXPECT_EQ(platform::show(S::DocLoc(S::ArgDoc{n.f, -1})), "ArgDoc f (-1)");
  EXPECT_EQ(platform::show(S::Info(S::VarI{n.x, Int, std::nullopt})), "VarI x (ConT Int) Nothing");
  EXPECT_EQ(platform::show(S::Info(S::PrimTyConI{n.T, 1, true})), "PrimTyConI T 1 True");
  EXPECT_EQ(platform::show(std::vector<S::DocLoc>{S::ModuleDoc{}, S::DeclDoc{n.f}}), "[ModuleDoc,DeclDoc f]");
  // Within PrimTyConI the flag breaks the tie, false before true. Within VarI a missing
  // declaration comes before a present one.
  expectAscending<S::Info>({S::ClassI{sig, {sig, sig}}, S::ClassOpI{n.f, Int, n.C}, S::TyConI{sig},
                            S::PrimTyConI{n.T, 0, false}, S::PrimTyConI{n.T, 0, true}, S::VarI{n.x, Int, std::nullopt},
                            S::VarI{n.x, Int, sig}, S::TyVarI{n.a, Int}});
  expectAscending<S::DocLoc>({S::ModuleDoc{}, S::DeclDoc{n.f}, S::DeclDoc{n.g}, S::ArgDoc{n.f, 0}, S::InstDoc{Int}});
}

TEST(RoundTrip, MixedValueComparesAndPrintsConsistently) {
  Names n;
  S::Type Int = S::ConT{n.Int};
  auto build = [&](const char32_t* text) {
    S::Exp body = S::LetE{{S::FunD{n.f, {S::Clause{{S::ViewP{n.vg, S::BangP{S::VarP{n.x}}}},
                                                   S::GuardedB{{{S::PatG{{S::BindS{S::WildP{}, n.vx}}}, n.vy}}},
                                                   {S::SigD{n.g, S::ForallT{{S::PlainTV{n.a, S::Specificity::InferredSpec}},
                                                                            {},
                                                                            S::AppT{S::ListT{}, S::VarT{n.a}}}}}}}},
                           S::PragmaD{S::AnnP{S::ValueAnnotation{n.f}, S::LitE{S::StringL{text}}}}},
                          S::CaseE{n.vx, {S::Match{S::LitP{S::IntegerL{1}}, S::NormalB{S::SigE{n.vx, Int}}, {}}}}};
    return S::Info(S::VarI{n.f, Int, S::Dec(S::ValD{S::WildP{}, S::NormalB{body}, {}})});
  };
  // a and a2 come from separate calls, so their equality cannot rest on being the same object. b
  // differs from them only in q for p, which also makes it the greater one.
  S::Info a = build(U"p"), a2 = build(U"p"), b = build(U"q");
  EXPECT_EQ(a, a2);
  EXPECT_NE(a, b);
  EXPECT_LT(a, b);
  EXPECT_EQ(platform::show(a), platform::show(a2));
  // The full text is spelled out because comparing a with a2 alone would also succeed if both were
  // printed wrongly in the same way.
  EXPECT_EQ(platform::show(a),
            "VarI f (ConT Int) (Just (ValD WildP (NormalB (LetE [FunD f [Clause [ViewP (VarE g) (BangP (VarP x))] "
            "(GuardedB [(PatG [BindS WildP (VarE x)],VarE y)]) [SigD g (ForallT [PlainTV a InferredSpec] [] "
            "(AppT ListT (VarT a)))]],PragmaD (AnnP (ValueAnnotation f) (LitE (StringL \"p\")))] "
            "(CaseE (VarE x) [Match (LitP (IntegerL 1)) (NormalB (SigE (VarE x) (ConT Int))) []]))) []))");
  // The addresses show which argument is returned. On a tie maxOf gives the second and minOf the
  // first, so together they still yield both objects; the results are references, not copies.
  EXPECT_EQ(&platform::maxOf(a, a2), &a2);
  EXPECT_EQ(&platform::minOf(a, a2), &a);
  EXPECT_EQ(&platform::maxOf(a, b), &b);
}

}  // namespace

}  // namespace expressions_declarations_test
