// The expression builders.
#include "Build.hpp"

#include <Language/Haskell/Quillet/Syntax/LiftData.hpp>

namespace Language::Haskell::Quillet::Lib::Internal {

// Only the expression group expands to its definition. The other four expand to nothing, so
// including the table here defines the expression builders alone.
#define QUILLET_GROUP_PAT(definition)
#define QUILLET_GROUP_EXP(definition) definition
#define QUILLET_GROUP_DEC(definition)
#define QUILLET_GROUP_TYPE(definition)
#define QUILLET_GROUP_CON(definition)
#include QUILLET_BUILDER_TABLE
#undef QUILLET_GROUP_PAT
#undef QUILLET_GROUP_EXP
#undef QUILLET_GROUP_DEC
#undef QUILLET_GROUP_TYPE
#undef QUILLET_GROUP_CON

platform::CallSite builderCallSite(std::source_location where) {
  return platform::CallSite{"error",
                            "quillet",
                            "Language.Haskell.Quillet.Lib.Internal",
                            "libraries/quillet/Language/Haskell/Quillet/Lib/Internal",
                            static_cast<int>(where.line()),
                            static_cast<int>(where.column())};
}

Q<Exp> appsEFold(Q<Exp> head, std::vector<Q<Exp>> rest) {
  // A lone function is returned as it is, with no application node around it.
  if (rest.empty()) return head;
  // One step over the arguments (the same as lifting's application): the same
  // runs in the same order, without a stack frame per element.
  return Syntax::detail::expApply(std::move(head), std::move(rest));
}

Q<Exp> appsE(std::vector<Q<Exp>> es, std::source_location where) {
  // The error is thrown when the builder is called, not when its result is run, and it carries the
  // position given in `where`.
  if (es.empty()) throw platform::Error("appsE []", builderCallSite(where));
  // The head is moved out before its slot is erased; {f, x, y} becomes f applied to x and then to
  // y.
  Q<Exp> head = std::move(es.front());
  es.erase(es.begin());
  return appsEFold(std::move(head), std::move(es));
}

Q<platform::Unit> emptyDocStep() { return pure(platform::unit); }

}  // namespace Language::Haskell::Quillet::Lib::Internal
