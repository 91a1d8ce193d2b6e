// The binder helpers over any flag and the two known names.
#include <Language/Haskell/Quillet/Datatype/Internal.hpp>
#include <Language/Haskell/Quillet/Datatype/TyVarBndr.hpp>

#include <gtest/gtest.h>

#include <platform/State.hpp>

#include <optional>
#include <string>
#include <vector>

namespace binders_test {

namespace B = Language::Haskell::Quillet::Datatype::TyVarBndr;
namespace I = Language::Haskell::Quillet::Datatype::Internal;
namespace S = Language::Haskell::Quillet::Syntax;

using Log = std::vector<std::string>;
using St = platform::StateF<Log>;

/// An action that logs its tag and gives `v`.
template <class A>
platform::State<Log, A> logged(std::string tag, A v) {
  // Nothing is logged until the action is run: the lambda owns its tag and value, appends the tag
  // to the log it is handed and passes that log on. Chained actions therefore leave their tags in
  // the order they ran, and `v` is copied out so that one action can be run more than once.
  return platform::State<Log, A>([tag = std::move(tag), v = std::move(v)](Log l) {
    l.push_back(tag);
    return std::pair<A, Log>(v, std::move(l));
  });
}

const S::Name a = S::mkName(U"a"), b = S::mkName(U"b");
const S::Type k = S::VarT{S::mkName(U"k")};

TEST(Binders, ConstructorsSelectorsAndEliminator) {
  const S::TyVarBndrSpec plain = B::plainTVInferred(a), kinded = B::kindedTVSpecified(a, k);
  // This check and the next spell the binder structs out in full, so the later checks, which
  // compare one helper's result with another's, rest on a known shape.
  EXPECT_EQ(plain, S::TyVarBndrSpec(S::PlainTV<S::Specificity>{a, S::Specificity::InferredSpec}));
  EXPECT_EQ(kinded, S::TyVarBndrSpec(S::KindedTV<S::Specificity>{a, S::Specificity::SpecifiedSpec, k}));
  EXPECT_EQ(B::plainTVSpecified(a), B::plainTVFlag(a, S::Specificity::SpecifiedSpec));
  EXPECT_EQ(B::kindedTVInferred(a, k), B::kindedTVFlag(a, S::Specificity::InferredSpec, k));
  EXPECT_EQ(B::tvName(kinded), a);
  // A binder without a kind annotation reports `*` as its kind, whichever flag type it carries;
  // the next check repeats this with a unit flag.
  EXPECT_EQ(B::tvKind(plain), S::Type(S::StarT{}));
  EXPECT_EQ(B::tvKind(B::plainTVFlag(a, platform::unit)), S::Type(S::StarT{}));
  EXPECT_EQ(B::tvKind(kinded), k);
  // Both handlers must return the same type, here a string, since the binder's form is only known
  // when `elimTV` picks one. The prefix shows which handler ran.
  auto describe = [](const S::TyVarBndrSpec& x) {
    return B::elimTV([](const S::Name& n) { return "plain " + platform::show(n); },
                     [](const S::Name& n, const S::Type& kind) { return "kinded " + platform::show(n) + " " + platform::show(kind); },
                     x);
  };
  EXPECT_EQ(describe(plain), "plain a");
  EXPECT_EQ(describe(kinded), "kinded a VarT k");
}

TEST(Binders, PureMaps) {
  const S::TyVarBndrUnit plain = B::plainTVFlag(a, platform::unit), kinded = B::kindedTVFlag(a, platform::unit, k);
  // Counts the runs of `toStar`, because an unchanged result alone would not show that a plain
  // binder skips the kind function.
  int kindCalls = 0;
  auto toStar = [&](const S::Type&) {
    ++kindCalls;
    return S::Type(S::StarT{});
  };
  EXPECT_EQ(B::mapTVKind(toStar, plain).node(), plain.node());  // the very binder, the function not called
  // Has to be read before the kinded case below, which does call `toStar` and would raise the
  // count.
  EXPECT_EQ(kindCalls, 0);
  EXPECT_EQ(B::mapTVKind(toStar, kinded), B::kindedTVFlag(a, platform::unit, S::Type(S::StarT{})));
  auto rename = [](const S::Name&) { return S::mkName(U"b"); };
  // Turns a unit flag into a specificity, so mapping with it changes the binder's type from
  // `TyVarBndrUnit` to `TyVarBndrSpec`.
  auto spec = [](platform::Unit) { return S::Specificity::InferredSpec; };
  // The plain binder stays plain: name and flag are replaced, but `toStar` does not give it a `*`
  // annotation. The kinded binder on the next line has `k` replaced by `*`.
  EXPECT_EQ(B::mapTV(rename, spec, toStar, plain), B::plainTVInferred(b));
  EXPECT_EQ(B::mapTV(rename, spec, toStar, kinded), B::kindedTVInferred(b, S::StarT{}));
  EXPECT_EQ(B::mapTVName(rename, kinded), B::kindedTVFlag(b, platform::unit, k));
  EXPECT_EQ(B::mapTVFlag(spec, kinded), B::kindedTVInferred(a, k));
  EXPECT_TRUE(B::changeTVFlags(S::Specificity::SpecifiedSpec, std::vector<S::TyVarBndrUnit>{}).empty());
  // One kinded and one plain binder in the same list: each keeps its form, name, kind and
  // position, and only the flag changes.
  EXPECT_EQ(B::changeTVFlags(S::Specificity::SpecifiedSpec, std::vector<S::TyVarBndrUnit>{kinded, B::plainTVFlag(b, platform::unit)}),
            (std::vector<S::TyVarBndrSpec>{B::kindedTVSpecified(a, k), B::plainTVSpecified(b)}));
}

TEST(Binders, TraversalsRunNameThenFlagThenKind) {
  const S::TyVarBndrUnit plain = B::plainTVFlag(a, platform::unit), kinded = B::kindedTVFlag(a, platform::unit, k);
  // The three actions ignore what they are given and return fixed values, so the result shows
  // which parts were replaced while the log shows which actions ran and in what order.
  auto onName = [](const S::Name&) { return logged("name", S::mkName(U"b")); };
  auto onFlag = [](platform::Unit) { return logged("flag", S::Specificity::InferredSpec); };
  auto onKind = [](const S::Type&) { return logged("kind", S::Type(S::StarT{})); };
  auto run = [](const auto& st) { return st.run(Log{}); };

  // These traversals change the flag type, so their results are `TyVarBndrSpec`. A kinded binder
  // logs name, flag, kind; a plain one stops after the flag, and the flag-only forms log a single
  // entry.
  struct Case {
    std::pair<S::TyVarBndrSpec, Log> got;
    S::TyVarBndrSpec expected;
    Log log;
  } cases[] = {
      {run(B::traverseTV<St>(onName, onFlag, onKind, kinded)), B::kindedTVInferred(b, S::StarT{}), {"name", "flag", "kind"}},
      {run(B::traverseTV<St>(onName, onFlag, onKind, plain)), B::plainTVInferred(b), {"name", "flag"}},
      {run(B::mapMTV<St>(onName, onFlag, onKind, kinded)), B::kindedTVInferred(b, S::StarT{}), {"name", "flag", "kind"}},
      {run(B::mapMTV<St>(onName, onFlag, onKind, plain)), B::plainTVInferred(b), {"name", "flag"}},
      {run(B::traverseTVFlag<St>(onFlag, kinded)), B::kindedTVInferred(a, k), {"flag"}},
      {run(B::mapMTVFlag<St>(onFlag, plain)), B::plainTVInferred(a), {"flag"}},
  };
  // Value and log are compared separately: a traversal that ran its actions in the wrong order
  // could still build the right binder, and only the log would tell.
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.first, c.expected);
    EXPECT_EQ(c.got.second, c.log);
  }

  // Name and kind traversals leave the unit flag alone, so they need a table with a different
  // result type. The last two rows expect an empty log, as a plain binder has no kind to visit.
  struct Same {
    std::pair<S::TyVarBndrUnit, Log> got;
    S::TyVarBndrUnit expected;
    Log log;
  } same[] = {
      {run(B::traverseTVName<St>(onName, kinded)), B::kindedTVFlag(b, platform::unit, k), {"name"}},
      {run(B::mapMTVName<St>(onName, plain)), B::plainTVFlag(b, platform::unit), {"name"}},
      {run(B::traverseTVKind<St>(onKind, kinded)), B::kindedTVFlag(a, platform::unit, S::Type(S::StarT{})), {"kind"}},
      {run(B::mapMTVKind<St>(onKind, kinded)), B::kindedTVFlag(a, platform::unit, S::Type(S::StarT{})), {"kind"}},
      {run(B::traverseTVKind<St>(onKind, plain)), plain, {}},
      {run(B::mapMTVKind<St>(onKind, plain)), plain, {}},
  };
  for (const Same& c : same) {
    EXPECT_EQ(c.got.first, c.expected);
    EXPECT_EQ(c.got.second, c.log);
  }
  // Equality in the table would accept a rebuilt copy; comparing nodes also requires the plain
  // binder to come back as the same node.
  EXPECT_EQ(run(B::mapMTVKind<St>(onKind, plain)).first.node(), plain.node());

  // a failing kind action fails the traversal; a plain binder never runs it
  auto noKind = [](const S::Type&) { return std::optional<S::Type>(); };
  // The name and flag actions succeed on every input, so an empty result below can only come from
  // `noKind`.
  auto someName = [](const S::Name& n) { return std::optional<S::Name>(n); };
  auto someFlag = [](platform::Unit u) { return std::optional<platform::Unit>(u); };
  EXPECT_FALSE(B::traverseTV<platform::MaybeF>(someName, someFlag, noKind, kinded));
  EXPECT_EQ(B::traverseTV<platform::MaybeF>(someName, someFlag, noKind, plain), std::optional<S::TyVarBndrUnit>(plain));
}

TEST(Binders, KnownNames) {
  // Held by reference, not copied, because the address is compared further down.
  const S::Name& eq = I::eqTypeName();
  EXPECT_EQ(eq, S::mkNameG_tc(U"Tolvane-prim", U"Tolvane.Types", U"~"));
  EXPECT_EQ(I::starKindName(), S::mkNameG_tc(U"Tolvane-prim", U"Tolvane.Prim", U"*"));
  EXPECT_EQ(&I::eqTypeName(), &eq);  // one shared constant
  // Each candidate is spelled with `~` but differs from the constant in how it is built: no module
  // at all, the module only as a written qualifier, another package, another module, or the data
  // namespace instead of the type one. Comparing the spelling alone would wrongly match them.
  for (const S::Name& other : {S::mkNameS(U"~"), S::mkName(U"Tolvane.Types.~"),
                               S::mkNameG_tc(U"other", U"Tolvane.Types", U"~"),
                               S::mkNameG_tc(U"Tolvane-prim", U"Tolvane.Prim", U"~"),
                               S::mkNameG_d(U"Tolvane-prim", U"Tolvane.Types", U"~")})
    EXPECT_NE(other, eq) << platform::show(other);
}

}  // namespace binders_test
