// platform/Get.hpp — the incremental decoder of the binary form: a monad
// over chunks of input.
//
// A `Get<A>` reads bytes and yields an `A`. It runs over input that arrives
// in chunks: a read that fits in the current chunk takes its bytes in place
// (a shared slice, no copy); one that does not gathers the following chunks,
// asking for more input when the chunks given so far run out, and joins
// them. A read past the end of the input fails with "not enough bytes";
// `fail` fails with the given text. A failure carries the input that was not
// consumed and the number of bytes consumed before it.
//
// `Get` is a monad of the class framework (tag `GetF`): `fmap`, `pure`,
// `bind`, `loop` (constant stack, however many iterations) and `fail`.
//
//   using namespace platform;
//   Get<std::uint32_t> sum = liftA2([](std::uint16_t a, std::uint16_t b) { return std::uint32_t(a) + b; },
//                                   getWord16be(), getWord16be());
//   auto d = runGetIncremental(sum).pushChunk(ByteString::pack("\x01")).pushChunk(ByteString::pack("\x02\x03\x04"));
//   d.state();    // Decoder<...>::State::Done, d.value() == 0x0102 + 0x0304
//   runGetOrFail(sum, LazyByteString::fromStrict(ByteString::pack("\x01")));   // Left: "not enough bytes"
//
// Thread-safety: `Get` values and decoders are immutable; feeding a decoder
// gives a new decoder and leaves the old one as it was.
#pragma once

#include <platform/ByteString.hpp>
#include <platform/Classes.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/detail/CountedFn.hpp>
#include <platform_binary/export.hpp>

#include <atomic>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

/// The decoder's position: the current chunk's unread bytes, the count of
/// bytes consumed so far, whether more input may still arrive, how many
/// list elements that took no input the run has read (see
/// `maxEmptyElements`), and whether each waiting state of the run is fed
/// at most once (runGetOrFail's runs, whose decoders nobody else sees), so
/// that readers may go on in place after a wait.
struct GetInput {
  ByteString chunk;
  std::int64_t consumed = 0;
  bool more = false;
  std::int64_t emptyElements = 0;
  bool fedOnce = false;
};

/// A run reads at most this many list elements that take no input (`Unit`,
/// a tuple of units, or an element of a user type that read nothing), over
/// all its lists: such elements cost memory but no bytes, so without a
/// bound eight bytes of count could ask for any amount of memory. One more
/// fails with "get(List): more than 1048576 elements that take no input".
inline constexpr std::int64_t maxEmptyElements = std::int64_t(1) << 20;

namespace detail {

// The decoder's machinery works on values and steps whose types are
// erased, so that the driving code is compiled once, in the library; what
// a user's decoder instantiates is one small class per function it gives
// (fmap's function, bind's continuation) and one box per value type.

/// A reference-counted object and its handle (platform/detail/CountedFn.hpp).
using GetShared = Counted;
template <class T>
using GetRef = CountedRef<T>;

/// A value of some type, boxed (platform/detail/CountedFn.hpp: `boxValue`,
/// `unboxValue`, `takeValue`).
using GetBox = Box;
template <class A>
using GetBoxOf = BoxOf<A>;
using GetValue = BoxRef;

/// A shared, immutable function object: copies share the one object.
template <class Sig>
using GetFn = CountedFn<Sig>;

}  // namespace detail

/// One step of a run, with its result type erased: done (the rest of the
/// input and the value), failed, waiting for input, or a bounce that the
/// driver resumes (so that loops run in constant stack).
struct GetResult {
  enum class Kind : std::uint8_t { Done, Fail, Partial, Bounce };
  Kind kind = Kind::Done;
  GetInput input;
  std::string message;
  detail::GetValue value;
  detail::GetFn<GetResult(std::optional<ByteString>)> feed;
  detail::GetFn<GetResult()> bounce;

  static GetResult done(GetInput in, detail::GetValue v) {
    GetResult r;
    r.input = std::move(in);
    r.value = std::move(v);
    return r;
  }
  static GetResult failure(GetInput in, std::string message) {
    GetResult r;
    r.kind = Kind::Fail;
    r.input = std::move(in);
    r.message = std::move(message);
    return r;
  }
  static GetResult partial(detail::GetFn<GetResult(std::optional<ByteString>)> f) {
    GetResult r;
    r.kind = Kind::Partial;
    r.feed = std::move(f);
    return r;
  }
  static GetResult bounceTo(detail::GetFn<GetResult()> f) {
    GetResult r;
    r.kind = Kind::Bounce;
    r.bounce = std::move(f);
    return r;
  }
};

namespace detail {

/// What a decoder hands its value to, and the decoder itself: a run from a
/// position to a continuation.
using GetKont = GetFn<GetResult(GetInput, GetValue)>;
using GetCode = GetFn<GetResult(GetInput, const GetKont&)>;
/// The continuation of a byte read.
using GetBytesKont = GetFn<GetResult(GetInput, ByteString)>;

// The combinators over erased values, compiled in the library.
PLATFORM_BINARY_API GetCode pureGet(GetValue v);
PLATFORM_BINARY_API GetCode failGet(std::string text);
PLATFORM_BINARY_API GetCode mapGet(GetCode m, GetFn<GetValue(const GetValue&)> f);
PLATFORM_BINARY_API GetCode pairGet(GetCode x, GetCode y, GetFn<GetValue(const GetValue&, const GetValue&)> f);
PLATFORM_BINARY_API GetCode bindGet(GetCode m, GetFn<GetCode(const GetValue&)> f);
/// `step` yields the boxed step; `split` turns it into the boxed seed of
/// the next iteration (false) or the boxed result (true).
PLATFORM_BINARY_API GetCode loopGet(GetFn<GetCode(const GetValue&)> step, GetFn<bool(GetValue&)> split, GetValue seed);

/// The end of a whole run over one input.
struct GetOutcome {
  bool failed = false;
  LazyByteString rest;
  std::int64_t consumed = 0;
  std::string message;
  GetValue value;
};
PLATFORM_BINARY_API GetOutcome runGetOutcome(const GetCode& g, const LazyByteString& input);

/// A decoder's state, shared by the copies of a decoder.
struct PLATFORM_BINARY_API GetState final : GetShared {
  explicit GetState(GetResult res) : r(std::move(res)) {}
  GetResult r;
};

/// The decoder with its value type erased.
class PLATFORM_BINARY_API GetDecoder {
 public:
  enum class State : std::uint8_t { Done, Fail, Partial };
  /// Drives `r` until it is done, failed or waiting for input.
  explicit GetDecoder(GetResult r);

  State state() const noexcept {
    return s_->r.kind == GetResult::Kind::Done ? State::Done
           : s_->r.kind == GetResult::Kind::Fail ? State::Fail
                                                 : State::Partial;
  }
  /// Fail: the message.
  const std::string& message() const noexcept { return s_->r.message; }
  /// Done or Fail: the input not consumed (of the chunks given so far).
  const ByteString& remaining() const noexcept { return s_->r.input.chunk; }
  std::int64_t consumed() const noexcept { return s_->r.input.consumed; }

 protected:
  const GetResult& result() const noexcept { return s_->r; }
  /// Whether this is the only handle on the state and its value.
  bool ownsValue() const noexcept { return s_.unique() && s_->r.value.unique(); }
  /// The value's handle, taken out of a state that `ownsValue`.
  GetValue releaseValue() noexcept { return std::move(const_cast<GetState&>(*s_).r.value); }
  GetDecoder pushChunk(ByteString chunk) const;
  GetDecoder pushEndOfInput() const;

 private:
  friend GetOutcome runGetOutcome(const GetCode& g, const LazyByteString& input);
  GetRef<const GetState> s_;
};

/// A decoder started on `g`.
PLATFORM_BINARY_API GetDecoder startGet(const GetCode& g, bool fedOnce);

/// The value of the run; a failure throws platform::Error with its message.
PLATFORM_BINARY_API GetValue runGetValue(const GetCode& g, const LazyByteString& input);

}  // namespace detail

/// Resumes bounces until the result is done, failed or waiting for input.
PLATFORM_BINARY_API GetResult driveGet(GetResult r);

/// Reads `n` bytes (none when n <= 0) and passes them to `k`: in place when
/// the current chunk holds them, else gathered from further chunks.
PLATFORM_BINARY_API GetResult readBytes(GetInput in, std::int64_t n, const detail::GetBytesKont& k);

template <class A>
class Get {
 public:
  /// A decoder of `A`s from its erased run, whose values are boxed `A`s.
  explicit Get(detail::GetCode code) : code_(std::move(code)) {}
  const detail::GetCode& code() const noexcept { return code_; }

 private:
  detail::GetCode code_;
};

struct GetF {
  template <class A>
  using ap = Get<A>;
};
template <class A>
struct TyConOf<Get<A>> {
  using type = GetF;
  using arg = A;
};

template <>
struct Functor<GetF> : FunctorDefaults<GetF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Get<A>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return Get<B>(detail::mapGet(m.code(), [f = std::decay_t<Fn>(f)](const detail::GetValue& a) {
      return detail::boxValue<B>(f(detail::unboxValue<A>(a)));
    }));
  }
};
template <>
struct Applicative<GetF> : ApplicativeDefaults<GetF> {
  template <class A>
  static Get<A> pure(A a) {
    return Get<A>(detail::pureGet(detail::boxValue<A>(std::move(a))));
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Get<A>& x, const Get<C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    return Get<B>(detail::pairGet(x.code(), y.code(),
                                  [f = std::decay_t<Fn>(f)](const detail::GetValue& a, const detail::GetValue& c) {
                                    return detail::boxValue<B>(f(detail::unboxValue<A>(a), detail::unboxValue<C>(c)));
                                  }));
  }
};
template <>
struct Monad<GetF> : MonadDefaults<GetF> {
  template <class A, class K>
  static auto bind(const Get<A>& m, K&& f) {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    using B = ArgOf<R>;
    return Get<B>(detail::bindGet(m.code(), [f = std::decay_t<K>(f)](const detail::GetValue& a) -> detail::GetCode {
      return f(detail::unboxValue<A>(a)).code();
    }));
  }
  /// Each iteration returns a bounce to the driver, so the stack does not
  /// grow with the number of iterations.
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;  // Get<Step<A, B>>
    using B = std::decay_t<decltype(std::declval<ArgOf<R>&>().right())>;
    return Get<B>(detail::loopGet(
        [step = std::decay_t<StepFn>(std::forward<StepFn>(step))](const detail::GetValue& a) -> detail::GetCode {
          return step(detail::unboxValue<A>(a)).code();
        },
        [](detail::GetValue& v) {
          Step<A, B> r = detail::takeValue<Step<A, B>>(std::move(v));
          if (r.isRight()) {
            v = detail::boxValue<B>(std::move(r.right()));
            return true;
          }
          v = detail::boxValue<A>(std::move(r.left()));
          return false;
        },
        detail::boxValue<A>(std::move(seed))));
  }
};
template <>
struct MonadFail<GetF> {
  template <class A>
  static Get<A> fail(const std::string& text) {
    return Get<A>(detail::failGet(text));
  }
};

// ---- primitive reads --------------------------------------------------------------

/// `n` bytes (none when n <= 0); in place when the current chunk holds them.
PLATFORM_BINARY_API Get<ByteString> getByteString(std::int64_t n);
PLATFORM_BINARY_API Get<std::uint8_t> getWord8();
PLATFORM_BINARY_API Get<std::uint16_t> getWord16be();
PLATFORM_BINARY_API Get<std::uint32_t> getWord32be();
PLATFORM_BINARY_API Get<std::uint64_t> getWord64be();
PLATFORM_BINARY_API Get<std::int8_t> getInt8();
PLATFORM_BINARY_API Get<std::int16_t> getInt16be();
PLATFORM_BINARY_API Get<std::int32_t> getInt32be();
PLATFORM_BINARY_API Get<std::int64_t> getInt64be();

// ---- running ----------------------------------------------------------------------

/// A decoder in one of three states: done (the value, the unread rest of the
/// last chunk, bytes consumed), failed (the message, the unconsumed input,
/// bytes consumed), or waiting for input (`pushChunk`, `pushEndOfInput`).
template <class A>
class Decoder : public detail::GetDecoder {
 public:
  explicit Decoder(detail::GetDecoder d) : GetDecoder(std::move(d)) {}

  /// Done: the value.
  const A& value() const { return detail::unboxValue<A>(result().value); }
  /// Done: the value, taken from a decoder that is given up; moved out when
  /// no copy of this decoder shares it, else copied.
  A takeValue() && {
    if (ownsValue()) return detail::takeValue<A>(releaseValue());
    return value();
  }
  /// Gives the next chunk: a waiting decoder goes on; a done one keeps the
  /// chunk after its rest; a failed one stays as it is.
  Decoder pushChunk(ByteString chunk) const { return Decoder(GetDecoder::pushChunk(std::move(chunk))); }
  /// Says that no more input comes: a waiting read fails with "not enough bytes".
  Decoder pushEndOfInput() const { return Decoder(GetDecoder::pushEndOfInput()); }
};

template <class A>
Decoder<A> runGetIncremental(const Get<A>& g) {
  return Decoder<A>(detail::startGet(g.code(), false));
}

/// A failed run: the unconsumed input, the bytes consumed, the message.
struct GetFailure {
  LazyByteString rest;
  std::int64_t consumed;
  std::string message;
};
/// A finished run: the unconsumed input, the bytes consumed, the value.
template <class A>
struct GetSuccess {
  LazyByteString rest;
  std::int64_t consumed;
  A value;
};

/// Runs `g` over the chunks of `input`, then the end of input.
template <class A>
Either<GetFailure, GetSuccess<A>> runGetOrFail(const Get<A>& g, const LazyByteString& input) {
  detail::GetOutcome o = detail::runGetOutcome(g.code(), input);
  if (o.failed) return Left(GetFailure{std::move(o.rest), o.consumed, std::move(o.message)});
  return Right(GetSuccess<A>{std::move(o.rest), o.consumed, detail::takeValue<A>(std::move(o.value))});
}

/// The value `g` reads from `input`; a failure throws platform::Error with its message.
template <class A>
A runGet(const Get<A>& g, const LazyByteString& input) {
  return detail::takeValue<A>(detail::runGetValue(g.code(), input));
}

}  // namespace platform
