// The pattern tree: nodes with their cached size and emptiness, equality,
// printing, bracket decoding and the rewrites. Every walk over a tree keeps
// an explicit work list, so that the deep chains a large bound rewrites into
// never recurse on the C++ stack.
#include <Text/Regex/ZOVI/Pattern.hpp>
#include <platform/Error.hpp>
#include <platform/Utf8.hpp>

#include "AddressTable.hpp"
#include "BlockCache.hpp"
#include "PatternInternal.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Text::Regex::ZOVI::Pattern {

PatternNode::~PatternNode() = default;

namespace {
using PatternNodeBlocks = Text::Regex::ZOVI::detail::BlockCache<sizeof(PatternNode), 512>;
}  // namespace

void* PatternNode::operator new(std::size_t size) {
  return size == sizeof(PatternNode) ? PatternNodeBlocks::take() : ::operator new(size);
}
void PatternNode::operator delete(void* p, std::size_t size) noexcept {
  if (size == sizeof(PatternNode))
    PatternNodeBlocks::give(p);
  else
    ::operator delete(p, size);
}

std::int64_t PatternNode::depthOf(const Variant& v) noexcept {
  return std::visit(
      [](const auto& c) -> std::int64_t {
        using T = std::decay_t<decltype(c)>;
        auto parts = [](const std::vector<Pattern>& ps) {
          std::int64_t deepest = 0;
          for (const Pattern& p : ps) deepest = std::max(deepest, nestingDepth(p));
          return detail::addSat(deepest, static_cast<std::int64_t>(ps.size()));
        };
        std::int64_t below = 0;
        if constexpr (std::is_same_v<T, POr>) {
          below = parts(c.alternatives);
        } else if constexpr (std::is_same_v<T, PConcat>) {
          below = parts(c.items);
        } else if constexpr (requires { c.body; }) {
          // The walks take several frames for each group or repetition.
          return detail::addSat(nestingDepth(c.body), kBodyLevels);
        }
        return detail::addSat(below, 1);
      },
      v);
}

namespace {

using detail::addSat;
using detail::mulSat;

/// A node of constructor C, its payload moved (or copied) once, into the node.
template <class C>
platform::Ref<const PatternNode> make(C&& c, std::int64_t size, bool onlyEmpty, bool settled) {
  return platform::Ref<const PatternNode>(
      new PatternNode(std::in_place_type<std::decay_t<C>>, std::forward<C>(c), size, onlyEmpty, settled));
}

const PatternNode* emptyNode() noexcept {
  // Shared by every PEmpty and never freed (one extra reference is held).
  static const PatternNode* const n = [] {
    auto* p = new PatternNode(PatternNode::Variant(std::in_place_type<PEmpty>), 1, true, true);
    p->retain();
    return p;
  }();
  return n;
}

std::int64_t sizeOf(const Pattern& p) noexcept { return p.node()->size; }
bool onlyEmpty(const Pattern& p) noexcept { return p.node()->onlyEmpty; }
bool settled(const Pattern& p) noexcept { return p.node()->settled; }

/// What a list node of constructor `ctor` (2 POr, 3 PConcat) caches of its
/// items, read in one pass: its size, whether it matches only the empty
/// string, and whether starTrans keeps it as it is (every item settled, at
/// least two, none of the list's own constructor, and no PEmpty that
/// simplify_ drops; in POr, one PEmpty is kept).
struct ListFacts {
  std::int64_t size = 1;
  bool onlyEmpty = true;
  bool settled = true;
};
ListFacts listFacts(std::size_t ctor, const std::vector<Pattern>& ps) noexcept {
  ListFacts f;
  std::size_t empties = 0;
  for (const Pattern& p : ps) {
    const PatternNode& n = *p.node();
    f.size = addSat(f.size, n.size);
    f.onlyEmpty = f.onlyEmpty && n.onlyEmpty;
    f.settled = f.settled && n.settled && p.ctor() != ctor;
    empties += p.ctor() == 0;
  }
  f.settled = f.settled && ps.size() >= 2 && (ctor == 2 ? empties <= 1 : empties == 0);
  return f;
}


/// Copies of the body a bounded repetition rewrites into (at least one).
std::int64_t boundCopies(std::int64_t i, const std::optional<std::int64_t>& j) noexcept {
  std::int64_t c = j ? *j : addSat(i, 1);
  return c < 1 ? 1 : c;
}

}  // namespace

// ---- construction -------------------------------------------------------------------

Pattern::Pattern() noexcept : n_(emptyNode()) {}
Pattern::Pattern(PEmpty) : n_(emptyNode()) {}
Pattern::Pattern(PGroup c) {
  std::int64_t s = addSat(sizeOf(c.body), 1);
  bool e = onlyEmpty(c.body);
  bool k = settled(c.body);
  n_ = make(std::move(c), s, e, k);
}
Pattern::Pattern(POr c) {
  const ListFacts f = listFacts(2, c.alternatives);
  n_ = make(std::move(c), f.size, f.onlyEmpty, f.settled);
}
Pattern::Pattern(PConcat c) {
  const ListFacts f = listFacts(3, c.items);
  n_ = make(std::move(c), f.size, f.onlyEmpty, f.settled);
}
Pattern::Pattern(PQuest c) {
  std::int64_t s = addSat(sizeOf(c.body), 2);
  bool e = onlyEmpty(c.body);
  n_ = make(std::move(c), s, e, false);
}
Pattern::Pattern(PPlus c) {
  std::int64_t s = addSat(mulSat(sizeOf(c.body), 2), 5);
  bool e = onlyEmpty(c.body);
  n_ = make(std::move(c), s, e, false);
}
Pattern::Pattern(PStar c) {
  std::int64_t s = addSat(sizeOf(c.body), 2);
  bool e = onlyEmpty(c.body);
  bool k = settled(c.body) && !e;
  n_ = make(std::move(c), s, e, k);
}
Pattern::Pattern(PBound c) {
  std::int64_t s = addSat(mulSat(boundCopies(c.minimum, c.maximum), addSat(sizeOf(c.body), 5)), 2);
  bool e = (c.maximum && *c.maximum == 0) || onlyEmpty(c.body);
  n_ = make(std::move(c), s, e, false);
}
Pattern::Pattern(PCarat c) : n_(make(c, 1, true, true)) {}
Pattern::Pattern(PDollar c) : n_(make(c, 1, true, true)) {}
Pattern::Pattern(PDot c) : n_(make(c, 1, false, true)) {}
Pattern::Pattern(PAny c) {
  std::int64_t s = patternSetSize(c.getPatternSet);
  n_ = make(std::move(c), s, false, true);
}
Pattern::Pattern(PAnyNot c) {
  std::int64_t s = patternSetSize(c.getPatternSet);
  n_ = make(std::move(c), s, false, true);
}
Pattern::Pattern(PEscape c) : n_(make(c, 1, false, true)) {}
Pattern::Pattern(PChar c) : n_(make(c, 1, false, true)) {}
Pattern::Pattern(PNonCapture c) {
  std::int64_t s = addSat(sizeOf(c.body), 1);
  bool e = onlyEmpty(c.body);
  bool k = settled(c.body) && c.body.ctor() != 0;
  n_ = make(std::move(c), s, e, k);
}
Pattern::Pattern(PNonEmpty c) {
  std::int64_t s = addSat(sizeOf(c.body), 1);
  bool k = settled(c.body);
  n_ = make(std::move(c), s, false, k);
}

std::int64_t patternSetSize(const PatternSet& s) noexcept {
  std::int64_t n = 0;
  if (s.chars) n = addSat(n, static_cast<std::int64_t>(platform::ordset::size(*s.chars)));
  if (s.classes)
    for (const auto& c : *s.classes)
      n = addSat(n, std::max<std::int64_t>(1, static_cast<std::int64_t>(detail::classMembers(c.unSCC).size())));
  if (s.collatingElements) n = addSat(n, static_cast<std::int64_t>(platform::ordset::size(*s.collatingElements)));
  if (s.equivalenceClasses)
    for (const auto& e : *s.equivalenceClasses)
      n = addSat(n, std::max<std::int64_t>(1, static_cast<std::int64_t>(e.unSEC.size())));
  return std::max<std::int64_t>(n, 1);
}

// ---- field accessors ------------------------------------------------------------------

DoPa getDoPa(const Pattern& p) {
  if (auto* c = p.as<PCarat>()) return c->getDoPa;
  if (auto* c = p.as<PDollar>()) return c->getDoPa;
  if (auto* c = p.as<PDot>()) return c->getDoPa;
  if (auto* c = p.as<PAny>()) return c->getDoPa;
  if (auto* c = p.as<PAnyNot>()) return c->getDoPa;
  if (auto* c = p.as<PEscape>()) return c->getDoPa;
  if (auto* c = p.as<PChar>()) return c->getDoPa;
  platform::recordSelectorError("getDoPa");
}
const PatternSet& getPatternSet(const Pattern& p) {
  if (auto* c = p.as<PAny>()) return c->getPatternSet;
  if (auto* c = p.as<PAnyNot>()) return c->getPatternSet;
  platform::recordSelectorError("getPatternSet");
}
char32_t getPatternChar(const Pattern& p) {
  if (auto* c = p.as<PEscape>()) return c->getPatternChar;
  if (auto* c = p.as<PChar>()) return c->getPatternChar;
  platform::recordSelectorError("getPatternChar");
}

// ---- children ------------------------------------------------------------------------------

namespace {

/// The one body of constructors 1, 4 to 7, 15 and 16; null otherwise.
const Pattern* bodyOf(const Pattern& p) noexcept {
  switch (p.ctor()) {
    case 1: return &p.as<PGroup>()->body;
    case 4: return &p.as<PQuest>()->body;
    case 5: return &p.as<PPlus>()->body;
    case 6: return &p.as<PStar>()->body;
    case 7: return &p.as<PBound>()->body;
    case 15: return &p.as<PNonCapture>()->body;
    case 16: return &p.as<PNonEmpty>()->body;
    default: return nullptr;
  }
}
/// The list of POr and PConcat; null otherwise.
const std::vector<Pattern>* listOf(const Pattern& p) noexcept {
  if (auto* c = p.as<POr>()) return &c->alternatives;
  if (auto* c = p.as<PConcat>()) return &c->items;
  return nullptr;
}

}  // namespace

// ---- equality ------------------------------------------------------------------------------

bool operator==(const Pattern& a0, const Pattern& b0) {
  std::vector<std::pair<const Pattern*, const Pattern*>> todo{{&a0, &b0}};
  while (!todo.empty()) {
    auto [a, b] = todo.back();
    todo.pop_back();
    if (a->node() == b->node()) continue;
    if (a->ctor() != b->ctor() || sizeOf(*a) != sizeOf(*b)) return false;
    switch (a->ctor()) {
      case 0: break;
      case 1:
        if (a->as<PGroup>()->group != b->as<PGroup>()->group) return false;
        break;
      case 6:
        if (a->as<PStar>()->firstPass != b->as<PStar>()->firstPass) return false;
        break;
      case 7: {
        auto *x = a->as<PBound>(), *y = b->as<PBound>();
        if (x->minimum != y->minimum || x->maximum != y->maximum) return false;
        break;
      }
      case 8:
      case 9:
      case 10:
        if (getDoPa(*a) != getDoPa(*b)) return false;
        break;
      case 11:
      case 12:
        if (getDoPa(*a) != getDoPa(*b) || getPatternSet(*a) != getPatternSet(*b)) return false;
        break;
      case 13:
      case 14:
        if (getDoPa(*a) != getDoPa(*b) || getPatternChar(*a) != getPatternChar(*b)) return false;
        break;
      default: break;
    }
    if (const Pattern* x = bodyOf(*a)) {
      todo.emplace_back(x, bodyOf(*b));
    } else if (const auto* xs = listOf(*a)) {
      const auto* ys = listOf(*b);
      if (xs->size() != ys->size()) return false;
      for (std::size_t i = 0; i < xs->size(); ++i) todo.emplace_back(&(*xs)[i], &(*ys)[i]);
    }
  }
  return true;
}

// ---- text forms -------------------------------------------------------------------------------

namespace {

/// Appends the run of n characters from x: listed up to three, else x-y.
void emitRun(std::u32string& out, char32_t x, std::int64_t n) {
  if (n <= 3) {
    for (std::int64_t k = 0; k < n; ++k) out += static_cast<char32_t>(x + k);
  } else {
    out += x;
    out += U'-';
    out += static_cast<char32_t>(x + n - 1);
  }
}

/// groupRange over the normals: runs of consecutive code points.
void groupRange(std::u32string& out, const std::vector<char32_t>& cs) {
  std::size_t i = 0;
  while (i < cs.size()) {
    char32_t x = cs[i];
    std::int64_t n = 1;
    ++i;
    while (i < cs.size() && static_cast<std::int64_t>(cs[i]) - static_cast<std::int64_t>(x) == n) {
      ++n;
      ++i;
    }
    emitRun(out, x, n);
  }
}

template <class T>
std::string setPart(const std::optional<platform::Set<T>>& s) {
  std::string out;
  if (s)
    for (const T& x : *s) platform::showsPrec(out, 0, x);
  return out;
}

void showNamed(std::string& o, const char* open, const std::u32string& name, const char* close) {
  o += open;
  platform::showStringLiteral(o, name);
  o += close;
}

}  // namespace

}  // namespace Text::Regex::ZOVI::Pattern

namespace P = Text::Regex::ZOVI::Pattern;

void platform::Show<P::PatternSetCharacterClass>::showsPrec(std::string& o, int, const P::PatternSetCharacterClass& v) {
  P::showNamed(o, "[:", v.unSCC, ":]");
}
void platform::Show<P::PatternSetCollatingElement>::showsPrec(std::string& o, int,
                                                               const P::PatternSetCollatingElement& v) {
  P::showNamed(o, "[.", v.unSCE, ".]");
}
void platform::Show<P::PatternSetEquivalenceClass>::showsPrec(std::string& o, int,
                                                               const P::PatternSetEquivalenceClass& v) {
  P::showNamed(o, "[=", v.unSEC, "=]");
}

void platform::Show<P::PatternSet>::showsPrec(std::string& o, int, const P::PatternSet& s) {
  bool close = false, dash = false;
  std::vector<char32_t> normals;
  if (s.chars)
    for (char32_t c : *s.chars) {
      if (c == U']')
        close = true;
      else if (c == U'-')
        dash = true;
      else
        normals.push_back(c);
    }
  std::u32string chars;
  if (close) chars += U']';
  if (normals.size() <= 3)
    chars.append(normals.begin(), normals.end());
  else
    P::groupRange(chars, normals);
  platform::showStringLiteral(o, chars);
  platform::showStringLiteral(o, platform::fromUtf8(P::setPart(s.classes)));
  platform::showStringLiteral(o, platform::fromUtf8(P::setPart(s.collatingElements)));
  platform::showStringLiteral(o, platform::fromUtf8(P::setPart(s.equivalenceClasses)));
  if (dash) o += '-';
}

namespace Text::Regex::ZOVI::Pattern {
namespace {

/// A step of an iterative printer: a text to append, or a node to print.
struct Step {
  const Pattern* node = nullptr;  // null: append text
  int prec = 0;
  std::string text;
};

void showRecordLeaf(std::string& o, int prec, const Pattern& p) {
  static constexpr const char* names[] = {"PCarat", "PDollar", "PDot", "PAny", "PAnyNot", "PEscape", "PChar"};
  const std::size_t k = p.ctor();
  if (prec >= 11) o += '(';
  o += names[k - 8];
  o += " {getDoPa = ";
  platform::showsPrec(o, 0, getDoPa(p));
  if (k == 11 || k == 12) {
    o += ", getPatternSet = ";
    platform::showsPrec(o, 0, getPatternSet(p));
  } else if (k == 13 || k == 14) {
    o += ", getPatternChar = ";
    platform::showCharLiteral(o, getPatternChar(p));
  }
  o += '}';
  if (prec >= 11) o += ')';
}

void showData(std::string& o, int prec0, const Pattern& root) {
  static constexpr const char* names[] = {"PEmpty", "PGroup", "POr",     "PConcat",    "PQuest",   "PPlus",
                                          "PStar",  "PBound", "",        "",           "",         "",
                                          "",       "",       "",        "PNonCapture", "PNonEmpty"};
  std::vector<Step> todo;
  todo.push_back({&root, prec0, {}});
  while (!todo.empty()) {
    Step st = std::move(todo.back());
    todo.pop_back();
    if (!st.node) {
      o += st.text;
      continue;
    }
    const Pattern& p = *st.node;
    const std::size_t k = p.ctor();
    if (k == 0) {
      o += "PEmpty";
      continue;
    }
    if (k >= 8 && k <= 14) {
      showRecordLeaf(o, st.prec, p);
      continue;
    }
    const bool paren = st.prec >= 11;
    if (paren) o += '(';
    o += names[k];
    o += ' ';
    if (auto* g = p.as<PGroup>()) {
      platform::showsPrec(o, 11, g->group);
      o += ' ';
    } else if (auto* s = p.as<PStar>()) {
      o += s->firstPass ? "True " : "False ";
    } else if (auto* b = p.as<PBound>()) {
      platform::showSigned(o, 11, b->minimum);
      o += ' ';
      platform::showsPrec(o, 11, b->maximum);
      o += ' ';
    }
    if (paren) todo.push_back({nullptr, 0, ")"});
    if (const Pattern* body = bodyOf(p)) {
      todo.push_back({body, 11, {}});
    } else {
      const auto& xs = *listOf(p);
      o += '[';
      todo.push_back({nullptr, 0, "]"});
      for (std::size_t i = xs.size(); i-- > 0;) {
        todo.push_back({&xs[i], 0, {}});
        if (i > 0) todo.push_back({nullptr, 0, ","});
      }
    }
  }
}

}  // namespace

std::string showPattern(const Pattern& root) {
  std::string o;
  std::vector<Step> todo;
  todo.push_back({&root, 0, {}});
  while (!todo.empty()) {
    Step st = std::move(todo.back());
    todo.pop_back();
    if (!st.node) {
      o += st.text;
      continue;
    }
    const Pattern& p = *st.node;
    switch (p.ctor()) {
      case 0: o += "()"; break;
      case 1:
        o += '(';
        todo.push_back({nullptr, 0, ")"});
        todo.push_back({&p.as<PGroup>()->body, 0, {}});
        break;
      case 2:
      case 3: {
        const auto& xs = *listOf(p);
        for (std::size_t i = xs.size(); i-- > 0;) {
          todo.push_back({&xs[i], 0, {}});
          if (i > 0 && p.ctor() == 2) todo.push_back({nullptr, 0, "|"});
        }
        break;
      }
      case 4: todo.push_back({nullptr, 0, "?"}); todo.push_back({bodyOf(p), 0, {}}); break;
      case 5: todo.push_back({nullptr, 0, "+"}); todo.push_back({bodyOf(p), 0, {}}); break;
      case 6: todo.push_back({nullptr, 0, "*"}); todo.push_back({bodyOf(p), 0, {}}); break;
      case 7: {
        const PBound& b = *p.as<PBound>();
        std::string t(1, '{');
        t += std::to_string(b.minimum);
        if (!b.maximum) {
          t += ",}";
        } else if (*b.maximum == b.minimum) {
          t += '}';
        } else {
          t += ',';
          t += std::to_string(*b.maximum);
          t += '}';
        }
        todo.push_back({nullptr, 0, std::move(t)});
        todo.push_back({&b.body, 0, {}});
        break;
      }
      case 8: o += '^'; break;
      case 9: o += '$'; break;
      case 10: o += '.'; break;
      case 11:
        o += '[';
        platform::showsPrec(o, 0, getPatternSet(p));
        o += ']';
        break;
      case 12:
        o += "[^";
        platform::showsPrec(o, 0, getPatternSet(p));
        o += ']';
        break;
      case 13:
        o += '\\';
        o += platform::toUtf8(std::u32string(1, getPatternChar(p)));
        break;
      case 14: o += platform::toUtf8(std::u32string(1, getPatternChar(p))); break;
      default: todo.push_back({bodyOf(p), 0, {}}); break;
    }
  }
  return o;
}

// ---- character classes and bracket sets ---------------------------------------------------

namespace {

using Range = std::pair<char32_t, char32_t>;

std::u32string ranges(std::span<const Range> rs) {
  std::size_t n = 0;
  for (auto [lo, hi] : rs) n += hi - lo + 1;
  std::u32string out(n, U'\0');
  std::size_t at = 0;
  for (auto [lo, hi] : rs)
    for (char32_t c = lo; c <= hi; ++c) out[at++] = c;
  return out;
}

/// The subtree of xs[0, n), n > 0: the middle element over its two halves.
/// Empty halves are never visited, so a leaf costs one call. The recursion
/// is as deep as the tree is high, log2 of the size.
template <class T>
platform::detail::wb::Tree<std::pair<T, platform::Unit>> balancedOf(const T* xs, std::size_t n) {
  using Entry = std::pair<T, platform::Unit>;
  using Tree = platform::detail::wb::Tree<Entry>;
  const std::size_t mid = n / 2;
  Tree l = mid ? balancedOf(xs, mid) : Tree();
  Tree r = n - mid > 1 ? balancedOf(xs + mid + 1, n - mid - 1) : Tree();
  return platform::detail::wb::node<Entry>(Entry{xs[mid], platform::Unit{}}, std::move(l), std::move(r));
}

/// Builds the set of ascending distinct members in one balanced pass.
template <class T>
platform::Set<T> setFromAscending(const std::vector<T>& xs) {
  using Tree = platform::detail::wb::Tree<std::pair<T, platform::Unit>>;
  return platform::Set<T>(platform::Map<T, platform::Unit>(xs.empty() ? Tree() : balancedOf(xs.data(), xs.size())));
}

}  // namespace

namespace detail {
const std::u32string& classMembers(const std::u32string& n) {
  // The classes by name, with their members as ranges of code points.
  struct Class {
    std::u32string_view name;
    Range ranges[4];  // the first `count` of them
    std::size_t count;
  };
  static constexpr std::size_t kClasses = 13;
  static constexpr Class table[kClasses] = {
      {U"alnum", {{0x30, 0x39}, {0x41, 0x5A}, {0x61, 0x7A}}, 3},
      {U"alpha", {{0x41, 0x5A}, {0x61, 0x7A}}, 2},
      {U"blank", {{0x09, 0x09}, {0x20, 0x20}}, 2},
      {U"cntrl", {{0x00, 0x1F}, {0x7F, 0x7F}}, 2},
      {U"digit", {{0x30, 0x39}}, 1},
      {U"graph", {{0x21, 0x7E}}, 1},
      {U"lower", {{0x61, 0x7A}}, 1},
      {U"print", {{0x20, 0x7E}}, 1},
      {U"punct", {{0x21, 0x2F}, {0x3A, 0x40}, {0x5B, 0x60}, {0x7B, 0x7E}}, 4},
      {U"space", {{0x09, 0x0D}, {0x20, 0x20}}, 2},
      {U"upper", {{0x41, 0x5A}}, 1},
      {U"word", {{0x30, 0x39}, {0x41, 0x5A}, {0x5F, 0x5F}, {0x61, 0x7A}}, 4},
      {U"xdigit", {{0x30, 0x39}, {0x41, 0x46}, {0x61, 0x66}}, 3},
  };
  // Each class's members are made once, on first use of any, and shared.
  static const std::array<std::u32string, kClasses> members = [] {
    std::array<std::u32string, kClasses> m;
    for (std::size_t i = 0; i < kClasses; ++i) m[i] = ranges(std::span<const Range>(table[i].ranges, table[i].count));
    return m;
  }();
  static const std::u32string none;
  for (std::size_t i = 0; i < kClasses; ++i)
    if (n == table[i].name) return members[i];
  return none;
}
}  // namespace detail

std::u32string decodeCharacterClass(const PatternSetCharacterClass& c) { return detail::classMembers(c.unSCC); }

namespace {
/// The members of a set's tree in ascending order, written from `at` on;
/// returns the end. The tree is balanced, so the recursion is as deep as
/// its height (a few dozen levels at most), and it needs no cursor of its
/// own.
char32_t* writeMembers(const platform::detail::wb::BNode<std::pair<char32_t, platform::Unit>>* t, char32_t* at) {
  for (; t; t = t->right.get()) {
    if (t->left) at = writeMembers(t->left.get(), at);
    *at++ = t->elem.first;
  }
  return at;
}

/// The members of the three fields, ascending and distinct.
std::vector<char32_t> decodedFields(const std::optional<platform::Set<char32_t>>& chars,
                                    const std::optional<platform::Set<PatternSetCharacterClass>>& classes,
                                    const std::optional<platform::Set<PatternSetEquivalenceClass>>& equivalenceClasses) {
  std::vector<char32_t> all;
  if (chars) {
    all.resize(platform::ordset::size(*chars));
    writeMembers(chars->members().root().get(), all.data());
  }
  if (classes)
    for (const auto& c : *classes) {
      const std::u32string& m = detail::classMembers(c.unSCC);
      all.insert(all.end(), m.begin(), m.end());
    }
  if (equivalenceClasses)
    for (const auto& e : *equivalenceClasses) all.insert(all.end(), e.unSEC.begin(), e.unSEC.end());
  if (!classes && !equivalenceClasses) return all;  // a set's members come ascending and distinct
  if (!chars && !equivalenceClasses && platform::ordset::size(*classes) == 1) return all;  // so do a class's
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}
}  // namespace

platform::Set<char32_t> decodePatternSetFields(
    const std::optional<platform::Set<char32_t>>& chars,
    const std::optional<platform::Set<PatternSetCharacterClass>>& classes,
    const std::optional<platform::Set<PatternSetEquivalenceClass>>& equivalenceClasses) {
  return setFromAscending(decodedFields(chars, classes, equivalenceClasses));
}

platform::Set<char32_t> decodePatternSet(const PatternSet& s) {
  return decodePatternSetFields(s.chars, s.classes, s.equivalenceClasses);
}

namespace detail {
std::vector<char32_t> decodedMembers(const PatternSet& s) {
  return decodedFields(s.chars, s.classes, s.equivalenceClasses);
}
platform::Set<char32_t> charSet(std::vector<char32_t> cs) {
  if (cs.empty()) return {};
  const auto [lo, hi] = std::minmax_element(cs.begin(), cs.end());
  const char32_t base = *lo, top = *hi;
  // A bracket's characters mostly lie close together: they are sorted by
  // marking each in a bitmap of their span and reading the marks back.
  constexpr std::size_t kSpanWords = 16;
  if (top - base < kSpanWords * 64) {
    std::uint64_t marks[kSpanWords] = {};
    for (char32_t c : cs) marks[(c - base) / 64] |= std::uint64_t{1} << ((c - base) % 64);
    cs.clear();
    const std::size_t words = (top - base) / 64 + 1;
    for (std::size_t w = 0; w < words; ++w)
      for (std::uint64_t m = marks[w]; m; m &= m - 1)
        cs.push_back(base + static_cast<char32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(m))));
  } else {
    std::sort(cs.begin(), cs.end());
    cs.erase(std::unique(cs.begin(), cs.end()), cs.end());
  }
  return setFromAscending(cs);
}
}  // namespace detail

// ---- rewrites ----------------------------------------------------------------------------------

bool notPEmpty(const Pattern& p) noexcept { return p.ctor() != 0; }

namespace {

/// p with its children replaced by kids[0, n); p itself when they are the
/// same nodes. The kids are moved from only when a new node is built.
Pattern rebuild(const Pattern& p, Pattern* kids, std::size_t n) {
  if (const auto* xs = listOf(p)) {
    bool same = true;
    for (std::size_t i = 0; i < xs->size() && same; ++i) same = (*xs)[i].node() == kids[i].node();
    if (same) return p;
    std::vector<Pattern> ys(std::make_move_iterator(kids), std::make_move_iterator(kids + n));
    if (p.ctor() == 2) return POr{std::move(ys)};
    return PConcat{std::move(ys)};
  }
  const Pattern* body = bodyOf(p);
  if (body->node() == kids[0].node()) return p;
  Pattern k = std::move(kids[0]);
  switch (p.ctor()) {
    case 1: return PGroup{p.as<PGroup>()->group, std::move(k)};
    case 4: return PQuest{std::move(k)};
    case 5: return PPlus{std::move(k)};
    case 6: return PStar{p.as<PStar>()->firstPass, std::move(k)};
    default: return PBound{p.as<PBound>()->minimum, p.as<PBound>()->maximum, std::move(k)};
  }
}

/// The children dfsPattern enters: the list, or the body of 1 and 4 to 7.
std::size_t childCount(const Pattern& p) noexcept {
  if (const auto* xs = listOf(p)) return xs->size();
  const std::size_t k = p.ctor();
  return (k == 1 || (k >= 4 && k <= 7)) ? 1 : 0;
}
const Pattern& child(const Pattern& p, std::size_t i) noexcept {
  if (const auto* xs = listOf(p)) return (*xs)[i];
  return *bodyOf(p);
}

Pattern simplifyList(const Pattern& p);
Pattern simplifiedList(const Pattern& p, Pattern* kids, std::size_t n);

/// dfsPattern's walk for any callable: a work list of open nodes, and one
/// list of the rewritten children of all of them (each open node's from
/// its `base`), so no node allocates a list of its own. With `starStep`
/// (f is starTrans's step) a settled tree is its own rewrite, not entered,
/// and a list is simplified straight from its rewritten items.
template <bool starStep = false, class F>
Pattern rewriteBottomUp(const F& f, const Pattern& root) {
  struct Frame {
    const Pattern* p;
    bool shared;
    std::size_t next;
    std::size_t base;
  };
  // Rewrites of shared nodes (more than one holder), so each is done once;
  // made on the first shared node.
  std::optional<Text::Regex::ZOVI::detail::AddressTable<PatternNode, Pattern>> done;
  std::vector<Frame> stack;
  std::vector<Pattern> kids;
  stack.reserve(16);
  kids.reserve(16);
  Pattern result;
  // Whether a node has more holders than its parent is asked on entering
  // it, before its rewrite (often the node itself) adds one.
  auto finish = [&](const Pattern& p, bool shared, Pattern r) {
    if (shared) {
      if (!done) done.emplace();
      done->put(p.node(), r);
    }
    if (stack.empty())
      result = std::move(r);
    else
      kids.push_back(std::move(r));
  };
  auto enter = [&](const Pattern& p) {
    if constexpr (starStep)
      if (settled(p)) {
        finish(p, false, p);
        return;
      }
    if (done)
      if (const Pattern* d = done->find(p.node())) {
        finish(p, false, *d);
        return;
      }
    const bool shared = p.node()->useCount() > 1;
    if (childCount(p) == 0) {
      finish(p, shared, f(p));
      return;
    }
    stack.push_back({&p, shared, 0, kids.size()});
  };
  enter(root);
  while (!stack.empty()) {
    Frame& fr = stack.back();
    if (fr.next < childCount(*fr.p)) {
      const Pattern& c = child(*fr.p, fr.next++);
      enter(c);
      continue;
    }
    const Pattern* p = fr.p;
    const bool shared = fr.shared;
    const std::size_t base = fr.base;
    Pattern r = starStep && listOf(*p) ? simplifiedList(*p, kids.data() + base, kids.size() - base)
                                       : f(rebuild(*p, kids.data() + base, kids.size() - base));
    kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(base), kids.end());
    stack.pop_back();
    finish(*p, shared, std::move(r));
  }
  return result;
}

}  // namespace

Pattern dfsPattern(const std::function<Pattern(const Pattern&)>& f, const Pattern& root) {
  return rewriteBottomUp(f, root);
}

namespace {

/// simplify_ of POr (one PEmpty kept, the first) and PConcat (none kept):
/// nested lists of the same constructor spliced one level.
Pattern simplifyList(const Pattern& p) {
  const bool isOr = p.ctor() == 2;
  const std::vector<Pattern>& items = *listOf(p);
  // Most lists are kept as they are: the new list is made only from the
  // first item that changes it, with the items before it copied.
  std::vector<Pattern> xs;
  bool changed = false, seenEmpty = false;
  std::size_t kept = 0;  // items kept before the first change, while !changed
  auto change = [&](std::size_t upTo) {
    if (changed) return;
    changed = true;
    xs.reserve(items.size());
    xs.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(upTo));
  };
  auto keep = [&](const Pattern& x, std::size_t at) {
    if (x.ctor() == 0) {
      if (!isOr || seenEmpty) {
        change(at);
        return;
      }
      seenEmpty = true;
    }
    if (changed)
      xs.push_back(x);
    else
      ++kept;
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Pattern& x = items[i];
    if (x.ctor() == p.ctor()) {
      change(i);
      for (const Pattern& y : *listOf(x)) keep(y, i);
    } else {
      keep(x, i);
    }
  }
  const std::size_t size = changed ? xs.size() : kept;
  if (size == 0) return PEmpty{};
  if (size == 1) return changed ? xs[0] : items[0];
  if (!changed) return p;
  if (isOr) return POr{std::move(xs)};
  return PConcat{std::move(xs)};
}

/// simplifyList of the list p with its items replaced by kids[0, n) (moved
/// from), without building that list first when it differs from p's.
Pattern simplifiedList(const Pattern& p, Pattern* kids, std::size_t n) {
  const std::vector<Pattern>& items = *listOf(p);
  bool same = true;
  for (std::size_t i = 0; i < n && same; ++i) same = items[i].node() == kids[i].node();
  if (same) return simplifyList(p);
  const bool isOr = p.ctor() == 2;
  std::vector<Pattern> xs;
  xs.reserve(n);
  bool seenEmpty = false;
  auto keep = [&](Pattern&& x) {
    if (x.ctor() == 0) {
      if (!isOr || seenEmpty) return;
      seenEmpty = true;
    }
    xs.push_back(std::move(x));
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (kids[i].ctor() == p.ctor())
      for (const Pattern& y : *listOf(kids[i])) keep(Pattern(y));
    else
      keep(std::move(kids[i]));
  }
  if (xs.empty()) return PEmpty{};
  if (xs.size() == 1) return std::move(xs[0]);
  if (isOr) return POr{std::move(xs)};
  return PConcat{std::move(xs)};
}

}  // namespace

Pattern simplify_(const Pattern& p) {
  if (listOf(p)) return simplifyList(p);
  if (const auto* s = p.as<PStar>(); s && s->body.ctor() == 0) return PEmpty{};
  if (const auto* n = p.as<PNonCapture>(); n && n->body.ctor() == 0) return PEmpty{};
  return p;
}

namespace {

Pattern groupIfCompound(const Pattern& p) {
  if (const auto* xs = listOf(p); xs && xs->size() >= 2) return PGroup{std::nullopt, p};
  return p;
}

Pattern orEmpty(const Pattern& p) { return POr{{p, PEmpty{}}}; }

/// (emptyOr after sequencePair)^k (emptyOr p), built in a loop.
Pattern optionalChain(const Pattern& p, std::int64_t k) {
  const Pattern gp = groupIfCompound(p);
  auto emptyOr = [](const Pattern& y) { return simplify_(POr{{PEmpty{}, y}}); };
  Pattern y = emptyOr(p);
  for (std::int64_t n = 0; n < k; ++n) y = emptyOr(simplify_(PConcat{{gp, groupIfCompound(y)}}));
  return y;
}

/// PGroup Nothing of simplify_ (PConcat (nc * (i-1) ++ [groupIfCompound p] ++ tail)).
Pattern mandatoryCopies(const Pattern& p, std::int64_t i, std::optional<Pattern> tail) {
  std::vector<Pattern> xs;
  xs.reserve(static_cast<std::size_t>(i) + 1);
  const Pattern nc = PNonCapture{p};
  for (std::int64_t n = 1; n < i; ++n) xs.push_back(nc);
  xs.push_back(groupIfCompound(p));
  if (tail) xs.push_back(std::move(*tail));
  return PGroup{std::nullopt, simplify_(PConcat{std::move(xs)})};
}

}  // namespace

Pattern starTrans_(const Pattern& node) {
  switch (node.ctor()) {
    case 4: return orEmpty(node.as<PQuest>()->body);
    case 5: {
      const Pattern& p = node.as<PPlus>()->body;
      if (onlyEmpty(p)) return p;
      return PGroup{std::nullopt, simplify_(PConcat{{groupIfCompound(p), PStar{false, p}}})};
    }
    case 6: {
      const PStar& s = *node.as<PStar>();
      if (!onlyEmpty(s.body)) return node;
      return s.firstPass ? orEmpty(s.body) : Pattern();
    }
    case 7: {
      const PBound& b = *node.as<PBound>();
      const std::int64_t i = b.minimum;
      const Pattern& p = b.body;
      if (i < 0) return PEmpty{};
      if (b.maximum && i > *b.maximum) return PEmpty{};
      if (b.maximum && *b.maximum == 0) return PEmpty{};
      if (i == 0) {
        if (!b.maximum) return onlyEmpty(p) ? orEmpty(p) : Pattern(PStar{true, p});
        const std::int64_t j = *b.maximum;
        if (j == 1 || onlyEmpty(p)) return orEmpty(p);
        const Pattern gp = groupIfCompound(p);
        Pattern chain = optionalChain(p, j - 2);
        return POr{{simplify_(PConcat{{gp, groupIfCompound(chain)}}), PEmpty{}}};
      }
      if (onlyEmpty(p)) return p;
      if (!b.maximum) return mandatoryCopies(p, i, Pattern(PStar{false, p}));
      if (*b.maximum == i) return mandatoryCopies(p, i, std::nullopt);
      return mandatoryCopies(p, i, optionalChain(p, *b.maximum - i - 1));
    }
    default: return node;
  }
}

Pattern starTrans(const Pattern& p) {
  return rewriteBottomUp<true>([](const Pattern& n) { return simplify_(starTrans_(n)); }, p);
}

}  // namespace Text::Regex::ZOVI::Pattern

void platform::Show<P::Pattern>::showsPrec(std::string& o, int p, const P::Pattern& v) { P::showData(o, p, v); }
