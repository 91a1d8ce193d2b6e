// Parvish/ByteString/Builder/Internal/Write.hpp — bounded writes: a store
// action paired with the largest number of bytes it may put down.
//
// A `Poke<F>` runs `F` at an output position and returns the position after
// the last byte it wrote; it never tests room. A `Write<F>` is a bound and a
// poke: whoever runs it reserves `bound` bytes first, so a builder tests the
// room once per write instead of once per byte. Combinations keep that single
// test: `append(a, b)` adds the bounds, `writeIf` / `writeOrdering` take the
// largest, and all of them are plain templates, so the composed poke is one
// inlined store sequence. `Write<>` and `Poke<>` (the default argument) are
// the type-erased forms, for storing writes in containers and for the
// library's out-of-line functions; every `Write<F>` converts to `Write<>`.
//
//   using namespace Parvish::ByteString::Builder;
//   auto w = Internal::Write::append(Word::writeWord16be(0xCAFE), Char::Utf8::writeChar(U'é'));
//   Internal::Write::getBound(w);                       // 6 (2 + 4)
//   platform::ByteString s = writeToByteString(w);      // CA FE C3 A9
//   platform::Builder b = Internal::Write::fromWrite(w);
//
// Write functions (value → write) take their argument either as a value or
// as a `platform::Lazy` of it, and read it only in the poke; `getBound_` and
// `writeLiftIO` hand them an unevaluated placeholder to find a bound that
// does not depend on the value. The library's own write functions (such as
// `Word::writeWord16be`) are function objects with both call forms; a lambda
// taking `const auto&` and reading the value through `platform::force` does
// the same.
//
// Checks: a negative bound, or a combination whose bounds sum past 64 bits,
// is refused with platform::Error when the write is built; in builds without
// NDEBUG the runners assert that a poke stayed inside its bound.
//
// Thread-safety: writes and pokes are immutable values; running one touches
// only the bytes from its start position to the position it returns.
#pragma once

#include <platform/Builder.hpp>
#include <platform/Error.hpp>
#include <platform/Foreign.hpp>
#include <platform/Lazy.hpp>
#include <platform/Semigroup.hpp>
#include <platform/Values.hpp>
#include <parvish/export.hpp>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Parvish::ByteString::Builder::Internal::Write {

/// The erased store function of `Poke<>`.
using AnyPokeFn = std::function<std::uint8_t*(std::uint8_t*)>;

namespace detail {
[[noreturn]] PARVISH_API void negativeBound(std::int64_t bound);
[[noreturn]] PARVISH_API void boundOverflow(std::int64_t a, std::int64_t b);
/// The placeholder error of `getBound_`, with its call-site record.
[[noreturn]] PARVISH_API void dataDependentBound(std::string_view caller);

constexpr std::int64_t checkedBound(std::int64_t b) {
  if (b < 0) negativeBound(b);
  return b;
}
constexpr std::int64_t addBounds(std::int64_t a, std::int64_t b) {
  std::int64_t s = 0;
  if (__builtin_add_overflow(a, b, &s)) boundOverflow(a, b);
  return s;
}
struct Identity {
  constexpr std::uint8_t* operator()(std::uint8_t* p) const noexcept { return p; }
};
template <class F, class G>
struct Then {
  F f;
  G g;
  std::uint8_t* operator()(std::uint8_t* p) const { return g(f(p)); }
};
}  // namespace detail

// ---- Poke ------------------------------------------------------------------------

/// A store action: writes from the position it is given, returns the position
/// one past its last byte. `Poke<>` is the erased form.
template <class F = AnyPokeFn>
class Poke {
 public:
  constexpr explicit Poke(F f) : f_(std::move(f)) {}
  /// Erases any other poke.
  template <class G>
    requires(std::is_same_v<F, AnyPokeFn> && !std::is_same_v<G, AnyPokeFn>)
  Poke(const Poke<G>& o) : f_(o.runPoke()) {}
  /// The identity poke (for the erased form's default value).
  Poke()
    requires std::is_same_v<F, AnyPokeFn>
      : f_(detail::Identity{}) {}

  std::uint8_t* operator()(std::uint8_t* p) const { return f_(p); }
  /// The store function itself (moved out of a poke that is given up).
  const F& runPoke() const& noexcept { return f_; }
  F&& runPoke() && noexcept { return std::move(f_); }

 private:
  F f_;
};

template <class F>
constexpr const F& runPoke(const Poke<F>& p) noexcept {
  return p.runPoke();
}
/// Runs `store(p)`, yields p + n.
template <class S>
constexpr auto pokeN(std::int64_t n, S store) {
  return Poke([n, store = std::move(store)](std::uint8_t* p) {
    store(p);
    return p + n;
  });
}
/// The poke that writes nothing.
constexpr Poke<detail::Identity> emptyPoke() { return Poke(detail::Identity{}); }
/// `a` then `b`, each starting where the previous one ended.
template <class F, class G>
constexpr Poke<detail::Then<F, G>> append(const Poke<F>& a, const Poke<G>& b) {
  return Poke(detail::Then<F, G>{a.runPoke(), b.runPoke()});
}

// ---- Write -----------------------------------------------------------------------

/// A bound and a poke that writes at most `bound` bytes.
template <class F = AnyPokeFn>
class Write {
 public:
  /// Refuses a negative bound (platform::Error).
  constexpr Write(std::int64_t bound, Poke<F> poke) : bound_(detail::checkedBound(bound)), poke_(std::move(poke)) {}
  /// Erases any other write.
  template <class G>
    requires(std::is_same_v<F, AnyPokeFn> && !std::is_same_v<G, AnyPokeFn>)
  Write(const Write<G>& o) : bound_(o.bound()), poke_(Poke<>(o.poke())) {}
  /// The empty write (for the erased form's default value).
  Write()
    requires std::is_same_v<F, AnyPokeFn>
      : bound_(0), poke_() {}

  constexpr std::int64_t bound() const noexcept { return bound_; }
  constexpr const Poke<F>& poke() const& noexcept { return poke_; }
  Poke<F>&& poke() && noexcept { return std::move(poke_); }

 private:
  std::int64_t bound_;
  Poke<F> poke_;
};

/// The same as the constructor.
template <class F>
constexpr Write<F> boundedWrite(std::int64_t bound, Poke<F> poke) {
  return Write<F>(bound, std::move(poke));
}
/// Bound n; the poke runs `store(p)` and yields p + n.
template <class S>
constexpr auto exactWrite(std::int64_t n, S store) {
  auto pk = pokeN(n, std::move(store));
  return Write<std::decay_t<decltype(pk.runPoke())>>(n, std::move(pk));
}
template <class F>
constexpr const Poke<F>& getPoke(const Write<F>& w) noexcept {
  return w.poke();
}
template <class F>
constexpr const Poke<F>& runWrite(const Write<F>& w) noexcept {
  return w.poke();
}
template <class F>
constexpr std::int64_t getBound(const Write<F>& w) noexcept {
  return w.bound();
}
/// The write of no bytes: bound 0.
constexpr Write<detail::Identity> emptyWrite() { return Write<detail::Identity>(0, emptyPoke()); }
/// `a` then `b`: bound(a) + bound(b) (a sum past 64 bits is refused).
template <class F, class G>
constexpr Write<detail::Then<F, G>> append(const Write<F>& a, const Write<G>& b) {
  return Write<detail::Then<F, G>>(detail::addBounds(a.bound(), b.bound()), append(a.poke(), b.poke()));
}

// ---- data-independent bounds ------------------------------------------------------

/// A value that raises the data-dependence error of `caller` when forced.
template <class A>
platform::Lazy<A> placeholder(std::string_view caller) {
  return platform::Lazy<A>::defer([c = std::string(caller)]() -> A { detail::dataDependentBound(c); });
}

namespace detail {
template <class F, class = void>
struct ArgumentOf {
  using type = void;
};
template <class F>
struct ArgumentOf<F, std::void_t<typename F::argument_type>> {
  using type = typename F::argument_type;
};
template <class A, class F>
using ArgType = std::conditional_t<std::is_void_v<A>, typename ArgumentOf<F>::type, A>;
}  // namespace detail

/// The bound of the writes of `f`, found without a value: `f` gets a
/// placeholder, and a function whose bound reads its argument raises
/// "getBound' called from <caller>: write bound is not data-independent.".
/// `A` is the argument type; it may be left out for the library's own write
/// functions.
template <class A = void, class F>
std::int64_t getBound_(std::string_view caller, const F& f) {
  using Arg = detail::ArgType<A, F>;
  static_assert(!std::is_void_v<Arg>, "getBound_: name the argument type, getBound_<A>(caller, f)");
  static_assert(std::is_invocable_v<const F&, const platform::Lazy<Arg>&>,
                "getBound_: the write function must accept its argument unevaluated "
                "(a platform::Lazy, or generically as const auto&)");
  return getBound(f(placeholder<Arg>(caller)));
}

// ---- conditional writes --------------------------------------------------------

namespace detail {
template <class X, class P, class FT, class FF>
struct IfPoke {
  X x;
  P p;
  FT t;
  FF f;
  std::uint8_t* operator()(std::uint8_t* q) const { return p(platform::force(x)) ? t(q) : f(q); }
};
template <class X, class O, class FL, class FE, class FG>
struct OrderingPoke {
  X x;
  O ord;
  FL l;
  FE e;
  FG g;
  std::uint8_t* operator()(std::uint8_t* q) const {
    const auto o = ord(platform::force(x));
    if (o == platform::Ordering::LT) return l(q);
    if (o == platform::Ordering::EQ) return e(q);
    return g(q);
  }
};
template <class A, class B>
platform::Ordering compareWith(const A& a, const B& b) {
  return a < b ? platform::Ordering::LT : b < a ? platform::Ordering::GT : platform::Ordering::EQ;
}
}  // namespace detail

/// `wTrue(x)` when `p(x)`, else `wFalse(x)`; both are built at once, the
/// bound is the larger, and `p` runs only in the poke.
template <class P, class WT, class WF, class X>
auto writeIf(P p, const WT& wTrue, const WF& wFalse, const X& x) {
  auto a = wTrue(x);
  auto b = wFalse(x);
  using Pk = detail::IfPoke<X, P, std::decay_t<decltype(a.poke().runPoke())>,
                            std::decay_t<decltype(b.poke().runPoke())>>;
  return Write<Pk>(std::max(a.bound(), b.bound()),
                   Poke(Pk{x, std::move(p), a.poke().runPoke(), b.poke().runPoke()}));
}
/// `writeIf` with the test t == x.
template <class T, class WE, class WU>
auto writeEq(T t, WE wEqual, WU wUnequal) {
  return [t = std::move(t), wEqual = std::move(wEqual), wUnequal = std::move(wUnequal)](const auto& x) {
    return writeIf([t](const auto& v) { return t == v; }, wEqual, wUnequal, x);
  };
}
/// The write for less, equal or greater by `ord(x)`; the bound is the largest.
template <class O, class WL, class WE, class WG, class X>
auto writeOrdering(O ord, const WL& wLess, const WE& wEqual, const WG& wGreater, const X& x) {
  auto a = wLess(x);
  auto b = wEqual(x);
  auto c = wGreater(x);
  using Pk = detail::OrderingPoke<X, O, std::decay_t<decltype(a.poke().runPoke())>,
                                  std::decay_t<decltype(b.poke().runPoke())>,
                                  std::decay_t<decltype(c.poke().runPoke())>>;
  return Write<Pk>(std::max(a.bound(), std::max(b.bound(), c.bound())),
                   Poke(Pk{x, std::move(ord), a.poke().runPoke(), b.poke().runPoke(), c.poke().runPoke()}));
}
/// `writeOrdering` by x compared with t (less: x below t).
template <class T, class WL, class WE, class WG>
auto writeOrd(T t, WL wLess, WE wEqual, WG wGreater) {
  return [=](const auto& x) {
    return writeOrdering([t](const auto& v) { return detail::compareWith(v, t); }, wLess, wEqual, wGreater, x);
  };
}

namespace detail {
template <class F, class Act>
struct LiftPoke {
  F f;
  Act act;
  std::uint8_t* operator()(std::uint8_t* p) const {
    const auto x = act();
    return f(x).poke()(p);
  }
};
}  // namespace detail

/// A write whose value comes from `action`, run each time the poke runs (and
/// only then). The bound is found at once as by `getBound_("writeLiftIO", f)`.
template <class F, class Act>
auto writeLiftIO(F f, Act action) {
  using A = std::decay_t<std::invoke_result_t<Act&>>;
  const std::int64_t bound = getBound_<A>("writeLiftIO", f);
  return Write<detail::LiftPoke<F, Act>>(bound, Poke(detail::LiftPoke<F, Act>{std::move(f), std::move(action)}));
}

// ---- storable values ---------------------------------------------------------------

/// Bound = the encoding size; the poke stores the encoding.
template <class T>
auto writeStorable(const T& v) {
  return exactWrite(platform::Storable<T>::sizeOf(),
                    [v](std::uint8_t* p) { platform::Storable<T>::pokeElemOff(reinterpret_cast<T*>(p), 0, v); });
}

// ---- running writes in builders ---------------------------------------------------------

namespace detail {
template <class F>
platform::BuildSignal runWriteStep(const Write<F>& w, platform::BufferRange r, const platform::BuildStep& k,
                                   platform::BuildStep resume) {
  if (w.bound() <= r.end - r.cur) {
    std::uint8_t* q = w.poke()(r.cur);
    assert(q >= r.cur && q - r.cur <= w.bound() && "a poke wrote past its bound");
    return k({q, r.end});
  }
  return platform::BuildSignal::bufferFull(w.bound(), r.cur, std::move(resume));
}
}  // namespace detail

/// Runs `w`: room tested once for its bound; too little room asks for a
/// buffer of at least the bound and retries there.
template <class F>
platform::Builder fromWrite(Write<F> w) {
  return platform::Builder::fromTransformer([w = std::move(w)](platform::BuildStep k) {
    return platform::makeStep([w, k = std::move(k)](platform::BufferRange r, const platform::detail::StepNode* self) {
      return detail::runWriteStep(w, r, k, platform::BuildStep::of(self));
    });
  });
}
/// `fromWrite(f(x))`, with f(x) computed when the builder runs (once per run).
template <class Fn, class X>
platform::Builder fromWriteSingleton(Fn f, X x) {
  return platform::Builder::fromTransformer([f = std::move(f), x = std::move(x)](platform::BuildStep k) {
    return platform::makeStep([f, x, k = std::move(k)](platform::BufferRange r, const platform::detail::StepNode*) {
      auto w = f(x);
      if (w.bound() <= r.end - r.cur) return detail::runWriteStep(w, r, k, {});
      // The same write is reused on the next buffer.
      return fromWrite(std::move(w)).run(k)(r);
    });
  });
}
/// The write of each element in order, each tested against its own bound; a
/// buffer-full signal resumes from the element that did not fit.
template <class Fn, class X>
platform::Builder fromWriteList(Fn f, std::vector<X> xs) {
  auto shared = std::make_shared<const std::vector<X>>(std::move(xs));
  return platform::Builder::fromTransformer([f = std::move(f), shared](platform::BuildStep k) {
    struct Loop {
      Fn f;
      std::shared_ptr<const std::vector<X>> xs;
      std::size_t i;
      platform::BuildStep k;
      platform::BuildSignal operator()(platform::BufferRange r, const platform::detail::StepNode*) const {
        std::uint8_t* cur = r.cur;
        for (std::size_t j = i; j < xs->size(); ++j) {
          auto w = f((*xs)[j]);
          if (!(w.bound() <= r.end - cur))
            return platform::BuildSignal::bufferFull(w.bound(), cur, platform::makeStep(Loop{f, xs, j, k}));
          std::uint8_t* q = w.poke()(cur);
          assert(q >= cur && q - cur <= w.bound() && "a poke wrote past its bound");
          cur = q;
        }
        return k({cur, r.end});
      }
    };
    return platform::makeStep(Loop{f, shared, 0, std::move(k)});
  });
}
/// One value's encoding.
template <class T>
platform::Builder fromStorable(const T& v) {
  return fromWrite(writeStorable(v));
}
/// The encodings one after another, each tested against its own size.
template <class T>
platform::Builder fromStorables(std::vector<T> vs) {
  return fromWriteList([](const T& v) { return writeStorable(v); }, std::move(vs));
}

/// The erased forms, compiled in the library.
PARVISH_API platform::Builder fromWrite(const Write<>& w);

}  // namespace Parvish::ByteString::Builder::Internal::Write

// The semigroup and monoid of the erased forms: concatenation, the empty
// write; `mconcat` runs a list in one loop; `stimes` of a count below 1
// throws the platform's repetition error. Combining one at a time costs
// amortised constant time; a left operand given up (`combine(std::move(w),
// x)`, as in a fold) is extended without making a new handle.
template <>
struct PARVISH_API platform::Semigroup<Parvish::ByteString::Builder::Internal::Write::Write<>>
    : platform::SemigroupDefaults<Parvish::ByteString::Builder::Internal::Write::Write<>> {
  using W = Parvish::ByteString::Builder::Internal::Write::Write<>;
  static W combine(const W& a, const W& b);
  static W combine(W&& a, const W& b);
  static W combine(W&& a, W&& b);
  static W sconcat(const platform::NonEmpty<W>& xs);
};
template <>
struct PARVISH_API platform::Monoid<Parvish::ByteString::Builder::Internal::Write::Write<>>
    : platform::MonoidDefaults<Parvish::ByteString::Builder::Internal::Write::Write<>> {
  using W = Parvish::ByteString::Builder::Internal::Write::Write<>;
  static W mempty() { return W(); }
  static W mconcat(const std::vector<W>& xs);
};
template <>
struct PARVISH_API platform::Semigroup<Parvish::ByteString::Builder::Internal::Write::Poke<>>
    : platform::SemigroupDefaults<Parvish::ByteString::Builder::Internal::Write::Poke<>> {
  using P = Parvish::ByteString::Builder::Internal::Write::Poke<>;
  static P combine(const P& a, const P& b);
  static P combine(P&& a, const P& b);
  static P combine(P&& a, P&& b);
  static P sconcat(const platform::NonEmpty<P>& xs);
};
template <>
struct PARVISH_API platform::Monoid<Parvish::ByteString::Builder::Internal::Write::Poke<>>
    : platform::MonoidDefaults<Parvish::ByteString::Builder::Internal::Write::Poke<>> {
  using P = Parvish::ByteString::Builder::Internal::Write::Poke<>;
  static P mempty() { return P(); }
  static P mconcat(const std::vector<P>& xs);
};
