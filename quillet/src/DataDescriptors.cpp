// Descriptors of the recursive syntax types: names, types and binders, and
// the term, declaration and reified-information group.
#include <Language/Haskell/Quillet/Syntax/detail/DataDerive.hpp>

// Expands the descriptor macro for the syntax types, then defines the shared helpers that turn
// plain tables into reflective data. One helper builds a type's constructor list, another its
// field access; both read arities by constructor index, so a type's tables must agree in order and
// length.
QUILLET_DATA_DESCRIPTORS(NameFlavour)
QUILLET_DATA_DESCRIPTORS(Name)
QUILLET_DATA_DESCRIPTORS(AnnLookup)
QUILLET_DATA_DESCRIPTORS(Info)
QUILLET_DATA_DESCRIPTORS(DocLoc)
QUILLET_DATA_DESCRIPTORS(Exp)
QUILLET_DATA_DESCRIPTORS(Match)
QUILLET_DATA_DESCRIPTORS(Clause)
QUILLET_DATA_DESCRIPTORS(Body)
QUILLET_DATA_DESCRIPTORS(Guard)
QUILLET_DATA_DESCRIPTORS(Stmt)
QUILLET_DATA_DESCRIPTORS(Range)
QUILLET_DATA_DESCRIPTORS(Pat)
QUILLET_DATA_DESCRIPTORS(Type)
QUILLET_DATA_DESCRIPTORS(TyVarBndrUnit)
QUILLET_DATA_DESCRIPTORS(TyVarBndrSpec)
QUILLET_DATA_DESCRIPTORS(TypeFamilyHead)
QUILLET_DATA_DESCRIPTORS(FamilyResultSig)
QUILLET_DATA_DESCRIPTORS(InjectivityAnn)
QUILLET_DATA_DESCRIPTORS(Dec)
QUILLET_DATA_DESCRIPTORS(Con)
QUILLET_DATA_DESCRIPTORS(DerivClause)
QUILLET_DATA_DESCRIPTORS(DerivStrategy)
QUILLET_DATA_DESCRIPTORS(TySynEqn)
QUILLET_DATA_DESCRIPTORS(FunDep)
QUILLET_DATA_DESCRIPTORS(Foreign)
QUILLET_DATA_DESCRIPTORS(Pragma)
QUILLET_DATA_DESCRIPTORS(RuleBndr)
QUILLET_DATA_DESCRIPTORS(AnnTarget)
QUILLET_DATA_DESCRIPTORS(PatSynDir)
QUILLET_DATA_DESCRIPTORS(PatSynArgs)

namespace Language::Haskell::Quillet::Syntax {
// The binder type before its flag is applied; binder records apply it to the flag's own
// representation.
platform::data::TypeRep tyVarBndrTypeRep() { return detail::Describe<TyVarBndrUnit>::typeRep(); }
}  // namespace Language::Haskell::Quillet::Syntax

namespace Language::Haskell::Quillet::Syntax::detail {

PD::DataType describedDataType(std::string_view name, const std::string_view* ctorNames,
                               const std::string_view* labels, const std::size_t* arities, std::size_t count) {
  std::vector<PD::ConstrSpec> specs;
  specs.reserve(count);
  for (std::size_t c = 0; c < count; ++c) {
    PD::ConstrSpec s{ctorNames[c], {}, PD::Fixity::Prefix};
    // An empty label string leaves the constructor without field labels; otherwise it must hold a
    // name for each of its arities[c] fields.
    if (!labels[c].empty())
      for (std::size_t j = 0; j < arities[c]; ++j) s.labels.push_back(nthName(labels[c], j));
    specs.push_back(std::move(s));
  }
  return PD::mkDataType(name, specs);
}

// Each call allocates a new block that is never freed, so the returned reference stays valid for
// the rest of the program.
const std::vector<PD::TyConRecord>& promotedRecords(const std::string_view* ctorNames, std::size_t count,
                                                    std::string_view package, std::string_view module) {
  struct Held {
    std::vector<std::string> names;
    std::vector<PD::TyConRecord> records;
  };
  auto* h = new Held;
  // A constructor Just is recorded as 'Just. All names are stored before the first record is made,
  // because growing the vector later could move the characters a record refers to.
  for (std::size_t c = 0; c < count; ++c) h->names.push_back(std::string(1, '\'').append(ctorNames[c]));
  for (const std::string& n : h->names) h->records.push_back(PD::TyConRecord{package, module, n, 0});
  return h->records;
}

PD::AlgShape describedShape(PD::DataType (*dataType)(), PD::TypeRep (*typeRep)(),
                            std::size_t (*ctorOf)(const std::any&), std::vector<std::any> (*fieldsOf)(const std::any&),
                            std::any (*build)(std::size_t, std::vector<std::any>&&), const std::size_t* arities,
                            std::size_t count, const PD::Data& (*const* getters)()) {
  PD::AlgShape sh{dataType, typeRep, {}, ctorOf, fieldsOf, build};
  sh.fields.resize(count);
  std::size_t k = 0;
  // The getters lie in one flat array, constructor after constructor: with arities {2, 0, 1},
  // constructor 0 takes getters 0 and 1, constructor 1 none, and constructor 2 getter 2. Storing
  // the getter uncalled lets recursive types refer to each other.
  for (std::size_t c = 0; c < count; ++c)
    for (std::size_t j = 0; j < arities[c]; ++j) sh.fields[c].push_back(PD::AlgShape::DataRef{nullptr, getters[k++]});
  return sh;
}

}  // namespace Language::Haskell::Quillet::Syntax::detail
