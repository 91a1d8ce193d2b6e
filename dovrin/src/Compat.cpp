// The compatibility builders, the fixity lookup, and the constraint, kind
// and type-application helpers.
#include <Language/Haskell/Quillet/Datatype/Compat.hpp>
#include <Language/Haskell/Quillet/Datatype/Internal.hpp>

namespace Language::Haskell::Quillet::Datatype {

namespace S = Syntax;

namespace {
// An empty list gives no clause at all, not a clause with nothing in it. Otherwise every class
// goes, in the given order, into one clause without a strategy.
std::vector<S::DerivClause> derivingClasses(const std::vector<Name>& classes) {
  if (classes.empty()) return {};
  std::vector<Type> types;
  types.reserve(classes.size());
  for (const Name& c : classes) types.push_back(S::ConT{c});
  return {S::DerivClause{std::nullopt, std::move(types)}};
}
}  // namespace

// Nothing runs until the returned computation does. Then the context runs first and the
// constructors follow left to right, which fixes the order of host questions and fresh names. The
// captures are copied into the declaration, not moved, so the same computation can be run more
// than once.
S::Q<S::Dec> dataDCompat(S::Q<std::vector<Type>> context, Name name, std::vector<TyVarBndrUnit> binders,
                         std::vector<S::Q<S::Con>> constructors, std::vector<Name> classes) {
  return S::Q<S::Dec>([context = std::move(context), name = std::move(name), binders = std::move(binders),
                       constructors = std::move(constructors), classes = std::move(classes)](S::Quasi& h) -> S::Dec {
    std::vector<Type> ctx = context.run(h);
    std::vector<S::Con> cons;
    cons.reserve(constructors.size());
    for (const S::Q<S::Con>& c : constructors) cons.push_back(c.run(h));
    return S::DataD{std::move(ctx), name, binders, std::nullopt, std::move(cons), derivingClasses(classes)};
  });
}

S::Q<S::Dec> newtypeDCompat(S::Q<std::vector<Type>> context, Name name, std::vector<TyVarBndrUnit> binders,
                            S::Q<S::Con> constructor, std::vector<Name> classes) {
  return S::Q<S::Dec>([context = std::move(context), name = std::move(name), binders = std::move(binders),
                       constructor = std::move(constructor), classes = std::move(classes)](S::Quasi& h) -> S::Dec {
    // The context runs before the constructor, the same order as in `dataDCompat`.
    std::vector<Type> ctx = context.run(h);
    S::Con con = constructor.run(h);
    return S::NewtypeD{std::move(ctx), name, binders, std::nullopt, std::move(con), derivingClasses(classes)};
  });
}

// Effects run in written order: binders, then arguments left to right, then the right-hand side.
S::Q<S::Dec> tySynInstDCompat(Name name, std::optional<std::vector<S::Q<TyVarBndrUnit>>> binders,
                              std::vector<S::Q<Type>> arguments, S::Q<Type> rhs) {
  return S::Q<S::Dec>([name = std::move(name), binders = std::move(binders), arguments = std::move(arguments),
                       rhs = std::move(rhs)](S::Quasi& h) -> S::Dec {
    std::optional<std::vector<TyVarBndrUnit>> bs;
    // An absent binder list stays absent, while a present but empty one becomes an engaged, empty
    // vector; the two remain distinct in the equation.
    if (binders) {
      bs.emplace();
      bs->reserve(binders->size());
      for (const S::Q<TyVarBndrUnit>& b : *binders) bs->push_back(b.run(h));
    }
    Type lhs = S::ConT{name};
    // Applications nest to the left: `F` with arguments a and b becomes `AppT (AppT F a) b`.
    for (const S::Q<Type>& a : arguments) lhs = S::AppT{std::move(lhs), a.run(h)};
    Type right = rhs.run(h);
    return S::TySynInstD{S::TySynEqn{std::move(bs), std::move(lhs), std::move(right)}};
  });
}

// The optional is always engaged, and the computation in it asks the host nothing.
std::optional<S::Q<S::Dec>> pragLineDCompat(std::int64_t line, std::u32string file) {
  return S::pure(S::Dec(S::PragmaD{S::LineP{line, std::move(file)}}));
}

// The result tells two cases apart: a lookup that succeeds without finding a fixity gives
// `defaultFixity`, and only a failed lookup gives an empty optional.
S::Q<std::optional<S::Fixity>> reifyFixityCompat(Name name) {
  S::Q<std::optional<S::Fixity>> query = S::fmap(
      [](const std::optional<S::Fixity>& f) { return std::optional<S::Fixity>(f ? *f : S::defaultFixity); },
      S::reifyFixity(std::move(name)));
  return S::recover(S::pure(std::optional<S::Fixity>()), query);
}

Type classPred(Name name, const std::vector<Type>& arguments) {
  Type t = S::ConT{std::move(name)};
  for (const Type& a : arguments) t = S::AppT{std::move(t), a};
  return t;
}

// A bare constructor counts as a predicate with no arguments. Visible kind arguments are dropped,
// so `C @k a` gives `C` and `[a]`, and `classPred` would not restore the `@k`.
std::optional<std::pair<Name, std::vector<Type>>> asClassPred(const Type& t) {
  auto [head, args] = splitTypeApp(t);
  const auto* con = head.as<S::ConT>();
  // `EqualityT` is rejected because it is no `ConT`; equality written as a named constructor needs
  // the name comparison.
  if (!con || con->name == Internal::eqTypeName()) return std::nullopt;
  std::vector<Type> types;
  for (const TypeArg& a : args)
    if (std::optional<Type> n = normalTypeArg(a)) types.push_back(std::move(*n));
  return std::pair<Name, std::vector<Type>>(con->name, std::move(types));
}

Type equalPred(Type a, Type b) { return S::AppT{S::AppT{S::EqualityT{}, std::move(a)}, std::move(b)}; }

// Matches exactly two ordinary applications: in `AppT (AppT (~) a) b` the outer node holds b and
// the inner one a. Fewer or more arguments give an empty optional, and parentheses are not looked
// through here.
std::optional<std::pair<Type, Type>> asEqualPred(const Type& t) {
  const auto* outer = t.as<S::AppT>();
  if (!outer) return std::nullopt;
  const auto* inner = outer->fun.as<S::AppT>();
  if (!inner) return std::nullopt;
  const Type& c = inner->fun;
  const auto* con = c.as<S::ConT>();
  if (!c.is<S::EqualityT>() && !(con && con->name == Internal::eqTypeName())) return std::nullopt;
  return std::pair<Type, Type>(inner->arg, outer->arg);
}

Type arrowKCompat(Type a, Type b) { return S::AppT{S::AppT{S::ArrowT{}, std::move(a)}, std::move(b)}; }

// Walks down the function side in a loop, so long applications use constant stack. Arguments are
// met last first: `T @k a b` collects `b, a, @k`, which the return reverses. Parentheses around
// the head or a partial application vanish, but those inside arguments stay. A type that is no
// application comes back with an empty list.
std::pair<Type, std::vector<TypeArg>> splitTypeApp(const Type& t) {
  std::vector<TypeArg> reversed;
  const Type* at = &t;
  for (;;) {
    if (const auto* app = at->as<S::AppT>()) {
      reversed.push_back(TANormal{app->arg});
      at = &app->fun;
    } else if (const auto* kapp = at->as<S::AppKindT>()) {
      reversed.push_back(TyArg{kapp->kind});
      at = &kapp->type;
    } else if (const auto* parens = at->as<S::ParensT>()) {
      at = &parens->type;
    } else {
      break;
    }
  }
  return {*at, std::vector<TypeArg>(reversed.rbegin(), reversed.rend())};
}

// Folding this over the arguments from `splitTypeApp`, starting at its head, rebuilds the
// application without the dropped parentheses.
Type applyTypeArg(Type f, const TypeArg& arg) {
  if (const auto* n = arg.as<TANormal>()) return S::AppT{std::move(f), n->type};
  return S::AppKindT{std::move(f), arg.as<TyArg>()->kind};
}

std::optional<Type> normalTypeArg(const TypeArg& arg) {
  if (const auto* n = arg.as<TANormal>()) return n->type;
  return std::nullopt;
}

// The tables are indexed by the numeric value of the syntax enumerators, with no range check, so
// their entries must stay in the enumerators' order; value 2 of `unpackedness`, for instance,
// selects `Unpack`.
FieldStrictness bangFieldStrictness(const S::Bang& bang) {
  static constexpr Unpackedness unpackedness[] = {Unpackedness::UnspecifiedUnpackedness, Unpackedness::NoUnpack,
                                                  Unpackedness::Unpack};
  static constexpr Strictness strictness[] = {Strictness::UnspecifiedStrictness, Strictness::Lazy, Strictness::Strict};
  return FieldStrictness{unpackedness[static_cast<std::size_t>(bang.unpackedness)],
                         strictness[static_cast<std::size_t>(bang.strictness)]};
}

}  // namespace Language::Haskell::Quillet::Datatype
