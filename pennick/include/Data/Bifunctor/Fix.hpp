// Data/Bifunctor/Fix.hpp — the fixed point of a two-argument functor in its
// first argument.
//
// `Fix<P, A>` is one layer `Ap2<P, Fix<P, A>, A>`: p's first argument holds
// the smaller structures, its second the elements. With p = Either a value
// is a chain of Left layers ended by a Right; with p the pair type every
// layer holds a further structure, so every value is an endless stream.
// The layer stands behind a deferred cell (`out()` forces it), so endless
// values are legal: `pure` over pairs builds each layer anew when it is
// first reached, and `fmap` and `apply` return at once, their layers built
// on demand with one call of p's method per layer reached.
//
//   namespace X = Data::Bifunctor::Fix;
//   using Chain = X::Fix<platform::EitherF2, int>;
//   Chain c = X::In<platform::EitherF2>(platform::Either<Chain, int>(platform::Left(
//       X::In<platform::EitherF2>(platform::Either<Chain, int>(platform::Right(1))))));
//   platform::show(c);                                   // "In {out = Left (In {out = Right 1})}"
//   platform::toList(c);                                 // {1}
//   auto xs = platform::pure<X::FixF<platform::PairF2>>(U'x');   // x, x, x, ... forever
//   xs.out().first.out().second;                         // U'x'
//
// Instances: Functor (fmap), Applicative (pure, apply), Foldable (foldMap),
// Traversable (traverse), Eq1/Ord1/Show1/Read1, Eq/Ord (the layer's), Show/
// Read (the record form "In {out = ...}") and the generic view. Every other
// method is the class default over these. Each operation hands Fix's own
// operation to p for the nested structures; the folds, comparisons and
// writers therefore nest as deeply as the value does (the readers give up,
// with no parse, past the reader's nesting limit). Releasing a value frees
// its layers one after another, whatever its depth.
//
// Ownership: a value shares its cell with its copies; the cell holds the
// layer (or the computation that makes it) and frees it with the last copy.
// Thread-safety: values are immutable; a cell may be forced by any number of
// threads at once.
#pragma once

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Conventions.hpp>
#include <Data/Bifunctor/GenericMeta.hpp>

#include <platform/Lazy.hpp>
#include <platform/Lifted.hpp>
#include <platform/Node.hpp>

#include <compare>
#include <type_traits>
#include <utility>

namespace Data::Bifunctor::Fix {

namespace detail {
/// The deferred cell behind `out`, a node so that long chains are freed
/// through the nodes' work list rather than by nested destructors.
template <class T>
struct Cell : platform::Node {
  explicit Cell(platform::Lazy<T> l) : layer(std::move(l)) {}
  platform::Lazy<T> layer;
};
}  // namespace detail

/// The fixed point of p in its first argument: one layer p (Fix p a) a.
template <class P, class A>
struct Fix {
  using Layer = platform::Ap2<P, Fix, A>;
  /// The deferred layer; shared by copies.
  platform::Ref<const detail::Cell<Layer>> cell;

  /// The layer, computed on first use.
  const Layer& out() const { return cell->layer.force(); }

  friend bool operator==(const Fix& x, const Fix& y) { return x.out() == y.out(); }
  friend std::weak_ordering operator<=>(const Fix& x, const Fix& y) {
    const auto c = x.out() <=> y.out();
    return c < 0 ? std::weak_ordering::less : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
  }
};

/// Fix p as a one-argument constructor.
template <class P>
struct FixF {
  template <class A>
  using ap = Fix<P, A>;
};

/// The constructor `In`: a value of the given layer.
template <class P, class A>
Fix<P, A> In(platform::Ap2<P, Fix<P, A>, A> layer) {
  return {platform::makeRef<const detail::Cell<platform::Ap2<P, Fix<P, A>, A>>>(
      platform::Lazy<platform::Ap2<P, Fix<P, A>, A>>(std::move(layer)))};
}
/// A value whose layer make() computes when it is first reached.
template <class P, class A, class Make>
Fix<P, A> deferIn(Make&& make) {
  using L = platform::Ap2<P, Fix<P, A>, A>;
  return {platform::makeRef<const detail::Cell<L>>(platform::Lazy<L>::defer(std::forward<Make>(make)))};
}

namespace detail {
inline const Conventions::WrapperInfo& info() { return Conventions::wrapperInfo(Conventions::Wrapper::Fix); }
template <class Fn, class A>
using Res = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
/// read(p, at) one nesting level deeper, no parse past the reader's limit.
template <class T, class Read>
platform::Parses<T> nested(Read&& read, int p, platform::ReadCursor at) {
  platform::detail::ReadState& st = at.state();
  if (!st.enter()) return {};
  struct Leave {
    platform::detail::ReadState& st;
    ~Leave() { st.leave(); }
  } leave{st};
  return read(p, at);
}
}  // namespace detail

}  // namespace Data::Bifunctor::Fix

template <class P, class A>
struct platform::TyConOf<Data::Bifunctor::Fix::Fix<P, A>> {
  using type = Data::Bifunctor::Fix::FixF<P>;
  using arg = A;
};

namespace platform {

template <class P>
  requires IsBifunctor<P>
struct Functor<Data::Bifunctor::Fix::FixF<P>> : FunctorDefaults<Data::Bifunctor::Fix::FixF<P>> {
  /// Returns at once; the layer is p's bimap of (fmap f) and f when reached.
  template <class Fn, class A>
  static Data::Bifunctor::Fix::Fix<P, Data::Bifunctor::Fix::detail::Res<Fn, A>> fmap(Fn&& f,
                                                                                     const Data::Bifunctor::Fix::Fix<P, A>& x) {
    using B = Data::Bifunctor::Fix::detail::Res<Fn, A>;
    return Data::Bifunctor::Fix::deferIn<P, B>([f = std::decay_t<Fn>(f), x] {
      return Bifunctor<P>::bimap([&f](const Data::Bifunctor::Fix::Fix<P, A>& inner) { return fmap(f, inner); }, f, x.out());
    });
  }
};

template <class P>
  requires Data::Biapplicative::IsBiapplicative<P>
struct Applicative<Data::Bifunctor::Fix::FixF<P>> : ApplicativeDefaults<Data::Bifunctor::Fix::FixF<P>> {
  /// a at p's second argument and, at its first, pure a once more, made anew when reached.
  template <class A>
  static Data::Bifunctor::Fix::Fix<P, A> pure(A a) {
    return Data::Bifunctor::Fix::deferIn<P, A>([a] { return Data::Biapplicative::Biapplicative<P>::bipure(pure(a), a); });
  }
  /// p's biliftA2 of Fix's own apply (the nested structures) and application (the elements).
  template <class FF, class A>
  static Data::Bifunctor::Fix::Fix<P, std::decay_t<std::invoke_result_t<const FF&, const A&>>> apply(
      const Data::Bifunctor::Fix::Fix<P, FF>& ff, const Data::Bifunctor::Fix::Fix<P, A>& x) {
    using B = std::decay_t<std::invoke_result_t<const FF&, const A&>>;
    return Data::Bifunctor::Fix::deferIn<P, B>([ff, x] {
      return Data::Biapplicative::Biapplicative<P>::biliftA2(
          [](const Data::Bifunctor::Fix::Fix<P, FF>& g, const Data::Bifunctor::Fix::Fix<P, A>& y) { return apply(g, y); },
          [](const FF& f, const A& a) { return f(a); }, ff.out(), x.out());
    });
  }
};

template <class P>
  requires IsBifoldable<P>
struct Foldable<Data::Bifunctor::Fix::FixF<P>> : FoldableDefaults<Data::Bifunctor::Fix::FixF<P>> {
  template <class Fn, class A>
  static Data::Bifunctor::Fix::detail::Res<Fn, A> foldMap(Fn&& f, const Data::Bifunctor::Fix::Fix<P, A>& x) {
    return Bifoldable<P>::bifoldMap([&f](const Data::Bifunctor::Fix::Fix<P, A>& inner) { return foldMap(f, inner); }, f,
                                    x.out());
  }
};

template <class P>
  requires IsBitraversable<P>
struct Traversable<Data::Bifunctor::Fix::FixF<P>> : TraversableDefaults<Data::Bifunctor::Fix::FixF<P>> {
  template <class G, class Fn, class A>
  static Ap<G, Data::Bifunctor::Fix::Fix<P, ArgOf<std::invoke_result_t<Fn&, const A&>>>> traverse(
      Fn&& f, const Data::Bifunctor::Fix::Fix<P, A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    using Layer = Ap2<P, Data::Bifunctor::Fix::Fix<P, B>, B>;
    return Functor<G>::fmap([](const Layer& l) { return Data::Bifunctor::Fix::In<P, B>(l); },
                            Bitraversable<P>::template bitraverse<G>(
                                [&f](const Data::Bifunctor::Fix::Fix<P, A>& inner) { return traverse<G>(f, inner); }, f,
                                x.out()));
  }
};

template <class P>
  requires IsEq2<P>
struct Eq1<Data::Bifunctor::Fix::FixF<P>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const Data::Bifunctor::Fix::Fix<P, A>& x, const Data::Bifunctor::Fix::Fix<P, B>& y) {
    auto self = [&eq](const Data::Bifunctor::Fix::Fix<P, A>& a, const Data::Bifunctor::Fix::Fix<P, B>& b) {
      return liftEq(eq, a, b);
    };
    return Eq2<P>::liftEq2(self, eq, x.out(), y.out());
  }
};
template <class P>
  requires IsOrd2<P>
struct Ord1<Data::Bifunctor::Fix::FixF<P>> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const Data::Bifunctor::Fix::Fix<P, A>& x, const Data::Bifunctor::Fix::Fix<P, B>& y) {
    auto self = [&cmp](const Data::Bifunctor::Fix::Fix<P, A>& a, const Data::Bifunctor::Fix::Fix<P, B>& b) {
      return liftCompare(cmp, a, b);
    };
    return Ord2<P>::liftCompare2(self, cmp, x.out(), y.out());
  }
};
template <class P>
  requires IsShow2<P>
struct Show1<Data::Bifunctor::Fix::FixF<P>> : Show1Defaults<Data::Bifunctor::Fix::FixF<P>> {
  /// "In {out = " is written before the layer is computed.
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const Data::Bifunctor::Fix::Fix<P, A>& x) {
    using T = Data::Bifunctor::Fix::Fix<P, A>;
    auto selfSp = [&](std::string& o, int p, const T& v) { liftShowsPrec(sp, sl, o, p, v); };
    auto selfSl = [&](std::string& o, const std::vector<T>& vs) { Show1<Data::Bifunctor::Fix::FixF<P>>::liftShowList(sp, sl, o, vs); };
    auto field = [&](std::string& o, int p, const T& v) { Show2<P>::liftShowsPrec2(selfSp, selfSl, sp, sl, o, p, v.out()); };
    Data::Bifunctor::Conventions::showsRecord(field, Data::Bifunctor::Fix::detail::info(), out, d, x);
  }
};
template <class P>
  requires IsRead2<P>
struct Read1<Data::Bifunctor::Fix::FixF<P>> : Read1Defaults<Data::Bifunctor::Fix::FixF<P>> {
  template <class Rp, class Rl>
  static Parses<Data::Bifunctor::Fix::Fix<P, ReadElem<Rp>>> liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    using A = ReadElem<Rp>;
    using T = Data::Bifunctor::Fix::Fix<P, A>;
    auto selfRp = [&](int p, ReadCursor c) {
      return Data::Bifunctor::Fix::detail::nested<T>([&](int q, ReadCursor e) { return liftReadsPrec(rp, rl, q, e); }, p, c);
    };
    auto selfRl = [&](ReadCursor c) { return readListWith<T>(c, [&](ReadCursor e) { return selfRp(0, e); }); };
    auto field = [&](int p, ReadCursor c) { return Read2<P>::liftReadsPrec2(selfRp, selfRl, rp, rl, p, c); };
    auto cons = [](Ap2<P, T, A> l) { return Data::Bifunctor::Fix::In<P, A>(std::move(l)); };
    return Data::Bifunctor::Conventions::liftReadsRecord(field, Data::Bifunctor::Fix::detail::info(), cons, d, at);
  }
};

/// The record form with the layer's own writer, written before the layer is computed.
template <class P, class A>
struct Show<Data::Bifunctor::Fix::Fix<P, A>> {
  static void showsPrec(std::string& out, int d, const Data::Bifunctor::Fix::Fix<P, A>& x) {
    using T = Data::Bifunctor::Fix::Fix<P, A>;
    auto field = [](std::string& o, int p, const T& v) { platform::showsPrec(o, p, v.out()); };
    Data::Bifunctor::Conventions::showsRecord(field, Data::Bifunctor::Fix::detail::info(), out, d, x);
  }
};
template <class P, class A>
struct Read<Data::Bifunctor::Fix::Fix<P, A>> {
  static Parses<Data::Bifunctor::Fix::Fix<P, A>> readsPrec(int d, ReadCursor at) {
    using L = Ap2<P, Data::Bifunctor::Fix::Fix<P, A>, A>;
    auto cons = [](L l) { return Data::Bifunctor::Fix::In<P, A>(std::move(l)); };
    return Data::Bifunctor::Conventions::readsRecord(ReadsPrecOf<L>{}, Data::Bifunctor::Fix::detail::info(), cons, d, at);
  }
};

template <class P, class A>
struct generic::Generic<Data::Bifunctor::Fix::Fix<P, A>> {
  using T = Data::Bifunctor::Fix::Fix<P, A>;
  using Rep = Ap2<P, T, A>;
  using Shape = Data::Bifunctor::Conventions::RecordShape<Data::Bifunctor::Conventions::Wrapper::Fix, K1<Rep>>;
  static Rep from(const T& x) { return x.out(); }
  static T to(const Rep& r) { return Data::Bifunctor::Fix::In<P, A>(r); }
};

}  // namespace platform
