// The direct input/output interpreter: fresh names, report lines on standard
// error, input/output run in place, and a refusal for everything else.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>

#include <platform/Integer.hpp>
#include <platform/Utf8.hpp>

#include <atomic>
#include <cstdint>
#include <cstdio>

namespace Language::Haskell::Quillet::Syntax {

namespace {

// The next unique number of fresh names: constant-initialised, so it exists
// from the start of the process without running any code, and is updated by
// one atomic read-modify-write per name.
std::uint64_t takeUnique() {
  static constinit std::atomic<std::uint64_t> counter{0};
  // Relaxed order is enough because only the distinctness of the numbers matters and no other
  // memory is published through the counter. fetch_add gives the value before the addition, so the
  // first caller gets 0 and the next one 1.
  return counter.fetch_add(1, std::memory_order_relaxed);
}

// The line end joins the text before the write, so both go out in one fwrite call and another
// thread's line cannot come between them.
void writeLine(const std::u32string& text) {
  std::string line = platform::toUtf8(text);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

// Two calls with the same s give names that differ in their unique number, since each call takes a
// new one.
Name newNameIO(const std::u32string& s) { return mkNameU(s, platform::Integer(takeUnique())); }

// Control leaves here by an exception, so the refusing methods below need no return statement even
// when they have a result type. The operation's name goes only to standard error; the exception
// itself just says "Quillet failure".
void badIO(const std::u32string& operation) {
  writeLine(U"Quillet error: Can't do `" + operation + U"' in the IO monad");
  throw UserError("Quillet failure");
}

IOQuasi::~IOQuasi() = default;

// Prints nothing, unlike badIO: the message travels inside the exception, converted to UTF-8.
void IOQuasi::fail(const std::u32string& message) { throw UserError(platform::toUtf8(message)); }
Name IOQuasi::qNewName(const std::u32string& s) { return newNameIO(s); }
// The severity flag is ignored, so warnings and errors print with the same prefix. It does not
// throw, and the computation carries on after the report.
void IOQuasi::qReport(bool, const std::u32string& message) { writeLine(U"Quillet error: " + message); }
// Runs the action before returning, so an exception from it passes straight to the caller.
// addForeignSource relies on this, as its action refers to local variables.
void IOQuasi::qRunIO(const std::function<void()>& io) { io(); }

// Refuses before calling either function, so neither the handler nor the main computation has any
// effect.
void IOQuasi::qRecover(const std::function<void()>&, const std::function<void()>&) { badIO(U"recover"); }
std::optional<Name> IOQuasi::qLookupName(bool, const std::u32string&) { badIO(U"lookupName"); }
Info IOQuasi::qReify(const Name&) { badIO(U"reify"); }
std::optional<Fixity> IOQuasi::qReifyFixity(const Name&) { badIO(U"reifyFixity"); }
Type IOQuasi::qReifyType(const Name&) { badIO(U"reifyType"); }
std::vector<Dec> IOQuasi::qReifyInstances(const Name&, const std::vector<Type>&) {
  badIO(U"reifyInstances");
}
std::vector<Role> IOQuasi::qReifyRoles(const Name&) { badIO(U"reifyRoles"); }
std::vector<std::any> IOQuasi::qReifyAnnotations(std::type_index, const AnnLookup&) {
  badIO(U"reifyAnnotations");
}
ModuleInfo IOQuasi::qReifyModule(const Module&) { badIO(U"reifyModule"); }
std::vector<DecidedStrictness> IOQuasi::qReifyConStrictness(const Name&) {
  badIO(U"reifyConStrictness");
}
Loc IOQuasi::qLocation() { badIO(U"currentLocation"); }
// The printed name differs from the method's. makeRelativeToProject ends up here for a relative or
// empty path, while an absolute one never asks the host.
std::u32string IOQuasi::qGetPackageRoot() { badIO(U"getProjectRoot"); }
void IOQuasi::qAddDependentFile(const std::u32string&) { badIO(U"addDependentFile"); }
std::u32string IOQuasi::qAddTempFile(const std::u32string&) { badIO(U"addTempFile"); }
void IOQuasi::qAddTopDecls(const std::vector<Dec>&) { badIO(U"addTopDecls"); }
void IOQuasi::qAddForeignFilePath(ForeignSourceLanguage, const std::u32string&) {
  badIO(U"addForeignFilePath");
}
void IOQuasi::qAddModFinalizer(const Q<platform::Unit>&) { badIO(U"addModFinalizer"); }
void IOQuasi::qAddCorePlugin(const std::u32string&) { badIO(U"addCorePlugin"); }
std::optional<std::any> IOQuasi::qGetQ(std::type_index) { badIO(U"getQ"); }
void IOQuasi::qPutQ(std::type_index, const std::any&) { badIO(U"putQ"); }
bool IOQuasi::qIsExtEnabled(const std::u32string&) { badIO(U"isExtEnabled"); }
std::vector<std::u32string> IOQuasi::qExtsEnabled() { badIO(U"extsEnabled"); }
void IOQuasi::qPutDoc(const DocLoc&, const std::u32string&) { badIO(U"putDoc"); }
std::optional<std::u32string> IOQuasi::qGetDoc(const DocLoc&) { badIO(U"getDoc"); }

// The one host is built on the first call, which the language makes safe across threads, and later
// calls return the same object. Callers get a reference and must not delete it.
IOQuasi& ioQuasi() {
  static IOQuasi host;
  return host;
}

}  // namespace Language::Haskell::Quillet::Syntax
