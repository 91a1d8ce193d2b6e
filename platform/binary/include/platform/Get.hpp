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
#include <platform_binary/export.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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

/// One step of a run, with its result type erased: done (the rest of the
/// input and the value), failed, waiting for input, or a bounce that the
/// driver resumes (so that loops run in constant stack).
struct GetResult {
  enum class Kind : std::uint8_t { Done, Fail, Partial, Bounce };
  Kind kind = Kind::Done;
  GetInput input;
  std::string message;
  std::shared_ptr<const void> value;
  std::function<GetResult(std::optional<ByteString>)> feed;
  std::function<GetResult()> bounce;

  static GetResult done(GetInput in, std::shared_ptr<const void> v) {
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
  static GetResult partial(std::function<GetResult(std::optional<ByteString>)> f) {
    GetResult r;
    r.kind = Kind::Partial;
    r.feed = std::move(f);
    return r;
  }
  static GetResult bounceTo(std::function<GetResult()> f) {
    GetResult r;
    r.kind = Kind::Bounce;
    r.bounce = std::move(f);
    return r;
  }
};

/// Resumes bounces until the result is done, failed or waiting for input.
PLATFORM_BINARY_API GetResult driveGet(GetResult r);

/// Reads `n` bytes (none when n <= 0) and passes them to `k`: in place when
/// the current chunk holds them, else gathered from further chunks.
PLATFORM_BINARY_API GetResult readBytes(GetInput in, std::int64_t n,
                                        const std::function<GetResult(GetInput, ByteString)>& k);

template <class A>
class Get {
 public:
  /// The continuation takes the value by value, so that a reader that made
  /// it can move it on.
  using Kont = std::function<GetResult(GetInput, A)>;
  using Run = std::function<GetResult(GetInput, const Kont&)>;
  explicit Get(Run run) : run_(std::make_shared<const Run>(std::move(run))) {}
  /// Runs the decoder from `in`, handing its value and position to `k`.
  GetResult run(GetInput in, const Kont& k) const { return (*run_)(std::move(in), k); }

 private:
  std::shared_ptr<const Run> run_;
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
    return Get<B>([m, f = std::decay_t<Fn>(f)](GetInput in, const typename Get<B>::Kont& k) {
      return m.run(std::move(in), [f, k](GetInput i, const A& a) { return k(std::move(i), f(a)); });
    });
  }
};
template <>
struct Applicative<GetF> : ApplicativeDefaults<GetF> {
  template <class A>
  static Get<A> pure(A a) {
    return Get<A>([a = std::move(a)](GetInput in, const typename Get<A>::Kont& k) { return k(std::move(in), a); });
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Get<A>& x, const Get<C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    return Get<B>([x, y, f = std::decay_t<Fn>(f)](GetInput in, const typename Get<B>::Kont& k) {
      return x.run(std::move(in), [f, y, k](GetInput i, const A& a) {
        return y.run(std::move(i), [f, a, k](GetInput j, const C& c) { return k(std::move(j), f(a, c)); });
      });
    });
  }
};
template <>
struct Monad<GetF> : MonadDefaults<GetF> {
  template <class A, class K>
  static auto bind(const Get<A>& m, K&& f) {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    using B = ArgOf<R>;
    return Get<B>([m, f = std::decay_t<K>(f)](GetInput in, const typename Get<B>::Kont& k) {
      return m.run(std::move(in), [f, k](GetInput i, const A& a) { return f(a).run(std::move(i), k); });
    });
  }
  /// Each iteration returns a bounce to the driver, so the stack does not
  /// grow with the number of iterations.
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;  // Get<Step<A, B>>
    using B = std::decay_t<decltype(std::declval<ArgOf<R>&>().right())>;
    using S = std::decay_t<StepFn>;
    struct Looper {
      S step;
      typename Get<B>::Kont k;
      static GetResult go(std::shared_ptr<const Looper> self, GetInput in, A a) {
        return GetResult::bounceTo([self = std::move(self), in = std::move(in), a = std::move(a)]() {
          return self->step(a).run(in, [self](GetInput i, Step<A, B> r) {
            if (r.isRight()) return self->k(std::move(i), std::move(r.right()));
            return go(self, std::move(i), std::move(r.left()));
          });
        });
      }
    };
    return Get<B>([step = S(std::forward<StepFn>(step)), seed = std::move(seed)](
                      GetInput in, const typename Get<B>::Kont& k) {
      return Looper::go(std::make_shared<const Looper>(Looper{step, k}), std::move(in), seed);
    });
  }
};
template <>
struct MonadFail<GetF> {
  template <class A>
  static Get<A> fail(const std::string& text) {
    return Get<A>([text](GetInput in, const typename Get<A>::Kont&) { return GetResult::failure(std::move(in), text); });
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
class Decoder {
 public:
  enum class State : std::uint8_t { Done, Fail, Partial };
  explicit Decoder(GetResult r) : r_(std::make_shared<const GetResult>(driveGet(std::move(r)))) {}

  State state() const noexcept {
    return r_->kind == GetResult::Kind::Done ? State::Done
           : r_->kind == GetResult::Kind::Fail ? State::Fail
                                               : State::Partial;
  }
  /// Done: the value.
  const A& value() const { return *static_cast<const A*>(r_->value.get()); }
  /// Done: the value, taken from a decoder that is given up; moved out when
  /// no copy of this decoder shares it, else copied.
  A takeValue() && {
    if (r_.use_count() == 1 && r_->value.use_count() == 1)
      return std::move(*static_cast<A*>(const_cast<void*>(r_->value.get())));
    return value();
  }
  /// Fail: the message.
  const std::string& message() const noexcept { return r_->message; }
  /// Done or Fail: the input not consumed (of the chunks given so far).
  const ByteString& remaining() const noexcept { return r_->input.chunk; }
  std::int64_t consumed() const noexcept { return r_->input.consumed; }

  /// Gives the next chunk: a waiting decoder goes on; a done one keeps the
  /// chunk after its rest; a failed one stays as it is.
  Decoder pushChunk(ByteString chunk) const {
    if (r_->kind == GetResult::Kind::Partial) return Decoder(r_->feed(std::move(chunk)));
    if (r_->kind == GetResult::Kind::Done) {
      GetResult r = *r_;
      r.input.chunk = append(r.input.chunk, chunk);
      return Decoder(std::move(r));
    }
    return *this;
  }
  /// Says that no more input comes: a waiting read fails with "not enough bytes".
  Decoder pushEndOfInput() const {
    return r_->kind == GetResult::Kind::Partial ? Decoder(r_->feed(std::nullopt)) : *this;
  }

 private:
  std::shared_ptr<const GetResult> r_;
};

namespace detail {
template <class A>
Decoder<A> startDecoder(const Get<A>& g, bool fedOnce) {
  GetInput start;
  start.more = true;
  start.fedOnce = fedOnce;
  // The value is made as a non-const object: a run that holds the only
  // reference to it may move it out (runGetOrFail).
  return Decoder<A>(
      g.run(std::move(start), [](GetInput in, A a) { return GetResult::done(std::move(in), std::make_shared<A>(std::move(a))); }));
}
}  // namespace detail

template <class A>
Decoder<A> runGetIncremental(const Get<A>& g) {
  return detail::startDecoder(g, false);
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
  Decoder<A> d = detail::startDecoder(g, true);  // each waiting decoder below is fed once
  LazyByteString rest = input;
  while (d.state() == Decoder<A>::State::Partial) {
    auto u = rest.unconsChunk();
    if (!u) {
      d = d.pushEndOfInput();
      break;
    }
    d = d.pushChunk(std::move(u->first));
    rest = std::move(u->second);
  }
  LazyByteString unread = LazyByteString::chunk(d.remaining(), rest);
  if (d.state() == Decoder<A>::State::Fail) return Left(GetFailure{unread, d.consumed(), d.message()});
  return Right(GetSuccess<A>{unread, d.consumed(), std::move(d).takeValue()});
}

/// The value `g` reads from `input`; a failure throws platform::Error with its message.
template <class A>
A runGet(const Get<A>& g, const LazyByteString& input) {
  auto r = runGetOrFail(g, input);
  if (r.isLeft()) raise(r.left().message);
  return std::move(r.right().value);
}

}  // namespace platform
