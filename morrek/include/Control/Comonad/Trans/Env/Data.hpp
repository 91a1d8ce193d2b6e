// Control/Comonad/Trans/Env/Data.hpp — the reflective record of `EnvT` and
// the type constructors' records of the module.
//
// `platform::data::dataOf<EnvT<E, W, A>>()` (given the records of E, W<A>
// and A) describes one algebraic constructor "EnvT" (index 1, no field
// labels, prefix) of the data type "Control.Comonad.Trans.Env.EnvT"; its
// fields are the environment (E's record) and the underlying value (W<A>'s
// record). Its type representation is "EnvT" applied to those of E, W and
// A; `dataCast1` answers for the representation of "EnvT e w". `gunfold`
// with an algebraic constructor of another index raises platform::Error
// "gunfold" with its call site; `gmapQi` past 1 raises the platform's shared
// index error. The parameter-free parts (descriptors, records, `gunfold`)
// are compiled in morrek.
//
//   using X = Control::Comonad::Trans::Env::EnvT<std::int64_t, platform::ListF, std::int64_t>;
//   auto& d = platform::data::dataOf<X>();
//   platform::data::showTypeRep(d.typeRep(d));       // "EnvT Int List Int"
//   platform::data::constrName(platform::data::toConstr(X{1, {2}}));  // U"EnvT"
//
// Thread-safety: the descriptors and records are constants made once.
#pragma once

#include <Control/Comonad/Trans/Env.hpp>

#include <platform/Data.hpp>

#include <any>
#include <vector>

namespace Control::Comonad::Trans::Env {

/// The type constructor "EnvT" and the promoted constructor "'EnvT" of
/// module "Control.Comonad.Trans.Env" in morrek's package.
MORREK_API const platform::data::TyConRecord& envTTyCon();
MORREK_API const platform::data::TyConRecord& envTPromotedTyCon();
/// The data type descriptor "Control.Comonad.Trans.Env.EnvT" and its one constructor.
MORREK_API platform::data::DataType envTDataType();
MORREK_API platform::data::Constr envTConstr();

namespace detail {
/// The record's `gunfold` slot: constructor index 1 only.
MORREK_API std::any envTGunfold(const platform::data::Data& self, const platform::data::UnfoldK& k,
                                const platform::data::FoldZ& z, const platform::data::Constr& c);
/// "EnvT" applied to e and to w, where wa is the representation of w a.
MORREK_API platform::data::TypeRep envTOver(const platform::data::TypeRep& e, const platform::data::TypeRep& wa);

template <class E, class W, class A>
struct EnvTShape {
  using T = EnvT<E, W, A>;
  using WA = platform::Ap<W, A>;
  static std::size_t ctorOf(const std::any&) { return 0; }
  static std::vector<std::any> fieldsOf(const std::any& x) {
    const T& v = std::any_cast<const T&>(x);
    return {std::any(v.environment), std::any(v.underlying)};
  }
  static std::any build(std::size_t, std::vector<std::any>&& f) {
    return T{std::any_cast<const E&>(f[0]), std::any_cast<const WA&>(f[1])};
  }
  static platform::data::TypeRep unapplied() {
    static const platform::data::TypeRep r =
        envTOver(platform::data::typeRepOf<E>(), platform::data::typeRepOf<WA>());
    return r;
  }
  static platform::data::TypeRep typeRep() {
    static const platform::data::TypeRep r = platform::data::mkTrApp(unapplied(), platform::data::typeRepOf<A>());
    return r;
  }
  static const platform::data::AlgShape& shape() {
    using Ref = platform::data::AlgShape::DataRef;
    static const platform::data::AlgShape s{&envTDataType,
                                            &typeRep,
                                            {{Ref{&platform::data::dataOf<E>(), nullptr},
                                              Ref{&platform::data::dataOf<WA>(), nullptr}}},
                                            &ctorOf,
                                            &fieldsOf,
                                            &build,
                                            &platform::data::dataOf<A>(),
                                            &unapplied};
    return s;
  }
};
}  // namespace detail

}  // namespace Control::Comonad::Trans::Env

template <class E, class W, class A>
  requires platform::data::HasData<E> && platform::data::HasData<platform::Ap<W, A>> && platform::data::HasData<A>
struct platform::data::DataOf<Control::Comonad::Trans::Env::EnvT<E, W, A>> {
  static const platform::data::Data& get() {
    static const platform::data::Data d = [] {
      platform::data::Data r =
          platform::data::algebraicData(Control::Comonad::Trans::Env::detail::EnvTShape<E, W, A>::shape());
      r.gunfold = &Control::Comonad::Trans::Env::detail::envTGunfold;
      return r;
    }();
    return d;
  }
};
