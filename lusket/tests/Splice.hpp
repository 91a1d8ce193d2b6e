// Test fixture: what the compiler makes of a spliced expression built from
// the two record constructors, the optional-value constructors and text
// literals (string literals or lists of character literals). quillet has
// no expression evaluator, so the records are rebuilt from the trees.
#pragma once

#include <Network/URI.hpp>
#include <Network/URI/Lift.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace lusket_test {

namespace N = Network::URI;
namespace S = Language::Haskell::Quillet::Syntax;

inline S::Exp con(const S::Name& n) { return S::ConE{n}; }
inline S::Exp app(S::Exp f, S::Exp x) { return S::AppE{std::move(f), std::move(x)}; }
inline S::Exp str(std::u32string s) { return S::LitE{S::StringL{std::move(s)}}; }
inline S::Exp chars(const std::u32string& s) {
  std::vector<S::Exp> items;
  for (char32_t c : s) items.push_back(S::LitE{S::CharL{c}});
  return S::ListE{std::move(items)};
}

inline std::u32string spliceText(const S::Exp& e) {
  if (const auto* l = e.as<S::LitE>()) {
    if (const auto* s = l->lit.as<S::StringL>()) return s->s;
  }
  if (const auto* l = e.as<S::ListE>()) {
    std::u32string out;
    for (const S::Exp& item : l->items) {
      const auto* c = item.as<S::LitE>() ? item.as<S::LitE>()->lit.as<S::CharL>() : nullptr;
      if (!c) throw std::runtime_error("not a character literal");
      out += c->c;
    }
    return out;
  }
  throw std::runtime_error("not a text");
}
inline std::vector<S::Exp> spine(const S::Exp& e, const S::Name& head) {
  std::vector<S::Exp> args;
  S::Exp f = e;
  while (const auto* a = f.as<S::AppE>()) {
    args.insert(args.begin(), a->arg);
    f = a->fun;
  }
  const auto* c = f.as<S::ConE>();
  if (!c || !(c->name == head)) throw std::runtime_error("unexpected head");
  return args;
}
inline N::URIAuth spliceAuth(const S::Exp& e) {
  const auto args = spine(e, N::uriAuthName());
  if (args.size() != 3) throw std::runtime_error("URIAuth arity");
  return N::URIAuth{spliceText(args[0]), spliceText(args[1]), spliceText(args[2])};
}
inline N::URI spliceURI(const S::Exp& e) {
  const auto args = spine(e, N::uriName());
  if (args.size() != 5) throw std::runtime_error("URI arity");
  std::optional<N::URIAuth> auth;
  if (const auto* c = args[1].as<S::ConE>(); c && c->name == S::nothingName()) {
  } else {
    const auto just = spine(args[1], S::justName());
    if (just.size() != 1) throw std::runtime_error("Just arity");
    auth = spliceAuth(just[0]);
  }
  return N::URI{spliceText(args[0]), auth, spliceText(args[2]), spliceText(args[3]), spliceText(args[4])};
}

}  // namespace lusket_test
