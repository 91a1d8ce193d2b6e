// The printer of types, constructors, signatures, literals and small types.
#include <Language/Haskell/Quillet/Ppr.hpp>

#include <gtest/gtest.h>

#include <random>

namespace ppr_types_test {

namespace S = Language::Haskell::Quillet::Syntax;
namespace L = Language::Haskell::Quillet::PprLib;
namespace P = Language::Haskell::Quillet::Ppr;
using platform::Integer;
using platform::Rational;

namespace {

S::Name n(const char32_t* s) { return S::mkName(s); }
S::Type con(const char32_t* s) { return S::ConT{n(s)}; }
S::Type var(const char32_t* s) { return S::VarT{n(s)}; }
S::Type app(S::Type f, S::Type x) { return S::AppT{std::move(f), std::move(x)}; }
// Function types are curried applications: ArrowT applied to a, and the result applied to b. The
// printer therefore meets an arrow as a nested AppT and writes it infix only once both arguments
// are there; app(ArrowT, a) alone gives "(->) a".
S::Type fn(S::Type a, S::Type b) { return app(app(S::ArrowT{}, std::move(a)), std::move(b)); }
// Binders of ForallT and ForallC carry a specificity. SpecifiedSpec prints the bare name, whereas
// the InferredSpec rows below build their binders by hand because those print in braces.
S::TyVarBndrSpec spec(const char32_t* s) { return S::PlainTV{n(s), S::Specificity::SpecifiedSpec}; }
// Binders that have no specificity carry unit instead; ForallVisT, type family heads and type
// equations take this kind.
S::TyVarBndrUnit unitB(const char32_t* s) { return S::PlainTV{n(s), platform::unit}; }

// One type with the two texts expected of it, so that a row pins down both the layout and the
// decision about outer parentheses.
struct Case {
  S::Type type;
  // Expected from pprint, with nothing around the type.
  const char* full;
  // Expected from pprParendType, which prints the type as an argument. A text that is already
  // closed, such as "[a]", stays the same, while an open one such as "a -> b" gains parentheses.
  const char* argument;
};

// Each row goes through both entry points. The arrow rows show the grouping rule: the arrow nests
// to the right, so fn(a, fn(b, c)) needs no parentheses, but fn(fn(a, b), c) must keep them or it
// would read as the other type.
TEST(PprType, ParenthesesWhereMeaningNeedsThem) {
  S::Type a = var(U"a"), b = var(U"b"), c = var(U"c"), k = var(U"k");
  S::Type maybeA = app(con(U"Maybe"), a);
  // No context here, so the text goes from the binders straight to the body: "forall a . a",
  // without "=>".
  S::Type forallA = S::ForallT{{spec(U"a")}, {}, a};
  // Special syntax depends on the head and on how many arguments it has. TupleT{2} with two
  // arguments gives "(a, b)", with one "(,) a"; ListT with two falls back to "[] a b". The
  // multiplicity is shortened only for the names from oneName and manyName: a promoted name made
  // from the plain text "One" prints "%'One", not "%1". Parentheses follow the constructor, not
  // the text: a ForallT without binders or context prints as "a", yet as "(a)" in argument
  // position.
  Case cases[] = {
      {fn(fn(a, b), c), "(a -> b) -> c", "((a -> b) -> c)"},
      {fn(a, fn(b, c)), "a -> b -> c", "(a -> b -> c)"},
      {app(S::ArrowT{}, a), "(->) a", "((->) a)"},
      {S::ArrowT{}, "(->)", "(->)"},
      {app(app(app(S::MulArrowT{}, S::PromotedT{S::oneName()}), a), b), "a %1 -> b", "(a %1 -> b)"},
      {app(app(app(S::MulArrowT{}, S::PromotedT{S::manyName()}), a), b), "a -> b", "(a -> b)"},
      {app(app(app(S::MulArrowT{}, var(U"m")), a), b), "a %m -> b", "(a %m -> b)"},
      {app(app(app(S::MulArrowT{}, S::PromotedT{n(U"One")}), a), b), "a %'One -> b", "(a %'One -> b)"},
      {app(app(S::EqualityT{}, a), b), "a ~ b", "(a ~ b)"},
      {S::EqualityT{}, "(~)", "(~)"},
      {app(S::ListT{}, a), "[a]", "[a]"},
      {app(app(S::ListT{}, a), b), "[] a b", "([] a b)"},
      {app(con(U"F"), app(S::ListT{}, a)), "F [a]", "(F [a])"},
      {app(app(S::TupleT{2}, a), b), "(a, b)", "(a, b)"},
      {app(S::TupleT{2}, a), "(,) a", "((,) a)"},
      {S::TupleT{0}, "()", "()"},
      {S::TupleT{3}, "(,,)", "(,,)"},
      {app(S::TupleT{1}, a), "Tolvane.Tuple.Solo a", "(a)"},
      {app(app(S::PromotedTupleT{2}, a), b), "'(a, b)", "('(a, b))"},
      {S::PromotedTupleT{2}, "'(,)", "'(,)"},
      {S::UnboxedTupleT{2}, "(# , #)", "(# , #)"},
      {S::UnboxedSumT{3}, "(# || #)", "(# || #)"},
      {app(app(S::UnboxedTupleT{2}, a), b), "(# , #) a b", "((# , #) a b)"},
      {app(S::AppKindT{con(U"T"), k}, a), "T @k a", "(T @k a)"},
      {app(S::AppKindT{con(U"T"), S::StarT{}}, a), "T @(*) a", "(T @(*) a)"},
      {app(con(U"T"), S::StarT{}), "T (*)", "(T (*))"},
      {S::SigT{a, k}, "(a :: k)", "(a :: k)"},
      {fn(S::SigT{a, k}, b), "((a :: k)) -> b", "(((a :: k)) -> b)"},
      {S::ParensT{maybeA}, "(Maybe a)", "(Maybe a)"},
      {app(con(U"T"), S::ParensT{maybeA}), "T (Maybe a)", "(T (Maybe a))"},
      {fn(S::ParensT{fn(a, b)}, c), "(a -> b) -> c", "((a -> b) -> c)"},
      {S::ImplicitParamT{U"x", con(U"Int")}, "?x :: Int", "?x :: Int"},
      {forallA, "forall a . a", "(forall a . a)"},
      {S::ForallT{{}, {}, a}, "a", "(a)"},
      {S::ForallT{{}, {app(con(U"Eq"), a)}, a}, "Eq a => a", "(Eq a => a)"},
      {S::ForallT{{spec(U"a"), spec(U"b")}, {app(con(U"Eq"), a), app(con(U"Show"), b)}, a},
       "forall a b . (Eq a, Show b) => a", "(forall a b . (Eq a, Show b) => a)"},
      {S::ForallT{{S::PlainTV{n(U"a"), S::Specificity::InferredSpec}, spec(U"b")}, {}, a}, "forall {a} b . a",
       "(forall {a} b . a)"},
      {S::ForallT{{S::KindedTV{n(U"a"), S::Specificity::InferredSpec, k}}, {}, a}, "forall {a :: k} . a",
       "(forall {a :: k} . a)"},
      {S::ForallVisT{{unitB(U"a")}, a}, "forall a -> a", "(forall a -> a)"},
      {fn(forallA, b), "(forall a . a) -> b", "((forall a . a) -> b)"},
      {S::ForallT{{}, {S::ImplicitParamT{U"x", con(U"Int")}}, a}, "(?x :: Int) => a", "((?x :: Int) => a)"},
      {S::ForallT{{}, {S::ForallT{{spec(U"a")}, {}, app(con(U"C"), a)}}, a}, "(forall a . C a) => a",
       "((forall a . C a) => a)"},
      {S::InfixT{a, n(U"+"), b}, "(a + b)", "(a + b)"},
      {S::PromotedInfixT{a, n(U":"), b}, "(a ': b)", "(a ': b)"},
      {S::InfixT{a, n(U"elem"), b}, "(a `elem` b)", "(a `elem` b)"},
      {S::UInfixT{S::UInfixT{a, n(U"+"), b}, n(U"*"), c}, "(a + b * c)", "(a + b * c)"},
      {S::InfixT{S::InfixT{a, n(U"+"), b}, n(U"*"), c}, "((a + b) * c)", "((a + b) * c)"},
      {S::TupleT{-1}, "()", "()"},
      {con(U"+"), "(+)", "(+)"},
      {S::PromotedT{n(U"Just")}, "'Just", "'Just"},
      {S::LitT{S::StrTyLit{U"a\nb"}}, "\"a\\nb\"", "\"a\\nb\""},
      {S::LitT{S::NumTyLit{Integer(3)}}, "3", "3"},
      {S::LitT{S::CharTyLit{U'\''}}, "'\\''", "'\\''"},
      {S::WildCardT{}, "_", "_"},
      {S::PromotedNilT{}, "'[]", "'[]"},
      {S::PromotedConsT{}, "'(:)", "'(:)"},
      {S::ConstraintT{}, "Constraint", "Constraint"},
  };
  // Inside the loop c is the row and hides the type variable c declared above; the checks after
  // the loop use the type variable again.
  for (const Case& c : cases) {
    EXPECT_EQ(P::pprint(c.type), c.full);
    // A failure is labelled with the row's full text, because several rows differ only slightly in
    // their argument form.
    EXPECT_EQ(L::show(P::pprParendType(c.type)), c.argument) << c.full;
  }
  // pprInfixT leaves out the outer parentheses that pprint puts around the same type, which gives
  // "(a + b)" in the table.
  EXPECT_EQ(L::show(P::pprInfixT(S::InfixT{a, n(U"+"), b})), "a + b");
  // UInfixT leaves the grouping unresolved, so a nested chain is printed flat, with no parentheses
  // to suggest a grouping.
  EXPECT_EQ(L::show(P::pprInfixT(S::UInfixT{S::UInfixT{a, n(U"+"), b}, n(U"*"), c})), "a + b * c");
  // InfixT has a fixed grouping, so the inner application keeps its parentheses even though the
  // outer pair is dropped. Without them this tree would look the same as the UInfixT chain.
  EXPECT_EQ(L::show(P::pprInfixT(S::InfixT{S::InfixT{a, n(U"+"), b}, n(U"*"), c})), "(a + b) * c");
}

// A list prints its elements one below the other, and a list of lists the
// inner lists one below the other in turn.
TEST(PprType, ListsAndListsOfLists) {
  // The second element is a function type, to show that an element of a list stands on its own
  // line without parentheses.
  const std::vector<S::Type> ab{con(U"A"), fn(var(U"a"), var(U"b"))};
  EXPECT_EQ(P::pprint(ab), "A\na -> b");
  // The empty list in the middle must add no blank line: the expected text goes from "a -> b"
  // directly to "C".
  const std::vector<std::vector<S::Type>> nested{ab, {}, {con(U"C")}};
  EXPECT_EQ(L::show(P::ppr(nested)), "A\na -> b\nC");
  EXPECT_EQ(P::pprint(std::vector<std::vector<S::Type>>{}), "");
}

// Names with a unique are renumbered for printing.
TEST(PprType, GeneratedNamesNumberInReadingOrder) {
  // The uniques 500 and 3 must not show in the text. Reading from the left, the binder b comes
  // first and gets 0, then a gets 1, and the uses in the body repeat the numbers of their binders.
  S::Name a = S::mkNameU(U"a", Integer(500)), b = S::mkNameU(U"b", Integer(3));
  // The binders stand in the order b, a, which is also the order in which the numbers are handed
  // out.
  S::Type t = S::ForallT{{S::PlainTV{b, S::Specificity::SpecifiedSpec}, S::PlainTV{a, S::Specificity::SpecifiedSpec}},
                         {},
                         fn(S::VarT{b}, S::VarT{a})};
  EXPECT_EQ(P::pprint(t), "forall b_0 a_1 . b_0 -> a_1");
}

using BT = P::BangType;
// A field without annotations; its type prints with nothing in front of it.
S::Bang plain{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::NoSourceStrictness};
// A field marked strict; the mark is written directly before the type, as in "!Bool".
S::Bang strict{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::SourceStrict};

// Covers constructor declarations in all their forms and then deriving clauses, which have their
// own printing function.
TEST(PprType, ConstructorsAndDeriving) {
  S::Type a = var(U"a"), ta = app(con(U"T"), a), maybeA = app(con(U"Maybe"), a), i = con(U"Int");
  S::Bang unpackStrict{S::SourceUnpackedness::SourceUnpack, S::SourceStrictness::SourceStrict};
  S::Bang noUnpack{S::SourceUnpackedness::SourceNoUnpack, S::SourceStrictness::NoSourceStrictness};
  S::Bang lazy{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::SourceLazy};
  // Field types print as arguments in ordinary and infix constructors, hence "C Int (Maybe a)",
  // while record fields follow "::" and need no parentheses. An operator name is wrapped in front,
  // "(:+) Int Int", and a word used infix gets backquotes. For a GADT constructor the quantifier
  // of ForallC moves behind the "::", since the names must come first; for other constructors it
  // stays in front. A ForallC with neither binders nor context leaves no trace.
  struct {
    S::Con c;
    const char* expected;
  } cases[] = {
      {S::NormalC{n(U"C"), {}}, "C"},
      {S::NormalC{n(U"C"), {{plain, i}, {plain, maybeA}}}, "C Int (Maybe a)"},
      {S::NormalC{n(U":+"), {{plain, i}, {plain, i}}}, "(:+) Int Int"},
      {S::NormalC{n(U"C"), {{unpackStrict, i}, {noUnpack, i}, {lazy, i}, {strict, maybeA}}},
       "C {-# UNPACK #-} !Int {-# NOUNPACK #-} Int ~Int !(Maybe a)"},
      {S::RecC{n(U"C"), {}}, "C {}"},
      {S::RecC{n(U"C"), {{n(U"x"), plain, i}, {n(U"y"), strict, con(U"Bool")}}}, "C {x :: Int, y :: !Bool}"},
      {S::InfixC{{plain, maybeA}, n(U":+"), {plain, i}}, "(Maybe a) :+ Int"},
      {S::InfixC{{plain, a}, n(U"Plus"), {plain, i}}, "a `Plus` Int"},
      {S::GadtC{{n(U"C1"), n(U"C2")}, {}, ta}, "C1, C2 :: T a"},
      {S::GadtC{{n(U"C1"), n(U"C2")}, {{plain, i}, {strict, con(U"Bool")}}, ta}, "C1, C2 :: Int -> !Bool -> T a"},
      {S::ForallC{{spec(U"a")}, {app(con(U"Show"), a)}, S::GadtC{{n(U"C")}, {{plain, a}}, ta}},
       "C :: forall a . Show a => a -> T a"},
      {S::RecGadtC{{n(U"C")}, {{n(U"x"), plain, i}}, ta}, "C :: {x :: Int} -> T a"},
      {S::RecGadtC{{n(U"C")}, {}, ta}, "C :: {} -> T a"},
      {S::ForallC{{spec(U"a")}, {}, S::NormalC{n(U"C"), {{plain, a}}}}, "forall a . C a"},
      {S::ForallC{{spec(U"a")}, {app(con(U"Show"), a)}, S::NormalC{n(U"MkT"), {{plain, a}}}},
       "forall a . Show a => MkT a"},
      {S::ForallC{{}, {}, S::NormalC{n(U"C"), {}}}, "C"},
  };
  for (const auto& c : cases) EXPECT_EQ(P::pprint(c.c), c.expected);
  // Four equal fields take 27 characters each, so on one line the declaration would need 118
  // characters and the printer has to break it.
  std::vector<std::tuple<S::Name, S::Bang, S::Type>> wide(4, {n(U"fieldNumber"), plain, con(U"LongTypeName")});
  // The first break comes right after the first comma: "C {" is 3 characters, "fieldNumber ::
  // LongTypeName" is 27 and the comma 1, which puts the newline at index 31.
  EXPECT_EQ(P::pprint(S::Con(S::RecC{n(U"C"), wide})).find('\n'), 31u);

  S::Type eq = con(U"Eq"), ord = con(U"Ord");
  // A single class is written without parentheses, even when it is an application such as "C a";
  // two or more are put in a tuple. The strategy stands before the classes except for via, which
  // follows them with its type in argument form. An empty list of classes prints nothing after the
  // keyword and strategy.
  struct {
    S::DerivClause d;
    const char* expected;
  } derivs[] = {
      {{std::nullopt, {eq}}, "deriving Eq"},
      {{std::nullopt, {app(con(U"C"), a)}}, "deriving C a"},
      {{std::nullopt, {eq, ord}}, "deriving (Eq, Ord)"},
      {{std::nullopt, {}}, "deriving"},
      {{S::DerivStrategy(S::StockStrategy{}), {eq, con(U"Show")}}, "deriving stock (Eq, Show)"},
      {{S::DerivStrategy(S::ViaStrategy{app(con(U"W"), a)}), {con(U"C")}}, "deriving C via (W a)"},
      {{S::DerivStrategy(S::AnyclassStrategy{}), {}}, "deriving anyclass"},
      {{S::DerivStrategy(S::NewtypeStrategy{}), {eq}}, "deriving newtype Eq"},
  };
  for (const auto& d : derivs) EXPECT_EQ(L::show(P::ppr_deriv_clause(d.d)), d.expected);
}

// Checks the fragments from which larger declarations are put together, most of them through their
// own functions rather than pprint.
TEST(PprType, SignaturesHeadsAndEquations) {
  S::Type a = var(U"a"), d = con(U"Double"), i = con(U"Int");
  EXPECT_EQ(L::show(P::ppr_sig(n(U"f"), fn(i, i))), "f :: Int -> Int");
  // An operator in front of "::" has to be wrapped in parentheses, as it is not used infix there.
  EXPECT_EQ(L::show(P::ppr_sig(n(U"<+>"), i)), "(<+>) :: Int");
  EXPECT_EQ(P::pprint(S::Foreign(S::ImportF{S::Callconv::CCall, S::Safety::Safe, U"math.h sin", n(U"n"), fn(d, d)})),
            "foreign import ccall safe \"math.h sin\" n :: Double -> Double");
  // The entity text is printed as a string literal, so the quote inside it must come out escaped.
  EXPECT_EQ(P::pprint(S::Foreign(S::ImportF{S::Callconv::JavaScript, S::Safety::Interruptible, U"a\"b", n(U"n"), d})),
            "foreign import javascript interruptible \"a\\\"b\" n :: Double");
  EXPECT_EQ(P::pprint(S::Foreign(S::ExportF{S::Callconv::CApi, U"f", n(U"f"), i})), "foreign export capi \"f\" f :: Int");
  // A typed rule variable brings its own parentheses, since several binders may follow each other
  // in a rule; an untyped one is just its name.
  EXPECT_EQ(P::pprint(S::RuleBndr(S::TypedRuleVar{n(U"x"), i})), "(x :: Int)");
  EXPECT_EQ(P::pprint(S::RuleBndr(S::RuleVar{n(U"x")})), "x");
  EXPECT_EQ(L::show(P::ppr_tySyn(L::empty(), n(U"T"), L::text("a b"), app(con(U"Maybe"), a))), "type T a b = Maybe a");
  // Without a name the third argument is the whole left-hand side, here "F Int"; with a name, as
  // above, it holds only what follows the name.
  EXPECT_EQ(L::show(P::ppr_tySyn(L::empty(), std::nullopt, L::text("F Int"), con(U"Bool"))), "type F Int = Bool");
  S::TypeFamilyHead kinded{n(U"F"), {unitB(U"a")}, S::KindSig{con(U"Type")}, std::nullopt};
  EXPECT_EQ(L::show(P::ppr_tf_head(kinded)), "F a :: Type");
  // The result variable r is named so that the injectivity annotation can refer to it: the
  // signature prints "= r" and the annotation "| r -> a".
  S::TypeFamilyHead inj{n(U"F"), {unitB(U"a")}, S::TyVarSig{unitB(U"r")}, S::InjectivityAnn{n(U"r"), {n(U"a")}}};
  EXPECT_EQ(L::show(P::ppr_tf_head(inj)), "F a = r | r -> a");
  // Without binders, signature and annotation only the name remains, with no trailing space.
  EXPECT_EQ(L::show(P::ppr_tf_head(S::TypeFamilyHead{n(U"F"), {}, S::NoSig{}, std::nullopt})), "F");
  std::optional<std::vector<S::TyVarBndrUnit>> ab = std::vector<S::TyVarBndrUnit>{unitB(U"a"), unitB(U"b")};
  // Here the dot follows the last binder directly, unlike the quantifier inside a type, which
  // prints as "forall a b . ".
  EXPECT_EQ(L::show(P::ppr_bndrs(ab)), "forall a b.");
  // No list and an empty list are different things: nullopt means that no quantifier was written
  // and prints nothing, whereas an empty list is an explicit quantifier without variables and
  // prints "forall.".
  EXPECT_EQ(L::show(P::ppr_bndrs(std::optional<std::vector<S::TyVarBndrUnit>>{})), "");
  EXPECT_EQ(L::show(P::ppr_bndrs(std::optional<std::vector<S::TyVarBndrUnit>>{std::vector<S::TyVarBndrUnit>{}})),
            "forall.");
  std::optional<std::vector<S::TyVarBndrUnit>> justA = std::vector<S::TyVarBndrUnit>{unitB(U"a")};
  // The optional binders are printed in front of the left-hand side; with nullopt, as in the next
  // check, the equation starts with the left-hand side itself.
  EXPECT_EQ(L::show(P::pprTySynEqn(S::TySynEqn{justA, app(con(U"F"), app(S::ListT{}, a)), a})), "forall a. F [a] = a");
  EXPECT_EQ(L::show(P::pprTySynEqn(S::TySynEqn{std::nullopt, app(con(U"F"), i), con(U"Bool")})), "F Int = Bool");
}

// A pattern synonym type has two quantifier layers, the outer with the required context and the
// inner with the provided one.
TEST(PprType, PatternSynonymTypes) {
  S::Type t = con(U"t"), ea = app(con(U"Eq"), var(U"a")), sb = app(con(U"Show"), var(U"b"));
  // Builds one layer, so that a call inside a call gives the outer and the inner layer.
  auto forall = [](std::vector<S::TyVarBndrSpec> bs, std::vector<S::Type> cxt, S::Type body) {
    return S::Type(S::ForallT{std::move(bs), std::move(cxt), std::move(body)});
  };
  // If the outer context is empty and the inner layer is not, "() =>" must be written; otherwise
  // the only visible context would be read as the required one. If the inner layer is empty it is
  // dropped, and if both are empty just the body remains. A type with a single layer, or with
  // none, prints like any other type.
  struct {
    S::Type type;
    const char* expected;
  } cases[] = {
      {forall({}, {}, forall({}, {}, t)), "t"},
      {forall({spec(U"a")}, {ea}, forall({}, {}, t)), "forall a . Eq a => t"},
      {forall({}, {}, forall({spec(U"b")}, {sb}, t)), "() => forall b . Show b => t"},
      {forall({spec(U"a")}, {}, forall({spec(U"b")}, {sb}, t)), "forall a . () => forall b . Show b => t"},
      {forall({}, {ea}, forall({spec(U"b")}, {sb}, t)), "Eq a => forall b . Show b => t"},
      {forall({spec(U"a")}, {}, t), "forall a . t"},
      {fn(con(U"Int"), t), "Int -> t"},
  };
  for (const auto& c : cases) EXPECT_EQ(L::show(P::pprPatSynType(c.type)), c.expected);
  EXPECT_EQ(L::show(P::pprPatSynSig(n(U"P"), fn(con(U"Int"), con(U"T")))), "pattern P :: Int -> T");
  EXPECT_EQ(L::show(P::pprPatSynSig(n(U"+++"), con(U"T"))), "pattern (+++) :: T");
}

// Takes Integers so that numerators and denominators may exceed 64 bits, as the powers of ten
// below do.
S::Lit rat(Integer p, Integer q) { return S::RationalL{Rational(std::move(p), std::move(q))}; }

TEST(PprLit, Literals) {
  Integer ten27 = Integer::pow(10, 27), ten30 = Integer::pow(10, 30), ten400 = Integer::pow(10, 400);
  // Negative numbers gain parentheses at application precedence, except WordPrimL. A rational
  // without a finite decimal form stays a fraction, as 1/3 does; others become decimal or
  // scientific text. The pairs 1/100 and 1/200, and 10^8+100 and 10^8+200, stand on either side of
  // a change of form. The part before "e" may reach ten, as in "10e9". A newline within a string
  // ends the line with a string gap, but one at the very end does not.
  struct {
    S::Lit lit;
    // Null marks a row that the loop passes over.
    const char* atZero;
    const char* atApp;
  } cases[] = {
      {S::IntegerL{Integer(-5)}, "-5", "(-5)"},
      {S::IntegerL{Integer(5)}, "5", "5"},
      {S::WordPrimL{Integer(-1)}, "-1##", "-1##"},
      {S::IntPrimL{Integer(-1)}, "-1#", "(-1#)"},
      {rat(1, 3), "1 / 3", "(1 / 3)"},
      {rat(3, 2), "1.5", "1.5"},
      {rat(2, 1), "2.0", "2.0"},
      {rat(0, 1), "0.0", "0.0"},
      {rat(1, 8), "0.125", "0.125"},
      {rat(1, 100), "0.01", "0.01"},
      {rat(1, 200), "5e-3", "5e-3"},
      {rat(15, 10000), "1.5e-3", "1.5e-3"},
      {rat(1500000000, 1), "1.5e9", "1.5e9"},
      {rat(-1, 2), "-0.5", "(-0.5)"},
      {rat(Integer::pow(10, 8) + Integer(100), 1), "100000100.0", "100000100.0"},
      {rat(Integer::pow(10, 8) + Integer(200), 1), "1.000002e8", "1.000002e8"},
      {rat(Integer::pow(10, 10), 1), "10e9", "10e9"},
      {rat(-(ten27 - Integer(1)), ten30), "-0.999999999999999999999999999e-3", "(-0.999999999999999999999999999e-3)"},
      {rat(ten400, 1), nullptr, nullptr},
      {S::FloatPrimL{Rational(1, 10)}, "0.1#", "0.1#"},
      {S::DoublePrimL{Rational(-1, 10)}, "-0.1##", "(-0.1##)"},
      {S::CharL{U'\''}, "'\\''", "'\\''"},
      {S::CharPrimL{U'\''}, "'\\''#", "'\\''#"},
      {S::StringL{U"a\nb"}, "\"a\\n\\\n\\b\"", "\"a\\n\\\n\\b\""},
      {S::StringL{U"ab\n"}, "\"ab\\n\"", "\"ab\\n\""},
      {S::StringL{U""}, "\"\"", "\"\""},
      {S::StringPrimL{{104, 105}}, "\"hi\"#", "\"hi\"#"},
      {S::BytesPrimL{S::Bytes::copy({1, 2, 3})}, "\"<binary data>\"", "\"<binary data>\""},
  };
  for (const auto& c : cases) {
    // Comparing a string with a null pointer is undefined, so such a row must be left out before
    // the checks.
    if (!c.atZero) continue;
    EXPECT_EQ(L::show(P::pprLit(P::noPrec, c.lit)), c.atZero);
    EXPECT_EQ(L::show(P::pprLit(P::appPrec, c.lit)), c.atApp);
  }
  // Beyond the range of doubles the text is still the exact value.
  EXPECT_EQ(P::pprint(rat(ten400, 1)), "1e400");
  // Ten times 10^-401 is 10^-400, so the value is exact although the part before "e" is not below
  // ten.
  EXPECT_EQ(P::pprint(rat(1, ten400)), "10e-401");
  EXPECT_EQ(P::pprint(rat(-3 * ten400, 1)), "-3e400");
}

// Reads a decimal or scientific literal back as an exact rational.
Rational readBack(const std::string& s) {
  // Without an exponent find gives npos, and substr(0, npos) then takes the whole text as the
  // mantissa.
  std::size_t e = s.find('e');
  std::string mant = s.substr(0, e);
  std::int64_t exp = e == std::string::npos ? 0 : std::stoll(s.substr(e + 1));
  // The sign is taken off first and put back on the finished number, so the steps between see
  // digits and at most one dot.
  bool neg = mant[0] == '-';
  if (neg) mant = mant.substr(1);
  std::size_t dot = mant.find('.');
  std::string digits = mant;
  std::int64_t scale = 0;
  // Dropping the dot multiplies by ten for each digit behind it, and scale remembers how often.
  // For "1.5e-3" digits is "15" and scale is 1.
  if (dot != std::string::npos) {
    digits = mant.substr(0, dot) + mant.substr(dot + 1);
    scale = static_cast<std::int64_t>(mant.size() - dot - 1);
  }
  // The result of parse is used unchecked, so the text must be a plain decimal or scientific
  // literal; the fraction form "1 / 3" cannot be read here.
  Integer num = *Integer::parse(digits);
  if (neg) num = -num;
  // Exponent and dropped dot combine: "1.5e-3" gives -3 - 1 = -4, so the value is 15/10^4.
  std::int64_t p = exp - scale;
  // pow takes an unsigned exponent, so it gets the magnitude; the sign decides below whether the
  // power divides or multiplies.
  Integer pow = Integer::pow(10, static_cast<std::uint64_t>(p < 0 ? -p : p));
  return p < 0 ? Rational(num, pow) : Rational(num * pow, 1);
}

TEST(PprLit, DecimalTextReadsBackExactly) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 rng(7);
  std::vector<Rational> values = {Rational(Integer::pow(10, 8) + Integer(100), 1),
                                  Rational(Integer::pow(10, 8) + Integer(200), 1),
                                  Rational(1, 100),
                                  Rational(1, 200),
                                  Rational(Integer::pow(10, 400), 1),
                                  Rational(1, Integer::pow(10, 400)),
                                  Rational(Integer::pow(10, 400) + Integer(1), Integer::pow(2, 30))};
  for (int i = 0; i < 2000; ++i) {
    // The remainder lies in 0 to 2000000000, which makes num range from -10^9 to 10^9, both ends
    // included.
    Integer num = Integer(static_cast<std::int64_t>(rng() % 2000000001)) - Integer(1000000000);
    int twos = static_cast<int>(rng() % 40), fives = static_cast<int>(rng() % 40);
    // With only twos and fives in the denominator the decimal expansion ends, so the printer never
    // needs the fraction form that readBack cannot take.
    Integer den = Integer::pow(2, static_cast<std::uint64_t>(twos)) * Integer::pow(5, static_cast<std::uint64_t>(fives));
    int shift = static_cast<int>(rng() % 30);
    // Half of the numerators are scaled by up to 10^29 to reach large values too.
    if (rng() % 2) num = num * Integer::pow(10, static_cast<std::uint64_t>(shift));
    // Around the form boundaries.
    static const Rational anchors[] = {Rational(Integer::pow(10, 8) + Integer(100), 1),
                                       Rational(Integer::pow(10, 8) + Integer(200), 1), Rational(1, 100),
                                       Rational(1, 200)};
    // About one value in three lies near an anchor: without the scaling above, the offset is at
    // most 10^9/10^12, that is 0.001, enough to land on either side of a boundary.
    if (rng() % 3 == 0) values.push_back(anchors[rng() % 4] + Rational(num, den * Integer::pow(10, 12)));
    else values.push_back(Rational(num, den));
  }
  for (const Rational& r : values) {
    std::string s = P::pprint(S::Lit(S::RationalL{r}));
    // Compares exact rationals, so a single lost digit fails; the text is shown because the value
    // alone does not tell which form was chosen.
    ASSERT_EQ(readBack(s), r) << s;
  }
}

TEST(PprSmall, SmallSyntaxTypes) {
  // Left-associative at level 9 is what an operator has without a declaration, so nothing is
  // printed.
  EXPECT_EQ(L::show(P::pprFixity(n(U"+"), S::Fixity{9, S::FixityDirection::InfixL})), "");
  EXPECT_EQ(L::show(P::pprFixity(n(U"+"), S::Fixity{9, S::FixityDirection::InfixR})), "infixr 9 +");
  // A name made of letters needs backquotes in a fixity declaration.
  EXPECT_EQ(L::show(P::pprFixity(n(U"elem"), S::Fixity{4, S::FixityDirection::InfixN})), "infix 4 `elem`");
  std::vector<S::FunDep> deps{{{n(U"a")}, {n(U"b")}}, {{n(U"b")}, {n(U"a")}}};
  EXPECT_EQ(P::pprint(deps), "| a -> b, b -> a");
  EXPECT_EQ(P::pprint(std::vector<S::FunDep>{{{n(U"a"), n(U"b")}, {n(U"c")}}}), "| a b -> c");
  EXPECT_EQ(P::pprint(std::vector<S::FunDep>{}), "");
  // Field names are printed as prefix names, so the operator among them is wrapped.
  EXPECT_EQ(P::pprint(S::PatSynArgs(S::RecordPatSyn{{n(U"x"), n(U"+.")}})), "{x, (+.)}");
  EXPECT_EQ(P::pprint(S::PatSynArgs(S::RecordPatSyn{{}})), "{}");
  EXPECT_EQ(P::pprint(S::PatSynArgs(S::InfixPatSyn{n(U"l"), n(U"r")})), "l r");
  EXPECT_EQ(P::pprint(S::PatSynDir(S::ImplBidir{})), "=");
  // Only the arrow belongs to the direction; the ordinary and the implicitly bidirectional form
  // differ here by "<-" and "=".
  EXPECT_EQ(P::pprint(S::PatSynDir(S::ExplBidir{{}})), "<-");
  EXPECT_EQ(P::pprint(S::Phases(S::BeforePhase{2})), "[~2]");
  EXPECT_EQ(P::pprint(S::Phases(S::FromPhase{0})), "[0]");
  EXPECT_EQ(P::pprint(S::Phases(S::AllPhases{})), "");
  // Roles print one below the other, and an inferred role is written as an underscore.
  EXPECT_EQ(P::pprint(std::vector<S::Role>{S::Role::NominalR, S::Role::InferR}), "nominal\n_");
  EXPECT_EQ(L::show(P::ppr_overlap(S::Overlap::Incoherent)), "{-# INCOHERENT #-}");
  EXPECT_EQ(P::pprint(S::RuleMatch::FunLike), "");
  EXPECT_EQ(P::pprint(S::Inline::Inlinable), "INLINABLE");
  // An empty text still counts as something to set a space beside, so both spaces remain.
  EXPECT_EQ(L::show(L::besideSpace(L::besideSpace(L::text("a"), L::text("")), L::text("b"))), "a  b");
}

}  // namespace

}  // namespace ppr_types_test
