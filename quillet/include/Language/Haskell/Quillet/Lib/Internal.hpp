// Language/Haskell/Quillet/Lib/Internal.hpp — the monadic syntax builders.
//
// One builder for every constructor of the syntax tree, and a few for fixed
// combinations of constructors. A builder takes the pieces of one node, some
// as computations (`Q<T>`, a vector of them, an optional one) and some as
// plain values (names, strings, numbers, small syntax values), and gives a
// computation that yields the node. Compile-time code, the stable interface
// (Lib.hpp) and the introspection and deriving libraries build syntax with
// them.
//
//   namespace I = Language::Haskell::Quillet::Lib::Internal;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Name f = S::mkName(U"f"), x = S::mkName(U"x");
//   S::Q<S::Dec> q = I::funD(f, {I::clause({I::varP(x)}, I::normalB(I::varE(x)), {})});
//   S::Dec d = S::runQIO(q);          // FunD f [Clause [VarP x] (NormalB (VarE x)) []]
//
// The rules every builder keeps:
//  - Calling a builder runs nothing. The result owns its arguments (they are
//    shared, immutable values) and may be run any number of times against
//    any host; each run runs every argument computation exactly once, and
//    nothing else.
//  - The argument computations run one after another in argument order,
//    except where a builder says otherwise (`classD`, `instanceD`,
//    `instanceWithOverlapD`, `valD`, `conP`). A vector of computations runs
//    at its position from the first element to the last, a present optional
//    computation at its position, an absent one not at all. Long vectors
//    run in a loop, never by recursion.
//  - A failing computation (a throwing one) stops the run: the later
//    computations do not run and no node is yielded.
//  - Plain arguments go into the node unchanged. Only `appsE` (the length of
//    its list) and `numTyLit` (the sign of its number) look at an argument;
//    they raise their program error when called, before any computation
//    exists.
//
// These builders are written once, for `Q`. Where a builder's description
// names a bind chain, an applicative form (apply, lift2, map) or a form
// "fixed to `Q`", they are this one builder here: the forms can differ only
// for a monad whose applicative operations disagree with its bind, and `Q`
// keeps the laws. `funD` and `patSynD` are also the forms fixed to `Q` that
// other libraries call.
//
// Most builders are generated from the table in detail/InternalBuilders.inc,
// which lists each one's result, parameters and running order; the few with
// checks of their own are declared below it.
//
// Thread-safety: builders are pure functions and their results immutable
// values; running a result is as thread-safe as the host it runs against.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>
#include <quillet/export.hpp>

#include <platform/Integer.hpp>
#include <platform/Values.hpp>

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Language::Haskell::Quillet::Lib::Internal {

using namespace ::Language::Haskell::Quillet::Syntax;

/// A kind is a type; a predicate is a type; a context a list of predicates.
using Kind = Type;
using Pred = Type;
using Cxt = std::vector<Pred>;
/// A constructor field: its strictness and type.
using BangType = std::pair<Bang, Type>;
using StrictType = BangType;
/// A record field: its name, strictness and type.
using VarBangType = std::tuple<Name, Bang, Type>;
using VarStrictType = VarBangType;
/// One field of a record construction or update, and of a record pattern.
using FieldExp = std::pair<Name, Exp>;
using FieldPat = std::pair<Name, Pat>;
/// One guarded alternative of a body or a multi-way `if`.
using GuardedExp = std::pair<Guard, Exp>;

// ---- the generated builders ---------------------------------------------

#define QUILLET_BUILDER(group, R, name, make, params, args) QUILLET_API Q<R> name params;
#define QUILLET_PLAIN(group, R, name, C, params, args) QUILLET_API R name params;
#include <Language/Haskell/Quillet/Lib/detail/InternalBuilders.inc>
#undef QUILLET_BUILDER
#undef QUILLET_PLAIN

// ---- builders with checks of their own ------------------------------------

/// Left-nested application of the list: a single computation is given back
/// unchanged (not wrapped); more run from the first to the last and give
/// AppE (... (AppE (AppE e1 e2) e3) ...) en. An empty list raises the
/// program error "appsE []" at the call (`platform::Error` with the call
/// site, see below).
QUILLET_API Q<Exp> appsE(std::vector<Q<Exp>> es, std::source_location where = std::source_location::current());

/// The fold behind `appsE`, from a first computation already taken apart:
/// runs `head`, then each of `rest` in order, applying the accumulated
/// expression to each result. An empty `rest` gives `head` itself.
QUILLET_API Q<Exp> appsEFold(Q<Exp> head, std::vector<Q<Exp>> rest);

/// A type-level number. A negative one raises the program error
/// "Negative type-level number: " followed by its decimal text, at the call.
QUILLET_API Q<TyLit> numTyLit(platform::Integer n, std::source_location where = std::source_location::current());

/// The call-site record of the two program errors above: function "error",
/// package "quillet", module "Language.Haskell.Quillet.Lib.Internal", file
/// "libraries/quillet/Language/Haskell/Quillet/Lib/Internal", and the line
/// and column of the call.
QUILLET_API platform::CallSite builderCallSite(std::source_location where);

// ---- shared pieces ------------------------------------------------------

/// The list-cons step: `xs` with `x` in front. Every list of computations of
/// this module is sequenced as if folded with it (in a loop, first to last).
template <class A>
std::vector<A> listCons(A x, std::vector<A> xs) {
  xs.insert(xs.begin(), std::move(x));
  return xs;
}

/// The empty documentation step: does nothing and yields the unit value.
QUILLET_API Q<platform::Unit> emptyDocStep();


// ---- documented declarations and the current module ---------------------
//
// These builders build a declaration as the ones above do and have the
// host attach documentation texts to it (`qPutDoc`), mostly inside module
// finalizers (`addModFinalizer`) that the host runs after the module's
// declarations. The direct interpreter supports neither, so there they fail
// as every unsupported request does.

/// Optional documentation text; a list of them is indexed by argument
/// position from 0, and an absent entry documents nothing.
using DocText = std::optional<std::u32string>;
/// A documented constructor: the constructor computation, its own text and
/// the texts of its arguments (record fields: by field, see `docCons`).
using DocCon = std::tuple<Q<Con>, DocText, std::vector<DocText>>;

/// Where a declaration's own documentation goes: `DeclDoc` of the name it
/// declares, `InstDoc` of the head of an instance (of the left-hand type of
/// a type-synonym instance), or nothing (`KiSigD`, `DefaultD`, `PragmaD`,
/// `RoleAnnotD`, `StandaloneDerivD`, `DefaultSigD`, `ImplicitParamBindD`,
/// and a `ValD` whose pattern is not a variable).
QUILLET_API std::optional<DocLoc> declarationDocLoc(const Dec& d);

/// Runs `dec`; when the declaration has a place for documentation, registers
/// a finalizer that attaches `doc` there. Yields the declaration unchanged.
QUILLET_API Q<Dec> withDecDoc(std::u32string doc, Q<Dec> dec);
/// Runs `decs`, then `withDecDoc` on each declaration of the list in order.
QUILLET_API Q<std::vector<Dec>> withDecsDoc(std::u32string doc, Q<std::vector<Dec>> decs);

/// Runs the constructor computation and attaches, directly (no finalizer):
/// its own text to `DeclDoc` of each of its names (every name of a GADT
/// constructor, the inner constructor's under `ForallC`); then its argument
/// texts: for a `RecC` (not one under `ForallC`) to `DeclDoc` of the field
/// at the same position (surplus texts are ignored), otherwise to `ArgDoc`
/// name i for each name and each present position i.
QUILLET_API Q<platform::Unit> docCons(DocCon c);

/// `funD` that first registers a finalizer attaching the argument texts to
/// `ArgDoc` n i (registered even when no text is present), and, when `doc`
/// is present, the function's own text through `withDecDoc`.
QUILLET_API Q<Dec> funD_doc(Name n, std::vector<Q<Clause>> clauses, DocText doc, std::vector<DocText> argDocs);
/// `patSynD` documented as `funD_doc` documents `funD`.
QUILLET_API Q<Dec> patSynD_doc(Name n, Q<PatSynArgs> args, Q<PatSynDir> dir, Q<Pat> pat, DocText doc,
                               std::vector<DocText> argDocs);

/// The data and newtype declarations and instances, documented: first one
/// finalizer that runs `docCons` on each documented constructor in order,
/// then the declaration, then (when `doc` is present) the declaration's own
/// text through `withDecDoc`.
///
/// The constructor computations run twice: once while the declaration is
/// built, and again inside the finalizer, where `docCons` needs the
/// constructor names and fields. They should therefore not make fresh names
/// or have other effects that must happen once.
QUILLET_API Q<Dec> dataD_doc(Q<Cxt> c, Name n, std::vector<Q<TyVarBndrUnit>> bs, std::optional<Q<Kind>> k,
                             std::vector<DocCon> cons, std::vector<Q<DerivClause>> derivs, DocText doc);
QUILLET_API Q<Dec> newtypeD_doc(Q<Cxt> c, Name n, std::vector<Q<TyVarBndrUnit>> bs, std::optional<Q<Kind>> k,
                                DocCon con, std::vector<Q<DerivClause>> derivs, DocText doc);
QUILLET_API Q<Dec> dataInstD_doc(Q<Cxt> c, std::optional<std::vector<Q<TyVarBndrUnit>>> bs, Q<Type> head,
                                 std::optional<Q<Kind>> k, std::vector<DocCon> cons,
                                 std::vector<Q<DerivClause>> derivs, DocText doc);
QUILLET_API Q<Dec> newtypeInstD_doc(Q<Cxt> c, std::optional<std::vector<Q<TyVarBndrUnit>>> bs, Q<Type> head,
                                    std::optional<Q<Kind>> k, DocCon con, std::vector<Q<DerivClause>> derivs,
                                    DocText doc);

/// The module being compiled: package and module of the host's location.
QUILLET_API Q<Module> thisModule();

}  // namespace Language::Haskell::Quillet::Lib::Internal
