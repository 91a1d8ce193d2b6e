// The reifying entry points: from a name, through the compiler's answer
// and the parent's, to one normalised record.
#include "Walk.hpp"

#include <Language/Haskell/Quillet/Datatype/Compat.hpp>
#include <Language/Haskell/Quillet/Datatype/Reify.hpp>
#include <Language/Haskell/Quillet/Datatype/TyVarBndr.hpp>

#include <platform/Utf8.hpp>

#include <functional>
#include <string>

namespace Language::Haskell::Quillet::Datatype {

namespace S = Syntax;

namespace {

using detail::failQ;
using Test = std::function<bool(const DatatypeInfo&)>;

// The instance's bare variables given the kinds of the family's binders
// (and of the binders its kind signature adds: one fresh name per arrow).
S::Dec restoreFamilyKinds(S::Quasi& h, const S::Dec& family, const S::Dec& instance) {
  const auto* f = family.as<S::DataFamilyD>();
  const auto* di = instance.as<S::DataInstD>();
  const auto* ni = instance.as<S::NewtypeInstD>();
  // Anything but a data or newtype instance of a data family passes through unchanged. Past this
  // line exactly one of di and ni is set.
  if (!f || (!di && !ni)) return instance;
  auto [head, args] = splitTypeApp(di ? di->head : ni->head);
  std::vector<Type> normals;
  for (const TypeArg& a : args)
    if (std::optional<Type> n = normalTypeArg(a)) normals.push_back(std::move(*n));
  std::vector<TyVarBndrUnit> binders = f->binders;
  // For `data family F a :: * -> *` this adds a second binder of kind `*`, so the head `F Int b`
  // is rebuilt as `F Int (b :: *)`.
  for (const TyVarBndrUnit& x : detail::kindSignatureBinders(h, f->kind)) binders.push_back(x);
  Type newHead = head;
  for (std::size_t i = 0; i < normals.size(); ++i) {
    Type arg = normals[i];
    // Arguments beyond the known binders, and those that are not bare variables, keep their form.
    if (i < binders.size())
      if (const auto* v = arg.as<S::VarT>()) arg = S::SigT{*v, TyVarBndr::tvKind(binders[i])};
    newHead = S::AppT{std::move(newHead), std::move(arg)};
  }
  // Only the head is replaced; the other parts are carried over from the instance.
  if (di) return S::DataInstD{di->context, di->binders, std::move(newHead), di->kind, di->cons, di->derivs};
  return S::NewtypeInstD{ni->context, ni->binders, std::move(newHead), ni->kind, ni->con, ni->derivs};
}

// Finds the declaration that owns a constructor or field. A plain type is normalised and returned
// without consulting the test; for a family the test picks the first instance that passes. The
// prefix only appears in failure messages.
DatatypeInfo reifyParent(S::Quasi& h, const std::u32string& prefix, const Name& parent, const Test& test) {
  const S::Info info = h.qReify(parent);
  if (const auto* t = info.as<S::TyConI>()) return detail::normalizeDecIn(h, true, t->dec);
  if (const auto* f = info.as<S::FamilyI>()) {
    std::vector<S::Dec> restored;
    for (const S::Dec& d : f->instances) restored.push_back(restoreFamilyKinds(h, f->dec, d));
    // All instances are normalised before any is tested, so a failure in one of them ends the
    // search even if another would have matched.
    std::vector<DatatypeInfo> normalised;
    for (const S::Dec& d : restored) normalised.push_back(detail::normalizeDecIn(h, true, d));
    for (DatatypeInfo& i : normalised)
      if (test(i)) return std::move(i);
    failQ(h, U"PANIC: " + prefix + U" lost the instance");
  }
  failQ(h, U"PANIC: " + prefix + U" unexpected parent");
}

// Chooses by the form of the compiler's answer. Type constructors are normalised directly, while
// constructors and record selectors lead to their parent through reifyParent. The reified flag
// counts only for the direct route, as reifyParent always normalises as reified. w names the
// calling entry point in messages.
DatatypeInfo normalizeInfoIn(S::Quasi& h, const std::u32string& w, bool reified, const S::Info& info) {
  if (info.as<S::ClassI>()) failQ(h, w + U": Class not supported");
  if (info.as<S::ClassOpI>() || info.as<S::PatSynI>() || info.as<S::TyVarI>()) failQ(h, w + U": Expected a type constructor");
  if (const auto* t = info.as<S::TyConI>()) return detail::normalizeDecIn(h, reified, t->dec);
  if (const auto* f = info.as<S::FamilyI>()) {
    // The family name alone does not say which instance is meant; a constructor does, through the
    // test below.
    if (f->dec.as<S::DataFamilyD>()) failQ(h, w + U": Use a value constructor to reify a data family instance");
    failQ(h, w + U": Type families not supported");
  }
  if (info.as<S::PrimTyConI>()) failQ(h, w + U": Primitive type not supported");
  if (const auto* d = info.as<S::DataConI>()) {
    const Name n = d->name;
    return reifyParent(h, U"reifyParent", d->parent, [n](const DatatypeInfo& i) {
      for (const ConstructorInfo& c : i.datatypeCons)
        if (c.constructorName == n) return true;
      return false;
    });
  }
  // The branches above take the other forms, so this one is used as a VarI without a check. A
  // further form of Info would need its branch before this line.
  const auto* v = info.as<S::VarI>();
  // A selector's first argument is the record itself: from `forall a. T a -> a` comes T a, whose
  // head T is the parent to reify.
  const std::vector<Type> args = detail::arrowArguments(v->type);
  if (!args.empty()) {
    auto [head, rest] = splitTypeApp(args[0]);
    if (const auto* c = head.as<S::ConT>()) {
      const Name n = v->name;
      return reifyParent(h, U"reifyRecordType", c->name, [n](const DatatypeInfo& i) {
        for (const ConstructorInfo& ci : i.datatypeCons)
          if (const auto* r = ci.constructorVariant.as<RecordConstructor>())
            for (const Name& f : r->names)
              if (f == n) return true;
        return false;
      });
    }
  }
  // Reached when the type has no arrow, such as Int, or when its first argument is not headed by a
  // constructor, as in a -> a.
  failQ(h, U"reifyRecordType: Not a record selector type: " + S::nameBase(v->name) + U" :: " +
               platform::fromUtf8(platform::show(v->type)));
}

}  // namespace

S::Q<DatatypeInfo> normalizeInfo_(std::u32string context, bool reified, S::Info info) {
  return S::Q<DatatypeInfo>([context = std::move(context), reified, info = std::move(info)](S::Quasi& h) {
    return normalizeInfoIn(h, context, reified, info);
  });
}
S::Q<DatatypeInfo> normalizeInfo(S::Info info) { return normalizeInfo_(U"normalizeInfo", false, std::move(info)); }

S::Q<DatatypeInfo> reifyDatatype(Name name) {
  return S::Q<DatatypeInfo>([name = std::move(name)](S::Quasi& h) {
    return normalizeInfoIn(h, U"reifyDatatype", true, h.qReify(name));
  });
}
S::Q<ConstructorInfo> reifyConstructor(Name name) {
  // The name is used twice: first to find the data type, then to pick the constructor from it.
  // reifyDatatype also accepts the name of a type, but then the lookup raises unless a constructor
  // has that same name.
  return S::fmap([name](const DatatypeInfo& i) { return lookupByConstructorName(name, i); }, reifyDatatype(name));
}
S::Q<ConstructorInfo> reifyRecord(Name name) {
  return S::fmap([name](const DatatypeInfo& i) { return lookupByRecordName(name, i); }, reifyDatatype(name));
}

// Returns a copy of the first match. There is no Quasi here to report through, so a missing name
// ends in platform::raise instead of failQ.
ConstructorInfo lookupByConstructorName(const Name& name, const DatatypeInfo& info) {
  for (const ConstructorInfo& c : info.datatypeCons)
    if (c.constructorName == name) return c;
  platform::raise("Datatype " + platform::toUtf8(S::nameBase(info.datatypeName)) +
                  " does not have a constructor named " + platform::toUtf8(S::nameBase(name)));
}
// Constructors may share a field; the first in order is returned, so for `A {f :: Int} | B {f ::
// Int}` the field f gives A.
ConstructorInfo lookupByRecordName(const Name& name, const DatatypeInfo& info) {
  for (const ConstructorInfo& c : info.datatypeCons)
    if (const auto* r = c.constructorVariant.as<RecordConstructor>())
      for (const Name& f : r->names)
        if (f == name) return c;
  platform::raise("Datatype " + platform::toUtf8(S::nameBase(info.datatypeName)) +
                  " does not have any constructors with a record selector named " +
                  platform::toUtf8(S::nameBase(name)));
}

}  // namespace Language::Haskell::Quillet::Datatype
