/*
 * Builds the splices as deferred computations: a builder hands an argument vector to
 * `runRevisionQuery` and binds a continuation that turns the answer into an expression, so git
 * starts only when a host runs the splice. The file work sits in plain functions that know nothing
 * of the host; the lambda in `runRevisionQuery` wraps them in requests and makes the registrations
 * itself. Data flows from the path of git to the git directory, on to the dependent files and last
 * to the answer, so the files are registered even when the answer's run fails.
 */
#include <Development/Abrisk.hpp>

#include <Language/Haskell/Quillet/Syntax/Names.hpp>
#include <platform/Directory.hpp>
#include <platform/File.hpp>
#include <platform/FilePath.hpp>
#include <platform/Handle.hpp>
#include <platform/Process.hpp>
#include <platform/Utf8.hpp>

#include <exception>
#include <optional>
#include <utility>

namespace Development::Abrisk {

namespace S = Language::Haskell::Quillet::Syntax;
using platform::filepath::combine;

namespace {

// Only the output's first line is kept, and its error output is dropped.
constexpr platform::ProcessOptions kFirstLine{platform::Capture::FirstLine, platform::Capture::Drop};

// The characters before the first line feed (all of them when there is none).
std::u32string firstLine(const std::u32string& s) {
  const std::size_t lf = s.find(U'\n');
  return lf == std::u32string::npos ? s : s.substr(0, lf);
}

// The name after "ref: " or "gitdir: " without the one line break that
// ends the file ("\n" or "\r\n").
std::u32string withoutLineEnd(std::u32string s) {
  // Without this the line end of the file would become part of a path. Just one break goes:
  // "main\r\n" gives "main", "main\n\n" keeps one line feed, and a final carriage return with no
  // line feed after it stays.
  if (!s.empty() && s.back() == U'\n') {
    s.pop_back();
    if (!s.empty() && s.back() == U'\r') s.pop_back();
  }
  return s;
}

// The error of a step that is not guarded: it fails the splice.
[[noreturn]] void stepFailed(const std::string& step, const std::u32string& path, const std::exception& e) {
  // The path is passed as the error's file name, so the message reads like ".git/HEAD:
  // runRevisionQuery (reading HEAD)" followed by the cause's own text.
  throw platform::IOError(std::nullopt, platform::IOErrorType::OtherError, "runRevisionQuery (" + step + ")", e.what(),
                          std::nullopt, platform::toUtf8(path));
}

std::u32string readStep(const std::string& step, const std::u32string& path) {
  try {
    return platform::readFile(path);
  } catch (const std::exception& e) {
    // `stepFailed` does not return, so this handler needs no value of its own.
    stepFailed(step, path, e);
  }
}

// The git directory of the work tree the compiler runs in.
std::u32string locateGitDirectory(const std::u32string& git) {
  std::u32string cwd;
  try {
    // Asked for before the discovery run, even though the value is used only when that run fails:
    // a removed current directory thus fails the splice before any git process starts.
    cwd = platform::getCurrentDirectory();
  } catch (const std::exception& e) {
    stepFailed("the current directory", U".", e);
  }
  platform::ProcessResult top;
  try {
    top = platform::readProcessWithExitCode(git, {U"rev-parse", U"--show-toplevel"}, U"", kFirstLine);
  } catch (const std::exception& e) {
    stepFailed("finding the work-tree root", git, e);
  }
  // A run that starts but exits with a failure is no error here; it is the normal case outside a
  // repository. Only an exception from the run ends the splice.
  const std::u32string root = top.exitCode.success() ? firstLine(top.out) : cwd;
  const std::u32string candidate = combine(root, U".git");
  const bool isDirectory = platform::doesDirectoryExist(candidate);
  const bool isFile = platform::doesFileExist(candidate);
  // A missing ".git" returns the candidate too. The later existence tests below it then answer
  // false, so nothing is registered.
  if (isDirectory || !isFile) return candidate;
  const std::u32string text = readStep("reading the .git file", candidate);
  static constexpr std::u32string_view prefix = U"gitdir: ";
  if (text.starts_with(prefix)) {
    std::u32string named = withoutLineEnd(text.substr(prefix.size()));
    // When the named directory does not exist, the path of the ".git" file itself is returned.
    // Nothing can lie below a plain file, so the later tests fail as they do for a missing one.
    if (platform::doesDirectoryExist(named)) return named;
  }
  return candidate;
}

// The file HEAD makes the answer depend on: the reference it names, or
// HEAD itself when it holds a revision.
std::optional<std::u32string> headDependency(const std::u32string& gitDir) {
  const std::u32string head = combine(gitDir, U"HEAD");
  if (!platform::doesFileExist(head)) return std::nullopt;
  const std::u32string text = readStep("reading HEAD", head);
  static constexpr std::u32string_view prefix = U"ref: ";
  // Any text without the prefix counts as a revision, even a lone "ref" that is shorter than the
  // prefix.
  if (!text.starts_with(prefix)) return head;
  std::u32string ref = combine(gitDir, withoutLineEnd(text.substr(prefix.size())));
  // A reference stored only in "packed-refs" has no file of its own; the answer then depends on
  // that file, which the caller registers in a later step.
  if (platform::doesFileExist(ref)) return ref;
  return std::nullopt;
}

// Lifts a plain callable into `IO` and runs it on the host at once, so each call is one `qRunIO`
// request. Callers spell out A because it cannot be deduced from the callable.
template <class A, class F>
A io(S::Quasi& h, F f) {
  return S::runIO(S::IO<A>(std::move(f))).run(h);
}

void registerFile(S::Quasi& h, const std::u32string& path) { S::addDependentFile(path).run(h); }

S::Exp stringLiteral(std::u32string s) { return S::LitE{S::Lit(S::StringL{std::move(s)})}; }

// Built on first use and shared afterwards; the language initialises a local static once, even
// with several threads.
const S::Exp& trueExp() {
  static const S::Exp e = S::ConE{S::trueName()};
  return e;
}
const S::Exp& falseExp() {
  static const S::Exp e = S::ConE{S::falseName()};
  return e;
}

// `IdxNotUsed` fits these answers because they come from commits and references, which staging a
// file does not change.
S::Q<S::Exp> stringSplice(std::vector<std::u32string> args) {
  return S::bind(runRevisionQuery(std::move(args), U"UNKNOWN", IndexUsed::IdxNotUsed),
                 [](std::u32string s) { return S::pure(stringLiteral(std::move(s))); });
}

// Only the emptiness of the first line counts: " M a" gives `True`, while "\nlater" gives `False`
// although text follows.
S::Q<S::Exp> dirtySplice(std::vector<std::u32string> args) {
  return S::bind(runRevisionQuery(std::move(args), U"", IndexUsed::IdxUsed),
                 [](const std::u32string& s) { return S::pure(s.empty() ? falseExp() : trueExp()); });
}

}  // namespace

S::Q<std::u32string> runRevisionQuery(std::vector<std::u32string> args, std::u32string defaultAnswer,
                                      IndexUsed indexUsed) {
  // The computation owns its arguments because it outlives this call. It may run many times, so
  // the default is copied out on each run and never moved.
  return S::Q<std::u32string>([args = std::move(args), def = std::move(defaultAnswer), indexUsed](S::Quasi& h) {
    // 1. The tool, resolved once; every later run starts this very file.
    const std::optional<std::u32string> git =
        io<std::optional<std::u32string>>(h, [] { return platform::findExecutable(U"git"); });
    if (!git) return def;
    // 2. The git directory.
    const std::u32string gitDir = io<std::u32string>(h, [&] { return locateGitDirectory(*git); });
    // 3. HEAD.
    const std::optional<std::u32string> head =
        io<std::optional<std::u32string>>(h, [&] { return headDependency(gitDir); });
    // A host that cannot register files fails here, before the answer's run starts.
    if (head) registerFile(h, *head);
    // 4. The index.
    const std::u32string index = combine(gitDir, U"index");
    // The file test stands before the flag test on purpose of order: swapping them would drop one
    // `qRunIO` request whenever the flag is `IdxNotUsed`.
    if (io<bool>(h, [&] { return platform::doesFileExist(index); }) && indexUsed == IndexUsed::IdxUsed)
      registerFile(h, index);
    // 5. The packed references.
    const std::u32string packed = combine(gitDir, U"packed-refs");
    if (io<bool>(h, [&] { return platform::doesFileExist(packed); })) registerFile(h, packed);
    // 6. The answer; any failure of this run gives the default.
    return io<std::u32string>(h, [&]() -> std::u32string {
      // The handler sits inside the action, so the exception does not reach the host; a thrown
      // error and a failing exit status both end at the default below.
      try {
        platform::ProcessResult r = platform::readProcessWithExitCode(*git, args, U"", kFirstLine);
        if (r.exitCode.success()) return firstLine(r.out);
      } catch (const std::exception&) {
      }
      return def;
    });
  });
}

// Like its siblings below, it builds one computation on the first call and returns a copy of it.
// Building it runs nothing.
S::Q<S::Exp> gitHash() {
  static const S::Q<S::Exp> q = stringSplice({U"rev-parse", U"HEAD"});
  return q;
}
S::Q<S::Exp> gitBranch() {
  static const S::Q<S::Exp> q = stringSplice({U"rev-parse", U"--abbrev-ref", U"HEAD"});
  return q;
}
S::Q<S::Exp> gitDescribe() {
  static const S::Q<S::Exp> q = stringSplice({U"describe", U"--long", U"--always"});
  return q;
}
S::Q<S::Exp> gitDirty() {
  static const S::Q<S::Exp> q = dirtySplice({U"status", U"--porcelain"});
  return q;
}
S::Q<S::Exp> gitDirtyTracked() {
  static const S::Q<S::Exp> q = dirtySplice({U"status", U"--porcelain", U"--untracked-files=no"});
  return q;
}
// The count stays text: an answer of 42 becomes the string literal "42", not a number.
S::Q<S::Exp> gitCommitCount() {
  static const S::Q<S::Exp> q = stringSplice({U"rev-list", U"HEAD", U"--count"});
  return q;
}
S::Q<S::Exp> gitCommitDate() {
  static const S::Q<S::Exp> q = stringSplice({U"log", U"HEAD", U"-1", U"--format=%cd"});
  return q;
}

}  // namespace Development::Abrisk
