// The compile-time operations: requests forwarded to the host that runs the
// computation, and the few with logic of their own.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>

#include <platform/Error.hpp>
#include <platform/Utf8.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Language::Haskell::Quillet::Syntax {

using platform::Unit;
using platform::unit;

// The call only stores the request; the host is asked when the computation runs. Running the same
// computation twice therefore asks twice. The other forwarding operations here work the same way,
// holding their own copies of the arguments so they can be run again.
Q<Name> newName(std::u32string s) {
  return Q<Name>([s = std::move(s)](Quasi& h) { return h.qNewName(s); });
}

// Whether an error report stops the computation is up to the host. If qReport returns, the
// computation goes on with unit, whatever isError says.
Q<Unit> report(bool isError, std::u32string message) {
  return Q<Unit>([isError, message = std::move(message)](Quasi& h) {
    h.qReport(isError, message);
    return unit;
  });
}
Q<Unit> reportError(std::u32string message) { return report(true, std::move(message)); }
Q<Unit> reportWarning(std::u32string message) { return report(false, std::move(message)); }

// The flag selects the namespace: true searches types, false searches values.
Q<std::optional<Name>> lookupName(bool typeNamespace, std::u32string text) {
  return Q<std::optional<Name>>(
      [typeNamespace, text = std::move(text)](Quasi& h) { return h.qLookupName(typeNamespace, text); });
}
Q<std::optional<Name>> lookupTypeName(std::u32string text) { return lookupName(true, std::move(text)); }
Q<std::optional<Name>> lookupValueName(std::u32string text) { return lookupName(false, std::move(text)); }

Q<Info> reify(Name n) {
  return Q<Info>([n = std::move(n)](Quasi& h) { return h.qReify(n); });
}
Q<std::optional<Fixity>> reifyFixity(Name n) {
  return Q<std::optional<Fixity>>([n = std::move(n)](Quasi& h) { return h.qReifyFixity(n); });
}
Q<Type> reifyType(Name n) {
  return Q<Type>([n = std::move(n)](Quasi& h) { return h.qReifyType(n); });
}
Q<std::vector<Dec>> reifyInstances(Name n, std::vector<Type> types) {
  return Q<std::vector<Dec>>(
      [n = std::move(n), types = std::move(types)](Quasi& h) { return h.qReifyInstances(n, types); });
}
Q<std::vector<Role>> reifyRoles(Name n) {
  return Q<std::vector<Role>>([n = std::move(n)](Quasi& h) { return h.qReifyRoles(n); });
}
Q<ModuleInfo> reifyModule(Module m) {
  return Q<ModuleInfo>([m = std::move(m)](Quasi& h) { return h.qReifyModule(m); });
}
Q<std::vector<DecidedStrictness>> reifyConStrictness(Name n) {
  return Q<std::vector<DecidedStrictness>>([n = std::move(n)](Quasi& h) { return h.qReifyConStrictness(n); });
}
Q<Loc> location() {
  return Q<Loc>([](Quasi& h) { return h.qLocation(); });
}
Q<std::u32string> getPackageRoot() {
  return Q<std::u32string>([](Quasi& h) { return h.qGetPackageRoot(); });
}
Q<Unit> addDependentFile(std::u32string path) {
  return Q<Unit>([path = std::move(path)](Quasi& h) {
    h.qAddDependentFile(path);
    return unit;
  });
}
Q<std::u32string> addTempFile(std::u32string suffix) {
  return Q<std::u32string>([suffix = std::move(suffix)](Quasi& h) { return h.qAddTempFile(suffix); });
}
Q<Unit> addTopDecls(std::vector<Dec> decs) {
  return Q<Unit>([decs = std::move(decs)](Quasi& h) {
    h.qAddTopDecls(decs);
    return unit;
  });
}
Q<Unit> addForeignFilePath(ForeignSourceLanguage lang, std::u32string path) {
  return Q<Unit>([lang, path = std::move(path)](Quasi& h) {
    h.qAddForeignFilePath(lang, path);
    return unit;
  });
}
// The finalizer is handed to the host as a computation and is not run here.
Q<Unit> addModFinalizer(Q<Unit> finalizer) {
  return Q<Unit>([finalizer = std::move(finalizer)](Quasi& h) {
    h.qAddModFinalizer(finalizer);
    return unit;
  });
}
Q<Unit> addCorePlugin(std::u32string plugin) {
  return Q<Unit>([plugin = std::move(plugin)](Quasi& h) {
    h.qAddCorePlugin(plugin);
    return unit;
  });
}
Q<bool> isExtEnabled(std::u32string extension) {
  return Q<bool>([extension = std::move(extension)](Quasi& h) { return h.qIsExtEnabled(extension); });
}
Q<std::vector<std::u32string>> extsEnabled() {
  return Q<std::vector<std::u32string>>([](Quasi& h) { return h.qExtsEnabled(); });
}
Q<Unit> putDoc(DocLoc place, std::u32string doc) {
  return Q<Unit>([place = std::move(place), doc = std::move(doc)](Quasi& h) {
    h.qPutDoc(place, doc);
    return unit;
  });
}
Q<std::optional<std::u32string>> getDoc(DocLoc place) {
  return Q<std::optional<std::u32string>>([place = std::move(place)](Quasi& h) { return h.qGetDoc(place); });
}

// The suffix has no leading dot, and addForeignSource passes it to the host in that form.
std::u32string foreignSourceSuffix(ForeignSourceLanguage lang) {
  switch (lang) {
    case ForeignSourceLanguage::CSource: return U"c";
    case ForeignSourceLanguage::CxxSource: return U"cpp";
    case ForeignSourceLanguage::ObjectiveCSource: return U"m";
    case ForeignSourceLanguage::ObjectiveCxxSource: return U"mm";
    case ForeignSourceLanguage::AssemblerSource: return U"s";
    case ForeignSourceLanguage::PrebuiltObject: return U"a";
  }
  // The switch has no default, which lets a compiler warn when a new enumerator lacks a case. A
  // value outside the enumerators arrives here.
  platform::raise("addForeignSource: unknown foreign source language");
}

namespace {

// Writes the text to the file at path, replacing what it held. The file is
// opened without following a symbolic link at its last component, and
// created owner-only when the host gave a path that does not exist yet.
void writeTextFile(const std::u32string& path, const std::u32string& text) {
  const std::string p = platform::toUtf8(path);
  const std::string bytes = platform::toUtf8(text);
  auto failed = [&](const char* what) {
    // errno is copied first because building the message allocates memory and may change it.
    const int err = errno;
    throw UserError(p + ": " + what + ": " + std::strerror(err));
  };
  // O_TRUNC empties an existing file at once, so a later failure can leave it empty or partly
  // written. O_CLOEXEC keeps the descriptor out of programs the process starts.
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) failed("openFile");
  std::size_t done = 0;
  // write may take fewer bytes than offered. If 4 of 10 are taken, done becomes 4 and the next
  // call offers the remaining 6. Empty text skips the loop and leaves an empty file.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal interrupted the call before it wrote anything, so the same range is tried again
      // with done unchanged.
      if (errno == EINTR) continue;
      ::close(fd);
      failed("hPutStr");
    }
    done += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close, so success is not assumed until this
  // returns zero.
  if (::close(fd) != 0) failed("hClose");
}

}  // namespace

// The steps depend on each other: the host first supplies a path, the source is written there, and
// only then is the path registered. An exception while writing skips the registration, so the host
// is not given an incomplete file.
Q<Unit> addForeignSource(ForeignSourceLanguage lang, std::u32string source) {
  return Q<Unit>([lang, source = std::move(source)](Quasi& h) {
    // The suffix is worked out before the host is called, so an unknown language fails without a
    // temporary file being requested.
    const std::u32string path = h.qAddTempFile(foreignSourceSuffix(lang));
    // The action holds references to path and source, so the host's qRunIO must finish it before
    // returning and must not keep it for later.
    h.qRunIO([&] { writeTextFile(path, source); });
    h.qAddForeignFilePath(lang, path);
    return unit;
  });
}
// Despite the name, the second argument is the source text itself, not a path to a file.
Q<Unit> addForeignFile(ForeignSourceLanguage lang, std::u32string source) {
  return addForeignSource(lang, std::move(source));
}

// With root "/p", the path "src/a.c" gives "/p/src/a.c"; a root of "/p/" gives the same, as no
// second slash is added. An absolute path returns unchanged without asking the host, and an empty
// path gives the root as the host reported it.
Q<std::u32string> makeRelativeToProject(std::u32string path) {
  return Q<std::u32string>([path = std::move(path)](Quasi& h) -> std::u32string {
    if (!path.empty() && path.front() == U'/') return path;
    std::u32string root = h.qGetPackageRoot();
    if (path.empty()) return root;
    // An empty root gets no slash, since that would turn the relative path "src" into the absolute
    // "/src".
    if (!root.empty() && root.back() != U'/') root.push_back(U'/');
    return root + path;
  });
}

// Makes no request to the host; the result is simply an empty list of declarations.
Q<std::vector<Dec>> newDeclarationGroup() { return pure(std::vector<Dec>{}); }

// True when the host returns at least one instance. A host that refuses the query, as IOQuasi
// does, makes this throw instead of giving false.
Q<bool> isInstance(Name n, std::vector<Type> types) {
  return Q<bool>([n = std::move(n), types = std::move(types)](Quasi& h) {
    return !h.qReifyInstances(n, types).empty();
  });
}

}  // namespace Language::Haskell::Quillet::Syntax
