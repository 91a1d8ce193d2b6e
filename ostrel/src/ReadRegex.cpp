// The pattern parser. The grammar, on the platform's parser combinators, is
// built once (a function-local constant) and refers to itself through
// `defer`; every run threads its own state. A direct reader over the
// characters (below the grammar) takes the patterns it accepts without the
// combinators' cost; the grammar reads the rest and gives every error.
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <platform/Parse.hpp>

#include "PatternInternal.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Text::Regex::ZOVI::ReadRegex {

namespace {

namespace pc = platform::parse;
namespace Pt = Text::Regex::ZOVI::Pattern;
using Tree = Pt::Pattern;
using Pt::PAny;
using Pt::PAnyNot;
using Pt::PBound;
using Pt::PCarat;
using Pt::PChar;
using Pt::PConcat;
using Pt::PDollar;
using Pt::PDot;
using Pt::PEmpty;
using Pt::PEscape;
using Pt::PGroup;
using Pt::POr;
using Pt::PPlus;
using Pt::PQuest;
using Pt::PStar;
using Pt::PatternSet;
using Pt::PatternSetCharacterClass;
using Pt::PatternSetCollatingElement;
using Pt::PatternSetEquivalenceClass;
using Common::DoPa;
using Common::GroupIndex;

/// The user state: the two counters of the grammar, and the guards of the
/// limits (restored on backtracking with the rest).
struct St {
  GroupIndex lastGroup = 0;
  std::int64_t lastDoPa = 0;
  std::int64_t levelSize = 1;  // size counted so far in the innermost group (or the whole pattern)
  std::int64_t depth = 0;      // groups open around the current point
  std::int64_t bracketSize = 0;  // size of the bracket being read, so far
};

using F = pc::ParserF<St>;
template <class A>
using P = pc::Parser<A, St>;

using Pt::detail::addSat;
using Pt::detail::mulSat;

template <class A, class K>
auto bnd(const P<A>& p, K k) {
  return platform::Monad<F>::bind(p, std::move(k));
}
template <class A, class B>
P<B> thn(const P<A>& a, const P<B>& b) {
  return platform::Applicative<F>::then(a, b);
}
template <class A>
P<A> ret(A a) {
  return platform::Applicative<F>::pure(std::move(a));
}
template <class A>
P<A> orElse(const P<A>& a, const P<A>& b) {
  return platform::Alternative<F>::alt(a, b);
}
template <class A, class Fn>
auto mapP(Fn f, const P<A>& p) {
  return platform::Functor<F>::fmap(std::move(f), p);
}

P<char32_t> ch(char32_t c) { return pc::char_<St>(c); }

/// A step that reads nothing and fails so that the whole parse ends (as a
/// consumed error), with the message placed at `at`.
template <class A>
pc::Reply<A, St> refuse(const pc::SourcePos& at, std::string text) {
  return pc::Reply<A, St>{true, std::nullopt, pc::ParseError(at, {{pc::MessageKind::Message, std::move(text)}})};
}
template <class A>
pc::Reply<A, St> okHere(A value, pc::State<St> s) {
  pc::ParseError blank(s.pos);
  return pc::Reply<A, St>{false, typename pc::Reply<A, St>::Ok{std::move(value), std::move(s)}, std::move(blank)};
}

std::string tooLarge() {
  return "Pattern too large: its size with repetitions expanded passes the limit of " +
         std::to_string(kMaxPatternSize);
}

P<DoPa> nextDoPa() {
  return P<DoPa>([](const pc::State<St>& s) {
    pc::State<St> n = s;
    n.user.lastDoPa = addSat(n.user.lastDoPa, 1);
    return okHere(DoPa{n.user.lastDoPa}, std::move(n));
  });
}
P<std::optional<GroupIndex>> nextGroupIndex() {
  return P<std::optional<GroupIndex>>([](const pc::State<St>& s) {
    pc::State<St> n = s;
    n.user.lastGroup = addSat(n.user.lastGroup, 1);
    return okHere(std::optional<GroupIndex>(n.user.lastGroup), std::move(n));
  });
}

// ---- bracket expressions ----------------------------------------------------------------

struct BracketElement {
  enum class Kind { BEChar, BERange, BEColl, BEEquiv, BEClass } kind;
  char32_t a = 0, b = 0;  // the character; or the range's start and end
  std::u32string name;
};

P<BracketElement> named(std::u32string open, std::u32string stop, std::u32string close, BracketElement::Kind kind) {
  return pc::try_(thn(pc::string<St>(open), bnd(pc::many1(pc::noneOf<St>(stop)), [close, kind](const std::vector<char32_t>& cs) {
                         return thn(pc::string<St>(close),
                                     ret(BracketElement{kind, 0, 0, std::u32string(cs.begin(), cs.end())}));
                       })));
}

P<BracketElement> verifyBracketRange(const BracketElement& e) {
  if (e.kind == BracketElement::Kind::BERange && e.a > e.b) {
    std::string m = "End point ";
    platform::showCharLiteral(m, e.b);
    m += " of dashed character range is less than starting point ";
    platform::showCharLiteral(m, e.a);
    return pc::fail<BracketElement, St>(std::move(m));
  }
  return ret(e);
}

P<BracketElement> countElement(BracketElement e, pc::SourcePos at);

P<BracketElement> parseBracketElement() {
  using K = BracketElement::Kind;
  P<BracketElement> range = pc::try_(bnd(pc::noneOf<St>(U"]"), [](char32_t a) {
    return thn(ch(U'-'), mapP([a](char32_t b) { return BracketElement{K::BERange, a, b, {}}; }, pc::noneOf<St>(U"]")));
  }));
  P<BracketElement> single = mapP([](char32_t c) { return BracketElement{K::BEChar, c, 0, {}}; }, pc::noneOf<St>(U"]"));
  P<BracketElement> any = pc::choice<BracketElement, St>({
      named(U"[:", U":]", U":]", K::BEClass),
      named(U"[=", U"=]", U"=]", K::BEEquiv),
      named(U"[.", U".]", U".]", K::BEColl),
      range,
      single,
      pc::fail<BracketElement, St>("Failed to parse bracketed string"),
  });
  return bnd(pc::getPosition<St>(), [any](const pc::SourcePos& at) {
    return bnd(any, [at](const BracketElement& e) {
      return bnd(verifyBracketRange(e), [at](const BracketElement& v) { return countElement(v, at); });
    });
  });
}

/// What an element counts for against the size limit: every character a
/// range expands to, every name (a class by its members).
std::int64_t elementSize(const BracketElement& e) {
  switch (e.kind) {
    case BracketElement::Kind::BERange: return static_cast<std::int64_t>(e.b) - e.a + 1;
    case BracketElement::Kind::BEClass:
      return std::max<std::int64_t>(
          1, static_cast<std::int64_t>(Pt::detail::classMembers(e.name).size()));
    case BracketElement::Kind::BEEquiv: return std::max<std::int64_t>(1, static_cast<std::int64_t>(e.name.size()));
    default: return 1;
  }
}

/// Counts an element read from `at` into the bracket's size; a bracket that
/// passes the limit ends the parse there, before its set is built.
P<BracketElement> countElement(BracketElement e, pc::SourcePos at) {
  return P<BracketElement>([e = std::move(e), at = std::move(at)](const pc::State<St>& s) {
    const std::int64_t n = addSat(s.user.bracketSize, elementSize(e));
    if (n > kMaxPatternSize) return refuse<BracketElement>(at, tooLarge());
    pc::State<St> next = s;
    next.user.bracketSize = n;
    return okHere(e, std::move(next));
  });
}

PatternSet bracketPatternSet(const std::u32string& lead, const std::vector<BracketElement>& es) {
  std::size_t members = lead.size();
  for (const BracketElement& e : es) {
    if (e.kind == BracketElement::Kind::BEChar) ++members;
    if (e.kind == BracketElement::Kind::BERange && e.a <= e.b) members += static_cast<std::size_t>(e.b - e.a) + 1;
  }
  std::vector<char32_t> chars;
  chars.reserve(members);
  chars.assign(lead.begin(), lead.end());
  std::vector<PatternSetCharacterClass> classes;
  std::vector<PatternSetCollatingElement> colls;
  std::vector<PatternSetEquivalenceClass> equivs;
  for (const BracketElement& e : es)
    if (e.kind == BracketElement::Kind::BEChar) chars.push_back(e.a);
  for (const BracketElement& e : es)
    if (e.kind == BracketElement::Kind::BERange)
      for (char32_t c = e.a;; ++c) {
        chars.push_back(c);
        if (c == e.b) break;
      }
  for (const BracketElement& e : es) {
    if (e.kind == BracketElement::Kind::BEClass) classes.push_back({e.name});
    if (e.kind == BracketElement::Kind::BEColl) colls.push_back({e.name});
    if (e.kind == BracketElement::Kind::BEEquiv) equivs.push_back({e.name});
  }
  PatternSet s;
  if (!chars.empty()) s.chars = Pt::detail::charSet(std::move(chars));
  if (!classes.empty()) s.classes = platform::ordset::fromList(classes);
  if (!colls.empty()) s.collatingElements = platform::ordset::fromList(colls);
  if (!equivs.empty()) s.equivalenceClasses = platform::ordset::fromList(equivs);
  return s;
}

/// After the closing "]": the position number and the node.
P<Tree> finishBracket(bool negated, std::u32string lead, std::vector<BracketElement> es) {
  return P<Tree>([negated, lead = std::move(lead), es = std::move(es)](const pc::State<St>& s) {
    pc::State<St> n = s;
    n.user.lastDoPa = addSat(n.user.lastDoPa, 1);
    const DoPa d{n.user.lastDoPa};
    PatternSet set = bracketPatternSet(lead, es);
    Tree node = negated ? Tree(PAnyNot{d, std::move(set)}) : Tree(PAny{d, std::move(set)});
    return okHere(std::move(node), std::move(n));
  });
}

P<Tree> parseBracketBody(bool negated, const P<BracketElement>& element) {
  P<std::u32string> lead = pc::option(std::u32string(), mapP([](char32_t) { return std::u32string(U"]"); }, ch(U']')));
  return bnd(lead, [negated, element](const std::u32string& l) {
    P<std::vector<BracketElement>> es = l.empty() ? pc::many1(element) : pc::many(element);
    P<platform::Unit> start = pc::updateState<St>([n = static_cast<std::int64_t>(l.size())](St u) {
      u.bracketSize = n;
      return u;
    });
    return thn(start, bnd(es, [negated, l](const std::vector<BracketElement>& xs) {
                 return thn(ch(U']'), finishBracket(negated, l, xs));
               }));
  });
}

// ---- the grammar ------------------------------------------------------------------------

/// The repetition mark after an atom, before it is applied.
struct Mark {
  enum class Kind { None, Quest, Plus, Star, Bound } kind = Kind::None;
  std::int64_t minimum = 0;
  std::optional<std::int64_t> maximum;
  pc::SourcePos at;
};

std::int64_t decimal(const std::vector<char32_t>& ds) {
  std::int64_t n = 0;
  for (char32_t d : ds) n = addSat(mulSat(n, 10), static_cast<std::int64_t>(d - U'0'));
  return n;
}

/// "{", digits, an optional "," with digits, "}": the mark of a bound.
P<Mark> parseBound() {
  P<std::vector<char32_t>> digits1 = pc::many1(pc::digit<St>());
  P<std::vector<char32_t>> digits0 = pc::many(pc::digit<St>());
  return bnd(pc::getPosition<St>(), [=](const pc::SourcePos& at) {
    return thn(ch(U'{'), bnd(digits1, [=](const std::vector<char32_t>& ds) {
                  const std::int64_t m = decimal(ds);
                  P<std::optional<std::int64_t>> upper = pc::try_(thn(ch(U','), bnd(digits0, [m](const std::vector<char32_t>& es) {
                    if (es.empty()) return ret(std::optional<std::int64_t>());
                    const std::int64_t n = decimal(es);
                    if (n < m) return platform::Alternative<F>::empty<std::optional<std::int64_t>>();
                    return ret(std::optional<std::int64_t>(n));
                  })));
                  return bnd(pc::option(std::optional<std::int64_t>(m), upper), [m, at](const std::optional<std::int64_t>& mx) {
                    return thn(ch(U'}'), ret(Mark{Mark::Kind::Bound, m, mx, at}));
                  });
                }));
  });
}

/// A bound read in full is checked outside its backtracking: one beyond
/// kMaxBound ends the parse at its "{".
P<Mark> checkBound(const Mark& k) {
  return P<Mark>([k](const pc::State<St>& s) {
    if (k.minimum > kMaxBound || (k.maximum && *k.maximum > kMaxBound))
      return refuse<Mark>(k.at, "Bound too large: a repetition count passes the limit of " + std::to_string(kMaxBound));
    return okHere(k, s);
  });
}

Tree applyMark(const Mark& k, const Tree& a) {
  switch (k.kind) {
    case Mark::Kind::None: return a;
    case Mark::Kind::Quest: return PQuest{a};
    case Mark::Kind::Plus: return PPlus{a};
    case Mark::Kind::Star: return PStar{true, a};
    case Mark::Kind::Bound: return PBound{k.minimum, k.maximum, a};
  }
  return a;
}

/// The piece counted against the size limit of its level.
P<Tree> checkPiece(pc::SourcePos at, Tree piece) {
  return P<Tree>([at = std::move(at), piece = std::move(piece)](const pc::State<St>& s) {
    const std::int64_t n = addSat(s.user.levelSize, addSat(Pt::rewrittenSize(piece), 1));
    if (n > kMaxPatternSize) return refuse<Tree>(at, tooLarge());
    pc::State<St> next = s;
    next.user.levelSize = n;
    return okHere(piece, std::move(next));
  });
}

struct Grammar {
  P<Tree> alternation = platform::Alternative<F>::empty<Tree>();
  P<Tree> regex = platform::Alternative<F>::empty<Tree>();

  Grammar() {
    const Grammar* self = this;
    P<Tree> inner = pc::defer([self] { return self->alternation; });

    // Anchors.
    P<Tree> carat = thn(ch(U'^'), mapP([](DoPa d) { return Tree(PCarat{d}); }, nextDoPa()));
    P<Tree> dollar = thn(ch(U'$'), mapP([](DoPa d) { return Tree(PDollar{d}); }, nextDoPa()));
    P<Tree> emptyGroup =
        thn(pc::try_(pc::string<St>(U"()")),
             mapP([](const std::optional<GroupIndex>& g) { return Tree(PGroup{g, PEmpty{}}); }, nextGroupIndex()));
    P<Tree> anchor = pc::label(orElse(orElse(carat, dollar), emptyGroup), "empty () or anchor ^ or $");

    // Groups: the number first, then "(", the contents at a fresh level, ")".
    P<Tree> group = bnd(pc::getPosition<St>(), [inner](const pc::SourcePos& at) {
      return bnd(nextGroupIndex(), [inner, at](const std::optional<GroupIndex>& g) {
        return thn(ch(U'('), bnd(pc::getState<St>(), [inner, at, g](const St& outer) {
                      if (outer.depth >= kMaxGroupDepth)
                        return P<Tree>([at](const pc::State<St>&) {
                          return refuse<Tree>(
                              at, "Groups nested too deeply: more than " + std::to_string(kMaxGroupDepth) + " levels");
                        });
                      St in = outer;
                      in.levelSize = 2;
                      in.depth = outer.depth + 1;
                      return thn(pc::putState(in), bnd(inner, [outer, g](const Tree& body) {
                                    return thn(ch(U')'), bnd(pc::getState<St>(), [outer, g, body](const St& now) {
                                                  St back = now;
                                                  back.levelSize = outer.levelSize;
                                                  back.depth = outer.depth;
                                                  return thn(pc::putState(back), ret(Tree(PGroup{g, body})));
                                                }));
                                  }));
                    }));
      });
    });

    // Atoms.
    P<BracketElement> element = parseBracketElement();
    P<Tree> bracket = thn(ch(U'['), orElse(thn(ch(U'^'), parseBracketBody(true, element)), parseBracketBody(false, element)));
    P<Tree> dot = thn(ch(U'.'), mapP([](DoPa d) { return Tree(PDot{d}); }, nextDoPa()));
    P<Tree> brace = pc::try_(
        thn(ch(U'{'), thn(pc::notFollowedBy(pc::digit<St>()),
                            mapP([](DoPa d) { return Tree(PChar{d, U'{'}); }, nextDoPa()))));
    P<Tree> escape = thn(ch(U'\\'), bnd(pc::anyChar<St>(), [](char32_t c) {
                                        return mapP([c](DoPa d) { return Tree(PEscape{d, c}); }, nextDoPa());
                                      }));
    P<Tree> plain = bnd(pc::noneOf<St>(U"^.[$()|*+?{\\"), [](char32_t c) {
      return mapP([c](DoPa d) { return Tree(PChar{d, c}); }, nextDoPa());
    });
    P<Tree> atom = pc::label(
        pc::choice<Tree, St>({thn(pc::lookAhead(ch(U'(')), group), bracket, dot, brace, escape, plain}),
        "an atom");

    // Repetition marks.
    auto mark = [](char32_t c, Mark::Kind k) { return thn(ch(c), ret(Mark{k, 0, std::nullopt, {}})); };
    P<Mark> repetition = pc::choice<Mark, St>({
        mark(U'?', Mark::Kind::Quest),
        mark(U'+', Mark::Kind::Plus),
        mark(U'*', Mark::Kind::Star),
        bnd(pc::try_(parseBound()), [](const Mark& k) { return checkBound(k); }),
        ret(Mark{}),
    });

    P<Tree> piece = bnd(pc::getPosition<St>(), [anchor, atom, repetition](const pc::SourcePos& at) {
      return bnd(orElse(anchor, atom), [repetition, at](const Tree& a) {
        return bnd(repetition, [a, at](const Mark& k) { return checkPiece(at, applyMark(k, a)); });
      });
    });
    P<Tree> branch = mapP([](const std::vector<Tree>& ps) { return Tree(PConcat{ps}); },
                                      pc::many1(piece));
    alternation = mapP([](const std::vector<Tree>& bs) { return Tree(POr{bs}); },
                       pc::sepBy1(branch, ch(U'|')));
    regex = bnd(alternation, [](const Tree& p) { return thn(pc::eof<St>(), ret(p)); });
  }
};

const Grammar& grammar() {
  static const Grammar g;
  return g;
}

// ---- the direct reader ------------------------------------------------------------------
//
// The grammar above, read straight over the characters with an explicit stack
// of open groups. It builds the same tree with the same numbers for every
// pattern the grammar accepts, or gives up (nullopt) at anything it does not
// take: then the grammar reads the pattern again and says where and why it
// fails. Giving up is always safe, so rare forms that the grammar does accept
// (bounds written in unusual ways, for one) may also go to the grammar.

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

class Direct {
 public:
  explicit Direct(std::u32string_view s) : s_(s) {}

  std::optional<ParseResult> run() {
    std::vector<Level> open;
    open.reserve(8);
    open.push_back(Level{});
    open.back().levelSize = 1;
    items_.reserve(s_.size());
    alts_.reserve(8);
    std::size_t i = 0;
    const std::size_t n = s_.size();
    for (;;) {
      Level& at = open.back();
      if (i == n) {
        if (open.size() != 1 || items_.size() == at.items) return std::nullopt;
        alts_.push_back(Tree(PConcat{take(items_, at.items)}));
        return ParseResult{Tree(POr{take(alts_, at.alts)}), {lastGroup_, DoPa{lastDoPa_}}};
      }
      const char32_t c = s_[i];
      std::optional<Tree> atom;  // set by every case that does not continue
      switch (c) {
        case U'|':
          if (items_.size() == at.items) return std::nullopt;
          alts_.push_back(Tree(PConcat{take(items_, at.items)}));
          ++i;
          continue;
        case U')': {
          if (open.size() == 1 || items_.size() == at.items) return std::nullopt;
          alts_.push_back(Tree(PConcat{take(items_, at.items)}));
          atom.emplace(PGroup{at.group, Tree(POr{take(alts_, at.alts)})});
          open.pop_back();
          ++i;
          break;
        }
        case U'(':
          if (i + 1 < n && s_[i + 1] == U')') {
            atom.emplace(PGroup{nextGroup(), PEmpty{}});
            i += 2;
            break;
          }
          if (static_cast<std::int64_t>(open.size() - 1) >= kMaxGroupDepth) return std::nullopt;
          {
            Level inner;
            inner.items = items_.size();
            inner.alts = alts_.size();
            inner.group = nextGroup();
            inner.levelSize = 2;
            open.push_back(std::move(inner));
          }
          ++i;
          continue;
        case U'^': atom.emplace(PCarat{nextDoPa()}); ++i; break;
        case U'$': atom.emplace(PDollar{nextDoPa()}); ++i; break;
        case U'.': atom.emplace(PDot{nextDoPa()}); ++i; break;
        case U'[': {
          std::optional<Tree> b = bracket(i);
          if (!b) return std::nullopt;
          atom.emplace(std::move(*b));
          break;
        }
        case U'{':
          if (i + 1 < n && isDigit(s_[i + 1])) return std::nullopt;
          atom.emplace(PChar{nextDoPa(), U'{'});
          ++i;
          break;
        case U'\\':
          if (i + 1 == n) return std::nullopt;
          atom.emplace(PEscape{nextDoPa(), s_[i + 1]});
          i += 2;
          break;
        case U'*':
        case U'+':
        case U'?': return std::nullopt;
        default: atom.emplace(PChar{nextDoPa(), c}); ++i; break;
      }
      std::optional<Tree> piece = withMark(std::move(*atom), i);
      if (!piece) return std::nullopt;
      Level& into = open.back();
      const std::int64_t size = addSat(into.levelSize, addSat(Pt::rewrittenSize(*piece), 1));
      if (size > kMaxPatternSize) return std::nullopt;
      into.levelSize = size;
      items_.push_back(std::move(*piece));
    }
  }

 private:
  /// An open group (or the whole pattern): where its alternatives so far
  /// and the pieces of its current branch start in alts_ and items_.
  struct Level {
    std::size_t alts = 0;
    std::size_t items = 0;
    std::int64_t levelSize = 0;
    std::optional<GroupIndex> group;
  };

  DoPa nextDoPa() {
    lastDoPa_ = addSat(lastDoPa_, 1);
    return DoPa{lastDoPa_};
  }
  std::optional<GroupIndex> nextGroup() {
    lastGroup_ = addSat(lastGroup_, 1);
    return lastGroup_;
  }

  /// The digits from i on (at least one), as the grammar reads them.
  std::optional<std::int64_t> number(std::size_t& i) const {
    if (i >= s_.size() || !isDigit(s_[i])) return std::nullopt;
    std::int64_t v = 0;
    for (; i < s_.size() && isDigit(s_[i]); ++i) v = addSat(mulSat(v, 10), static_cast<std::int64_t>(s_[i] - U'0'));
    return v;
  }

  /// The atom with the repetition mark from i on, if any.
  std::optional<Tree> withMark(Tree a, std::size_t& i) const {
    if (i == s_.size()) return a;
    switch (s_[i]) {
      case U'?': ++i; return Tree(PQuest{std::move(a)});
      case U'+': ++i; return Tree(PPlus{std::move(a)});
      case U'*': ++i; return Tree(PStar{true, std::move(a)});
      case U'{': break;
      default: return a;
    }
    std::size_t j = i + 1;
    if (j >= s_.size() || !isDigit(s_[j])) return a;  // a plain "{" follows as the next atom
    const std::int64_t m = *number(j);
    std::optional<std::int64_t> mx = m;
    if (j < s_.size() && s_[j] == U',') {
      ++j;
      if (j < s_.size() && isDigit(s_[j])) {
        mx = *number(j);
        if (*mx < m) return std::nullopt;
      } else {
        mx.reset();
      }
    }
    if (j >= s_.size() || s_[j] != U'}') return std::nullopt;
    if (m > kMaxBound || (mx && *mx > kMaxBound)) return std::nullopt;
    i = j + 1;
    return Tree(PBound{m, mx, std::move(a)});
  }

  /// The bracket expression whose "[" is at i; i moves past its "]".
  std::optional<Tree> bracket(std::size_t& i) {
    using K = BracketElement::Kind;
    const std::size_t n = s_.size();
    std::size_t j = i + 1;
    const bool negated = j < n && s_[j] == U'^';
    if (negated) ++j;
    const std::size_t body = j;
    std::u32string lead;
    if (j < n && s_[j] == U']') {
      lead = U"]";
      ++j;
    }
    std::int64_t size = static_cast<std::int64_t>(lead.size());
    std::vector<BracketElement>& es = elements_;
    es.clear();
    while (j < n && s_[j] != U']') {
      const char32_t c = s_[j];
      std::optional<BracketElement> e;
      if (c == U'[' && j + 1 < n && (s_[j + 1] == U':' || s_[j + 1] == U'=' || s_[j + 1] == U'.')) {
        const char32_t d = s_[j + 1];
        std::size_t k = j + 2;
        while (k < n && s_[k] != d && s_[k] != U']') ++k;
        if (k > j + 2 && k + 1 < n && s_[k] == d && s_[k + 1] == U']') {
          const K kind = d == U':' ? K::BEClass : d == U'=' ? K::BEEquiv : K::BEColl;
          e = BracketElement{kind, 0, 0, std::u32string(s_.substr(j + 2, k - (j + 2)))};
          j = k + 2;
        }
      }
      if (!e) {
        if (j + 2 < n && s_[j + 1] == U'-' && s_[j + 2] != U']') {
          if (c > s_[j + 2]) return std::nullopt;
          e = BracketElement{K::BERange, c, s_[j + 2], {}};
          j += 3;
        } else {
          e = BracketElement{K::BEChar, c, 0, {}};
          ++j;
        }
      }
      size = addSat(size, elementSize(*e));
      if (size > kMaxPatternSize) return std::nullopt;
      es.push_back(std::move(*e));
    }
    if (j >= n || (lead.empty() && es.empty())) return std::nullopt;
    i = j + 1;
    const DoPa d = nextDoPa();
    PatternSet set = setOf(s_.substr(body, j - body), lead, es);
    return negated ? Tree(PAnyNot{d, std::move(set)}) : Tree(PAny{d, std::move(set)});
  }

  /// The set of a bracket's body: one set for every bracket of the pattern
  /// written alike (sets are immutable and shared by value).
  PatternSet setOf(std::u32string_view text, const std::u32string& lead, const std::vector<BracketElement>& es) {
    for (const auto& [t, set] : sets_)
      if (t == text) return set;
    PatternSet set = bracketPatternSet(lead, es);
    if (sets_.size() < kKeptSets) sets_.emplace_back(text, set);
    return set;
  }
  /// Brackets whose sets are kept for the rest of the pattern.
  static constexpr std::size_t kKeptSets = 16;

  /// The trees of from[base, end), moved into a list of their own (of
  /// their number exactly) and dropped from `from`.
  static std::vector<Tree> take(std::vector<Tree>& from, std::size_t base) {
    std::vector<Tree> out(std::make_move_iterator(from.begin() + static_cast<std::ptrdiff_t>(base)),
                          std::make_move_iterator(from.end()));
    from.resize(base);
    return out;
  }

  std::vector<std::pair<std::u32string_view, PatternSet>> sets_;
  std::vector<BracketElement> elements_;  // the bracket being read (its list kept for the next)
  std::vector<Tree> items_;  // the pieces of every open branch, innermost last
  std::vector<Tree> alts_;   // the finished branches of every open group, innermost last
  std::u32string_view s_;
  GroupIndex lastGroup_ = 0;
  std::int64_t lastDoPa_ = 0;
};

}  // namespace

namespace detail {

platform::Either<pc::ParseError, ParseResult> parseRegexByGrammar(std::u32string_view pattern) {
  const Grammar& g = grammar();
  pc::Reply<Tree, St> r = g.regex.run(pc::State<St>{pattern, pc::SourcePos(pattern), St{}});
  if (!r.ok) return platform::Left(std::move(r.error));
  const St& u = r.ok->state.user;
  return platform::Right(ParseResult{std::move(r.ok->value), {u.lastGroup, DoPa{u.lastDoPa}}});
}

std::optional<ParseResult> parseRegexDirect(std::u32string_view pattern) { return Direct(pattern).run(); }

}  // namespace detail

platform::Either<pc::ParseError, ParseResult> parseRegex(std::u32string_view pattern) {
  if (std::optional<ParseResult> r = detail::parseRegexDirect(pattern)) return platform::Right(std::move(*r));
  return detail::parseRegexByGrammar(pattern);
}

}  // namespace Text::Regex::ZOVI::ReadRegex
