// Compile-time URI computations: parse when first run, fail with the
// module's call-site records, lift the record otherwise.
#include <Network/URI/Package.hpp>
#include <Network/URI/Static.hpp>

#include <platform/Error.hpp>
#include <platform/Lazy.hpp>
#include <platform/Utf8.hpp>

namespace S = Language::Haskell::Quillet::Syntax;
namespace Qt = Language::Haskell::Quillet::Quote;

namespace Network::URI {

namespace {

constexpr const char* kModule = "Network.URI.Static";
constexpr const char* kFile = "./Network/URI/Static";

platform::CallSite site(const char* function, int line, int column, int endColumn) {
  return platform::CallSite{function, packageId(), kModule, kFile, line, column, line, endColumn};
}

/// Which entry point checks the text, with its message and call site.
struct Check {
  std::optional<URI> (*parse)(std::u32string_view);
  const char* message;
  int line, column, endColumn;
};

constexpr Check kURI{&parseURI, "Invalid URI: ", 59, 15, 20};
constexpr Check kRelative{&parseRelativeReference, "Invalid relative reference: ", 112, 31, 36};

S::Code<URI> checked(const Check& check, std::u32string text) {
  // parsed on the first run, then kept (a rejection is raised again on every run)
  const platform::Lazy<URI> record = platform::Lazy<URI>::defer([check, text = std::move(text)] {
    std::optional<URI> u = check.parse(text);
    if (!u) platform::raise(check.message + platform::toUtf8(text), site("error", check.line, check.column, check.endColumn));
    return std::move(*u);
  });
  const S::Q<URI> parsed([record](S::Quasi&) { return record.force(); });
  return S::Code<URI>{S::bind(parsed, [](const URI& u) {
    return S::bind(S::lift(u), [](S::Exp e) { return S::pure(S::TExp<URI>{std::move(e)}); });
  })};
}

/// A quasi-quoter field that fails whenever it is called.
template <class A>
std::function<S::Q<A>(std::u32string)> undefinedField(int line, int column, int endColumn) {
  return [=](std::u32string) -> S::Q<A> {
    platform::raise("Prelude.undefined", site("undefined", line, column, endColumn));
  };
}

Qt::QuasiQuoter quoter(S::Q<S::Exp> (*exp)(std::u32string), int line) {
  return Qt::QuasiQuoter{exp, undefinedField<S::Pat>(line, 16, 25), undefinedField<S::Type>(line + 1, 17, 26),
                         undefinedField<std::vector<S::Dec>>(line + 2, 16, 25)};
}

}  // namespace

S::Code<URI> staticURI(std::u32string text) { return checked(kURI, std::move(text)); }
S::Q<S::Exp> staticURI_(std::u32string text) { return S::unTypeCode(staticURI(std::move(text))); }

S::Code<URI> staticRelativeReference(std::u32string text) { return checked(kRelative, std::move(text)); }
S::Q<S::Exp> staticRelativeReference_(std::u32string text) {
  return S::unTypeCode(staticRelativeReference(std::move(text)));
}

const Qt::QuasiQuoter& uri() {
  static const Qt::QuasiQuoter q = quoter(&staticURI_, 87);
  return q;
}
const Qt::QuasiQuoter& relativeReference() {
  static const Qt::QuasiQuoter q = quoter(&staticRelativeReference_, 142);
  return q;
}

}  // namespace Network::URI
