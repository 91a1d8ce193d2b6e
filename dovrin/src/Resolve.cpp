// Synonym expansion, unification and infix resolution; the rebuilding walk
// they share with the normalisers.
#include "Walk.hpp"

#include <Language/Haskell/Quillet/Datatype/Compat.hpp>
#include <Language/Haskell/Quillet/Datatype/Resolve.hpp>

#include <platform/Utf8.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace Language::Haskell::Quillet::Datatype {

namespace S = Syntax;

// ---- the walk ------------------------------------------------------------------

namespace detail {

// Walks and rebuilds a type with a stack of frames instead of recursion. `start` looks at a node
// and answers with a finished type, a type to walk in its place, or children plus a finish that
// combines their results. A frame waits until its children are all done. The depth passed along
// counts the Again steps on the way from the root, so siblings do not add to each other's count.
Type walk(const Type& root, const std::function<WalkStep(const Type&, std::size_t)>& start) {
  struct Frame {
    std::vector<Type> children;
    std::size_t next = 0;
    std::vector<Type> results;
    WalkFinish finish;
    // Again steps taken on the way to this frame's node; each child starts from this value.
    std::size_t depth;
  };
  std::vector<Frame> frames;
  std::optional<Type> result;
  // Carries a step out: a result goes to the waiting frame, a node to walk
  // again is started in the same place, children get a frame of their own.
  auto handle = [&](WalkStep step, std::size_t depth) {
    for (;;) {
      switch (step.kind) {
        case WalkStep::Kind::Done:
          // No frame is waiting only when the step belongs to the root itself, so this is the
          // result of the whole walk.
          if (frames.empty()) result = std::move(step.type);
          else frames.back().results.push_back(std::move(step.type));
          return;
        case WalkStep::Kind::Again: {
          Type t = std::move(step.type);
          // The count goes up before the call, so a node walked again for the first time sees a
          // depth one higher than its parent frame's.
          step = start(t, ++depth);
          continue;
        }
        case WalkStep::Kind::Children: {
          Frame f{std::move(step.children), 0, {}, std::move(step.finish), depth};
          // An empty child list is fine: the main loop finds nothing left to start and calls the
          // finish at once with no results.
          f.results.reserve(f.children.size());
          frames.push_back(std::move(f));
          return;
        }
      }
    }
  };
  handle(start(root, 0), 0);
  while (!frames.empty()) {
    Frame& top = frames.back();
    if (top.next < top.children.size()) {
      // `top` must not be used once `handle` has run, because a new frame may make the vector move
      // its elements.
      const std::size_t depth = top.depth;
      Type child = top.children[top.next++];
      handle(start(child, depth), depth);
      continue;
    }
    std::vector<Type> results = std::move(top.results);
    WalkFinish finish = std::move(top.finish);
    const std::size_t depth = top.depth;
    // The frame goes before its finish is handled, so that the result lands in the parent's frame,
    // or in `result` for the root.
    frames.pop_back();
    handle(finish(std::move(results)), depth);
  }
  return std::move(*result);
}

// Runs the host's own failure with the message. Callers count on not getting control back:
// `reassociate`, for one, would go on with `reduce` unset.
void failQ(S::Quasi& h, std::u32string message) {
  S::fail<platform::Unit>(std::move(message)).run(h);
  platform::raise("fail: the host's failure returned");
}

}  // namespace detail

namespace {

using detail::failQ;
using detail::WalkStep;


// A quantifier's binders with new kinds, the kinded ones in order.
template <class Flag>
std::vector<S::TyVarBndr<Flag>> withKinds(const std::vector<S::TyVarBndr<Flag>>& bs, std::vector<Type>::iterator& k) {
  std::vector<S::TyVarBndr<Flag>> out;
  out.reserve(bs.size());
  for (const S::TyVarBndr<Flag>& b : bs) {
    // Only kinded binders take a result. `k` is a reference, so on return it stands just past the
    // last kind, where the caller finds the context.
    if (const auto* kb = b.template as<S::KindedTV<Flag>>()) out.push_back(S::KindedTV<Flag>{kb->name, kb->flag, *k++});
    else out.push_back(b);
  }
  return out;
}
// Must pick the same binders in the same order as `withKinds`, which hands the walked kinds back
// by position.
template <class Flag>
void pushKinds(const std::vector<S::TyVarBndr<Flag>>& bs, std::vector<Type>& out) {
  for (const S::TyVarBndr<Flag>& b : bs)
    if (const auto* kb = b.template as<S::KindedTV<Flag>>()) out.push_back(kb->kind);
}

// The children and rebuilding of the quantified forms, walked alike by
// expansion and infix resolution: binder kinds, then context, then body.
WalkStep quantifier(const Type& t) {
  if (const auto* f = t.as<S::ForallT>()) {
    std::vector<Type> cs;
    pushKinds(f->binders, cs);
    cs.insert(cs.end(), f->context.begin(), f->context.end());
    cs.push_back(f->body);
    // The finish runs after this call has returned, so it keeps its own `t` and asks it for the
    // form again instead of holding the outer `f`.
    return WalkStep::walkChildren(std::move(cs), [t](std::vector<Type>&& rs) {
      const auto* f = t.as<S::ForallT>();
      auto k = rs.begin();
      std::vector<TyVarBndrSpec> bs = withKinds(f->binders, k);
      // With one kinded binder and two constraints there are four results: `rs[0]` is the kind,
      // `rs[1]` and `rs[2]` the context, `rs[3]` the body.
      std::vector<Type> ctx(k, k + static_cast<std::ptrdiff_t>(f->context.size()));
      return WalkStep::done(S::ForallT{std::move(bs), std::move(ctx), std::move(rs.back())});
    });
  }
  // The result is used without a null check, so callers must pass one of the two quantified forms;
  // both steps below test for that first.
  const auto* f = t.as<S::ForallVisT>();
  std::vector<Type> cs;
  pushKinds(f->binders, cs);
  cs.push_back(f->body);
  return WalkStep::walkChildren(std::move(cs), [t](std::vector<Type>&& rs) {
    const auto* f = t.as<S::ForallVisT>();
    auto k = rs.begin();
    std::vector<TyVarBndrUnit> bs = withKinds(f->binders, k);
    return WalkStep::done(S::ForallVisT{std::move(bs), std::move(rs.back())});
  });
}

// Whether a quantifier stands anywhere in the type, kinds included.
bool hasQuantifier(const Type& root) {
  std::vector<const Type*> work{&root};
  // `childrenOf` clears the object on entry, so a single one serves every node. The work list
  // points into `root`, which has to stay alive and unchanged meanwhile.
  detail::Children ch;
  while (!work.empty()) {
    const Type& t = *work.back();
    work.pop_back();
    detail::childrenOf(t, ch);
    if (ch.quantifier) return true;
    work.insert(work.end(), ch.types.begin(), ch.types.end());
  }
  return false;
}

// The number of nodes on the longest way from the root down.
std::size_t nestingDepth(const Type& root) {
  std::size_t deepest = 0;
  // A leaf counts as 1. For P (P (P a)) each argument is one level further down, so the answer is
  // 4.
  std::vector<std::pair<const Type*, std::size_t>> work{{&root, 1}};
  detail::Children ch;
  while (!work.empty()) {
    auto [t, d] = work.back();
    work.pop_back();
    deepest = std::max(deepest, d);
    detail::childrenOf(*t, ch);
    for (const Type* c : ch.types) work.emplace_back(c, d + 1);
  }
  return deepest;
}

// ---- synonym expansion ------------------------------------------------------------

std::optional<S::Info> reifyQuietly(S::Quasi& h, const Name& n) {
  std::optional<S::Info> answer;
  // The first function is the one run on failure. A name that cannot be reified therefore gives an
  // empty answer, which `attempt` treats as "not a synonym", and the expansion goes on.
  h.qRecover([&] { answer.reset(); }, [&] { answer = h.qReify(n); });
  return answer;
}

// Splits an application into its head and arguments. If the head names a synonym with enough
// arguments, the expanded type is walked again in the same place; otherwise the head is kept and
// the arguments are resolved below it.
WalkStep expandStep(S::Quasi& h, const Type& t, std::size_t depth, std::size_t limit) {
  auto [head, args] = splitTypeApp(t);
  std::vector<Type> normals;
  // Only these count towards a synonym's parameters, and only these are carried into an expanded
  // type.
  for (const TypeArg& a : args)
    if (std::optional<Type> n = normalTypeArg(a)) normals.push_back(std::move(*n));

  // The arguments resolved in order, then applied to u.
  auto byDefault = [args = args](Type u) {
    std::vector<Type> cs;
    cs.reserve(args.size());
    for (const TypeArg& a : args) cs.push_back(a.as<TANormal>() ? a.as<TANormal>()->type : a.as<TyArg>()->kind);
    return WalkStep::walkChildren(std::move(cs), [args, u = std::move(u)](std::vector<Type>&& rs) {
      Type out = u;
      // Results match `args` by position, and each goes back in the form it came from, so kind
      // arguments stay between the same neighbours.
      for (std::size_t i = 0; i < args.size(); ++i)
        out = args[i].as<TANormal>() ? Type(S::AppT{std::move(out), std::move(rs[i])})
                                     : Type(S::AppKindT{std::move(out), std::move(rs[i])});
      return WalkStep::done(std::move(out));
    });
  };
  // Everything but the host is captured by value, since the infix case calls this from a finish,
  // after `expandStep` has returned.
  auto attempt = [&h, depth, limit, normals, byDefault](const Name& n, Type fallback) -> WalkStep {
    std::optional<S::Info> info = reifyQuietly(h, n);
    const auto* tycon = info ? info->as<S::TyConI>() : nullptr;
    const auto* syn = tycon ? tycon->dec.as<S::TySynD>() : nullptr;
    // A synonym short of arguments cannot be expanded: with two parameters and one argument it
    // stays as written and only the argument is resolved. One without parameters passes with no
    // arguments at all.
    if (!syn || normals.size() < syn->binders.size()) return byDefault(std::move(fallback));
    // Depths 0 to limit - 1 may expand, so at most `limit` expansions happen along one way down.
    // This is what stops a synonym that leads back to itself.
    if (depth >= limit)
      failQ(h, U"resolveTypeSynonyms: too many synonym expansions (more than " +
                   platform::fromUtf8(std::to_string(maxSynonymExpansions)) + U") at " + S::showName(n));
    Substitution s;
    const std::size_t m = syn->binders.size();
    for (std::size_t i = 0; i < m; ++i) {
      const auto& b = syn->binders[i];
      const Name& bn = b.as<S::PlainTV<platform::Unit>>() ? b.as<S::PlainTV<platform::Unit>>()->name
                                                         : b.as<S::KindedTV<platform::Unit>>()->name;
      // All parameters go into one substitution that is applied once, so an argument is not
      // substituted into again. For parameters a and b with arguments b and Int, a body (a, b)
      // becomes (b, Int), not (Int, Int).
      s = platform::ordmap::insert(bn, normals[i], s);
    }
    Type out = applySubstitution(s, syn->type);
    // Arguments beyond the parameters are applied to the expansion: one parameter and three
    // arguments leave `normals[1]` and `normals[2]` to add here.
    for (std::size_t i = m; i < normals.size(); ++i) out = S::AppT{std::move(out), normals[i]};
    // The expansion may itself begin with a synonym, and the arguments went in unresolved, so the
    // whole type is walked once more, one deeper.
    return WalkStep::again(std::move(out));
  };

  if (const auto* c = head.as<S::ConT>()) return attempt(c->name, head);
  if (head.as<S::InfixT>() || head.as<S::UInfixT>()) {
    // Remembers which of the two forms was met, so that the finish rebuilds the same one; grouping
    // a chain is left to infix resolution.
    const bool unresolved = head.as<S::UInfixT>() != nullptr;
    const Type& l = unresolved ? head.as<S::UInfixT>()->left : head.as<S::InfixT>()->left;
    const Type& r = unresolved ? head.as<S::UInfixT>()->right : head.as<S::InfixT>()->right;
    const Name op = unresolved ? head.as<S::UInfixT>()->op : head.as<S::InfixT>()->op;
    return WalkStep::walkChildren({l, r}, [attempt, op, unresolved](std::vector<Type>&& rs) {
      Type fallback = unresolved ? Type(S::UInfixT{std::move(rs[0]), op, std::move(rs[1])})
                                 : Type(S::InfixT{std::move(rs[0]), op, std::move(rs[1])});
      return attempt(op, std::move(fallback));
    });
  }
  if (const auto* s = head.as<S::SigT>())
    return WalkStep::walkChildren({s->type, s->kind}, [byDefault](std::vector<Type>&& rs) {
      // This finish answers with another round of children: the arguments are walked only after
      // both sides of the signature are done.
      return byDefault(S::SigT{std::move(rs[0]), std::move(rs[1])});
    });
  if (head.as<S::ForallT>() || head.as<S::ForallVisT>()) return quantifier(head);
  if (const auto* p = head.as<S::PromotedInfixT>())
    return WalkStep::walkChildren({p->left, p->right}, [op = p->op](std::vector<Type>&& rs) {
      return WalkStep::done(S::PromotedInfixT{std::move(rs[0]), op, std::move(rs[1])});
    });
  if (const auto* p = head.as<S::PromotedUInfixT>())
    return WalkStep::walkChildren({p->left, p->right}, [op = p->op](std::vector<Type>&& rs) {
      return WalkStep::done(S::PromotedUInfixT{std::move(rs[0]), op, std::move(rs[1])});
    });
  if (const auto* i = head.as<S::ImplicitParamT>())
    return WalkStep::walkChildren({i->type}, [name = i->name](std::vector<Type>&& rs) {
      return WalkStep::done(S::ImplicitParamT{name, std::move(rs[0])});
    });
  // Any other head, such as a variable, stays as it is and only its arguments are walked.
  return byDefault(head);
}

// ---- unification ------------------------------------------------------------------

// s' after s: s' applied to the types of s, then the entries of s' that s lacks.
Substitution compose(const Substitution& s, const Substitution& s2) {
  if (platform::ordmap::null(s2)) return s;
  // For example, {a -> [b]} followed by {b -> Int} gives {a -> [Int], b -> Int}.
  Substitution applied = platform::ordmap::map([&](const Type& t) { return applySubstitution(s2, t); }, s);
  return platform::ordmap::union_(applied, s2);
}

bool occursIn(const Name& n, const std::vector<Name>& vars) {
  for (const Name& v : vars)
    if (v == n) return true;
  return false;
}

// The substitution found so far, kept as each new binding composed after
// it (the binding applied to every type held, then added). The types a
// binding can change are known: those that mention its variable, and those
// with a quantifier (whose binders a substitution may rename); every other
// type stays as it is, so a binding costs the types it changes, not the
// size of the whole substitution.
class Bindings {
 public:
  // `acc` starts empty.
  explicit Bindings(Substitution& acc) : acc_(acc) {}

  // Needs a `v` that is not bound yet and a `to` that has the current substitution applied and
  // does not mention `v`; `toVars` are its free variables. With a -> [b] held, binding b to Int
  // rewrites a to [Int] and then adds b -> Int.
  void bind(const Name& v, const Type& to, const std::vector<Name>& toVars) {
    const bool toQuantified = hasQuantifier(to);
    std::vector<Name> affected(quantified_.begin(), quantified_.end());
    if (auto it = users_.find(v); it != users_.end()) {
      affected.insert(affected.end(), it->second.begin(), it->second.end());
      // Once the types below are rewritten none of them mentions `v` any more, so its entry has no
      // further use.
      users_.erase(it);
    }
    std::sort(affected.begin(), affected.end());
    // A key can be listed more than once, for a quantifier and for a variable, or for several
    // bindings; this way it is rewritten and noted once.
    affected.erase(std::unique(affected.begin(), affected.end()), affected.end());
    const Substitution one = platform::ordmap::singleton(v, to);
    for (const Name& k : affected) {
      // Keys are noted only after they were put into `acc_` and are not taken out again, so the
      // lookup finds one.
      const Type* old = platform::ordmap::find(k, acc_);
      acc_ = platform::ordmap::insert(k, applySubstitution(one, *old), acc_);
      // The rewritten type may now mention the variables of `to`, so later bindings of those must
      // reach this key as well.
      note(k, toVars, toQuantified);
    }
    acc_ = platform::ordmap::insert(v, to, acc_);
    note(v, toVars, toQuantified);
  }

 private:
  void note(const Name& key, const std::vector<Name>& vars, bool quantified) {
    for (const Name& w : vars) users_[w].push_back(key);
    if (quantified) quantified_.insert(key);
  }

  // The caller's own map: `unifyPair` looks variables up in it directly and so sees each binding
  // at once.
  Substitution& acc_;
  std::map<Name, std::vector<Name>> users_;  // variable -> keys whose types mention it
  std::set<Name> quantified_;                 // keys whose types hold a quantifier
};

// The pairwise rule, on a work list of pairs, function sides before
// arguments. Each pair stands for itself with the substitution found so far
// applied; that is done only where the rule looks: at a variable bound
// already (its type holds no bound variable) and where a whole type is
// kept, compared or reported.
std::optional<std::pair<Type, Type>> unifyPair(const Type& a0, const Type& b0, Substitution& acc) {
  std::vector<std::pair<Type, Type>> work{{a0, b0}};
  Bindings bindings(acc);
  auto bound = [&](Type& t) {
    // One lookup is enough, with no chain to follow, because `bind` keeps bound variables out of
    // the types held.
    if (const auto* v = t.as<S::VarT>())
      if (const Type* to = platform::ordmap::find(v->name, acc)) t = *to;
  };
  auto whole = [&](const Type& t) { return platform::ordmap::null(acc) ? t : applySubstitution(acc, t); };
  while (!work.empty()) {
    auto [a, b] = std::move(work.back());
    work.pop_back();
    bound(a);
    bound(b);
    if (const auto* v = a.as<S::VarT>()) {
      // A variable equals itself. Without this check the occurrence test below would report the
      // pair as a failure.
      if (const auto* w = b.as<S::VarT>(); w && w->name == v->name) continue;
      Type to = whole(b);
      const std::vector<Name> vars = freeVariables(to);
      // Binding a to a type such as [a] would call for an infinite type, and `bind` relies on this
      // not happening, so the pair is returned as the mismatch.
      if (occursIn(v->name, vars)) return std::pair<Type, Type>(a, std::move(to));
      bindings.bind(v->name, to, vars);
      continue;
    }
    // Reached only when the left side is no variable; between two different variables it is the
    // left one that gets bound.
    if (const auto* v = b.as<S::VarT>()) {
      Type to = whole(a);
      const std::vector<Name> vars = freeVariables(to);
      if (occursIn(v->name, vars)) return std::pair<Type, Type>(b, std::move(to));
      bindings.bind(v->name, to, vars);
      continue;
    }
    const auto* x = a.as<S::AppT>();
    const auto* y = b.as<S::AppT>();
    if (x && y) {
      // The list is taken from its end, so the argument pair goes in first to be looked at last.
      work.emplace_back(x->arg, y->arg);
      work.emplace_back(x->fun, y->fun);
      continue;
    }
    // A signature on either side is dropped and its kind is not compared: (a :: k) unifies just as
    // a does.
    if (const auto* s = a.as<S::SigT>()) {
      work.emplace_back(s->type, b);
      continue;
    }
    if (const auto* s = b.as<S::SigT>()) {
      work.emplace_back(a, s->type);
      continue;
    }
    Type wa = whole(a), wb = whole(b);
    // All remaining forms must be equal as whole types, with no unifying inside them. Two
    // quantified types, or an application against a constructor, end up here.
    if (!(wa == wb)) return std::pair<Type, Type>(std::move(wa), std::move(wb));
  }
  return std::nullopt;
}

// Precedence 11 is one above function application in Haskell's `showsPrec`, so a compound type is
// printed in parentheses within the message.
std::u32string printedAt11(const Type& t) {
  std::string out;
  platform::showsPrec(out, 11, t);
  return platform::fromUtf8(out);
}

// ---- infix resolution ------------------------------------------------------------------

struct Operator {
  Name name;
  // Tells a promoted constructor from a type constructor, so that `operatorType` can give the
  // right node once the chain is regrouped.
  bool promoted;
};
Type operatorType(const Operator& o) {
  return o.promoted ? Type(S::PromotedT{o.name}) : Type(S::ConT{o.name});
}

// The operands and operators of an unresolved chain, left to right.
void flatten(const Type& root, std::vector<Type>& operands, std::vector<Operator>& operators) {
  struct Task {
    const Type* node;
    // When set, the task only emits this operator and `node` is null.
    std::optional<Operator> op;
  };
  std::vector<Task> tasks{{&root, std::nullopt}};
  while (!tasks.empty()) {
    Task task = std::move(tasks.back());
    tasks.pop_back();
    if (task.op) {
      operators.push_back(*task.op);
    } else if (const auto* u = task.node->as<S::UInfixT>()) {
      // Right, operator, left go in so that they come out left, operator, right. However the chain
      // is nested, a + b * c gives operands a, b, c and operators +, *, with one operand more than
      // operators.
      tasks.push_back({&u->right, std::nullopt});
      tasks.push_back({nullptr, Operator{u->op, false}});
      tasks.push_back({&u->left, std::nullopt});
    } else if (const auto* p = task.node->as<S::PromotedUInfixT>()) {
      tasks.push_back({&p->right, std::nullopt});
      tasks.push_back({nullptr, Operator{p->op, true}});
      tasks.push_back({&p->left, std::nullopt});
    } else {
      // Anything else is one operand, parentheses included, so a parenthesised chain is not merged
      // into the one around it.
      operands.push_back(*task.node);
    }
  }
}

// Groups a chain by its operators' fixities. After a reduction the grouped
// operand is compared again with the entry below, so the stack's entries
// always bind strictly less tightly from top to bottom.
Type reassociate(S::Quasi& h, const Type& chain) {
  std::vector<Type> operands;
  std::vector<Operator> operators;
  flatten(chain, operands, operators);
  struct Entry {
    Type left;
    Operator op;
    S::Fixity fixity;
  };
  // Each entry holds an operator still waiting for its right operand. With + at infixl 6 and * at
  // infixl 7, a + b * c leaves + and * both waiting, and the end builds b * c first. In a * b + c,
  // the + finds the tighter * on top and takes a * b as its left operand.
  std::vector<Entry> stack;
  for (std::size_t i = 0; i < operators.size(); ++i) {
    // An operator without a fixity of its own gets the default one.
    const S::Fixity f = reifyFixityCompat(operators[i].name).run(h).value_or(S::defaultFixity);
    Entry cur{operands[i], operators[i], f};
    while (!stack.empty()) {
      const Entry& top = stack.back();
      bool reduce;
      if (top.fixity.precedence != f.precedence) {
        reduce = top.fixity.precedence > f.precedence;
      } else if (top.fixity.direction == S::FixityDirection::InfixL && f.direction == S::FixityDirection::InfixL) {
        // At equal precedence two left-associative operators close the earlier group, so x - y - z
        // becomes (x - y) - z; two right-associative ones leave it open below. Any other pairing
        // has no grouping and fails.
        reduce = true;
      } else if (top.fixity.direction == S::FixityDirection::InfixR && f.direction == S::FixityDirection::InfixR) {
        reduce = false;
      } else {
        failQ(h, U"Precedence parsing error: cannot mix \u2018" + S::nameBase(top.op.name) + U"\u2019 [" +
                     platform::fromUtf8(showFixity(top.fixity)) + U"] and \u2018" + S::nameBase(cur.op.name) +
                     U"\u2019 [" + platform::fromUtf8(showFixity(f)) + U"] in the same infix type expression");
      }
      if (!reduce) break;
      cur.left = S::AppT{S::AppT{operatorType(top.op), top.left}, std::move(cur.left)};
      // `top` refers to the entry removed here, so the new left operand has to be built before
      // this.
      stack.pop_back();
    }
    stack.push_back(std::move(cur));
  }
  // The last operand has no operator after it. Going from the top of the stack down, each waiting
  // operator takes everything grouped so far as its right side.
  Type acc = operands.back();
  for (auto e = stack.rbegin(); e != stack.rend(); ++e) acc = S::AppT{S::AppT{operatorType(e->op), e->left}, std::move(acc)};
  return acc;
}

// Turns every infix form into plain applications and removes parentheses; the other forms are
// rebuilt around their walked children.
WalkStep infixStep(S::Quasi& h, const Type& t) {
  if (t.as<S::ForallT>() || t.as<S::ForallVisT>()) return quantifier(t);
  if (const auto* a = t.as<S::AppT>())
    return WalkStep::walkChildren({a->fun, a->arg},
                              [](std::vector<Type>&& rs) { return WalkStep::done(S::AppT{std::move(rs[0]), std::move(rs[1])}); });
  if (const auto* a = t.as<S::AppKindT>())
    return WalkStep::walkChildren({a->type, a->kind}, [](std::vector<Type>&& rs) {
      return WalkStep::done(S::AppKindT{std::move(rs[0]), std::move(rs[1])});
    });
  if (const auto* s = t.as<S::SigT>())
    return WalkStep::walkChildren({s->type, s->kind},
                              [](std::vector<Type>&& rs) { return WalkStep::done(S::SigT{std::move(rs[0]), std::move(rs[1])}); });
  // The tree already keeps the grouping, so the inner type takes the place of the parentheses.
  if (const auto* p = t.as<S::ParensT>()) return WalkStep::again(p->type);
  if (const auto* i = t.as<S::InfixT>())
    return WalkStep::walkChildren({i->left, i->right}, [op = i->op](std::vector<Type>&& rs) {
      // An already grouped l `op` r becomes op applied to l and then to r; no fixity is looked up.
      return WalkStep::done(S::AppT{S::AppT{S::ConT{op}, std::move(rs[0])}, std::move(rs[1])});
    });
  if (const auto* i = t.as<S::PromotedInfixT>())
    return WalkStep::walkChildren({i->left, i->right}, [op = i->op](std::vector<Type>&& rs) {
      return WalkStep::done(S::AppT{S::AppT{S::PromotedT{op}, std::move(rs[0])}, std::move(rs[1])});
    });
  // Regrouping gives applications over operands that are not resolved yet. Walking the result
  // again reaches those operands, and with them any chain inside parentheses.
  if (t.as<S::UInfixT>() || t.as<S::PromotedUInfixT>()) return WalkStep::again(reassociate(h, t));
  if (const auto* i = t.as<S::ImplicitParamT>())
    return WalkStep::walkChildren({i->type}, [name = i->name](std::vector<Type>&& rs) {
      return WalkStep::done(S::ImplicitParamT{name, std::move(rs[0])});
    });
  return WalkStep::done(t);
}

}  // namespace

// ---- the operations --------------------------------------------------------------------

namespace detail {
// Takes the host directly, so that `unifyTypes` can call it from inside its own action. The limit
// is worked out once, from the type as given, and does not grow as expansions make the type
// larger.
Type resolveSynonymsIn(S::Quasi& h, const Type& t) {
  // The count along a way grows by one for every synonym the type itself
  // nests there (P (P (P a))), so the bound allows that many more.
  const std::size_t limit = maxSynonymExpansions + nestingDepth(t);
  return walk(t, [&h, limit](const Type& u, std::size_t depth) { return expandStep(h, u, depth, limit); });
}
}  // namespace detail

S::Q<Type> resolveTypeSynonyms(Type t) {
  // Nothing is looked up yet: the action owns the type, and the work is done when it is run with a
  // host.
  return S::Q<Type>([t = std::move(t)](S::Quasi& h) { return detail::resolveSynonymsIn(h, t); });
}
// Kinds and predicates are represented as types here, so the same expansion serves them.
S::Q<Type> resolveKindSynonyms(Type k) { return resolveTypeSynonyms(std::move(k)); }
S::Q<Type> resolvePredSynonyms(Type p) { return resolveTypeSynonyms(std::move(p)); }

S::Q<Substitution> unifyTypes(std::vector<Type> types) {
  return S::Q<Substitution>([types = std::move(types)](S::Quasi& h) -> Substitution {
    // No types give the empty substitution. A single type gives it too, but its synonyms are
    // resolved first, and that can fail.
    if (types.empty()) return {};
    std::vector<Type> resolved;
    resolved.reserve(types.size());
    // Constructors are compared by name, so a synonym for Int would not match Int unless it is
    // expanded beforehand.
    for (const Type& t : types) resolved.push_back(detail::resolveSynonymsIn(h, t));
    Substitution s;
    for (std::size_t i = 1; i < resolved.size(); ++i) {
      Substitution step;
      // Each type is unified with the first one under what is known so far, and `step` starts
      // empty as `Bindings` requires. For a, b, Int the first round gives {a -> b}, the second
      // compares b with Int, and composing gives {a -> Int, b -> Int}.
      if (auto failed = unifyPair(applySubstitution(s, resolved[0]), applySubstitution(s, resolved[i]), step))
        failQ(h, U"Unable to unify types " + printedAt11(failed->first) + U" and " + printedAt11(failed->second));
      s = compose(s, step);
    }
    return s;
  });
}

S::Q<Type> resolveInfixT(Type t) {
  return S::Q<Type>([t = std::move(t)](S::Quasi& h) {
    // The depth is ignored: this walk replaces no name by its definition, so there are no
    // expansions to bound.
    return detail::walk(t, [&h](const Type& u, std::size_t) { return infixStep(h, u); });
  });
}

// Gives the form used in a fixity declaration, such as "infixl 6"; the error about mixed operators
// shows both fixities this way.
std::string showFixity(const S::Fixity& f) {
  return showFixityDirection(f.direction) + " " + std::to_string(f.precedence);
}
std::string showFixityDirection(S::FixityDirection d) {
  switch (d) {
    case S::FixityDirection::InfixL: return "infixl";
    case S::FixityDirection::InfixR: return "infixr";
    case S::FixityDirection::InfixN: return "infix";
  }
  // Reached only for a value outside the three enumerators, which is shown as non-associative.
  return "infix";
}

}  // namespace Language::Haskell::Quillet::Datatype
