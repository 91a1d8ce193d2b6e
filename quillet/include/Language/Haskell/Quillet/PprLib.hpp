// Language/Haskell/Quillet/PprLib.hpp — the documents of the syntax printer.
//
// A `Doc` is a layout document (platform/Doc.hpp) whose generated names
// (flavour `NameU`) are not yet numbered. Running it (`to_HPJ_Doc`, `show`,
// `pprint`) walks it once in composition order — left operand before right,
// list elements in order — and gives each distinct generated name the next
// number from 0: "x_0", "y_1", "x_0" again. So no printer threads state, and
// the order in which C++ evaluates arguments changes no number. Every run
// starts afresh from the initial state.
//
//   namespace P = Language::Haskell::Quillet::PprLib;
//   P::Doc d = P::besideSpace(P::pprName(x1234), P::pprName(y99));
//   P::show(d);   // "x_0 y_1"
//
// Operators have word names: `<>` beside, `<+>` besideSpace, `$$` above,
// `$+$` aboveNoOverlap.
//
// Thread-safety: documents and states are immutable; any thread may build,
// run and render them.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Names.hpp>

#include <platform/Doc.hpp>
#include <platform/Integer.hpp>
#include <platform/Show.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Language::Haskell::Quillet::PprLib {

using Syntax::Name;
using Syntax::NameIs;
/// The layout document a `Doc` runs to.
using LayoutDoc = platform::doc::Doc;

/// The renumbering state: generated names met so far, and the next number.
struct PprState {
  std::map<Name, Name> names;
  platform::Integer counter;
};
/// The empty map and the counter 0 (one shared constant).
QUILLET_API const PprState& initialState();

/// A state computation: `runPprM(state)` gives (result, new state).
template <class A>
class PprM {
 public:
  using Fn = std::function<std::pair<A, PprState>(const PprState&)>;
  explicit PprM(Fn f) : f_(std::move(f)) {}
  std::pair<A, PprState> runPprM(const PprState& s) const { return f_(s); }

 private:
  Fn f_;
};
template <class A>
PprM<A> pure(A x) {
  return PprM<A>([x](const PprState& s) { return std::pair<A, PprState>(x, s); });
}
template <class F, class A>
auto fmap(F f, const PprM<A>& m) -> PprM<decltype(f(std::declval<const A&>()))> {
  using B = decltype(f(std::declval<const A&>()));
  return PprM<B>([f, m](const PprState& s) {
    auto [a, s2] = m.runPprM(s);
    return std::pair<B, PprState>(f(a), std::move(s2));
  });
}
/// `>>=`: runs m, then k of its result on m's outgoing state.
template <class A, class K>
auto bind(const PprM<A>& m, K k) -> decltype(k(std::declval<const A&>())) {
  using MB = decltype(k(std::declval<const A&>()));
  return MB([m, k](const PprState& s) {
    auto [a, s2] = m.runPprM(s);
    return k(a).runPprM(s2);
  });
}

namespace detail {
struct DocTree;
}

/// A printer document (immutable, shared).
class QUILLET_API Doc {
 public:
  Doc() noexcept;
  Doc(LayoutDoc d) noexcept;
  Doc(const Doc&) noexcept;
  Doc(Doc&&) noexcept;
  Doc& operator=(const Doc&) noexcept;
  Doc& operator=(Doc&&) noexcept;
  ~Doc();

  /// Runs the document: its layout document and the state after it.
  std::pair<LayoutDoc, PprState> runPprM(const PprState& s) const;
  /// As a state computation.
  PprM<LayoutDoc> toPprM() const;
  /// True when nothing in it needs renumbering (the layout is `fixed()`).
  bool isFixed() const noexcept { return !tree_; }
  const LayoutDoc& fixed() const noexcept { return fixed_; }
  const detail::DocTree* tree() const noexcept { return tree_.get(); }
  explicit Doc(platform::Ref<const detail::DocTree> t) noexcept;

 private:
  LayoutDoc fixed_;
  platform::Ref<const detail::DocTree> tree_;
};

// ---- running and rendering -------------------------------------------------

/// The layout document, run from the initial state.
QUILLET_API LayoutDoc to_HPJ_Doc(const Doc& d);
/// Page mode in the standard style (100 columns, 1.5 ribbons per line).
QUILLET_API std::string show(const Doc& d);
/// `show(vcat(items))` of the documents `item(0)` .. `item(n - 1)`, built,
/// run and laid out one after the other (the numbering runs on from one to
/// the next), so a long list is never in memory whole.
QUILLET_API std::string showVcat(std::size_t n, const std::function<Doc(std::size_t)>& item);
/// Whether the document runs to the empty document.
QUILLET_API PprM<bool> isEmpty(const Doc& d);

// ---- names -----------------------------------------------------------------

/// The name as `showName_` writes it; generated names renumbered.
QUILLET_API Doc pprName_(NameIs is, const Name& n);
QUILLET_API Doc pprName(const Name& n);

// ---- pieces ------------------------------------------------------------------

QUILLET_API Doc empty();
QUILLET_API Doc semi();
QUILLET_API Doc comma();
QUILLET_API Doc colon();
QUILLET_API Doc dcolon();
QUILLET_API Doc space();
QUILLET_API Doc equals();
QUILLET_API Doc arrow();
QUILLET_API Doc lparen();
QUILLET_API Doc rparen();
QUILLET_API Doc lbrack();
QUILLET_API Doc rbrack();
QUILLET_API Doc lbrace();
QUILLET_API Doc rbrace();

QUILLET_API Doc text(std::string_view utf8);
QUILLET_API Doc text(std::u32string_view s);
QUILLET_API Doc ptext(std::string_view utf8);
QUILLET_API Doc char_(char32_t c);
QUILLET_API Doc int_(std::int64_t n);
QUILLET_API Doc integer(const platform::Integer& n);
QUILLET_API Doc float_(float x);
QUILLET_API Doc double_(double x);
QUILLET_API Doc rational(const platform::Rational& r);

QUILLET_API Doc parens(const Doc& d);
QUILLET_API Doc brackets(const Doc& d);
QUILLET_API Doc braces(const Doc& d);
QUILLET_API Doc quotes(const Doc& d);
QUILLET_API Doc doubleQuotes(const Doc& d);

// ---- composition -----------------------------------------------------------

QUILLET_API Doc beside(const Doc& a, const Doc& b);
QUILLET_API Doc besideSpace(const Doc& a, const Doc& b);
QUILLET_API Doc above(const Doc& a, const Doc& b);
QUILLET_API Doc aboveNoOverlap(const Doc& a, const Doc& b);
QUILLET_API Doc nest(std::int64_t k, const Doc& d);
/// `sep [d1, nest k d2]`: the head runs before the body.
QUILLET_API Doc hang(const Doc& d1, std::int64_t k, const Doc& d2);

QUILLET_API Doc hcat(std::vector<Doc> ds);
QUILLET_API Doc hsep(std::vector<Doc> ds);
QUILLET_API Doc vcat(std::vector<Doc> ds);
QUILLET_API Doc sep(std::vector<Doc> ds);
QUILLET_API Doc cat(std::vector<Doc> ds);
QUILLET_API Doc fsep(std::vector<Doc> ds);
QUILLET_API Doc fcat(std::vector<Doc> ds);
/// Every element but the last followed by `p`.
QUILLET_API std::vector<Doc> punctuate(const Doc& p, std::vector<Doc> ds);

}  // namespace Language::Haskell::Quillet::PprLib

/// The text form of a document: its rendering (the precedence is ignored);
/// a list shows as "[" renderings separated by "," "]".
template <>
struct QUILLET_API platform::Show<::Language::Haskell::Quillet::PprLib::Doc> {
  static void showsPrec(std::string& out, int p, const ::Language::Haskell::Quillet::PprLib::Doc& d);
};
