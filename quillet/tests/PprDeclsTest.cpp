// The printer of declarations, expressions, patterns, statements, pragmas
// and reified information.
#include <Language/Haskell/Quillet/Ppr.hpp>

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <random>
#include <suite_test/SmallStack.hpp>

namespace ppr_decls_test {

namespace S = Language::Haskell::Quillet::Syntax;
namespace L = Language::Haskell::Quillet::PprLib;
namespace P = Language::Haskell::Quillet::Ppr;
using platform::Integer;

namespace {

// These builders keep the tables below readable as trees. Names go through mkName, which takes no
// generated number, so the expected strings can repeat the source text exactly. Tests that need
// numbered names call mkNameU instead.
S::Name n(const char32_t* s) { return S::mkName(s); }
S::Exp v(const char32_t* s) { return S::VarE{n(s)}; }
// Arguments are taken by value and moved into the node, so a caller that passes a named tree such
// as x hands over a copy and can use x again in later rows.
S::Exp app(S::Exp f, S::Exp x) { return S::AppE{std::move(f), std::move(x)}; }
S::Exp lit(int i) { return S::LitE{S::IntegerL{Integer(i)}}; }
// Both operands are required here, so the operator sections in the table build S::InfixE directly
// with std::nullopt on the missing side.
S::Exp inf(S::Exp a, const char32_t* op, S::Exp b) { return S::InfixE{std::move(a), v(op), std::move(b)}; }
S::Pat pv(const char32_t* s) { return S::VarP{n(s)}; }
// The middle list of ConP holds type arguments and is left empty. The row that expects "C @Int x"
// therefore builds ConP by hand.
S::Pat pcon(const char32_t* c, std::vector<S::Pat> ps) { return S::ConP{n(c), {}, std::move(ps)}; }
S::Type con(const char32_t* s) { return S::ConT{n(s)}; }
S::Body body(S::Exp e) { return S::NormalB{std::move(e)}; }
// The trailing list becomes the where block of the binding. Left at its default, no where is
// printed.
S::Dec val(const char32_t* x, S::Exp e, std::vector<S::Dec> ds = {}) { return S::ValD{pv(x), body(std::move(e)), std::move(ds)}; }
S::Stmt bindS(const char32_t* x, S::Exp e) { return S::BindS{pv(x), std::move(e)}; }
// A constructor field needs a Bang even when it has no marks. This one prints as nothing, which is
// why c2 below reads "B a".
S::Bang plain{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::NoSourceStrictness};

TEST(PprExp, Forms) {
  S::Exp x = v(U"x"), y = v(U"y"), f = v(U"f");
  // Shared by the UInfixE and SigE rows. Both expect it in parentheses, since a bare lambda body
  // would swallow the operator or signature that follows it.
  S::Exp lam = S::LamE{{pv(U"x")}, x};
  // Each row pairs a tree with its exact text, so spaces and line breaks count. Nested InfixE
  // operands are bracketed, "f x + (x * y)", while a UInfixE chain stays flat, "x + y * x",
  // because its grouping is unresolved. UnboxedSumE{x, 2, 3} is alternative 2 of 3: one bar before
  // x and one after. CompE holds its result as the last statement but prints it first, so {x <-
  // xs, r} becomes "[r | x <- xs]". A let with one declaration has no braces; two are wrapped in
  // them.
  struct {
    S::Exp e;
    const char* expected;
  } cases[] = {
      {app(app(f, x), app(v(U"g"), y)), "f x (g y)"},
      {S::AppTypeE{f, con(U"Int")}, "f @Int"},
      {inf(app(f, x), U"+", inf(x, U"*", y)), "f x + (x * y)"},
      {S::UInfixE{x, v(U"+"), S::UInfixE{y, v(U"*"), x}}, "x + y * x"},
      {S::UInfixE{lam, v(U"+"), x}, "(\\x -> x) + x"},
      {S::InfixE{x, v(U"+"), std::nullopt}, "(x +)"},
      {S::InfixE{std::nullopt, v(U"+"), x}, "(+ x)"},
      {S::InfixE{std::nullopt, v(U"+"), std::nullopt}, "(+)"},
      {inf(x, U"elem", y), "x `elem` y"},
      {S::InfixE{x, app(f, x), y}, "x `f x` y"},
      {S::LamE{{}, x}, "x"},
      {S::LamE{{pv(U"x"), pcon(U"Just", {pv(U"y")})}, x}, "\\x (Just y) -> x"},
      {S::TupE{{x}}, "Tolvane.Tuple.Solo x"},
      {app(f, S::TupE{{x}}), "f (Tolvane.Tuple.Solo x)"},
      {S::TupE{{}}, "()"},
      {S::TupE{{x, std::nullopt}}, "(x,)"},
      {S::UnboxedTupE{{x, y}}, "(# x, y #)"},
      {S::UnboxedSumE{x, 2, 3}, "(# |x| #)"},
      {S::CondE{x, y, x}, "if x then y else x"},
      {S::MultiIfE{{}}, "if {}"},
      {S::MultiIfE{{{S::NormalG{x}, y}, {S::NormalG{y}, x}}}, "if | x -> y\n   | y -> x"},
      {S::LetE{{val(U"a", lit(1))}, x}, "let a = 1\n in x"},
      {S::LetE{{val(U"a", lit(1)), val(U"b", lit(2))}, x}, "let {a = 1; b = 2}\n in x"},
      {S::CaseE{x, {S::Match{pv(U"y"), body(y), {}}}}, "case x of\n{y -> y}"},
      {S::CaseE{x, {S::Match{S::SigP{pv(U"y"), con(U"Int")}, body(y), {}}}}, "case x of\n{(y :: Int) -> y}"},
      {S::DoE{std::nullopt, {}}, "do"},
      {S::DoE{std::nullopt, {S::NoBindS{x}}}, "do x"},
      {S::DoE{std::nullopt, {bindS(U"a", x), S::NoBindS{y}}}, "do {a <- x; y}"},
      {S::DoE{S::ModName{U"M"}, {S::NoBindS{x}}}, "M.do x"},
      {S::MDoE{std::nullopt, {S::NoBindS{x}}}, "mdo x"},
      {S::CompE{{}}, "<<Empty CompExp>>"},
      {S::CompE{{S::NoBindS{x}}}, "[x]"},
      {S::CompE{{bindS(U"x", v(U"xs")), S::NoBindS{v(U"r")}}}, "[r | x <- xs]"},
      {S::ArithSeqE{S::FromR{x}}, "[x ..]"},
      {S::ArithSeqE{S::FromThenR{x, y}}, "[x, y ..]"},
      {S::ArithSeqE{S::FromToR{x, y}}, "[x .. y]"},
      {S::ArithSeqE{S::FromThenToR{x, y, x}}, "[x, y .. x]"},
      {S::ListE{{x, y}}, "[x, y]"},
      {app(f, S::SigE{app(f, x), con(U"Int")}), "f (f x :: Int)"},
      {S::SigE{lam, con(U"T")}, "(\\x -> x) :: T"},
      {S::RecConE{n(U"C"), {{n(U"a"), x}}}, "C{a = x}"},
      {S::RecUpdE{app(f, x), {{n(U"a"), x}, {n(U"b"), y}}}, "(f x){a = x, b = y}"},
      {app(f, S::StaticE{x}), "f (static x)"},
      {S::StaticE{app(f, x)}, "static (f x)"},
      {S::LabelE{U"x"}, "#x"},
      {S::ImplicitParamVarE{U"x"}, "?x"},
      {S::GetFieldE{v(U"r"), U"a"}, "r.a"},
      {S::ProjectionE{platform::NonEmpty<std::u32string>{U"a", {U"b"}}}, "(.a.b)"},
      {app(f, S::LitE{S::IntegerL{Integer(-1)}}), "f (-1)"},
      {S::LamCaseE{{S::Match{pv(U"y"), body(y), {}}}}, "\\case\n{y -> y}"},
      {S::LamCasesE{{S::Clause{{pv(U"a"), pv(U"b")}, body(x), {}}}}, "\\cases\n{a b -> x}"},
      {S::ParensE{x}, "(x)"},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every row
  // that differs.
  for (const auto& c : cases) EXPECT_EQ(P::pprint(c.e), c.expected);
}

TEST(PprPat, Forms) {
  S::Pat x = pv(U"x");
  // Constructor arguments are bracketed unless they are simple, and even the argument C without
  // fields counts as not simple: "Just (C) (!x) (~(J x))". InfixP brackets a nested InfixP on its
  // left, but UInfixP prints the same operand flat. A record pattern carries its own parentheses
  // and a space before the brace, unlike the record expression "C{a = x}".
  struct {
    S::Pat p;
    const char* expected;
  } cases[] = {
      {S::TupP{{x}}, "Tolvane.Tuple.Solo x"},
      {S::TupP{{}}, "()"},
      {S::TupP{{x, x}}, "(x, x)"},
      {pcon(U"C", {}), "C"},
      {pcon(U"Just", {pcon(U"C", {}), S::BangP{x}, S::TildeP{pcon(U"J", {x})}}), "Just (C) (!x) (~(J x))"},
      {S::BangP{pcon(U"J", {x})}, "!(J x)"},
      {S::ConP{n(U"C"), {con(U"Int")}, {x}}, "C @Int x"},
      {S::InfixP{S::InfixP{x, n(U":"), x}, n(U":"), x}, "(x : x) : x"},
      {S::UInfixP{S::InfixP{x, n(U":"), x}, n(U":"), x}, "x : x : x"},
      {S::AsP{n(U"+"), pcon(U"J", {x})}, "+@(J x)"},
      {S::WildP{}, "_"},
      {S::RecP{n(U"C"), {{n(U"a"), x}}}, "(C {a = x})"},
      {S::ListP{{x, S::WildP{}}}, "[x, _]"},
      {S::SigP{x, con(U"Int")}, "x :: Int"},
      {S::ViewP{v(U"f"), x}, "(f -> x)"},
      {S::UnboxedTupP{{x}}, "(# x #)"},
      {S::ParensP{x}, "(x)"},
      {S::LitP{S::CharL{U'c'}}, "'c'"},
  };
  for (const auto& c : cases) EXPECT_EQ(P::pprint(c.p), c.expected);
  // With false the clause joins its patterns to the body by an arrow rather than an equals sign.
  // The signature pattern, bare in the table above, needs parentheses here because it stands as a
  // clause argument. pprClause returns a document, so L::show is needed to get the text.
  EXPECT_EQ(L::show(P::pprClause(false, S::Clause{{S::SigP{x, con(U"T")}}, body(v(U"x")), {val(U"a", lit(1))}})),
            "(x :: T) -> x\n    where {a = 1}");
}

TEST(PprDec, Declarations) {
  S::Exp x = v(U"x"), y = v(U"y");
  S::Type a = S::VarT{n(U"a")};
  S::TyVarBndrUnit ba = S::PlainTV{n(U"a"), platform::unit};
  // The empty optional means no deriving strategy, so only "deriving Eq" is printed.
  S::DerivClause derivEq{std::nullopt, {con(U"Eq")}};
  // c1 has no fields and c2 has one. Together they cover both constructor shapes and the choice
  // between one line and several.
  S::Con c1 = S::NormalC{n(U"A"), {}}, c2 = S::NormalC{n(U"B"), {{plain, a}}};
  // A GADT constructor states its own result type, and that decides between the "where" and the
  // "=" layout of the data rows below.
  S::Con gadt = S::GadtC{{n(U"G")}, {}, S::AppT{con(U"T"), a}};
  // A single constructor stays on the head line; two or more each take a line. The where layout
  // needs all constructors to be GADT ones: {gadt, gadt} gives "where", but {gadt, c1} falls back
  // to "=" and "|". ForallC wrappers are looked through, so two of them around gadt still give
  // "where G :: T a". Operator names are bracketed in heads and signatures, as in "type (:+:) ::
  // k", but stay bare in a fixity declaration and between the arguments of an infix pattern
  // synonym.
  struct {
    S::Dec d;
    const char* expected;
  } cases[] = {
      {S::FunD{n(U"f"), {}}, ""},
      {S::FunD{n(U"f"), {S::Clause{{}, body(y), {val(U"y", lit(1))}}}}, "f = y where {y = 1}"},
      {S::FunD{n(U"+"), {S::Clause{{pv(U"a")}, body(y), {}}, S::Clause{{S::WildP{}}, body(x), {}}}},
       "(+) a = y\n(+) _ = x"},
      {val(U"x", y, {val(U"y", lit(1))}), "x = y\n    where {y = 1}"},
      {val(U"x", y, {val(U"y", lit(1)), val(U"z", lit(2))}), "x = y\n    where {y = 1; z = 2}"},
      {S::ValD{pv(U"x"), S::GuardedB{{{S::NormalG{y}, lit(1)}, {S::NormalG{x}, lit(2)}}}, {}},
       "x | y = 1\n  | x = 2"},
      {S::DataD{{}, n(U"T"), {}, std::nullopt, {}, {}}, "data T"},
      {S::DataD{{}, n(U"T"), {ba}, std::nullopt, {c2}, {derivEq}}, "data T a = B a deriving Eq"},
      {S::DataD{{}, n(U"T"), {ba}, std::nullopt, {c1, c2}, {derivEq}}, "data T a\n    = A\n    | B a\n    deriving Eq"},
      {S::DataD{{}, n(U"T"), {ba}, std::nullopt, {gadt}, {}}, "data T a where G :: T a"},
      {S::DataD{{}, n(U"T"), {ba}, std::nullopt, {gadt, gadt}, {}}, "data T a where\n    G :: T a\n    G :: T a"},
      {S::DataD{{}, n(U"T"), {ba}, std::nullopt, {gadt, c1}, {}}, "data T a\n    = G :: T a\n    | A"},
      {S::DataD{{}, n(U"T"), {}, std::nullopt, {S::ForallC{{}, {}, S::ForallC{{}, {}, gadt}}}, {}},
       "data T where G :: T a"},
      {S::NewtypeD{{}, n(U"N"), {ba}, std::nullopt, c2, {}}, "newtype N a = B a"},
      {S::TySynD{n(U"S"), {ba}, a}, "type S a = a"},
      {S::ClassD{{}, n(U":=>"), {ba, S::PlainTV{n(U"b"), platform::unit}}, {S::FunDep{{n(U"a")}, {n(U"b")}}}, {}},
       "class (:=>) a b | a -> b"},
      {S::InstanceD{std::nullopt, {}, S::AppT{con(U"Show"), con(U"T")}, {}}, "instance Show T"},
      {S::InstanceD{S::Overlap::Overlapping, {S::AppT{con(U"Eq"), a}}, S::AppT{con(U"C"), a},
                    {val(U"x", y)}},
       "instance {-# OVERLAPPING #-} Eq a => C a\n    where {x = y}"},
      {S::SigD{n(U"f"), con(U"Int")}, "f :: Int"},
      {S::KiSigD{n(U":+:"), S::VarT{n(U"k")}}, "type (:+:) :: k"},
      {S::DefaultD{{}}, "default ()"},
      {S::DataFamilyD{n(U"F"), {ba}, S::Type(S::StarT{})}, "data family F a :: *"},
      {S::DataInstD{{}, std::nullopt, S::AppT{con(U"F"), con(U"Int")}, std::nullopt, {c1}, {}}, "data instance F Int = A"},
      {S::TySynInstD{S::TySynEqn{std::nullopt, S::AppT{con(U"F"), con(U"Int")}, con(U"Bool")}},
       "type instance F Int = Bool"},
      {S::OpenTypeFamilyD{S::TypeFamilyHead{n(U"F"), {ba}, S::NoSig{}, std::nullopt}}, "type family F a"},
      {S::ClosedTypeFamilyD{S::TypeFamilyHead{n(U"F"), {ba}, S::NoSig{}, std::nullopt},
                            {S::TySynEqn{std::nullopt, S::AppT{con(U"F"), con(U"Int")}, con(U"Bool")}}},
       "type family F a where F Int = Bool"},
      {S::RoleAnnotD{n(U":+"), {S::Role::NominalR, S::Role::NominalR}}, "type role (:+) nominal nominal"},
      {S::StandaloneDerivD{std::nullopt, {}, S::AppT{con(U"Eq"), con(U"T")}}, "deriving instance Eq T"},
      {S::DefaultSigD{n(U"f"), con(U"Int")}, "default f :: Int"},
      {S::PatSynD{n(U"P"), S::PrefixPatSyn{{n(U"a")}}, S::ImplBidir{}, pcon(U"J", {pv(U"a")})}, "pattern P a = J a"},
      {S::PatSynD{n(U":<"), S::InfixPatSyn{n(U"a"), n(U"b")}, S::Unidir{}, pv(U"a")}, "pattern a :< b <- a"},
      {S::PatSynD{n(U"P"), S::PrefixPatSyn{{n(U"a")}}, S::ExplBidir{{S::Clause{{pv(U"a")}, body(x), {}}}},
                  pcon(U"J", {pv(U"a")})},
       "pattern P a <- J a where P a = x"},
      {S::PatSynSigD{n(U":<"), con(U"t")}, "pattern (:<) :: t"},
      {S::ImplicitParamBindD{U"x", y}, "?x = y"},
      {S::InfixD{S::Fixity{6, S::FixityDirection::InfixL}, n(U"+")}, "infixl 6 +"},
  };
  for (const auto& c : cases) EXPECT_EQ(P::pprint(c.d), c.expected);
  // Inside a class: no "family", no "instance".
  S::Dec fam = S::OpenTypeFamilyD{S::TypeFamilyHead{n(U"F"), {ba}, S::NoSig{}, std::nullopt}};
  // The same kinds of node printed at top level, in the table above, do carry the words "family"
  // and "instance". Only the enclosing class changes the text.
  S::Dec inst = S::TySynInstD{S::TySynEqn{std::nullopt, S::AppT{con(U"F"), con(U"Int")}, con(U"Bool")}};
  EXPECT_EQ(P::pprint(S::Dec(S::ClassD{{}, n(U"C"), {ba}, {}, {fam, inst}})),
            "class C a\n    where {type F a; type F Int = Bool}");
  // Forty binders make the head too long for one line, so it must break after the first. The 14
  // characters compared are "newtype N a" (11), the line break and two spaces; the rest of the
  // layout is not fixed by this test.
  EXPECT_EQ(P::pprint(S::Dec(S::NewtypeD{{}, n(U"N"), std::vector<S::TyVarBndrUnit>(40, ba), std::nullopt, c1, {}}))
                .substr(0, 14),
            "newtype N a\n  ");
}

TEST(PprPragmaInfo, Forms) {
  S::Exp x = v(U"x");
  // The optional separates a rule without type binders from one that has them. When it is set,
  // both foralls are printed even if there are no term binders, giving "forall a . forall . x =
  // x". When it is unset, a single forall appears, and only if there are term variables.
  std::optional<std::vector<S::TyVarBndrUnit>> tyA = std::vector<S::TyVarBndrUnit>{S::PlainTV{n(U"a"), platform::unit}};
  // AllPhases adds no text, BeforePhase{2} prints "[~2]" and FromPhase{1} prints "[1]". FunLike is
  // likewise silent while ConLike adds a word. The file name in the LINE row is printed as a
  // string literal, so its inner quote must come out escaped.
  struct {
    S::Pragma p;
    const char* expected;
  } pragmas[] = {
      {S::InlineP{n(U"f"), S::Inline::Inline, S::RuleMatch::FunLike, S::AllPhases{}}, "{-# INLINE f #-}"},
      {S::InlineP{n(U"f"), S::Inline::NoInline, S::RuleMatch::ConLike, S::BeforePhase{2}}, "{-# NOINLINE CONLIKE [~2] f #-}"},
      {S::OpaqueP{n(U"+")}, "{-# OPAQUE (+) #-}"},
      {S::SpecialiseP{n(U"f"), con(U"Int"), std::nullopt, S::AllPhases{}}, "{-# SPECIALISE f :: Int #-}"},
      {S::SpecialiseInstP{con(U"T")}, "{-# SPECIALISE instance T #-}"},
      {S::RuleP{U"r", std::nullopt, {}, x, x, S::AllPhases{}}, "{-# RULES \"r\" x = x #-}"},
      {S::RuleP{U"r", tyA, {}, x, x, S::FromPhase{1}}, "{-# RULES \"r\" [1] forall a . forall . x = x #-}"},
      {S::RuleP{U"r", std::nullopt, {S::RuleVar{n(U"x")}}, x, x, S::AllPhases{}}, "{-# RULES \"r\" forall x . x = x #-}"},
      {S::AnnP{S::ModuleAnnotation{}, x}, "{-# ANN module x #-}"},
      {S::AnnP{S::TypeAnnotation{n(U"T")}, x}, "{-# ANN type T x #-}"},
      {S::LineP{3, U"a\"b.hs"}, "{-# LINE 3 \"a\\\"b.hs\" #-}"},
      {S::CompleteP{{n(U"A"), n(U"B")}, std::nullopt}, "{-# COMPLETE A, B #-}"},
      {S::CompleteP{{n(U"A")}, n(U"T")}, "{-# COMPLETE A :: T #-}"},
  };
  for (const auto& c : pragmas) EXPECT_EQ(P::pprint(c.p), c.expected);

  // A let statement keeps its braces even around one declaration, whereas the let expression
  // tested above drops them.
  S::Stmt let1 = S::LetS{{val(U"x", lit(1))}};
  EXPECT_EQ(P::pprint(let1), "let {x = 1}");
  // Empty let and rec blocks still print their braces, so the keyword never stands alone.
  EXPECT_EQ(P::pprint(S::Stmt(S::LetS{{}})), "let {}");
  EXPECT_EQ(P::pprint(S::Stmt(S::RecS{{}})), "rec {}");
  // Each inner list is one parallel branch. Statements within a branch are joined by a comma and
  // branches by a bar with no space before it.
  EXPECT_EQ(P::pprint(S::Stmt(S::ParS{{{S::NoBindS{v(U"a")}, S::NoBindS{v(U"b")}}, {S::NoBindS{v(U"c")}}}})),
            "a, b| c");

  S::Type i = con(U"Int");
  // The boolean of PrimTyConI adds the word "unlifted". VarI prints its signature alone, or
  // followed by the declaration on the next line when one is given. TyConI adds nothing around its
  // declaration.
  struct {
    S::Info info;
    const char* expected;
  } infos[] = {
      {S::PrimTyConI{n(U"Int#"), 0, false}, "Primitive type constructor 'Int#' (arity 0)"},
      {S::PrimTyConI{n(U"Int#"), 0, true}, "Primitive unlifted type constructor 'Int#' (arity 0)"},
      {S::ClassOpI{n(U"m"), i, n(U"C")}, "Class op from C: m :: Int"},
      {S::DataConI{n(U"K"), i, n(U"T")}, "Constructor from T: K :: Int"},
      {S::VarI{n(U"x"), i, std::nullopt}, "x :: Int"},
      {S::VarI{n(U"x"), i, val(U"x", lit(1))}, "x :: Int\nx = 1"},
      {S::TyVarI{n(U"a"), i}, "Type variable a = Int"},
      {S::PatSynI{n(U"P"), i}, "pattern P :: Int"},
      {S::TyConI{S::DataD{{}, n(U"T"), {}, std::nullopt, {}, {}}}, "data T"},
  };
  for (const auto& c : infos) EXPECT_EQ(P::pprint(c.info), c.expected);
}

// Random trees of generated names: their numbers first appear as 0, 1, 2, ...
S::Exp randomExp(std::mt19937& rng, int depth, std::vector<S::Name>& pool) {
  // Draws with repetition, so one name can be both bound and used several times and its number
  // must be reused. The pool must not be empty, or the remainder divides by zero.
  auto name = [&] { return pool[rng() % pool.size()]; };
  // At depth 0 the only choice is a variable, which ends the recursion. The remainder 7 must match
  // the number of branches: 0 to 5 have a case and 6 goes to default.
  switch (depth <= 0 ? 0 : rng() % 7) {
    case 0: return S::VarE{name()};
    // C++ leaves the order of evaluating these two arguments open, so the same seed may give
    // different trees under different compilers. The checks hold for any tree, so none relies on a
    // particular one.
    case 1: return app(randomExp(rng, depth - 1, pool), randomExp(rng, depth - 1, pool));
    case 2: return S::LamE{{S::VarP{name()}}, randomExp(rng, depth - 1, pool)};
    case 3: return S::InfixE{randomExp(rng, depth - 1, pool), S::VarE{name()}, randomExp(rng, depth - 1, pool)};
    case 4: return S::LetE{{S::ValD{S::VarP{name()}, body(randomExp(rng, depth - 1, pool)), {}}}, randomExp(rng, depth - 1, pool)};
    case 5: return S::CaseE{randomExp(rng, depth - 1, pool), {S::Match{S::VarP{name()}, body(randomExp(rng, depth - 1, pool)), {}}}};
    // Puts a pool name in type position, so names in types share the numbering with those in
    // expressions.
    default: return S::SigE{randomExp(rng, depth - 1, pool), S::VarT{name()}};
  }
}

TEST(PprExp, GeneratedNamesFirstAppearInOrder) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<S::Name> pool;
    // Only two letters are used for eight names, so names with the same letter are told apart by
    // their unique numbers alone. The letters also give the scan below something to look for.
    for (int k = 0; k < 8; ++k) pool.push_back(S::mkNameU(k % 2 ? U"x" : U"y", Integer(1000 + static_cast<int>(rng() % 100000))));
    std::string out = P::pprint(randomExp(rng, 6, pool));
    // The lowest number not seen so far.
    long next = 0;
    // Writing the bound as i + 1 < size keeps out[i + 1] in range and avoids the unsigned wrap
    // that size() - 1 would give on empty text.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
      if ((out[i] == 'x' || out[i] == 'y') && out[i + 1] == '_') {
        std::size_t j = i + 2;
        long num = 0;
        while (j < out.size() && std::isdigit(static_cast<unsigned char>(out[j]))) num = num * 10 + (out[j++] - '0');
        // A name seen before has a number below next, and a new one must have exactly next. For
        // "y_0 x_1 y_0 x_2", next runs 1, 2, 2, 3; an x_3 straight after y_0 would fail, as 3
        // exceeds 1.
        ASSERT_LE(num, next) << out;
        if (num == next) ++next;
      }
    }
  }
}

// A declaration list prints one declaration at a time: the text of the whole
// list's document, numbering running on across declarations, empty ones dropped.
TEST(PprDec, ListPrintsAsItsWholeDocument) {
  S::Name g = S::mkNameU(U"g", Integer(77));
  // g is bound in the first declaration and used in the third, with an empty function between
  // them. The expected text shows g keeping number 0 across declarations and no blank line left by
  // the empty one.
  std::vector<S::Dec> small{S::ValD{S::VarP{g}, body(lit(1)), {}}, S::FunD{n(U"f"), {}},
                            S::ValD{pv(U"h"), body(S::VarE{g}), {}}};
  EXPECT_EQ(P::pprint(small), "g_0 = 1\nh = g_0");
  EXPECT_EQ(P::pprint(std::vector<S::Dec>{}), "");
  std::mt19937 rng(12);
  for (int trial = 0; trial < 100; ++trial) {
    std::vector<S::Name> pool;
    // Uniques below 50 can coincide, so two pool entries may be the same name and must then share
    // a number.
    for (int k = 0; k < 6; ++k) pool.push_back(S::mkNameU(k % 2 ? U"x" : U"y", Integer(static_cast<int>(rng() % 50))));
    std::vector<S::Dec> ds;
    // m is drawn once, before the loop, and ranges from 0 to 4, so empty lists are covered too.
    for (int i = 0, m = static_cast<int>(rng() % 5); i < m; ++i) {
      // About one declaration in four has no clauses and prints as nothing, which exercises
      // dropping at the start, middle and end of a list.
      if (rng() % 4 == 0) ds.push_back(S::FunD{n(U"f"), {}});
      else ds.push_back(S::ValD{S::VarP{pool[rng() % pool.size()]}, body(randomExp(rng, 4, pool)), {}});
    }
    // Compares the list printer with the rendering of the single document built by ppr. They must
    // agree in both line breaks and numbers, so a change to one path has to be matched in the
    // other.
    ASSERT_EQ(P::pprint(ds), L::show(P::ppr(ds))) << "trial " << trial;
  }
}

using suite_test::onSmallStack;

TEST(PprExp, DeepTreesOnASmallStack) {
  // The trees are built, printed and destroyed inside the callback, so copying and freeing them
  // must also cope with this depth, not just the printer.
  onSmallStack([] {
    const int depth = 100000;
    S::Exp apps = v(U"f");
    // Nests to the left, so the head f lies at the very bottom of the tree although it is printed
    // first.
    for (int i = 0; i < depth; ++i) apps = app(apps, v(U"x"));
    std::string out = P::pprint(apps);
    EXPECT_EQ(out.substr(0, 6), "f x x ");
    // One character for f plus a space and an x per argument: 1 + 2 * 100000 = 200001. Any added
    // bracket or indentation would change the size.
    EXPECT_EQ(out.size(), 1u + 2u * depth);
    S::Exp chain = v(U"z"), uchain = v(U"z");
    for (int i = 0; i < depth; ++i) {
      // Both chains nest to the right. The InfixE one gains a bracket at each level, while the
      // UInfixE one prints flat; the prefixes checked below tell them apart.
      chain = inf(v(U"a"), U"+", chain);
      uchain = S::UInfixE{v(U"a"), v(U"+"), uchain};
    }
    std::string c = P::pprint(chain);
    EXPECT_EQ(c.substr(0, 9), "a + (a + ");
    std::string u = P::pprint(uchain);
    EXPECT_EQ(u.substr(0, 8), "a + a + ");
  });
}

}  // namespace

}  // namespace ppr_decls_test
