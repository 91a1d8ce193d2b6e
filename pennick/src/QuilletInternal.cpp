// The deriver's global names, its package identifier and its helpers over
// types and kinds.
#include <Data/Bifunctor/Quillet/Internal.hpp>
#include <Data/Bifunctor/Conventions.hpp>

#include <Language/Haskell/Quillet/Datatype/Substitution.hpp>

#include <platform/Error.hpp>
#include <platform/Map.hpp>
#include <platform/Package.hpp>
#include <platform/Utf8.hpp>

#include <string>

namespace Data::Bifunctor::Quillet::Internal {

namespace D = Language::Haskell::Quillet::Datatype;

const std::string& packageId() {
  return Data::Bifunctor::Conventions::packageKey();
}

namespace {

Name quotedName(S::NameSpace ns, std::u32string_view package, std::u32string_view module, std::u32string_view occ) {
  return S::mkNameG(ns, package, module, occ);
}
// The UTF-8 key is widened to UTF-32 once, because mkNameG is given UTF-32 views. The static keeps
// that string alive, so views taken of it stay valid.
const std::u32string& ownPackage() {
  static const std::u32string p = platform::fromUtf8(packageId());
  return p;
}

}  // namespace

// Expands to an accessor whose Name is built on the first call and shared by later ones. The macro
// arguments land inside the function body, so an argument such as ownPackage() is evaluated at
// that first call and not during static initialisation.
#define PENNICK_QUOTED(fn, space, package, module, occ)             \
  const Name& fn() {                                                 \
    static const Name n = quotedName(S::NameSpace::space, package, module, occ); \
    return n;                                                        \
  }

// The name space is part of the identity: Haskell lets a type and a constructor share a spelling,
// so a constructor such as Dual must be quoted with DataName and a class with TcClsName.
PENNICK_QUOTED(functorTypeName, TcClsName, U"base", U"Tolvane.Base", U"Functor")
PENNICK_QUOTED(foldableTypeName, TcClsName, U"base", U"Data.Foldable", U"Foldable")
PENNICK_QUOTED(traversableTypeName, TcClsName, U"base", U"Data.Traversable", U"Traversable")
PENNICK_QUOTED(bifunctorTypeName, TcClsName, U"base", U"Data.Bifunctor", U"Bifunctor")
PENNICK_QUOTED(bifoldableTypeName, TcClsName, U"base", U"Data.Bifoldable", U"Bifoldable")
PENNICK_QUOTED(bitraversableTypeName, TcClsName, U"base", U"Data.Bitraversable", U"Bitraversable")
PENNICK_QUOTED(wrapMonadDataName, DataName, U"base", U"Control.Applicative", U"WrapMonad")
PENNICK_QUOTED(dualDataName, DataName, U"base", U"Data.Semigroup.Internal", U"Dual")
PENNICK_QUOTED(endoDataName, DataName, U"base", U"Data.Semigroup.Internal", U"Endo")
PENNICK_QUOTED(fmapValName, VarName, U"base", U"Tolvane.Base", U"fmap")
PENNICK_QUOTED(foldrValName, VarName, U"base", U"Data.Foldable", U"foldr")
PENNICK_QUOTED(foldMapValName, VarName, U"base", U"Data.Foldable", U"foldMap")
PENNICK_QUOTED(traverseValName, VarName, U"base", U"Data.Traversable", U"traverse")
PENNICK_QUOTED(bimapValName, VarName, U"base", U"Data.Bifunctor", U"bimap")
PENNICK_QUOTED(bifoldrValName, VarName, U"base", U"Data.Bifoldable", U"bifoldr")
PENNICK_QUOTED(bifoldMapValName, VarName, U"base", U"Data.Bifoldable", U"bifoldMap")
PENNICK_QUOTED(bitraverseValName, VarName, U"base", U"Data.Bitraversable", U"bitraverse")
PENNICK_QUOTED(pureValName, VarName, U"base", U"Tolvane.Base", U"pure")
PENNICK_QUOTED(apValName, VarName, U"base", U"Tolvane.Base", U"<*>")
PENNICK_QUOTED(liftA2ValName, VarName, U"base", U"Tolvane.Base", U"liftA2")
PENNICK_QUOTED(mappendValName, VarName, U"base", U"Tolvane.Base", U"mappend")
PENNICK_QUOTED(memptyValName, VarName, U"base", U"Tolvane.Base", U"mempty")
PENNICK_QUOTED(composeValName, VarName, U"base", U"Tolvane.Base", U".")
PENNICK_QUOTED(flipValName, VarName, U"base", U"Tolvane.Base", U"flip")
PENNICK_QUOTED(idValName, VarName, U"base", U"Tolvane.Base", U"id")
PENNICK_QUOTED(errorValName, VarName, U"base", U"Tolvane.Err", U"error")
PENNICK_QUOTED(coerceValName, VarName, U"Tolvane-prim", U"Tolvane.Prim", U"coerce")
PENNICK_QUOTED(seqValName, VarName, U"Tolvane-prim", U"Tolvane.Prim", U"seq")
PENNICK_QUOTED(unwrapMonadValName, VarName, U"base", U"Control.Applicative", U"unwrapMonad")
PENNICK_QUOTED(appEndoValName, VarName, U"base", U"Data.Semigroup.Internal", U"appEndo")
PENNICK_QUOTED(getDualValName, VarName, U"base", U"Data.Semigroup.Internal", U"getDual")
PENNICK_QUOTED(bimapConstValName, VarName, ownPackage(), U"Data.Bifunctor.Quillet.Internal", U"bimapConst")
PENNICK_QUOTED(bifoldrConstValName, VarName, ownPackage(), U"Data.Bifunctor.Quillet.Internal", U"bifoldrConst")
PENNICK_QUOTED(bifoldMapConstValName, VarName, ownPackage(), U"Data.Bifunctor.Quillet.Internal", U"bifoldMapConst")
PENNICK_QUOTED(bitraverseConstValName, VarName, ownPackage(), U"Data.Bifunctor.Quillet.Internal",
               U"bitraverseConst")

#undef PENNICK_QUOTED

// ---- kinds ----

bool hasKindStar(const Type& t) {
  // A bare variable carries no annotation and is taken to have kind star. With a signature the
  // written kind decides, and any other form of type answers false.
  if (t.as<S::VarT>()) return true;
  if (const auto* s = t.as<S::SigT>()) return s->kind.as<S::StarT>() != nullptr;
  return false;
}

// A three-way form of hasKindStar. A variable kind is reported by name so that a caller can later
// set it to star: a gives KindStar, (a :: k) gives IsKindVar{k}, and (a :: * -> *) gives
// NotKindStar.
StarKindStatus canRealizeKindStar(const Type& t) {
  if (t.as<S::VarT>()) return KindStar{};
  if (const auto* s = t.as<S::SigT>()) {
    if (s->kind.as<S::StarT>()) return KindStar{};
    if (const auto* k = s->kind.as<S::VarT>()) return IsKindVar{k->name};
  }
  return NotKindStar{};
}

std::optional<Name> starKindStatusToName(const StarKindStatus& s) {
  if (const auto* v = std::get_if<IsKindVar>(&s)) return v->name;
  return std::nullopt;
}

// Statuses without a kind variable are skipped. Order is kept and a variable that occurs twice is
// listed twice.
std::vector<Name> catKindVarNames(const std::vector<StarKindStatus>& ss) {
  std::vector<Name> out;
  for (const StarKindStatus& s : ss)
    if (std::optional<Name> n = starKindStatusToName(s)) out.push_back(std::move(*n));
  return out;
}

bool isStarOrVar(const Type& k) { return k.as<S::StarT>() != nullptr || k.as<S::VarT>() != nullptr; }

// Reads the outermost signature only. A type without one is treated as having kind star, which is
// an assumption and not an inference.
Type tyKind(const Type& t) {
  if (const auto* s = t.as<S::SigT>()) return s->kind;
  return S::StarT{};
}

// Kinds are represented as Type, so the splitter for function types serves here as well: * -> k ->
// * becomes [*, k, *]. The context half of the result is dropped.
std::vector<Type> uncurryKind(const Type& k) { return uncurryTy(k).second; }

// Succeeds when the kind has exactly n arrows and each part is star or a variable. For n = 1, k ->
// * splits into two parts and yields [k]. A match without variables yields an empty vector, which
// differs from nullopt.
std::optional<std::vector<Name>> hasKindVarChain(std::int64_t n, const Type& t) {
  std::vector<Type> ks = uncurryKind(tyKind(t));
  // The sign is tested before the cast, since a negative n would wrap to a huge unsigned value.
  // The extra one is the result kind after the last arrow.
  if (n < 0 || ks.size() != static_cast<std::size_t>(n) + 1) return std::nullopt;
  for (const Type& k : ks)
    if (!isStarOrVar(k)) return std::nullopt;
  return D::freeVariables(ks);
}

// ---- type variables ----

namespace {
// Strips nested signatures, however many there are. The result refers into t, so it must not
// outlive the argument.
const Type& underSignatures(const Type& t) {
  const Type* cur = &t;
  while (const auto* s = cur->as<S::SigT>()) cur = &s->type;
  return *cur;
}
}  // namespace

std::optional<Name> varTToName_maybe(const Type& t) {
  if (const auto* v = underSignatures(t).as<S::VarT>()) return v->name;
  return std::nullopt;
}

// For callers that have already established that t is a variable, perhaps under signatures.
// Anything else raises the error; use varTToName_maybe or isTyVar when the shape is still unknown.
Name varTToName(const Type& t) {
  if (std::optional<Name> n = varTToName_maybe(t)) return std::move(*n);
  platform::raise("Not a type variable!",
                  platform::CallSite{"error", packageId(), "Data.Bifunctor.Quillet.Internal",
                                     "src/Data/Bifunctor/Quillet/Internal", 216, 25, 216, 30});
}

bool isTyVar(const Type& t) { return underSignatures(t).as<S::VarT>() != nullptr; }

// Removes a single signature layer, unlike underSignatures, which removes them all.
Type unSigT(const Type& t) {
  if (const auto* s = t.as<S::SigT>()) return s->type;
  return t;
}

// ---- building and taking apart ----

Type applyClass(const Name& cls, const Name& var) { return S::AppT{S::ConT{cls}, S::VarT{var}}; }

// Applies from the left, so T with [a, b] becomes AppT(AppT(T, a), b). An empty list returns the
// head unchanged.
Type applyTy(Type head, const std::vector<Type>& args) {
  for (const Type& a : args) head = S::AppT{std::move(head), a};
  return head;
}

Type applyTyCon(const Name& con, const std::vector<Type>& args) { return applyTy(S::ConT{con}, args); }

// Walks down the function side of the applications. Arguments passed in args end up after the ones
// found here. For T a b the walk pushes b, then a, and the final reversal restores [a, b].
std::pair<Type, std::vector<Type>> unapplyTy_go(Type head, Type current, std::vector<Type> args) {
  // The arguments are collected innermost last and reversed once at the end.
  std::vector<Type> rev(args.rbegin(), args.rend());
  for (;;) {
    if (const auto* a = current.as<S::AppT>()) {
      rev.push_back(a->arg);
      // The head changes only when an application is peeled off. Signatures and parentheses are
      // therefore looked through while searching, yet a head that is itself wrapped is returned
      // with its wrapping.
      head = a->fun;
      // Copied out before the assignment because a points into current, which is about to be
      // overwritten. The other branches do the same.
      Type next = a->fun;
      current = std::move(next);
    } else if (const auto* s = current.as<S::SigT>()) {
      Type next = s->type;
      current = std::move(next);
    } else if (const auto* i = current.as<S::InfixT>()) {
      // An infix use is rewritten as prefix application, so the next rounds collect the right
      // operand, then the left, and finish with the operator as head.
      Type next = S::AppT{S::AppT{S::ConT{i->op}, i->left}, i->right};
      current = std::move(next);
    } else if (const auto* p = current.as<S::ParensT>()) {
      Type next = p->type;
      current = std::move(next);
    } else {
      return {std::move(head), std::vector<Type>(rev.rbegin(), rev.rend())};
    }
  }
}

std::pair<Type, std::vector<Type>> unapplyTy(const Type& t) { return unapplyTy_go(t, t, {}); }

// Splits a type along its arrows: a -> b -> c gives [a, b, c], with the contexts of the foralls
// met on the way gathered in the first half. Signatures are dropped along this spine but kept on
// the individual arguments.
std::pair<std::vector<Type>, std::vector<Type>> uncurryTy(const Type& t) {
  std::vector<Type> cx;
  std::vector<Type> ts;
  Type cur = t;
  for (;;) {
    if (const auto* outer = cur.as<S::AppT>()) {
      // a -> b is stored as AppT(AppT(ArrowT, a), b), so the argument sits in the inner
      // application and the result in the outer one. Other applications fall through and become
      // the final part.
      if (const auto* inner = outer->fun.as<S::AppT>(); inner && inner->fun.as<S::ArrowT>()) {
        ts.push_back(inner->arg);
        Type next = outer->arg;
        cur = std::move(next);
        continue;
      }
    } else if (const auto* s = cur.as<S::SigT>()) {
      Type next = s->type;
      cur = std::move(next);
      continue;
    } else if (const auto* f = cur.as<S::ForallT>()) {
      cx.insert(cx.end(), f->context.begin(), f->context.end());
      Type next = f->body;
      cur = std::move(next);
      continue;
    }
    // What is left is the result type. It is pushed unconditionally, so the second vector is never
    // empty.
    ts.push_back(cur);
    return {std::move(cx), std::move(ts)};
  }
}

// ---- substitution ----

Type applySubstitutionKind(const D::Substitution& s, const Type& t) { return D::applySubstitution(s, t); }

Type substNameWithKind(const Name& n, const Type& k, const Type& t) {
  return D::applySubstitution(platform::ordmap::fromList<Name, Type>({{n, k}}), t);
}

Type substNamesWithKindStar(const std::vector<Name>& ns, const Type& t) {
  if (ns.empty()) return t;
  std::vector<std::pair<Name, Type>> entries;
  entries.reserve(ns.size());
  for (const Name& n : ns) entries.emplace_back(n, Type(S::StarT{}));
  // One combined map: star contains no variable, so the order of single
  // substitutions cannot matter.
  return D::applySubstitution(platform::ordmap::fromList<Name, Type>(entries), t);
}

// ---- name tests ----

bool mentionsName(const Type& t, const std::vector<Name>& ns) {
  // An explicit work list replaces recursion, so deep types do not consume call stack. The
  // pointers refer into t, which must stay unchanged meanwhile.
  std::vector<const Type*> todo{&t};
  while (!todo.empty()) {
    const Type* cur = todo.back();
    todo.pop_back();
    if (const auto* a = cur->as<S::AppT>()) {
      todo.push_back(&a->arg);
      todo.push_back(&a->fun);
    } else if (const auto* s = cur->as<S::SigT>()) {
      // Kinds count as well: (a :: k) mentions k.
      todo.push_back(&s->kind);
      todo.push_back(&s->type);
    } else if (const auto* v = cur->as<S::VarT>()) {
      for (const Name& n : ns)
        if (v->name == n) return true;
    }
  }
  return false;
}

bool predMentionsName(const Type& pred, const std::vector<Name>& ns) { return mentionsName(pred, ns); }

// Dropping the trailing arguments is allowed when they are distinct variables that do not occur in
// what remains. Dropping [a, b] from T x a b passes, while T a a and T [b] a b do not.
bool canEtaReduce(const std::vector<Type>& remaining, const std::vector<Type>& dropped) {
  // This pass has to finish before names are taken, because varTToName raises on anything that is
  // not a variable.
  for (const Type& t : dropped)
    if (!isTyVar(t)) return false;
  std::vector<Name> names;
  names.reserve(dropped.size());
  for (const Type& t : dropped) names.push_back(varTToName(t));
  if (!allDistinct(names)) return false;
  for (const Type& t : remaining)
    if (mentionsName(t, names)) return false;
  return true;
}

// ---- compiler questions ----

S::Q<bool> isInTypeFamilyApp(std::vector<Name> names, Type fun, std::vector<Type> args) {
  // Only a plain constructor can name a family here. For other heads the answer is false without a
  // reify.
  const auto* c = fun.as<S::ConT>();
  if (!c) return S::pure(false);
  return S::fmap(
      [names = std::move(names), args = std::move(args)](const S::Info& info) {
        const auto* fam = info.as<S::FamilyI>();
        if (!fam) return false;
        const S::TypeFamilyHead* head = nullptr;
        if (const auto* o = fam->dec.as<S::OpenTypeFamilyD>()) head = &o->head;
        if (const auto* cl = fam->dec.as<S::ClosedTypeFamilyD>()) head = &cl->head;
        if (!head) return false;
        // Arguments beyond the family's own binders apply to its result and are ignored: with one
        // binder, F x y examines x alone. The minimum also covers a family given too few
        // arguments.
        const std::size_t n = std::min(head->binders.size(), args.size());
        std::vector<Type> first(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(n));
        for (const Name& v : D::freeVariables(first))
          for (const Name& k : names)
            if (v == k) return true;
        return false;
      },
      S::reify(c->name));
}

// For prefix f and n = 3 the requested names are f1, f2, f3, in that order. Names are requested
// when the action runs, not when it is built; zero or a negative n gives an empty list.
S::Q<std::vector<Name>> newNameList(std::u32string prefix, std::int64_t n) {
  if (n <= 0) return S::pure(std::vector<Name>{});
  return S::Q<std::vector<Name>>([prefix = std::move(prefix), n](S::Quasi& h) {
    std::vector<Name> out;
    out.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 1; i <= n; ++i) {
      std::string digits = std::to_string(i);
      // Decimal digits are ASCII, so copying each char into a char32_t is a correct conversion.
      out.push_back(h.qNewName(prefix + std::u32string(digits.begin(), digits.end())));
    }
    return out;
  });
}

}  // namespace Data::Bifunctor::Quillet::Internal
