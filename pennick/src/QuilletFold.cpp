// The fold over a constructor field's type: where the mapped variables occur
// decides which of the eight cases builds the field's result.
#include <Data/Bifunctor/Quillet/detail/Deriver.hpp>

#include <Language/Haskell/Quillet/Datatype/Resolve.hpp>
#include <Language/Haskell/Quillet/Datatype/TyVarBndr.hpp>

#include <platform/Deep.hpp>

namespace Data::Bifunctor::Quillet::detail {

namespace D = Language::Haskell::Quillet::Datatype;

namespace {

/// One walk over one expanded field type. The walk is a `Deep` computation,
/// so a type nested a million levels deep is walked in constant call depth.
template <class A>
struct FieldWalk {
  // Borrowed, like `cases` and `host`: the computation in `foldExpanded` owns them and must
  // outlive the walk.
  const VariableMap& vars;
  const FFoldType<A>& cases;
  std::vector<Name> keys;  // ascending
  S::Quasi& host;

  std::pair<A, bool> trivial() const { return {cases.ft_triv, false}; }

  // The returned flag says whether the type counts as mentioning a mapped variable. Each level
  // chooses its case by the flags from below; when they are all false, the results built there are
  // thrown away for the trivial one. `contra` is true while the position is to the left of an odd
  // number of arrows.
  platform::Deep<std::pair<A, bool>> walk(bool contra, Type t) {
    if (const auto* f = t.as<S::ForallT>()) {
      std::pair<A, bool> body = co_await walk(contra, f->body);
      if (!body.second) co_return trivial();
      // A binder with the name of a mapped variable shadows it, so what the body mentions is not
      // the mapped variable and the whole type is trivial.
      for (const S::TyVarBndrSpec& b : f->binders)
        if (vars.count(D::TyVarBndr::tvName(b))) co_return trivial();
      co_return std::pair<A, bool>(cases.ft_forall(f->binders, std::move(body.first)), true);
    }
    if (t.as<S::AppT>()) {
      std::pair<Type, std::vector<Type>> split = Internal::unapplyTy(t);
      const Type& head = split.first;
      const std::vector<Type>& args = split.second;
      // Only a fully applied arrow is a function type. The argument flips the variance, so in (a
      // -> r) -> r the variable a is flipped twice and is covariant again.
      if (head.as<S::ArrowT>() && args.size() == 2) {
        std::pair<A, bool> ra = co_await walk(!contra, args[0]);
        std::pair<A, bool> rr = co_await walk(contra, args[1]);
        if (ra.second || rr.second)
          co_return std::pair<A, bool>(cases.ft_fun(std::move(ra.first), std::move(rr.first)), true);
        co_return trivial();
      }
      std::pair<A, bool> hr = co_await walk(contra, head);
      const bool mh = hr.second;
      std::vector<A> rs;
      std::vector<bool> ms;
      rs.reserve(args.size());
      for (const Type& a : args) {
        std::pair<A, bool> r = co_await walk(contra, a);
        rs.push_back(std::move(r.first));
        ms.push_back(r.second);
      }
      bool any = false;
      for (bool m : ms) any = any || m;
      if (!any) co_return trivial();
      // Tuples are settled before the rule about the last two arguments, because any component may
      // mention a variable, as in (a, b, a).
      if (const auto* tup = head.as<S::TupleT>())
        co_return std::pair<A, bool>(cases.ft_tup(Boxed{tup->arity}, std::move(rs)), true);
      if (const auto* utup = head.as<S::UnboxedTupleT>())
        co_return std::pair<A, bool>(cases.ft_tup(Unboxed{utup->arity}, std::move(rs)), true);
      // Counts the arguments before the last two: three arguments give 1, while two or one give 0.
      // A variable in one of those leading positions, or in the head, selects the misplaced case.
      const std::size_t k = args.size() >= 2 ? args.size() - 2 : 0;
      bool early = mh;
      for (std::size_t i = 0; i < k; ++i) early = early || ms[i];
      if (early) co_return std::pair<A, bool>(cases.ft_bad_app, true);
      const bool family = co_await Internal::isInTypeFamilyApp(keys, head, args).step(host);
      if (family) co_return std::pair<A, bool>(cases.ft_bad_app, true);
      std::vector<std::pair<Type, A>> ps;
      // Each kept result travels with its type, since `bimapCases` inspects the type for bare
      // variables. For T Int a b, k is 1 and the pairs are those of a and b.
      for (std::size_t i = k; i < args.size(); ++i) ps.emplace_back(args[i], std::move(rs[i]));
      co_return std::pair<A, bool>(cases.ft_ty_app(std::move(ps)), true);
    }
    if (const auto* s = t.as<S::SigT>()) {
      // A mapped variable in the kind is an error case; otherwise the signature is transparent and
      // the inner type decides.
      std::pair<A, bool> kr = co_await walk(contra, s->kind);
      if (kr.second) co_return std::pair<A, bool>(cases.ft_bad_app, true);
      co_return co_await walk(contra, s->type);
    }
    if (const auto* v = t.as<S::VarT>()) {
      if (!vars.count(v->name)) co_return trivial();
      co_return std::pair<A, bool>(contra ? cases.ft_co_var(v->name) : cases.ft_var(v->name), true);
    }
    co_return trivial();
  }
};

template <class A>
Q<A> foldExpanded(VariableMap vars, FFoldType<A> cases, Type expanded) {
  return Q<A>::fromDeep(
      [vars = std::move(vars), cases = std::move(cases), expanded = std::move(expanded)](S::Quasi& h)
          -> platform::Deep<A> {
        std::vector<Name> keys;
        // The map iterates in key order, which gives `keys` its ascending order.
        for (const auto& entry : vars) keys.push_back(entry.first);
        FieldWalk<A> w{vars, cases, std::move(keys), h};
        std::pair<A, bool> r = co_await w.walk(false, expanded);
        co_return std::move(r.first);
      });
}

}  // namespace

// Raises on a missing key. The cases call it only with variables already found in the map.
const Name& parameterOf(const VariableMap& m, const Name& v) {
  auto it = m.find(v);
  if (it == m.end()) platform::raise(platform::kMapAtMissing);
  return it->second;
}

template <class A>
Q<A> foldFieldType(VariableMap vars, FFoldType<A> cases, Type t) {
  // Synonyms are expanded first, because the position of a variable, and so the case chosen, is
  // known only from the expanded type.
  return S::bind(D::resolveTypeSynonyms(std::move(t)),
                 [vars = std::move(vars), cases = std::move(cases)](Type expanded) {
                   return foldExpanded<A>(vars, cases, std::move(expanded));
                 });
}

template <class A>
Q<std::vector<A>> foldConstructorFields(VariableMap vars, FFoldType<A> cases, ConstructorInfo con) {
  std::vector<Q<Type>> expansions;
  expansions.reserve(con.constructorFields.size());
  // All fields are expanded before any is walked, so a failing expansion in a later field comes
  // before every fold. `foldFieldType` then resolves each expanded type once more.
  for (const Type& t : con.constructorFields) expansions.push_back(D::resolveTypeSynonyms(t));
  return S::bind(S::sequenceQ<Q>(std::move(expansions)),
                 [vars = std::move(vars), cases = std::move(cases)](std::vector<Type> expanded) {
                   std::vector<Q<A>> folds;
                   folds.reserve(expanded.size());
                   for (Type& t : expanded) folds.push_back(foldFieldType<A>(vars, cases, std::move(t)));
                   return S::sequenceQ<Q>(std::move(folds));
                 });
}

// The template bodies live in this source file, so other translation units can link only against
// the result types instantiated here. A new result type needs its own pair of lines.
template PENNICK_API Q<BimapField> foldFieldType(VariableMap, FFoldType<BimapField>, Type);
template PENNICK_API Q<FoldField> foldFieldType(VariableMap, FFoldType<FoldField>, Type);
template PENNICK_API Q<std::u32string> foldFieldType(VariableMap, FFoldType<std::u32string>, Type);
template PENNICK_API Q<std::vector<BimapField>> foldConstructorFields(VariableMap, FFoldType<BimapField>,
                                                                      ConstructorInfo);
template PENNICK_API Q<std::vector<FoldField>> foldConstructorFields(VariableMap, FFoldType<FoldField>,
                                                                     ConstructorInfo);
template PENNICK_API Q<std::vector<std::u32string>> foldConstructorFields(VariableMap, FFoldType<std::u32string>,
                                                                          ConstructorInfo);

}  // namespace Data::Bifunctor::Quillet::detail
