// Layout documents: construction with precomputed measures, and the
// renderer, a stack machine whose choices are decided by a bounded look-ahead
// over the rest of the current line.
#include <platform/Doc.hpp>

#include <platform/Error.hpp>
#include <platform/Show.hpp>
#include <platform/Utf8.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform::doc {
namespace detail {

// A width that no line can hold: the document has no one-line layout.
constexpr std::int64_t kNoLine = std::numeric_limits<std::int64_t>::max() / 4;

inline std::int64_t addW(std::int64_t a, std::int64_t b) {
  return (a >= kNoLine || b >= kNoLine) ? kNoLine : std::min(a + b, kNoLine);
}

enum class Kind : std::uint8_t { Text, Beside, Above, Nest, List, Wrap };
enum class ListKind : std::uint8_t { HCat, HSep, VCat, Sep, Cat, FSep, FCat };

// Every node is non-empty (`empty` is the null document). Measures, all
// relative to the node's base column (the column its nest 0 stands for):
//   first    the column offset of its first piece;
//   flat     the width of its one-line layout (kNoLine when it has none);
//   fixed    no choice inside: the layout does not depend on the width;
//   line1    for fixed nodes: the width of the first line of the layout;
//   breaks   for fixed nodes: the layout has more than one line.
struct DocNode : platform::Node {
  Kind kind;
  bool fixed = true;
  bool breaks = false;
  std::int64_t first = 0;
  std::int64_t flat = 0;
  std::int64_t line1 = 0;
  explicit DocNode(Kind k) : kind(k) {}
};

struct TextNode final : DocNode {
  std::string s;
  TextNode(std::string str, std::int64_t w) : DocNode(Kind::Text), s(std::move(str)) {
    flat = line1 = w;
  }
};
struct PairNode final : DocNode {
  platform::Ref<const DocNode> a, b;
  bool flag;  // beside: a blank between; above: overlap allowed
  PairNode(Kind k, platform::Ref<const DocNode> x, platform::Ref<const DocNode> y, bool f)
      : DocNode(k), a(std::move(x)), b(std::move(y)), flag(f) {}
};
struct NestNode final : DocNode {
  std::int64_t k;
  platform::Ref<const DocNode> d;
  NestNode(std::int64_t n, platform::Ref<const DocNode> x) : DocNode(Kind::Nest), k(n), d(std::move(x)) {}
};
// The items are the list's own vector, its empty documents dropped.
struct ListNode final : DocNode {
  ListKind lk;
  std::vector<Doc> items;  // at least two, none empty
  ListNode(ListKind l, std::vector<Doc> xs) : DocNode(Kind::List), lk(l), items(std::move(xs)) {}
};
// `a` beside `b` beside `c`, without blanks, as one node.
struct WrapNode final : DocNode {
  platform::Ref<const DocNode> a, b, c;
  WrapNode(platform::Ref<const DocNode> x, platform::Ref<const DocNode> y, platform::Ref<const DocNode> z)
      : DocNode(Kind::Wrap), a(std::move(x)), b(std::move(y)), c(std::move(z)) {}
};

inline const PairNode& asPair(const DocNode* n) { return static_cast<const PairNode&>(*n); }
inline const NestNode& asNest(const DocNode* n) { return static_cast<const NestNode&>(*n); }
inline const ListNode& asList(const DocNode* n) { return static_cast<const ListNode&>(*n); }
inline const WrapNode& asWrap(const DocNode* n) { return static_cast<const WrapNode&>(*n); }
inline const TextNode& asText(const DocNode* n) { return static_cast<const TextNode&>(*n); }

// The measures of `a` beside `b` (gap: 0 or 1 blank), folded left to right.
struct Measure {
  std::int64_t first, flat, line1;
  bool fixed, breaks;
};
inline Measure measureOf(const DocNode& n) { return {n.first, n.flat, n.line1, n.fixed, n.breaks}; }

inline Measure besideM(const Measure& a, const DocNode& b, std::int64_t gap) {
  Measure m = a;
  m.flat = addW(addW(a.flat, gap), b.flat);
  m.fixed = a.fixed && b.fixed;
  if (m.fixed && !a.breaks) {
    m.line1 = a.line1 + gap + b.line1;
    m.breaks = b.breaks;
  }
  return m;
}
inline Measure aboveM(const Measure& a, const DocNode& b, bool overlap) {
  Measure m = a;
  // One line only when b overlaps a's (single) line.
  m.flat = (overlap && a.flat < kNoLine && b.first > a.first + a.flat)
               ? addW(b.first - a.first, b.flat)
               : kNoLine;
  m.fixed = a.fixed && b.fixed;
  if (m.fixed && !a.breaks) {
    if (overlap && b.first > a.first + a.line1) {
      m.line1 = b.first - a.first + b.line1;
      m.breaks = b.breaks;
    } else {
      m.breaks = true;
    }
  }
  return m;
}
inline void store(DocNode& n, const Measure& m) {
  n.first = m.first;
  n.flat = m.flat;
  n.line1 = m.line1;
  n.fixed = m.fixed;
  n.breaks = m.breaks;
}

}  // namespace detail

using detail::DocNode;
using detail::Kind;
using detail::ListKind;
using NodeRef = platform::Ref<const DocNode>;

Doc::Doc() noexcept = default;
Doc::Doc(const Doc& o) noexcept = default;
Doc::Doc(Doc&& o) noexcept = default;
Doc& Doc::operator=(const Doc& o) noexcept = default;
Doc& Doc::operator=(Doc&& o) noexcept = default;
Doc::~Doc() = default;
Doc::Doc(platform::Ref<const detail::DocNode> n) noexcept : node_(std::move(n)) {}

namespace {

NodeRef ref(const Doc& d) { return NodeRef(const_cast<DocNode*>(d.node())); }

Doc pair(Kind k, const Doc& a, const Doc& b, bool flag) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  auto* n = new detail::PairNode(k, ref(a), ref(b), flag);
  detail::Measure m = k == Kind::Beside ? detail::besideM(detail::measureOf(*a.node()), *b.node(), flag ? 1 : 0)
                                        : detail::aboveM(detail::measureOf(*a.node()), *b.node(), flag);
  detail::store(*n, m);
  return Doc(NodeRef(n));
}

Doc list(ListKind lk, std::vector<Doc> ds) {
  std::erase_if(ds, [](const Doc& d) { return d.isEmpty(); });
  if (ds.empty()) return Doc();
  if (ds.size() == 1) return std::move(ds[0]);
  auto* n = new detail::ListNode(lk, std::move(ds));
  const auto& xs = n->items;
  detail::Measure m = detail::measureOf(*xs[0].node());
  bool gap = lk == ListKind::HSep || lk == ListKind::Sep || lk == ListKind::FSep;
  for (std::size_t i = 1; i < xs.size(); ++i)
    m = lk == ListKind::VCat ? detail::aboveM(m, *xs[i].node(), true)
                             : detail::besideM(m, *xs[i].node(), gap ? 1 : 0);
  if (lk != ListKind::HCat && lk != ListKind::HSep && lk != ListKind::VCat) m.fixed = false;
  detail::store(*n, m);
  return Doc(NodeRef(n));
}

// `open` beside `d` beside `close`: the node `beside(beside(open, d), close)`
// would make, laid out the same, in one.
Doc wrap(const Doc& open, const Doc& d, const Doc& close) {
  if (d.isEmpty()) return pair(Kind::Beside, open, close, false);
  auto* n = new detail::WrapNode(ref(open), ref(d), ref(close));
  detail::Measure m = detail::besideM(detail::measureOf(*open.node()), *d.node(), 0);
  detail::store(*n, detail::besideM(m, *close.node(), 0));
  return Doc(NodeRef(n));
}

std::int64_t codePoints(std::string_view s) {
  std::int64_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// ---- pieces ------------------------------------------------------------------

Doc empty() { return Doc(); }
namespace {
// A piece of counted text: its width is bounded by the memory it takes.
Doc piece(std::int64_t width, std::string_view utf8) {
  return Doc(NodeRef(new detail::TextNode(std::string(utf8), width)));
}
// Given widths and nests are bounded, so that the columns that sum them
// stay far from the limits of the 64-bit type.
void checkColumns(std::int64_t n, const char* error) {
  if (n > kMaxColumns || n < -kMaxColumns) throw platform::Error(error);
}
}  // namespace

Doc sizedText(std::int64_t width, std::string_view utf8) {
  checkColumns(width, kSizedTextTooWide);
  return piece(width, utf8);
}
Doc text(std::string_view utf8) { return piece(codePoints(utf8), utf8); }
Doc text(std::u32string_view s) { return piece(static_cast<std::int64_t>(s.size()), platform::toUtf8(s)); }
Doc ptext(std::string_view utf8) { return text(utf8); }
Doc char_(char32_t c) { return text(std::u32string_view(&c, 1)); }

Doc int_(std::int64_t n) { return text(std::to_string(n)); }
Doc integer(const platform::Integer& n) { return text(n.toString()); }
Doc float_(float x) {
  std::string s;
  platform::showFloat(s, 0, x);
  return text(s);
}
Doc double_(double x) {
  std::string s;
  platform::showDouble(s, 0, x);
  return text(s);
}
Doc rational(const platform::Rational& r) {
  std::string s;
  platform::showRational(s, 0, r);
  return text(s);
}

#define PLATFORM_DOC_FIXED(fn, str)   \
  Doc fn() {                          \
    static const Doc d = text(str);   \
    return d;                         \
  }
PLATFORM_DOC_FIXED(semi, ";")
PLATFORM_DOC_FIXED(comma, ",")
PLATFORM_DOC_FIXED(colon, ":")
PLATFORM_DOC_FIXED(space, " ")
PLATFORM_DOC_FIXED(equals, "=")
PLATFORM_DOC_FIXED(lparen, "(")
PLATFORM_DOC_FIXED(rparen, ")")
PLATFORM_DOC_FIXED(lbrack, "[")
PLATFORM_DOC_FIXED(rbrack, "]")
PLATFORM_DOC_FIXED(lbrace, "{")
PLATFORM_DOC_FIXED(rbrace, "}")
#undef PLATFORM_DOC_FIXED

// ---- composition -----------------------------------------------------------

Doc beside(const Doc& a, const Doc& b) { return pair(Kind::Beside, a, b, false); }
Doc besideSpace(const Doc& a, const Doc& b) { return pair(Kind::Beside, a, b, true); }
Doc above(const Doc& a, const Doc& b) { return pair(Kind::Above, a, b, true); }
Doc aboveNoOverlap(const Doc& a, const Doc& b) { return pair(Kind::Above, a, b, false); }

Doc nest(std::int64_t k, const Doc& d) {
  checkColumns(k, kNestTooWide);
  if (d.isEmpty() || k == 0) return d;
  auto* n = new detail::NestNode(k, ref(d));
  detail::Measure m = detail::measureOf(*d.node());
  m.first += k;
  detail::store(*n, m);
  return Doc(NodeRef(n));
}
Doc hang(const Doc& d1, std::int64_t k, const Doc& d2) { return sep({d1, nest(k, d2)}); }

Doc hcat(std::vector<Doc> ds) { return list(ListKind::HCat, std::move(ds)); }
Doc hsep(std::vector<Doc> ds) { return list(ListKind::HSep, std::move(ds)); }
Doc vcat(std::vector<Doc> ds) { return list(ListKind::VCat, std::move(ds)); }
Doc sep(std::vector<Doc> ds) { return list(ListKind::Sep, std::move(ds)); }
Doc cat(std::vector<Doc> ds) { return list(ListKind::Cat, std::move(ds)); }
Doc fsep(std::vector<Doc> ds) { return list(ListKind::FSep, std::move(ds)); }
Doc fcat(std::vector<Doc> ds) { return list(ListKind::FCat, std::move(ds)); }

std::vector<Doc> punctuate(const Doc& p, std::vector<Doc> ds) {
  for (std::size_t i = 0; i + 1 < ds.size(); ++i) ds[i] = beside(ds[i], p);
  return ds;
}

Doc parens(const Doc& d) {
  static const Doc open = lparen(), close = rparen();
  return wrap(open, d, close);
}
Doc brackets(const Doc& d) {
  static const Doc open = lbrack(), close = rbrack();
  return wrap(open, d, close);
}
Doc braces(const Doc& d) {
  static const Doc open = lbrace(), close = rbrace();
  return wrap(open, d, close);
}
Doc quotes(const Doc& d) {
  static const Doc q = char_(U'\'');
  return wrap(q, d, q);
}
Doc doubleQuotes(const Doc& d) {
  static const Doc q = char_(U'"');
  return wrap(q, d, q);
}

// ---- rendering -------------------------------------------------------------
//
// The machine keeps a stack of commands, each a node to lay out or the
// second half of a join still to come. `col` is the logical column (it may be
// negative under negative nests: pieces are then written from column 0 on),
// `ind` the logical column of the current line's first piece.
//
// A choice (a `sep` or `cat` of two or more items, or the join of an item to
// a fill's line) is decided by a scan: the one-line form is laid out,
// followed by the rest of the stack, until the line ends; it fits when some
// resolution of the later choices on that line keeps it within the limits —
// each later choice prefers its one-line form and falls back to its broken
// form. The scan shares the render stack and pushes onto a persistent stack
// of its own, so that it can back up to a later choice in O(1). One-line
// forms and choice-free nodes are measured in O(1) from their precomputed
// widths.

namespace {

enum class Op : std::uint8_t {
  Node,        // lay out `node` at `base`
  BesideR,     // the right operand of a beside (flag: blank)
  AboveR,      // the lower operand of an above (flag: overlap)
  ListNext,    // item `idx` of a list laid out as `lk`
  FillNext,    // after item idx-1 of a fill that started on line `aux`
  FillAbove,   // the rest of a fill from item `idx`, below what is there
  FillStart,   // item `idx` of a fill, then its rest
};

struct Cmd {
  Op op;
  bool flat;  // one-line mode: every choice takes its one-line form
  bool flag;
  ListKind lk;
  std::uint32_t idx;
  const DocNode* node;
  std::int64_t base;
  std::int64_t aux;
};

Cmd nodeCmd(const DocNode* n, std::int64_t base, bool flat) {
  return Cmd{Op::Node, flat, false, ListKind::HCat, 0, n, base, 0};
}

bool isChoice(const DocNode* n) {
  if (n->kind != Kind::List) return false;
  auto lk = detail::asList(n).lk;
  return lk == ListKind::Sep || lk == ListKind::Cat || lk == ListKind::FSep || lk == ListKind::FCat;
}
bool gapOf(ListKind lk) { return lk == ListKind::HSep || lk == ListKind::Sep || lk == ListKind::FSep; }

enum class Step : std::uint8_t { Go, Fail, Done };

// The shared steps. `M` supplies: push(Cmd), put(text, width) -> bool,
// pad(n) -> bool, newline() -> Step, line (current line number), col,
// and choose(Cmd) -> bool (true: take the one-line form).
template <class M>
struct Machine {
  // Lays out the one-line form of a choice command.
  static Step takeFlat(M& m, const Cmd& c) {
    const auto& l = detail::asList(c.node);
    if (c.op == Op::FillNext) {  // join item idx to the fill's line
      const DocNode* y = l.items[c.idx].node();
      if (gapOf(l.lk) && !m.put(" ", 1)) return Step::Fail;
      m.push(Cmd{Op::FillNext, false, false, l.lk, c.idx + 1, c.node, c.base, m.line});
      m.push(nodeCmd(y, m.col - y->first, true));
      return Step::Go;
    }
    ListKind lk = gapOf(l.lk) ? ListKind::HSep : ListKind::HCat;
    m.push(Cmd{Op::ListNext, true, false, lk, 1, c.node, c.base, 0});
    m.push(nodeCmd(l.items[0].node(), c.base, true));
    return Step::Go;
  }
  // Lays out the broken form of a choice command.
  static Step takeBroken(M& m, const Cmd& c) {
    if (c.op == Op::FillNext) return fillAbove(m, c.node, c.idx, c.base);
    const auto& l = detail::asList(c.node);
    m.push(Cmd{Op::ListNext, false, false, ListKind::VCat, 1, c.node, c.base, 0});
    m.push(nodeCmd(l.items[0].node(), c.base, false));
    return Step::Go;
  }
  // `b` below what is laid out, at `base`: on the same line when it starts
  // strictly right of the current column and overlap is allowed.
  static Step below(M& m, std::int64_t start, bool overlap, bool flat) {
    if (overlap && start > m.col) return m.pad(start - m.col) ? Step::Go : Step::Fail;
    if (flat) return Step::Fail;
    return m.newline();
  }
  static Step fillAbove(M& m, const DocNode* fill, std::uint32_t idx, std::int64_t base) {
    const auto& l = detail::asList(fill);
    Step s = below(m, base + l.items[idx].node()->first, true, false);
    if (s != Step::Go) return s;
    m.push(Cmd{Op::FillStart, false, false, l.lk, idx, fill, base, 0});
    return Step::Go;
  }

  static Step step(M& m, const Cmd& c) {
    switch (c.op) {
      case Op::Node: {
        const DocNode* n = c.node;
        switch (n->kind) {
          case Kind::Text: {
            const auto& t = detail::asText(n);
            return m.text(t.s, t.flat, c.base) ? Step::Go : Step::Fail;
          }
          case Kind::Nest:
            m.push(nodeCmd(detail::asNest(n).d.get(), c.base + detail::asNest(n).k, c.flat));
            return Step::Go;
          case Kind::Wrap: {
            const auto& w = detail::asWrap(n);
            m.push(Cmd{Op::BesideR, c.flat, false, ListKind::HCat, 0, w.c.get(), c.base, 0});
            m.push(Cmd{Op::BesideR, c.flat, false, ListKind::HCat, 0, w.b.get(), c.base, 0});
            m.push(nodeCmd(w.a.get(), c.base, c.flat));
            return Step::Go;
          }
          case Kind::Beside:
          case Kind::Above: {
            const auto& p = detail::asPair(n);
            m.push(Cmd{n->kind == Kind::Beside ? Op::BesideR : Op::AboveR, c.flat, p.flag, ListKind::HCat, 0,
                       p.b.get(), c.base, 0});
            m.push(nodeCmd(p.a.get(), c.base, c.flat));
            return Step::Go;
          }
          case Kind::List: {
            const auto& l = detail::asList(n);
            if (c.flat && isChoice(n)) return takeFlat(m, Cmd{Op::Node, true, false, l.lk, 0, n, c.base, 0});
            switch (l.lk) {
              case ListKind::HCat:
              case ListKind::HSep:
              case ListKind::VCat:
                m.push(Cmd{Op::ListNext, c.flat, false, l.lk, 1, n, c.base, 0});
                m.push(nodeCmd(l.items[0].node(), c.base, c.flat));
                return Step::Go;
              case ListKind::Sep:
              case ListKind::Cat:
                return m.choose(c) ? takeFlat(m, c) : takeBroken(m, c);
              case ListKind::FSep:
              case ListKind::FCat:
                m.push(Cmd{Op::FillNext, false, false, l.lk, 1, n, c.base, m.line});
                m.push(nodeCmd(l.items[0].node(), c.base, false));
                return Step::Go;
            }
            return Step::Go;
          }
        }
        return Step::Go;
      }
      case Op::BesideR:
        if (c.flag && !m.put(" ", 1)) return Step::Fail;
        m.push(nodeCmd(c.node, m.col - c.node->first, c.flat));
        return Step::Go;
      case Op::AboveR: {
        Step s = below(m, c.base + c.node->first, c.flag, c.flat);
        if (s != Step::Go) return s;
        m.push(nodeCmd(c.node, c.base, c.flat));
        return Step::Go;
      }
      case Op::ListNext: {
        const auto& l = detail::asList(c.node);
        if (c.idx + 1 < l.items.size()) {
          Cmd next = c;
          ++next.idx;
          m.push(next);
        }
        const DocNode* y = l.items[c.idx].node();
        if (c.lk == ListKind::VCat)
          m.push(Cmd{Op::AboveR, c.flat, true, ListKind::HCat, 0, y, c.base, 0});
        else
          m.push(Cmd{Op::BesideR, c.flat, c.lk == ListKind::HSep, ListKind::HCat, 0, y, c.base, 0});
        return Step::Go;
      }
      case Op::FillNext: {
        const auto& l = detail::asList(c.node);
        if (c.idx >= l.items.size()) return Step::Go;
        if (m.line != c.aux) return fillAbove(m, c.node, c.idx, c.base);  // the item broke
        return m.choose(c) ? takeFlat(m, c) : takeBroken(m, c);
      }
      case Op::FillAbove:
        return fillAbove(m, c.node, c.idx, c.base);
      case Op::FillStart: {
        const auto& l = detail::asList(c.node);
        m.push(Cmd{Op::FillNext, false, false, l.lk, c.idx + 1, c.node, c.base, m.line});
        m.push(nodeCmd(l.items[c.idx].node(), c.base, false));
        return Step::Go;
      }
    }
    return Step::Go;
  }
};

struct Limits {
  std::int64_t width, ribbon;
};

// The look-ahead of one decision.
class Scan {
 public:
  Scan(const std::vector<Cmd>& below, Limits lim) : real_(below), lim_(lim) {}

  // Whether the one-line form of `c` fits, from column `col` on a line whose
  // first piece stands at `ind`.
  bool fits(const Cmd& c, std::int64_t col, std::int64_t ind, std::int64_t line) {
    frames_.clear();
    backs_.clear();
    col_ = col;
    this->col = col;
    ind_ = ind;
    this->line = line;
    top_ = -1;
    depth_ = real_.size();
    Step s = Machine<Scan>::takeFlat(*this, c);
    for (;;) {
      while (s == Step::Go) {
        Cmd next;
        if (!pop(next)) {
          endCol = std::min(endCol, col_);
          s = Step::Done;
          break;
        }
        s = stepFast(next);
      }
      if (s == Step::Done) return true;
      if (backs_.empty()) return false;
      Back b = backs_.back();
      backs_.pop_back();
      this->col = col_ = b.col;
      top_ = b.top;
      depth_ = b.depth;
      s = Machine<Scan>::takeBroken(*this, b.c);
    }
  }

  // The least column at which a look-ahead reached the end of the document.
  std::int64_t endCol = std::numeric_limits<std::int64_t>::max();

  // Machine interface.
  std::int64_t line = 0;
  std::int64_t col = 0;
  void push(const Cmd& c) {
    frames_.push_back(Frame{c, top_});
    top_ = static_cast<std::int64_t>(frames_.size()) - 1;
  }
  bool put(std::string_view, std::int64_t w) { return advance(w); }
  bool text(std::string_view, std::int64_t w, std::int64_t) { return advance(w); }
  bool pad(std::int64_t n) { return advance(n); }
  Step newline() { return Step::Done; }  // the line ends here and fits
  bool choose(const Cmd& c) {
    backs_.push_back(Back{c, col_, top_, depth_});
    return true;
  }

 private:
  struct Frame {
    Cmd c;
    std::int64_t next;
  };
  struct Back {
    Cmd c;
    std::int64_t col;
    std::int64_t top;
    std::size_t depth;
  };

  bool advance(std::int64_t w) {
    col_ = detail::addW(col_, w);
    col = col_;
    return col_ <= lim_.width && col_ - ind_ <= lim_.ribbon;
  }
  bool pop(Cmd& c) {
    if (top_ >= 0) {
      c = frames_[static_cast<std::size_t>(top_)].c;
      top_ = frames_[static_cast<std::size_t>(top_)].next;
      return true;
    }
    if (depth_ == 0) return false;
    c = real_[--depth_];
    return true;
  }
  // Whole nodes whose first line is known are measured at once.
  Step stepFast(const Cmd& c) {
    if (c.op == Op::Node) {
      const DocNode* n = c.node;
      if (c.flat) return (n->flat < detail::kNoLine && advance(n->flat)) ? Step::Go : Step::Fail;
      if (n->fixed) {
        if (!advance(n->line1)) return Step::Fail;
        return n->breaks ? Step::Done : Step::Go;
      }
      if (isChoice(n) && (detail::asList(n).lk == ListKind::Sep || detail::asList(n).lk == ListKind::Cat)) {
        // The one-line form in one step; the broken form stays to back up to.
        if (n->flat >= detail::kNoLine || col_ + n->flat > lim_.width || col_ + n->flat - ind_ > lim_.ribbon)
          return Machine<Scan>::takeBroken(*this, c);
        backs_.push_back(Back{c, col_, top_, depth_});
        advance(n->flat);
        return Step::Go;
      }
    }
    return Machine<Scan>::step(*this, c);
  }

  const std::vector<Cmd>& real_;
  Limits lim_;
  std::vector<Frame> frames_;
  std::vector<Back> backs_;
  std::int64_t col_ = 0, ind_ = 0, top_ = -1;
  std::size_t depth_ = 0;
};

class Render {
 public:
  Render(std::string& out, Limits lim) : out_(out), scan_(stack_, lim) {}

  void run(const DocNode* root) {
    stack_.push_back(nodeCmd(root, 0, false));
    while (!stack_.empty()) {
      Cmd c = stack_.back();
      stack_.pop_back();
      Machine<Render>::step(*this, c);
    }
  }

  // The least column at which the layout, or a look-ahead, reached the end.
  std::int64_t endCol() const { return std::min(col, scan_.endCol); }

  std::int64_t line = 0;
  std::int64_t col = 0;
  void push(const Cmd& c) { stack_.push_back(c); }
  bool put(std::string_view s, std::int64_t w) {
    out_ += s;
    col += w;
    return true;
  }
  bool text(std::string_view s, std::int64_t w, std::int64_t base) {
    if (atStart_) {
      atStart_ = false;
      col = ind_ = base;
      if (base > 0) out_.append(static_cast<std::size_t>(base), ' ');
    }
    return put(s, w);
  }
  bool pad(std::int64_t n) {
    out_.append(static_cast<std::size_t>(n), ' ');
    col += n;
    return true;
  }
  Step newline() {
    out_ += '\n';
    ++line;
    atStart_ = true;
    return Step::Go;
  }
  bool choose(const Cmd& c) {
    // A choice at the start of a line: its first piece fixes the indentation.
    std::int64_t ind = atStart_ ? c.base + c.node->first : ind_;
    std::int64_t from = atStart_ ? ind : col;
    if (c.op == Op::Node && c.node->flat >= detail::kNoLine) return false;
    if (c.op == Op::FillNext && detail::asList(c.node).items[c.idx].node()->flat >= detail::kNoLine) return false;
    return scan_.fits(c, from, ind, line);
  }

 private:
  std::string& out_;
  std::vector<Cmd> stack_;
  Scan scan_;
  bool atStart_ = true;
  std::int64_t ind_ = 0;
};

// Line length / ribbons, rounded; a quotient beyond the 64-bit range (a
// huge line length, a tiny ribbon count) is a ribbon no line reaches.
std::int64_t ribbonOf(Style style) {
  if (!(style.ribbonsPerLine > 0)) return style.lineLength;
  const double r = std::round(static_cast<double>(style.lineLength) / style.ribbonsPerLine);
  if (r >= 0x1p62) return std::numeric_limits<std::int64_t>::max() / 2;
  if (r <= -0x1p62) return std::numeric_limits<std::int64_t>::min() / 2;
  return static_cast<std::int64_t>(r);
}

}  // namespace

void renderTo(std::string& out, const Doc& d, Style style) {
  if (d.isEmpty()) return;
  Render r(out, Limits{style.lineLength, ribbonOf(style)});
  r.run(d.node());
}

void renderVcatTo(std::string& out, const std::function<bool(Doc&)>& next, Style style) {
  // Each item is laid out on its own: a choice looks no further than its
  // line, and an item that starts on a new line ends the line before it. An
  // item that could continue the last line of those before (it starts right
  // of where they, or a look-ahead through them, end) is laid out again with
  // them as one `vcat`.
  Limits lim{style.lineLength, ribbonOf(style)};
  std::vector<Doc> group;  // the items since the last line break between items
  std::size_t groupStart = out.size();
  std::int64_t endCol = 0;
  Doc d;
  while (next(d)) {
    if (d.isEmpty()) continue;
    if (!group.empty() && d.node()->first > endCol) {
      group.push_back(std::move(d));
      out.resize(groupStart);
      Doc all = vcat(group);
      Render r(out, lim);
      r.run(all.node());
      endCol = r.endCol();
      continue;
    }
    if (!group.empty()) {
      out += '\n';
      group.clear();
      groupStart = out.size();
    }
    Render r(out, lim);
    r.run(d.node());
    endCol = r.endCol();
    group.push_back(std::move(d));
  }
}

std::string render(const Doc& d, Style style) {
  std::string out;
  renderTo(out, d, style);
  return out;
}

}  // namespace platform::doc
