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
    return Q<A>::fromDeep([q, name](Syntax::Quasi& h) -> platform::Deep<A> {
      // read, then register, then hand the contents to the old quoter
      const Q<std::u32string> read =
          Syntax::runIO(Syntax::IO<std::u32string>([&name] { return platform::readFile(name); }));
      std::u32string contents = co_await read.step(h);
      const Q<platform::Unit> registered = Syntax::addDependentFile(name);
      (void)co_await registered.step(h);
      const Q<A> quoted = q(std::move(contents));
      co_return co_await quoted.step(h);
    });
  };
}

}  // namespace

QuasiQuoter quoteFile(QuasiQuoter q) {
  return QuasiQuoter{fromFile(std::move(q.quoteExp)), fromFile(std::move(q.quotePat)),
                     fromFile(std::move(q.quoteType)), fromFile(std::move(q.quoteDec))};
}

}  // namespace Language::Haskell::Quillet::Quote
