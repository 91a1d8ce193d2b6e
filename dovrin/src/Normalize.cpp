// Constructor and declaration normalisation.
#include "Walk.hpp"

#include <Language/Haskell/Quillet/Datatype/Compat.hpp>
#include <Language/Haskell/Quillet/Datatype/Reify.hpp>
#include <Language/Haskell/Quillet/Datatype/Substitution.hpp>
#include <Language/Haskell/Quillet/Datatype/TyVarBndr.hpp>
#include <Language/Haskell/Quillet/Ppr.hpp>

#include <platform/Utf8.hpp>

#include <map>
#include <optional>
#include <set>
#include <utility>

namespace Language::Haskell::Quillet::Datatype {

namespace S = Syntax;
namespace B = TyVarBndr;

namespace {

using detail::failQ;
using NameMap = std::map<Name, Name>;
using KindMap = std::map<Name, Type>;

// Turns a declaration or a single constructor into the normalised records. normalizeDecIn reads
// the four declaration forms into one set of locals, works out the binders and instance types, and
// passes them as a TypeHead to normalizeConIn for each constructor. That peels off the foralls and
// sends GADT forms on to normalizeGadtC, which matches the written result type against the
// instance types and so separates renamed variables from existential ones and equalities. With the
// reified flag set, plain binders get the kind `*`, and instances have stray constructor variables
// rebound. The public functions wrap these steps in S::Q, so they run only when the Q is run.
TyVarBndrUnit unitBinder(const TyVarBndrSpec& b) {
  if (const auto* k = b.as<S::KindedTV<S::Specificity>>()) return S::KindedTV{k->name, platform::unit, k->kind};
  return S::PlainTV{b.as<S::PlainTV<S::Specificity>>()->name, platform::unit};
}
// Each binder becomes SpecifiedSpec, whatever specificity unitBinder dropped. That does no harm to
// the one use in normalizeGadtC, where the binders only serve to hide names from a free variable
// search.
TyVarBndrSpec specBinder(const TyVarBndrUnit& b) {
  if (const auto* k = b.as<S::KindedTV<platform::Unit>>()) return S::KindedTV{k->name, S::Specificity::SpecifiedSpec, k->kind};
  return S::PlainTV{b.as<S::PlainTV<platform::Unit>>()->name, S::Specificity::SpecifiedSpec};
}
// Plain binders get the kind `*` (what the compiler reports for them).
std::vector<TyVarBndrUnit> kindedStar(const std::vector<TyVarBndrUnit>& bs) {
  std::vector<TyVarBndrUnit> out;
  out.reserve(bs.size());
  for (const TyVarBndrUnit& b : bs)
    out.push_back(b.as<S::PlainTV<platform::Unit>>() ? TyVarBndrUnit(S::KindedTV{B::tvName(b), platform::unit, Type(S::StarT{})})
                                                     : b);
  return out;
}
// Keeps the binder's kind as a signature: (a :: k) becomes the type (a :: k), and a plain a
// becomes the bare variable.
Type binderType(const TyVarBndrUnit& b) {
  if (const auto* k = b.as<S::KindedTV<platform::Unit>>()) return S::SigT{S::VarT{k->name}, k->kind};
  return S::VarT{B::tvName(b)};
}
// Folds from the right so that the first argument ends up outermost: [a, b] with result r gives a
// -> (b -> r). With no arguments the result comes back unchanged.
Type arrowsTo(const std::vector<Type>& args, Type result) {
  for (auto a = args.rbegin(); a != args.rend(); ++a) result = arrowKCompat(*a, std::move(result));
  return result;
}
// Arguments for which normalTypeArg gives nothing are dropped, so positions in the result count
// the kept arguments only.
std::vector<Type> normalsOf(const std::vector<TypeArg>& args) {
  std::vector<Type> out;
  for (const TypeArg& a : args)
    if (std::optional<Type> n = normalTypeArg(a)) out.push_back(std::move(*n));
  return out;
}

// ---- matching a GADT result against the instance types ----------------------------------

struct Match {
  // Renaming from variables of the inner (constructor) side to variables of the outer (data type)
  // side.
  NameMap map;
  // Equalities for the outer variables that could not be met by a renaming.
  std::vector<Type> context;
};

// Walks both lists in pairs with an explicit stack. An unmapped inner variable facing an outer
// variable becomes a renaming; otherwise an outer variable yields an equality. For outer [a, b]
// and inner [c, c], the pair (b, c) is popped first and maps c to b; then (a, c) finds c already
// taken and records a ~ c, which the caller's substitution turns into a ~ b.
Match matchResultArguments(const std::vector<Type>& outer, const std::vector<Type>& inner) {
  Match m;
  std::vector<Type> reversedContext;  // equalities are put in front: collected backwards
  std::vector<std::pair<Type, Type>> work;
  // Surplus arguments on the longer side are ignored.
  const std::size_t n = std::min(outer.size(), inner.size());
  for (std::size_t i = 0; i < n; ++i) work.emplace_back(outer[i], inner[i]);  // the last pair is taken first
  while (!work.empty()) {
    // Both types are moved into locals before the pop, because the pointers taken below must
    // survive the entry's removal and any growth of the stack.
    auto [o, i] = std::move(work.back());
    work.pop_back();
    const auto* oa = o.as<S::AppT>();
    const auto* ia = i.as<S::AppT>();
    if (oa && ia) {
      // The function halves are pushed last and so matched first: inside an application the walk
      // runs from left to right, although the argument pairs themselves run from the last to the
      // first.
      work.emplace_back(oa->arg, ia->arg);
      work.emplace_back(oa->fun, ia->fun);
    } else if (const auto* ov = o.as<S::VarT>()) {
      const auto* iv = i.as<S::VarT>();
      auto found = iv ? m.map.find(iv->name) : m.map.end();
      // A variable paired with itself needs neither a renaming nor an equality.
      if (iv && iv->name == ov->name) continue;
      if (iv && found != m.map.end() && found->second == ov->name) continue;
      if (iv && found == m.map.end()) {
        m.map.emplace(iv->name, ov->name);
        continue;
      }
      // Reached when the inner type is no variable, or is one already mapped to a different outer
      // variable.
      reversedContext.push_back(equalPred(o, i));
    } else if (const auto* os = o.as<S::SigT>()) {
      // Signatures are peeled off one side at a time and the pair is tried again. A pair that fits
      // no branch, such as two constructors, adds nothing to the match.
      work.emplace_back(os->type, i);
    } else if (const auto* is = i.as<S::SigT>()) {
      work.emplace_back(o, is->type);
    }
  }
  m.context.assign(reversedContext.rbegin(), reversedContext.rend());
  return m;
}

// The kinds that signatures inside a type give its variables; earlier
// entries win, a variable's own signature wins over what its kind says.
void typeKindMap(const Type& root, KindMap& into) {
  std::vector<const Type*> work{&root};
  while (!work.empty()) {
    const Type* t = work.back();
    work.pop_back();
    if (const auto* a = t->as<S::AppT>()) {
      // Pushed in reverse, so the function half is read first. The order matters because emplace
      // keeps the first kind found for a name.
      work.push_back(&a->arg);
      work.push_back(&a->fun);
    } else if (const auto* s = t->as<S::SigT>()) {
      if (const auto* v = s->type.as<S::VarT>()) {
        into.emplace(v->name, s->kind);
        work.push_back(&s->kind);
      } else {
        // The kind lies below the type on the stack, so signatures inside the type are recorded
        // before those inside its kind.
        work.push_back(&s->kind);
        work.push_back(&s->type);
      }
    } else if (t->as<S::ForallT>() || t->as<S::ForallVisT>()) {
      platform::raise("`forall` type used in data family pattern");
    }
  }
}
// Plain binders count as kind `*`. Since emplace never overwrites, a kind given to a variable
// inside an earlier binder's kind wins over that variable's own later binder.
KindMap binderKindMap(const std::vector<TyVarBndrUnit>& bs) {
  KindMap m;
  for (const TyVarBndrUnit& b : bs) {
    if (const auto* k = b.as<S::KindedTV<platform::Unit>>()) {
      m.emplace(k->name, k->kind);
      typeKindMap(k->kind, m);
    } else {
      m.emplace(B::tvName(b), Type(S::StarT{}));
    }
  }
  return m;
}

// Closes the match over the kinds of the matched variables, to a fixed
// point. The kind maps are built when first consulted.
Match closeSubstitutionOverKinds(Match m, const std::vector<TyVarBndrUnit>& conBinders,
                                 const std::vector<TyVarBndrUnit>& dataBinders) {
  std::optional<KindMap> d, r;
  std::vector<Type> context = std::move(m.context);
  // The copy into result has to come before m.map is moved into current.
  NameMap result = m.map;
  NameMap current = std::move(m.map);
  std::set<NameMap> seen;  // kinds that lead back to kinds already matched end the closing
  while (!current.empty() && seen.insert(current).second) {
    std::vector<Type> outer, inner;
    // Looks up the kinds on both sides of each renaming and matches them in turn. If c was mapped
    // to a, with c :: k1 among the constructor's binders and a :: k among the data type's, this
    // round pairs k with k1 and adds k1 to k. A variable without a known kind is passed over.
    for (const auto& [from, to] : current) {
      if (!d) d = binderKindMap(conBinders);
      auto kd = d->find(from);
      if (kd == d->end()) continue;
      if (!r) r = binderKindMap(dataBinders);
      auto kr = r->find(to);
      if (kr == r->end()) continue;
      inner.push_back(kd->second);
      outer.push_back(kr->second);
    }
    Match next = matchResultArguments(outer, inner);
    for (const auto& entry : next.map) result.insert(entry);  // earlier maps win
    context.insert(context.end(), next.context.begin(), next.context.end());
    current = std::move(next.map);
  }
  // Several rounds can produce the same equality; the first occurrence is kept, so the order of
  // the context does not change.
  std::vector<Type> unique;
  for (Type& t : context) {
    bool dup = false;
    for (const Type& u : unique)
      if (u == t) {
        dup = true;
        break;
      }
    if (!dup) unique.push_back(std::move(t));
  }
  return Match{std::move(result), std::move(unique)};
}

// ---- constructors ------------------------------------------------------------------------

std::optional<S::Fixity> fixityQuietly(S::Quasi& h, const Name& n) {
  // The first function is the handler and the second the attempt, so a failed query ends as an
  // empty result, just like a name without a declared fixity.
  std::optional<S::Fixity> f;
  h.qRecover([&] { f.reset(); }, [&] { f = h.qReifyFixity(n); });
  return f;
}

// Infix needs all three: a name starting with a colon, exactly two fields and a known fixity.
// `:+:` with two fields and a fixity declaration is infix; with three fields, or without the
// declaration, it is normal.
ConstructorVariant gadtConstructorVariant(S::Quasi& h, const Name& n, std::size_t fieldCount) {
  const std::optional<S::Fixity> f = fixityQuietly(h, n);
  const std::u32string& base = S::nameBase(n);
  if (!base.empty() && base[0] == U':' && fieldCount == 2 && f) return InfixConstructor{};
  return NormalConstructor{};
}

// types and strictness run in parallel, one entry per field. names does so too for record
// constructors and stays empty for the others.
struct Fields {
  std::vector<Type> types;
  std::vector<FieldStrictness> strictness;
  std::vector<Name> names;
};
Fields fieldsOf(const std::vector<std::pair<S::Bang, Type>>& bts) {
  Fields f;
  for (const auto& [bang, t] : bts) f.types.push_back(t), f.strictness.push_back(bangFieldStrictness(bang));
  return f;
}
Fields fieldsOf(const std::vector<std::tuple<Name, S::Bang, Type>>& vbts) {
  Fields f;
  for (const auto& [n, bang, t] : vbts)
    f.names.push_back(n), f.types.push_back(t), f.strictness.push_back(bangFieldStrictness(bang));
  return f;
}

// Holds references only, so the name, binders and types must outlive it and must not be moved from
// while it is in use.
struct TypeHead {
  const Name& name;
  const std::vector<TyVarBndrUnit>& binders;
  const std::vector<Type>& instTypes;
};

// Renames the constructor's variables apart, matches its result type against the instance types
// and rewrites the rest by that match. For a type T with variable a, `C :: b -> T b` maps the
// fresh b to a, giving field a and no existential. `D :: b -> T [b]` cannot be a renaming, so the
// fresh b stays existential and the context gains a ~ [b].
std::vector<ConstructorInfo> normalizeGadtC(S::Quasi& h, const TypeHead& head, const std::vector<Name>& names,
                                            const Fields& fields, bool record, const Type& result,
                                            const std::vector<TyVarBndrUnit>& carried,
                                            const std::vector<Type>& carriedContext) {
  // the implicit binders, then the written ones
  std::vector<TyVarBndrSpec> specs;
  for (const TyVarBndrUnit& b : carried) specs.push_back(specBinder(b));
  // The ForallT is built for this search alone. It binds the carried variables, so they are not
  // found as free and then listed twice by the insert below; the context is inside it so that its
  // variables are found too.
  std::vector<TyVarBndrUnit> all =
      freeVariablesWellScoped({Type(S::ForallT{specs, carriedContext, arrowsTo(fields.types, result)})});
  all.insert(all.end(), carried.begin(), carried.end());

  // fresh names, asked for in ascending name order
  std::set<Name> old;
  for (const TyVarBndrUnit& b : all) {
    old.insert(B::tvName(b));
    // Variables that occur only in a binder's kind need a fresh name as well.
    if (const auto* k = b.as<S::KindedTV<platform::Unit>>())
      for (const Name& v : freeVariables(k->kind)) old.insert(v);
  }
  NameMap fresh;
  Substitution freshen;
  // Without renaming, `C :: a -> T [a]` in a type declared over its own a would give a ~ [a],
  // although the two variables are unrelated; with it the equality reads a ~ [a1].
  for (const Name& n : old) {
    Name f = h.qNewName(S::nameBase(n));
    // The same renaming is kept twice: as names for the binders and as a substitution for the
    // types.
    fresh.emplace(n, f);
    freshen = platform::ordmap::insert(n, Type(S::VarT{f}), freshen);
  }
  std::vector<TyVarBndrUnit> freshBinders;
  for (const TyVarBndrUnit& b : all) {
    const Name& nn = fresh.at(B::tvName(b));
    if (const auto* k = b.as<S::KindedTV<platform::Unit>>())
      freshBinders.push_back(S::KindedTV{nn, platform::unit, applySubstitution(freshen, k->kind)});
    else
      freshBinders.push_back(S::PlainTV{nn, platform::unit});
  }
  const std::vector<Type> freshContext = applySubstitution(freshen, carriedContext);
  const std::vector<Type> freshFields = applySubstitution(freshen, fields.types);
  // Synonyms are resolved before the split, because the check below compares the head
  // constructor's name with that of the declared type.
  const Type freshResult = detail::resolveSynonymsIn(h, applySubstitution(freshen, result));

  auto [resultHead, resultArgs] = splitTypeApp(freshResult);
  const auto* resultCon = resultHead.as<S::ConT>();
  if (!resultCon || !(resultCon->name == head.name)) failQ(h, U"normalizeGadtC: Expected type constructor application");

  // The instance types go in as the outer side, so the renamings lead from the constructor's
  // variables to the data type's.
  Match m = closeSubstitutionOverKinds(matchResultArguments(head.instTypes, normalsOf(resultArgs)), freshBinders,
                                       head.binders);
  Substitution sub;
  for (const auto& [from, to] : m.map) sub = platform::ordmap::insert(from, Type(S::VarT{to}), sub);

  std::vector<TyVarBndrUnit> existential;
  for (const TyVarBndrUnit& b : freshBinders) {
    // A matched variable has become one of the data type's own, so it is no longer bound by the
    // constructor.
    if (m.map.count(B::tvName(b))) continue;
    if (const auto* k = b.as<S::KindedTV<platform::Unit>>())
      existential.push_back(S::KindedTV{k->name, platform::unit, applySubstitution(sub, k->kind)});
    else
      existential.push_back(b);
  }
  // Equalities from the match come before the written context. Both are substituted afterwards,
  // since an equality may still mention a variable that was renamed.
  std::vector<Type> context = m.context;
  context.insert(context.end(), freshContext.begin(), freshContext.end());
  context = applySubstitution(sub, context);
  const std::vector<Type> fieldTypes = applySubstitution(sub, freshFields);

  std::vector<ConstructorInfo> out;
  // One signature can declare several constructors: `A, B :: Int -> T` gives two records with the
  // same binders, context and fields. The variant is found per name, as it depends on the name and
  // its fixity.
  for (const Name& n : names) {
    ConstructorVariant v = record ? ConstructorVariant(RecordConstructor{fields.names})
                                  : gadtConstructorVariant(h, n, fieldTypes.size());
    out.push_back(ConstructorInfo{n, existential, context, fieldTypes, fields.strictness, std::move(v)});
  }
  return out;
}

std::vector<ConstructorInfo> normalizeConIn(S::Quasi& h, bool reified, const TypeHead& head, const S::Con& con) {
  // The layers' binders and contexts, innermost layer first: collected
  // outermost first, then joined from the last layer back.
  std::vector<const S::ForallC*> layers;
  const S::Con* c = &con;
  while (const auto* f = c->as<S::ForallC>()) {
    layers.push_back(f);
    c = &f->con;
  }
  const bool underForall = !layers.empty();
  std::vector<TyVarBndrUnit> binders;
  std::vector<Type> context;
  // Layers are taken in reverse, but the binders and constraints within a layer keep their order:
  // a forall over a and b around one over c gives c, a, b.
  for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
    for (const TyVarBndrSpec& b : (*l)->binders) binders.push_back(unitBinder(b));
    context.insert(context.end(), (*l)->context.begin(), (*l)->context.end());
  }
  std::vector<ConstructorInfo> out;
  if (const auto* n = c->as<S::NormalC>()) {
    Fields fs = fieldsOf(n->bangTypes);
    // Without a forall this form is normal and no fixity is asked for; under one it goes through
    // the name and fixity test and may turn out infix.
    ConstructorVariant v = underForall ? gadtConstructorVariant(h, n->name, fs.types.size())
                                       : ConstructorVariant(NormalConstructor{});
    out.push_back(ConstructorInfo{n->name, binders, context, fs.types, fs.strictness, std::move(v)});
  } else if (const auto* r = c->as<S::RecC>()) {
    Fields fs = fieldsOf(r->varBangTypes);
    out.push_back(ConstructorInfo{r->name, binders, context, fs.types, fs.strictness, RecordConstructor{fs.names}});
  } else if (const auto* i = c->as<S::InfixC>()) {
    Fields fs = fieldsOf(std::vector<std::pair<S::Bang, Type>>{i->left, i->right});
    out.push_back(ConstructorInfo{i->name, binders, context, fs.types, fs.strictness, InfixConstructor{}});
  } else if (const auto* g = c->as<S::GadtC>()) {
    // Here the collected binders and context are only input: normalizeGadtC renames them, and
    // those matched by the result type vanish from the constructor's binders.
    out = normalizeGadtC(h, head, g->names, fieldsOf(g->bangTypes), false, g->result, binders, context);
  } else if (const auto* g = c->as<S::RecGadtC>()) {
    out = normalizeGadtC(h, head, g->names, fieldsOf(g->varBangTypes), true, g->result, binders, context);
  }
  if (reified)
    for (ConstructorInfo& ci : out) ci.constructorVars = kindedStar(ci.constructorVars);
  return out;
}

// ---- declarations --------------------------------------------------------------------------

DatatypeInfo rebindFreeVariables(S::Quasi& h, DatatypeInfo info) {
  // A constructor variable that the head does not bind is tied to the one bound variable with the
  // same base name. No such variable, or more than one, is a failure, since no choice could be
  // made.
  std::vector<Name> bound;
  for (const TyVarBndrUnit& b : info.datatypeVars) bound.push_back(B::tvName(b));
  std::vector<Name> free;
  for (const Name& u : freeVariables(info.datatypeCons)) {
    bool isBound = false;
    for (const Name& b : bound) isBound = isBound || b == u;
    if (!isBound) free.push_back(u);
  }
  // The set removes duplicates and fixes the order, so the variable named in a failure does not
  // depend on where it occurs.
  std::set<Name> ordered(free.begin(), free.end());
  Substitution sub;
  for (const Name& u : ordered) {
    std::vector<Name> candidates;
    for (const Name& b : bound)
      if (S::nameBase(b) == S::nameBase(u)) candidates.push_back(b);
    if (candidates.empty()) failQ(h, U"Impossible free variable: " + S::showName(u));
    if (candidates.size() > 1) failQ(h, U"Ambiguous free variable: " + S::showName(u));
    sub = platform::ordmap::insert(u, Type(S::VarT{candidates[0]}), sub);
  }
  if (!platform::ordmap::null(sub)) info.datatypeCons = applySubstitution(sub, info.datatypeCons);
  return info;
}

}  // namespace

namespace detail {

// Arguments of a type's arrows, foralls looked through.
std::vector<Type> arrowArguments(const Type& t) {
  std::vector<Type> args;
  const Type* at = &t;
  for (;;) {
    if (const auto* f = at->as<S::ForallT>()) {
      // The forall's binders and context are dropped, so the returned arguments may mention
      // variables that nothing binds any more.
      at = &f->body;
    } else if (const auto* a = at->as<S::AppT>(); a && a->fun.as<S::AppT>() && a->fun.as<S::AppT>()->fun.is<S::ArrowT>()) {
      // A function type is the arrow applied to two types, hence the nested test: `a -> b -> T`
      // yields a, then goes on with `b -> T`, and ends with [a, b].
      args.push_back(a->fun.as<S::AppT>()->arg);
      at = &a->arg;
    } else {
      return args;
    }
  }
}

// Makes one binder for each argument of the kind: `* -> * -> *` gives two fresh variables of kind
// `*`. A missing kind counts as `*` and gives none. Synonyms are resolved first, as an arrow
// hidden behind one would not be counted.
std::vector<TyVarBndrUnit> kindSignatureBinders(S::Quasi& h, const std::optional<Type>& kind) {
  const Type k = detail::resolveSynonymsIn(h, kind ? *kind : Type(S::StarT{}));
  std::vector<TyVarBndrUnit> out;
  for (const Type& a : arrowArguments(k)) out.push_back(S::KindedTV{h.qNewName(U"x"), platform::unit, a});
  return out;
}

// For `data T a :: * -> *` the binders become a and a fresh x, and the instance types a and (x ::
// *), so the type is described fully applied. Each accepted form fills the same locals, and the
// last branch fails, so the code after it can rely on them.
DatatypeInfo normalizeDecIn(S::Quasi& h, bool reified, const S::Dec& dec) {
  std::vector<Type> context;
  Name name = S::mkName(U"");
  std::vector<Type> instTypes;
  std::optional<std::vector<TyVarBndrUnit>> givenBinders;
  std::optional<Type> kind;
  std::vector<S::Con> cons;
  DatatypeVariant variant;
  // Writes name and instTypes of the enclosing function; word is used only in the failure message.
  auto instanceHead = [&](const Type& head, const char32_t* word) {
    auto [h0, args] = splitTypeApp(head);
    const auto* c = h0.as<S::ConT>();
    if (!c)
      failQ(h, std::u32string(U"Unexpected ") + word + U" instance head: " + platform::fromUtf8(Ppr::pprint(head)));
    name = c->name;
    instTypes = normalsOf(args);
  };
  if (const auto* d = dec.as<S::DataD>()) {
    context = d->context, name = d->name, kind = d->kind, cons = d->cons, variant = DatatypeVariant::Datatype;
    for (const TyVarBndrUnit& b : d->binders) instTypes.push_back(binderType(b));
  } else if (const auto* d = dec.as<S::NewtypeD>()) {
    context = d->context, name = d->name, kind = d->kind, cons = {d->con}, variant = DatatypeVariant::Newtype;
    for (const TyVarBndrUnit& b : d->binders) instTypes.push_back(binderType(b));
  } else if (const auto* d = dec.as<S::DataInstD>()) {
    context = d->context, kind = d->kind, cons = d->cons, variant = DatatypeVariant::DataInstance;
    givenBinders = d->binders;
    instanceHead(d->head, U"data");
  } else if (const auto* d = dec.as<S::NewtypeInstD>()) {
    context = d->context, kind = d->kind, cons = {d->con}, variant = DatatypeVariant::NewtypeInstance;
    givenBinders = d->binders;
    instanceHead(d->head, U"newtype");
  } else {
    failQ(h, U"normalizeDecFor: DataD or NewtypeD required");
  }
  std::vector<TyVarBndrUnit> binders;
  // Binders written on an instance are taken as they are. Otherwise they are recovered from the
  // types, which also picks up the variables that occur only in kinds.
  if (givenBinders) {
    binders = *givenBinders;
  } else {
    std::vector<Type> scope = instTypes;
    if (kind) scope.push_back(*kind);
    binders = freeVariablesWellScoped(scope);
  }
  // This has to precede the constructors: a GADT result names every argument, and it is matched
  // against instTypes by position.
  for (const TyVarBndrUnit& x : detail::kindSignatureBinders(h, kind)) {
    binders.push_back(x);
    instTypes.push_back(binderType(x));
  }
  std::vector<ConstructorInfo> infos;
  // Borrows the locals, which is why they are moved into the record only after the loop.
  const TypeHead head{name, binders, instTypes};
  for (const S::Con& c : cons) {
    std::vector<ConstructorInfo> one = normalizeConIn(h, reified, head, c);
    infos.insert(infos.end(), std::make_move_iterator(one.begin()), std::make_move_iterator(one.end()));
  }
  DatatypeInfo info{std::move(context), name, std::move(binders), std::move(instTypes), variant, std::move(infos)};
  if (!reified) return info;
  info.datatypeVars = kindedStar(info.datatypeVars);
  // Only bare variables get the signature; an argument with a kind of its own or of another shape
  // is left alone.
  for (Type& t : info.datatypeInstTypes)
    if (const auto* v = t.as<S::VarT>()) t = S::SigT{S::VarT{v->name}, S::StarT{}};
  if (variant == DatatypeVariant::DataInstance || variant == DatatypeVariant::NewtypeInstance)
    return rebindFreeVariables(h, std::move(info));
  return info;
}

}  // namespace detail

S::Q<DatatypeInfo> normalizeDecFor(bool reified, S::Dec dec) {
  return S::Q<DatatypeInfo>([reified, dec = std::move(dec)](S::Quasi& h) { return detail::normalizeDecIn(h, reified, dec); });
}
S::Q<DatatypeInfo> normalizeDec(S::Dec dec) { return normalizeDecFor(false, std::move(dec)); }

S::Q<std::vector<ConstructorInfo>> normalizeConFor(bool reified, Name typeName, std::vector<TyVarBndrUnit> binders,
                                                   std::vector<Type> instTypes, S::Con con) {
  return S::Q<std::vector<ConstructorInfo>>([=](S::Quasi& h) {
    // The TypeHead refers to the closure's own copies, which outlast this call.
    return normalizeConIn(h, reified, TypeHead{typeName, binders, instTypes}, con);
  });
}
S::Q<std::vector<ConstructorInfo>> normalizeCon(Name typeName, std::vector<TyVarBndrUnit> binders,
                                                std::vector<Type> instTypes, DatatypeVariant, S::Con con) {
  return normalizeConFor(false, std::move(typeName), std::move(binders), std::move(instTypes), std::move(con));
}

}  // namespace Language::Haskell::Quillet::Datatype
