// Data/Bifunctor/Assoc.hpp — re-bracketing a nested two-argument constructor.
//
// `Assoc<P>` (superclass: the platform's `Bifunctor<P>`) turns p (p a b) c
// into p a (p b c) (`assoc`) and back (`unassoc`). Instances: pairs, Either,
// Const (the kept value is carried over) and Tagged (the held value is carried
// over). `assoc` and `unassoc` find the instance from their argument.
//
//   namespace A = Data::Bifunctor::Assoc;
//   A::assoc(std::pair(std::pair(1, 2), 3));                    // (1, (2, 3))
//   A::assoc(Either<Either<int, int>, int>(Left(Right(2))));   // Right (Left 2)
//
// Another type gives an instance by specialising `Assoc<Tag>` next to its
// `Bifunctor<Tag>`; `IsAssoc<Tag>` checks both.
// Thread-safety: all functions are pure.
#pragma once

#include <dulvey/export.hpp>

#include <platform/Bifunctor.hpp>
#include <platform/Data.hpp>
#include <platform/Wrappers.hpp>

#include <concepts>
#include <string_view>
#include <utility>

namespace Data::Bifunctor::Assoc {

template <class P, class = void>
struct Assoc;

template <class P>
concept IsAssoc = platform::IsBifunctor<P> &&
                  requires(const platform::Ap2<P, platform::Ap2<P, platform::detail::ProbeA, platform::detail::ProbeB>,
                                               platform::detail::ProbeA>& l,
                           const platform::Ap2<P, platform::detail::ProbeA,
                                               platform::Ap2<P, platform::detail::ProbeB, platform::detail::ProbeA>>& r) {
                    {
                      Assoc<P>::assoc(l)
                    } -> std::same_as<platform::Ap2<
                        P, platform::detail::ProbeA, platform::Ap2<P, platform::detail::ProbeB, platform::detail::ProbeA>>>;
                    {
                      Assoc<P>::unassoc(r)
                    } -> std::same_as<platform::Ap2<
                        P, platform::Ap2<P, platform::detail::ProbeA, platform::detail::ProbeB>, platform::detail::ProbeA>>;
                  };

/// The class's own record: its type representation and kind text.
DULVEY_API platform::data::TypeRep assocClassRep();
DULVEY_API std::string_view assocClassKind();

/// p (p a b) c to p a (p b c).
template <class T>
  requires IsAssoc<platform::TyCon2<T>>
auto assoc(const T& x) {
  return Assoc<platform::TyCon2<T>>::assoc(x);
}
/// p a (p b c) to p (p a b) c.
template <class T>
  requires IsAssoc<platform::TyCon2<T>>
auto unassoc(const T& x) {
  return Assoc<platform::TyCon2<T>>::unassoc(x);
}

// ---- instances ---------------------------------------------------------------------------------

template <>
struct Assoc<platform::PairF2> {
  template <class A, class B, class C>
  static std::pair<A, std::pair<B, C>> assoc(const std::pair<std::pair<A, B>, C>& x) {
    return {x.first.first, {x.first.second, x.second}};
  }
  template <class A, class B, class C>
  static std::pair<std::pair<A, B>, C> unassoc(const std::pair<A, std::pair<B, C>>& x) {
    return {{x.first, x.second.first}, x.second.second};
  }
};

template <>
struct Assoc<platform::EitherF2> {
  template <class A, class B, class C>
  static platform::Either<A, platform::Either<B, C>> assoc(const platform::Either<platform::Either<A, B>, C>& x) {
    using R = platform::Either<A, platform::Either<B, C>>;
    using In = platform::Either<B, C>;
    if (x.isRight()) return R(platform::Right(In(platform::Right(x.right()))));
    const auto& l = x.left();
    return l.isLeft() ? R(platform::Left(l.left())) : R(platform::Right(In(platform::Left(l.right()))));
  }
  template <class A, class B, class C>
  static platform::Either<platform::Either<A, B>, C> unassoc(const platform::Either<A, platform::Either<B, C>>& x) {
    using R = platform::Either<platform::Either<A, B>, C>;
    using In = platform::Either<A, B>;
    if (x.isLeft()) return R(platform::Left(In(platform::Left(x.left()))));
    const auto& r = x.right();
    return r.isRight() ? R(platform::Right(r.right())) : R(platform::Left(In(platform::Right(r.left()))));
  }
};

/// Const keeps its first argument: the kept value moves between the layers unchanged.
template <>
struct Assoc<platform::ConstF2> {
  template <class A, class B, class C>
  static platform::Const<A, platform::Const<B, C>> assoc(const platform::Const<platform::Const<A, B>, C>& x) {
    return {x.getConst.getConst};
  }
  template <class A, class B, class C>
  static platform::Const<platform::Const<A, B>, C> unassoc(const platform::Const<A, platform::Const<B, C>>& x) {
    return {{x.getConst}};
  }
};

/// Tagged holds its second argument: the held value moves between the layers unchanged.
template <>
struct Assoc<platform::TaggedF2> {
  template <class A, class B, class C>
  static platform::Tagged<A, platform::Tagged<B, C>> assoc(const platform::Tagged<platform::Tagged<A, B>, C>& x) {
    return {{x.unTagged}};
  }
  template <class A, class B, class C>
  static platform::Tagged<platform::Tagged<A, B>, C> unassoc(const platform::Tagged<A, platform::Tagged<B, C>>& x) {
    return {x.unTagged.unTagged};
  }
};

}  // namespace Data::Bifunctor::Assoc
