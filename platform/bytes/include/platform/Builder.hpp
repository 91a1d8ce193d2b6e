// platform/Builder.hpp — byte-string builders: output written straight into
// buffers, step by step.
//
// The protocol:
// - A `BufferRange` is {cur, end}: the next byte goes to `cur`, `end` is one
//   past the last usable byte; the free room is `end - cur`.
// - A `BuildStep` takes a range, writes bytes from `cur` on and ends with a
//   `BuildSignal`: done (position reached); buffer full (a minimum size the
//   next buffer must offer, the position reached, the step to resume with);
//   or insert chunk (the position reached, a byte string to emit as a chunk
//   of its own after the bytes written so far, the step to resume with).
// - A `Builder` turns the step that follows it (its continuation) into the
//   step that runs it; `append` composes builders. `finalBuildStep()` ends
//   a run: it signals done at the position it is given.
// - Primitives: a `FixedPrim` writes exactly `size` bytes, a `BoundedPrim`
//   at most `bound` bytes and returns the position after its last byte.
//   Their store functions are template parameters, so a write is a direct,
//   inlinable call: no virtual call per write. Room is always tested as
//   `bound <= end - cur`, never by forming a pointer past `end`.
//
// A step continues by calling its continuation, `k(range)`. So that long
// chains of steps never exhaust the stack, such a call made deep inside
// other steps returns `BuildSignal::Kind::Continue` instead of recursing
// further; `runBuildStep` (which every driver uses) resumes it in place.
// Step authors simply return what `k(range)` returns.
//
//   using namespace platform;
//   Builder b = append(utf8Char(U'é'), append(decimalInt(-42), bytesCopy(ByteString::pack("!"))));
//   ByteString s = runStrict(b);        // "\xC3\xA9-42!"
//
// Runners: `runLazy` (the default lazy runner; buffer sizes below),
// `runLazyWith` (caller-chosen sizes), `runStrict`, and
// `bufferWriter`, the buffer-writer runner that fills caller-supplied buffers.
//
// Thread-safety: builders and steps are immutable and may be shared; one run
// is single-threaded. A lazy run executes steps on the thread that inspects
// the next chunk.
#pragma once

#include <platform/detail/AppendMonoid.hpp>
#include <platform/ByteString.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/Node.hpp>
#include <platform_bytes/export.hpp>

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

struct BufferRange {
  std::uint8_t* cur;
  std::uint8_t* end;
  std::int64_t room() const noexcept { return end - cur; }
};

class BuildSignal;

namespace detail {
struct StepNode : Node {
  virtual BuildSignal run(BufferRange r) const = 0;
};
PLATFORM_BYTES_API extern thread_local int stepDepth;
inline constexpr int maxStepDepth = 256;
}  // namespace detail

class BuildStep {
 public:
  BuildStep() = default;
  explicit BuildStep(Ref<const detail::StepNode> n) noexcept : n_(std::move(n)) {}
  /// The step a step body is running in, to resume with after a signal.
  static BuildStep of(const detail::StepNode* self) noexcept {
    return BuildStep(Ref<const detail::StepNode>(self));
  }
  /// Runs the step on `r`; deep inside other steps this returns a Continue
  /// signal for the driver instead of recursing.
  inline BuildSignal operator()(BufferRange r) const;
  explicit operator bool() const noexcept { return static_cast<bool>(n_); }

 private:
  Ref<const detail::StepNode> n_;
};

class BuildSignal {
 public:
  enum class Kind : std::uint8_t { Done, BufferFull, InsertChunk, Continue };

  static BuildSignal done(std::uint8_t* pos) { return BuildSignal(Kind::Done, pos, 0, {}, {}); }
  static BuildSignal bufferFull(std::int64_t minSize, std::uint8_t* pos, BuildStep next) {
    return BuildSignal(Kind::BufferFull, pos, minSize, {}, std::move(next));
  }
  static BuildSignal insertChunk(std::uint8_t* pos, ByteString chunk, BuildStep next) {
    return BuildSignal(Kind::InsertChunk, pos, 0, std::move(chunk), std::move(next));
  }
  /// Resume `next` at `pos` in the same buffer (see the header comment).
  static BuildSignal continueAt(std::uint8_t* pos, BuildStep next) {
    return BuildSignal(Kind::Continue, pos, 0, {}, std::move(next));
  }

  Kind kind() const noexcept { return kind_; }
  std::uint8_t* pos() const noexcept { return pos_; }
  std::int64_t minSize() const noexcept { return min_; }
  const ByteString& chunk() const noexcept { return chunk_; }
  const BuildStep& next() const noexcept { return next_; }

 private:
  BuildSignal(Kind k, std::uint8_t* p, std::int64_t m, ByteString c, BuildStep n)
      : kind_(k), pos_(p), min_(m), chunk_(std::move(c)), next_(std::move(n)) {}
  Kind kind_;
  std::uint8_t* pos_;
  std::int64_t min_;
  ByteString chunk_;
  BuildStep next_;
};

inline BuildSignal BuildStep::operator()(BufferRange r) const {
  if (detail::stepDepth >= detail::maxStepDepth) return BuildSignal::continueAt(r.cur, *this);
  struct Depth {
    Depth() noexcept { ++detail::stepDepth; }
    ~Depth() { --detail::stepDepth; }
  } depth;
  return n_->run(r);
}

/// Runs `s` on `r` and resumes Continue signals, so that the result is done,
/// buffer full or insert chunk.
PLATFORM_BYTES_API BuildSignal runBuildStep(const BuildStep& s, BufferRange r);

/// A step from `f(BufferRange, const detail::StepNode* self) -> BuildSignal`;
/// `BuildStep::of(self)` is the step itself, to resume with.
template <class F>
BuildStep makeStep(F f) {
  struct Impl final : detail::StepNode {
    explicit Impl(F g) : f(std::move(g)) {}
    BuildSignal run(BufferRange r) const override { return f(r, this); }
    F f;
  };
  return BuildStep(Ref<const detail::StepNode>(new Impl(std::move(f))));
}

/// Signals done at the position it is given.
PLATFORM_BYTES_API BuildStep finalBuildStep();

namespace detail {
struct BuilderNode;
}

class Builder {
 public:
  /// The empty builder: its step is its continuation.
  Builder() noexcept = default;
  /// A builder from `f(BuildStep k) -> BuildStep`.
  template <class F>
  static Builder fromTransformer(F f);
  /// The step that runs this builder and then `k`.
  PLATFORM_BYTES_API BuildStep run(BuildStep k) const;
  PLATFORM_BYTES_API friend Builder append(const Builder& a, const Builder& b);
  PLATFORM_BYTES_API static Builder concat(const std::vector<Builder>& xs);

 private:
  explicit Builder(Ref<const detail::BuilderNode> n) noexcept : n_(std::move(n)) {}
  Ref<const detail::BuilderNode> n_;
};

namespace detail {
// A builder is a tree of appends over transformer pieces; running it walks
// the tree with an explicit stack, right to left.
struct BuilderNode : Node {
  Builder left, right;  // set on append nodes
  bool isAppend = false;
  virtual BuildStep apply(BuildStep k) const { return k; }
};
}  // namespace detail

template <class F>
Builder Builder::fromTransformer(F f) {
  struct Piece final : detail::BuilderNode {
    explicit Piece(F g) : f(std::move(g)) {}
    BuildStep apply(BuildStep k) const override { return f(std::move(k)); }
    F f;
  };
  return Builder(Ref<const detail::BuilderNode>(new Piece(std::move(f))));
}

// ---- primitives --------------------------------------------------------------

/// Writes exactly `size` bytes: `store(x, p)`.
template <class T, class F>
struct FixedPrim {
  std::int64_t size;
  F store;
};
/// Writes at most `bound` bytes: `store(x, p)` returns the position after them.
template <class T, class F>
struct BoundedPrim {
  std::int64_t bound;
  F store;
};
template <class T, class F>
constexpr FixedPrim<T, F> fixedPrim(std::int64_t size, F store) {
  return {size, std::move(store)};
}
template <class T, class F>
constexpr BoundedPrim<T, F> boundedPrim(std::int64_t bound, F store) {
  return {bound, std::move(store)};
}
/// A fixed primitive used as a bounded one.
template <class T, class F>
constexpr auto toB(FixedPrim<T, F> p) {
  return boundedPrim<T>(p.size, [s = p.store, n = p.size](const T& x, std::uint8_t* q) {
    s(x, q);
    return q + n;
  });
}

/// The UTF-8 form of `c`, handed to the store function for its length:
/// f1(b1), f2(b1, b2), f3(b1, b2, b3) or f4(b1, b2, b3, b4); the result is
/// that function's result. Surrogates are encoded like any other code point;
/// a value above U+10FFFF is encoded as U+FFFD.
template <class F1, class F2, class F3, class F4>
constexpr auto encodeUtf8Char(F1&& f1, F2&& f2, F3&& f3, F4&& f4, char32_t c) {
  using B = std::uint8_t;
  if (c > 0x10FFFF) c = 0xFFFD;
  if (c <= 0x7F) return f1(static_cast<B>(c));
  if (c <= 0x7FF) return f2(static_cast<B>(0xC0 + (c >> 6)), static_cast<B>(0x80 | (c & 0x3F)));
  if (c <= 0xFFFF)
    return f3(static_cast<B>(0xE0 + (c >> 12)), static_cast<B>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<B>(0x80 | (c & 0x3F)));
  return f4(static_cast<B>(0xF0 + (c >> 18)), static_cast<B>(0x80 | ((c >> 12) & 0x3F)),
            static_cast<B>(0x80 | ((c >> 6) & 0x3F)), static_cast<B>(0x80 | (c & 0x3F)));
}

/// Writes the decimal text of `v` at `p` (at most 20 bytes); returns the end.
PLATFORM_BYTES_API std::uint8_t* writeDecimalInt(std::int64_t v, std::uint8_t* p) noexcept;

namespace prim {
struct ByteStore {
  void operator()(std::uint8_t x, std::uint8_t* p) const noexcept { *p = x; }
};
/// One byte.
inline constexpr FixedPrim<std::uint8_t, ByteStore> byte{1, {}};
struct LowByteStore {
  void operator()(char32_t c, std::uint8_t* p) const noexcept { *p = static_cast<std::uint8_t>(c & 0xFF); }
};
/// The low 8 bits of a character.
inline constexpr FixedPrim<char32_t, LowByteStore> lowByteChar{1, {}};
struct Utf8CharStore {
  std::uint8_t* operator()(char32_t c, std::uint8_t* p) const noexcept {
    return encodeUtf8Char([p](std::uint8_t a) { p[0] = a; return p + 1; },
                          [p](std::uint8_t a, std::uint8_t b) { p[0] = a; p[1] = b; return p + 2; },
                          [p](std::uint8_t a, std::uint8_t b, std::uint8_t d) {
                            p[0] = a; p[1] = b; p[2] = d; return p + 3;
                          },
                          [p](std::uint8_t a, std::uint8_t b, std::uint8_t d, std::uint8_t e) {
                            p[0] = a; p[1] = b; p[2] = d; p[3] = e; return p + 4;
                          },
                          c);
  }
};
/// A character as UTF-8 (bound 4).
inline constexpr BoundedPrim<char32_t, Utf8CharStore> utf8Char{4, {}};
struct DecimalIntStore {
  std::uint8_t* operator()(std::int64_t v, std::uint8_t* p) const noexcept { return writeDecimalInt(v, p); }
};
/// The decimal text of an `Int` (bound 20: "-9223372036854775808").
inline constexpr BoundedPrim<std::int64_t, DecimalIntStore> decimalInt{20, {}};
}  // namespace prim

/// Runs a fixed primitive on `x`: room tested once for its size.
template <class T, class F>
Builder runFixedPrim(FixedPrim<T, F> p, T x) {
  return Builder::fromTransformer([p, x](BuildStep k) {
    return makeStep([p, x, k = std::move(k)](BufferRange r, const detail::StepNode* self) {
      if (p.size <= r.end - r.cur) {
        p.store(x, r.cur);
        return k({r.cur + p.size, r.end});
      }
      return BuildSignal::bufferFull(p.size, r.cur, BuildStep::of(self));
    });
  });
}
/// Runs a bounded primitive on `x`: room tested once for its bound.
template <class T, class F>
Builder runBoundedPrim(BoundedPrim<T, F> p, T x) {
  return Builder::fromTransformer([p, x](BuildStep k) {
    return makeStep([p, x, k = std::move(k)](BufferRange r, const detail::StepNode* self) {
      if (p.bound <= r.end - r.cur) return k({p.store(x, r.cur), r.end});
      return BuildSignal::bufferFull(p.bound, r.cur, BuildStep::of(self));
    });
  });
}
/// Runs a bounded primitive on each element in order, inside one step; a
/// buffer-full signal resumes from the element that did not fit.
template <class T, class F>
Builder runBoundedPrimList(BoundedPrim<T, F> p, std::vector<T> xs) {
  auto shared = std::make_shared<const std::vector<T>>(std::move(xs));
  return Builder::fromTransformer([p, shared](BuildStep k) {
    struct Loop {
      BoundedPrim<T, F> p;
      std::shared_ptr<const std::vector<T>> xs;
      std::size_t i;
      BuildStep k;
      BuildSignal operator()(BufferRange r, const detail::StepNode*) const {
        std::uint8_t* cur = r.cur;
        for (std::size_t j = i; j < xs->size(); ++j) {
          if (!(p.bound <= r.end - cur)) return BuildSignal::bufferFull(p.bound, cur, makeStep(Loop{p, xs, j, k}));
          cur = p.store((*xs)[j], cur);
        }
        return k({cur, r.end});
      }
    };
    return makeStep(Loop{p, shared, 0, std::move(k)});
  });
}
template <class T, class F>
Builder runFixedPrimList(FixedPrim<T, F> p, std::vector<T> xs) {
  return runBoundedPrimList(toB(p), std::move(xs));
}

/// One byte; a character as UTF-8; the decimal text of an `Int`.
PLATFORM_BYTES_API Builder byte(std::uint8_t x);
PLATFORM_BYTES_API Builder utf8Char(char32_t c);
/// The characters as UTF-8, room tested for 4 bytes before each.
PLATFORM_BYTES_API Builder utf8String(std::u32string_view s);
/// The low 8 bits of each character.
PLATFORM_BYTES_API Builder lowByteChar(char32_t c);
PLATFORM_BYTES_API Builder lowByteString(std::u32string_view s);
PLATFORM_BYTES_API Builder decimalInt(std::int64_t v);

// ---- byte strings --------------------------------------------------------------

/// Copies `s` into the buffers: in one block when it fits, otherwise as
/// much as fits, then buffer full (minimum 1 byte) and the rest into the
/// following buffers; then `k`. Holds `s` until its last byte is copied.
PLATFORM_BYTES_API BuildStep copyBytesStep(ByteString s, BuildStep k);
/// Always copies.
PLATFORM_BYTES_API Builder bytesCopy(ByteString s);
/// Always inserts `s` as a chunk of its own (even when it is empty).
PLATFORM_BYTES_API Builder bytesInsert(ByteString s);
/// Inserts when the length exceeds `maxCopy`, copies otherwise.
PLATFORM_BYTES_API Builder bytesThreshold(std::int64_t maxCopy, ByteString s);
/// `bytesThreshold(defaultCopyThreshold, s)`.
PLATFORM_BYTES_API Builder fromBytes(ByteString s);
/// Each chunk by the rule of the strict form; chunks are taken as the step
/// reaches them.
PLATFORM_BYTES_API Builder lazyBytesCopy(LazyByteString s);
PLATFORM_BYTES_API Builder lazyBytesInsert(LazyByteString s);
PLATFORM_BYTES_API Builder lazyBytesThreshold(std::int64_t maxCopy, LazyByteString s);
PLATFORM_BYTES_API Builder fromLazyBytes(LazyByteString s);

/// Byte strings up to this length are copied by `fromBytes`, longer ones inserted.
inline constexpr std::int64_t defaultCopyThreshold = 8160;

// ---- runners ------------------------------------------------------------------

/// Buffer sizes of the default lazy runner: the first buffer holds 4080
/// bytes, each later one 32752 (or the minimum a buffer-full signal asks for,
/// when larger). They decide where the chunks of `runLazy` break.
inline constexpr std::int64_t defaultFirstBufferSize = 4080;
inline constexpr std::int64_t defaultBufferSize = 32752;

/// Runs `b` lazily: each chunk is produced when the result is inspected that
/// far. Buffers: the first of max(8, firstSize) bytes, then max(8, bufferSize)
/// bytes, or the minimum m of a buffer-full signal when larger. A filled part
/// of u bytes of a z-byte buffer becomes a fresh u-byte copy when 2u < z and
/// otherwise the buffer itself; nothing is emitted for an empty part. An
/// inserted chunk is emitted as it is; when nothing was written before it,
/// writing goes on in the same buffer. `tail` follows the last chunk. An
/// error of a step is raised when the chunk that needs the step is
/// inspected; the chunks before it stay available.
PLATFORM_BYTES_API LazyByteString runLazyWith(std::int64_t firstSize, std::int64_t bufferSize,
                                                       const Builder& b, LazyByteString tail);
/// The default lazy runner (sizes above).
PLATFORM_BYTES_API LazyByteString runLazy(const Builder& b);
/// The whole output as one strict string (chunks copied once).
PLATFORM_BYTES_API ByteString runStrict(const Builder& b);

/// The buffer-writer runner: a writer fills a caller-supplied buffer and
/// reports how many bytes it wrote and what comes next.
struct BufferWriterResult;
using BufferWriter = std::function<BufferWriterResult(std::uint8_t* buf, std::int64_t size)>;
struct NextDone {};
/// The next buffer must offer at least `minSize` bytes.
struct NextMore {
  std::int64_t minSize;
  BufferWriter writer;
};
/// Pass `chunk` on directly, then continue with `writer`.
struct NextChunk {
  ByteString chunk;
  BufferWriter writer;
};
struct BufferWriterResult {
  std::int64_t written;
  std::variant<NextDone, NextMore, NextChunk> next;
};
PLATFORM_BYTES_API BufferWriter bufferWriter(const Builder& b);

}  // namespace platform

PLATFORM_APPEND_MONOID(platform::Builder);
