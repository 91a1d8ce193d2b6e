// Data/Strict/detail/Common.hpp — pieces the strict types share: the
// metadata blocks of their generic views, the two-parameter type record and
// reflective cast, and the callables of their payloads' own operations.
//
// Internal to golbar's headers. Thread-safety: constants and pure functions.
#pragma once

#include <Data/Strict/Package.hpp>
#include <golbar/export.hpp>

#include <platform/Data.hpp>
#include <platform/Foldable.hpp>
#include <platform/GenericRep.hpp>
#include <platform/Node.hpp>

#include <any>
#include <cstddef>
#include <optional>
#include <utility>

namespace Data::Strict::detail {

/// The shared cell of a strict value: one allocation from the platform's
/// node cells, released through the platform's work list, so that values
/// holding values of their own kind (a strict list of pairs, a chain of
/// these-values) are freed in constant stack at any depth. A null handle
/// holds nothing; copies share the cell.
template <class T>
class Shared {
  using Cell = platform::ValueNode<T>;

 public:
  Shared() noexcept = default;
  template <class... Args>
  static Shared make(Args&&... args) {
    Shared s;
    s.r_ = platform::makeRef<const Cell>(std::forward<Args>(args)...);
    return s;
  }
  const T* get() const noexcept { return r_ ? &r_->value : nullptr; }
  const T& operator*() const noexcept { return r_->value; }
  const T* operator->() const noexcept { return &r_->value; }
  friend bool operator==(const Shared& a, const Shared& b) noexcept { return a.r_ == b.r_; }
  friend bool operator==(const Shared& a, std::nullptr_t) noexcept { return !a.r_; }

 private:
  platform::Ref<const Cell> r_;
};

/// The metadata of a field of a strict constructor: no selector, declared
/// strict, not unpacked.
struct StrictField {
  static constexpr platform::generic::SelectorInfo info{std::nullopt,
                                                        platform::generic::SourceUnpackedness::NoSourceUnpackedness,
                                                        platform::generic::SourceStrictness::SourceStrict,
                                                        platform::generic::DecidedStrictness::DecidedStrict};
};
/// The generic view of a strict constructor's field holding an X.
template <class X>
using Field = platform::generic::M1<platform::generic::FieldLevel, StrictField, platform::generic::K1<X>>;
/// The metadata of a data type of golbar (not a newtype).
GOLBAR_API platform::generic::DatatypeInfo datatypeInfo(const char* name, const char* module);
template <const char* Name, const char* Module>
struct TypeMeta {
  static platform::generic::DatatypeInfo info() { return datatypeInfo(Name, Module); }
};
/// The metadata of a constructor that is no record.
template <const char* Name, platform::generic::Fixity F, std::size_t Fields>
struct ConMeta {
  static constexpr platform::generic::ConstructorInfo info{Name, F, false, Fields};
};

/// The type record of a two-parameter type constructor (`TyCon()`) applied
/// to A and B, built once.
template <platform::data::TypeRep (*TyCon)(), class A, class B>
platform::data::TypeRep typeRep2() {
  static const platform::data::TypeRep r =
      platform::data::mkTrApp(platform::data::mkTrApp(TyCon(), platform::data::typeRepOf<A>()), platform::data::typeRepOf<B>());
  return r;
}
/// `dataCast2` of a two-parameter type constructor: f's answer when the
/// requested constructor is this one (`TyCon()`), nothing otherwise.
template <platform::data::TypeRep (*TyCon)()>
std::optional<std::any> dataCast2(const platform::data::Data& self, const platform::data::TypeRep& t,
                                  const platform::data::Cast1& f) {
  if (!platform::data::sameTypeRep(t, TyCon())) return std::nullopt;
  return f(self);
}
/// A record of the engine with that cast in its `dataCast2` slot.
template <platform::data::TypeRep (*TyCon)()>
platform::data::Data withCast2(platform::data::Data d) {
  d.dataCast2 = &dataCast2<TyCon>;
  return d;
}

/// Foldable of a structure with no element or one: the instance gives
/// `element(x)`, a pointer to the element or null, and the mixin every
/// method from it. The one-element folds give the element without calling
/// the function or comparing; on no element they fail with the platform's
/// empty-structure texts (no call stack). `sum` is zero + x and `product`
/// one * x, so a negative zero element sums to positive zero.
template <class F>
struct ZeroOrOneFoldable : platform::FoldableDefaults<F> {
  using Self = platform::Foldable<F>;
  template <class T>
  using A = platform::ArgOf<T>;
  template <class Fn, class T>
  static auto foldMap(Fn&& f, const T& x) {
    using M = std::decay_t<std::invoke_result_t<Fn&, const A<T>&>>;
    const auto* e = Self::element(x);
    return e ? platform::Monoid<M>::mappend(f(*e), platform::Monoid<M>::mempty()) : platform::Monoid<M>::mempty();
  }
  template <class Fn, class B, class T>
  static B foldr(Fn&& f, B z, const T& x) {
    const auto* e = Self::element(x);
    return e ? B(f(*e, std::move(z))) : z;
  }
  template <class Fn, class B, class T>
  static B foldl(Fn&& f, B z, const T& x) {
    const auto* e = Self::element(x);
    return e ? B(f(std::move(z), *e)) : z;
  }
  template <class Fn, class T>
  static A<T> foldr1(Fn&&, const T& x) {
    return need(x, platform::kFoldr1Empty);
  }
  template <class Fn, class T>
  static A<T> foldl1(Fn&&, const T& x) {
    return need(x, platform::kFoldl1Empty);
  }
  template <class T>
  static A<T> maximum(const T& x) {
    return need(x, platform::kMaximumEmpty);
  }
  template <class T>
  static A<T> minimum(const T& x) {
    return need(x, platform::kMinimumEmpty);
  }
  template <class T>
  static std::vector<A<T>> toList(const T& x) {
    const auto* e = Self::element(x);
    return e ? std::vector<A<T>>{*e} : std::vector<A<T>>{};
  }
  template <class T>
  static bool null(const T& x) {
    return Self::element(x) == nullptr;
  }
  template <class T>
  static std::int64_t length(const T& x) {
    return Self::element(x) ? 1 : 0;
  }
  template <class V, class T>
  static bool elem(const V& v, const T& x) {
    const auto* e = Self::element(x);
    return e && bool(v == *e);
  }
  template <class T>
  static A<T> sum(const T& x) {
    const auto* e = Self::element(x);
    return e ? A<T>(A<T>(0) + *e) : A<T>(0);
  }
  template <class T>
  static A<T> product(const T& x) {
    const auto* e = Self::element(x);
    return e ? A<T>(A<T>(1) * *e) : A<T>(1);
  }

 private:
  template <class T>
  static const A<T>& need(const T& x, const char* empty) {
    const auto* e = Self::element(x);
    if (!e) platform::detail::raiseEmpty(empty);
    return *e;
  }
};

}  // namespace Data::Strict::detail
