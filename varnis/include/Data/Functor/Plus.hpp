// Data/Functor/Plus.hpp — associative choice with an identity: the class
// `Plus` (`zero`), an Alt whose `zero` is the identity of `<!>`, with
// `psum` (the choice among a container's elements) and `gzero`.
//
//   namespace P = Data::Functor::Plus;
//   P::zero<platform::MaybeF, int>();                                        // Nothing
//   P::psum(std::vector<std::optional<int>>{std::nullopt, 1, 2});           // Just 1
//   P::psum(std::vector<platform::IO<int>>{failing, succeeding}).run();     // succeeding's result
//
// `zero` is computed once per instantiation (a function-local constant) and
// then shared. `psum` folds the container from the right with `<!>`,
// starting from `zero`: x1 <!> (x2 <!> (... (xn <!> zero))); it walks the
// elements with a loop, so any number of them costs no stack, and a list's
// choices (concatenation) are joined in one pass. IO's `zero`
// is the action that raises platform::Error "zero" when run, with the one
// call-stack entry of the function "error" in varnis's module
// Data.Functor.Plus (src/Data/Functor/Plus.hs, line 128, columns 10 to 15):
// `zero <!> b` runs b, and `a <!> zero` re-raises "zero" when a throws.
//
// Instances: Proxy, U1, lists, optional values, IO, IntMap, Seq, the monoid
// First and Last, Map, HashMap, K1 over a monoid, Rec1, :*:, :.:,
// WrappedApplicative, WrappedMonad, IdentityT, ReaderT, StateT, WriterT,
// RWST (all variants), MaybeT, ErrorT over an error value, ExceptT over a
// monoid error, ListT, WrappedArrow over an ArrowPlus, Backwards,
// Reverse, Compose, Lift and Product.
//
// Thread-safety: the shared zeros are immutable; all operations are pure.
#pragma once

#include <Data/Functor/Alt.hpp>

#include <platform/Foldable.hpp>

namespace Data::Functor::Plus {

using platform::Ap;
using platform::ArgOf;
using platform::TyCon;
using ::Data::Functor::Alt::IsAlt;

template <class F, class = void>
struct Plus;

template <class F>
concept IsPlus = IsAlt<F> && requires {
  { Plus<F>::template zero<platform::detail::ProbeA>() } -> std::same_as<Ap<F, platform::detail::ProbeA>>;
};

template <class F, class A>
  requires IsPlus<F>
Ap<F, A> zero() {
  return Plus<F>::template zero<A>();
}
/// x1 <!> (x2 <!> (... (xn <!> zero))), through Alt's altConcat (a loop from
/// the last element; one pass for lists).
template <class T>
  requires platform::IsFoldable<TyCon<T>> && IsPlus<TyCon<ArgOf<T>>>
auto psum(const T& xs) {
  using X = ArgOf<T>;
  using F = TyCon<X>;
  std::vector<X> items = platform::Foldable<TyCon<T>>::toList(xs);
  X z = Plus<F>::template zero<ArgOf<X>>();
  if (items.empty()) return z;
  platform::NonEmpty<X> all{std::move(items.front()), {}};
  all.tail.reserve(items.size());
  for (std::size_t i = 1; i < items.size(); ++i) all.tail.push_back(std::move(items[i]));
  all.tail.push_back(std::move(z));
  return ::Data::Functor::Alt::altConcat(all);
}
/// to1 of the representation's zero, through F's Generic1.
template <class F, class A>
auto gzero() {
  using G = platform::generic::Generic1<F>;
  using Rep = typename G::Rep1F;
  static_assert(IsPlus<Rep>, "gzero: the representation has no Plus instance");
  return G::template to1<A>(Plus<Rep>::template zero<A>());
}

namespace detail {
/// One shared zero per instantiation, built on first use.
template <class Tag, class A, class Make>
const Ap<Tag, A>& shared(Make make) {
  static const Ap<Tag, A> z = make();
  return z;
}
/// A zero that is the type's value-initialised (empty) value.
template <class F>
struct EmptyZero {
  template <class A>
  static Ap<F, A> zero() {
    return shared<F, A>([] { return Ap<F, A>{}; });
  }
};
}  // namespace detail

template <>
struct Plus<platform::ProxyF> : detail::EmptyZero<platform::ProxyF> {};
template <>
struct Plus<platform::generic::U1F> : detail::EmptyZero<platform::generic::U1F> {};
template <>
struct Plus<platform::ListF> : detail::EmptyZero<platform::ListF> {};
template <>
struct Plus<platform::MaybeF> : detail::EmptyZero<platform::MaybeF> {};
template <>
struct Plus<platform::IntMapF> : detail::EmptyZero<platform::IntMapF> {};
template <>
struct Plus<platform::SeqF> : detail::EmptyZero<platform::SeqF> {};
template <>
struct Plus<platform::FirstMF> : detail::EmptyZero<platform::FirstMF> {};
template <>
struct Plus<platform::LastMF> : detail::EmptyZero<platform::LastMF> {};
template <class K>
struct Plus<platform::MapF<K>> : detail::EmptyZero<platform::MapF<K>> {};
template <class K>
struct Plus<::Data::HashMap::Internal::HashMapF<K>> : detail::EmptyZero<::Data::HashMap::Internal::HashMapF<K>> {};

/// The action that raises "zero" when run.
template <>
struct Plus<platform::IOF> {
  template <class A>
  static platform::IO<A> zero() {
    return detail::shared<platform::IOF, A>([] { return platform::io::action([]() -> A { Varnis::Internal::raiseZero(); }); });
  }
};
template <class C>
  requires platform::IsMonoid<C>
struct Plus<platform::generic::K1F<C>> {
  template <class A>
  static C zero() {
    return detail::shared<platform::generic::K1F<C>, A>([] { return platform::Monoid<C>::mempty(); });
  }
};
template <class X, class Y>
  requires IsPlus<X> && IsPlus<Y>
struct Plus<platform::generic::ProdF<X, Y>> {
  template <class A>
  static auto zero() {
    using Z = Ap<platform::generic::ProdF<X, Y>, A>;
    return detail::shared<platform::generic::ProdF<X, Y>, A>([] { return Z{Plus<X>::template zero<A>(), Plus<Y>::template zero<A>()}; });
  }
};

namespace detail {
/// A wrapper of one F-value: F's zero inside.
template <class W, class F, class Wrap>
struct WrappedZero {
  template <class A>
  static Ap<W, A> zero() {
    return shared<W, A>([] { return Wrap::template wrap<A>(Plus<F>::template zero<A>()); });
  }
};
template <class W>
struct PayloadWrap {
  template <class A, class X>
  static Ap<W, A> wrap(X x) {
    return Varnis::Internal::Payload<W>::template wrap<A>(std::move(x));
  }
};
}  // namespace detail

template <class F>
  requires IsPlus<F>
struct Plus<platform::generic::Rec1F<F>>
    : detail::WrappedZero<platform::generic::Rec1F<F>, F, detail::PayloadWrap<platform::generic::Rec1F<F>>> {};
template <class F>
  requires IsPlus<F>
struct Plus<platform::IdentityTF<F>> : detail::WrappedZero<platform::IdentityTF<F>, F, detail::PayloadWrap<platform::IdentityTF<F>>> {};
template <class F>
  requires IsPlus<F>
struct Plus<platform::BackwardsF<F>> : detail::WrappedZero<platform::BackwardsF<F>, F, detail::PayloadWrap<platform::BackwardsF<F>>> {};
template <class F>
  requires IsPlus<F>
struct Plus<platform::ReverseF<F>> : detail::WrappedZero<platform::ReverseF<F>, F, detail::PayloadWrap<platform::ReverseF<F>>> {};
template <class F, class G>
  requires IsPlus<F> && platform::IsFunctor<G>
struct Plus<platform::generic::Comp1F<F, G>> {
  template <class A>
  static platform::generic::Comp1<F, G, A> zero() {
    return detail::shared<platform::generic::Comp1F<F, G>, A>(
        [] { return platform::generic::Comp1<F, G, A>{Plus<F>::template zero<Ap<G, A>>()}; });
  }
};
template <class F, class G>
  requires IsPlus<F> && platform::IsFunctor<G>
struct Plus<platform::ComposeF<F, G>> {
  template <class A>
  static platform::Compose<F, G, A> zero() {
    return detail::shared<platform::ComposeF<F, G>, A>([] { return platform::Compose<F, G, A>{Plus<F>::template zero<Ap<G, A>>()}; });
  }
};
template <class F>
  requires IsPlus<F>
struct Plus<platform::LiftF<F>> {
  template <class A>
  static platform::Lift<F, A> zero() {
    return detail::shared<platform::LiftF<F>, A>([] { return platform::Lift<F, A>::Other(Plus<F>::template zero<A>()); });
  }
};
template <class F, class G>
  requires IsPlus<F> && IsPlus<G>
struct Plus<platform::functor::ProductF<F, G>> {
  template <class A>
  static platform::functor::Product<F, G, A> zero() {
    return detail::shared<platform::functor::ProductF<F, G>, A>(
        [] { return platform::functor::Product<F, G, A>{Plus<F>::template zero<A>(), Plus<G>::template zero<A>()}; });
  }
};
template <class F>
  requires platform::IsAlternative<F>
struct Plus<::Data::Functor::Bind::Class::WrappedApplicativeF<F>> {
  template <class A>
  static auto zero() {
    using W = ::Data::Functor::Bind::Class::WrappedApplicative<F, A>;
    return detail::shared<::Data::Functor::Bind::Class::WrappedApplicativeF<F>, A>(
        [] { return W{platform::Alternative<F>::template empty<A>()}; });
  }
};
template <class M>
  requires platform::IsMonadPlus<M>
struct Plus<platform::WrappedMonadF<M>> {
  template <class A>
  static platform::WrappedMonad<M, A> zero() {
    return detail::shared<platform::WrappedMonadF<M>, A>([] { return platform::WrappedMonad<M, A>{platform::MonadPlus<M>::template mzero<A>()}; });
  }
};

template <class Arr, class B>
  requires platform::IsArrowPlus<Arr>
struct Plus<platform::WrappedArrowF<Arr, B>> {
  template <class C>
  static platform::WrappedArrow<Arr, B, C> zero() {
    return detail::shared<platform::WrappedArrowF<Arr, B>, C>(
        [] { return platform::WrappedArrow<Arr, B, C>{platform::ArrowZero<Arr>::template zeroArrow<B, C>()}; });
  }
};

// ---- transformers -------------------------------------------------------------------------------------

/// WriterT: M's zero, wrapped (no Monoid needed).
template <class W, class M, class V>
  requires IsPlus<M>
struct Plus<platform::WriterTF<W, M, V>> {
  template <class A>
  static platform::WriterT<W, M, A, V> zero() {
    return detail::shared<platform::WriterTF<W, M, V>, A>(
        [] { return platform::WriterT<W, M, A, V>{Plus<M>::template zero<std::pair<A, W>>()}; });
  }
};
/// The run functions ignore the environment, state and output so far and give M's one zero.
template <class E, class M>
  requires IsPlus<M>
struct Plus<platform::ReaderTF<E, M>> {
  template <class A>
  static platform::ReaderT<E, M, A> zero() {
    return detail::shared<platform::ReaderTF<E, M>, A>([] {
      return platform::ReaderT<E, M, A>([z = Plus<M>::template zero<A>()](const E&) { return z; });
    });
  }
};
template <class S, class M, class V>
  requires IsPlus<M>
struct Plus<platform::StateTF<S, M, V>> {
  template <class A>
  static platform::StateT<S, M, A, V> zero() {
    return detail::shared<platform::StateTF<S, M, V>, A>([] {
      return platform::StateT<S, M, A, V>([z = Plus<M>::template zero<std::pair<A, S>>()](S) { return z; });
    });
  }
};
template <class W, class M>
  requires IsPlus<M>
struct Plus<platform::CpsWriterTF<W, M>> {
  template <class A>
  static platform::CpsWriterT<W, M, A> zero() {
    return detail::shared<platform::CpsWriterTF<W, M>, A>([] {
      return platform::mkWriterT<W, M, A>([z = Plus<M>::template zero<std::pair<A, W>>()](W) { return z; });
    });
  }
};
template <class E, class W, class S, class M, class V>
  requires IsPlus<M>
struct Plus<platform::RWSTF<E, W, S, M, V>> {
  template <class A>
  static platform::RWST<E, W, S, M, A, V> zero() {
    return detail::shared<platform::RWSTF<E, W, S, M, V>, A>([] {
      return platform::RWST<E, W, S, M, A, V>([z = Plus<M>::template zero<std::tuple<A, S, W>>()](const E&, S) { return z; });
    });
  }
};
template <class E, class W, class S, class M>
  requires IsPlus<M>
struct Plus<platform::CpsRWSTF<E, W, S, M>> {
  template <class A>
  static platform::CpsRWST<E, W, S, M, A> zero() {
    return detail::shared<platform::CpsRWSTF<E, W, S, M>, A>([] {
      return platform::mkRWST<E, W, S, M, A>([z = Plus<M>::template zero<std::tuple<A, S, W>>()](const E&, S, W) { return z; });
    });
  }
};
/// return Nothing.
template <class M>
  requires platform::IsMonad<M>
struct Plus<platform::MaybeTF<M>> {
  template <class A>
  static platform::MaybeT<M, A> zero() {
    return detail::shared<platform::MaybeTF<M>, A>(
        [] { return platform::MaybeT<M, A>{platform::Applicative<M>::pure(std::optional<A>())}; });
  }
};
/// return (Left mempty).
template <class E, class M>
  requires platform::IsMonad<M> && platform::IsMonoid<E>
struct Plus<platform::ExceptTF<E, M>> {
  template <class A>
  static platform::ExceptT<E, M, A> zero() {
    return detail::shared<platform::ExceptTF<E, M>, A>([] {
      return platform::ExceptT<E, M, A>{platform::Applicative<M>::pure(platform::Either<E, A>(platform::Left(platform::Monoid<E>::mempty())))};
    });
  }
};
/// return (Left noMsg).
template <class E, class M>
  requires platform::IsMonad<M> && platform::IsErrorValue<E>
struct Plus<platform::ErrorTF<E, M>> {
  template <class A>
  static platform::ErrorT<E, M, A> zero() {
    return detail::shared<platform::ErrorTF<E, M>, A>([] {
      return platform::ErrorT<E, M, A>{platform::Applicative<M>::pure(platform::Either<E, A>(platform::Left(platform::ErrorValue<E>::noMsg())))};
    });
  }
};
/// pure [].
template <class M>
  requires ::Data::Functor::Bind::Class::IsApply<M> && platform::IsApplicative<M>
struct Plus<platform::ListTF<M>> {
  template <class A>
  static platform::ListT<M, A> zero() {
    return detail::shared<platform::ListTF<M>, A>([] { return platform::ListT<M, A>{platform::Applicative<M>::pure(std::vector<A>{})}; });
  }
};

}  // namespace Data::Functor::Plus
