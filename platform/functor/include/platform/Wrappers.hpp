// platform/Wrappers.hpp — the standard wrapper types and their instances:
// `Tagged` (a value with a phantom tag type), `Arg` (a value with a payload,
// ordered by the value alone), `Proxy` (no value), `Down` (the reversed
// order), `Dual` (the flipped semigroup), the semigroups `First` and `Last`
// (the first or last of two values) and the monoids `monoid::First` and
// `monoid::Last` (the first or last present optional value), `Solo` (the
// one-element tuple), and the classes over type constructors for these and
// for `Min`, `Max`, `Sum`, `Product` (platform/Semigroup.hpp).
//
//   platform::combine(platform::Dual<std::string>{"a"}, platform::Dual<std::string>{"b"});  // Dual "ba"
//   platform::Arg<int, std::string>{1, "x"} == platform::Arg<int, std::string>{1, "y"};     // true
//   platform::fmap([](int x) { return x + 1; }, platform::Sum<int>{1});                        // Sum 2
//   platform::show(platform::Down<std::int64_t>{-1});                                        // "Down (-1)"
//
// The optional monoids' Functor, Applicative and Monad are those of the
// optional value they hold (`pure<FirstMF>(1)` is `First (Just 1)`).
//
// The one-field wrappers whose element is their field (Down, Dual, First,
// Last, Min, Max, Sum, Product, Solo) share one tag, `NewtypeF<W>`, and one
// set of instances: Functor, Applicative, Monad (with its loop), Foldable,
// Foldable1, Traversable and the lifted Eq1, Ord1, Show1, Read1, NFData1.
// Their text forms: "Sum {getSum = 1}" for the record wrappers, "Down x" and
// "MkSolo x" for the prefix ones, parenthesised from precedence 11.
//
// Thread-safety: values are immutable; all functions are pure.
#pragma once

#include <platform/Foldable1.hpp>
#include <platform/Lifted.hpp>

#include <compare>
#include <string_view>

namespace platform {

// ---- the types ---------------------------------------------------------------------------------

/// A value of type B tagged with the phantom type S.
template <class S, class B>
struct Tagged {
  // S occurs only in the type and no value of it is stored, so it may be incomplete or impossible
  // to build. Two Tagged values with different S are different types, and the operators below do
  // not compare them.
  B unTagged;
  friend bool operator==(const Tagged&, const Tagged&) = default;
  friend auto operator<=>(const Tagged&, const Tagged&) = default;
};
/// A value with a payload: equality and order look at the value only.
template <class A, class B>
struct Arg {
  A value;
  B payload;
  // Two Args that compare equal may still differ in payload, so they are not interchangeable; B
  // needs no comparison operators at all.
  friend bool operator==(const Arg& x, const Arg& y) { return x.value == y.value; }
  // The constraint removes only the ordering when A has no `<=>`; equality stays available.
  friend auto operator<=>(const Arg& x, const Arg& y)
    requires requires(const A& a) { a <=> a; }
  {
    return x.value <=> y.value;
  }
};
/// No value, a phantom type T.
template <class T>
struct Proxy {
  // A Proxy holds nothing, so any two of the same type are equal, and T needs no operators.
  friend constexpr bool operator==(Proxy, Proxy) noexcept { return true; }
  friend constexpr std::strong_ordering operator<=>(Proxy, Proxy) noexcept { return std::strong_ordering::equal; }
};
/// The order of A reversed.
template <class A>
struct Down {
  A getDown;
  friend bool operator==(const Down&, const Down&) = default;
  // The operands are swapped, not the result negated, so the comparison category of A is kept.
  // `Down{1} <=> Down{2}` evaluates `2 <=> 1` and is greater.
  friend auto operator<=>(const Down& x, const Down& y)
    requires requires(const A& a) { a <=> a; }
  {
    return y.getDown <=> x.getDown;
  }
};
/// The semigroup of A with its arguments flipped.
template <class A>
struct Dual {
  A getDual;
  friend bool operator==(const Dual&, const Dual&) = default;
  // Only combining is flipped for Dual; its order is that of A, unlike Down.
  friend auto operator<=>(const Dual&, const Dual&) = default;
};
/// The semigroup keeping the first of two values.
template <class A>
struct First {
  // Holds a value in every case, so this type has a semigroup but no identity element; the
  // optional-based monoid::First adds one.
  A getFirst;
  friend bool operator==(const First&, const First&) = default;
  friend auto operator<=>(const First&, const First&) = default;
};
/// The semigroup keeping the last of two values.
template <class A>
struct Last {
  A getLast;
  friend bool operator==(const Last&, const Last&) = default;
  friend auto operator<=>(const Last&, const Last&) = default;
};
/// The one-element tuple.
template <class A>
struct Solo {
  A getSolo;
  friend bool operator==(const Solo&, const Solo&) = default;
  friend auto operator<=>(const Solo&, const Solo&) = default;
};
namespace monoid {
/// The monoid keeping the first present value.
template <class A>
struct First {
  std::optional<A> getFirst;
  // The defaulted operators compare the optionals, so an empty First equals another empty one and
  // orders before any present value.
  friend bool operator==(const First&, const First&) = default;
  friend auto operator<=>(const First&, const First&) = default;
};
/// The monoid keeping the last present value.
template <class A>
struct Last {
  std::optional<A> getLast;
  friend bool operator==(const Last&, const Last&) = default;
  friend auto operator<=>(const Last&, const Last&) = default;
};
}  // namespace monoid

// ---- tags ----------------------------------------------------------------------------------------

/// A one-field wrapper whose field is its element.
template <template <class> class W>
struct NewtypeF {
  // Makes the wrapper template itself usable as a type argument: `NewtypeF<Sum>::ap<int>` is
  // `Sum<int>`.
  template <class A>
  using ap = W<A>;
};
// Fixes the tag and leaves the value type open, for the one-argument classes such as Functor;
// TaggedF2 leaves both open, for the two-argument classes such as Bifunctor.
template <class S>
struct TaggedF {
  template <class B>
  using ap = Tagged<S, B>;
};
struct TaggedF2 {
  template <class S, class B>
  using ap2 = Tagged<S, B>;
};
// Fixes the compared value's type, so the one-argument classes work on the payload.
template <class A>
struct ArgF {
  template <class B>
  using ap = Arg<A, B>;
};
struct ArgF2 {
  template <class A, class B>
  using ap2 = Arg<A, B>;
};
struct ProxyF {
  template <class T>
  using ap = Proxy<T>;
};
struct FirstMF {
  template <class A>
  using ap = monoid::First<A>;
};
struct LastMF {
  template <class A>
  using ap = monoid::Last<A>;
};
// Declares that bind calls its continuation during the call and does not keep it for later, which
// is what the Monad instances of these tags do.
template <template <class> class W>
struct BindTimingOf<NewtypeF<W>> : BindsAtOnce {};
template <>
struct BindTimingOf<FirstMF> : BindsAtOnce {};
template <>
struct BindTimingOf<LastMF> : BindsAtOnce {};

/// The text form of a one-field wrapper: its constructor and, for the record form, its field.
template <template <class> class W>
struct NewtypeText;
// Registers one wrapper: its text form, and the TyConOf entry that maps `W<A>` back to
// `NewtypeF<W>`. The shared instances below then apply to it, provided W is a struct with exactly
// one accessible field. An empty Field selects the prefix form.
#define PLATFORM_NEWTYPE_TEXT(W, Con, Field)                  \
  template <>                                                 \
  struct NewtypeText<W> {                                     \
    static constexpr std::string_view con = Con;              \
    static constexpr std::string_view field = Field;          \
  };                                                          \
  template <class A>                                          \
  struct TyConOf<W<A>> {                                      \
    using type = NewtypeF<W>;                                 \
    using arg = A;                                            \
  };
// The constructor text is separate from the C++ name: Solo is written "MkSolo". The strings are
// used for both showing and reading, so changing one alters the accepted input too.
PLATFORM_NEWTYPE_TEXT(Down, "Down", "")
PLATFORM_NEWTYPE_TEXT(Dual, "Dual", "getDual")
PLATFORM_NEWTYPE_TEXT(First, "First", "getFirst")
PLATFORM_NEWTYPE_TEXT(Last, "Last", "getLast")
PLATFORM_NEWTYPE_TEXT(Min, "Min", "getMin")
PLATFORM_NEWTYPE_TEXT(Max, "Max", "getMax")
PLATFORM_NEWTYPE_TEXT(Sum, "Sum", "getSum")
PLATFORM_NEWTYPE_TEXT(Product, "Product", "getProduct")
PLATFORM_NEWTYPE_TEXT(Solo, "MkSolo", "")
#undef PLATFORM_NEWTYPE_TEXT

template <class S, class B>
struct TyConOf<Tagged<S, B>> {
  using type = TaggedF<S>;
  using arg = B;
};
// The same type is registered twice: TyConOf treats B as the element with S fixed, and TyCon2Of
// exposes S and B as two arguments.
template <class S, class B>
struct TyCon2Of<Tagged<S, B>> {
  using type = TaggedF2;
  using first = S;
  using second = B;
};
// With A fixed, generic one-argument functions such as fmap see the payload as the element.
template <class A, class B>
struct TyConOf<Arg<A, B>> {
  using type = ArgF<A>;
  using arg = B;
};
template <class A, class B>
struct TyCon2Of<Arg<A, B>> {
  using type = ArgF2;
  using first = A;
  using second = B;
};
template <class T>
struct TyConOf<Proxy<T>> {
  using type = ProxyF;
  using arg = T;
};
// The element type is A and not `std::optional<A>`, so a callback given to fmap receives the value
// inside the optional.
template <class A>
struct TyConOf<monoid::First<A>> {
  using type = FirstMF;
  using arg = A;
};
template <class A>
struct TyConOf<monoid::Last<A>> {
  using type = LastMF;
  using arg = A;
};

namespace detail {
/// The field of a one-field wrapper.
template <class X>
const auto& fieldOf(const X& x) {
  // The structured binding reaches the single field without knowing its name, and does not compile
  // for a struct with another number of fields. The result refers into x, so it must not outlive
  // x; passing a temporary and keeping the reference would dangle.
  const auto& [v] = x;
  return v;
}
}  // namespace detail

// ---- the one-field wrappers: one set of instances ---------------------------------------------------

template <template <class> class W>
struct Functor<NewtypeF<W>> : FunctorDefaults<NewtypeF<W>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const W<A>& x) {
    // The result type is named explicitly, so the wrapper stays the same while its element type
    // becomes that of f's result.
    return W<detail::Res<Fn, A>>{f(detail::fieldOf(x))};
  }
};
template <template <class> class W>
struct Applicative<NewtypeF<W>> : ApplicativeDefaults<NewtypeF<W>> {
  template <class A>
  static W<A> pure(A a) {
    return W<A>{std::move(a)};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const W<A>& x, const W<C>& y) {
    // There is exactly one field on each side, so f is called once, with x's field first.
    return W<std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>>{f(detail::fieldOf(x), detail::fieldOf(y))};
  }
};
template <template <class> class W>
struct Monad<NewtypeF<W>> : MonadDefaults<NewtypeF<W>> {
  template <class A, class K>
  static auto bind(const W<A>& m, K&& k) {
    // Returns the result of k as it is, already wrapped; a wrapper carries no effect to combine
    // with it.
    return k(detail::fieldOf(m));
  }
  // Repeats step while it yields a left, whose value is the next state, and stops at the first
  // right. A step giving left(n + 1) below 3 and right(n * 10) otherwise, started at 0, runs
  // through 1, 2, 3 and returns 30. Looping keeps the stack constant, where nested binds would
  // grow it. A step that never gives a right does not return.
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(detail::fieldOf(std::declval<R&>()).right())>;
    for (;;) {
      R r = step(a);
      // s refers into r, which lives until the end of this pass; the next state is assigned to a
      // before r is destroyed.
      const auto& s = detail::fieldOf(r);
      if (s.isRight()) return W<B>{s.right()};
      a = s.left();
    }
  }
};
template <template <class> class W>
struct Foldable<NewtypeF<W>> : FoldableDefaults<NewtypeF<W>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const W<A>& x) {
    // There is always exactly one element, so f is called once and z is never returned untouched.
    return f(detail::fieldOf(x), std::move(z));
  }
};
template <template <class> class W>
struct Foldable1<NewtypeF<W>> : Foldable1Defaults<NewtypeF<W>> {
  template <class Fn, class A>
  static auto foldMap1(Fn&& f, const W<A>& x) {
    // With a single element nothing is combined, so the result of f is returned directly.
    return f(detail::fieldOf(x));
  }
};
template <template <class> class W>
struct Traversable<NewtypeF<W>> : TraversableDefaults<NewtypeF<W>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const W<A>& x) {
    using B = detail::ResArg<Fn, A>;
    // f runs once and decides the effect; the wrapper is then put back inside G. If G is the
    // optional and f returns empty, the whole result is empty.
    return Functor<G>::fmap([](const B& b) { return W<B>{b}; }, f(detail::fieldOf(x)));
  }
};
template <template <class> class W>
struct Eq1<NewtypeF<W>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const W<A>& x, const W<B>& y) {
    // A and B may differ, since the comparison comes from the caller and not from `operator==`.
    return eq(detail::fieldOf(x), detail::fieldOf(y));
  }
};
template <template <class> class W>
struct Ord1<NewtypeF<W>> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const W<A>& x, const W<B>& y) {
    // Down is the one wrapper that reverses order, so its arguments are swapped to agree with its
    // `<=>`. Comparing Down 1 with Down 2 calls cmp(2, 1), which gives GT under the usual order.
    if constexpr (std::is_same_v<W<A>, Down<A>>)
      return cmp(detail::fieldOf(y), detail::fieldOf(x));
    else
      return cmp(detail::fieldOf(x), detail::fieldOf(y));
  }
};
template <template <class> class W>
struct Show1<NewtypeF<W>> : Show1Defaults<NewtypeF<W>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&&, std::string& out, int d, const W<A>& x) {
    // The choice is made at compile time from the registered text: no field name gives "Down x", a
    // field name gives "Sum {getSum = 1}". The list shower is not needed, as the field is a single
    // element.
    if constexpr (NewtypeText<W>::field.empty())
      showsUnaryWith(sp, NewtypeText<W>::con, out, d, detail::fieldOf(x));
    else
      showsRecordWith(sp, NewtypeText<W>::con, NewtypeText<W>::field, out, d, detail::fieldOf(x));
  }
};
template <template <class> class W>
struct Read1<NewtypeF<W>> : Read1Defaults<NewtypeF<W>> {
  template <class Rp, class Rl>
  static Parses<W<ReadElem<Rp>>> liftReadsPrec(Rp&& rp, Rl&&, int d, ReadCursor at) {
    using R = W<ReadElem<Rp>>;
    // Builds the wrapper from a parsed field; it is generic so that one lambda serves both text
    // forms.
    auto make = [](auto x) { return R{std::move(x)}; };
    // Has to mirror the test in liftShowsPrec, so that a wrapper is read in the form in which it
    // is shown.
    if constexpr (NewtypeText<W>::field.empty())
      return readsData<R>(
          [&](std::u32string_view kw, ReadCursor c) { return readsUnaryWith(rp, NewtypeText<W>::con, make, kw, c); },
          d, at);
    else
      return readsRecordWith(rp, NewtypeText<W>::con, NewtypeText<W>::field, make, d, at);
  }
};
template <template <class> class W>
struct NFData1<NewtypeF<W>> {
  template <class Fn, class A>
  static Unit liftRnf(Fn&& f, const W<A>& x) {
    // Forcing the single field with f forces the whole value; the result carries no information.
    f(detail::fieldOf(x));
    return unit;
  }
};

namespace detail {
// The general case: a type that is not a one-argument template applied to a type is no one-field
// wrapper.
template <class T>
struct NewtypeParts {
  static constexpr bool is = false;
};
template <template <class> class W, class A>
struct NewtypeParts<W<A>> {
  // Matching `W<A>` is not enough, since Proxy has that shape too. The test also needs a
  // NewtypeText entry; the primary has no definition, so an unregistered template gives false
  // instead of an error.
  static constexpr bool is = requires { NewtypeText<W>::con; };
  // Use only where `is` is true. For other templates NewtypeText has no members and evaluating
  // this does not compile.
  static constexpr bool record = !NewtypeText<W>::field.empty();
};
template <class T>
concept OneFieldWrapper = NewtypeParts<T>::is;
}  // namespace detail

// One Show covers every registered wrapper whose element is showable. The concept keeps it from
// competing with the separate instances of Tagged, Arg and Proxy.
template <class T>
  requires detail::OneFieldWrapper<T> && Showable<ArgOf<T>>
struct Show<T> {
  static void showsPrec(std::string& out, int d, const T& x) { showsPrec1(out, d, x); }
};
/// The derived reader: the record form also bare at precedence 11.
template <class T>
  requires detail::OneFieldWrapper<T> && Readable<ArgOf<T>>
struct Read<T> {
  static Parses<T> readsPrec(int d, ReadCursor at) {
    // Only the plain reader lowers 11 to 10, and only for record forms: Sum at 11 is read as if at
    // 10, so its text needs no parentheses there, while Down stays at 11. The lifted reader passes
    // d through unchanged.
    return readsPrec1<T>(detail::NewtypeParts<T>::record && d == 11 ? 10 : d, at);
  }
};
template <class T>
  requires detail::OneFieldWrapper<T> && IsNFData<ArgOf<T>>
struct NFData<T> {
  // Goes straight to the element's own NFData and skips the lifted instance.
  static Unit rnf(const T& x) { return NFData<ArgOf<T>>::rnf(detail::fieldOf(x)); }
};

// ---- semigroups and monoids ---------------------------------------------------------------------

template <class A>
struct Semigroup<Dual<A>, std::enable_if_t<IsSemigroup<A>>> : SemigroupDefaults<Dual<A>> {
  // Only the argument order changes, so the result is associative whenever A's combine is.
  static Dual<A> combine(const Dual<A>& x, const Dual<A>& y) { return {Semigroup<A>::combine(y.getDual, x.getDual)}; }
};
template <class A>
struct Monoid<Dual<A>, std::enable_if_t<IsMonoid<A>>> : MonoidDefaults<Dual<A>> {
  // An identity works on both sides, so flipping the arguments leaves mempty as it is in A.
  static Dual<A> mempty() { return {Monoid<A>::mempty()}; }
};
template <class A>
struct Semigroup<First<A>> : SemigroupDefaults<First<A>> {
  // The second argument is ignored and A needs no instance of its own.
  static First<A> combine(const First<A>& x, const First<A>&) { return x; }
  static First<A> stimes(std::int64_t n, const First<A>& x) {
    // A count below 1 goes to raiseStimes, because without an identity there is no value for zero
    // copies. For any n from 1 up, combining x with itself gives x, so no repetition is needed.
    if (n < 1) detail::raiseStimes(false);
    return x;
  }
};
template <class A>
struct Semigroup<Last<A>> : SemigroupDefaults<Last<A>> {
  // Mirrors First: the first argument is ignored, so a chain of combines ends with its rightmost
  // value.
  static Last<A> combine(const Last<A>&, const Last<A>& y) { return y; }
  static Last<A> stimes(std::int64_t n, const Last<A>& x) {
    if (n < 1) detail::raiseStimes(false);
    return x;
  }
};
template <class A>
struct Semigroup<Down<A>, std::enable_if_t<IsSemigroup<A>>> : SemigroupDefaults<Down<A>> {
  // Down reverses comparison only; combining keeps the argument order, unlike Dual.
  static Down<A> combine(const Down<A>& x, const Down<A>& y) { return {Semigroup<A>::combine(x.getDown, y.getDown)}; }
};
template <class A>
struct Monoid<Down<A>, std::enable_if_t<IsMonoid<A>>> : MonoidDefaults<Down<A>> {
  static Down<A> mempty() { return {Monoid<A>::mempty()}; }
};
// The enable_if removes this instance when A is no semigroup, so IsSemigroup answers false for
// such an Identity instead of failing inside combine.
template <class A>
struct Semigroup<Identity<A>, std::enable_if_t<IsSemigroup<A>>> : SemigroupDefaults<Identity<A>> {
  static Identity<A> combine(const Identity<A>& x, const Identity<A>& y) {
    return {Semigroup<A>::combine(x.runIdentity, y.runIdentity)};
  }
};
template <class A>
struct Monoid<Identity<A>, std::enable_if_t<IsMonoid<A>>> : MonoidDefaults<Identity<A>> {
  static Identity<A> mempty() { return {Monoid<A>::mempty()}; }
};
template <class C, class B>
struct Semigroup<Const<C, B>, std::enable_if_t<IsSemigroup<C>>> : SemigroupDefaults<Const<C, B>> {
  static Const<C, B> combine(const Const<C, B>& x, const Const<C, B>& y) {
    // Combines the stored C; B is only a type here and needs no instance.
    return {Semigroup<C>::combine(x.getConst, y.getConst)};
  }
};
template <class C, class B>
struct Monoid<Const<C, B>, std::enable_if_t<IsMonoid<C>>> : MonoidDefaults<Const<C, B>> {
  static Const<C, B> mempty() { return {Monoid<C>::mempty()}; }
};
template <class S, class B>
struct Semigroup<Tagged<S, B>, std::enable_if_t<IsSemigroup<B>>> : SemigroupDefaults<Tagged<S, B>> {
  static Tagged<S, B> combine(const Tagged<S, B>& x, const Tagged<S, B>& y) {
    // Both arguments share the tag S, so values with different tags cannot be combined by
    // accident.
    return {Semigroup<B>::combine(x.unTagged, y.unTagged)};
  }
};
template <class S, class B>
struct Monoid<Tagged<S, B>, std::enable_if_t<IsMonoid<B>>> : MonoidDefaults<Tagged<S, B>> {
  static Tagged<S, B> mempty() { return {Monoid<B>::mempty()}; }
};
template <class T>
struct Semigroup<Proxy<T>> : SemigroupDefaults<Proxy<T>> {
  static Proxy<T> combine(Proxy<T>, Proxy<T>) { return {}; }
  // Accepts every count, including zero and negative ones, unlike First and Last: there is just
  // one Proxy value to return.
  static Proxy<T> stimes(std::int64_t, Proxy<T>) { return {}; }
};
template <class T>
struct Monoid<Proxy<T>> : MonoidDefaults<Proxy<T>> {
  static Proxy<T> mempty() { return {}; }
};
template <class A>
struct Semigroup<monoid::First<A>> : SemigroupDefaults<monoid::First<A>> {
  // Keeps x when present and otherwise takes y, which may itself be empty: empty with 2 gives 2, 1
  // with 2 gives 1. Presence alone decides, so A needs no semigroup.
  static monoid::First<A> combine(const monoid::First<A>& x, const monoid::First<A>& y) { return x.getFirst ? x : y; }
};
template <class A>
struct Monoid<monoid::First<A>> : MonoidDefaults<monoid::First<A>> {
  // The empty braces leave the optional empty. Combine skips an empty side, which makes this the
  // identity.
  static monoid::First<A> mempty() { return {}; }
};
template <class A>
struct Semigroup<monoid::Last<A>> : SemigroupDefaults<monoid::Last<A>> {
  // The later value wins if present: 1 with 2 gives 2, and 1 with empty gives 1.
  static monoid::Last<A> combine(const monoid::Last<A>& x, const monoid::Last<A>& y) { return y.getLast ? y : x; }
};
template <class A>
struct Monoid<monoid::Last<A>> : MonoidDefaults<monoid::Last<A>> {
  static monoid::Last<A> mempty() { return {}; }
};

// ---- Tagged: the tag is a phantom first argument ----------------------------------------------------------

template <class S>
struct Functor<TaggedF<S>> : FunctorDefaults<TaggedF<S>> {
  template <class Fn, class B>
  static auto fmap(Fn&& f, const Tagged<S, B>& x) {
    // The value changes type but the tag is carried over; bimap on TaggedF2 is the way to change
    // the tag type.
    return Tagged<S, detail::Res<Fn, B>>{f(x.unTagged)};
  }
};
template <class S>
struct Applicative<TaggedF<S>> : ApplicativeDefaults<TaggedF<S>> {
  template <class B>
  static Tagged<S, B> pure(B b) {
    return {std::move(b)};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Tagged<S, A>& x, const Tagged<S, C>& y) {
    // x and y must have the same tag, which the result keeps.
    return Tagged<S, std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>>{f(x.unTagged, y.unTagged)};
  }
};
template <class S>
struct Monad<TaggedF<S>> : MonadDefaults<TaggedF<S>> {
  template <class A, class K>
  static auto bind(const Tagged<S, A>& m, K&& k) {
    // k chooses its own result type and its result is returned unchanged; nothing here requires
    // the tag to stay S.
    return k(m.unTagged);
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<R&>().unTagged.right())>;
    // Same scheme as the loop of the one-field wrappers: a left replaces the state, a right ends
    // the loop and is tagged with S.
    for (;;) {
      R r = step(a);
      if (r.unTagged.isRight()) return Tagged<S, B>{r.unTagged.right()};
      a = r.unTagged.left();
    }
  }
};
template <class S>
struct Foldable<TaggedF<S>> : FoldableDefaults<TaggedF<S>> {
  template <class Fn, class C, class B>
  static C foldr(Fn&& f, C z, const Tagged<S, B>& x) {
    return f(x.unTagged, std::move(z));
  }
};
template <class S>
struct Foldable1<TaggedF<S>> : Foldable1Defaults<TaggedF<S>> {
  template <class Fn, class B>
  static auto foldMap1(Fn&& f, const Tagged<S, B>& x) {
    // One element is always present, so f's result is returned with nothing to combine.
    return f(x.unTagged);
  }
};
template <class S>
struct Traversable<TaggedF<S>> : TraversableDefaults<TaggedF<S>> {
  template <class G, class Fn, class B>
  static auto traverse(Fn&& f, const Tagged<S, B>& x) {
    using D = detail::ResArg<Fn, B>;
    // f supplies the effect, then the tag is put back inside G by a mapping that captures nothing.
    return Functor<G>::fmap([](const D& d) { return Tagged<S, D>{d}; }, f(x.unTagged));
  }
};
template <>
struct Bifunctor<TaggedF2> : BifunctorDefaults<TaggedF2> {
  template <class Fn, class Gn, class S, class B>
  static auto bimap(Fn&&, Gn&& g, const Tagged<S, B>& x) {
    // The first function is never called, since no S value exists. Its result type alone becomes
    // the new tag, so it must still be callable with an S as far as types go.
    return Tagged<detail::Res<Fn, S>, detail::Res<Gn, B>>{g(x.unTagged)};
  }
};
template <>
struct Bifoldable<TaggedF2> : BifoldableDefaults<TaggedF2> {
  template <class Fn, class Gn, class C, class S, class B>
  static C bifoldr(Fn&&, Gn&& g, C z, const Tagged<S, B>& x) {
    // The tag contributes no element, so the first step function is ignored and only the value is
    // folded.
    return g(x.unTagged, std::move(z));
  }
};
// Adds nothing of its own; the non-empty two-sided fold comes entirely from the defaults.
template <>
struct Bifoldable1<TaggedF2> : Bifoldable1Defaults<TaggedF2> {};
template <>
struct Bitraversable<TaggedF2> : BitraversableDefaults<TaggedF2> {
  template <class G, class Fn, class Gn, class S, class B>
  static auto bitraverse(Fn&&, Gn&& g, const Tagged<S, B>& x) {
    using C = detail::ResArg<Fn, S>;
    using D = detail::ResArg<Gn, B>;
    // Only g runs, so only its effect appears in the result. The first function serves to name the
    // new tag type C.
    return Functor<G>::fmap([](const D& d) { return Tagged<C, D>{d}; }, g(x.unTagged));
  }
};
// Only B must be showable. The tag does not occur in the text, so values with different tags print
// alike.
template <class S, class B>
  requires Showable<B>
struct Show<Tagged<S, B>> {
  static void showsPrec(std::string& out, int d, const Tagged<S, B>& x) { showsPrec1(out, d, x); }
};
template <class S, class B>
  requires Readable<B>
struct Read<Tagged<S, B>> {
  // The text does not name the tag either, so S comes from the type the caller asks for.
  static Parses<Tagged<S, B>> readsPrec(int d, ReadCursor at) { return readsPrec1<Tagged<S, B>>(d, at); }
};

// ---- Arg: "Arg a b"; the payload is the mapped position ---------------------------------------------------

template <class X>
struct Functor<ArgF<X>> : FunctorDefaults<ArgF<X>> {
  template <class Fn, class B>
  static auto fmap(Fn&& f, const Arg<X, B>& x) {
    // The compared value is copied unchanged, so mapping the payload does not affect equality or
    // order.
    return Arg<X, detail::Res<Fn, B>>{x.value, f(x.payload)};
  }
};
template <class X>
struct Foldable<ArgF<X>> : FoldableDefaults<ArgF<X>> {
  template <class Fn, class C, class B>
  static C foldr(Fn&& f, C z, const Arg<X, B>& x) {
    // Only the payload counts as an element; the value is not passed to f.
    return f(x.payload, std::move(z));
  }
};
template <class X>
struct Traversable<ArgF<X>> : TraversableDefaults<ArgF<X>> {
  template <class G, class Fn, class B>
  static auto traverse(Fn&& f, const Arg<X, B>& x) {
    using D = detail::ResArg<Fn, B>;
    // The value is copied into the lambda, so the function handed to G does not refer back to x,
    // whose lifetime it might exceed.
    return Functor<G>::fmap([v = x.value](const D& d) { return Arg<X, D>{v, d}; }, f(x.payload));
  }
};
template <>
struct Bifunctor<ArgF2> : BifunctorDefaults<ArgF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const Arg<A, B>& x) {
    // Mapping the value in its own statement fixes the order, f before g, and lets the result type
    // be taken from a.
    auto a = f(x.value);
    return Arg<decltype(a), detail::Res<Gn, B>>{std::move(a), g(x.payload)};
  }
};
template <>
struct Bifoldable<ArgF2> : BifoldableDefaults<ArgF2> {
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldr(Fn&& f, Gn&& g, C z, const Arg<A, B>& x) {
    // The payload is folded first because it is the rightmost element. With f and g both
    // subtracting the accumulator, Arg 2 3 and z = 10 give 3 - 10 = -7, then 2 - (-7) = 9.
    return f(x.value, g(x.payload, std::move(z)));
  }
};
template <>
struct Bifoldable1<ArgF2> : Bifoldable1Defaults<ArgF2> {};
template <>
struct Bitraversable<ArgF2> : BitraversableDefaults<ArgF2> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const Arg<A, B>& x) {
    using C = detail::ResArg<Fn, A>;
    using D = detail::ResArg<Gn, B>;
    // Both functions are called here, f before g, and liftA2 receives the value's result first, so
    // its effect comes before the payload's.
    auto fa = f(x.value);
    auto gb = g(x.payload);
    return Applicative<G>::liftA2([](const C& c, const D& d) { return Arg<C, D>{c, d}; }, fa, gb);
  }
};
// Showing needs both types although comparison uses only A: the payload is part of the text, so
// two equal Args may print differently.
template <class A, class B>
  requires Showable<A> && Showable<B>
struct Show<Arg<A, B>> {
  static void showsPrec(std::string& out, int d, const Arg<A, B>& x) { showsPrec2(out, d, x); }
};
template <class A, class B>
  requires Readable<A> && Readable<B>
struct Read<Arg<A, B>> {
  static Parses<Arg<A, B>> readsPrec(int d, ReadCursor at) { return readsPrec2<Arg<A, B>>(d, at); }
};

// ---- the lifted classes of Tagged and Arg: "Tagged x", "Arg a b" ------------------------------------------

template <>
struct Eq2<TaggedF2> {
  template <class E1, class E2, class S, class B, class T, class D>
  static bool liftEq2(E1&&, E2&& e2, const Tagged<S, B>& x, const Tagged<T, D>& y) {
    // The first comparison is ignored because there is no tag value to compare, so even values
    // with different tags S and T can come out equal.
    return e2(x.unTagged, y.unTagged);
  }
};
template <>
struct Ord2<TaggedF2> {
  template <class C1, class C2, class S, class B, class T, class D>
  static Ordering liftCompare2(C1&&, C2&& c2, const Tagged<S, B>& x, const Tagged<T, D>& y) {
    // As for equality, the tags take no part in the order.
    return c2(x.unTagged, y.unTagged);
  }
};
template <>
struct Show2<TaggedF2> : Show2Defaults<TaggedF2> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class S, class B>
  static void liftShowsPrec2(Sp1&&, Sl1&&, Sp2&& sp2, Sl2&&, std::string& out, int d, const Tagged<S, B>& x) {
    // Only the second shower is used, for the value; the tag's showers are accepted to fit the
    // class and ignored.
    showsUnaryWith(sp2, "Tagged", out, d, x.unTagged);
  }
};
template <>
struct Read2<TaggedF2> : Read2Defaults<TaggedF2> {
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&&, Rl1&&, Rp2&& rp2, Rl2&&, int d, ReadCursor at) {
    using R = Tagged<ReadElem<Rp1>, ReadElem<Rp2>>;
    return readsData<R>(
        [&rp2](std::u32string_view kw, ReadCursor c) {
          return readsUnaryWith(rp2, "Tagged", [](auto b) { return R{std::move(b)}; }, kw, c);
        },
        d, at);
  }
};
template <class S>
struct Eq1<TaggedF<S>> {
  // Here both sides share S, whereas liftEq2 above also allows different tags.
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const Tagged<S, A>& x, const Tagged<S, B>& y) {
    return eq(x.unTagged, y.unTagged);
  }
};
template <class S>
struct Ord1<TaggedF<S>> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const Tagged<S, A>& x, const Tagged<S, B>& y) {
    return cmp(x.unTagged, y.unTagged);
  }
};
template <class S>
struct Show1<TaggedF<S>> : Show1Defaults<TaggedF<S>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&&, std::string& out, int d, const Tagged<S, A>& x) {
    // Writes the same text as the two-argument instance, so the two must be changed together.
    showsUnaryWith(sp, "Tagged", out, d, x.unTagged);
  }
};
template <class S>
struct Read1<TaggedF<S>> : Read1Defaults<TaggedF<S>> {
  template <class Rp, class Rl>
  static Parses<Tagged<S, ReadElem<Rp>>> liftReadsPrec(Rp&& rp, Rl&&, int d, ReadCursor at) {
    using R = Tagged<S, ReadElem<Rp>>;
    return readsData<R>(
        [&rp](std::u32string_view kw, ReadCursor c) {
          // The text "Tagged" has to match the one written by liftShowsPrec, or shown values could
          // not be read back.
          return readsUnaryWith(rp, "Tagged", [](auto b) { return R{std::move(b)}; }, kw, c);
        },
        d, at);
  }
};

/// Equality and order of the value alone, as the plain instances.
template <>
struct Eq2<ArgF2> {
  // The payload comparison e2 is ignored, so the payload types B and D may differ and need not be
  // comparable.
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&&, const Arg<A, B>& x, const Arg<C, D>& y) {
    return e1(x.value, y.value);
  }
};
template <>
struct Ord2<ArgF2> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&&, const Arg<A, B>& x, const Arg<C, D>& y) {
    // Must use the same part as liftEq2: ordering by the payload as well would make some equal
    // Args compare as unequal.
    return c1(x.value, y.value);
  }
};
template <>
struct Show2<ArgF2> : Show2Defaults<ArgF2> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&&, Sp2&& sp2, Sl2&&, std::string& out, int d, const Arg<A, B>& x) {
    // Value first, payload second, the field order of Arg that the reader below also relies on.
    showsBinaryWith(sp1, sp2, "Arg", out, d, x.value, x.payload);
  }
};
template <>
struct Read2<ArgF2> : Read2Defaults<ArgF2> {
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&&, Rp2&& rp2, Rl2&&, int d, ReadCursor at) {
    using R = Arg<ReadElem<Rp1>, ReadElem<Rp2>>;
    return readsData<R>(
        [&](std::u32string_view kw, ReadCursor c) {
          // Both parts are read with their own reader, then placed by position, value before
          // payload.
          return readsBinaryWith(rp1, rp2, "Arg", [](auto a, auto b) { return R{std::move(a), std::move(b)}; }, kw, c);
        },
        d, at);
  }
};

// ---- Proxy: "Proxy", no element ---------------------------------------------------------------------------

template <>
struct Functor<ProxyF> : FunctorDefaults<ProxyF> {
  template <class Fn, class A>
  static auto fmap(Fn&&, Proxy<A>) {
    // f is never called, as there is no element; it only determines the new phantom type.
    return Proxy<detail::Res<Fn, A>>{};
  }
};
template <>
struct Applicative<ProxyF> : ApplicativeDefaults<ProxyF> {
  template <class A>
  static Proxy<A> pure(A) {
    // The argument is dropped, so it cannot be recovered from the result.
    return {};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&&, Proxy<A>, Proxy<C>) {
    return Proxy<std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>>{};
  }
};
template <>
struct Monad<ProxyF> : MonadDefaults<ProxyF> {
  template <class A, class K>
  static auto bind(Proxy<A>, K&&) {
    // k is not called, so whatever it would do does not happen. Its result type is some Proxy,
    // which can be built without any input.
    return std::decay_t<std::invoke_result_t<K&, const A&>>{};
  }
  // The step is never run, so this returns at once even for a step that would go on forever. The
  // result type is read from the step's return type, as there is no value to inspect.
  template <class StepFn, class A>
  static auto loop(StepFn&&, A) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;
    return Proxy<typename TyConOf<ArgOf<R>>::arg>{};
  }
};
template <>
struct Foldable<ProxyF> : FoldableDefaults<ProxyF> {
  template <class Fn, class B, class A>
  static B foldr(Fn&&, B z, Proxy<A>) {
    // A fold over no elements is its starting value.
    return z;
  }
};
template <>
struct Traversable<ProxyF> : TraversableDefaults<ProxyF> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&&, Proxy<A>) {
    // With nothing to visit, the result is pure in G and has no effects; f only names the element
    // type of the new Proxy.
    return Applicative<G>::pure(Proxy<detail::ResArg<Fn, A>>{});
  }
};
template <class T>
struct Show<Proxy<T>> {
  // A constructor without arguments needs no parentheses at any precedence, so the precedence is
  // ignored and T need not be showable.
  static void showsPrec(std::string& out, int, Proxy<T>) { out += "Proxy"; }
};
template <class T>
struct Read<Proxy<T>> {
  static Parses<Proxy<T>> readsPrec(int d, ReadCursor at) {
    // Text in parentheses is handled by `parens`, and the lambda reads the bare word. T is not
    // required to be readable.
    return parens<Proxy<T>>(d, at, [](int p, ReadCursor c) { return readCon<Proxy<T>>(p, c, "Proxy", [] { return Proxy<T>{}; }); });
  }
};

template <>
struct Eq1<ProxyF> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&&, Proxy<A>, Proxy<B>) {
    // The element comparison is never consulted, so this holds even for an eq that rejects
    // everything.
    return true;
  }
};
template <>
struct Ord1<ProxyF> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&&, Proxy<A>, Proxy<B>) {
    return Ordering::EQ;
  }
};
template <>
struct Show1<ProxyF> : Show1Defaults<ProxyF> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&&, Sl&&, std::string& out, int, Proxy<A>) {
    out += "Proxy";
  }
};
template <>
struct Read1<ProxyF> : Read1Defaults<ProxyF> {
  template <class Rp, class Rl>
  static Parses<Proxy<ReadElem<Rp>>> liftReadsPrec(Rp&&, Rl&&, int d, ReadCursor at) {
    // The element reader is needed for its type only, so the plain Proxy reader does the work.
    return Read<Proxy<ReadElem<Rp>>>::readsPrec(d, at);
  }
};

// ---- the monoids over optional values: "First {getFirst = Just 1}" ------------------------------------------

#define PLATFORM_OPTIONAL_MONOID(Tag, W, FieldName, Text)                                                       \
  template <>                                                                                                    \
  struct Functor<Tag> : FunctorDefaults<Tag> {                                                                   \
    template <class Fn, class A>                                                                                 \
    static auto fmap(Fn&& f, const W<A>& x) {                                                                    \
      return W<detail::Res<Fn, A>>{Functor<MaybeF>::fmap(f, x.FieldName)};                                        \
    }                                                                                                            \
  };                                                                                                             \
  /* Applicative and Monad: those of the optional value. */                                                    \
  template <>                                                                                                    \
  struct Applicative<Tag> : ApplicativeDefaults<Tag> {                                                           \
    template <class A>                                                                                           \
    static W<A> pure(A a) {                                                                                      \
      return {std::optional<A>(std::move(a))};                                                                   \
    }                                                                                                            \
    template <class Fn, class A, class C>                                                                        \
    static auto liftA2(Fn&& f, const W<A>& x, const W<C>& y) {                                                   \
      auto r = Applicative<MaybeF>::liftA2(std::forward<Fn>(f), x.FieldName, y.FieldName);                       \
      return W<ArgOf<decltype(r)>>{std::move(r)};                                                                \
    }                                                                                                            \
  };                                                                                                             \
  template <>                                                                                                    \
  struct Monad<Tag> : MonadDefaults<Tag> {                                                                       \
    template <class A, class K>                                                                                  \
    static auto bind(const W<A>& m, K&& k) {                                                                     \
      using R = std::decay_t<std::invoke_result_t<K&, const A&>>;                                                \
      return m.FieldName ? R(k(*m.FieldName)) : R{};                                                             \
    }                                                                                                            \
    template <class StepFn, class A>                                                                             \
    static auto loop(StepFn&& step, A a) {                                                                       \
      auto r = Monad<MaybeF>::loop([&step](const A& x) { return step(x).FieldName; }, std::move(a));             \
      return W<ArgOf<decltype(r)>>{std::move(r)};                                                                \
    }                                                                                                            \
  };                                                                                                             \
  template <>                                                                                                    \
  struct Foldable<Tag> : FoldableDefaults<Tag> {                                                                 \
    template <class Fn, class B, class A>                                                                        \
    static B foldr(Fn&& f, B z, const W<A>& x) {                                                                 \
      return Foldable<MaybeF>::foldr(f, std::move(z), x.FieldName);                                              \
    }                                                                                                            \
  };                                                                                                             \
  template <>                                                                                                    \
  struct Traversable<Tag> : TraversableDefaults<Tag> {                                                           \
    template <class G, class Fn, class A>                                                                        \
    static auto traverse(Fn&& f, const W<A>& x) {                                                                \
      using B = detail::ResArg<Fn, A>;                                                                           \
      return Functor<G>::fmap([](const std::optional<B>& o) { return W<B>{o}; },                                 \
                              Traversable<MaybeF>::template traverse<G>(f, x.FieldName));                        \
    }                                                                                                            \
  };                                                                                                             \
  template <class A>                                                                                             \
    requires Showable<A>                                                                                         \
  struct Show<W<A>> {                                                                                            \
    static void showsPrec(std::string& out, int d, const W<A>& x) {                                              \
      showsRecordWith(ShowsPrecOf<std::optional<A>>{}, Text, #FieldName, out, d, x.FieldName);                   \
    }                                                                                                            \
  };                                                                                                             \
  template <class A>                                                                                             \
    requires Readable<A>                                                                                         \
  struct Read<W<A>> {                                                                                            \
    static Parses<W<A>> readsPrec(int d, ReadCursor at) {                                                        \
      return readsRecordWith(ReadsPrecOf<std::optional<A>>{}, Text, #FieldName,                                 \
                             [](std::optional<A> o) { return W<A>{std::move(o)}; }, d == 11 ? 10 : d, at);       \
    }                                                                                                            \
  };
// Instantiates all instances for one wrapper. FieldName serves both as the member and, stringised,
// as the text, so renaming the field changes what is shown and read. An empty optional gives an
// empty result from bind without calling the continuation. The loop strips the wrapper from each
// step, runs the optional's loop and wraps the outcome again. Reading treats precedence 11 as 10,
// as for the other record forms.
PLATFORM_OPTIONAL_MONOID(FirstMF, monoid::First, getFirst, "First")
PLATFORM_OPTIONAL_MONOID(LastMF, monoid::Last, getLast, "Last")
#undef PLATFORM_OPTIONAL_MONOID

}  // namespace platform
