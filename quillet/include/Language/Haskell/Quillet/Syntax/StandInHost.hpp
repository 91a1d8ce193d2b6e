// Language/Haskell/Quillet/Syntax/StandInHost.hpp — a stand-in compiler for
// testing compile-time code.
//
// `StandInHost` answers the host interface from tables that a test fills in
// beforehand (what names denote, their fixities, types, instances, roles,
// annotations, modules, strictness, the location, the package root, the
// enabled extensions) and records every request it receives, in order, with
// its arguments. Code that asks the compiler questions (introspection,
// deriving, quasi-quoters) can so be run and checked without a compiler.
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::StandInHost host;
//   host.addDeclaration(dataDecl);                   // reify T gives TyConI dataDecl
//   host.setInfo(S::mkName(U"f"), info);             // or a direct answer
//   host.setPackageRoot(U"/src/pkg");
//   S::Info i = S::runQ(host, S::reify(S::mkName(U"T")));
//   host.requests()[0].operation;                    // "qReify"
//   host.requests()[0].names[0];                     // T
//
// Behaviour:
//  - fresh names are `NameU` names numbered 0, 1, 2, ... per host;
//  - reports are kept (`reports()`), nothing is written;
//  - `qRecover` runs the main computation and, when it throws, drops the
//    reports the main computation made and runs the handler (the request
//    log keeps every request); `recover` nests to any depth here;
//  - answers keep the type namespace (types, classes, families, type
//    variables) apart from the value namespaces (constructors, pattern
//    synonyms, variables, methods), so `newtype W = W {unW :: a}` with
//    plain names keeps both: `reify` of a name without a namespace finds
//    the type first, then the constructor; a global name (`mkNameG_d`,
//    `mkNameG_tc`, ...) finds its own namespace first, then the other, then
//    the plain name of its text in its own namespace;
//  - the fixity of a name the host knows (an answer to reify, a type, a
//    fixity) is the one given, or nothing; an unknown name's fails;
//  - a question whose answer the tables do not hold fails like a compiler
//    would: it throws `UserError` naming the request ("reify: no answer
//    for T"), except the optional answers (lookup, documentation,
//    `qGetQ`), which give nothing, and the lists of instances and
//    annotations, which are empty;
//  - `qAddTempFile` creates a new file safely (a unique, unpredictable name
//    made with mkstemps in $TMPDIR or /tmp), and the host removes every such
//    file when it is destroyed;
//  - added declarations, dependent files, foreign files, plug-ins,
//    finalizers and documentation are kept for inspection;
//    `runModFinalizers()` runs the finalizers against the host;
//  - `fail` throws `UserError` with the message.
//
// Thread-safety: a host is a single-threaded object; use one per thread.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Names.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>
#include <Language/Haskell/Quillet/Syntax/Quasi.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Language::Haskell::Quillet::Syntax {

class QUILLET_API StandInHost : public Quasi {
 public:
  /// One request as the host received it: the operation's name ("qReify",
  /// "qRunIO", "fail", ...), the flag it carried (severity or namespace),
  /// its name arguments and its text arguments (messages, paths, suffixes,
  /// extension and plug-in names), each in order.
  struct Request {
    std::string operation;
    std::optional<bool> flag;
    std::vector<Name> names;
    std::vector<std::u32string> texts;
  };

  StandInHost();
  ~StandInHost() override;
  StandInHost(const StandInHost&) = delete;
  StandInHost& operator=(const StandInHost&) = delete;

  // ---- the tables of answers ----
  /// Answers from a declaration, as a compiler would after reading it:
  ///  - a data type, newtype or type synonym reifies as `TyConI` of it;
  ///    each data constructor as `DataConI` with its type
  ///    `forall vs. ctx => f1 -> ... -> T vs` (vs the type's binders, then
  ///    the constructor's own; a GADT constructor's type as written) and
  ///    the type as parent; each record selector (the first constructor
  ///    with it) as `VarI` of `forall vs. T vs -> field`;
  ///  - a data or newtype family instance joins its family's `FamilyI`
  ///    instances in declaration order; its constructors and selectors
  ///    answer as above with the family as parent and the instance head
  ///    as result (quantified over the instance's binders, or else the
  ///    head's variables in order);
  ///  - a class reifies as `ClassI` of it with the instances known when it
  ///    is reified; each method signature as `ClassOpI` of
  ///    `forall vs. C vs => type`;
  ///  - a data or type family as `FamilyI` of it; a signature as `VarI`;
  ///    a fixity declaration gives the fixity; an instance joins the
  ///    instances of the class at the head of its type; a role annotation
  ///    gives the roles.
  /// Roles not annotated are inferred for a declared data type: nominal
  /// for a parameter a constructor context mentions or a GADT result fixes
  /// to other than a variable of its own, representational for one a
  /// field mentions, phantom otherwise. Other declarations are kept
  /// (`declarations()`) and answer nothing.
  void addDeclaration(const Dec& dec);
  const std::vector<Dec>& declarations() const;
  void setLookup(bool typeNamespace, const std::u32string& text, const Name& answer);
  void setInfo(const Name& n, const Info& info);
  void setFixity(const Name& n, const Fixity& fixity);
  void setType(const Name& n, const Type& type);
  /// The instances that `qReifyInstances` gives for the class or family
  /// (whatever argument types are asked about).
  void addInstance(const Name& cls, const Dec& instance);
  void setRoles(const Name& n, std::vector<Role> roles);
  void addAnnotation(std::type_index payload, const AnnLookup& target, std::any value);
  void setModuleInfo(const Module& m, const ModuleInfo& info);
  void setConStrictness(const Name& n, std::vector<DecidedStrictness> strictness);
  void setLocation(const Loc& loc);
  void setPackageRoot(const std::u32string& root);
  void enableExtension(const std::u32string& extension);

  // ---- what the host received ----
  const std::vector<Request>& requests() const;
  /// The operation names of the requests, in order.
  std::vector<std::string> operations() const;
  const std::vector<std::pair<bool, std::u32string>>& reports() const;
  const std::vector<Dec>& topDecls() const;
  const std::vector<std::u32string>& dependentFiles() const;
  const std::vector<std::u32string>& tempFiles() const;
  const std::vector<std::pair<ForeignSourceLanguage, std::u32string>>& foreignFiles() const;
  const std::vector<std::u32string>& corePlugins() const;
  const std::vector<Q<platform::Unit>>& modFinalizers() const;
  /// Runs the registered finalizers against this host, in order.
  void runModFinalizers();
  void clearRequests();

  // ---- the host interface ----
  [[noreturn]] void fail(const std::u32string& message) override;
  Name qNewName(const std::u32string& s) override;
  void qReport(bool isError, const std::u32string& message) override;
  void qRecover(const std::function<void()>& handler, const std::function<void()>& main) override;
  platform::Deep<platform::Unit> qRecoverStep(const RecoverStep& handler, const RecoverStep& main) override;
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

 private:
  struct Tables;
  Request& record(std::string operation);
  void declareConstructors(const Name& parent, const std::vector<TyVarBndrUnit>& binders, const Type& result,
                           const std::vector<Con>& cons);
  std::unique_ptr<Tables> t_;
};

}  // namespace Language::Haskell::Quillet::Syntax
