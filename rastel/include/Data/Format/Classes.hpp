// Data/Format/Classes.hpp — the classes of two-way forms, part of Data/Format.hpp.
//
// A two-way form is a type constructor F (a tag with `ap<A>`, as in
// platform/Classes.hpp) whose values describe both printing and reading of
// an A. Three classes describe what such forms can do:
//
//   IsoVariant<F>   isoMap(ab, ba, fa)      the form of a B from that of an A
//   Productish<F>   pUnit(), andBoth(fa, fb), andRight(fu, fb), andLeft(fa, fu)
//                   (`<**>`, `**>`, `<**`: forms of pairs, keeping one side)
//   Summish<F>      pVoid(), orEither(fa, fb)   (`<++>`: the form of Either)
//
// An instance is a specialisation with static functions; the concepts
// `IsIsoVariant`, `IsProductish` and `IsSummish` check them, superclasses
// included. `ProductishDefaults<F>` gives `andRight` and `andLeft` through
// `andBoth` and `isoMap` to instances that do not define them:
//
//   template <> struct Productish<MyF> : ProductishDefaults<MyF> {
//     static Ap<MyF, Unit> pUnit();
//     template <class A, class B> static Ap<MyF, std::pair<A, B>> andBoth(const Ap<MyF, A>&, const Ap<MyF, B>&);
//   };
//
// Thread-safety: declarations only.
#pragma once

#include <platform/Classes.hpp>
#include <platform/Values.hpp>
#include <platform/Void.hpp>

#include <type_traits>
#include <utility>

namespace Data::Format {

/// The empty type: no value of it can be built (the platform's).
using Void = platform::Void;

template <class F, class = void>
struct IsoVariant;
template <class F, class = void>
struct Productish;
template <class F, class = void>
struct Summish;

namespace detail {
struct ProbeA {};
struct ProbeB {};
struct ProbeAB {
  ProbeB operator()(const ProbeA&) const { return {}; }
};
struct ProbeBA {
  ProbeA operator()(const ProbeB&) const { return {}; }
};
}  // namespace detail

template <class F>
concept IsIsoVariant = requires(const platform::Ap<F, detail::ProbeA>& x) {
  { IsoVariant<F>::isoMap(detail::ProbeAB{}, detail::ProbeBA{}, x) } -> std::same_as<platform::Ap<F, detail::ProbeB>>;
};
template <class F>
concept IsProductish =
    IsIsoVariant<F> && requires(const platform::Ap<F, detail::ProbeA>& x, const platform::Ap<F, detail::ProbeB>& y,
                                const platform::Ap<F, platform::Unit>& u) {
      { Productish<F>::pUnit() } -> std::same_as<platform::Ap<F, platform::Unit>>;
      { Productish<F>::andBoth(x, y) } -> std::same_as<platform::Ap<F, std::pair<detail::ProbeA, detail::ProbeB>>>;
      { Productish<F>::andRight(u, y) } -> std::same_as<platform::Ap<F, detail::ProbeB>>;
      { Productish<F>::andLeft(x, u) } -> std::same_as<platform::Ap<F, detail::ProbeA>>;
    };
template <class F>
concept IsSummish =
    IsIsoVariant<F> && requires(const platform::Ap<F, detail::ProbeA>& x, const platform::Ap<F, detail::ProbeB>& y) {
      { Summish<F>::pVoid() } -> std::same_as<platform::Ap<F, Void>>;
      {
        Summish<F>::orEither(x, y)
      } -> std::same_as<platform::Ap<F, platform::Either<detail::ProbeA, detail::ProbeB>>>;
    };

/// `**>` and `<**` through `andBoth` and `isoMap`; the unit side is matched.
template <class F>
struct ProductishDefaults {
  template <class B>
  static platform::Ap<F, B> andRight(const platform::Ap<F, platform::Unit>& fu, const platform::Ap<F, B>& fb) {
    return IsoVariant<F>::isoMap([](const std::pair<platform::Unit, B>& p) { return p.second; },
                                 [](const B& b) { return std::pair<platform::Unit, B>(platform::unit, b); },
                                 Productish<F>::andBoth(fu, fb));
  }
  template <class A>
  static platform::Ap<F, A> andLeft(const platform::Ap<F, A>& fa, const platform::Ap<F, platform::Unit>& fu) {
    return IsoVariant<F>::isoMap([](const std::pair<A, platform::Unit>& p) { return p.first; },
                                 [](const A& a) { return std::pair<A, platform::Unit>(a, platform::unit); },
                                 Productish<F>::andBoth(fa, fu));
  }
};

}  // namespace Data::Format
