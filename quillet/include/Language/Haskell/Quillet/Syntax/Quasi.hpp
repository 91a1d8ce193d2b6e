// Language/Haskell/Quillet/Syntax/Quasi.hpp — the compile-time host interface.
//
// Compile-time code (splices, quasi-quoters, instance derivers) reaches the
// services that only a compiler can give through a host: fresh names,
// reports, recovery from failure, name lookup, reification, the current
// location, extra files and declarations. Two interfaces describe a host:
//
//   Quote   the small one: fresh names (what the syntax builders need);
//   Quasi   the full one (it is also a Quote).
//
// Both are abstract classes whose operations act directly: an operation
// returns its answer, or throws when the host refuses or fails. Quotation
// computations (`Q<A>`, Q.hpp) are written once and run against any host;
// the library ships two hosts: the direct input/output interpreter
// (Interpreter.hpp) and a stand-in compiler for tests (StandInHost.hpp).
//
//   struct MyHost : S::Quasi { ... every pure virtual ... };
//   MyHost h;
//   S::Name n = S::runQ(h, S::newName(U"x"));
//
// Operations with a result of any type (`qRecover`, `qRunIO`) take
// type-erased actions; the typed wrappers in Q.hpp restore the types. Values
// the library only carries between a caller and the host (annotation
// payloads, per-module state) travel as `std::any` keyed by their type.
//
// Thread-safety: the interfaces hold no state; each host states its own.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Fwd.hpp>
#include <quillet/export.hpp>

#include <platform/Deep.hpp>
#include <platform/Error.hpp>
#include <platform/Values.hpp>

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Language::Haskell::Quillet::Syntax {

template <class A>
class Q;

/// The languages of foreign source files, in this fixed order.
enum class ForeignSourceLanguage : std::uint8_t {
  CSource,
  CxxSource,
  ObjectiveCSource,
  ObjectiveCxxSource,
  AssemblerSource,
  PrebuiltObject,
};

/// The user error of input/output: what a failing input/output action (and
/// the failure of the direct interpreter) throws, with its message text.
class QUILLET_API UserError : public platform::Error {
 public:
  using platform::Error::Error;
  ~UserError() override;
};

/// Thrown when the argument of `mfix` is demanded before the fixed point
/// has been computed.
class QUILLET_API FixIOException : public platform::Error {
 public:
  FixIOException();
  ~FixIOException() override;
};

/// An input/output action giving an `A`: a value that runs when asked.
template <class A>
class IO {
 public:
  template <class F>
    requires std::is_invocable_r_v<A, F&>
  IO(F f) : f_(std::move(f)) {}
  A run() const { return f_(); }

 private:
  std::function<A()> f_;
};

/// The small interface: fresh names.
class QUILLET_API Quote {
 public:
  virtual ~Quote();
  /// A fresh name with occurrence `s` and a number no other fresh name of
  /// this host carries.
  virtual Name newName(const std::u32string& s) = 0;
};

/// The full interface of a compile-time host. The operations are declared
/// in their fixed order; the first two (`liftIO`, `fail`) stand for the
/// input/output lifting and the failure of the host.
class QUILLET_API Quasi : public Quote {
 public:
  ~Quasi() override;

  // 1: run an input/output action in the host. Default: run it here.
  virtual void liftIO(const std::function<void()>& io);
  // 2: fail with a message. Never returns.
  [[noreturn]] virtual void fail(const std::u32string& message) = 0;

  // 3: a fresh name; `newName` is this operation.
  virtual Name qNewName(const std::u32string& s) = 0;
  Name newName(const std::u32string& s) final;
  // 4: report a message; true marks an error, false a warning.
  virtual void qReport(bool isError, const std::u32string& message) = 0;
  // 5: run `main`; if it fails, run `handler` instead.
  virtual void qRecover(const std::function<void()>& handler, const std::function<void()>& main) = 0;
  // 5, as a step of a running computation (what `recover` uses): `main` and
  // `handler` make the steps to await. Default: `qRecover`, each step run
  // to its end inside it, which nests one run per level on the machine
  // stack; a host that awaits the steps lets recoveries nest to any depth.
  using RecoverStep = std::function<platform::Deep<platform::Unit>()>;
  virtual platform::Deep<platform::Unit> qRecoverStep(const RecoverStep& handler, const RecoverStep& main);
  // 6: look the text up as a type name (true) or a value name (false).
  virtual std::optional<Name> qLookupName(bool typeNamespace, const std::u32string& text) = 0;
  // 7: what the name denotes.
  virtual Info qReify(const Name& n) = 0;
  // 8: the fixity declared for the name, if any.
  virtual std::optional<Fixity> qReifyFixity(const Name& n) = 0;
  // 9: the type of what the name names.
  virtual Type qReifyType(const Name& n) = 0;
  // 10: the instances of the named class or family for the argument types.
  virtual std::vector<Dec> qReifyInstances(const Name& n, const std::vector<Type>& types) = 0;
  // 11: the roles of a type constructor's parameters.
  virtual std::vector<Role> qReifyRoles(const Name& n) = 0;
  // 12: the annotations of the payload type that the target designates.
  virtual std::vector<std::any> qReifyAnnotations(std::type_index payload, const AnnLookup& target) = 0;
  // 13: the information about a module.
  virtual ModuleInfo qReifyModule(const Module& m) = 0;
  // 14: the strictness decided for the fields of a data constructor.
  virtual std::vector<DecidedStrictness> qReifyConStrictness(const Name& n) = 0;
  // 15: the current location in the source.
  virtual Loc qLocation() = 0;
  // 16: run an input/output action inside the host. Default: `liftIO`.
  virtual void qRunIO(const std::function<void()>& io);
  // 17: the root directory of the package being compiled.
  virtual std::u32string qGetPackageRoot() = 0;
  // 18: record the file as a dependency of the module.
  virtual void qAddDependentFile(const std::u32string& path) = 0;
  // 19: a new temporary file with the suffix (no dot); its path.
  virtual std::u32string qAddTempFile(const std::u32string& suffix) = 0;
  // 20: add declarations to the top level of the module.
  virtual void qAddTopDecls(const std::vector<Dec>& decs) = 0;
  // 21: add a foreign file to what is built and linked with the module.
  virtual void qAddForeignFilePath(ForeignSourceLanguage lang, const std::u32string& path) = 0;
  // 22: register a finalizer of the module, run later by the host.
  virtual void qAddModFinalizer(const Q<platform::Unit>& finalizer) = 0;
  // 23: register a compiler plug-in for the module.
  virtual void qAddCorePlugin(const std::u32string& plugin) = 0;
  // 24: the value stored by `qPutQ` for the type, if any.
  virtual std::optional<std::any> qGetQ(std::type_index type) = 0;
  // 25: store the value in the host under its type.
  virtual void qPutQ(std::type_index type, const std::any& value) = 0;
  // 26: whether the language extension is on.
  virtual bool qIsExtEnabled(const std::u32string& extension) = 0;
  // 27: the language extensions that are on.
  virtual std::vector<std::u32string> qExtsEnabled() = 0;
  // 28: attach documentation to a place.
  virtual void qPutDoc(const DocLoc& place, const std::u32string& doc) = 0;
  // 29: the documentation attached to a place, if any.
  virtual std::optional<std::u32string> qGetDoc(const DocLoc& place) = 0;
};

}  // namespace Language::Haskell::Quillet::Syntax
