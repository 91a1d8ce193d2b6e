// platform/detail/Wrapper.hpp — the instances every one-field wrapper of a
// functor's value shares (IdentityT, Backwards, Reverse, the monoid wrapper
// Alt, WrappedMonad, Constant's consumer side ...): the wrapped type's own
// operation on the payload, wrapped again. A wrapper tag opts in by
// specialising `WrapperOf`:
//
//   template <class F> struct detail::WrapperOf<BackwardsF<F>> {
//     using inner = F;
//     template <class A> static Backwards<F, A> wrap(Ap<F, A> x) { return {std::move(x)}; }
//     template <class A> static const Ap<F, A>& unwrap(const Backwards<F, A>& x) { return x.forwards; }
//     static constexpr unsigned shared = kWrapFunctor | kWrapFolds | kWrapAlternative | kWrapContravariant;
//   };
//
// `shared` says which of the families the wrapper takes from its payload:
// Functor; Foldable, Traversable and Foldable1; Alternative (and
// MonadPlus); Contravariant, Divisible and Decidable; the lifted equality,
// order and deep evaluation (Eq1, Ord1, NFData1) and, for a wrapper with a
// `name`, Show1 (the constructor name applied to the payload's text). A
// wrapper whose family differs (Reverse's folds) leaves that bit out and
// gives its own.
#pragma once

#include <platform/Contravariant.hpp>
#include <platform/Foldable1.hpp>
#include <platform/Lifted.hpp>

namespace platform {
namespace detail {

template <class W>
struct WrapperOf;

inline constexpr unsigned kWrapFunctor = 1, kWrapFolds = 2, kWrapAlternative = 4, kWrapContravariant = 8,
                          kWrapLifted = 16;

template <class W, unsigned Bit>
concept SharesFromPayload = requires { WrapperOf<W>::shared; } && ((WrapperOf<W>::shared & Bit) != 0);
template <class W>
using PayloadOf = typename WrapperOf<W>::inner;

}  // namespace detail

template <class W>
struct Functor<W, std::enable_if_t<detail::SharesFromPayload<W, detail::kWrapFunctor> &&
                                   IsFunctor<detail::PayloadOf<W>>>> : FunctorDefaults<W> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    auto r = Functor<detail::PayloadOf<W>>::fmap(std::forward<Fn>(f), detail::WrapperOf<W>::unwrap(x));
    return detail::WrapperOf<W>::template wrap<ArgOf<decltype(r)>>(std::move(r));
  }
};

template <class W>
struct Foldable<W, std::enable_if_t<detail::SharesFromPayload<W, detail::kWrapFolds> &&
                                    IsFoldable<detail::PayloadOf<W>>>> : FoldableDefaults<W> {
  template <class Fn, class B, class X>
  static B foldr(Fn&& f, B z, const X& x) {
    return Foldable<detail::PayloadOf<W>>::foldr(std::forward<Fn>(f), std::move(z), detail::WrapperOf<W>::unwrap(x));
  }
  template <class Fn, class X>
  static auto foldMap(Fn&& f, const X& x) {
    return Foldable<detail::PayloadOf<W>>::foldMap(std::forward<Fn>(f), detail::WrapperOf<W>::unwrap(x));
  }
  template <class X>
  static auto toList(const X& x) {
    return Foldable<detail::PayloadOf<W>>::toList(detail::WrapperOf<W>::unwrap(x));
  }
  template <class X>
  static std::int64_t length(const X& x) {
    return Foldable<detail::PayloadOf<W>>::length(detail::WrapperOf<W>::unwrap(x));
  }
};
template <class W>
struct Traversable<W, std::enable_if_t<detail::SharesFromPayload<W, detail::kWrapFolds> &&
                                       IsTraversable<detail::PayloadOf<W>>>> : TraversableDefaults<W> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, const X& x) {
    using F = detail::PayloadOf<W>;
    using B = ArgOf<std::invoke_result_t<Fn&, const ArgOf<X>&>>;
    return Functor<G>::fmap([](const Ap<F, B>& y) { return detail::WrapperOf<W>::template wrap<B>(y); },
                            Traversable<F>::template traverse<G>(std::forward<Fn>(f), detail::WrapperOf<W>::unwrap(x)));
  }
};
template <class W>
struct Foldable1<W, std::enable_if_t<detail::SharesFromPayload<W, detail::kWrapFolds> &&
                                     IsFoldable1<detail::PayloadOf<W>>>> : Foldable1Defaults<W> {
  template <class Fn, class X>
  static auto foldMap1(Fn&& f, const X& x) {
    return Foldable1<detail::PayloadOf<W>>::foldMap1(std::forward<Fn>(f), detail::WrapperOf<W>::unwrap(x));
  }
};

template <class W>
struct Alternative<W, std::enable_if_t<detail::SharesFromPayload<W, detail::kWrapAlternative> &&
                                       IsAlternative<detail::PayloadOf<W>>>> {
  template <class A>
  static Ap<W, A> empty() {
    return detail::WrapperOf<W>::template wrap<A>(Alternative<detail::PayloadOf<W>>::template empty<A>());
  }
  /// The payloads' choice, in the same order.
  template <class X>
  static X alt(const X& a, const X& b) {
    return detail::WrapperOf<W>::template wrap<ArgOf<X>>(
        Alternative<detail::PayloadOf<W>>::alt(detail::WrapperOf<W>::unwrap(a), detail::WrapperOf<W>::unwrap(b)));
  }
};

template <class W>
struct Contravariant<W, std::enable_if_t<detail::SharesFromPayload<W, detail::kWrapContravariant> &&
                                         IsContravariant<detail::PayloadOf<W>>>> : ContravariantDefaults<W> {
  template <class A, class Fn, class X>
  static Ap<W, A> contramap(Fn&& f, const X& x) {
    return detail::WrapperOf<W>::template wrap<A>(Contravariant<detail::PayloadOf<W>>::template contramap<A>(
        std::forward<Fn>(f), detail::WrapperOf<W>::unwrap(x)));
  }
};
template <class W>
struct Divisible<W, std::enable_if_t<detail::SharesFromPayload<W, detail::kWrapContravariant> &&
                                     IsDivisible<detail::PayloadOf<W>>>> {
  template <class A, class Fn, class X, class Y>
  static Ap<W, A> divide(Fn&& split, const X& x, const Y& y) {
    return detail::WrapperOf<W>::template wrap<A>(Divisible<detail::PayloadOf<W>>::template divide<A>(
        std::forward<Fn>(split), detail::WrapperOf<W>::unwrap(x), detail::WrapperOf<W>::unwrap(y)));
  }
  template <class A>
  static Ap<W, A> conquer() {
    return detail::WrapperOf<W>::template wrap<A>(Divisible<detail::PayloadOf<W>>::template conquer<A>());
  }
};
template <class W>
struct Decidable<W, std::enable_if_t<detail::SharesFromPayload<W, detail::kWrapContravariant> &&
                                     IsDecidable<detail::PayloadOf<W>>>> {
  template <class A, class Fn, class X, class Y>
  static Ap<W, A> choose(Fn&& pick, const X& x, const Y& y) {
    return detail::WrapperOf<W>::template wrap<A>(Decidable<detail::PayloadOf<W>>::template choose<A>(
        std::forward<Fn>(pick), detail::WrapperOf<W>::unwrap(x), detail::WrapperOf<W>::unwrap(y)));
  }
  template <class A, class Fn>
  static Ap<W, A> lose(Fn&& f) {
    return detail::WrapperOf<W>::template wrap<A>(Decidable<detail::PayloadOf<W>>::template lose<A>(std::forward<Fn>(f)));
  }
};

template <class W>
struct Eq1<W, std::enable_if_t<detail::SharesFromPayload<W, detail::kWrapLifted> && IsEq1<detail::PayloadOf<W>>>> {
  template <class Eq, class X, class Y>
  static bool liftEq(Eq&& eq, const X& x, const Y& y) {
    return Eq1<detail::PayloadOf<W>>::liftEq(eq, detail::WrapperOf<W>::unwrap(x), detail::WrapperOf<W>::unwrap(y));
  }
};
template <class W>
struct Ord1<W, std::enable_if_t<detail::SharesFromPayload<W, detail::kWrapLifted> && IsOrd1<detail::PayloadOf<W>>>> {
  template <class Cmp, class X, class Y>
  static Ordering liftCompare(Cmp&& cmp, const X& x, const Y& y) {
    return Ord1<detail::PayloadOf<W>>::liftCompare(cmp, detail::WrapperOf<W>::unwrap(x), detail::WrapperOf<W>::unwrap(y));
  }
};
template <class W>
struct NFData1<W, std::enable_if_t<detail::SharesFromPayload<W, detail::kWrapLifted> && IsNFData1<detail::PayloadOf<W>>>> {
  template <class Fn, class X>
  static Unit liftRnf(Fn&& f, const X& x) {
    return NFData1<detail::PayloadOf<W>>::liftRnf(f, detail::WrapperOf<W>::unwrap(x));
  }
};
template <class W>
struct Show1<W, std::enable_if_t<detail::SharesFromPayload<W, detail::kWrapLifted> &&
                                 requires { detail::WrapperOf<W>::name; } && IsShow1<detail::PayloadOf<W>>>>
    : Show1Defaults<W> {
  /// "Name payload", the payload at precedence 11.
  template <class Sp, class Sl, class X>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const X& x) {
    using F = detail::PayloadOf<W>;
    showsUnaryWith([&sp, &sl](std::string& o, int p, const auto& fa) { Show1<F>::liftShowsPrec(sp, sl, o, p, fa); },
                   detail::WrapperOf<W>::name, out, d, detail::WrapperOf<W>::unwrap(x));
  }
};

}  // namespace platform
