// Typed code: moving between typed and untyped syntax, and the order in
// which composed code computations run, in Q and in input/output.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Code.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <gtest/gtest.h>

namespace quasi_code_test {

namespace S = Language::Haskell::Quillet::Syntax;
using Ops = std::vector<std::string>;

namespace {
// Used only as a type argument, so it needs no definition.
struct IntT;  // stands for the served-language type of the code
// The expression that the tests wrap and expect back unchanged.
const S::Exp e = S::VarE{S::mkName(U"x")};
}  // namespace

TEST(TypedCode, UntypingACoercedCodeGivesTheExpressionBack) {
  S::StandInHost h;
  S::Code<IntT> c = S::unsafeCodeCoerce<IntT>(S::pure(e));
  EXPECT_EQ(S::runQ(h, S::unTypeCode(c)), e);
  EXPECT_EQ(S::unType(S::runQ(h, S::examineCode(c))), e);
  EXPECT_EQ(S::runQ(h, S::unTypeQ<IntT>(S::unsafeTExpCoerce<IntT>(S::pure(e)))), e);

  S::Code<IntT, S::IO> io = S::unsafeCodeCoerce<IntT, S::IO>(S::IO<S::Exp>([] { return e; }));
  EXPECT_EQ(S::unTypeCode(io).run(), e);
  // liftCode wraps the computation taken out of io, so running it must still lead to the same
  // expression.
  EXPECT_EQ(S::liftCode(io.examineCode).examineCode.run().unType, e);
}

TEST(TypedCode, ComposedCodeRunsEachPartOnceInOrder) {
  S::StandInHost h;
  S::Code<IntT> inner = S::bindCode_(S::reportWarning(U"inner"), S::unsafeCodeCoerce<IntT>(S::pure(e)));
  // replace keeps the effect of the outer warning but gives inner as its result; joinCode then
  // runs that result, so "outer" is reported before "inner".
  S::Code<IntT> joined = S::joinCode(S::replace(inner, S::reportWarning(U"outer")));
  EXPECT_EQ(S::runQ(h, S::unTypeCode(joined)), e);
  // Exactly two entries, so neither part ran twice; false marks a warning.
  EXPECT_EQ(h.reports(), (std::vector<std::pair<bool, std::u32string>>{{false, U"outer"}, {false, U"inner"}}));

  // A new host starts its names at 0 and its list of operations empty, which the two checks below
  // depend on.
  S::StandInHost h2;
  S::Code<IntT> bound = S::bindCode(S::newName(U"v"), [](S::Name v) {
    return S::unsafeCodeCoerce<IntT>(S::pure(S::Exp(S::VarE{v})));
  });
  EXPECT_EQ(S::runQ(h2, S::unTypeCode(bound)), S::Exp(S::VarE{S::mkNameU(U"v", 0)}));
  EXPECT_EQ(h2.operations(), Ops{"qNewName"});
}

TEST(TypedCode, HoistingWithTheIdentityKeepsEffectsAndResult) {
  S::StandInHost h;
  S::Code<IntT> c = S::bindCode_(S::reportWarning(U"w"), S::unsafeCodeCoerce<IntT>(S::pure(e)));
  S::Code<IntT> same = S::hoistCode<S::Q>([](const S::Q<S::TExp<IntT>>& q) { return q; }, c);
  EXPECT_EQ(S::runQ(h, S::unTypeCode(same)), e);
  // One report and nothing else: hoisting neither repeated nor dropped the effect.
  EXPECT_EQ(h.operations(), Ops{"qReport"});

  // hoisting into another monad: run the Q computation with the direct interpreter
  S::Code<IntT, S::IO> io = S::hoistCode<S::IO>(
      [](const S::Q<S::TExp<IntT>>& q) { return S::IO<S::TExp<IntT>>([q] { return S::runQIO(q); }); },
      S::unsafeCodeCoerce<IntT>(S::pure(e)));
  // Q is run only when this IO runs, since the lambda above merely captures q.
  EXPECT_EQ(S::unTypeCode(io).run(), e);
}

}  // namespace quasi_code_test
