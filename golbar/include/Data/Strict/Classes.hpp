// Data/Strict/Classes.hpp — the conversion between each lazy type and its
// strict counterpart: `toStrict` and `toLazy`, each side fixing the other.
//
//   namespace C = Data::Strict::Classes;
//   C::toStrict(std::optional<int>(3));                 // Data::Strict::Maybe::Maybe<int>, Just 3
//   C::toLazy(Data::Strict::Tuple::Pair{1, 2});         // std::pair<int, int>(1, 2)
//   C::toStrict(lazyBytes);                             // one platform::ByteString
//
// The pairs (lazy, strict):
//   std::optional<A>                      Data::Strict::Maybe::Maybe<A>
//   std::pair<A, B>                       Data::Strict::Tuple::Pair<A, B>
//   platform::Either<A, B>                Data::Strict::Either::Either<A, B>
//   platform::These<A, B>                 Data::Strict::These::These<A, B>
//   platform::LazyByteString              platform::ByteString
//   platform::LazyText                    platform::Text
//   platform::StateT<S, M, A>             platform::StateT<S, M, A, platform::StrictVariant>
//   platform::WriterT<W, M, A>            platform::WriterT<W, M, A, platform::StrictVariant>
//   platform::RWST<R, W, S, M, A>         platform::RWST<R, W, S, M, A, platform::StrictVariant>
// The three transformers share one representation between their two
// variants: the conversion relabels it (the computation is shared, nothing
// runs). The platform has no state-thread computation, so that pair is not
// given.
//
// A further pair is given by specialising `Strict<Lazy>` (with `using
// strict_type`, `toStrict`, `toLazy`) and `LazyOf<StrictT>` (`using type`).
//
// Thread-safety: pure functions.
#pragma once

#include <Data/Strict/Either.hpp>
#include <Data/Strict/Maybe.hpp>
#include <Data/Strict/These.hpp>
#include <Data/Strict/Tuple.hpp>

#include <platform/ByteString.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/LazyText.hpp>
#include <platform/Text.hpp>
#include <platform/These.hpp>
#include <platform/trans/RWST.hpp>
#include <platform/trans/StateT.hpp>
#include <platform/trans/WriterT.hpp>

#include <optional>
#include <utility>

namespace Data::Strict::Classes {

/// Specialise per lazy type: `using strict_type`, `static strict_type
/// toStrict(const Lazy&)`, `static Lazy toLazy(const strict_type&)`.
template <class Lazy, class = void>
struct Strict;
/// The reverse map, per strict type: `using type` (its lazy counterpart).
template <class StrictT, class = void>
struct LazyOf;

template <class L>
concept HasStrict = requires(const L& x) {
  typename Strict<L>::strict_type;
  { Strict<L>::toStrict(x) } -> std::same_as<typename Strict<L>::strict_type>;
};

/// The strict counterpart of a lazy value.
template <HasStrict L>
typename Strict<L>::strict_type toStrict(const L& x) {
  return Strict<L>::toStrict(x);
}
/// The lazy counterpart of a strict value.
template <class S>
  requires HasStrict<typename LazyOf<S>::type>
typename LazyOf<S>::type toLazy(const S& x) {
  return Strict<typename LazyOf<S>::type>::toLazy(x);
}

// ---- golbar's four types ------------------------------------------------------------------

template <class A>
struct Strict<std::optional<A>> {
  using strict_type = Maybe::Maybe<A>;
  static strict_type toStrict(const std::optional<A>& x) { return x ? strict_type::just(*x) : strict_type(); }
  static std::optional<A> toLazy(const strict_type& x) { return x.isJust() ? std::optional<A>(*x.get()) : std::nullopt; }
};
template <class A>
struct LazyOf<Maybe::Maybe<A>> {
  using type = std::optional<A>;
};

template <class A, class B>
struct Strict<std::pair<A, B>> {
  using strict_type = Tuple::Pair<A, B>;
  static strict_type toStrict(const std::pair<A, B>& x) { return {x.first, x.second}; }
  static std::pair<A, B> toLazy(const strict_type& x) { return {x.first, x.second}; }
};
template <class A, class B>
struct LazyOf<Tuple::Pair<A, B>> {
  using type = std::pair<A, B>;
};

template <class A, class B>
struct Strict<platform::Either<A, B>> {
  using strict_type = Either::Either<A, B>;
  static strict_type toStrict(const platform::Either<A, B>& x) {
    return x.isLeft() ? strict_type(Either::Left<A>{x.left()}) : strict_type(Either::Right<B>{x.right()});
  }
  static platform::Either<A, B> toLazy(const strict_type& x) {
    using L = platform::Either<A, B>;
    return x.isLeft() ? L(platform::Left(*x.left())) : L(platform::Right(*x.right()));
  }
};
template <class A, class B>
struct LazyOf<Either::Either<A, B>> {
  using type = platform::Either<A, B>;
};

template <class A, class B>
struct Strict<platform::These<A, B>> {
  using strict_type = These::These<A, B>;
  static strict_type toStrict(const platform::These<A, B>& x) { return These::detail::make<A, B>(x.here(), x.there()); }
  static platform::These<A, B> toLazy(const strict_type& x) {
    using L = platform::These<A, B>;
    if (x.isThis()) return L(platform::This(*x.here()));
    if (x.isThat()) return L(platform::That(*x.there()));
    return L(platform::TheseBoth(*x.here(), *x.there()));
  }
};
template <class A, class B>
struct LazyOf<These::These<A, B>> {
  using type = platform::These<A, B>;
};

// ---- byte strings and texts --------------------------------------------------------------------

template <>
struct Strict<platform::LazyByteString> {
  using strict_type = platform::ByteString;
  static strict_type toStrict(const platform::LazyByteString& x) { return x.toStrict(); }
  static platform::LazyByteString toLazy(const strict_type& x) { return platform::LazyByteString::fromStrict(x); }
};
template <>
struct LazyOf<platform::ByteString> {
  using type = platform::LazyByteString;
};
template <>
struct Strict<platform::LazyText> {
  using strict_type = platform::Text;
  static strict_type toStrict(const platform::LazyText& x) { return x.toStrict(); }
  static platform::LazyText toLazy(const strict_type& x) { return platform::LazyText::fromStrict(x); }
};
template <>
struct LazyOf<platform::Text> {
  using type = platform::LazyText;
};

// ---- the transformers: one representation, relabelled ------------------------------------------------

template <class S, class M, class A>
struct Strict<platform::StateT<S, M, A, platform::LazyVariant>> {
  using strict_type = platform::StateT<S, M, A, platform::StrictVariant>;
  static strict_type toStrict(const platform::StateT<S, M, A>& x) { return strict_type(x); }
  static platform::StateT<S, M, A> toLazy(const strict_type& x) { return platform::StateT<S, M, A>(x); }
};
template <class S, class M, class A>
struct LazyOf<platform::StateT<S, M, A, platform::StrictVariant>> {
  using type = platform::StateT<S, M, A, platform::LazyVariant>;
};
template <class W, class M, class A>
struct Strict<platform::WriterT<W, M, A, platform::LazyVariant>> {
  using strict_type = platform::WriterT<W, M, A, platform::StrictVariant>;
  static strict_type toStrict(const platform::WriterT<W, M, A>& x) { return strict_type{x.runWriterT}; }
  static platform::WriterT<W, M, A> toLazy(const strict_type& x) { return {x.runWriterT}; }
};
template <class W, class M, class A>
struct LazyOf<platform::WriterT<W, M, A, platform::StrictVariant>> {
  using type = platform::WriterT<W, M, A, platform::LazyVariant>;
};
template <class R, class W, class S, class M, class A>
struct Strict<platform::RWST<R, W, S, M, A, platform::LazyVariant>> {
  using strict_type = platform::RWST<R, W, S, M, A, platform::StrictVariant>;
  static strict_type toStrict(const platform::RWST<R, W, S, M, A>& x) { return strict_type(x); }
  static platform::RWST<R, W, S, M, A> toLazy(const strict_type& x) { return platform::RWST<R, W, S, M, A>(x); }
};
template <class R, class W, class S, class M, class A>
struct LazyOf<platform::RWST<R, W, S, M, A, platform::StrictVariant>> {
  using type = platform::RWST<R, W, S, M, A, platform::LazyVariant>;
};

}  // namespace Data::Strict::Classes
