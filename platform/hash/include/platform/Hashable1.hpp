// platform/Hashable1.hpp — lifted hashing of type constructors: Hashable1
// (`liftHashWithSalt(h, salt, x)`, with h(salt, element) -> std::int64_t)
// and Hashable2 (`liftHashWithSalt2(h1, h2, salt, x)`), with instances for
// optional values, lists, NonEmpty, Either, pairs, Identity and Const, and
// the plain Hashable of NonEmpty, Identity and Const.
//
// Each lifted hash equals the plain hash when h is the element's own
// `hashWithSalt`:
//
//   platform::liftHashWithSalt([](std::int64_t s, int x) { return platform::hashWithSalt(s, x); }, 7,
//                              std::optional<int>(3)) == platform::hashWithSalt(7, std::optional<int>(3));
//
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Bifunctor.hpp>
#include <platform/Hashable.hpp>

namespace platform {

// Specialised per constructor tag. The primary template is left undefined, so a constructor
// without an instance makes `IsHashable1` false. `Hashable2` works the same way for two arguments.
template <class F, class = void>
struct Hashable1;
template <class P, class = void>
struct Hashable2;

namespace detail {
// Gives the concepts below a callable of the right shape. They only check that the call compiles,
// so it is never run there.
struct ProbeHash {
  std::int64_t operator()(std::int64_t s, const ProbeA&) const { return s; }
};
}  // namespace detail

// Asks about the constructor alone: the probe element stands in for a real one, so being true says
// nothing of whether a given element type is hashable.
template <class F>
concept IsHashable1 = requires(const Ap<F, detail::ProbeA>& x, detail::ProbeHash h) {
  { Hashable1<F>::liftHashWithSalt(h, std::int64_t{0}, x) } -> std::same_as<std::int64_t>;
};
template <class P>
concept IsHashable2 = requires(const Ap2<P, detail::ProbeA, detail::ProbeA>& x, detail::ProbeHash h) {
  { Hashable2<P>::liftHashWithSalt2(h, h, std::int64_t{0}, x) } -> std::same_as<std::int64_t>;
};

/// The element type's own hashWithSalt as a callable.
template <class A>
struct HashWithSaltOf {
  std::int64_t operator()(std::int64_t s, const A& x) const { return Hashable<A>::hashWithSalt(s, x); }
};

// `h` is passed on as an lvalue, so the instance uses the caller's own callable, without a copy,
// and may call it once per element.
template <class H, class X>
  requires IsHashable1<TyCon<X>>
std::int64_t liftHashWithSalt(H&& h, std::int64_t salt, const X& x) {
  return Hashable1<TyCon<X>>::liftHashWithSalt(h, salt, x);
}
template <class H1, class H2, class X>
  requires IsHashable2<TyCon2<X>>
std::int64_t liftHashWithSalt2(H1&& h1, H2&& h2, std::int64_t salt, const X& x) {
  return Hashable2<TyCon2<X>>::liftHashWithSalt2(h1, h2, salt, x);
}
// Takes the element type from `X` and supplies its own hash, so that type needs a `Hashable`
// instance.
template <class X>
std::int64_t hashWithSalt1(std::int64_t salt, const X& x) {
  return liftHashWithSalt(HashWithSaltOf<ArgOf<X>>{}, salt, x);
}
template <class X>
std::int64_t hashWithSalt2(std::int64_t salt, const X& x) {
  return liftHashWithSalt2(HashWithSaltOf<typename TyCon2Of<X>::first>{},
                           HashWithSaltOf<typename TyCon2Of<X>::second>{}, salt, x);
}

template <>
struct Hashable1<MaybeF> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t s, const std::optional<A>& x) {
    // The tag is mixed in before the payload. With salt 0, an empty value gives 0, while a held
    // integer 0 gives the tag times the prime, which is not 0.
    return x ? h(mix(s, hashPresentTag), *x) : mix(s, 0);
  }
};
template <>
struct Hashable1<ListF> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t s, const std::vector<A>& xs) {
    // Each result is the salt of the next call, so order counts: from salt 0 with integer hashing,
    // 1 then 2 gives 0x100000001b1, but 2 then 1 gives 0x20000000367.
    for (const A& x : xs) s = h(s, x);
    // Without the length, the pair ([1], [2]) would hash like ([1, 2], []), as both chain the same
    // elements.
    return mix(s, static_cast<std::int64_t>(xs.size()));
  }
};
/// The head, then the tail as a list.
template <>
struct Hashable1<NonEmptyF> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t s, const NonEmpty<A>& xs) {
    s = h(s, xs.head);
    for (const A& x : xs.tail) s = h(s, x);
    // Only the tail's length is mixed in: {1, {2, 3}} ends with 2, where the vector {1, 2, 3} ends
    // with 3, so the two hashes differ.
    return mix(s, static_cast<std::int64_t>(xs.tail.size()));
  }
};
template <>
struct Hashable2<EitherF2> {
  template <class H1, class H2, class A, class B>
  static std::int64_t liftHashWithSalt2(H1&& h1, H2&& h2, std::int64_t s, const Either<A, B>& x) {
    // Only the function for the side that is present gets called.
    return x.isLeft() ? h1(mix(s, 0), x.left()) : h2(mix(s, hashPresentTag), x.right());
  }
};
template <class E>
struct Hashable1<EitherF<E>> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t s, const Either<E, A>& x) {
    // `E` is fixed by the constructor, so a `Left` is hashed by its own instance and `h` sees only
    // a `Right`.
    return Hashable2<EitherF2>::liftHashWithSalt2(HashWithSaltOf<E>{}, h, s, x);
  }
};
template <>
struct Hashable2<PairF2> {
  template <class H1, class H2, class A, class B>
  static std::int64_t liftHashWithSalt2(H1&& h1, H2&& h2, std::int64_t s, const std::pair<A, B>& x) {
    // The first component's hash salts the second, so swapping the components generally changes
    // the result.
    return h2(h1(s, x.first), x.second);
  }
};
template <class X>
struct Hashable1<PairF<X>> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t s, const std::pair<X, A>& x) {
    return Hashable2<PairF2>::liftHashWithSalt2(HashWithSaltOf<X>{}, h, s, x);
  }
};
template <>
struct Hashable1<IdentityF> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t s, const Identity<A>& x) {
    return h(s, x.runIdentity);
  }
};
template <>
struct Hashable2<ConstF2> {
  template <class H1, class H2, class A, class B>
  static std::int64_t liftHashWithSalt2(H1&& h1, H2&&, std::int64_t s, const Const<A, B>& x) {
    // A `Const` holds no value of its second type, so the second function has nothing to hash and
    // is ignored.
    return h1(s, x.getConst);
  }
};
template <class C>
struct Hashable1<ConstF<C>> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&&, std::int64_t s, const Const<C, A>& x) {
    return Hashable<C>::hashWithSalt(s, x.getConst);
  }
};

template <class A>
  requires IsHashable<A>
struct Hashable<NonEmpty<A>> : HashableDefaults<NonEmpty<A>> {
  // Going through the lifted instance keeps the plain and lifted hashes equal by construction.
  static std::int64_t hashWithSalt(std::int64_t s, const NonEmpty<A>& x) { return hashWithSalt1(s, x); }
};
template <class A>
  requires IsHashable<A>
struct Hashable<Identity<A>> : HashableDefaults<Identity<A>> {
  // No tag is mixed in, so salted hashes match the held value's. The unsalted `hash` starts from
  // `defaultSalt`, however: it is 1 for the integer 1, but mix(defaultSalt, 1) for an `Identity`
  // of it.
  static std::int64_t hashWithSalt(std::int64_t s, const Identity<A>& x) { return Hashable<A>::hashWithSalt(s, x.runIdentity); }
};
// Only `C` has to be hashable, as no value of `A` is stored.
template <class C, class A>
  requires IsHashable<C>
struct Hashable<Const<C, A>> : HashableDefaults<Const<C, A>> {
  static std::int64_t hashWithSalt(std::int64_t s, const Const<C, A>& x) { return Hashable<C>::hashWithSalt(s, x.getConst); }
};

}  // namespace platform
