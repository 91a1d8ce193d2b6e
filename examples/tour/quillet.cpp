// quillet: the syntax tree, its printer and builders.
#include "tour.hpp"

// guide: begin
#include <Language/Haskell/Quillet/Lib/Internal.hpp>
#include <Language/Haskell/Quillet/Ppr.hpp>
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>
#include <platform/Show.hpp>

#include <cstdio>
#include <vector>

// Builds syntax trees in two ways and prints them. The program first writes declarations out as
// plain values and pretty-prints the whole list, then assembles a function through builders that
// yield nothing until runQIO runs them. The tour function runs that program, then shows how names
// split and print, how values are lifted into syntax and how a type prints.
int quilletProgram() {
  namespace S = Language::Haskell::Quillet::Syntax;
  // Syntax values, printed as source text.
  S::Name x = S::mkName(U"x"), n = S::mkName(U"n");
  // Both constructor fields below share this one annotation, which asks for neither unpacking nor
  // strictness.
  S::Bang lazy{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::NoSourceStrictness};
  // Three declarations in source order: the data type Shape, the signature n :: Int -> Int, and n
  // x = x + 1. The arrow type is curried application: ArrowT applied to the argument type, then to
  // the result type.
  std::vector<S::Dec> module{
      S::DataD{{}, S::mkName(U"Shape"), {}, std::nullopt,
               {S::NormalC{S::mkName(U"Circle"), {{lazy, S::ConT{S::mkName(U"Double")}}}},
                S::NormalC{S::mkName(U"Square"), {{lazy, S::ConT{S::mkName(U"Double")}}}}},
               {S::DerivClause{std::nullopt, {S::ConT{S::mkName(U"Show")}}}}},
      S::SigD{n, S::AppT{S::AppT{S::ArrowT{}, S::ConT{S::mkName(U"Int")}}, S::ConT{S::mkName(U"Int")}}},
      S::FunD{n, {S::Clause{{S::VarP{x}},
                            S::NormalB{S::InfixE{S::VarE{x}, S::VarE{S::mkName(U"+")},
                                                 S::LitE{S::IntegerL{platform::Integer(1)}}}},
                            {}}}}};
  std::printf("pprint of a small module:\n%s\n", Language::Haskell::Quillet::Ppr::pprint(module).c_str());
  // Builders assemble syntax inside Q: here `twice f x = f (f x)`, run by the
  // direct interpreter, which gives the fresh names.
  namespace I = Language::Haskell::Quillet::Lib::Internal;
  // A fresh name exists only inside Q, so each newName is bound and the rest is built in its
  // continuation. The inner lambda copies f, because it may run after the outer one has returned.
  S::Q<S::Dec> twice = S::bind(S::newName(U"f"), [](S::Name f) {
    return S::bind(S::newName(U"x"), [f](S::Name x) {
      S::Q<S::Exp> inner = I::appE(I::varE(f), I::varE(x));
      // The same f and x go into the patterns and the body, which is what ties the uses to their
      // binders. The name twice is made with mkName, so it stays as written.
      return I::funD(S::mkName(U"twice"),
                     {I::clause({I::varP(f), I::varP(x)}, I::normalB(I::appE(I::varE(f), inner)), {})});
    });
  });
  const S::Dec built = S::runQIO(twice);
  std::printf("built: %s\n", platform::show(built).c_str());
  std::printf("as source: %s\n", Language::Haskell::Quillet::Ppr::pprint(built).c_str());
  return 0;
}
// guide: end

#include <Language/Haskell/Quillet/Syntax/Lift.hpp>
#include <platform/Utf8.hpp>

void tourQuillet() {
  tourHeading("quillet", "the syntax tree, its printer and builders", "quillet.cpp");
  quilletProgram();
  namespace S = Language::Haskell::Quillet::Syntax;
  using platform::toUtf8;
  // The second text ends in a dot that can itself be the operator, so cutting at the last dot is
  // not enough.
  for (const char32_t* text : {U"Data.Map.insert", U"Prelude..", U"M.x.y", U"a.b.c"}) {
    S::Name n = S::mkName(text);
    // The result is optional, hence the test before it is dereferenced in the print.
    auto module = S::nameModule(n);
    std::printf("mkName %-16s -> occurrence %-6s module %s\n", toUtf8(text).c_str(), toUtf8(S::nameBase(n)).c_str(),
                module ? toUtf8(*module).c_str() : "(none)");
  }
  S::Name op = S::mkName(U"Data.Map.!");
  std::printf("%s applied, %s infix, pair constructor %s, unboxed sum alternative %s\n",
              toUtf8(S::showName_(S::NameIs::Applied, op)).c_str(),
              toUtf8(S::showName_(S::NameIs::Infix, S::mkName(U"elem"))).c_str(),
              toUtf8(S::showName(S::tupleDataName(2))).c_str(), toUtf8(S::nameBase(S::unboxedSumDataName(2, 3))).c_str());
  S::Exp app = S::AppE{S::VarE{S::mkName(U"negate")}, S::LitE{S::IntegerL{-3}}};
  std::printf("%s is constructor %zu of Exp\n", platform::show(app).c_str(), app.ctor());
  std::printf("%s\n", platform::show(S::Loc{U"A.hs", U"main", U"A", {1, 1}, {2, 5}}).c_str());
  // Fresh names and lifting values into syntax.
  S::Name fresh = S::runQIO(S::newName(U"x"));
  // The outer braces fill the optional and the inner ones the pair, so a present value is lifted.
  S::Exp lifted = S::runQIO(S::lift(std::optional<std::pair<std::int64_t, double>>{{-2, 0.5}}));
  std::printf("a fresh name: %s; lift (Just (-2, 0.5)): %s\n", toUtf8(S::showName(fresh)).c_str(),
              platform::show(lifted).c_str());
  // The printer: a type as source text.
  S::Name a = S::runQIO(S::newName(U"a"));
  // The type forall a. Show a => a -> [Char], with one fresh a shared by the binder, the context
  // and the argument.
  S::Type ty = S::ForallT{{S::PlainTV{a, S::Specificity::SpecifiedSpec}},
                          {S::AppT{S::ConT{S::mkName(U"Show")}, S::VarT{a}}},
                          S::AppT{S::AppT{S::ArrowT{}, S::VarT{a}}, S::AppT{S::ListT{}, S::ConT{S::mkName(U"Char")}}}};
  std::printf("pprint of a type: %s\n", Language::Haskell::Quillet::Ppr::pprint(ty).c_str());
}
