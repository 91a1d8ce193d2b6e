// The stand-in compiler: answers from tables, records every request.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <platform/Utf8.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unistd.h>

namespace Language::Haskell::Quillet::Syntax {

namespace {

// A small association list: the tables are short and their keys need only
// equality.
template <class K, class V>
struct Table {
  // Keys stay unique because `set` searches before it appends, so the order here is that of first
  // insertion, and replacing a value keeps its place.
  std::vector<std::pair<K, V>> entries;
  void set(const K& k, V v) {
    for (auto& [key, value] : entries)
      if (key == k) {
        value = std::move(v);
        return;
      }
    entries.emplace_back(k, std::move(v));
  }
  // The pointer leads into the vector, so a later `set` on the same table may leave it dangling.
  // Callers that extend a stored list copy it out first.
  const V* find(const K& k) const {
    for (const auto& [key, value] : entries)
      if (key == k) return &value;
    return nullptr;
  }
};

// The tables keyed by names are ordered maps: a host holding the
// declarations of a large module answers in logarithmic time.
template <class V>
struct Table<Name, V> {
  std::map<Name, V> entries;
  // `insert_or_assign` replaces an earlier answer just as the list form does and, unlike
  // `operator[]`, does not need `V` to be default-constructible.
  void set(const Name& k, V v) { entries.insert_or_assign(k, std::move(v)); }
  const V* find(const Name& k) const {
    auto it = entries.find(k);
    return it == entries.end() ? nullptr : &it->second;
  }
};

// Whether an answer describes something of the value namespaces (a data
// constructor, a pattern synonym, a variable, a class method) rather than a
// type, class or type variable. The host keeps the two apart, as a compiler
// does, so that a type and a constructor of the same text (plain `mkName`
// names) each keep their answer.
bool isValueLevel(const Info& i) {
  return i.as<DataConI>() || i.as<PatSynI>() || i.as<VarI>() || i.as<ClassOpI>();
}
// Ends the operations that must produce an answer when no table holds one. `[[noreturn]]` is what
// lets those non-void functions finish with this call and no return statement.
[[noreturn]] void noAnswer(const char* operation, const std::u32string& what) {
  throw UserError(std::string(operation) + ": no answer for " + platform::toUtf8(what));
}

}  // namespace

// All of the host's state, kept behind `t_`. The first block mostly holds prepared answers, filled
// by the setters and by `addDeclaration`; the last block collects what running code hands to the
// host. `requests`, `reports`, `state` and `docs` are also written by operations.
struct StandInHost::Tables {
  std::vector<Request> requests;
  std::vector<std::pair<bool, std::u32string>> reports;
  std::uint64_t nextUnique = 0;

  // Keyed by the type-namespace flag together with the text, so one text can have a different
  // answer in each namespace.
  Table<std::pair<bool, std::u32string>, Name> lookups;
  Table<Name, Info> typeInfos;   // types, classes, type variables
  Table<Name, Info> valueInfos;  // constructors, pattern synonyms, variables, methods
  Table<Name, Dec> classes;  // ClassI answers: instances are looked up when asked
  Table<Name, Dec> families;  // FamilyI answers: instances are looked up when asked
  Table<Name, std::vector<Dec>> familyInstances;  // in declaration order
  // The parameters and constructors of declared data types, for roles.
  Table<Name, std::pair<std::vector<TyVarBndrUnit>, std::vector<Con>>> dataCons;
  std::vector<Dec> declarations;
  Table<Name, Fixity> fixities;
  // Filled through `setType` alone. A declared signature goes to `valueInfos` as a `VarI` and
  // answers `qReify`, not `qReifyType`.
  Table<Name, Type> types;
  Table<Name, std::vector<Dec>> instances;
  Table<Name, std::vector<Role>> roles;
  // A plain list rather than a `Table`, since one target may carry several annotations, even of
  // the same payload type.
  std::vector<std::tuple<std::type_index, AnnLookup, std::any>> annotations;
  Table<Module, ModuleInfo> modules;
  Table<Name, std::vector<DecidedStrictness>> strictness;
  // Until `setLocation` gives a value, `qLocation` fails instead of inventing a position.
  std::optional<Loc> location;
  std::u32string packageRoot;
  std::vector<std::u32string> extensions;
  // At most one value for each type, because `qPutQ` overwrites an entry whose type it already
  // finds.
  std::vector<std::pair<std::type_index, std::any>> state;
  Table<DocLoc, std::u32string> docs;

  std::vector<Dec> topDecls;
  std::vector<std::u32string> dependentFiles;
  std::vector<std::u32string> tempFiles;
  std::vector<std::pair<ForeignSourceLanguage, std::u32string>> foreignFiles;
  std::vector<std::u32string> corePlugins;
  std::vector<Q<platform::Unit>> finalizers;
};

StandInHost::StandInHost() : t_(std::make_unique<Tables>()) {}

StandInHost::~StandInHost() {
  // The result of `unlink` is ignored, so a temporary file that was already removed does not
  // disturb destruction.
  for (const std::u32string& p : t_->tempFiles) ::unlink(platform::toUtf8(p).c_str());
}

// Logs an operation and returns the new entry so that the caller can add its arguments. The
// reference is good only until the next `record`, which may reallocate the vector; fill it in
// before running any code that could call the host again.
StandInHost::Request& StandInHost::record(std::string operation) {
  t_->requests.push_back(Request{std::move(operation), std::nullopt, {}, {}});
  return t_->requests.back();
}

// ---- tables ----

void StandInHost::setLookup(bool typeNamespace, const std::u32string& text, const Name& answer) {
  t_->lookups.set({typeNamespace, text}, answer);
}
namespace {
// The class at the head of an instance type: the constructor left of all
// applications, if it is one.
std::optional<Name> headClass(Type t) {
  for (;;) {
    if (const AppT* a = t.as<AppT>()) {
      // `a` points into `t`, so assigning `a->fun` straight to `t` would overwrite the tree being
      // read. The local copy keeps the function part alive. For `Show (Maybe a)` one step leaves
      // `Show`, whose name is returned.
      Type f = a->fun;
      t = std::move(f);
      continue;
    }
    if (const ConT* c = t.as<ConT>()) return c->name;
    // Any head other than a chain of `AppT` ending in `ConT` gives no class, and `addDeclaration`
    // then registers no instance for it.
    return std::nullopt;
  }
}

// ---- answers a compiler derives from declarations ----
//
// Constructors reify as `DataConI` with the type `forall vs. ctx => f1 ->
// ... -> T vs` (a GADT constructor with its type as written), selectors and
// functions with a signature as `VarI`, class methods as `ClassOpI`; a
// family's instances join its `FamilyI` in declaration order. Every walk
// over a type runs on a work list.

// The names of the variables a type mentions, each once, first occurrence
// first (binders are not told apart from free variables: the host only
// needs to know what a field or context mentions).
void mentionedVariables(const Type& root, std::vector<Name>& out) {
  // Pointers into `root` avoid copying subtrees, and an explicit stack keeps deep types from
  // exhausting the call stack. `root` must stay unchanged during the walk.
  std::vector<const Type*> work{&root};
  auto add = [&](const Name& n) {
    // The duplicate check covers the whole of `out`, including names from earlier calls.
    // `inferredRoles` uses this to gather the variables of several types into one list.
    for (const Name& m : out)
      if (m == n) return;
    out.push_back(n);
  };
  while (!work.empty()) {
    // The last entry pushed is visited first, so each branch pushes its right-hand part before its
    // left. `T a b` is `AppT (AppT T a) b`: `b` is pushed, then `T a`, and the names come out as
    // `a`, `b`.
    const Type* t = work.back();
    work.pop_back();
    if (const VarT* v = t->as<VarT>()) add(v->name);
    else if (const AppT* a = t->as<AppT>()) work.push_back(&a->arg), work.push_back(&a->fun);
    else if (const AppKindT* k = t->as<AppKindT>()) work.push_back(&k->kind), work.push_back(&k->type);
    else if (const SigT* s = t->as<SigT>()) work.push_back(&s->kind), work.push_back(&s->type);
    else if (const ParensT* p = t->as<ParensT>()) work.push_back(&p->type);
    else if (const InfixT* i = t->as<InfixT>()) work.push_back(&i->right), work.push_back(&i->left);
    else if (const UInfixT* i = t->as<UInfixT>()) work.push_back(&i->right), work.push_back(&i->left);
    else if (const PromotedInfixT* i = t->as<PromotedInfixT>()) work.push_back(&i->right), work.push_back(&i->left);
    else if (const PromotedUInfixT* i = t->as<PromotedUInfixT>()) work.push_back(&i->right), work.push_back(&i->left);
    else if (const ImplicitParamT* i = t->as<ImplicitParamT>()) work.push_back(&i->type);
    else if (const ForallT* f = t->as<ForallT>()) {
      // The body goes in first and the context in reverse, so the constraints are visited in
      // written order before the body. Kinds written on the binders are not visited.
      work.push_back(&f->body);
      for (auto c = f->context.rbegin(); c != f->context.rend(); ++c) work.push_back(&*c);
    } else if (const ForallVisT* f = t->as<ForallVisT>()) work.push_back(&f->body);
  }
}

// The family at the head of an instance type.
std::optional<Name> instanceFamily(const Type& head) {
  // Moves a pointer down the left spine without copying. It also looks through kind applications,
  // parentheses and kind signatures, so `(F a :: k)` still leads to `F`.
  const Type* t = &head;
  for (;;) {
    if (const AppT* a = t->as<AppT>()) t = &a->fun;
    else if (const AppKindT* k = t->as<AppKindT>()) t = &k->type;
    else if (const ParensT* p = t->as<ParensT>()) t = &p->type;
    else if (const SigT* s = t->as<SigT>()) t = &s->type;
    else if (const ConT* c = t->as<ConT>()) return c->name;
    else return std::nullopt;
  }
}

// f1 -> ... -> fn -> result, right-nested.
Type arrows(const std::vector<Type>& fields, Type result) {
  // Building from the last field outward gives the right nesting: fields `Int`, `Bool` and result
  // `T` first give `Bool -> T`, then `Int -> (Bool -> T)`. With no fields the result comes back as
  // it is.
  for (auto f = fields.rbegin(); f != fields.rend(); ++f) result = AppT{AppT{ArrowT{}, *f}, std::move(result)};
  return result;
}
Type quantified(std::vector<TyVarBndrSpec> binders, std::vector<Type> context, Type body) {
  // With nothing to bind and no constraint the body stays bare, so a constructor without
  // parameters does not get an empty `forall` around its type.
  if (binders.empty() && context.empty()) return body;
  return ForallT{std::move(binders), std::move(context), std::move(body)};
}
std::vector<TyVarBndrSpec> specified(const std::vector<TyVarBndrUnit>& bs) {
  std::vector<TyVarBndrSpec> out;
  out.reserve(bs.size());
  // `fmap` replaces only the flag carried by the binder; its name and any kind annotation are
  // kept.
  for (const TyVarBndrUnit& b : bs) out.push_back(fmap([](const platform::Unit&) { return Specificity::SpecifiedSpec; }, b));
  return out;
}
const Name& binderName(const TyVarBndrUnit& b) {
  if (const auto* p = b.as<PlainTV<platform::Unit>>()) return p->name;
  // A binder that is not plain must be a `KindedTV`; the pointer is dereferenced without a check.
  return b.as<KindedTV<platform::Unit>>()->name;
}

// One constructor of a declaration, read for the answers it gives.
struct ConParts {
  // More than one name occurs only in the GADT forms, where a single signature can declare several
  // constructors.
  std::vector<Name> names;
  std::vector<TyVarBndrSpec> binders;  // the constructor's own (ForallC)
  std::vector<Type> context;
  std::vector<Type> fields;
  // Either empty or parallel to `fields`: `selectors[i]` names `fields[i]`. `declareConstructors`
  // indexes both with the same number.
  std::vector<Name> selectors;  // one per field of a record form
  // Set only for the GADT forms. Its presence tells callers to use the constructor's own binders
  // and result instead of those of the parent.
  std::optional<Type> gadtResult;
};
ConParts conParts(const Con& con) {
  ConParts out;
  const Con* c = &con;
  // Nested `ForallC` layers are flattened, outermost first, so binders and constraints keep their
  // written order and `c` ends on the constructor proper.
  while (const ForallC* f = c->as<ForallC>()) {
    out.binders.insert(out.binders.end(), f->binders.begin(), f->binders.end());
    out.context.insert(out.context.end(), f->context.begin(), f->context.end());
    c = &f->con;
  }
  // The strictness marks are dropped in each form, as function types have no place for them;
  // `qReifyConStrictness` answers from its own table.
  if (const NormalC* n = c->as<NormalC>()) {
    out.names = {n->name};
    for (const auto& [bang, t] : n->bangTypes) out.fields.push_back(t);
  } else if (const RecC* r = c->as<RecC>()) {
    out.names = {r->name};
    for (const auto& [sel, bang, t] : r->varBangTypes) out.selectors.push_back(sel), out.fields.push_back(t);
  } else if (const InfixC* i = c->as<InfixC>()) {
    out.names = {i->name};
    out.fields = {i->left.second, i->right.second};
  } else if (const GadtC* g = c->as<GadtC>()) {
    out.names = g->names;
    for (const auto& [bang, t] : g->bangTypes) out.fields.push_back(t);
    out.gadtResult = g->result;
  } else if (const RecGadtC* g = c->as<RecGadtC>()) {
    out.names = g->names;
    for (const auto& [sel, bang, t] : g->varBangTypes) out.selectors.push_back(sel), out.fields.push_back(t);
    out.gadtResult = g->result;
  }
  return out;
}

// The roles a compiler infers for a data type's parameters: nominal for a
// parameter a constructor's context mentions or that a GADT result fixes
// to anything but a variable of its own, representational for one a field
// mentions, phantom otherwise.
std::vector<Role> inferredRoles(const std::vector<TyVarBndrUnit>& binders, const std::vector<Con>& cons) {
  // Each parameter starts at the weakest role, and `raise` only moves it up in the order phantom,
  // representational, nominal. The result therefore does not depend on the order of constructors.
  // For `data T a b = MkT a` the roles are representational, then phantom.
  std::vector<Role> roles(binders.size(), Role::PhantomR);
  auto raise = [&](std::size_t i, Role r) {
    auto rank = [](Role x) { return x == Role::NominalR ? 2 : x == Role::RepresentationalR ? 1 : 0; };
    if (rank(r) > rank(roles[i])) roles[i] = r;
  };
  auto mentions = [](const std::vector<Type>& ts, const Name& n) {
    std::vector<Name> vs;
    for (const Type& t : ts) mentionedVariables(t, vs);
    for (const Name& v : vs)
      if (v == n) return true;
    return false;
  };
  for (const Con& con : cons) {
    const ConParts parts = conParts(con);
    std::vector<Name> own;
    own.reserve(binders.size());
    // The name by which this constructor refers to each parameter. It begins as the declared
    // binder and is replaced below when a GADT result uses a variable of its own.
    for (const TyVarBndrUnit& b : binders) own.push_back(binderName(b));
    if (parts.gadtResult) {
      // The result's arguments stand for the parameters, position by position.
      std::vector<const Type*> args;
      // Applications are peeled from the outside in, so inserting each argument at the front
      // restores source order: `T a b` yields `b` first, then `a` before it.
      const Type* t = &*parts.gadtResult;
      while (const AppT* a = t->as<AppT>()) args.insert(args.begin(), &a->arg), t = &a->fun;
      for (std::size_t i = 0; i < binders.size(); ++i) {
        // A missing argument, when the result is applied to fewer types than there are binders,
        // becomes null and makes the parameter nominal, as a non-variable argument does.
        const Type* arg = i < args.size() ? args[i] : nullptr;
        while (arg && arg->as<SigT>()) arg = &arg->as<SigT>()->type;
        const VarT* v = arg ? arg->as<VarT>() : nullptr;
        bool distinct = v != nullptr;
        // A variable used at two positions ties those parameters together, so a result `T a a`
        // makes both nominal. Kind signatures are stripped from the other arguments too, so that
        // `(a :: k)` still matches `a`.
        for (std::size_t j = 0; distinct && j < args.size(); ++j) {
          const Type* other = args[j];
          while (other->as<SigT>()) other = &other->as<SigT>()->type;
          if (j != i && other->as<VarT>() && other->as<VarT>()->name == v->name) distinct = false;
        }
        if (!distinct) {
          raise(i, Role::NominalR);
          continue;
        }
        // Fields and context mention the constructor's variable, not the declared binder. With
        // `data T x` and `MkT :: b -> T b`, searching for `x` would find nothing, while `b`
        // correctly gives representational.
        own[i] = v->name;
      }
    }
    for (std::size_t i = 0; i < binders.size(); ++i) {
      // The context is tested first because nominal outranks representational; once it matches,
      // the fields cannot change the outcome.
      if (mentions(parts.context, own[i])) raise(i, Role::NominalR);
      else if (mentions(parts.fields, own[i])) raise(i, Role::RepresentationalR);
    }
  }
  return roles;
}

}  // namespace

void StandInHost::declareConstructors(const Name& parent, const std::vector<TyVarBndrUnit>& binders,
                                      const Type& result, const std::vector<Con>& cons) {
  // Stores a `DataConI` for each constructor name and a `VarI` for each selector. For `data T a =
  // MkT { un :: a }` this gives `MkT :: forall a. a -> T a` and `un :: forall a. T a -> a`. For a
  // data instance, `parent` is the family and `result` the instance head.
  for (const Con& con : cons) {
    const ConParts parts = conParts(con);
    Type type = parts.gadtResult ? quantified(parts.binders, parts.context, arrows(parts.fields, *parts.gadtResult))
                                 : [&] {
                                     // The parent's parameters come before the constructor's own
                                     // existential binders. A GADT constructor skips this step
                                     // because its signature binds what it uses.
                                     std::vector<TyVarBndrSpec> all = specified(binders);
                                     all.insert(all.end(), parts.binders.begin(), parts.binders.end());
                                     return quantified(std::move(all), parts.context, arrows(parts.fields, result));
                                   }();
    for (const Name& n : parts.names) setInfo(n, DataConI{n, type, parent});
    // A selector's argument is the constructor's result; the first
    // constructor with the field gives its type.
    const Type& own = parts.gadtResult ? *parts.gadtResult : result;
    for (std::size_t i = 0; i < parts.selectors.size(); ++i) {
      // An existing value-level answer under this name is kept, even one from before this
      // declaration, so a prepared selector answer must be set first to survive. Constructor
      // names, by contrast, are overwritten.
      if (t_->valueInfos.find(parts.selectors[i])) continue;
      std::vector<TyVarBndrSpec> all = parts.gadtResult ? parts.binders : specified(binders);
      if (!parts.gadtResult) all.insert(all.end(), parts.binders.begin(), parts.binders.end());
      // The constructor's context is left out of the selector's type: only the binders, the
      // argument and the field type go in.
      setInfo(parts.selectors[i],
              VarI{parts.selectors[i], quantified(std::move(all), {}, arrows({own}, parts.fields[i])), std::nullopt});
    }
  }
}

void StandInHost::addDeclaration(const Dec& dec) {
  // Each declaration is kept here first, whatever its kind. Kinds that match no branch below are
  // stored and yield no answers.
  t_->declarations.push_back(dec);
  auto typeOf = [](const Name& n, const std::vector<TyVarBndrUnit>& bs) {
    Type t = ConT{n};
    // Applies the type to its own binders from left to right: `T` with `a`, `b` becomes `AppT
    // (AppT T a) b`.
    for (const TyVarBndrUnit& b : bs) t = AppT{std::move(t), VarT{binderName(b)}};
    return t;
  };
  if (const DataD* d = dec.as<DataD>()) {
    setInfo(d->name, TyConI{dec});
    // Kept apart from the `TyConI` answer so that `qReifyRoles` can infer roles when no explicit
    // ones were given. A newtype is stored the same way with its single constructor.
    t_->dataCons.set(d->name, {d->binders, d->cons});
    return declareConstructors(d->name, d->binders, typeOf(d->name, d->binders), d->cons);
  }
  if (const NewtypeD* d = dec.as<NewtypeD>()) {
    setInfo(d->name, TyConI{dec});
    t_->dataCons.set(d->name, {d->binders, {d->con}});
    return declareConstructors(d->name, d->binders, typeOf(d->name, d->binders), {d->con});
  }
  if (dec.as<DataInstD>() || dec.as<NewtypeInstD>()) {
    const DataInstD* di = dec.as<DataInstD>();
    const NewtypeInstD* ni = dec.as<NewtypeInstD>();
    // Exactly one of `di` and `ni` is non-null here, so testing `di` is enough to choose the
    // source of each part.
    const Type& head = di ? di->head : ni->head;
    const auto& given = di ? di->binders : ni->binders;
    std::vector<Con> cons = di ? di->cons : std::vector<Con>{ni->con};
    std::optional<Name> family = instanceFamily(head);
    // Without a family name there is nowhere to file the instance, so only the entry in
    // `declarations` remains.
    if (!family) return;
    std::vector<Dec> instances;
    // `find` gives read-only access, so the list is copied, extended and stored again. Appending
    // keeps declaration order, and this works even if the family itself is declared later.
    if (const auto* old = t_->familyInstances.find(*family)) instances = *old;
    instances.push_back(dec);
    t_->familyInstances.set(*family, std::move(instances));
    std::vector<TyVarBndrUnit> binders;
    if (given) {
      binders = *given;
    } else {
      // Without explicit binders the head's variables are quantified in order of first occurrence:
      // `F [a] b` binds `a`, then `b`.
      std::vector<Name> vs;
      mentionedVariables(head, vs);
      for (const Name& v : vs) binders.push_back(PlainTV{v, platform::unit});
    }
    return declareConstructors(*family, binders, head, cons);
  }
  if (const TySynD* d = dec.as<TySynD>()) return setInfo(d->name, TyConI{dec});
  if (const ClassD* d = dec.as<ClassD>()) {
    // Stored outside `typeInfos` so that `qReify` can join the instances known at the time of the
    // question, including those added after the class.
    t_->classes.set(d->name, dec);
    Type self = typeOf(d->name, d->binders);
    // A method's type is wrapped in the class constraint: `class C a` with `m :: a -> a` gives
    // `forall a. C a => a -> a`. Members other than signatures add no answer here.
    for (const Dec& member : d->decs)
      if (const SigD* s = member.as<SigD>())
        setInfo(s->name, ClassOpI{s->name, ForallT{specified(d->binders), {self}, s->type}, d->name});
    return;
  }
  if (const DataFamilyD* d = dec.as<DataFamilyD>()) return t_->families.set(d->name, dec);
  if (const OpenTypeFamilyD* d = dec.as<OpenTypeFamilyD>()) return t_->families.set(d->head.name, dec);
  if (const ClosedTypeFamilyD* d = dec.as<ClosedTypeFamilyD>()) return t_->families.set(d->head.name, dec);
  if (const SigD* d = dec.as<SigD>()) return setInfo(d->name, VarI{d->name, d->type, std::nullopt});
  if (const InfixD* d = dec.as<InfixD>()) return setFixity(d->name, d->fixity);
  // These roles take precedence over inferred ones whichever declaration comes first, since
  // `qReifyRoles` looks in this table before it infers.
  if (const RoleAnnotD* d = dec.as<RoleAnnotD>()) return setRoles(d->name, d->roles);
  if (const InstanceD* d = dec.as<InstanceD>())
    if (std::optional<Name> cls = headClass(d->head)) addInstance(*cls, dec);
}
const std::vector<Dec>& StandInHost::declarations() const { return t_->declarations; }

void StandInHost::setInfo(const Name& n, const Info& info) {
  (isValueLevel(info) ? t_->valueInfos : t_->typeInfos).set(n, info);
}
void StandInHost::setFixity(const Name& n, const Fixity& fixity) { t_->fixities.set(n, fixity); }
void StandInHost::setType(const Name& n, const Type& type) { t_->types.set(n, type); }
// Instances accumulate in the order given, with no check for duplicates. The name may be one that
// has no declared class.
void StandInHost::addInstance(const Name& cls, const Dec& instance) {
  std::vector<Dec> v;
  if (const auto* old = t_->instances.find(cls)) v = *old;
  v.push_back(instance);
  t_->instances.set(cls, std::move(v));
}
void StandInHost::setRoles(const Name& n, std::vector<Role> roles) { t_->roles.set(n, std::move(roles)); }
void StandInHost::addAnnotation(std::type_index payload, const AnnLookup& target, std::any value) {
  t_->annotations.emplace_back(payload, target, std::move(value));
}
void StandInHost::setModuleInfo(const Module& m, const ModuleInfo& info) { t_->modules.set(m, info); }
void StandInHost::setConStrictness(const Name& n, std::vector<DecidedStrictness> strictness) {
  t_->strictness.set(n, std::move(strictness));
}
void StandInHost::setLocation(const Loc& loc) { t_->location = loc; }
void StandInHost::setPackageRoot(const std::u32string& root) { t_->packageRoot = root; }
void StandInHost::enableExtension(const std::u32string& extension) {
  // An extension is listed once, at the position where it was first enabled, and `qExtsEnabled`
  // reports that order.
  for (const auto& e : t_->extensions)
    if (e == extension) return;
  t_->extensions.push_back(extension);
}

// ---- what was received ----

const std::vector<StandInHost::Request>& StandInHost::requests() const { return t_->requests; }
std::vector<std::string> StandInHost::operations() const {
  std::vector<std::string> ops;
  ops.reserve(t_->requests.size());
  for (const Request& r : t_->requests) ops.push_back(r.operation);
  return ops;
}
const std::vector<std::pair<bool, std::u32string>>& StandInHost::reports() const { return t_->reports; }
const std::vector<Dec>& StandInHost::topDecls() const { return t_->topDecls; }
const std::vector<std::u32string>& StandInHost::dependentFiles() const { return t_->dependentFiles; }
const std::vector<std::u32string>& StandInHost::tempFiles() const { return t_->tempFiles; }
const std::vector<std::pair<ForeignSourceLanguage, std::u32string>>& StandInHost::foreignFiles() const {
  return t_->foreignFiles;
}
const std::vector<std::u32string>& StandInHost::corePlugins() const { return t_->corePlugins; }
const std::vector<Q<platform::Unit>>& StandInHost::modFinalizers() const { return t_->finalizers; }
void StandInHost::runModFinalizers() {
  // A finalizer may register further ones; run by index over a growing list.
  for (std::size_t i = 0; i < t_->finalizers.size(); ++i) {
    // The finalizer is copied out because a further registration can reallocate the vector while
    // this one runs. The list is not emptied, so another call runs the same finalizers again.
    Q<platform::Unit> f = t_->finalizers[i];
    f.run(*this);
  }
}
// Clears the request log only. Reports, collected declarations, stored state and the counter for
// fresh names carry on.
void StandInHost::clearRequests() { t_->requests.clear(); }

// ---- the host interface ----

void StandInHost::fail(const std::u32string& message) {
  // Recorded before the throw, so the failure still shows in `requests` after the exception has
  // been caught.
  record("fail").texts.push_back(message);
  throw UserError(platform::toUtf8(message));
}

Name StandInHost::qNewName(const std::u32string& s) {
  record("qNewName").texts.push_back(s);
  // The counter makes each name distinct even for equal text: the first two calls with `x` carry 0
  // and 1.
  return mkNameU(s, platform::Integer(t_->nextUnique++));
}

void StandInHost::qReport(bool isError, const std::u32string& message) {
  Request& r = record("qReport");
  r.flag = isError;
  r.texts.push_back(message);
  t_->reports.emplace_back(isError, message);
}

// Wraps two plain callbacks for `qRecoverStep`, which does the recording, so one recovery is
// logged once. The wrappers capture by reference and rely on `run` finishing before this function
// returns.
void StandInHost::qRecover(const std::function<void()>& handler, const std::function<void()>& main) {
  // The actions as steps that are done once called.
  const RecoverStep onHandler = [&] {
    handler();
    return platform::Deep<platform::Unit>(platform::unit);
  };
  const RecoverStep onMain = [&] {
    main();
    return platform::Deep<platform::Unit>(platform::unit);
  };
  (void)qRecoverStep(onHandler, onMain).run();
}

platform::Deep<platform::Unit> StandInHost::qRecoverStep(const RecoverStep& handler, const RecoverStep& main) {
  // As a coroutine this keeps only references to `handler` and `main`, so both must outlive its
  // completion.
  record("qRecover");
  // The failed branch's reports go with its failure, as a compiler drops them.
  const std::size_t mark = t_->reports.size();
  // Only exceptions derived from `std::exception` lead to the handler; others pass through to the
  // awaiting code.
  try {
    platform::Deep<platform::Unit> attempt = main();
    (void)co_await attempt;
    co_return platform::unit;
  } catch (const std::exception&) {
  }
  // Truncates to the count taken before the attempt: with 2 reports before and 1 added by the
  // failed branch, 2 remain. Requests, added declarations and stored state are not rolled back.
  t_->reports.resize(mark);
  // Started after the catch block because `co_await` is not allowed inside a handler. A failure of
  // the fallback therefore reaches the caller.
  platform::Deep<platform::Unit> fallback = handler();
  co_return co_await fallback;
}

std::optional<Name> StandInHost::qLookupName(bool typeNamespace, const std::u32string& text) {
  Request& r = record("qLookupName");
  r.flag = typeNamespace;
  r.texts.push_back(text);
  // A miss is an ordinary result here, reported as an empty optional, whereas `qReify` throws for
  // an unknown name.
  if (const Name* n = t_->lookups.find({typeNamespace, text})) return *n;
  return std::nullopt;
}

Info StandInHost::qReify(const Name& n) {
  record("qReify").names.push_back(n);
  auto typeLevel = [this](const Name& m) -> std::optional<Info> {
    // An explicit type-level `Info` wins over an answer assembled from a class or family
    // declaration of the same name.
    if (const Info* i = t_->typeInfos.find(m)) return *i;
    if (const Dec* cls = t_->classes.find(m)) {
      const std::vector<Dec>* instances = t_->instances.find(m);
      return ClassI{*cls, instances ? *instances : std::vector<Dec>{}};
    }
    if (const Dec* family = t_->families.find(m)) {
      const std::vector<Dec>* instances = t_->familyInstances.find(m);
      return FamilyI{*family, instances ? *instances : std::vector<Dec>{}};
    }
    return std::nullopt;
  };
  auto valueLevel = [this](const Name& m) -> std::optional<Info> {
    if (const Info* i = t_->valueInfos.find(m)) return *i;
    return std::nullopt;
  };
  // A name without a namespace: the type first, then the constructor. A
  // global name: its own namespace first, then the other, then the plain
  // name of its text in its own namespace (how a declaration made with
  // plain names is reached by namespace).
  const std::optional<NameSpace> ns = nameSpace(n);
  if (!ns) {
    if (auto i = typeLevel(n)) return *i;
    if (auto i = valueLevel(n)) return *i;
  } else {
    // Every namespace other than that of types and classes is treated as value level.
    const bool value = *ns != NameSpace::TcClsName;
    if (auto i = value ? valueLevel(n) : typeLevel(n)) return *i;
    if (auto i = value ? typeLevel(n) : valueLevel(n)) return *i;
    // Covers a global `M.T` whose declaration was made under plain `T`. Only the asker's own
    // namespace is tried, so a question about a constructor `T` is not answered with the plain
    // type `T`.
    const Name plain = mkNameS(nameBase(n));
    if (auto i = value ? valueLevel(plain) : typeLevel(plain)) return *i;
  }
  noAnswer("reify", showName(n));
}

std::optional<Fixity> StandInHost::qReifyFixity(const Name& n) {
  record("qReifyFixity").names.push_back(n);
  if (const Fixity* f = t_->fixities.find(n)) return *f;
  // Separates a name the host knows, which simply has no fixity declaration, from one it has never
  // been told about; the latter fails.
  if (t_->typeInfos.find(n) || t_->valueInfos.find(n) || t_->classes.find(n) || t_->families.find(n) || t_->types.find(n)) return std::nullopt;
  noAnswer("reifyFixity", showName(n));
}

Type StandInHost::qReifyType(const Name& n) {
  record("qReifyType").names.push_back(n);
  if (const Type* t = t_->types.find(n)) return *t;
  noAnswer("reifyType", showName(n));
}

std::vector<Dec> StandInHost::qReifyInstances(const Name& n, const std::vector<Type>&) {
  record("qReifyInstances").names.push_back(n);
  // Gives each instance filed under the name, whatever argument types were passed, and an empty
  // list rather than a failure when there are none.
  if (const auto* v = t_->instances.find(n)) return *v;
  return {};
}

std::vector<Role> StandInHost::qReifyRoles(const Name& n) {
  record("qReifyRoles").names.push_back(n);
  if (const auto* v = t_->roles.find(n)) return *v;
  if (const auto* d = t_->dataCons.find(n)) return inferredRoles(d->first, d->second);
  noAnswer("reifyRoles", showName(n));
}

std::vector<std::any> StandInHost::qReifyAnnotations(std::type_index payload, const AnnLookup& target) {
  record("qReifyAnnotations");
  std::vector<std::any> out;
  // Both the payload type and the target must match. Values come back still wrapped in `std::any`,
  // in the order they were added.
  for (const auto& [type, where, value] : t_->annotations)
    if (type == payload && where == target) out.push_back(value);
  return out;
}

ModuleInfo StandInHost::qReifyModule(const Module& m) {
  record("qReifyModule").texts.push_back(m.name.text);
  if (const ModuleInfo* i = t_->modules.find(m)) return *i;
  noAnswer("reifyModule", m.name.text);
}

std::vector<DecidedStrictness> StandInHost::qReifyConStrictness(const Name& n) {
  record("qReifyConStrictness").names.push_back(n);
  if (const auto* v = t_->strictness.find(n)) return *v;
  noAnswer("reifyConStrictness", showName(n));
}

Loc StandInHost::qLocation() {
  record("qLocation");
  if (t_->location) return *t_->location;
  noAnswer("location", U"the current location");
}

void StandInHost::qRunIO(const std::function<void()>& io) {
  record("qRunIO");
  // Runs at once on the caller's stack, and an exception from it passes through unchanged.
  io();
}

std::u32string StandInHost::qGetPackageRoot() {
  record("qGetPackageRoot");
  return t_->packageRoot;
}

void StandInHost::qAddDependentFile(const std::u32string& path) {
  record("qAddDependentFile").texts.push_back(path);
  t_->dependentFiles.push_back(path);
}

std::u32string StandInHost::qAddTempFile(const std::u32string& suffix) {
  record("qAddTempFile").texts.push_back(suffix);
  // A slash would place the file in another directory and a NUL would cut the path short at the
  // system call. The request is already logged when this throws.
  if (suffix.find(U'/') != std::u32string::npos || suffix.find(U'\0') != std::u32string::npos)
    throw UserError("addTempFile: invalid suffix " + platform::toUtf8(suffix));
  const char* dir = std::getenv("TMPDIR");
  // An empty `TMPDIR` counts as unset, which also ensures that `tmpl.back()` below has a character
  // to read.
  std::string tmpl = (dir && *dir) ? dir : "/tmp";
  if (tmpl.back() != '/') tmpl.push_back('/');
  tmpl += "quillet-XXXXXX";
  std::string tail;
  if (!suffix.empty()) {
    tail.push_back('.');
    tail.append(platform::toUtf8(suffix));
  }
  tmpl += tail;
  // `mkstemps` replaces the X's inside `tmpl` and creates the file, so the buffer must be
  // writable. The second argument counts the bytes after the X's: suffix `hs` makes the tail
  // `.hs`, hence 3.
  const int fd = ::mkstemps(tmpl.data(), static_cast<int>(tail.size()));
  if (fd < 0) {
    // Saved at once, since building the message may itself change `errno`.
    const int err = errno;
    throw UserError("addTempFile: " + std::string(std::strerror(err)));
  }
  ::close(fd);
  std::u32string path = platform::fromUtf8(tmpl);
  // Registering the path is what makes the destructor remove the file.
  t_->tempFiles.push_back(path);
  return path;
}

void StandInHost::qAddTopDecls(const std::vector<Dec>& decs) {
  record("qAddTopDecls");
  t_->topDecls.insert(t_->topDecls.end(), decs.begin(), decs.end());
}

void StandInHost::qAddForeignFilePath(ForeignSourceLanguage lang, const std::u32string& path) {
  record("qAddForeignFilePath").texts.push_back(path);
  t_->foreignFiles.emplace_back(lang, path);
}

void StandInHost::qAddModFinalizer(const Q<platform::Unit>& finalizer) {
  record("qAddModFinalizer");
  t_->finalizers.push_back(finalizer);
}

void StandInHost::qAddCorePlugin(const std::u32string& plugin) {
  record("qAddCorePlugin").texts.push_back(plugin);
  t_->corePlugins.push_back(plugin);
}

std::optional<std::any> StandInHost::qGetQ(std::type_index type) {
  record("qGetQ");
  // The type is the whole key, so code that needs two separate values must use two distinct types.
  for (const auto& [k, v] : t_->state)
    if (k == type) return v;
  return std::nullopt;
}

void StandInHost::qPutQ(std::type_index type, const std::any& value) {
  record("qPutQ");
  for (auto& [k, v] : t_->state)
    if (k == type) {
      v = value;
      return;
    }
  t_->state.emplace_back(type, value);
}

bool StandInHost::qIsExtEnabled(const std::u32string& extension) {
  record("qIsExtEnabled").texts.push_back(extension);
  for (const auto& e : t_->extensions)
    if (e == extension) return true;
  return false;
}

std::vector<std::u32string> StandInHost::qExtsEnabled() {
  record("qExtsEnabled");
  return t_->extensions;
}

void StandInHost::qPutDoc(const DocLoc& place, const std::u32string& doc) {
  record("qPutDoc").texts.push_back(doc);
  // A second text for the same place replaces the first, and `qGetDoc` then returns the newer one.
  t_->docs.set(place, doc);
}

std::optional<std::u32string> StandInHost::qGetDoc(const DocLoc& place) {
  record("qGetDoc");
  if (const std::u32string* d = t_->docs.find(place)) return *d;
  return std::nullopt;
}

}  // namespace Language::Haskell::Quillet::Syntax
