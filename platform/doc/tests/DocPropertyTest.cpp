// The renderer against a plain reading of the algebra: random small
// documents at line lengths 1 to 20. The reading below lays documents out
// step by step and decides each choice by trying every resolution of the
// later choices on the line, with no precomputed widths and no shortcuts.
#include <platform/Doc.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace doc_property_test {

namespace D = platform::doc;

namespace {

enum class K { Empty, Text, Beside, BesideSp, Above, AboveNo, Nest, HCat, HSep, VCat, Sep, Cat, FSep, FCat };

// A document as a plain tree. s is read for Text and n for Nest; Nest has one kid, the four binary
// kinds have two, and the list kinds have as many as gen gives them, 0 to 4.
struct T {
  K k = K::Empty;
  std::string s;
  int n = 0;
  std::vector<T> kids;
};

D::Doc toDoc(const T& t) {
  std::vector<D::Doc> ds;
  for (const T& c : t.kids) ds.push_back(toDoc(c));
  switch (t.k) {
    case K::Empty: return D::empty();
    case K::Text: return D::text(t.s);
    case K::Beside: return D::beside(ds[0], ds[1]);
    case K::BesideSp: return D::besideSpace(ds[0], ds[1]);
    case K::Above: return D::above(ds[0], ds[1]);
    case K::AboveNo: return D::aboveNoOverlap(ds[0], ds[1]);
    case K::Nest: return D::nest(t.n, ds[0]);
    case K::HCat: return D::hcat(ds);
    case K::HSep: return D::hsep(ds);
    case K::VCat: return D::vcat(ds);
    case K::Sep: return D::sep(ds);
    case K::Cat: return D::cat(ds);
    case K::FSep: return D::fsep(ds);
    case K::FCat: return D::fcat(ds);
  }
  return D::empty();
}

bool isEmpty(const T& t) {
  switch (t.k) {
    case K::Empty: return true;
    // A text without characters still counts as a piece, so a join keeps it and its blank.
    case K::Text: return false;
    case K::Nest: return isEmpty(t.kids[0]);
    default:
      for (const T& c : t.kids)
        if (!isEmpty(c)) return false;
      return true;
  }
}

// Drops empty operands, as every join does.
T normal(const T& t) {
  if (t.k == K::Text || t.k == K::Empty) return t;
  // Together with the filter below, this leaves K::Empty only as the whole result. Reader and
  // firstOf rely on that when they index kids[0] and kids[1] unchecked.
  if (isEmpty(t)) return T{};
  T r = t;
  r.kids.clear();
  for (const T& c : t.kids)
    if (!isEmpty(c)) r.kids.push_back(normal(c));
  // A Nest stays although it has a single kid, because its n still shifts the piece.
  if (t.k == K::Nest) return r;
  // A join with one operand left is that operand, so a sep of one item offers no choice.
  if (r.kids.size() == 1) return r.kids[0];
  return r;
}

// The column offset of the first piece.
int firstOf(const T& t) { return t.k == K::Nest ? t.n + firstOf(t.kids[0]) : t.k == K::Text ? 0 : firstOf(t.kids[0]); }

// Columns are code points: UTF-8 continuation bytes (10xxxxxx) are skipped, so the two bytes C3 A9
// count 1.
int widthOf(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// ---- the plain reading -------------------------------------------------------

enum class C { Node, Right, Below, Item, FillNext, FillRest };
// A pending piece of work. base is the column where a tree without nests would start, and flat
// forbids line breaks. FillNext keeps in aux the line on which the item before it began.
struct Cmd {
  C c;
  const T* t;
  long base;
  bool flat;
  bool flag;  // Right: blank; Below: overlap
  std::size_t idx = 0;
  long aux = 0;
  K as = K::HCat;  // Item: how the list is laid out
};

// The text so far and the work still to do. ind is the column where the current line's first text
// began; it and col may be negative. The stack runs from its back, so what must come first is
// pushed last.
struct State {
  std::string out;
  long col = 0, ind = 0, line = 0;
  bool atStart = true;
  std::vector<Cmd> stack;
};

struct Reader {
  long width, ribbon;

  bool gap(K k) const { return k == K::HSep || k == K::Sep || k == K::FSep; }

  // One step; false: this layout does not exist (a break in one-line mode).
  // In `scan` mode a line break ends the line: *ended is set.
  bool step(State& s, const Cmd& c, bool scan, bool* ended) {
    auto put = [&](const std::string& str, long w) {
      s.out += str;
      s.col += w;
    };
    auto below = [&](long start, bool overlap, bool flat) {
      // Strictly right of the end, the piece joins the line after padding: end 2 and start 3 give
      // one blank. With end 3 and start 3 it needs a new line. Padding is allowed in one-line mode
      // too.
      if (overlap && start > s.col) {
        put(std::string(static_cast<std::size_t>(start - s.col), ' '), start - s.col);
        return true;
      }
      if (flat) return false;
      if (scan) {
        *ended = true;
        return true;
      }
      s.out += '\n';
      ++s.line;
      s.atStart = true;
      return true;
    };
    return stepInner(s, c, scan, ended, put, below);
  }

  template <class Put, class Below>
  bool stepInner(State& s, const Cmd& c, bool scan, bool* ended, Put& put, Below& below) {
    const T* t = c.t;
    switch (c.c) {
      case C::Node:
        switch (t->k) {
          case K::Empty: return true;
          case K::Text:
            // Indentation waits for the first text, when the nests above it have been added up. A
            // negative base writes no blanks but still counts in col, so later overlaps are
            // measured from the true column.
            if (s.atStart) {
              s.atStart = false;
              s.col = s.ind = c.base;
              if (c.base > 0) s.out += std::string(static_cast<std::size_t>(c.base), ' ');
            }
            put(t->s, widthOf(t->s));
            return true;
          case K::Nest: s.stack.push_back(Cmd{C::Node, &t->kids[0], c.base + t->n, c.flat, false}); return true;
          case K::Beside:
          case K::BesideSp:
            // The right operand goes under the left one on the stack, because its column is known
            // only once the left one is laid out.
            s.stack.push_back(Cmd{C::Right, &t->kids[1], c.base, c.flat, t->k == K::BesideSp});
            s.stack.push_back(Cmd{C::Node, &t->kids[0], c.base, c.flat, false});
            return true;
          case K::Above:
          case K::AboveNo:
            s.stack.push_back(Cmd{C::Below, &t->kids[1], c.base, c.flat, t->k == K::Above});
            s.stack.push_back(Cmd{C::Node, &t->kids[0], c.base, c.flat, false});
            return true;
          case K::HCat:
          case K::HSep:
          case K::VCat: list(s, c, t->k, c.flat); return true;
          case K::Sep:
          case K::Cat:
            // Inside a one-line form there is nothing left to choose. Otherwise the one-line form
            // is taken if it fits, else the items stand vertically and make their own choices.
            if (c.flat || choose(s, c, scan)) list(s, c, gap(t->k) ? K::HSep : K::HCat, true);
            else list(s, c, K::VCat, false);
            return true;
          case K::FSep:
          case K::FCat:
            if (c.flat) {
              list(s, c, gap(t->k) ? K::HSep : K::HCat, true);
              return true;
            }
            // Item 1 is decided after item 0 is laid out; aux remembers the line on which item 0
            // starts.
            s.stack.push_back(Cmd{C::FillNext, t, c.base, false, false, 1, s.line});
            s.stack.push_back(Cmd{C::Node, &t->kids[0], c.base, false, false});
            return true;
        }
        return true;
      case C::Right:
        if (c.flag) put(" ", 1);
        // Subtracting firstOf cancels the leading nests, so further lines hang where this piece
        // begins. At column 2, a Nest of 5 gets base -3 and its content lands on 2 again.
        s.stack.push_back(Cmd{C::Node, t, s.col - firstOf(*t), c.flat, false});
        return true;
      case C::Below:
        if (!below(c.base + firstOf(*t), c.flag, c.flat)) return false;
        if (*ended) return true;
        s.stack.push_back(Cmd{C::Node, t, c.base, c.flat, false});
        return true;
      case C::Item: {
        // The command puts itself back with the next index before this item's work is pushed, so
        // the next item waits until this one is finished.
        if (c.idx + 1 < t->kids.size()) {
          Cmd n = c;
          ++n.idx;
          s.stack.push_back(n);
        }
        const T* y = &t->kids[c.idx];
        if (c.as == K::VCat) s.stack.push_back(Cmd{C::Below, y, c.base, c.flat, true});
        else s.stack.push_back(Cmd{C::Right, y, c.base, c.flat, c.as == K::HSep});
        return true;
      }
      case C::FillNext: {
        if (c.idx >= t->kids.size()) return true;
        // An item that spanned several lines has moved s.line past aux, and then the next item
        // goes below without a trial.
        bool join = s.line == c.aux && choose(s, c, scan);
        if (join) {
          joinFill(s, c);
          return true;
        }
        s.stack.push_back(Cmd{C::FillRest, t, c.base, false, false, c.idx});
        return true;
      }
      case C::FillRest: {
        if (!below(c.base + firstOf(t->kids[c.idx]), true, false)) return false;
        if (*ended) return true;
        // s.line is read after the break, so aux names the line on which this item starts.
        s.stack.push_back(Cmd{C::FillNext, t, c.base, false, false, c.idx + 1, s.line});
        s.stack.push_back(Cmd{C::Node, &t->kids[c.idx], c.base, false, false});
        return true;
      }
    }
    return true;
  }

  void list(State& s, const Cmd& c, K as, bool flat) {
    Cmd item{C::Item, c.t, c.base, flat, false, 1};
    item.as = as;
    s.stack.push_back(item);
    s.stack.push_back(Cmd{C::Node, &c.t->kids[0], c.base, flat, false});
  }
  void joinFill(State& s, const Cmd& c) {
    if (gap(c.t->k)) {
      s.out += ' ';
      ++s.col;
    }
    const T* y = &c.t->kids[c.idx];
    s.stack.push_back(Cmd{C::FillNext, c.t, c.base, false, false, c.idx + 1, s.line});
    // A joined item must itself be one line, hence flat. The FillNext beneath it keeps the fill's
    // own base, to which later breaks return.
    s.stack.push_back(Cmd{C::Node, y, s.col - firstOf(*y), true, false});
  }

  // Whether the one-line form of the choice `c` fits on the current line:
  // some resolution of the later choices keeps the line within the limits.
  bool choose(const State& s, const Cmd& c, bool scan) {
    (void)scan;
    // The trial runs on a copy that includes the pending stack, so text following the construct on
    // the same line counts too.
    State t = s;
    // Limits are checked before the first text sets the columns, so on a fresh line they are set
    // here to where that text will stand.
    if (t.atStart) {
      t.atStart = false;
      t.ind = c.base + (c.c == C::Node ? firstOf(*c.t) : 0);
      t.col = t.ind;
    }
    if (c.c == C::Node) list(t, c, gap(c.t->k) ? K::HSep : K::HCat, true);
    else joinFill(t, c);
    return lineFits(t);
  }
  // The ribbon limits the characters after the indentation. With ribbon 13, a line starting at
  // column 4 may end at column 17 if the width allows it.
  bool within(const State& s) const { return s.col <= width && s.col - s.ind <= ribbon; }
  bool lineFits(State s) {
    while (!s.stack.empty()) {
      if (!within(s)) return false;
      Cmd c = s.stack.back();
      s.stack.pop_back();
      // Choices still open are caught here before step sees them, so step does not call choose
      // while scanning.
      if ((c.c == C::Node && (c.t->k == K::Sep || c.t->k == K::Cat) && !c.flat) ||
          (c.c == C::FillNext && c.idx < c.t->kids.size() && s.line == c.aux)) {
        // A later choice on the line: either form may be taken.
        State a = s, b = s;
        if (c.c == C::Node) {
          list(a, c, gap(c.t->k) ? K::HSep : K::HCat, true);
          list(b, c, K::VCat, false);
        } else {
          joinFill(a, c);
          b.stack.push_back(Cmd{C::FillRest, c.t, c.base, false, false, c.idx});
        }
        // One success is enough. Both forms are explored in full, so the time can double with each
        // later choice on the line.
        return lineFits(a) || lineFits(b);
      }
      bool ended = false;
      if (!step(s, c, true, &ended)) return false;
      // The line is complete, and what follows the break has no bearing on whether it fits.
      if (ended) return within(s);
    }
    return within(s);
  }

  std::string render(const T& t) {
    State s;
    s.stack.push_back(Cmd{C::Node, &t, 0, false, false});
    while (!s.stack.empty()) {
      Cmd c = s.stack.back();
      s.stack.pop_back();
      bool ended = false;
      // The result is not needed: one-line forms are entered only after choose has run through
      // them without meeting a break.
      step(s, c, false, &ended);
    }
    return s.out;
  }
};

// ---- random documents ----------------------------------------------------------

T gen(std::mt19937& rng, int depth) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  if (depth == 0 || pick(4) == 0) {
    int r = pick(8);
    if (r == 0) return T{};
    // The empty word gives zero-width texts, which must behave differently from K::Empty.
    static const char* words[] = {"", "a", "bc", "def", "ghij", "k", "lmnopq"};
    return T{K::Text, words[pick(7)], 0, {}};
  }
  // Sep and FSep stand twice, so each comes up 2 times in 14.
  static const K kinds[] = {K::Beside, K::BesideSp, K::Above, K::AboveNo, K::Nest, K::HCat, K::HSep,
                            K::VCat,   K::Sep,      K::Cat,   K::FSep,    K::FCat, K::Sep,  K::FSep};
  K k = kinds[pick(14)];
  T t{k, "", 0, {}};
  if (k == K::Nest) {
    // Offsets run from -3 to 5, so pieces also move left, past column 0.
    t.n = pick(9) - 3;
    t.kids.push_back(gen(rng, depth - 1));
  } else if (k == K::Beside || k == K::BesideSp || k == K::Above || k == K::AboveNo) {
    t.kids.push_back(gen(rng, depth - 1));
    t.kids.push_back(gen(rng, depth - 1));
  } else {
    int n = pick(5);
    for (int i = 0; i < n; ++i) t.kids.push_back(gen(rng, depth - 1));
  }
  return t;
}

TEST(DocProperty, RendererAgreesWithThePlainReading) {
  // The fixed seed makes a reported trial number reproducible.
  std::mt19937 rng(20261215);
  for (int trial = 0; trial < 3000; ++trial) {
    T t = gen(rng, 4);
    // The library gets the tree with its empty operands, the reader the normalized one, so
    // dropping empties is tested as well.
    D::Doc d = toDoc(t);
    T n = normal(t);
    for (long w = 1; w <= 20; ++w) {
      // The ribbon is rounded to the nearest integer: width 20 gives 13, width 2 gives 1.
      long ribbon = std::lround(static_cast<double>(w) / 1.5);
      Reader r{w, ribbon};
      std::string expected = n.k == K::Empty ? "" : r.render(n);
      ASSERT_EQ(D::render(d, D::Style{w, 1.5}), expected) << "trial " << trial << " width " << w;
    }
  }
}

// Items laid out one at a time give the text of their vcat, also where an
// item continues the line before it (negative nests, empty pieces).
TEST(DocProperty, VcatOneItemAtATimeAgreesWithTheWholeVcat) {
  std::mt19937 rng(20261216);
  for (int trial = 0; trial < 2000; ++trial) {
    std::vector<D::Doc> items;
    for (int i = 0, n = static_cast<int>(rng() % 6); i < n; ++i) items.push_back(toDoc(gen(rng, 3)));
    for (long w = 1; w <= 20; ++w) {
      D::Style style{w, 1.5};
      // The text already in the string must stay and must not shift the layout, which is compared
      // with a vcat starting at column 0.
      std::string streamed = "head";
      std::size_t next = 0;
      D::renderVcatTo(
          streamed,
          [&](D::Doc& d) {
            // The source returns false when it is exhausted; otherwise it fills d and moves on.
            if (next == items.size()) return false;
            d = items[next++];
            return true;
          },
          style);
      ASSERT_EQ(streamed, "head" + D::render(D::vcat(items), style)) << "trial " << trial << " width " << w;
    }
  }
}

}  // namespace

}  // namespace doc_property_test
