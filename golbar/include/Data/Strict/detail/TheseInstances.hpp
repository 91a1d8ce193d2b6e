// Data/Strict/detail/TheseInstances.hpp — the instances of the strict
// these-value (included by <Data/Strict/These.hpp>, which documents them).
#pragma once

#include <Data/Bifunctor/Assoc.hpp>
#include <Data/Bifunctor/Swap.hpp>
#include <Data/Strict/detail/Common.hpp>

#include <platform/BinaryThese.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/Hashable1.hpp>
#include <platform/Lifted.hpp>

namespace Data::Strict::These {

/// The tags: the these-value over its second type with the first fixed, and
/// the two-argument constructor.
template <class A>
struct TheseF {
  template <class B>
  using ap = These<A, B>;
};
// Instances of one-parameter classes (Eq1, Functor, Monad) are specialised on `TheseF<E>`, those
// of two-parameter classes (Eq2, Bifunctor, Show2) on this tag. Most `TheseF<E>` versions of
// comparison, showing, reading and hashing forward to the `TheseF2` version with E's own operation
// in the first slot.
struct TheseF2 {
  template <class A, class B>
  using ap2 = These<A, B>;
};

/// The constructor order's comparison, then the payloads, the first first.
template <class A, class B>
platform::Ordering compare(const These<A, B>& x, const These<A, B>& y) {
  return platform::toOrdering(x <=> y);
}
/// `max`: x when y < x, else y (y on a tie); an argument itself.
template <class A, class B>
These<A, B> maxOf(const These<A, B>& x, const These<A, B>& y) {
  // Together with `minOf` a tie loses neither argument: `maxOf` gives y and `minOf` gives x. Both
  // ask the same question, `y < x`, so changing the operand order in one of them would break that
  // pairing.
  return y < x ? x : y;
}
/// `min`: y when y < x, else x (x on a tie).
template <class A, class B>
These<A, B> minOf(const These<A, B>& x, const These<A, B>& y) {
  return y < x ? y : x;
}

namespace detail {
// Named arrays, because a string literal cannot be a template argument of type `const char*`.
// Being `inline`, each array has one address in the whole program, so the metadata types built
// from it are the same type in every translation unit.
inline constexpr char kThese[] = "These", kModule[] = "Data.Strict.These", kThis[] = "This", kThat[] = "That";
template <const char* Name, std::size_t N>
using Con = Strict::detail::ConMeta<Name, platform::generic::Fixity::Prefix, N>;
using Strict::detail::Field;

/// The shared descriptors: "Data.Strict.These.These" with "This", "That"
/// and "These" (indexes 1 to 3), and the type constructor "These" of
/// "Data.Strict.These" in golbar's package.
GOLBAR_API platform::data::DataType theseDataType();
GOLBAR_API platform::data::TypeRep theseTyConRep();

template <class A, class B>
struct TheseShape {
  using T = These<A, B>;
  // The enumerator's value is used directly as a zero-based index, so `Ctor` must number This,
  // That and These as 0, 1 and 2: the order `build` tests and `shape` lists their fields in.
  static std::size_t ctorOf(const std::any& x) { return static_cast<std::size_t>(std::any_cast<const T&>(x).ctor()); }
  // The first payload goes before the second, and an absent one leaves no gap. A That therefore
  // has its payload at position 0, which is where `build` looks for it when ctor is 1.
  static std::vector<std::any> fieldsOf(const std::any& x) {
    const auto& t = std::any_cast<const T&>(x);
    std::vector<std::any> out;
    if (t.here()) out.emplace_back(*t.here());
    if (t.there()) out.emplace_back(*t.there());
    return out;
  }
  // The inverse of `ctorOf` with `fieldsOf`. The caller must supply as many fields as the
  // constructor has, each holding exactly type A or B: `any_cast` throws `std::bad_any_cast` on
  // another type, even a convertible one. A ctor other than 0 or 1 is taken as These.
  static std::any build(std::size_t ctor, std::vector<std::any>&& f) {
    if (ctor == 0) return T(This<A>{std::any_cast<const A&>(f[0])});
    if (ctor == 1) return T(That<B>{std::any_cast<const B&>(f[0])});
    return T(These_<A, B>{std::any_cast<const A&>(f[0]), std::any_cast<const B&>(f[1])});
  }
  // One shape exists for each pair of payload types, built on the first call. The payload records
  // are looked up on later calls too, but only the first call's references go into the static.
  static const platform::data::AlgShape& shape() {
    using Ref = platform::data::AlgShape::DataRef;
    // The payloads' own records are fetched here, which is why the reflective instance at the end
    // requires `HasData` of both types.
    const Ref a{&platform::data::dataOf<A>(), nullptr}, b{&platform::data::dataOf<B>(), nullptr};
    static const platform::data::AlgShape s{
        &theseDataType, &Strict::detail::typeRep2<&theseTyConRep, A, B>, {{a}, {b}, {a, b}}, &ctorOf, &fieldsOf, &build};
    return s;
  }
};

/// The combination of two optional first-type payloads (a semigroup's `<>`).
template <class A>
const A* combined(const A* x, const A* y, std::optional<A>& keep) {
  // The result points at x's payload, at y's, or into `keep`, and is null when both are absent. It
  // must not outlive any of the three. With strings "a" and "b" `keep` becomes "ab" and is
  // returned; with "a" and null the result is x itself and `keep` stays empty, so a lone payload
  // is neither copied nor combined.
  if (!x) return y;
  if (!y) return x;
  keep.emplace(platform::Semigroup<A>::combine(*x, *y));
  return &*keep;
}
/// The these-value of an optional first payload and an optional second one.
template <class A, class B>
These<A, B> make(const A* x, const B* y) {
  // At least one pointer must be non-null, since a these-value has no empty case and the last line
  // reads `*y` untested. Payloads are copied into the result, so the pointers may refer to locals
  // of the caller.
  if (x && y) return These<A, B>(These_<A, B>{*x, *y});
  if (x) return These<A, B>(This<A>{*x});
  return These<A, B>(That<B>{*y});
}
}  // namespace detail

}  // namespace Data::Strict::These

// ---- instances of the platform's classes -----------------------------------------------------------

template <class A, class B>
struct platform::TyConOf<::Data::Strict::These::These<A, B>> {
  using type = ::Data::Strict::These::TheseF<A>;
  using arg = B;
};
template <class A, class B>
struct platform::TyCon2Of<::Data::Strict::These::These<A, B>> {
  using type = ::Data::Strict::These::TheseF2;
  using first = A;
  using second = B;
};

template <>
struct platform::Eq2<::Data::Strict::These::TheseF2> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const ::Data::Strict::These::These<A, B>& x, const ::Data::Strict::These::These<C, D>& y) {
    // `Ctor` is nested in the class template, so the two operands have different enum types and
    // one must be cast before comparing. Once the constructors agree, both values hold the same
    // sides, and testing x alone is enough to dereference y's payloads below.
    if (x.ctor() != static_cast<typename ::Data::Strict::These::These<A, B>::Ctor>(y.ctor())) return false;
    if (x.here() && !e1(*x.here(), *y.here())) return false;
    // A This has no second payload, so it is equal as soon as its first one is.
    return !x.there() || bool(e2(*x.there(), *y.there()));
  }
};
template <>
struct platform::Ord2<::Data::Strict::These::TheseF2> {
  template <class C1, class C2, class A, class B, class C, class D>
  static platform::Ordering liftCompare2(C1&& c1, C2&& c2, const ::Data::Strict::These::These<A, B>& x,
                                         const ::Data::Strict::These::These<C, D>& y) {
    // Compared as ints because the operands' `Ctor` types differ. The enumerator order thus
    // decides before any payload is read: a This is less than a That whatever they hold.
    const int cx = static_cast<int>(x.ctor()), cy = static_cast<int>(y.ctor());
    if (cx != cy) return cx < cy ? platform::Ordering::LT : platform::Ordering::GT;
    if (x.here())
      if (platform::Ordering o = c1(*x.here(), *y.here()); o != platform::Ordering::EQ) return o;
    return x.there() ? c2(*x.there(), *y.there()) : platform::Ordering::EQ;
  }
};
template <class E>
struct platform::Eq1<::Data::Strict::These::TheseF<E>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const ::Data::Strict::These::These<E, A>& x, const ::Data::Strict::These::These<E, B>& y) {
    // The fixed first type is compared by its own equality; the caller's function serves the
    // second payloads alone.
    return platform::Eq2<::Data::Strict::These::TheseF2>::liftEq2(platform::EqOf<E>{}, eq, x, y);
  }
};
template <class E>
struct platform::Ord1<::Data::Strict::These::TheseF<E>> {
  template <class Cmp, class A, class B>
  static platform::Ordering liftCompare(Cmp&& cmp, const ::Data::Strict::These::These<E, A>& x,
                                        const ::Data::Strict::These::These<E, B>& y) {
    return platform::Ord2<::Data::Strict::These::TheseF2>::liftCompare2(platform::CompareOf<E>{}, cmp, x, y);
  }
};

/// The combination of the 9-case table: payloads of the same side combined
/// (the left operand's first), the others carried over.
template <platform::IsSemigroup A, platform::IsSemigroup B>
struct platform::Semigroup<::Data::Strict::These::These<A, B>>
    : platform::SemigroupDefaults<::Data::Strict::These::These<A, B>> {
  static ::Data::Strict::These::These<A, B> combine(const ::Data::Strict::These::These<A, B>& x,
                                                    const ::Data::Strict::These::These<A, B>& y) {
    // These hold freshly combined payloads and must live until `make` has copied from a and b,
    // which may point into them.
    std::optional<A> ka;
    std::optional<B> kb;
    // Treating each side on its own covers all nine cases. This "a" with That 1 gives "a" on the
    // first side and 1 on the second, so These "a" 1; This "a" with This "b" gives "ab" and null,
    // so This "ab". Each operand has a payload, so a and b are not both null.
    const A* a = ::Data::Strict::These::detail::combined(x.here(), y.here(), ka);
    const B* b = ::Data::Strict::These::detail::combined(x.there(), y.there(), kb);
    return ::Data::Strict::These::detail::make(a, b);
  }
};

template <class E>
struct platform::Functor<::Data::Strict::These::TheseF<E>> : platform::FunctorDefaults<::Data::Strict::These::TheseF<E>> {
  /// A `This` keeps its payload (the same value when the type stays).
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ::Data::Strict::These::These<E, A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    using R = ::Data::Strict::These::These<E, B>;
    // The function is not called for a This. When it would keep the type, the value itself is
    // returned; otherwise a new This is needed, because the second type is part of the value's
    // type even when no such payload is present.
    if (x.isThis()) {
      if constexpr (std::is_same_v<A, B>)
        return x;
      else
        return R(::Data::Strict::These::This<E>{*x.here()});
    }
    // The function runs exactly once, and its result stays in a local long enough for `make` to
    // copy it. For a That `x.here()` is null, so the result is a That again.
    B b = f(*x.there());
    return ::Data::Strict::These::detail::make<E, B>(x.here(), &b);
  }
};
/// `This` is empty; `That` and `These` hold their second payload.
template <class E>
struct platform::Foldable<::Data::Strict::These::TheseF<E>>
    : ::Data::Strict::detail::ZeroOrOneFoldable<::Data::Strict::These::TheseF<E>> {
  template <class A>
  static const A* element(const ::Data::Strict::These::These<E, A>& x) {
    // The pointer refers into x and is null for a This. The first payload is not an element, so
    // These "a" 1 has length 1 and sums to 1.
    return x.there();
  }
};
template <class E>
struct platform::Traversable<::Data::Strict::These::TheseF<E>>
    : platform::TraversableDefaults<::Data::Strict::These::TheseF<E>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const ::Data::Strict::These::These<E, A>& x) {
    using B = platform::ArgOf<std::invoke_result_t<Fn&, const A&>>;
    using R = ::Data::Strict::These::These<E, B>;
    // With no second payload f is not run, so the result carries no effects beyond those of
    // `pure`.
    if (x.isThis()) return platform::Applicative<G>::pure(R(::Data::Strict::These::This<E>{*x.here()}));
    // The first payload is copied and captured by value, because G may call the function below
    // after this call has returned and x is gone. An empty optional turns into a null pointer,
    // hence a That.
    std::optional<E> here = x.here() ? std::optional<E>(*x.here()) : std::nullopt;
    return platform::Functor<G>::fmap(
        [here](const B& b) { return ::Data::Strict::These::detail::make<E, B>(here ? &*here : nullptr, &b); },
        f(*x.there()));
  }
};

/// The first-type payloads combine through A's semigroup, the left first;
/// `pure` is `That`.
template <platform::IsSemigroup E>
struct platform::Applicative<::Data::Strict::These::TheseF<E>>
    : platform::ApplicativeDefaults<::Data::Strict::These::TheseF<E>> {
  template <class A>
  static ::Data::Strict::These::These<E, A> pure(A a) {
    // A That carries no first payload, so combining it with another value adds nothing to that
    // side, as the identity law of `pure` needs.
    return ::Data::Strict::These::These<E, A>(::Data::Strict::These::That<A>{std::move(a)});
  }
  template <class FF, class A>
  static auto apply(const ::Data::Strict::These::These<E, FF>& ff, const ::Data::Strict::These::These<E, A>& x) {
    return liftA2([](const FF& f, const A& a) { return f(a); }, ff, x);
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const ::Data::Strict::These::These<E, A>& x, const ::Data::Strict::These::These<E, C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    using R = ::Data::Strict::These::These<E, B>;
    // A This on the left ends the computation: neither y's first payload nor f is used. This "a"
    // with These "b" 2 gives This "a", not This "ab".
    if (x.isThis()) return R(::Data::Strict::These::This<E>{*x.here()});
    std::optional<E> keep;
    const E* a = ::Data::Strict::These::detail::combined(x.here(), y.here(), keep);
    // Here y has a first payload, so `a` is not null. These "a" 1 with This "b" gives This "ab":
    // what x gathered is kept although there is no second payload to pass to f.
    if (y.isThis()) return R(::Data::Strict::These::This<E>{*a});
    // Both second payloads exist from here on. These "a" 1 and These "b" 2 under addition give
    // These "ab" 3, and two That values give a That because `a` is null.
    B b = f(*x.there(), *y.there());
    return ::Data::Strict::These::detail::make<E, B>(a, &b);
  }
};
template <platform::IsSemigroup E>
struct platform::Monad<::Data::Strict::These::TheseF<E>> : platform::MonadDefaults<::Data::Strict::These::TheseF<E>> {
  template <class A, class K>
  static auto bind(const ::Data::Strict::These::These<E, A>& m, K&& k) {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    using B = typename R::second_type;
    // k needs a second payload, so for a This it is not called and the first payload is carried
    // into the result type.
    if (m.isThis()) return R(::Data::Strict::These::This<E>{*m.here()});
    R r = k(*m.there());
    // With nothing gathered before it, k's answer stands unchanged.
    if (m.isThat()) return r;
    std::optional<E> keep;
    // m is a These here, so the combined first payload is not null and `make` has what it needs
    // even if r is a This: These "a" 1 with k giving This "b" becomes This "ab".
    return ::Data::Strict::These::detail::make<E, B>(::Data::Strict::These::detail::combined(m.here(), r.here(), keep),
                                                     r.there());
  }
  /// The steps' first-type payloads combined in order, in constant stack.
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<R&>().there()->right())>;
    // Empty until some step yields a first payload, so that no neutral element of E is needed. If
    // no step yields one, the final result is a That.
    std::optional<E> acc;
    for (;;) {
      R r = step(a);
      // Earlier payloads stay on the left, as the semigroup need not be commutative. This must
      // precede the This test below, which dereferences `acc` and relies on the current step's
      // payload having been stored.
      if (r.here()) acc = acc ? platform::Semigroup<E>::combine(*acc, *r.here()) : *r.here();
      if (r.isThis()) return ::Data::Strict::These::These<E, B>(::Data::Strict::These::This<E>{*acc});
      const auto& s = *r.there();
      // A right value ends the loop. A step giving These "x" with left 1 and then one giving These
      // "y" with right 9 produce These "xy" 9.
      if (s.isRight()) return ::Data::Strict::These::detail::make<E, B>(acc ? &*acc : nullptr, &s.right());
      // s refers into r, which dies at the end of this pass, so the next seed must be stored in
      // `a` now.
      a = s.left();
    }
  }
};

template <>
struct platform::Bifunctor<::Data::Strict::These::TheseF2> : platform::BifunctorDefaults<::Data::Strict::These::TheseF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const ::Data::Strict::These::These<A, B>& x) {
    using C = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    using D = std::decay_t<std::invoke_result_t<Gn&, const B&>>;
    // An optional records which sides exist and asks no default constructor of C or D. The
    // constructor survives because each side is filled exactly when x has it.
    std::optional<C> c;
    std::optional<D> d;
    if (x.here()) c.emplace(f(*x.here()));
    if (x.there()) d.emplace(g(*x.there()));
    return ::Data::Strict::These::detail::make<C, D>(c ? &*c : nullptr, d ? &*d : nullptr);
  }
};
template <>
struct platform::Bifoldable<::Data::Strict::These::TheseF2>
    : platform::BifoldableDefaults<::Data::Strict::These::TheseF2> {
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldr(Fn&& f, Gn&& g, C z, const ::Data::Strict::These::These<A, B>& x) {
    // A right fold takes the second payload first, so These gives f(a, g(b, z)). With subtraction
    // in both places, a = 5, b = 3 and z = 1 give 3 - 1 = 2, then 5 - 2 = 3.
    if (x.there()) z = g(*x.there(), std::move(z));
    if (x.here()) z = f(*x.here(), std::move(z));
    return z;
  }
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldl(Fn&& f, Gn&& g, C z, const ::Data::Strict::These::These<A, B>& x) {
    // The mirror of `bifoldr`: the result is g(f(z, a), b). The same numbers give 1 - 5 = -4, then
    // -4 - 3 = -7.
    if (x.here()) z = f(std::move(z), *x.here());
    if (x.there()) z = g(std::move(z), *x.there());
    return z;
  }
  /// Through the monoid's `mappend`, never its `<>`: a single payload is
  /// `mappend (f x) mempty`, both `mappend (f x) (mappend (g y) mempty)`.
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& f, Gn&& g, const ::Data::Strict::These::These<A, B>& x) {
    using M = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    using Mo = platform::Monoid<M>;
    if (x.isThis()) return Mo::mappend(f(*x.here()), Mo::mempty());
    if (x.isThat()) return Mo::mappend(g(*x.there()), Mo::mempty());
    // A statement of its own makes f run before g; C++ leaves the order of evaluating a call's
    // arguments open, so f(...) written inside the `mappend` call could run second.
    M fx = f(*x.here());
    return Mo::mappend(fx, Mo::mappend(g(*x.there()), Mo::mempty()));
  }
  /// A single payload as it is; both joined by `mappend`.
  template <class M>
  static M bifold(const ::Data::Strict::These::These<M, M>& x) {
    if (x.isThese()) return platform::Monoid<M>::mappend(*x.here(), *x.there());
    return x.isThis() ? *x.here() : *x.there();
  }
};
template <>
struct platform::Bitraversable<::Data::Strict::These::TheseF2>
    : platform::BitraversableDefaults<::Data::Strict::These::TheseF2> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const ::Data::Strict::These::These<A, B>& x) {
    using C = platform::detail::ResArg<Fn, A>;
    using D = platform::detail::ResArg<Gn, B>;
    using R = ::Data::Strict::These::These<C, D>;
    // One payload means one effectful call, so mapping the constructor over it is enough and
    // `Applicative` is not needed.
    if (x.isThis()) return platform::Functor<G>::fmap([](const C& c) { return R(::Data::Strict::These::This<C>{c}); }, f(*x.here()));
    if (x.isThat()) return platform::Functor<G>::fmap([](const D& d) { return R(::Data::Strict::These::That<D>{d}); }, g(*x.there()));
    auto fa = f(*x.here());  // the first payload's effects first
    // Kept as a separate statement from the call of f, since as arguments of `liftA2` the two
    // could be evaluated in either order.
    auto gb = g(*x.there());
    return platform::Applicative<G>::liftA2([](const C& c, const D& d) { return R(::Data::Strict::These::These_<C, D>{c, d}); }, fa, gb);
  }
};

/// The 14 rows of re-nesting.
template <>
struct Data::Bifunctor::Assoc::Assoc<::Data::Strict::These::TheseF2> {
  template <class A, class B, class C>
  static auto assoc(const ::Data::Strict::These::These<::Data::Strict::These::These<A, B>, C>& x) {
    namespace T = ::Data::Strict::These;
    using In = T::These<B, C>;
    // The nested value is flattened to three optional payloads, null where absent, and then
    // grouped anew. These (This a) c gives a, no b and c; the inner value becomes That c and the
    // result These a (That c).
    const A* a = x.here() ? x.here()->here() : nullptr;
    const B* b = x.here() ? x.here()->there() : nullptr;
    const C* c = x.there();
    std::optional<In> in;
    // The inner value is built only if it would have a payload, as `make` requires. Otherwise x
    // was This (This a), and the result is This a with no inner part.
    if (b || c) in.emplace(T::detail::make<B, C>(b, c));
    return T::detail::make<A, In>(a, in ? &*in : nullptr);
  }
  template <class A, class B, class C>
  static auto unassoc(const ::Data::Strict::These::These<A, ::Data::Strict::These::These<B, C>>& x) {
    namespace T = ::Data::Strict::These;
    using In = T::These<A, B>;
    // The same flattening from the other nesting, grouping the first two payloads. These a (That
    // c) becomes These (This a) c, which undoes the example of `assoc`.
    const A* a = x.here();
    const B* b = x.there() ? x.there()->here() : nullptr;
    const C* c = x.there() ? x.there()->there() : nullptr;
    std::optional<In> in;
    // Without a and b the input was That (That c), and the result is simply That c.
    if (a || b) in.emplace(T::detail::make<A, B>(a, b));
    return T::detail::make<In, C>(in ? &*in : nullptr, c);
  }
};
template <>
struct Data::Bifunctor::Swap::Swap<::Data::Strict::These::TheseF2> {
  template <class A, class B>
  static ::Data::Strict::These::These<B, A> swap(const ::Data::Strict::These::These<A, B>& x) {
    // Exchanging the pointers also exchanges the constructors: This x becomes That x, and These x
    // y becomes These y x.
    return ::Data::Strict::These::detail::make<B, A>(x.there(), x.here());
  }
};

template <>
struct platform::NFData2<::Data::Strict::These::TheseF2> {
  template <class F1, class F2, class A, class B>
  static platform::Unit liftRnf2(F1&& f1, F2&& f2, const ::Data::Strict::These::These<A, B>& x) {
    // Absent sides are skipped, and the first payload is forced before the second.
    if (x.here()) f1(*x.here());
    if (x.there()) f2(*x.there());
    return platform::unit;
  }
};
template <class E>
struct platform::NFData1<::Data::Strict::These::TheseF<E>> {
  template <class F, class A>
  static platform::Unit liftRnf(F&& f, const ::Data::Strict::These::These<E, A>& x) {
    return platform::NFData2<::Data::Strict::These::TheseF2>::liftRnf2(platform::detail::DeepRnf{}, f, x);
  }
};
template <class A, class B>
struct platform::NFData<::Data::Strict::These::These<A, B>> {
  static platform::Unit rnf(const ::Data::Strict::These::These<A, B>& x) {
    return platform::NFData2<::Data::Strict::These::TheseF2>::liftRnf2(platform::detail::DeepRnf{},
                                                                       platform::detail::DeepRnf{}, x);
  }
};

/// "This x", "That y", "These x y", payloads at 11, parenthesised above 10.
template <>
struct platform::Show2<::Data::Strict::These::TheseF2> : platform::Show2Defaults<::Data::Strict::These::TheseF2> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&&, Sp2&& sp2, Sl2&&, std::string& out, int d,
                             const ::Data::Strict::These::These<A, B>& x) {
    // The list printers are left unnamed because no constructor shows a list of payloads itself. A
    // these-value as payload is shown at 11 and so gets parentheses, as in These (This 1) 2.
    if (x.isThis())
      platform::showsUnaryWith(sp1, "This", out, d, *x.here());
    else if (x.isThat())
      platform::showsUnaryWith(sp2, "That", out, d, *x.there());
    else
      platform::showsBinaryWith(sp1, sp2, "These", out, d, *x.here(), *x.there());
  }
};
template <class E>
struct platform::Show1<::Data::Strict::These::TheseF<E>> : platform::Show1Defaults<::Data::Strict::These::TheseF<E>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const ::Data::Strict::These::These<E, A>& x) {
    platform::Show2<::Data::Strict::These::TheseF2>::liftShowsPrec2(platform::ShowsPrecOf<E>{}, platform::ShowListOf<E>{},
                                                                    sp, sl, out, d, x);
  }
};
template <platform::Showable A, platform::Showable B>
struct platform::Show<::Data::Strict::These::These<A, B>> {
  static void showsPrec(std::string& out, int d, const ::Data::Strict::These::These<A, B>& x) {
    platform::showsPrec2(out, d, x);
  }
};

template <>
struct platform::Read2<::Data::Strict::These::TheseF2> : platform::Read2Defaults<::Data::Strict::These::TheseF2> {
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&&, Rp2&& rp2, Rl2&&, int d, platform::ReadCursor at) {
    using A = platform::ReadElem<Rp1>;
    using B = platform::ReadElem<Rp2>;
    using R = ::Data::Strict::These::These<A, B>;
    return platform::readsData<R>(
        [&](std::u32string_view kw, platform::ReadCursor c) {
          // The parses of the three constructors are gathered into one list, in constructor order.
          platform::Parses<R> out =
              platform::readsUnaryWith(rp1, "This", [](A x) { return R(::Data::Strict::These::This<A>{std::move(x)}); }, kw, c);
          platform::append(out, platform::readsUnaryWith(
                                    rp2, "That", [](B y) { return R(::Data::Strict::These::That<B>{std::move(y)}); }, kw, c));
          platform::append(out, platform::readsBinaryWith(
                                    rp1, rp2, "These",
                                    [](A x, B y) { return R(::Data::Strict::These::These_<A, B>{std::move(x), std::move(y)}); },
                                    kw, c));
          return out;
        },
        d, at);
  }
};
template <class E>
struct platform::Read1<::Data::Strict::These::TheseF<E>> : platform::Read1Defaults<::Data::Strict::These::TheseF<E>> {
  template <class Rp, class Rl>
  static platform::Parses<::Data::Strict::These::These<E, platform::ReadElem<Rp>>> liftReadsPrec(Rp&& rp, Rl&& rl, int d,
                                                                                             platform::ReadCursor at) {
    return platform::Read2<::Data::Strict::These::TheseF2>::liftReadsPrec2(platform::ReadsPrecOf<E>{},
                                                                           platform::ReadListOf<E>{}, rp, rl, d, at);
  }
};
/// Any number of parentheses; each constructor only up to precedence 10.
template <platform::Readable A, platform::Readable B>
struct platform::Read<::Data::Strict::These::These<A, B>> {
  using R = ::Data::Strict::These::These<A, B>;
  static platform::Parses<R> readsPrec(int d, platform::ReadCursor at) {
    // The constructors are read at p, the precedence `parens` hands in, and not at d, so a value
    // in parentheses can be accepted where a bare one would be refused.
    return platform::parens<R>(d, at, [](int p, platform::ReadCursor c) {
      platform::Parses<R> out =
          platform::readCon<R, A>(p, c, "This", [](A x) { return R(::Data::Strict::These::This<A>{std::move(x)}); });
      platform::append(out,
                       platform::readCon<R, B>(p, c, "That", [](B y) { return R(::Data::Strict::These::That<B>{std::move(y)}); }));
      platform::append(out, platform::readCon<R, A, B>(p, c, "These", [](A x, B y) {
                         return R(::Data::Strict::These::These_<A, B>{std::move(x), std::move(y)});
                       }));
      return out;
    });
  }
};

/// The bytes of the platform's lazy these-value of equal content.
template <platform::IsBinary A, platform::IsBinary B>
struct platform::Binary<::Data::Strict::These::These<A, B>> : platform::BinaryDefaults<::Data::Strict::These::These<A, B>> {
  using T = ::Data::Strict::These::These<A, B>;
  using L = platform::These<A, B>;
  // The byte layout is left wholly to the platform's instance: the value is first copied into the
  // lazy type with the same constructor. Encoding and decoding thus stay in step with that type.
  static platform::Builder put(const T& x) {
    if (x.isThis()) return platform::Binary<L>::put(L(platform::This(*x.here())));
    if (x.isThat()) return platform::Binary<L>::put(L(platform::That(*x.there())));
    return platform::Binary<L>::put(L(platform::TheseBoth(*x.here(), *x.there())));
  }
  static platform::Get<T> get() {
    // The decoded value's sides choose the constructor again through `make`, so This, That and
    // These come back as they were written.
    return platform::fmap([](const L& l) { return ::Data::Strict::These::detail::make<A, B>(l.here(), l.there()); },
                          platform::Binary<L>::get());
  }
};

/// Salt times 0x100000001b3, xor the constructor tag 0, 1 or 2; `These`
/// hashes the first payload into that salt and the second into the result.
template <>
struct platform::Hashable2<::Data::Strict::These::TheseF2> {
  template <class H1, class H2, class A, class B>
  static std::int64_t liftHashWithSalt2(H1&& h1, H2&& h2, std::int64_t s, const ::Data::Strict::These::These<A, B>& x) {
    // By the formula above, a salt of 1 starts This at 0x100000001b3, That at 0x100000001b2 and
    // These at 0x100000001b1. The tag keeps This 5 and That 5 from starting at the same salt when
    // A and B are one type. Changing the tags or the payload order changes every resulting hash.
    if (x.isThis()) return h1(platform::mix(s, 0), *x.here());
    if (x.isThat()) return h2(platform::mix(s, 1), *x.there());
    return h2(h1(platform::mix(s, 2), *x.here()), *x.there());
  }
};
template <class E>
struct platform::Hashable1<::Data::Strict::These::TheseF<E>> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t s, const ::Data::Strict::These::These<E, A>& x) {
    return platform::Hashable2<::Data::Strict::These::TheseF2>::liftHashWithSalt2(platform::HashWithSaltOf<E>{}, h, s, x);
  }
};
template <platform::IsHashable A, platform::IsHashable B>
struct platform::Hashable<::Data::Strict::These::These<A, B>>
    : platform::HashableDefaults<::Data::Strict::These::These<A, B>> {
  static std::int64_t hashWithSalt(std::int64_t s, const ::Data::Strict::These::These<A, B>& x) {
    return platform::hashWithSalt2(s, x);
  }
};

/// `This` versus (`That` versus `These`), the last the product of its fields.
template <class A, class B>
struct platform::generic::Generic<::Data::Strict::These::These<A, B>> {
  using T = ::Data::Strict::These::These<A, B>;
  template <const char* N, class X>
  using C = M1<ConstructorLevel, ::Data::Strict::These::detail::Con<N, 1>, ::Data::Strict::These::detail::Field<X>>;
  using Shape = M1<
      DatatypeLevel, ::Data::Strict::detail::TypeMeta<::Data::Strict::These::detail::kThese, ::Data::Strict::These::detail::kModule>,
      Sum<C<::Data::Strict::These::detail::kThis, A>,
          Sum<C<::Data::Strict::These::detail::kThat, B>,
              M1<ConstructorLevel, ::Data::Strict::These::detail::Con<::Data::Strict::These::detail::kThese, 2>,
                 Prod<::Data::Strict::These::detail::Field<A>, ::Data::Strict::These::detail::Field<B>>>>>>;
  using Rep = Strip<Shape>;
  using Inner = Sum<B, Prod<A, B>>;
  // `Shape` carries the names and other metadata, while the values handled here are of the plain
  // sum `Rep`. The nesting leans right: This is L1, That is R1 of L1, and These is R1 of R1 with a
  // product.
  static Rep from(const T& x) {
    if (x.isThis()) return Rep::L1(*x.here());
    if (x.isThat()) return Rep::R1(Inner::L1(*x.there()));
    return Rep::R1(Inner::R1(Prod<A, B>{*x.here(), *x.there()}));
  }
  static T to(const Rep& r) {
    if (r.isL1()) return T(::Data::Strict::These::This<A>{*r.l1()});
    // Since r is not L1, its right side is present; the same reasoning covers `i.r1()` on the last
    // line.
    const Inner& i = *r.r1();
    if (i.isL1()) return T(::Data::Strict::These::That<B>{*i.l1()});
    return T(::Data::Strict::These::These_<A, B>{i.r1()->left, i.r1()->right});
  }
};
/// The one-parameter view: first-type fields constant, the second the parameter.
template <class E>
struct platform::generic::Generic1<::Data::Strict::These::TheseF<E>> {
  using Rep1F = SumF<K1F<E>, SumF<Par1F, ProdF<K1F<E>, Par1F>>>;
  template <class A>
  using Rep1 = Sum<E, Sum<Par1<A>, Prod<E, Par1<A>>>>;
  // The same nesting as `from`, but the second payload is wrapped in `Par1` to mark it as the
  // parameter, while the first stays bare. `to1` must unwrap it at both places where it occurs.
  template <class A>
  static Rep1<A> from1(const ::Data::Strict::These::These<E, A>& x) {
    using In = Sum<Par1<A>, Prod<E, Par1<A>>>;
    if (x.isThis()) return Rep1<A>::L1(*x.here());
    if (x.isThat()) return Rep1<A>::R1(In::L1(Par1<A>{*x.there()}));
    return Rep1<A>::R1(In::R1(Prod<E, Par1<A>>{*x.here(), Par1<A>{*x.there()}}));
  }
  template <class A>
  static ::Data::Strict::These::These<E, A> to1(const Rep1<A>& r) {
    using T = ::Data::Strict::These::These<E, A>;
    if (r.isL1()) return T(::Data::Strict::These::This<E>{*r.l1()});
    const auto& i = *r.r1();
    if (i.isL1()) return T(::Data::Strict::These::That<A>{i.l1()->unPar1});
    return T(::Data::Strict::These::These_<E, A>{i.r1()->left, i.r1()->right.unPar1});
  }
};

/// The reflective record: "This", "That", "These" (indexes 1 to 3).
template <platform::data::HasData A, platform::data::HasData B>
struct platform::data::DataOf<::Data::Strict::These::These<A, B>> {
  static const platform::data::Data& get() {
    // Built once for each pair of types and returned by reference, so repeated calls give the same
    // record. The engine's record comes first, then `withCast2` fills its `dataCast2` slot, so
    // that a request for this two-parameter constructor is answered and one for another gives
    // nothing.
    static const platform::data::Data d = ::Data::Strict::detail::withCast2<&::Data::Strict::These::detail::theseTyConRep>(
        platform::data::algebraicData(::Data::Strict::These::detail::TheseShape<A, B>::shape()));
    return d;
  }
};
