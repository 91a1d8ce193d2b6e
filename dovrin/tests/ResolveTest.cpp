// Synonym expansion, unification and infix resolution against the stand-in
// host.
#include <Language/Haskell/Quillet/Datatype.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <suite_test/SmallStack.hpp>
#include <suite_test/SyntaxFixtures.hpp>

#include <gtest/gtest.h>

#include <platform/Utf8.hpp>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace resolve_test {

namespace D = Language::Haskell::Quillet::Datatype;
namespace S = Language::Haskell::Quillet::Syntax;
namespace F = suite_test::fixtures;
using F::app;
using F::con;
using F::nm;
using F::var;
using FD = S::FixityDirection;

using F::failureReport;

// Spelled out as TupleT{2} applied to both arguments because EXPECT_EQ compares structure: the
// expected results must have the very shape that expanding Pair produces.
S::Type tuple2(S::Type a, S::Type b) { return app(S::TupleT{2}, {std::move(a), std::move(b)}); }

// ---- synonyms ----

struct SynonymHost : S::StandInHost {
  // Int is deliberately not declared here, so looking it up fails and the expansion has to recover
  // from that; Maybe is declared as a data type, so its lookup succeeds with an answer that is no
  // synonym.
  SynonymHost() {
    addDeclaration(F::tySynD(U"Pair", {F::tv(U"a")}, tuple2(var(U"a"), var(U"a"))));
    // F takes no parameters, so F Int has one argument too many: F becomes Maybe and the surplus
    // Int stays applied, giving Maybe Int.
    addDeclaration(F::tySynD(U"F", {}, con(U"Maybe")));
    // Op exists so that the infix case proves something: a `Op` b stays an InfixT although its
    // operator names a synonym that could be expanded.
    addDeclaration(F::tySynD(U"Op", {F::tv(U"a"), F::tv(U"b")}, F::arrow(var(U"a"), var(U"b"))));
    // The right-hand side uses a synonym twice, so one expansion is not enough: Twice Int becomes
    // Pair (Pair Int), then ((Int, Int), (Int, Int)).
    addDeclaration(F::tySynD(U"Twice", {F::tv(U"a")}, app(con(U"Pair"), {app(con(U"Pair"), {var(U"a")})})));
    // Loop and Self are the two ways never to finish. Loop grows, since each expansion wraps the
    // next Loop in another Maybe; Self Int turns into exactly Self Int again and does not grow.
    addDeclaration(F::tySynD(U"Loop", {}, app(con(U"Maybe"), {con(U"Loop")})));
    addDeclaration(F::tySynD(U"Self", {F::tv(U"a")}, app(con(U"Self"), {var(U"a")})));
    addDeclaration(F::dataD(U"Maybe", {F::tv(U"a")}, {}));
  }
};

TEST(SynonymExpansion, Cases) {
  const S::Type i = con(U"Int");
  struct Case {
    const char* what;
    S::Type in, out;
  };
  // A synonym is replaced once it has as many type arguments as parameters. A kind argument does
  // not count towards that: Pair @Type Int supplies the single parameter with Int and the kind is
  // dropped. Names that are unknown or lack arguments stay, while everything below them is still
  // resolved, including binder kinds, contexts, signatures and implicit parameters.
  const std::vector<Case> cases = {
      {"saturated", app(con(U"Pair"), {i}), tuple2(i, i)},
      {"unsaturated stays", con(U"Pair"), con(U"Pair")},
      {"over-applied", app(con(U"F"), {i}), app(con(U"Maybe"), {i})},
      {"kind argument dropped", S::AppT{S::AppKindT{con(U"Pair"), S::StarT{}}, i}, tuple2(i, i)},
      {"infix use not expanded, operands resolved", S::InfixT{app(con(U"Pair"), {i}), nm(U"Op"), con(U"F")},
       S::InfixT{tuple2(i, i), nm(U"Op"), con(U"Maybe")}},
      {"nested", app(con(U"Twice"), {i}), tuple2(tuple2(i, i), tuple2(i, i))},
      {"under a forall", S::ForallT{{F::sktv(U"k", con(U"F"))}, {app(con(U"Pair"), {i})}, app(con(U"F"), {var(U"k")})},
       S::ForallT{{F::sktv(U"k", con(U"Maybe"))}, {tuple2(i, i)}, app(con(U"Maybe"), {var(U"k")})}},
      {"unknown name, arguments resolved", app(con(U"Unknown"), {app(con(U"Pair"), {i})}),
       app(con(U"Unknown"), {tuple2(i, i)})},
      {"signature", S::SigT{app(con(U"Pair"), {i}), con(U"F")}, S::SigT{tuple2(i, i), con(U"Maybe")}},
      {"implicit parameter", S::ImplicitParamT{U"p", con(U"F")}, S::ImplicitParamT{U"p", con(U"Maybe")}},
  };
  for (const Case& c : cases) {
    // Each case gets its own host, so the reports checked below can come from that case alone.
    SynonymHost h;
    EXPECT_EQ(S::runQ(h, D::resolveTypeSynonyms(c.in)), c.out) << c.what;
    EXPECT_TRUE(h.reports().empty()) << c.what;  // the failed lookups left nothing behind
  }
}

TEST(SynonymExpansion, AsksForEveryHeadInOrderUnderRecovery) {
  SynonymHost h;
  // Drops earlier requests, since the test compares the complete list and indexes into it.
  h.clearRequests();
  S::runQ(h, D::resolveTypeSynonyms(app(con(U"Unknown"), {con(U"Int")})));
  // Each lookup is a qReify wrapped in its own qRecover, so the entries come in pairs and the
  // looked-up names stand at 1 and 3. The head Unknown is asked about before its argument Int.
  // Both lookups fail here, and the failure of the first does not prevent the second.
  EXPECT_EQ(h.operations(), (std::vector<std::string>{"qRecover", "qReify", "qRecover", "qReify"}));
  EXPECT_EQ(h.requests()[1].names[0], nm(U"Unknown"));
  EXPECT_EQ(h.requests()[3].names[0], nm(U"Int"));
}

TEST(SynonymExpansion, ASynonymLeadingBackToItselfFails) {
  // The bound as it appears in the message; changing it in the resolver means changing it here,
  // and also checking that the depth used in ResolveDeep still exceeds it.
  const std::u32string limit = U"10000";
  for (const S::Type& t : {con(U"Loop"), app(con(U"Self"), {con(U"Int")})}) {
    SynonymHost h;
    const std::u32string message = failureReport(h, D::resolveTypeSynonyms(t));
    // Cuts the message before ") at ", so the wording and the bound are checked but not what
    // follows. Without that marker find returns npos, the whole message is compared, and the test
    // fails showing it.
    EXPECT_EQ(message.substr(0, message.find(U") at ")),
              U"resolveTypeSynonyms: too many synonym expansions (more than " + limit);
  }
}

// ---- unification ----

TEST(Unification, Cases) {
  const S::Type a = var(U"a"), b = var(U"b"), i = con(U"Int"), mb = con(U"Maybe");
  struct Case {
    const char* what;
    std::vector<S::Type> types;
    std::vector<std::pair<S::Name, S::Type>> expected;
  };
  // Expected bindings are listed in ascending name order, as toAscList yields them. Arguments are
  // unified left to right, each under the bindings found so far: for E a b against E Int a, a :=
  // Int comes first, so the second pair is b against Int. In the same way {a, b, Int} first gives
  // a := b, and then Int for b rewrites a to Int as well.
  const std::vector<Case> cases = {
      {"none", {}, {}},
      {"one", {a}, {}},
      {"argument", {app(mb, {a}), app(mb, {i})}, {{nm(U"a"), i}}},
      {"signature looked through", {S::SigT{a, S::StarT{}}, i}, {{nm(U"a"), i}}},
      {"same variable", {a, a}, {}},
      {"variable on the right", {i, a}, {{nm(U"a"), i}}},
      {"left then right", {app(con(U"E"), {a, b}), app(con(U"E"), {i, a})}, {{nm(U"a"), i}, {nm(U"b"), i}}},
      {"third after the second", {a, b, i}, {{nm(U"a"), i}, {nm(U"b"), i}}},
      {"synonyms first", {app(con(U"Pair"), {a}), tuple2(i, i)}, {{nm(U"a"), i}}},
  };
  for (const Case& c : cases) {
    // The synonyms are needed by the last case: Pair a has to become (a, a) before it can be
    // matched with (Int, Int).
    SynonymHost h;
    const D::Substitution s = S::runQ(h, D::unifyTypes(c.types));
    EXPECT_EQ(platform::ordmap::toAscList(s), c.expected) << c.what;
  }
}

// Each binding is applied to the types found before it: to those that
// mention its variable, and to every quantified one, whose binder it renames
// when the binder is among the binding's variables (forall c. c becomes
// forall fc. fc once b is c).
TEST(Unification, LaterBindingsRewriteEarlierTypes) {
  // The arguments meet in order: a := forall c. c, a2 := forall c. b, d := Int, and last b := c.
  // That last binding rewrites the earlier ones. In a2 the free b becomes a free c, which the old
  // binder c would capture, hence forall fc. c. The image of d has neither variables nor binders
  // and stays Int.
  const S::Type a = var(U"a"), a2 = var(U"a2"), b = var(U"b"), c = var(U"c"), d = var(U"d"), i = con(U"Int");
  const S::Type fc = var(U"fc");
  // Builds the expected results, whose binder is already the renamed fc; forallOf builds the
  // inputs with a binder of choice.
  auto forallC = [](S::Type body) { return S::Type(S::ForallT{{F::stv(U"fc")}, {}, std::move(body)}); };
  auto forallOf = [](const char32_t* v, S::Type body) { return S::Type(S::ForallT{{F::stv(v)}, {}, std::move(body)}); };
  S::StandInHost h;
  const D::Substitution s = S::runQ(
      h, D::unifyTypes({app(con(U"E"), {a, a2, d, b}), app(con(U"E"), {forallOf(U"c", c), forallOf(U"c", b), i, c})}));
  // b stands before d although d was bound first, because the list is sorted by name.
  const std::vector<std::pair<S::Name, S::Type>> expected = {
      {nm(U"a"), forallC(fc)}, {nm(U"a2"), forallC(c)}, {nm(U"b"), c}, {nm(U"d"), i}};
  EXPECT_EQ(platform::ordmap::toAscList(s), expected);
}

TEST(Unification, FailureTexts) {
  const S::Type a = var(U"a"), mb = con(U"Maybe");
  struct Case {
    std::vector<S::Type> types;
    std::u32string message;
  };
  // A variable may not be bound to a type containing it, and the message names the variable first
  // whichever side it was on, so the first two cases share one text. Quantified types are not
  // compared up to renaming: forall x. x and forall y. y do not unify.
  const std::vector<Case> cases = {
      {{a, app(mb, {a})}, U"Unable to unify types (VarT a) and (AppT (ConT Maybe) (VarT a))"},
      {{app(mb, {a}), a}, U"Unable to unify types (VarT a) and (AppT (ConT Maybe) (VarT a))"},
      {{con(U"Int"), con(U"Bool")}, U"Unable to unify types (ConT Int) and (ConT Bool)"},
      {{S::ForallT{{F::stv(U"x")}, {}, var(U"x")}, S::ForallT{{F::stv(U"y")}, {}, var(U"y")}},
       U"Unable to unify types (ForallT [PlainTV x SpecifiedSpec] [] (VarT x)) and "
       U"(ForallT [PlainTV y SpecifiedSpec] [] (VarT y))"},
      // the third type meets the substitution of the second: a is Int by then
      {{a, con(U"Int"), con(U"Bool")}, U"Unable to unify types (ConT Int) and (ConT Bool)"},
      {{S::Type(S::StarT{}), S::Type(S::ListT{})}, U"Unable to unify types StarT and ListT"},
  };
  for (const Case& c : cases) {
    S::StandInHost h;
    EXPECT_EQ(failureReport(h, D::unifyTypes(c.types)), c.message);
  }
}

// ---- infix resolution ----

S::Type uinfix(S::Type l, const char32_t* op, S::Type r) { return S::UInfixT{std::move(l), nm(op), std::move(r)}; }
// The resolved form of an infix use: the operator as an ordinary constructor in prefix position,
// applied to the left and then the right operand.
S::Type opApp(const char32_t* op, S::Type l, S::Type r) { return app(con(op), {std::move(l), std::move(r)}); }

// The fixities are picked for their clashes and ties: + and - group left at 6, +> shares that
// precedence but groups right, and == does not associate at all.
struct FixityHost : S::StandInHost {
  FixityHost() {
    addDeclaration(F::infixD(6, FD::InfixL, U"+"));
    addDeclaration(F::infixD(6, FD::InfixL, U"-"));
    addDeclaration(F::infixD(7, FD::InfixL, U"*"));
    addDeclaration(F::infixD(5, FD::InfixR, U"++"));
    addDeclaration(F::infixD(6, FD::InfixR, U"+>"));
    addDeclaration(F::infixD(4, FD::InfixN, U"=="));
    addDeclaration(F::sigD(U"$$", con(U"Int")));  // known, no fixity: infixl 9
  }
};

TEST(InfixResolution, Grouping) {
  const S::Type a = var(U"a"), b = var(U"b"), c = var(U"c"), d = var(U"d");
  struct Case {
    const char* what;
    S::Type in, out;
  };
  // The nesting of UInfixT nodes carries no grouping, so the first input is written as (a + b) * c
  // yet must come out as a + (b * c), because 7 binds tighter than 6. ParensT does fix a grouping,
  // and is itself removed once its content has been resolved. A promoted operator ends up as
  // PromotedT rather than ConT in head position.
  const std::vector<Case> cases = {
      {"tighter right", uinfix(uinfix(a, U"+", b), U"*", c), opApp(U"+", a, opApp(U"*", b, c))},
      {"left", uinfix(uinfix(a, U"-", b), U"-", c), opApp(U"-", opApp(U"-", a, b), c)},
      {"right", uinfix(a, U"++", uinfix(b, U"++", c)), opApp(U"++", a, opApp(U"++", b, c))},
      // grouping b * c is compared again with +: (a + (b * c)) - d
      {"reduced twice", uinfix(uinfix(uinfix(a, U"+", b), U"*", c), U"-", d),
       opApp(U"-", opApp(U"+", a, opApp(U"*", b, c)), d)},
      {"no fixity is infixl 9", uinfix(uinfix(a, U"$$", b), U"*", c), opApp(U"*", opApp(U"$$", a, b), c)},
      {"parentheses keep an operand", uinfix(a, U"*", S::ParensT{uinfix(b, U"+", c)}),
       opApp(U"*", a, opApp(U"+", b, c))},
      {"resolved infix", S::InfixT{a, nm(U"+"), S::ParensT{b}}, opApp(U"+", a, b)},
      {"promoted", S::PromotedUInfixT{a, nm(U"+"), b},
       S::AppT{S::AppT{S::PromotedT{nm(U"+")}, a}, b}},
      {"under a forall and an application",
       S::ForallT{{F::sktv(U"k", S::ParensT{S::StarT{}})}, {S::ParensT{a}}, S::AppT{S::ParensT{b}, uinfix(c, U"+", d)}},
       S::ForallT{{F::sktv(U"k", S::StarT{})}, {a}, S::AppT{b, opApp(U"+", c, d)}}},
  };
  for (const Case& cs : cases) {
    FixityHost h;
    EXPECT_EQ(S::runQ(h, D::resolveInfixT(cs.in)), cs.out) << cs.what;
  }
}

TEST(InfixResolution, OperatorsThatCannotMix) {
  const S::Type a = var(U"a"), b = var(U"b"), c = var(U"c");
  struct Case {
    S::Type in;
    std::u32string message;
  };
  // Equal precedence is the condition for both failures: at 6 the two operators pull in opposite
  // directions, and at 4 a non-associative operator meets itself.
  const std::vector<Case> cases = {
      {uinfix(uinfix(a, U"+", b), U"+>", c),
       U"Precedence parsing error: cannot mix \u2018+\u2019 [infixl 6] and \u2018+>\u2019 [infixr 6] in the same infix type expression"},
      {uinfix(uinfix(a, U"==", b), U"==", c),
       U"Precedence parsing error: cannot mix \u2018==\u2019 [infix 4] and \u2018==\u2019 [infix 4] in the same infix type expression"},
  };
  for (const Case& cs : cases) {
    FixityHost h;
    EXPECT_EQ(failureReport(h, D::resolveInfixT(cs.in)), cs.message);
  }
  // one fixity question per operator, left to right
  FixityHost h;
  h.clearRequests();
  S::runQ(h, D::resolveInfixT(uinfix(uinfix(a, U"+", b), U"*", c)));
  std::vector<S::Name> asked;
  // Picks out the fixity questions, so other kinds of request would not disturb the comparison.
  for (const auto& r : h.requests())
    if (r.operation == "qReifyFixity") asked.push_back(r.names[0]);
  EXPECT_EQ(asked, (std::vector<S::Name>{nm(U"+"), nm(U"*")}));
}

// A negative precedence is printed as it stands, and a non-associative operator shows as plain
// "infix" with no letter after it.
TEST(InfixResolution, ShowFixity) {
  EXPECT_EQ(D::showFixity(S::Fixity{9, FD::InfixL}), "infixl 9");
  EXPECT_EQ(D::showFixity(S::Fixity{-1, FD::InfixN}), "infix -1");
  EXPECT_EQ(D::showFixity(S::Fixity{5, FD::InfixR}), "infixr 5");
  EXPECT_EQ(D::showFixityDirection(FD::InfixR), "infixr");
}

// A reference: precedence climbing over the same operands and fixities;
// nothing where two operators cannot mix.
struct Op {
  std::u32string name;
  S::Fixity fixity;
};
// A null x means there is no operator on that side, which clashes with nothing. Once the
// directions are known to be equal, testing y for InfixN covers both. So infixl 6 with infixl 6
// may mix, infixl 6 with infixr 6 may not, and infix 4 with infix 4 may not.
bool cannotMix(const Op* x, const Op* y) {
  return x && x->fixity.precedence == y->fixity.precedence &&
         (x->fixity.direction != y->fixity.direction || y->fixity.direction == FD::InfixN);
}
// `parent` is the operator whose right operand this level parses.
std::optional<S::Type> climb(const std::vector<S::Type>& xs, const std::vector<const Op*>& ops, std::size_t& i,
                             std::int64_t minPrec, const Op* parent) {
  // The index i is shared by all levels and counts the operators consumed so far. As operator k
  // stands between operands k and k + 1, xs[i] is the operand following the last consumed
  // operator.
  S::Type lhs = xs[i];
  const Op* prev = nullptr;
  // An operator looser than minPrec is left unconsumed for a caller further out, which finds it at
  // i.
  while (i < ops.size() && ops[i]->fixity.precedence >= minPrec) {
    const Op* op = ops[i];
    // Both neighbours matter. In a == b == c the second operator returns to the outer level and
    // clashes with prev. In a +> b + c the + passes the minimum of 6 inside the right operand of
    // +>, where prev is still null, so the clash shows up against parent alone.
    if (cannotMix(prev, op) || cannotMix(parent, op)) return std::nullopt;
    ++i;
    // With a right-associative operator, an equal one may join the right operand: a ++ b ++ c
    // recurses with 5 and gives a ++ (b ++ c). Otherwise the minimum is one higher: a - b - c
    // recurses with 7, stops after b, and the loop builds (a - b) - c.
    const std::int64_t next = op->fixity.direction == FD::InfixR ? op->fixity.precedence : op->fixity.precedence + 1;
    std::optional<S::Type> rhs = climb(xs, ops, i, next, op);
    if (!rhs) return std::nullopt;
    lhs = opApp(op->name.c_str(), lhs, *rhs);
    prev = op;
  }
  return lhs;
}

TEST(InfixResolution, AgreesWithPrecedenceClimbing) {
  // The seed is fixed and the numbers are taken straight from the generator, so a failing round
  // can be reproduced.
  std::mt19937 rng(71);
  const FD dirs[] = {FD::InfixL, FD::InfixR, FD::InfixN};
  for (int round = 0; round < 300; ++round) {
    S::StandInHost h;
    std::vector<Op> table;
    for (int k = 0; k < 4; ++k) {
      // Four operators share just three precedences, so at least two of them tie in every round
      // and both groupings and clashes come up often.
      Op op{std::u32string(1, U"+*-&"[k]), S::Fixity{static_cast<std::int64_t>(rng() % 3), dirs[rng() % 3]}};
      h.setFixity(nm(op.name), op.fixity);
      table.push_back(op);
    }
    // One to six operators, and one more operand than that, named a to g at most.
    const std::size_t n = 1 + rng() % 6;
    std::vector<S::Type> xs;
    std::vector<const Op*> ops;
    for (std::size_t k = 0; k <= n; ++k) xs.push_back(var(std::u32string(1, U'a' + static_cast<char32_t>(k))));
    // The pointers go into table, so it must be completely filled before this; a later push_back
    // could move its elements.
    for (std::size_t k = 0; k < n; ++k) ops.push_back(&table[rng() % table.size()]);
    // an arbitrary tree of the chain: the resolution must not depend on it
    std::function<S::Type(std::size_t, std::size_t)> tree = [&](std::size_t lo, std::size_t hi) -> S::Type {
      if (lo == hi) return xs[lo];
      // Yields a split from lo to hi - 1, so neither side is empty. For lo = 0 and hi = 2, a split
      // of 1 puts operands 0 and 1 on the left, ops[1] at the node and operand 2 on the right.
      const std::size_t split = lo + rng() % (hi - lo);
      return uinfix(tree(lo, split), ops[split]->name.c_str(), tree(split + 1, hi));
    };
    const S::Type chain = tree(0, n);
    std::size_t i = 0;
    // Starting at 0, the lowest precedence drawn above, makes the outermost level consume the
    // whole chain.
    std::optional<S::Type> expected = climb(xs, ops, i, 0, nullptr);
    std::string fixities;
    for (const Op* op : ops) fixities += platform::toUtf8(op->name) + " " + D::showFixity(op->fixity) + "; ";
    if (expected) {
      EXPECT_EQ(S::runQ(h, D::resolveInfixT(chain)), *expected) << platform::show(chain) << fixities;
    } else {
      // 26 is the length of the expected prefix. The pair of operators named after it is not
      // compared, since the reference reports that there is a clash but not which one.
      EXPECT_EQ(failureReport(h, D::resolveInfixT(chain)).substr(0, 26), U"Precedence parsing error: ")
          << platform::show(chain) << fixities;
    }
  }
}

// ---- deep types ----

// On a 256 KiB stack, where a walk recursing once per level would fail
// within a few thousand levels.
TEST(ResolveDeep, LongSpinesAndChainsInConstantStack) {
  // The types are also built, compared and released inside the lambda, so those walks have to
  // manage on the small stack too, not just the resolver.
  suite_test::onSmallStack([] {
    // Must stay above the expansion bound of 10000, or the chain of F uses further down would no
    // longer show that separate uses are not added up.
    const std::size_t depth = 20000;
    SynonymHost h;
    h.addDeclaration(F::dataD(U"Int", {}, {}));  // answered without a failure to recover from
    // F applied to 20000 arguments: its head is replaced by Maybe and all the arguments have to
    // survive.
    S::Type spine = con(U"F");
    for (std::size_t k = 0; k < depth; ++k) spine = S::AppT{spine, con(U"Int")};
    const S::Type expanded = S::runQ(h, D::resolveTypeSynonyms(spine));
    EXPECT_EQ(D::splitTypeApp(expanded).second.size(), depth);

    // Here the depth runs through forall bodies and application arguments instead of the function
    // side. Nothing in it is a synonym, so the result must equal the input.
    S::Type nested = con(U"Int");
    for (std::size_t k = 0; k < depth; ++k) nested = S::ForallT{{}, {}, S::AppT{con(U"Maybe"), nested}};
    EXPECT_EQ(S::runQ(h, D::resolveTypeSynonyms(nested)), nested);

    // a synonym nested in itself deeper than the bound on expansions along
    // a way, each use its own: F (F (... Int)) is Maybe (Maybe (... Int))
    S::Type uses = con(U"Int"), maybes = con(U"Int");
    for (std::size_t k = 0; k < depth; ++k) uses = S::AppT{con(U"F"), uses}, maybes = S::AppT{con(U"Maybe"), maybes};
    EXPECT_EQ(S::runQ(h, D::resolveTypeSynonyms(uses)), maybes);
    // while a synonym leading back to itself still fails, however deep it stands
    S::Type loop = con(U"Loop");
    for (std::size_t k = 0; k < depth; ++k) loop = S::AppT{con(U"Maybe"), loop};
    EXPECT_NE(failureReport(h, D::resolveTypeSynonyms(loop)).find(U"too many synonym expansions"), std::u32string::npos);

    FixityHost fh;
    S::Type chain = var(U"a");
    for (std::size_t k = 0; k < depth; ++k) chain = uinfix(chain, U"+", S::ParensT{var(U"b")});
    const S::Type grouped = S::runQ(fh, D::resolveInfixT(chain));
    // Looks at the outermost node alone: an AppT means that the UInfixT at the top has been turned
    // into an application of +.
    EXPECT_TRUE(grouped.is<S::AppT>());

    S::Type left = con(U"E"), right = con(U"E");
    for (std::size_t k = 0; k < depth; ++k) left = S::AppT{left, var(U"a")}, right = S::AppT{right, con(U"Int")};
    // The first pair binds a to Int, and the remaining 19999 then compare Int with Int, so a
    // single binding is left.
    EXPECT_EQ(platform::ordmap::size(S::runQ(h, D::unifyTypes({left, right}))), 1u);

    // as many variables as arguments: each binding touches no earlier type
    S::Type vars = con(U"E");
    for (std::size_t k = 0; k < depth; ++k) vars = S::AppT{vars, var(U"v" + platform::fromUtf8(std::to_string(k)))};
    const D::Substitution each = S::runQ(h, D::unifyTypes({vars, right}));
    EXPECT_EQ(platform::ordmap::size(each), depth);
    EXPECT_EQ(*platform::ordmap::find(nm(U"v123"), each), con(U"Int"));
  });
}

}  // namespace resolve_test
