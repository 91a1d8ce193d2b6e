// The deriver's vocabulary: the quoted names, the constant methods, the type
// and kind helpers, and the fold over a field's type.
#include <Data/Bifunctor/Quillet/Internal.hpp>
#include <Data/Bifunctor/Quillet/detail/Deriver.hpp>

#include <Language/Haskell/Quillet/Ppr.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <platform/Error.hpp>
#include <platform/Utf8.hpp>

#include <suite_test/SyntaxFixtures.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quillet_internal_test {

namespace I = Data::Bifunctor::Quillet::Internal;
namespace X = Data::Bifunctor::Quillet::detail;
namespace S = Language::Haskell::Quillet::Syntax;
namespace F = suite_test::fixtures;
using S::Name;
using S::Type;

// A row holds the accessor itself, not its result, so the loop can call it twice and compare the
// addresses of what it returns as well as the value.
struct NameRow {
  const Name& (*fn)();
  std::u32string occ;
  S::NameSpace space;
  std::u32string package;  // empty: this library's own
  std::u32string module;
};

// Each accessor must equal the global name rebuilt from four separate parts: name space, package,
// module and base name. A wrong module fails here even when the base name is right.
TEST(QuilletInternal, QuotedNames) {
  using enum S::NameSpace;
  // The last four rows leave the package empty because their names live in this library, whose
  // package id ends in a build hash and so can't be written out in the table.
  const std::vector<NameRow> rows = {
      {I::functorTypeName, U"Functor", TcClsName, U"base", U"Tolvane.Base"},
      {I::foldableTypeName, U"Foldable", TcClsName, U"base", U"Data.Foldable"},
      {I::traversableTypeName, U"Traversable", TcClsName, U"base", U"Data.Traversable"},
      {I::bifunctorTypeName, U"Bifunctor", TcClsName, U"base", U"Data.Bifunctor"},
      {I::bifoldableTypeName, U"Bifoldable", TcClsName, U"base", U"Data.Bifoldable"},
      {I::bitraversableTypeName, U"Bitraversable", TcClsName, U"base", U"Data.Bitraversable"},
      {I::wrapMonadDataName, U"WrapMonad", DataName, U"base", U"Control.Applicative"},
      {I::dualDataName, U"Dual", DataName, U"base", U"Data.Semigroup.Internal"},
      {I::endoDataName, U"Endo", DataName, U"base", U"Data.Semigroup.Internal"},
      {I::fmapValName, U"fmap", VarName, U"base", U"Tolvane.Base"},
      {I::foldrValName, U"foldr", VarName, U"base", U"Data.Foldable"},
      {I::foldMapValName, U"foldMap", VarName, U"base", U"Data.Foldable"},
      {I::traverseValName, U"traverse", VarName, U"base", U"Data.Traversable"},
      {I::bimapValName, U"bimap", VarName, U"base", U"Data.Bifunctor"},
      {I::bifoldrValName, U"bifoldr", VarName, U"base", U"Data.Bifoldable"},
      {I::bifoldMapValName, U"bifoldMap", VarName, U"base", U"Data.Bifoldable"},
      {I::bitraverseValName, U"bitraverse", VarName, U"base", U"Data.Bitraversable"},
      {I::pureValName, U"pure", VarName, U"base", U"Tolvane.Base"},
      {I::apValName, U"<*>", VarName, U"base", U"Tolvane.Base"},
      {I::liftA2ValName, U"liftA2", VarName, U"base", U"Tolvane.Base"},
      {I::mappendValName, U"mappend", VarName, U"base", U"Tolvane.Base"},
      {I::memptyValName, U"mempty", VarName, U"base", U"Tolvane.Base"},
      {I::composeValName, U".", VarName, U"base", U"Tolvane.Base"},
      {I::flipValName, U"flip", VarName, U"base", U"Tolvane.Base"},
      {I::idValName, U"id", VarName, U"base", U"Tolvane.Base"},
      {I::errorValName, U"error", VarName, U"base", U"Tolvane.Err"},
      {I::coerceValName, U"coerce", VarName, U"Tolvane-prim", U"Tolvane.Prim"},
      {I::seqValName, U"seq", VarName, U"Tolvane-prim", U"Tolvane.Prim"},
      {I::unwrapMonadValName, U"unwrapMonad", VarName, U"base", U"Control.Applicative"},
      {I::appEndoValName, U"appEndo", VarName, U"base", U"Data.Semigroup.Internal"},
      {I::getDualValName, U"getDual", VarName, U"base", U"Data.Semigroup.Internal"},
      {I::bimapConstValName, U"bimapConst", VarName, U"", U"Data.Bifunctor.Quillet.Internal"},
      {I::bifoldrConstValName, U"bifoldrConst", VarName, U"", U"Data.Bifunctor.Quillet.Internal"},
      {I::bifoldMapConstValName, U"bifoldMapConst", VarName, U"", U"Data.Bifunctor.Quillet.Internal"},
      {I::bitraverseConstValName, U"bitraverseConst", VarName, U"", U"Data.Bifunctor.Quillet.Internal"},
  };
  // Adding or removing a row means changing this count too, so a row can't be lost unnoticed.
  ASSERT_EQ(rows.size(), 35u);
  // The package id is UTF-8 text while names hold UTF-32, hence the conversion before the
  // comparison.
  const std::u32string own = platform::fromUtf8(I::packageId());
  for (const NameRow& r : rows) {
    SCOPED_TRACE(platform::toUtf8(r.occ));
    EXPECT_EQ(r.fn(), S::mkNameG(r.space, r.package.empty() ? own : r.package, r.module, r.occ));
    EXPECT_EQ(&r.fn(), &r.fn());  // one shared constant
  }
  // "pennick-0.1.0.0-" and the 16 hexadecimal digits of the build hash.
  ASSERT_EQ(I::packageId().size(), 32u);
  // The prefix is exactly 16 characters long, which is why the search for a non-hexadecimal
  // character starts at index 16.
  EXPECT_EQ(I::packageId().substr(0, 16), "pennick-0.1.0.0-");
  // Finding nothing means the whole tail is hexadecimal. Upper-case digits would fail, since they
  // are not in the set.
  EXPECT_EQ(I::packageId().find_first_not_of("0123456789abcdef", 16), std::string::npos);
}

// The functions passed after the first argument throw when called, so a normal return proves that
// none of them was run.
TEST(QuilletInternal, ConstantMethodsGiveTheirFirstArgument) {
  // The variadic generic signature lets one lambda fill a function slot of whatever arity.
  auto boom = [](auto&&...) -> int { throw std::logic_error("evaluated"); };
  // The ignored arguments in these four checks range over callables, a number, a vector and a null
  // pointer, so the constant methods must accept unrelated types there.
  EXPECT_EQ(I::bimapConst(std::string("body"), boom, boom, 3), "body");
  EXPECT_EQ(I::bifoldrConst(7, boom, boom, boom, std::vector<int>{1}), 7);
  EXPECT_EQ(I::bifoldMapConst('m', boom, boom, nullptr), 'm');
  EXPECT_EQ(I::bitraverseConst(1.5, boom, boom, boom), 1.5);
}

// ---- kinds and variables ----

Type sig(Type t, Type k) { return S::SigT{std::move(t), std::move(k)}; }
Type star() { return S::StarT{}; }

// hasKindStar and canRealizeKindStar are checked side by side. They part on a variable signed with
// a kind variable: its kind is not star yet, but it could become star by substituting k.
TEST(QuilletInternal, KindStatuses) {
  const Type a = F::var(U"a"), k = F::var(U"k");
  struct Row {
    Type t;
    bool hasStar;
    I::StarKindStatus status;
  };
  // A bare variable counts as star, but a bare constructor does not: T needs an explicit
  // signature, as Int has in the last row. A kind that is itself signed, as in the fourth row, is
  // not unwrapped, so it is neither star nor a kind variable.
  const std::vector<Row> rows = {
      {a, true, I::KindStar{}},
      {sig(a, star()), true, I::KindStar{}},
      {sig(a, k), false, I::IsKindVar{F::nm(U"k")}},
      {sig(a, sig(star(), k)), false, I::NotKindStar{}},
      {sig(a, F::starKind(1)), false, I::NotKindStar{}},
      {F::con(U"T"), false, I::NotKindStar{}},
      {sig(F::con(U"Int"), star()), true, I::KindStar{}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Language::Haskell::Quillet::Ppr::pprint(r.t));
    // The plain yes or no must be true exactly where the status is KindStar.
    EXPECT_EQ(I::hasKindStar(r.t), r.hasStar);
    EXPECT_EQ(I::canRealizeKindStar(r.t), r.status);
  }
  // Star and NotKindStar entries are dropped and the remaining names keep their order, so four
  // statuses give k and then j.
  EXPECT_EQ(I::catKindVarNames({I::KindStar{}, I::IsKindVar{F::nm(U"k")}, I::NotKindStar{}, I::IsKindVar{F::nm(U"j")}}),
            (std::vector<Name>{F::nm(U"k"), F::nm(U"j")}));
  EXPECT_EQ(I::starKindStatusToName(I::KindStar{}), std::nullopt);
  // hasKindVarChain: star -> star gives [] for 1; k -> star gives [k]; a bare variable nothing.
  EXPECT_EQ(I::hasKindVarChain(1, sig(a, F::starKind(1))), std::vector<Name>{});
  // An empty list and no value mean different things here: empty says the chain fits and has no
  // kind variables, no value says it doesn't fit.
  EXPECT_EQ(I::hasKindVarChain(1, sig(a, F::arrow(k, star()))), std::vector<Name>{F::nm(U"k")});
  // The number of arrows must match: star -> star has one arrow, so asking for two gives nothing.
  EXPECT_EQ(I::hasKindVarChain(2, sig(a, F::starKind(1))), std::nullopt);
  EXPECT_EQ(I::hasKindVarChain(2, sig(a, F::starKind(2))), std::vector<Name>{});
  // An unsigned variable has no kind to split, even though hasKindStar accepts it.
  EXPECT_EQ(I::hasKindVarChain(1, a), std::nullopt);
  // The argument kind is itself star -> star, which is neither star nor a variable, so the chain
  // is refused although it has the one arrow asked for.
  EXPECT_EQ(I::hasKindVarChain(1, sig(a, F::arrow(F::starKind(1), star()))), std::nullopt);
  // The result kind is the last element, so two arrows give three entries.
  EXPECT_EQ(I::uncurryKind(F::arrows({F::var(U"k1"), F::var(U"k2")}, star())),
            (std::vector<Type>{F::var(U"k1"), F::var(U"k2"), star()}));
  EXPECT_EQ(I::tyKind(a), star());
  // Nested signatures are looked through down to the variable, while unSigT below removes just the
  // outermost one.
  EXPECT_EQ(I::varTToName_maybe(sig(sig(a, star()), k)), F::nm(U"a"));
  EXPECT_EQ(I::varTToName_maybe(F::con(U"T")), std::nullopt);
  EXPECT_TRUE(I::isTyVar(sig(a, k)));
  EXPECT_EQ(I::unSigT(sig(sig(a, star()), k)), sig(a, star()));
  EXPECT_EQ(I::unSigT(a), a);
}

// The thrown error is checked for its text and for the call site it carries.
TEST(QuilletInternal, NotATypeVariable) {
  try {
    // Maybe a is an application, so there is no variable name to give back even though it contains
    // one.
    I::varTToName(F::app(F::con(U"Maybe"), {F::var(U"a")}));
    ADD_FAILURE() << "no error";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "Not a type variable!");
    // This has to stop the test when the call site is absent, because the next lines dereference
    // it.
    ASSERT_TRUE(e.callSite());
    // Line, column, file and package are compared exactly, so a change to the position the error
    // reports has to be repeated here.
    EXPECT_EQ(e.callSite()->line, 216);
    EXPECT_EQ(e.callSite()->column, 25);
    EXPECT_EQ(e.callSite()->file, "src/Data/Bifunctor/Quillet/Internal");
    EXPECT_EQ(e.callSite()->package, I::packageId());
  }
}

// ---- building and taking apart ----

TEST(QuilletInternal, ApplicationsAndFunctionTypes) {
  // unapplyTy splits a type into its head and arguments, uncurryTy into its context and the chain
  // of arrow arguments with the result last. The cases fix which wrappers each one removes.
  const Type t = F::con(U"T"), a = F::var(U"a"), b = F::var(U"b"), k = F::var(U"k");
  using Split = std::pair<Type, std::vector<Type>>;
  // A type with no arguments is its own head, with an empty list.
  EXPECT_EQ(I::unapplyTy(t), Split(t, {}));
  EXPECT_EQ(I::unapplyTy(F::app(t, {a, b})), Split(t, {a, b}));
  EXPECT_EQ(I::unapplyTy(S::ParensT{F::app(t, {a})}), Split(t, {a}));
  // An infix use is turned into prefix form: a + b has the constructor + as head and both operands
  // as arguments.
  EXPECT_EQ(I::unapplyTy(S::InfixT{a, F::nm(U"+"), b}), Split(F::con(U"+"), {a, b}));
  // A signature on the head itself is kept, whereas the next case shows one around the whole
  // application being dropped.
  EXPECT_EQ(I::unapplyTy(S::AppT{sig(t, k), a}), Split(sig(t, k), {a}));
  EXPECT_EQ(I::unapplyTy(sig(F::app(t, {a}), star())), Split(t, {a}));
  // UInfixT is an infix use whose fixity is not resolved yet, so its operands can't be split off
  // and it stays whole.
  EXPECT_EQ(I::unapplyTy(S::UInfixT{a, F::nm(U"+"), b}), Split(S::UInfixT{a, F::nm(U"+"), b}, {}));
  // The last argument is the list gathered so far. Peeling a off T a puts it in front of b, which
  // keeps the arguments in source order.
  EXPECT_EQ(I::unapplyTy_go(t, F::app(t, {a}), {b}), Split(t, {a, b}));
  using Curried = std::pair<std::vector<Type>, std::vector<Type>>;
  const Type c = F::app(F::con(U"C"), {a});
  // The forall's context goes into the first list and its body is split into the second. The bound
  // variable itself appears in neither.
  EXPECT_EQ(I::uncurryTy(S::ForallT{{F::stv(U"a")}, {c}, F::arrow(a, b)}), Curried({c}, {a, b}));
  // The arrow constructor without operands is not a function type, so it comes back as the sole
  // result.
  EXPECT_EQ(I::uncurryTy(S::ArrowT{}), Curried({}, {S::ArrowT{}}));
  // A signature on one argument stays with that argument.
  EXPECT_EQ(I::uncurryTy(F::arrows({a, sig(b, star())}, t)), Curried({}, {a, sig(b, star()), t}));
  // A signature around the rest of the chain is removed, otherwise splitting would stop after a
  // and b would be missed.
  EXPECT_EQ(I::uncurryTy(F::arrow(a, sig(F::arrow(b, t), star()))), Curried({}, {a, b, t}));
  EXPECT_EQ(I::applyTyCon(F::nm(U"T"), {a, b}), F::app(t, {a, b}));
  // A class constraint is represented as an ordinary application, here equal to C applied to the
  // variable a.
  EXPECT_EQ(I::applyClass(F::nm(U"C"), F::nm(U"a")), c);
}

TEST(QuilletInternal, SubstitutionAndNameTests) {
  const Type a = F::var(U"a"), b = F::var(U"b"), k = F::var(U"k");
  // The substitution reaches into the signature: k -> j becomes star -> star, while a is not in
  // the list and stays.
  EXPECT_EQ(I::substNamesWithKindStar({F::nm(U"k"), F::nm(U"j")}, sig(a, F::arrow(k, F::var(U"j")))),
            sig(a, F::arrow(star(), star())));
  EXPECT_EQ(I::substNameWithKind(F::nm(U"k"), F::starKind(1), sig(a, k)), sig(a, F::starKind(1)));
  const std::vector<Name> ab = {F::nm(U"a"), F::nm(U"b")};
  // One listed name is enough: b is found in the second argument although a is absent.
  EXPECT_TRUE(I::mentionsName(F::app(F::con(U"T"), {F::con(U"Int"), b}), ab));
  EXPECT_TRUE(I::mentionsName(sig(F::con(U"T"), a), ab));  // the kind is looked at
  EXPECT_FALSE(I::mentionsName(S::ParensT{a}, ab));        // parentheses are not
  EXPECT_FALSE(I::mentionsName(S::ForallT{{}, {}, a}, ab));
  EXPECT_FALSE(I::mentionsName(F::var(U"c"), ab));
  EXPECT_TRUE(I::allDistinct(std::vector<int>{}));
  EXPECT_FALSE(I::allDistinct(std::vector<int>{1, 2, 1}));
  // canEtaReduce: two empty lists; a repeated variable; a variable a remaining type's kind mentions.
  EXPECT_TRUE(I::canEtaReduce({}, {}));
  // The first list holds the types that remain and the second those to be dropped. Dropping needs
  // distinct variables that the remaining types don't mention.
  EXPECT_FALSE(I::canEtaReduce({}, {a, a}));
  EXPECT_FALSE(I::canEtaReduce({sig(a, b)}, {b}));
  // Int is not a variable, so it can't be dropped.
  EXPECT_FALSE(I::canEtaReduce({}, {F::con(U"Int")}));
  // A signed variable can still be dropped, since the signature is looked through.
  EXPECT_TRUE(I::canEtaReduce({F::con(U"Int")}, {sig(a, star()), b}));
}

TEST(QuilletInternal, ListHelpers) {
  // The shorter list ends the walk: 4 has no flag and is left out.
  EXPECT_EQ(I::filterByList({true, false, true}, std::vector<int>{1, 2, 3, 4}), (std::vector<int>{1, 3}));
  EXPECT_EQ(I::filterByList({}, std::vector<int>{1}), std::vector<int>{});
  // True takes from the first list and false from the second. The second position has no partner
  // in the one-element list, so the walk ends after 1.
  EXPECT_EQ(I::filterByLists({true, false}, std::vector<int>{1, 2}, std::vector<int>{10}), std::vector<int>{1});
  EXPECT_EQ(I::filterByLists({true, false, true}, std::vector<int>{1, 2, 3}, std::vector<int>{10, 20, 30}),
            (std::vector<int>{1, 20, 3}));
  using Parts = std::pair<std::vector<int>, std::vector<int>>;
  // As with the filter, 4 has no flag and lands in neither half.
  EXPECT_EQ(I::partitionByList({true, false, true}, std::vector<int>{1, 2, 3, 4}), Parts({1, 3}, {2}));
  // An empty list has no last element, which is reported as no value.
  EXPECT_EQ(I::unsnoc(std::vector<int>{}), std::nullopt);
  EXPECT_EQ(I::unsnoc(std::vector<int>{1, 2, 3}), std::make_pair(std::vector<int>{1, 2}, 3));
  EXPECT_EQ(I::thd3(std::make_tuple(1, 'x', std::string("z"))), "z");
}

// ---- compiler questions ----

TEST(QuilletInternal, FreshNameListsAndTypeFamilies) {
  S::StandInHost h;
  EXPECT_EQ(S::runQ(h, I::newNameList(U"a", 0)), std::vector<Name>{});
  // Asking for zero names must not reach the host at all.
  EXPECT_TRUE(h.requests().empty());
  const std::vector<Name> ns = S::runQ(h, I::newNameList(U"a", 3));
  ASSERT_EQ(ns.size(), 3u);
  // Numbering starts at 1 and is appended to the given prefix.
  EXPECT_EQ(S::nameBase(ns[0]) + S::nameBase(ns[1]) + S::nameBase(ns[2]), U"a1a2a3");
  EXPECT_EQ(h.operations(), (std::vector<std::string>{"qNewName", "qNewName", "qNewName"}));

  // Fam binds one parameter, so just its first argument counts as the family's own. Plain is a
  // data type declared for contrast.
  h.addDeclaration(S::OpenTypeFamilyD{S::TypeFamilyHead{F::nm(U"Fam"), {F::tv(U"x")}, S::NoSig{}, std::nullopt}});
  h.addDeclaration(F::dataD(U"Plain", {F::tv(U"x"), F::tv(U"y")}, {}));
  const std::vector<Name> b = {F::nm(U"b")};
  auto inFamily = [&](Type head, std::vector<Type> args) { return S::runQ(h, I::isInTypeFamilyApp(b, head, args)); };
  EXPECT_TRUE(inFamily(F::con(U"Fam"), {F::var(U"b"), F::con(U"Int")}));
  EXPECT_FALSE(inFamily(F::con(U"Fam"), {F::con(U"Int"), F::var(U"b")}));  // past the family's one binder
  EXPECT_FALSE(inFamily(F::con(U"Plain"), {F::var(U"b"), F::var(U"b")}));
  // The log is cleared so that the emptiness check below covers just the next call.
  h.clearRequests();
  EXPECT_FALSE(inFamily(sig(F::con(U"Fam"), star()), {F::var(U"b")}));  // not looked through
  EXPECT_TRUE(h.requests().empty());
  EXPECT_THROW(inFamily(F::con(U"Unknown"), {F::var(U"b")}), S::UserError);  // the host's failure passed on
}

// ---- the field-type fold ----

/// A record that writes each case as text.
X::FFoldType<std::u32string> describing() {
  using Str = std::u32string;
  // The separator goes before each element but the first, so an empty list gives an empty string.
  auto join = [](const std::vector<Str>& xs) {
    Str out;
    for (std::size_t i = 0; i < xs.size(); ++i) out += (i ? U", " : U"") + xs[i];
    return out;
  };
  // The fields are filled by position: trivial, variable, contravariant variable, function, tuple,
  // application, bad application, forall. Reordering them would swap cases without a compile error
  // where the types agree.
  return X::FFoldType<Str>{
      U"triv",
      [](const Name& v) { return U"var " + S::nameBase(v); },
      [](const Name& v) { return U"co " + S::nameBase(v); },
      [](Str a, Str r) { return U"fun(" + a + U", " + r + U")"; },
      [join](X::TupleSort sort, std::vector<Str> rs) {
        // The arity sits in whichever alternative the variant holds, so the alternative is tested
        // before it is read.
        const bool boxed = std::holds_alternative<X::Boxed>(sort);
        const std::int64_t n = boxed ? std::get<X::Boxed>(sort).arity : std::get<X::Unboxed>(sort).arity;
        return Str(boxed ? U"tup" : U"utup") + platform::fromUtf8(std::to_string(n)) + U"[" + join(rs) + U"]";
      },
      [join](std::vector<std::pair<Type, Str>> ps) {
        std::vector<Str> parts;
        for (auto& [t, r] : ps) parts.push_back(platform::fromUtf8(Language::Haskell::Quillet::Ppr::pprint(t)) + U": " + r);
        return U"app[" + join(parts) + U"]";
      },
      U"bad",
      [](std::vector<S::TyVarBndrSpec>, Str r) { return U"forall(" + r + U")"; }};
}

// The fold runs with the text-writing record, so an expected string shows which case was chosen at
// each level and how the results nest.
TEST(QuilletInternal, FieldTypeFold) {
  S::StandInHost h;
  h.addDeclaration(F::dataD(U"Int", {}, {}));
  h.addDeclaration(F::dataD(U"Maybe", {F::tv(U"x")}, {}));
  h.addDeclaration(F::dataD(U"Either", {F::tv(U"x"), F::tv(U"y")}, {}));
  h.addDeclaration(F::dataD(U"K", {F::tv(U"x"), F::tv(U"y")}, {}));
  h.addDeclaration(F::dataD(U"T", {F::tv(U"x"), F::tv(U"y"), F::tv(U"z")}, {}));
  // Same is a synonym for its own argument, so Same b must fold exactly like b, which shows that
  // synonyms are expanded first.
  h.addDeclaration(F::tySynD(U"Same", {F::tv(U"x")}, F::var(U"x")));
  h.addDeclaration(S::OpenTypeFamilyD{S::TypeFamilyHead{F::nm(U"Fam"), {F::tv(U"x")}, S::NoSig{}, std::nullopt}});
  // The fold hands the record the type variable and not the name it maps to, so the texts say b
  // and not g.
  const X::VariableMap vars = {{F::nm(U"a"), F::nm(U"f")}, {F::nm(U"b"), F::nm(U"g")}};
  const Type a = F::var(U"a"), b = F::var(U"b"), i = F::con(U"Int");
  struct Row {
    Type t;
    std::u32string expected;
  };
  // Left of an arrow the variance flips: b -> Int gives co b, and (b -> Int) -> Int flips twice
  // back to var b. Outside tuples, mapped variables may stand in the last two arguments: K Int b
  // is accepted, T b Int Int is bad. Fam b a is bad because b is inside the family's one
  // parameter, while Fam Int b puts b after it. A forall that rebinds the mapped a is trivial as a
  // whole, but one binding c is folded.
  const std::vector<Row> rows = {
      {i, U"triv"},
      {F::app(F::con(U"Maybe"), {i}), U"triv"},
      {b, U"var b"},
      {F::arrow(b, i), U"fun(co b, triv)"},
      {F::arrow(F::arrow(b, i), i), U"fun(fun(var b, triv), triv)"},
      {F::arrow(i, i), U"triv"},
      {F::app(F::con(U"Either"), {a, b}), U"app[a: var a, b: var b]"},
      {F::app(F::con(U"Maybe"), {b}), U"app[b: var b]"},
      {F::app(F::con(U"K"), {i, b}), U"app[Int: triv, b: var b]"},
      {F::app(F::con(U"T"), {b, i, i}), U"bad"},
      {F::app(S::TupleT{3}, {i, b, a}), U"tup3[triv, var b, var a]"},
      {F::app(S::UnboxedTupleT{2}, {b, i}), U"utup2[var b, triv]"},
      {S::ForallT{{F::stv(U"a")}, {}, F::arrow(a, b)}, U"triv"},
      {S::ForallT{{F::stv(U"c")}, {}, F::arrow(F::var(U"c"), b)}, U"forall(fun(triv, var b))"},
      {sig(b, F::app(F::con(U"Maybe"), {a})), U"bad"},
      {sig(b, star()), U"var b"},
      {F::app(F::con(U"Same"), {b}), U"var b"},
      {F::app(F::con(U"Fam"), {b, a}), U"bad"},
      {F::app(F::con(U"Fam"), {i, b}), U"app[Int: triv, b: var b]"},
      {F::app(sig(F::con(U"K"), b), {i, a}), U"bad"},  // the head mentions a mapped variable
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Language::Haskell::Quillet::Ppr::pprint(r.t));
    EXPECT_EQ(S::runQ(h, X::foldFieldType(vars, describing(), r.t)), r.expected);
  }
  // Maybe Int asks nothing about type families: only the synonym expansion looks at Maybe.
  auto reifies = [&](Type t) {
    // Earlier folds have filled the log, and just this fold's requests may be counted.
    h.clearRequests();
    S::runQ(h, X::foldFieldType(vars, describing(), t));
    int n = 0;
    // The comparison adds 0 or 1. The operation is tested first, so the names of other requests
    // are not indexed.
    for (const auto& rq : h.requests()) n += rq.operation == "qReify" && rq.names.at(0) == F::nm(U"Maybe");
    return n;
  };
  // Both folds look Maybe up for synonym expansion. A mapped variable in the arguments adds one
  // lookup, to ask whether Maybe is a family.
  EXPECT_EQ(reifies(F::app(F::con(U"Maybe"), {b})), reifies(F::app(F::con(U"Maybe"), {i})) + 1);
  // A constructor's fields: all expanded first, then each folded; none gives none.
  namespace D = Language::Haskell::Quillet::Datatype;
  D::ConstructorInfo con{F::nm(U"C"), {}, {}, {}, {}, D::NormalConstructor{}};
  EXPECT_EQ(S::runQ(h, X::foldConstructorFields(vars, describing(), con)), std::vector<std::u32string>{});
  // Same a expands to a and gives var a, Int gives triv, and the results keep the order of the
  // fields.
  con.constructorFields = {F::app(F::con(U"Same"), {a}), i};
  EXPECT_EQ(S::runQ(h, X::foldConstructorFields(vars, describing(), con)), (std::vector<std::u32string>{U"var a", U"triv"}));
}

}  // namespace quillet_internal_test
