// Generic representation views: round trips between values of many record
// types and their representations.
#include "Support.hpp"

#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Generic.hpp>

#include <platform/Show.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace S = Language::Haskell::Quillet::Syntax;
namespace G = S::Generic;
using platform::Integer;

namespace {

using quillet_test::nm;

// Values are turned into their representation with from and back with to, and the helper checks
// both directions: the rebuilt value equals the original, and its own representation equals the
// first one. The test feeds it expressions, patterns, types, declarations, names, reified
// information and plain enumerations. T is deduced from the argument, so the static type of the
// argument decides which representation is exercised.
template <class T>
void expectRoundTrip(const T& v) {
  const G::Rep<T> r = G::from(v);
  const T back = G::to<T>(r);
  // The printed value is streamed only when the check fails, so a failure names the value that
  // broke.
  EXPECT_EQ(back, v) << platform::show(v);
  EXPECT_TRUE(G::from(back) == r) << platform::show(v);
}

TEST(GenericRoundTrips, ToAfterFromGivesTheValueBack) {
  // These pieces are shared by the values below, which puts nested types and expressions inside
  // many of the records.
  const S::Name f = nm(U"f"), x = nm(U"x");
  const S::Type t = S::AppT{S::ConT{nm(U"Maybe")}, S::VarT{nm(U"a")}};
  const S::Exp e = S::LamE{{S::VarP{x}}, S::InfixE{S::Exp(S::VarE{x}), S::VarE{nm(U"+")}, std::nullopt}};
  // The explicit element type converts each record to S::Exp, so T is the sum type and the path of
  // choices is exercised too.
  for (const S::Exp& v : std::vector<S::Exp>{
           S::VarE{f}, S::AppE{S::VarE{f}, S::VarE{x}}, e, S::LetE{{S::Dec(S::FunD{f, {}})}, S::VarE{f}},
           S::CondE{S::VarE{x}, S::LitE{S::CharL{U'a'}}, S::LitE{S::StringL{U"b"}}},
           S::ProjectionE{{U"a", {U"b"}}}, S::SigE{S::VarE{x}, t}, S::ListE{}})
    expectRoundTrip(v);
  for (const S::Pat& v : std::vector<S::Pat>{S::WildP{}, S::SigP{S::WildP{}, t}, S::ViewP{e, S::VarP{x}},
                                             S::ConP{f, {t}, {S::WildP{}}}})
    expectRoundTrip(v);
  for (const S::Type& v : std::vector<S::Type>{t, S::StarT{}, S::ArrowT{}, S::ImplicitParamT{U"p", t},
                                               S::ForallT{{S::TyVarBndrSpec(S::PlainTV<S::Specificity>{
                                                              x, S::Specificity::InferredSpec})},
                                                          {},
                                                          t}})
    expectRoundTrip(v);
  // The declarations cover absent and present optional fields, and lists both empty and filled.
  for (const S::Dec& v :
       std::vector<S::Dec>{S::FunD{f, {S::Clause{{S::WildP{}}, S::NormalB{e}, {}}}}, S::SigD{f, t},
                           S::InstanceD{S::Overlap::Incoherent, {t}, t, {}},
                           S::DataD{{t}, f, {S::TyVarBndrUnit(S::KindedTV<platform::Unit>{x, {}, S::StarT{}})},
                                    std::nullopt, {S::Con(S::NormalC{f, {}})}, {}},
                           S::ImplicitParamBindD{U"p", e}})
    expectRoundTrip(v);
  for (const S::NameFlavour& v : std::vector<S::NameFlavour>{
           S::NameS{}, S::NameQ{S::mkModName(U"M")}, S::NameU{Integer(7)}, S::NameL{Integer(8)},
           S::NameG{S::NameSpace::DataName, S::mkPkgName(U"p"), S::mkModName(U"M")}})
    expectRoundTrip(v);
  expectRoundTrip(S::mkNameG_v(U"base", U"Tolvane.Base", U"id"));
  // The four position numbers all differ, so a mix-up of line and column or of start and end would
  // show.
  expectRoundTrip(S::Loc{U"a.hs", U"main", U"Main", {1, 2}, {3, 4}});
  // Wrapping the record in its sum type matters here: passing it bare would make T the record.
  expectRoundTrip(S::AnnLookup(S::AnnLookupName{f}));
  expectRoundTrip(S::Info(S::VarI{f, t, std::nullopt}));
  expectRoundTrip(S::Info(S::TyVarI{x, t}));
  expectRoundTrip(S::DocLoc(S::ArgDoc{f, 2}));
  expectRoundTrip(S::DocLoc(S::ModuleDoc{}));
  expectRoundTrip(S::Bang{S::SourceUnpackedness::SourceUnpack, S::SourceStrictness::SourceLazy});
  expectRoundTrip(S::PatSynDir(S::ExplBidir{{S::Clause{{}, S::NormalB{e}, {}}}}));
  expectRoundTrip(S::Fixity{6, S::FixityDirection::InfixR});
  // Enumerations have representations as well, so they go through the same helper as the records.
  expectRoundTrip(S::NameSpace::TcClsName);
  expectRoundTrip(S::Role::PhantomR);
  expectRoundTrip(S::mkPkgName(U"quillet"));
}

}  // namespace
