// Text/Regex/ZOVI/Pattern.hpp — the parsed form of a POSIX extended regular
// expression, and the rewrites that give it its meaning for the compiler.
//
// Guide
//   - `Pattern`: the tree, seventeen constructors numbered 0 to 16 (`ctor()`):
//     PEmpty, PGroup, POr, PConcat, PQuest, PPlus, PStar, PBound, PCarat,
//     PDollar, PDot, PAny, PAnyNot, PEscape, PChar, PNonCapture, PNonEmpty.
//     Build a node from its payload (`Pattern p = PChar{DoPa{1}, U'a'};`),
//     look inside with `as<PChar>()` (null for another constructor).
//   - `PatternSet`: a bracket expression's four optional sets (listed
//     characters, class names, collating-element names, equivalence-class
//     names); an absent field and an empty set are different values.
//   - Equality (`==`), printing as data (`platform::show`: record form for
//     the position-carrying constructors), the set's text form, and
//     `showPattern` (the tree back as pattern text).
//   - `decodeCharacterClass`, `decodePatternSet`: the characters of a class
//     name (ASCII only) and of a whole bracket.
//   - `dfsPattern` (bottom-up rewrite), `simplify_`, `starTrans_` (the
//     repetition rewrite of one node) and `starTrans` (of a whole tree): the
//     result holds no PQuest, PPlus or PBound outside PNonCapture/PNonEmpty,
//     and a repeated body is shared, not copied.
//
//   using namespace Text::Regex::ZOVI::Pattern;
//   Pattern a = PChar{DoPa{1}, U'a'};
//   Pattern b = PBound{1, 3, a};
//   showPattern(b);                 // "a{1,3}"
//   platform::show(starTrans(b));
//   // "PGroup Nothing (PConcat [PChar {getDoPa = #1, getPatternChar = 'a'},POr [..."
//
// Depth. A bounded repetition rewrites into a chain whose depth grows with
// the bound, so trees may be far deeper than the C++ stack allows to recurse.
// Every walk here (building, `dfsPattern`, equality, printing, freeing) keeps
// its own work list and runs in constant stack; code that walks a tree
// should do the same (or look at the cached `rewrittenSize` first).
//
// Sizes. `rewrittenSize(p)` is an upper bound of the size of the tree that
// `starTrans` makes of p, counted with every shared subtree at each of its
// occurrences and a bracket by the characters and names it lists: the cost
// the compiler will pay. It is cached in every node, so reading it is O(1);
// `starTrans(p)` never has a larger size than p. The parser refuses patterns
// whose size passes its limit (Text/Regex/ZOVI/ReadRegex.hpp).
//
// Thread-safety: values are immutable and shared (reference-counted
// atomically); every operation is a pure function; any thread may use them.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <ostrel/export.hpp>
#include <platform/Node.hpp>
#include <platform/Set.hpp>
#include <platform/Show.hpp>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Text::Regex::ZOVI::Pattern {

using Common::DoPa;
using Common::GroupIndex;

// ---- the bracket set ------------------------------------------------------------

/// The name written between "[:" and ":]".
struct PatternSetCharacterClass {
  std::u32string unSCC;
  friend bool operator==(const PatternSetCharacterClass&, const PatternSetCharacterClass&) = default;
  friend std::strong_ordering operator<=>(const PatternSetCharacterClass&, const PatternSetCharacterClass&) = default;
};
/// The name written between "[." and ".]".
struct PatternSetCollatingElement {
  std::u32string unSCE;
  friend bool operator==(const PatternSetCollatingElement&, const PatternSetCollatingElement&) = default;
  friend std::strong_ordering operator<=>(const PatternSetCollatingElement&, const PatternSetCollatingElement&) = default;
};
/// The name written between "[=" and "=]".
struct PatternSetEquivalenceClass {
  std::u32string unSEC;
  friend bool operator==(const PatternSetEquivalenceClass&, const PatternSetEquivalenceClass&) = default;
  friend std::strong_ordering operator<=>(const PatternSetEquivalenceClass&, const PatternSetEquivalenceClass&) = default;
};
inline const std::u32string& unSCC(const PatternSetCharacterClass& c) noexcept { return c.unSCC; }
inline const std::u32string& unSCE(const PatternSetCollatingElement& c) noexcept { return c.unSCE; }
inline const std::u32string& unSEC(const PatternSetEquivalenceClass& c) noexcept { return c.unSEC; }

/// The contents of one bracket expression: four optional ordered sets.
struct PatternSet {
  std::optional<platform::Set<char32_t>> chars;
  std::optional<platform::Set<PatternSetCharacterClass>> classes;
  std::optional<platform::Set<PatternSetCollatingElement>> collatingElements;
  std::optional<platform::Set<PatternSetEquivalenceClass>> equivalenceClasses;
  friend bool operator==(const PatternSet&, const PatternSet&) = default;
};

// ---- the tree -------------------------------------------------------------------

struct PatternNode;
struct PEmpty;
struct PGroup;
struct POr;
struct PConcat;
struct PQuest;
struct PPlus;
struct PStar;
struct PBound;
struct PCarat;
struct PDollar;
struct PDot;
struct PAny;
struct PAnyNot;
struct PEscape;
struct PChar;
struct PNonCapture;
struct PNonEmpty;

/// A pattern tree: one pointer to an immutable, shared node. The default
/// value is PEmpty.
class OSTREL_API Pattern {
 public:
  Pattern() noexcept;
  Pattern(PEmpty);
  Pattern(PGroup);
  Pattern(POr);
  Pattern(PConcat);
  Pattern(PQuest);
  Pattern(PPlus);
  Pattern(PStar);
  Pattern(PBound);
  Pattern(PCarat);
  Pattern(PDollar);
  Pattern(PDot);
  Pattern(PAny);
  Pattern(PAnyNot);
  Pattern(PEscape);
  Pattern(PChar);
  Pattern(PNonCapture);
  Pattern(PNonEmpty);

  /// The constructor number, 0 (PEmpty) to 16 (PNonEmpty).
  inline std::size_t ctor() const noexcept;
  /// The payload when the node was built with C, else null.
  template <class C>
  const C* as() const noexcept;
  /// The node itself: equal addresses are equal trees.
  const PatternNode* node() const noexcept { return n_.get(); }

 private:
  platform::Ref<const PatternNode> n_;
};

struct PEmpty {};
struct PGroup {
  std::optional<GroupIndex> group;  // absent: groups without capturing
  Pattern body;
};
struct POr {
  std::vector<Pattern> alternatives;
};
struct PConcat {
  std::vector<Pattern> items;
};
struct PQuest {
  Pattern body;
};
struct PPlus {
  Pattern body;
};
struct PStar {
  bool firstPass;  // True: a body matching only "" keeps one optional pass
  Pattern body;
};
struct PBound {
  std::int64_t minimum;
  std::optional<std::int64_t> maximum;
  Pattern body;
};
struct PCarat {
  DoPa getDoPa;
};
struct PDollar {
  DoPa getDoPa;
};
struct PDot {
  DoPa getDoPa;
};
struct PAny {
  DoPa getDoPa;
  PatternSet getPatternSet;
};
struct PAnyNot {
  DoPa getDoPa;
  PatternSet getPatternSet;
};
struct PEscape {
  DoPa getDoPa;
  char32_t getPatternChar;
};
struct PChar {
  DoPa getDoPa;
  char32_t getPatternChar;
};
struct PNonCapture {
  Pattern body;
};
struct PNonEmpty {
  Pattern body;
};

struct OSTREL_API PatternNode final : platform::Node {
  using Variant = std::variant<PEmpty, PGroup, POr, PConcat, PQuest, PPlus, PStar, PBound, PCarat, PDollar, PDot,
                               PAny, PAnyNot, PEscape, PChar, PNonCapture, PNonEmpty>;
  PatternNode(Variant shape, std::int64_t sz, bool empty, bool isSettled = false)
      : v(std::move(shape)), size(sz), depth(depthOf(v)), onlyEmpty(empty), settled(isSettled) {}
  /// The node built in place from its one constructor.
  template <class C, class X>
  PatternNode(std::in_place_type_t<C> c, X&& x, std::int64_t sz, bool empty, bool isSettled = false)
      : v(c, std::forward<X>(x)), size(sz), depth(depthOf(v)), onlyEmpty(empty), settled(isSettled) {}
  ~PatternNode() override;
  const Variant v;
  const std::int64_t size;   // rewrittenSize, saturated at the largest int64
  const std::int64_t depth;  // nestingDepth, saturated at the largest int64
  const bool onlyEmpty;      // can match nothing but the empty string (anchors count as empty)
  const bool settled;        // starTrans gives this tree back as it is (the same node)

  // Nodes are made and freed by the hundred while a pattern compiles: each
  // thread keeps some freed nodes' memory for its next ones.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

 private:
  static std::int64_t depthOf(const Variant& v) noexcept;
};

inline std::size_t Pattern::ctor() const noexcept { return n_->v.index(); }
template <class C>
const C* Pattern::as() const noexcept {
  return std::get_if<C>(&n_->v);
}

/// Structural equality; a subtree both sides share is not walked. Constant stack.
OSTREL_API bool operator==(const Pattern& a, const Pattern& b);

/// The position of constructors 8 to 14; otherwise throws platform::Error
/// "No match in record selector getDoPa".
OSTREL_API DoPa getDoPa(const Pattern& p);
/// The set of PAny and PAnyNot; otherwise "... getPatternSet".
OSTREL_API const PatternSet& getPatternSet(const Pattern& p);
/// The character of PEscape and PChar; otherwise "... getPatternChar".
OSTREL_API char32_t getPatternChar(const Pattern& p);

/// The cached size bound described in the guide.
inline std::int64_t rewrittenSize(const Pattern& p) noexcept { return p.node()->size; }
/// How deep the compiler's walks nest in p, in levels of about the stack one
/// part of a sequence takes: a node without children 1, a sequence or
/// alternation of n parts n more than its deepest part (the walks take the
/// parts in pairs, one level per part), a group or repetition kBodyLevels
/// more than its body (its walks take several frames). Cached in every
/// node, so reading it is O(1).
inline constexpr std::int64_t kBodyLevels = 8;
inline std::int64_t nestingDepth(const Pattern& p) noexcept { return p.node()->depth; }
/// The size a bracket of this set counts for (at least 1).
OSTREL_API std::int64_t patternSetSize(const PatternSet& s) noexcept;

/// The tree as pattern text.
OSTREL_API std::string showPattern(const Pattern& p);

// ---- character classes and bracket sets --------------------------------------------

/// The members of a POSIX class name (alnum, alpha, blank, cntrl, digit,
/// graph, lower, print, punct, space, upper, word, xdigit), ascending; the
/// empty string for any other name.
OSTREL_API std::u32string decodeCharacterClass(const PatternSetCharacterClass& c);
/// Every character a bracket stands for (collating elements add nothing).
OSTREL_API platform::Set<char32_t> decodePatternSet(const PatternSet& s);
/// decodePatternSet's worker, on the three fields it reads.
OSTREL_API platform::Set<char32_t> decodePatternSetFields(
    const std::optional<platform::Set<char32_t>>& chars,
    const std::optional<platform::Set<PatternSetCharacterClass>>& classes,
    const std::optional<platform::Set<PatternSetEquivalenceClass>>& equivalenceClasses);

// ---- rewrites -----------------------------------------------------------------------

/// Rebuilds p bottom-up, every node from its rewritten children, then
/// applies f to it; the bodies of PNonCapture and PNonEmpty are not
/// entered. f must be a pure function: a subtree shared in p is rewritten
/// once and stays shared. Constant stack.
OSTREL_API Pattern dfsPattern(const std::function<Pattern(const Pattern&)>& f, const Pattern& p);
/// False for PEmpty only.
OSTREL_API bool notPEmpty(const Pattern& p) noexcept;
/// One node simplified: nested POr / PConcat spliced one level, PEmpty
/// dropped from sequences and after the first in alternations, one-element
/// lists unwrapped, stars and PNonCapture of PEmpty removed.
OSTREL_API Pattern simplify_(const Pattern& p);
/// The repetition rewrite of one node whose children are rewritten already.
OSTREL_API Pattern starTrans_(const Pattern& p);
/// dfsPattern with simplify_ after starTrans_ at every node.
OSTREL_API Pattern starTrans(const Pattern& p);

}  // namespace Text::Regex::ZOVI::Pattern

#define OSTREL_PATTERN_SHOW(T)                                                          \
  template <>                                                                           \
  struct OSTREL_API platform::Show<::Text::Regex::ZOVI::Pattern::T> {                     \
    static void showsPrec(std::string& o, int p, const ::Text::Regex::ZOVI::Pattern::T& v); \
  }
OSTREL_PATTERN_SHOW(Pattern);                     // as data; constant stack
OSTREL_PATTERN_SHOW(PatternSet);                  // its text form; precedence ignored
OSTREL_PATTERN_SHOW(PatternSetCharacterClass);    // [:"name":]
OSTREL_PATTERN_SHOW(PatternSetCollatingElement);  // [."name".]
OSTREL_PATTERN_SHOW(PatternSetEquivalenceClass);  // [="name"=]
#undef OSTREL_PATTERN_SHOW
