// Language/Haskell/Quillet/Syntax.hpp — the syntax tree of the served
// language: names, the 42 record types of the tree, and their equality,
// ordering and printing as data.
//
//   #include <Language/Haskell/Quillet/Syntax.hpp>
//   namespace S = Language::Haskell::Quillet::Syntax;
//
//   S::Name f = S::mkName(U"f"), x = S::mkName(U"x");
//   S::Exp e = S::AppE{S::VarE{f}, S::VarE{x}};      // f x
//   e.ctor();                                        // 4: AppE is Exp's fourth constructor
//   e.as<S::AppE>()->arg;                            // VarE x
//   platform::show(e);                               // "AppE (VarE f) (VarE x)"
//   e == S::Exp(S::AppE{S::VarE{f}, S::VarE{x}});    // true: equality is structural
//
// Thread-safety: every value is immutable and may be shared and read by any
// number of threads; all operations are pure. Printing as data keeps, per
// thread, its task stack and a text buffer the size of the last large
// print (at most 64 MiB), so a large tree prints into a fresh string with
// one growth of that string.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Fwd.hpp>
#include <Language/Haskell/Quillet/Syntax/Names.hpp>
#include <Language/Haskell/Quillet/Syntax/Records.hpp>
#include <Language/Haskell/Quillet/Syntax/Info.hpp>
