// The rebuilding walk shared by synonym expansion, infix resolution and
// the normalisers: a type is taken apart into children that are walked in
// order (each child's work, host questions included, done before the next
// child starts), and rebuilt from their results. The walk keeps its frames
// on a work list, so types nested to any depth take constant stack.
#pragma once

#include <Language/Haskell/Quillet/Datatype/Records.hpp>
#include <Language/Haskell/Quillet/Syntax/Quasi.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Language::Haskell::Quillet::Datatype::detail {

struct WalkStep;
/// Rebuilds a node from its children's results, in child order.
using WalkFinish = std::function<WalkStep(std::vector<Type>&&)>;

/// What to do with a node: it is `done` with a result, it is to be walked
/// `again` as another type in its own place (counted: the depth of a
/// child is its parent's count of such steps plus its own), or it needs
/// its children walked first and then `finish`.
struct WalkStep {
  enum class Kind { Done, Again, Children } kind;
  Type type;
  std::vector<Type> children;
  WalkFinish finish;

  static WalkStep done(Type t) { return {Kind::Done, std::move(t), {}, {}}; }
  static WalkStep again(Type t) { return {Kind::Again, std::move(t), {}, {}}; }
  static WalkStep walkChildren(std::vector<Type> cs, WalkFinish f) {
    return {Kind::Children, Type(Syntax::WildCardT{}), std::move(cs), std::move(f)};
  }
};

/// Walks `root`: `start(t, depth)` says what to do with each node as it is
/// reached.
Type walk(const Type& root, const std::function<WalkStep(const Type&, std::size_t depth)>& start);

/// The type children of a node in walking order (a quantifier's binder
/// kinds, then its context, then its body) and, for a quantifier, the names
/// it binds over all of them.
struct Children {
  std::vector<const Type*> types;
  std::vector<Name> binds;
  bool quantifier = false;
};
/// Fills `out` with the children of `t`.
void childrenOf(const Type& t, Children& out);

/// Fails through `Q`: reports the message as an error, then the host fails.
[[noreturn]] void failQ(Syntax::Quasi& h, std::u32string message);
/// `resolveTypeSynonyms` run directly against a host.
Type resolveSynonymsIn(Syntax::Quasi& h, const Type& t);
/// The argument types of a type's arrows, in order, foralls looked through.
std::vector<Type> arrowArguments(const Type& t);
/// One fresh binder "x" per arrow argument of the kind (`*` when none is
/// given), synonyms expanded first.
std::vector<TyVarBndrUnit> kindSignatureBinders(Syntax::Quasi& h, const std::optional<Type>& kind);
/// `normalizeDecFor` run directly against a host.
DatatypeInfo normalizeDecIn(Syntax::Quasi& h, bool reified, const Syntax::Dec& dec);

}  // namespace Language::Haskell::Quillet::Datatype::detail
