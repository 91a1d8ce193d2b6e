// Language/Haskell/Quillet/Syntax/detail/DataDerive.hpp — the reflective
// descriptors and instance records of described record types, derived from
// the types' own descriptions: the constructor lists (`CtorsOf`),
// QUILLET_FIELDS, QUILLET_ENUM and the generic views' type names and record
// flags. Not for direct inclusion: each of quillet's Data*.cpp sources
// derives its own syntax types with QUILLET_DATA_DESCRIPTORS and
// QUILLET_DATA_INSTANCE; a library that describes its records the same way
// names their module and package with `DataHome` and derives them with
// `Derive` in its own sources.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Data.hpp>
#include <Language/Haskell/Quillet/Syntax/Generic.hpp>

#include <any>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Language::Haskell::Quillet::Syntax::detail {

namespace G = Generic::detail;
namespace PD = platform::data;

inline constexpr std::string_view dataModule = "Language.Haskell.Quillet.Syntax";

/// The module and package a described type belongs to: its descriptor is
/// named "<module>.<type>" and its type representation carries both.
/// Specialised by the libraries that derive their own records here.
template <class T>
struct DataHome {
  static constexpr std::string_view module = dataModule;
  static std::string_view package() noexcept { return "quillet"; }
};

/// "<module>.<T>" ("Language.Haskell.Quillet.Syntax.Exp"), made once per type.
template <class T>
struct QualifiedName {
  static constexpr auto text = [] {
    constexpr std::string_view bare = G::ViewName<T>::name;
    constexpr std::string_view module = DataHome<T>::module;
    std::array<char, module.size() + 1 + bare.size()> a{};
    std::size_t i = 0;
    for (char c : module) a[i++] = c;
    a[i++] = '.';
    for (char c : bare) a[i++] = c;
    return a;
  }();
  static constexpr std::string_view view{text.data(), text.size()};
};

/// The descriptor of a described type from its constants: per constructor
/// its name, its field labels ("a, b", empty unless a record constructor)
/// and its number of fields. Built once per type, by one loop.
QUILLET_API PD::DataType describedDataType(std::string_view name, const std::string_view* ctorNames,
                                           const std::string_view* labels, const std::size_t* arities,
                                           std::size_t count);
/// The type-level records of the constructors ("'" and the name), built
/// once per type and never freed (the records' names view their texts).
QUILLET_API const std::vector<PD::TyConRecord>& promotedRecords(const std::string_view* ctorNames, std::size_t count,
                                                                std::string_view package, std::string_view module);
/// The shape of a described type: its operations, and per constructor the
/// records of its fields, read in order from `getters`.
QUILLET_API PD::AlgShape describedShape(PD::DataType (*dataType)(), PD::TypeRep (*typeRep)(),
                                        std::size_t (*ctorOf)(const std::any&),
                                        std::vector<std::any> (*fieldsOf)(const std::any&),
                                        std::any (*build)(std::size_t, std::vector<std::any>&&),
                                        const std::size_t* arities, std::size_t count,
                                        const PD::Data& (*const* getters)());

template <class T>
inline constexpr bool isTyVarBndr = false;
template <class F>
inline constexpr bool isTyVarBndr<TyVarBndr<F>> = true;

template <class P>
constexpr std::string_view labelsOf() noexcept {
  if constexpr (G::isRecordCtor<P>)
    return P::fieldNames;
  else
    return {};
}

template <class T>
struct Describe {
  static constexpr std::size_t count = G::ctorCount<T>();
  /// The binders of every flag share one descriptor: the unit flag's.
  using Key = std::conditional_t<isTyVarBndr<T>, TyVarBndrUnit, T>;

  /// Each constructor's number of fields, and its field labels: only record
  /// constructors carry them.
  static constexpr std::array<std::size_t, count> arities = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<std::size_t, count>{G::arity<G::Payload<T, I>>...};
  }(std::make_index_sequence<count>{});
  static constexpr std::array<std::string_view, count> labels = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<std::string_view, count>{
        labelsOf<G::Payload<T, I>>()...};
  }(std::make_index_sequence<count>{});
  static PD::DataType dataType() {
    if constexpr (!std::is_same_v<Key, T>) return Describe<Key>::dataType();
    static const PD::DataType dt =
        describedDataType(QualifiedName<T>::view, ctorNames.data(), labels.data(), arities.data(), count);
    return dt;
  }
  // The unapplied constructor for `TyVarBndr`, which takes its flag type.
  static const PD::TyConRecord& tyCon() noexcept {
    static const PD::TyConRecord tc{DataHome<T>::package(), DataHome<T>::module, G::ViewName<T>::name,
                                    isTyVarBndr<T> ? 1u : 0u};
    return tc;
  }
  static PD::TypeRep typeRep() {
    if constexpr (!std::is_same_v<Key, T>) return Describe<Key>::typeRep();
    static const PD::TypeRep r = PD::mkTrCon(tyCon());
    return r;
  }
  /// The type-level records of the constructors, "'" and the name.
  static const std::vector<PD::TyConRecord>& promoted() {
    if constexpr (!std::is_same_v<Key, T>) {
      return Describe<Key>::promoted();
    } else {
      static const std::vector<PD::TyConRecord>& records =
          promotedRecords(ctorNames.data(), count, DataHome<T>::package(), DataHome<T>::module);
      return records;
    }
  }
  /// The constructors' names in order (a constant: no code per constructor).
  static constexpr std::array<std::string_view, count> ctorNames = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<std::string_view, count>{std::string_view(G::Payload<T, I>::ctorName)...};
  }(std::make_index_sequence<count>{});
  static std::size_t ctorOf(const T& x) noexcept { return G::ctorIndex(x); }
  static PD::Constr toConstr(const T& x) noexcept { return dataType().constrs()[ctorOf(x)]; }
};

// ---- the instance records ----------------------------------------------------------

// One field into an `any` and back, made once per field type rather than at
// every field of every constructor (most constructors share their field
// types).
template <class X>
[[gnu::noinline]] std::any fieldAny(const X& x) {
  return std::any(x);
}
template <class X>
[[gnu::noinline]] X fieldFrom(const std::any& a) {
  return std::any_cast<const X&>(a);
}

/// The fields of a constructor (a tuple of references) as `any`s, made once
/// per list of field types rather than per constructor.
template <class Fields>
std::vector<std::any> fieldAnys(const Fields& fields) {
  return std::apply(
      [](const auto&... f) {
        std::vector<std::any> out;
        out.reserve(sizeof...(f));
        (out.push_back(fieldAny(f)), ...);
        return out;
      },
      fields);
}

template <class T>
struct Derive {
  using D = Describe<T>;
  static constexpr std::size_t count = D::count;

  using Getter = const PD::Data& (*)();
  /// The field records of every constructor, one after the other (each
  /// constructor's number of fields is `D::arities`): constants, read by one
  /// loop.
  template <std::size_t I>
  static constexpr auto gettersAt() {
    using P = G::Payload<T, I>;
    return []<std::size_t... J>(std::index_sequence<J...>) {
      return std::array<Getter, sizeof...(J)>{&PD::DataOf<G::FieldType<P, J>>::get...};
    }(std::make_index_sequence<G::arity<P>>{});
  }
  static constexpr auto getters = []<std::size_t... I>(std::index_sequence<I...>) {
    std::array<Getter, (std::size_t{0} + ... + G::arity<G::Payload<T, I>>)> all{};
    std::size_t k = 0;
    auto add = [&](const auto& some) {
      for (Getter g : some) all[k++] = g;
    };
    (add(gettersAt<I>()), ...);
    return all;
  }(std::make_index_sequence<count>{});

  template <std::size_t I>
  static std::vector<std::any> fieldsAt(const T& x) {
    return fieldAnys(G::payloadOf<T, I>(x).fields());
  }
  static std::vector<std::any> fieldsOf(const std::any& a) {
    const T& x = std::any_cast<const T&>(a);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      static constexpr std::vector<std::any> (*table[])(const T&) = {&fieldsAt<I>...};
      return table[D::ctorOf(x)](x);
    }(std::make_index_sequence<count>{});
  }

  /// Constructor I of its fields: one function per constructor.
  template <std::size_t I, class J = std::make_index_sequence<G::arity<G::Payload<T, I>>>>
  struct BuildAt;
  template <std::size_t I, std::size_t... J>
  struct BuildAt<I, std::index_sequence<J...>> {
    static std::any run(std::vector<std::any>&& f) {
      using P = G::Payload<T, I>;
      (void)f;
      if constexpr (G::IsEnum<T>) {
        return static_cast<T>(I);
      } else if constexpr (G::IsHandle<T>) {
        return T(P{fieldFrom<G::FieldType<P, J>>(f[J])...});
      } else {
        return T{fieldFrom<G::FieldType<P, J>>(f[J])...};
      }
    }
  };
  static std::any build(std::size_t c, std::vector<std::any>&& f) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      static constexpr std::any (*table[])(std::vector<std::any>&&) = {&BuildAt<I>::run...};
      return table[c](std::move(f));
    }(std::make_index_sequence<count>{});
  }
  static std::size_t ctorOfAny(const std::any& a) { return D::ctorOf(std::any_cast<const T&>(a)); }

  static const PD::AlgShape& shape() {
    static const PD::AlgShape s = describedShape(&D::dataType, &D::typeRep, &ctorOfAny, &fieldsOf, &build,
                                                 D::arities.data(), count, getters.data());
    return s;
  }
  static const PD::Data& data() {
    static const PD::Data d = PD::algebraicData(shape());
    return d;
  }
};

}  // namespace Language::Haskell::Quillet::Syntax::detail

/// The descriptor functions of a syntax type.
#define QUILLET_DATA_DESCRIPTORS(T)                                                                      \
  namespace Language::Haskell::Quillet::Syntax {                                                         \
  platform::data::DataType dataTypeOf(const T&) noexcept { return detail::Describe<T>::dataType(); }    \
  platform::data::DataType dataTypeOf(const T*) noexcept { return detail::Describe<T>::dataType(); }    \
  platform::data::Constr toConstr(const T& x) noexcept { return detail::Describe<T>::toConstr(x); }      \
  const platform::data::TyConRecord& tyConRecord(const T*) noexcept { return detail::Describe<T>::tyCon(); } \
  const std::vector<platform::data::TyConRecord>& promotedTyConRecords(const T*) {                      \
    return detail::Describe<T>::promoted();                                                              \
  }                                                                                                      \
  }

/// The instance record of a syntax type whose descriptors are defined apart.
#define QUILLET_DATA_RECORD_OF(T)                                                                \
  const platform::data::Data& platform::data::DataOf<::Language::Haskell::Quillet::Syntax::T>::get() { \
    return ::Language::Haskell::Quillet::Syntax::detail::Derive<::Language::Haskell::Quillet::Syntax::T>::data(); \
  }

/// The descriptor functions and the instance record of a syntax type.
#define QUILLET_DATA_INSTANCE(T) \
  QUILLET_DATA_DESCRIPTORS(T)    \
  QUILLET_DATA_RECORD_OF(T)
