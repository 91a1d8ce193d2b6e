// Language/Haskell/Quillet/Quote.hpp — quasi-quoters.
//
// A `QuasiQuoter` is the bundle of four parsers that a compiler calls on
// the body of a quasi-quotation, one per place the quotation may stand:
// expression, pattern, type, declarations. Each takes the body text exactly
// as written and gives a compile-time computation of the syntax.
// `quoteFile` turns a quoter on text into one on file names: the body is
// then the name of a file whose contents are parsed.
//
//   namespace Qt = Language::Haskell::Quillet::Quote;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   Qt::QuasiQuoter str{
//       [](std::u32string s) { return S::pure(S::Exp(S::LitE{S::StringL{s}})); }, nullptr, nullptr, nullptr};
//   Qt::QuasiQuoter strFile = Qt::quoteFile(str);
//   S::StandInHost host;   // or the compiler's: the direct IO runner cannot register files
//   S::Exp e = S::runQ(host, Qt::quoteExp(strFile)(U"banner.txt"));   // the file's text as a literal
//
// A field may be left empty (null) for a place the quoter does not serve;
// calling it is then a `std::bad_function_call`, and `quoteFile` keeps it
// empty.
//
// Thread-safety: records of immutable functions; calling one is as
// thread-safe as the function.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>
#include <quillet/export.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Language::Haskell::Quillet::Quote {

using Syntax::Dec;
using Syntax::Exp;
using Syntax::Pat;
using Syntax::Q;
using Syntax::Type;

/// The four parsers of a quasi-quoter, in field order.
struct QuasiQuoter {
  std::function<Q<Exp>(std::u32string)> quoteExp;
  std::function<Q<Pat>(std::u32string)> quotePat;
  std::function<Q<Type>(std::u32string)> quoteType;
  std::function<Q<std::vector<Dec>>(std::u32string)> quoteDec;
};

inline const std::function<Q<Exp>(std::u32string)>& quoteExp(const QuasiQuoter& q) { return q.quoteExp; }
inline const std::function<Q<Pat>(std::u32string)>& quotePat(const QuasiQuoter& q) { return q.quotePat; }
inline const std::function<Q<Type>(std::u32string)>& quoteType(const QuasiQuoter& q) { return q.quoteType; }
inline const std::function<Q<std::vector<Dec>>(std::u32string)>& quoteDec(const QuasiQuoter& q) {
  return q.quoteDec;
}

/// The quoter whose four functions take a file name: each reads the whole
/// file as UTF-8 text through the host's `qRunIO` (`platform::readFile`;
/// the name is used unchanged), then registers the name with the host as a
/// dependency of the module (`qAddDependentFile`), then runs the old
/// function on the contents. Nothing is cached: each run reads again. A
/// file that cannot be opened, read or decoded (or a name holding NUL)
/// fails with `platform::IOError` before anything is registered, and the
/// old function does not run.
QUILLET_API QuasiQuoter quoteFile(QuasiQuoter q);

}  // namespace Language::Haskell::Quillet::Quote
