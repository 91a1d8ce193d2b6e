// The printer's documents: fixed parts are layout documents at once; parts
// holding generated names form a small tree that one walk, in composition
// order, turns into a layout document while numbering the names.
#include <Language/Haskell/Quillet/PprLib.hpp>

#include <platform/Utf8.hpp>

#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Language::Haskell::Quillet::PprLib {
namespace D = platform::doc;

namespace detail {

// The order of the entries matters: isList takes the run from HCat to FCat as the lists, so a new
// list operation belongs inside that run and anything else outside it.
enum class Op : std::uint8_t {
  Name, Beside, BesideSpace, Above, AboveNoOverlap, Nest, HCat, HSep, VCat, Sep, Cat, FSep, FCat,
  Parens, Brackets, Braces, Quotes, DoubleQuotes
};

// A join of two, a nest or a wrapping keeps its operands in the node; a list
// keeps them in a vector of their own.
struct DocTree final : platform::Node {
  Op op;
  // Read for Op::Name nodes; on other nodes it keeps its default.
  NameIs is = NameIs::Alone;
  // Number of operands the walk visits. A Name node keeps 0 and is handled before the count is
  // looked at.
  std::uint32_t count = 0;
  // Indentation of a Nest. The constructors leave it 0, and one() sets it after building the node.
  std::int64_t k = 0;
  Doc pair[2];
  std::vector<Doc> list;
  std::optional<Name> name;
  // The count is taken from ks before list moves it away. This works because count is declared
  // before list; swapping the two fields would record 0 operands.
  DocTree(Op o, std::vector<Doc> ks)
      : op(o), count(static_cast<std::uint32_t>(ks.size())), list(std::move(ks)) {}
  DocTree(Op o, const Doc& a) : op(o), count(1), pair{a, Doc()} {}
  DocTree(Op o, const Doc& a, const Doc& b) : op(o), count(2), pair{a, b} {}
  DocTree(NameIs i, Name n) : op(Op::Name), is(i), name(std::move(n)) {}
  // An empty list means the operands sit in pair, so a list node must hold at least one document.
  // many() sees to that by passing on two or more.
  const Doc* kids() const noexcept { return list.empty() ? pair : list.data(); }
};

}  // namespace detail

using detail::DocTree;
using detail::Op;

// The special members are defaulted here because DocTree is a complete type only in this source,
// and letting go of a tree may have to destroy its node.
Doc::Doc() noexcept = default;
Doc::Doc(LayoutDoc d) noexcept : fixed_(std::move(d)) {}
Doc::Doc(const Doc&) noexcept = default;
Doc::Doc(Doc&&) noexcept = default;
Doc& Doc::operator=(const Doc&) noexcept = default;
Doc& Doc::operator=(Doc&&) noexcept = default;
Doc::~Doc() = default;
Doc::Doc(platform::Ref<const DocTree> t) noexcept : tree_(std::move(t)) {}

const PprState& initialState() {
  static const PprState s{};
  return s;
}

namespace {

// The joins of one or two operands.
LayoutDoc combine(Op op, std::int64_t k, const LayoutDoc& a, const LayoutDoc& b) {
  switch (op) {
    case Op::Beside: return D::beside(a, b);
    case Op::BesideSpace: return D::besideSpace(a, b);
    case Op::Above: return D::above(a, b);
    case Op::AboveNoOverlap: return D::aboveNoOverlap(a, b);
    case Op::Nest: return D::nest(k, a);
    case Op::Parens: return D::parens(a);
    case Op::Brackets: return D::brackets(a);
    case Op::Braces: return D::braces(a);
    case Op::Quotes: return D::quotes(a);
    case Op::DoubleQuotes: return D::doubleQuotes(a);
    // Name and the list operations have no business in this overload and would come out as an
    // empty document.
    default: break;
  }
  return LayoutDoc();
}
// The lists.
LayoutDoc combine(Op op, std::vector<LayoutDoc> ds) {
  switch (op) {
    case Op::HCat: return D::hcat(std::move(ds));
    case Op::HSep: return D::hsep(std::move(ds));
    case Op::VCat: return D::vcat(std::move(ds));
    case Op::Sep: return D::sep(std::move(ds));
    case Op::Cat: return D::cat(std::move(ds));
    case Op::FSep: return D::fsep(std::move(ds));
    case Op::FCat: return D::fcat(std::move(ds));
    default: break;
  }
  return LayoutDoc();
}
// Relies on the declaration order of Op.
bool isList(Op op) { return op >= Op::HCat && op <= Op::FCat; }

// The numbering of a run: the generated names met in it, found by hashing
// their text and number, on top of those of the state it started from.
struct NameUHash {
  // The flavour pointer is used without a test, so keys must be names of flavour NameU. A number
  // that fits 64 bits is hashed as such, a larger one through its decimal text; equal numbers take
  // the same route, so equal keys get equal hashes.
  std::size_t operator()(const Name& n) const noexcept {
    std::size_t h = std::hash<std::u32string_view>()(n.occ.text);
    const platform::Integer& u = n.flavour.as<Syntax::NameU>()->unique;
    auto small = u.toInt64();
    std::size_t hu = small ? std::hash<std::int64_t>()(*small) : std::hash<std::string>()(u.toString());
    return h ^ (hu + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  }
};
// Must compare just what NameUHash mixes in, the text and the number, or equal names could land in
// different buckets.
struct NameUEq {
  bool operator()(const Name& a, const Name& b) const noexcept {
    return a.occ.text == b.occ.text &&
           a.flavour.as<Syntax::NameU>()->unique == b.flavour.as<Syntax::NameU>()->unique;
  }
};
struct Numbering {
  // Borrowed from the starting state, which has to outlive the run. Null when the run starts from
  // nothing.
  const std::map<Name, Name>* before = nullptr;
  std::unordered_map<Name, Name, NameUHash, NameUEq> met;
  // The number the next new name will get.
  platform::Integer counter;
};

// Looks in the names of this run, then in those of the starting state, and numbers the name afresh
// if both miss. With the counter at 5, the first new name gets 5, the next one 6, and a repeat of
// the first gets 5 again.
LayoutDoc nameText(const DocTree& t, Numbering& s) {
  auto found = s.met.find(*t.name);
  if (found != s.met.end()) return D::text(Syntax::showName_(t.is, found->second));
  // A hit here is not copied into met, so met holds just the names this run has added.
  if (s.before && !s.before->empty()) {
    auto old = s.before->find(*t.name);
    if (old != s.before->end()) return D::text(Syntax::showName_(t.is, old->second));
  }
  Name n2 = Syntax::mkNameU(Syntax::nameBase(*t.name), s.counter);
  s.counter += 1;
  // Recorded under the original name, since that is what later occurrences are looked up by.
  auto added = s.met.emplace(*t.name, std::move(n2)).first;
  return D::text(Syntax::showName_(t.is, added->second));
}

// One walk, children in order, with an explicit stack.
LayoutDoc run(const Doc& root, Numbering& s) {
  // Without a tree there are no names to number, so no stack is needed.
  if (root.isFixed()) return root.fixed();
  struct Frame {
    const DocTree* t;
    std::size_t next;
    std::size_t results;  // where this node's children's results start
  };
  std::vector<Frame> stack;
  // Finished layouts of the pending nodes, used as a stack: a node's children lie together at the
  // top once they are done.
  std::vector<LayoutDoc> results;
  stack.push_back({root.tree(), 0, 0});
  while (!stack.empty()) {
    // This reference dies when a frame is pushed below. The child index is therefore advanced
    // before the push, and the loop continues right after it.
    Frame& f = stack.back();
    const DocTree& t = *f.t;
    if (t.op == Op::Name) {
      results.push_back(nameText(t, s));
      stack.pop_back();
      continue;
    }
    if (f.next < t.count) {
      const Doc& kid = t.kids()[f.next++];
      if (kid.isFixed())
        results.push_back(kid.fixed());
      else
        stack.push_back({kid.tree(), 0, results.size()});
      continue;
    }
    // For a list of a fixed part, a name and another fixed part met at the root, results now holds
    // three layouts and f.results is 0, so the range from 0 to the end is the operands in order.
    const auto from = results.begin() + static_cast<std::ptrdiff_t>(f.results);
    LayoutDoc mine;
    if (isList(t.op)) {
      mine = combine(t.op, std::vector<LayoutDoc>(std::make_move_iterator(from), std::make_move_iterator(results.end())));
    } else {
      static const LayoutDoc none;
      mine = combine(t.op, t.k, *from, t.count > 1 ? *(from + 1) : none);
    }
    // The operands are dropped only after the join is built, since it reads them through an
    // iterator into results.
    results.resize(f.results);
    results.push_back(std::move(mine));
    stack.pop_back();
  }
  // Every node replaces its children's results by one of its own, so the root's layout is what
  // remains.
  return std::move(results.back());
}

Doc tree(DocTree* t) { return Doc(platform::Ref<const DocTree>(t)); }

// A list: laid out at once when nothing in it needs numbering.
Doc node(Op op, std::vector<Doc> kids) {
  // A single operand with a generated name keeps the whole list as a tree, because its text is not
  // known until the walk numbers it.
  bool fixed = true;
  for (const Doc& d : kids) fixed = fixed && d.isFixed();
  if (fixed) {
    std::vector<LayoutDoc> ls;
    ls.reserve(kids.size());
    for (const Doc& d : kids) ls.push_back(d.fixed());
    return Doc(combine(op, std::move(ls)));
  }
  return tree(new DocTree(op, std::move(kids)));
}

// A tree counts as not empty without being laid out, so one that would come out empty is still
// kept as an operand.
bool fixedEmpty(const Doc& d) { return d.isFixed() && d.fixed().isEmpty(); }

// A join of two with an empty operand is the other operand.
Doc two(Op op, const Doc& a, const Doc& b) {
  // This is what lets printers join optional parts freely: besideSpace of an empty context and a
  // type is the type alone, with no stray space.
  if (fixedEmpty(a)) return b;
  if (fixedEmpty(b)) return a;
  if (a.isFixed() && b.isFixed()) return Doc(combine(op, 0, a.fixed(), b.fixed()));
  return tree(new DocTree(op, a, b));
}

// A join of one operand (a nest or a wrapping).
Doc one(Op op, std::int64_t k, const Doc& d) {
  // Fills the unused second operand of combine.
  static const LayoutDoc none;
  if (d.isFixed()) return Doc(combine(op, k, d.fixed(), none));
  auto* t = new DocTree(op, d);
  t->k = k;
  return tree(t);
}

}  // namespace

// The given state is left alone; the result carries a copy of it extended by the names met and the
// advanced counter, ready for a following run.
std::pair<LayoutDoc, PprState> Doc::runPprM(const PprState& s) const {
  Numbering n{&s.names, {}, s.counter};
  LayoutDoc l = run(*this, n);
  PprState st = s;
  // The order of the hash table does not matter here, as each name already carries its number.
  for (auto& [from, to] : n.met) st.names.emplace(from, std::move(to));
  st.counter = std::move(n.counter);
  return {std::move(l), std::move(st)};
}
PprM<LayoutDoc> Doc::toPprM() const {
  // The action holds its own copy, so it may run after this document is gone.
  Doc self = *this;
  return PprM<LayoutDoc>([self](const PprState& s) { return self.runPprM(s); });
}

LayoutDoc to_HPJ_Doc(const Doc& d) {
  if (d.isFixed()) return d.fixed();
  // A fresh numbering on each call: two documents shown separately both start from the same
  // counter value.
  Numbering s;
  return run(d, s);
}
std::string show(const Doc& d) { return D::render(to_HPJ_Doc(d)); }
std::string showVcat(std::size_t n, const std::function<Doc(std::size_t)>& item) {
  // One numbering serves all the items, so a generated name that appears in two of them prints the
  // same in both. Items are asked for one at a time, in order from 0, and n of 0 asks for none.
  Numbering s;
  std::string out;
  std::size_t i = 0;
  D::renderVcatTo(out, [&](LayoutDoc& l) {
    if (i == n) return false;
    l = run(item(i++), s);
    return true;
  });
  return out;
}
// Needs a run, since a tree's emptiness shows only in its layout, and the run's numbering goes on
// into the state.
PprM<bool> isEmpty(const Doc& d) {
  return fmap([](const LayoutDoc& l) { return l.isEmpty(); }, d.toPprM());
}

Doc pprName_(NameIs is, const Name& n) {
  // Other flavours print the same whatever came before, so their text is fixed now and can be
  // folded into larger fixed parts.
  if (!n.flavour.is<Syntax::NameU>()) return Doc(D::text(Syntax::showName_(is, n)));
  return Doc(platform::Ref<const DocTree>(new DocTree(is, n)));
}
Doc pprName(const Name& n) { return pprName_(NameIs::Alone, n); }

// Builds the document on the first call and hands out copies of it afterwards.
#define QUILLET_PPR_FIXED(fn, make) \
  Doc fn() {                        \
    static const Doc d{make};       \
    return d;                       \
  }
QUILLET_PPR_FIXED(empty, D::empty())
QUILLET_PPR_FIXED(semi, D::semi())
QUILLET_PPR_FIXED(comma, D::comma())
QUILLET_PPR_FIXED(colon, D::colon())
QUILLET_PPR_FIXED(dcolon, D::text("::"))
QUILLET_PPR_FIXED(space, D::space())
QUILLET_PPR_FIXED(equals, D::equals())
QUILLET_PPR_FIXED(arrow, D::text("->"))
QUILLET_PPR_FIXED(lparen, D::lparen())
QUILLET_PPR_FIXED(rparen, D::rparen())
QUILLET_PPR_FIXED(lbrack, D::lbrack())
QUILLET_PPR_FIXED(rbrack, D::rbrack())
QUILLET_PPR_FIXED(lbrace, D::lbrace())
QUILLET_PPR_FIXED(rbrace, D::rbrace())
#undef QUILLET_PPR_FIXED

Doc text(std::string_view utf8) { return Doc(D::text(utf8)); }
Doc text(std::u32string_view s) { return Doc(D::text(s)); }
Doc ptext(std::string_view utf8) { return Doc(D::ptext(utf8)); }
Doc char_(char32_t c) { return Doc(D::char_(c)); }
Doc int_(std::int64_t n) { return Doc(D::int_(n)); }
Doc integer(const platform::Integer& n) { return Doc(D::integer(n)); }
Doc float_(float x) { return Doc(D::float_(x)); }
Doc double_(double x) { return Doc(D::double_(x)); }
Doc rational(const platform::Rational& r) { return Doc(D::rational(r)); }

// The wrappings go through one(), which does not drop an empty operand as two() does.
Doc parens(const Doc& d) { return one(Op::Parens, 0, d); }
Doc brackets(const Doc& d) { return one(Op::Brackets, 0, d); }
Doc braces(const Doc& d) { return one(Op::Braces, 0, d); }
Doc quotes(const Doc& d) { return one(Op::Quotes, 0, d); }
Doc doubleQuotes(const Doc& d) { return one(Op::DoubleQuotes, 0, d); }

Doc beside(const Doc& a, const Doc& b) { return two(Op::Beside, a, b); }
Doc besideSpace(const Doc& a, const Doc& b) { return two(Op::BesideSpace, a, b); }
Doc above(const Doc& a, const Doc& b) { return two(Op::Above, a, b); }
Doc aboveNoOverlap(const Doc& a, const Doc& b) { return two(Op::AboveNoOverlap, a, b); }
Doc nest(std::int64_t k, const Doc& d) { return one(Op::Nest, k, d); }
// The second part follows on the same line if it fits, otherwise it goes below, indented by k.
Doc hang(const Doc& d1, std::int64_t k, const Doc& d2) { return sep({d1, nest(k, d2)}); }

namespace {
Doc many(Op op, std::vector<Doc> ds) {
  // Empty parts go first, so that they leave no gaps and do not count towards the size tests
  // below.
  std::erase_if(ds, [](const Doc& d) { return fixedEmpty(d); });
  if (ds.empty()) return Doc();
  // A list of one is its element, and no node is made for it.
  if (ds.size() == 1) return std::move(ds[0]);
  return node(op, std::move(ds));
}
}  // namespace
Doc hcat(std::vector<Doc> ds) { return many(Op::HCat, std::move(ds)); }
Doc hsep(std::vector<Doc> ds) { return many(Op::HSep, std::move(ds)); }
Doc vcat(std::vector<Doc> ds) { return many(Op::VCat, std::move(ds)); }
Doc sep(std::vector<Doc> ds) { return many(Op::Sep, std::move(ds)); }
Doc cat(std::vector<Doc> ds) { return many(Op::Cat, std::move(ds)); }
Doc fsep(std::vector<Doc> ds) { return many(Op::FSep, std::move(ds)); }
Doc fcat(std::vector<Doc> ds) { return many(Op::FCat, std::move(ds)); }

std::vector<Doc> punctuate(const Doc& p, std::vector<Doc> ds) {
  // The last element gets no mark: a, b, c with a comma become "a,", "b,", "c". Writing i + 1 on
  // the left keeps an empty list from wrapping below zero.
  for (std::size_t i = 0; i + 1 < ds.size(); ++i) ds[i] = beside(ds[i], p);
  return ds;
}

}  // namespace Language::Haskell::Quillet::PprLib

// The precedence is ignored: a document shows as its bare text.
void platform::Show<Language::Haskell::Quillet::PprLib::Doc>::showsPrec(
    std::string& out, int, const Language::Haskell::Quillet::PprLib::Doc& d) {
  platform::doc::renderTo(out, Language::Haskell::Quillet::PprLib::to_HPJ_Doc(d));
}
