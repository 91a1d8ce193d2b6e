// Descriptors, type representations, the reflective engine and the records
// of the platform types.
#include <platform/Data.hpp>
#include <platform/Utf8.hpp>

#include <limits>
#include <map>
#include <mutex>

namespace platform::data {

namespace {
// Each byte becomes one code point with no UTF-8 decoding, so the text must be ASCII, as type
// names, labels and decimal digits are.
std::u32string widen(std::string_view s) { return std::u32string(s.begin(), s.end()); }
// Descriptors of a type are constants: kept in one process-wide list, never
// freed, so constructors may point back at their type without a cycle.
template <class N>
std::shared_ptr<const N> immortal(const N* n) {
  // The statics exist once per N, so type nodes and constructor nodes have separate lists and
  // separate locks.
  static std::mutex lock;
  // Allocated with new and not deleted, so no destructor runs at program exit and descriptors stay
  // usable while other statics are being destroyed.
  static auto* kept = new std::vector<std::unique_ptr<const N>>();
  {
    std::lock_guard<std::mutex> guard(lock);
    kept->emplace_back(n);
  }
  // The list already owns the node, so this handle gets a deleter that does nothing; an ordinary
  // shared_ptr would delete the node a second time.
  return std::shared_ptr<const N>(n, [](const N*) {});
}
}  // namespace

// ---- type representations -----------------------------------------------------

struct TypeRep::Node {
  // Not owned: the record must outlive each representation that refers to it.
  const TyConRecord* con;
  std::vector<TypeRep> args;
  // Computed once in makeRep from con and args, which do not change afterwards.
  std::uint64_t fp;
};

// 64-bit FNV-1a over package, module and name in that order.
std::uint64_t tyConFingerprint(const TyConRecord& tc) noexcept {
  std::uint64_t h = 14695981039346656037ull;
  auto mix = [&h](std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    // Closes each part with a byte that cannot occur in UTF-8 text, so that "ab" followed by "c"
    // hashes differently from "a" followed by "bc".
    h = (h ^ 0xff) * 1099511628211ull;
  };
  mix(tc.package);
  mix(tc.module);
  mix(tc.name);
  return h;
}

const TyConRecord* TypeRep::tyCon() const noexcept { return n_ ? n_->con : nullptr; }
// An empty representation yields a reference to one shared empty vector, so callers can iterate
// without testing for emptiness first.
const std::vector<TypeRep>& TypeRep::args() const noexcept {
  static const std::vector<TypeRep> none;
  return n_ ? n_->args : none;
}
std::uint64_t TypeRep::fingerprint() const noexcept { return n_ ? n_->fp : 0; }
// Shared nodes are equal at once, and different fingerprints settle inequality cheaply. Equal
// fingerprints are still confirmed by names and arguments, so a hash collision cannot make two
// types equal. Constructors are compared by text rather than by record address, so two records
// with the same three names count as the same type.
bool operator==(const TypeRep& a, const TypeRep& b) noexcept {
  if (a.n_ == b.n_) return true;
  if (!a.n_ || !b.n_) return false;
  return a.n_->fp == b.n_->fp && a.n_->con->package == b.n_->con->package &&
         a.n_->con->module == b.n_->con->module && a.n_->con->name == b.n_->con->name && a.n_->args == b.n_->args;
}

namespace {
TypeRep makeRep(const TyConRecord* con, std::vector<TypeRep> args) {
  std::uint64_t fp = tyConFingerprint(*con);
  // Multiplying after each xor makes the result depend on argument order, so a pair of Int and
  // Bool gets a different fingerprint from a pair of Bool and Int.
  for (const TypeRep& a : args) fp = (fp ^ a.fingerprint()) * 1099511628211ull + 0x9e3779b97f4a7c15ull;
  return TypeRep(std::make_shared<const TypeRep::Node>(TypeRep::Node{con, std::move(args), fp}));
}
}  // namespace

// Keeps the address of tc, so a temporary must not be passed. The kinds go into the same list as
// type arguments, and mkTrApp appends after them.
TypeRep mkTrCon(const TyConRecord& tc, std::vector<TypeRep> kinds) { return makeRep(&tc, std::move(kinds)); }
// Builds a new node and leaves f as it was. Applying Tuple2 to Int and then to Bool gives args of
// [Int] and then [Int, Bool], both on the same constructor record.
TypeRep mkTrApp(const TypeRep& f, const TypeRep& x) {
  if (!f.tyCon()) platform::raise("mkTrApp: no type constructor to apply");
  std::vector<TypeRep> args = f.args();
  args.push_back(x);
  return makeRep(f.tyCon(), std::move(args));
}
std::optional<Refl> sameTypeRep(const TypeRep& a, const TypeRep& b) noexcept {
  if (a == b) return Refl{};
  return std::nullopt;
}
// Prefix notation, with parentheses only around an argument that has arguments itself: "Maybe
// Int", but "Maybe (List Char)". An empty representation prints as "?".
std::string showTypeRep(const TypeRep& t) {
  if (!t.tyCon()) return "?";
  std::string s(t.tyCon()->name);
  for (const TypeRep& a : t.args()) {
    s += ' ';
    const bool paren = !a.args().empty();
    if (paren) s += '(';
    s.append(showTypeRep(a));
    if (paren) s += ')';
  }
  return s;
}

// ---- descriptors ----------------------------------------------------------------

struct DataType::Node {
  std::u32string name;
  DataRep rep;
  // For algebraic types, in declaration order; position p holds the constructor with index p + 1.
  // Primitive and opaque types leave it empty.
  std::vector<Constr> constrs;
};
struct Constr::Node {
  ConstrRep rep;
  std::u32string name;
  std::vector<std::u32string> labels;
  Fixity fixity;
  // When set, fixity() throws this error instead of returning; the other accessors still work.
  std::optional<platform::Error> fixityFailure;
  DataType type;
};

namespace {
// Turns an access through an empty handle into a raised error instead of a null dereference. The
// accessors return references into the node, so for a per-value constructor they last only while
// some handle keeps that node alive.
const DataType::Node& nodeOf(const DataType::Node* n) {
  if (!n) platform::raise("DataType: an empty descriptor");
  return *n;
}
const Constr::Node& nodeOf(const Constr::Node* n) {
  if (!n) platform::raise("Constr: an empty descriptor");
  return *n;
}
}  // namespace

const std::u32string& DataType::name() const { return nodeOf(n_.get()).name; }
DataRep DataType::rep() const { return nodeOf(n_.get()).rep; }
const std::vector<Constr>& DataType::constrs() const { return nodeOf(n_.get()).constrs; }

const ConstrRep& Constr::rep() const { return nodeOf(n_.get()).rep; }
const std::u32string& Constr::name() const { return nodeOf(n_.get()).name; }
const std::vector<std::u32string>& Constr::fields() const { return nodeOf(n_.get()).labels; }
Fixity Constr::fixity() const {
  const Node& n = nodeOf(n_.get());
  // Throws a copy, so the stored error is unchanged and a later call fails in the same way.
  if (n.fixityFailure) throw *n.fixityFailure;
  return n.fixity;
}
const DataType& Constr::dataType() const { return nodeOf(n_.get()).type; }

// Two empty handles are equal, and an empty one differs from a filled one. Otherwise kind and data
// type must match, then index and name for algebraic constructors or the carried value for
// literals. Labels and fixity play no part, so a constructor from mkConstr can equal the declared
// one despite different labels.
bool operator==(const Constr& a, const Constr& b) {
  if (a.n_ == b.n_) return true;
  if (!a.n_ || !b.n_) return false;
  const ConstrRep& x = a.n_->rep;
  const ConstrRep& y = b.n_->rep;
  if (x.kind != y.kind || !(a.n_->type == b.n_->type)) return false;
  switch (x.kind) {
    case ConstrRepKind::AlgConstr: return x.index == y.index && a.n_->name == b.n_->name;
    case ConstrRepKind::IntConstr: return x.integer == y.integer;
    case ConstrRepKind::FloatConstr: return x.fractional == y.fractional;
    case ConstrRepKind::CharConstr: return x.character == y.character;
  }
  return false;
}

// Ties the knot between a type and its constructors. The handle is made first, each constructor
// stores a copy of it, and the constructors are then appended to the node behind that same handle.
// The node is changed only before the handle is returned; afterwards it is read without a lock.
// Nodes are kept for the life of the process, so call this once per type, as the function-local
// statics below do.
DataType mkDataType(std::string_view name, const std::vector<ConstrSpec>& constrs) {
  auto* dt = new DataType::Node{widen(name), DataRep::AlgRep, {}};
  DataType handle(immortal<DataType::Node>(dt));
  dt->constrs.reserve(constrs.size());
  std::int64_t i = 0;
  for (const ConstrSpec& c : constrs) {
    std::vector<std::u32string> labels;
    for (std::string_view l : c.labels) labels.push_back(widen(l));
    ConstrRep rep;
    // Indexes start at 1: for Bool, False gets 1 and True gets 2. The kind keeps its default from
    // ConstrRep.
    rep.index = ++i;
    auto* cn = new Constr::Node{std::move(rep), widen(c.name), std::move(labels), c.fixity, std::nullopt, handle};
    dt->constrs.emplace_back(immortal<Constr::Node>(cn));
  }
  return handle;
}
// The constructor list stays empty because literals get their constructors one value at a time,
// through mkIntegralConstr and its siblings. The node is kept for the life of the process here
// too.
DataType mkPrimType(std::string_view name, DataRep rep) {
  return DataType(immortal<DataType::Node>(new DataType::Node{widen(name), rep, {}}));
}
DataType mkNoRepType(std::string_view name) { return mkPrimType(name, DataRep::NoRep); }

namespace {
// Builds an ordinary reference-counted node, freed with its last handle. Literal constructors can
// be as many as the values inspected, so they must not go into the process-wide list.
Constr perValue(const DataType& dt, ConstrRep rep, std::u32string name, std::vector<std::u32string> labels,
                Fixity fixity, std::optional<platform::Error> failure) {
  return Constr(std::make_shared<const Constr::Node>(
      Constr::Node{std::move(rep), std::move(name), std::move(labels), fixity, std::move(failure), dt}));
}
// Finds the 1-based index of a named constructor. The index is 1 if the name is not found or the
// type is not algebraic, and the last match wins if a name occurs twice. The node() test has to
// come first, because rep() raises on an empty descriptor.
ConstrRep algebraicIndexIn(const DataType& dt, const std::u32string& name) {
  ConstrRep rep;
  rep.index = 1;
  if (dt.node() && dt.rep() == DataRep::AlgRep)
    for (const Constr& c : dt.constrs())
      if (c.name() == name) rep.index = c.rep().index;
  return rep;
}
}  // namespace

Constr mkConstr(const DataType& dt, std::u32string name, std::vector<std::u32string> labels, Fixity fixity) {
  // The lookup reads name, so it must run before name is moved into the node.
  ConstrRep rep = algebraicIndexIn(dt, name);
  return perValue(dt, std::move(rep), std::move(name), std::move(labels), fixity, std::nullopt);
}
// The index is stored as given, without comparing it with the constructors of dt.
Constr mkConstrTag(const DataType& dt, std::u32string name, std::int64_t index, std::vector<std::u32string> labels,
                   Fixity fixity) {
  ConstrRep rep;
  rep.index = index;
  return perValue(dt, std::move(rep), std::move(name), std::move(labels), fixity, std::nullopt);
}
Constr mkConstrFailingFixity(const DataType& dt, std::u32string name, std::vector<std::u32string> labels,
                             platform::Error failure) {
  ConstrRep rep = algebraicIndexIn(dt, name);
  // The Prefix stored here is not returned to callers, since fixity() throws the failure first.
  return perValue(dt, std::move(rep), std::move(name), std::move(labels), Fixity::Prefix, std::move(failure));
}
Constr mkIntegralConstr(const DataType& dt, platform::Integer n) {
  ConstrRep rep;
  rep.kind = ConstrRepKind::IntConstr;
  // The text has to be taken before n is moved away on the next line. The number 42 gets the name
  // "42".
  std::u32string name = widen(n.toString());
  rep.integer = std::move(n);
  return perValue(dt, std::move(rep), std::move(name), {}, Fixity::Prefix, std::nullopt);
}
Constr mkRealConstr(const DataType& dt, platform::Rational r) {
  ConstrRep rep;
  rep.kind = ConstrRepKind::FloatConstr;
  // Reads both parts before r is moved; three quarters gets the name "3 % 4".
  std::u32string name = widen(r.numerator().toString() + " % " + r.denominator().toString());
  rep.fractional = std::move(r);
  return perValue(dt, std::move(rep), std::move(name), {}, Fixity::Prefix, std::nullopt);
}
Constr mkCharConstr(const DataType& dt, char32_t c) {
  ConstrRep rep;
  rep.kind = ConstrRepKind::CharConstr;
  rep.character = c;
  // The character goes between the quotes unescaped, so a newline stays a real newline in the
  // name.
  std::u32string name = U"'";
  name.push_back(c);
  name.push_back(U'\'');
  return perValue(dt, std::move(rep), std::move(name), {}, Fixity::Prefix, std::nullopt);
}

// Takes a 1-based index: for Bool, 2 selects cs[1], which is True. Types without a constructor
// list raise.
Constr indexConstr(const DataType& dt, std::int64_t i) {
  if (dt.rep() != DataRep::AlgRep)
    platform::raise("Data.Data.indexConstr is not supported for " + platform::toUtf8(dt.name()) +
                    ", as it is not an algebraic data type.");
  const auto& cs = dt.constrs();
  // Testing i < 1 first keeps a negative index from turning into a huge unsigned number in the
  // cast.
  if (i < 1 || static_cast<std::uint64_t>(i) > cs.size())
    platform::raise("Data.Data.indexConstr: no constructor " + std::to_string(i) + " in " +
                    platform::toUtf8(dt.name()));
  return cs[static_cast<std::size_t>(i - 1)];
}

// Literal constructors have no index and raise. algGunfold relies on this to reject a literal
// given for a type with several constructors.
std::int64_t constrIndex(const Constr& c) {
  if (c.rep().kind != ConstrRepKind::AlgConstr)
    platform::raise("Data.Data.constrIndex is not supported for " + platform::toUtf8(c.dataType().name()) +
                    ", as it is not an algebraic data type.");
  return c.rep().index;
}

// ---- the gmapQi index error ----------------------------------------------------------

const platform::Error& gmapQiIndexError() noexcept {
  // Built once, on first use. Algebraic and primitive records both throw copies of this one error.
  static const platform::Error e(
      "Maybe.fromJust: Nothing",
      platform::CallSite("fromJust", "base", "Data.Data", "libraries/base/Data/Data", 370, 51, 370, 59));
  return e;
}
void raiseGmapQiIndexError() { throw gmapQiIndexError(); }

// ---- partial applications ----------------------------------------------------------------

Constr Partial::constr() const {
  // A Partial has two forms: without a shape it wraps a finished primitive value and its
  // constructor; with one it is constructor ctor_, counted from 0, plus the fields gathered so
  // far.
  if (!shape_) return constr_;
  return shape_->dataType().constrs()[ctor_];
}
// A finished value has arity 0, so apply() refuses further fields on it.
std::size_t Partial::arity() const { return shape_ ? shape_->fields[ctor_].size() : 0; }
Partial Partial::apply(std::any field) const {
  if (applied() >= arity()) platform::raise("Partial: the constructor " + platform::toUtf8(constr().name()) +
                                            " takes no further field");
  // Works on a copy and leaves this object unchanged, so a monad with several results can continue
  // from the same Partial once per result.
  Partial p = *this;
  p.args_.push_back(std::move(field));
  return p;
}
std::any Partial::value() const {
  if (!shape_) return value_;
  // The shape's build function reads its fields by position, so it must not run until the full
  // number is present.
  if (applied() != arity())
    platform::raise("Partial: the constructor " + platform::toUtf8(constr().name()) + " lacks " +
                    std::to_string(arity() - applied()) + " field(s)");
  // Build consumes its arguments, so it gets a copy and value() can be called again on the same
  // Partial.
  std::vector<std::any> args = args_;
  return shape_->build(ctor_, std::move(args));
}

// ---- the engine over an algebraic shape ----------------------------------------------------

namespace {

// Valid only for records made by algebraicData, which stores the shape's address in env.
const AlgShape& shapeOf(const Data& self) { return *static_cast<const AlgShape*>(self.env); }

using FlagPair = std::pair<Partial, bool>;

TypeRep algTypeRep(const Data& self) { return shapeOf(self).typeRep(); }

// Folds from the left, starting from the bare constructor. For U"ab" the steps are z((:)), then k
// with the Char record and 'a', then k with the string record and U"b". If k applies the field to
// the Partial, the result holds a copy of x, ready for value().
std::any algGfoldl(const Data& self, const FoldK& k, const FoldZ& z, const std::any& x) {
  const AlgShape& sh = shapeOf(self);
  const std::size_t c = sh.ctorOf(x);
  std::vector<std::any> fs = sh.fieldsOf(x);
  std::any acc = z(Partial(&sh, c));
  for (std::size_t j = 0; j < fs.size(); ++j) acc = k(sh.fields[c][j](), acc, fs[j]);
  return acc;
}

std::any algGunfold(const Data& self, const UnfoldK& k, const FoldZ& z, const Constr& c) {
  const AlgShape& sh = shapeOf(self);
  const std::size_t n = sh.fields.size();
  // With a single constructor there is nothing to choose, so c is not examined at all, not even
  // its kind.
  std::size_t pick = 0;
  if (n > 1) {
    // Indexes 1..n-1 name their constructor; every other index the last one.
    const std::int64_t i = constrIndex(c);
    // For Bool, n is 2: index 1 gives pick 0, while 2, 0 or 9 give pick 1.
    pick = (i >= 1 && static_cast<std::uint64_t>(i) < n) ? static_cast<std::size_t>(i - 1) : n - 1;
  }
  std::any acc = z(Partial(&sh, pick));
  // There is no value to take apart here: k receives just the field's record and has to produce
  // the field itself.
  for (const AlgShape::DataRef& d : sh.fields[pick]) acc = k(d(), acc);
  return acc;
}

Constr algToConstr(const Data& self, const std::any& x) {
  const AlgShape& sh = shapeOf(self);
  // Relies on the shape and its data type listing constructors in the same order, because ctorOf's
  // 0-based result indexes both.
  return sh.dataType().constrs()[sh.ctorOf(x)];
}
DataType algDataTypeOf(const Data& self, const std::any&) { return shapeOf(self).dataType(); }

// Succeeds only if t is this type's constructor without its argument; f then receives the record
// of the type parameter. In the other cases f is not called.
std::optional<std::any> algDataCast1(const Data& self, const TypeRep& t, const Cast1& f) {
  const AlgShape& sh = shapeOf(self);
  if (!sh.param || !sh.unapplied) return std::nullopt;
  if (!sameTypeRep(t, sh.unapplied())) return std::nullopt;
  return f(*sh.param);
}
std::optional<std::any> noCast(const Data&, const TypeRep&, const Cast1&) { return std::nullopt; }

// Rebuilds x with the same constructor and each immediate field replaced by f's result. f must
// return a value of the field's own type, since build casts it back to that type. A value without
// fields is returned as it is.
std::any algGmapT(const Data& self, const GenericT& f, const std::any& x) {
  const AlgShape& sh = shapeOf(self);
  const std::size_t c = sh.ctorOf(x);
  std::vector<std::any> fs = sh.fieldsOf(x);
  if (fs.empty()) return x;
  for (std::size_t j = 0; j < fs.size(); ++j) fs[j] = f(sh.fields[c][j](), fs[j]);
  return sh.build(c, std::move(fs));
}

// Nests to the left: with two fields the result is o(o(r, q0), q1), where qj is f on field j.
std::any algGmapQl(const Data& self, const Combine& o, const std::any& r, const GenericQ& f, const std::any& x) {
  const AlgShape& sh = shapeOf(self);
  const std::size_t c = sh.ctorOf(x);
  std::vector<std::any> fs = sh.fieldsOf(x);
  std::any acc = r;
  for (std::size_t j = 0; j < fs.size(); ++j) acc = o(acc, f(sh.fields[c][j](), fs[j]));
  return acc;
}
// Nests to the right: with two fields the result is o(q0, o(q1, r)). f therefore runs on the last
// field first, which matters if it has side effects.
std::any algGmapQr(const Data& self, const Combine& o, const std::any& r, const GenericQ& f, const std::any& x) {
  const AlgShape& sh = shapeOf(self);
  const std::size_t c = sh.ctorOf(x);
  std::vector<std::any> fs = sh.fieldsOf(x);
  std::any acc = r;
  // The test happens before the decrement, so the unsigned counter stops after 0 and an empty list
  // leaves r as the result.
  for (std::size_t j = fs.size(); j-- > 0;) acc = o(f(sh.fields[c][j](), fs[j]), acc);
  return acc;
}
std::vector<std::any> algGmapQ(const Data& self, const GenericQ& f, const std::any& x) {
  const AlgShape& sh = shapeOf(self);
  const std::size_t c = sh.ctorOf(x);
  std::vector<std::any> fs = sh.fieldsOf(x);
  std::vector<std::any> out;
  out.reserve(fs.size());
  for (std::size_t j = 0; j < fs.size(); ++j) out.push_back(f(sh.fields[c][j](), fs[j]));
  return out;
}
// The index counts from 0, unlike constructor indexes. The range is checked against the shape
// before x is taken apart.
std::any algGmapQi(const Data& self, std::int64_t i, const GenericQ& f, const std::any& x) {
  const AlgShape& sh = shapeOf(self);
  const std::size_t c = sh.ctorOf(x);
  const std::size_t n = sh.fields[c].size();
  if (i < 0 || static_cast<std::uint64_t>(i) >= n) raiseGmapQiIndexError();
  std::vector<std::any> fs = sh.fieldsOf(x);
  return f(sh.fields[c][static_cast<std::size_t>(i)](), fs[static_cast<std::size_t>(i)]);
}

// The monadic maps build chains whose steps may run after the call returns
// (a state monad runs them later): each step owns what it uses.
struct MCtx {
  // algGmapM has just a plain monad, so it leaves mzero and mplus empty; its steps may use only
  // the monad member.
  MonadPlusDict m;
  GenericM f;
};

// Threads a Partial through the monad, one bind per field. For a pair: ret(Partial), run f on the
// first field and apply the result, run f on the second, apply it and return the finished pair.
// Effects happen in field order, and a failing step skips the rest according to the monad's own
// bind.
std::any algGmapM(const Data& self, const MonadDict& m, const GenericM& f, const std::any& x) {
  const AlgShape& sh = shapeOf(self);
  const std::size_t c = sh.ctorOf(x);
  std::vector<std::any> fs = sh.fieldsOf(x);
  // Without fields there would be no last step, and the chain would deliver a Partial instead of a
  // value.
  if (fs.empty()) return m.ret(x);
  auto ctx = std::make_shared<const MCtx>(MCtx{MonadPlusDict{m, {}, {}}, f});
  std::any chain = m.ret(std::any(Partial(&sh, c)));
  for (std::size_t j = 0; j < fs.size(); ++j) {
    // The steps keep this pointer, so field records must outlive the chain; the records made here
    // are never freed.
    const Data* d = &sh.fields[c][j]();
    const bool last = j + 1 == fs.size();
    chain = m.bind(chain, [ctx, d, field = fs[j], last](const std::any& pc) {
      // Copied because the inner step may run after pc is gone.
      Partial p = std::any_cast<const Partial&>(pc);
      return ctx->m.monad.bind(ctx->f(*d, field), [ctx, p, last](const std::any& y) {
        Partial q = p.apply(y);
        return last ? ctx->m.monad.ret(q.value()) : ctx->m.monad.ret(std::any(std::move(q)));
      });
    });
  }
  return chain;
}

// Ends the chain of gmapMplus: the rebuilt value if some f succeeded on this path, otherwise
// mzero.
std::any finish(const std::shared_ptr<const MCtx>& ctx, const std::any& chain) {
  return ctx->m.monad.bind(chain, [ctx](const std::any& pr) {
    const FlagPair& hb = std::any_cast<const FlagPair&>(pr);
    return hb.second ? ctx->m.monad.ret(hb.first.value()) : ctx->m.mzero();
  });
}

// Runs f on one field and, for each result, yields the Partial extended by it with the flag set.
std::any succeed(const std::shared_ptr<const MCtx>& ctx, const Data* d, const std::any& field, const Partial& h) {
  return ctx->m.monad.bind(ctx->f(*d, field), [ctx, h](const std::any& y) {
    return ctx->m.monad.ret(std::any(FlagPair(h.apply(y), true)));
  });
}

// gmapMp and gmapMo: each field is tried with f, keeping the field as it is
// where f fails; the flag records whether any f succeeded. gmapMo stops
// trying once one has.
std::any gmapMplus(const Data& self, const MonadPlusDict& m, const GenericM& f, const std::any& x, bool once) {
  const AlgShape& sh = shapeOf(self);
  const std::size_t c = sh.ctorOf(x);
  std::vector<std::any> fs = sh.fieldsOf(x);
  auto ctx = std::make_shared<const MCtx>(MCtx{m, f});
  // Each step passes on the Partial so far and whether an f has succeeded yet.
  std::any chain = m.monad.ret(std::any(FlagPair(Partial(&sh, c), false)));
  for (std::size_t j = 0; j < fs.size(); ++j) {
    const Data* d = &sh.fields[c][j]();
    chain = m.monad.bind(chain, [ctx, d, once, field = fs[j]](const std::any& pr) {
      const FlagPair& hb = std::any_cast<const FlagPair&>(pr);
      // Once an f has succeeded, gmapMo copies the remaining fields unchanged and does not call f
      // on them.
      if (once && hb.second) return ctx->m.monad.ret(std::any(FlagPair(hb.first.apply(field), true)));
      // The second alternative keeps the old field and the old flag. With a monad that takes the
      // first success, take the pair (1, 2) and an f that fails on 1 and gives 20 on 2: the states
      // go from false to (1, false) to (1, 20, true), and the result is (1, 20).
      return ctx->m.mplus(succeed(ctx, d, field, hb.first),
                          ctx->m.monad.ret(std::any(FlagPair(hb.first.apply(field), hb.second))));
    });
  }
  return finish(ctx, chain);
}

std::any algGmapMp(const Data& self, const MonadPlusDict& m, const GenericM& f, const std::any& x) {
  return gmapMplus(self, m, f, x, false);
}

std::any algGmapMo(const Data& self, const MonadPlusDict& m, const GenericM& f, const std::any& x) {
  return gmapMplus(self, m, f, x, true);
}

// A type whose constructors have no fields: one operation for both slots.
std::any noFieldsGmapMpo(const Data& self, const MonadPlusDict& m, const GenericM& f, const std::any& x) {
  // With no field to try, the flag stays false and finish yields mzero, so the two variants cannot
  // differ.
  return algGmapMp(self, m, f, x);
}

}  // namespace

// The record stores the address of shape, so the shape must outlive it and must not move. The
// choice of operations is made now: setting param later, or giving a field to a shape that had
// none, would not change them.
Data algebraicData(const AlgShape& shape) {
  bool anyField = false;
  for (const auto& c : shape.fields) anyField = anyField || !c.empty();
  // Initialised by position, so this order must follow the member order of Data, as in primData.
  Data d{&algTypeRep, &algGfoldl, &algGunfold, &algToConstr, &algDataTypeOf,
         shape.param ? &algDataCast1 : &noCast, &noCast, &algGmapT, &algGmapQl, &algGmapQr, &algGmapQ,
         &algGmapQi, &algGmapM, anyField ? &algGmapMp : &noFieldsGmapMpo,
         anyField ? &algGmapMo : &noFieldsGmapMpo, &shape};
  return d;
}

// ---- primitive records ---------------------------------------------------------------------

namespace {

// What differs between types without visible fields; the prim functions below supply the rest.
// Records keep its address, so instances need static storage.
struct PrimShape {
  DataType (*dataType)();
  TypeRep (*typeRep)();
  Constr (*toConstr)(const std::any& x);
  std::any (*fromConstr)(const Constr& c);
};
const PrimShape& primOf(const Data& self) { return *static_cast<const PrimShape*>(self.env); }

TypeRep primTypeRep(const Data& self) { return primOf(self).typeRep(); }
// There is nothing to fold, so z receives the finished value and k is not called.
std::any primGfoldl(const Data& self, const FoldK&, const FoldZ& z, const std::any& x) {
  return z(Partial(x, primOf(self).toConstr(x)));
}
// fromConstr raises if the constructor does not belong to the type, before z is called.
std::any primGunfold(const Data& self, const UnfoldK&, const FoldZ& z, const Constr& c) {
  return z(Partial(primOf(self).fromConstr(c), c));
}
Constr primToConstr(const Data& self, const std::any& x) { return primOf(self).toConstr(x); }
DataType primDataTypeOf(const Data& self, const std::any&) { return primOf(self).dataType(); }
std::any primGmapT(const Data&, const GenericT&, const std::any& x) { return x; }
// Fills both the left and the right fold slot: without fields each of them is just the start
// value.
std::any primGmapQ_(const Data&, const Combine&, const std::any& r, const GenericQ&, const std::any&) { return r; }
std::vector<std::any> primGmapQ(const Data&, const GenericQ&, const std::any&) { return {}; }
std::any primGmapQi(const Data&, std::int64_t, const GenericQ&, const std::any&) { raiseGmapQiIndexError(); }
std::any primGmapM(const Data&, const MonadDict& m, const GenericM&, const std::any& x) { return m.ret(x); }
// Serves both gmapMp and gmapMo, since with no field to try neither can succeed. mzero is copied
// into the step because that step may run after this call has returned.
std::any primGmapMp(const Data&, const MonadPlusDict& m, const GenericM&, const std::any& x) {
  auto mz = m.mzero;
  return m.monad.bind(m.monad.ret(x), [mz](const std::any&) { return mz(); });
}

Data primData(const PrimShape& s) {
  return Data{&primTypeRep, &primGfoldl, &primGunfold, &primToConstr, &primDataTypeOf, &noCast, &noCast,
              &primGmapT,   &primGmapQ_, &primGmapQ_,  &primGmapQ,    &primGmapQi,     &primGmapM,
              &primGmapMp,  &primGmapMp, &s};
}

// Does not return, so callers can go on to read the representation they have just checked.
[[noreturn]] void notOfType(const Constr& c, const char* type) {
  platform::raise("Data.Data.gunfold: Constructor " + platform::toUtf8(c.name()) + " is not of type " + type);
}

// Type representations keep pointers to these records, which is why they have static storage. Type
// equality compares these texts, so changing one changes the type's identity and fingerprint.
constexpr TyConRecord intTc{"Tolvane-prim", "Tolvane.Types", "Int"};
constexpr TyConRecord wordTc{"Tolvane-prim", "Tolvane.Types", "Word"};
constexpr TyConRecord word8Tc{"base", "Tolvane.Word", "Word8"};
constexpr TyConRecord charTc{"Tolvane-prim", "Tolvane.Types", "Char"};
constexpr TyConRecord integerTc{"Tolvane-bignum", "Tolvane.Num.Integer", "Integer"};
constexpr TyConRecord ratioTc{"base", "Tolvane.Real", "Ratio", 1};
constexpr TyConRecord foreignPtrTc{"base", "Tolvane.ForeignPtr", "ForeignPtr", 1};
constexpr TyConRecord unitTc{"Tolvane-prim", "Tolvane.Tuple", "Unit"};
constexpr TyConRecord boolTc{"Tolvane-prim", "Tolvane.Types", "Bool"};
constexpr TyConRecord listTc{"Tolvane-prim", "Tolvane.Types", "List", 1};
constexpr TyConRecord maybeTc{"base", "Tolvane.Maybe", "Maybe", 1};
constexpr TyConRecord nonEmptyTc{"base", "Tolvane.Base", "NonEmpty", 1};
constexpr TyConRecord pairTc{"Tolvane-prim", "Tolvane.Tuple", "Tuple2", 2};
constexpr TyConRecord tripleTc{"Tolvane-prim", "Tolvane.Tuple", "Tuple3", 3};

template <const TyConRecord& Tc>
TypeRep plainRep() {
  static const TypeRep r = mkTrCon(Tc);
  return r;
}

// Widens through the type of matching signedness, so -1 stays negative and the largest 64-bit word
// is not read as -1.
template <class T>
platform::Integer widenInt(const T& v) {
  if constexpr (std::is_same_v<T, platform::Integer>)
    return v;
  else if constexpr (std::is_signed_v<T>)
    return platform::Integer(static_cast<std::int64_t>(v));
  else
    return platform::Integer(static_cast<std::uint64_t>(v));
}

// Machine integers, words, bytes: the integer representation.
template <class T, const TyConRecord& Tc>
struct IntPrim {
  static DataType dataType() {
    static const DataType dt = mkPrimType(std::string("Prelude.") + std::string(Tc.name), DataRep::IntRep);
    return dt;
  }
  static Constr toConstr(const std::any& x) { return mkIntegralConstr(dataType(), platform::Integer(widenInt(std::any_cast<const T&>(x)))); }
  static std::any fromConstr(const Constr& c) {
    // Passing data() as a C string works because these names come from string literals and so end
    // in a null character.
    if (c.rep().kind != ConstrRepKind::IntConstr) notOfType(c, Tc.name.data());
    const platform::Integer& n = c.rep().integer;
    if constexpr (std::is_same_v<T, platform::Integer>) {
      return n;
    } else {
      if constexpr (std::is_signed_v<T>) {
        // The one signed T used here is int64_t, so a successful toInt64 is already the full range
        // check.
        if (auto v = n.toInt64()) return static_cast<T>(*v);
      } else {
        // The comparison matters for Word8: 300 fits 64 bits but exceeds 255, so control falls
        // through to the range error. The cast makes the std::any hold exactly T, which later
        // any_casts require.
        if (auto v = n.toUInt64(); v && *v <= std::numeric_limits<T>::max()) return static_cast<T>(*v);
      }
      platform::raise("Data.Data.gunfold: " + n.toString() + " is out of the range of " + std::string(Tc.name));
    }
  }
  static constexpr PrimShape shape{&dataType, &plainRep<Tc>, &toConstr, &fromConstr};
  static const Data& get() {
    static const Data d = primData(shape);
    return d;
  }
};

}  // namespace

const Data& DataOf<std::int64_t>::get() { return IntPrim<std::int64_t, intTc>::get(); }
const Data& DataOf<std::uint64_t>::get() { return IntPrim<std::uint64_t, wordTc>::get(); }
const Data& DataOf<std::uint8_t>::get() { return IntPrim<std::uint8_t, word8Tc>::get(); }
const Data& DataOf<platform::Integer>::get() { return IntPrim<platform::Integer, integerTc>::get(); }

namespace {
DataType charType() {
  static const DataType dt = mkPrimType("Prelude.Char", DataRep::CharRep);
  return dt;
}
Constr charToConstr(const std::any& x) { return mkCharConstr(charType(), std::any_cast<char32_t>(x)); }
std::any charFromConstr(const Constr& c) {
  if (c.rep().kind != ConstrRepKind::CharConstr) notOfType(c, "Char");
  return c.rep().character;
}
constexpr PrimShape charShape{&charType, &plainRep<charTc>, &charToConstr, &charFromConstr};

DataType ratioType() {
  static const DataType dt = mkDataType("Tolvane.Real.Ratio", {ConstrSpec{":%", {}, Fixity::Infix}});
  return dt;
}
TypeRep rationalRep() {
  static const TypeRep r = mkTrApp(mkTrCon(ratioTc), plainRep<integerTc>());
  return r;
}
// A ratio is taken apart as numerator and denominator, and built back
// normalised (a zero denominator is refused by Rational itself).
std::size_t ratioCtor(const std::any&) { return 0; }
std::vector<std::any> ratioFields(const std::any& x) {
  const auto& r = std::any_cast<const platform::Rational&>(x);
  return {std::any(r.numerator()), std::any(r.denominator())};
}
std::any ratioBuild(std::size_t, std::vector<std::any>&& f) {
  return platform::Rational(std::any_cast<const platform::Integer&>(f[0]),
                            std::any_cast<const platform::Integer&>(f[1]));
}
const AlgShape& ratioShape() {
  // Both fields name the Integer record directly, which is possible because that record does not
  // depend on this one.
  static const AlgShape s{&ratioType,
                          &rationalRep,
                          {{AlgShape::DataRef{&DataOf<platform::Integer>::get(), nullptr},
                            AlgShape::DataRef{&DataOf<platform::Integer>::get(), nullptr}}},
                          &ratioCtor,
                          &ratioFields,
                          &ratioBuild};
  return s;
}

DataType foreignPtrType() {
  static const DataType dt = mkNoRepType("Tolvane.ForeignPtr.ForeignPtr");
  return dt;
}
TypeRep foreignPtrRep() {
  static const TypeRep r = mkTrApp(mkTrCon(foreignPtrTc), plainRep<word8Tc>());
  return r;
}
// The pointer is not examined, so all foreign pointers share one constructor. The type has no
// constructor list, so mkConstr gives it index 1.
Constr foreignPtrConstr(const std::any&) {
  static const Constr c = mkConstr(foreignPtrType(), U"ForeignPtr", {}, Fixity::Prefix);
  return c;
}
// An opaque pointer cannot be made from a description, so unfolding raises whatever the
// constructor.
std::any foreignPtrFromConstr(const Constr&) { platform::raise("Data.Data.gunfold(ForeignPtr)"); }
constexpr PrimShape foreignPtrShape{&foreignPtrType, &foreignPtrRep, &foreignPtrConstr, &foreignPtrFromConstr};

DataType unitType() {
  static const DataType dt = mkDataType("Tolvane.Tuple.Unit", {ConstrSpec{"()"}});
  return dt;
}
// The order of these entries must match boolCtor and boolBuild, where 0 is False and 1 is True.
DataType boolType() {
  static const DataType dt = mkDataType("Tolvane.Types.Bool", {ConstrSpec{"False"}, ConstrSpec{"True"}});
  return dt;
}
// Strings and both kinds of list share this type, so a non-empty string and a non-empty vector
// report the same "(:)" constructor.
DataType listType() {
  static const DataType dt = mkDataType("Tolvane.Types.List", {ConstrSpec{"[]"}, ConstrSpec{"(:)", {}, Fixity::Infix}});
  return dt;
}
// Nothing comes first, so the ctorOf supplied for Maybe has to return 0 for an empty value and 1
// for a filled one.
DataType maybeType() {
  static const DataType dt = mkDataType("Tolvane.Maybe.Maybe", {ConstrSpec{"Nothing"}, ConstrSpec{"Just"}});
  return dt;
}
DataType nonEmptyType() {
  static const DataType dt = mkDataType("Tolvane.Base.NonEmpty", {ConstrSpec{":|", {}, Fixity::Infix}});
  return dt;
}
DataType pairType() {
  static const DataType dt = mkDataType("Tolvane.Tuple.Tuple2", {ConstrSpec{"(,)"}});
  return dt;
}
DataType tripleType() {
  static const DataType dt = mkDataType("Tolvane.Tuple.Tuple3", {ConstrSpec{"(,,)"}});
  return dt;
}

std::size_t unitCtor(const std::any&) { return 0; }
std::vector<std::any> noFields(const std::any&) { return {}; }
std::any unitBuild(std::size_t, std::vector<std::any>&&) { return platform::Unit{}; }
std::size_t boolCtor(const std::any& x) { return std::any_cast<bool>(x) ? 1 : 0; }
std::any boolBuild(std::size_t c, std::vector<std::any>&&) { return c == 1; }

std::size_t stringCtor(const std::any& x) { return std::any_cast<const std::u32string&>(x).empty() ? 0 : 1; }
std::vector<std::any> stringFields(const std::any& x) {
  const auto& s = std::any_cast<const std::u32string&>(x);
  if (s.empty()) return {};
  // U"abc" splits into 'a' and U"bc". The rest is a fresh copy, so walking a long string to its
  // end costs quadratic time.
  return {std::any(s.front()), std::any(s.substr(1))};
}
std::any stringBuild(std::size_t c, std::vector<std::any>&& f) {
  if (c == 0) return std::u32string();
  // The inverse of stringFields: the head must be held as exactly char32_t and the rest as
  // std::u32string, or the cast throws.
  std::u32string s(1, std::any_cast<char32_t>(f[0]));
  s += std::any_cast<const std::u32string&>(f[1]);
  return s;
}
TypeRep stringRep() {
  static const TypeRep r = mkTrApp(mkTrCon(listTc), plainRep<charTc>());
  return r;
}

}  // namespace

const Data& DataOf<char32_t>::get() {
  static const Data d = primData(charShape);
  return d;
}
const Data& DataOf<platform::Rational>::get() {
  static const Data d = algebraicData(ratioShape());
  return d;
}
const Data& DataOf<platform::ForeignPtr<const std::uint8_t>>::get() {
  static const Data d = primData(foreignPtrShape);
  return d;
}
const Data& DataOf<platform::Unit>::get() {
  // The table has one row per constructor: a single empty row here, two for bool. The number of
  // rows is what algGunfold takes as the number of constructors.
  static const AlgShape s{&unitType, &plainRep<unitTc>, {{}}, &unitCtor, &noFields, &unitBuild};
  static const Data d = algebraicData(s);
  return d;
}
const Data& DataOf<bool>::get() {
  static const AlgShape s{&boolType, &plainRep<boolTc>, {{}, {}}, &boolCtor, &noFields, &boolBuild};
  static const Data d = algebraicData(s);
  return d;
}
const Data& DataOf<std::u32string>::get() {
  // The fields name getter functions instead of records. The tail is a string again, and calling
  // this get() while its own statics are being initialised would re-enter that initialisation.
  static const AlgShape s{&listType,
                          &stringRep,
                          {{},
                           {AlgShape::DataRef{nullptr, &DataOf<char32_t>::get},
                            AlgShape::DataRef{nullptr, &DataOf<std::u32string>::get}}},
                          &stringCtor,
                          &stringFields,
                          &stringBuild};
  static const Data d = algebraicData(s);
  return d;
}

// ---- compound records ---------------------------------------------------------------------

namespace {

// Holds a shape together with the record built on it. The record points back into the entry, so an
// entry must not be copied or moved once data is set; the cache therefore keeps it behind a
// unique_ptr.
struct CompoundEntry : AlgShape {
  TypeRep rep;
  Data data{};
};
// The shape's typeRep is a plain function pointer and cannot carry a per-entry value, so this
// reads it from the entry. env holds the address of the AlgShape base, which must stay at the
// start of CompoundEntry for the cast to hold.
TypeRep compoundTypeRep(const Data& self) { return static_cast<const CompoundEntry*>(self.env)->rep; }

}  // namespace

// Returns one record per kind and list of element records, compared by address, so equal requests
// get the same object. The element records must live as long as the process. ops is not part of
// the key: the first caller's functions are kept, so a given key must come with equivalent ones.
const Data& detail::compoundData(Compound kind, std::vector<const Data*> elems, const CompoundOps& ops) {
  using Key = std::pair<Compound, std::vector<const Data*>>;
  static std::mutex lock;
  static auto* cache = new std::map<Key, std::unique_ptr<CompoundEntry>>();  // a constant: never freed
  Key key{kind, elems};
  {
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache->find(key);
    // The reference outlives the lock because entries are not erased and each stays at its own
    // heap address.
    if (it != cache->end()) return it->second->data;
  }

  // Built without the lock: an element's representation may need another
  // compound record first (a recursive type's own representation names
  // its layer over a probe type). Two threads may both build one; the
  // first kept is the one every caller gets.
  auto e = std::make_unique<CompoundEntry>();
  auto ref = [](const Data* d) { return AlgShape::DataRef{d, nullptr}; };
  const TyConRecord* tc = nullptr;
  switch (kind) {
    case Compound::List:
    case Compound::SharedList:
      e->dataType = &listType;
      // One empty row for "[]" and one for "(:)". The tail's record does not exist yet, so its
      // slot is filled further down.
      e->fields = {{}, {ref(elems[0]), AlgShape::DataRef{}}};
      tc = &listTc;
      break;
    case Compound::Maybe:
      e->dataType = &maybeType;
      e->fields = {{}, {ref(elems[0])}};
      tc = &maybeTc;
      break;
    case Compound::NonEmpty:
      e->dataType = &nonEmptyType;
      // Expects two elements: the record of the element type, then the record of the list that
      // forms the tail.
      e->fields = {{ref(elems[0]), ref(elems[1])}};
      tc = &nonEmptyTc;
      break;
    case Compound::Pair:
      e->dataType = &pairType;
      e->fields = {{ref(elems[0]), ref(elems[1])}};
      tc = &pairTc;
      break;
    case Compound::Triple:
      e->dataType = &tripleType;
      e->fields = {{ref(elems[0]), ref(elems[1]), ref(elems[2])}};
      tc = &tripleTc;
      break;
  }
  // Left null because the record's own slot is replaced below; algTypeRep must not be reached for
  // these entries.
  e->typeRep = nullptr;
  e->ctorOf = ops.ctorOf;
  e->fieldsOf = ops.fieldsOf;
  e->build = ops.build;
  // The representation: the constructor applied to the elements' types (a
  // non-empty list names only its element, not the list of it).
  TypeRep rep = mkTrCon(*tc);
  const std::size_t shown = kind == Compound::NonEmpty ? 1 : elems.size();
  // For a pair of Int and Bool this grows Tuple2 to Tuple2 Int and then Tuple2 Int Bool.
  for (std::size_t i = 0; i < shown; ++i) rep = mkTrApp(rep, elems[i]->typeRep(*elems[i]));
  e->rep = rep;
  // Must follow the filling of fields, which algebraicData inspects, and precede the next line,
  // which overrides one slot of its result.
  e->data = algebraicData(*e);
  e->data.typeRep = &compoundTypeRep;
  // Must happen before the entry is published, since other threads then read it without the lock.
  // One record serves the whole list: after the head of 1, 2, 3, the rest 2, 3 is described by it
  // again.
  if (kind == Compound::List || kind == Compound::SharedList) e->fields[1][1] = AlgShape::DataRef{&e->data, nullptr};  // the tail: this record
  std::lock_guard<std::mutex> guard(lock);
  // If another thread stored this key first, emplace leaves that entry in place and the one built
  // here is destroyed; no reference to it has been handed out.
  return cache->emplace(std::move(key), std::move(e)).first->second->data;
}

}  // namespace platform::data
