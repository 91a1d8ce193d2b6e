// Development/Abrisk.hpp — facts about the version-control revision a
// program is compiled from, embedded as literals at compile time.
//
// Seven splices run the version-control tool "git" while the module is
// compiled and turn its answer into syntax: five give a string literal,
// the two dirty flags the constructor `True` or `False`.
//
//   namespace A = Development::Abrisk;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Exp hash = S::runQ(host, A::gitHash());     // LitE (StringL "4c1f...")
//   S::Exp dirty = S::runQ(host, A::gitDirty());   // ConE True when anything changed
//
// | splice            | git arguments                                    | default   |
// |-------------------|--------------------------------------------------|-----------|
// | `gitHash`         | rev-parse HEAD                                   | "UNKNOWN" |
// | `gitBranch`       | rev-parse --abbrev-ref HEAD                      | "UNKNOWN" |
// | `gitDescribe`     | describe --long --always                         | "UNKNOWN" |
// | `gitDirty`        | status --porcelain                               | ""        |
// | `gitDirtyTracked` | status --porcelain --untracked-files=no          | ""        |
// | `gitCommitCount`  | rev-list HEAD --count                            | "UNKNOWN" |
// | `gitCommitDate`   | log HEAD -1 --format=%cd                         | "UNKNOWN" |
//
// A dirty flag is `False` when the answer is empty and `True` otherwise.
// The answer is the first line of git's standard output (the characters
// before the first line feed; a carriage return before it stays), or the
// default when git is not on PATH or its run fails.
//
// Each use, `runRevisionQuery` does, in this order, every input/output
// step through the host's `qRunIO` and every registration through its
// `qAddDependentFile`:
//  1. looks "git" up on PATH, once, as an absolute path (empty and relative
//     PATH entries are skipped: they would run a file of the source tree);
//     not found: the default, and nothing else happens;
//  2. finds the git directory: the root is the first line of
//     `git rev-parse --show-toplevel` (the current directory when that
//     run fails), and its ".git" entry is the git directory, or a file
//     "gitdir: <path>" naming it;
//  3. registers the reference HEAD names ("ref: <name>") when that file
//     exists, or HEAD itself when it holds a bare revision;
//  4. registers "index" when it exists and the flag is `IdxUsed`;
//  5. registers "packed-refs" when it exists;
//  6. runs git with the splice's arguments and takes its first line.
// One line feed (and a carriage return before it) is cut from the end of
// the name after "ref: " or "gitdir: ". The "gitdir: " path is used as
// written, so a relative one is taken from the compiler's directory.
//
// How git runs: the absolute path found in step 1 is started directly
// (posix_spawn, never a shell, never looked up again) with only the fixed
// argument vectors above, an empty and closed standard input, the
// compiler's working directory and environment and no timeout; its outputs
// are read together, its error output dropped and only the first line of
// its output kept.
//
// Failures: outside a repository every test answers false, nothing is
// registered and the answer is the default. Only step 6 is guarded: any
// error there (git removed after step 1, output that is not UTF-8) gives
// the default. Errors of the other steps fail the splice, and so the
// compilation, with an `IOError` that names the step and the path: the
// current directory cannot be determined, the discovery run cannot start,
// a ".git" or HEAD file that exists cannot be read.
//
// What is not tracked: the dependent files make a new commit on the
// current branch, or a change of the index for the dirty flags, compile
// the module again; switching branches does not (HEAD itself is not
// registered while it names a reference), nor does adding a tag. A failed
// status run reads as clean (`False`).
//
// Thread-safety: the splices are shared immutable values; running one is
// as thread-safe as its host. Nothing is kept between uses.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Records.hpp>  // before Q.hpp, which uses its types
#include <Language/Haskell/Quillet/Syntax/Q.hpp>
#include <abrisk/export.hpp>

#include <platform/Reflect.hpp>

#include <string>
#include <vector>

namespace Development::Abrisk {

/// Whether an answer depends on the repository's index file.
enum class IndexUsed { IdxUsed, IdxNotUsed };

/// Asks git for one answer; see the file comment for the steps.
ABRISK_API Language::Haskell::Quillet::Syntax::Q<std::u32string> runRevisionQuery(std::vector<std::u32string> args,
                                                                                   std::u32string defaultAnswer,
                                                                                   IndexUsed indexUsed);

/// The revision hash of HEAD.
ABRISK_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> gitHash();
/// The name of the current branch ("HEAD" when detached).
ABRISK_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> gitBranch();
/// The nearest tag, the commits since it and the abbreviated hash.
ABRISK_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> gitDescribe();
/// Whether the work tree has changes, untracked files included.
ABRISK_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> gitDirty();
/// Whether tracked files have changes.
ABRISK_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> gitDirtyTracked();
/// The number of commits reachable from HEAD.
ABRISK_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> gitCommitCount();
/// The committer date of HEAD.
ABRISK_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> gitCommitDate();

}  // namespace Development::Abrisk

/// The type representation of `IndexUsed`: two constructors without fields.
template <>
struct platform::reflect::Data<::Development::Abrisk::IndexUsed> : platform::reflect::detail::NoFields {
  static Constr toConstr(const ::Development::Abrisk::IndexUsed& x) {
    return Constr::algebraic(x == ::Development::Abrisk::IndexUsed::IdxUsed ? U"IdxUsed" : U"IdxNotUsed");
  }
  static TyCon typeRepTyCon() { return TyCon{U"abrisk", U"Development.Abrisk", U"IndexUsed"}; }
};
