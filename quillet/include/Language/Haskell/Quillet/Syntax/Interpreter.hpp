// Language/Haskell/Quillet/Syntax/Interpreter.hpp — the direct input/output
// interpreter of the host interface.
//
// `ioQuasi()` is a host that needs no compiler, so that quotation
// computations and syntax builders run in an ordinary program. It can do
// three things: make fresh names (numbered from one process-wide counter
// that starts at 0), write reports to standard error as the line
// "Quillet error: <message>" (warnings are labelled the same), and run
// input/output actions. Every other request writes the line
// "Quillet error: Can't do `<operation>' in the IO monad" to standard error
// and then throws `UserError("Quillet failure")`. Its `fail` throws
// `UserError` with the given text, so a `Q` computation that fails writes
// its report line and then throws `UserError("Q monad failure")`.
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Name a = S::runQ(S::ioQuasi(), S::newName(U"a"));   // a_0 in a fresh process
//   S::Name b = S::newNameIO(U"b");                          // b_1
//   S::runQ(S::ioQuasi(), S::reify(a));   // writes the refusal line, throws UserError
//
// `qRecover` is refused too, so no failure can be caught inside `Q` here.
//
// Thread-safety: the interpreter holds no state besides the counter, which
// every fresh name updates with one atomic read-modify-write; any number of
// threads may use it at once. Report lines go to standard error unlocked.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Q.hpp>
#include <Language/Haskell/Quillet/Syntax/Quasi.hpp>

#include <string>

namespace Language::Haskell::Quillet::Syntax {

/// A fresh unique name (`NameU`) with occurrence s and the next number of
/// the process-wide counter.
QUILLET_API Name newNameIO(const std::u32string& s);

/// The common refusal: writes "Quillet error: Can't do `<operation>' in the
/// IO monad" to standard error, then throws `UserError("Quillet failure")`.
[[noreturn]] QUILLET_API void badIO(const std::u32string& operation);

/// The direct interpreter as a host; see the file comment.
class QUILLET_API IOQuasi final : public Quasi {
 public:
  ~IOQuasi() override;
  [[noreturn]] void fail(const std::u32string& message) override;
  Name qNewName(const std::u32string& s) override;
  void qReport(bool isError, const std::u32string& message) override;
  void qRecover(const std::function<void()>& handler, const std::function<void()>& main) override;
  std::optional<Name> qLookupName(bool typeNamespace, const std::u32string& text) override;
  Info qReify(const Name& n) override;
  std::optional<Fixity> qReifyFixity(const Name& n) override;
  Type qReifyType(const Name& n) override;
  std::vector<Dec> qReifyInstances(const Name& n, const std::vector<Type>& types) override;
  std::vector<Role> qReifyRoles(const Name& n) override;
  std::vector<std::any> qReifyAnnotations(std::type_index payload, const AnnLookup& target) override;
  ModuleInfo qReifyModule(const Module& m) override;
  std::vector<DecidedStrictness> qReifyConStrictness(const Name& n) override;
  Loc qLocation() override;
  void qRunIO(const std::function<void()>& io) override;
  std::u32string qGetPackageRoot() override;
  void qAddDependentFile(const std::u32string& path) override;
  std::u32string qAddTempFile(const std::u32string& suffix) override;
  void qAddTopDecls(const std::vector<Dec>& decs) override;
  void qAddForeignFilePath(ForeignSourceLanguage lang, const std::u32string& path) override;
  void qAddModFinalizer(const Q<platform::Unit>& finalizer) override;
  void qAddCorePlugin(const std::u32string& plugin) override;
  std::optional<std::any> qGetQ(std::type_index type) override;
  void qPutQ(std::type_index type, const std::any& value) override;
  bool qIsExtEnabled(const std::u32string& extension) override;
  std::vector<std::u32string> qExtsEnabled() override;
  void qPutDoc(const DocLoc& place, const std::u32string& doc) override;
  std::optional<std::u32string> qGetDoc(const DocLoc& place) override;
};

/// The one shared direct interpreter.
QUILLET_API IOQuasi& ioQuasi();

/// Runs a computation against the direct interpreter.
template <class A>
A runQIO(const Q<A>& q) {
  return q.run(ioQuasi());
}

}  // namespace Language::Haskell::Quillet::Syntax
