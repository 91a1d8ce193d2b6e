#include <Text/PrettyPrint/Boxes.hpp>

#include <Data/List/Split/Internals.hpp>
#include <platform/Error.hpp>
#include <platform/Unicode.hpp>
#include <platform/Utf8.hpp>

#include <algorithm>
#include <cstdio>

namespace Text::PrettyPrint::Boxes {

namespace {

std::int64_t add(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) platform::raise(kSizeOverflow);
  return r;
}

std::int64_t floorHalf(std::int64_t k) noexcept { return k >= 0 ? k / 2 : -((1 - k) / 2); }

/// The length of the front part of k elements under an alignment.
std::int64_t front(Alignment a, std::int64_t k) noexcept {
  switch (a) {
    case Alignment::AlignFirst:
      return 0;
    case Alignment::AlignCenter1:
      return k == INT64_MAX ? k / 2 + 1 : floorHalf(k + 1);
    case Alignment::AlignCenter2:
      return floorHalf(k);
    default:
      return k;
  }
}

/// The cut algebra of alignment, for characters in a line and for lines in
/// a box alike: content of length len aligned to n, position t of the
/// result (0 <= t < n) comes from content element `sourceIndex` or, when
/// that is -1, from the filler. Both are cut at their own front part and
/// the two cut points are laid on each other.
std::int64_t sourceIndex(Alignment a, std::int64_t len, std::int64_t n, std::int64_t t) noexcept {
  const std::int64_t fl = front(a, len), fn = front(a, n);
  if (t < fn) {
    const std::int64_t k = fl - (fn - t);
    return k >= 0 ? k : -1;
  }
  const std::int64_t q = t - fn;
  return q < len - fl ? fl + q : -1;
}

/// Appends s aligned to n characters with spaces.
void alignChars(std::u32string& out, Alignment a, std::u32string_view s, std::int64_t n) {
  const auto len = static_cast<std::int64_t>(s.size());
  for (std::int64_t t = 0; t < n; ++t) {
    const std::int64_t k = sourceIndex(a, len, n, t);
    out.push_back(k < 0 ? U' ' : s[static_cast<std::size_t>(k)]);
  }
}

void spaces(std::u32string& out, std::int64_t n) {
  if (n > 0) out.append(static_cast<std::size_t>(n), U' ');
}

/// Appends line i (0 <= i < r) of content ct rendered at r rows and c columns.
/// Boxes nest to any depth: the walk keeps its pending rows and sub-boxes
/// on a list of its own rather than on the call stack.
void appendLineOf(std::u32string& out, std::int64_t r, std::int64_t c, const detail::ContentNode& start,
                  std::int64_t i) {
  // A row whose boxes are being laid side by side, or a sub-box whose line
  // (written from `start` on) is still to be aligned within c.
  struct Pending {
    const Row* row;  // null for a sub-box
    std::size_t next;
    std::size_t start;
    std::int64_t r, c, i;
    Alignment horizontal;
  };
  std::vector<Pending> pending;
  const detail::ContentNode* node = &start;
  for (;;) {
    switch (node->v.index()) {
      case 0:  // Blank
        spaces(out, c);
        break;
      case 1:  // Text
        if (i == 0)
          alignChars(out, Alignment::AlignFirst, std::get<Text_>(node->v).text, c);
        else
          spaces(out, c);
        break;
      case 2:  // Row: every box at the row's height, side by side, then fitted to c
        pending.push_back({&std::get<Row>(node->v), 0, out.size(), r, c, i, Alignment::AlignFirst});
        break;
      case 3: {  // Col: every box at the column's width, one after the other
        const auto& boxes = std::get<Col>(node->v).boxes;
        const auto& ends = node->colEnds;
        const auto k = static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), i) - ends.begin());
        if (k == boxes.size()) {
          spaces(out, c);
          break;
        }
        const std::int64_t first = k == 0 ? 0 : ends[k - 1];
        r = boxes[k].rows;
        i -= first;
        node = &boxes[k].content.node();
        continue;
      }
      default: {  // SubBox: the box at its own size, aligned within r by c
        const SubBox& s = std::get<SubBox>(node->v);
        const Box& b = s.box;
        const std::int64_t lines = b.rows > 0 ? b.rows : 0;
        const std::int64_t j = sourceIndex(s.vertical, lines, r, i);
        if (j < 0) {
          spaces(out, c);
          break;
        }
        // A box as wide as this one is its own alignment: no line to redo.
        if (b.cols != c) pending.push_back({nullptr, 0, out.size(), r, c, i, s.horizontal});
        r = b.rows;
        c = b.cols;
        i = j;
        node = &b.content.node();
        continue;
      }
    }
    // The current box is written: finish what waited for it, up to the next
    // box of a row.
    for (;;) {
      if (pending.empty()) return;
      Pending& p = pending.back();
      if (p.row && p.next < p.row->boxes.size()) {
        const Box& b = p.row->boxes[p.next++];
        r = p.r;
        c = b.cols;
        i = p.i;
        node = &b.content.node();
        break;
      }
      if (p.row) {
        const auto got = static_cast<std::int64_t>(out.size() - p.start);
        const std::int64_t want = p.c > 0 ? p.c : 0;
        if (got > want)
          out.resize(p.start + static_cast<std::size_t>(want));
        else
          spaces(out, want - got);
      } else {
        const std::u32string inner = out.substr(p.start);
        out.resize(p.start);
        alignChars(out, p.horizontal, inner, p.c);
      }
      pending.pop_back();
    }
  }
}

void appendLine(std::u32string& out, std::int64_t r, std::int64_t c, const Content& ct, std::int64_t i) {
  appendLineOf(out, r, c, ct.node(), i);
}

/// Calls emit(line) for lines from, ..., from + count - 1 of content ct
/// rendered at r rows and c columns, in order. Columns, and sub-boxes as
/// wide as their place, hand whole runs of lines to their boxes, so a tall
/// stack of boxes is rendered in time linear in its lines however deeply it
/// nests; the other contents render line by line.
template <class Emit>
void forLines(std::int64_t r, std::int64_t c, const Content& ct, std::int64_t from, std::int64_t count, Emit&& emit) {
  struct Run {
    const detail::ContentNode* node;  // null: blank lines
    std::int64_t r, c, from, count;
  };
  std::vector<Run> todo{{&ct.node(), r, c, from, count}};
  std::u32string line;
  while (!todo.empty()) {
    const Run run = todo.back();
    todo.pop_back();
    if (run.count <= 0) continue;
    if (!run.node) {
      line.clear();
      spaces(line, run.c);
      for (std::int64_t k = 0; k < run.count; ++k) emit(line);
      continue;
    }
    const auto& v = run.node->v;
    const std::int64_t end = run.from + run.count;
    if (const Col* col = std::get_if<Col>(&v)) {
      // The boxes meeting the run, then blank lines past the last; pushed
      // last first.
      const auto& ends = run.node->colEnds;
      const std::int64_t filled = ends.empty() ? 0 : ends.back();
      if (end > filled) todo.push_back({nullptr, 0, run.c, 0, end - std::max(run.from, filled)});
      std::size_t k = static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), run.from) - ends.begin());
      std::size_t last = k;
      while (last < ends.size() && (last == 0 ? 0 : ends[last - 1]) < end) ++last;
      for (std::size_t q = last; q-- > k;) {
        const std::int64_t first = q == 0 ? 0 : ends[q - 1];
        const std::int64_t lo = std::max(run.from, first), hi = std::min(end, ends[q]);
        const Box& b = col->boxes[q];
        todo.push_back({&b.content.node(), b.rows, run.c, lo - first, hi - lo});
      }
      continue;
    }
    if (const SubBox* sub = std::get_if<SubBox>(&v); sub && sub->box.cols == run.c) {
      // Line i is line i + d of the box where that exists, else blank.
      const Box& b = sub->box;
      const std::int64_t lines = b.rows > 0 ? b.rows : 0;
      const std::int64_t d = front(sub->vertical, lines) - front(sub->vertical, run.r);
      const std::int64_t lo = std::clamp(-d, run.from, end), hi = std::clamp(lines - d, lo, end);
      todo.push_back({nullptr, 0, run.c, 0, end - hi});
      todo.push_back({&b.content.node(), b.rows, b.cols, lo + d, hi - lo});
      todo.push_back({nullptr, 0, run.c, 0, lo - run.from});
      continue;
    }
    for (std::int64_t i = run.from; i < end; ++i) {
      line.clear();
      appendLineOf(line, run.r, run.c, *run.node, i);
      emit(line);
    }
  }
}

Box glue(bool horizontal, Alignment a, const std::vector<Box>& bs) {
  std::int64_t sum = 0, most = 0;
  for (const Box& b : bs) {
    sum = add(sum, horizontal ? b.cols : b.rows);
    const std::int64_t other = horizontal ? b.rows : b.cols;
    if (other > most) most = other;
  }
  std::vector<Box> placed;
  placed.reserve(bs.size());
  for (const Box& b : bs) placed.push_back(horizontal ? alignVert(a, most, b) : alignHoriz(a, most, b));
  if (horizontal) return Box(most, sum, Row{std::move(placed)});
  return Box(sum, most, Col{std::move(placed)});
}

std::vector<Box> between(const std::vector<Box>& bs, const Box& sep) {
  std::vector<Box> out;
  out.reserve(bs.size() * 2);
  for (std::size_t i = 0; i < bs.size(); ++i) {
    if (i > 0) out.push_back(sep);
    out.push_back(bs[i]);
  }
  return out;
}

Box paraBox(Alignment a, std::int64_t rows, const std::vector<std::u32string>& lines) {
  std::vector<Box> texts;
  texts.reserve(lines.size());
  for (const auto& l : lines) texts.push_back(text(l));
  const Box v = vcat(a, texts);
  return Box(rows, v.cols, SubBox{Alignment::AlignFirst, Alignment::AlignFirst, v});
}

}  // namespace

// ---- content -----------------------------------------------------------------------------

namespace detail {
struct ContentAccess {
  static std::shared_ptr<const ContentNode>& node(Content& c) noexcept { return c.node_; }
};
}  // namespace detail

namespace {

/// Frees a node without recursing into its boxes: their contents are moved
/// to a per-thread work list first, and only the outermost release on a
/// thread drains it, so a deeply nested box is released in constant stack.
void destroyNode(const detail::ContentNode* n) noexcept {
  thread_local std::vector<std::shared_ptr<const detail::ContentNode>> pending;
  thread_local bool draining = false;
  auto* node = const_cast<detail::ContentNode*>(n);  // made non-const by makeNode
  auto keep = [](Box& b) {
    auto& p = detail::ContentAccess::node(b.content);
    if (p) pending.push_back(std::move(p));
  };
  if (auto* r = std::get_if<Row>(&node->v))
    for (Box& b : r->boxes) keep(b);
  else if (auto* c = std::get_if<Col>(&node->v))
    for (Box& b : c->boxes) keep(b);
  else if (auto* s = std::get_if<SubBox>(&node->v))
    keep(s->box);
  delete node;
  if (draining) return;
  draining = true;
  while (!pending.empty()) {
    std::shared_ptr<const detail::ContentNode> p = std::move(pending.back());
    pending.pop_back();
    p.reset();
  }
  draining = false;
}

std::shared_ptr<const detail::ContentNode> makeNode(detail::ContentNode n) {
  return std::shared_ptr<const detail::ContentNode>(new detail::ContentNode(std::move(n)), destroyNode);
}

std::shared_ptr<const detail::ContentNode> blankNode() {
  static const auto node = makeNode(detail::ContentNode{Blank{}, {}});
  return node;
}
}  // namespace

Content::Content() : node_(blankNode()) {}
Content::Content(Blank) : node_(blankNode()) {}
Content::Content(Text_ t) : node_(makeNode(detail::ContentNode{std::move(t), {}})) {}
Content::Content(Row r) : node_(makeNode(detail::ContentNode{std::move(r), {}})) {}
Content::Content(Col c) {
  std::vector<std::int64_t> ends;
  ends.reserve(c.boxes.size());
  std::int64_t at = 0;
  for (const Box& b : c.boxes) ends.push_back(at = add(at, b.rows > 0 ? b.rows : 0));
  node_ = makeNode(detail::ContentNode{std::move(c), std::move(ends)});
}
Content::Content(SubBox s)
    : node_(makeNode(detail::ContentNode{std::move(s), {}})) {}
std::size_t Content::ctor() const noexcept { return node_->v.index(); }

Box::Box(std::u32string_view s) : Box(text(s)) {}

// ---- constructors and gluing ------------------------------------------------------------------

Box nullBox() { return Box(); }
Box emptyBox(std::int64_t r, std::int64_t c) { return Box(r, c, Blank{}); }
Box char_(char32_t c) { return Box(1, 1, Text_{std::u32string(1, c)}); }
Box text(std::u32string_view s) {
  return Box(1, static_cast<std::int64_t>(s.size()), Text_{std::u32string(s)});
}

Box hcat(Alignment a, const std::vector<Box>& bs) { return glue(true, a, bs); }
Box vcat(Alignment a, const std::vector<Box>& bs) { return glue(false, a, bs); }
Box hsep(std::int64_t sep, Alignment a, const std::vector<Box>& bs) {
  return hcat(a, between(bs, emptyBox(0, sep)));
}
Box vsep(std::int64_t sep, Alignment a, const std::vector<Box>& bs) {
  return vcat(a, between(bs, emptyBox(sep, 0)));
}
Box punctuateH(Alignment a, const Box& p, const std::vector<Box>& bs) { return hcat(a, between(bs, p)); }
Box punctuateV(Alignment a, const Box& p, const std::vector<Box>& bs) { return vcat(a, between(bs, p)); }

Box beside(const Box& l, const Box& r) { return hcat(top, {l, r}); }
Box besideSpace(const Box& l, const Box& r) { return hcat(top, {l, emptyBox(0, 1), r}); }
Box above(const Box& t, const Box& b) { return vcat(left, {t, b}); }
Box aboveSpace(const Box& t, const Box& b) { return vcat(left, {t, emptyBox(1, 0), b}); }

Box align(Alignment ah, Alignment av, std::int64_t r, std::int64_t c, const Box& b) {
  return Box(r, c, SubBox{ah, av, b});
}
Box alignHoriz(Alignment a, std::int64_t c, const Box& b) { return align(a, Alignment::AlignFirst, b.rows, c, b); }
Box alignVert(Alignment a, std::int64_t r, const Box& b) { return align(Alignment::AlignFirst, a, r, b.cols, b); }
Box moveUp(std::int64_t n, const Box& b) { return align(top, top, add(b.rows, n), b.cols, b); }
Box moveDown(std::int64_t n, const Box& b) { return align(top, bottom, add(b.rows, n), b.cols, b); }
Box moveLeft(std::int64_t n, const Box& b) { return align(left, top, b.rows, add(b.cols, n), b); }
Box moveRight(std::int64_t n, const Box& b) { return align(right, top, b.rows, add(b.cols, n), b); }

// ---- paragraphs -------------------------------------------------------------------------------

std::vector<std::u32string> flow(std::int64_t n, std::u32string_view s) {
  // Greedy filling of the words (runs of non-space characters): a word joins the current line
  // while the line stays within n columns, and a line longer than n (one long word) is cut to
  // n. Lines are built in reading order in one pass over the text; the `Para` records keep
  // the newest word and line first, which gives the same text.
  std::vector<std::u32string> out;
  std::u32string line;
  bool open = false;
  auto emit = [&] {
    if (static_cast<std::int64_t>(line.size()) > n) line.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    out.push_back(std::move(line));
    line.clear();
  };
  for (std::size_t i = 0; i < s.size();) {
    while (i < s.size() && platform::isSpace(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !platform::isSpace(s[i])) ++i;
    if (i == start) break;
    const std::u32string_view word = s.substr(start, i - start);
    const auto wLen = static_cast<std::int64_t>(word.size());
    if (open && static_cast<std::int64_t>(line.size()) + 1 + wLen <= n) {
      line += U' ';
      line += word;
    } else {
      if (open) emit();
      line.assign(word);
      open = true;
    }
  }
  if (open) emit();
  return out;
}

Box para(Alignment a, std::int64_t n, std::u32string_view s) {
  const std::vector<std::u32string> lines = flow(n, s);
  return paraBox(a, static_cast<std::int64_t>(lines.size()), lines);
}

std::vector<Box> columns(Alignment a, std::int64_t w, std::int64_t h, std::u32string_view s) {
  const std::vector<std::u32string> lines = flow(w, s);
  if (lines.empty()) return {};
  if (h <= 0) platform::raise(kColumnsHeight);
  std::vector<Box> out;
  for (const auto& group : Data::List::Split::Internals::chunksOf(h, lines)) out.push_back(paraBox(a, h, group));
  return out;
}

std::function<std::optional<Box>()> columnsStream(Alignment a, std::int64_t w, std::int64_t h, std::u32string_view s) {
  namespace L = Data::List::Split::Internals;
  auto groups = L::chunksOfStream<std::u32string>(h, L::fromList(flow(w, s)));
  return [groups, a, h]() mutable -> std::optional<Box> {
    std::optional<std::vector<std::u32string>> g = groups.nextPiece();
    if (!g) return std::nullopt;
    return paraBox(a, h, *g);
  };
}

// ---- rendering -------------------------------------------------------------------------------

std::u32string renderLine(const Box& b, std::int64_t i) {
  std::u32string out;
  if (i >= 0 && i < b.rows) appendLine(out, b.rows, b.cols, b.content, i);
  return out;
}

std::vector<std::u32string> renderBox(const Box& b) {
  std::vector<std::u32string> out;
  forLines(b.rows, b.cols, b.content, 0, b.rows, [&](const std::u32string& l) { out.push_back(l); });
  return out;
}

std::u32string render(const Box& b) {
  std::u32string out;
  forLines(b.rows, b.cols, b.content, 0, b.rows, [&](const std::u32string& l) {
    out += l;
    out.push_back(U'\n');
  });
  return out;
}

void printBox(const Box& b) {
  const std::string bytes = platform::toUtf8(render(b));
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

}  // namespace Text::PrettyPrint::Boxes

namespace {
const char* const kAlignmentNames[] = {"AlignFirst", "AlignCenter1", "AlignCenter2", "AlignLast"};
}

void platform::Show<::Text::PrettyPrint::Boxes::Alignment>::showsPrec(std::string& o, int,
                                                                    ::Text::PrettyPrint::Boxes::Alignment a) {
  o += kAlignmentNames[static_cast<int>(a)];
}

namespace {
namespace B = ::Text::PrettyPrint::Boxes;

/// The derived text forms of boxes and contents, nested to any depth: what
/// is still to be written waits on a list of its own, last item first.
struct ShowItem {
  enum Kind : std::uint8_t { Literal, BoxAt, ContentAt } kind;
  int prec;
  const char* text;
  const B::Box* box;
  const B::Content* content;
};

void showBoxes(std::string& o, ShowItem first) {
  std::vector<ShowItem> todo{first};
  auto lit = [&](const char* t) { todo.push_back({ShowItem::Literal, 0, t, nullptr, nullptr}); };
  auto list = [&](const std::vector<B::Box>& bs) {
    lit("]");
    for (std::size_t k = bs.size(); k-- > 0;) {
      todo.push_back({ShowItem::BoxAt, 0, nullptr, &bs[k], nullptr});
      if (k > 0) lit(",");
    }
    o += '[';
  };
  while (!todo.empty()) {
    const ShowItem it = todo.back();
    todo.pop_back();
    if (it.kind == ShowItem::Literal) {
      o += it.text;
    } else if (it.kind == ShowItem::BoxAt) {
      const bool paren = it.prec >= 11;
      if (paren) lit(")");
      lit("}");
      todo.push_back({ShowItem::ContentAt, 0, nullptr, nullptr, &it.box->content});
      if (paren) o += '(';
      o += "Box {rows = ";
      platform::showsPrec(o, 0, it.box->rows);
      o += ", cols = ";
      platform::showsPrec(o, 0, it.box->cols);
      o += ", content = ";
    } else {
      const B::Content& c = *it.content;
      if (c.ctor() == 0) {
        o += "Blank";
        continue;
      }
      const bool paren = it.prec >= 11;
      if (paren) {
        lit(")");
        o += '(';
      }
      if (const auto* t = c.as<B::Text_>()) {
        o += "Text ";
        platform::showsPrec(o, 11, t->text);
      } else if (const auto* r = c.as<B::Row>()) {
        o += "Row ";
        list(r->boxes);
      } else if (const auto* col = c.as<B::Col>()) {
        o += "Col ";
        list(col->boxes);
      } else if (const auto* s = c.as<B::SubBox>()) {
        o += "SubBox ";
        platform::showsPrec(o, 11, s->horizontal);
        o += ' ';
        platform::showsPrec(o, 11, s->vertical);
        o += ' ';
        todo.push_back({ShowItem::BoxAt, 11, nullptr, &s->box, nullptr});
      }
    }
  }
}
}  // namespace

void platform::Show<::Text::PrettyPrint::Boxes::Box>::showsPrec(std::string& o, int p,
                                                              const ::Text::PrettyPrint::Boxes::Box& b) {
  showBoxes(o, {ShowItem::BoxAt, p, nullptr, &b, nullptr});
}

void platform::Show<::Text::PrettyPrint::Boxes::Content>::showsPrec(std::string& o, int p,
                                                                  const ::Text::PrettyPrint::Boxes::Content& c) {
  showBoxes(o, {ShowItem::ContentAt, p, nullptr, nullptr, &c});
}

platform::Parses<::Text::PrettyPrint::Boxes::Alignment> platform::Read<::Text::PrettyPrint::Boxes::Alignment>::readsPrec(
    int p, platform::ReadCursor at) {
  using A = ::Text::PrettyPrint::Boxes::Alignment;
  return platform::parens<A>(p, at, [](int q, platform::ReadCursor c) {
    platform::Parses<A> out;
    for (int k = 0; k < 4; ++k)
      platform::append(out, platform::readCon<A>(q, c, kAlignmentNames[k], [k] { return static_cast<A>(k); }));
    return out;
  });
}
