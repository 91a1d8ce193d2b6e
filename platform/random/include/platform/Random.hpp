// platform/Random.hpp — the random-number classes: pure generators,
// stateful generators in any monad of the class framework, the state
// adapter that turns one into the other, and the classes of types that can
// be drawn (`Uniform`, `Random`).
//
// - A pure generator G (`RandomGen<G>`) is a value: `genWord64(g)` gives 64
//   random bits and the generator to use next; `genWord32` takes the low 32
//   bits of a 64-bit draw unless the instance gives its own.
// - A stateful generator is a handle `Gen` used in a monad M
//   (`StatefulGen<Gen, M>`, M a tag of platform/Classes.hpp):
//   `uniformWord64<M>(gen)` is an action of M giving 64 random bits.
// - The state adapter: `StateGenM<G>` is the handle whose actions run in
//   the state monad over G (`platform::State<G, A>`, platform/State.hpp);
//   each draw takes 64 bits from the pure generator held as the state and
//   keeps the advanced generator. `runStateGen(g, f)` runs `f(handle)` from g
//   and gives the result with the final generator.
// - `Uniform<T>::uniformM<M>(gen)` draws a T in any monad from a stateful
//   generator; `Random<T>` draws from pure generators: `random`, `randomR`
//   (within a range), and the endless `randoms` / `randomRs`, whose elements
//   are produced on demand, each from the generator the previous one left.
//
//   using namespace platform::random;
//   template <> struct platform::random::RandomGen<MyGen> : RandomGenDefaults<MyGen> {
//     static std::pair<std::uint64_t, MyGen> genWord64(const MyGen& g) { return g.next(); }
//   };
//   auto [x, g1] = random<MyType>(g);              // by MyType's Random instance
//   Endless<MyType, MyGen> xs = randoms<MyType>(g1);
//   std::vector<MyType> five = xs.take(5);
//
// An instance of `Random` whose draw is its `Uniform` one derives from
// `RandomByUniform<T>` (random through the state adapter, the endless forms
// from it) and adds `randomR`.
//
// Thread-safety: generators and sequences are immutable values; a stateful
// generator is as safe as its own instance says.
#pragma once

#include <platform/Classes.hpp>
#include <platform/State.hpp>
#include <platform_random/export.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::random {

namespace detail {
/// The 32 bits a 32-bit draw takes from a 64-bit one: the low half.
PLATFORM_RANDOM_API std::uint32_t word32Of(std::uint64_t w) noexcept;
}  // namespace detail

// ---- pure generators --------------------------------------------------------------

/// Specialise with `static std::pair<std::uint64_t, G> genWord64(const G&)`.
template <class G, class = void>
struct RandomGen;

template <class G>
struct RandomGenDefaults {
  static std::pair<std::uint32_t, G> genWord32(const G& g) {
    auto [w, next] = RandomGen<G>::genWord64(g);
    return {detail::word32Of(w), std::move(next)};
  }
};

template <class G>
concept IsRandomGen = requires(const G& g) {
  { RandomGen<G>::genWord64(g) } -> std::same_as<std::pair<std::uint64_t, G>>;
  { RandomGen<G>::genWord32(g) } -> std::same_as<std::pair<std::uint32_t, G>>;
};

template <IsRandomGen G>
std::pair<std::uint64_t, G> genWord64(const G& g) {
  return RandomGen<G>::genWord64(g);
}
template <IsRandomGen G>
std::pair<std::uint32_t, G> genWord32(const G& g) {
  return RandomGen<G>::genWord32(g);
}

// ---- stateful generators -------------------------------------------------------------

/// Specialise with `static Ap<M, std::uint64_t> uniformWord64(const Gen&)`.
template <class Gen, class M, class = void>
struct StatefulGen;

template <class Gen, class M>
struct StatefulGenDefaults {
  static Ap<M, std::uint32_t> uniformWord32(const Gen& g) {
    return Functor<M>::fmap([](std::uint64_t w) { return detail::word32Of(w); },
                            StatefulGen<Gen, M>::uniformWord64(g));
  }
};

template <class Gen, class M>
concept IsStatefulGen = IsMonad<M> && requires(const Gen& g) {
  { StatefulGen<Gen, M>::uniformWord64(g) } -> std::same_as<Ap<M, std::uint64_t>>;
  { StatefulGen<Gen, M>::uniformWord32(g) } -> std::same_as<Ap<M, std::uint32_t>>;
};

/// An action of M giving 64 random bits from the stateful generator.
template <class M, class Gen>
  requires IsStatefulGen<Gen, M>
Ap<M, std::uint64_t> uniformWord64(const Gen& g) {
  return StatefulGen<Gen, M>::uniformWord64(g);
}
template <class M, class Gen>
  requires IsStatefulGen<Gen, M>
Ap<M, std::uint32_t> uniformWord32(const Gen& g) {
  return StatefulGen<Gen, M>::uniformWord32(g);
}

// ---- the state adapter ----------------------------------------------------------------

/// The handle of a pure generator held as the state of `State<G, A>`.
template <class G>
struct StateGenM {};

template <IsRandomGen G>
struct StatefulGen<StateGenM<G>, StateF<G>> {
  static State<G, std::uint64_t> uniformWord64(const StateGenM<G>&) {
    return State<G, std::uint64_t>([](G g) { return RandomGen<G>::genWord64(g); });
  }
  static State<G, std::uint32_t> uniformWord32(const StateGenM<G>&) {
    return State<G, std::uint32_t>([](G g) { return RandomGen<G>::genWord32(g); });
  }
};

/// Runs `f(StateGenM<G>{})`, a `State<G, A>`, from g: (result, final generator).
template <IsRandomGen G, class F>
auto runStateGen(const G& g, F&& f) {
  return runState(f(StateGenM<G>{}), g);
}
/// The result of `runStateGen` alone.
template <IsRandomGen G, class F>
auto runStateGen_(const G& g, F&& f) {
  return runStateGen(g, std::forward<F>(f)).first;
}

// ---- endless sequences ------------------------------------------------------------------

/// An endless sequence unfolded from a state S on demand: element k is the
/// value of the step on the state the k-th step left. Nothing is drawn until
/// an element is asked for; a value holds one state and a shared step.
template <class T, class S>
class Endless {
 public:
  using Step = std::function<std::pair<T, S>(const S&)>;
  Endless(S state, Step step) : state_(std::move(state)), step_(std::make_shared<const Step>(std::move(step))) {}

  /// The first element and the rest.
  std::pair<T, Endless> uncons() const {
    auto [x, next] = (*step_)(state_);
    return {std::move(x), Endless(std::move(next), step_)};
  }
  T head() const { return (*step_)(state_).first; }
  Endless tail() const { return Endless((*step_)(state_).second, step_); }
  /// The first n elements (none for n <= 0).
  std::vector<T> take(std::int64_t n) const {
    std::vector<T> out;
    if (n <= 0) return out;
    out.reserve(static_cast<std::size_t>(n));
    S s = state_;
    for (std::int64_t i = 0; i < n; ++i) {
      auto [x, next] = (*step_)(s);
      out.push_back(std::move(x));
      s = std::move(next);
    }
    return out;
  }
  /// The state the first element is drawn from.
  const S& state() const noexcept { return state_; }

 private:
  Endless(S state, std::shared_ptr<const Step> step) : state_(std::move(state)), step_(std::move(step)) {}
  S state_;
  std::shared_ptr<const Step> step_;
};

// ---- the classes of drawable types -------------------------------------------------------

/// Specialise with `template <class M, class Gen> static Ap<M, T> uniformM(const Gen&)`.
template <class T, class = void>
struct Uniform;

/// A T drawn in monad M from the stateful generator g.
template <class T, class M, class Gen>
  requires IsStatefulGen<Gen, M>
Ap<M, T> uniformM(const Gen& g) {
  return Uniform<T>::template uniformM<M>(g);
}

/// Specialise with, for every pure generator G, `random(g)` and
/// `randomR(range, g)` giving (value, next generator), and `randoms(g)`,
/// `randomRs(range, g)` giving `Endless<T, G>`.
template <class T, class = void>
struct Random;

/// The endless forms from `random` and `randomR`.
template <class T>
struct RandomDefaults {
  template <IsRandomGen G>
  static Endless<T, G> randoms(const G& g) {
    return Endless<T, G>(g, [](const G& s) { return Random<T>::random(s); });
  }
  template <IsRandomGen G>
  static Endless<T, G> randomRs(const std::pair<T, T>& range, const G& g) {
    return Endless<T, G>(g, [range](const G& s) { return Random<T>::randomR(range, s); });
  }
};

/// `random` as `uniformM` run through the state adapter.
template <class T>
struct RandomByUniform : RandomDefaults<T> {
  template <IsRandomGen G>
  static std::pair<T, G> random(const G& g) {
    return runStateGen(g, [](const StateGenM<G>& h) { return Uniform<T>::template uniformM<StateF<G>>(h); });
  }
};

template <class T, IsRandomGen G>
std::pair<T, G> random(const G& g) {
  return Random<T>::random(g);
}
template <class T, IsRandomGen G>
std::pair<T, G> randomR(const std::pair<T, T>& range, const G& g) {
  return Random<T>::randomR(range, g);
}
template <class T, IsRandomGen G>
Endless<T, G> randoms(const G& g) {
  return Random<T>::randoms(g);
}
template <class T, IsRandomGen G>
Endless<T, G> randomRs(const std::pair<T, T>& range, const G& g) {
  return Random<T>::randomRs(range, g);
}

}  // namespace platform::random
