// The deriver's entry points: the instance and expression makers, the lambda
// over all constructors with its trivial bodies, and the text forms of the
// options.
#include <Data/Bifunctor/Quillet.hpp>
#include <Data/Bifunctor/Quillet/detail/Deriver.hpp>

#include <Language/Haskell/Quillet/Datatype/Reify.hpp>

#include <platform/Deep.hpp>
#include <platform/Lifted.hpp>

namespace Data::Bifunctor::Quillet {

namespace D = Language::Haskell::Quillet::Datatype;
namespace I = Internal;
using detail::VariableMap;
using S::Type;

namespace {

/// What is fixed for each function: its class, its method and its constant function.
struct FunInfo {
  BiClass cls;
  // methodOf and constFunctionOf hand these references on after the FunInfo is gone, so they must
  // refer to names that live outside it.
  const Name& method;
  const Name& constant;
};
// Bitraverse leaves the switch for the last return, so every path returns a value. The class,
// method and constant function of one BiFun are kept together here, and the three lookups below
// read them from this one place.
FunInfo funInfo(BiFun f) {
  switch (f) {
    case BiFun::Bimap:
      return {BiClass::Bifunctor, I::bimapValName(), I::bimapConstValName()};
    case BiFun::Bifoldr:
      return {BiClass::Bifoldable, I::bifoldrValName(), I::bifoldrConstValName()};
    case BiFun::BifoldMap:
      return {BiClass::Bifoldable, I::bifoldMapValName(), I::bifoldMapConstValName()};
    case BiFun::Bitraverse:
      break;
  }
  return {BiClass::Bitraversable, I::bitraverseValName(), I::bitraverseConstValName()};
}
BiClass classOf(BiFun f) { return funInfo(f).cls; }
const Name& constFunctionOf(BiFun f) { return funInfo(f).constant; }
const Name& methodOf(BiFun f) { return funInfo(f).method; }

// An instance defines its methods in this order. Bifoldable gets two, each with a body of its own
// rather than one written through the other.
std::vector<BiFun> methodsOf(BiClass c) {
  switch (c) {
    case BiClass::Bifunctor:
      return {BiFun::Bimap};
    case BiClass::Bifoldable:
      return {BiFun::Bifoldr, BiFun::BifoldMap};
    case BiClass::Bitraversable:
      break;
  }
  return {BiFun::Bitraverse};
}

Exp var(const Name& n) { return S::VarE{n}; }
Exp app(Exp f, Exp x) { return S::AppE{std::move(f), std::move(x)}; }

/// seq value (error "Void <method>")
Exp forcingBody(const Name& value, const Name& method) {
  return app(app(var(I::seqValName()), var(value)),
             app(var(I::errorValName()), S::LitE{S::StringL{U"Void " + S::nameBase(method)}}));
}

// The reason why no match on constructors is needed: the last two parameters are phantom, or there
// are no constructors, with or without an empty case asked for.
enum class Trivial { Phantom, EmptyCase, NoConstructors };

// The folds have nothing to visit in any of the three cases, so they give z or mempty and ignore
// which. Only the two functions that must produce a new value look at the reason.
Exp trivialBody(BiFun f, Trivial which, const Name& z, const Name& value) {
  switch (f) {
    case BiFun::Bifoldr:
      return var(z);
    case BiFun::BifoldMap:
      return var(I::memptyValName());
    case BiFun::Bimap:
    case BiFun::Bitraverse:
      break;
  }
  // A phantom change of parameters needs no more than coerce. With no constructors, the value is
  // either scrutinised by a case without branches or forced by seq, with an error naming the
  // method behind it.
  Exp mapped = which == Trivial::Phantom     ? app(var(I::coerceValName()), var(value))
               : which == Trivial::EmptyCase ? Exp(S::CaseE{var(value), {}})
                                             : forcingBody(value, methodOf(f));
  if (f == BiFun::Bimap) return mapped;
  // Bitraverse gives the same expression as Bimap, lifted into the applicative with pure.
  return app(var(I::pureValName()), std::move(mapped));
}

/// The variable map from the last two instance types (all when fewer).
VariableMap variableMap(const std::vector<Type>& instTypes, const Name& f, const Name& g) {
  VariableMap m;
  const std::size_t n = instTypes.size();
  // Earlier types are skipped: with a, b and c, from is 1, so b is paired with f and c with g.
  // With one type, from is 0 and it is paired with f; with none, the map is empty.
  const std::size_t from = n >= 2 ? n - 2 : 0;
  // The types paired with f, then g (a single type with f), as a map from that list: a later pair wins.
  const Name* params[2] = {&f, &g};
  std::vector<std::pair<Name, Name>> pairs;
  for (std::size_t i = from, p = 0; i < n; ++i, ++p) pairs.emplace_back(I::varTToName(instTypes[i]), *params[p]);
  // If both types are the same variable, the entry for g replaces that for f and the map ends with
  // one key. checkExistentialContext later takes a map smaller than two as a sign that the type is
  // not polymorphic enough.
  for (auto& [k, v] : pairs) m.insert_or_assign(k, v);
  return m;
}

// The result is open: it refers to f, g, z and value, which makeBiFunForCons binds in the lambda
// around it, so both must use the same names.
Q<Exp> biFunBody(BiFun fun, Options opts, Name typeName, std::vector<Type> instTypes,
                 std::vector<detail::ConstructorInfo> cons, Name f, Name g, Name z, Name value) {
  return S::bind(S::reifyRoles(typeName), [=](std::vector<S::Role> roles) -> Q<Exp> {
    const std::size_t n = roles.size();
    // Roles are read from the end, since the mapped parameters are the last two. This test
    // precedes the one for no constructors, so an empty type with two phantom roles gets the
    // coerce body whatever emptyCaseBehavior says.
    if (n >= 2 && roles[n - 1] == S::Role::PhantomR && roles[n - 2] == S::Role::PhantomR)
      return S::pure(trivialBody(fun, Trivial::Phantom, z, value));
    if (cons.empty())
      return S::pure(
          trivialBody(fun, opts.emptyCaseBehavior ? Trivial::EmptyCase : Trivial::NoConstructors, z, value));
    return Q<Exp>::fromDeep([=](S::Quasi& h) -> platform::Deep<Exp> {
      // The map is the same for all constructors, so it is built once; the matches keep the order
      // of cons.
      const VariableMap vars = variableMap(instTypes, f, g);
      std::vector<S::Match> matches;
      for (const detail::ConstructorInfo& con : cons) {
        // The check runs before the match is built, so a constructor that cannot be mapped is
        // reported by name instead of yielding a branch.
        co_await detail::checkExistentialContext(fun, vars, con).step(h);
        matches.push_back(co_await detail::matchForConstructor(fun, z, vars, con).step(h));
      }
      co_return S::CaseE{var(value), std::move(matches)};
    });
  });
}

// Each entry point without options passes its twin with options here, so the defaults are chosen
// in one place. The two overloads, for expressions and for declarations, are told apart by the
// type of the function pointer.
Q<Exp> withDefaults(Q<Exp> (*make)(Options, Name), Name name) { return make(defaultOptions(), std::move(name)); }
Q<std::vector<Dec>> withDefaults(Q<std::vector<Dec>> (*make)(Options, Name), Name name) {
  return make(defaultOptions(), std::move(name));
}

/// e id id
Q<Exp> appliedToIds(Q<Exp> e) {
  // With identity for both functions, the elements are used as they are: this turns a bifoldMap
  // into a bifold and a bitraverse into a bisequenceA.
  return S::fmap([](Exp x) { return app(app(std::move(x), var(I::idValName())), var(I::idValName())); }, e);
}

/// n1 . n2 (a section-free infix application)
Exp compose(Exp l, Exp r) { return S::InfixE{std::move(l), var(I::composeValName()), std::move(r)}; }

}  // namespace

namespace detail {

// Folds only read a value, so they accept constraints on the mapped variables. Bimap and
// Bitraverse rebuild the constructor at new types, for which such a constraint need not hold, so
// they fail here.
Q<platform::Unit> checkExistentialContext(BiFun fun, const VariableMap& vars, const ConstructorInfo& con) {
  std::vector<Name> keys;
  for (const auto& entry : vars) keys.push_back(entry.first);
  bool tripped = false;
  for (const Type& pred : con.constructorContext)
    if (Internal::mentionsName(pred, keys)) {
      tripped = true;
      break;
    }
  // Fewer than two keys means fewer than two types to map, or the same variable twice, as in T a
  // a.
  if (!tripped) tripped = vars.size() < 2;
  if (tripped && (fun == BiFun::Bimap || fun == BiFun::Bitraverse))
    return S::fail(U"Constructor \u2018" + S::nameBase(con.constructorName) +
                   U"\u2018 must be truly polymorphic in the last argument(s) of the data type");
  return S::pure(platform::unit);
}

// Builds \f g value -> k body f g value, where k is the function's constant function; Bifoldr has
// z between g and value. Passing the parameters to k uses each of them even when the body does
// not, as with a phantom type.
Q<Exp> makeBiFunForCons(BiFun fun, Options opts, Name typeName, std::vector<Type> instTypes,
                        std::vector<ConstructorInfo> cons) {
  return Q<Exp>::fromDeep([=](S::Quasi& h) -> platform::Deep<Exp> {
    // Fresh names keep the generated lambda from capturing or shadowing names at the place where
    // it is spliced.
    const Name f = h.qNewName(U"f");
    const Name g = h.qNewName(U"g");
    const Name z = h.qNewName(U"z");
    const Name value = h.qNewName(U"value");
    std::vector<Name> params{f, g};
    // z is made for every function because biFunBody takes it, but it is a parameter of the lambda
    // for Bifoldr only.
    if (fun == BiFun::Bifoldr) params.push_back(z);
    params.push_back(value);
    const Q<Exp> bodyQ = biFunBody(fun, opts, typeName, instTypes, cons, f, g, z, value);
    Exp body = co_await bodyQ.step(h);
    // The body is the first argument of the constant function; the loop then adds the parameters
    // in the same order as the patterns, so arguments and patterns must come from the one list.
    Exp applied = app(var(constFunctionOf(fun)), std::move(body));
    std::vector<S::Pat> pats;
    for (const Name& p : params) {
      applied = app(std::move(applied), var(p));
      pats.push_back(S::VarP{p});
    }
    co_return S::LamE{std::move(pats), std::move(applied)};
  });
}

// Reifies the type, makes the instance head, then builds one lambda for each method of the class
// and puts them all into a single instance declaration.
Q<std::vector<Dec>> deriveBiClassInstance(BiClass cls, Options opts, Name name) {
  return S::bind(D::reifyDatatype(std::move(name)), [cls, opts](D::DatatypeInfo info) {
    return S::bind(makeInstanceHeadExpanded(cls, info.datatypeName, info.datatypeContext, info.datatypeInstTypes,
                                            info.datatypeVariant),
                   [cls, opts, info](InstanceHead head) {
                     return Q<std::vector<Dec>>::fromDeep(
                         [cls, opts, info, head](S::Quasi& h) -> platform::Deep<std::vector<Dec>> {
                           std::vector<Dec> methods;
                           for (BiFun fun : methodsOf(cls)) {
                             // The instance types come from the expanded head rather than from the
                             // reified datatype, because variableMap reads variable names out of
                             // the last two.
                             const Q<Exp> e = makeBiFunForCons(fun, opts, info.datatypeName,
                                                               head.expandedInstTypes, info.datatypeCons);
                             Exp body = co_await e.step(h);
                             // The clause has no patterns of its own: the lambda in the body takes
                             // all the arguments.
                             methods.push_back(
                                 S::FunD{methodOf(fun), {S::Clause{{}, S::NormalB{std::move(body)}, {}}}});
                           }
                           co_return std::vector<Dec>{
                               S::InstanceD{std::nullopt, head.context, head.type, std::move(methods)}};
                         });
                   });
  });
}

// Takes the same road as an instance, but only the head's expanded types are used; its context and
// type are dropped, as no declaration is made.
Q<Exp> makeBiFunExpr(BiFun fun, Options opts, Name name) {
  return S::bind(D::reifyDatatype(std::move(name)), [fun, opts](D::DatatypeInfo info) {
    return S::bind(makeInstanceHeadExpanded(classOf(fun), info.datatypeName, info.datatypeContext,
                                            info.datatypeInstTypes, info.datatypeVariant),
                   [fun, opts, info](InstanceHead head) {
                     return makeBiFunForCons(fun, opts, info.datatypeName, head.expandedInstTypes, info.datatypeCons);
                   });
  });
}

}  // namespace detail

// ---- entry points ----

Q<std::vector<Dec>> deriveBifunctor(Name name) { return withDefaults(deriveBifunctorOptions, std::move(name)); }
Q<std::vector<Dec>> deriveBifunctorOptions(Options opts, Name name) {
  return detail::deriveBiClassInstance(BiClass::Bifunctor, opts, std::move(name));
}
Q<std::vector<Dec>> deriveBifoldable(Name name) { return withDefaults(deriveBifoldableOptions, std::move(name)); }
Q<std::vector<Dec>> deriveBifoldableOptions(Options opts, Name name) {
  return detail::deriveBiClassInstance(BiClass::Bifoldable, opts, std::move(name));
}
Q<std::vector<Dec>> deriveBitraversable(Name name) {
  return withDefaults(deriveBitraversableOptions, std::move(name));
}
Q<std::vector<Dec>> deriveBitraversableOptions(Options opts, Name name) {
  return detail::deriveBiClassInstance(BiClass::Bitraversable, opts, std::move(name));
}

Q<Exp> makeBimap(Name name) { return withDefaults(makeBimapOptions, std::move(name)); }
Q<Exp> makeBimapOptions(Options opts, Name name) { return detail::makeBiFunExpr(BiFun::Bimap, opts, std::move(name)); }
Q<Exp> makeBifoldr(Name name) { return withDefaults(makeBifoldrOptions, std::move(name)); }
Q<Exp> makeBifoldrOptions(Options opts, Name name) {
  return detail::makeBiFunExpr(BiFun::Bifoldr, opts, std::move(name));
}
Q<Exp> makeBifoldMap(Name name) { return withDefaults(makeBifoldMapOptions, std::move(name)); }
Q<Exp> makeBifoldMapOptions(Options opts, Name name) {
  return detail::makeBiFunExpr(BiFun::BifoldMap, opts, std::move(name));
}
Q<Exp> makeBitraverse(Name name) { return withDefaults(makeBitraverseOptions, std::move(name)); }
Q<Exp> makeBitraverseOptions(Options opts, Name name) {
  return detail::makeBiFunExpr(BiFun::Bitraverse, opts, std::move(name));
}

Q<Exp> makeBifold(Name name) { return withDefaults(makeBifoldOptions, std::move(name)); }
Q<Exp> makeBifoldOptions(Options opts, Name name) { return appliedToIds(makeBifoldMapOptions(opts, std::move(name))); }

Q<Exp> makeBifoldl(Name name) { return withDefaults(makeBifoldlOptions, std::move(name)); }
// Builds \f g z t -> appEndo (getDual (bifoldMap (Dual . Endo . flip f) (Dual . Endo . flip g) t))
// z, a left fold written through bifoldMap.
Q<Exp> makeBifoldlOptions(Options opts, Name name) {
  return Q<Exp>::fromDeep([opts, name](S::Quasi& h) -> platform::Deep<Exp> {
    const Name f = h.qNewName(U"f");
    const Name g = h.qNewName(U"g");
    const Name z = h.qNewName(U"z");
    const Name t = h.qNewName(U"t");
    const Q<Exp> inner = makeBifoldMapOptions(opts, name);
    Exp m = co_await inner.step(h);
    // flip puts the element first, leaving a function of the accumulator. Dual reverses the order
    // of composition, so the leftmost element acts first: for a first component a and a second b,
    // the result is g (f z a) b.
    auto dualEndo = [](const Name& n) {
      return compose(S::ConE{I::dualDataName()},
                     compose(S::ConE{I::endoDataName()}, app(var(I::flipValName()), var(n))));
    };
    Exp folded = app(app(app(std::move(m), dualEndo(f)), dualEndo(g)), var(t));
    // getDual and appEndo undo the wrappers from the outside in, and only then is the composed
    // function given its start value z.
    Exp body = app(app(var(I::appEndoValName()), app(var(I::getDualValName()), std::move(folded))), var(z));
    co_return S::LamE{{S::VarP{f}, S::VarP{g}, S::VarP{z}, S::VarP{t}}, std::move(body)};
  });
}

Q<Exp> makeBimapM(Name name) { return withDefaults(makeBimapMOptions, std::move(name)); }
// Builds \f g -> unwrapMonad . bitraverse (WrapMonad . f) (WrapMonad . g). The value to traverse
// is not a parameter: the composition takes it, so the lambda has only two patterns.
Q<Exp> makeBimapMOptions(Options opts, Name name) {
  return Q<Exp>::fromDeep([opts, name](S::Quasi& h) -> platform::Deep<Exp> {
    const Name f = h.qNewName(U"f");
    const Name g = h.qNewName(U"g");
    const Q<Exp> inner = makeBitraverseOptions(opts, name);
    Exp t = co_await inner.step(h);
    // WrapMonad supplies an Applicative made from the Monad instance, so the derived bitraverse
    // can serve a function that asks only for a monad.
    auto wrapped = [](const Name& n) { return compose(S::ConE{I::wrapMonadDataName()}, var(n)); };
    Exp body = compose(var(I::unwrapMonadValName()), app(app(std::move(t), wrapped(f)), wrapped(g)));
    co_return S::LamE{{S::VarP{f}, S::VarP{g}}, std::move(body)};
  });
}

Q<Exp> makeBisequenceA(Name name) { return withDefaults(makeBisequenceAOptions, std::move(name)); }
Q<Exp> makeBisequenceAOptions(Options opts, Name name) {
  return appliedToIds(makeBitraverseOptions(opts, std::move(name)));
}
Q<Exp> makeBisequence(Name name) { return withDefaults(makeBisequenceOptions, std::move(name)); }
// Goes through bimapM where makeBisequenceA goes through bitraverse, so the effects are combined
// by way of the wrapped monad.
Q<Exp> makeBisequenceOptions(Options opts, Name name) {
  return appliedToIds(makeBimapMOptions(opts, std::move(name)));
}

}  // namespace Data::Bifunctor::Quillet

// ---- text forms of the options ----

void platform::Show<Data::Bifunctor::Quillet::Options>::showsPrec(std::string& out, int d,
                                                                  const Data::Bifunctor::Quillet::Options& o) {
  platform::showsRecordWith(platform::ShowsPrecOf<bool>{}, "Options", "emptyCaseBehavior", out, d,
                            o.emptyCaseBehavior);
}

platform::Parses<Data::Bifunctor::Quillet::Options> platform::Read<Data::Bifunctor::Quillet::Options>::readsPrec(
    int d, platform::ReadCursor at) {
  using Data::Bifunctor::Quillet::Options;
  return platform::parens<Options>(d, at, [](int p, platform::ReadCursor c) {
    // The constructor and field names must match those in showsPrec, or text written by one could
    // not be read by the other.
    return platform::readRecord<Options, bool>(p, c, "Options", {"emptyCaseBehavior"},
                                               [](bool b) { return Options{b}; });
  });
}
