// Data/Bifunctor/Quillet.hpp — compile-time deriving of two-argument map,
// fold and traversal instances.
//
// Given the name of a data type (or of a constructor of a data family
// instance), the deriver asks the host for its declaration and writes an
// instance of `Bifunctor`, `Bifoldable` or `Bitraversable` for its last two
// type arguments, or a stand-alone expression doing the work of one method,
// for a splice. A type that cannot have the instance is refused through `Q`
// with a message naming the problem.
//
//   namespace B = Data::Bifunctor::Quillet;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   // data P a b = P a b, declared to the host
//   std::vector<S::Dec> ds = S::runQ(host, B::deriveBifunctor(S::mkName(U"P")));
//   //   instance Bifunctor P where
//   //     bimap = \f g value -> bimapConst (case value of P _arg1 _arg2 -> P (f _arg1) (g _arg2)) f g value
//   S::Exp e = S::runQ(host, B::makeBifoldMap(S::mkName(U"P")));
//   platform::show(B::defaultOptions());   // "Options {emptyCaseBehavior = False}"
//
// Generated code binds only fresh names and names library functions through
// the global names of Quillet/Internal.hpp. Refusals fail the quotation
// monad with fixed texts (reported to the host as errors); two internal
// impossibilities throw `platform::Error` instead: "Not a type variable!"
// and "Unsupported arity: " with the count, each with its call site.
//
// Thread-safety: every entry point is a pure description of a computation;
// running it is as thread-safe as the host it runs against. The deriver keeps
// no state between calls.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>

#include <platform/Read.hpp>
#include <platform/Show.hpp>

#include <pennick/export.hpp>

#include <compare>
#include <string>
#include <vector>

namespace Data::Bifunctor::Quillet {

namespace S = Language::Haskell::Quillet::Syntax;
using S::Dec;
using S::Exp;
using S::Name;
using S::Q;

/// The deriving options.
struct Options {
  /// For a type without constructors (and without phantom last arguments),
  /// generate an empty case instead of a forcing error expression.
  bool emptyCaseBehavior = false;
  friend bool operator==(const Options&, const Options&) = default;
  friend auto operator<=>(const Options&, const Options&) = default;
};
/// `Options` with `emptyCaseBehavior` false.
inline Options defaultOptions() { return Options{}; }

/// The class an instance is derived for.
enum class BiClass { Bifunctor, Bifoldable, Bitraversable };
/// The function an expression implements.
enum class BiFun { Bimap, Bifoldr, BifoldMap, Bitraverse };

// ---- instances -----------------------------------------------------------------------------------

PENNICK_API Q<std::vector<Dec>> deriveBifunctor(Name name);
PENNICK_API Q<std::vector<Dec>> deriveBifunctorOptions(Options opts, Name name);
PENNICK_API Q<std::vector<Dec>> deriveBifoldable(Name name);
PENNICK_API Q<std::vector<Dec>> deriveBifoldableOptions(Options opts, Name name);
PENNICK_API Q<std::vector<Dec>> deriveBitraversable(Name name);
PENNICK_API Q<std::vector<Dec>> deriveBitraversableOptions(Options opts, Name name);

// ---- expressions ---------------------------------------------------------------------------------

PENNICK_API Q<Exp> makeBimap(Name name);
PENNICK_API Q<Exp> makeBimapOptions(Options opts, Name name);
PENNICK_API Q<Exp> makeBifoldr(Name name);
PENNICK_API Q<Exp> makeBifoldrOptions(Options opts, Name name);
PENNICK_API Q<Exp> makeBifoldMap(Name name);
PENNICK_API Q<Exp> makeBifoldMapOptions(Options opts, Name name);
PENNICK_API Q<Exp> makeBitraverse(Name name);
PENNICK_API Q<Exp> makeBitraverseOptions(Options opts, Name name);
/// The fold map applied to `id` twice.
PENNICK_API Q<Exp> makeBifold(Name name);
PENNICK_API Q<Exp> makeBifoldOptions(Options opts, Name name);
/// \f g z t -> appEndo (getDual (M (Dual . (Endo . flip f)) (Dual . (Endo . flip g)) t)) z
PENNICK_API Q<Exp> makeBifoldl(Name name);
PENNICK_API Q<Exp> makeBifoldlOptions(Options opts, Name name);
/// \f g -> unwrapMonad . T (WrapMonad . f) (WrapMonad . g)
PENNICK_API Q<Exp> makeBimapM(Name name);
PENNICK_API Q<Exp> makeBimapMOptions(Options opts, Name name);
/// The traversal applied to `id` twice.
PENNICK_API Q<Exp> makeBisequenceA(Name name);
PENNICK_API Q<Exp> makeBisequenceAOptions(Options opts, Name name);
/// The monadic map applied to `id` twice.
PENNICK_API Q<Exp> makeBisequence(Name name);
PENNICK_API Q<Exp> makeBisequenceOptions(Options opts, Name name);

}  // namespace Data::Bifunctor::Quillet

/// "Options {emptyCaseBehavior = False}", in parentheses at precedence 11 and above.
template <>
struct PENNICK_API platform::Show<Data::Bifunctor::Quillet::Options> {
  static void showsPrec(std::string& out, int d, const Data::Bifunctor::Quillet::Options& o);
};
/// The record form, bare up to precedence 11, in any number of parentheses.
template <>
struct PENNICK_API platform::Read<Data::Bifunctor::Quillet::Options> {
  static platform::Parses<Data::Bifunctor::Quillet::Options> readsPrec(int d, platform::ReadCursor at);
};
