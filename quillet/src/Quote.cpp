// Quasi-quoters over files.
#include <Language/Haskell/Quillet/Quote.hpp>

#include <platform/File.hpp>

#include <utility>

namespace Language::Haskell::Quillet::Quote {

namespace {

/// get(q): read the file, register it, then run q on the contents.
template <class A>
std::function<Q<A>(std::u32string)> fromFile(std::function<Q<A>(std::u32string)> q) {
  if (!q) return q;
  return [q = std::move(q)](std::u32string name) {
    return Q<A>([q, name](Syntax::Quasi& h) -> A {
      // read, then register, then hand the contents to the old quoter
      std::u32string contents =
          Syntax::runIO(Syntax::IO<std::u32string>([&name] { return platform::readFile(name); })).run(h);
      Syntax::addDependentFile(name).run(h);
      return q(std::move(contents)).run(h);
    });
  };
}

}  // namespace

QuasiQuoter quoteFile(QuasiQuoter q) {
  return QuasiQuoter{fromFile(std::move(q.quoteExp)), fromFile(std::move(q.quotePat)),
                     fromFile(std::move(q.quoteType)), fromFile(std::move(q.quoteDec))};
}

}  // namespace Language::Haskell::Quillet::Quote
