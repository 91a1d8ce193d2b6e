// Text/Regex/ZOVI/CorePattern.hpp — the core pattern: the form of a regular
// expression between the parsed tree (Text/Regex/ZOVI/Pattern.hpp) and the
// tagged NFA, and `patternToQ`, which builds it and numbers the tags.
//
// Guide
//   - `Q`: one node; beside its shape `unQ` (a `P`) it carries what the NFA
//     construction needs of its subtree: the ways it matches the empty
//     string (`nullQ`, a `NullView`), the range of characters it consumes
//     (`takes`, an absent greatest meaning unbounded), the group-flag tags
//     it resets and sets, the tags at its two boundaries, and the kind of
//     continuation it prefers (`wants`).
//   - `P`: the shape, seven constructors (`Empty`, `Or`, `Seq`, `Star`,
//     `Test`, `OneChar`, `NonEmpty`), built from their payloads
//     (`P p = Seq{q1, q2};`), looked into with `as<Seq>()`.
//   - `HandleTag` (`NoTag()`, `Advice(t)`, `Apply(t)`): what a parent tells a
//     child about one of its boundaries. `Wanted`, `SetTestInfo`.
//   - Null views: `cleanNullView` and the builders and combinators the
//     conversion uses; character-count ranges: `sequenceTakes`,
//     `alternativeTakes` (saturating: the least count stops at the largest
//     integer, a greatest count past it becomes unbounded).
//   - `patternToQ(options, parseResult)`: the repetition rewrite, then the
//     conversion; gives the root node, the tag table (tag -> `OP`, from 0)
//     and the group table (group 1.. -> its `GroupInfo` records, the most
//     recently created first).
//   - Text forms (`platform::show`) exactly as the internal error messages
//     print them; `childGroups` is never shown.
//
//   using namespace Text::Regex::ZOVI;
//   auto parsed = ReadRegex::parseRegex(U"(a)").right();
//   auto [q, tags, groups] = CorePattern::patternToQ(Common::defaultCompOpt, parsed);
//   // tags: [Minimize, Maximize, Ignore]; groups[1]: one GroupInfo, flag tag 2
//
// Depth. Repetition rewrites make trees far deeper than the C++ stack
// allows to recurse: `patternToQ` runs its walk on a thread of its own with
// a large stack when the tree nests deep (Pattern::nestingDepth; typical
// patterns are walked on the caller's stack), nodes are freed through a
// work list,
// and equality and printing keep their own work lists (constant stack).
//
// Thread-safety: values are immutable and shared (reference counts are
// atomic); every operation is a pure function; any thread may use them.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/Pattern.hpp>
#include <ostrel/export.hpp>
#include <platform/Node.hpp>
#include <platform/Show.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace Text::Regex::ZOVI::CorePattern {

using Common::DoPa;
using Common::GroupIndex;
using Common::GroupInfo;
using Common::OP;
using Common::Tag;
using Common::TagTask;
using Common::TagUpdate;
using Common::WhichTest;
using Data::IntMap::EnumMap2::EnumMap;
using Data::IntSet::EnumSet2::EnumSet;

/// Ordered (tag, update) pairs, performed in list order.
using UpdateList = Common::TagUpdateList;

// ---- small records ----------------------------------------------------------------

/// What a parent tells a child about one boundary.
struct HandleTag {
  enum class Kind : std::uint8_t { NoTag, Advice, Apply } kind = Kind::NoTag;
  Tag tag = 0;  // of Advice and Apply
  friend bool operator==(const HandleTag& a, const HandleTag& b) noexcept {
    return a.kind == b.kind && (a.kind == Kind::NoTag || a.tag == b.tag);
  }
};
inline constexpr HandleTag NoTag() noexcept { return {}; }
inline constexpr HandleTag Advice(Tag t) noexcept { return {HandleTag::Kind::Advice, t}; }
inline constexpr HandleTag Apply(Tag t) noexcept { return {HandleTag::Kind::Apply, t}; }
inline constexpr bool isNoTag(const HandleTag& h) noexcept { return h.kind == HandleTag::Kind::NoTag; }

enum class Wanted : std::uint8_t { WantsQNFA, WantsQT, WantsBoth, WantsEither };

/// Zero-width assertions with the pattern positions that asked for them.
struct SetTestInfo {
  EnumMap<WhichTest, EnumSet<DoPa>> getTests;
  friend bool operator==(const SetTestInfo& a, const SetTestInfo& b) { return a.getTests.un == b.getTests.un; }
};
/// The set combination: key-wise union, the left operand's positions kept.
OSTREL_API SetTestInfo combineTests(const SetTestInfo& a, const SetTestInfo& b);
/// {w -> {d}}.
OSTREL_API SetTestInfo singleTest(WhichTest w, DoPa d);

/// Ways to match the empty string, most preferred first.
using NullView = std::vector<std::pair<SetTestInfo, UpdateList>>;

/// Least and greatest number of characters; absent greatest = unbounded.
using Takes = std::pair<std::int64_t, std::optional<std::int64_t>>;

// ---- the node and its shape -----------------------------------------------------

struct Q;
struct PNode;
struct Empty;
struct Or;
struct Seq;
struct Star;
struct Test;
struct OneChar;
struct NonEmpty;

/// The shape of a node: one pointer to an immutable, shared node.
class OSTREL_API P {
 public:
  P();  // Empty
  P(Empty);
  P(Or);
  P(Seq);
  P(Star);
  P(Test);
  P(OneChar);
  P(NonEmpty);
  /// The constructor number, 0 (Empty) to 6 (NonEmpty).
  inline std::size_t ctor() const noexcept;
  template <class C>
  const C* as() const noexcept;
  const PNode* node() const noexcept { return n_.get(); }

 private:
  platform::Ref<const PNode> n_;
};

struct Q {
  NullView nullQ;
  Takes takes{0, 0};
  std::vector<Tag> preReset;
  std::vector<Tag> postSet;
  std::optional<Tag> preTag;
  std::optional<Tag> postTag;
  bool tagged = false;
  bool childGroups = false;
  Wanted wants = Wanted::WantsEither;
  P unQ;
};

struct Empty {};
struct Or {
  std::vector<Q> branches;
};
struct Seq {
  Q front;
  Q end;
};
struct Star {
  std::optional<Tag> getOrbit;
  std::vector<Tag> resetOrbits;
  bool firstNull = false;
  Q unStar;
};
struct Test {
  std::pair<WhichTest, DoPa> test;
};
struct OneChar {
  Pattern::Pattern pattern;
};
struct NonEmpty {
  Q body;
};

struct OSTREL_API PNode final : platform::Node {
  using Variant = std::variant<Empty, Or, Seq, Star, Test, OneChar, NonEmpty>;
  explicit PNode(Variant shape) : v(std::move(shape)) {}
  /// The shape built in place from its one constructor.
  template <class C>
  PNode(std::in_place_type_t<C> c, C&& x) : v(c, std::move(x)) {}
  ~PNode() override;
  const Variant v;

  // As the pattern's nodes: each thread keeps some freed nodes' memory.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

inline std::size_t P::ctor() const noexcept { return n_->v.index(); }
template <class C>
const C* P::as() const noexcept {
  return std::get_if<C>(&n_->v);
}

/// Structural equality over all ten fields (lists element by element); constant stack.
OSTREL_API bool operator==(const Q& a, const Q& b);
OSTREL_API bool operator==(const P& a, const P& b);

// ---- queries ------------------------------------------------------------------------

inline bool cannotAccept(const Takes& t) noexcept { return t.second && *t.second == 0; }
inline bool mustAccept(const Takes& t) noexcept { return t.first != 0; }
inline bool takesVary(const Takes& t) noexcept { return !t.second || *t.second != t.first; }
inline bool mayAccept(const Takes& t) noexcept { return !cannotAccept(t); }
inline bool cannotAccept(const Q& q) noexcept { return cannotAccept(q.takes); }
inline bool mustAccept(const Q& q) noexcept { return mustAccept(q.takes); }
inline bool takesVary(const Q& q) noexcept { return takesVary(q.takes); }
inline bool mayAccept(const Q& q) noexcept { return mayAccept(q.takes); }

OSTREL_API Takes sequenceTakes(const Takes& a, const Takes& b) noexcept;
OSTREL_API Takes alternativeTakes(const std::vector<Takes>& ts) noexcept;

// ---- boundary tags --------------------------------------------------------------------

inline std::optional<Tag> appliedTag(const HandleTag& h) noexcept {
  return h.kind == HandleTag::Kind::Apply ? std::optional<Tag>(h.tag) : std::nullopt;
}
inline HandleTag asAdvice(const HandleTag& h) noexcept {
  return h.kind == HandleTag::Kind::Apply ? Advice(h.tag) : h;
}
OSTREL_API UpdateList boundaryUpdates(const HandleTag& h);
/// The tag of Apply or Advice; NoTag raises "fromHandleTag" with its call site.
OSTREL_API Tag fromHandleTag(const HandleTag& h);

// ---- null views ------------------------------------------------------------------------

OSTREL_API NullView unconditionalNullView(const HandleTag& a, const HandleTag& b);
OSTREL_API NullView testNullView(std::pair<WhichTest, DoPa> t, const HandleTag& a, const HandleTag& b);
OSTREL_API NullView wrapTagsNullView(const HandleTag& a, const HandleTag& b, const NullView& nv);
OSTREL_API NullView wrapGroupNullView(const std::vector<Tag>& resets, Tag flag, const NullView& nv);
OSTREL_API NullView wrapOrbitNullView(std::optional<Tag> orbit, const std::vector<Tag>& resets, const NullView& nv);
OSTREL_API NullView sequenceNullViews(const NullView& a, const NullView& b);
/// Keeps the first pair; drops every later pair whose test kinds contain an
/// earlier kept pair's kinds, and everything after an unconditional pair.
OSTREL_API NullView cleanNullView(const NullView& nv);

// ---- the conversion ------------------------------------------------------------------

using TagTable = Data::Array::Base::Array<Tag, OP>;
using GroupTable = Data::Array::Base::Array<GroupIndex, std::vector<GroupInfo>>;
/// The parser's result: the tree, (last group index, next position).
using ParsedPattern = std::pair<Pattern::Pattern, std::pair<GroupIndex, DoPa>>;

/// The most entries the group-reset lists and the null views of one
/// conversion may hold together. Every copy of a capturing group resets the
/// flags of all copies, so a bound over a group grows these lists with the
/// square of the bound; past this many the conversion stops with an error.
inline constexpr std::int64_t kMaxUpdateEntries = std::int64_t{1} << 22;

/// The repetition rewrite, then the conversion. Reads `rightAssoc` and
/// `newSyntax` of the options only. Throws platform::Error when the
/// pattern needs more than kMaxUpdateEntries (see there).
OSTREL_API std::tuple<Q, TagTable, GroupTable> patternToQ(const Common::CompOption& options,
                                                          const ParsedPattern& parsed);

}  // namespace Text::Regex::ZOVI::CorePattern

#define OSTREL_CORE_SHOW(T)                                                                  \
  template <>                                                                                \
  struct OSTREL_API platform::Show<::Text::Regex::ZOVI::CorePattern::T> {                    \
    static void showsPrec(std::string& o, int p, const ::Text::Regex::ZOVI::CorePattern::T& v); \
  }
OSTREL_CORE_SHOW(Q);            // multi-line record form; never parenthesised
OSTREL_CORE_SHOW(P);            // parenthesised at 11 and above
OSTREL_CORE_SHOW(HandleTag);
OSTREL_CORE_SHOW(Wanted);
OSTREL_CORE_SHOW(SetTestInfo);  // precedence ignored
#undef OSTREL_CORE_SHOW
