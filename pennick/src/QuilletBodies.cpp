// The case alternative of one constructor for each derived function, built
// field by field from the fold over the fields' types.
#include <Data/Bifunctor/Quillet/detail/Deriver.hpp>

#include <platform/Deep.hpp>
#include <platform/Error.hpp>

#include <string>

namespace Data::Bifunctor::Quillet::detail {

namespace I = Internal;

namespace {

using FieldPair = std::pair<bool, Exp>;

/// Runs the computations first to last (each as a step, so nesting costs no
/// call depth) and gives their results in order.
template <class T>
Q<std::vector<T>> runInOrder(std::vector<Q<T>> qs) {
  return Q<std::vector<T>>::fromDeep([qs = std::move(qs)](S::Quasi& h) -> platform::Deep<std::vector<T>> {
    std::vector<T> out;
    out.reserve(qs.size());
    // Each computation finishes before the next one starts, so effects such as fresh names and
    // failures happen in vector order. out[i] belongs to qs[i], and an empty vector gives an empty
    // result.
    for (const Q<T>& q : qs) out.push_back(co_await q.step(h));
    co_return out;
  });
}

/// The first result applied to the others, left-nested; runs them in order.
Q<Exp> applyInOrder(std::vector<Q<Exp>> es) {
  return Q<Exp>::fromDeep([es = std::move(es)](S::Quasi& h) -> platform::Deep<Exp> {
    // front() needs at least one element. The callers meet this by putting a constructor or method
    // name first; a lone element comes back unapplied.
    Exp acc = co_await es.front().step(h);
    for (std::size_t i = 1; i < es.size(); ++i) {
      Exp arg = co_await es[i].step(h);
      // {f, a, b} grows from f to f a and then to (f a) b.
      acc = S::AppE{std::move(acc), std::move(arg)};
    }
    co_return acc;
  });
}

// The counterpart of `applyInOrder` for expressions already at hand: nothing is run, and an empty
// list gives back the head itself.
Exp applyAll(Exp head, const std::vector<Exp>& args) {
  for (const Exp& a : args) head = S::AppE{std::move(head), a};
  return head;
}

Q<Exp> global(const Name& n) { return S::pure(Exp(S::VarE{n})); }

// The true flag tells `matchMentioningFields` that the field mentions a mapped variable, so the
// expression must be applied to the field's variable and not skipped.
FoldField flagged(Q<Exp> e) {
  return S::fmap([](Exp x) { return FieldPair(true, std::move(x)); }, e);
}
// Used for the trivial cases. `matchMentioningFields` ignores the expression of an unflagged pair,
// but `innerExpressions` still hands it on: in Either Int a, the trivial expression for Int
// becomes an argument of the picked method.
FoldField unflagged(Q<Exp> e) {
  return S::fmap([](Exp x) { return FieldPair(false, std::move(x)); }, e);
}
FoldField flaggedNow(Exp e) { return S::pure(FieldPair(true, std::move(e))); }

/// The expressions of the inner results, each run in turn.
std::vector<Q<Exp>> innerExpressions(const std::vector<std::pair<Type, FoldField>>& ps) {
  // The flags can be dropped here because an application reaches this point only when some
  // argument mentions a mapped variable, and its result is flagged as a whole.
  std::vector<Q<Exp>> out;
  for (const auto& p : ps) out.push_back(S::fmap([](FieldPair r) { return std::move(r.second); }, p.second));
  return out;
}

// Treats the tuple as one more constructor: `caseOnTuple` supplies its data name, and the
// component results in rs, already run, play the part of the field results.
Q<Exp> tupleFold(MentioningCombiner combine, TupleSort sort, std::vector<FieldPair> rs, Exp y) {
  return caseOnTuple(
      [combine = std::move(combine), rs = std::move(rs)](Name con) { return matchMentioningFields(combine, con, rs); },
      sort, std::move(y));
}

/// A folding record: its own trivial, tuple and application cases, and the
/// variable, failure and forall cases the three share.
FFoldType<FoldField> foldingRecord(const VariableMap& vars, const Name& con, FoldField triv,
                                   std::function<FoldField(TupleSort, std::vector<FoldField>)> tup,
                                   std::function<FoldField(std::vector<std::pair<Type, FoldField>>)> tyApp) {
  // The initialisers are positional, so their order must stay that of the members: trivial,
  // variable, contravariant variable, function, tuple, application, misplaced variable, forall.
  return FFoldType<FoldField>{
      std::move(triv),
      [vars](const Name& v) { return flaggedNow(S::VarE{parameterOf(vars, v)}); },
      [con](const Name&) { return contravariantVariableError<FieldPair>(con); },
      [con](FoldField, FoldField) { return functionFieldError<FieldPair>(con); },
      std::move(tup),
      std::move(tyApp),
      misplacedVariableError<FieldPair>(con),
      [](std::vector<S::TyVarBndrSpec>, FoldField body) { return body; }};
}

/// The `bifoldMap` and `bitraverse` forms of a tuple field: \_n -> case _n of ...
std::function<FoldField(TupleSort, std::vector<FoldField>)> lambdaTuple(MentioningCombiner combine) {
  return [combine = std::move(combine)](TupleSort sort, std::vector<FoldField> gs) {
    // The components run before the tuple's own lambda is made, so their fresh names come first
    // and the lambda body works on finished expressions.
    return S::bind(runInOrder(std::move(gs)), [combine, sort](std::vector<FieldPair> rs) {
      return flagged(freshLambda([combine, sort, rs](Exp y) { return tupleFold(combine, sort, rs, std::move(y)); }));
    });
  };
}

// A monoidal fold yields a combined value and never a new constructor value, so the rebuild
// expression is dropped.
Exp rebuildIgnored(Exp, std::vector<Exp> es) { return mappendChain(std::move(es)); }

}  // namespace

// ---- builders ----

Q<Exp> freshLambda(std::function<Q<Exp>(Exp)> body) {
  // The name is made before the body is called, and the body receives the very variable the lambda
  // binds. A body that maps e to f e therefore gives \_n -> f _n, and names made inside the body
  // come after _n.
  return Q<Exp>::fromDeep([body = std::move(body)](S::Quasi& h) -> platform::Deep<Exp> {
    const Name n = h.qNewName(U"_n");
    const Q<Exp> inner = body(S::VarE{n});
    Exp e = co_await inner.step(h);
    co_return S::LamE{{S::VarP{n}}, std::move(e)};
  });
}

Q<Exp> freshLambda2(std::function<Q<Exp>(Exp, Exp)> body) {
  return Q<Exp>::fromDeep([body = std::move(body)](S::Quasi& h) -> platform::Deep<Exp> {
    // The order of the two names fixes the parameter order: the element first, the accumulator
    // second. GHC does not warn about unused variables that start with an underscore, which suits
    // the trivial `bifoldr` case, where the first parameter is ignored.
    const Name n1 = h.qNewName(U"_n1");
    const Name n2 = h.qNewName(U"n2");
    const Q<Exp> inner = body(S::VarE{n1}, S::VarE{n2});
    Exp e = co_await inner.step(h);
    co_return S::LamE{{S::VarP{n1}, S::VarP{n2}}, std::move(e)};
  });
}

// Rebuilds the constructor around its mapped fields by putting it at the head of the list for
// `applyInOrder`: C with fields e0 and e1 becomes (C e0) e1. Without fields the bare constructor
// is the whole result.
Q<Exp> bimapCombiner(const Name& con, std::vector<Q<Exp>> fields) {
  if (fields.empty()) return S::pure(Exp(S::ConE{con}));
  fields.insert(fields.begin(), S::pure(Exp(S::ConE{con})));
  return applyInOrder(std::move(fields));
}

// Used for `bimap`, where every field must reappear in the result. Each field function is applied
// to the variable bound at its own position, and fields without a mapped variable pass through the
// identity of `ft_triv`, so no flags are needed.
Q<Match> matchAllFields(AllFieldsCombiner combine, Name con, std::vector<BimapField> fs) {
  return Q<Match>::fromDeep([combine = std::move(combine), con = std::move(con),
                             fs = std::move(fs)](S::Quasi& h) -> platform::Deep<Match> {
    // The pattern variables are made before any field computation runs; the loop relies on one
    // name per field.
    const std::vector<Name> vs = co_await I::newNameList(U"_arg", static_cast<std::int64_t>(fs.size())).step(h);
    std::vector<S::Pat> pats;
    std::vector<Q<Exp>> fields;
    for (std::size_t i = 0; i < fs.size(); ++i) {
      pats.push_back(S::VarP{vs[i]});
      fields.push_back(fs[i](S::VarE{vs[i]}));
    }
    const Q<Exp> rhsQ = combine(con, std::move(fields));
    Exp rhs = co_await rhsQ.step(h);
    co_return Match{S::ConP{con, {}, std::move(pats)}, S::NormalB{std::move(rhs)}, {}};
  });
}

// Builds the alternative for the three folding functions from results already run. Flagged fields
// are applied to their variables and collected in `used`; the others stay out of it and survive
// only inside `rebuild`. The combiner then decides whether `rebuild` matters: the traversal uses
// it, the two folds do not.
Q<Match> matchMentioningFields(MentioningCombiner combine, Name con, std::vector<std::pair<bool, Exp>> fields) {
  return Q<Match>::fromDeep([combine = std::move(combine), con = std::move(con),
                             fields = std::move(fields)](S::Quasi& h) -> platform::Deep<Match> {
    const std::int64_t n = static_cast<std::int64_t>(fields.size());
    const std::vector<Name> vs = co_await I::newNameList(U"_arg", n).step(h);
    std::vector<S::Pat> pats;
    std::vector<Exp> used;
    std::vector<bool> flags;
    std::vector<Exp> vars;
    bool any = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      pats.push_back(S::VarP{vs[i]});
      vars.push_back(S::VarE{vs[i]});
      flags.push_back(fields[i].first);
      any = any || fields[i].first;
      if (fields[i].first) used.push_back(S::AppE{fields[i].second, S::VarE{vs[i]}});
    }
    Exp rebuild = S::ConE{con};
    if (!any) {
      // With nothing flagged there are no parameters to abstract over, so `rebuild` is the
      // finished value and not a lambda. A constructor without fields also lands here and stays
      // bare.
      rebuild = applyAll(S::ConE{con}, vars);
    } else {
      // One name is made per field, even for unflagged ones, so that flags, bvars and vars line up
      // by index in the filters below.
      const std::vector<Name> bs = co_await I::newNameList(U"b", n).step(h);
      std::vector<S::Pat> bps;
      std::vector<Exp> bvars;
      for (const Name& b : bs) {
        bps.push_back(S::VarP{b});
        bvars.push_back(S::VarE{b});
      }
      // With flags {false, true, true}, fields v0, v1, v2 and new names b0, b1, b2, this is \b1 b2
      // -> C v0 b1 b2. The parameters stand in the same order as the entries of `used`.
      rebuild = S::LamE{I::filterByList(flags, bps), applyAll(S::ConE{con}, I::filterByLists(flags, bvars, vars))};
    }
    Exp rhs = combine(std::move(rebuild), std::move(used));
    co_return Match{S::ConP{con, {}, std::move(pats)}, S::NormalB{std::move(rhs)}, {}};
  });
}

// One alternative is enough, because a tuple type has a single constructor. The boxed or unboxed
// data name follows from the sort and is handed to the builder, which must return a match on that
// name.
Q<Exp> caseOnTuple(std::function<Q<Match>(Name)> matchBuilder, TupleSort sort, Exp scrutinee) {
  const Name con = std::holds_alternative<Boxed>(sort) ? S::tupleDataName(std::get<Boxed>(sort).arity)
                                                       : S::unboxedTupleDataName(std::get<Unboxed>(sort).arity);
  return S::fmap([scrutinee = std::move(scrutinee)](Match m) { return Exp(S::CaseE{scrutinee, {std::move(m)}}); },
                 matchBuilder(con));
}

// ---- combiners ----

Exp foldrChain(Exp z, std::vector<Exp> es) {
  // Works from the right so that the accumulator ends up innermost: z with {f, g} becomes f (g z).
  // Each element must be a function still waiting for the accumulator; an empty list gives z.
  Exp acc = std::move(z);
  for (std::size_t i = es.size(); i-- > 0;) acc = S::AppE{std::move(es[i]), std::move(acc)};
  return acc;
}

// Right-nested: {a, b, c} becomes mappend a (mappend b c). The last element is the seed, so a
// single element comes back without a needless mempty, and the empty case must be settled before
// back() is read.
Exp mappendChain(std::vector<Exp> es) {
  if (es.empty()) return S::VarE{I::memptyValName()};
  Exp acc = std::move(es.back());
  for (std::size_t i = es.size() - 1; i-- > 0;)
    acc = S::AppE{S::AppE{S::VarE{I::mappendValName()}, std::move(es[i])}, std::move(acc)};
  return acc;
}

// Expects as many elements as `rebuild` has parameters, which holds because
// `matchMentioningFields` derives both from the same flags. With none, `rebuild` is already a
// value and is wrapped in pure; one gives fmap r e0, two give liftA2 r e0 e1.
Exp applicativeRebuild(Exp rebuild, std::vector<Exp> es) {
  if (es.empty()) return S::AppE{S::VarE{I::pureValName()}, std::move(rebuild)};
  if (es.size() == 1) return S::AppE{S::AppE{S::VarE{I::fmapValName()}, std::move(rebuild)}, std::move(es[0])};
  Exp acc = S::AppE{S::AppE{S::AppE{S::VarE{I::liftA2ValName()}, std::move(rebuild)}, std::move(es[0])}, std::move(es[1])};
  // Each further element is attached on the right of the chain so far, so three give (liftA2 r e0
  // e1) <*> e2.
  for (std::size_t i = 2; i < es.size(); ++i)
    acc = S::InfixE{std::move(acc), S::VarE{I::apValName()}, std::move(es[i])};
  return acc;
}

// ---- method-name pickers ----

void unsupportedArity(std::int64_t n) {
  platform::raise("Unsupported arity: " + std::to_string(n),
                  platform::CallSite{"error", I::packageId(), "Data.Bifunctor.Quillet", "src/Data/Bifunctor/Quillet",
                                     1009, 14, 1009, 19});
}

namespace {
// The count is the number of trailing arguments kept by the fold's application case: one for Maybe
// a, two for Either Int a, even though only one of those two mentions a variable.
const Name& pickByArity(std::int64_t n, const Name& one, const Name& two) {
  if (n == 1) return one;
  if (n == 2) return two;
  // This call must not return, since no name is left to give back.
  unsupportedArity(n);
}
}  // namespace

const Name& mapFunctionName(std::int64_t n) { return pickByArity(n, I::fmapValName(), I::bimapValName()); }
const Name& foldrFunctionName(std::int64_t n) { return pickByArity(n, I::foldrValName(), I::bifoldrValName()); }
const Name& foldMapFunctionName(std::int64_t n) { return pickByArity(n, I::foldMapValName(), I::bifoldMapValName()); }
const Name& traverseFunctionName(std::int64_t n) {
  return pickByArity(n, I::traverseValName(), I::bitraverseValName());
}

// ---- the four case records ----

FFoldType<BimapField> bimapCases(const VariableMap& vars, const Name& con) {
  FFoldType<BimapField> c;
  c.ft_triv = [](Exp x) { return S::pure(std::move(x)); };
  c.ft_var = [vars](const Name& v) -> BimapField {
    // The lookup happens when the case is chosen, so the returned function carries only the
    // parameter's name.
    const Name p = parameterOf(vars, v);
    return [p](Exp x) { return S::pure(Exp(S::AppE{S::VarE{p}, std::move(x)})); };
  };
  c.ft_co_var = [con](const Name&) -> BimapField {
    return [con](Exp) { return contravariantVariableError<Exp>(con); };
  };
  // Maps a function x by wrapping both ends: \y -> gr (x (ga y)). The walk built ga with the
  // variance flipped. For a field Int -> b with parameter p, ga is the identity and the result is
  // \_n -> p (x _n).
  c.ft_fun = [](BimapField ga, BimapField gr) -> BimapField {
    return [ga, gr](Exp x) {
      return freshLambda([ga, gr, x](Exp y) {
        return S::bind(ga(std::move(y)), [gr, x](Exp a) { return gr(S::AppE{x, std::move(a)}); });
      });
    };
  };
  c.ft_tup = [](TupleSort sort, std::vector<BimapField> gs) -> BimapField {
    return [sort, gs](Exp x) {
      // A pair x becomes case x of (v0, v1) -> (g0 v0, g1 v1).
      return caseOnTuple([gs](Name tn) { return matchAllFields(bimapCombiner, std::move(tn), gs); }, sort,
                         std::move(x));
    };
  };
  c.ft_ty_app = [vars](std::vector<std::pair<Type, BimapField>> ps) -> BimapField {
    return [vars, ps](Exp x) {
      std::vector<Q<Exp>> es{global(mapFunctionName(static_cast<std::int64_t>(ps.size())))};
      for (const auto& [t, g] : ps) {
        // An argument that is itself a mapped variable passes its parameter directly instead of
        // \_n -> p _n. Anything else, an unmapped variable included, gets a lambda: Either Int a
        // becomes bimap (\_n -> _n) p x.
        std::optional<Name> v = I::varTToName_maybe(t);
        if (v && vars.count(*v))
          es.push_back(S::pure(Exp(S::VarE{parameterOf(vars, *v)})));
        else
          es.push_back(freshLambda(g));
      }
      es.push_back(S::pure(std::move(x)));
      return applyInOrder(std::move(es));
    };
  };
  c.ft_bad_app = [con](Exp) { return misplacedVariableError<Exp>(con); };
  c.ft_forall = [](std::vector<S::TyVarBndrSpec>, BimapField g) { return g; };
  return c;
}

FFoldType<FoldField> bifoldrCases(const VariableMap& vars, const Name& con) {
  auto tup = [](TupleSort sort, std::vector<FoldField> gs) {
    return S::bind(runInOrder(std::move(gs)), [sort](std::vector<FieldPair> rs) {
      return flagged(freshLambda2([sort, rs](Exp y, Exp acc) {
        // Components are chained from the right onto the incoming accumulator: a pair with both
        // parts flagged gives e0 v0 (e1 v1 acc).
        MentioningCombiner chain = [acc](Exp, std::vector<Exp> es) { return foldrChain(acc, std::move(es)); };
        return tupleFold(std::move(chain), sort, rs, std::move(y));
      }));
    });
  };
  auto tyApp = [](std::vector<std::pair<Type, FoldField>> ps) {
    return flagged(freshLambda2([ps](Exp y, Exp acc) {
      std::vector<Q<Exp>> es{global(foldrFunctionName(static_cast<std::int64_t>(ps.size())))};
      for (Q<Exp>& e : innerExpressions(ps)) es.push_back(std::move(e));
      // The lambda takes the element and then the accumulator, but foldr wants the accumulator
      // before the container, so the two are swapped: \_n1 n2 -> foldr e n2 _n1.
      es.push_back(S::pure(std::move(acc)));
      es.push_back(S::pure(std::move(y)));
      return applyInOrder(std::move(es));
    }));
  };
  // The trivial expression returns the accumulator unchanged, so an argument of bifoldr without
  // mapped variables adds nothing.
  return foldingRecord(vars, con, unflagged(freshLambda2([](Exp, Exp acc) { return S::pure(std::move(acc)); })),
                       tup, tyApp);
}

namespace {
/// The application case of `bifoldMap` and `bitraverse`: the picked method
/// applied to the inner expressions (the name picked when the result runs).
std::function<FoldField(std::vector<std::pair<Type, FoldField>>)> appliedMethod(const Name& (*pick)(std::int64_t)) {
  return [pick](std::vector<std::pair<Type, FoldField>> ps) {
    std::vector<Q<Exp>> es{Q<Exp>([pick, n = ps.size()](S::Quasi&) {
      return Exp(S::VarE{pick(static_cast<std::int64_t>(n))});
    })};
    for (Q<Exp>& e : innerExpressions(ps)) es.push_back(std::move(e));
    // No lambda is needed: foldMap e or traverse e is already a function waiting for the field's
    // value, which `matchMentioningFields` supplies.
    return flagged(applyInOrder(std::move(es)));
  };
}
}  // namespace

FFoldType<FoldField> bifoldMapCases(const VariableMap& vars, const Name& con) {
  // The trivial expression sends its argument to mempty, the neutral element, so it leaves the
  // combined result unchanged.
  return foldingRecord(vars, con, unflagged(freshLambda([](Exp) { return global(I::memptyValName()); })),
                       lambdaTuple(rebuildIgnored), appliedMethod(foldMapFunctionName));
}

FFoldType<FoldField> bitraverseCases(const VariableMap& vars, const Name& con) {
  return foldingRecord(
      vars, con, unflagged(global(I::pureValName())),
      lambdaTuple([](Exp r, std::vector<Exp> es) { return applicativeRebuild(std::move(r), std::move(es)); }),
      appliedMethod(traverseFunctionName));
}

// ---- one constructor ----

Q<Match> matchForConstructor(BiFun fun, Name z, VariableMap vars, ConstructorInfo con) {
  // Copied out first, because `con` is moved into the field fold while the continuation still
  // needs the name.
  const Name c = con.constructorName;
  if (fun == BiFun::Bimap)
    return S::bind(foldConstructorFields<BimapField>(vars, bimapCases(vars, c), std::move(con)),
                   [c](std::vector<BimapField> fs) { return matchAllFields(bimapCombiner, c, std::move(fs)); });
  FFoldType<FoldField> cases = fun == BiFun::Bifoldr     ? bifoldrCases(vars, c)
                               : fun == BiFun::BifoldMap ? bifoldMapCases(vars, c)
                                                         : bitraverseCases(vars, c);
  MentioningCombiner combine;
  if (fun == BiFun::Bifoldr)
    combine = [zv = Exp(S::VarE{z})](Exp, std::vector<Exp> es) { return foldrChain(zv, std::move(es)); };
  else if (fun == BiFun::BifoldMap)
    combine = rebuildIgnored;
  else
    combine = [](Exp r, std::vector<Exp> es) { return applicativeRebuild(std::move(r), std::move(es)); };
  // There are two layers of computation. Folding the field types yields one computation per field,
  // and those must then be run in field order before the alternative can read their flags.
  return S::bind(foldConstructorFields<FoldField>(vars, std::move(cases), std::move(con)),
                 [c, combine](std::vector<FoldField> fs) {
                   return S::bind(runInOrder(std::move(fs)), [c, combine](std::vector<FieldPair> ps) {
                     return matchMentioningFields(combine, c, std::move(ps));
                   });
                 });
}

}  // namespace Data::Bifunctor::Quillet::detail
