// Reflective instances of names, annotation lookups, types, type-variable
// binders, family result signatures, type-synonym equations and
// documentation locations.
#include <Language/Haskell/Quillet/Syntax/detail/DataDerive.hpp>

#include <Language/Haskell/Quillet/Syntax/DataBinder.hpp>

#include <mutex>

QUILLET_DATA_RECORD_OF(NameFlavour)
QUILLET_DATA_RECORD_OF(Name)
QUILLET_DATA_RECORD_OF(AnnLookup)
QUILLET_DATA_RECORD_OF(Type)
QUILLET_DATA_RECORD_OF(FamilyResultSig)
QUILLET_DATA_RECORD_OF(TySynEqn)
QUILLET_DATA_RECORD_OF(DocLoc)

namespace Language::Haskell::Quillet::Syntax::detail {

namespace {

// A binder record: the shape over the flag's record, and the applied type's
// representation, made when first asked for.
struct BinderEntry : PD::AlgShape {
  mutable std::once_flag once;
  mutable PD::TypeRep rep;
  PD::Data data{};
};

const BinderEntry& entryOf(const PD::Data& self) {
  return *static_cast<const BinderEntry*>(static_cast<const PD::AlgShape*>(self.env));
}

PD::TypeRep binderTypeRep(const PD::Data& self) {
  const BinderEntry& e = entryOf(self);
  std::call_once(e.once, [&] { e.rep = PD::mkTrApp(tyVarBndrTypeRep(), e.param->typeRep(*e.param)); });
  return e.rep;
}

PD::DataType binderDataType() { return Describe<TyVarBndrUnit>::dataType(); }

}  // namespace

std::shared_ptr<const PD::Data> tyVarBndrRecord(const PD::Data& flag, const BinderOps& ops) {
  auto e = std::make_shared<BinderEntry>();
  // The name and the kind reach their records when used: `Type` holds
  // binders, so its record may be the one being built.
  const PD::AlgShape::DataRef name{nullptr, &PD::DataOf<Name>::get};
  const PD::AlgShape::DataRef kind{nullptr, &PD::DataOf<Type>::get};
  const PD::AlgShape::DataRef fl{&flag, nullptr};
  e->dataType = &binderDataType;
  e->typeRep = nullptr;  // the record's own slot gives the applied type
  e->fields = {{name, fl}, {name, fl, kind}};
  e->ctorOf = ops.ctorOf;
  e->fieldsOf = ops.fieldsOf;
  e->build = ops.build;
  e->param = &flag;
  e->unapplied = &tyVarBndrTypeRep;
  e->data = PD::algebraicData(*e);
  e->data.typeRep = &binderTypeRep;
  return std::shared_ptr<const PD::Data>(e, &e->data);
}

namespace {
template <class F>
const PD::Data& readyMade() {
  // a constant: never freed, like the records it refers to
  static const auto* kept = new std::shared_ptr<const PD::Data>(tyVarBndrData<F>(PD::dataOf<F>()));
  return **kept;
}
}  // namespace

}  // namespace Language::Haskell::Quillet::Syntax::detail

const platform::data::Data& platform::data::DataOf<::Language::Haskell::Quillet::Syntax::TyVarBndrUnit>::get() {
  return ::Language::Haskell::Quillet::Syntax::detail::readyMade<platform::Unit>();
}
const platform::data::Data& platform::data::DataOf<::Language::Haskell::Quillet::Syntax::TyVarBndrSpec>::get() {
  return ::Language::Haskell::Quillet::Syntax::detail::readyMade<::Language::Haskell::Quillet::Syntax::Specificity>();
}
