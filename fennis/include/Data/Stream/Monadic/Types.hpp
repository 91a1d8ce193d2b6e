// Data/Stream/Monadic/Types.hpp — the stream model: `Step`, `Stream`, `Box`.
//
// A stream is a step function and a seed state. Running the step function on
// a state gives an action of the stream's monad whose result is a `Step`:
// `Yield` (an element and the next state), `Skip` (the next state only) or
// `Done`. The state type is a template parameter of `Stream`, and so is the
// step function's own type, so that a pipeline of producers, transformers and
// a consumer inlines into one loop that allocates nothing per element. Users
// never name these types: the operations of <Data/Stream/Monadic.hpp> build
// them and `auto` holds them.
//
//   using namespace Data::Stream::Monadic;
//   auto s = makeStream<BoxF, int>([](int i) {
//     return Box<Step<int, int>>{i < 3 ? Step<int, int>(Yield(i, i + 1)) : Step<int, int>(Done)};
//   }, 0);                                          // the stream 0, 1, 2 in the box monad
//
// `Box` is the identity monad of pure streams (`unBox`, `liftBox`), with the
// platform class instances (Functor, Applicative, Monad with its loop).
// Thread-safety: every type here is an immutable value.
#pragma once

#include <platform/Classes.hpp>
#include <platform/Values.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace Data::Stream::Monadic {

// ---- Step ----------------------------------------------------------------------

/// `Done`: the one end-of-stream value, converting to every `Step`.
struct DoneValue {};
inline constexpr DoneValue Done{};
template <class A, class S>
struct YieldValue {
  A element;
  S state;
};
template <class S>
struct SkipValue {
  S state;
};
/// `Yield x s`: converts to the `Step` whose types accept x and s.
template <class A, class S>
YieldValue<std::decay_t<A>, std::decay_t<S>> Yield(A&& x, S&& s) {
  return {std::forward<A>(x), std::forward<S>(s)};
}
/// `Skip s`.
template <class S>
SkipValue<std::decay_t<S>> Skip(S&& s) {
  return {std::forward<S>(s)};
}

/// The constructor of a step, numbered as declared. (GCC takes a scoped
/// enumerator named like a function or constant of the namespace for a
/// shadowing declaration; it is not one.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class StepTag : std::uint8_t { Yield = 1, Skip = 2, Done = 3 };
#pragma GCC diagnostic pop

namespace detail {
/// Plain fields where both types have a default value (so that the compiler
/// keeps a step in registers), a variant otherwise.
template <class S, class A>
inline constexpr bool plainStep =
    std::is_trivially_copy_constructible_v<S> && std::is_trivially_destructible_v<S> &&
    std::is_default_constructible_v<S> && std::is_trivially_copy_constructible_v<A> &&
    std::is_trivially_destructible_v<A> && std::is_default_constructible_v<A>;
}  // namespace detail

/// One step's result, over the state type S and the element type A.
template <class S, class A>
class Step {
 public:
  Step(DoneValue) : tag_(StepTag::Done) {}
  template <class X, class T>
  Step(YieldValue<X, T> y) : tag_(StepTag::Yield), v_(A(std::move(y.element)), S(std::move(y.state))) {}
  template <class T>
  Step(SkipValue<T> s) : tag_(StepTag::Skip), v_(S(std::move(s.state))) {}

  StepTag tag() const noexcept { return tag_; }
  bool isYield() const noexcept { return tag_ == StepTag::Yield; }
  bool isSkip() const noexcept { return tag_ == StepTag::Skip; }
  bool isDone() const noexcept { return tag_ == StepTag::Done; }
  /// The element of a `Yield`.
  const A& element() const { return v_.element(); }
  /// The next state of a `Yield` or a `Skip`.
  const S& state() const { return v_.state(tag_); }

 private:
  struct Plain {
    Plain() = default;
    Plain(A a, S st) : x(std::move(a)), s(std::move(st)) {}
    explicit Plain(S st) : s(std::move(st)) {}
    const A& element() const { return x; }
    const S& state(StepTag) const { return s; }
    A x{};
    S s{};
  };
  struct Variant {
    struct Y {
      A x;
      S s;
    };
    Variant() : v(std::in_place_index<2>) {}
    Variant(A x, S s) : v(std::in_place_index<0>, Y{std::move(x), std::move(s)}) {}
    explicit Variant(S s) : v(std::in_place_index<1>, std::move(s)) {}
    const A& element() const { return std::get_if<0>(&v)->x; }
    const S& state(StepTag t) const { return t == StepTag::Yield ? std::get_if<0>(&v)->s : *std::get_if<1>(&v); }
    std::variant<Y, S, std::monostate> v;
  };
  StepTag tag_;
  std::conditional_t<detail::plainStep<S, A>, Plain, Variant> v_{};
};

/// The functor of steps over a fixed state type (maps the element).
template <class S>
struct StepF {
  template <class A>
  using ap = Step<S, A>;
};

// ---- Box -------------------------------------------------------------------------

/// The identity box of pure streams.
template <class A>
struct Box {
  A unBox;
};
struct BoxF {
  template <class A>
  using ap = Box<A>;
};
/// The content of a box.
template <class A>
const A& unBox(const Box<A>& b) {
  return b.unBox;
}
/// The content of a temporary box, moved out of it (so that
/// `for (auto x : unBox(toList(s)))` does not read a destroyed box).
template <class A>
A unBox(Box<A>&& b) {
  return std::move(b.unBox);
}
/// The action of monad M that returns the box's content.
template <class M, class A>
auto liftBox(const Box<A>& b) {
  return platform::Applicative<M>::pure(b.unBox);
}

// ---- Stream ----------------------------------------------------------------------

/// A stream of monad M and element type A: a step function F (a state S to
/// an action of M giving `Step<S, A>`) and the seed.
template <class M, class A, class S, class F>
struct Stream {
  using monad_type = M;
  using element_type = A;
  using state_type = S;
  F step;
  S seed;
};

template <class M, class A, class F, class S>
Stream<M, A, S, F> makeStream(F step, S seed) {
  return Stream<M, A, S, F>{std::move(step), std::move(seed)};
}

template <class T>
struct IsStreamType : std::false_type {};
template <class M, class A, class S, class F>
struct IsStreamType<Stream<M, A, S, F>> : std::true_type {};
template <class T>
concept IsStream = IsStreamType<std::remove_cvref_t<T>>::value;

template <class T>
using MonadOf = typename std::remove_cvref_t<T>::monad_type;
template <class T>
using ElemOf = typename std::remove_cvref_t<T>::element_type;
template <class T>
using StateOf = typename std::remove_cvref_t<T>::state_type;

// ---- type representations ------------------------------------------------------------

/// The reflective name of a type constructor and its constructors.
struct TypeName {
  std::string_view package;
  std::string_view module;
  std::string_view name;
};
inline constexpr std::string_view package = "fennis";
inline constexpr std::string_view moduleName = "Data.Stream.Monadic";

template <template <class...> class T>
struct TypeRepOf;
template <>
struct TypeRepOf<Step> {
  static constexpr TypeName tyCon{package, moduleName, "Step"};
  static constexpr std::array<std::string_view, 3> constructors{"'Yield", "'Skip", "'Done"};
};
template <>
struct TypeRepOf<Box> {
  static constexpr TypeName tyCon{package, moduleName, "Box"};
  static constexpr std::array<std::string_view, 1> constructors{"'Box"};
};

}  // namespace Data::Stream::Monadic

// ---- class instances -------------------------------------------------------------------

template <class A>
struct platform::TyConOf<::Data::Stream::Monadic::Box<A>> {
  using type = ::Data::Stream::Monadic::BoxF;
  using arg = A;
};
template <class S, class A>
struct platform::TyConOf<::Data::Stream::Monadic::Step<S, A>> {
  using type = ::Data::Stream::Monadic::StepF<S>;
  using arg = A;
};

template <class S>
struct platform::Functor<::Data::Stream::Monadic::StepF<S>>
    : platform::FunctorDefaults<::Data::Stream::Monadic::StepF<S>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ::Data::Stream::Monadic::Step<S, A>& st) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    using R = ::Data::Stream::Monadic::Step<S, B>;
    if (st.isYield()) return R(::Data::Stream::Monadic::Yield(B(f(st.element())), st.state()));
    if (st.isSkip()) return R(::Data::Stream::Monadic::Skip(st.state()));
    return R(::Data::Stream::Monadic::Done);
  }
};

template <>
struct platform::Functor<::Data::Stream::Monadic::BoxF> : platform::FunctorDefaults<::Data::Stream::Monadic::BoxF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ::Data::Stream::Monadic::Box<A>& b) {
    return ::Data::Stream::Monadic::Box<std::decay_t<std::invoke_result_t<Fn&, const A&>>>{f(b.unBox)};
  }
};
template <>
struct platform::Applicative<::Data::Stream::Monadic::BoxF>
    : platform::ApplicativeDefaults<::Data::Stream::Monadic::BoxF> {
  template <class A>
  static ::Data::Stream::Monadic::Box<A> pure(A a) {
    return {std::move(a)};
  }
  template <class FF, class A>
  static auto apply(const ::Data::Stream::Monadic::Box<FF>& bf, const ::Data::Stream::Monadic::Box<A>& bx) {
    return ::Data::Stream::Monadic::Box<std::decay_t<std::invoke_result_t<const FF&, const A&>>>{bf.unBox(bx.unBox)};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const ::Data::Stream::Monadic::Box<A>& x, const ::Data::Stream::Monadic::Box<C>& y) {
    return ::Data::Stream::Monadic::Box<std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>>{
        f(x.unBox, y.unBox)};
  }
  template <class A, class C>
  static ::Data::Stream::Monadic::Box<C> then(const ::Data::Stream::Monadic::Box<A>&,
                                              const ::Data::Stream::Monadic::Box<C>& y) {
    return y;
  }
  template <class A, class C>
  static ::Data::Stream::Monadic::Box<A> keepLeft(const ::Data::Stream::Monadic::Box<A>& x,
                                                  const ::Data::Stream::Monadic::Box<C>&) {
    return x;
  }
};
template <>
struct platform::Monad<::Data::Stream::Monadic::BoxF> : platform::MonadDefaults<::Data::Stream::Monadic::BoxF> {
  template <class A, class K>
  static auto bind(const ::Data::Stream::Monadic::Box<A>& m, K&& k) {
    return k(m.unBox);
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<R&>().unBox.right())>;
    for (;;) {
      R r = step(a);
      if (r.unBox.isRight()) return ::Data::Stream::Monadic::Box<B>{std::move(r.unBox.right())};
      a = std::move(r.unBox.left());
    }
  }
};
