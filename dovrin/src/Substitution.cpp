// Type substitution and free variables. Every walk over a type runs on an
// explicit work list (one technique for every walk here: a stack of tasks,
// children pushed in reverse so that they run in order), so a type nested
// to any depth is walked in constant stack.
#include "Walk.hpp"

#include <Language/Haskell/Quillet/Datatype/Substitution.hpp>
#include <Language/Haskell/Quillet/Datatype/TyVarBndr.hpp>

#include <platform/Set.hpp>

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace Language::Haskell::Quillet::Datatype {

namespace S = Syntax;
namespace B = TyVarBndr;

namespace {

using NameSet = std::set<Name>;

}  // namespace

namespace detail {

// ---- the children of a node -----------------------------------------------------------

namespace {

/// The binder names and kinds of a quantifier, whatever its flag.
template <class Flag>
void binderParts(const std::vector<S::TyVarBndr<Flag>>& bs, std::vector<Name>& names, std::vector<const Type*>& kinds) {
  for (const auto& b : bs) {
    names.push_back(B::tvName(b));
    if (const auto* k = b.template as<S::KindedTV<Flag>>()) kinds.push_back(&k->kind);
  }
}

/// The two operands of an infix form C (the operator name is no variable).
template <class C>
bool infixChildren(const Type& t, Children& out) {
  const auto* i = t.as<C>();
  if (i) out.types = {&i->left, &i->right};
  return i != nullptr;
}

}  // namespace

void childrenOf(const Type& t, Children& out) {
  out.types.clear();
  out.binds.clear();
  out.quantifier = false;
  if (const auto* f = t.as<S::ForallT>()) {
    out.quantifier = true;
    binderParts(f->binders, out.binds, out.types);
    for (const Type& c : f->context) out.types.push_back(&c);
    out.types.push_back(&f->body);
  } else if (const auto* v = t.as<S::ForallVisT>()) {
    out.quantifier = true;
    binderParts(v->binders, out.binds, out.types);
    out.types.push_back(&v->body);
  } else if (const auto* a = t.as<S::AppT>()) {
    out.types = {&a->fun, &a->arg};
  } else if (const auto* k = t.as<S::AppKindT>()) {
    out.types = {&k->type, &k->kind};
  } else if (const auto* s = t.as<S::SigT>()) {
    out.types = {&s->type, &s->kind};
  } else if (infixChildren<S::InfixT>(t, out) || infixChildren<S::UInfixT>(t, out) ||
             infixChildren<S::PromotedInfixT>(t, out) || infixChildren<S::PromotedUInfixT>(t, out)) {
  } else if (const auto* p = t.as<S::ParensT>()) {
    out.types = {&p->type};
  } else if (const auto* ip = t.as<S::ImplicitParamT>()) {
    out.types = {&ip->type};
  }
}

}  // namespace detail

namespace {

using detail::Children;
using detail::childrenOf;

// ---- free variables ----------------------------------------------------------------------

/// Collects free variables, by first free occurrence, over any number of
/// types walked one after the other; names bound by enclosing quantifiers
/// (and by `enter`) are not free.
class FreeVars {
 public:
  void walk(const Type& root) {
    stack_.push_back({&root});
    Children ch;
    while (!stack_.empty()) {
      const Task t = stack_.back();
      stack_.pop_back();
      if (!t.type) {
        leave();
        continue;
      }
      if (const auto* v = t.type->as<S::VarT>()) {
        note(v->name);
        continue;
      }
      childrenOf(*t.type, ch);
      if (ch.quantifier) {
        enter(ch.binds);
        stack_.push_back({nullptr});
      }
      for (std::size_t i = ch.types.size(); i-- > 0;) stack_.push_back({ch.types[i]});
    }
  }
  void enter(std::vector<Name> names) {
    for (const Name& n : names) ++bound_[n];
    scopes_.push_back(std::move(names));
  }
  void leave() {
    for (const Name& n : scopes_.back()) {
      auto it = bound_.find(n);
      if (--it->second == 0) bound_.erase(it);
    }
    scopes_.pop_back();
  }
  std::vector<Name>& names() { return out_; }

 private:
  struct Task {
    const Type* type;  // null: leave the innermost scope
  };
  void note(const Name& n) {
    if (bound_.count(n)) return;
    if (seen_.insert(n).second) out_.push_back(n);
  }
  std::vector<Task> stack_;
  std::map<Name, int> bound_;
  std::vector<std::vector<Name>> scopes_;
  NameSet seen_;
  std::vector<Name> out_;
};

std::vector<Name> freeOf(const Type& t) {
  FreeVars fv;
  fv.walk(t);
  return std::move(fv.names());
}

// ---- substitution ---------------------------------------------------------------------------

/// A persistent set of names: a scope's range and a subtree's free
/// variables share structure with the sets they were made from.
using Names = platform::Set<Name>;

/// A substitution in force somewhere in the walk, with its range variables
/// (the free variables of its types) computed when first asked for.
struct Scope {
  Substitution map;
  std::optional<Names> range;
};

/// How one quantifier's binders come out: their names (renamed or not), the
/// scope each binder's kind is substituted in, and the scope of the rest.
struct BinderPlan {
  std::vector<Name> names;
  std::vector<bool> renamed;
  std::vector<Scope*> kindScopes;
  Scope* inner = nullptr;
};

class Substituter {
 public:
  explicit Substituter(const Substitution& s) { top_ = scope(s); }

  Type run(const Type& root) {
    root_ = &root;
    names_.reset();
    return run(root, top_);
  }

  Type run(const Type& root, Scope* sc) {
    stack_.push_back({Task::Visit, &root, sc, 0});
    Children ch;
    while (!stack_.empty()) {
      const Task t = stack_.back();
      stack_.pop_back();
      if (t.kind == Task::Build) {
        build(*t.type, t.plan);
        continue;
      }
      const Type& x = *t.type;
      if (t.scope->map.empty()) {
        results_.push_back(x);
        continue;
      }
      if (const auto* v = x.as<S::VarT>()) {
        const Type* image = platform::ordmap::find(v->name, t.scope->map);
        results_.push_back(image ? *image : x);
        continue;
      }
      childrenOf(x, ch);
      if (ch.types.empty()) {
        results_.push_back(x);
        continue;
      }
      std::size_t plan = kNoPlan;
      if (ch.quantifier) plan = planBinders(x, t.scope);
      stack_.push_back({Task::Build, &x, nullptr, plan});
      const BinderPlan* p = plan == kNoPlan ? nullptr : &plans_[plan];
      for (std::size_t i = ch.types.size(); i-- > 0;) {
        Scope* sc = !p ? t.scope : i < p->kindScopes.size() ? p->kindScopes[i] : p->inner;
        stack_.push_back({Task::Visit, ch.types[i], sc, 0});
      }
    }
    Type r = std::move(results_.back());
    results_.pop_back();
    return r;
  }


 private:
  Scope* scope(Substitution m) {
    scopes_.push_back(Scope{std::move(m), std::nullopt});
    return &scopes_.back();
  }
  static constexpr std::size_t kNoPlan = static_cast<std::size_t>(-1);
  struct Task {
    enum Kind : std::uint8_t { Visit, Build } kind;
    const Type* type;
    Scope* scope;
    std::size_t plan;
  };

  /// The union of two name sets, the smaller one walked.
  static Names join(const Names& a, const Names& b) {
    namespace os = platform::ordset;
    return os::size(a) <= os::size(b) ? os::union_(a, b) : os::union_(b, a);
  }

  /// The free variables of a subtree, computed once per node for the whole
  /// run (bottom-up on a work list, each node's set made from its
  /// children's): so the renamings of a deep nest of quantifiers look at
  /// each node once, not once per enclosing quantifier.
  const Names& freeSet(const Type& root) {
    if (auto it = free_.find(root.node()); it != free_.end()) return it->second;
    struct Frame {
      const Type* type;
      bool expanded;
    };
    std::vector<Frame> work{{&root, false}};
    Children ch;
    while (!work.empty()) {
      Frame& f = work.back();
      const Type& x = *f.type;
      if (free_.count(x.node())) {
        work.pop_back();
        continue;
      }
      if (const auto* v = x.as<S::VarT>()) {
        free_.emplace(x.node(), platform::ordset::singleton(v->name));
        work.pop_back();
        continue;
      }
      childrenOf(x, ch);
      if (!f.expanded) {
        f.expanded = true;
        for (std::size_t i = ch.types.size(); i-- > 0;)
          if (!free_.count(ch.types[i]->node())) work.push_back({ch.types[i], false});
        continue;
      }
      work.pop_back();
      Names acc;
      for (const Type* c : ch.types) acc = join(acc, free_.at(c->node()));
      for (const Name& b : ch.binds) acc = platform::ordset::delete_(b, acc);
      free_.emplace(x.node(), std::move(acc));
    }
    return free_.at(root.node());
  }

  const Names& range(Scope& sc) {
    if (!sc.range) {
      Names r;
      for (const auto& [k, image] : sc.map) r = join(r, freeSet(image));
      sc.range = std::move(r);
    }
    return *sc.range;
  }

  /// Every name the type being walked mentions (variables and binders),
  /// collected once per type: a candidate name outside it is free nowhere
  /// in it, so only a candidate the type mentions needs a quantifier's own
  /// names.
  const std::set<Name>& mentioned() {
    if (!names_) {
      names_.emplace();
      std::vector<const Type*> work{root_};
      Children ch;
      while (!work.empty()) {
        const Type& x = *work.back();
        work.pop_back();
        if (const auto* v = x.as<S::VarT>()) {
          names_->insert(v->name);
          continue;
        }
        childrenOf(x, ch);
        names_->insert(ch.binds.begin(), ch.binds.end());
        for (const Type* c : ch.types) work.push_back(c);
      }
    }
    return *names_;
  }

  /// The names a renamed binder of this quantifier must avoid besides the
  /// range variables: the free variables of its context, body and binder
  /// kinds, and the names of its binders.
  Names ownNames(const Type& quantifier) {
    Names out = freeSet(quantifier);
    Children ch;
    childrenOf(quantifier, ch);
    for (const Name& b : ch.binds) out = platform::ordset::insert(b, out);
    return out;
  }

  /// Binders left to right, each under the substitution the ones before it
  /// left. A binder that is a key of the substitution drops out of it; a
  /// binder that a substituted type mentions is renamed ("f" in front until
  /// the name is clear) and mapped to its new name.
  template <class Flag>
  void planEach(const std::vector<S::TyVarBndr<Flag>>& bs, const Type& quantifier, Scope* sc, BinderPlan& p) {
    namespace os = platform::ordset;
    std::optional<Names> own;
    for (const auto& b : bs) {
      const Name& n = B::tvName(b);
      if (b.template is<S::KindedTV<Flag>>()) p.kindScopes.push_back(sc);
      Scope* without = platform::ordmap::member(n, sc->map) ? scope(platform::ordmap::delete_(n, sc->map)) : sc;
      if (!os::member(n, range(*without))) {
        p.names.push_back(n);
        p.renamed.push_back(false);
        sc = without;
        continue;
      }
      auto taken = [&](const Name& c) {
        if (!mentioned().count(c)) return false;
        if (!own) own = ownNames(quantifier);
        return os::member(c, *own);
      };
      const Names r = range(*without);
      Name fresh = n;
      do fresh = S::mkName(U"f" + S::nameBase(fresh));
      while (os::member(fresh, r) || taken(fresh));
      Scope* next = scope(platform::ordmap::insert(n, Type(S::VarT{fresh}), without->map));
      next->range = os::insert(fresh, r);
      p.names.push_back(std::move(fresh));
      p.renamed.push_back(true);
      sc = next;
    }
    p.inner = sc;
  }

  std::size_t planBinders(const Type& x, Scope* sc) {
    plans_.emplace_back();
    BinderPlan& p = plans_.back();
    if (const auto* f = x.as<S::ForallT>())
      planEach(f->binders, x, sc, p);
    else
      planEach(x.as<S::ForallVisT>()->binders, x, sc, p);
    return plans_.size() - 1;
  }

  /// The results of a node's children, in order, popped from the results.
  std::vector<Type> take(std::size_t n) {
    std::vector<Type> out(std::make_move_iterator(results_.end() - static_cast<std::ptrdiff_t>(n)),
                          std::make_move_iterator(results_.end()));
    results_.erase(results_.end() - static_cast<std::ptrdiff_t>(n), results_.end());
    return out;
  }

  template <class Flag>
  std::vector<S::TyVarBndr<Flag>> rebuildBinders(const std::vector<S::TyVarBndr<Flag>>& bs, const BinderPlan& p,
                                                  const std::vector<Type>& kinds, bool& changed) {
    std::vector<S::TyVarBndr<Flag>> out;
    out.reserve(bs.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < bs.size(); ++i) {
      const auto& b = bs[i];
      const auto* kinded = b.template as<S::KindedTV<Flag>>();
      const bool kindChanged = kinded && kinds[k].node() != kinded->kind.node();
      if (!p.renamed[i] && !kindChanged) {
        out.push_back(b);
      } else {
        changed = true;
        const Flag& flag = B::detail::flagOf(b);
        if (kinded)
          out.push_back(S::KindedTV<Flag>{p.names[i], flag, kinds[k]});
        else
          out.push_back(S::PlainTV<Flag>{p.names[i], flag});
      }
      if (kinded) ++k;
    }
    return out;
  }

  static bool same(const std::vector<Type>& now, const std::vector<const Type*>& was, std::size_t from = 0) {
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i].node() != was[from + i]->node()) return false;
    return true;
  }

  void build(const Type& x, std::size_t plan) {
    Children& ch = buildChildren_;
    childrenOf(x, ch);
    if (plan == kNoPlan) {
      buildSimple(x, ch);
      return;
    }
    std::vector<Type> r = take(ch.types.size());
    {
      const BinderPlan& p = plans_[plan];
      const std::size_t nk = p.kindScopes.size();
      std::vector<Type> kinds(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(nk));
      bool changed = !same(r, ch.types);
      if (const auto* f = x.as<S::ForallT>()) {
        auto bs = rebuildBinders(f->binders, p, kinds, changed);
        if (!changed) {
          results_.push_back(x);
          return;
        }
        std::vector<Type> ctx(r.begin() + static_cast<std::ptrdiff_t>(nk), r.end() - 1);
        results_.push_back(S::ForallT{std::move(bs), std::move(ctx), std::move(r.back())});
      } else {
        auto bs = rebuildBinders(x.as<S::ForallVisT>()->binders, p, kinds, changed);
        if (!changed) {
          results_.push_back(x);
          return;
        }
        results_.push_back(S::ForallVisT{std::move(bs), std::move(r.back())});
      }
    }
  }

  /// A node of one or two type children, from their results on top.
  void buildSimple(const Type& x, const Children& ch) {
    const std::size_t n = ch.types.size();
    const Type* r = &results_[results_.size() - n];  // the children's results, in order
    bool same = true;
    for (std::size_t i = 0; i < n; ++i) same = same && r[i].node() == ch.types[i]->node();
    Type built = same ? x : rebuild(x, r);
    results_.erase(results_.end() - static_cast<std::ptrdiff_t>(n), results_.end());
    results_.push_back(std::move(built));
  }

  template <class C>
  static std::optional<Type> rebuildInfix(const Type& x, const Type* r) {
    const auto* i = x.as<C>();
    if (!i) return std::nullopt;
    return Type(C{r[0], i->op, r[1]});
  }

  static Type rebuild(const Type& x, const Type* r) {
    if (x.is<S::AppT>()) return S::AppT{r[0], r[1]};
    if (x.is<S::AppKindT>()) return S::AppKindT{r[0], r[1]};
    if (x.is<S::SigT>()) return S::SigT{r[0], r[1]};
    if (auto i = rebuildInfix<S::InfixT>(x, r)) return *i;
    if (auto i = rebuildInfix<S::UInfixT>(x, r)) return *i;
    if (auto i = rebuildInfix<S::PromotedInfixT>(x, r)) return *i;
    if (auto i = rebuildInfix<S::PromotedUInfixT>(x, r)) return *i;
    if (x.is<S::ParensT>()) return S::ParensT{r[0]};
    return S::ImplicitParamT{x.as<S::ImplicitParamT>()->name, r[0]};
  }

  std::deque<Scope> scopes_;
  std::deque<BinderPlan> plans_;
  std::vector<Task> stack_;
  std::vector<Type> results_;
  Children buildChildren_;
  std::unordered_map<const void*, Names> free_;  // by node: the free variables of its subtree
  const Type* root_ = nullptr;                   // the type being walked
  std::optional<std::set<Name>> names_;          // the names it mentions
  Scope* top_ = nullptr;
};

// ---- kind signatures and the scoped sort ------------------------------------------------------

/// The kinds written directly on variables (`SigT (VarT n) k`) in the types,
/// the first one of each name winning, a quantifier's own names left out.
std::map<Name, Type> kindSignatures(const std::vector<Type>& types) {
  std::map<Name, Type> sigs;
  std::map<Name, int> bound;
  std::vector<std::vector<Name>> scopes;
  struct Task {
    const Type* type;  // null: leave the innermost quantifier
  };
  std::vector<Task> stack;
  for (std::size_t i = types.size(); i-- > 0;) stack.push_back({&types[i]});
  Children ch;
  while (!stack.empty()) {
    const Task t = stack.back();
    stack.pop_back();
    if (!t.type) {
      for (const Name& n : scopes.back())
        if (--bound[n] == 0) bound.erase(n);
      scopes.pop_back();
      continue;
    }
    const Type& x = *t.type;
    if (x.is<S::ForallT>() || x.is<S::ForallVisT>()) {
      childrenOf(x, ch);
      for (const Name& n : ch.binds) ++bound[n];
      scopes.push_back(ch.binds);
      stack.push_back({nullptr});
      const auto* f = x.as<S::ForallT>();
      const Type& body = f ? f->body : x.as<S::ForallVisT>()->body;
      stack.push_back({&body});
      if (f)
        for (std::size_t i = f->context.size(); i-- > 0;) stack.push_back({&f->context[i]});
    } else if (const auto* a = x.as<S::AppT>()) {
      stack.push_back({&a->arg});
      stack.push_back({&a->fun});
    } else if (const auto* k = x.as<S::AppKindT>()) {
      stack.push_back({&k->kind});
      stack.push_back({&k->type});
    } else if (const auto* s = x.as<S::SigT>()) {
      stack.push_back({&s->kind});
      if (const auto* v = s->type.as<S::VarT>()) {
        if (!bound.count(v->name)) sigs.emplace(v->name, s->kind);
      } else {
        stack.push_back({&s->type});
      }
    } else if (const auto* ip = x.as<S::ImplicitParamT>()) {
      stack.push_back({&ip->type});
    }
  }
  return sigs;
}

/// Each name placed after every name its kind mentions, the others in
/// their given order.
std::vector<Name> scopedSort(const std::vector<Name>& names, const std::map<Name, Type>& sigs) {
  // Both lists are kept with the most recently placed name last: position
  // i from the back is the i-th of the placed list. sets[i] holds the kind
  // variables of placed[i] and of every name placed before it.
  std::vector<Name> placed;
  std::vector<NameSet> sets;
  for (const Name& v : names) {
    NameSet kv;
    if (auto it = sigs.find(v); it != sigs.end()) {
      std::vector<Name> fvs = freeOf(it->second);
      kv.insert(fvs.begin(), fvs.end());
    }
    std::size_t at = placed.size();
    while (at > 0 && sets[at - 1].count(v)) {
      sets[at - 1].insert(kv.begin(), kv.end());
      --at;
    }
    NameSet mine = at > 0 ? sets[at - 1] : NameSet();
    mine.insert(kv.begin(), kv.end());
    placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(at), v);
    sets.insert(sets.begin() + static_cast<std::ptrdiff_t>(at), std::move(mine));
  }
  return placed;
}

}  // namespace

// ---- the instances -------------------------------------------------------------------------------

Type TypeSubstitution<Type>::applySubstitution(const Substitution& s, const Type& t) {
  if (s.empty()) return t;
  Substituter sub(s);
  return sub.run(t);
}

std::vector<Name> TypeSubstitution<Type>::freeVariables(const Type& t) { return freeOf(t); }

ConstructorInfo TypeSubstitution<ConstructorInfo>::applySubstitution(const Substitution& s,
                                                                     const ConstructorInfo& c) {
  Substitution reduced = s;
  for (const TyVarBndrUnit& b : c.constructorVars) reduced = platform::ordmap::delete_(B::tvName(b), reduced);
  Substituter sub(reduced);
  auto each = [&](const std::vector<Type>& ts) {
    std::vector<Type> out;
    out.reserve(ts.size());
    for (const Type& t : ts) out.push_back(sub.run(t));
    return out;
  };
  std::vector<TyVarBndrUnit> vars;
  vars.reserve(c.constructorVars.size());
  for (const TyVarBndrUnit& b : c.constructorVars)
    vars.push_back(B::mapTVKind([&](const Type& k) { return sub.run(k); }, b));
  return ConstructorInfo{c.constructorName,          std::move(vars), each(c.constructorContext),
                         each(c.constructorFields), c.constructorStrictness, c.constructorVariant};
}

std::vector<Name> TypeSubstitution<ConstructorInfo>::freeVariables(const ConstructorInfo& c) {
  FreeVars fv;
  std::vector<Name> names;
  for (const TyVarBndrUnit& b : c.constructorVars) names.push_back(B::tvName(b));
  fv.enter(std::move(names));
  for (const TyVarBndrUnit& b : c.constructorVars) fv.walk(B::tvKind(b));
  for (const Type& t : c.constructorContext) fv.walk(t);
  for (const Type& t : c.constructorFields) fv.walk(t);
  return std::move(fv.names());
}

namespace detail {

std::vector<Name> nubNames(std::vector<Name> names) {
  NameSet seen;
  std::vector<Name> out;
  out.reserve(names.size());
  for (Name& n : names)
    if (seen.insert(n).second) out.push_back(std::move(n));
  return out;
}

std::vector<Name> freeVariablesOfTypes(const std::vector<Type>& ts) {
  FreeVars fv;
  for (const Type& t : ts) fv.walk(t);
  return std::move(fv.names());
}

}  // namespace detail

// ---- well-scoped free variables, quantification, fresh names ----------------------------------------

std::vector<TyVarBndrUnit> freeVariablesWellScoped(const std::vector<Type>& types) {
  const std::vector<Name> fvs = detail::freeVariablesOfTypes(types);
  const std::map<Name, Type> sigs = kindSignatures(types);
  std::vector<TyVarBndrUnit> out;
  out.reserve(fvs.size());
  for (const Name& n : scopedSort(fvs, sigs)) {
    if (auto it = sigs.find(n); it != sigs.end())
      out.push_back(S::KindedTV<platform::Unit>{n, platform::unit, it->second});
    else
      out.push_back(S::PlainTV<platform::Unit>{n, platform::unit});
  }
  return out;
}

Type quantifyType(const Type& t) {
  std::vector<TyVarBndrSpec> bs = B::changeTVFlags(S::Specificity::SpecifiedSpec, freeVariablesWellScoped({t}));
  if (bs.empty()) return t;
  if (const auto* f = t.as<S::ForallT>()) {
    bs.insert(bs.end(), f->binders.begin(), f->binders.end());
    return S::ForallT{std::move(bs), f->context, f->body};
  }
  return S::ForallT{std::move(bs), {}, t};
}

S::Q<Type> freshenFreeVariables(Type t) {
  return S::Q<Type>([t = std::move(t)](S::Quasi& h) -> Type {
    const std::vector<Name> fvs = freeOf(t);
    const NameSet ascending(fvs.begin(), fvs.end());
    Substitution s;
    for (const Name& n : ascending) s = platform::ordmap::insert(n, Type(S::VarT{S::newName(S::nameBase(n)).run(h)}), s);
    return TypeSubstitution<Type>::applySubstitution(s, t);
  });
}

}  // namespace Language::Haskell::Quillet::Datatype
