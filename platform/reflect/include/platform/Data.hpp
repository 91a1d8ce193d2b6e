// platform/Data.hpp — the reflective class: shared type and constructor
// descriptors, run-time type representations, and the fifteen-slot instance
// record through which generic code folds, unfolds, maps and queries the
// immediate fields of a value without knowing its type.
//
// Every described type has one instance record (`Data`), a constant found
// with `dataOf<T>()`. Fields travel as `std::any` values together with the
// record of their own type, so one generic function serves every field:
//
//   using namespace platform::data;
//   std::pair<std::int64_t, std::u32string> p{1, U"x"};
//   const Data& d = dataOf<decltype(p)>();
//   constrName(toConstr(p));                                  // U"(,)"
//   // the type names of the fields, in order:
//   auto names = gmapQ(d, [](const Data& f, const std::any&) {
//     return std::any(dataTypeName(f.dataTypeOf(f, {})));
//   }, std::any(p));
//   // gunfold with a recording context: z gets the constructor function,
//   // k one step per field, innermost first
//   std::any r = d.gunfold(d, k, z, indexConstr(d.dataTypeOf(d, {}), 1));
//
// Descriptors (`DataType`, `Constr`) are handles to immutable nodes. The
// descriptors of an algebraic type are made once (`mkDataType`) and live as
// long as the process: every constructor descriptor points back to the very
// type descriptor that lists it. `mkConstr` also makes constructors per value
// for types without an algebraic form (for example a type named by its text).
//
// An instance record is plain data: function pointers over `std::any`
// values plus a pointer to the instance's own description. The one engine
// (`algebraicData`) fills every slot from an `AlgShape`: constructor numbers,
// fields as `std::any`, a builder, and the records of the fields' types.
// Instances of the platform types (machine integers and words, bytes,
// characters, `Integer`, `Rational`, byte foreign pointers, unit, lists,
// strings, `NonEmpty`, optional values, pairs and triples) are given here;
// compound records are built once per element record and shared.
//
// The monadic maps take a monad as a record of erased operations
// (`MonadDict`, `MonadPlusDict`); <platform/DataMonad.hpp> makes those from
// the monads of the class framework and gives typed `gmapM`, `gmapMp` and
// `gmapMo`.
//
// Values are evaluated strictly: a field is a finished value when it is
// handed over, and results are built at once.
//
// Thread-safety: descriptors, representations and records are immutable;
// the shared ones are built on first use, once, whichever threads ask.
#pragma once

#include <platform/Error.hpp>
#include <platform/Foreign.hpp>
#include <platform/Integer.hpp>
#include <platform/Values.hpp>
#include <platform/detail/ErasedFn.hpp>
#include <platform_reflect/export.hpp>

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace platform::data {

// ---- type representations -----------------------------------------------------

/// A type constructor: package, module and bare name, with a stable
/// fingerprint of the three (`tyConFingerprint`). Library records are
/// constants with static storage.
struct TyConRecord {
  std::string_view package;
  std::string_view module;
  std::string_view name;
  /// Number of type arguments the constructor takes (0 for a plain type).
  std::size_t arity = 0;
};

/// A 64-bit fingerprint of package, module and name, the same in every run.
PLATFORM_REFLECT_API std::uint64_t tyConFingerprint(const TyConRecord& tc) noexcept;

/// A run-time type representation: a type constructor applied to arguments.
/// A cheap shared handle; equality is structural (by fingerprint).
class PLATFORM_REFLECT_API TypeRep {
 public:
  struct Node;
  TypeRep() = default;  // no type: compares equal only to itself
  const TyConRecord* tyCon() const noexcept;
  const std::vector<TypeRep>& args() const noexcept;
  std::uint64_t fingerprint() const noexcept;
  friend PLATFORM_REFLECT_API bool operator==(const TypeRep& a, const TypeRep& b) noexcept;
  explicit TypeRep(std::shared_ptr<const Node> n) : n_(std::move(n)) {}

 private:
  std::shared_ptr<const Node> n_;
};

/// The representation of `tc` applied to the kind arguments `kinds`.
PLATFORM_REFLECT_API TypeRep mkTrCon(const TyConRecord& tc, std::vector<TypeRep> kinds = {});
/// `f` applied to one more type argument.
PLATFORM_REFLECT_API TypeRep mkTrApp(const TypeRep& f, const TypeRep& x);
/// The proof of equality, where the two representations are equal.
struct Refl {};
PLATFORM_REFLECT_API std::optional<Refl> sameTypeRep(const TypeRep& a, const TypeRep& b) noexcept;
/// "Maybe Int"-style text: the constructor name and the arguments.
PLATFORM_REFLECT_API std::string showTypeRep(const TypeRep& t);

// ---- descriptors ----------------------------------------------------------------

/// How a constructor is written.
enum class Fixity : std::uint8_t { Prefix, Infix };
/// The representation of a type descriptor.
enum class DataRep : std::uint8_t { AlgRep, IntRep, FloatRep, CharRep, NoRep };
/// The representation of a constructor descriptor.
enum class ConstrRepKind : std::uint8_t { AlgConstr, IntConstr, FloatConstr, CharConstr };

struct ConstrRep {
  ConstrRepKind kind = ConstrRepKind::AlgConstr;
  std::int64_t index = 0;           // AlgConstr: from 1 in declaration order
  platform::Integer integer;        // IntConstr
  platform::Rational fractional;    // FloatConstr
  char32_t character = 0;           // CharConstr
};

class Constr;

/// A type descriptor: a name text and a representation; an algebraic one
/// lists its constructors in declaration order.
class PLATFORM_REFLECT_API DataType {
 public:
  struct Node;
  DataType() = default;
  const std::u32string& name() const;
  DataRep rep() const;
  /// The constructors (algebraic types only; empty otherwise).
  const std::vector<Constr>& constrs() const;
  const Node* node() const noexcept { return n_.get(); }
  /// Same descriptor object.
  friend bool operator==(const DataType& a, const DataType& b) noexcept { return a.n_ == b.n_; }
  explicit DataType(std::shared_ptr<const Node> n) : n_(std::move(n)) {}

 private:
  std::shared_ptr<const Node> n_;
};

/// A constructor descriptor: representation, name text, field labels,
/// fixity and the type descriptor it belongs to.
class PLATFORM_REFLECT_API Constr {
 public:
  struct Node;
  Constr() = default;
  const ConstrRep& rep() const;
  const std::u32string& name() const;
  const std::vector<std::u32string>& fields() const;
  /// Throws where the constructor was made with a failing fixity.
  Fixity fixity() const;
  const DataType& dataType() const;
  const Node* node() const noexcept { return n_.get(); }
  /// Same representation in the same type.
  friend PLATFORM_REFLECT_API bool operator==(const Constr& a, const Constr& b);
  explicit Constr(std::shared_ptr<const Node> n) : n_(std::move(n)) {}

 private:
  std::shared_ptr<const Node> n_;
};

/// One constructor of `mkDataType`: name and field labels as literals.
struct ConstrSpec {
  std::string_view name;
  std::vector<std::string_view> labels = {};
  Fixity fixity = Fixity::Prefix;
};

/// An algebraic type descriptor with its constructors, indexes from 1. It is
/// a constant: it is never freed.
PLATFORM_REFLECT_API DataType mkDataType(std::string_view name, const std::vector<ConstrSpec>& constrs);
/// A type descriptor of another representation (no constructor list).
PLATFORM_REFLECT_API DataType mkPrimType(std::string_view name, DataRep rep);
/// A type descriptor without representation.
PLATFORM_REFLECT_API DataType mkNoRepType(std::string_view name);
/// A constructor of `dt` made per value: for a type without an algebraic
/// representation, named by the value. Index 1 if `dt` is algebraic.
PLATFORM_REFLECT_API Constr mkConstr(const DataType& dt, std::u32string name, std::vector<std::u32string> labels,
                                     Fixity fixity);
/// An algebraic constructor of `dt` with this index, whatever the index.
PLATFORM_REFLECT_API Constr mkConstrTag(const DataType& dt, std::u32string name, std::int64_t index,
                                        std::vector<std::u32string> labels, Fixity fixity);
/// The same with a fixity that raises `failure` when examined.
PLATFORM_REFLECT_API Constr mkConstrFailingFixity(const DataType& dt, std::u32string name,
                                                  std::vector<std::u32string> labels, platform::Error failure);
PLATFORM_REFLECT_API Constr mkIntegralConstr(const DataType& dt, platform::Integer n);
PLATFORM_REFLECT_API Constr mkRealConstr(const DataType& dt, platform::Rational r);
PLATFORM_REFLECT_API Constr mkCharConstr(const DataType& dt, char32_t c);

inline const std::u32string& dataTypeName(const DataType& dt) { return dt.name(); }
inline DataRep dataTypeRep(const DataType& dt) { return dt.rep(); }
inline const std::vector<Constr>& dataTypeConstrs(const DataType& dt) { return dt.constrs(); }
inline bool isAlgType(const DataType& dt) { return dt.rep() == DataRep::AlgRep; }
/// Constructor `i` (from 1); throws for a non-algebraic type or a bad index.
PLATFORM_REFLECT_API Constr indexConstr(const DataType& dt, std::int64_t i);
inline const std::u32string& constrName(const Constr& c) { return c.name(); }
inline const std::u32string& showConstr(const Constr& c) { return c.name(); }
inline const std::vector<std::u32string>& constrFields(const Constr& c) { return c.fields(); }
inline Fixity constrFixity(const Constr& c) { return c.fixity(); }
inline const DataType& constrType(const Constr& c) { return c.dataType(); }
inline const ConstrRep& constrRep(const Constr& c) { return c.rep(); }
/// The index of an algebraic constructor; throws `platform::Error`
/// "Data.Data.constrIndex is not supported for <type>, as it is not an
/// algebraic data type." for the other representations.
PLATFORM_REFLECT_API std::int64_t constrIndex(const Constr& c);

// ---- the instance record ------------------------------------------------------------

struct Data;
struct AlgShape;

/// A constructor function applied to some of its fields. `gfoldl` and
/// `gunfold` hand one with no fields to z; k applies it to one more field.
/// A constructor without fields is complete at once: `value()` is the value.
class PLATFORM_REFLECT_API Partial {
 public:
  Partial(const AlgShape* shape, std::size_t ctor) : shape_(shape), ctor_(ctor) {}
  /// A finished value without fields (a literal) with its constructor.
  Partial(std::any value, Constr c) : shape_(nullptr), ctor_(0), value_(std::move(value)), constr_(std::move(c)) {}
  /// The descriptor of the constructor being built.
  Constr constr() const;
  std::size_t arity() const;
  std::size_t applied() const noexcept { return args_.size(); }
  /// This function applied to the next field.
  Partial apply(std::any field) const;
  /// The built value, once every field is given.
  std::any value() const;

 private:
  const AlgShape* shape_;
  std::size_t ctor_;
  std::vector<std::any> args_;
  std::any value_;
  Constr constr_;
};

/// The functions the records take and give. Each is an owning erased
/// function (platform/detail/ErasedFn.hpp): a lambda capturing nothing,
/// references or a pointer or two is kept in place and called through one
/// function of its own; any other is shared in a counted cell. The walks
/// themselves are compiled once, in the library.
using FoldK = platform::detail::ErasedFn<std::any(const Data& field, const std::any& partial, const std::any& value)>;
using UnfoldK = platform::detail::ErasedFn<std::any(const Data& field, const std::any& partial)>;
using FoldZ = platform::detail::ErasedFn<std::any(const Partial& ctor)>;
using GenericT = platform::detail::ErasedFn<std::any(const Data& field, const std::any& value)>;
using GenericQ = GenericT;
using GenericM = GenericT;
using Combine = platform::detail::ErasedFn<std::any(const std::any& a, const std::any& b)>;
using Cast1 = platform::detail::ErasedFn<std::any(const Data& param)>;

/// A monad as erased operations over `std::any` actions.
struct MonadDict {
  /// What `bind` runs on the result of its action.
  using Continuation = platform::detail::ErasedFn<std::any(const std::any&)>;
  platform::detail::ErasedFn<std::any(const std::any& m, const Continuation& k)> bind;
  platform::detail::ErasedFn<std::any(const std::any& a)> ret;
};
/// A monad with failure and choice.
struct MonadPlusDict {
  MonadDict monad;
  platform::detail::ErasedFn<std::any()> mzero;
  Combine mplus;
};

/// The fifteen slots, in order, and the description they read. Each slot
/// takes the record itself first.
struct Data {
  TypeRep (*typeRep)(const Data& self);
  std::any (*gfoldl)(const Data& self, const FoldK& k, const FoldZ& z, const std::any& x);
  std::any (*gunfold)(const Data& self, const UnfoldK& k, const FoldZ& z, const Constr& c);
  Constr (*toConstr)(const Data& self, const std::any& x);
  DataType (*dataTypeOf)(const Data& self, const std::any& x);
  std::optional<std::any> (*dataCast1)(const Data& self, const TypeRep& t, const Cast1& f);
  std::optional<std::any> (*dataCast2)(const Data& self, const TypeRep& t, const Cast1& f);
  std::any (*gmapT)(const Data& self, const GenericT& f, const std::any& x);
  std::any (*gmapQl)(const Data& self, const Combine& o, const std::any& r, const GenericQ& f, const std::any& x);
  std::any (*gmapQr)(const Data& self, const Combine& o, const std::any& r, const GenericQ& f, const std::any& x);
  std::vector<std::any> (*gmapQ)(const Data& self, const GenericQ& f, const std::any& x);
  std::any (*gmapQi)(const Data& self, std::int64_t i, const GenericQ& f, const std::any& x);
  std::any (*gmapM)(const Data& self, const MonadDict& m, const GenericM& f, const std::any& x);
  std::any (*gmapMp)(const Data& self, const MonadPlusDict& m, const GenericM& f, const std::any& x);
  std::any (*gmapMo)(const Data& self, const MonadPlusDict& m, const GenericM& f, const std::any& x);
  /// The instance's own description (the engine's `AlgShape`, or a
  /// primitive instance's descriptor).
  const void* env = nullptr;
};

/// What the engine needs of an algebraic type. Field records are reached
/// through functions, so that types may refer to each other in cycles.
struct AlgShape {
  /// A field's record: given at once, or reached through a function.
  struct DataRef {
    const Data* direct = nullptr;
    const Data& (*get)() = nullptr;
    const Data& operator()() const { return direct ? *direct : get(); }
  };
  DataType (*dataType)();
  TypeRep (*typeRep)();
  /// Per constructor (from 0), the records of its fields in order.
  std::vector<std::vector<DataRef>> fields;
  /// The constructor number (from 0) of a value.
  std::size_t (*ctorOf)(const std::any& x);
  /// The fields of a value, in order.
  std::vector<std::any> (*fieldsOf)(const std::any& x);
  /// A value of constructor `ctor` from its fields.
  std::any (*build)(std::size_t ctor, std::vector<std::any>&& fields);
  /// For a type with one parameter: the instance made from a parameter
  /// record, the parameter's record, and the unapplied constructor's
  /// representation; `dataCast1` casts when asked for that constructor.
  const Data* param = nullptr;
  TypeRep (*unapplied)() = nullptr;
};

/// The record of an algebraic type, every slot from `shape` (which must
/// outlive it). Types without any field share one operation between the
/// `gmapMp` and `gmapMo` slots.
PLATFORM_REFLECT_API Data algebraicData(const AlgShape& shape);

/// The shared `gmapQi` index error: `platform::Error` "Maybe.fromJust:
/// Nothing" with the call-site record of `fromJust` in "base".
PLATFORM_REFLECT_API const platform::Error& gmapQiIndexError() noexcept;
[[noreturn]] PLATFORM_REFLECT_API void raiseGmapQiIndexError();

// ---- records of the platform types ---------------------------------------------------

/// Specialised per described type: `static const Data& get();`.
template <class T, class = void>
struct DataOf;

template <class T>
concept HasData = requires {
  { DataOf<T>::get() } -> std::same_as<const Data&>;
};
template <HasData T>
const Data& dataOf() {
  return DataOf<T>::get();
}

#define PLATFORM_DATA_PRIM(T)                 \
  template <>                                 \
  struct DataOf<T> {                          \
    PLATFORM_REFLECT_API static const Data& get(); \
  };
PLATFORM_DATA_PRIM(std::int64_t)
PLATFORM_DATA_PRIM(std::uint64_t)
PLATFORM_DATA_PRIM(std::uint8_t)
PLATFORM_DATA_PRIM(char32_t)
PLATFORM_DATA_PRIM(bool)
PLATFORM_DATA_PRIM(platform::Integer)
PLATFORM_DATA_PRIM(platform::Rational)
PLATFORM_DATA_PRIM(platform::Unit)
PLATFORM_DATA_PRIM(std::u32string)
PLATFORM_DATA_PRIM(platform::ForeignPtr<const std::uint8_t>)
#undef PLATFORM_DATA_PRIM

namespace detail {
/// How a compound's values are taken apart and built, per element type.
struct CompoundOps {
  std::size_t (*ctorOf)(const std::any& x);
  std::vector<std::any> (*fieldsOf)(const std::any& x);
  std::any (*build)(std::size_t ctor, std::vector<std::any>&& fields);
};
/// SharedList: a list held as a SharedVector, the same type as List's.
enum class Compound : std::uint8_t { List, Maybe, NonEmpty, Pair, Triple, SharedList };
/// The compound record over these element records: built once per
/// (kind, elements) in the process and shared.
PLATFORM_REFLECT_API const Data& compoundData(Compound kind, std::vector<const Data*> elems,
                                              const CompoundOps& ops);

/// A list held as L: a std::vector, or a SharedVector (whose rest shares its array).
template <class E, class L = std::vector<E>>
struct ListOps {
  static std::size_t ctorOf(const std::any& x) { return std::any_cast<const L&>(x).empty() ? 0 : 1; }
  static std::vector<std::any> fieldsOf(const std::any& x) {
    const auto& v = std::any_cast<const L&>(x);
    if (v.empty()) return {};
    if constexpr (std::is_same_v<L, std::vector<E>>)
      return {std::any(v.front()), std::any(std::vector<E>(v.begin() + 1, v.end()))};
    else
      return {std::any(v.front()), std::any(v.slice(1))};
  }
  static std::any build(std::size_t ctor, std::vector<std::any>&& f) {
    if (ctor == 0) return L{};
    std::vector<E> v;
    const auto& tail = std::any_cast<const L&>(f[1]);
    v.reserve(tail.size() + 1);
    v.push_back(std::any_cast<const E&>(f[0]));
    v.insert(v.end(), tail.begin(), tail.end());
    return L(std::move(v));
  }
  static constexpr CompoundOps ops{&ctorOf, &fieldsOf, &build};
};
template <class E>
struct MaybeOps {
  static std::size_t ctorOf(const std::any& x) { return std::any_cast<const std::optional<E>&>(x) ? 1 : 0; }
  static std::vector<std::any> fieldsOf(const std::any& x) {
    const auto& v = std::any_cast<const std::optional<E>&>(x);
    if (!v) return {};
    return {std::any(*v)};
  }
  static std::any build(std::size_t ctor, std::vector<std::any>&& f) {
    if (ctor == 0) return std::optional<E>{};
    return std::optional<E>(std::any_cast<const E&>(f[0]));
  }
  static constexpr CompoundOps ops{&ctorOf, &fieldsOf, &build};
};
template <class E>
struct NonEmptyOps {
  static std::size_t ctorOf(const std::any&) { return 0; }
  static std::vector<std::any> fieldsOf(const std::any& x) {
    const auto& v = std::any_cast<const platform::NonEmpty<E>&>(x);
    return {std::any(v.head), std::any(v.tail.toVector())};
  }
  static std::any build(std::size_t, std::vector<std::any>&& f) {
    return platform::NonEmpty<E>{std::any_cast<const E&>(f[0]), std::any_cast<const std::vector<E>&>(f[1])};
  }
  static constexpr CompoundOps ops{&ctorOf, &fieldsOf, &build};
};
template <class A, class B>
struct PairOps {
  static std::size_t ctorOf(const std::any&) { return 0; }
  static std::vector<std::any> fieldsOf(const std::any& x) {
    const auto& v = std::any_cast<const std::pair<A, B>&>(x);
    return {std::any(v.first), std::any(v.second)};
  }
  static std::any build(std::size_t, std::vector<std::any>&& f) {
    return std::pair<A, B>(std::any_cast<const A&>(f[0]), std::any_cast<const B&>(f[1]));
  }
  static constexpr CompoundOps ops{&ctorOf, &fieldsOf, &build};
};
template <class A, class B, class C>
struct TripleOps {
  static std::size_t ctorOf(const std::any&) { return 0; }
  static std::vector<std::any> fieldsOf(const std::any& x) {
    const auto& v = std::any_cast<const std::tuple<A, B, C>&>(x);
    return {std::any(std::get<0>(v)), std::any(std::get<1>(v)), std::any(std::get<2>(v))};
  }
  static std::any build(std::size_t, std::vector<std::any>&& f) {
    return std::tuple<A, B, C>(std::any_cast<const A&>(f[0]), std::any_cast<const B&>(f[1]),
                               std::any_cast<const C&>(f[2]));
  }
  static constexpr CompoundOps ops{&ctorOf, &fieldsOf, &build};
};
}  // namespace detail

template <HasData E>
struct DataOf<std::vector<E>> {
  static const Data& get() {
    // one record per process; this static only saves the look-up
    static const Data& d = detail::compoundData(detail::Compound::List, {&dataOf<E>()}, detail::ListOps<E>::ops);
    return d;
  }
};
/// NonEmpty's tail: the list it is (the same type representation).
template <HasData E>
struct DataOf<platform::SharedVector<E>> {
  static const Data& get() {
    // one record per process; this static only saves the look-up
    static const Data& d = detail::compoundData(detail::Compound::SharedList, {&dataOf<E>()},
                                                detail::ListOps<E, platform::SharedVector<E>>::ops);
    return d;
  }
};
template <HasData E>
struct DataOf<std::optional<E>> {
  static const Data& get() {
    // one record per process; this static only saves the look-up
    static const Data& d = detail::compoundData(detail::Compound::Maybe, {&dataOf<E>()}, detail::MaybeOps<E>::ops);
    return d;
  }
};
template <HasData E>
struct DataOf<platform::NonEmpty<E>> {
  static const Data& get() {
    // one record per process; this static only saves the look-up
    static const Data& d = detail::compoundData(detail::Compound::NonEmpty, {&dataOf<E>(), &dataOf<std::vector<E>>()},
                                detail::NonEmptyOps<E>::ops);
    return d;
  }
};
template <HasData A, HasData B>
struct DataOf<std::pair<A, B>> {
  static const Data& get() {
    // one record per process; this static only saves the look-up
    static const Data& d = detail::compoundData(detail::Compound::Pair, {&dataOf<A>(), &dataOf<B>()}, detail::PairOps<A, B>::ops);
    return d;
  }
};
template <HasData A, HasData B, HasData C>
struct DataOf<std::tuple<A, B, C>> {
  static const Data& get() {
    // one record per process; this static only saves the look-up
    static const Data& d = detail::compoundData(detail::Compound::Triple, {&dataOf<A>(), &dataOf<B>(), &dataOf<C>()},
                                detail::TripleOps<A, B, C>::ops);
    return d;
  }
};

// ---- typed conveniences ------------------------------------------------------------------

template <HasData T>
Constr toConstr(const T& x) {
  const Data& d = dataOf<T>();
  return d.toConstr(d, std::any(x));
}
template <HasData T>
DataType dataTypeOf(const T&) {
  const Data& d = dataOf<T>();
  return d.dataTypeOf(d, std::any());
}
template <HasData T>
TypeRep typeRepOf() {
  const Data& d = dataOf<T>();
  return d.typeRep(d);
}
/// `f`'s answers on the fields of `x`, in order.
inline std::vector<std::any> gmapQ(const Data& d, const GenericQ& f, const std::any& x) {
  return d.gmapQ(d, f, x);
}
/// `x` with every field replaced by `f`'s answer.
template <HasData T>
T gmapT(const GenericT& f, const T& x) {
  const Data& d = dataOf<T>();
  return std::any_cast<T>(d.gmapT(d, f, std::any(x)));
}

}  // namespace platform::data
